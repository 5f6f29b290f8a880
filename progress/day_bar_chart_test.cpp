#include "day_bar_chart.h"

#include "render_checks.h"
#include "time_series.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

namespace progress {
namespace {

using testing::ColorNear;
using testing::Render;

class DayBarChartTest : public ::testing::TestWithParam<qreal> {
protected:
    DayBarChartTest()
    {
        chart_.resize(600, 260);
        chart_.SetCaption("1日の練習時間", "分");
    }

    const QDate first_{2026, 12, 16};
    const QDate last_{2026, 12, 22};
    DayBarChart chart_;
};

TEST_P(DayBarChartTest, BarsForDaysWithPracticeAndNoneForDaysWithout)
{
    chart_.SetDays(first_, last_, {{first_, 10}, {first_.addDays(3), 40}, {last_, 25}, {last_.addDays(1), 99}});
    const QImage image = Render(chart_, GetParam());
    const QRectF short_ = chart_.BarRect(first_), tall = chart_.BarRect(first_.addDays(3));
    ASSERT_FALSE(short_.isEmpty());
    EXPECT_GT(tall.height(), 3.5 * short_.height());
    EXPECT_NEAR(tall.bottom(), short_.bottom(), 0.5);
    EXPECT_TRUE(ColorNear(image, short_.center(), kColorPracticeBar, 0));
    EXPECT_TRUE(ColorNear(image, chart_.BarRect(last_).center(), kColorPracticeBar, 0));
    for (int gap : {1, 2, 4, 5}) {
        const QDate day = first_.addDays(gap);
        EXPECT_TRUE(chart_.BarRect(day).isEmpty()) << gap;
        // Where the bar of the day would stand, just above the base line, nothing is drawn.
        const QPointF foot((short_.center().x() + gap * (tall.center().x() - short_.center().x()) / 3),
                           short_.bottom() - 3);
        EXPECT_FALSE(ColorNear(image, foot, kColorPracticeBar, 1)) << gap;
    }
    EXPECT_TRUE(chart_.BarRect(last_.addDays(1)).isEmpty()); // outside the span
}

TEST_P(DayBarChartTest, TheDayUnderTheMousePointerIsLabelled)
{
    chart_.SetDays(first_, last_, {{first_.addDays(3), 40.5}});
    const QPointF at = chart_.BarRect(first_.addDays(3)).center();
    QMouseEvent move(QEvent::MouseMove, at, chart_.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart_, &move);
    EXPECT_EQ(chart_.HoverText(), "2026/12/19  1日の練習時間 40.5 分");
}

TEST_P(DayBarChartTest, WithoutPracticeItShowsTheMessageAndNoBars)
{
    chart_.SetDays(first_, last_, {{first_, 0}});
    const QImage image = Render(chart_, GetParam());
    EXPECT_EQ(testing::CountColor(image, kColorPracticeBar), 0);
    EXPECT_GT(testing::CountColor(image, QColor(110, 110, 110)), 20);
}

INSTANTIATE_TEST_SUITE_P(Scales, DayBarChartTest, ::testing::Values(1.0, 2.0));

} // namespace
} // namespace progress
