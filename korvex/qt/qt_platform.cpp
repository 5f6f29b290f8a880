/*
 * Runs the trainer's windows, waits, dialogs, clock and random numbers on Qt. Each form gets one
 * window, found again by the form's address, and the main window is a plain pointer into that list
 * which also serves as parent for the dialogs. The quitting flag joins the ways to end: the
 * application's quit signal, a request to end the loops and the closing of the main window all set
 * it, and code that waits by calling ProcessMessages repeatedly has to check it.
 */
#include "qt_platform.h"

#include "qt_look.h"

#include "common/qt/japanese_file_dialog.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace korvex {
namespace {

// Gives "Text (*.txt)" both for "Text" with "*.txt" and for a description that already ends that
// way.
QString FileDialogFilter(std::string_view description, std::string_view pattern)
{
    const QString text = QString::fromUtf8(description.data(), static_cast<qsizetype>(description.size()));
    const QString glob = QString::fromUtf8(pattern.data(), static_cast<qsizetype>(pattern.size()));
    // Qt reads the patterns from the parentheses of the description; add them when it has none.
    if (text.contains(QLatin1Char('(') + glob + QLatin1Char(')'))) return text;
    return text + QStringLiteral(" (") + glob + QLatin1Char(')');
}

} // namespace

QtPlatform::QtPlatform()
{
    clock_.start();
    wakeUp_.setSingleShot(true);
    wakeUp_.setTimerType(Qt::PreciseTimer);
    qApp->installEventFilter(&keyRouter_);
    // The router is the connection's context object, so the connection goes with it and the lambda
    // cannot run on a destroyed platform.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &keyRouter_, [this] { quitting_ = true; });
}

QtPlatform::~QtPlatform()
{
    qApp->removeEventFilter(&keyRouter_);
    // Done here because windows_ is declared before keyRouter_ and would otherwise be destroyed
    // after it.
    DestroyWindows();
}

void QtPlatform::DestroyWindows()
{
    // Cleared first so that nothing run by a window's destructor finds a pointer to a dead main
    // window. Windows then go newest first.
    mainWindow_ = nullptr;
    while (!windows_.empty()) windows_.pop_back();
}

void QtPlatform::EndMessageLoops()
{
    // exit() ends only loops that are running; a caller polling ProcessMessages stops by this
    // flag.
    quitting_ = true;
    QCoreApplication::exit(0);
}

FormWindow& QtPlatform::WindowOf(Form& form)
{
    for (auto& window : windows_)
        if (&window->form() == &form) return *window;
    // The vector may move its pointers as it grows, but the windows stay put, so mainWindow_ and
    // references handed out earlier remain valid.
    windows_.push_back(std::make_unique<FormWindow>(form));
    return *windows_.back();
}

void QtPlatform::ShowMainWindow(Form& form)
{
    mainWindow_ = &WindowOf(form);
    mainWindow_->show();
}

void QtPlatform::ProcessMessages(int maxWaitMs)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // Zero only handles what is pending, a positive value waits at most that long, and a negative
    // one waits without a limit.
    if (maxWaitMs != 0 && dispatcher) {
        // Sleep in the event dispatcher until an event arrives; the single-shot timer wakes it at
        // the limit. This keeps the countdown and a lesson's wait off the processor.
        if (maxWaitMs > 0) wakeUp_.start(maxWaitMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // An event may have ended the wait early; a timer left running would cut short a later
        // wait.
        wakeUp_.stop();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents); // everything else that is pending
}

// Milliseconds since construction, wrapping to 0 after about 49.7 days; unsigned subtraction of
// two counts still gives the right span across the wrap.
std::uint32_t QtPlatform::TickCount() { return static_cast<std::uint32_t>(clock_.elapsed()); }

void QtPlatform::ShowMessage(std::string_view text)
{
    if (!tellOnTerminal_) {
        QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle),
                        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
                        mainWindow_);
        // Without this Qt could take text that looks like markup for rich text.
        box.setTextFormat(Qt::PlainText);
        box.setPalette(ClassicPalette()); // a window of its own takes no palette from the main window
        box.exec();
        // A box that a logout took away was not read: the terminal keeps it.
        if (!tellOnTerminal_) return;
    }
    // The precision bounds the output, since a string_view need not end in a null character.
    std::fprintf(stderr, "korvex: %.*s\n", static_cast<int>(text.size()), text.data());
    toldOnTerminal_ = true;
}

std::optional<std::string> QtPlatform::RunOpenDialog(std::string_view filterDescription, std::string_view pattern)
{
    QFileDialog dialog(mainWindow_);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(FileDialogFilter(filterDescription, pattern));
    trainers::MakeFileDialogJapanese(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The path is encoded the way the system stores file names, so it can go straight to C and C++
    // file functions.
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

std::optional<Colour> QtPlatform::RunColorDialog()
{
    const QColor chosen = QColorDialog::getColor(lastColour_, mainWindow_);
    // Cancelling yields an invalid colour; the last accepted one is then kept as the start of the
    // next dialog.
    if (!chosen.isValid()) return std::nullopt;
    lastColour_ = chosen;
    return RgbColour(static_cast<unsigned>(chosen.red()), static_cast<unsigned>(chosen.green()),
                     static_cast<unsigned>(chosen.blue()));
}

void QtPlatform::ShowModal(Form& form) { WindowOf(form).RunModal(); }

void QtPlatform::CloseForm(Form& form)
{
    FormWindow& window = WindowOf(form);
    // Set before the window closes, so code that runs during the closing already sees the program
    // as quitting.
    if (&window == mainWindow_) quitting_ = true;
    window.CloseByProgram();
}

void QtPlatform::FocusMemo()
{
    if (!mainWindow_) return;
    for (Component& component : mainWindow_->form().components()) {
        // Only the first memo in the form's order counts; if it has no widget, no other is tried.
        if (component.cls != ComponentClass::Memo) continue;
        if (QWidget* memo = mainWindow_->WidgetOf(component.name)) memo->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// Keeps the low 15 bits, so the result is 0 to 32767 even where RAND_MAX is larger.
int QtPlatform::Random() { return std::rand() & 0x7FFF; }

void QtPlatform::Randomize() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

} // namespace korvex
