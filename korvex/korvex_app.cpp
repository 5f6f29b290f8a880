/*
 * Creates the main window first, because the settings dialog is built on it, then attaches both
 * dialogs. The message loop runs inside the same try block, so a std::exception from either ends
 * in a message box.
 */
#include "korvex_app.h"

#include <exception>

namespace korvex {

TKorvexApp::TKorvexApp(Platform& platform, FileLayer& files)
{
    korvelle_ = std::make_unique<TKorvelle>(platform, files);
    aboutBox_ = std::make_unique<TAboutBox>(platform);
    pagesDlg_ = std::make_unique<TPagesDlg>(*korvelle_, platform);
    korvelle_->AttachDialogs(pagesDlg_->form, aboutBox_->form);
}

int RunKorvex(Platform& platform, FileLayer& files, const std::function<void(TKorvexApp&)>& runMessageLoop)
{
    try {
        TKorvexApp app(platform, files);
        runMessageLoop(app);
    } catch (const std::exception& error) {
        platform.ShowMessage(error.what());
    }
    return 0;
}

} // namespace korvex
