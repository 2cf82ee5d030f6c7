// Drawing objects that are given back when they go out of scope, like Font and Picture: a
// solid brush, an object selected into a device context, a window's device context, a memory
// device context and a bitmap.
#pragma once

#include "win32/Win32Api.h"

namespace vorkal::ui {

class SolidBrush {
  public:
    explicit SolidBrush(COLORREF colour) : handle_(CreateSolidBrush(colour)) {}
    ~SolidBrush() { DeleteObject(handle_); }
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;
    HBRUSH Handle() const { return handle_; }

  private:
    HBRUSH handle_;
};

// The object is selected into the device context until the end of the scope, then the one it
// replaced again.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selection() { SelectObject(dc_, previous_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A device context of the window (the screen for none) from GetDC or GetWindowDC.
class WindowDc {
  public:
    WindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}
    ~WindowDc() { ReleaseDC(window_, dc_); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC Handle() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// A memory device context like dc.
class MemoryDc {
  public:
    explicit MemoryDc(HDC dc) : dc_(CreateCompatibleDC(dc)) {}
    ~MemoryDc() { DeleteDC(dc_); }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC Handle() const { return dc_; }

  private:
    HDC dc_;
};

// A bitmap in the format of dc.
class CompatibleBitmap {
  public:
    CompatibleBitmap(HDC dc, int width, int height)
        : handle_(CreateCompatibleBitmap(dc, width, height)) {}
    ~CompatibleBitmap() { DeleteObject(handle_); }
    CompatibleBitmap(const CompatibleBitmap&) = delete;
    CompatibleBitmap& operator=(const CompatibleBitmap&) = delete;
    HBITMAP Handle() const { return handle_; }

  private:
    HBITMAP handle_;
};

} // namespace vorkal::ui
