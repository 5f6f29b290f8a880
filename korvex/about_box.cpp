/*
 * Builds the about box as a form whose parts are all created in the constructor. The label texts
 * and positions come from a constant table that one loop turns into components inside the panel,
 * while the panel, logo and button are set up by hand. Afterwards the only behaviour is the
 * button's click, which asks the platform to close the form.
 */
#include "about_box.h"

#include "main_form.h"

#include <string_view>

namespace korvex {
namespace {

struct AboutLabel {
    std::string_view name;
    Geometry geometry;
    std::string_view caption;
    int pixels;
    Colour colour;
    bool bold;
    bool wordWrap = false;
};

// Each label's height matches its font's pixel size, except for Comments, whose 26 leave room for
// two lines of 12.
constexpr AboutLabel kLabels[] = {
    {"ProductName", {72, 16, 180, 21}, "コーヴェル", 21, kBlack, true},
    {"Label5", {116, 36, 80, 16}, "Korvelle", 16, kBlack, false},
    {"Version", {112, 52, 100, 16}, "Version　1.0", 16, kBlack, false},
    // The blanks carry the second sentence onto a line of its own when the label wraps.
    {"Comments",
     {44, 76, 210, 26},
     "タイピングを早くする為のプログラムです。              お役に立てて下さい。",
     12,
     kWindowTextColour,
     false,
     true},
    {"Copyright", {12, 100, 257, 13}, "Copyright (C) コーヴェル工房", 13, kBlue, false},
    {"Label1", {56, 116, 220, 13}, "〒100-0000 東京都架空区見本町1-2", 13, kBlack, false},
    {"Label2", {172, 128, 100, 13}, "見本ビル4F", 13, kBlack, false},
    {"Label4", {124, 144, 150, 19}, "コーヴェル工房", 19, kBlack, false},
    {"Label3", {40, 164, 230, 13}, "TEL 00-0000-0000 FAX 00-0000-0001", 13, kBlack, false},
};

} // namespace

TAboutBox::TAboutBox(Platform& platform) : platform_(platform)
{
    form.caption = "ﾊﾞｰｼﾞｮﾝ情報";
    form.clientWidth = 298;
    form.clientHeight = 223;
    form.centred = true;
    form.font = {kGothicFace, 12, kBlack, false};

    // Added first because the logo and labels name it as their parent by the string Panel1, which
    // must match here and in both later places.
    Component& panel = form.Add("Panel1", ComponentClass::Panel);
    panel.geometry = {8, 8, 281, 181};
    panel.innerBevel = Bevel::Raised;
    panel.outerBevel = Bevel::Lowered;

    Component& logo = form.Add("SpeedButton1", ComponentClass::PictureButton, "Panel1");
    logo.geometry = {12, 12, 49, 49};
    logo.picture = "logo"; // 44 x 37 pixels

    for (const AboutLabel& label : kLabels) {
        Component& c = form.Add(std::string(label.name), ComponentClass::Label, "Panel1");
        c.geometry = label.geometry;
        // The table holds views, so name and caption are copied into strings for the component.
        c.InitCaption(std::string(label.caption));
        c.InitFont({kGothicFace, label.pixels, label.colour, label.bold});
        c.wordWrap = label.wordWrap;
    }

    Component& ok = form.Add("OKButton", ComponentClass::Button);
    ok.geometry = {107, 196, 75, 25};
    ok.isDefault = true;
    ok.InitCaption("OK");
    // The handler keeps a pointer to this object, so the box must stay at its address while the
    // form can be clicked, and the platform must outlive it.
    ok.onClick = [this] { platform_.CloseForm(form); };
}

} // namespace korvex
