// Volumes: drives, their space in allocation units, the bytes of files and the faults of a
// disk or a medium.
#include <cstring>

#include "tests/fake/FakeNodes.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {

namespace {

// The bytes of a large file repeat with a prime period, so a block copied to the wrong offset
// shows up; the table holds enough periods to serve one call with a single memcpy or memcmp.
constexpr int64_t kPeriod = 251;
// 251 * 300 = 75300 bytes. Being a whole number of periods, the table's end always joins its
// start.
constexpr size_t kTableSize = kPeriod * 300;

// Built once, on the first call, from PatternByte, so the table and single-byte lookups cannot
// disagree.
const uint8_t* PatternTable() {
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> bytes(kTableSize);
        for (size_t i = 0; i < kTableSize; ++i) {
            bytes[i] = FakeWindows::PatternByte(static_cast<int64_t>(i));
        }
        return bytes;
    }();
    return table.data();
}

// A written file longer than this that so far follows the pattern stops storing its bytes.
constexpr size_t kStoreLimit = 8 << 20;

} // namespace

// Offsets 0, 1 and 7 give 11, 48 and 14 (270 cut to a byte), and offset 251 gives 11 again. As 37
// is odd and the period is below 256, no byte repeats within a period.
uint8_t FakeWindows::PatternByte(int64_t offset) {
    return static_cast<uint8_t>((offset % kPeriod) * 37 + 11);
}

// Starts at the offset's place within the period. Offset 1000 starts at 247, so one copy can serve
// 75053 bytes; the next chunk then begins at a period's start.
void FillPattern(int64_t offset, uint8_t* out, size_t count) {
    while (count > 0) {
        const size_t start = static_cast<size_t>(offset % kPeriod);
        const size_t chunk = std::min(count, kTableSize - start);
        std::memcpy(out, PatternTable() + start, chunk);
        out += chunk;
        offset += static_cast<int64_t>(chunk);
        count -= chunk;
    }
}

// Walks the table in the same chunks as FillPattern. An empty range matches.
bool MatchesPattern(int64_t offset, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const size_t start = static_cast<size_t>(offset % kPeriod);
        const size_t chunk = std::min(count, kTableSize - start);
        if (std::memcmp(bytes, PatternTable() + start, chunk) != 0) {
            return false;
        }
        bytes += chunk;
        offset += static_cast<int64_t>(chunk);
        count -= chunk;
    }
    return true;
}

void FakeWindows::AddDrive(char letter, int64_t total, int64_t free,
                           const FakeDriveFormat& format) {
    if (format.clusterSize <= 0) {
        throw std::logic_error("fake: an allocation unit must hold bytes");
    }
    auto volume = std::make_unique<Volume>();
    volume->format = format;
    // Sizes are rounded down to whole units: 10000 bytes in units of 4096 become 8192. WriteNode
    // and Release then move free space by whole units too.
    volume->total = total / format.clusterSize * format.clusterSize;
    volume->free = free / format.clusterSize * format.clusterSize;
    volume->root = std::make_shared<Node>();
    volume->root->attributes = kAttrDirectory;
    volume->root->drive = FakeUpperDrive(letter);
    volumes_[FakeUpperDrive(letter)] = std::move(volume);
}

// Finds a drive even when its medium is gone; Usable is the one that treats such a drive as
// absent.
FakeWindows::Volume* FakeWindows::VolumeOf(char drive) const {
    auto it = volumes_.find(FakeUpperDrive(drive));
    return it == volumes_.end() ? nullptr : it->second.get();
}

FakeWindows::Volume* FakeWindows::Usable(char drive) const {
    Volume* volume = VolumeOf(drive);
    return (volume != nullptr && volume->ready) ? volume : nullptr;
}

// Later writes to the drive share this budget. Once it is spent they move 0 bytes, but the drive
// stays ready.
void FakeWindows::FailWritesAfter(char drive, int64_t bytes) {
    Required(VolumeOf(drive), std::string(1, drive))->writeBudget = bytes;
}
// Here the whole drive stops being ready once the budget is spent, for reads and writes alike.
void FakeWindows::VanishAfterRead(char drive, int64_t bytes) {
    Required(VolumeOf(drive), std::string(1, drive))->readBudget = bytes;
}
void FakeWindows::RemoveMedium(char drive) {
    Required(VolumeOf(drive), std::string(1, drive))->ready = false;
}

