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

// Practice time: a short span's few seconds are counted in seconds, a longer one's in minutes, at steps
// a clock reads; the bars stand at their time on that axis and the label reads as the totals do.
TEST_P(DayBarChartTest, PracticeTimeIsCountedInTheUnitThatFits)
{
    struct Case {
        double minutes; // the longest day
        QStringList captions;
        QString unit;
        QString hover;
    };
    const Case cases[] = {
        {17.6 / 60, {"0", "5", "10", "15", "20"}, "秒", "2026/12/19  1日の練習時間 0分18秒"},
        {40.5, {"0", "10", "20", "30", "40", "50"}, "分", "2026/12/19  1日の練習時間 40分30秒"},
        {400, {"0", "2", "4", "6", "8"}, "時間", "2026/12/19  1日の練習時間 6時間40分"},
    };
    QFont font = chart_.font();
    font.setPixelSize(12); // room for six ticks, whatever the desktop's font
    chart_.setFont(font);
    chart_.SetTimeCaption("1日の練習時間");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit.toStdString());
        const QDate day = first_.addDays(3);
        chart_.SetDays(first_, last_, {{first_, c.minutes / 2}, {day, c.minutes}});
        EXPECT_EQ(chart_.ValueCaptions(), c.captions);
        EXPECT_EQ(chart_.ValueUnit(), c.unit);
        // The half day's bar is half as tall as the whole.
        EXPECT_NEAR(chart_.BarRect(first_).height() * 2, chart_.BarRect(day).height(), 1.0);
        const QImage image = Render(chart_, GetParam());
        EXPECT_TRUE(ColorNear(image, chart_.BarRect(day).center(), kColorPracticeBar, 0));
        const QPointF at = chart_.BarRect(day).center();
        QMouseEvent move(QEvent::MouseMove, at, chart_.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&chart_, &move);
        EXPECT_EQ(chart_.HoverText(), c.hover);
    }
}

TEST_P(DayBarChartTest, WithoutPracticeItShowsTheMessageAndNoBars)
{
    chart_.SetDays(first_, last_, {{first_, 0}});
    const QImage image = Render(chart_, GetParam());
    EXPECT_EQ(testing::CountColor(image, kColorPracticeBar), 0);
    EXPECT_GT(testing::CountColor(image, QColor(110, 110, 110)), 20);
}

// Years of days on a narrow chart: each pixel column is filled as tall as its longest day, a stretch
// without practice stays empty, and the day under the pointer is still named on its own.
TEST_P(DayBarChartTest, DaysOutnumberingThePixelColumnsFillEachColumnToItsLongestDay)
{
    const QDate first(2016, 1, 1);
    std::vector<DayValue> values;
    for (int day = 0; day < 4000; ++day)
        if (day < 2000 || day >= 3000) values.push_back({first.addDays(day), 10});
    const QDate longest = first.addDays(1500);
    values.push_back({longest, 30}); // 40 minutes that day
    chart_.SetDays(first, first.addDays(3999), values);
    const QImage image = Render(chart_, GetParam());
    const QRectF bar = chart_.BarRect(longest), usual = chart_.BarRect(first.addDays(1600));
    ASSERT_LT(bar.top(), usual.top() - 20);
    const qreal ratio = image.devicePixelRatio();
    auto pixel = [&](qreal x, qreal y) { return image.pixelColor(qFloor(x * ratio), qFloor(y * ratio)); };
    // The column of the longest day is the bar's colour all the way up, not a thin blend of it.
    const qreal column = std::floor(bar.center().x()) + 0.5;
    for (const qreal y : {bar.top() + 2, (bar.top() + usual.top()) / 2, usual.top() + 2})
        EXPECT_EQ(pixel(column, y), kColorPracticeBar) << y;
    EXPECT_NE(pixel(column + 3, (bar.top() + usual.top()) / 2), kColorPracticeBar) << "only its own column";
    EXPECT_FALSE(ColorNear(image, QPointF(chart_.BarRect(first.addDays(1999)).right() + 30, bar.bottom() - 3),
                           kColorPracticeBar, 1))
        << "the days without practice";

    const QPointF at = bar.center();
    QMouseEvent move(QEvent::MouseMove, at, chart_.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart_, &move);
    EXPECT_EQ(chart_.HoverText(), "2020/2/9  1日の練習時間 40.0 分");
}

INSTANTIATE_TEST_SUITE_P(Scales, DayBarChartTest, ::testing::Values(1.0, 2.0));

} // namespace
} // namespace progress
