/*
 * Checks DecodeGif against stored fixtures, the pictures the program embeds and small GIFs built
 * in memory. MadeGif::Encode writes a complete file from a handful of fields, so a test can change
 * one of them and see whether the decoder still takes the picture. A decoded image holds a colour
 * table and one index per pixel, row by row from the top, which ColourAt joins into a colour.
 * Fixtures and assets are found through VORKAL_SOURCE_DIR, so the tests need the source tree at
 * run time.
 */
#include "ui/logic/screen/GifImage.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/logic/screen/DpiScale.h"

namespace vorkal::ui {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives no bytes, and the failure then shows up in the caller's
// assertion on Decode.
Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Bytes Fixture(const std::string& name) {
    return ReadFile(std::string(VORKAL_SOURCE_DIR) + "/tests/ui/fixtures/" + name);
}

bool Decode(const Bytes& bytes, GifImage& image) {
    return DecodeGif(bytes.data(), bytes.size(), image);
}

// The point must lie inside the image, so callers assert width and height before they use this.
std::uint32_t ColourAt(const GifImage& image, int x, int y) {
    return image.colours[image.indices[static_cast<std::size_t>(y) * image.width + x]];
}

// Packs red highest and blue lowest, so Rgb(1, 2, 3) is 0x010203.
std::uint32_t Rgb(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red << 16 | green << 8 | blue);
}

// The colours and indices the fixtures' script gave its pictures.
std::uint32_t NoiseColour(int index) {
    return Rgb(index, 255 - index, (index * 7) & 255);
}
std::uint32_t BandColour(int index) {
    return Rgb(index * 16, 240 - index * 8, (index * 37) & 255);
}