// Still answers after the medium is removed, where DiskFree gives -1.
int64_t FakeWindows::Free(char drive) {
    return Required(VolumeOf(drive), std::string(1, drive))->free;
}

int64_t FakeWindows::DiskFree(uint8_t drive) {
    // Drive 0 is the current one; otherwise 1 is 'A' (65) and 3 is 'C' (67).
    const char letter = drive == 0 ? current_.drive : static_cast<char>(drive + 64);
    Volume* volume = Usable(letter);
    return volume ? volume->free : -1;
}

int64_t FakeWindows::DiskSize(uint8_t drive) {
    const char letter = drive == 0 ? current_.drive : static_cast<char>(drive + 64);
    Volume* volume = Usable(letter);
    return volume ? volume->total : -1;
}

void FakeWindows::Release(Node& node, Volume& volume) {
    // The units must be given back before size is cleared, since they are worked out from it. The
    // cap keeps free space from passing the drive's total.
    volume.free = std::min(volume.total, volume.free + volume.Allocated(node.size));
    node.size = 0;
    node.data.clear();
    node.synthetic = false;
    node.patternBroken = false;
}

size_t FakeWindows::ReadNode(Node& node, int64_t offset, void* buffer, size_t count) {
    Volume* volume = Usable(node.drive);
    if (volume == nullptr || offset >= node.size) {
        return 0;
    }
    int64_t moved = std::min<int64_t>(static_cast<int64_t>(count), node.size - offset);
    if (node.readLimit >= 0) {
        // Bytes from readLimit on cannot be read. With a limit of 60, reading 50 bytes at offset
        // 40 gives 20, and at offset 70 gives 0 rather than a negative count.
        moved = std::max<int64_t>(0, std::min(moved, node.readLimit - offset));
    }
    if (volume->readBudget >= 0) {
        moved = std::min(moved, volume->readBudget);
        volume->readBudget -= moved;
        // The read that spends the budget still delivers its bytes; the next one finds no usable
        // volume and returns 0.
        if (volume->readBudget == 0) {
            volume->ready = false;
        }
    }
    auto* out = static_cast<uint8_t*>(buffer);
    if (node.synthetic) {
        FillPattern(offset, out, static_cast<size_t>(moved));
    } else {
        std::memcpy(out, node.data.data() + offset, static_cast<size_t>(moved));
    }
    return static_cast<size_t>(moved);
}

// Always appends at the node's end. A short count is how a full disk, a spent budget or a missing
// medium shows.
size_t FakeWindows::WriteNode(Node& node, const void* buffer, size_t count) {
    Volume* volume = Usable(node.drive);
    if (volume == nullptr) {
        return 0;
    }
    // The bytes fit in what is left of the file's last unit plus the free units.
    const int64_t held = volume->Allocated(node.size);
    // With units of 4096, a file of 5000 bytes holds 8192; with one unit free, 3192 + 4096 = 7288
    // bytes fit.
    int64_t moved = std::min<int64_t>(static_cast<int64_t>(count), held - node.size + volume->free);
    if (volume->writeBudget >= 0) {
        moved = std::min(moved, volume->writeBudget);
        volume->writeBudget -= moved;
    }
    // Only newly begun units are charged: in that example 3192 more bytes cost nothing, and 3193
    // take a unit.
    volume->free -= volume->Allocated(node.size + moved) - held;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (node.synthetic) {
        // The bytes of a synthetic file are compared, not stored, so node.size must still be the
        // old size here: it is the offset they are written at.
        if (!MatchesPattern(node.size, bytes, static_cast<size_t>(moved))) {
            node.patternBroken = true;
        }
    } else {
        node.data.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(moved));
        if (node.data.size() > kStoreLimit &&
            MatchesPattern(0, reinterpret_cast<const uint8_t*>(node.data.data()),
                           node.data.size())) {
            node.synthetic = true;
            // Swapping with an empty string gives the memory back, which clear() need not do.
            // ReadNode then makes the bytes from the pattern.
            std::string().swap(node.data);
        }
    }
    node.size += moved;
    return static_cast<size_t>(moved);
}

} // namespace vorkal
