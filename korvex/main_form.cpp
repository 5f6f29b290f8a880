#include "main_form.h"

#include <string_view>

namespace korvex {
namespace {

struct ToolButton {
    std::string_view name;
    int left;
    std::string_view hint;
    std::string_view picture;
};

constexpr ToolButton kToolButtons[] = {
    {"btnTool", 4, "練習の設定を行います。", "tool"},
    {"btnLesson", 32, "フォームポジションの練習を行います。", "lesson"},
    {"btnExercise", 60, "テキストによるタイピング練習", "exercise"},
    {"btnFile", 88, "テキストファイル読込み", "file"},
    {"btnKeybord", 220, "キーボードの色を変えます。", "keyboard"},
    {"btnExit", 248, "終了します", "exit"},
    {"btnAbout", 276, "プログラムの説明をします", "about"},
    {"btnStart", 308, "練習を開始します", "start"},
    {"btnStop", 336, "練習を中断します", "stop"},
};

enum class KeyStyle {
    Character, // raised, border, Terminal 19
    Large,     // as Character with Terminal 23 (; : , .)
    Small,     // as Character with the Gothic 12 (/)
    Special,   // raised, Gothic 12
    Flat,      // no bevel, single line, Gothic 12
    SpaceBar,  // raised, border, Gothic 12
};

struct KeyPanel {
    std::string_view name;
    std::string_view caption;
    Geometry geometry;
    KeyStyle style;
};

constexpr int kKeyWidth = 25;
constexpr int kKeyHeight = 29;

// The keyboard picture in the order of its definition; the key table reads it in this order.
constexpr KeyPanel kKeyPanels[] = {
    {"K1", "1", {32, 96, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel2", "2", {56, 96, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel3", "3", {80, 96, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel4", "4", {104, 96, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel5", "5", {128, 96, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel6", "6", {152, 96, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel7", "7", {176, 96, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel8", "8", {200, 96, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel9", "9", {224, 96, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel10", "0", {248, 96, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel11", "-", {272, 96, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel12", "^", {296, 96, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel13", "\\", {320, 96, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel14", "Q", {40, 124, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel15", "W", {64, 124, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel16", "E", {88, 124, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel17", "R", {112, 124, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel18", "T", {136, 124, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel19", "Y", {160, 124, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel20", "U", {184, 124, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel21", "I", {208, 124, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel22", "O", {232, 124, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel23", "P", {256, 124, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel24", "@", {280, 124, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel25", "[", {304, 124, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel26", "A", {48, 152, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel27", "S", {72, 152, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel28", "D", {96, 152, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel29", "F", {120, 152, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel30", "G", {144, 152, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel31", "H", {168, 152, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel32", "J", {192, 152, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel33", "K", {216, 152, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel34", "L", {240, 152, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel35", ";", {264, 152, kKeyWidth, kKeyHeight}, KeyStyle::Large},
    {"Panel36", ":", {288, 152, kKeyWidth, kKeyHeight}, KeyStyle::Large},
    {"Panel37", "]", {312, 152, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel38", "Z", {60, 180, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel39", "X", {84, 180, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel40", "C", {108, 180, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel41", "V", {132, 180, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel42", "B", {156, 180, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel43", "N", {180, 180, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel44", "M", {204, 180, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"Panel45", ",", {228, 180, kKeyWidth, kKeyHeight}, KeyStyle::Large},
    {"Panel46", ".", {252, 180, kKeyWidth, kKeyHeight}, KeyStyle::Large},
    {"Panel47", "/", {276, 180, kKeyWidth, kKeyHeight}, KeyStyle::Small},
    {"Panel48", "_", {300, 180, kKeyWidth, kKeyHeight}, KeyStyle::Character},
    {"ShiftLeftPB", "Shift", {8, 180, 53, kKeyHeight}, KeyStyle::Special},
    {"LockPB", "Lock", {8, 152, 41, kKeyHeight}, KeyStyle::Flat},
    {"Panel51", "Esc", {8, 96, kKeyWidth, kKeyHeight}, KeyStyle::Special},
    {"Panel52", "Tab", {8, 124, 33, kKeyHeight}, KeyStyle::Flat},
    {"ShiftRightPB", "Shift", {324, 180, 45, kKeyHeight}, KeyStyle::Special},
    {"Panel55", "BS", {344, 96, kKeyWidth, kKeyHeight}, KeyStyle::Special},
    {"pnSP", " ", {144, 208, 73, 25}, KeyStyle::SpaceBar},
    {"Panel57", "Enter", {336, 124, 33, 57}, KeyStyle::Special},
    {"CtrlPB", "Ctrl", {8, 208, 41, kKeyHeight}, KeyStyle::Special},
};

Font KeyFont(KeyStyle style)
{
    switch (style) {
    case KeyStyle::Character: return {kTerminalFace, 19, kBlack, false};
    case KeyStyle::Large: return {kTerminalFace, 23, kBlack, false};
    default: return {kGothicFace, 12, kBlack, false};
    }
}

void AddKeyPanel(Form& form, const KeyPanel& key)
{
    Component& panel = form.Add(std::string(key.name), ComponentClass::Panel);
    panel.geometry = key.geometry;
    panel.InitCaption(std::string(key.caption));
    panel.InitFont(KeyFont(key.style));
    if (key.style == KeyStyle::Flat) {
        panel.outerBevel = Bevel::None;
        panel.singleBorder = true;
        return;
    }
    panel.outerBevel = Bevel::Raised;
    panel.bevelWidth = 3;
    if (key.style != KeyStyle::Special) {
        panel.borderWidth = 1;
        panel.singleBorder = true;
    }
}

void AddToolBar(Form& form)
{
    Component& bar = form.Add("Panel1", ComponentClass::Panel);
    bar.align = Align::Top;
    bar.geometry = {0, 0, 370, 61};
    for (const ToolButton& tool : kToolButtons) {
        Component& button = form.Add(std::string(tool.name), ComponentClass::PictureButton, "Panel1");
        button.geometry = {tool.left, 4, 25, 25};
        button.picture = tool.picture;
        button.InitHint(std::string(tool.hint));
    }
    form.Get("btnStop").InitEnabled(false);

    Component& display = form.Add("Display", ComponentClass::Panel, "Panel1");
    display.geometry = {4, 28, 297, 29};
    display.outerBevel = Bevel::Lowered;
    display.innerBevel = Bevel::Lowered;
    display.borderWidth = 1;
    display.InitColour(kDisplayColour);
    display.InitFont({kTerminalFace, 19, kBlack, false});

    Component& lcd = form.Add("LCD", ComponentClass::Panel, "Panel1");
    lcd.geometry = {308, 28, 53, 29};
    lcd.outerBevel = Bevel::Lowered;
    lcd.innerBevel = Bevel::Lowered;
    lcd.InitColour(kLcdColour);
    lcd.InitFont({kGothicFace, 12, kRed, false});
}

} // namespace

void DefineMainForm(Form& form)
{
    form.caption = kApplicationTitle;
    form.clientWidth = 370;
    form.clientHeight = 240;
    form.left = 198;
    form.top = 106;
    form.toolWindow = true;
    form.closeBox = false;
    form.font = {kGothicFace, 12, kBlack, false};

    AddToolBar(form);

    Component& memo = form.Add("Memo", ComponentClass::Memo);
    memo.geometry = {4, 60, 361, 33};
    memo.InitFont({kTerminalFace, 23, kBlue, false});

    for (const KeyPanel& key : kKeyPanels) AddKeyPanel(form, key);

    Component& bar = form.Add("Bar1", ComponentClass::ProgressBar);
    bar.geometry = {260, 216, 110, 12};
    bar.InitRange(0, 100);

    Component& label = form.Add("Label1", ComponentClass::Label);
    label.geometry = {260, 228, 107, 12};
    label.InitCaption("(C) コーヴェル工房");
    label.InitFont({kGothicFace, 12, kBlue, false});

    Component& timer = form.Add("Timer1", ComponentClass::Timer);
    timer.interval = 1000;
    timer.InitTimerEnabled(false);

    form.Add("OpenDialog", ComponentClass::OpenDialog);
}

} // namespace korvex
