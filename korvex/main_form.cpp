/*
 * Lays out the main window: tool bar, memo, keyboard, progress bar, label, timer and file dialog.
 * Two tables drive the repetitive parts, one here for the tool buttons and the keyboard layout for
 * the keys. The component names are a contract, because the main window finds its parts by them
 * and binds the handlers afterwards; a renamed component must be renamed there too.
 */
#include "main_form.h"

#include "keyboard_layout.h"

#include <string_view>

namespace korvex {
namespace {

// What differs between the tool buttons; top edge and size are the same for all and set in
// AddToolBar.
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

Font KeyFont(KeyFace face)
{
    switch (face) {
    case KeyFace::Character: return {kTerminalFace, 19, kBlack, false};
    case KeyFace::Large: return {kTerminalFace, 23, kBlack, false};
    // Small, Special, Flat and SpaceBar share this font and differ only in their frames.
    default: return {kGothicFace, 12, kBlack, false};
    }
}

// Builds the frame in steps: Tab (Flat) gets a single line and no bevel, Esc (Special) a raised
// bevel alone, and Q (Character) the bevel plus border and line.
void AddKeyPanel(Form& form, const KeyRecord& key)
{
    Component& panel = form.Add(std::string(key.panel), ComponentClass::Panel);
    panel.geometry = key.rect;
    panel.InitCaption(std::string(key.caption));
    panel.InitFont(KeyFont(key.face));
    if (key.face == KeyFace::Flat) {
        panel.outerBevel = Bevel::None;
        panel.singleBorder = true;
        // Leaves early so that the raised bevel below does not replace the flat look.
        return;
    }
    panel.outerBevel = Bevel::Raised;
    panel.bevelWidth = 3;
    if (key.face != KeyFace::Special) {
        panel.borderWidth = 1;
        panel.singleBorder = true;
    }
}

void AddToolBar(Form& form)
{
    // Added first, as the buttons and both displays name Panel1 as the panel they belong to.
    Component& bar = form.Add("Panel1", ComponentClass::Panel);
    bar.align = Align::Top;
    bar.geometry = {0, 0, 370, 61};
    for (const ToolButton& tool : kToolButtons) {
        Component& button = form.Add(std::string(tool.name), ComponentClass::PictureButton, "Panel1");
        button.geometry = {tool.left, 4, 25, 25};
        button.picture = tool.picture;
        button.InitHint(std::string(tool.hint));
    }
    // Nothing is running at start-up, so there is nothing to stop yet.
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
    // Ends at 60 + 33 = 93, just above the number row, which starts at 96.
    memo.geometry = {4, 60, 361, 33};
    memo.InitFont({kTerminalFace, 23, kBlue, false});

    // Adding the panels in table order gives the form the same key order as the layout.
    for (const KeyRecord& key : KeyboardLayout()) AddKeyPanel(form, key);

    Component& bar = form.Add("Bar1", ComponentClass::ProgressBar);
    // Fills the space right of the space bar, which ends at 144 + 73 = 217, up to the window's
    // edge: 260 + 110 = 370.
    bar.geometry = {260, 216, 110, 12};
    bar.InitRange(0, 100);

    Component& label = form.Add("Label1", ComponentClass::Label);
    label.geometry = {260, 228, 107, 12};
    label.InitCaption("(C) コーヴェル工房");
    label.InitFont({kGothicFace, 12, kBlue, false});

    Component& timer = form.Add("Timer1", ComponentClass::Timer);
    timer.interval = 1000;
    // Starts switched off, so no tick arrives until the timer is enabled.
    timer.InitTimerEnabled(false);

    form.Add("OpenDialog", ComponentClass::OpenDialog);
}

} // namespace korvex
