/*
 * Starts with all flags false and sets those the mode shows, so a control that a case does not
 * name stays hidden.
 */
#include "ui/logic/destination/DestinationMode.h"

namespace vorkal::ui {

DestinationControls ControlsOf(DestinationMode mode, uint8_t windowsMajor) {
    DestinationControls shown;
    switch (mode) {
    case DestinationMode::Destination:
        shown.destinationPicture = shown.path = shown.group = shown.fileName = true;
        shown.next = shown.previous = true;
        break;
    case DestinationMode::Installing:
        shown.destinationPicture = shown.path = shown.group = shown.fileName = true;
        shown.wait = shown.gauge = true;
        break;
    case DestinationMode::Finished:
        shown.finishedPicture = shown.finish = true;
        // Major version 4 gives true and 5 gives false.
        shown.wait = windowsMajor <= 4;
        break;
    }
    return shown;
}

} // namespace vorkal::ui
