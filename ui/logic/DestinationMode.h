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

struct DestinationControls {
    bool destinationPicture;
    bool finishedPicture;
    bool path;
    bool group;
    bool wait;
    bool gauge;
    bool fileName;
    bool next;     // Next step
    bool previous; // Previous step
    bool finish;
};

// windowsMajor matters on the finished screen only: up to version 4 the wait caption stays,
// drawn over the finished picture.
DestinationControls ControlsOf(DestinationMode mode, uint8_t windowsMajor);

} // namespace vorkal::ui
