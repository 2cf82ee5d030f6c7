/*
 * Parses the list text into entries kept in list order, with an index from each path's NameKey to
 * its position, and compares folder listings with them. Find goes through the index, while Below
 * scans the entries. CheckListing uses Find for what was found and Below for what is listed, so a
 * file that is extra, absent or of another size is caught. The pointers handed out lead into
 * files_ and must not be used after another Parse.
 */
#include "engine/medium/MediumList.h"

#include "engine/core/InstallError.h"
#include "engine/core/Paths.h"

namespace vorkal {

namespace {

constexpr const char* kHeader = "Vorkalindex medium list 2";

// A size as the list writes it: decimal digits only, no sign, within 64 bits.
bool ParseSize(const std::string& text, int64_t& size) {
    // Eighteen digits reach at most 999999999999999999, below the int64_t limit of about 9.2e18,
    // so the loop cannot overflow.
    if (text.empty() || text.size() > 18) {
        return false;
    }
    size = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        size = size * 10 + (c - '0');
    }
    return true;
}

bool ParseEntry(const std::string& line, ListedFile& file) {
    const size_t first = line.find(' ');
    // Only the first two spaces separate fields, so a path may hold spaces itself: after the
    // digest, "12 CAB\a b.txt" gives size 12 and path "CAB\a b.txt".
    const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos || second + 1 >= line.size()) {
        return false;
    }
    file.path = line.substr(second + 1);
    for (const char c : file.path) {
        // Where char is signed, bytes from 0x80 up would be negative without the cast and be
        // refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            return false; // no name of the medium holds a control character
        }
    }
    return ParseDigestHex(line.substr(0, first), file.digest) &&
           ParseSize(line.substr(first + 1, second - first - 1), file.size);
}

// Whether path lies below folder: directly, or at any depth.
bool LiesBelow(const std::string& path, const std::string& folder, bool anyDepth) {
    const std::string prefix = WithTrailingBackslash(folder);
    // The prefix ends in a backslash, so CABX\a.txt does not count as below CAB. Without anyDepth,
    // a further backslash rules a path out: Fonts\x\a.ttf is not directly below Fonts.
    if (path.size() <= prefix.size() || !SameName(path.substr(0, prefix.size()), prefix)) {
        return false;
    }
    return anyDepth || path.find('\\', prefix.size()) == std::string::npos;
}

} // namespace

// After false, the entries read so far stay in place, so the caller must drop the list, as
// LoadReleaseList does by throwing.
bool MediumList::Parse(const std::string& text) {
    files_.clear();
    index_.clear();
    size_t at = 0;
    bool header = true;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            return false; // every line of the list ends with a line break, the last one too
        }
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (header) {
            if (line != kHeader) {
                return false;
            }
            header = false;
            continue;
        }
        ListedFile file;
        // emplace refuses a key it already holds, which is how a repeated name fails the list.
        // files_.size() is taken before the push_back, so it is the new entry's position.
        if (!ParseEntry(line, file) || !index_.emplace(NameKey(file.path), files_.size()).second) {
            return false;
        }
        files_.push_back(std::move(file));
    }
    // An empty text never reaches the header and fails; a header alone is a valid list of no
    // files.
    return !header;
}

const ListedFile* MediumList::Find(const std::string& relativePath) const {
    const auto found = index_.find(NameKey(relativePath));
    return found == index_.end() ? nullptr : &files_[found->second];
}

std::vector<const ListedFile*> MediumList::Below(const std::string& folder, bool anyDepth) const {
    std::vector<const ListedFile*> below;
    for (const ListedFile& file : files_) {
        if (LiesBelow(file.path, folder, anyDepth)) {
            below.push_back(&file);
        }
    }
    return below;
}

void CheckListing(const MediumList& list, Platform& platform, const std::string& mediumFolder,
                  const std::string& folder, bool anyDepth,
                  const std::vector<std::pair<std::string, int64_t>>& found) {
    std::unordered_map<std::string, bool> seen;
    for (const auto& [path, size] : found) {
        const ListedFile* listed = list.Find(path);
        if (listed == nullptr || listed->size != size) {
            throw InstallError(ErrorKind::MediumAltered,
                               platform.FullPath(JoinPath(mediumFolder, path)));
        }
        seen[NameKey(path)] = true;
    }
    // The loop above shows that what was found is listed; this one shows that what is listed was
    // found.
    for (const ListedFile* listed : list.Below(folder, anyDepth)) {
        if (seen.count(NameKey(listed->path)) == 0) {
            throw InstallError(ErrorKind::MediumAltered,
                               platform.FullPath(JoinPath(mediumFolder, listed->path)));
        }
    }
}

} // namespace vorkal
