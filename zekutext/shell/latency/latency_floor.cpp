// The floor of the key latency benchmark: a window that answers every key with an update of its
// whole area and draws nothing in it, so that a key costs only what Qt and the X server need to
// deliver the key and show a full frame.

#include <QApplication>
#include <QWidget>

namespace {

class FloorWindow final : public QWidget {
public:
    FloorWindow()
    {
        // Nothing is erased either: the paint leaves the backing store as it is.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_InputMethodEnabled, false);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent*) override { update(); }
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    FloorWindow window;
    window.setWindowTitle(QStringLiteral("latency floor"));
    window.resize(962, 602);
    window.show();
    return QApplication::exec();
}
