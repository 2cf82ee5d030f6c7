/*
 * Turns the finished text of a notice back into a log key and an exit code. A caller passes only
 * the text, so the table is searched from the top for a pattern that could have produced it, and
 * the first match decides. Text that matches no pattern still yields an end: the general failure.
 */
#include "engine/core/ExitCodes.h"

#include "engine/core/Texts.h"

namespace vorkal {

namespace {

struct NoticeEntry {
    const char* text;
    NoticeEnd end;
};

const NoticeEntry kNotices[] = {
    {text::kNoFreeSpace, {"no-free-space", kExitNoSpace}},
    {text::kCannotCreateFolder, {"cannot-create-folder", kExitFailed}},
    {text::kLinkedDestination, {"linked-destination", kExitFailed}},
    {text::kCannotProtectFolder, {"cannot-protect-folder", kExitFailed}},
    {text::kForeignDestination, {"foreign-destination", kExitFailed}},
    {text::kForeignFolderAbove, {"foreign-folder-above", kExitFailed}},
    {text::kChangeableFolderAbove, {"changeable-folder-above", kExitFailed}},
    {text::kDriveWithoutAccessLists, {"drive-without-access-lists", kExitFailed}},
    {text::kMediumNotFound, {"medium-not-found", kExitFailed}},
    {text::kMediumAltered, {"medium-altered", kExitFailed}},
    {text::kRightsNeeded, {"rights-refused", kExitRightsRefused}},
    {text::kPictureCannotShow, {"picture-cannot-show", kExitFailed}},
    {text::kPathWithSpace, {"destination-has-space", kExitInvalidCommandLine}},
    {text::kDestinationRefused, {"destination-refused", kExitInvalidCommandLine}},
    {text::kInvalidCommandLine, {"invalid-command-line", kExitInvalidCommandLine}},
    {text::kAlreadyRunning, {"already-running", kExitAlreadyRunning}},
    {text::kDestinationInUse, {"destination-in-use", kExitFailed}},
    {text::kMediumNotUnpacked, {"medium-not-unpacked", kExitFailed}},
    {text::kMediumRemoved, {"medium-removed", kExitFailed}},
    {text::kSingleRunFailed, {"single-run-failed", kExitFailed}},
};

// Whether the notice is the entry's text, a folder or file filled in where it names one.
bool IsNotice(const std::string& notice, const std::string& pattern) {
    // Only the first place is a wildcard; whatever follows it, even another "%s", is compared
    // literally.
    const size_t place = pattern.find("%s");
    if (place == std::string::npos) {
        return notice == pattern;
    }
    const size_t rest = pattern.size() - place - 2;
    // The length test must come first: it keeps the start and the end from overlapping in the
    // notice, and keeps the subtraction below from wrapping round. For "In %s.", place is 3 and
    // rest is 1, so a notice needs at least 4 characters; "In C:\a." matches with "C:\a" left
    // unchecked between them.
    return notice.size() >= pattern.size() - 2 &&
           notice.compare(0, place, pattern, 0, place) == 0 &&
           notice.compare(notice.size() - rest, rest, pattern, place + 2, rest) == 0;
}

} // namespace

NoticeEnd NoticeEndFor(const std::string& notice) {
    for (const NoticeEntry& entry : kNotices) {
        if (IsNotice(notice, entry.text)) {
            return entry.end;
        }
    }
    return {"install-error", kExitFailed};
}

} // namespace vorkal
