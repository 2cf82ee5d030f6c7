// The destination screen's three modes and which of its controls each shows: one table instead
// of switches spread over the handlers.
#pragma once

#include <cstdint>

namespace vorkal::ui {

enum class DestinationMode {
    Destination, // the path and group, Next and Previous step
    Installing,  // navigation hidden, the wait caption and the bar
    Finished,    // the finished picture and its Finish button
};

// Which controls show; the others are hidden.
struct DestinationControls {
    bool destinationPicture = false;
    bool finishedPicture = false;
    bool path = false;
    bool group = false;
    bool wait = false;
    bool gauge = false;
    bool fileName = false;
    bool next = false;     // Next step
    bool previous = false; // Previous step
    bool finish = false;
};

// windowsMajor matters on the finished screen only: up to version 4 the wait caption stays,
// drawn over the finished picture.
DestinationControls ControlsOf(DestinationMode mode, uint8_t windowsMajor);

} // namespace vorkal::ui
