#include "engine/core/NoticeText.h"

#include <cstdint>

namespace vorkal {

namespace {

constexpr const char* kLeftToRightEmbedding = "\u202A";
constexpr const char* kRightToLeftEmbedding = "\u202B";
constexpr const char* kPopDirectionalFormatting = "\u202C";

// The code point of the UTF-8 sequence at text[at], and its length in length.
uint32_t CodePointAt(const std::string& text, size_t at, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at + length > text.size()) {
        length = 1;
        return lead;
    }
    if (length == 1) {
        return lead;
    }
    uint32_t point = lead & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i) {
        point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return point;
}

// Embeddings, overrides, isolates and their ends, and the direction marks.
bool IsDirectionControl(uint32_t point) {
    return (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069) ||
           point == 0x200E || point == 0x200F || point == 0x061C;
}

bool IsArabicLetter(uint32_t point) {
    return (point >= 0x0620 && point <= 0x064A) || (point >= 0x066E && point <= 0x06D3) ||
           (point >= 0xFB50 && point <= 0xFDFF) || (point >= 0xFE70 && point <= 0xFEFC);
}

// The reason without the line ends and spaces the system puts after it.
std::string Trimmed(const std::string& reason) {
    size_t end = reason.size();
    while (end > 0 && (reason[end - 1] == '\r' || reason[end - 1] == '\n' ||
                       reason[end - 1] == ' ' || reason[end - 1] == '\t')) {
        --end;
    }
    return reason.substr(0, end);
}

// The part between the embedding and its end, without the direction controls it holds itself.
std::string Embedded(const char* embedding, const std::string& part) {
    std::string run = embedding;
    for (size_t at = 0, length = 0; at < part.size(); at += length) {
        if (!IsDirectionControl(CodePointAt(part, at, length))) {
            run.append(part, at, length);
        }
    }
    return run + kPopDirectionalFormatting;
}

} // namespace

bool IsPersian(const std::string& text) {
    for (size_t at = 0, length = 0; at < text.size(); at += length) {
        if (IsArabicLetter(CodePointAt(text, at, length))) {
            return true;
        }
    }
    return false;
}

std::string LeftToRightRun(const std::string& part) {
    return Embedded(kLeftToRightEmbedding, part);
}

std::string NoticeText(const std::string& pattern, const std::string& subject,
                       const std::string& reason) {
    std::string text = pattern;
    if (const size_t at = text.find("%s"); at != std::string::npos) {
        text.replace(at, 2, LeftToRightRun(subject));
    }
    std::string line = Trimmed(reason);
    if (line.empty()) {
        return text;
    }
    if (line.back() != '.') {
        line += '.';
    }
    // A Persian Windows gives its reasons in Persian: read from the right, the full stop at
    // their left end.
    return text + "\n" +
           (IsPersian(line) ? Embedded(kRightToLeftEmbedding, line) : LeftToRightRun(line));
}

} // namespace vorkal
