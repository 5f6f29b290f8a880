#pragma once

#include <QStringList>

#include <memory>

namespace zekutext {

class CMainFrame;

// The program: start-up, the message loop, and the exit step that writes the records.
class CZekutextApp {
public:
    CZekutextApp();
    ~CZekutextApp();
    CZekutextApp(const CZekutextApp&) = delete;
    CZekutextApp& operator=(const CZekutextApp&) = delete;

    // Creates and shows the main window; false when the program has to end at once (a document
    // named on the command line that cannot be opened).
    bool InitInstance(const QStringList& arguments);
    // Settles the practice state and writes the records and the run log; does so only once.
    void ExitInstance();
    // Start-up, message loop and exit step; returns the exit code of the program.
    int Run(const QStringList& arguments);

    CMainFrame* MainFrame() { return frame_.get(); }

private:
    std::unique_ptr<CMainFrame> frame_;
    bool exited_ = false;
};

} // namespace zekutext
