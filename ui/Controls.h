// The windowless controls a screen paints itself, in the order it holds them (later ones on
// top): its pictures, labels and progress bars. None takes the mouse or the keyboard.
#pragma once

#include <string>

#include "ui/Picture.h"
#include "ui/logic/GaugeModel.h"
#include "ui/logic/HotSpots.h"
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
    explicit Font(const FontSpec& spec);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT Handle() const { return handle_; }

  private:
    HFONT handle_;
};

class Control {
  public:
    virtual ~Control() = default;
    virtual void Paint(HDC dc) = 0;
    // Readies what the control needs before its screen is first shown.
    virtual void Prepare() {}

    const Rect& Bounds() const { return bounds_; }
    void SetBounds(const Rect& bounds);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

  protected:
    Control(SkinnedForm& owner, const Rect& bounds, bool visible)
        : owner_(owner), bounds_(bounds), visible_(visible) {}
    void Invalidate();

    SkinnedForm& owner_;
    Rect bounds_;
    bool visible_;
};

// A picture; centred in its bounds or drawn from their top left corner, clipped to them. It is
// decoded when its screen is first shown; a picture that cannot be shown ends the program.
class PictureControl : public Control {
  public:
    PictureControl(SkinnedForm& owner, int resourceId, const Rect& bounds, bool centred,
                   bool visible = true);
    void Paint(HDC dc) override;
    void Prepare() override;

  private:
    int resourceId_;
    Picture picture_;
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
    LabelControl(SkinnedForm& owner, const Rect& bounds, const LabelStyle& style,
                 const std::string& text, bool visible = true);
    void Paint(HDC dc) override;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    // The width of text in the label's font.
    int TextWidth(const std::string& text) const;

  private:
    void FitToText();

    LabelStyle style_;
    Font font_;
    std::string text_;
    std::wstring wide_;
};

// A horizontal progress bar: white, a one-pixel frame, the bar in its colour and the
// percentage written across the middle.
class GaugeControl : public Control {
  public:
    GaugeControl(SkinnedForm& owner, const Rect& bounds, COLORREF barColour, const FontSpec& font,
                 bool visible = true);
    void Paint(HDC dc) override;

    void SetMaximum(int32_t maximum);
    void SetPosition(int32_t position);
    const GaugeModel& Model() const { return model_; }

  private:
    GaugeModel model_;
    COLORREF barColour_;
    Font font_;
};

} // namespace vorkal::ui
