/*
 * Checks the Qt layer from outside. The tests build Form objects in memory, hand them to a
 * FormWindow or a QtPlatform, change components through their setters and compare pixels and
 * widget state; in the other direction they send Qt events and look at what the handlers of the
 * component or the form recorded. Fields without a setter are filled in before the first picture
 * is taken, as a view may read them once. Tests of modal calls queue their action first, since the
 * call blocks until the dialog has closed.
 */
#include "button_pictures.h"
#include "caption_bar.h"
#include "form_window.h"
#include "memo_widget.h"
#include "panel_widget.h"
#include "qt_look.h"
#include "qt_platform.h"
#include "timer_view.h"

#include "common/qt/desktop_fit.h"

#include "trainer_testing/application_environment.h"
#include "trainer_testing/entered_folder.h"
#include "trainer_testing/file_dialog_checks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <set>
#include <tuple>
#include <vector>

namespace korvex {
namespace {

using QtLayerTest = ::testing::Test;

// Renders through paintEvent whether or not the window is shown. RGB32 has no alpha, so pictures
// compare by colour alone and a pixel equals its qRgb value. Coordinates in the image are device
// pixels, which match widget coordinates at a device pixel ratio of 1.
QImage Shot(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y); }

// A panel of 40 x 30 in a small window, bevel width 2, no caption.
struct PanelFixture {
    // The order of the members matters: panel is bound to a component inside form, and window,
    // declared last, is destroyed first, while the form and the component its views refer to still
    // exist.
    Form form{"Test"};
    Component& panel;
    std::unique_ptr<FormWindow> window;

