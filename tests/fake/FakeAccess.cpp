// Owners, access lists and held folders: what the product's folders are protected with, and what
// an installation running with administrator rights may trust.
#include "tests/fake/FakeNodes.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {

namespace {

// The access mask of a right as the scene writes it after the colon.
uint32_t MaskOf(const std::string& right) {
    // The match is exact, including case.
    static const std::pair<const char*, uint32_t> kRights[] = {
        {"full", 0x1F01FF},
        {"modify", 0x1301BF},
        {"write", 0x120116},
        {"read", 0x120089},
        {"read-execute", 0x1200A9},
        {"create-folders", 0x4},
        {"delete", kRightDelete},
        {"delete-child", kRightDeleteChild},
        {"write-dac", kRightWriteDac},
        {"write-owner", kRightWriteOwner},
    };
    for (const auto& known : kRights) {
        if (right == known.first) {
            return known.second;
        }
    }
    // A misspelt right in a scene stops the test here; returning 0 would quietly turn the entry
    // into one that grants nothing.
    throw std::logic_error("fake: no such right " + right);
}

// Rights that let an account change an entry: its bytes, its entries, its attributes, its name,
// its list or its owner.
bool Changes(const std::string& right) {
    // One shared bit is enough. "create-folders" is 0x4, which the mask contains, so it counts as
    // a change; "read" (0x120089) and "read-execute" (0x1200A9) share no bit with it.
    return (MaskOf(right) & 0xD0156) != 0;
}

// The account an entry names and the right it grants.
std::pair<std::string, std::string> Split(const std::string& entry) {
    // The last colon divides the entry. Without a colon, npos + 1 wraps to 0 and the whole text
    // comes back as the right too, which MaskOf then rejects unless it is the name of a right.
    const size_t colon = entry.rfind(':');
    return {entry.substr(0, colon), entry.substr(colon + 1)};
}

// A held folder is tied to its node and not to a path, so its answers stay about the same entry
// after a rename. The shared pointer keeps the node alive, but the FakeWindows is held by
// reference and must outlive this object.
class FakeFolder : public PlatformFolder {
  public:
    FakeFolder(FakeWindows& windows, std::shared_ptr<FakeWindows::Node> node)
        : windows_(windows), node_(std::move(node)) {
        // The count goes up here and down in the destructor. Copying is deleted because a copy
        // would lower it a second time.
        ++node_->folderHolds;
    }
    FakeFolder(const FakeFolder&) = delete;
    FakeFolder& operator=(const FakeFolder&) = delete;
    ~FakeFolder() override { --node_->folderHolds; }

    // A link may also count as a folder, so both conditions are needed to tell a real folder from
    // a junction.
    bool IsPlainFolder() override { return node_->IsFolder() && !node_->IsLink(); }
    uint32_t QueryTrust(Trust& trust) override { return windows_.TrustOfNode(*node_, trust); }
    uint32_t Protect() override {
        // This refusal depends on how the folder was opened and comes before anything ProtectNode
        // could report about the node itself.
        if (!protectable_) {
            return kErrorAccessDenied; // opened without the rights to rewrite its list
        }
        return windows_.ProtectNode(*node_);
    }
    uint32_t QueryForeignRights(uint32_t& rights) override {
        return windows_.ForeignRightsOf(*node_, rights);
    }
    std::unique_ptr<PlatformFolder> OpenFolder(const std::string& name, FolderOpen how,
                                               uint32_t& error) override {
        return windows_.OpenChildFolder(node_, name, how, error);
    }
    // Called right after construction by the functions that open drive roots and children;
    // HoldFolder keeps the default of true.
    void SetProtectable(bool protectable) { protectable_ = protectable; }

  private:
    FakeWindows& windows_;
    std::shared_ptr<FakeWindows::Node> node_;
    bool protectable_ = true;
};

} // namespace

// Queues an action for the next call of that name. Two actions for "HoldFolder" run one each, in
// the order added, before the first and the second such call.
void FakeWindows::BeforeCall(const std::string& call, std::function<void()> action) {
    hooks_.emplace_back(call, std::move(action));
}

