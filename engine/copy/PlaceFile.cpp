#include "engine/copy/PlaceFile.h"

#include "engine/copy/CopyFileStream.h"
#include "engine/core/InstallError.h"
#include "engine/core/Paths.h"

namespace vorkal {

namespace {

// Copies source to the temporary name. What a killed run left there is removed only when the
// create finds it in the way, and the copy is tried once more: a run of many small files pays
// no extra lookup per file for a leftover that is almost never there.
std::unique_ptr<PlatformFile> CopyToTemporary(Platform& platform, const std::string& source,
                                              const std::string& temporary,
                                              const ListedFile* expected,
                                              const std::function<void()>& afterBlock) {
    try {
        return CopyFileStream(platform, source, temporary, expected, afterBlock);
    } catch (const InstallError& error) {
        const bool leftoverRemoved = error.Kind() == ErrorKind::CannotCreate &&
                                     error.Subject() == platform.FullPath(temporary) &&
                                     RemoveLeftover(platform, temporary);
        if (!leftoverRemoved) {
            throw;
        }
    }
    return CopyFileStream(platform, source, temporary, expected, afterBlock);
}

} // namespace

void ShippedNames::Add(const std::string& path) {
    keys_.insert(NameKey(path));
}

bool ShippedNames::Contains(const std::string& path) const {
    return !keys_.empty() && keys_.count(NameKey(path)) != 0;
}

std::string TemporaryNameOf(const std::string& target) {
    return target + ".~vk";
}

// A medium may well hold a file named like another's temporary name (a.txt.~vk beside a.txt),
// and that file is installed.
std::string TemporaryNameFor(const std::string& target, const ShippedNames& shipped) {
    std::string temporary = TemporaryNameOf(target);
    while (shipped.Contains(temporary)) {
        temporary += '~';
    }
    return temporary;
}

bool RemoveLeftover(Platform& platform, const std::string& temporary) {
    uint32_t error = 0;
    const std::unique_ptr<PlatformFile> leftover =
        platform.OpenFile(temporary, FileAccess::ExistingEntry, error);
    return leftover && leftover->IsPlainFile() && leftover->Discard() == 0;
}

std::unique_ptr<PlatformFile> CopyBesideTarget(Platform& platform, const std::string& source,
                                               const std::string& target,
                                               const ShippedNames& shipped,
                                               const ListedFile* expected,
                                               const std::function<void()>& afterBlock) {
    const std::string temporary = TemporaryNameFor(target, shipped);
    try {
        // A failed copy has discarded its own file; a temporary name it could not create is
        // someone else's and stays.
        return CopyToTemporary(platform, source, temporary, expected, afterBlock);
    } catch (const InstallError& error) {
        if (error.Subject() == platform.FullPath(temporary)) {
            throw error.ForSubject(platform.FullPath(target));
        }
        throw;
    }
}

bool MoveIntoPlace(Platform& platform, std::unique_ptr<PlatformFile> copy,
                   const std::string& target, bool replace) {
    const uint32_t renamed = copy->Rename(target, replace);
    if (renamed == 0) {
        return true;
    }
    copy->Discard();
    copy.reset();
    if (replace || platform.FileExists(target)) {
        return false;
    }
    throw InstallError(ErrorKind::CannotCreate, platform.FullPath(target),
                       platform.SystemMessage(renamed), renamed);
}

bool PlaceFile(Platform& platform, const std::string& source, const std::string& target,
               bool replace, const ShippedNames& shipped, const ListedFile* expected,
               const std::function<void()>& afterBlock) {
    return MoveIntoPlace(platform,
                         CopyBesideTarget(platform, source, target, shipped, expected, afterBlock),
                         target, replace);
}

} // namespace vorkal
