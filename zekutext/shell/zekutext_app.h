#pragma once

#include "lost_display.h"

#include <QStringList>

#include <memory>

namespace trainers {
class FolderLock;
}

namespace zekutext {

class CMainFrame;

// zekutext's start-up on the desktop, the trainer's and that of its progress window alike: the
// application name, the desktop entry, the icon and Qt's Japanese texts.
void FitZekutextDesktop();

// The program: start-up, the message loop, and the exit step that writes the records.
class CZekutextApp {
public:
    CZekutextApp();
    ~CZekutextApp();
    CZekutextApp(const CZekutextApp&) = delete;
    CZekutextApp& operator=(const CZekutextApp&) = delete;

    // Creates and shows the main window; false when the program has to end at once (another copy
    // of the program practises in the current folder, or a document named on the command line
    // cannot be opened).
    bool InitInstance(const QStringList& arguments);
    // Settles the practice state and writes the records and the run log; does so only once. Files
    // that could not be written are named on the terminal and, unless a signal ended the program, in
    // a message box; false when they were named only on the terminal.
    bool ExitInstance();
    // The same work for an end without a display: nothing is shown. Nothing happens once either
    // of the two has run; a call from another thread while one runs returns when its work is done.
    void SaveWithoutWindow();
    // Start-up, message loop and exit step; returns the exit code of the program. SIGTERM, SIGHUP
    // and SIGINT end the message loop as the menu's exit does; when the display server goes away
    // the records are still written.
    int Run(const QStringList& arguments);

    CMainFrame* mainFrame() { return frame_.get(); }

private:
    // Every run that ends also goes to history.sqlite3 of the practice folder.
    void KeepHistory();

    std::unique_ptr<trainers::FolderLock> lock_; // held until the records have been written
    std::unique_ptr<CMainFrame> frame_;
    bool quitBySignal_ = false;
    OnceAndWhole exitStep_; // the Wayland warning may come on several threads at once
};

} // namespace zekutext
