// Fonts of the medium's Fonts folder go into the Windows fonts folder and into both registry
// font tables, under the names FONT.TXT gives or else under their file names. The values are
// written once every file of the medium is in place, so a run that stops on a file registers
// nothing.
#include <utility>

#include "engine/copy/PlaceFile.h"
#include "engine/core/InstallState.h"
#include "engine/core/Paths.h"
#include "engine/core/TextFile.h"
#include "engine/core/Texts.h"
#include "engine/medium/DirectorySearch.h"
#include "engine/medium/ReleaseCheck.h"
#include "engine/steps/FlatFolder.h"
#include "engine/steps/Fonts.h"
#include "engine/steps/Registry.h"

namespace vorkal {

namespace {

constexpr const char* kListName = "FONT.TXT";

void WriteFontValue(Platform& platform, const char* table, const std::string& name,
                    const std::string& data) {
    RegistryKey key(platform, RootKey::LocalMachine);
    key.Create(table);
    key.WriteString(name, data);
}

} // namespace

void InstallFonts(TInstallState& state, Platform& platform) {
    state.FontFiles.clear();
    state.FontTableRead = false;
    state.WinDirBuf = platform.WindowsDirectory();
    state.TargetDir = JoinPath(state.WinDirBuf, "Fonts\\");

    const std::string source = JoinPath(state.StartDir, "Fonts");
    if (!platform.DirectoryExists(source)) {
        return;
    }

    // Line pairs: the value's data, then its name. Pair k belongs to the k-th font the search
    // returns; with an odd count the last name is empty. Checked against the release list
    // before a line of it is used.
    const std::string list = JoinPath(source, kListName);
    if (platform.FileExists(list)) {
        TextFileReader reader(platform, list,
                              ListedFor(state, platform, JoinPath("Fonts", kListName)));
        state.FontTable.clear();
        state.FontIndex = 0;
        while (!reader.Eof()) {
            ++state.FontIndex;
            std::string data = reader.ReadLine();
            std::string name = reader.ReadLine();
            state.FontTable.emplace_back(std::move(data), std::move(name));
        }
        state.FontTableRead = true;
    }

    const FlatFolder flat = ReadFlatFolder(state, platform, "Fonts", state.TargetDir);
    for (const FindEntry& entry : flat.entries) {
        if (entry.size == 0 || SameName(entry.name, kListName)) {
            continue;
        }
        CheckInstallableName(platform, source, entry);
        state.DestPath = state.TargetDir + entry.name;
        // A font already present is not replaced; its registry values are written all the same.
        if (!platform.FileExists(state.DestPath)) {
            PlaceFile(platform, JoinPath(source, entry.name), state.DestPath, false, flat.shipped,
                      ListedFor(state, platform, JoinPath("Fonts", entry.name)));
        }
        state.FontFiles.push_back(entry.name);
    }
}

void RegisterFonts(TInstallState& state, Platform& platform) {
    state.TargetDir = JoinPath(state.WinDirBuf, "Fonts\\");
    std::vector<std::string> installed;
    state.FontIndex = 0;
    for (const std::string& file : state.FontFiles) {
        ++state.FontIndex;
        state.DestPath = state.TargetDir + file;
        state.SrcPath = file;

        std::string name = state.SrcPath;
        std::string data = state.DestPath;
        if (state.FontTableRead) {
            // A font beyond the last pair gets an empty name and data, as the list says
            // nothing about it.
            const size_t pair = static_cast<size_t>(state.FontIndex) - 1;
            const bool listed = pair < state.FontTable.size();
            name = listed ? state.FontTable[pair].second : std::string();
            data = listed ? state.FontTable[pair].first : std::string();
        }
        WriteFontValue(platform, text::kFontsKey9x, name, data);
        WriteFontValue(platform, text::kFontsKeyNt, name, data);
        installed.push_back(state.DestPath);
    }

    // The running session learns of the fonts without a new logon.
    for (const std::string& font : installed) {
        platform.AddFontResource(font);
    }
    if (!installed.empty()) {
        platform.BroadcastFontChange();
    }
}

} // namespace vorkal
