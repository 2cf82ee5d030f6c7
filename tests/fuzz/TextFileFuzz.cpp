// Feeds arbitrary bytes to the text-file reader and compares its lines with a plain model of
// the reading rules: split at LF, stop at a line that starts with Ctrl-Z, drop every CR.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/CodePage1256.h"
#include "engine/core/TextFile.h"

namespace {

std::vector<std::string> Model(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string raw;
    std::vector<std::string> raws;
    for (const char c : bytes) {
        if (c == '\n') {
            raws.push_back(raw);
            raw.clear();
        } else {
            raw += c;
        }
    }
    if (!raw.empty()) {
        raws.push_back(raw);
    }
    for (const std::string& line : raws) {
        if (!line.empty() && line[0] == 26) {
            break;
        }
        std::string kept;
        for (const char c : line) {
            if (c != '\r') {
                kept += c;
            }
        }
        lines.push_back(kept);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = vorkal::ParseTextLines(bytes);
    const std::vector<std::string> expected = Model(bytes);
    if (lines.size() != expected.size()) {
        std::abort();
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (vorkal::Utf8ToCp1256(lines[i]) != expected[i]) {
            std::abort();
        }
    }
    return 0;
}
