#include "engine/copy/CopyFileStream.h"
#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/medium/Sha256.h"
#include "tests/fake/FakeWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace vorkal {
namespace {

// Notes the size of every read and write, to show the blocks the copy moves.
class BlockRecorder : public FakeWindows {
  public:
    std::vector<size_t> reads;
    std::vector<size_t> writes;

    std::unique_ptr<PlatformFile> OpenFile(const std::string& path, FileAccess access,
                                           uint32_t& error) override {
        std::unique_ptr<PlatformFile> file = FakeWindows::OpenFile(path, access, error);
        if (!file) {
            return file;
        }
        return std::make_unique<Recorded>(std::move(file), *this);
    }

  private:
    class Recorded : public PlatformFile {
      public:
        Recorded(std::unique_ptr<PlatformFile> file, BlockRecorder& owner)
            : file_(std::move(file)), owner_(owner) {}
        int64_t Size(uint32_t& error) override { return file_->Size(error); }
        size_t Read(void* buffer, size_t count) override {
            owner_.reads.push_back(count);
            return file_->Read(buffer, count);
        }
        size_t Write(const void* buffer, size_t count) override {
            owner_.writes.push_back(count);
            return file_->Write(buffer, count);
        }
        uint32_t Rename(const std::string& target, bool replace) override {
            return file_->Rename(target, replace);
        }
        uint32_t Discard() override { return file_->Discard(); }
        bool IsPlainFile() override { return file_->IsPlainFile(); }

      private:
        std::unique_ptr<PlatformFile> file_;
        BlockRecorder& owner_;
    };
};

std::string Bytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7919) >> 3);
    }
    return bytes;
}

// The list's digest, taken here apart from the engine's: the SHA-256 of a file of at most a
// mebibyte, else the SHA-256 of its mebibyte chunks' SHA-256 values.
Sha256Digest ListDigestOf(const std::string& bytes) {
    const size_t chunk = 1 << 20;
    Sha256 hash;
    if (bytes.size() <= chunk) {
        hash.Update(bytes.data(), bytes.size());
        return hash.Final();
    }
    Sha256 top;
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        hash.Update(bytes.data() + at, std::min(chunk, bytes.size() - at));
        const Sha256Digest digest = hash.Final();
        top.Update(digest.data(), digest.size());
    }
    return top.Final();
}

// Every call to the system moves at most a block, in a plain copy and in a checked one, with or
// without a second thread to read ahead or hash on: under Wine, larger calls made the system's
// part of a copy several times as costly.
TEST(CopyFileStreamTest, CopiesEveryByteInWholeBlocksAndARest) {
    const size_t block = static_cast<size_t>(kCopyBlockSize);
    struct Case {
        size_t size;
        std::vector<size_t> blocks;
    };
    std::vector<Case> cases = {
        {0, {}},
        {1, {1}},
        {block - 1, {block - 1}},
        {block, {block}},
        {block + 1, {block, 1}},
        {2 * block + 27120, {block, block, 27120}},
        {4 * block, {block, block, block, block}},
        {5 * block + 1, {block, block, block, block, block, 1}},
    };
    // Past the first stretch of eight chunks the threads share, with a rest.
    cases.push_back({41 * block + 27120, std::vector<size_t>(41, block)});
    cases.back().blocks.push_back(27120);
    enum class Copy { Plain, Checked, CheckedOnOneThread };
    for (const Case& c : cases) {
        const std::string bytes = Bytes(c.size);
        ListedFile listed;
        listed.size = static_cast<int64_t>(c.size);
        listed.digest = ListDigestOf(bytes);
        for (const Copy copy : {Copy::Plain, Copy::Checked, Copy::CheckedOnOneThread}) {
            const std::string what =
                std::to_string(c.size) + " bytes, way " + std::to_string(static_cast<int>(copy));
            BlockRecorder windows;
            if (copy == Copy::CheckedOnOneThread) {
                windows.RefuseWorkers();
            }
            windows.AddFile("C:\\src\\a.bin", bytes, kAttrReadOnly | kAttrArchive);

            CopyFileStream(windows, "C:\\src\\a.bin", "C:\\a.bin",
                           copy == Copy::Plain ? nullptr : &listed);

            EXPECT_EQ(windows.FileContent("C:\\a.bin"), bytes) << what;
            EXPECT_EQ(windows.reads, c.blocks) << what;
            EXPECT_EQ(windows.writes, c.blocks) << what;
            EXPECT_EQ(windows.Attributes("C:\\a.bin"), kAttrArchive) << what;
        }
    }
}

