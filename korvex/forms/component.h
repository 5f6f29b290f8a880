#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace korvex {

// A colour in the Windows layout 0x00BBGGRR, as the time record stores it.
using Colour = std::uint32_t;

constexpr Colour RgbColour(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

constexpr Colour kBlack = RgbColour(0, 0, 0);
constexpr Colour kWhite = RgbColour(255, 255, 255);
constexpr Colour kRed = RgbColour(255, 0, 0);
constexpr Colour kBlue = RgbColour(0, 0, 255);

// Stands for the system's button-face colour; the Qt layer draws it with the palette's button colour.
constexpr Colour kButtonFaceColour = 0xFF000000u;
// Stands for the system's window-text colour.
constexpr Colour kWindowTextColour = 0xFE000000u;

// The RGB part of a colour read from a file; a stray high byte must not pose as a system colour.
constexpr Colour RgbPart(Colour c) { return c & 0x00FFFFFFu; }

enum class ComponentClass {
    Panel,         // TPanel: a key, a display, a bevelled box
    PictureButton, // speed button with a 16 x 16 picture and a hint
    Memo,          // read-only text
    ProgressBar,
    Label,
    Timer,
    CheckBox,
    RadioButton,
    Button,
    GroupBox,
    PageControl,
    TabSheet,
    OpenDialog,
    ColorDialog,
};

enum class Bevel { None, Lowered, Raised };

enum class Align { None, Top };

// Modifier keys held during a key event.
struct ShiftState {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

struct Font {
    std::string face; // UTF-8 face name, such as "Terminal" or "ＭＳ Ｐゴシック"
    int pixels = 12;
    Colour colour = 0; // black
    bool bold = false;
};

struct Geometry {
    int left = 0, top = 0, width = 0, height = 0;
};

// One control of a form. Captions and texts are UTF-8. Every setter that changes what the learner
// sees tells the owning form, which tells the window layer (if any) to redraw that control.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Fixed at definition time.
    std::string name;
    ComponentClass cls = ComponentClass::Panel;
    std::string parent; // name of the containing component; empty for the form itself
    Geometry geometry;
    Align align = Align::None;
    Bevel outerBevel = Bevel::None;
    Bevel innerBevel = Bevel::None;
    int bevelWidth = 1;
    int borderWidth = 0;
    bool singleBorder = false; // a one-pixel line around the control
    bool wordWrap = false;
    bool isDefault = false; // the default button of a dialog
    std::string picture;    // picture resource name of a picture button or logo
    int group = 0;          // radio buttons with the same parent and group exclude each other
    int interval = 1000;    // timer period in milliseconds

    // Live properties.
    const std::string& caption() const { return caption_; }
    void SetCaption(std::string text);
    Colour colour() const { return colour_; }
    void SetColour(Colour c);
    Bevel bevel() const { return outerBevel; }
    void SetBevel(Bevel b);
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool visible() const { return visible_; }
    const std::string& hint() const { return hint_; }
    void SetHint(std::string text);
    const Font& font() const { return font_; }
    void SetFont(Font f);

    // Memo: its text (lines joined by CR LF) and the caret as a byte offset into it.
    const std::string& text() const { return text_; }
    void SetText(std::string t);
    int caret() const { return caret_; }
    void SetCaret(int pos);

    // Progress bar.
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }
    void SetRange(int minimum, int maximum);
    void SetPosition(int pos);

    // Timer.
    bool timerEnabled() const { return timerEnabled_; }
    void SetTimerEnabled(bool on);

    // Check box and radio button. Checking a radio button clears the others of its group.
    bool checked() const { return checked_; }
    void SetChecked(bool on);

    // Page control: index of the tab sheet shown.
    int pageIndex() const { return pageIndex_; }
    void SetPageIndex(int index);

    // Event handlers bound by the logic that owns the form; the window layer calls them.
    std::function<void()> onClick;     // buttons, picture buttons, clickable panels
    std::function<void()> onMouseMove; // mouse moves over the control
    std::function<void()> onTimer;     // ticks of an enabled timer

    // Definition-time initialisers that do not notify.
    void InitCaption(std::string text) { caption_ = std::move(text); }
    void InitColour(Colour c) { colour_ = c; }
    void InitFont(Font f) { font_ = std::move(f); }
    void InitHint(std::string text) { hint_ = std::move(text); }
    void InitEnabled(bool on) { enabled_ = on; }
    void InitVisible(bool on) { visible_ = on; }
    void InitRange(int minimum, int maximum)
    {
        minimum_ = minimum;
        maximum_ = maximum;
    }
    void InitTimerEnabled(bool on) { timerEnabled_ = on; }
    void InitPageIndex(int index) { pageIndex_ = index; }

private:
    friend class Form;
    void Changed();

    class Form* owner_ = nullptr;
    std::string caption_;
    Colour colour_ = kButtonFaceColour;
    bool enabled_ = true;
    bool visible_ = true;
    std::string hint_;
    Font font_;
    std::string text_;
    int caret_ = 0;
    int minimum_ = 0, maximum_ = 100, position_ = 0;
    bool timerEnabled_ = false;
    bool checked_ = false;
    int pageIndex_ = 0;
};

} // namespace korvex
