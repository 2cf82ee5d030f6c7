#include "engine/core/Paths.h"

#include <algorithm>
#include <iterator>

namespace vorkal {

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return WithTrailingBackslash(folder) + name;
}

std::string WithTrailingBackslash(const std::string& path) {
    return (!path.empty() && path.back() == '\\') ? path : path + "\\";
}

std::string WithoutTrailingBackslash(const std::string& path) {
    return (!path.empty() && path.back() == '\\') ? path.substr(0, path.size() - 1) : path;
}

std::string FolderPart(const std::string& path) {
    const size_t last = path.find_last_of("\\:");
    return last == std::string::npos ? "" : path.substr(0, last + 1);
}

uint8_t DriveNumber(const std::string& path) {
    const unsigned first = path.empty() ? 0u : static_cast<unsigned char>(path[0]);
    return static_cast<uint8_t>(first - 64u);
}

namespace {

// Characters that fold to another: each step-th one from first to last becomes itself plus
// delta. Sorted by first, without overlaps.
struct UpperCaseRun {
    uint16_t first;
    uint16_t last;
    int32_t delta;
    uint16_t step;
};

const UpperCaseRun kUpperCase[] = {
#include "engine/core/UpperCaseTable.inc"
};

uint32_t UpperCase(uint32_t code) {
    if (code < 0x80) {
        return (code >= 'a' && code <= 'z') ? code - 'a' + 'A' : code;
    }
    if (code > 0xFFFF) {
        return code; // the file system folds each UTF-16 unit, and a half of a pair keeps its case
    }
    const UpperCaseRun* run = std::upper_bound(
        std::begin(kUpperCase), std::end(kUpperCase), code,
        [](uint32_t value, const UpperCaseRun& entry) { return value < entry.first; });
    if (run == std::begin(kUpperCase)) {
        return code;
    }
    --run;
    if (code > run->last || (code - run->first) % run->step != 0) {
        return code;
    }
    return static_cast<uint32_t>(static_cast<int32_t>(code) + run->delta);
}

// The length of the UTF-8 sequence at text[at] and its code point; 0 when it is no well-formed
// sequence, whose bytes then stand for themselves.
size_t DecodeUtf8(const std::string& text, size_t at, uint32_t& code) {
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    const bool shortest =
        (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000) || length == 2;
    return shortest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) ? length : 0;
}

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

bool SameName(const std::string& a, const std::string& b) {
    return NameKey(a) == NameKey(b);
}

// Each character in its upper-case form, as the file system compares names: one character for
// one, by the simple mappings of Unicode, so that a.txt and A.TXT, é.txt and É.TXT give one key.
std::string NameKey(std::string name) {
    size_t at = 0;
    for (; at < name.size() && static_cast<unsigned char>(name[at]) < 0x80; ++at) {
        if (name[at] >= 'a' && name[at] <= 'z') {
            name[at] = static_cast<char>(name[at] - 'a' + 'A');
        }
    }
    if (at == name.size()) {
        return name;
    }
    std::string key = name.substr(0, at);
    key.reserve(name.size());
    while (at < name.size()) {
        const char byte = name[at];
        if (static_cast<unsigned char>(byte) < 0x80) {
            key += (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 'a' + 'A') : byte;
            ++at;
            continue;
        }
        uint32_t code = 0;
        const size_t length = DecodeUtf8(name, at, code);
        if (length == 0) {
            key += name[at++];
            continue;
        }
        if (length == 4) {
            key.append(name, at, 4);
        } else {
            AppendUtf8(key, UpperCase(code));
        }
        at += length;
    }
    return key;
}

} // namespace vorkal
