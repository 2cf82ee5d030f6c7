/*
 * Turns the events of a run into single lines of text and appends them to a log file.
 * SetupLog::Open must succeed first: until then there is no file and Write returns at once, so
 * callers need not ask. Notice, Exit and LogStart only compose text; Write alone adds the time and
 * the line end.
 */
#include "engine/SetupLog.h"

#include <cstdio>

#include "engine/ExitCodes.h"
#include "engine/Texts.h"

namespace vorkal {

namespace {

const char* ElevationText(Elevation elevation) {
    switch (elevation) {
    case Elevation::Unavailable:
        return "no elevation on this system";
    case Elevation::Elevated:
        return "elevated";
    case Elevation::Limited:
        return "not elevated";
    }
    return "";
}

} // namespace

std::string TimeText(const LocalTime& time) {
    // The usual text is 23 characters and a terminator; snprintf cuts off anything beyond the
    // buffer.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", time.year,
                  time.month, time.day, time.hour, time.minute, time.second, time.millisecond);
    return buffer;
}

bool SetupLog::Open(Platform& platform, const std::string& path) {
    // Kept without ownership because Write asks it for the time, so the platform must outlive the
    // log's use.
    platform_ = &platform;
    uint32_t error = 0;
    file_ = platform.OpenAppendFile(path, error);
    return file_ != nullptr;
}

void SetupLog::Write(const std::string& event) {
    if (file_ == nullptr) {
        return;
    }
    // A line break inside an event would pass for a line of its own.
    std::string line = TimeText(platform_->CurrentTime()) + "  ";
    // Going byte by byte is fine in UTF-8, where no byte of a multi-byte character equals CR or
    // LF. A CR LF pair becomes two spaces.
    for (const char c : event) {
        line += c == '\r' || c == '\n' ? ' ' : c;
    }
    file_->Append(line + "\r\n");
}

void SetupLog::Notice(const std::string& notice, const std::string& detail) {
    // The key is looked up by the notice alone, so variable text belongs in detail.
    Write(std::string("notice ") + NoticeEndFor(notice).key + ": " + notice + detail);
}

void SetupLog::Exit(unsigned code) {
    Write("exit code " + std::to_string(code));
}

void LogStart(SetupLog& log, Platform& platform, const std::vector<std::string>& arguments) {
    // Major version in the low byte, minor in the next, build in the high word without its top
    // bit: 0x1DB10106 gives "6.1 build 7601".
    const uint32_t version = platform.Version();
    log.Write(std::string(text::kLogHeader) + " " + text::kSetupVersion);
    log.Write("Windows " + std::to_string(version & 0xFF) + "." +
              std::to_string((version >> 8) & 0xFF) + " build " +
              std::to_string((version >> 16) & 0x7FFF));
    const ProcessFacts process = platform.DescribeProcess();
    log.Write("computer " + process.computerName + ", process " +
              std::to_string(process.processId) + ", " + std::to_string(process.bits) +
              "-bit program" + (process.wow64 ? " on 64-bit Windows (WOW64)" : ""));
    log.Write("account " + platform.AccountName() +
              (platform.RunsAsSystemAccount() ? " (the system account)" : "") + ", " +
              ElevationText(platform.ProcessElevation()));
    std::string switches;
    for (const std::string& argument : arguments) {
        switches += (switches.empty() ? "" : " ") + argument;
    }
    // Written even without arguments, as a bare "switches ".
    log.Write("switches " + switches);
}

} // namespace vorkal
