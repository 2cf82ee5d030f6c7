// Installs three fonts with an arbitrary FONT.TXT on the fake Windows: whatever the list holds,
// the steps finish, copy every font and write one value per font into each table.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/InstallError.h"
#include "engine/core/InstallState.h"
#include "engine/core/Texts.h"
#include "engine/steps/Fonts.h"
#include "tests/fake/FakeWindows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vorkal::FakeWindows windows;
    windows.AddFile("C:\\medium\\Fonts\\FONT.TXT",
                    std::string(reinterpret_cast<const char*>(data), size));
    for (const char* font : {"a.ttf", "b.ttf", "c.ttf"}) {
        windows.AddFile(std::string("C:\\medium\\Fonts\\") + font, "font");
    }
    vorkal::TInstallState state;
    state.StartDir = "C:\\medium";
    vorkal::InstallFonts(state, windows);
    vorkal::RegisterFonts(state, windows);

    for (const char* font : {"a.ttf", "b.ttf", "c.ttf"}) {
        if (windows.FileContent(std::string("C:\\WINDOWS\\Fonts\\") + font) != "font") {
            std::abort();
        }
    }
    // Three writes per table; names may repeat (the list decides them), so count the writes.
    if (windows.RegWrites().size() != 6) {
        std::abort();
    }
    if (windows.FontResources().size() != 3 || windows.FontChangeBroadcasts() != 1) {
        std::abort();
    }
    return 0;
}
