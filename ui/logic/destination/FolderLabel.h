// The folder chooser's label of the current folder, shortened to the label's width.
#pragma once

#include <functional>
#include <string>

namespace vorkal::ui {

// The folder as it is when it fits maxWidth; otherwise "..." takes the place of leading folder
// names, one more at a time (C:\...\Tools\Current), and in the end of the drive too
// (...\Current). When not even that fits, the shortest form is returned.
std::string ShortenFolderLabel(const std::string& folder, int maxWidth,
                               const std::function<int(const std::string&)>& textWidth);

} // namespace vorkal::ui
