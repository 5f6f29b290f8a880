#pragma once

#include <QMainWindow>

namespace zekutext {

class CZekutextView;

// The one resizable main window: no menu bar, tool bar or status bar; the view fills it.
class CMainFrame final : public QMainWindow {
public:
    CMainFrame();

    CZekutextView& view() { return *view_; }

private:
    void ShowAbout();

    CZekutextView* view_;
};

} // namespace zekutext
