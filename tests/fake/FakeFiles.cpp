// Files and folders: setting the scene, inspecting it, and the Platform's file calls.
#include <functional>

#include "tests/fake/FakeNodes.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {

namespace {

// Windows wildcards: '*' any run, '?' one character, compared without case.
bool Matches(const char* mask, const char* name) {
    // Mask and name advance in step, one character each, until a '*' hands the rest to a recursive
    // call. With mask "*.txt" and name "a.txt", the star first tries the tail "a.txt", then
    // ".txt", which the remaining mask matches.
    for (; *mask != '\0'; ++mask, ++name) {
        if (*mask == '*') {
            // The star tries every tail of the name, the empty one included, so "a*" matches "a".
            // One of the two returns ends this loop, so control never drops to the checks below
            // with a star.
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
        if (*mask != '?' && FakeLower(std::string(1, *mask)) != FakeLower(std::string(1, *name))) {
            return false;
        }
    }
    return *name == '\0';
}

// An open handle on a node. It counts itself on the node while it lives, and the sharing checks in
// OpenFile, DeleteFile and MoveNode read those counts. It keeps a reference to the FakeWindows,
// which must outlive it.
class FakeFile : public PlatformFile {
  public:
    // writable: the bytes may be written; deletable: the handle holds the right to delete;
    // sharedRead: it reads and lets others read too.
    FakeFile(FakeWindows& windows, std::shared_ptr<FakeWindows::Node> node, std::string path,
             bool writable, bool deletable, bool sharedRead = false)
        : windows_(windows), node_(std::move(node)), path_(std::move(path)), writable_(writable),
          deletable_(deletable), sharedRead_(sharedRead) {
        ++node_->handles;
        node_->sharedReads += sharedRead_ ? 1 : 0;
    }
    ~FakeFile() override {
        // Takes back exactly what the constructor counted. Only the handle that brings the count
        // to zero removes a discarded node, so with two handles open the entry stays until the
        // second one closes.
        node_->sharedReads -= sharedRead_ ? 1 : 0;
        if (--node_->handles == 0 && node_->discarded) {
            windows_.RemoveNode(*node_);
        }
    }
    int64_t Size(uint32_t& error) override {
        if (node_->sizeError != 0) {
            error = node_->sizeError;
            return -1;
        }
        return node_->size;
    }
    size_t Read(void* buffer, size_t count) override {
        const size_t moved = windows_.ReadNode(*node_, offset_, buffer, count);
        offset_ += static_cast<int64_t>(moved);
        return moved;
    }
    size_t Write(const void* buffer, size_t count) override {
        return writable_ ? windows_.WriteNode(*node_, buffer, count) : 0;
    }
    // A file opened for reading holds no right to delete, so it cannot be renamed.
    uint32_t Rename(const std::string& target, bool replace) override {
        // Both rights are needed: OpenFile gives an ExistingEntry handle the right to delete but
        // not to write, so such a handle can Discard yet not Rename.
        if (!deletable_ || !writable_) {
            return kErrorAccessDenied;
        }
        if (node_->discarded) {
            return kErrorAccessDenied; // a file on its way out takes no new name
        }
        // The 1 stands for this handle itself, which MoveNode would otherwise take for a foreign
        // holder and refuse with a sharing violation. path_ changes only on success, so after a
        // refusal it still names the file where it is.
        const uint32_t error = windows_.MoveNode(path_, target, replace, 1);
        if (error == 0) {
            path_ = target;
        }
        return error;
    }
    uint32_t Discard() override {
        if (!deletable_) {
            return kErrorAccessDenied;
        }
        if (node_->IsFolder() && !node_->IsLink() && !node_->children.empty()) {
            return kErrorDirNotEmpty;
        }
        // Only marks the node; it stays in its folder until the destructor of the last handle
        // removes it. Meanwhile OpenFile refuses the name with access denied.
        node_->discarded = true;
        return 0;
    }
    bool IsPlainFile() override {
        return !node_->IsFolder() && !node_->IsLink() && node_->links == 1;
    }

  private:
    FakeWindows& windows_;
    std::shared_ptr<FakeWindows::Node> node_;
    std::string path_; // its full name now
    bool writable_;
    bool deletable_;
    bool sharedRead_;
    int64_t offset_ = 0;
};

// A device such as NUL: empty to read, and every write vanishes whole.
class DeviceFile : public PlatformFile {
  public:
    int64_t Size(uint32_t&) override { return 0; }
    size_t Read(void*, size_t) override { return 0; }
    size_t Write(const void*, size_t count) override { return count; }
    uint32_t Rename(const std::string&, bool) override { return kErrorAccessDenied; }
    uint32_t Discard() override { return kErrorAccessDenied; }
    bool IsPlainFile() override { return false; }
};

} // namespace

std::vector<std::string> FakeProductEntries() {
    return {"SYSTEM:full", "Administrators:full", "Users:read-execute"};
}

std::optional<std::vector<std::string>> FakeEffectiveEntries(const FakeWindows::Node& node) {
    // No list at all differs from an empty one: a protected node without own entries, or one that
    // inherited an empty list, goes on and returns an empty vector.
    if (!node.protectedList && !node.inherited && node.ownEntries.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> entries = node.ownEntries;
    if (!node.protectedList && node.inherited) {
        entries.insert(entries.end(), node.inherited->begin(), node.inherited->end());
    }
    return entries;
}

void FakePropagate(FakeWindows::Node& folder) {
    for (const auto& child : folder.children) {
        // A protected child's effective list does not depend on what is above it, so nothing in
        // its subtree can change through this folder and the whole branch is skipped.
        if (child->protectedList) {
            continue;
        }
        // Set before the recursion, because the next level computes its inherited list from this
        // child's.
        child->inherited = FakeEffectiveEntries(folder);
        if (!child->IsLink()) {
            FakePropagate(*child);
        }
    }
}

namespace {

// The key under which a file's bytes carry a version.
std::optional<std::string> ContentKey(const FakeWindows::Node& node) {
    if (node.patternBroken) {
        return std::nullopt;
    }
    // The bytes themselves are the key, so two files with equal stored content share a version,
    // and a copy has it without any further step. Two pattern files of 4096 bytes share one key
    // too; the leading \x01 keeps it apart from ordinary text.
    return node.synthetic ? "\x01pattern of " + std::to_string(node.size) : node.data;
}

} // namespace

// ---- Scene setting ----

std::shared_ptr<FakeWindows::Node> FakeWindows::NewChild(Node& parent, const std::string& name,
                                                         uint32_t attributes) {
    // Adds the child without looking for one of the same name; a caller must look first, since
    // Child returns only the first match.
    auto node = std::make_shared<Node>();
    node->name = name;
    node->attributes = attributes;
    node->drive = parent.drive;
    node->parent = &parent;
    // What is made acting as another account is that account's.
    const std::string acting = ActingAccount();
    node->owner = acting.empty() ? creatorOwner_ : acting;
    // Computed once, at creation. A later change to the parent's entries does not reach this node
    // by itself; FakePropagate carries it down.
    node->inherited = FakeEffectiveEntries(parent);
    parent.children.push_back(node);
    return node;
}

// Walks from the volume's root, creates each missing folder and returns the last one, or the root
// itself when there are no parts. Like the other scene setters it throws on a mistake, since that
// is an error in the test and not a condition Windows would report.
std::shared_ptr<FakeWindows::Node> FakeWindows::MakeFolders(const Resolved& where,
                                                            const std::string& path) {
    if (VolumeOf(where.drive) == nullptr) {
        throw std::logic_error("fake: no drive for " + path);
    }
    std::shared_ptr<Node> node = VolumeOf(where.drive)->root;
    for (const std::string& part : where.parts) {
        std::shared_ptr<Node> child = Follow(node->Child(part));
        if (!child) {
            child = NewChild(*node, part, kAttrDirectory);
        } else if (!child->IsFolder()) {
            throw std::logic_error("fake: a file is in the way of " + path);
        }
        node = child;
    }
    return node;
}

void FakeWindows::AddFolder(const std::string& path, uint32_t attributes) {
    Resolved where;
    if (!Resolve(path, where) || where.device) {
        throw std::logic_error("fake: bad folder path " + path);
    }
    MakeFolders(where, path)->attributes = attributes | kAttrDirectory;
}

// Creates the file, or empties an existing one while keeping its node with its owner and access
// entries. It does not touch size, so AddFile and AddLargeFile must set it afterwards.
std::shared_ptr<FakeWindows::Node> FakeWindows::SetUpFile(const std::string& path,
                                                          uint32_t attributes) {
    Resolved where;
    if (!Resolve(path, where) || where.parts.empty() || where.device) {
        throw std::logic_error("fake: bad file path " + path);
    }
    const std::string name = where.parts.back();
    where.parts.pop_back();
    std::shared_ptr<Node> parent = MakeFolders(where, path);
    std::shared_ptr<Node> node = parent->Child(name);
    if (node && node->IsFolder()) {
        throw std::logic_error("fake: a folder is in the way of " + path);
    }
    if (!node) {
        node = NewChild(*parent, name, 0);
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
    // No bytes are stored, so a file of many gigabytes costs no memory; size alone then describes
    // it, and FileContent throws for it.
    node->synthetic = true;
    node->size = size;
}

void FakeWindows::AddLink(const std::string& path, const std::string& target) {
    Resolved where;
    Resolved to;
    if (!Resolve(path, where) || where.parts.empty() || !Resolve(target, to)) {
        throw std::logic_error("fake: bad link " + path + " to " + target);
    }
    const std::string name = where.parts.back();
    where.parts.pop_back();
    std::shared_ptr<Node> parent = MakeFolders(where, path);
    if (parent->Child(name)) {
        throw std::logic_error("fake: something is in the way of " + path);
    }
    // The target is stored as a full path, so a later change of the current folder does not
    // redirect the link. It need not exist: Follow looks it up anew on each use.
    NewChild(*parent, name, kAttrDirectory | kAttrReparsePoint)->linkTarget = Join(to);
}

// Replaces the whole set of attributes, so a folder needs kAttrDirectory in the new value to stay
// a folder. For a link, its own entry is changed, not its target.
void FakeWindows::SetAttributes(const std::string& path, uint32_t attributes) {
    Required(FindPath(path), path)->attributes = attributes;
}

void FakeWindows::MarkNameInexact(const std::string& path) {
    Required(FindPath(path), path)->exactName = false;
}

// The version belongs to the bytes, not the path, so the content must be set first; a file given
// other bytes afterwards no longer finds it under its new key.
void FakeWindows::SetFileVersion(const std::string& path, uint64_t version) {
    std::shared_ptr<Node> node = Required(FindPath(path), path);
    std::optional<std::string> key = ContentKey(*node);
    if (node->IsFolder() || !key) {
        throw std::logic_error("fake: no file bytes to carry a version at " + path);
    }
    auto it = versions_.find(*key);
    if (it != versions_.end() && it->second != version) {
        throw std::logic_error("fake: the bytes of " + path + " already carry another version");
    }
    versions_[*key] = version;
}

std::optional<uint64_t> FakeWindows::VersionOf(const Node& node) const {
    std::optional<std::string> key = ContentKey(node);
    if (!key) {
        return std::nullopt;
    }
    auto it = versions_.find(*key);
    return it == versions_.end() ? std::nullopt : std::optional<uint64_t>(it->second);
}

void FakeWindows::HoldOpen(const std::string& path) {
    Required(FindPath(path), path)->heldOpen = true;
}
void FakeWindows::LetGo(const std::string& path) {
    Required(FindPath(path), path)->heldOpen = false;
}
void FakeWindows::HoldOpenForReading(const std::string& path) {
    // Counts a shared read that no FakeFile will take back, and LetGo does not undo it either.
    // Others can still open the file for reading, while DeleteFile and MoveFile refuse it.
    const std::shared_ptr<Node> node = Required(FindPath(path), path);
    ++node->handles;
    ++node->sharedReads;
}
void FakeWindows::SetInUse(const std::string& path) {
    // Blocks deletion, replacement by a move and an ExistingEntry open, but neither a plain read
    // nor moving the file itself, as Windows treats a running program.
    Required(FindPath(path), path)->inUse = true;
}
void FakeWindows::FailReadsAfter(const std::string& path, int64_t bytes) {
    Required(FindPath(path), path)->readLimit = bytes;
}
void FakeWindows::FailListing(const std::string& folder, size_t afterEntries, uint32_t error) {
    std::shared_ptr<Node> node = Required(Follow(FindPath(folder)), folder);
    node->listFailAfter = afterEntries;
    node->listError = error;
}
void FakeWindows::FailSizeQuery(const std::string& path, uint32_t error) {
    Required(FindPath(path), path)->sizeError = error;
}
void FakeWindows::FailProtect(const std::string& path, uint32_t error) {
    Required(FindPath(path), path)->protectError = error;
}
void FakeWindows::SetOwner(const std::string& path, const std::string& owner) {
    Required(FindPath(path), path)->owner = owner;
}
void FakeWindows::Grant(const std::string& path, const std::string& entry) {
    // Existing children keep the inherited list they have, while NewChild takes the new entry into
    // account, so grants belong before the children in a scene that relies on inheritance.
    Required(FindPath(path), path)->ownEntries.push_back(entry);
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
    return node ? node->attributes : kNoAttributes;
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
                if (!child->IsLink()) {
                    walk(*child, prefix + child->name + "\\");
                }
            } else {
                paths.push_back(prefix + child->name);
            }
        }
    };
    walk(*Required(Follow(FindPath(folder)), folder), "");
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        return FakeLower(a) < FakeLower(b);
    });
    return paths;
}

