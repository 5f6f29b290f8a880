#pragma once

#include "form_window.h"
#include "key_router.h"
#include "platform/platform.h"

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <vector>

namespace korvex {

// The trainer's window system, clock and dialogs on Qt. Needs a QApplication. Windows of forms are
// built the first time they are needed and live as long as the platform; the forms must outlive it.
class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // The window of a form, built on first use.
    FormWindow& WindowOf(Form& form);
    // Shows the main window; its memo is the one `FocusMemo` focuses.
    void ShowMainWindow(Form& form);
    FormWindow* mainWindow() { return mainWindow_; }
    // Takes all windows away; call it before the forms they show are destroyed.
    void DestroyWindows();
    // Ends every message loop that runs, a modal window's and the nested waits of a countdown or a
    // lesson included; from now on `Quitting` is true.
    void EndMessageLoops();
    // From now on a message is written on stderr, after the program's name, and nothing waits for
    // an answer: after a logout or Ctrl+C nobody is there to close a box.
    void TellOnTerminalFromNow() { tellOnTerminal_ = true; }
    // Whether a message has gone to stderr instead of a box.
    bool toldOnTerminal() const { return toldOnTerminal_; }

    void ProcessMessages(int maxWaitMs) override;
    std::uint32_t TickCount() override;
    void ShowMessage(std::string_view text) override;
    std::optional<std::string> RunOpenDialog(std::string_view filterDescription, std::string_view pattern) override;
    std::optional<Colour> RunColorDialog() override;
    void ShowModal(Form& form) override;
    void CloseForm(Form& form) override;
    void FocusMemo() override;
    int Random() override;
    void Randomize() override;
    bool Quitting() override { return quitting_; }

private:
    std::vector<std::unique_ptr<FormWindow>> windows_;
    FormWindow* mainWindow_ = nullptr;
    QElapsedTimer clock_;
    QTimer wakeUp_;
    KeyRouter keyRouter_;
    QColor lastColour_ = Qt::black;
    bool quitting_ = false;
    bool tellOnTerminal_ = false;
    bool toldOnTerminal_ = false;
};

} // namespace korvex
