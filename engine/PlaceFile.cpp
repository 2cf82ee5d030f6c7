#include "engine/PlaceFile.h"

#include "engine/CopyFileStream.h"
#include "engine/InstallError.h"

namespace vorkal {

namespace {

// Copies source to the temporary name. What a killed run left there is removed only when the
// create finds it in the way, and the copy is tried once more: a run of many small files pays
// no extra lookup per file for a leftover that is almost never there. Only administrators write
// the folders a run places files in, so the leftover is nobody else's file.
std::unique_ptr<PlatformFile> CopyToTemporary(Platform& platform, const std::string& source,
                                              const std::string& temporary,
                                              const std::function<void()>& afterBlock) {
    try {
        return CopyFileStream(platform, source, temporary, afterBlock);
    } catch (const InstallError& error) {
        const bool leftoverRemoved = error.Kind() == ErrorKind::CannotCreate &&
                                     error.Subject() == platform.FullPath(temporary) &&
                                     platform.DeleteFile(temporary);
        if (!leftoverRemoved) {
            throw;
        }
    }
    return CopyFileStream(platform, source, temporary, afterBlock);
}

} // namespace

std::string TemporaryNameOf(const std::string& target) {
    return target + ".~vk";
}

bool PlaceFile(Platform& platform, const std::string& source, const std::string& target,
               bool replace, const std::function<void()>& afterBlock) {
    const std::string temporary = TemporaryNameOf(target);
    std::unique_ptr<PlatformFile> copy;
    try {
        copy = CopyToTemporary(platform, source, temporary, afterBlock);
    } catch (const InstallError& error) {
        platform.DeleteFile(temporary);
        if (error.Subject() == platform.FullPath(temporary)) {
            throw error.ForSubject(platform.FullPath(target));
        }
        throw;
    } catch (...) {
        platform.DeleteFile(temporary);
        throw;
    }
    const uint32_t renamed = copy->Rename(target, replace);
    copy.reset();
    if (renamed == 0) {
        return true;
    }
    platform.DeleteFile(temporary);
    if (replace || platform.FileExists(target)) {
        return false;
    }
    throw InstallError(ErrorKind::CannotCreate, platform.FullPath(target),
                       platform.SystemMessage(renamed));
}

} // namespace vorkal
