#include "ui/kit/Picture.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/kit/Application.h"
#include "ui/logic/screen/DpiScale.h"
#include "ui/logic/screen/GifImage.h"

namespace vorkal::ui {

namespace {

// The bytes of a picture's RCDATA resource, which stay mapped while the program runs; false,
// with the system's error, when it is not there.
bool ResourceBytes(int resourceId, const std::uint8_t*& bytes, std::size_t& size) {
    HINSTANCE instance = App.Instance();
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10));
    HGLOBAL loaded = resource != nullptr ? LoadResource(instance, resource) : nullptr;
    bytes = loaded != nullptr ? static_cast<const std::uint8_t*>(LockResource(loaded)) : nullptr;
    size = bytes != nullptr ? SizeofResource(instance, resource) : 0;
    return bytes != nullptr;
}

// Pixel centres of the target mapped onto the source: the nearest source pixel, also where the
// picture is reduced, since a blend would give the see-through edge pixels colours near the
// colour key, which show as a light fringe.
int Nearest(int target, int targetLength, int sourceLength) {
    return static_cast<int>((2 * static_cast<long long>(target) + 1) * sourceLength /
                            (2 * static_cast<long long>(targetLength)));
}

} // namespace

Picture::~Picture() {
    Release();
}

void Picture::Release() {
    if (bitmap_ != nullptr) {
        DeleteObject(bitmap_);
        bitmap_ = nullptr;
    }
}

std::string Picture::Load(int resourceId, int dpi) {
    const int percent = PictureScaleFor(dpi);
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    if (!ResourceBytes(PictureResourceAt(resourceId, percent), bytes, size)) {
        return App.GetPlatform().SystemMessage(GetLastError());
    }
    GifImage image;
    if (!DecodeGif(bytes, size, image)) {
        return App.GetPlatform().SystemMessage(ERROR_INVALID_DATA);
    }
    const int designWidth = DesignLength(image.width, percent);
    const int designHeight = DesignLength(image.height, percent);
    const int width = ScaleLength(designWidth, dpi);
    const int height = ScaleLength(designHeight, dpi);
    // 32 bits a pixel whatever the display, so the silver stays exactly the colour key.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        return App.GetPlatform().SystemMessage(GetLastError());
    }
    // A pixel of the section is 0x00RRGGBB, as the colour table is kept.
    const std::uint32_t silver = static_cast<std::uint32_t>(
        GetRValue(kSilver) << 16 | GetGValue(kSilver) << 8 | GetBValue(kSilver));
    auto* pixel = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        const auto sourceRow = static_cast<std::size_t>(Nearest(y, height, image.height));
        const std::uint8_t* row = &image.indices[sourceRow * image.width];
        for (int x = 0; x < width; ++x) {
            const int index = row[Nearest(x, width, image.width)];
            *pixel++ = index == image.transparentIndex ? silver : image.colours[index];
        }
    }
    Release();
    bitmap_ = bitmap;
    designWidth_ = designWidth;
    designHeight_ = designHeight;
    width_ = width;
    height_ = height;
    return std::string();
}

} // namespace vorkal::ui