// Whatever has the name (a file another program or user put there, a link) is never opened.
TEST(CopyFileStreamTest, NeverWritesThroughAnExistingName) {
    FakeWindows windows;
    windows.AddFile("C:\\src\\a.txt", "new");
    windows.AddFile("C:\\a.txt", "a much longer old content");
    windows.AddFolder("C:\\Elsewhere");
    windows.AddLink("C:\\linked", "C:\\Elsewhere");
    EXPECT_THROW(CopyFileStream(windows, "C:\\src\\a.txt", "C:\\a.txt"), InstallError);
    EXPECT_THROW(CopyFileStream(windows, "C:\\src\\a.txt", "C:\\linked"), InstallError);
    EXPECT_EQ(windows.FileContent("C:\\a.txt"), "a much longer old content");
    EXPECT_TRUE(windows.Tree("C:\\Elsewhere").empty());
}

TEST(CopyFileStreamTest, CopiesAFileBeyondFourGiBWhole) {
    FakeWindows windows;
    windows.AddDrive('D', 8 * FakeWindows::kGiB, 0);
    const int64_t size = 4 * FakeWindows::kGiB + 12345;
    windows.AddLargeFile("D:\\big.bin", size);
    CopyFileStream(windows, "D:\\big.bin", "C:\\big.bin");
    EXPECT_EQ(windows.FileSize("C:\\big.bin"), size);
    EXPECT_TRUE(windows.IsPatternContent("C:\\big.bin"));
    const int64_t clusters = (size + 4095) / 4096; // a volume counts whole allocation units
    EXPECT_EQ(windows.Free('C'), 5 * FakeWindows::kGiB - clusters * 4096);
}

struct FailureCase {
    const char* name;
    std::function<void(FakeWindows&)> setUp;
    const char* source;
    const char* destination;
    std::string text;
    bool destinationKept; // an existing destination the copy may not touch
};

