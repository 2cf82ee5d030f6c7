#include "tests/fake/FakeWindows.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/InstallError.h"

namespace vorkal {

namespace {

// Windows folds case for comparison; the ASCII letters are all the tests need, and the bytes
// of other UTF-8 characters pass through unchanged.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Compares in place: lookups run for every path part, so they must not copy the names.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    const char* x = a.data();
    const char* y = b.data();
    for (size_t i = 0; i < a.size(); ++i) {
        const char p = (x[i] >= 'A' && x[i] <= 'Z') ? static_cast<char>(x[i] - 'A' + 'a') : x[i];
        const char q = (y[i] >= 'A' && y[i] <= 'Z') ? static_cast<char>(y[i] - 'A' + 'a') : y[i];
        if (p != q) {
            return false;
        }
    }
    return true;
}

char UpperDrive(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool ValidName(const std::string& name) {
    return !name.empty() && name.find_first_of("<>:\"|?*") == std::string::npos;
}

// Windows wildcards: '*' any run, '?' one character, compared without case.
bool Matches(const char* mask, const char* name) {
    for (; *mask != '\0'; ++mask, ++name) {
        if (*mask == '*') {
            for (const char* rest = name;; ++rest) {
                if (Matches(mask + 1, rest)) {
                    return true;
                }
                if (*rest == '\0') {
                    return false;
                }
            }
        }
        if (*name == '\0') {
            return false;
        }
        if (*mask != '?' && Lower(std::string(1, *mask)) != Lower(std::string(1, *name))) {
            return false;
        }
    }
    return *name == '\0';
}

// The bytes of a large file repeat with a prime period, so a block copied to the wrong offset
// shows up; the table holds enough periods to serve one call with a single memcpy or memcmp.
constexpr int64_t kPeriod = 251;
constexpr size_t kTableSize = kPeriod * 300;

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

// A written file longer than this that so far follows the pattern stops storing its bytes.
constexpr size_t kStoreLimit = 8 << 20;

} // namespace

struct FakeWindows::Node {
    std::string name;
    uint32_t attributes = 0;
    char drive = 0;
    std::vector<std::shared_ptr<Node>> children;
    std::string data;
    int64_t size = 0;
    bool synthetic = false;     // the content is the pattern, not stored
    bool patternBroken = false; // a synthetic file received bytes off the pattern
    bool heldOpen = false;
    bool inUse = false;
    int64_t readLimit = -1;
    int handles = 0;

    bool IsFolder() const { return (attributes & kAttrDirectory) != 0; }
    std::shared_ptr<Node> Child(const std::string& childName) const {
        for (const auto& child : children) {
            if (SameName(child->name, childName)) {
                return child;
            }
        }
        return nullptr;
    }
    void Remove(const Node* child) {
        children.erase(std::remove_if(children.begin(), children.end(),
                                      [child](const auto& c) { return c.get() == child; }),
                       children.end());
    }
};

struct FakeWindows::Volume {
    int64_t total = 0;
    int64_t free = 0;
    int64_t writeBudget = -1; // bytes still writable before the disk counts as full
    int64_t readBudget = -1;  // bytes still readable before the medium goes away
    bool ready = true;
    std::shared_ptr<Node> root;
};

namespace {

class FakeFile : public PlatformFile {
  public:
    FakeFile(FakeWindows& windows, std::shared_ptr<FakeWindows::Node> node, bool writable)
        : windows_(windows), node_(std::move(node)), writable_(writable) {}
    ~FakeFile() override;
    int64_t Size() override;
    size_t Read(void* buffer, size_t count) override {
        const size_t moved = windows_.ReadNode(*node_, offset_, buffer, count);
        offset_ += static_cast<int64_t>(moved);
        return moved;
    }
    size_t Write(const void* buffer, size_t count) override {
        return writable_ ? windows_.WriteNode(*node_, buffer, count) : 0;
    }