std::optional<FakeAccessList> FakeWindows::AccessList(const std::string& path) {
    const std::shared_ptr<Node> node = Required(FindPath(path), path);
    std::optional<std::vector<std::string>> entries = FakeEffectiveEntries(*node);
    if (!entries) {
        return std::nullopt;
    }
    return FakeAccessList{node->protectedList, node->owner, *entries};
}

// ---- Platform: files and folders ----

uint32_t FakeWindows::ListDirectory(const std::string& pattern, std::vector<FindEntry>& entries) {
    // Cleared first, so the caller never sees entries of an earlier search. After a planted
    // failure the entries gathered up to then stay in it.
    entries.clear();
    size_t split = pattern.find_last_of("\\/");
    // A drive with no separator splits after the colon: "C:*.txt" gives folder "C:" and mask
    // "*.txt". Resolve then takes "C:" as the current folder if that is on C, otherwise as the
    // root.
    if (split == std::string::npos && pattern.size() >= 2 && pattern[1] == ':') {
        split = 1;
    }
    const std::string folder = split == std::string::npos ? "" : pattern.substr(0, split + 1);
    std::string mask = split == std::string::npos ? pattern : pattern.substr(split + 1);
    // On Windows "*.*" also finds names without a dot, which Matches would reject literally.
    if (mask == "*.*") {
        mask = "*";
    }
    Resolved where = current_;
    if (!folder.empty() && !Resolve(folder, where)) {
        return kErrorInvalidName;
    }
    Located found = Locate(where);
    if (found.error != 0) {
        return found.error;
    }
    std::shared_ptr<Node> node = Follow(found.node);
    if (!node || !node->IsFolder()) {
        return kErrorPathNotFound;
    }
    std::vector<FindEntry> listed;
    // A volume's root has no dot entries. Elsewhere they go through the mask like the others, so
    // "*.txt" drops them.
    if (!where.parts.empty()) {
        listed.push_back({".", 0, kAttrDirectory, true});
        listed.push_back({"..", 0, kAttrDirectory, true});
    }
    std::vector<std::shared_ptr<Node>> children = node->children;
    if (order_ == SearchOrder::Sorted) {
        std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
            return FakeLower(a->name) < FakeLower(b->name);
        });
    } else if (order_ == SearchOrder::Reversed) {
        std::reverse(children.begin(), children.end());
    }
    for (const auto& child : children) {
        listed.push_back({child->name, child->IsFolder() ? 0 : child->size, child->attributes,
                          child->exactName});
    }
    for (FindEntry& entry : listed) {
        // Counts matching entries, not entries looked at, and tests before adding. With a limit of
        // 3 and mask "*" in a subfolder, ".", ".." and one child are returned, and the next entry
        // brings the error.
        if (node->listError != 0 && entries.size() == node->listFailAfter) {
            return node->listError;
        }
        if (Matches(mask.c_str(), entry.name.c_str())) {
            entries.push_back(std::move(entry));
        }
    }
    // Still carries the planted error when the limit was not met inside the loop, so a short
    // listing reports the failure at its end.
    return node->listError;
}