TEST(CopyFileStreamTest, FailuresRaiseTheirTextAndLeaveNoPartialFile) {
    const FailureCase cases[] = {
        {"MissingSource", [](FakeWindows&) {}, "D:\\CAB\\missing.txt", "C:\\V\\a.txt",
         "Cannot open file \"D:\\CAB\\missing.txt\". The system cannot find the file specified.",
         false},
        {"SourceHeldOpen", [](FakeWindows& w) { w.HoldOpen("D:\\CAB\\a.txt"); }, "D:\\CAB\\a.txt",
         "C:\\V\\a.txt",
         "Cannot open file \"D:\\CAB\\a.txt\". The process cannot access the file because it is "
         "being used by another process.",
         false},
        {"RelativeSourceNamedInFull", [](FakeWindows& w) { w.HoldOpen("D:\\CAB\\a.txt"); },
         "CAB\\a.txt", "C:\\V\\a.txt",
         "Cannot open file \"D:\\CAB\\a.txt\". The process cannot access the file because it is "
         "being used by another process.",
         false},
        {"ReadOnlyDestination",
         [](FakeWindows& w) { w.AddFile("C:\\V\\a.txt", "old", kAttrReadOnly); }, "D:\\CAB\\a.txt",
         "C:\\V\\a.txt", "Cannot create file \"C:\\V\\a.txt\". The file exists.", true},
        {"HiddenDestination", [](FakeWindows& w) { w.AddFile("C:\\V\\a.txt", "old", kAttrHidden); },
         "D:\\CAB\\a.txt", "C:\\V\\a.txt", "Cannot create file \"C:\\V\\a.txt\". The file exists.",
         true},
        {"DestinationFolderMissing", [](FakeWindows&) {}, "D:\\CAB\\a.txt", "C:\\none\\a.txt",
         "Cannot create file \"C:\\none\\a.txt\". The system cannot find the path specified.",
         false},
        {"ReadFailsPartWay", [](FakeWindows& w) { w.FailReadsAfter("D:\\CAB\\a.txt", 70000); },
         "D:\\CAB\\a.txt", "C:\\V\\a.txt", "Stream read error", false},
        {"MediumVanishesPartWay", [](FakeWindows& w) { w.VanishAfterRead('D', 100000); },
         "D:\\CAB\\a.txt", "C:\\V\\a.txt", "Stream read error", false},
        {"DiskFullPartWay", [](FakeWindows& w) { w.FailWritesAfter('C', 100000); },
         "D:\\CAB\\a.txt", "C:\\V\\a.txt", "Stream write error", false},
        {"DriveTooSmall", [](FakeWindows& w) { w.AddDrive('E', 200000, 1000); }, "D:\\CAB\\a.txt",
         "E:\\a.txt", "Stream write error", false},
    };
    for (const FailureCase& c : cases) {
        FakeWindows windows;
        windows.AddDrive('D', 700 << 20, 0);
        windows.SetCurrentDirectory("D:\\");
        windows.AddFile("D:\\CAB\\a.txt", Bytes(150000));
        windows.AddFolder("C:\\V");
        c.setUp(windows);
        const int64_t freeBefore = windows.Free('C');

        try {
            CopyFileStream(windows, c.source, c.destination);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const InstallError& error) {
            EXPECT_EQ(error.what(), c.text) << c.name;
        }

        if (c.destinationKept) {
            EXPECT_EQ(windows.FileContent(c.destination), "old") << c.name;
        } else {
            EXPECT_FALSE(windows.Exists(c.destination)) << c.name;
        }
        EXPECT_EQ(windows.Free('C'), freeBefore) << c.name;
    }
}

TEST(CopyFileStreamTest, ClosesTheSourceWhenTheCopyFails) {
    FakeWindows windows;
    windows.AddFile("C:\\src\\a.bin", Bytes(150000));
    windows.FailWritesAfter('C', 1000);
    EXPECT_THROW(CopyFileStream(windows, "C:\\src\\a.bin", "C:\\a.bin"), InstallError);
    uint32_t error = 0;
    EXPECT_TRUE(windows.OpenFile("C:\\src\\a.bin", FileAccess::ReadShared, error));
}

} // namespace
} // namespace vorkal

