// The keyboard of the progress window at the display scale the test runs under (QT_SCALE_FACTOR;
// CTest runs this binary at 100 % and 200 %).

#include "key_miss_map.h"
#include "key_table.h"
#include "miss_key_widget.h"
#include "miss_scale.h"
#include "qt_look.h"
#include "trainer_testing/application_environment.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace korvex {
namespace {

using history::Change;

constexpr int kKeyA = 'A', kKeyF = 'F', kKeyJ = 'J', kKeyQ = 'Q';
constexpr int kSpace = kVkSpace, kReturn = kVkReturn, kShift = kVkShift;

history::KeyMissRatio Ratio(int key, int trials, int misses, double previous, Change change)
{
    return {key, "", trials, misses, history::MissRatio(trials, misses), previous, change};
}

class KeyMissMapTest : public ::testing::Test {
protected:
    KeyMissMapTest()
    {
        map.SetRatios({
            Ratio(kKeyA, 100, 40, 0.25, Change::Worse),
            Ratio(kKeyF, 50, 3, 0.06, Change::Same),
            Ratio(kKeyJ, 100, 1, 0.05, Change::Better),
            Ratio(kVkShift, 10, 3, 0, Change::NoComparison),
        });
        map.resize(map.sizeHint());
        map.show();
        QApplication::processEvents();
        map.clearFocus(); // the window shown alone gives it focus; the tests of focus take it
    }

    // Gives the picture the focus as Tab does and presses the keys; the key framed then.
    int Press(std::initializer_list<Qt::Key> keys)
    {
        map.setFocus(Qt::TabFocusReason);
        for (Qt::Key key : keys) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&map, &press);
        }
        return map.focusedKey();
    }

    QImage Shot() { return map.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The share of the device pixels of a logical area that have exactly this colour.
    static double ShareOf(const QImage& shot, const QRectF& area, const QColor& colour)
    {
        const qreal scale = shot.devicePixelRatio();
        const QRectF inside = area.intersected(QRectF(QPointF(0, 0), shot.deviceIndependentSize()));
        int total = 0, matching = 0;
        for (int y = static_cast<int>(std::ceil(inside.top() * scale)); y < inside.bottom() * scale; ++y)
            for (int x = static_cast<int>(std::ceil(inside.left() * scale)); x < inside.right() * scale; ++x) {
                ++total;
                matching += shot.pixel(x, y) == colour.rgb() ? 1 : 0;
            }
        return total ? static_cast<double>(matching) / total : 0;
    }

    KeyMissMap map;
};

void Click(QWidget& w, QPointF at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    QApplication::sendEvent(&w, &release);
}

QColor StepColour(double ratio) { return ToQColor(MissRatioColour(1, ratio)); }

TEST_F(KeyMissMapTest, KeysShowTheColourOfTheirMissRatioAndKeysWithoutTrialsStayNeutral)
{
    const QColor neutral = ClassicColour(SystemColour::ButtonFace);
    const QColor highest = ToQColor(MissScaleSteps().back().colour);
    const QColor lowest = ToQColor(MissScaleSteps().front().colour);
    ASSERT_NE(highest, neutral);
    ASSERT_NE(lowest, neutral);
    struct Case {
        int key;
        QColor colour;
    };
    const Case cases[] = {
        {kKeyA, highest},          // 40 %
        {kVkShift, highest},       // 30 %, on both Shift panels
        {kKeyF, StepColour(0.06)}, // 6 %: a middle step, neither end of the scale
        {kKeyJ, lowest},           // 1 %
        {kKeyQ, neutral},          // no trials
        {kVkSpace, neutral},
    };
    ASSERT_NE(StepColour(0.06), highest);
    ASSERT_NE(StepColour(0.06), lowest);
    const QImage shot = Shot();
    for (const Case& c : cases) {
        const std::vector<QRect> rects = map.KeyRects(c.key);
        ASSERT_FALSE(rects.empty()) << c.key;
        EXPECT_EQ(rects.size(), c.key == kVkShift ? 2u : 1u) << c.key;
        for (const QRect& rect : rects) {
            // The face inside the border and bevels; the caption covers less than half of it.
            const QRectF face = QRectF(rect).adjusted(5, 5, -5, -5);
            EXPECT_GT(ShareOf(shot, face, c.colour), 0.5) << "key " << c.key << " at " << shot.devicePixelRatio();
        }
    }
}