bool FakeWindows::FileExists(const std::string& path) {
    Resolved where;
    if (!Resolve(path, where)) {
        return false;
    }
    std::shared_ptr<Node> node = Find(where);
    return where.device || (node && !node->IsFolder());
}

bool FakeWindows::DirectoryExists(const std::string& path) {
    std::shared_ptr<Node> node = FindPath(path);
    return node && node->IsFolder();
}

uint32_t FakeWindows::FileAttributes(const std::string& path) {
    Resolved where;
    if (!Resolve(path, where)) {
        return kNoAttributes;
    }
    if (where.device) {
        return kAttrArchive;
    }
    std::shared_ptr<Node> node = Find(where);
    return node ? node->attributes : kNoAttributes;
}

bool FakeWindows::CreateDirectory(const std::string& path) {
    Resolved where;
    if (!Resolve(path, where) || where.device) {
        return false;
    }
    Located at = Locate(where);
    // A null parent means the path is a drive's root, which exists already. Locate has reported a
    // missing folder above as an error, so only the last folder is ever created.
    if (at.error != 0 || !at.parent || at.node) {
        return false;
    }
    const std::string acting = ActingAccount();
    if (!acting.empty() && !MayChange(acting, *at.parent)) {
        return false;
    }
    NewChild(*at.parent, where.parts.back(), kAttrDirectory);
    return true;
}

