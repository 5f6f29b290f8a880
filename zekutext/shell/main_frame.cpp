#include "main_frame.h"

#include "about_dialog.h"
#include "frame_size.h"
#include "run_progress_window.h"
#include "zekutext_view.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include <filesystem>

namespace zekutext {

CMainFrame::CMainFrame() : view_(new CZekutextView(this))
{
    setCentralWidget(view_);
    setContextMenuPolicy(Qt::NoContextMenu);

    const QScreen* screen = QGuiApplication::primaryScreen();
    resize(DefaultFrameSize(screen ? screen->availableSize() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));

    // The window has no menu, so the version box is on F1.
    auto* about = new QAction(this);
    about->setShortcut(Qt::Key_F1);
    connect(about, &QAction::triggered, this, &CMainFrame::ShowAbout);
    addAction(about);
    // The progress window over the practice folder's history, beside the trainer.
    auto* progress = new QAction(this);
    progress->setShortcut(Qt::Key_F12);
    connect(progress, &QAction::triggered, this,
            [this] { ShowProgressWindow(std::filesystem::current_path().string(), this); });
    addAction(progress);
    view_->setFocus();
}

void CMainFrame::ShowAbout()
{
    CAboutDlg dialog(this);
    dialog.exec();
}

} // namespace zekutext
