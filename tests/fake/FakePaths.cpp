// Paths: how a path text names an entry, the current folder, and the walk through links.
#include <algorithm>

#include "tests/fake/FakeNodes.h"
#include "tests/fake/FakeWindows.h"

namespace vorkal {

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool ValidName(const std::string& name) {
    // The test for c > 0 lets through the bytes of non-ASCII characters, which are negative where
    // char is signed.
    return name.find_first_of("<>:\"|?*") == std::string::npos &&
           std::none_of(name.begin(), name.end(), [](char c) { return c > 0 && c < 32; });
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name a device whatever follows the first dot.
bool IsDeviceName(const std::string& name) {
    // Only the text before the first dot counts, less trailing spaces: "NUL .txt" gives "nul".
    std::string base = FakeLower(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') {
        base.pop_back();
    }
    if (base == "con" || base == "prn" || base == "aux" || base == "nul") {
        return true;
    }
    return base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

// "\\?\C:\..." hands the rest to the file system as it is: no "." or "..", no trimming, no
// devices; names Windows cannot otherwise reach are made this way.
bool ResolveVerbatim(const std::string& rest, char& drive, std::vector<std::string>& parts,
                     bool& trailingSeparator) {
    if (rest.size() < 3 || !IsLetter(rest[0]) || rest[1] != ':' || rest[2] != '\\') {
        return false;
    }
    drive = FakeUpperDrive(rest[0]);
    parts.clear();
    trailingSeparator = false;
    size_t pos = 3;
    while (pos < rest.size()) {
        size_t end = rest.find('\\', pos);
        if (end == std::string::npos) {
            end = rest.size();
        }
        const std::string part = rest.substr(pos, end - pos);
        // Nothing is normalised here: a doubled backslash gives an empty part, and like a dot part
        // it fails the whole path.
        if (part.empty() || part == "." || part == ".." || !ValidName(part)) {
            return false;
        }
        parts.push_back(part);
        trailingSeparator = end + 1 == rest.size();
        pos = end + 1;
    }
    return true;
}

} // namespace

bool FakeWindows::Resolve(const std::string& path, Resolved& out) const {
    // Must come first: the replacement of slashes below would alter a verbatim path, and the check
    // for two leading backslashes would refuse it.
    if (path.compare(0, 4, "\\\\?\\") == 0) {
        out.device = false;
        return ResolveVerbatim(path.substr(4), out.drive, out.parts, out.trailingSeparator);
    }
    std::string text = path;
    std::replace(text.begin(), text.end(), '/', '\\');
    if (text.empty() || text.compare(0, 2, "\\\\") == 0) {
        return false;
    }
    size_t pos = 0;
    if (text.size() >= 2 && text[1] == ':' && IsLetter(text[0])) {
        out.drive = FakeUpperDrive(text[0]);
        pos = 2;
        // Without a backslash the path is relative to the drive. With C:\work current, "C:a" gives
        // C:\work\a, while "D:a" starts at the root and gives D:\a.
        const bool rooted = text.size() > 2 && text[2] == '\\';
        out.parts =
            (!rooted && out.drive == current_.drive) ? current_.parts : std::vector<std::string>{};
    } else if (text[0] == '\\') {
        out.drive = current_.drive;
        out.parts.clear();
    } else {
        out = current_;
    }
    out.trailingSeparator = false;
    out.device = false;
    bool lastIsName = false;
    // The bound includes text.size(), so a bare "C:" or a closing backslash yields one last empty
    // part, which is skipped but still resets lastIsName.
    while (pos <= text.size()) {
        size_t end = text.find('\\', pos);
        const bool final = end == std::string::npos;
        if (final) {
            end = text.size();
        }
        std::string part = text.substr(pos, end - pos);
        pos = end + 1;
        lastIsName = false;
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            // At the root ".." stays at the root, as on Windows.
            if (!out.parts.empty()) {
                out.parts.pop_back();
            }
            continue;
        }
        if (final) {
            // The last part loses every trailing dot and space; a backslash after it keeps them.
            while (!part.empty() && (part.back() == '.' || part.back() == ' ')) {
                part.pop_back();
            }
        } else if (part.size() >= 2 && part.back() == '.' && part[part.size() - 2] != '.') {
            // An inner part loses a single dot only: "dir.\x" becomes "dir\x", but "dir..\x"
            // stays.
            part.pop_back();
        }
        if (part.empty()) {
            continue;
        }
        if (!ValidName(part)) {
            return false;
        }
        out.parts.push_back(part);
        lastIsName = final;
    }
    out.trailingSeparator = !out.parts.empty() && text.back() == '\\';
    // Only a name that ends the text can be a device: "C:\nul" is one, "C:\nul\" and "C:\nul\a"
    // are not.
    out.device = lastIsName && IsDeviceName(out.parts.back());
    return true;
}

std::string FakeWindows::Join(const Resolved& where) {
    std::string text = std::string(1, where.drive) + ":\\";
    for (size_t i = 0; i < where.parts.size(); ++i) {
        text += (i == 0 ? "" : "\\") + where.parts[i];
    }
    return text;
}

// Windows gives up on a chain of links this long.
constexpr int kMaxLinkDepth = 31;

// Returns the node itself if it is no link, otherwise the end of the chain, or null if that is
// missing. The depth is passed through Locate and back, so links that point at each other stop at
// the limit instead of recursing forever.
std::shared_ptr<FakeWindows::Node> FakeWindows::Follow(std::shared_ptr<Node> node,
                                                       int depth) const {
    if (!node || !node->IsLink()) {
        return node;
    }
    Resolved target;
    if (depth >= kMaxLinkDepth || !Resolve(node->linkTarget, target)) {
        return nullptr;
    }
    Located found = Locate(target, depth + 1);
    return found.error == 0 ? Follow(found.node, depth + 1) : nullptr;
}

// Callers tell the results apart by what is set: an error; a parent without a node, where nothing
// has that name yet; or a node without a parent, which is a drive's root. An ordinary existing
// entry has both.
FakeWindows::Located FakeWindows::Locate(const Resolved& where, int depth) const {
    Located out;
    Volume* volume = VolumeOf(where.drive);
    if (volume == nullptr) {
        out.error = kErrorPathNotFound;
        return out;
    }
    if (!volume->ready) {
        out.error = kErrorNotReady;
        return out;
    }
    if (where.parts.empty()) {
        out.node = volume->root;
        return out;
    }
    std::shared_ptr<Node> folder = volume->root;
    // Links in the middle of the path are followed, the last part is not, so callers get the link
    // itself and call Follow when they want its target.
    for (size_t i = 0; i + 1 < where.parts.size(); ++i) {
        folder = Follow(folder->Child(where.parts[i]), depth);
        if (!folder || !folder->IsFolder()) {
            out.error = kErrorPathNotFound;
            return out;
        }
    }
    out.parent = folder;
    // A device never gets a node, even if an entry of that name exists in the folder.
    if (!where.device) {
        out.node = folder->Child(where.parts.back());
    }
    if (out.node && where.trailingSeparator && !out.node->IsFolder()) {
        out.node = nullptr;
        out.error = kErrorInvalidName;
    }
    return out;
}

std::shared_ptr<FakeWindows::Node> FakeWindows::Find(const Resolved& where) const {
    Located found = Locate(where);
    return found.error == 0 ? found.node : nullptr;
}

std::shared_ptr<FakeWindows::Node> FakeWindows::FindPath(const std::string& path) const {
    Resolved where;
    return Resolve(path, where) ? Find(where) : nullptr;
}

bool FakeWindows::SetCurrentDirectory(const std::string& path) {
    Resolved where;
    if (!Resolve(path, where) || where.device) {
        return false;
    }
    std::shared_ptr<Node> node = Follow(Find(where));
    if (!node || !node->IsFolder()) {
        return false;
    }
    // Kept as the resolved path, not the target of a link, so QueryCurrentDirectory returns the
    // name by which the folder was entered.
    current_ = where;
    current_.trailingSeparator = false;
    return true;
}

// As GetFullPathName: a verbatim path is already full and stays as it is.
std::string FakeWindows::FullPath(const std::string& path) {
    Resolved where;
    // A path that cannot be resolved comes back unchanged, so the result is no proof of a valid
    // path.
    if (path.compare(0, 4, "\\\\?\\") == 0 || !Resolve(path, where)) {
        return path;
    }
    return Join(where) + (where.trailingSeparator ? "\\" : "");
}

} // namespace vorkal
