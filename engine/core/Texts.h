// Every text of the program that the user sees or that lands in a file or the registry,
// written once. UTF-8 throughout; the Persian ones are turned into code page 1256 only where a
// file demands it.
#pragma once

namespace vorkal::text {

// Product constants.
inline constexpr const char* kSourceDir = "CAB";
inline constexpr const char* kFolderName = "Vorkalindex";
inline constexpr const char* kProgramName = "Vorkalindex";
inline constexpr const char* kProductTitle = "وركاليندكس";
inline constexpr const char* kGroupName = "Tolvenmarkhesti";
inline constexpr const char* kPublisher = "Quentor Organization";
inline constexpr const char* kAuthor = "Lorvendin";
inline constexpr const char* kMakerPersian = "مؤسسه نرم افزاري تولونماركهستي";

// Registry keys, spelled as the product's other programs expect them.
inline constexpr const char* kUninstallKey =
    "Software\\Microsoft\\windows\\CurrentVersion\\uninstall\\";
inline constexpr const char* kFontsKey9x = "Software\\Microsoft\\windows\\CurrentVersion\\Fonts";
inline constexpr const char* kFontsKeyNt = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
inline constexpr const char* kExplorerKey =
    "Software\\Microsoft\\windows\\CurrentVersion\\Explorer";

// Notices of the run.
inline constexpr const char* kNoFreeSpace = "فضاي كافي جهت نصب در درايو مقصد وجود ندارد";
inline constexpr const char* kCannotCreateFolder = "سيستم قادر به ايجاد شاخه تعيين شده نمي باشد";
inline constexpr const char* kLinkedDestination =
    "مسير تعيين شده يا شاخه اي در آن به شاخه ديگري پيوند دارد و برنامه در آن نصب نمي شود.\n"
    "برنامه نصب را دوباره اجرا كنيد و مسير ديگري انتخاب كنيد.";
inline constexpr const char* kCannotProtectFolder =
    "سيستم قادر به بستن دسترسي ساير كاربران به شاخه تعيين شده نمي باشد "
    "و برنامه در آن نصب نمي شود.\n"
    "برنامه نصب را دوباره اجرا كنيد و مسير ديگري انتخاب كنيد.";
inline constexpr const char* kForeignDestination =
    "شاخه «%s» يا محتواي آن متعلق به كاربر ديگري است يا كاربر ديگري مي تواند آن را تغيير دهد "
    "و برنامه در آن نصب نمي شود.\n"
    "برنامه نصب را دوباره اجرا كنيد و مسير ديگري انتخاب كنيد، يا اين شاخه را حذف كنيد.";
inline constexpr const char* kForeignFolderAbove =
    "شاخه «%s» متعلق به كاربر ديگري است و برنامه در زير آن نصب نمي شود.\n"
    "برنامه نصب را دوباره اجرا كنيد و مسير ديگري انتخاب كنيد.";

// Notices of the folders above the destination and of its drive.
inline constexpr const char* kChangeableFolderAbove =
    "كاربر ديگري مي تواند شاخه «%s» يا شاخه هاي درون آن را تغيير نام دهد يا حذف كند "
    "و برنامه در زير آن نصب نمي شود.\n"
    "برنامه نصب را دوباره اجرا كنيد و مسير ديگري انتخاب كنيد.";
inline constexpr const char* kDriveWithoutAccessLists =
    "درايو مقصد دسترسي كاربران را نگه نمي دارد و هر كاربري مي تواند برنامه نصب شده را تغيير دهد، "
    "پس برنامه در آن نصب نمي شود.\n"
    "برنامه نصب را دوباره اجرا كنيد و مسيري در يك درايو NTFS انتخاب كنيد.";

// Notices of start-up.
inline constexpr const char* kMediumNotFound =
    "رسانه نصب برنامه در كنار برنامه نصب پيدا نشد و نصب انجام نمي شود: "
    "شاخه CAB در كنار برنامه نصب نيست.\n"
    "برنامه نصب را از روي رسانه نصب اجرا كنيد، از همان شاخه اي كه شاخه CAB در آن است.";
inline constexpr const char* kRightsNeeded =
    "براي نصب برنامه دسترسي مدير سيستم لازم مي باشد و نصب انجام نشد.\n"
    "برنامه نصب را دوباره اجرا كنيد و درخواست ويندوز براي دسترسي مدير سيستم را تأييد كنيد. "
    "اگر درخواستي نمايش داده نشد، با حساب كاربري يك مدير سيستم وارد ويندوز شويد "
    "و برنامه نصب را دوباره اجرا كنيد.";
inline constexpr const char* kPictureCannotShow =
    "تصاوير برنامه نصب نمايش داده نمي شود و نصب انجام نمي شود.\n"
    "فايل برنامه نصب ممكن است آسيب ديده باشد؛ برنامه نصب را از رسانه نصب اصلي اجرا كنيد.";

// Screens.
inline constexpr const char* kApplicationTitle = "برنامه نصب ";
inline constexpr const char* kWelcomeCaption = "نصب برنامه ";
inline constexpr const char* kDestinationCaption = "مسير نصب برنامه";
inline constexpr const char* kChooserCaption = "تعيين مسير نصب ";
inline constexpr const char* kQuitCaption = " ";
inline constexpr const char* kWait = "سيستم در حال انتقال اطلاعات لطفا براي لحظاتي صبر کنيد";
inline constexpr const char* kDiskTotal = "مقدار ظرفيت كل ديسك:";
inline constexpr const char* kDiskFree = ":مقدار فضاي خالي";
inline constexpr const char* kKilobytes = "KB";
inline constexpr const char* kPathWithSpace =
    "نرم افزار قادر به اجرا در مسيرهاي خاص (داراي کاراکتر فاصله و ...) نميباشد";
inline constexpr const char* kFileCaption = "File: ";

// Message box titles and the platform's error texts.
inline constexpr const char* kInformation = "Information";
inline constexpr const char* kWarning = "Warning";
inline constexpr const char* kError = "Error";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kCannotOpen = "Cannot open file \"%s\". %s";
inline constexpr const char* kCannotCreate = "Cannot create file \"%s\". %s";
inline constexpr const char* kReadError = "Stream read error";
inline constexpr const char* kWriteError = "Stream write error";
inline constexpr const char* kSetDataFailed = "Failed to set data for '%s'";
inline constexpr const char* kInvalidDataType = "Invalid data type for '%s'";
inline constexpr const char* kGaugeRange = "Value must be between %d and %d";
inline constexpr const char* kIoError = "I/O error %d";
inline constexpr const char* kCannotList =
    "فهرست شاخه «%s» خوانده نمي شود و نصب متوقف شد.\n"
    "رسانه نصب را بررسي كنيد و برنامه نصب را دوباره اجرا كنيد.";
inline constexpr const char* kNameNotInstallable =
    "نام «%s» در رسانه نصب نامي است كه ويندوز آن را نمي پذيرد و نصب متوقف شد.\n"
    "رسانه نصب ممكن است آسيب ديده باشد؛ رسانه نصب سالمي از سازنده برنامه بخواهيد.";
inline constexpr const char* kLinkedFolderOnMedium =
    "شاخه «%s» در رسانه نصب به شاخه ديگري پيوند دارد و نصب متوقف شد.\n"
    "برنامه نصب را از روي رسانه نصب اصلي اجرا كنيد.";
// A file the release list inside setup.exe does not give as it is: changed, added or missing.
inline constexpr const char* kMediumAltered =
    "فايل «%s» در رسانه نصب با فايلي كه سازنده برنامه منتشر كرده است يكي نيست و نصب متوقف شد.\n"
    "رسانه نصب را دوباره از سازنده برنامه تهيه كنيد و برنامه نصب را از روي آن اجرا كنيد.";
inline constexpr const char* kInterfaceNotSupported = "Interface not supported";
inline constexpr const char* kOleError = "OLE error %08X"; // a result code without system text

} // namespace vorkal::text

