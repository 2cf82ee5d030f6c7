/*
 * Checks the SHA-256 code from two sides: digests against fixed hex values, and the ways of
 * computing them against each other. Sha256WithBlocks ties a hash to one block function, so the
 * known messages and the split messages run once for the portable function and once more for the
 * accelerated one where it exists. The portable function then serves as the reference for
 * accelerated blocks, for two messages hashed side by side and for whole messages through the
 * padding. Random input comes from fixed seeds, so a failure repeats on the next run. The last
 * tests turn digests into hex and back, and refuse malformed hex.
 */
#include "engine/medium/Sha256.h"
#include "engine/medium/Sha256Blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace vorkal {
namespace {

struct NamedBlocks {
    const char* name;
    Sha256BlockFunction blocks;
};

// The portable block function, and the accelerated one where this processor has it.
std::vector<NamedBlocks> AvailableBlocks() {
    // Sha256AcceleratedBlocks gives null where it cannot be used, so the list holds one entry or
    // two and the tests looping over it still run on the portable function.
    std::vector<NamedBlocks> all = {{"portable", Sha256PortableBlocks}};
    if (Sha256AcceleratedBlocks()) {
        all.push_back({"accelerated", Sha256AcceleratedBlocks()});
    }
    return all;
}

// The same size and seed give the same bytes on every platform, as the standard fixes mt19937's
// output. The cast keeps the low eight bits of each number.
std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 generator(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(generator());
    }
    return bytes;
}

// The hash comes by value, so the caller chooses the block function through Sha256WithBlocks and
// the whole message goes through a single Update.
std::string OneShotHex(Sha256 hash, const std::vector<uint8_t>& message) {
    hash.Update(message.data(), message.size());
    return DigestHex(hash.Final());
}

struct KnownDigest {
    const char* name;
    std::string message;
    const char* hex;
};

