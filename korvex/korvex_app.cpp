#include "korvex_app.h"

#include <exception>

namespace korvex {

TKorvelle* Korvelle = nullptr;
TAboutBox* AboutBox = nullptr;
TPagesDlg* PagesDlg = nullptr;

TKorvexApp::TKorvexApp(Platform& platform, FileLayer& files)
{
    korvelle_ = std::make_unique<TKorvelle>(platform, files);
    Korvelle = korvelle_.get();
    aboutBox_ = std::make_unique<TAboutBox>(platform);
    AboutBox = aboutBox_.get();
    pagesDlg_ = std::make_unique<TPagesDlg>(*korvelle_, platform);
    PagesDlg = pagesDlg_.get();
    korvelle_->AttachDialogs(pagesDlg_->form, aboutBox_->form);
}

TKorvexApp::~TKorvexApp()
{
    PagesDlg = nullptr;
    AboutBox = nullptr;
    Korvelle = nullptr;
}

int RunKorvex(Platform& platform, FileLayer& files, const std::function<void(TKorvexApp&)>& runMessageLoop)
{
    try {
        TKorvexApp app(platform, files);
        runMessageLoop(app);
    } catch (const std::exception& error) {
        Korvelle = nullptr; // a form that failed half-way is gone
        AboutBox = nullptr;
        PagesDlg = nullptr;
        platform.ShowMessage(error.what());
    }
    return 0;
}

} // namespace korvex
