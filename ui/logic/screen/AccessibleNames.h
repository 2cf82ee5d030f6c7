// What a screen reader learns of a screen: the screen's name and description, the name of each
// hot-spot (the label of the button drawn under it), the role of every part, and the order in
// which a reader walks the parts. The words are those the pictures show, in Persian.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/logic/screen/HotSpots.h"

namespace vorkal::ui {

enum class AccessibleRole { PushButton, StaticText, ProgressBar };

// How a control of a screen is to be seen.
struct ControlDescription {
    AccessibleRole role;
    std::string name;
    std::string value; // a progress bar's percentage
};

// One part of a screen as a reader sees it.
struct AccessiblePart {
    AccessibleRole role;
    std::string name;
    std::string value; // a progress bar's percentage
    Rect bounds;       // in the screen's client coordinates
    bool visible;
    std::optional<HotSpotId> hotSpot; // the push button's hot-spot
    int source = -1;                  // which of its own controls the screen made this from
    bool takesFocus = false;          // a push button that Tab reaches
};

// The label of the drawn button the hot-spot lies on; the close button and the "..." button,
// which carry no words, are named after what they do.
const char* HotSpotName(HotSpotId id);

// The key that does what the button does, as a reader announces it; empty when none does.
const char* HotSpotShortcut(HotSpotId id);

// The screen's name, the first thing a reader says when the screen is shown. The quit
// confirmation asks its question, since its caption is a single space; the destination screen
// is named after its finished state once its Finish button is there.
std::string ScreenName(ScreenId screen, const std::function<bool(HotSpotId)>& isVisible);

// The words the screen's picture shows besides its buttons, read after the name; the quit
// confirmation's as long as the installation is unfinished.
std::string ScreenDescription(ScreenId screen, const std::function<bool(HotSpotId)>& isVisible);

// The quit confirmation's words besides its question, which its name asks: what quitting costs
// while the installation is unfinished; nothing once it is whole, where the question stands
// alone, as in its picture.
std::string QuitDescription(bool installFinished);

// What a progress bar of the screen measures.
const char* ProgressName(ScreenId screen);

// The parts in the order a reader walks them: rows from top to bottom, and in each row from
// right to left, as Persian is read. Parts whose tops lie within a few pixels share a row. A
// drive's figure is read before its unit, which stands right of it.
std::vector<AccessiblePart> InReadingOrder(std::vector<AccessiblePart> parts);

} // namespace vorkal::ui
