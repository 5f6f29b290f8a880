/*
 * Checks the chart from outside: tests render it into an image and count or look up the series'
 * colours, often at the spot PointPosition reports, so that drawing and geometry are held against
 * each other. The fixture fixes the widget's size, axes and span before a test sets its series.
 * The parameter is the scale of the rendered image, so pixel positions and counts read from an
 * image grow with it while widget coordinates do not. Pointer tests send a move event and read
 * HoverText straight after.
 */
#include "time_chart.h"

#include "render_checks.h"

#include <QDateTime>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace progress {
namespace {

using testing::ColorNear;
using testing::CountColor;
using testing::Render;

constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kStart = 1'797'000'000;

// A week of rising speeds with their trend, and accuracy on the right axis.
std::vector<TimeSeries> RisingWeek()
{
    TimeSeries speed{"速度", kColorSpeed, SeriesStyle::Dots, Axis::Left, {}};
    TimeSeries trend{"移動平均", kColorTrend, SeriesStyle::Line, Axis::Left, {}};
    TimeSeries accuracy{"正確さ", kColorAccuracy, SeriesStyle::Dots, Axis::Right, {}};
    for (int day = 0; day < 7; ++day) {
        speed.points.push_back({kStart + day * kDay + 3600, 100.0 + 30 * day});
        // The trend rises half as fast as the speed, 100 to 190 against 100 to 280, so after the
        // first day its line runs clear of the dots.
        trend.points.push_back({kStart + day * kDay + 3600, 100.0 + 15 * day});
        accuracy.points.push_back({kStart + day * kDay + 3600, 90.0 + day});
    }
    return {speed, trend, accuracy};
}

class TimeChartTest : public ::testing::TestWithParam<qreal> {
protected:
    TimeChartTest()
    {
        chart_.resize(640, 320);
        chart_.SetAxes({"文字/分", true, 0}, {"正確さ %", false, 100});
        chart_.SetSpan(kStart, kStart + 7 * kDay);
    }

    TimeChart chart_;
};

TEST_P(TimeChartTest, DrawsEachPointWhereItsValueIsAndTheTrendLine)
{
    chart_.SetSeries(RisingWeek());
    const QImage image = Render(chart_, GetParam());
    const QPointF first = chart_.PointPosition(0, 0), last = chart_.PointPosition(0, 6);
    EXPECT_LT(last.y(), first.y()); // higher on the screen
    EXPECT_GT(last.x(), first.x());
    EXPECT_TRUE(ColorNear(image, first, kColorSpeed));
    EXPECT_TRUE(ColorNear(image, last, kColorSpeed));
    EXPECT_TRUE(ColorNear(image, chart_.PointPosition(2, 3), kColorAccuracy));
    // The trend runs between its points: half way between two of them is on the line.
    const QPointF middle = (chart_.PointPosition(1, 2) + chart_.PointPosition(1, 3)) / 2;
    EXPECT_TRUE(ColorNear(image, middle, kColorTrend));
    // The line is thicker than a hairline at every scale, so it stays visible at 200 %.
    EXPECT_GT(CountColor(image, kColorTrend), 400 * GetParam() * GetParam());
}

TEST_P(TimeChartTest, TheLegendShowsEachSeriesColourAboveThePlot)
{
    chart_.SetSeries(RisingWeek());
    const QImage image = Render(chart_, GetParam());
    // The week's highest speed dot marks where the legend must have ended. Its y is in widget
    // units, so it is multiplied by the scale to cut the image, which counts in device pixels.
    const qreal plotTop = chart_.PointPosition(0, 6).y();
    const QImage legend = image.copy(0, 0, image.width(), static_cast<int>(plotTop * GetParam()) - 2);
    for (const QColor& color : {kColorSpeed, kColorTrend, kColorAccuracy})
        EXPECT_GT(CountColor(legend, color), 5) << color.name().toStdString();
}

TEST_P(TimeChartTest, WithoutPointsItShowsTheMessageAndNoAxes)
{
    chart_.SetSeries({TimeSeries{"速度", kColorSpeed, SeriesStyle::Dots, Axis::Left, {}}});
    const QImage empty = Render(chart_, GetParam());
    chart_.SetSeries(RisingWeek());
    const QImage full = Render(chart_, GetParam());
    // The plot frame and grid are grey lines along the whole width; the message is a short text in the middle.
    auto greyRows = [](const QImage& image) {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y) {
            int grey = 0;
            // A pixel darker than 240 counts, and a row counts when more than half its pixels do,
            // so that a short text does not pass for a frame.
            for (int x = 0; x < image.width(); ++x) grey += qGray(image.pixel(x, y)) < 240;
            rows += grey > image.width() / 2;
        }
        return rows;
    };
    EXPECT_EQ(greyRows(empty), 0);
    EXPECT_GT(greyRows(full), 2);
    const QImage middle = empty.copy(
        empty.rect().adjusted(empty.width() / 4, empty.height() / 3, -empty.width() / 4, -empty.height() / 3));
    EXPECT_GT(CountColor(middle, QColor(110, 110, 110)), 20);
}