void FakeWindows::RunHooks(const std::string& call) {
    for (auto it = hooks_.begin(); it != hooks_.end(); ++it) {
        if (it->first == call) {
            // The action is moved out and erased before it runs, because it may itself add or
            // trigger hooks and so change the vector. For the same reason the loop ends right
            // after it, as the iterator is no longer valid.
            std::function<void()> action = std::move(it->second);
            hooks_.erase(it);
            action();
            return;
        }
    }
}

// Names are compared exactly. The account the installation runs under counts as trusted along with
// the three fixed ones.
bool FakeWindows::TrustedAccount(const std::string& account) const {
    return account == "Administrators" || account == "SYSTEM" || account == "TrustedInstaller" ||
           account == runningAccount_;
}

bool FakeWindows::MayChange(const std::string& account, const Node& node) const {
    if (node.owner == account) {
        return true; // an owner may always rewrite the list
    }
    // No list at all is treated like an empty one, so only the owner may change such an entry.
    for (const std::string& entry :
         FakeEffectiveEntries(node).value_or(std::vector<std::string>{})) {
        const size_t colon = entry.rfind(':');
        const std::string who = entry.substr(0, colon);
        // Every account is taken to be a member of Users, Authenticated Users and Everyone, so a
        // right granted to one of these is enough.
        if ((who == account || who == "Users" || who == "Authenticated Users" ||
             who == "Everyone") &&
            Changes(entry.substr(colon + 1))) {
            return true;
        }
    }
    return false;
}

// Moves an entry as a given account would: it needs the right to change both the entry and the
// folder that receives it, before the ordinary MoveFile does the work.
uint32_t FakeWindows::MoveAs(const std::string& account, const std::string& from,
                             const std::string& to) {
    const std::shared_ptr<Node> node = FindPath(from);
    Resolved target;
    if (!node || !Resolve(to, target) || target.parts.empty()) {
        return kErrorFileNotFound;
    }
    // Dropping the last part leaves the receiving folder: for C:\A\B that is C:\A. A drive root
    // has no part to drop and was turned away above.
    target.parts.pop_back();
    const std::shared_ptr<Node> into = Follow(Find(target));
    // A receiving folder that doesn't exist is also reported as access denied.
    if (!into || !MayChange(account, *node) || !MayChange(account, *into)) {
        return kErrorAccessDenied;
    }
    return MoveFile(from, to, false);
}

uint32_t FakeWindows::LinkAs(const std::string& account, const std::string& path,
                             const std::string& target) {
    Resolved where;
    Resolved to;
    if (!Resolve(path, where) || where.parts.empty() || !Resolve(target, to)) {
        return kErrorInvalidName;
    }
    // An empty folder its owner may change becomes a link in place, as a junction is made.
    if (const std::shared_ptr<Node> existing = FindPath(path)) {
        // Only an empty real folder can be turned into a link; a file, a link or a folder with
        // content is reported as already existing.
        if (!existing->IsFolder() || existing->IsLink() || !existing->children.empty()) {
            return kErrorAlreadyExists;
        }
        if (!MayChange(account, *existing)) {
            return kErrorAccessDenied;
        }
        // The node stays the same object, so a FakeFolder already holding it sees the change:
        // IsPlainFolder turns false and opening a child through it fails.
        existing->attributes |= kAttrReparsePoint;
        existing->linkTarget = Join(to);
        return 0;
    }
    where.parts.pop_back();
    const std::shared_ptr<Node> folder = Follow(Find(where));
    if (!folder) {
        return kErrorPathNotFound;
    }
    // A new link needs the right to change the folder it goes into; the target's rights play no
    // part.
    if (!MayChange(account, *folder)) {
        return kErrorAccessDenied;
    }
    AddLink(path, target);
    SetOwner(path, account);
    return 0;
}

uint32_t FakeWindows::TrustOfNode(const Node& node, Trust& trust) const {
    // Without access lists there is nothing to judge, and trust keeps whatever value the caller
    // gave it. It is meaningful only when 0 is returned.
    if (!VolumeOf(node.drive)->format.accessLists) {
        return kErrorNotSupported;
    }
    // The owner is judged before the list, since a foreign owner could rewrite the list whatever
    // it says now.
    if (!TrustedAccount(node.owner)) {
        trust = Trust::ForeignOwner;
        return 0;
    }
    trust = Trust::Trusted;
    for (const std::string& entry :
         FakeEffectiveEntries(node).value_or(std::vector<std::string>{})) {
        const size_t colon = entry.rfind(':');
        // "Users:read" leaves the verdict at Trusted, while "Users:create-folders" already makes
        // it ForeignWriter.
        if (!TrustedAccount(entry.substr(0, colon)) && Changes(entry.substr(colon + 1))) {
            trust = Trust::ForeignWriter;
        }
    }
    return 0;
}

