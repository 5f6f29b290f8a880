#pragma once

#include "about_box.h"
#include "file_layer.h"
#include "korvelle.h"
#include "pages_dialog.h"
#include "platform/platform.h"

#include <functional>
#include <memory>

namespace korvex {

// The three forms of the program, created in the order main window, about box, settings dialog
// (the dialog fills itself from the main window's record as it is created).
class TKorvexApp {
public:
    TKorvexApp(Platform& platform, FileLayer& files);
    TKorvexApp(const TKorvexApp&) = delete;
    TKorvexApp& operator=(const TKorvexApp&) = delete;

    TKorvelle& korvelle() { return *korvelle_; }
    TAboutBox& aboutBox() { return *aboutBox_; }
    TPagesDlg& pagesDlg() { return *pagesDlg_; }

private:
    std::unique_ptr<TKorvelle> korvelle_;
    std::unique_ptr<TAboutBox> aboutBox_;
    std::unique_ptr<TPagesDlg> pagesDlg_;
};

// Start-up: creates the forms and hands them to `runMessageLoop`, which shows the main window and
// returns when it has closed. An exception escaping start-up is shown in a message box. Returns 0.
int RunKorvex(Platform& platform, FileLayer& files, const std::function<void(TKorvexApp&)>& runMessageLoop);

} // namespace korvex
