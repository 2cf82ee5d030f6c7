// Text files of the medium and of the installed tree: code page 1256 bytes on disk, UTF-8
// inside. Reading follows the rules of the program's text files: a line ends with LF or CR LF,
// a CR not followed by LF is dropped, a Ctrl-Z at the start of a line ends the file, lines have
// no length limit, and reading past the end yields "".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/copy/PlaceFile.h"
#include "engine/core/Platform.h"
#include "engine/medium/MediumList.h"

namespace vorkal {

// The lines of a text file's bytes, turned into UTF-8.
std::vector<std::string> ParseTextLines(const std::string& bytes);

// Reads a whole text file of the medium through the platform, as a medium file is opened (see
// OpenMediumFile). Opening or reading failures throw InstallError with the input/output texts
// ("File not found", "File access denied", ...). With expected, bytes that are not those the
// release list gives throw InstallError (MediumAltered, naming the file) before any line is
// handed out.
class TextFileReader {
  public:
    TextFileReader(Platform& platform, const std::string& path,
                   const ListedFile* expected = nullptr);
    bool Eof() const { return next_ >= lines_.size(); }
    std::string ReadLine();

  private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

// The input/output error text for a system error code.
std::string InOutErrorText(uint32_t error);

// Writes the lines as code page 1256, each ended by CR LF, replacing any file of that name in
// one move once the new one is whole, written first under a temporary name that none of the
// shipped paths has. False when it cannot be written whole; the old file then stays as it was.
bool WriteTextFile(Platform& platform, const std::string& path,
                   const std::vector<std::string>& lines, const ShippedNames& shipped);

} // namespace vorkal
