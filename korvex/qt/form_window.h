#pragma once

#include "component_view.h"
#include "forms/form.h"

#include <QWidget>

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class QEventLoop;

namespace korvex {

class CaptionBar;

// Who draws a window's caption and frame: the window manager, told by hints which buttons the form
// has, or the program itself, where the desktop leaves the frame to Qt (Wayland), whose frame would
// show buttons the trainer's windows cannot honour.
enum class FrameStyle { WindowManager, OwnCaption };

// The frame style on a Qt platform plugin, and on the one the program runs on.
FrameStyle FrameStyleOf(const QString& platformName);
FrameStyle DesktopFrameStyle();

// The window of a form: fixed client size, the form's caption and position, and one view per
// component, built in the order of the form (a child after its parent, found by name). It follows
// every change of a component through the form's change notification.
class FormWindow : public QWidget {
public:
    explicit FormWindow(Form& form, FrameStyle frame = DesktopFrameStyle());
    ~FormWindow() override;

    Form& form() { return form_; }
    // The view of a component of the form, or nullptr (dialog components have none).
    ComponentView* ViewOf(const Component& component);
    // The widget of the component of that name, or nullptr.
    QWidget* WidgetOf(std::string_view name);

    // The caption the window draws itself, or nullptr when the window manager draws it.
    CaptionBar* captionBar() { return caption_; }
    // The widget that holds the form's components, the client area.
    QWidget* clientArea() { return client_; }

    // Key events of this window go to the form when it handles them.
    bool HandlesKeys() const { return form_.onKeyDown || form_.onKeyUp; }

    // Shows the window modally and returns when it has been closed.
    void RunModal();
    bool runningModal() const { return modalLoop_ != nullptr; }
    // Closes the window on the program's behalf; only so can a window without a close box close.
    void CloseByProgram();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildViews();
    std::unique_ptr<ComponentView> MakeView(Component& component, ComponentView* parent);
    void ClickDefaultButton();

    Form& form_;
    CaptionBar* caption_ = nullptr;
    QWidget* client_ = nullptr;
    std::vector<std::unique_ptr<ComponentView>> views_; // in form order, parents before children
    std::unordered_map<const Component*, ComponentView*> viewOf_;
    QEventLoop* modalLoop_ = nullptr;
    bool closeRequested_ = false;
};

} // namespace korvex