TEST_F(KeyMissMapTest, OnlyKeysThatChangedCarryTheirMark)
{
    struct Case {
        int key;
        bool better, worse;
    };
    const Case cases[] = {
        {kKeyJ, true, false},     {kKeyA, false, true},  {kKeyF, false, false}, // Same: no mark
        {kVkShift, false, false}, {kKeyQ, false, false},
    };
    const QImage shot = Shot();
    for (const Case& c : cases) {
        const QRectF key = map.KeyRects(c.key).front();
        EXPECT_EQ(ShareOf(shot, key, kBetterMarkColor) > 0, c.better) << c.key << " at " << shot.devicePixelRatio();
        EXPECT_EQ(ShareOf(shot, key, kWorseMarkColor) > 0, c.worse) << c.key << " at " << shot.devicePixelRatio();
    }
    // The legend shows both marks.
    const QRectF beside(map.KeyRects(kVkBack).front().right() + 1, 0, map.width(), map.height());
    EXPECT_GT(ShareOf(shot, beside, kBetterMarkColor), 0);
    EXPECT_GT(ShareOf(shot, beside, kWorseMarkColor), 0);
}

TEST_F(KeyMissMapTest, AClickOnAKeyCentreSelectsThatKey)
{
    std::vector<int> selected;
    QObject::connect(&map, &KeyMissMap::keySelected, [&](int code) { selected.push_back(code); });
    for (int key : {kKeyA, kSpace, kReturn, kShift, kKeyQ}) {
        selected.clear();
        Click(map, QRectF(map.KeyRects(key).front()).center());
        EXPECT_EQ(selected, std::vector<int>{key});
        EXPECT_EQ(map.selectedKey(), key);
    }
    const QRect a = map.KeyRects(kKeyA).front();
    Click(map, QRectF(a).center());
    EXPECT_GT(ShareOf(Shot(), QRectF(a.left(), a.top(), a.width(), 1), kSelectedFrameColor), 0.5);
    // Q above shares its bottom edge with A's top edge.
    EXPECT_EQ(ShareOf(Shot(), QRectF(map.KeyRects(kKeyQ).front()).adjusted(1, 1, -1, -1), kSelectedFrameColor), 0);

    // Beside the keyboard nothing is selected anew.
    selected.clear();
    Click(map, QPointF(map.width() - 2, map.height() - 2));
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(map.selectedKey(), kKeyA);
}

TEST_F(KeyMissMapTest, TheArrowsMoveTheFocusAlongARowAndToTheNearestKeyAboveOrBelow)
{
    EXPECT_TRUE(map.focusPolicy() & Qt::TabFocus);
    ASSERT_TRUE(map.hasFocus() || (Press({}), map.hasFocus()));
    EXPECT_EQ(map.focusedKey(), kKeyA) << "the first focus is on A";
    struct Case {
        int from;
        std::initializer_list<Qt::Key> keys;
        int to;
    };
    const Case cases[] = {
        {kKeyA, {Qt::Key_Right}, 'S'},
        {kKeyA, {Qt::Key_Left}, kVkLock},
        {kKeyA, {Qt::Key_Up}, kKeyQ}, // Q lies nearer above A than Tab
        {kKeyA, {Qt::Key_Down}, 'Z'}, // Z nearer than the left Shift
        {'1', {Qt::Key_Up}, '1'},     // the top row has nothing above
        {kVkBack, {Qt::Key_Right}, kVkBack},
        {kVkCloseBracket, {Qt::Key_Right}, kReturn}, // Enter spans two rows, and stays in the row it was reached by
        {kVkCloseBracket, {Qt::Key_Right, Qt::Key_Left}, kVkCloseBracket},
        {kVkCloseBracket, {Qt::Key_Right, Qt::Key_Up}, kVkBack},
        {kVkCloseBracket, {Qt::Key_Right, Qt::Key_Down}, kShift}, // the right Shift
        {kVkCloseBracket, {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left}, kVkRo},
        {'Z', {Qt::Key_Left, Qt::Key_Right}, 'Z'}, // the left Shift and back
        {'Z', {Qt::Key_Down, Qt::Key_Right}, kSpace},
        {'N', {Qt::Key_Down}, kSpace},
        {kSpace, {Qt::Key_Right}, kSpace},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(map.KeyRects(c.from).empty()) << c.from;
        Click(map, QRectF(map.KeyRects(c.from).front()).center()); // a click puts the focus on a key too
        ASSERT_EQ(map.focusedKey(), c.from);
        EXPECT_EQ(Press(c.keys), c.to) << "from " << c.from;
    }
}

