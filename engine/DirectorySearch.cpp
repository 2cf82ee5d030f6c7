/*
 * Lists a folder through the platform, then drops the entries whose attributes the mask does not
 * admit.
 */
#include "engine/DirectorySearch.h"

#include <algorithm>

namespace vorkal {

bool PassesMask(uint32_t attributes, uint32_t mask) {
    // Inverting the mask leaves the forbidden bits: with mask 0, any one of the four keeps an
    // entry out.
    const uint32_t excluded = ~mask & (kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory);
    return (attributes & excluded) == 0;
}

std::vector<FindEntry> SearchDirectory(Platform& platform, const std::string& pattern,
                                       uint32_t mask) {
    std::vector<FindEntry> entries;
    if (!platform.ListDirectory(pattern, entries)) {
        // Drops whatever a failed listing had already gathered.
        return {};
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [mask](const FindEntry& entry) {
                                     return !PassesMask(entry.attributes, mask);
                                 }),
                  entries.end());
    return entries;
}

} // namespace vorkal