TEST_P(TimeChartTest, ThePointUnderTheMousePointerIsLabelledWithDateValueAndUnit)
{
    chart_.SetSeries(RisingWeek());
    const QImage before = Render(chart_, GetParam());
    const QPointF at = chart_.PointPosition(0, 6) + QPointF(2, 1);
    QMouseEvent move(QEvent::MouseMove, at, chart_.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart_, &move);
    const QString expectedDate = QDateTime::fromSecsSinceEpoch(kStart + 6 * kDay + 3600).toString("yyyy/M/d H:mm");
    // The last day's speed is 100 + 30 * 6 = 280. This axis has no separate unit for values, so
    // the label ends with the axis caption.
    EXPECT_EQ(chart_.HoverText(), expectedDate + "  速度 280.0 文字/分");
    EXPECT_GT(CountColor(Render(chart_, GetParam()), kColorHoverLabel), CountColor(before, kColorHoverLabel) + 100);

    const QPointF away(chart_.width() / 2.0, 2);
    // Despite its name this is another move, to a spot in the margin above the plot, where no
    // point is in reach; leaveEvent is not involved.
    QMouseEvent leave(QEvent::MouseMove, away, chart_.mapToGlobal(away), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart_, &leave);
    EXPECT_TRUE(chart_.HoverText().isEmpty());
}

// The accuracy's caption is not its unit: "正確さ 94.0 %", not "正確さ 94.0 正確さ %".
TEST_P(TimeChartTest, TheHoverLabelNamesTheAccuracysUnitOnce)
{
    chart_.SetAxes({"文字/分", true, 0}, {"正確さ %", false, 100, "%"});
    chart_.SetSeries(RisingWeek());
    const QPointF at = chart_.PointPosition(2, 4);
    QMouseEvent move(QEvent::MouseMove, at, chart_.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart_, &move);
    EXPECT_TRUE(chart_.HoverText().endsWith("  正確さ 94.0 %")) << chart_.HoverText().toStdString();
}

// Four runs in two minutes stand apart by run, evenly, while by time they share one place.
TEST_P(TimeChartTest, ByRunEachRunHasItsOwnPlace)
{
    TimeSeries speed{"速度", kColorSpeed, SeriesStyle::Dots, Axis::Left, {}};
    // The four runs span 120 of the 604,800 seconds shown, less than a fifth of a pixel by time;
    // by run they take places 1 to 4 on an axis from 0.5 to 4.5.
    for (int i = 0; i < 4; ++i) speed.points.push_back({kStart + 3 * kDay + i * 40, 100.0 + i, i + 1.0});
    chart_.SetSeries({speed});
    const QPointF firstByTime = chart_.PointPosition(0, 0), lastByTime = chart_.PointPosition(0, 3);
    EXPECT_LT(lastByTime.x() - firstByTime.x(), 2);
    chart_.SetXAxis(XAxis::ByRun);
    const QImage image = Render(chart_, GetParam());
    qreal previous = -1, step = 0;
    for (int i = 0; i < 4; ++i) {
        const QPointF p = chart_.PointPosition(0, i);
        EXPECT_TRUE(ColorNear(image, p, kColorSpeed)) << i;
        if (i >= 2) {
            EXPECT_NEAR(p.x() - previous, step, 0.01);
        }
        if (i >= 1) step = p.x() - previous;
        previous = p.x();
    }
    // Each step is a quarter of the plot, so this asks for a plot wider than half the widget.
    EXPECT_GT(step, chart_.width() / 8.0);
}

// Bests from six years ago and a month of practice: the axis leaves the empty years out behind a
// break, and the month takes most of the plot.
TEST_P(TimeChartTest, ByTimeYearsWithoutRunsAreLeftOutBehindABreak)
{
    TimeSeries speed{"速度", kColorSpeed, SeriesStyle::Dots, Axis::Left, {}};
    const std::int64_t now = kStart + 7 * kDay;
    for (int i = 0; i < 3; ++i) speed.points.push_back({now - 6 * 365 * kDay + i * kDay, 90.0});
    // Indices 0 to 2 are the old bests and 3 to 32 the month. The gap between them is 2158 days,
    // far above a fifth of the 2191-day span.
    for (int i = 0; i < 30; ++i) speed.points.push_back({now - (30 - i) * kDay, 100.0 + i});
    chart_.SetSpan(now - 6 * 365 * kDay - kDay, now);
    chart_.SetSeries({speed});
    const auto breaks = chart_.TimeBreaks();
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_GT(breaks[0].first, now - 6 * 365 * kDay + 2 * kDay);
    EXPECT_LT(breaks[0].second, now - 30 * kDay);
    const qreal monthWidth = chart_.PointPosition(0, 32).x() - chart_.PointPosition(0, 3).x();
    EXPECT_GT(monthWidth, chart_.width() / 3.0);
    EXPECT_LT(chart_.PointPosition(0, 2).x(), chart_.PointPosition(0, 3).x());
    const QImage image = Render(chart_, GetParam());
    for (const int i : {0, 2, 3, 32}) EXPECT_TRUE(ColorNear(image, chart_.PointPosition(0, i), kColorSpeed)) << i;

    // A month of practice alone has no break.
    speed.points.erase(speed.points.begin(), speed.points.begin() + 3);
    chart_.SetSeries({speed});
    EXPECT_TRUE(chart_.TimeBreaks().empty());
}

