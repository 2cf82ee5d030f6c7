// Puts a file in place so that its name never stands for anything but a whole copy: the bytes
// go to a temporary name beside the target, which then takes the target's name in one move.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/core/Platform.h"
#include "engine/medium/MediumList.h"

namespace vorkal {

// The paths a step installs, so that none of them is ever taken for a temporary name, nor
// removed as a killed run's leftover.
class ShippedNames {
  public:
    void Add(const std::string& path);
    bool Contains(const std::string& path) const;

  private:
    std::unordered_set<std::string> keys_;
};

// The name a copy is first tried under before it takes the target's name. It is fixed for each
// target, so the next run finds and removes what a killed run left.
std::string TemporaryNameOf(const std::string& target);

// The first temporary name for the target that is none of the shipped paths.
std::string TemporaryNameFor(const std::string& target, const ShippedNames& shipped);

// Removes what a killed run left under a temporary name: the entry is opened without following
// a link, and discarded through that handle only when it is a plain file. True when it went.
bool RemoveLeftover(Platform& platform, const std::string& temporary);

// The two halves of PlaceFile, for a caller that copies on one thread and moves into place on
// another. The copy under the temporary name, still open, or InstallError naming the target.
std::unique_ptr<PlatformFile> CopyBesideTarget(Platform& platform, const std::string& source,
                                               const std::string& target,
                                               const ShippedNames& shipped,
                                               const ListedFile* expected = nullptr,
                                               const std::function<void()>& afterBlock = {});
// Gives the copy the target's name, or discards it, as PlaceFile says.
bool MoveIntoPlace(Platform& platform, std::unique_ptr<PlatformFile> copy,
                   const std::string& target, bool replace);

// Copies source to target through a temporary name that none of the shipped paths has. Without
// replace, an existing target is kept and false returned; with replace, a target that cannot be
// replaced (in use) is kept and false returned. Copy errors name the target, not the temporary
// file, which never stays. With expected, the target takes its name only when the bytes copied
// are those the release list gives (see CopyFileStream). afterBlock runs after each block.
bool PlaceFile(Platform& platform, const std::string& source, const std::string& target,
               bool replace, const ShippedNames& shipped, const ListedFile* expected = nullptr,
               const std::function<void()>& afterBlock = {});

} // namespace vorkal
