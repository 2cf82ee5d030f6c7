#include "ui/Picture.h"

#include <cstring>
#include <string>

#include "ui/Application.h"
#include "ui/logic/DpiScale.h"

namespace vorkal::ui {

namespace {

// The few entries of the GDI+ flat API the pictures need.
struct GdiplusStartupInput {
    UINT32 GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};
using GpStatus = int;
struct GpImage;
struct GpGraphics;
constexpr GpStatus kOk = 0;
constexpr GpStatus kInvalidParameter = 2;
constexpr int kInterpolationNearestNeighbor = 5;

struct GdiPlusApi {
    HMODULE module = nullptr;
    ULONG_PTR token = 0;
    GpStatus(WINAPI* Startup)(ULONG_PTR*, const GdiplusStartupInput*, void*) = nullptr;
    GpStatus(WINAPI* CreateBitmapFromStream)(IStream*, GpImage**) = nullptr;
    GpStatus(WINAPI* GetImageWidth)(GpImage*, UINT*) = nullptr;
    GpStatus(WINAPI* GetImageHeight)(GpImage*, UINT*) = nullptr;
    GpStatus(WINAPI* DisposeImage)(GpImage*) = nullptr;
    GpStatus(WINAPI* CreateFromHDC)(HDC, GpGraphics**) = nullptr;
    GpStatus(WINAPI* SetInterpolationMode)(GpGraphics*, int) = nullptr;
    GpStatus(WINAPI* DrawImageRectI)(GpGraphics*, GpImage*, INT, INT, INT, INT) = nullptr;
    GpStatus(WINAPI* DeleteGraphics)(GpGraphics*) = nullptr;
};

GdiPlusApi gdiplus;

template <class Function> bool Resolve(Function& function, const char* name) {
    // Through the generic function type, which any function pointer converts from and to.
    const auto address = reinterpret_cast<void (*)()>(GetProcAddress(gdiplus.module, name));
    function = reinterpret_cast<Function>(address);
    return function != nullptr;
}

HMODULE LoadGdiPlus() {
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        const std::wstring path = std::wstring(system, length) + L"\\gdiplus.dll";
        if (HMODULE module = LoadLibraryW(path.c_str())) {
            return module;
        }
    }
    return LoadLibraryW(L"gdiplus.dll");
}

std::string SystemReason(DWORD error) {
    return App.GetPlatform().SystemMessage(error);
}

// GDI+ answers with its own status codes, named here as GDI+ names them.
std::string StatusReason(GpStatus status) {
    static const char* const kNames[] = {"Ok",
                                         "GenericError",
                                         "InvalidParameter",
                                         "OutOfMemory",
                                         "ObjectBusy",
                                         "InsufficientBuffer",
                                         "NotImplemented",
                                         "Win32Error",
                                         "WrongState",
                                         "Aborted",
                                         "FileNotFound",
                                         "ValueOverflow",
                                         "AccessDenied",
                                         "UnknownImageFormat",
                                         "FontFamilyNotFound",
                                         "FontStyleNotFound",
                                         "NotTrueTypeFont",
                                         "UnsupportedGdiplusVersion",
                                         "GdiplusNotInitialized",
                                         "PropertyNotFound",
                                         "PropertyNotSupported"};
    const std::string name =
        status >= 0 && status < static_cast<GpStatus>(sizeof kNames / sizeof kNames[0])
            ? kNames[status]
            : "status";
    return "GDI+: " + name + " (" + std::to_string(status) + ")";
}

// Starts GDI+ on the first call; later calls return the first one's answer. Empty when GDI+
// is ready, else why not.
const std::string& StartGdiPlus() {
    static const std::string failure = []() -> std::string {
        gdiplus.module = LoadGdiPlus();
        if (gdiplus.module == nullptr) {
            return "gdiplus.dll: " + SystemReason(GetLastError());
        }
        const bool resolved =
            Resolve(gdiplus.Startup, "GdiplusStartup") &&
            Resolve(gdiplus.CreateBitmapFromStream, "GdipCreateBitmapFromStream") &&
            Resolve(gdiplus.GetImageWidth, "GdipGetImageWidth") &&
            Resolve(gdiplus.GetImageHeight, "GdipGetImageHeight") &&
            Resolve(gdiplus.DisposeImage, "GdipDisposeImage") &&
            Resolve(gdiplus.CreateFromHDC, "GdipCreateFromHDC") &&
            Resolve(gdiplus.SetInterpolationMode, "GdipSetInterpolationMode") &&
            Resolve(gdiplus.DrawImageRectI, "GdipDrawImageRectI") &&
            Resolve(gdiplus.DeleteGraphics, "GdipDeleteGraphics");
        if (!resolved) {
            return "gdiplus.dll: " + SystemReason(GetLastError());
        }
        GdiplusStartupInput input;
        const GpStatus status = gdiplus.Startup(&gdiplus.token, &input, nullptr);
        return status == kOk ? std::string() : StatusReason(status);
    }();
    return failure;
}

// A stream over a copy of the resource's bytes; GDI+ reads the picture from it.
IStream* ResourceStream(int resourceId) {
    HINSTANCE instance = App.Instance();
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(10));
    if (resource == nullptr) {
        return nullptr;
    }
    const DWORD size = SizeofResource(instance, resource);
    HGLOBAL loaded = LoadResource(instance, resource);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    HGLOBAL copy = bytes != nullptr ? GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
    if (copy == nullptr) {
        return nullptr;
    }
    std::memcpy(GlobalLock(copy), bytes, size);
    GlobalUnlock(copy);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream))) {
        GlobalFree(copy);
        return nullptr;
    }
    return stream;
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
    if (const std::string& failure = StartGdiPlus(); !failure.empty()) {
        return failure;
    }
    const int percent = PictureScaleFor(dpi);
    IStream* stream = ResourceStream(PictureResourceAt(resourceId, percent));
    if (stream == nullptr) {
        return SystemReason(GetLastError());
    }
    GpImage* image = nullptr;
    UINT width = 0;
    UINT height = 0;
    GpStatus status = gdiplus.CreateBitmapFromStream(stream, &image);
    if (status == kOk) {
        status = gdiplus.GetImageWidth(image, &width);
    }
    if (status == kOk) {
        status = gdiplus.GetImageHeight(image, &height);
    }
    if (status == kOk && (width == 0 || height == 0)) {
        status = kInvalidParameter;
    }
    if (status == kOk) {
        Release();
        designWidth_ = DesignLength(static_cast<int>(width), percent);
        designHeight_ = DesignLength(static_cast<int>(height), percent);
        width = static_cast<UINT>(ScaleLength(designWidth_, dpi));
        height = static_cast<UINT>(ScaleLength(designHeight_, dpi));
        // 32 bits a pixel whatever the display, so the silver stays exactly the colour key.
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = static_cast<LONG>(width);
        info.bmiHeader.biHeight = -static_cast<LONG>(height);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HDC memory = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ previous = SelectObject(memory, bitmap_);
        const RECT all = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
        HBRUSH silver = CreateSolidBrush(kSilver);
        FillRect(memory, &all, silver);
        DeleteObject(silver);
        GpGraphics* graphics = nullptr;
        status = gdiplus.CreateFromHDC(memory, &graphics);
        if (status == kOk) {
            // Nearest neighbour, also where the picture is reduced: a blend would give the
            // see-through edge pixels near the colour key, which show as a light fringe.
            gdiplus.SetInterpolationMode(graphics, kInterpolationNearestNeighbor);
            status = gdiplus.DrawImageRectI(graphics, image, 0, 0, static_cast<INT>(width),
                                            static_cast<INT>(height));
            gdiplus.DeleteGraphics(graphics);
        }
        SelectObject(memory, previous);
        DeleteDC(memory);
        width_ = static_cast<int>(width);
        height_ = static_cast<int>(height);
    }
    if (image != nullptr) {
        gdiplus.DisposeImage(image);
    }
    stream->Release();
    return status == kOk ? std::string() : StatusReason(status);
}

} // namespace vorkal::ui
