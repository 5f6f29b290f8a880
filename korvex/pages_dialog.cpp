/*
 * Connects the settings and records dialog to the main window's time record, the state that its
 * handlers share. Construction builds the form, binds the handlers and fills the controls; each
 * onShow fills them again from the record. Level, rows and guide travel back to the record only on
 * OK, which then saves it. A chosen finger colour or a clearing changes the record in memory at
 * once and reaches the file with a later save.
 */
#include "pages_dialog.h"

#include "format_text.h"
#include "korvelle.h"
#include "pages_form.h"

#include <iterator>
#include <string_view>

namespace korvex {
namespace {

struct ColourSquare {
    std::string_view name;
    int finger;
};

// Both thumb squares carry the same index, so the two thumbs share one stored colour.
constexpr ColourSquare kColourSquares[] = {
    {"pnA", 0}, {"pnS", 1}, {"pnD", 2}, {"pnF", 3}, {"pnSPl", kThumbFinger}, {"pnSPr", kThumbFinger},
    {"pnJ", 4}, {"pnK", 5}, {"pnL", 6}, {"pnP", 7},
};

Colour MissColour(const TKeyStat& stat)
{
    // Tested first to avoid dividing by zero; a key with 4 misses and 0 trials therefore counts as
    // untyped.
    if (stat.trials == 0) return kUntypedRank.colour;
    const double ratio = static_cast<double>(stat.misses) / stat.trials;
    // The first match wins, so the table must run from the highest ratio down: 5 misses in 10
    // trials fail 0.8 and stop at 0.5.
    for (const MissRank& rank : kMissRanks)
        if (ratio >= rank.ratio) return rank.colour;
    return kMissRanks[std::size(kMissRanks) - 1].colour; // a negative count of misses
}

// Plain char may be signed; without the cast a character above 127 could become a huge index.
const TKeyStat& StatOf(const TTimeRecord& record, char c) { return record.keyStats[static_cast<unsigned char>(c)]; }

} // namespace

TPagesDlg::TPagesDlg(TKorvelle& korvelle, Platform& platform) : korvelle_(korvelle), platform_(platform)
{
    // The controls must exist before BindHandlers looks them up. The handlers then keep references
    // to components, so these must not move afterwards.
    DefinePagesForm(form);
    BindHandlers();
    onShow();
}

void TPagesDlg::BindHandlers()
{
    form.onShow = [this] { onShow(); };
    form.Get("OKBtn").onClick = [this] { OKBtnClick(); };
    form.Get("Clear").onClick = [this] { ClearClick(); };
    for (const ColourSquare& square : kColourSquares) {
        Component& panel = form.Get(square.name);
        panel.onClick = [this, &panel] { pnAClick(panel); };
    }
    for (Component& c : form.components()) {
        // The prefix picks the key panels K1 to K48 and passes over the legend panels and `Disp`,
        // which lie on the same tab.
        if (c.parent == "TabSheet3" && c.name.starts_with("K")) c.onMouseMove = [this, &c] { K1MouseMove(c); };
    }
    form.Get("TabSheet3").onMouseMove = [this] { TabSheet3MouseMove(); };
}

void TPagesDlg::onShow()
{
    const TTimeRecord& r = korvelle_.timeRecord;
    // A level outside 0 to 2 changes no button.
    if (r.level == 0) form.Get("rbBegin").SetChecked(true);
    if (r.level == 1) form.Get("rbSecond").SetChecked(true);
    if (r.level == 2) form.Get("rbSinner").SetChecked(true);

    // A row outside the set leaves its box as it was.
    if (r.rows & rowHome) form.Get("cbAline").SetChecked(true);
    if (r.rows & rowUpper) form.Get("cbQline").SetChecked(true);
    if (r.rows & rowLower) form.Get("cbZline").SetChecked(true);
    if (r.rows & rowNumber) form.Get("cb1line").SetChecked(true);

    form.Get(r.guide ? "rbGuideY" : "rbGuideN").SetChecked(true);

    form.Get("pnFastTime").SetCaption(FormatText("%.2f", static_cast<double>(r.fastestSpeed)));
    form.Get("pnAvrTime").SetCaption(FormatText("%.2f", static_cast<double>(r.averageSpeed)));
    form.Get("pnCurTime").SetCaption(FormatText("%.2f", static_cast<double>(r.lastSpeed)));
    form.Get("pnAllChar").SetCaption(FormatText("%d", r.totalChars));
    form.Get("pnAllMissType").SetCaption(FormatText("%d", r.totalMisses));

    for (const ColourSquare& square : kColourSquares)
        form.Get(square.name).SetColour(RgbPart(r.fingerColor[static_cast<std::size_t>(square.finger)]));

    PaintMissMap();
}

// The key panels are the panels with a one-character caption; the value panels, which may also show
// a single digit, are told apart by their names.
void TPagesDlg::PaintMissMap()
{
    for (Component& c : form.components()) {
        // size() counts bytes, so a single Japanese character in UTF-8 does not pass for a key.
        if (c.cls != ComponentClass::Panel || c.caption().size() != 1 || c.name.starts_with("pn")) continue;
        c.SetColour(MissColour(StatOf(korvelle_.timeRecord, c.caption()[0])));
    }
}

void TPagesDlg::OKBtnClick()
{
    TTimeRecord& r = korvelle_.timeRecord;
    // With none of the three buttons checked, the level in the record stays as it is.
    if (form.Get("rbBegin").checked())
        r.level = 0;
    else if (form.Get("rbSecond").checked())
        r.level = 1;
    else if (form.Get("rbSinner").checked())
        r.level = 2;

    // Rebuilt from zero so that an unticked box takes its row out of the record.
    r.rows = 0;
    if (form.Get("cbAline").checked()) r.rows |= rowHome;
    if (form.Get("cbQline").checked()) r.rows |= rowUpper;
    if (form.Get("cbZline").checked()) r.rows |= rowLower;
    if (form.Get("cb1line").checked()) r.rows |= rowNumber;

    r.guide = form.Get("rbGuideY").checked() ? 1 : 0;

    // The dialog closes whatever comes of the save.
    korvelle_.SaveTimeRecord();
    platform_.CloseForm(form);
}

void TPagesDlg::ClearClick()
{
    ResetStatistics(korvelle_.timeRecord);
    onShow();
}

void TPagesDlg::pnAClick(Component& sender)
{
    const std::optional<Colour> chosen = platform_.RunColorDialog();
    // Cancelling leaves both the record and the square untouched.
    if (!chosen) return;
    for (const ColourSquare& square : kColourSquares) {
        if (square.name != sender.name) continue;
        korvelle_.timeRecord.fingerColor[static_cast<std::size_t>(square.finger)] = *chosen;
        if (square.finger == kThumbFinger) {
            form.Get("pnSPl").SetColour(*chosen);
            form.Get("pnSPr").SetColour(*chosen);
        } else {
            sender.SetColour(*chosen);
        }
        return;
    }
}

void TPagesDlg::K1MouseMove(Component& sender)
{
    // Guards the access to the first character below.
    if (sender.caption().empty()) return;
    const char c = sender.caption()[0];
    const TKeyStat& stat = StatOf(korvelle_.timeRecord, c);
    form.Get("Disp").SetCaption(FormatText("%c: %d/%d(ミス/試験数)", c, stat.misses, stat.trials));
}

void TPagesDlg::TabSheet3MouseMove() { form.Get("Disp").SetCaption(""); }

} // namespace korvex
