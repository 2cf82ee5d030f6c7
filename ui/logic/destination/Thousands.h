// Digit grouping of the folder chooser's disk figures.
#pragma once

#include <string>

namespace vorkal::ui {

// Puts a comma between every group of three digits, counted from the right: 1000 -> 1,000.
std::string GroupThousands(std::string digits);

} // namespace vorkal::ui
