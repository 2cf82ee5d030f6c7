// The medium's file list that the release tool adds to setup.exe as a section of its own. It is
// read from the image the loader mapped, not from the file on disk: the file's name may lead to
// other bytes by now, the mapped image cannot.
#include <cstring>

#include "win32/Win32Api.h"
#include "win32/Win32Platform.h"

namespace vorkal {

namespace {

// The section's name, as the release tool writes it into the section table.
constexpr char kListSection[IMAGE_SIZEOF_SHORT_NAME] = {'.', 'v', 'k', 'm', 'e', 'd', 0, 0};

} // namespace

std::string Win32Platform::ReleaseList() {
    const auto* base = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (std::memcmp(section->Name, kListSection, sizeof kListSection) != 0) {
            continue;
        }
        // The loader fills the part of the section the file does not hold with zeros; the list
        // itself never holds one.
        const char* list = reinterpret_cast<const char*>(base + section->VirtualAddress);
        const size_t size = section->Misc.VirtualSize;
        return std::string(list, strnlen(list, size));
    }
    return std::string();
}

} // namespace vorkal