bool FakeWindows::DeleteFile(const std::string& path) {
    Resolved where;
    if (!Resolve(path, where) || where.device) {
        return false;
    }
    Located at = Locate(where);
    // The shared_ptr in at keeps the node alive after its folder drops it, which the Release call
    // below depends on. A Locate error shows up as a null node.
    const std::shared_ptr<Node>& node = at.node;
    if (!node || node->IsFolder() || (node->attributes & kAttrReadOnly) != 0 || node->heldOpen ||
        node->inUse || node->handles > 0) {
        return false;
    }
    at.parent->Remove(node.get());
    Release(*node, *VolumeOf(node->drive));
    return true;
}

uint32_t FakeWindows::MoveFile(const std::string& from, const std::string& to, bool replace) {
    return MoveNode(from, to, replace, 0);
}

uint32_t FakeWindows::MoveNode(const std::string& from, const std::string& to, bool replace,
                               int ownHandles) {
    // All refusals come before the first change to the tree, so a failed move leaves everything as
    // it was. The order of the checks decides which error a caller gets when several apply.
    Resolved source;
    Resolved target;
    if (!Resolve(from, source) || !Resolve(to, target)) {
        return kErrorInvalidName;
    }
    if (source.device || target.device) {
        return kErrorAccessDenied;
    }
    Located moved = Locate(source);
    if (moved.error != 0) {
        return moved.error;
    }
    if (!moved.node) {
        return kErrorFileNotFound;
    }
    if (!moved.parent) {
        return kErrorAccessDenied; // a root
    }
    std::shared_ptr<Node> node = moved.node;
    // Moving needs the right to delete the source, which an open without sharing withholds
    // from everyone but the opener.
    if (node->heldOpen || node->handles > ownHandles || node->folderHolds > 0 || node->discarded) {
        return kErrorSharingViolation;
    }
    Located into = Locate(target);
    if (into.error != 0) {
        return into.error;
    }
    if (!into.parent) {
        return kErrorAccessDenied;
    }
    if (into.parent->drive != node->drive) {
        return kErrorNotSameDevice;
    }
    std::shared_ptr<Node> existing = into.node;
    // Finding the node itself means a rename that changes at most the case, such as "a.txt" to
    // "A.txt"; that is no collision and needs no replace.
    if (existing && existing != node) {
        if (!replace) {
            return kErrorAlreadyExists;
        }
        // An open or running target, a read-only one or a folder is never replaced.
        if (existing->IsFolder() || node->IsFolder() ||
            (existing->attributes & kAttrReadOnly) != 0 || existing->heldOpen || existing->inUse ||
            existing->handles > 0) {
            return kErrorAccessDenied;
        }
        into.parent->Remove(existing.get());
        Release(*existing, *VolumeOf(existing->drive));
    }
    // The local shared_ptr keeps the node alive between the two folders. Only name and parent
    // change, so owner, own entries and inherited list travel along, as in a Windows move within
    // one volume.
    moved.parent->Remove(node.get());
    node->name = target.parts.back();
    node->parent = into.parent.get();
    into.parent->children.push_back(node);
    return 0;
}

