#include "form_window.h"

#include "button_widgets.h"
#include "caption_bar.h"
#include "container_widgets.h"
#include "label_widget.h"
#include "memo_widget.h"
#include "panel_widget.h"
#include "picture_button.h"
#include "progress_bar_widget.h"
#include "qt_look.h"
#include "timer_view.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace korvex {

FrameStyle FrameStyleOf(const QString& platformName)
{
    // Qt's Wayland plugins are "wayland", "wayland-egl" and "wayland-xcomposite-...".
    return platformName.startsWith(QLatin1String("wayland")) ? FrameStyle::OwnCaption : FrameStyle::WindowManager;
}

FrameStyle DesktopFrameStyle() { return FrameStyleOf(QGuiApplication::platformName()); }

FormWindow::FormWindow(Form& form, FrameStyle frame) : form_(form)
{
    // A caption without minimise and maximise buttons, and without a close box unless the form has
    // one. A normal window rather than a tool window, so that it keeps its place in the task bar.
    // Where the program draws the caption, the close box is its own (and Qt drops a frameless hint
    // given with any button hint).
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (frame == FrameStyle::OwnCaption)
        flags |= Qt::FramelessWindowHint;
    else if (form_.closeBox)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowTitle(QString::fromStdString(form_.caption));
    setPalette(ClassicPalette());
    setFont(ToQFont(form_.font, form_.font));

    // A frame of the program's own: a one-pixel line around the caption and the client area.
    const int border = frame == FrameStyle::OwnCaption ? 1 : 0;
    const int captionHeight = frame == FrameStyle::OwnCaption ? CaptionBar::HeightFor(form_.toolWindow) : 0;
    setFixedSize(form_.clientWidth + 2 * border, form_.clientHeight + captionHeight + 2 * border);
    if (captionHeight > 0) {
        caption_ = new CaptionBar(QString::fromStdString(form_.caption), form_.toolWindow, form_.closeBox, this);
        caption_->setGeometry(border, border, form_.clientWidth, captionHeight);
    }
    client_ = new QWidget(this);
    client_->setGeometry(border, border + captionHeight, form_.clientWidth, form_.clientHeight);

    if (form_.centred) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        move(screen.center() - QPoint(form_.clientWidth / 2, form_.clientHeight / 2));
    } else {
        move(form_.left, form_.top);
    }

    BuildViews();
    form_.onChange = [this](Component& component) {
        if (ComponentView* view = ViewOf(component)) view->Refresh();
    };
}

FormWindow::~FormWindow()
{
    form_.onChange = nullptr;
    if (modalLoop_) modalLoop_->quit();
    viewOf_.clear();
    // Children go before their parents, so that no widget is deleted twice; their signals are off
    // so that taking the pages away does not reach the components.
    for (auto& view : views_)
        if (QWidget* widget = view->widget()) widget->blockSignals(true);
    while (!views_.empty()) views_.pop_back();
}

void FormWindow::BuildViews()
{
    for (Component& component : form_.components()) {
        ComponentView* parent = nullptr;
        if (!component.parent.empty())
            if (const Component* owner = form_.Find(component.parent)) parent = ViewOf(*owner);
        std::unique_ptr<ComponentView> view = MakeView(component, parent);
        if (!view) continue;
        viewOf_[&component] = view.get();
        views_.push_back(std::move(view));
    }
}

std::unique_ptr<ComponentView> FormWindow::MakeView(Component& component, ComponentView* parent)
{
    QWidget* host = parent && parent->childHost() ? parent->childHost() : client_;
    const Font& font = form_.font;
    switch (component.cls) {
    case ComponentClass::Panel: return std::make_unique<PanelWidget>(component, font, host);
    case ComponentClass::PictureButton: return std::make_unique<PictureButton>(component, host);
    case ComponentClass::Memo: return std::make_unique<MemoWidget>(component, font, host);
    case ComponentClass::ProgressBar: return std::make_unique<ProgressBarWidget>(component, host);
    case ComponentClass::Label: return std::make_unique<LabelWidget>(component, font, host);
    case ComponentClass::Timer: return std::make_unique<TimerView>(component);
    case ComponentClass::CheckBox: return std::make_unique<CheckBoxWidget>(component, font, host);
    case ComponentClass::RadioButton: return std::make_unique<RadioButtonWidget>(component, font, host);
    case ComponentClass::Button: return std::make_unique<ButtonWidget>(component, font, host);
    case ComponentClass::GroupBox: return std::make_unique<GroupBoxWidget>(component, font, host);
    case ComponentClass::PageControl: return std::make_unique<PageControlWidget>(component, font, host);
    case ComponentClass::TabSheet:
        if (auto* pages = dynamic_cast<PageControlWidget*>(parent))
            return std::make_unique<TabSheetWidget>(component, *pages);
        return nullptr; // a tab sheet outside a page control has nowhere to show
    case ComponentClass::OpenDialog:
    case ComponentClass::ColorDialog: return nullptr; // run by the platform when asked
    }
    return nullptr;
}

ComponentView* FormWindow::ViewOf(const Component& component)
{
    const auto found = viewOf_.find(&component);
    return found == viewOf_.end() ? nullptr : found->second;
}

QWidget* FormWindow::WidgetOf(std::string_view name)
{
    const Component* component = form_.Find(name);
    ComponentView* view = component ? ViewOf(*component) : nullptr;
    return view ? view->widget() : nullptr;
}

void FormWindow::RunModal()
{
    if (modalLoop_) return;
    if (windowType() != Qt::Dialog) setWindowFlags(windowFlags() | Qt::Dialog); // no task bar entry
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
}

void FormWindow::CloseByProgram()
{
    closeRequested_ = true;
    close();
    closeRequested_ = false;
}

void FormWindow::paintEvent(QPaintEvent*)
{
    if (!caption_) return;
    QPainter painter(this);
    const QColor line = ClassicColour(SystemColour::DarkShadow);
    painter.fillRect(QRect(0, 0, width(), 1), line);
    painter.fillRect(QRect(0, 0, 1, height()), line);
    painter.fillRect(QRect(0, height() - 1, width(), 1), line);
    painter.fillRect(QRect(width() - 1, 0, 1, height()), line);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // Without a close box the window closes only when the program says so (its exit button saves
    // the learner's records first).
    if (!form_.closeBox && !closeRequested_) {
        event->ignore();
        return;
    }
    event->accept();
    if (modalLoop_) modalLoop_->quit();
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ClickDefaultButton();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormWindow::ClickDefaultButton()
{
    for (Component& component : form_.components()) {
        if (component.cls != ComponentClass::Button || !component.isDefault) continue;
        auto* button = dynamic_cast<QPushButton*>(WidgetOf(component.name));
        if (button && button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    }
}

} // namespace korvex
