// What unattended starts use: the log file, appended to in the fake's file system and handed
// over to the copy started for rights, and the one installation at a time, held in the named
// objects of the machine's processes.
#include "tests/fake/FakeNodes.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {

namespace {

// Where the product's lock lives: in its private namespace, which only the administrators and
// SYSTEM can make, or, where the system has none, under a global name with an access list.
const char* const kPrivateLock = "private\\vorkalindexsetuprun";
const char* const kGlobalLock = "global\\vorkalindexsetuprun";

class FakeAppendFile : public AppendFile {
  public:
    FakeAppendFile(FakeWindows& windows, std::shared_ptr<FakeWindows::Node> node)
        : windows_(windows), node_(std::move(node)) {}
    FakeAppendFile(const FakeAppendFile&) = delete;
    FakeAppendFile& operator=(const FakeAppendFile&) = delete;
    ~FakeAppendFile() override {
        if (!handed_.empty()) {
            windows_.CloseHandedFile(handed_);
        }
    }
    bool Append(const std::string& bytes) override {
        node_->data += bytes;
        node_->size = static_cast<int64_t>(node_->data.size());
        return true;
    }
    std::string HandOver() override {
        if (handed_.empty()) {
            handed_ = windows_.HandOverFile(node_);
        }
        return handed_;
    }

  private:
    FakeWindows& windows_;
    std::shared_ptr<FakeWindows::Node> node_;
    std::string handed_;
};

bool IsAdministrator(const std::string& account) {
    return account == "Administrators" || account == "SYSTEM";
}

} // namespace

std::unique_ptr<AppendFile> FakeWindows::OpenAppendFile(const std::string& path, LinkRule links,
                                                        uint32_t& error) {
    Resolved where;
    if (!Resolve(path, where) || where.parts.empty() || where.device || where.trailingSeparator) {
        error = kErrorInvalidName;
        return nullptr;
    }
    if (links == LinkRule::EveryPart) {
        // Each folder on the way is opened as itself; one that is a link is refused.
        Volume* volume = Usable(where.drive);
        if (volume == nullptr) {
            error = kErrorPathNotFound;
            return nullptr;
        }
        std::shared_ptr<Node> folder = volume->root;
        for (size_t i = 0; i + 1 < where.parts.size(); ++i) {
            folder = folder->Child(where.parts[i]);
            if (!folder || !folder->IsFolder()) {
                error = kErrorPathNotFound;
                return nullptr;
            }
            if (folder->IsLink()) {
                error = kErrorAccessDenied;
                return nullptr;
            }
        }
    }
    Located at = Locate(where);
    if (at.error != 0) {
        error = at.error;
        return nullptr;
    }
    std::shared_ptr<Node> node = at.node;
    if (!node) {
        node = NewChild(*at.parent, where.parts.back(), kAttrArchive);
    } else if (node->IsFolder() || node->IsLink() || (node->attributes & kAttrReadOnly) != 0) {
        error = kErrorAccessDenied;
        return nullptr;
    } else if (node->heldOpen) {
        error = kErrorSharingViolation;
        return nullptr;
    }
    error = 0;
    return std::make_unique<FakeAppendFile>(*this, node);
}

std::string FakeWindows::HandOverFile(const std::shared_ptr<Node>& node) {
    const std::string handed = std::to_string(nextHanded_);
    nextHanded_ += 4;
    handed_[handed] = {process_, node};
    return handed;
}

void FakeWindows::CloseHandedFile(const std::string& handed) {
    handed_.erase(handed);
}

// Only the process that started this one for rights is asked, and only for a file it has open.
std::unique_ptr<AppendFile> FakeWindows::TakeAppendFile(const std::string& handed,
                                                        uint32_t& error) {
    const auto it = handed_.find(handed);
    if (parentProcess_ == 0 || it == handed_.end() || it->second.process != parentProcess_) {
        error = kErrorInvalidHandle;
        return nullptr;
    }
    error = 0;
    return std::make_unique<FakeAppendFile>(*this, it->second.node);
}

void FakeWindows::AddNamedObject(const std::string& name, const std::string& type,
                                 const std::string& account) {
    const std::string key = FakeLower(name);
    if (key.compare(0, 8, "private\\") == 0 && (!privateNamespaces_ || !IsAdministrator(account))) {
        throw std::logic_error("fake: Windows lets no " + account + " into " + name);
    }
    namedObjects_[key] = {type, account, kAnotherProcess};
}

void FakeWindows::SetSingleRunTaken(bool taken) {
    singleRunHolder_ = taken ? kAnotherProcess : 0;
    if (!taken) {
        for (auto it = namedObjects_.begin(); it != namedObjects_.end();) {
            it = it->second.process != kAnotherProcess ? namedObjects_.erase(it) : std::next(it);
        }
    }
}

SingleRun FakeWindows::ClaimSingleRun() {
    const std::string name = privateNamespaces_ ? kPrivateLock : kGlobalLock;
    if (singleRunHolder_ != 0) {
        return SingleRun::Taken;
    }
    const auto it = namedObjects_.find(name);
    if (it == namedObjects_.end()) {
        namedObjects_[name] = {"mutex", "Administrators", process_};
        singleRunHolder_ = process_;
        return SingleRun::Claimed;
    }
    // A mutex the administrators made is another installation's; anything else under the name
    // was put there to stand in the way.
    return it->second.type == "mutex" && IsAdministrator(it->second.account) ? SingleRun::Taken
                                                                             : SingleRun::Failed;
}

} // namespace vorkal
