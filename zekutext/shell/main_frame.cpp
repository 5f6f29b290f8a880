#include "main_frame.h"

#include "about_dialog.h"
#include "app_icon.h"
#include "zekutext_view.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace zekutext {
namespace {

// One and a half times the 640 x 400-dot screen plus the one-pixel margins: 12 x 24-pixel glyphs.
constexpr int kInitialWidth = 962;
constexpr int kInitialHeight = 602;

} // namespace

CMainFrame::CMainFrame() : view_(new CZekutextView(this))
{
    setCentralWidget(view_);
    setWindowIcon(MakeAppIcon());
    setContextMenuPolicy(Qt::NoContextMenu);

    QSize initial(kInitialWidth, kInitialHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        initial = initial.boundedTo(screen->availableSize() * 9 / 10);
    resize(initial);

    // The window has no menu, so the version box is on F1.
    auto* about = new QAction(this);
    about->setShortcut(Qt::Key_F1);
    connect(about, &QAction::triggered, this, &CMainFrame::ShowAbout);
    addAction(about);
    view_->setFocus();
}

void CMainFrame::ShowAbout()
{
    CAboutDlg dialog(this);
    dialog.exec();
}

} // namespace zekutext
