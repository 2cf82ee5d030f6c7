/*
 * Tries ever shorter forms of a path and returns the first whose measured width fits. The path is
 * split into a drive and its names, then rebuilt with fewer leading names each time.
 */
#include "ui/logic/destination/FolderLabel.h"

#include <vector>

namespace vorkal::ui {

std::string ShortenFolderLabel(const std::string& folder, int maxWidth,
                               const std::function<int(const std::string&)>& textWidth) {
    if (textWidth(folder) <= maxWidth) {
        return folder;
    }
    std::string drive;
    size_t start = 0;
    if (folder.size() >= 2 && folder[1] == ':') {
        drive = folder.substr(0, 2);
        start = 2;
    }
    std::vector<std::string> names;
    while (start < folder.size()) {
        size_t end = folder.find('\\', start);
        if (end == std::string::npos) {
            end = folder.size();
        }
        if (end > start) {
            names.push_back(folder.substr(start, end - start));
        }
        start = end + 1;
    }
    // A bare root has no name to drop, so it is returned even when too wide.
    if (names.empty()) {
        return folder;
    }

    // Drop the leading names one by one, keeping at least the last.
    for (size_t dropped = 1; dropped < names.size(); ++dropped) {
        std::string candidate = drive + "\\...";
        for (size_t i = dropped; i < names.size(); ++i) {
            candidate += "\\" + names[i];
        }
        if (textWidth(candidate) <= maxWidth) {
            return candidate;
        }
    }
    // Reached without a try when there is just one name; this form is not measured.
    return "...\\" + names.back();
}

} // namespace vorkal::ui
