// The screen pictures: GIFs stored as RCDATA resources, decoded through GDI+ once and kept as
// bitmaps on the silver background, so that their transparent pixels take the colour key.
#pragma once

#include "win32/Win32Api.h"

namespace vorkal::ui {

// The screens' background colour, which is also the colour key of their layered windows.
inline constexpr COLORREF kSilver = RGB(192, 192, 192);

// GDI+ for the time the pictures are decoded. gdiplus.dll is not imported: it is loaded from
// the system folder by its full path, and only where it is not there (Windows XP keeps it in
// the side-by-side store, which the manifest names) by its plain name.
class GdiPlusSession {
  public:
    GdiPlusSession();
    ~GdiPlusSession();
    GdiPlusSession(const GdiPlusSession&) = delete;
    GdiPlusSession& operator=(const GdiPlusSession&) = delete;
};

class Picture {
  public:
    Picture() = default;
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Decodes the GIF of the RCDATA resource onto silver. Needs a GdiPlusSession; without
    // GDI+ the picture stays empty.
    void Load(int resourceId);

    HBITMAP Bitmap() const { return bitmap_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    HBITMAP bitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace vorkal::ui
