// The log a start with /log= writes: UTF-8, one line per event, each with its local time.
// Writing never stops an installation: a line that cannot be written is dropped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/Switches.h"

namespace vorkal {

class SetupLog {
  public:
    // Opens the file; false, with nothing written, when it cannot be opened.
    bool Open(Platform& platform, const std::string& path);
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

} // namespace vorkal
