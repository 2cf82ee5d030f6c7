// The list of the medium's files that a release carries inside its signed setup.exe: the size
// and SHA-256 of every file a run reads. With it, the copy that runs with administrator rights
// installs only the publisher's bytes; a medium that is changed, added to or cut short stops the
// installation before anything is registered.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/medium/Sha256.h"

namespace vorkal {

// What the list says of one file.
struct ListedFile {
    std::string path; // relative to the medium's folder, as the list writes it
    int64_t size = 0;
    Sha256Digest digest{};
};

class MediumList {
  public:
    // Reads the release tool's text: a header line, then "<sha256 hex> <size> <path>" per file.
    // False when the text is not such a list, or names a file twice.
    bool Parse(const std::string& text);
    // The entry of a path relative to the medium's folder (CAB\docs\a.txt), the names compared
    // as the file system does; null when the list does not hold it.
    const ListedFile* Find(const std::string& relativePath) const;
    // The entries whose path lies directly or, with anyDepth, anywhere below the folder.
    std::vector<const ListedFile*> Below(const std::string& folder, bool anyDepth) const;
    size_t Count() const { return files_.size(); }

  private:
    std::vector<ListedFile> files_;
    std::unordered_map<std::string, size_t> index_;
};

// Throws InstallError (MediumAltered, naming the medium's file) when the names found under one
// of the medium's folders are not exactly those the list gives for it, or a size differs. found
// holds paths relative to the medium's folder with the sizes the listing reported.
void CheckListing(const MediumList& list, Platform& platform, const std::string& mediumFolder,
                  const std::string& folder, bool anyDepth,
                  const std::vector<std::pair<std::string, int64_t>>& found);

} // namespace vorkal
