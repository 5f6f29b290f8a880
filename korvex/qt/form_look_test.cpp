// The trainer's three windows as the learner sees them, at the display scale the test runs under
// (QT_SCALE_FACTOR; CTest runs this binary at 100 %, 125 %, 150 % and 200 %).

#include "about_box.h"
#include "form_window.h"
#include "label_widget.h"
#include "main_form.h"
#include "memo_widget.h"
#include "pages_form.h"
#include "panel_widget.h"
#include "qt_look.h"
#include "qt_platform.h"

#include "trainer_testing/application_environment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace korvex {
namespace {

// The main window, the about box and the settings dialog, each in its window.
class FormLookTest : public ::testing::Test {
protected:
    FormLookTest()
    {
        DefineMainForm(mainForm);
        DefinePagesForm(pagesForm);
        // The order counts: MainWindow, and through it Scale, take windows[0] for the main form.
        for (Form* form : {&mainForm, &aboutBox.form, &pagesForm}) {
            windows.push_back(std::make_unique<FormWindow>(*form));
            windows.back()->show();
        }
        // Lets Qt deliver the pending show and layout events, so that the tests measure finished
        // windows.
        QApplication::processEvents();
    }
    FormWindow& MainWindow() { return *windows[0]; }
    qreal Scale() { return MainWindow().devicePixelRatioF(); }
    std::string Where(FormWindow& window, const Component& c)
    {
        // A form named Korvelle with its Memo at scale 1.25 gives "Korvelle.Memo at 1.250000x", as
        // to_string writes six decimals.
        return window.form().name() + "." + c.name + " at " + std::to_string(Scale()) + "x";
    }

    // Declaration order matters: the platform must exist before the about box that is built on it,
    // and the windows, declared last, are destroyed before the forms they were made from.
    QtPlatform platform;
    Form mainForm{"Korvelle"};
    TAboutBox aboutBox{platform};
    Form pagesForm{"PagesDlg"};
    std::vector<std::unique_ptr<FormWindow>> windows;
};

// The ink of a text drawn from `top` (the top of its line) and `left`: the outlines of its glyphs.
QRectF InkOf(const QString& text, const QFont& font, const QFontMetricsF& metrics, qreal left, qreal top)
{
    QPainterPath outlines;
    // addText wants the baseline, not the top of the line: with top 10 and an ascent of 11 the
    // text is set at 21.
    outlines.addText(left, top + metrics.ascent(), font, text);
    return outlines.boundingRect();
}

// Whether the ink lies inside the area; less than half a pixel of antialiased edge is no cut.
bool Holds(const QRectF& area, const QRectF& ink) { return area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(ink); }

// One ink rectangle for each line of the label's text, in the label's own coordinates. An
// unwrapped text counts as a single line starting at the top left corner.
std::vector<QRectF> InkOfLabel(QLabel& label, bool wordWrap)
{
    const QFontMetricsF metrics(label.font(), &label);
    if (!wordWrap) return {InkOf(label.text(), label.font(), metrics, 0, 0)};
    std::vector<QRectF> lines;
    const auto layout = LayOutWrappedText(label.text(), label.font(), label.width());
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // Each line is cut from the full text by its start and length: 12 characters broken after
        // 7 give mid(0, 7) and mid(7, 5).
        lines.push_back(
            InkOf(label.text().mid(line.textStart(), line.textLength()), label.font(), metrics, line.x(), line.y()));
    }
    return lines;
}

// Where the children of a component may draw: inside the frame of a panel, else all of the parent.
QRectF InsideOf(QWidget& parent, QWidget& window)
{
    auto* panel = dynamic_cast<PanelWidget*>(&parent);
    const QRect inside = panel ? panel->captionRect() : parent.rect();
    // Moved to window coordinates, in which the label test also places its ink.
    return QRectF(inside.translated(parent.mapTo(&window, QPoint(0, 0))));
}

// Checks each line of ink three times: against the label's own rectangle, against the area its
// parent leaves free, and against the ink collected before it in the same window.
TEST_F(FormLookTest, LabelsStayInsideTheirPlaceAndClearOfEachOther)
{
    for (auto& window : windows) {
        struct Ink {
            std::string name;
            QWidget* parent;
            QRectF rect;
        };
        std::vector<Ink> inks;
        for (Component& c : window->form().components()) {
            auto* label = dynamic_cast<LabelWidget*>(window->WidgetOf(c.name));
            // The cast gives null for a component without a widget as well as for other kinds.
            // Visibility is the component's own, so labels on a tab page that is not in front are
            // checked too.
            if (!label || !c.visible() || c.caption().empty()) continue;
            const QRectF inside = InsideOf(*label->parentWidget(), *window);
            const QPointF origin = label->mapTo(window.get(), QPoint(0, 0));
            for (const QRectF& line : InkOfLabel(*label, c.wordWrap)) {
                EXPECT_TRUE(Holds(QRectF(label->rect()), line))
                    << Where(*window, c) << " cut by its own edges: ink " << line.left() << ".." << line.right() << ", "
                    << line.top() << ".." << line.bottom() << " in " << label->width() << " x " << label->height();
                const QRectF placed = line.translated(origin);
                // The message gives the room left at the right and at the bottom; a negative
                // number is the overrun.
                EXPECT_TRUE(Holds(inside, placed))
                    << Where(*window, c) << " runs past " << inside.right() - placed.right() << ", "
                    << inside.bottom() - placed.bottom();
                for (const Ink& other : inks) {
                    // Only labels with the same parent are compared, as the pages of a tab control
                    // lie over one another and their labels may share a place.
                    if (other.parent != label->parentWidget()) continue;
                    EXPECT_FALSE(other.rect.intersects(placed)) << Where(*window, c) << " runs into " << other.name;
                }
                // Stored line by line, so the later lines of a wrapped label are also held against
                // its own earlier ones.
                inks.push_back({c.name, label->parentWidget(), placed});
            }
        }
    }
}