    PanelFixture() : panel(form.Add("pnTest", ComponentClass::Panel))
    {
        form.clientWidth = 100;
        form.clientHeight = 60;
        panel.geometry = {10, 10, 40, 30};
        panel.outerBevel = Bevel::Raised;
        panel.bevelWidth = 2;
        panel.InitColour(RgbColour(255, 0, 0));
        // Built after the fields are set, because PanelWidget applies the geometry in its
        // constructor and not again in Refresh.
        window = std::make_unique<FormWindow>(form);
    }
    QWidget& widget() { return *window->WidgetOf("pnTest"); }
};

TEST_F(QtLayerTest, PanelFollowsColourAndBevelChanges)
{
    PanelFixture f;
    const QRgb light = qRgb(255, 255, 255), dark = qRgb(128, 128, 128);
    QImage shot = Shot(f.widget());
    // The panel is 40 x 30, so (0, 0) and (39, 29) are its opposite corners and (20, 15) lies far
    // inside the two-pixel bevel.
    EXPECT_EQ(Pixel(shot, 20, 15), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(shot, 0, 0), light);
    EXPECT_EQ(Pixel(shot, 39, 29), dark);

    f.panel.SetColour(RgbColour(0, 128, 255)); // 0x00BBGGRR: blue in the high byte
    f.panel.SetBevel(Bevel::Lowered);
    shot = Shot(f.widget());
    EXPECT_EQ(Pixel(shot, 20, 15), qRgb(0, 128, 255));
    // The inner of the two nested frames is read here, at (1, 1) and (38, 28), so the test covers
    // the bevel's width of 2 as well as the swap of light and dark.
    EXPECT_EQ(Pixel(shot, 1, 1), dark);
    EXPECT_EQ(Pixel(shot, 38, 28), light);

    // With no bevel DrawBevel returns before it draws, so the face colour has to reach the corner
    // pixel.
    f.panel.SetBevel(Bevel::None);
    f.panel.SetColour(kButtonFaceColour);
    shot = Shot(f.widget());
    EXPECT_EQ(Pixel(shot, 0, 0), qRgb(212, 208, 200));
    EXPECT_EQ(Pixel(shot, 20, 15), qRgb(212, 208, 200));
}

// A panel keeps a picture of each look it has shown: going back to a look, or to one that differs
// in a single property, shows what a panel drawing that look for the first time shows.
TEST_F(QtLayerTest, PanelShowsEveryLookAsAFreshPanelDoes)
{
    struct Look {
        const char* caption;
        Colour colour;
        Bevel bevel;
        bool enabled;
        Colour fontColour;
    };
    // Each row after the first differs in a single property from some earlier row; the sixth, for
    // instance, differs from the fourth in font colour alone. A property missing from the
    // comparison in PanelWidget::Look would let the panel reuse the picture of that earlier row,
    // and the comparison with the fresh panel would fail.
    const Look looks[] = {
        {"A", RgbColour(255, 0, 0), Bevel::Raised, true, RgbColour(0, 0, 255)},
        {"B", RgbColour(255, 0, 0), Bevel::Raised, true, RgbColour(0, 0, 255)},
        {"B", RgbColour(0, 255, 0), Bevel::Raised, true, RgbColour(0, 0, 255)},
        {"B", RgbColour(0, 255, 0), Bevel::Lowered, true, RgbColour(0, 0, 255)},
        {"B", RgbColour(0, 255, 0), Bevel::Lowered, false, RgbColour(0, 0, 255)},
        {"B", RgbColour(0, 255, 0), Bevel::Lowered, true, RgbColour(255, 0, 0)},
        {"", RgbColour(0, 255, 0), Bevel::Lowered, true, RgbColour(255, 0, 0)},
    };
    // The window is not shown, so the setters cause no painting between them; the panel records a
    // look only when Shot renders it, with all five properties in place.
    const auto show = [](Component& panel, const Look& look) {
        panel.SetCaption(look.caption);
        panel.SetColour(look.colour);
        panel.SetBevel(look.bevel);
        panel.SetEnabled(look.enabled);
        panel.SetFont({"Terminal", 19, look.fontColour, false});
    };
    PanelFixture kept;
    // Two passes are needed to reach both ways of painting. In the first, a new look is drawn
    // straight onto the target and noted with an empty pixmap; in the second, the pixmap is filled
    // and copied. Seven looks stay below the panel's limit of 16, so the list is not cleared in
    // between.
    for (int pass = 0; pass < 2; ++pass)
        for (const Look& look : looks) {
            show(kept.panel, look);
            PanelFixture fresh;
            show(fresh.panel, look);
            EXPECT_EQ(Shot(kept.widget()), Shot(fresh.widget())) << "pass " << pass << ", caption " << look.caption;
        }
}

TEST_F(QtLayerTest, SystemColoursTakeTheirClassicValues)
{
    struct Case {
        const char* what;
        QColor drawn;
        QColor classic;
    };
    const QPalette palette = ClassicPalette();
    // Without a group, QPalette::color reads the palette's current group; grey text belongs to
    // disabled controls and is therefore looked up in the Disabled group.
    const Case cases[] = {
        {"button face", ToQColor(kButtonFaceColour), QColor(212, 208, 200)},
        {"window text", ToQColor(kWindowTextColour), QColor(0, 0, 0)},
        {"an RGB colour", ToQColor(RgbColour(255, 255, 128)), QColor(255, 255, 128)},
        {"window", palette.color(QPalette::Window), QColor(212, 208, 200)},
        {"button", palette.color(QPalette::Button), QColor(212, 208, 200)},
        {"bevel light", palette.color(QPalette::Light), QColor(255, 255, 255)},
        {"3-D light", palette.color(QPalette::Midlight), QColor(212, 208, 200)},
        {"bevel shadow", palette.color(QPalette::Dark), QColor(128, 128, 128)},
        {"dark shadow", palette.color(QPalette::Shadow), QColor(64, 64, 64)},
        {"edit field", palette.color(QPalette::Base), QColor(255, 255, 255)},
        {"text", palette.color(QPalette::Text), QColor(0, 0, 0)},
        {"button text", palette.color(QPalette::ButtonText), QColor(0, 0, 0)},
        {"highlight", palette.color(QPalette::Highlight), QColor(10, 36, 106)},
        {"highlighted text", palette.color(QPalette::HighlightedText), QColor(255, 255, 255)},
        {"hint", palette.color(QPalette::ToolTipBase), QColor(255, 255, 225)},
        {"grey text", palette.color(QPalette::Disabled, QPalette::WindowText), QColor(128, 128, 128)},
        {"single line", ClassicColour(SystemColour::WindowFrame), QColor(0, 0, 0)},
    };
    // rgb() reduces both colours to plain RGB with full alpha. Comparing the QColor objects would
    // also compare how each one stores its colour.
    for (const Case& c : cases) EXPECT_EQ(c.drawn.rgb(), c.classic.rgb()) << c.what;
}

TEST_F(QtLayerTest, WhiteKeysStandOutOnTheWindowAndTheOtherKeys)
{
    Form form("Test");
    form.clientWidth = 100;
    form.clientHeight = 50;
    for (const auto& [name, left, colour] : {std::tuple{"pnPlain", 10, kButtonFaceColour}, {"pnGuided", 55, kWhite}}) {
        Component& key = form.Add(name, ComponentClass::Panel);
        key.geometry = {left, 10, 40, 30};
        key.outerBevel = Bevel::Raised;
        key.InitColour(colour);
    }
    FormWindow window(form);
    // The keys are 40 x 30 and start at y = 10, so their centres are (10 + 20, 10 + 15) = (30, 25)
    // and (55 + 20, 25) = (75, 25). The point (5, 5) lies outside both.
    const QImage shot = Shot(window);
    EXPECT_EQ(Pixel(shot, 5, 5), qRgb(212, 208, 200));   // the window
    EXPECT_EQ(Pixel(shot, 30, 25), qRgb(212, 208, 200)); // a key of the button-face colour
    EXPECT_EQ(Pixel(shot, 75, 25), qRgb(255, 255, 255)); // the guided key
}

TEST_F(QtLayerTest, PanelShowsItsCaptionCentredInTheFontColour)
{
    PanelFixture f;
    // The colour is blue on the fixture's red face, so that the letter's ink can be told from the
    // background by its red and blue channels.
    f.panel.InitFont({"Terminal", 19, RgbColour(0, 0, 255), false});
    const QImage blank = Shot(f.widget());
    f.panel.SetCaption("W");
    const QImage lettered = Shot(f.widget());

    int blue = 0;
    int left = 40, right = -1;
    for (int y = 0; y < lettered.height(); ++y)
        for (int x = 0; x < lettered.width(); ++x) {
            // Comparing with the blank picture leaves just the pixels the caption changed; the
            // face and the bevel are equal in both and drop out.
            if (Pixel(lettered, x, y) == Pixel(blank, x, y)) continue;
            const QColor c(Pixel(lettered, x, y));
            // Counts pixels that are mostly ink. An antialiased edge pixel that is still mostly
            // red face fails the test on red, but it still widens the extent measured below.
            if (c.blue() > 128 && c.red() < 128) ++blue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    // This count is what proves that a caption was drawn. Without ink, left and right would keep
    // 40 and -1, giving (40 - 1) / 2 = 19, which the centring check accepts.
    EXPECT_GT(blue, 5);
    EXPECT_LE(std::abs((left + right) / 2 - 20), 2); // centred
}

TEST_F(QtLayerTest, SingleBorderAndBorderWidthFrameTheBevels)
{
    PanelFixture f;
    // PanelWidget::Look does not compare the single border, the border width, the inner bevel or
    // the bevel width, so a picture already taken would not follow them. They are set here before
    // the panel is painted for the first time.
    f.panel.singleBorder = true;
    f.panel.borderWidth = 1;
    f.panel.innerBevel = Bevel::Lowered;
    f.panel.bevelWidth = 1;
    f.widget().update();
    const QImage shot = Shot(f.widget());
    EXPECT_EQ(Pixel(shot, 0, 0), qRgb(0, 0, 0));       // the line
    EXPECT_EQ(Pixel(shot, 1, 1), qRgb(255, 255, 255)); // raised outer bevel
    EXPECT_EQ(Pixel(shot, 2, 2), qRgb(255, 0, 0));     // border width in the panel colour
    EXPECT_EQ(Pixel(shot, 3, 3), qRgb(128, 128, 128)); // lowered inner bevel
    // The line, the outer bevel, the border width and the inner bevel take one pixel each, so the
    // plain face, and with it captionRect(), starts at 1 + 1 + 1 + 1 = 4.
    EXPECT_EQ(Pixel(shot, 4, 4), qRgb(255, 0, 0));
}

TEST_F(QtLayerTest, CaptionsTooWideForTheirPanelAreDrawnSmaller)
{
    struct Case {
        const char* text;
        int width;
    };
    // The longest prompt in the display panel and the Enter key's caption, among others.
    const Case cases[] = {{"フォームポジションにして下さい。", 291}, {"Enter", 27}, {"WW", 12}};
    const QFont terminal = ToQFont({"Terminal", 19, 0, false}, {});
    // The widths are chosen so that the text is too wide at 19 pixels but fits at some size from 8
    // up. Where even 8 is too large, as with the twelve letters in 10 pixels below, the size stays
    // at 8 and the text runs over.
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QFont fitted = FitFontToWidth(terminal, text, c.width);
        EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(text), c.width) << c.text;
        EXPECT_LT(fitted.pixelSize(), 19) << c.text;
        EXPECT_GE(fitted.pixelSize(), 8) << c.text;
    }
    EXPECT_EQ(FitFontToWidth(terminal, "A", 30).pixelSize(), 19);           // fits: unchanged
    EXPECT_EQ(FitFontToWidth(terminal, "WWWWWWWWWWWW", 10).pixelSize(), 8); // never below 8
}

