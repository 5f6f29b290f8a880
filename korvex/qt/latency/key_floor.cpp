// The floor of Korvex's key latency benchmark: a window of the main window's size that answers a
// letter key as a text run does, with an update of the memo, the display and the key's panel, and
// its release with an update of the panel. Each update is one fill; the rectangles are read from the
// main form's definition.

#include "main_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <map>

namespace {

QRect RectOf(const korvex::Form& form, const korvex::Component& component)
{
    QRect rect(component.geometry.left, component.geometry.top, component.geometry.width, component.geometry.height);
    if (const korvex::Component* parent = component.parent.empty() ? nullptr : form.Find(component.parent))
        rect.translate(RectOf(form, *parent).topLeft());
    return rect;
}

class FloorWindow final : public QWidget {
public:
    FloorWindow()
    {
        korvex::DefineMainForm(form_);
        memo_ = RectOf(form_, form_.Get("Memo"));
        display_ = RectOf(form_, form_.Get("Display"));
        for (const korvex::Component& c : form_.components())
            if (c.cls == korvex::ComponentClass::Panel && c.caption().size() == 1)
                keys_[static_cast<unsigned char>(c.caption()[0])] = RectOf(form_, c);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_InputMethodEnabled, false);
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(form_.clientWidth, form_.clientHeight);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        update(memo_);
        update(display_);
        update(KeyRect(event));
    }
    void keyReleaseEvent(QKeyEvent* event) override { update(KeyRect(event)); }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        for (const QRect& r : event->region()) painter.fillRect(r, colour_);
        colour_ = colour_ == Qt::white ? QColor(Qt::lightGray) : QColor(Qt::white);
    }

private:
    QRect KeyRect(const QKeyEvent* event) const
    {
        const QString text = event->text().toUpper();
        if (text.size() != 1 || text[0].unicode() > 0x7F) return {};
        const auto found = keys_.find(static_cast<unsigned char>(text[0].unicode()));
        return found == keys_.end() ? QRect() : found->second;
    }

    korvex::Form form_{"TKorvelle"};
    QRect memo_, display_;
    std::map<unsigned char, QRect> keys_; // by caption
    QColor colour_ = Qt::white;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    FloorWindow window;
    window.setWindowTitle(QStringLiteral("korvex latency floor"));
    window.show();
    return QApplication::exec();
}
