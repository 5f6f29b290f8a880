#pragma once

#include <string>

class QWidget;

namespace zekutext {

// The progress window over the history of the practice folder `folder` as the program's only window,
// until it is closed; makes the application when there is none yet. Returns the exit code.
int RunProgressWindow(const std::string& folder);

// The progress window beside the trainer's own window, not modal; it deletes itself when closed.
QWidget* ShowProgressWindow(const std::string& folder, QWidget* parent);

} // namespace zekutext