TEST_F(QtLayerTest, PanelClicksAndMovesReachTheHandlers)
{
    PanelFixture f;
    int clicks = 0, moves = 0;
    f.panel.onClick = [&] { ++clicks; };
    f.panel.onMouseMove = [&] { ++moves; };
    f.panel.SetHint("ヒント"); // any change refreshes, which picks up the move handler
    QWidget& w = f.widget();
    const QPointF inside(5, 5), outside(80, 5);
    QMouseEvent press(QEvent::MouseButtonPress, inside, w.mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, w.mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // The panel is 40 pixels wide, so x = 80 is outside it: pressed_ is still true when the
    // release arrives, but rect().contains() fails and onClick is not called. Qt likewise delivers
    // a release to the widget that took the press, wherever the pointer has gone.
    QMouseEvent releaseOutside(QEvent::MouseButtonRelease, outside, w.mapToGlobal(outside), Qt::LeftButton,
                               Qt::NoButton, Qt::NoModifier);
    // QApplication discards a move with no button held when the widget has no mouse tracking. The
    // event therefore arrives only if Refresh has turned tracking on, which it does from whether
    // onMouseMove is set.
    QMouseEvent move(QEvent::MouseMove, inside, w.mapToGlobal(inside), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    QApplication::sendEvent(&w, &release);
    QApplication::sendEvent(&w, &press);
    QApplication::sendEvent(&w, &releaseOutside); // dragged off: no click
    QApplication::sendEvent(&w, &move);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(w.toolTip(), QString("ヒント"));
}

TEST_F(QtLayerTest, PictureButtonShowsItsHintAndCallsOnClick)
{
    Form form("Test");
    form.clientWidth = 100;
    form.clientHeight = 40;
    Component& button = form.Add("btnStart", ComponentClass::PictureButton);
    button.geometry = {4, 4, 25, 25};
    // PictureButton reads the picture while it is constructed, so the field is filled in before
    // the FormWindow is built.
    button.picture = "start";
    button.InitHint("練習を開始します");
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    FormWindow window(form);
    auto* tool = dynamic_cast<QToolButton*>(window.WidgetOf("btnStart"));
    ASSERT_NE(tool, nullptr);

    EXPECT_EQ(tool->toolTip(), QString("練習を開始します"));
    EXPECT_EQ(tool->size(), QSize(25, 25));
    EXPECT_FALSE(tool->icon().isNull());
    tool->click();
    EXPECT_EQ(clicks, 1);

    button.SetEnabled(false);
    EXPECT_FALSE(tool->isEnabled());
    // QAbstractButton::click() does nothing on a disabled button, so the count stays at 1. The
    // hint is still followed in that state, as the last check shows.
    tool->click();
    EXPECT_EQ(clicks, 1);
    button.SetHint("練習を中断します");
    EXPECT_EQ(tool->toolTip(), QString("練習を中断します"));
}

TEST_F(QtLayerTest, EveryButtonPictureIsDrawnAndHasAGreyedLook)
{
    const char* names[] = {"tool", "lesson", "exercise", "file", "keyboard", "exit", "about", "start", "stop"};
    std::set<QByteArray> distinct;
    for (const char* name : names) {
        const QImage picture = DrawButtonPicture(name);
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_EQ(picture.size(), QSize(16, 16)) << name;
        // The QByteArray copies the pixels, since the picture is gone after this turn of the loop.
        // Two names that drew the same picture would leave fewer entries than names and fail the
        // size check below.
        distinct.insert(QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()));

        const QImage grey = GreyedPicture(picture);
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb p = grey.pixel(x, y);
                // A fully transparent pixel has no visible colour, so it is neither tested for
                // grey nor counted. The count then makes sure that a nearly empty picture cannot
                // pass the grey test for want of pixels.
                if (qAlpha(p) == 0) continue;
                ++drawn;
                EXPECT_EQ(qRed(p), qGreen(p)) << name;
                EXPECT_EQ(qGreen(p), qBlue(p)) << name;
            }
        EXPECT_GT(drawn, 20) << name;
    }
    EXPECT_EQ(distinct.size(), std::size(names));
    // PictureButton asks by the component's name when its picture field is empty, so a component
    // name has to lead to the same picture as the plain one. A name that is not known gives a null
    // image.
    EXPECT_EQ(DrawButtonPicture("btnKeybord"), DrawButtonPicture("keyboard"));
    EXPECT_TRUE(DrawButtonPicture("nothing").isNull());
    EXPECT_EQ(LogoPicture().size(), QSize(44, 37));
}

