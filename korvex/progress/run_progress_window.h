#pragma once

#include <string>

class QWidget;

namespace korvex {

// Opens the history of the practice folder (empty: the current directory) read-only, shows the
// progress window with the keyboard tab and returns when the learner has closed it, with the
// message loop's exit code. Makes the application object when there is none yet.
int RunProgressWindow(const std::string& folder);

// The same window beside the trainer: shown at once, not modal, deleted when closed.
QWidget* ShowProgressWindow(const std::string& folder, QWidget* parent);

} // namespace korvex