namespace vorkal {
namespace {

// A medium on a share is read by many machines at once: other readers never stop the copy, a
// writer is waited for briefly, and while the copy reads nobody may change the file.
struct SharingCase {
    const char* name;
    std::function<void(FakeWindows&)> other; // what another program does with the source
    bool copied;
    unsigned waited; // milliseconds
};

TEST(CopyFileStreamTest, ReadsBesideOtherReadersAndWaitsBrieflyForAWriter) {
    const SharingCase cases[] = {
        {"AnotherReader", [](FakeWindows& w) { w.HoldOpenForReading("D:\\CAB\\a.txt"); }, true, 0},
        {"AWriterThatStays", [](FakeWindows& w) { w.HoldOpen("D:\\CAB\\a.txt"); }, false, 750},
        {"AWriterThatLetsGo",
         [](FakeWindows& w) {
             w.HoldOpen("D:\\CAB\\a.txt");
             w.BeforeCall("Wait", [&w] { w.LetGo("D:\\CAB\\a.txt"); });
         },
         true, 50},
    };
    for (const SharingCase& c : cases) {
        FakeWindows windows;
        windows.AddDrive('D', 700 << 20, 0);
        windows.AddFile("D:\\CAB\\a.txt", Bytes(150000));
        c.other(windows);

        bool copied = false;
        try {
            CopyFileStream(windows, "D:\\CAB\\a.txt", "C:\\a.txt");
            copied = true;
        } catch (const InstallError& error) {
            EXPECT_EQ(error.Kind(), ErrorKind::CannotOpen) << c.name;
            EXPECT_EQ(error.Reason(), windows.SystemMessage(kErrorSharingViolation)) << c.name;
        }
        EXPECT_EQ(copied, c.copied) << c.name;
        EXPECT_EQ(windows.TimeWaited(), c.waited) << c.name;
        EXPECT_EQ(windows.Exists("C:\\a.txt"), c.copied) << c.name;
    }
}

TEST(CopyFileStreamTest, NobodyMayChangeTheSourceWhileItIsRead) {
    FakeWindows windows;
    windows.AddFile("C:\\src\\a.bin", Bytes(3 * kCopyBlockSize));
    bool otherReader = false;
    bool otherWriter = true;
    uint32_t writerError = 0;
    CopyFileStream(windows, "C:\\src\\a.bin", "C:\\a.bin", nullptr, [&] {
        uint32_t error = 0;
        otherReader = windows.OpenFile("C:\\src\\a.bin", FileAccess::ReadShared, error) != nullptr;
        otherWriter =
            windows.OpenFile("C:\\src\\a.bin", FileAccess::ExistingEntry, writerError) != nullptr;
    });
    EXPECT_TRUE(otherReader);
    EXPECT_FALSE(otherWriter);
    EXPECT_EQ(writerError, kErrorSharingViolation);
}

// The digest is of exactly the bytes copied, in every block and chunk, whenever the second thread
// runs, and with no second thread at all. A changed byte is found in either chunk of a pair hashed
// side by side, in a whole chunk hashed alone, in a later stretch, and in the short last chunk.
TEST(CopyFileStreamTest, ChecksTheBytesCopiedAgainstTheList) {
    const size_t mebibyte = 1 << 20;
    const struct {
        size_t size;
        std::vector<size_t> changed; // offsets of a changed byte, one copy each
    } sizes[] = {
        {1, {0}},
        {70000, {69999}},
        {mebibyte, {mebibyte - 1}},
        {mebibyte + 1, {0, mebibyte}},
        {5 * mebibyte / 2, {10, mebibyte + 5, 2 * mebibyte + 3}},
        {8 * mebibyte, {8 * mebibyte - 1}},
        // Twelve chunks: two stretches, the second of a pair, a whole chunk and the short last.
        {11 * mebibyte + 5,
         {mebibyte + 1, 2 * mebibyte + 2, 3 * mebibyte + 3, 8 * mebibyte + 7, 9 * mebibyte + 9,
          10 * mebibyte + 1, 11 * mebibyte + 4}},
    };
    enum class Threads { AtOnce, Late, Refused };
    for (const auto& c : sizes) {
        const std::string bytes = Bytes(c.size);
        ListedFile listed;
        listed.size = static_cast<int64_t>(c.size);
        listed.digest = ListDigestOf(bytes);
        std::vector<std::string> media = {bytes};
        for (const size_t at : c.changed) {
            media.push_back(bytes);
            media.back()[at] ^= 1;
        }
        for (const Threads threads : {Threads::AtOnce, Threads::Late, Threads::Refused}) {
            for (size_t m = 0; m < media.size(); ++m) {
                const bool altered = m > 0;
                const std::string what = std::to_string(c.size) + " bytes, schedule " +
                                         std::to_string(static_cast<int>(threads)) +
                                         (altered ? ", changed" : "");
                FakeWindows windows;
                if (threads == Threads::Late) {
                    windows.RunWorkersLate();
                } else if (threads == Threads::Refused) {
                    windows.RefuseWorkers();
                }
                windows.AddFile("C:\\src\\a.bin", media[m]);
                try {
                    CopyFileStream(windows, "C:\\src\\a.bin", "C:\\a.bin", &listed);
                    EXPECT_FALSE(altered) << what;
                    EXPECT_EQ(windows.FileContent("C:\\a.bin"), bytes) << what;
                } catch (const InstallError& error) {
                    EXPECT_TRUE(altered) << what << ": " << error.what();
                    EXPECT_EQ(error.Kind(), ErrorKind::MediumAltered) << what;
                    EXPECT_EQ(error.Subject(), "C:\\src\\a.bin") << what;
                    EXPECT_FALSE(windows.Exists("C:\\a.bin")) << what;
                }
            }
        }
    }
}

// A read that fails in the first or a later stretch, or a write that fails in the first or the
// last stretch, whenever the second thread runs, in a checked copy and in a plain one (whose
// second thread reads ahead): the copy fails with the error of the first block that failed, and
// leaves nothing.
TEST(CopyFileStreamTest, AFailureBesideTheSecondThreadLeavesNoFile) {
    // Twelve mebibytes and a rest: a stretch of eight chunks, then one of four and the rest.
    const int64_t size = 48 * kCopyBlockSize + 27120;
    struct Case {
        const char* name;
        std::function<void(FakeWindows&)> fault;
        ErrorKind kind;
    } cases[] = {
        {"ReadFailsInTheFirstBlock",
         [](FakeWindows& w) { w.FailReadsAfter("D:\\src\\a.bin", 100); }, ErrorKind::ReadError},
        // The second thread's read of the second stretch, while this one writes the first.
        {"ReadFailsInALaterStretch",
         [](FakeWindows& w) { w.FailReadsAfter("D:\\src\\a.bin", 40 * kCopyBlockSize + 100); },
         ErrorKind::ReadError},
        {"DiskFullInTheSecondBlock",
         [](FakeWindows& w) { w.FailWritesAfter('C', 5 * kCopyBlockSize); }, ErrorKind::WriteError},
        // A write fault before a read fault, whichever thread meets its fault first.
        {"DiskFullBeforeAReadFault",
         [](FakeWindows& w) {
             w.FailWritesAfter('C', 5 * kCopyBlockSize);
             w.FailReadsAfter("D:\\src\\a.bin", 40 * kCopyBlockSize + 100);
         },
         ErrorKind::WriteError},
        // The write of the last stretch, while the second thread hashes it.
        {"DiskFullInTheLastStretch",
         [](FakeWindows& w) { w.FailWritesAfter('C', 40 * kCopyBlockSize + 100); },
         ErrorKind::WriteError},
    };
    const std::string bytes = Bytes(static_cast<size_t>(size));
    ListedFile listed;
    listed.size = size;
    listed.digest = ListDigestOf(bytes);
    for (const Case& c : cases) {
        for (const bool late : {false, true}) {
            for (const ListedFile* expected : {static_cast<const ListedFile*>(&listed),
                                               static_cast<const ListedFile*>(nullptr)}) {
                const std::string what = std::string(c.name) +
                                         (expected ? ", checked" : ", plain") +
                                         (late ? ", second thread late" : "");
                FakeWindows windows;
                windows.AddDrive('D', 700 << 20, 0);
                windows.AddFile("D:\\src\\a.bin", bytes);
                if (late) {
                    windows.RunWorkersLate();
                }
                c.fault(windows);
                const int64_t freeBefore = windows.Free('C');
                try {
                    CopyFileStream(windows, "D:\\src\\a.bin", "C:\\a.bin", expected);
                    ADD_FAILURE() << what << ": copied";
                } catch (const InstallError& error) {
                    EXPECT_EQ(error.Kind(), c.kind) << what;
                }
                EXPECT_FALSE(windows.Exists("C:\\a.bin")) << what;
                EXPECT_EQ(windows.Free('C'), freeBefore) << what;
            }
        }
    }
}

} // namespace
} // namespace vorkal
