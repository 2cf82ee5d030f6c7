// The entries of the folder list: the path down to the current folder, then its sub-folders.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Platform.h"

namespace vorkal::ui {

struct FolderItem {
    std::string text;  // what the list shows: the root as "C:\", folders by name
    std::string path;  // the folder that opening the entry makes current
    int level = 0;     // indentation steps
    bool open = false; // on the path to the current folder (drawn as an open folder)
};

struct FolderView {
    std::vector<FolderItem> items;
    size_t currentIndex = 0; // the entry of the current folder
};

// current is a full path such as C:\ or C:\Apps\Tools; entries is the listing of current's
// "*.*". Only plain folders become entries: hidden and system ones, "." and ".." are left out,
// and the rest are sorted by name without regard to case.
FolderView BuildFolderView(const std::string& current, const std::vector<FindEntry>& entries);

} // namespace vorkal::ui