// Unattended starts: switches, notices that only a start with switches gives, and the log.
namespace vorkal::text {

inline constexpr const char* kDestinationRefused = "مسير تعيين شده براي نصب قابل استفاده نمي باشد";
inline constexpr const char* kInvalidCommandLine = "دستور اجراي برنامه نصب نادرست مي باشد: ";
inline constexpr const char* kSwitchListTitle = "برنامه نصب اين دستورها را مي پذيرد:";
inline constexpr const char* kAlreadyRunning = "برنامه نصب در حال اجرا مي باشد";
inline constexpr const char* kLogHeader = "Vorkalindex setup";
inline constexpr const char* kSetupVersion = "1.0.0.0";

} // namespace vorkal::text

// Notices that say the true cause where a shared notice said too little, and the Persian
// descriptions of the switches.
namespace vorkal::text {

inline constexpr const char* kDestinationInUse =
    "برنامه ديگري از شاخه «%s» استفاده مي كند و برنامه در آن نصب نمي شود.\n"
    "برنامه هايي را كه از اين شاخه استفاده مي كنند ببنديد و برنامه نصب را دوباره اجرا كنيد، "
    "يا مسير ديگري انتخاب كنيد.";
// The program runs from a temporary folder, as a program started from inside a zip file does.
inline constexpr const char* kMediumNotUnpacked =
    "رسانه نصب برنامه در كنار برنامه نصب پيدا نشد و نصب انجام نمي شود: "
    "برنامه نصب از يك شاخه موقت اجرا شده است و شاخه CAB در كنار آن نيست.\n"
    "اگر برنامه نصب را از درون يك فايل فشرده zip اجرا كرده ايد، ابتدا همه محتواي فايل فشرده را "
    "در يك شاخه استخراج كنيد و سپس برنامه نصب را از آن شاخه اجرا كنيد.";
inline constexpr const char* kMediumRemoved =
    "رسانه نصب برنامه ديگر در دسترس نيست و نصب انجام نمي شود.\n"
    "رسانه نصب را دوباره در جاي خود قرار دهيد و برنامه نصب را دوباره اجرا كنيد.";

inline constexpr const char* kSwitchQuiet =
    "بدون هيچ پنجره و پرسشي نصب مي كند؛ نتيجه در كد خروج است";
inline constexpr const char* kSwitchPassive = "فقط صفحه پيشرفت نصب را نشان مي دهد و چيزي نمي پرسد";
inline constexpr const char* kSwitchDir = "شاخه مقصد نصب، مثلا %s";
inline constexpr const char* kSwitchLog = "گزارش نصب را در اين فايل مي نويسد، مثلا %s";
inline constexpr const char* kSwitchNoRestart =
    "پذيرفته مي شود؛ برنامه نصب هرگز ويندوز را دوباره راه اندازي نمي كند";
inline constexpr const char* kSwitchHelp = "همين فهرست را نشان مي دهد";

} // namespace vorkal::text