TEST_F(KeyMissMapTest, EnterOrSpaceChartsTheFramedKeyAndTheFrameShowsOnlyWithFocus)
{
    std::vector<int> selected;
    QObject::connect(&map, &KeyMissMap::keySelected, [&](int code) { selected.push_back(code); });
    Press({Qt::Key_Right, Qt::Key_Return});
    EXPECT_EQ(selected, std::vector<int>{'S'});
    EXPECT_EQ(map.selectedKey(), 'S');
    Press({Qt::Key_Up, Qt::Key_Space});
    EXPECT_EQ(selected, (std::vector<int>{'S', 'W'}));

    // The dashed frame inside the bevel of the framed key, gone when the focus leaves the picture.
    const QRect w = map.KeyRects('W').front();
    const QRectF frameTop(w.left() + 5, w.top() + 4, w.width() - 10, 2);
    EXPECT_GT(ShareOf(Shot(), frameTop, kFocusFrameColor), 0.2);
    map.clearFocus();
    EXPECT_EQ(ShareOf(Shot(), frameTop, kFocusFrameColor), 0);
    EXPECT_EQ(map.focusedKey(), 'W') << "the focus comes back to the same key";
}

// Where the window has less room (a small screen at 175 % or 200 %), the picture is drawn smaller
// and still reads and answers clicks.
TEST_F(KeyMissMapTest, GivenLessRoomThePictureIsDrawnSmaller)
{
    const QSize natural = map.sizeHint();
    const QSize smallest = map.minimumSizeHint();
    EXPECT_LE(smallest.width(), natural.width() / 2 + 1);
    EXPECT_LE(smallest.height(), natural.height() / 2 + 1);

    const QRect before = map.KeyRects(kKeyA).front();
    map.resize(smallest);
    QApplication::processEvents();
    const QRect after = map.KeyRects(kKeyA).front();
    EXPECT_NEAR(after.width(), before.width() / 2.0, 1);
    EXPECT_NEAR(after.height(), before.height() / 2.0, 1);
    const QImage shot = Shot();
    EXPECT_GT(ShareOf(shot, QRectF(after).adjusted(3, 3, -3, -3), ToQColor(MissScaleSteps().back().colour)), 0.4);
    for (int key : {kKeyA, kShift, kSpace, kReturn}) {
        for (const QRect& rect : map.KeyRects(key)) {
            EXPECT_TRUE(QRect(QPoint(0, 0), smallest).contains(rect)) << key;
            EXPECT_EQ(map.KeyAt(rect.center()), key);
        }
    }
    std::vector<int> selected;
    QObject::connect(&map, &KeyMissMap::keySelected, [&](int code) { selected.push_back(code); });
    Click(map, QRectF(after).center());
    EXPECT_EQ(selected, std::vector<int>{kKeyA});
}

TEST_F(KeyMissMapTest, FiguresNameTheCountsAndTheSpanBefore)
{
    struct Case {
        int key;
        QString expected;
    };
    const Case cases[] = {
        {kKeyA, QStringLiteral("A: ミス 40 / 打鍵 140 = 28.6 %（前の期間 25.0 %、悪くなった）")},
        {kVkShift, QStringLiteral("Shift: ミス 3 / 打鍵 13 = 23.1 %")},
        {kKeyQ, QStringLiteral("Q: この期間は打鍵なし")},
    };
    for (const Case& c : cases) EXPECT_EQ(map.KeyFigures(c.key), c.expected);
}

} // namespace
} // namespace korvex
