// Decodes arbitrary bytes as a screen picture: whatever they hold, the decoder returns, and a
// picture it accepts has every pixel's index inside its colour table.
#include <cstdint>
#include <cstdlib>

#include "ui/logic/screen/GifImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vorkal::ui::GifImage image;
    if (!vorkal::ui::DecodeGif(data, size, image)) {
        return 0;
    }
    if (image.indices.size() != static_cast<size_t>(image.width) * image.height ||
        image.transparentIndex >= static_cast<int>(image.colours.size())) {
        std::abort();
    }
    for (const uint8_t index : image.indices) {
        if (index >= image.colours.size()) {
            std::abort();
        }
    }
    return 0;
}
