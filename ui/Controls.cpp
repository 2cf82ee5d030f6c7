#include "ui/Controls.h"

#include "ui/Accessible.h"
#include "ui/Application.h"
#include "ui/SkinnedForm.h"
#include "win32/Utf16.h"

namespace vorkal::ui {

namespace {

RECT ToRect(const Rect& r) {
    return {r.left, r.top, r.Right(), r.Bottom()};
}

} // namespace

Font::Font(const FontSpec& spec)
    : handle_(CreateFontW(-spec.pixels, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                          FALSE, spec.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, spec.face)) {}

Font::~Font() {
    DeleteObject(handle_);
}

void Control::SetBounds(const Rect& bounds) {
    Invalidate();
    bounds_ = bounds;
    Invalidate();
}

void Control::SetVisible(bool visible) {
    if (visible_ != visible) {
        visible_ = visible;
        Invalidate();
        AnnounceChange(owner_, *this, visible ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE);
    }
}

void Control::Invalidate() {
    owner_.InvalidateArea(bounds_);
}

PictureControl::PictureControl(SkinnedForm& owner, int resourceId, const Rect& bounds, bool centred,
                               bool visible)
    : Control(owner, bounds, visible), resourceId_(resourceId), centred_(centred) {}

void PictureControl::Prepare() {
    if (picture_.Bitmap() != nullptr) {
        return;
    }
    const std::string failure = picture_.Load(resourceId_);
    if (!failure.empty()) {
        App.EndForPicture(failure);
    }
}

void PictureControl::Paint(HDC dc) {
    if (picture_.Bitmap() == nullptr) {
        return;
    }
    int x = bounds_.left;
    int y = bounds_.top;
    if (centred_) {
        x += (bounds_.width - picture_.Width()) / 2;
        y += (bounds_.height - picture_.Height()) / 2;
    }
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, bounds_.left, bounds_.top, bounds_.Right(), bounds_.Bottom());
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, picture_.Bitmap());
    BitBlt(dc, x, y, picture_.Width(), picture_.Height(), source, 0, 0, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
    RestoreDC(dc, saved);
}

LabelControl::LabelControl(SkinnedForm& owner, const Rect& bounds, const LabelStyle& style,
                           const std::string& text, bool visible)
    : Control(owner, bounds, visible), style_(style), font_(style.font), text_(text),
      wide_(ToUtf16(text)) {
    FitToText();
}

void LabelControl::SetText(const std::string& text) {
    if (text == text_) {
        return;
    }
    Invalidate();
    text_ = text;
    wide_ = ToUtf16(text);
    FitToText();
    Invalidate();
    AnnounceChange(owner_, *this, EVENT_OBJECT_NAMECHANGE);
}

int LabelControl::TextWidth(const std::string& text) const {
    const std::wstring wide = ToUtf16(text);
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font_.Handle());
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

void LabelControl::FitToText() {
    if (!style_.autoSize) {
        return;
    }
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font_.Handle());
    RECT r = {0, 0, 0, 0};
    DrawTextW(dc, wide_.c_str(), static_cast<int>(wide_.size()), &r,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    bounds_.width = r.right - r.left;
    bounds_.height = r.bottom - r.top;
}

void LabelControl::Paint(HDC dc) {
    RECT r = ToRect(bounds_);
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;
    if (style_.reading == Reading::RightToLeft) {
        format |= DT_RTLREADING | DT_RIGHT;
    }
    HGDIOBJ previous = SelectObject(dc, font_.Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, style_.colour);
    DrawTextW(dc, wide_.c_str(), static_cast<int>(wide_.size()), &r, format);
    SelectObject(dc, previous);
}

GaugeControl::GaugeControl(SkinnedForm& owner, const Rect& bounds, COLORREF barColour,
                           const FontSpec& font, bool visible)
    : Control(owner, bounds, visible), barColour_(barColour), font_(font) {}

void GaugeControl::SetMaximum(int32_t maximum) {
    model_.SetMaximum(maximum);
    Invalidate();
    AnnounceChange(owner_, *this, EVENT_OBJECT_VALUECHANGE);
}

void GaugeControl::SetPosition(int32_t position) {
    model_.SetPosition(position);
    Invalidate();
    AnnounceChange(owner_, *this, EVENT_OBJECT_VALUECHANGE);
}

void GaugeControl::Paint(HDC dc) {
    RECT frame = ToRect(bounds_);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &frame, black);
    DeleteObject(black);

    RECT inner = frame;
    InflateRect(&inner, -1, -1);
    RECT filled = inner;
    if (model_.Maximum() > 0) {
        filled.right = inner.left + static_cast<LONG>(int64_t{inner.right - inner.left} *
                                                      model_.Position() / model_.Maximum());
    } else {
        filled.right = inner.left;
    }
    RECT empty = inner;
    empty.left = filled.right;
    HBRUSH bar = CreateSolidBrush(barColour_);
    FillRect(dc, &filled, bar);
    DeleteObject(bar);
    FillRect(dc, &empty, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    // The percentage in the bar's colour over white and in white over the bar.
    const std::wstring text = ToUtf16(model_.Text());
    HGDIOBJ previous = SelectObject(dc, font_.Handle());
    SetBkMode(dc, TRANSPARENT);
    const struct {
        RECT clip;
        COLORREF colour;
    } parts[] = {{empty, barColour_}, {filled, RGB(255, 255, 255)}};
    for (const auto& part : parts) {
        if (part.clip.right <= part.clip.left) {
            continue;
        }
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, part.clip.left, part.clip.top, part.clip.right, part.clip.bottom);
        SetTextColor(dc, part.colour);
        RECT r = inner;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        RestoreDC(dc, saved);
    }
    SelectObject(dc, previous);
}

} // namespace vorkal::ui
