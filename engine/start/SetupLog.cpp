/*
 * Turns events into log lines and appends them to a file that is either opened by path or taken
 * over from another process. Open or Take has to succeed first, since a null file_ stands for "no
 * log" and makes Write drop what it is given. Notice, Exit and LogStart only build text; Write is
 * their one way to the file, and it adds the time, reduces the event to one line through OneLine
 * and ends it with CR LF.
 */
#include "engine/start/SetupLog.h"

#include <cstdio>

#include "engine/core/ExitCodes.h"
#include "engine/core/Texts.h"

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
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", time.year,
                  time.month, time.day, time.hour, time.minute, time.second, time.millisecond);
    return buffer;
}

std::string OneLine(const std::string& event) {
    std::string line;
    line.reserve(event.size());
    for (size_t i = 0; i < event.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(event[i]);
        if (c < 0x20) {
            // The control pictures U+2400 to U+241F, in UTF-8.
            line += "\xE2\x90";
            // The last byte is 0x80 plus the control code: a tab, 0x09, becomes E2 90 89, which is
            // U+2409.
            line += static_cast<char>(0x80 + c);
        } else if (c == 0x7F) {
            line += "\xE2\x90\xA1"; // U+2421, the picture of DEL
        } else if ((c == 0xC2 && i + 1 < event.size() &&
                    static_cast<unsigned char>(event[i + 1]) == 0x85) ||
                   (c == 0xE2 && i + 2 < event.size() &&
                    static_cast<unsigned char>(event[i + 1]) == 0x80 &&
                    (static_cast<unsigned char>(event[i + 2]) & 0xFE) == 0xA8)) {
            // NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR: U+2424, the picture of a new line.
            line += "\xE2\x90\xA4";
            // Skips the remaining bytes of the sequence just replaced, one for NEL and two for the
            // separators; left in place, they would be copied as stray continuation bytes.
            i += c == 0xC2 ? 1 : 2;
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}

bool SetupLog::Open(Platform& platform, const std::string& path, LinkRule links) {
    // Kept because Write asks it for the time of each line, so the platform must outlive the log.
    platform_ = &platform;
    uint32_t error = 0;
    file_ = platform.OpenAppendFile(path, links, error);
    return file_ != nullptr;
}

bool SetupLog::Take(Platform& platform, const std::string& handed) {
    platform_ = &platform;
    uint32_t error = 0;
    file_ = platform.TakeAppendFile(handed, error);
    return file_ != nullptr;
}

std::string SetupLog::HandOver() {
    // With no file open the text is empty, which a caller cannot tell from a failed hand-over
    // unless it asks IsOpen first.
    return file_ != nullptr ? file_->HandOver() : std::string();
}

void SetupLog::Write(const std::string& event) {
    if (file_ == nullptr) {
        return;
    }
    file_->Append(TimeText(platform_->CurrentTime()) + "  " + OneLine(event) + "\r\n");
}

void SetupLog::Notice(const std::string& notice, const std::string& detail) {
    Write(std::string("notice ") + NoticeEndFor(notice).key + ": " + notice + detail);
}

void SetupLog::Exit(unsigned code) {
    Write("exit code " + std::to_string(code));
}

void LogStart(SetupLog& log, Platform& platform, const std::vector<std::string>& arguments) {
    const uint32_t version = platform.Version();
    log.Write(std::string(text::kLogHeader) + " " + text::kSetupVersion);
    // The lowest byte is the major version, the next the minor, and bits 16 to 30 the build; the
    // mask drops the top bit. 0x1DB10106 reads as Windows 6.1 build 7601.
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
    log.Write("switches " + switches);
}

} // namespace vorkal
