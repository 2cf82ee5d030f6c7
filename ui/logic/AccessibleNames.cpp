/*
 * Supplies the Persian words that describe screens, hot-spots and progress bars to screen readers,
 * and puts a screen's parts in the order they are read. In the switches the last case breaks out
 * to the return below, so a value without a case would get that answer too. The destination screen
 * has two states, before and after the installation, told apart by whether its DestinationOkExit
 * hot-spot is visible; its name and its description ask the same question and so change together.
 */
#include "ui/logic/AccessibleNames.h"

#include <algorithm>

namespace vorkal::ui {

namespace {

// Tops closer than this lie on one row: a label sits a few pixels below the button beside it.
constexpr int kRowTolerance = 8;

} // namespace

const char* HotSpotName(HotSpotId id) {
    switch (id) {
    case HotSpotId::WelcomeNext:
    case HotSpotId::DestinationNext:
        return "مرحله بعد";
    // Reads "previous step", not "cancel": this button goes back, which is why its shortcut is
    // Backspace and Esc belongs to DestinationClose.
    case HotSpotId::DestinationCancel:
        return "مرحله قبل";
    case HotSpotId::WelcomeCancel:
    case HotSpotId::DestinationClose:
        return "بستن";
    case HotSpotId::DestinationChange:
        return "تغییر مسیر نصب";
    case HotSpotId::DestinationOkExit:
        return "پایان";
    case HotSpotId::ChooserOk:
        return "تأیید";
    case HotSpotId::ChooserCancel:
        return "انصراف";
    case HotSpotId::QuitYes:
        return "بله";
    case HotSpotId::QuitNo:
        break;
    }
    return "خیر";
}

const char* HotSpotShortcut(HotSpotId id) {
    switch (id) {
    case HotSpotId::WelcomeNext:
    case HotSpotId::DestinationNext:
    case HotSpotId::DestinationOkExit:
    case HotSpotId::QuitYes:
        return "Enter";
    case HotSpotId::WelcomeCancel:
    case HotSpotId::DestinationClose:
    case HotSpotId::ChooserCancel:
    case HotSpotId::QuitNo:
        return "Esc";
    case HotSpotId::DestinationCancel:
        return "Backspace";
    case HotSpotId::DestinationChange:
        return "F4";
    case HotSpotId::ChooserOk:
        break;
    }
    return "";
}

std::string ScreenName(ScreenId screen, const std::function<bool(HotSpotId)>& isVisible) {
    switch (screen) {
    case ScreenId::Welcome:
        return "به برنامه نصب ورکالیندکس خوش آمدید";
    case ScreenId::Destination:
        return isVisible(HotSpotId::DestinationOkExit) ? "نصب ورکالیندکس به پایان رسید"
                                                       : "مسیر نصب برنامه";
    case ScreenId::Chooser:
        return "تعیین مسیر نصب";
    case ScreenId::Quit:
        break;
    }
    return "آیا می‌خواهید از برنامه نصب خارج شوید؟";
}

namespace {

// Kept as written: the formatter measures Persian text wrongly and would split it anew each run.
// clang-format off
constexpr const char* kWelcomeText =
    "این برنامه ورکالیندکس را روی رایانه شما نصب می‌کند. "
    "هشدار: این نرم‌افزار از حمایت قانونی حقوق پدیدآورندگان خود برخوردار است. "
    "هرگونه کپی‌برداری، تکثیر یا توزیع تمام یا بخشی از آن بدون اجازه پدیدآورندگان "
    "ممنوع است و پیگرد قانونی دارد. "
    "برای ادامه، دکمه «مرحله بعد» را بزنید.";
constexpr const char* kDestinationText =
    "ورکالیندکس در مسیر زیر نصب می‌شود. "
    "برای تغییر مسیر، دکمه سه‌نقطه کنار آن را بزنید.";
constexpr const char* kFinishedText =
    "تبریک! ورکالیندکس با موفقیت روی رایانه شما نصب شد. "
    "برای نمایش درست متن‌های فارسی، تنظیمات منطقه‌ای ویندوز را تغییر دهید: "
    "۱. قالب‌ها را روی فارسی بگذارید. "
    "۲. زبان برنامه‌های غیریونیکد را روی عربی، عربستان سعودی بگذارید.";
constexpr const char* kChooserText = "پوشه‌ای را برای نصب برگزینید";
constexpr const char* kQuitText = "نصب ورکالیندکس کامل نخواهد شد.";
// clang-format on

} // namespace

std::string ScreenDescription(ScreenId screen, const std::function<bool(HotSpotId)>& isVisible) {
    switch (screen) {
    case ScreenId::Welcome:
        return kWelcomeText;
    case ScreenId::Destination:
        // Asked only for this screen: SkinnedForm answers from a map with at(), which throws for a
        // hot-spot the screen does not have.
        return isVisible(HotSpotId::DestinationOkExit) ? kFinishedText : kDestinationText;
    case ScreenId::Chooser:
        return kChooserText;
    case ScreenId::Quit:
        break;
    }
    return kQuitText;
}

// The chooser's bar tells how full the disk is, not how far the installation has come.
const char* ProgressName(ScreenId screen) {
    return screen == ScreenId::Chooser ? "فضای پرشده دیسک" : "پیشرفت نصب";
}

// Sorts by top, cuts the result into rows, then orders each row from right to left, as Persian is
// read. A row is measured from its topmost part, not from neighbour to neighbour: with tops 100,
// 106 and 109, the first two share a row and 109 starts the next, being 9 below 100.
std::vector<AccessiblePart> InReadingOrder(std::vector<AccessiblePart> parts) {
    std::stable_sort(parts.begin(), parts.end(),
                     [](const AccessiblePart& a, const AccessiblePart& b) {
                         return a.bounds.top < b.bounds.top;
                     });
    auto row = parts.begin();
    while (row != parts.end()) {
        const int rowTop = row->bounds.top;
        auto end = std::find_if(row, parts.end(), [rowTop](const AccessiblePart& part) {
            // Relies on the sort by top: the first part too far down ends the row. A difference of
            // exactly 8 still belongs to it.
            return part.bounds.top - rowTop > kRowTolerance;
        });
        // Stable, so parts with the same left edge stay in order from top to bottom.
        std::stable_sort(row, end, [](const AccessiblePart& a, const AccessiblePart& b) {
            return a.bounds.left > b.bounds.left;
        });
        // Always moves on, since a part is 0 away from its own top and so each row holds at least
        // one.
        row = end;
    }
    return parts;
}

} // namespace vorkal::ui