TEST(GifImageTest, DecodesAnImageWhoseCodesFillTheTable) {
    GifImage image;
    ASSERT_TRUE(Decode(Fixture("noise.gif"), image));
    ASSERT_EQ(image.width, 96);
    ASSERT_EQ(image.height, 96);
    EXPECT_EQ(image.transparentIndex, -1);
    // Replays the generator behind the fixture's noise from the same seed. Each pixel takes the
    // next value, so the walk must go row by row from the left, and one skipped step would make
    // the rest mismatch.
    std::uint32_t seed = 1;
    // Mismatches are counted and checked once, so a broken decoder gives one failure instead of up
    // to 9216.
    int wrong = 0;
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            seed = (seed * 1103515245u + 12345u) % 0x80000000u;
            wrong += ColourAt(image, x, y) != NoiseColour(static_cast<int>(seed >> 16) & 255);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Interlaced rows are stored in four passes, and a height of 33 gives passes of 5, 4, 8 and 16
// rows, so a wrong start or step in one of them misplaces rows.
TEST(GifImageTest, PutsTheRowsOfAnInterlacedImageInOrderAndKeepsItsTransparentIndex) {
    GifImage image;
    ASSERT_TRUE(Decode(Fixture("interlaced.gif"), image));
    ASSERT_EQ(image.width, 20);
    ASSERT_EQ(image.height, 33);
    ASSERT_GE(image.transparentIndex, 0);
    int wrong = 0;
    for (int y = 0; y < 33; ++y) {
        for (int x = 0; x < 20; ++x) {
            const int band = (x * 3 + y * 5) % 16;
            const bool transparent =
                image.indices[static_cast<std::size_t>(y) * 20 + x] == image.transparentIndex;
            // Band 3 is the transparent one, for example at (1, 0): there the pixel must hold the
            // transparent index. Elsewhere it must not, and its colour must match as well.
            wrong +=
                band == 3 ? !transparent : transparent || ColourAt(image, x, y) != BandColour(band);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Each picture the program embeds decodes, at every scale it is drawn at, to the size of its
// picture at 100% times that scale, and has a transparent index for the colour key.
TEST(GifImageTest, EveryScreenPictureDecodesAtEachScale) {
    for (const char* name :
         {"welcome", "destination", "chooser", "quit", "quit-finished", "finished"}) {
        const std::string asset = std::string(VORKAL_SOURCE_DIR) + "/assets/" + name;
        GifImage design;
        ASSERT_TRUE(Decode(ReadFile(asset + ".gif"), design)) << asset;
        for (const int percent : kPictureScales) {
            // The picture at 100% has no suffix, as in welcome.gif; other scales add theirs, in
            // the form welcome-150.gif.
            const std::string file =
                asset + (percent == 100 ? "" : "-" + std::to_string(percent)) + ".gif";
            GifImage image;
            ASSERT_TRUE(Decode(ReadFile(file), image)) << file;
            // DesignLength takes the scaled size back to 100%, where it must meet the design
            // picture exactly.
            EXPECT_EQ(DesignLength(image.width, percent), design.width) << file;
            EXPECT_EQ(DesignLength(image.height, percent), design.height) << file;
            EXPECT_GE(image.transparentIndex, 0) << file;
        }
    }
}

// Every cut of a whole picture, up to the end of its image data, is refused.
TEST(GifImageTest, RefusesEveryTruncationOfAWholePicture) {
    const Bytes whole = Fixture("interlaced.gif");
    GifImage image;
    ASSERT_EQ(whole.back(), 0x3B); // the trailer, which the decoder does not need
    // Stops short of the cut that loses only the trailer, since the image data is still whole
    // there and the decoder may accept it.
    for (std::size_t size = 0; size + 1 < whole.size(); ++size) {
        EXPECT_FALSE(DecodeGif(whole.data(), size, image)) << size << " bytes";
    }
}

// Pictures made here: codes written without ever using the table, a clear code before it would
// grow, which any decoder must read as the indices themselves. Cases that give their own codes
// keep to two codes between clear codes, so every code stays three bits wide.
struct MadeGif {
    std::string signature = "GIF89a";
    int width = 4;
    int height = 3;
    int background = 1;
    int globalColours = 4; // 0 for none
    int transparent = -1;  // written in a graphic control extension when not -1
    int left = 0;
    int top = 0;
    int frameWidth = 4;
    int frameHeight = 3;
    int localColours = 0;
    // Codes are written one bit wider than this: 2 gives three-bit codes, with 4 as the clear code
    // and 5 as the end code.
    int minimumCodeSize = 2;
    std::vector<int> codes; // the image data's codes; empty for the frame's indices i % 4
    // When false, the data simply stops after the last code.
    bool endCode = true;

    Bytes Encode() const;
};

// GIF stores its 16-bit numbers low byte first, so 8193 becomes 0x01, 0x20.
void Word(Bytes& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A colour table of `count` entries (a power of two), entry i being grey i * 16.
void ColourTable(Bytes& out, int count) {
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), 3, static_cast<std::uint8_t>(i * 16));
    }
}

// A field of n stands for 2 << n entries, so 4 entries give 1 and 8 give 2. Other counts round up
// to the next power of two, and the field would then disagree with the entries ColourTable writes.
int SizeField(int count) {
    int field = 0;
    while ((2 << field) < count) {
        ++field;
    }
    return field;
}

// Writes the blocks in the order a GIF must have them, then packs the codes into bits and splits
// the bytes into sub-blocks. Field values go out unchecked, which lets the malformed cases produce
// files that break the rules.
Bytes MadeGif::Encode() const {
    Bytes out(signature.begin(), signature.end());
    Word(out, width);
    Word(out, height);
    // The top bit announces a global table and the low bits carry its size. With no colours the
    // byte is 0 and ColourTable adds nothing, so header and data agree.
    out.push_back(
        static_cast<std::uint8_t>(globalColours > 0 ? 0x80 | SizeField(globalColours) : 0));
    out.push_back(static_cast<std::uint8_t>(background));
    out.push_back(0);
    ColourTable(out, globalColours);
    if (transparent >= 0) {
        // The 4 is the block's length, and the lowest bit of the next byte says that the
        // transparent index is in use. Two bytes of delay come before the index, and a zero ends
        // the block.
        out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, static_cast<std::uint8_t>(transparent), 0});
    }
    out.push_back(0x2C);
    Word(out, left);
    Word(out, top);
    Word(out, frameWidth);
    Word(out, frameHeight);
    out.push_back(static_cast<std::uint8_t>(localColours > 0 ? 0x80 | SizeField(localColours) : 0));
    ColourTable(out, localColours);

    // The clear code is the first number after the indices, and the end code follows it.
    const int clear = 1 << minimumCodeSize;
    std::vector<int> stream = {clear};
    if (codes.empty()) {
        for (int i = 0, run = 0; i < frameWidth * frameHeight; ++i, ++run) {
            // Clearing after clear - 2 indices keeps the code width fixed. With clear at 4, that
            // is two indices: the first adds no table entry and the second adds only code 6, while
            // one more would fill the table and widen the next code to four bits.
            if (run == clear - 2) {
                stream.push_back(clear);
                run = 0;
            }
            stream.push_back(i % 4);
        }
    } else {
        stream.insert(stream.end(), codes.begin(), codes.end());
    }
    if (endCode) {
        stream.push_back(clear + 1);
    }
    Bytes data;
    std::uint32_t bits = 0;
    int count = 0;
    for (const int code : stream) {
        // Codes are packed from the low bit up: 4, 0 and 1 at three bits each give the byte 0x44,
        // with one bit carried over.
        bits |= static_cast<std::uint32_t>(code) << count;
        count += minimumCodeSize + 1;
        while (count >= 8) {
            data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    // The last few bits go out as a byte of their own, its high bits zero; without it the end code
    // could be lost.
    if (count > 0) {
        data.push_back(static_cast<std::uint8_t>(bits));
    }
    out.push_back(static_cast<std::uint8_t>(minimumCodeSize));
    // A sub-block's length has to fit in one byte, so 300 bytes would go out as 255 and 45.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), data.begin() + static_cast<long>(at),
                   data.begin() + static_cast<long>(at + length));
    }
    // A zero length closes the sub-blocks; the trailer follows.
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

TEST(GifImageTest, ReadsCodesWrittenWithoutTheTable) {
    MadeGif picture;
    // A width of 9 is no multiple of four, so neighbouring rows start with different indices and a
    // shifted row is noticed.
    picture.width = picture.frameWidth = 9;
    picture.height = picture.frameHeight = 7;
    GifImage image;
    ASSERT_TRUE(Decode(picture.Encode(), image));
    ASSERT_EQ(image.indices.size(), 63u);
    for (std::size_t i = 0; i < image.indices.size(); ++i) {
        EXPECT_EQ(image.indices[i], i % 4) << i;
    }
}

// An image smaller than the logical screen, at an offset and with its own colour table: the
// rest of the screen is transparent, or the background where nothing is.
TEST(GifImageTest, FillsTheScreenAroundAnImageWithTheTransparentOrBackgroundIndex) {
    for (const int transparent : {-1, 2}) {
        MadeGif picture;
        picture.width = 6;
        picture.height = 5;
        picture.left = 1;
        picture.top = 2;
        picture.frameWidth = 4;
        picture.frameHeight = 2;
        picture.localColours = 8;
        picture.transparent = transparent;
        GifImage image;
        ASSERT_TRUE(Decode(picture.Encode(), image));
        // The frame's own table of 8 must win over the global table of 4.
        ASSERT_EQ(image.colours.size(), 8u);
        EXPECT_EQ(image.transparentIndex, transparent);
        const int outside = transparent >= 0 ? transparent : picture.background;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                const bool inside = x >= 1 && x < 5 && y >= 2 && y < 4;
                // The frame covers columns 1 to 4 and rows 2 and 3. At (3, 3) the index is (1 * 4
                // + 2) % 4 = 2.
                const int expected = inside ? ((y - 2) * 4 + x - 1) % 4 : outside;
                EXPECT_EQ(image.indices[static_cast<std::size_t>(y) * 6 + x], expected)
                    << x << "," << y << " transparent " << transparent;
            }
        }
    }
}

