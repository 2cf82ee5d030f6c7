#include "engine/PlaceFile.h"

#include "engine/CopyFileStream.h"
#include "engine/InstallError.h"

namespace vorkal {

std::string TemporaryNameOf(const std::string& target) {
    return target + ".~vk";
}

bool PlaceFile(Platform& platform, const std::string& source, const std::string& target,
               bool replace, const std::function<void()>& afterBlock) {
    const std::string temporary = TemporaryNameOf(target);
    // What a killed run left; the folder is the installation's own, so nobody else's file.
    platform.DeleteFile(temporary);
    try {
        CopyFileStream(platform, source, temporary, afterBlock);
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
    const uint32_t moved = platform.MoveFile(temporary, target, replace);
    if (moved == 0) {
        return true;
    }
    platform.DeleteFile(temporary);
    if (replace || platform.FileExists(target)) {
        return false;
    }
    throw InstallError(ErrorKind::CannotCreate, platform.FullPath(target),
                       platform.SystemMessage(moved));
}

} // namespace vorkal