// How an installation ends when it is not simply whole: a restart, what failed, and where the
// pieces it leaves for Windows go.
namespace vorkal::text {

inline constexpr const char* kRestartNeeded =
    "كتابخانه اي از سيستم در حال استفاده مي باشد و پس از راه اندازي دوباره ويندوز جايگزين مي شود.\n"
    "براي كامل شدن نصب، ويندوز را دوباره راه اندازي كنيد.";
inline constexpr const char* kInstallIncomplete = "نصب كامل نشد:";
inline constexpr const char* kRunSetupAgain =
    "علت را رفع كنيد و برنامه نصب را دوباره اجرا كنيد؛ فايل هايي كه قبلا كپي شده اند دوباره نوشته "
    "نمي شوند.";
inline constexpr const char* kRegistrationFailed = "ثبت كتابخانه «%s» انجام نشد";
inline constexpr const char* kRenameFailed = "تغيير نام فايل «%s» انجام نشد";
inline constexpr const char* kShortcutFailed = "ساخت ميانبر «%s» انجام نشد";
inline constexpr const char* kRunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
inline constexpr const char* kDefaultLogName = "Vorkalindex-setup.log";

} // namespace vorkal::text

// The start: the one installation at a time.
namespace vorkal::text {

// The lock that lets one installation run at a time could not be claimed, though no other
// installation holds it.
inline constexpr const char* kSingleRunFailed =
    "برنامه نصب نمي تواند از اجراي همزمان نصب ديگري جلوگيري كند و نصب را شروع نكرد. رايانه را "
    "دوباره راه اندازي كنيد و برنامه نصب را دوباره اجرا كنيد";

} // namespace vorkal::text
