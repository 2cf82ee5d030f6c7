// What unattended starts use: the log file, appended to in the fake's file system, and the
// one installation at a time, held by this process or by another.
#include "tests/fake/FakeNodes.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {

namespace {

class FakeAppendFile : public AppendFile {
  public:
    explicit FakeAppendFile(std::shared_ptr<FakeWindows::Node> node) : node_(std::move(node)) {}
    bool Append(const std::string& bytes) override {
        node_->data += bytes;
        node_->size = static_cast<int64_t>(node_->data.size());
        return true;
    }

  private:
    std::shared_ptr<FakeWindows::Node> node_;
};

} // namespace

std::unique_ptr<AppendFile> FakeWindows::OpenAppendFile(const std::string& path, uint32_t& error) {
    Resolved where;
    if (!Resolve(path, where) || where.parts.empty() || where.device || where.trailingSeparator) {
        error = kErrorInvalidName;
        return nullptr;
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
    return std::make_unique<FakeAppendFile>(node);
}

bool FakeWindows::ClaimSingleRun() {
    if (singleRunTaken_) {
        return false;
    }
    singleRunTaken_ = true;
    return true;
}

} // namespace vorkal
