// The fake's file system entries and volumes, and the helpers its sections share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/fake/FakeWindows.h"

namespace vorkal {

// Windows folds case for comparison: here the ASCII letters and the letters of the Latin-1,
// Latin Extended-A, Greek and Cyrillic alphabets; the bytes of other characters pass through
// unchanged.
std::string FakeLower(std::string text);
bool FakeSameName(const std::string& a, const std::string& b);
char FakeUpperDrive(char c);

// The bytes of a large file follow a pattern instead of being stored.
void FillPattern(int64_t offset, uint8_t* out, size_t count);
bool MatchesPattern(int64_t offset, const uint8_t* bytes, size_t count);

template <typename Found> Found Required(Found found, const std::string& what) {
    if (!found) {
        throw std::logic_error("fake: nothing at " + what);
    }
    return found;
}

struct FakeWindows::Node {
    std::string name;
    uint32_t attributes = 0;
    char drive = 0; // the volume holding the entry
    std::vector<std::shared_ptr<Node>> children;
    Node* parent = nullptr; // the folder holding it; none for a volume's root
    std::string linkTarget; // a link's full target path
    std::string data;
    int64_t size = 0;
    bool synthetic = false;     // the content is the pattern, not stored
    bool patternBroken = false; // a synthetic file received bytes off the pattern
    bool exactName = true;
    uint32_t links = 1; // the names that lead to it, the others out of the scene
    bool heldOpen = false;
    bool inUse = false;
    int64_t readLimit = -1;
    int handles = 0;
    int sharedReads = 0; // of the handles, those that read and let others read too
    size_t listFailAfter = 0;
    uint32_t listError = 0;
    uint32_t sizeError = 0;
    uint32_t protectError = 0;
    int folderHolds = 0;    // HoldFolder handles, which share no right to delete
    bool discarded = false; // goes when its last handle closes
    // Its access list: owner and own entries stay through every change above; inherited
    // entries come from the folder above, unless the list is protected. No inherited list at
    // all where the scene never gave the folders above one.
    std::string owner = "Administrators";
    std::vector<std::string> ownEntries;
    std::optional<std::vector<std::string>> inherited;
    bool protectedList = false;

    bool IsFolder() const { return (attributes & kAttrDirectory) != 0; }
    bool IsLink() const { return !linkTarget.empty(); }
    std::shared_ptr<Node> Child(const std::string& childName) const {
        for (const auto& child : children) {
            if (FakeSameName(child->name, childName)) {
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

// The product's protected list, as CreateProtectedDirectory and PlatformFolder::Protect give it.
std::vector<std::string> FakeProductEntries();
// The entries that apply to the entry, its own and those inherited; none where it has no list.
std::optional<std::vector<std::string>> FakeEffectiveEntries(const FakeWindows::Node& node);
// Windows pushes a folder's list down to everything below that does not keep its own (a
// protected list); owners and own entries stay; links are not followed.
void FakePropagate(FakeWindows::Node& folder);

struct FakeWindows::Volume {
    int64_t total = 0;
    int64_t free = 0;
    FakeDriveFormat format;
    int64_t writeBudget = -1; // bytes still writable before the disk counts as full
    int64_t readBudget = -1;  // bytes still readable before the medium goes away
    bool ready = true;
    std::shared_ptr<Node> root;

    // The space a file of that size takes: whole allocation units.
    int64_t Allocated(int64_t size) const {
        return (size + format.clusterSize - 1) / format.clusterSize * format.clusterSize;
    }
};

} // namespace vorkal