// The gear is drawn from written-out corners: a corner off in its last bit moves the antialiased
// edge of a few of its pixels.
TEST_F(QtLayerTest, GearCornersAreTheMathsLibrarysToTheLastBit)
{
    for (int k = 0; k < 16; ++k) {
        const double angle = k * std::numbers::pi / 8;
        // Equality is exact on purpose. At k = 4 the angle is the double nearest to pi/2, whose
        // cosine is about 6.1e-17 and not 0, and the table has to hold that very value.
        EXPECT_EQ(kGearCorners[k].cos, std::cos(angle)) << k;
        EXPECT_EQ(kGearCorners[k].sin, std::sin(angle)) << k;
    }
}

// A main window with a memo and a key panel whose key events are recorded.
struct KeyFixture {
    struct Stroke {
        bool down;
        std::uint16_t code;
        bool shift, ctrl;
    };
    Form form{"Main"};
    Form dialog{"Dialog"};
    std::vector<Stroke> strokes;
    // Declared last and so destroyed first, while the forms behind its windows still exist.
    QtPlatform platform;

    KeyFixture()
    {
        form.clientWidth = 200;
        form.clientHeight = 100;
        form.closeBox = false;
        form.Add("Memo", ComponentClass::Memo).geometry = {4, 4, 190, 30};
        form.Add("Panel14", ComponentClass::Panel).geometry = {4, 40, 25, 29};
        // Both handlers capture this and append to strokes, so a fixture has to stay where it was
        // built; a copy's handlers would write into the original.
        form.onKeyDown = [this](std::uint16_t& key, ShiftState s) { strokes.push_back({true, key, s.shift, s.ctrl}); };
        form.onKeyUp = [this](std::uint16_t& key, ShiftState s) { strokes.push_back({false, key, s.shift, s.ctrl}); };
        dialog.clientWidth = 100;
        dialog.clientHeight = 50;
        dialog.Add("OKBtn", ComponentClass::Button).geometry = {10, 10, 75, 25};
        platform.ShowMainWindow(form);
    }
    void Send(QWidget* target, QEvent::Type type, int qtKey, Qt::KeyboardModifiers mods, quint32 scanCode = 0,
              bool autoRepeat = false)
    {
        // A scan code of 0 stands for an event without a physical key, which leaves the form only
        // the Qt key to go by. sendEvent returns after the event has been handled, so strokes can
        // be checked right after Send.
        QKeyEvent event(type, qtKey, mods, scanCode, 0, 0, QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
    }
};

TEST_F(QtLayerTest, KeyEventsReachTheFormAsVirtualKeys)
{
    struct Case {
        const char* what;
        int qtKey;
        Qt::KeyboardModifiers mods;
        quint32 scanCode;
        std::uint16_t code;
        bool shift, ctrl;
    };
    // Scan codes are evdev numbers plus 8, the offset X11 and XKB use: 30 + 8 = 38 is the A key.
    // In the rows with 0 the code comes from the Qt key, and the character can imply Shift: the
    // row for ! passes no modifier and still expects it.
    const Case cases[] = {
        {"letter without scan code", Qt::Key_A, Qt::NoModifier, 0, 65, false, false},
        {"! is Shift+1 on JIS", Qt::Key_Exclam, Qt::NoModifier, 0, '1', true, false},
        {"@ has its own key", Qt::Key_At, Qt::NoModifier, 0, 192, false, false},
        {"_ is Shift+ro", Qt::Key_Underscore, Qt::ShiftModifier, 0, 226, true, false},
        {"Ctrl held", Qt::Key_S, Qt::ControlModifier, 0, 'S', false, true},
        {"Shift key itself", Qt::Key_Shift, Qt::NoModifier, 0, 16, true, false}, // Qt adds its own bit
        {"F1", Qt::Key_F1, Qt::NoModifier, 0, 112, false, false},
        // The physical key wins over the layout's character: evdev 30 is the A key, whatever it says.
        {"A key on a French layout", Qt::Key_Q, Qt::NoModifier, 30 + 8, 'A', false, false},
        {"ro key", Qt::Key_Backslash, Qt::ShiftModifier, 89 + 8, 226, true, false},
        {"yen key", Qt::Key_yen, Qt::NoModifier, 124 + 8, 220, false, false},
    };
    for (const Case& c : cases) {
        // A new fixture for every row starts with no strokes, so exactly one entry must come from
        // the one event. The event goes to the memo, yet it is the form's handler that records it.
        KeyFixture f;
        f.Send(f.platform.mainWindow()->WidgetOf("Memo"), QEvent::KeyPress, c.qtKey, c.mods, c.scanCode);
        ASSERT_EQ(f.strokes.size(), 1u) << c.what;
        EXPECT_TRUE(f.strokes[0].down) << c.what;
        EXPECT_EQ(f.strokes[0].code, c.code) << c.what;
        EXPECT_EQ(f.strokes[0].shift, c.shift) << c.what;
        EXPECT_EQ(f.strokes[0].ctrl, c.ctrl) << c.what;
    }
}

TEST_F(QtLayerTest, KeysReachTheFormWhicheverWidgetHasThemAndRepeatsOnlyPress)
{
    KeyFixture f;
    FormWindow& main = *f.platform.mainWindow();
    f.Send(&main, QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);                               // the window itself
    f.Send(main.WidgetOf("Panel14"), QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, 0, true);   // held: repeats
    f.Send(main.WidgetOf("Panel14"), QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier, 0, true); // X11's repeat pair
    f.Send(main.WidgetOf("Memo"), QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier);
    // Four events leave three strokes. The release marked as a repeat is dropped, because passing
    // it on would make a key that is still held look as if it had been let go; the last release is
    // the real one.
    ASSERT_EQ(f.strokes.size(), 3u);
    EXPECT_TRUE(f.strokes[0].down);
    EXPECT_TRUE(f.strokes[1].down);
    EXPECT_FALSE(f.strokes[2].down);
    for (const auto& s : f.strokes) EXPECT_EQ(s.code, 'Q');

    // A dialog without key handlers keeps its keys for its own controls.
    FormWindow& dialog = f.platform.WindowOf(f.dialog);
    // The recording handlers belong to the main form, so the unchanged count also shows that a
    // dialog's keys do not end up there.
    f.Send(dialog.WidgetOf("OKBtn"), QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
    EXPECT_EQ(f.strokes.size(), 3u);
}

TEST_F(QtLayerTest, TabKeyGoesToTheTrainerNotToFocusChanges)
{
    KeyFixture f;
    FormWindow& main = *f.platform.mainWindow();
    f.platform.FocusMemo();
    QWidget* memo = main.WidgetOf("Memo");
    // focusWidget() of a window names the child that has the focus within it, even while the
    // window itself is not active, so the check does not depend on the desktop.
    EXPECT_EQ(main.focusWidget(), memo);
    // QWidget normally uses Tab to move the focus before keyPressEvent is reached. The form has to
    // take the key earlier than that: it must be recorded, as code 9, and the memo must keep the
    // focus.
    f.Send(memo, QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    ASSERT_EQ(f.strokes.size(), 1u);
    EXPECT_EQ(f.strokes[0].code, 9);
    EXPECT_EQ(main.focusWidget(), memo);
}

TEST_F(QtLayerTest, MemoShowsTheLineThatHoldsTheCaret)
{
    struct Case {
        const char* text;
        int caret;
        int begin, end;
    };
    // end is exclusive and leaves out the line break. In the first text the characters are a 0, b
    // 1, CR 2, LF 3, c 4, d 5, CR 6, so the second line is 4 to 6. A caret beyond the text counts
    // as on the last line and a negative one as on the first. The final CR opens no further empty
    // line.
    const Case cases[] = {
        {"ab\r\ncd\r", 0, 0, 2},
        {"ab\r\ncd\r", 2, 0, 2}, // on the CR: still the first line
        {"ab\r\ncd\r", 4, 4, 6},
        {"ab\r\ncd\r", 7, 4, 6}, // past the final CR
        {"ab\r\ncd\r", 99, 4, 6},
        {"ab\r\ncd\r", -3, 0, 2}, // out of range
        {"", 0, 0, 0},
        {"a\r\n\r\nb", 3, 3, 3}, // an empty line
    };
    for (const Case& c : cases) {
        const MemoLine line = LineAtCaret(c.text, c.caret);
        EXPECT_EQ(line.begin, c.begin) << c.text << " @" << c.caret;
        EXPECT_EQ(line.end, c.end) << c.text << " @" << c.caret;
    }

    Form form("Test");
    form.clientWidth = 200;
    form.clientHeight = 50;
    Component& memo = form.Add("Memo", ComponentClass::Memo);
    memo.geometry = {4, 4, 190, 33};
    memo.InitFont({"Terminal", 23, RgbColour(0, 0, 255), false});
    FormWindow window(form);
    auto* widget = dynamic_cast<MemoWidget*>(window.WidgetOf("Memo"));
    ASSERT_NE(widget, nullptr);
    memo.SetText("first line\r\nsecond\r");
    EXPECT_EQ(widget->shownLine(), QString("first line"));
    const QImage first = Shot(*widget);
    // "first line" fills 0 to 9 and its CR and LF are 10 and 11, so 12 is the first character of
    // the second line.
    memo.SetCaret(12);
    EXPECT_EQ(widget->shownLine(), QString("second"));
    EXPECT_NE(Shot(*widget), first);

    // A caret moved along a line, back to a line shown before, or over a new colour shows what a
    // memo drawing that state for the first time shows.
    struct State {
        int caret;
        Colour colour;
    };
    // In order: the start of a line, further along it, the other line, further along that one,
    // back to a place already shown, and the same place on another colour. The memo under test
    // keeps what it drew for the earlier states, while each fresh memo draws its state from
    // nothing.
    const State states[] = {{0, kButtonFaceColour},  {3, kButtonFaceColour}, {12, kButtonFaceColour},
                            {14, kButtonFaceColour}, {3, kButtonFaceColour}, {3, RgbColour(255, 255, 0)}};
    for (const State& state : states) {
        memo.SetCaret(state.caret);
        memo.SetColour(state.colour);
        Form freshForm("Test");
        freshForm.clientWidth = 200;
        freshForm.clientHeight = 50;
        Component& freshMemo = freshForm.Add("Memo", ComponentClass::Memo);
        freshMemo.geometry = memo.geometry;
        freshMemo.InitFont(memo.font());
        freshMemo.InitColour(state.colour);
        FormWindow freshWindow(freshForm);
        // The text goes in before the caret, because positions such as 12 and 14 lie inside the
        // text only once it is there.
        freshMemo.SetText(memo.text());
        freshMemo.SetCaret(state.caret);
        EXPECT_EQ(Shot(*widget), Shot(*freshWindow.WidgetOf("Memo"))) << "caret " << state.caret;
    }
}

// Records which widgets of a window paint, while it is shown.
class PaintRecorder : public QObject {
public:
    // Installed on the application, one filter sees the events of every widget, including the
    // children that a control makes for itself. A recorder made while start-up paints are still
    // pending would record those too.
    explicit PaintRecorder(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }

    std::set<QWidget*> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Widgets of other top-level windows are left out by comparing window(). Returning false
        // lets the event go on, so the widgets paint as usual while being recorded.
        if (event->type() == QEvent::Paint && widget && widget->window() == &window_) painted.insert(widget);
        return false;
    }

private:
    QWidget& window_;
};

// Runs the event loop until some widget has painted, or a few seconds have passed.
void ProcessUntilPainted(const PaintRecorder& recorder)
{
    // An update() only queues a repaint, so the event loop has to run before anything is recorded.
    // The time limit ends the wait when nothing paints, and the caller then finds the set empty.
    const auto start = std::chrono::steady_clock::now();
    while (recorder.painted.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// What a key of a text run changes repaints only the control that shows it: a new caret the inside
// of the memo (not its frame, nor the window beneath), a pressed key or a new caption the panel.
TEST_F(QtLayerTest, AChangeRepaintsOnlyTheControlThatShowsIt)
{
    Form form("Test");
    form.clientWidth = 200;
    form.clientHeight = 80;
    Component& memo = form.Add("Memo", ComponentClass::Memo);
    memo.geometry = {4, 4, 190, 33};
    memo.InitFont({"Terminal", 23, RgbColour(0, 0, 255), false});
    Component& panel = form.Add("pnKey", ComponentClass::Panel);
    panel.geometry = {4, 40, 30, 30};
    panel.outerBevel = Bevel::Raised;
    panel.bevelWidth = 3;
    panel.InitCaption("A");
    FormWindow window(form);
    memo.SetText("abab\r\nabab\r");
    window.show();
    const auto start = std::chrono::steady_clock::now();
    // Nothing is painted on screen until the window system has exposed the window, so changes made
    // earlier would be mixed with its first full paint. The wait ends after ten seconds, and the
    // assertion below reports the failure.
    while (!window.windowHandle()->isExposed() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(window.windowHandle()->isExposed());
    QWidget* memoWidget = window.WidgetOf("Memo");
    QWidget* panelWidget = window.WidgetOf("pnKey");
    // Lets the first paints finish, so that the recorders below see just the effect of their own
    // change.
    QCoreApplication::processEvents();

    struct Case {
        const char* change;
        std::function<void()> make;
        QWidget* shows; // the widget that repaints, or whose inside alone does
        bool inside;
    };
    // The rows run in order on the same window, and each asks for a state different from the one
    // left before it, as setting an unchanged value need not repaint anything. In "abab\r\nabab\r"
    // the second line starts at 4 + 2 = 6.
    const Case cases[] = {
        {"caret", [&] { memo.SetCaret(1); }, memoWidget, true},
        {"caret on the next line", [&] { memo.SetCaret(6); }, memoWidget, true},
        {"key pressed", [&] { panel.SetBevel(Bevel::Lowered); }, panelWidget, false},
        {"caption", [&] { panel.SetCaption("B"); }, panelWidget, false},
    };
    for (const Case& c : cases) {
        PaintRecorder recorder(window);
        c.make();
        ProcessUntilPainted(recorder);
        ASSERT_FALSE(recorder.painted.empty()) << c.change;
        for (QWidget* widget : recorder.painted) {
            // For the memo the painted widget must be a child of it. A repaint of its frame would
            // record the memo itself, whose parent is not the memo, and so fail here.
            if (c.inside)
                EXPECT_EQ(widget->parentWidget(), c.shows) << c.change << ": " << widget->metaObject()->className();
            else
                EXPECT_EQ(widget, c.shows) << c.change << ": " << widget->metaObject()->className();
        }
    }
}

TEST_F(QtLayerTest, TimerFollowsItsEnabledStateAndTicks)
{
    Form form("Test");
    form.clientWidth = 10;
    form.clientHeight = 10;
    Component& timer = form.Add("Timer1", ComponentClass::Timer);
    timer.interval = 20;
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    QtPlatform platform;
    FormWindow& window = platform.WindowOf(form);
    auto* view = dynamic_cast<TimerView*>(window.ViewOf(timer));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->active());

    timer.SetTimerEnabled(true);
    EXPECT_TRUE(view->active());
    EXPECT_EQ(view->interval(), 20);
    // Two ticks show that the timer repeats and does not fire just once. ProcessMessages may
    // return for other events too, so the loop goes by the tick count; 200 turns bound the wait if
    // no tick comes.
    for (int i = 0; i < 200 && ticks < 2; ++i) platform.ProcessMessages(1000);
    EXPECT_GE(ticks, 2);

    timer.SetTimerEnabled(false);
    EXPECT_FALSE(view->active());
}

double ThreadCpuSeconds()
{
    // RUSAGE_THREAD, a Linux extension, counts the calling thread alone, so work in other threads
    // does not disturb the measurement. User and system time are added because a loop that keeps
    // polling spends much of its time in the kernel.
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

TEST_F(QtLayerTest, ProcessMessagesSleepsUntilTheLimitInsteadOfSpinning)
{
    QtPlatform platform;
    platform.ProcessMessages(0); // settle what start-up left pending
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    int calls = 0;
    // With a limit of 100 ms, 600 ms take about six calls when each one sleeps. The bound of 60
    // below leaves room for calls that return early because some event arrived.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(600)) {
        platform.ProcessMessages(100);
        ++calls;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = ThreadCpuSeconds() - cpuStart;
    // Waiting in the event dispatcher returns about once per limit; spinning returns constantly.
    EXPECT_LT(calls, 60);
    // A quarter of the elapsed time is at most about 150 ms of work in 600 ms; a loop that spins
    // would use nearly all of it.
    EXPECT_LT(cpu, wall * 0.25);
}

TEST_F(QtLayerTest, ProcessMessagesHandlesWhatIsPendingAndTheClockRuns)
{
    QtPlatform platform;
    bool handled = false;
    // A timer of zero length fires as soon as the event loop runs, so it stands for an event
    // already pending when ProcessMessages is called.
    QTimer::singleShot(0, [&] { handled = true; });
    platform.ProcessMessages(-1); // no limit: returns once the pending event is handled
    EXPECT_TRUE(handled);

    // The difference is taken in unsigned arithmetic, so it stays right if the 32-bit counter
    // wraps: from 0xFFFFFFF0 to 0x0000000E is 30.
    const std::uint32_t before = platform.TickCount();
    while (platform.TickCount() - before < 30) platform.ProcessMessages(10);
    EXPECT_GE(platform.TickCount() - before, 30u);
}

TEST_F(QtLayerTest, RandomStaysInFifteenBits)
{
    QtPlatform platform;
    platform.Randomize();
    std::set<int> seen;
    // The upper bound is 2^15 - 1 and is itself allowed. With 1000 draws, the chance that an even
    // generator misses one of the four values of the two low bits is negligible, so the check does
    // not fail by luck.
    for (int i = 0; i < 1000; ++i) {
        const int r = platform.Random();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        seen.insert(r & 3);
    }
    EXPECT_EQ(seen.size(), 4u); // the lesson uses the two low bits for the row
}

TEST_F(QtLayerTest, WindowTakesTheFormsCaptionSizeAndCloseBox)
{
    KeyFixture f;
    f.form.caption = "Korvelle";
    FormWindow& main = *f.platform.mainWindow();
    EXPECT_EQ(main.size(), QSize(200, 100));
    // Equal minimum and maximum sizes are how a Qt window is kept from being resized.
    EXPECT_EQ(main.minimumSize(), main.maximumSize());
    // A caption and no button of the frame: the exit button is the way out. A normal window, as a
    // tool window would lose its place in the task bar.
    EXPECT_EQ(main.windowType(), Qt::Window);
    EXPECT_TRUE(main.windowFlags().testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowMinimizeButtonHint,
                                  Qt::WindowSystemMenuHint})
        EXPECT_FALSE(main.windowFlags().testFlag(button)) << button;

    main.close(); // no close box: only the program closes it
    EXPECT_TRUE(main.isVisible());
    // CloseForm closes the window even though it has just refused close(). Since this is the main
    // form, the platform also reports that it is quitting, which closing a dialog does not bring
    // about.
    f.platform.CloseForm(f.form);
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(f.platform.Quitting());
}

TEST_F(QtLayerTest, OnWaylandTheWindowsDrawTheirOwnCaption)
{
    struct Case {
        const char* platform;
        FrameStyle frame;
    };
    // FrameStyleOf takes the platform name as an argument, so both frame styles are tested
    // whichever platform the tests run on.
    const Case cases[] = {{"xcb", FrameStyle::WindowManager},
                          {"wayland", FrameStyle::OwnCaption},
                          {"wayland-egl", FrameStyle::OwnCaption},
                          {"offscreen", FrameStyle::WindowManager}};
    for (const Case& c : cases) EXPECT_EQ(FrameStyleOf(c.platform), c.frame) << c.platform;
}

// Run on a Wayland compositor by wayland_frame_test.sh.
TEST_F(QtLayerTest, OnAWaylandDesktopQtDrawsNoFrameAroundTheWindows)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        GTEST_SKIP() << "needs a Wayland compositor";
    KeyFixture f;
    FormWindow& main = *f.platform.mainWindow();
    FormWindow& dialog = f.platform.WindowOf(f.dialog);
    dialog.show();
    for (FormWindow* window : {&main, &dialog}) {
        const auto start = std::chrono::steady_clock::now();
        while (!window->windowHandle()->isExposed() &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
            f.platform.ProcessMessages(50);
        ASSERT_TRUE(window->windowHandle()->isExposed()) << window->form().name();
        // Margins of zero mean that nothing is drawn around the client surface. They are read
        // after the window is exposed, when the platform has had its chance to add a frame.
        EXPECT_EQ(window->windowHandle()->frameMargins(), QMargins()) << window->form().name();
        EXPECT_NE(window->captionBar(), nullptr) << window->form().name();
    }
}

// Qt's own frame on Wayland has maximise, minimise and close buttons, which a fixed window without
// a close box cannot honour. The caption drawn instead has only the buttons that work.
TEST_F(QtLayerTest, AnOwnCaptionHasOnlyTheButtonsThatWork)
{
    Form main("Main"), dialog("Dialog");
    for (Form* form : {&main, &dialog}) {
        form->caption = form->name();
        form->clientWidth = 200;
        form->clientHeight = 100;
        form->Add("pnTest", ComponentClass::Panel).geometry = {0, 0, 20, 20};
    }
    main.toolWindow = true;
    main.closeBox = false;
    // The style is passed in, so the windows draw their own caption here on any platform. The main
    // form has the small caption without a close box; the dialog keeps the form's defaults.
    FormWindow mainWindow(main, FrameStyle::OwnCaption);
    FormWindow dialogWindow(dialog, FrameStyle::OwnCaption);

    for (FormWindow* window : {&mainWindow, &dialogWindow}) {
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint)) << window->form().name(); // no frame from Qt
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint) || flags.testFlag(Qt::WindowMinimizeButtonHint));
        ASSERT_NE(window->captionBar(), nullptr);
        // The client area keeps its size and lies below the caption, inside a one-pixel frame.
        EXPECT_EQ(window->clientArea()->size(), QSize(200, 100));
        EXPECT_EQ(window->clientArea()->y(), 1 + window->captionBar()->height());
        EXPECT_EQ(window->WidgetOf("pnTest")->mapTo(window, QPoint(0, 0)), window->clientArea()->pos());
        // The frame takes one pixel on each side: 200 + 2 = 202 across and 100 + 2 = 102 down, to
        // which the caption adds its height.
        EXPECT_EQ(window->size(), QSize(202, 102 + window->captionBar()->height()));
    }
    EXPECT_LT(mainWindow.captionBar()->height(), dialogWindow.captionBar()->height()); // a tool window's caption
    EXPECT_FALSE(mainWindow.captionBar()->hasCloseBox());
    ASSERT_TRUE(dialogWindow.captionBar()->hasCloseBox());

