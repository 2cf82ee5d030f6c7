// The windowless controls a screen paints itself, in the order it holds them (later ones on
// top): its pictures, labels and progress bars. None takes the mouse or the keyboard.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/kit/Picture.h"
#include "ui/logic/progress/GaugeModel.h"
#include "ui/logic/screen/AccessibleNames.h"
#include "ui/logic/screen/HotSpots.h"
#include "win32/Win32Api.h"

namespace vorkal::ui {

class SkinnedForm;

struct FontSpec {
    const wchar_t* face;
    int pixels; // character height, without internal leading
    bool bold;
    BYTE charset;
};

// Persian text is set in Tahoma with the Arabic character set; the rest of a screen uses the
// default font, MS Sans Serif 8 point (11 pixels).
inline constexpr FontSpec kTahoma11 = {L"Tahoma", 11, false, ARABIC_CHARSET};
inline constexpr FontSpec kTahoma13 = {L"Tahoma", 13, false, ARABIC_CHARSET};
inline constexpr FontSpec kTahomaBold13 = {L"Tahoma", 13, true, ARABIC_CHARSET};
inline constexpr FontSpec kSansSerif11 = {L"MS Sans Serif", 11, false, DEFAULT_CHARSET};
inline constexpr FontSpec kSansSerif13 = {L"MS Sans Serif", 13, false, DEFAULT_CHARSET};

class Font {
  public:
    // The font at a display density: its height scales with it.
    Font(const FontSpec& spec, int dpi);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT Handle() const { return handle_; }

  private:
    HFONT handle_;
};

// A control is placed at 100% (its place) and lies, in its screen's pixels, at its place scaled
// to the screen's density (its bounds).
class Control {
  public:
    virtual ~Control() = default;
    virtual void Paint(HDC dc) = 0;
    // Readies what the control needs before its screen is first shown.
    virtual void Prepare() {}
    // Lays the control out anew at the screen's density, after it changed.
    virtual void Rescale();

    const Rect& Bounds() const { return bounds_; }
    const Rect& Place() const { return place_; }
    // Moves the control to a place given at 100%.
    void SetPlace(const Rect& place);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // How screen readers are to see the control; nothing for one they pass over.
    virtual std::optional<ControlDescription> Describe() const { return std::nullopt; }
    // The hot-spot that holds the keyboard focus, for the control that marks it.
    virtual std::optional<HotSpotId> FocusedHotSpot() const { return std::nullopt; }

  protected:
    Control(SkinnedForm& owner, const Rect& place, bool visible);
    void Invalidate();
    int Dpi() const;

    SkinnedForm& owner_;
    Rect place_;
    Rect bounds_;
    bool visible_;
};

// A picture; centred in its bounds or drawn from their top left corner, clipped to them. It is
// decoded when its screen is first shown, from the drawing whose scale is nearest above the
// screen's, and again when the screen's density changes; a picture that cannot be shown ends
// the program.
class PictureControl : public Control {
  public:
    PictureControl(SkinnedForm& owner, int resourceId, const Rect& place, bool centred,
                   bool visible = true);
    void Paint(HDC dc) override;
    void Prepare() override;
    void Rescale() override;

  private:
    int resourceId_;
    Picture picture_;
    // The density the picture was decoded for.
    int pictureDpi_ = 0;
    bool centred_;
};

enum class Reading { LeftToRight, RightToLeft };

struct LabelStyle {
    FontSpec font;
    COLORREF colour = RGB(0, 0, 0);
    Reading reading = Reading::LeftToRight;
    // A label without a fixed size grows to its text from its left edge.
    bool autoSize = false;
};

// A transparent single-line label. Fixed-size labels centre their text vertically; right-to-left
// ones align it to the right.
class LabelControl : public Control {
  public:
    LabelControl(SkinnedForm& owner, const Rect& place, const LabelStyle& style,
                 const std::string& text, bool visible = true);
    void Paint(HDC dc) override;
    void Rescale() override;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    std::optional<ControlDescription> Describe() const override;
    // The width of text in the label's font.
    int TextWidth(const std::string& text) const;

  private:
    void FitToText();

    LabelStyle style_;
    std::unique_ptr<Font> font_;
    std::string text_;
    std::wstring wide_;
};

// A horizontal progress bar: white, a one-pixel frame, the bar in its colour and the
// percentage written across the middle.
class GaugeControl : public Control {
  public:
    GaugeControl(SkinnedForm& owner, const Rect& place, COLORREF barColour, const FontSpec& font,
                 bool visible = true);
    void Paint(HDC dc) override;
    void Rescale() override;

    void SetMaximum(int32_t maximum);
    void SetPosition(int32_t position);
    const GaugeModel& Model() const { return model_; }
    std::optional<ControlDescription> Describe() const override;

  private:
    GaugeModel model_;
    COLORREF barColour_;
    FontSpec fontSpec_;
    std::unique_ptr<Font> font_;
};

} // namespace vorkal::ui
