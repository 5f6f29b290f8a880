#pragma once

#include "progress_window.h"

#include "history/history_store.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace progress {

// What the learner is told when the history of the practice folder cannot be read; empty when it
// can, or when there is none yet.
QString OpenProblemText(const history::OpenResult& opened);

// Opens the history of the practice folder `folder` ("" for the current one) read-only and makes the
// program's progress window over it, which keeps the store. A history that cannot be read is told in
// a message box over `parent`, and the window shows no runs.
ProgressWindow* MakeProgressWindow(const std::string& folder, history::Program program, QWidget* parent = nullptr);

// Shows the window `make` returns as the program's only window until it is closed; returns the exit
// code. The program has made its application and fitted it to the desktop as its trainer does.
int RunUntilClosed(const std::function<QWidget*()>& make);

} // namespace progress