    // The close box closes the dialog.
    CaptionBar& caption = *dialogWindow.captionBar();
    const QPointF box = QRectF(caption.closeBoxRect()).center();
    // Queued before RunModal, which blocks in an event loop of its own; the clicks are sent from
    // inside that loop. The references to box and caption stay valid because RunModal returns
    // before they go out of scope. If the close box did not work, RunModal would not return.
    QTimer::singleShot(0, [&] {
        QMouseEvent press(QEvent::MouseButtonPress, box, caption.mapToGlobal(box), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, box, caption.mapToGlobal(box), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&caption, &press);
        QApplication::sendEvent(&caption, &release);
    });
    dialogWindow.RunModal();
    EXPECT_FALSE(dialogWindow.isVisible());
}

TEST_F(QtLayerTest, ShowModalReturnsWhenTheCloseBoxOrTheProgramClosesTheDialog)
{
    KeyFixture f;
    FormWindow& dialog = f.platform.WindowOf(f.dialog);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    bool shownDuring = false;
    // Whether the dialog is visible and modal can be seen only while ShowModal runs, so the state
    // is stored here and checked after the call.
    QTimer::singleShot(0, [&] {
        shownDuring = dialog.isVisible() && dialog.runningModal();
        dialog.close(); // the close box
    });
    f.platform.ShowModal(f.dialog);
    EXPECT_TRUE(shownDuring);
    EXPECT_FALSE(dialog.isVisible());

    // The same window is shown a second time and closed by the program, so the first round must
    // leave it ready for use. Neither way of closing a dialog makes the platform quit.
    QTimer::singleShot(0, [&] { f.platform.CloseForm(f.dialog); });
    f.platform.ShowModal(f.dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(f.platform.Quitting());
}

TEST_F(QtLayerTest, DialogControlsFollowAndUpdateTheirComponents)
{
    Form form("Dialog");
    form.clientWidth = 300;
    form.clientHeight = 200;
    Component& pages = form.Add("PageControl1", ComponentClass::PageControl);
    pages.geometry = {0, 0, 300, 160};
    Component& sheet1 = form.Add("TabSheet1", ComponentClass::TabSheet, "PageControl1");
    sheet1.InitCaption("設定");
    sheet1.InitHint("練習の設定を行います");
    form.Add("TabSheet2", ComponentClass::TabSheet, "PageControl1").InitCaption("記録表示");
    Component& rb0 = form.Add("rbBegin", ComponentClass::RadioButton, "TabSheet1");
    Component& rb1 = form.Add("rbSecond", ComponentClass::RadioButton, "TabSheet1");
    rb0.geometry = {10, 10, 80, 20};
    rb1.geometry = {10, 30, 80, 20};
    Component& bar = form.Add("Bar1", ComponentClass::ProgressBar);
    bar.geometry = {0, 170, 100, 12};
    // Chosen before the window exists: the tab widget has to open on the second page even though
    // its pages are added one after another.
    pages.InitPageIndex(1);
    FormWindow window(form);

    auto* tabs = dynamic_cast<QTabWidget*>(window.WidgetOf("PageControl1"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QString("設定"));
    EXPECT_EQ(tabs->tabToolTip(0), QString("練習の設定を行います"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    // The change travels from the widget to the component here, the opposite way to the setters.
    tabs->setCurrentIndex(0); // the learner picks a tab
    EXPECT_EQ(pages.pageIndex(), 0);

    auto* begin = dynamic_cast<QRadioButton*>(window.WidgetOf("rbBegin"));
    auto* second = dynamic_cast<QRadioButton*>(window.WidgetOf("rbSecond"));
    begin->click();
    EXPECT_TRUE(rb0.checked());
    second->click();
    EXPECT_TRUE(rb1.checked());
    EXPECT_FALSE(rb0.checked());
    EXPECT_FALSE(begin->isChecked());
    second->click(); // clicking the checked one keeps it checked
    EXPECT_TRUE(rb1.checked());
    EXPECT_TRUE(second->isChecked());
    // Qt refuses to uncheck the checked button of an auto-exclusive group through
    // setChecked(false), so the view has to do more than pass the value on; both buttons must end
    // up unchecked.
    rb1.SetChecked(false); // a level out of range checks none
    EXPECT_FALSE(begin->isChecked());
    EXPECT_FALSE(second->isChecked());

    auto* progress = dynamic_cast<QProgressBar*>(window.WidgetOf("Bar1"));
    bar.SetRange(0, 50);
    bar.SetPosition(49);
    EXPECT_EQ(progress->value(), 49);
    // ProgressBarWidget::Refresh clamps 60 to the range 0 to 50. Passed on as it is, the value
    // would be ignored by QProgressBar, and the bar would stay at 49.
    bar.SetPosition(60); // a run's position may pass the end
    EXPECT_EQ(progress->value(), 50);
}

// The text open dialog speaks Japanese in an English or neutral locale and on a GNOME desktop too.
TEST(KorvexFileDialogTest, TheTextOpenDialogIsQtsOwnInJapanese)
{
    ASSERT_TRUE(trainers::LoadQtJapanese());
    trainer_testing::DialogFolder folder;
    const trainer_testing::EnteredFolder entered(QFile::encodeName(folder.path()).toStdString());
    QtPlatform platform;
    // Starts with a text so that the final check can tell a cancelled dialog, which gives no
    // value, from a call that never assigned one.
    std::optional<std::string> chosen = std::string("not asked");
    trainer_testing::WithFileDialog([&] { chosen = platform.RunOpenDialog("テキストファイル(*.txt)", "*.txt"); },
                                    trainer_testing::DialogFolder::kEntries,
                                    [](QFileDialog& dialog) {
                                        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
                                        trainer_testing::ExpectJapaneseDialog(dialog, QStringLiteral("Lesson1.txt"),
                                                                              QStringLiteral("TXT ファイル"));
                                    });
    EXPECT_EQ(chosen, std::nullopt); // cancelled
}

// A message box wears the trainer's classic face, not the desktop's grey.
TEST(KorvexMessageBoxTest, TheBoxHasTheTrainersFace)
{
    QtPlatform platform;
    QColor window;
    QImage shot;
    QTimer learner; // reads the box that opens and closes it
    // ShowMessage blocks until its box is closed, so a repeating timer looks for the box from
    // within the box's event loop. Palette and picture are taken before reject(), while the box is
    // still open.
    QObject::connect(&learner, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            window = box->palette().color(QPalette::Window);
            shot = box->grab().toImage();
            box->reject();
        }
    });
    learner.start(10);
    platform.ShowMessage("ヒストリーに記録できませんでした。");
    const QColor face = ClassicColour(SystemColour::ButtonFace);
    // If the classic face were this same grey, the comparison below would hold for a box in the
    // desktop's colours too and prove nothing.
    ASSERT_NE(face, QColor(0xEF, 0xEF, 0xEF));
    EXPECT_EQ(window, face);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.pixelColor(1, 1), face);
}

} // namespace
} // namespace korvex
