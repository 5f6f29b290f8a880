/*
 * Builds the whole control tree of the settings and records dialog, mostly from constant tables.
 * DefinePagesForm adds the page control, then one function per tab adds the tab and the controls
 * under it, naming each control's parent. Positions count from that parent. The names and captions
 * are also what the dialog's code works with: it finds controls by name, tells keys by the prefix
 * \"K\" and a one-character caption, and looks up key statistics by that caption. Changing either
 * here therefore changes behaviour there.
 */
#include "pages_form.h"

#include "main_form.h"

#include <string_view>

namespace korvex {
namespace {

struct Choice {
    std::string_view name;
    std::string_view caption;
    std::string_view hint;
};

// A group box on the settings tab. `count` tells how many of the four slots in `choices` are
// filled; the rest stay empty and are not read. Top and width are the same for each box, so only
// `left` and `height` are stored.
struct Box {
    std::string_view name;
    std::string_view caption;
    int left, height;
    ComponentClass choiceClass;
    int count;
    Choice choices[4];
};

// Level and guide allow one answer and use radio buttons; rows can be combined and use check
// boxes. The height follows the number of choices: 25 + 24 * count, so 97 for three and 121 for
// four.
constexpr Box kSettingBoxes[] = {
    {"GroupBox1",
     "レベル",
     8,
     97,
     ComponentClass::RadioButton,
     3,
     {{"rbBegin", "初級", "練習を初級レベルにします"},
      {"rbSecond", "中級", "練習を中級レベルにします"},
      {"rbSinner", "上級", "練習を上級レベルにします"}}},
    {"GroupBox2",
     "ポジション",
     124,
     121,
     ComponentClass::CheckBox,
     4,
     {{"cbAline", "A列", "キーボードのＡ列の練習"},
      {"cbQline", "Q列", "キーボードのＱ列の練習"},
      {"cbZline", "Z列", "キーボードのＺ列の練習"},
      {"cb1line", "1列", "キーボードの数字列の練習"}}},
    {"GroupBox3",
     "ガイド",
     240,
     73,
     ComponentClass::RadioButton,
     2,
     {{"rbGuideY", "有り", "フォームポジション練習でガイド表示有り"},
      {"rbGuideN", "無し", "フォームポジション練習でガイド表示無し"}}},
};

// `left` and `top` place the label; the value panel goes 16 pixels below it.
struct ValuePanel {
    std::string_view labelName;
    std::string_view label;
    std::string_view name;
    int left, top;
};

constexpr ValuePanel kValuePanels[] = {
    {"Label1", "最速タイプ記録", "pnFastTime", 16, 12},     {"Label2", "平均タイプ記録", "pnAvrTime", 128, 12},
    {"Label3", "現在タイプ記録", "pnCurTime", 240, 12},     {"Label4", "練習文字数累計", "pnAllChar", 16, 68},
    {"Label5", "ミスタッチ累計", "pnAllMissType", 128, 68},
};

// Taken apart byte by byte, so each key must be a single-byte character. Letters are upper case,
// and that is the character under which their statistics are looked up.
constexpr std::string_view kMissMapRows[] = {"1234567890-^\\", "QWERTYUIOP@[", "ASDFGHJKL;:]", "ZXCVBNM,./_"};

struct Finger {
    std::string_view name; // the finger drawn as a panel
    std::string_view caption;
    Geometry geometry;
    std::string_view square; // its colour square
};

// Both hands from left to right: the left hand from the little finger in, the right hand from the thumb out.
constexpr Finger kFingers[] = {
    {"pnLLittle", "小指", {8, 60, 28, 100}, "pnA"},   {"pnLRing", "薬指", {40, 40, 28, 120}, "pnS"},
    {"pnLMiddle", "中指", {72, 30, 28, 130}, "pnD"},  {"pnLIndex", "人指", {104, 40, 28, 120}, "pnF"},
    {"pnLThumb", "親指", {136, 90, 36, 70}, "pnSPl"}, {"pnRThumb", "親指", {188, 90, 36, 70}, "pnSPr"},
    {"pnRIndex", "人指", {228, 40, 28, 120}, "pnJ"},  {"pnRMiddle", "中指", {260, 30, 28, 130}, "pnK"},
    {"pnRRing", "薬指", {292, 40, 28, 120}, "pnL"},   {"pnRLittle", "小指", {324, 60, 28, 100}, "pnP"},
};

// The tabs share one rectangle because the page control shows one at a time. It fits the 367 x 228
// page control with 4 pixels left at the sides and bottom (4 + 359 + 4, 24 + 200 + 4).
Component& AddTab(Form& form, std::string_view name, std::string_view caption, std::string_view hint)
{
    Component& tab = form.Add(std::string(name), ComponentClass::TabSheet, "PageControl1");
    tab.geometry = {4, 24, 359, 200};
    tab.InitCaption(std::string(caption));
    tab.InitHint(std::string(hint));
    return tab;
}

Component& AddLabel(Form& form, std::string_view name, std::string_view parent, std::string_view caption,
                    Geometry geometry, Colour colour = kBlack)
{
    Component& label = form.Add(std::string(name), ComponentClass::Label, std::string(parent));
    label.geometry = geometry;
    label.InitCaption(std::string(caption));
    label.InitFont({kGothicFace, 12, colour, false});
    return label;
}

// Added without a parent, so the button lies on the form itself. At top 233 it clears the page
// control, which ends at 228, and its lower edge at 258 stays within the form's 263.
Component& AddButton(Form& form, std::string_view name, std::string_view caption, int left, bool visible)
{
    Component& button = form.Add(std::string(name), ComponentClass::Button);
    button.geometry = {left, 233, 75, 25};
    button.InitCaption(std::string(caption));
    button.InitVisible(visible);
    return button;
}

void AddSettingsTab(Form& form)
{
    AddTab(form, "TabSheet1", "設定", "練習の設定を行います");
    for (const Box& box : kSettingBoxes) {
        Component& group = form.Add(std::string(box.name), ComponentClass::GroupBox, "TabSheet1");
        group.geometry = {box.left, 8, 105, box.height};
        group.InitCaption(std::string(box.caption));
        // Choices stand 24 pixels apart from 20 down. The fourth starts at 92 and ends at 109,
        // inside a box 121 high.
        int top = 20;
        for (int i = 0; i < box.count; ++i) {
            const Choice& choice = box.choices[i];
            Component& c = form.Add(std::string(choice.name), box.choiceClass, std::string(box.name));
            c.geometry = {12, top, 80, 17};
            c.InitCaption(std::string(choice.caption));
            c.InitHint(std::string(choice.hint));
            top += 24;
        }
    }
}

void AddRecordsTab(Form& form)
{
    AddTab(form, "TabSheet2", "記録表示", "記録の表示を行います");
    for (const ValuePanel& value : kValuePanels) {
        AddLabel(form, value.labelName, "TabSheet2", value.label, {value.left, value.top, 97, 13});
        Component& panel = form.Add(std::string(value.name), ComponentClass::Panel, "TabSheet2");
        // The label is 13 high, which leaves a gap of 3 pixels above the panel.
        panel.geometry = {value.left, value.top + 16, 97, 25};
        panel.outerBevel = Bevel::Lowered;
        panel.InitColour(kValuePanelColour);
    }
    Component& clear = form.Add("Clear", ComponentClass::Button, "TabSheet2");
    // Level with the second row of value panels, whose top is 68 + 16 = 84.
    clear.geometry = {248, 84, 75, 25};
    clear.InitCaption("クリア");
    AddLabel(form, "Label6", "TabSheet2", "タイプ記録は 打鍵数/秒です", {16, 128, 330, 13}, kBlue);
    AddLabel(form, "Label7", "TabSheet2", "フォームポジション記録は平均・最速タイプ記録に含まれません",
             {16, 148, 330, 13}, kBlue);
}

void AddMissMapTab(Form& form)
{
    AddTab(form, "TabSheet3", "タイプミス一覧", "タイムミスの一覧を表示します");
    // Runs on across the rows, so the rows begin at K1, K14, K26 and K38.
    int number = 1;
    for (int row = 0; row < static_cast<int>(std::size(kMissMapRows)); ++row) {
        const std::string_view keys = kMissMapRows[row];
        for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
            std::string name = "K";
            name += std::to_string(number++);
            Component& key = form.Add(std::move(name), ComponentClass::Panel, "TabSheet3");
            // Each row is shifted 8 pixels to the right like a real keyboard. Steps of 24 and 28
            // are one less than the key's size, so neighbouring frames share a line. 'S' (row 2, i
            // = 1) lands at left 8 + 16 + 24 = 48, top 8 + 56 = 64.
            key.geometry = {8 + 8 * row + 24 * i, 8 + 28 * row, 25, 29};
            key.outerBevel = Bevel::Raised;
            key.singleBorder = true;
            key.InitCaption(std::string(1, keys[static_cast<std::size_t>(i)]));
            key.InitFont({kTerminalFace, 19, kBlack, false});
        }
    }
    // Five legend panels, 64 wide at steps of 68, run from 8 to 344, the right edge of `Disp`
    // below them.
    int left = 8;
    const auto addLegend = [&](const MissRank& rank) {
        Component& panel = form.Add(std::string(rank.name), ComponentClass::Panel, "TabSheet3");
        panel.geometry = {left, 128, 64, 17};
        panel.singleBorder = true;
        panel.InitCaption(std::string(rank.caption));
        panel.InitColour(rank.colour);
        left += 68;
    };
    // The legend comes from the same table that colours the keys, so a changed band shows in both.
    for (const MissRank& rank : kMissRanks) addLegend(rank);
    addLegend(kUntypedRank);
    Component& disp = form.Add("Disp", ComponentClass::Panel, "TabSheet3");
    disp.geometry = {8, 152, 336, 21};
    disp.outerBevel = Bevel::Lowered;
    disp.InitColour(kWhite);
    disp.InitCaption("1/2");
}

void AddColoursTab(Form& form)
{
    AddTab(form, "TabSheet4", "色設定", "キーボードの色を設定します");
    AddLabel(form, "Label8", "TabSheet4", "左手", {76, 8, 40, 13});
    AddLabel(form, "Label9", "TabSheet4", "右手", {264, 8, 40, 13});
    for (const Finger& finger : kFingers) {
        Component& panel = form.Add(std::string(finger.name), ComponentClass::Panel, "TabSheet4");
        panel.geometry = finger.geometry;
        panel.outerBevel = Bevel::Raised;
        panel.wordWrap = true;
        panel.InitCaption(std::string(finger.caption));
        // Only the thumbs are wider than 28, so the width alone decides the size of the square; a
        // finger made wider would be treated as a thumb.
        const bool thumb = finger.geometry.width > 28;
        Component& square = form.Add(std::string(finger.square), ComponentClass::Panel, std::string(finger.name));
        // Centred across the finger with integer division: (36 - 21) / 2 = 7 for a thumb, (28 -
        // 17) / 2 = 5 for the others. No colour is set here; it comes from the record when the
        // dialog is filled.
        square.geometry = {(finger.geometry.width - (thumb ? 21 : 17)) / 2, 6, thumb ? 21 : 17, 17};
        square.singleBorder = true;
    }
}

} // namespace

void DefinePagesForm(Form& form)
{
    form.caption = "各種設定・表示";
    form.clientWidth = 367;
    form.clientHeight = 263;
    form.centred = true;
    form.font = {kGothicFace, 12, kBlack, false};

    Component& pages = form.Add("PageControl1", ComponentClass::PageControl);
    pages.geometry = {0, 0, 367, 228};
    pages.InitPageIndex(2); // opens on the miss map the first time
    // The order of these four calls gives the tabs their indices from 0, so the page index 2 above
    // depends on the miss map coming third.
    AddSettingsTab(form);
    AddRecordsTab(form);
    AddMissMapTab(form);
    AddColoursTab(form);

    // Left 146 centres the 75-pixel button in the 367-pixel form.
    AddButton(form, "OKBtn", "OK", 146, true).isDefault = true;
    AddButton(form, "CancelBtn", "ｷｬﾝｾﾙ", 226, false);
    AddButton(form, "HelpBtn", "ﾍﾙﾌﾟ(&H)", 306, false);
}

} // namespace korvex