TEST_F(FormLookTest, PanelCaptionsFitInsideTheirFrames)
{
    for (auto& window : windows)
        for (Component& c : window->form().components()) {
            auto* panel = dynamic_cast<PanelWidget*>(window->WidgetOf(c.name));
            if (!panel || c.caption().empty() || c.caption() == " ") continue;
            const QRectF inside(panel->captionRect());
            const QString caption = QString::fromStdString(c.caption());
            const QFontMetricsF metrics(panel->captionFont(), panel);
            if (c.wordWrap) {
                // The box grows past the given area when the wrapped text needs more room, and
                // that is what the check catches.
                const QRectF box = metrics.boundingRect(inside, Qt::AlignCenter | Qt::TextWordWrap, caption);
                EXPECT_TRUE(Holds(inside, box)) << Where(*window, c);
                continue;
            }
            EXPECT_LE(metrics.horizontalAdvance(caption), inside.width()) << Where(*window, c);
            const qreal top = inside.top() + (inside.height() - metrics.height()) / 2; // centred
            const QRectF ink = InkOf(caption, panel->captionFont(), metrics, inside.left(), top);
            EXPECT_TRUE(Holds(inside, ink))
                << Where(*window, c) << ": ink " << ink.left() << ".." << ink.right() << ", " << ink.top() << ".."
                << ink.bottom() << " in " << inside.left() << ".." << inside.right() << ", " << inside.top() << ".."
                << inside.bottom();
        }
}

TEST_F(FormLookTest, ButtonBoxAndTabCaptionsFit)
{
    for (auto& window : windows)
        for (Component& c : window->form().components()) {
            QWidget* widget = window->WidgetOf(c.name);
            if (!widget || !c.visible()) continue;
            // Push buttons come first because they are QAbstractButtons too; the next branch is
            // left with the check boxes and radio buttons.
            if (auto* button = dynamic_cast<QPushButton*>(widget)) {
                const QFontMetricsF metrics(button->font(), button);
                const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
                // The margin counts on both sides: a caption 60 wide with a margin of 4 needs a
                // button of at least 68.
                EXPECT_LE(metrics.horizontalAdvance(button->text()) + 2 * margin, button->width()) << Where(*window, c);
                EXPECT_LE(metrics.height(), button->height()) << Where(*window, c);
            } else if (auto* choice = dynamic_cast<QAbstractButton*>(widget); choice && !c.caption().empty()) {
                EXPECT_LE(choice->sizeHint().width(), choice->width()) << Where(*window, c); // box, gap, text
                EXPECT_LE(QFontMetricsF(choice->font(), choice).height(), choice->height()) << Where(*window, c);
            } else if (auto* box = dynamic_cast<QGroupBox*>(widget)) {
                EXPECT_LE(QFontMetricsF(box->font(), box).horizontalAdvance(box->title()) + 16, box->width())
                    << Where(*window, c);
            } else if (auto* tabs = dynamic_cast<QTabWidget*>(widget)) {
                EXPECT_LE(tabs->tabBar()->sizeHint().width(), tabs->width()) << Where(*window, c); // no scroll arrows
            }
        }
}

TEST_F(FormLookTest, MemoShowsAWholePieceWithoutScrolling)
{
    auto* memo = dynamic_cast<MemoWidget*>(MainWindow().WidgetOf("Memo"));
    ASSERT_NE(memo, nullptr);
    const std::string piece = "Wm@_#QWERTYUIOPASDFGHJKLZXCVBNM;:$"; // 34 characters, one memo line
    ASSERT_EQ(piece.size(), 34u);
    const QFontMetricsF metrics(memo->textFont(), memo);
    EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(piece)) + 2, memo->textArea().width());

    // The line stands still while the caret runs along it: the end is in sight from the start.
    mainForm.Get("Memo").SetText(piece + "\r\nnext\r");
    // The piece fills indexes 0 to 33, so the caret goes from before its first character to 34,
    // just behind its last.
    mainForm.Get("Memo").SetCaret(0);
    const QImage atStart = memo->grab().toImage();
    mainForm.Get("Memo").SetCaret(34);
    // The whole pictures are compared, so a sideways scroll by even one pixel fails.
    EXPECT_EQ(memo->grab().toImage(), atStart);
}

