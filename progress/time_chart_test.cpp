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
    EXPECT_EQ(chart_.HoverText(), expectedDate + "  速度 280.0 文字/分");
    EXPECT_GT(CountColor(Render(chart_, GetParam()), kColorHoverLabel), CountColor(before, kColorHoverLabel) + 100);

    const QPointF away(chart_.width() / 2.0, 2);
    QMouseEvent leave(QEvent::MouseMove, away, chart_.mapToGlobal(away), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart_, &leave);
    EXPECT_TRUE(chart_.HoverText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeChartTest, ::testing::Values(1.0, 2.0));

} // namespace
} // namespace progress
