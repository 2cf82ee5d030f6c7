// The log a start with /log= writes: UTF-8, one line per event, each with its local time.
// Writing never stops an installation: a line that cannot be written is dropped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/start/Switches.h"

namespace vorkal {

class SetupLog {
  public:
    // Opens the file, treating links by the rule; false, with nothing written, when it cannot be
    // opened.
    bool Open(Platform& platform, const std::string& path, LinkRule links);
    // Takes over the file the process that started this one for rights opened and handed over;
    // false, with nothing written, when it cannot be had.
    bool Take(Platform& platform, const std::string& handed);
    // The text by which a copy started for rights takes this file over; "" while none is open.
    std::string HandOver();
    bool IsOpen() const { return file_ != nullptr; }
    // One line: the time, then the event. Nothing happens while no file is open.
    void Write(const std::string& event);
    // A notice the user would have been shown: its English key for whoever reads no Persian,
    // then its text and what it concerns.
    void Notice(const std::string& notice, const std::string& detail = std::string());
    // The exit code the process ends with.
    void Exit(unsigned code);

  private:
    Platform* platform_ = nullptr;
    std::unique_ptr<AppendFile> file_;
};

// The first lines of a run: the program's and Windows' versions, the account and its rights,
// the switches as given.
void LogStart(SetupLog& log, Platform& platform, const std::vector<std::string>& arguments);

// "YYYY-MM-DD hh:mm:ss.mmm".
std::string TimeText(const LocalTime& time);

// The event as one line: every control character, and each character some readers take for
// the end of a line, is written as its visible picture, so that no value inside an event can
// make a line of its own.
std::string OneLine(const std::string& event);

} // namespace vorkal
