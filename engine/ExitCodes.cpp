/*
 * Turns the text of a notice into a short name and an exit code, by searching one table from the
 * top.
 */
#include "engine/ExitCodes.h"

#include "engine/Texts.h"

namespace vorkal {

namespace {

struct NoticeEntry {
    const char* text;
    NoticeEnd end;
};

// The text itself is the key, so a notice matches only when it equals the constant byte for byte;
// changed wording falls through to the general failure.
const NoticeEntry kNotices[] = {
    {text::kNoFreeSpace, {"no-free-space", kExitNoSpace}},
    {text::kCannotCreateFolder, {"cannot-create-folder", kExitFailed}},
    {text::kLinkedDestination, {"linked-destination", kExitFailed}},
    {text::kCannotProtectFolder, {"cannot-protect-folder", kExitFailed}},
    {text::kMediumNotFound, {"medium-not-found", kExitFailed}},
    {text::kRightsNeeded, {"rights-refused", kExitRightsRefused}},
    {text::kPictureCannotShow, {"picture-cannot-show", kExitFailed}},
    {text::kPathWithSpace, {"destination-has-space", kExitInvalidCommandLine}},
    {text::kDestinationRefused, {"destination-refused", kExitInvalidCommandLine}},
    {text::kInvalidCommandLine, {"invalid-command-line", kExitInvalidCommandLine}},
    {text::kAlreadyRunning, {"already-running", kExitAlreadyRunning}},
};

} // namespace

NoticeEnd NoticeEndFor(const std::string& notice) {
    for (const NoticeEntry& entry : kNotices) {
        if (notice == entry.text) {
            return entry.end;
        }
    }
    // An unlisted text still ends as a failure, told apart by its name only.
    return {"install-error", kExitFailed};
}

} // namespace vorkal