TEST(Sha256Test, KnownMessagesGiveTheirDigests) {
    // The example messages published with the standard, and lengths around the padding's
    // boundaries (the last byte of a block, a block exactly full, two blocks less one byte).
    const KnownDigest known[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"896 bits",
         "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqr"
         "lmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {"a million a", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"55 a", std::string(55, 'a'),
         "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"63 a", std::string(63, 'a'),
         "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {"64 a", std::string(64, 'a'),
         "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {"119 a", std::string(119, 'a'),
         "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
    };
    // Padding adds one byte and an eight-byte length. 55 bytes therefore just fill a block (55 + 1
    // + 8 = 64), the 56 of "448 bits" need a second one, and 119 just fill two (119 + 9 = 128).
    for (const NamedBlocks& blocks : AvailableBlocks()) {
        for (const KnownDigest& digest : known) {
            SCOPED_TRACE(std::string(blocks.name) + ", " + digest.name);
            Sha256 hash = Sha256WithBlocks(blocks.blocks);
            hash.Update(digest.message.data(), digest.message.size());
            EXPECT_EQ(DigestHex(hash.Final()), digest.hex);
        }
    }
    // A hash built without naming a block function picks its own, a path the loop above does not
    // take.
    Sha256 chosen;
    chosen.Update("abc", 3);
    EXPECT_EQ(DigestHex(chosen.Final()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Sha256Test, AMessageInAwkwardPiecesGivesTheOneShotDigest) {
    const std::vector<uint8_t> message = RandomBytes(10000, 1);
    // Sizes sit on both sides of a block, and pieces of zero must change nothing. In the long
    // pattern 0 + 1 + 63 completes a block exactly, then 64 arrives with nothing pending. Each
    // pattern needs a piece above zero, or the loop below would not end.
    const std::vector<std::vector<size_t>> patterns = {
        {1}, {63}, {64}, {65}, {1000}, {0, 1, 63, 64, 65, 1000, 127, 129, 3}, {5000, 0, 7}};
    for (const NamedBlocks& blocks : AvailableBlocks()) {
        // The expected digest uses the same block function as the pieces, so a mismatch here
        // points at how Update carries bytes over between calls.
        const std::string expected = OneShotHex(Sha256WithBlocks(blocks.blocks), message);
        for (const std::vector<size_t>& pattern : patterns) {
            SCOPED_TRACE(std::string(blocks.name) + ", first piece " +
                         std::to_string(pattern.front()));
            Sha256 hash = Sha256WithBlocks(blocks.blocks);
            size_t done = 0;
            for (size_t i = 0; done < message.size(); ++i) {
                // The last piece is cut to what is left: with pieces of 63, 158 of them cover 9954
                // bytes and the final one has 46.
                const size_t piece = std::min(pattern[i % pattern.size()], message.size() - done);
                hash.Update(message.data() + done, piece);
                done += piece;
            }
            EXPECT_EQ(DigestHex(hash.Final()), expected);
        }
    }
}

TEST(Sha256Test, FinalLeavesTheHashReadyForTheNextMessage) {
    Sha256 hash;
    // The 78 bytes, the literal's closing zero among them, fill one block and leave 14 pending.
    // Both the state and the pending bytes must be gone before the next message.
    hash.Update("a first message that is longer than one block of sixty-four bytes, to fill it",
                78);
    hash.Final();
    hash.Update("abc", 3);
    EXPECT_EQ(DigestHex(hash.Final()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // With no Update in between, the second Final gives the digest of the empty message. This
    // shows that Final itself resets the hash, rather than the next Update.
    EXPECT_EQ(DigestHex(hash.Final()),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Sha256Test, AcceleratedAndPortableBlocksAgree) {
    const Sha256BlockFunction accelerated = Sha256AcceleratedBlocks();
    // Null means there is nothing to compare, so the test is reported as skipped, not as passed.
    if (!accelerated) {
        GTEST_SKIP() << "this processor or build has no SHA instructions";
    }
    // Block counts from none to many, from an odd address, on a state that is not the initial
    // one, so that every word of it must be read and written in its place.
    const std::vector<uint8_t> data = RandomBytes(1 + 64 * 1000, 2);
    const size_t counts[] = {0, 1, 2, 3, 7, 16, 63, 64, 65, 1000};
    for (const size_t count : counts) {
        SCOPED_TRACE("blocks " + std::to_string(count));
        uint32_t portable[8];
        for (uint32_t i = 0; i < 8; ++i) {
            // The product is taken first and the count mixed in after it, so each word differs
            // from the others and each count has its own state: word 0 is 0x01234567 for no blocks
            // and 0x01234566 for one.
            portable[i] = 0x01234567u * (i + 1) ^ static_cast<uint32_t>(count);
        }
        uint32_t fast[8];
        // The copy must come before the portable call, which updates its state in place; both
        // functions have to start from the same words.
        std::memcpy(fast, portable, sizeof fast);
        Sha256PortableBlocks(portable, data.data() + 1, count);
        accelerated(fast, data.data() + 1, count);
        EXPECT_EQ(std::vector<uint32_t>(portable, portable + 8),
                  std::vector<uint32_t>(fast, fast + 8));
    }
    // Whole messages of every length over the first blocks, through the padding.
    for (size_t length = 0; length < 300; ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        // The length is also the seed, so messages of different lengths are not just prefixes of
        // one another. The longest, 299 bytes, is four whole blocks and a tail of 43.
        const std::vector<uint8_t> message = RandomBytes(length, static_cast<uint32_t>(length));
        EXPECT_EQ(OneShotHex(Sha256WithBlocks(Sha256PortableBlocks), message),
                  OneShotHex(Sha256WithBlocks(accelerated), message));
    }
}

// Each of two messages hashed side by side gets its own digest, whatever the length: with no
// whole block, with whole blocks and a tail, and with whole blocks only.
TEST(Sha256Test, TwoMessagesSideBySideGiveEachItsOwnDigest) {
    const size_t lengths[] = {0, 1, 55, 64, 65, 64 * 40 + 17, 1 << 20};
    for (const size_t length : lengths) {
        SCOPED_TRACE("length " + std::to_string(length));
        // Different seeds make the two messages differ, so digests given back in the wrong order
        // fail for every length but zero, where both are the empty message's.
        const std::vector<uint8_t> first = RandomBytes(length, 3);
        const std::vector<uint8_t> second = RandomBytes(length, 4);
        // One length serves both messages. The expected digests come from the portable function,
        // one message at a time, and so do not depend on the side-by-side code.
        const std::array<Sha256Digest, 2> both =
            Sha256::DigestsOfTwo(first.data(), second.data(), length);
        EXPECT_EQ(DigestHex(both[0]), OneShotHex(Sha256WithBlocks(Sha256PortableBlocks), first));
        EXPECT_EQ(DigestHex(both[1]), OneShotHex(Sha256WithBlocks(Sha256PortableBlocks), second));
    }
}

TEST(Sha256Test, AcceleratedTwoBlocksAgreeWithPortableBlocks) {
    const Sha256TwoBlockFunction both = Sha256AcceleratedTwoBlocks();
    if (!both) {
        GTEST_SKIP() << "this processor or build has no two-message SHA function";
    }
    // From odd addresses, on two different states that are not the initial one, so that a
    // word taken from the wrong message or the wrong place shows.
    const std::vector<uint8_t> data = RandomBytes(3 + 2 * 64 * 100, 5);
    const uint8_t* firstBlocks = data.data() + 1;
    // The first message's blocks take offsets 1 to 6400 and the second's start at 6403, again odd,
    // and end with the buffer's 12803 bytes. They do not overlap, so reading from the wrong
    // message gives other bytes.
    const uint8_t* secondBlocks = data.data() + 3 + 64 * 100;
    const size_t counts[] = {0, 1, 2, 5, 100};
    for (const size_t count : counts) {
        SCOPED_TRACE("blocks " + std::to_string(count));
        uint32_t portable[2][8];
        for (uint32_t i = 0; i < 8; ++i) {
            portable[0][i] = 0x01234567u * (i + 1) ^ static_cast<uint32_t>(count);
            // Another constant and another factor keep this state apart from the first; the
            // unsigned products wrap around, which is well defined.
            portable[1][i] = 0x89abcdefu * (i + 3) ^ static_cast<uint32_t>(count);
        }
        uint32_t fast[2][8];
        std::memcpy(fast, portable, sizeof fast);
        Sha256PortableBlocks(portable[0], firstBlocks, count);
        Sha256PortableBlocks(portable[1], secondBlocks, count);
        both(fast[0], firstBlocks, fast[1], secondBlocks, count);
        for (int m = 0; m < 2; ++m) {
            EXPECT_EQ(std::vector<uint32_t>(portable[m], portable[m] + 8),
                      std::vector<uint32_t>(fast[m], fast[m] + 8))
                << "message " << m;
        }
    }
}

TEST(Sha256Test, HexRoundTripsInEitherCase) {
    const std::string lower = "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
    std::string upper = lower;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    Sha256Digest digest{};
    ASSERT_TRUE(ParseDigestHex(lower, digest));
    // The first pair of digits is the first byte, high half first: "24" gives 0x24, and the
    // closing "c1" gives byte 31.
    EXPECT_EQ(digest[0], 0x24);
    EXPECT_EQ(digest[31], 0xc1);
    EXPECT_EQ(DigestHex(digest), lower);
    Sha256Digest fromUpper{};
    ASSERT_TRUE(ParseDigestHex(upper, fromUpper));
    EXPECT_EQ(fromUpper, digest);
}

TEST(Sha256Test, ParseDigestHexRefusesAnythingButSixtyFourHexDigits) {
    // Some bad strings have the wrong length; the others keep 64 characters with one or more that
    // are no hex digit. The embedded zero byte counts as a character, so it must be refused as a
    // digit, not taken as the string's end.
    const std::string good = "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
    const std::string bad[] = {
        "",
        good.substr(0, 63),
        good + "0",
        good.substr(0, 62),
        good + good,
        "g" + good.substr(1),
        good.substr(0, 63) + "G",
        good.substr(0, 31) + " " + good.substr(32),
        "0x" + good.substr(2),
        good.substr(0, 10) + std::string(1, '\0') + good.substr(11),
        "-" + good.substr(1),
    };
    for (const std::string& hex : bad) {
        SCOPED_TRACE(hex);
        Sha256Digest digest;
        // A refused string must leave the digest as it was. The string ending in "G" shows this
        // best: 31 good bytes come before the fault, and none of them may have been written.
        digest.fill(0x5a);
        EXPECT_FALSE(ParseDigestHex(hex, digest));
        Sha256Digest untouched;
        untouched.fill(0x5a);
        EXPECT_EQ(digest, untouched);
    }
}

} // namespace
} // namespace vorkal