  private:
    FakeWindows& windows_;
    std::shared_ptr<FakeWindows::Node> node_;
    bool writable_;
    int64_t offset_ = 0;
};

FakeFile::~FakeFile() {
    --node_->handles;
}
int64_t FakeFile::Size() {
    return node_->size;
}

class FakeLink : public ShellLink {
  public:
    explicit FakeLink(FakeWindows& windows) : windows_(windows) {}
    void SetPath(const std::string& target) override { record_.target = target; }
    void SetWorkingDirectory(const std::string& folder) override {
        record_.workingDirectory = folder;
    }
    bool Save(const std::string& linkFile) override {
        record_.file = linkFile;
        return windows_.SaveLink(record_);
    }

  private:
    FakeWindows& windows_;
    FakeShellLinkRecord record_;
};

} // namespace

FakeWindows::FakeWindows() {
    AddDrive('C', 10 * kGiB, 5 * kGiB);
    current_.drive = 'C';
    AddFolder("C:\\WINDOWS\\System32");
    AddFolder("C:\\WINDOWS\\Fonts");
}

FakeWindows::~FakeWindows() = default;

uint8_t FakeWindows::PatternByte(int64_t offset) {
    return static_cast<uint8_t>((offset % kPeriod) * 37 + 11);
}

// ---- Paths ----

bool FakeWindows::Resolve(const std::string& path, Resolved& out) const {
    std::string text = path;
    std::replace(text.begin(), text.end(), '/', '\\');
    if (text.empty() || text.compare(0, 2, "\\\\") == 0) {
        return false;
    }
    size_t pos = 0;
    if (text.size() >= 2 && text[1] == ':' && IsLetter(text[0])) {
        out.drive = UpperDrive(text[0]);
        pos = 2;
        const bool rooted = text.size() > 2 && text[2] == '\\';
        out.parts =
            (!rooted && out.drive == current_.drive) ? current_.parts : std::vector<std::string>{};
    } else if (text[0] == '\\') {
        out.drive = current_.drive;
        out.parts.clear();
    } else {
        out = current_;
    }
    while (pos <= text.size()) {
        size_t end = text.find('\\', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string part = text.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (!out.parts.empty()) {
                out.parts.pop_back();
            }
            continue;
        }
        if (!ValidName(part)) {
            return false;
        }
        out.parts.push_back(part);
    }
    return true;
}

std::string FakeWindows::Join(const Resolved& where) {
    std::string text = std::string(1, where.drive) + ":\\";
    for (size_t i = 0; i < where.parts.size(); ++i) {
        text += (i == 0 ? "" : "\\") + where.parts[i];
    }
    return text;
}

FakeWindows::Volume* FakeWindows::VolumeOf(char drive) const {
    auto it = volumes_.find(UpperDrive(drive));
    return it == volumes_.end() ? nullptr : it->second.get();
}

FakeWindows::Volume* FakeWindows::Usable(char drive) const {
    Volume* volume = VolumeOf(drive);
    return (volume != nullptr && volume->ready) ? volume : nullptr;
}

std::shared_ptr<FakeWindows::Node> FakeWindows::Find(const Resolved& where) const {
    Volume* volume = Usable(where.drive);
    if (volume == nullptr) {
        return nullptr;
    }
    std::shared_ptr<Node> node = volume->root;
    for (const std::string& part : where.parts) {
        if (!node->IsFolder()) {
            return nullptr;
        }
        node = node->Child(part);
        if (!node) {
            return nullptr;
        }
    }
    return node;
}

std::shared_ptr<FakeWindows::Node> FakeWindows::FindPath(const std::string& path) const {
    Resolved where;
    return Resolve(path, where) ? Find(where) : nullptr;
}

std::shared_ptr<FakeWindows::Node> FakeWindows::ParentOf(const Resolved& where) const {
    if (where.parts.empty()) {
        return nullptr;
    }
    Resolved parent = where;
    parent.parts.pop_back();
    std::shared_ptr<Node> node = Find(parent);
    return (node && node->IsFolder()) ? node : nullptr;
}

// ---- Scene setting ----

void FakeWindows::AddDrive(char letter, int64_t total, int64_t free) {
    auto volume = std::make_unique<Volume>();
    volume->total = total;
    volume->free = free;
    volume->root = std::make_shared<Node>();
    volume->root->attributes = kAttrDirectory;
    volume->root->drive = UpperDrive(letter);
    volumes_[UpperDrive(letter)] = std::move(volume);
}

std::shared_ptr<FakeWindows::Node> FakeWindows::MakeFolders(const std::string& path) {
    Resolved where;
    if (!Resolve(path, where) || VolumeOf(where.drive) == nullptr) {
        throw std::logic_error("fake: no drive for " + path);
    }
    std::shared_ptr<Node> node = VolumeOf(where.drive)->root;
    for (const std::string& part : where.parts) {
        std::shared_ptr<Node> child = node->Child(part);
        if (!child) {
            child = std::make_shared<Node>();
            child->name = part;
            child->attributes = kAttrDirectory;
            child->drive = where.drive;
            node->children.push_back(child);
        } else if (!child->IsFolder()) {
            throw std::logic_error("fake: a file is in the way of " + path);
        }
        node = child;
    }
    return node;
}

void FakeWindows::AddFolder(const std::string& path, uint32_t attributes) {
    MakeFolders(path)->attributes = attributes | kAttrDirectory;
}

std::shared_ptr<FakeWindows::Node> FakeWindows::SetUpFile(const std::string& path,
                                                          uint32_t attributes) {
    Resolved where;
    if (!Resolve(path, where) || where.parts.empty()) {
        throw std::logic_error("fake: bad file path " + path);
    }
    const std::string name = where.parts.back();
    where.parts.pop_back();
    std::shared_ptr<Node> parent = MakeFolders(Join(where));
    std::shared_ptr<Node> node = parent->Child(name);
    if (node && node->IsFolder()) {
        throw std::logic_error("fake: a folder is in the way of " + path);
    }
    if (!node) {
        node = std::make_shared<Node>();
        node->name = name;
        node->drive = where.drive;
        parent->children.push_back(node);
    }
    node->attributes = attributes & ~kAttrDirectory;
    node->data.clear();
    node->synthetic = false;
    node->patternBroken = false;
    return node;
}

void FakeWindows::AddFile(const std::string& path, const std::string& content,
                          uint32_t attributes) {
    std::shared_ptr<Node> node = SetUpFile(path, attributes);
    node->data = content;
    node->size = static_cast<int64_t>(content.size());
}

void FakeWindows::AddLargeFile(const std::string& path, int64_t size, uint32_t attributes) {
    std::shared_ptr<Node> node = SetUpFile(path, attributes);
    node->synthetic = true;
    node->size = size;
}

namespace {
template <typename Found> Found Required(Found node, const std::string& path) {
    if (!node) {
        throw std::logic_error("fake: nothing at " + path);
    }
    return node;
}
} // namespace

void FakeWindows::SetAttributes(const std::string& path, uint32_t attributes) {
    Required(FindPath(path), path)->attributes = attributes;
}

void FakeWindows::HoldOpen(const std::string& path) {
    Required(FindPath(path), path)->heldOpen = true;
}
void FakeWindows::SetInUse(const std::string& path) {
    Required(FindPath(path), path)->inUse = true;
}
void FakeWindows::FailReadsAfter(const std::string& path, int64_t bytes) {
    Required(FindPath(path), path)->readLimit = bytes;
}
void FakeWindows::FailWritesAfter(char drive, int64_t bytes) {
    Required(VolumeOf(drive), std::string(1, drive))->writeBudget = bytes;
}
void FakeWindows::VanishAfterRead(char drive, int64_t bytes) {
    Required(VolumeOf(drive), std::string(1, drive))->readBudget = bytes;
}
void FakeWindows::RemoveMedium(char drive) {
    Required(VolumeOf(drive), std::string(1, drive))->ready = false;
}

// ---- Inspection ----

bool FakeWindows::Exists(const std::string& path) {
    return FindPath(path) != nullptr;
}

std::string FakeWindows::FileContent(const std::string& path) {
    std::shared_ptr<Node> node = Required(FindPath(path), path);
    if (node->synthetic) {
        throw std::logic_error("fake: the bytes of " + path + " are not stored");
    }
    return node->data;
}

int64_t FakeWindows::FileSize(const std::string& path) {
    std::shared_ptr<Node> node = FindPath(path);
    return (node && !node->IsFolder()) ? node->size : -1;
}

uint32_t FakeWindows::Attributes(const std::string& path) {
    std::shared_ptr<Node> node = FindPath(path);
    return node ? node->attributes : 0xFFFFFFFFu;
}

bool FakeWindows::IsPatternContent(const std::string& path) {
    std::shared_ptr<Node> node = Required(FindPath(path), path);
    if (node->synthetic) {
        return !node->patternBroken;
    }
    return MatchesPattern(0, reinterpret_cast<const uint8_t*>(node->data.data()),
                          node->data.size());
}

std::vector<std::string> FakeWindows::Tree(const std::string& folder) {
    std::vector<std::string> paths;
    std::function<void(const Node&, const std::string&)> walk = [&](const Node& node,
                                                                    const std::string& prefix) {
        for (const auto& child : node.children) {
            if (child->IsFolder()) {
                paths.push_back(prefix + child->name + "\\");
                walk(*child, prefix + child->name + "\\");
            } else {
                paths.push_back(prefix + child->name);
            }
        }
    };
    walk(*Required(FindPath(folder), folder), "");
    std::sort(paths.begin(), paths.end(),
              [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    return paths;
}

int64_t FakeWindows::Free(char drive) {
    return Required(VolumeOf(drive), std::string(1, drive))->free;
}

// ---- Files and folders ----

bool FakeWindows::SetCurrentDirectory(const std::string& path) {
    Resolved where;
    if (!Resolve(path, where)) {
        return false;
    }
    std::shared_ptr<Node> node = Find(where);
    if (!node || !node->IsFolder()) {
        return false;
    }
    current_ = where;
    return true;
}

std::string FakeWindows::FullPath(const std::string& path) {
    Resolved where;
    return Resolve(path, where) ? Join(where) : path;
}

bool FakeWindows::ListDirectory(const std::string& pattern, std::vector<FindEntry>& entries) {
    entries.clear();
    size_t split = pattern.find_last_of("\\/");
    if (split == std::string::npos && pattern.size() >= 2 && pattern[1] == ':') {
        split = 1;
    }
    const std::string folder = split == std::string::npos ? "" : pattern.substr(0, split + 1);
    std::string mask = split == std::string::npos ? pattern : pattern.substr(split + 1);
    if (mask == "*.*") {
        mask = "*";
    }
    Resolved where = current_;
    if (!folder.empty() && !Resolve(folder, where)) {
        return false;
    }
    std::shared_ptr<Node> node = Find(where);
    if (!node || !node->IsFolder()) {
        return false;
    }
    std::vector<FindEntry> found;
    if (!where.parts.empty()) {
        found.push_back({".", 0, kAttrDirectory});
        found.push_back({"..", 0, kAttrDirectory});
    }
    std::vector<std::shared_ptr<Node>> children = node->children;
    if (order_ == SearchOrder::Sorted) {
        std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
            return Lower(a->name) < Lower(b->name);
        });
    } else if (order_ == SearchOrder::Reversed) {
        std::reverse(children.begin(), children.end());
    }
    for (const auto& child : children) {
        found.push_back({child->name, child->IsFolder() ? 0 : child->size, child->attributes});
    }
    for (FindEntry& entry : found) {
        if (Matches(mask.c_str(), entry.name.c_str())) {
            entries.push_back(std::move(entry));
        }
    }
    return true;
}

bool FakeWindows::FileExists(const std::string& path) {
    std::shared_ptr<Node> node = FindPath(path);
    return node && !node->IsFolder();
}

bool FakeWindows::DirectoryExists(const std::string& path) {
    std::shared_ptr<Node> node = FindPath(path);
    return node && node->IsFolder();
}

bool FakeWindows::CreateDirectory(const std::string& path) {
    Resolved where;
    if (!Resolve(path, where)) {
        return false;
    }
    std::shared_ptr<Node> parent = ParentOf(where);
    if (!parent || parent->Child(where.parts.back())) {
        return false;
    }
    auto node = std::make_shared<Node>();
    node->name = where.parts.back();
    node->attributes = kAttrDirectory;
    node->drive = where.drive;
    parent->children.push_back(node);
    return true;
}

void FakeWindows::Release(Node& node, Volume& volume) {
    volume.free = std::min(volume.total, volume.free + node.size);
    node.size = 0;
    node.data.clear();
    node.synthetic = false;
    node.patternBroken = false;
}

bool FakeWindows::DeleteFile(const std::string& path) {
    Resolved where;
    if (!Resolve(path, where)) {
        return false;
    }
    std::shared_ptr<Node> node = Find(where);
    if (!node || node->IsFolder() || (node->attributes & kAttrReadOnly) != 0 || node->heldOpen ||
        node->inUse || node->handles > 0) {
        return false;
    }
    ParentOf(where)->Remove(node.get());
    Release(*node, *VolumeOf(where.drive));
    return true;
}

bool FakeWindows::MoveFile(const std::string& from, const std::string& to, bool replace) {
    Resolved source;
    Resolved target;
    if (!Resolve(from, source) || !Resolve(to, target)) {
        return false;
    }
    std::shared_ptr<Node> node = Find(source);
    std::shared_ptr<Node> targetParent = ParentOf(target);
    if (!node || source.parts.empty() || !targetParent || node->heldOpen || node->handles > 0) {
        return false;
    }
    std::shared_ptr<Node> existing = targetParent->Child(target.parts.back());
    if (existing && existing != node) {
        if (!replace || existing->IsFolder() || (existing->attributes & kAttrReadOnly) != 0 ||
            existing->heldOpen || existing->inUse || existing->handles > 0) {
            return false;
        }
        targetParent->Remove(existing.get());
        Release(*existing, *VolumeOf(target.drive));
    }
    if (source.drive != target.drive) {
        Volume* to_volume = Usable(target.drive);
        if (node->IsFolder() || to_volume->free < node->size) {
            return false;
        }
        to_volume->free -= node->size;
        VolumeOf(source.drive)->free += node->size;
        node->drive = target.drive;
    }
    ParentOf(source)->Remove(node.get());
    node->name = target.parts.back();
    targetParent->children.push_back(node);
    return true;
}

std::unique_ptr<PlatformFile> FakeWindows::OpenFile(const std::string& path, FileAccess access,
                                                    uint32_t& error) {
    Resolved where;
    if (!Resolve(path, where) || where.parts.empty()) {
        error = kErrorInvalidName;
        return nullptr;
    }
    Volume* volume = VolumeOf(where.drive);
    if (volume == nullptr) {
        error = kErrorPathNotFound;
        return nullptr;
    }
    if (!volume->ready) {
        error = kErrorNotReady;
        return nullptr;
    }
    std::shared_ptr<Node> parent = ParentOf(where);
    if (!parent) {
        error = kErrorPathNotFound;
        return nullptr;
    }
    std::shared_ptr<Node> node = parent->Child(where.parts.back());
    if (access == FileAccess::ReadExclusive) {
        if (!node) {
            error = kErrorFileNotFound;
            return nullptr;
        }
        if (node->IsFolder()) {
            error = kErrorAccessDenied;
            return nullptr;
        }
        if (node->heldOpen || node->handles > 0) {
            error = kErrorSharingViolation;
            return nullptr;
        }
        ++node->handles;
        return std::make_unique<FakeFile>(*this, node, false);
    }
    if (node) {
        if (node->IsFolder() ||
            (node->attributes & (kAttrReadOnly | kAttrHidden | kAttrSystem)) != 0) {
            error = kErrorAccessDenied;
            return nullptr;
        }
        if (node->heldOpen || node->inUse || node->handles > 0) {
            error = kErrorSharingViolation;
            return nullptr;
        }
        Release(*node, *volume);
    } else {
        node = std::make_shared<Node>();
        node->name = where.parts.back();
        node->drive = where.drive;
        parent->children.push_back(node);
    }
    node->attributes = kAttrArchive;
    ++node->handles;
    return std::make_unique<FakeFile>(*this, node, true);
}

size_t FakeWindows::ReadNode(Node& node, int64_t offset, void* buffer, size_t count) {
    Volume* volume = Usable(node.drive);
    if (volume == nullptr || offset >= node.size) {
        return 0;
    }
    int64_t moved = std::min<int64_t>(static_cast<int64_t>(count), node.size - offset);
    if (node.readLimit >= 0) {
        moved = std::max<int64_t>(0, std::min(moved, node.readLimit - offset));
    }
    if (volume->readBudget >= 0) {
        moved = std::min(moved, volume->readBudget);
        volume->readBudget -= moved;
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

size_t FakeWindows::WriteNode(Node& node, const void* buffer, size_t count) {
    Volume* volume = Usable(node.drive);
    if (volume == nullptr) {
        return 0;
    }
    int64_t moved = std::min<int64_t>(static_cast<int64_t>(count), volume->free);
    if (volume->writeBudget >= 0) {
        moved = std::min(moved, volume->writeBudget);
        volume->writeBudget -= moved;
    }
    volume->free -= moved;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (node.synthetic) {
        if (!MatchesPattern(node.size, bytes, static_cast<size_t>(moved))) {
            node.patternBroken = true;
        }
    } else {
        node.data.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(moved));
        if (node.data.size() > kStoreLimit &&
            MatchesPattern(0, reinterpret_cast<const uint8_t*>(node.data.data()),
                           node.data.size())) {
            node.synthetic = true;
            std::string().swap(node.data);
        }
    }
    node.size += moved;
    return static_cast<size_t>(moved);
}

std::string FakeWindows::SystemMessage(uint32_t error) {
    static const std::map<uint32_t, std::string> messages = {
        {kErrorFileNotFound, "The system cannot find the file specified."},
        {kErrorPathNotFound, "The system cannot find the path specified."},
        {kErrorTooManyOpenFiles, "The system cannot open the file."},
        {kErrorAccessDenied, "Access is denied."},
        {kErrorNotReady, "The device is not ready."},
        {kErrorSharingViolation,
         "The process cannot access the file because it is being used by another process."},
        {kErrorHandleDiskFull, "The disk is full."},
        {kErrorDiskFull, "There is not enough space on the disk."},
        {kErrorInvalidName, "The filename, directory name, or volume label syntax is incorrect."},
    };
    auto it = messages.find(error);
    return it == messages.end() ? "Unknown error " + std::to_string(error) + "." : it->second;
}

int64_t FakeWindows::DiskFree(uint8_t drive) {
    const char letter = drive == 0 ? current_.drive : static_cast<char>(drive + 64);
    Volume* volume = Usable(letter);
    return volume ? volume->free : -1;
}

int64_t FakeWindows::DiskSize(uint8_t drive) {
    const char letter = drive == 0 ? current_.drive : static_cast<char>(drive + 64);
    Volume* volume = Usable(letter);
    return volume ? volume->total : -1;
}

// ---- Registry ----

namespace {
std::string KeyName(const std::string& path) {
    std::string key = Lower(path);
    while (!key.empty() && key.back() == '\\') {
        key.pop_back();
    }
    while (!key.empty() && key.front() == '\\') {
        key.erase(0, 1);
    }
    return key;
}
int RootIndex(RootKey root) {
    return root == RootKey::CurrentUser ? 0 : 1;
}
} // namespace

void FakeWindows::DenyRegistryKeys(RootKey root, const std::string& prefix) {
    deniedKeys_.emplace_back(root, KeyName(prefix));
}

void FakeWindows::RefuseRegistryWrites(RootKey root, const std::string& prefix) {
    refusedWrites_.emplace_back(root, KeyName(prefix));
}

bool FakeWindows::RegDenied(const std::vector<std::pair<RootKey, std::string>>& rules, RootKey root,
                            const std::string& key) const {
    for (const auto& rule : rules) {
        if (rule.first == root && key.compare(0, rule.second.size(), rule.second) == 0) {
            return true;
        }
    }
    return false;
}

FakeWindows::RegKey* FakeWindows::Key(RootKey root, const std::string& key) {
    auto& keys = registry_[RootIndex(root)];
    auto it = keys.find(KeyName(key));
    return it == keys.end() ? nullptr : &it->second;
}

FakeWindows::RegKey& FakeWindows::MakeKey(RootKey root, const std::string& key) {
    auto& keys = registry_[RootIndex(root)];
    // Windows creates every missing key on the way down.
    for (size_t end = key.find('\\'); end != std::string::npos; end = key.find('\\', end + 1)) {
        const std::string parent = KeyName(key.substr(0, end));
        if (!parent.empty() && keys.count(parent) == 0) {
            keys[parent].path = key.substr(0, end);
        }
    }
    RegKey& made = keys[KeyName(key)];
    if (made.path.empty()) {
        made.path = key;
    }
    return made;
}

void FakeWindows::SetRegValue(RootKey root, const std::string& key, const FakeRegValue& value) {
    RegKey& made = MakeKey(root, key);
    for (FakeRegValue& existing : made.values) {
        if (SameName(existing.name, value.name)) {
            existing = value;
            return;
        }
    }
    made.values.push_back(value);
}

std::optional<FakeRegValue> FakeWindows::RegValue(RootKey root, const std::string& key,
                                                  const std::string& name) {
    if (RegKey* found = Key(root, key)) {
        for (const FakeRegValue& value : found->values) {
            if (SameName(value.name, name)) {
                return value;
            }
        }
    }
    return std::nullopt;
}

std::vector<FakeRegValue> FakeWindows::RegValues(RootKey root, const std::string& key) {
    RegKey* found = Key(root, key);
    return found ? found->values : std::vector<FakeRegValue>{};
}

bool FakeWindows::RegKeyExists(RootKey root, const std::string& key) {
    return Key(root, key) != nullptr;
}

bool FakeWindows::RegCreateKey(RootKey root, const std::string& path, RegHandle& key) {
    if (RegDenied(deniedKeys_, root, KeyName(path))) {
        return false;
    }
    MakeKey(root, path);
    key = nextRegHandle_++;
    regHandles_[key] = {root, KeyName(path), path, false};
    return true;
}

bool FakeWindows::RegOpenKey(RootKey root, const std::string& path, bool readOnly, RegHandle& key) {
    if (Key(root, path) == nullptr || (!readOnly && RegDenied(deniedKeys_, root, KeyName(path)))) {
        return false;
    }
    key = nextRegHandle_++;
    regHandles_[key] = {root, KeyName(path), path, readOnly};
    return true;
}

bool FakeWindows::RegSet(RegHandle key, const FakeRegValue& value) {
    auto it = regHandles_.find(key);
    if (it == regHandles_.end() || it->second.readOnly ||
        RegDenied(refusedWrites_, it->second.root, it->second.key) ||
        Key(it->second.root, it->second.key) == nullptr) {
        return false;
    }
    SetRegValue(it->second.root, it->second.spelled, value);
    regWrites_.push_back({it->second.root, it->second.spelled, value.name,
                          value.type == kRegDword ? std::to_string(value.dword) : value.text});
    return true;
}

bool FakeWindows::RegSetString(RegHandle key, const std::string& name, const std::string& value) {
    FakeRegValue entry;
    entry.name = name;
    entry.type = kRegSz;
    entry.text = value;
    return RegSet(key, entry);
}

bool FakeWindows::RegSetDword(RegHandle key, const std::string& name, uint32_t value) {
    FakeRegValue entry;
    entry.name = name;
    entry.type = kRegDword;
    entry.dword = value;
    return RegSet(key, entry);
}

RegRead FakeWindows::RegQueryString(RegHandle key, const std::string& name, std::string& value) {
    auto it = regHandles_.find(key);
    if (it == regHandles_.end()) {
        return RegRead::Missing;
    }
    std::optional<FakeRegValue> found = RegValue(it->second.root, it->second.key, name);
    if (!found) {
        return RegRead::Missing;
    }
    if (found->type != kRegSz && found->type != kRegExpandSz) {
        return RegRead::WrongType;
    }
    value = found->text;
    return RegRead::Ok;
}

void FakeWindows::RegCloseKey(RegHandle key) {
    regHandles_.erase(key);
}

// ---- Libraries ----

void FakeWindows::AddLibrary(const std::string& path, bool hasRegisterExport,
                             std::function<void()> onRegister) {
    libraries_[Lower(FullPath(path))] = {hasRegisterExport, std::move(onRegister), FullPath(path)};
}

LibraryHandle FakeWindows::LoadLibrary(const std::string& path) {
    if (!FileExists(path) || libraries_.count(Lower(FullPath(path))) == 0) {
        return 0;
    }
    const LibraryHandle handle = nextLibrary_++;
    loaded_[handle] = Lower(FullPath(path));
    libraryLoads_.push_back(FullPath(path));
    return handle;
}

bool FakeWindows::CallExport(LibraryHandle library, const std::string& name) {
    auto it = loaded_.find(library);
    if (it == loaded_.end()) {
        return false;
    }
    Library& found = libraries_[it->second];
    if (name != "DllRegisterServer" || !found.hasRegisterExport) {
        return false;
    }
    exportCalls_.push_back(found.path + "!" + name);
    if (found.onRegister) {
        found.onRegister();
    }
    return true;
}

void FakeWindows::FreeLibrary(LibraryHandle library) {
    auto it = loaded_.find(library);
    if (it != loaded_.end()) {
        libraryUnloads_.push_back(libraries_[it->second].path);
        loaded_.erase(it);
    }
}

// ---- Shell ----

std::unique_ptr<ShellLink> FakeWindows::CreateShellLink() {
    if (shellLinkError_) {
        throw InstallError(*shellLinkError_);
    }
    return std::make_unique<FakeLink>(*this);
}

bool FakeWindows::SaveLink(const FakeShellLinkRecord& link) {
    Resolved where;
    if (!Resolve(link.file, where)) {
        return false;
    }
    std::shared_ptr<Node> parent = ParentOf(where);
    std::shared_ptr<Node> existing = parent ? parent->Child(where.parts.back()) : nullptr;
    if (!parent ||
        (existing && (existing->IsFolder() || (existing->attributes & kAttrReadOnly) != 0))) {
        return false;
    }
    AddFile(Join(where), "link to " + link.target);
    FakeShellLinkRecord saved = link;
    saved.file = Join(where);
    links_.push_back(saved);
    return true;
}

std::string FakeWindows::ShellFolderPath(ShellFolder folder) {
    auto it = shellFolders_.find(folder);
    return it == shellFolders_.end() ? "" : it->second;
}

void FakeWindows::ShellExecute(uintptr_t owner, const std::string& verb, const std::string& file,
                               const std::string& parameters, const std::string& folder, int show) {
    executes_.push_back({owner, verb, file, parameters, folder, show});
}

bool FakeWindows::AddFontResource(const std::string& path) {
    fontResources_.push_back(path);
    return FileExists(path);
}

void FakeWindows::EndProcess(unsigned code) {
    throw ProcessEnded{code};
}

} // namespace vorkal
