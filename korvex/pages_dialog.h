#pragma once

#include "forms/form.h"
#include "platform/platform.h"

namespace korvex {

class TKorvelle;

// The settings and records dialog: level, lesson rows and guide; speed records and totals; the
// per-key miss map; the finger colours. It keeps no data of its own and works on the main window's
// time record.
class TPagesDlg {
public:
    // Builds the form and fills it once from the main window's record.
    TPagesDlg(TKorvelle& korvelle, Platform& platform);
    TPagesDlg(const TPagesDlg&) = delete;
    TPagesDlg& operator=(const TPagesDlg&) = delete;

    Form form{"PagesDlg"};

    // Fills every tab from the record; the form's onShow.
    void onShow();
    // Writes the settings back, saves the record and closes the dialog.
    void OKBtnClick();
    // Clears the statistics (without saving) and refills the dialog.
    void ClearClick();
    // Chooses a colour for the finger of one of the ten colour squares.
    void pnAClick(Component& sender);
    // Shows the misses and trials of the key under the mouse in `Disp`.
    void K1MouseMove(Component& sender);
    // Clears `Disp` when the mouse is on the miss map's background.
    void TabSheet3MouseMove();

private:
    void BindHandlers();
    void PaintMissMap();

    TKorvelle& korvelle_;
    Platform& platform_;
};

} // namespace korvex
