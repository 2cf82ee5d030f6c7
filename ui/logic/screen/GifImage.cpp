#include "ui/logic/screen/GifImage.h"

#include <cstring>

namespace vorkal::ui {

namespace {

// Far beyond any screen's picture; bounds what a damaged header can make the decoder allocate.
constexpr int kMaxSide = 8192;
// LZW codes are at most 12 bits wide.
constexpr int kMaxCodes = 4096;
constexpr int kMaxCodeSize = 12;

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Byte(std::uint8_t& value) {
        if (at_ >= size_) {
            return false;
        }
        value = data_[at_++];
        return true;
    }

    // Little-endian, as every number of the format.
    bool Word(int& value) {
        std::uint8_t low = 0;
        std::uint8_t high = 0;
        if (!Byte(low) || !Byte(high)) {
            return false;
        }
        value = low | high << 8;
        return true;
    }

    bool Take(std::size_t count, const std::uint8_t*& bytes) {
        if (size_ - at_ < count) {
            return false;
        }
        bytes = data_ + at_;
        at_ += count;
        return true;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A colour table of 2^(sizeField + 1) entries of red, green and blue.
bool ReadColourTable(Reader& in, int sizeField, std::vector<std::uint32_t>& colours) {
    const std::size_t count = std::size_t{2} << sizeField;
    const std::uint8_t* bytes = nullptr;
    if (!in.Take(count * 3, bytes)) {
        return false;
    }
    colours.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        colours[i] = static_cast<std::uint32_t>(bytes[3 * i] << 16 | bytes[3 * i + 1] << 8 |
                                                bytes[3 * i + 2]);
    }
    return true;
}

// The data of a chain of sub-blocks, each a length byte and that many bytes, up to the empty
// one that ends it.
bool ReadSubBlocks(Reader& in, std::vector<std::uint8_t>& data) {
    for (;;) {
        std::uint8_t length = 0;
        const std::uint8_t* bytes = nullptr;
        if (!in.Byte(length)) {
            return false;
        }
        if (length == 0) {
            return true;
        }
        if (!in.Take(length, bytes)) {
            return false;
        }
        data.insert(data.end(), bytes, bytes + length);
    }
}

// The variable-length LZW of GIF: codes read from the lowest bit up, a clear code that resets
// the table, an end code, and a table that stops growing when full until the next clear.
bool DecodeLzw(const std::vector<std::uint8_t>& codes, int minimumCodeSize, std::size_t count,
               std::vector<std::uint8_t>& pixels) {
    if (minimumCodeSize < 2 || minimumCodeSize > 8) {
        return false;
    }
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    // Each entry above the end code is an earlier entry (its prefix, always a smaller code)
    // followed by one byte.
    std::vector<std::uint16_t> prefix(kMaxCodes);
    std::vector<std::uint8_t> suffix(kMaxCodes);
    std::vector<std::uint8_t> reversed(kMaxCodes);
    int codeSize = minimumCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    std::uint32_t bits = 0;
    int bitCount = 0;
    std::size_t at = 0;
    pixels.clear();
    pixels.reserve(count);
    while (pixels.size() < count) {
        while (bitCount < codeSize) {
            if (at == codes.size()) {
                return false;
            }
            bits |= static_cast<std::uint32_t>(codes[at++]) << bitCount;
            bitCount += 8;
        }
        const int code = static_cast<int>(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clear) {
            codeSize = minimumCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end || code > next || (previous < 0 && code >= clear)) {
            return false;
        }
        if (previous < 0) {
            pixels.push_back(static_cast<std::uint8_t>(code));
            previous = code;
            continue;
        }
        // The code's string, or for the code about to be made (the encoder was one step ahead)
        // the previous string followed by its own first byte.
        int walk = code < next ? code : previous;
        int length = 0;
        while (walk > end) {
            reversed[length++] = suffix[walk];
            walk = prefix[walk];
        }
        const auto first = static_cast<std::uint8_t>(walk);
        reversed[length++] = first;
        while (length > 0) {
            pixels.push_back(reversed[--length]);
        }
        if (code == next) {
            pixels.push_back(first);
        }
        if (next < kMaxCodes) {
            prefix[next] = static_cast<std::uint16_t>(previous);
            suffix[next] = first;
            ++next;
            if (next == 1 << codeSize && codeSize < kMaxCodeSize) {
                ++codeSize;
            }
        }
        previous = code;
    }
    pixels.resize(count);
    return true;
}

} // namespace

bool DecodeGif(const std::uint8_t* data, std::size_t size, GifImage& image) {
    Reader in(data, size);
    const std::uint8_t* signature = nullptr;
    if (!in.Take(6, signature) ||
        (std::memcmp(signature, "GIF87a", 6) != 0 && std::memcmp(signature, "GIF89a", 6) != 0)) {
        return false;
    }
    int width = 0;
    int height = 0;
    std::uint8_t flags = 0;
    std::uint8_t background = 0;
    std::uint8_t aspect = 0;
    if (!in.Word(width) || !in.Word(height) || !in.Byte(flags) || !in.Byte(background) ||
        !in.Byte(aspect) || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        return false;
    }
    std::vector<std::uint32_t> global;
    if ((flags & 0x80) != 0 && !ReadColourTable(in, flags & 7, global)) {
        return false;
    }

    // Extensions up to the first image; of them only the graphic control extension matters,
    // for its transparent index.
    int transparent = -1;
    for (;;) {
        std::uint8_t introducer = 0;
        if (!in.Byte(introducer)) {
            return false;
        }
        if (introducer == 0x2C) {
            break;
        }
        std::uint8_t label = 0;
        std::vector<std::uint8_t> extension;
        if (introducer != 0x21 || !in.Byte(label) || !ReadSubBlocks(in, extension)) {
            return false;
        }
        if (label == 0xF9 && extension.size() >= 4) {
            transparent = (extension[0] & 1) != 0 ? extension[3] : -1;
        }
    }

    int left = 0;
    int top = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    std::uint8_t frameFlags = 0;
    if (!in.Word(left) || !in.Word(top) || !in.Word(frameWidth) || !in.Word(frameHeight) ||
        !in.Byte(frameFlags) || frameWidth == 0 || frameHeight == 0 || left + frameWidth > width ||
        top + frameHeight > height) {
        return false;
    }
    std::vector<std::uint32_t> local;
    if ((frameFlags & 0x80) != 0 && !ReadColourTable(in, frameFlags & 7, local)) {
        return false;
    }
    const std::vector<std::uint32_t>& colours = (frameFlags & 0x80) != 0 ? local : global;
    std::uint8_t minimumCodeSize = 0;
    std::vector<std::uint8_t> codes;
    std::vector<std::uint8_t> pixels;
    if (colours.empty() || !in.Byte(minimumCodeSize) || !ReadSubBlocks(in, codes) ||
        !DecodeLzw(codes, minimumCodeSize,
                   static_cast<std::size_t>(frameWidth) * static_cast<std::size_t>(frameHeight),
                   pixels)) {
        return false;
    }
    for (const std::uint8_t index : pixels) {
        if (index >= colours.size()) {
            return false;
        }
    }

    image.width = width;
    image.height = height;
    image.colours = colours;
    image.transparentIndex = transparent < static_cast<int>(colours.size()) ? transparent : -1;
    const int fill = image.transparentIndex >= 0                     ? image.transparentIndex
                     : background < static_cast<int>(colours.size()) ? background
                                                                     : 0;
    image.indices.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                         static_cast<std::uint8_t>(fill));
    // An interlaced image stores every eighth row from the first, then every eighth from the
    // fifth, every fourth from the third and every second from the second.
    const auto place = [&](int row, int stored) {
        std::memcpy(&image.indices[static_cast<std::size_t>(top + row) * width + left],
                    &pixels[static_cast<std::size_t>(stored) * frameWidth], frameWidth);
    };
    if ((frameFlags & 0x40) != 0) {
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        int stored = 0;
        for (int pass = 0; pass < 4; ++pass) {
            for (int row = kStart[pass]; row < frameHeight; row += kStep[pass]) {
                place(row, stored++);
            }
        }
    } else {
        for (int row = 0; row < frameHeight; ++row) {
            place(row, row);
        }
    }
    return true;
}

} // namespace vorkal::ui
