/*
 * Gives a screen reader its words and its reading order. The text functions are stateless lookups
 * by hot-spot or screen; ScreenName and ScreenDescription call isVisible only for the destination
 * screen, where a visible Finish hot-spot selects the finished wording. InReadingOrder works on
 * parts the caller has built: it sorts them by top, cuts the list into rows, sorts each row from
 * right to left, then swaps a unit with the figure that directly follows it.
 */
#include "ui/logic/screen/AccessibleNames.h"

#include <algorithm>

#include "engine/core/Texts.h"

namespace vorkal::ui {

namespace {

// Tops closer than this lie on one row: a label sits a few pixels below the button beside it.
constexpr int kRowTolerance = 8;

// A drive's figure as the chooser shows it: digits grouped by commas.
bool IsFigure(const std::string& name) {
    // An empty name also has no character outside the set, so the test for empty keeps a nameless
    // part from counting as a figure. "1,000" passes; "1,000 KB" fails at the space.
    return !name.empty() && name.find_first_not_of("0123456789,") == std::string::npos;
}

} // namespace

// There is no default label, so a compiler can warn when a new HotSpotId has no case; QuitNo
// leaves the switch so that every path ends in a return.
const char* HotSpotName(HotSpotId id) {
    switch (id) {
    case HotSpotId::WelcomeNext:
    case HotSpotId::DestinationNext:
        return "مرحله بعد";
    case HotSpotId::DestinationCancel:
        return "مرحله قبل";
    case HotSpotId::WelcomeCancel:
    case HotSpotId::DestinationClose:
        return "بستن";
    case HotSpotId::DestinationChange:
        return "تغيير مسير نصب";
    case HotSpotId::DestinationOkExit:
        return "پايان";
    case HotSpotId::ChooserOk:
        return "تأييد";
    case HotSpotId::ChooserCancel:
        return "انصراف";
    case HotSpotId::QuitYes:
        return "بله";
    case HotSpotId::QuitNo:
        break;
    }
    return "خير";
}

// These words must agree with the tables in KeyCommands.cpp, which decide what a key does.
// ChooserOk has none, since Enter on the chooser depends on which control holds the focus.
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
        return "به برنامه نصب وركاليندكس خوش آمديد";
    case ScreenId::Destination:
        return isVisible(HotSpotId::DestinationOkExit) ? "نصب وركاليندكس به پايان رسيد"
                                                       : "مسير نصب برنامه";
    case ScreenId::Chooser:
        return "تعيين مسير نصب";
    case ScreenId::Quit:
        break;
    }
    return "آيا مي‌خواهيد از برنامه نصب خارج شويد؟";
}

namespace {

// Kept as written: the formatter measures Persian text wrongly and would split it anew each run.
// clang-format off
constexpr const char* kWelcomeText =
    "اين برنامه وركاليندكس را روي رايانه شما نصب مي‌كند. "
    "هشدار: اين نرم‌افزار از حمايت قانوني حقوق پديدآورندگان خود برخوردار است. "
    "هرگونه كپي‌برداري، تكثير يا توزيع تمام يا بخشي از آن بدون اجازه پديدآورندگان "
    "ممنوع است و پيگرد قانوني دارد. "
    "براي ادامه، دكمه «مرحله بعد» را بزنيد.";
constexpr const char* kDestinationText =
    "وركاليندكس در مسير زير نصب مي‌شود. "
    "براي تغيير مسير، دكمه سه‌نقطه كنار آن را بزنيد.";
constexpr const char* kFinishedText =
    "تبريك! وركاليندكس با موفقيت روي رايانه شما نصب شد. "
    "براي نمايش درست متن‌هاي فارسي، تنظيمات منطقه‌اي ويندوز را تغيير دهيد: "
    "۱. قالب‌ها را روي فارسي بگذاريد. "
    "۲. زبان برنامه‌هاي غيريونيكد را روي عربي (عربستان سعودي) بگذاريد.";
constexpr const char* kChooserText = "شاخه‌اي را براي نصب برگزينيد";
constexpr const char* kQuitText = "نصب وركاليندكس كامل نخواهد شد.";
// clang-format on

} // namespace

std::string ScreenDescription(ScreenId screen, const std::function<bool(HotSpotId)>& isVisible) {
    switch (screen) {
    case ScreenId::Welcome:
        return kWelcomeText;
    case ScreenId::Destination:
        return isVisible(HotSpotId::DestinationOkExit) ? kFinishedText : kDestinationText;
    case ScreenId::Chooser:
        return kChooserText;
    case ScreenId::Quit:
        break;
    }
    // Nothing here tells whether the run is over, so this gives the unfinished wording; a caller
    // that knows the installation is whole asks QuitDescription(true), which is empty.
    return QuitDescription(false);
}

std::string QuitDescription(bool installFinished) {
    return installFinished ? std::string() : kQuitText;
}

const char* ProgressName(ScreenId screen) {
    return screen == ScreenId::Chooser ? "فضاي پرشده ديسك" : "پيشرفت نصب";
}

std::vector<AccessiblePart> InReadingOrder(std::vector<AccessiblePart> parts) {
    // Stable, so parts with equal tops keep the caller's order.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const AccessiblePart& a, const AccessiblePart& b) {
                         return a.bounds.top < b.bounds.top;
                     });
    auto row = parts.begin();
    while (row != parts.end()) {
        const int rowTop = row->bounds.top;
        // The distance is measured from the row's first part, not from the neighbour, so a row
        // cannot creep downwards: tops 100, 106 and 112 give a row of two, and 112 starts the
        // next.
        auto end = std::find_if(row, parts.end(), [rowTop](const AccessiblePart& part) {
            return part.bounds.top - rowTop > kRowTolerance;
        });
        std::stable_sort(row, end, [](const AccessiblePart& a, const AccessiblePart& b) {
            return a.bounds.left > b.bounds.left;
        });
        // The unit stands right of its figure, yet is said after it, as one says "1,000 KB".
        for (auto part = row; part != end && part + 1 != end; ++part) {
            if (part->name == text::kKilobytes && IsFigure((part + 1)->name)) {
                std::iter_swap(part, part + 1);
                // Steps onto the unit just moved, and the loop then steps past it; otherwise the
                // unit would be compared again and could slide behind the next figure in the row
                // as well.
                ++part;
            }
        }
        row = end;
    }
    return parts;
}

} // namespace vorkal::ui
