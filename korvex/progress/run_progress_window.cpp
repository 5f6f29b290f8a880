/*
 * Builds the progress window with its keyboard tab and opens it in one of two ways.
 * RunProgressWindow passes a factory to RunUntilClosed and returns its status, while
 * ShowProgressWindow shows the window at once and hands it back.
 */
#include "run_progress_window.h"

#include "button_pictures.h"
#include "key_confusion.h"
#include "key_progress_panel.h"
#include "progress_launch.h"

#include "common/qt/desktop_fit.h"
#include "platform/platform.h"

#include <utility>

namespace korvex {
namespace {

// The common window with the keyboard tab, which follows the span the learner chooses.
progress::ProgressWindow* MakeKorvexProgressWindow(const std::string& folder, QWidget* parent,
                                                   std::function<void()> onWeakKeys)
{
    progress::ProgressWindow* window = progress::MakeProgressWindow(folder, history::Program::Korvex, parent);
    // The panel keeps this raw pointer and reads through it at later span changes, so the store
    // must live as long as the panel is used.
    auto* keys = new KeyProgressPanel(window->Store());
    keys->SetWeakKeysAction(std::move(onWeakKeys));
    window->AddPanel(QStringLiteral("キー別ミス率"), keys);
    window->SetConfusionMerge(MainKeyboardConfusionMerge());
    window->SetSpanListener([keys](history::Span span, history::Span before) { keys->ShowSpan(span, before); });
    return window;
}

} // namespace

void FitKorvexDesktop() { trainers::FitDesktop(kApplicationTitle, trainers::kKorvexEntry, QIcon(LogoPicture())); }

int RunProgressWindow(const std::string& folder, std::function<void()> onWeakKeys)
{
    // The factory holds references to the arguments, so it may run only before this function
    // returns.
    return progress::RunUntilClosed(
        [&folder, &onWeakKeys] { return MakeKorvexProgressWindow(folder, nullptr, onWeakKeys); });
}

QWidget* ShowProgressWindow(const std::string& folder, QWidget* parent, std::function<void()> onWeakKeys)
{
    // A window of its own, not a child drawn inside the trainer's main window.
    progress::ProgressWindow* window = MakeKorvexProgressWindow(folder, parent, std::move(onWeakKeys));
    window->setWindowFlag(Qt::Window);
    // Closing the window deletes it, so the returned pointer is good only until then unless the
    // caller clears this attribute and takes ownership.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

} // namespace korvex
