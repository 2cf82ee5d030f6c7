/*
 * Lays out and paints the windowless controls of a screen straight into its device context. Each
 * control keeps a place at 100% and derives its pixel bounds from it; a change of place, text,
 * value or visibility invalidates those bounds on the owner and, except for a mere move, is
 * announced to screen readers. On a density change the base Rescale runs first, then the derived
 * class renews its font or picture and refits its bounds where they depend on the text.
 */
#include "ui/kit/Controls.h"

#include "ui/kit/Accessible.h"
#include "ui/kit/Application.h"
#include "ui/kit/GdiScope.h"
#include "ui/kit/SkinnedForm.h"
#include "ui/logic/screen/DpiScale.h"
#include "win32/Utf16.h"

namespace vorkal::ui {

namespace {

RECT ToRect(const Rect& r) {
    return {r.left, r.top, r.Right(), r.Bottom()};
}

} // namespace

// The height is negative because CreateFontW then takes it as character height without internal
// leading; a positive one would mean the whole cell. An 11-pixel font at 192 dpi is asked for as
// -22.
Font::Font(const FontSpec& spec, int dpi)
    : handle_(CreateFontW(-ScaleLength(spec.pixels, dpi), 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL,
                          FALSE, FALSE, FALSE, spec.charset, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                          spec.face)) {}

Font::~Font() {
    DeleteObject(handle_);
}

Control::Control(SkinnedForm& owner, const Rect& place, bool visible)
    : owner_(owner), place_(place), bounds_(ScaleRect(place, owner.Dpi())), visible_(visible) {}

int Control::Dpi() const {
    return owner_.Dpi();
}

void Control::Rescale() {
    bounds_ = ScaleRect(place_, Dpi());
}

// Invalidated twice because the bounds change in between: the first call repaints what the control
// uncovers, the second the area it moves to.
void Control::SetPlace(const Rect& place) {
    Invalidate();
    place_ = place;
    bounds_ = ScaleRect(place, Dpi());
    Invalidate();
}

void Control::SetVisible(bool visible) {
    // Setting the same state again neither repaints nor sends screen readers a show or hide event.
    if (visible_ != visible) {
        visible_ = visible;
        Invalidate();
        AnnounceChange(owner_, *this, visible ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE);
    }
}

void Control::Invalidate() {
    owner_.InvalidateArea(bounds_);
}

PictureControl::PictureControl(SkinnedForm& owner, int resourceId, const Rect& place, bool centred,
                               bool visible)
    : Control(owner, place, visible), resourceId_(resourceId), centred_(centred) {}

void PictureControl::Prepare() {
    // Decoding is repeated only for a new density; pictureDpi_ starts at 0, which matches no real
    // density, so the first call loads.
    if (pictureDpi_ == Dpi()) {
        return;
    }
    const std::string failure = picture_.Load(resourceId_, Dpi());
    if (!failure.empty()) {
        App.EndForPicture(failure);
    }
    pictureDpi_ = Dpi();
}

// A picture not decoded yet waits for its screen's first showing.
void PictureControl::Rescale() {
    Control::Rescale();
    if (pictureDpi_ != 0) {
        Prepare();
    }
}

void PictureControl::Paint(HDC dc) {
    // Nothing is drawn until Prepare has loaded a bitmap.
    if (picture_.Bitmap() == nullptr) {
        return;
    }
    int x = bounds_.left;
    int y = bounds_.top;
    // A picture 60 wide in a place 100 wide moves right by 20 at 96 dpi and by 40 at 192. One
    // larger than its place gets a negative offset and loses both edges to the clipping below.
    if (centred_) {
        // Centred at 100% and the offset scaled, so the picture lies where the hot-spots expect
        // its buttons at every density.
        x += ScaleLength((place_.width - picture_.DesignWidth()) / 2, Dpi());
        y += ScaleLength((place_.height - picture_.DesignHeight()) / 2, Dpi());
    }
    // The clip region belongs to the shared device context; without the restore at the end,
    // controls painted later would be cut to this picture's bounds.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, bounds_.left, bounds_.top, bounds_.Right(), bounds_.Bottom());
    {
        const MemoryDc source(dc);
        const Selection picture(source.Handle(), picture_.Bitmap());
        BitBlt(dc, x, y, picture_.Width(), picture_.Height(), source.Handle(), 0, 0, SRCCOPY);
    }
    RestoreDC(dc, saved);
}

LabelControl::LabelControl(SkinnedForm& owner, const Rect& place, const LabelStyle& style,
                           const std::string& text, bool visible)
    : Control(owner, place, visible), style_(style),
      font_(std::make_unique<Font>(style.font, owner.Dpi())), text_(text), wide_(ToUtf16(text)) {
    // Needs font_ and wide_, both set by the initialisers above.
    FitToText();
}

void LabelControl::Rescale() {
    Control::Rescale();
    font_ = std::make_unique<Font>(style_.font, Dpi());
    // Has to follow Control::Rescale, which resets the bounds to the scaled place and so discards
    // the fitted size, and the new font, which it measures with.
    FitToText();
}

void LabelControl::SetText(const std::string& text) {
    if (text == text_) {
        return;
    }
    // The old bounds are invalidated before the text changes: a label that sizes itself may
    // shrink, and the end of the longer text would otherwise stay on the screen.
    Invalidate();
    text_ = text;
    wide_ = ToUtf16(text);
    FitToText();
    Invalidate();
    AnnounceChange(owner_, *this, EVENT_OBJECT_NAMECHANGE);
}

// Read by its text.
std::optional<ControlDescription> LabelControl::Describe() const {
    return ControlDescription{AccessibleRole::StaticText, text_, ""};
}

// Measures on a screen device context, so it works outside painting; the result is in pixels at
// the current density, not at 100%.
int LabelControl::TextWidth(const std::string& text) const {
    const std::wstring wide = ToUtf16(text);
    const WindowDc screen(nullptr, GetDC(nullptr));
    const Selection font(screen.Handle(), font_->Handle());
    SIZE size = {0, 0};
    GetTextExtentPoint32W(screen.Handle(), wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

void LabelControl::FitToText() {
    if (!style_.autoSize) {
        return;
    }
    RECT r = {0, 0, 0, 0};
    {
        const WindowDc screen(nullptr, GetDC(nullptr));
        const Selection font(screen.Handle(), font_->Handle());
        DrawTextW(screen.Handle(), wide_.c_str(), static_cast<int>(wide_.size()), &r,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    }
    // Only the size is replaced. The top left corner stays at the scaled place, so the label grows
    // to the right and downwards.
    bounds_.width = r.right - r.left;
    bounds_.height = r.bottom - r.top;
}

void LabelControl::Paint(HDC dc) {
    RECT r = ToRect(bounds_);
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;
    if (style_.reading == Reading::RightToLeft) {
        format |= DT_RTLREADING | DT_RIGHT;
    }
    const Selection font(dc, font_->Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, style_.colour);
    DrawTextW(dc, wide_.c_str(), static_cast<int>(wide_.size()), &r, format);
}

GaugeControl::GaugeControl(SkinnedForm& owner, const Rect& place, COLORREF barColour,
                           const FontSpec& font, bool visible)
    : Control(owner, place, visible), barColour_(barColour), fontSpec_(font),
      font_(std::make_unique<Font>(font, owner.Dpi())) {}

void GaugeControl::Rescale() {
    Control::Rescale();
    font_ = std::make_unique<Font>(fontSpec_, Dpi());
}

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

// Named after what it measures on its screen; its value is the percentage it shows.
std::optional<ControlDescription> GaugeControl::Describe() const {
    return ControlDescription{AccessibleRole::ProgressBar, ProgressName(owner_.Screen()),
                              model_.Text()};
}

void GaugeControl::Paint(HDC dc) {
    // The one-pixel frame at 100%, as thick as the display's scale makes it.
    RECT inner = ToRect(bounds_);
    const SolidBrush black(RGB(0, 0, 0));
    // Draws the frame as nested one-pixel rectangles, each pass shrinking inner by one on every
    // side. At 192 dpi that is two passes, and the bar and text use what remains inside.
    for (int line = ScaleLength(1, Dpi()); line > 0; --line) {
        FrameRect(dc, &inner, black.Handle());
        InflateRect(&inner, -1, -1);
    }

    RECT filled = inner;
    // A maximum of zero would divide by zero below; the bar is then shown empty.
    if (model_.Maximum() > 0) {
        // Multiplied in 64 bits before dividing, since 300 pixels times a position of 10,000,000
        // exceeds 32 bits. With 200 pixels, position 50 of 200 fills 50.
        filled.right = inner.left + static_cast<LONG>(int64_t{inner.right - inner.left} *
                                                      model_.Position() / model_.Maximum());
    } else {
        filled.right = inner.left;
    }
    RECT empty = inner;
    empty.left = filled.right;
    FillRect(dc, &filled, SolidBrush(barColour_).Handle());
    FillRect(dc, &empty, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    // The percentage in the bar's colour over white and in white over the bar.
    const std::wstring text = ToUtf16(model_.Text());
    const Selection font(dc, font_->Handle());
    SetBkMode(dc, TRANSPARENT);
    // The same text is drawn once per part at the same spot, each time clipped to that part, so a
    // digit lying across the bar's edge changes colour exactly there.
    const struct {
        RECT clip;
        COLORREF colour;
    } parts[] = {{empty, barColour_}, {filled, RGB(255, 255, 255)}};
    for (const auto& part : parts) {
        // An empty or a full bar leaves one part without width.
        if (part.clip.right <= part.clip.left) {
            continue;
        }
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, part.clip.left, part.clip.top, part.clip.right, part.clip.bottom);
        SetTextColor(dc, part.colour);
        RECT r = inner;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        // The two parts do not overlap and clipping only ever narrows, so without this restore the
        // second part would be clipped to nothing.
        RestoreDC(dc, saved);
    }
}

} // namespace vorkal::ui