uint32_t FakeWindows::ProtectNode(Node& node) {
    // An error set for this node takes precedence over the check of the volume and leaves owner
    // and list untouched.
    if (node.protectError != 0) {
        return node.protectError;
    }
    if (!VolumeOf(node.drive)->format.accessLists) {
        return kErrorNotSupported;
    }
    node.owner = "Administrators";
    node.ownEntries = FakeProductEntries();
    node.protectedList = true;
    node.inherited.reset();
    // Comes last so that the new list is what gets passed on. The functions that create a folder
    // skip this, as a new folder has nothing below it.
    FakePropagate(node);
    return 0;
}

void FakeWindows::RemoveNode(Node& node) {
    // A node without a parent is left alone, which covers a second removal of the same node.
    if (node.parent != nullptr) {
        Node* parent = node.parent;
        node.parent = nullptr;
        // Release needs the node intact, so it comes before the parent lets go of it: Remove may
        // drop the last reference and end the node's life.
        Release(node, *VolumeOf(node.drive));
        parent->Remove(&node);
    }
}

uint32_t FakeWindows::CreateProtectedDirectory(const std::string& path) {
    // The hook runs before the path is looked up, so a folder it plants at that path is found by
    // this same call, which then answers kErrorAlreadyExists.
    RunHooks("CreateProtectedDirectory");
    Resolved where;
    if (!Resolve(path, where) || where.device || where.parts.empty()) {
        return kErrorInvalidName;
    }
    Located at = Locate(where);
    if (at.error != 0) {
        return at.error;
    }
    if (at.node) {
        return kErrorAlreadyExists;
    }
    std::shared_ptr<Node> folder = NewChild(*at.parent, where.parts.back(), kAttrDirectory);
    // On a volume without access lists the folder is still created and 0 returned, whereas
    // ProtectNode reports kErrorNotSupported there.
    if (VolumeOf(folder->drive)->format.accessLists) {
        folder->owner = "Administrators";
        folder->ownEntries = FakeProductEntries();
        folder->protectedList = true;
        folder->inherited.reset();
    }
    return 0;
}

std::unique_ptr<PlatformFolder> FakeWindows::HoldFolder(const std::string& path, uint32_t& error) {
    RunHooks("HoldFolder");
    Resolved where;
    if (!Resolve(path, where) || where.device) {
        error = kErrorInvalidName;
        return nullptr;
    }
    Located at = Locate(where);
    if (at.error != 0 || !at.node) {
        // Locate can succeed without finding the entry itself, so a missing one needs its own
        // error code here.
        error = at.error != 0 ? at.error : kErrorFileNotFound;
        return nullptr;
    }
    // Holding shares reading and writing but not deleting, so anyone who already has the
    // right to delete it stands in the way.
    if (at.node->heldOpen || at.node->handles > 0) {
        error = kErrorSharingViolation;
        return nullptr;
    }
    error = 0;
    // The kind of entry isn't checked, so a file can be held too; the caller learns the difference
    // from IsPlainFolder.
    return std::make_unique<FakeFolder>(*this, at.node);
}

// Looks the path up anew at each call, so what it judges may be another entry than the one seen
// before. A held folder answers for its own node instead.
uint32_t FakeWindows::QueryTrust(const std::string& path, Trust& trust) {
    RunHooks("QueryTrust");
    Resolved where;
    if (!Resolve(path, where) || where.device) {
        return kErrorInvalidName;
    }
    Located at = Locate(where);
    if (at.error != 0) {
        return at.error;
    }
    if (!at.node) {
        return kErrorFileNotFound;
    }
    return TrustOfNode(*at.node, trust);
}

