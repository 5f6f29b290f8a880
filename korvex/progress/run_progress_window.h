#pragma once

#include <functional>
#include <string>

class QWidget;

namespace korvex {

// Korvex's start-up on the desktop, the trainer's and that of its progress window alike: the
// application name, the desktop entry, the icon and Qt's Japanese texts.
void FitKorvexDesktop();

// Opens the history of the practice folder (empty: the current directory) read-only, shows the
// progress window with the keyboard tab and returns when the learner has closed it, with the
// message loop's exit code. The application is made and fitted to the desktop before. The
// per-key tab's button "苦手なキーを練習" calls `onWeakKeys` (no button without it).
int RunProgressWindow(const std::string& folder, std::function<void()> onWeakKeys = {});

// The same window beside the trainer: shown at once, not modal, deleted when closed.
QWidget* ShowProgressWindow(const std::string& folder, QWidget* parent, std::function<void()> onWeakKeys = {});

} // namespace korvex
