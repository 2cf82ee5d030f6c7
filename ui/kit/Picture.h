// The screen pictures: GIFs stored as RCDATA resources, decoded once and kept as bitmaps on the
// silver background, so that their transparent pixels take the colour key.
#pragma once

#include <string>

#include "win32/Win32Api.h"

namespace vorkal::ui {

// The screens' background colour, which is also the colour key of their layered windows.
inline constexpr COLORREF kSilver = RGB(192, 192, 192);

class Picture {
  public:
    Picture() = default;
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Decodes the picture for a display at dpi onto silver: the GIF of the RCDATA resource
    // drawn at the scale nearest above the display's (resourceId names the one at 100%),
    // reduced to the display's scale where it is not one of the drawn scales. Returns why it
    // could not, in the system's words (a damaged picture is the system's invalid data), or
    // nothing when the picture is ready.
    std::string Load(int resourceId, int dpi);

    HBITMAP Bitmap() const { return bitmap_; }
    // The size on the display.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The size at 100%.
    int DesignWidth() const { return designWidth_; }
    int DesignHeight() const { return designHeight_; }

  private:
    void Release();

    HBITMAP bitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int designWidth_ = 0;
    int designHeight_ = 0;
};

} // namespace vorkal::ui