uint32_t FakeWindows::ForeignRightsOf(const Node& node, uint32_t& rights) const {
    if (!VolumeOf(node.drive)->format.accessLists) {
        return kErrorNotSupported;
    }
    // An owner may always rewrite the list and so give itself anything.
    if (!TrustedAccount(node.owner)) {
        // A foreign owner is reported with full rights even if the list grants it nothing.
        rights = MaskOf("full");
        return 0;
    }
    rights = 0;
    for (const std::string& entry :
         FakeEffectiveEntries(node).value_or(std::vector<std::string>{})) {
        const auto [account, right] = Split(entry);
        if (!TrustedAccount(account)) {
            // The rights of all foreign entries are joined: "Users:read" (0x120089) with
            // "Users:create-folders" (0x4) gives 0x12008D.
            rights |= MaskOf(right);
        }
    }
    return 0;
}

std::unique_ptr<PlatformFolder> FakeWindows::HoldDriveRoot(const std::string& root,
                                                           uint32_t& error) {
    RunHooks("HoldDriveRoot");
    Resolved where;
    // Only a bare root is accepted; a path with any folder in it is an invalid name here.
    if (!Resolve(root, where) || where.device || !where.parts.empty()) {
        error = kErrorInvalidName;
        return nullptr;
    }
    Located at = Locate(where);
    if (at.error != 0) {
        error = at.error;
        return nullptr;
    }
    error = 0;
    auto folder = std::make_unique<FakeFolder>(*this, at.node);
    // Roots are held for looking and for opening children, so Protect on one answers
    // kErrorAccessDenied.
    folder->SetProtectable(false);
    return folder;
}

std::unique_ptr<PlatformFolder> FakeWindows::OpenChildFolder(const std::shared_ptr<Node>& folder,
                                                             const std::string& name,
                                                             FolderOpen how, uint32_t& error) {
    RunHooks("OpenFolder");
    // The name must be one plain component. Windows path handling drops trailing dots and spaces,
    // so "Data." could otherwise reach the folder "Data" under a name that looks different.
    if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos ||
        name.back() == '.' || name.back() == ' ' ||
        name.find_first_of("<>:\"/|?*") != std::string::npos) {
        error = kErrorInvalidName;
        return nullptr;
    }
    // Checked at each opening, because the drive may have stopped being ready since the parent was
    // held.
    if (!VolumeOf(folder->drive)->ready) {
        error = kErrorNotReady;
        return nullptr;
    }
    // Looked up in the held entry itself: a link there leads nowhere.
    if (!folder->IsFolder() || folder->IsLink()) {
        error = kErrorDirectory;
        return nullptr;
    }
    std::shared_ptr<Node> child = folder->Child(name);
    if (how == FolderOpen::CreateProtected) {
        // Any entry of that name, be it a folder, a file or a link, makes creation fail, so the
        // caller never takes over something that was already there.
        if (child) {
            error = kErrorAlreadyExists;
            return nullptr;
        }
        child = NewChild(*folder, name, kAttrDirectory);
        // Owner and list are set before the folder is handed out, so the caller never holds it
        // with inherited entries.
        if (VolumeOf(child->drive)->format.accessLists) {
            child->owner = "Administrators";
            child->ownEntries = FakeProductEntries();
            child->protectedList = true;
            child->inherited.reset();
        }
    } else if (!child) {
        error = kErrorFileNotFound;
        return nullptr;
    } else if (!child->IsFolder()) {
        error = kErrorDirectory;
        return nullptr;
    } else if (child->heldOpen || child->handles > 0 || child->discarded) {
        error = kErrorSharingViolation;
        return nullptr;
    }
    error = 0;
    // The child is held as found: if it is a link it isn't followed, and IsPlainFolder is what
    // reveals it.
    auto held = std::make_unique<FakeFolder>(*this, child);
    // A folder opened as Existing can be examined but not protected; the other ways of opening
    // allow both.
    held->SetProtectable(how != FolderOpen::Existing);
    return held;
}

uint32_t FakeWindows::LinkCount(const std::string& path, uint32_t& links) {
    RunHooks("LinkCount");
    Resolved where;
    if (!Resolve(path, where) || where.device) {
        return kErrorInvalidName;
    }
    Located at = Locate(where);
    if (at.error != 0) {
        return at.error;
    }
    if (!at.node) {
        return kErrorFileNotFound;
    }
    // Written only on success; on an error the caller's value stays as it was.
    links = at.node->links;
    return 0;
}

// Changes the reported number only. No second name for the file appears in the tree.
void FakeWindows::SetLinkCount(const std::string& path, uint32_t links) {
    Required(FindPath(path), path)->links = links;
}

} // namespace vorkal