// One edge of a panel: the logical row (or column, when vertical) it lies on, and its extent.
struct Edge {
    const char* name;
    bool vertical;
    // The extent is half open: `from` is looked at, `to` is not.
    int at, from, to;
    QRgb colour;
};

// Whether the edge shows its colour along all of its length that is not covered by another control
// (the keys overlap their neighbours by a pixel). A logical line falls on one or two device lines.
bool EdgeIsWhole(const QImage& shot, QWidget& window, QWidget& panel, const Edge& edge)
{
    // The widgets are asked in logical pixels and the picture is read in device pixels; this
    // factor leads from one to the other.
    const qreal scale = shot.devicePixelRatio();
    std::vector<int> device; // the device pixels along the edge that the panel shows
    for (int p = edge.from; p < edge.to; ++p) {
        const QPoint point = edge.vertical ? QPoint(edge.at, p) : QPoint(p, edge.at);
        QWidget* top = window.childAt(point);
        // Pixels under a foreign control are left out, but those under the panel's own children
        // stay in, so a child painted over its parent's frame makes the edge fail.
        if (top != &panel && !panel.isAncestorOf(top)) continue;
        // Takes just the device pixels that lie wholly inside the logical one. At 1.25x, logical 3
        // spans 3.75 to 5 and gives pixel 4, while logical 1 spans 1.25 to 2.5 and gives none.
        for (int d = static_cast<int>(std::ceil(p * scale)); d < static_cast<int>(std::floor((p + 1) * scale)); ++d)
            device.push_back(d);
    }
    // An edge that is covered all along has nothing to show and passes.
    if (device.empty()) return true;
    // Tries each device line the logical one touches, and one line whole in the exact colour is
    // enough. At 1.5x, logical row 3 spans 4.5 to 6, so rows 4 and 5 are tried.
    for (int line = static_cast<int>(std::floor(edge.at * scale)); line < std::ceil((edge.at + 1) * scale); ++line) {
        bool whole = true;
        for (int d : device) {
            const int x = edge.vertical ? line : d, y = edge.vertical ? d : line;
            whole = whole && shot.valid(x, y) && shot.pixel(x, y) == edge.colour;
        }
        if (whole) return true;
    }
    return false;
}

// Takes a picture of each window, once for each tab page where it has PageControl1, and looks up
// the four edges of each visible framed panel in it.
TEST_F(FormLookTest, EveryPanelKeepsItsWholeFrame)
{
    const QRgb frame = ClassicColour(SystemColour::WindowFrame).rgb();
    const QRgb light = ClassicColour(SystemColour::ButtonHighlight).rgb();
    const QRgb dark = ClassicColour(SystemColour::ButtonShadow).rgb();
    int checked = 0;
    for (auto& window : windows) {
        auto* tabs = dynamic_cast<QTabWidget*>(window->WidgetOf("PageControl1"));
        for (int page = 0; page < (tabs ? tabs->count() : 1); ++page) {
            if (tabs) tabs->setCurrentIndex(page);
            QApplication::processEvents();
            // RGB32 pixels read back as opaque, as the colours from rgb() are, so the two can be
            // compared directly.
            const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (Component& c : window->form().components()) {
                auto* panel = dynamic_cast<PanelWidget*>(window->WidgetOf(c.name));
                // isVisible is false for panels on a page that is not in front, so these wait for
                // their own page's turn; panels outside the pages are checked again with each
                // page.
                if (!panel || !panel->isVisible() || (!c.singleBorder && c.outerBevel == Bevel::None)) continue;
                const QRect r(panel->mapTo(window.get(), QPoint(0, 0)), panel->size());
                // A single border goes before the bevel and has one colour all round. A raised
                // bevel is light at the top left and dark at the bottom right, any other the
                // reverse.
                const QRgb topLeft = c.singleBorder ? frame : (c.outerBevel == Bevel::Raised ? light : dark);
                const QRgb bottomRight = c.singleBorder ? frame : (c.outerBevel == Bevel::Raised ? dark : light);
                // The corners, where two colours meet, are left out. QRect::right() is the last
                // column inside: a panel at 10 and 20 wide has right() 29, so its top edge is read
                // from 11 to 28.
                const Edge edges[] = {
                    {"top", false, r.top(), r.left() + 1, r.right(), topLeft},
                    {"left", true, r.left(), r.top() + 1, r.bottom() - 1, topLeft},
                    {"bottom", false, r.bottom(), r.left() + 1, r.right(), bottomRight},
                    {"right", true, r.right(), r.top() + 1, r.bottom(), bottomRight},
                };
                for (const Edge& edge : edges)
                    EXPECT_TRUE(EdgeIsWhole(shot, *window, *panel, edge)) << Where(*window, c) << " " << edge.name;
                ++checked;
            }
        }
    }
    // The sum is 120, so at least 121 checks must have run; without this the test would pass when
    // no panel was found or shown.
    EXPECT_GT(checked, 57 + 48 + 5 + 10); // the keys, the miss map, its legend and the colour squares at least
}

} // namespace
} // namespace korvex