struct Malformed {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*spoil)(MadeGif&);
};

class MalformedGifTest : public testing::TestWithParam<Malformed> {};

// The unspoilt picture has to decode first; otherwise a refusal would say nothing about the change
// made by spoil.
TEST_P(MalformedGifTest, IsRefused) {
    MadeGif picture;
    GifImage image;
    ASSERT_TRUE(Decode(picture.Encode(), image)) << "the picture before it is spoilt";
    GetParam().spoil(picture);
    EXPECT_FALSE(Decode(picture.Encode(), image));
}

// Encode puts a clear code before the given codes, after which 6 is the first free table entry. So
// a 6 straight away names nothing yet, and a 7 after one index skips past the 6 still to be made.
// With two colours, the default indices 2 and 3 fall outside the table.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedGifTest,
    testing::Values(
        Malformed{"NotAGif", [](MadeGif& p) { p.signature = "GIF90a"; }},
        Malformed{"NoColourTable", [](MadeGif& p) { p.globalColours = 0; }},
        Malformed{"NoWidth", [](MadeGif& p) { p.width = 0; }},
        Malformed{"WiderThanAnyScreen", [](MadeGif& p) { p.width = p.frameWidth = 8193; }},
        Malformed{"ImageBeyondTheScreen", [](MadeGif& p) { p.left = 1; }},
        Malformed{"ImageOfNoHeight", [](MadeGif& p) { p.frameHeight = 0; }},
        Malformed{"CodeSizeBelowTwo",
                  [](MadeGif& p) {
                      p.minimumCodeSize = 1;
                      // With one-bit indices, the numbers 2 and 3 are the clear and end codes, so
                      // the default indices i % 4 would not do. These twelve fill the 4 by 3
                      // frame.
                      p.codes = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
                  }},
        Malformed{"CodeSizeAboveEight", [](MadeGif& p) { p.minimumCodeSize = 9; }},
        Malformed{"EndCodeBeforeTheLastPixel",
                  [](MadeGif& p) {
                      // 5 is the end code here, reached after two of the twelve pixels.
                      p.codes = {0, 1, 5};
                  }},
        Malformed{"DataBeforeTheLastPixelRunsOut",
                  [](MadeGif& p) {
                      p.codes = {0, 1};
                      p.endCode = false;
                  }},
        Malformed{"TableCodeBeforeAnyEntry", [](MadeGif& p) { p.codes = {6}; }},
        Malformed{"CodeBeyondTheNextEntry",
                  [](MadeGif& p) {
                      p.codes = {0, 7};
                  }},
        Malformed{"IndexBeyondTheColourTable", [](MadeGif& p) { p.globalColours = 2; }}),
    [](const testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorkal::ui
