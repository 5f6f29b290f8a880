#include "run_progress_window.h"

#include "progress_launch.h"

namespace zekutext {

int RunProgressWindow(const std::string& folder)
{
    return progress::RunUntilClosed(
        [&folder] { return progress::MakeProgressWindow(folder, history::Program::Zekutext); });
}

QWidget* ShowProgressWindow(const std::string& folder, QWidget* parent)
{
    // A window of its own, not a child drawn inside the trainer's frame.
    progress::ProgressWindow* window = progress::MakeProgressWindow(folder, history::Program::Zekutext, parent);
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

} // namespace zekutext
