#include "engine/medium/MissingMedium.h"

#include "engine/core/Paths.h"
#include "engine/core/Texts.h"

namespace vorkal {

namespace {

// Whether folder is parent or lies below it, names compared as the file system does.
bool IsWithin(const std::string& folder, const std::string& parent) {
    const std::string key = NameKey(WithTrailingBackslash(folder));
    const std::string parentKey = NameKey(WithTrailingBackslash(parent));
    return key.compare(0, parentKey.size(), parentKey) == 0;
}

} // namespace

const char* MissingMediumNotice(Platform& platform) {
    const std::string temporary = platform.TemporaryFolder();
    const std::string program = platform.ProgramFolder();
    if (!temporary.empty() && !program.empty() && IsWithin(program, temporary)) {
        return text::kMediumNotUnpacked;
    }
    return text::kMediumNotFound;
}

} // namespace vorkal
