/*
 * Converts between code page 1256 files and UTF-8 lines in memory. The reader loads the whole file
 * in its constructor, holds it against the release list entry and only then splits it, so ReadLine
 * and Eof merely walk a finished vector and failures surface at construction. The writer goes the
 * other way, building all bytes first and reporting failure by its result instead of an exception.
 */
#include "engine/core/TextFile.h"

#include <algorithm>
#include <cstdio>

#include "engine/copy/CopyFileStream.h"
#include "engine/copy/PlaceFile.h"
#include "engine/core/CodePage1256.h"
#include "engine/core/InstallError.h"

namespace vorkal {
namespace {

const char kEndOfFile = 26; // Ctrl-Z
const size_t kReadBlock = 65536;
const uint32_t kReadFault = 30;

} // namespace

std::vector<std::string> ParseTextLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    // A final LF adds no empty line: "a\r\nb\r\n" gives "a" and "b", while "a\n\nb" gives three
    // lines, the middle one empty.
    while (pos < bytes.size() && bytes[pos] != kEndOfFile) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        std::string line = bytes.substr(pos, end - pos);
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        lines.push_back(Cp1256ToUtf8(line));
        // Without a closing LF, end is the size, so pos passes it and the loop stops after this
        // line.
        pos = end + 1;
    }
    return lines;
}

std::string InOutErrorText(uint32_t error) {
    switch (error) {
    case kErrorFileNotFound:
        return "File not found";
    case kErrorPathNotFound:
    case kErrorInvalidName:
        return "Invalid filename";
    case kErrorTooManyOpenFiles:
        return "Too many open files";
    case kErrorAccessDenied:
        return "File access denied";
    case kErrorHandleDiskFull:
    case kErrorDiskFull:
        return "Disk full";
    default: {
        char text[32];
        std::snprintf(text, sizeof text, "I/O error %u", static_cast<unsigned>(error));
        return text;
    }
    }
}

TextFileReader::TextFileReader(Platform& platform, const std::string& path,
                               const ListedFile* expected) {
    uint32_t error = 0;
    const auto file = OpenMediumFile(platform, path, error);
    if (!file) {
        throw InstallError(ErrorKind::InOut, "", InOutErrorText(error));
    }
    std::string bytes;
    std::string block(kReadBlock, '\0');
    const int64_t size = file->Size(error);
    if (size < 0) {
        throw InstallError(ErrorKind::InOut, "", InOutErrorText(error));
    }
    SourceCheck check(expected);
    // The size is compared before any read, so a file of the wrong length is refused without
    // reading its content.
    if (!check.SizeMatches(size)) {
        throw InstallError(ErrorKind::MediumAltered, platform.FullPath(path));
    }
    for (int64_t left = size; left > 0;) {
        // A file of 70000 bytes is read as 65536 and then 4464; an empty one skips the loop but
        // still reaches the final check.
        const size_t want = static_cast<size_t>(std::min<int64_t>(left, kReadBlock));
        // Read gives only a count here, so a short read is reported with the fixed code and comes
        // out as "I/O error 30".
        if (file->Read(&block[0], want) != want) {
            throw InstallError(ErrorKind::InOut, "", InOutErrorText(kReadFault));
        }
        check.Add(block.data(), want);
        bytes.append(block, 0, want);
        left -= static_cast<int64_t>(want);
    }
    if (!check.Matches()) {
        throw InstallError(ErrorKind::MediumAltered, platform.FullPath(path));
    }
    lines_ = ParseTextLines(bytes);
}

std::string TextFileReader::ReadLine() {
    // An empty line also comes back as "", so only Eof tells it from the end of the file.
    return Eof() ? std::string() : lines_[next_++];
}

bool WriteTextFile(Platform& platform, const std::string& path,
                   const std::vector<std::string>& lines, const ShippedNames& shipped) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += Utf8ToCp1256(line);
        bytes += "\r\n";
    }
    // Written whole under a temporary name first: a reader would take a cut-off file for the
    // whole one, and the old file stays until the new one replaces it in one move. A leftover of
    // a killed run goes through the handle that checked it; anything else in the way is kept.
    const std::string temporary = TemporaryNameFor(path, shipped);
    uint32_t error = 0;
    auto file = platform.OpenFile(temporary, FileAccess::CreateNew, error);
    // Only a name already taken earns a second try, and just one, after RemoveLeftover has
    // succeeded; any other error returns false with the old file untouched.
    if (!file && error == kErrorFileExists && RemoveLeftover(platform, temporary)) {
        file = platform.OpenFile(temporary, FileAccess::CreateNew, error);
    }
    if (!file) {
        return false;
    }
    const bool whole = file->Write(bytes.data(), bytes.size()) == bytes.size();
    // A short write skips the rename, so an incomplete file never takes the place of the old one.
    if (!whole || file->Rename(path, true) != 0) {
        file->Discard();
        return false;
    }
    return true;
}

} // namespace vorkal