// A hundred thousand dots: a few per pixel column are drawn, the column's highest and lowest among
// them, so that the cloud looks as it would with all of them.
TEST_P(TimeChartTest, ManyDotsDrawTheHighestAndLowestOfEachColumn)
{
    TimeSeries speed{"速度", kColorSpeed, SeriesStyle::Dots, Axis::Left, {}};
    // The points lie 6 seconds apart and fill just under seven days. Since 7919 and 100 share no
    // factor, the values run through 100 to 199 in every hundred points, and only point 50,000
    // reaches 500.
    for (int i = 0; i < 100'000; ++i)
        speed.points.push_back({kStart + i * 6, 100.0 + (i * 7919) % 100 + (i == 50'000 ? 400 : 0), i + 1.0});
    chart_.SetSeries({speed});
    const QImage image = Render(chart_, GetParam());
    EXPECT_LE(chart_.DrawnPoints(), static_cast<std::size_t>(chart_.width()) * 2 + 2);
    EXPECT_TRUE(ColorNear(image, chart_.PointPosition(0, 50'000), kColorSpeed)) << "the one high point";
}

TEST(ColumnExtremes, KeepsTheHighestAndLowestPointOfEachColumnInOrder)
{
    struct Case {
        const char* what;
        std::vector<QPointF> positions;
        std::vector<std::size_t> kept;
    };
    // In `one column` the lowest y is at index 2 and the highest at 1, and the result is still in
    // index order. In `two columns` the first two points are equally high, so the first alone is
    // kept, and 4.0 already belongs to the next column. In `back again` the third point returns to
    // column 1 after column 2.
    const Case cases[] = {
        {"none", {}, {}},
        {"one", {{3.2, 5}}, {0}},
        {"one column", {{3.1, 5}, {3.5, 9}, {3.9, 1}, {3.4, 4}}, {1, 2}},
        {"two columns", {{3.1, 5}, {3.9, 5}, {4.0, 2}, {4.5, 8}, {4.7, 3}}, {0, 2, 3}},
        {"apart", {{0.5, 1}, {10.5, 2}, {20.5, 3}}, {0, 1, 2}},
        {"back again", {{1.5, 4}, {2.5, 4}, {1.2, 9}}, {0, 1, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(ColumnExtremes(c.positions), c.kept) << c.what;
}

// A day's stroke reaches from its least to its most.
TEST_P(TimeChartTest, ARangeIsDrawnFromItsLowToItsHigh)
{
    TimeSeries days{"速度", kColorSpeed, SeriesStyle::Range, Axis::Left, {}};
    for (int day = 0; day < 7; ++day)
        days.points.push_back({kStart + day * kDay + 12 * 3600, 150, day + 1.0, 100, 300});
    chart_.SetSeries({days});
    const QImage image = Render(chart_, GetParam());
    const QPointF middle = chart_.PointPosition(0, 3);
    // PointPosition reports where a point's value is, not its ends, so two single dots at 100 and
    // 300 on a second chart of the same set-up tell where the ends must be.
    const TimeSeries only{"",
                          kColorTrend,
                          SeriesStyle::Dots,
                          Axis::Left,
                          {{kStart + 3 * kDay + 12 * 3600, 100}, {kStart + 3 * kDay + 12 * 3600, 300}}};
    TimeChart probe;
    probe.resize(chart_.size());
    probe.SetAxes({"文字/分", true, 0}, {"正確さ %", false, 100});
    probe.SetSpan(kStart, kStart + 7 * kDay);
    probe.SetSeries({days, only});
    const QPointF low = probe.PointPosition(1, 0), high = probe.PointPosition(1, 1);
    EXPECT_TRUE(ColorNear(image, QPointF(middle.x(), low.y() - 2), kColorSpeed));
    EXPECT_TRUE(ColorNear(image, QPointF(middle.x(), high.y() + 2), kColorSpeed));
    EXPECT_FALSE(ColorNear(image, QPointF(middle.x(), high.y() - 12), kColorSpeed, 1));
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeChartTest, ::testing::Values(1.0, 2.0));

} // namespace
} // namespace progress
