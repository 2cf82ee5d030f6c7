/*
 * Picks one row of ten positional flags, which must follow the field order of DestinationControls;
 * the finished row is the one that depends on windowsMajor.
 */
#include "ui/logic/DestinationMode.h"

namespace vorkal::ui {

DestinationControls ControlsOf(DestinationMode mode, uint8_t windowsMajor) {
    switch (mode) {
    case DestinationMode::Destination:
        return {true, false, true, true, false, false, true, true, true, false};
    case DestinationMode::Installing:
        return {true, false, true, true, true, true, true, false, false, false};
    case DestinationMode::Finished:
        break;
    }
    return {false, true, false, false, windowsMajor <= 4, false, false, false, false, true};
}

} // namespace vorkal::ui