bool FakeWindows::FileVersion(const std::string& path, uint64_t& version) {
    std::shared_ptr<Node> node = FindPath(path);
    if (!node || node->IsFolder()) {
        return false;
    }
    std::optional<uint64_t> found = VersionOf(*node);
    if (found) {
        version = *found;
    }
    return found.has_value();
}

std::unique_ptr<PlatformFile> FakeWindows::OpenFile(const std::string& path, FileAccess access,
                                                    uint32_t& error) {
    // Hooks run before the path is looked up, so whatever a hook changes in the scene decides the
    // outcome of this open. error is written only on failure; the returned pointer tells success.
    RunHooks("OpenFile");
    Resolved where;
    if (!Resolve(path, where) || where.parts.empty()) {
        error = kErrorInvalidName;
        return nullptr;
    }
    if (where.device) {
        return std::make_unique<DeviceFile>();
    }
    Located at = Locate(where);
    if (at.error != 0) {
        error = at.error;
        return nullptr;
    }
    std::shared_ptr<Node> node = at.node;
    // A name whose entry is on its way out opens for nobody until its last handle closes.
    if (node && node->discarded) {
        error = kErrorAccessDenied;
        return nullptr;
    }
    if (access == FileAccess::CreateNew) {
        if (node) {
            error = kErrorFileExists;
            return nullptr;
        }
        // Locate rejects a trailing separator only for an existing file; a new file name with one
        // has to be refused here.
        if (where.trailingSeparator) {
            error = kErrorInvalidName;
            return nullptr;
        }
        // A file created with normal attributes gets the archive bit and nothing else.
        return std::make_unique<FakeFile>(*this,
                                          NewChild(*at.parent, where.parts.back(), kAttrArchive),
                                          FullPath(path), true, true);
    }
    if (!node) {
        error = kErrorFileNotFound;
        return nullptr;
    }
    if (access == FileAccess::ExistingEntry) {
        // The entry itself, a link or a folder included; deleting needs it writable.
        if (node->heldOpen || node->handles > 0 || node->folderHolds > 0 || node->inUse) {
            error = kErrorSharingViolation;
            return nullptr;
        }
        if ((node->attributes & kAttrReadOnly) != 0) {
            error = kErrorAccessDenied;
            return nullptr;
        }
        return std::make_unique<FakeFile>(*this, node, FullPath(path), false, true);
    }
    // The entry itself: a link is not followed, and a folder does not open as a file.
    if (node->IsLink()) {
        error = kErrorCantAccessFile;
        return nullptr;
    }
    if (node->IsFolder()) {
        error = kErrorAccessDenied;
        return nullptr;
    }
    // Others may be reading it too, but nobody may hold it for anything else.
    if (node->heldOpen || node->handles > node->sharedReads) {
        error = kErrorSharingViolation;
        return nullptr;
    }
    return std::make_unique<FakeFile>(*this, node, FullPath(path), false, false, true);
}

} // namespace vorkal
