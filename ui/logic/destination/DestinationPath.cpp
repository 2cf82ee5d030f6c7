/*
 * Joins a drive or a chosen folder with the product folder, and cuts that folder off again to get
 * the parent.
 */
#include "ui/logic/destination/DestinationPath.h"

#include <cstdint>

#include "STRUNIT/StrUnit.h"

namespace vorkal::ui {

std::string InitialDestination(const std::string& windowsDirectory, const std::string& folderName) {
    return windowsDirectory.substr(0, 1) + ":\\" + folderName;
}

std::string ParentOfDestination(const std::string& destination, const std::string& folderName) {
    const auto length = static_cast<uint8_t>(destination.size());
    const auto count = static_cast<uint8_t>(folderName.size());
    const auto position = static_cast<uint8_t>(length - count + 1);
    return StrStuff(destination, position, count, "");
}

std::optional<std::string> DestinationFromChosen(const std::string& chosen,
                                                 const std::string& folderName) {
    if (chosen.find(' ') != std::string::npos) {
        return std::nullopt;
    }
    std::string parent = chosen;
    if (StrRight(parent, 1) != "\\") {
        parent += "\\";
    }
    return parent + folderName;
}

} // namespace vorkal::ui
