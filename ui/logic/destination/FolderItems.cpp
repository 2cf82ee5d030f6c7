/*
 * Builds the folder list in two parts: one open entry for each step from the root down to the
 * current folder, then the sorted sub-folders one level deeper. The path grown in the first part
 * becomes the prefix of every sub-folder's path.
 */
#include "ui/logic/destination/FolderItems.h"

#include <algorithm>
#include <cctype>

namespace vorkal::ui {

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    const auto fold = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    const bool less = std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return fold(x) < fold(y); });
    const bool greater = std::lexicographical_compare(
        b.begin(), b.end(), a.begin(), a.end(), [&](char x, char y) { return fold(x) < fold(y); });
    // Names equal but for case are ordered by plain comparison, so different names never tie and
    // the sorted order does not depend on the listing's order.
    return less || (!greater && a < b);
}

bool IsListedFolder(const FindEntry& entry) {
    if ((entry.attributes & kAttrDirectory) == 0 ||
        (entry.attributes & (kAttrHidden | kAttrSystem)) != 0) {
        return false;
    }
    return entry.name != "." && entry.name != "..";
}

} // namespace

FolderView BuildFolderView(const std::string& current, const std::vector<FindEntry>& entries) {
    FolderView view;
    std::string root = current.substr(0, 3);
    if (root.size() == 2) {
        root += "\\";
    }
    view.items.push_back({root, root, 0, true});

    std::string path = root;
    size_t start = root.size();
    while (start < current.size()) {
        size_t end = current.find('\\', start);
        if (end == std::string::npos) {
            end = current.size();
        }
        // Doubled or trailing backslashes give empty pieces, which get no entry.
        if (end > start) {
            const std::string name = current.substr(start, end - start);
            path += (path.back() == '\\' ? "" : "\\") + name;
            // The level is the number of entries so far: for C:\Apps\Tools the root has 0, Apps 1
            // and Tools 2, and the sub-folders follow at 3.
            view.items.push_back({name, path, static_cast<int>(view.items.size()), true});
        }
        start = end + 1;
    }
    view.currentIndex = view.items.size() - 1;

    std::vector<std::string> names;
    for (const FindEntry& entry : entries) {
        if (IsListedFolder(entry)) {
            names.push_back(entry.name);
        }
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    const int level = static_cast<int>(view.items.size());
    const std::string prefix = path.back() == '\\' ? path : path + "\\";
    for (const std::string& name : names) {
        view.items.push_back({name, prefix + name, level, false});
    }
    return view;
}

} // namespace vorkal::ui
