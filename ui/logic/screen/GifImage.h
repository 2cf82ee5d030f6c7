// The screens' pictures are GIFs, decoded here: the first image of a GIF87a or GIF89a file as
// colour-table indices, with its colour table and transparent index. The program draws them
// itself, so no imaging library has to load before the first screen can show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorkal::ui {

struct GifImage {
    int width = 0; // the logical screen's, which the image fills
    int height = 0;
    std::vector<std::uint32_t> colours; // 0x00RRGGBB for each index of the colour table
    int transparentIndex = -1;          // -1 when no index is transparent
    std::vector<std::uint8_t> indices;  // width × height, row by row from the top
};

// Decodes the first image of the GIF in data. Pixels of the logical screen outside that image
// take the transparent index, or the background index where there is none. Returns false for
// anything that is not a whole, well-formed GIF image: a wrong signature, a missing colour
// table, a code or index beyond the table, image data that ends before its last pixel.
bool DecodeGif(const std::uint8_t* data, std::size_t size, GifImage& image);

} // namespace vorkal::ui
