#include "key_progress_panel.h"

#include "key_miss_map.h"
#include "time_chart.h"

#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace korvex {
namespace {

const QColor kColorKeyMisses{200, 40, 40};

// A local date "2026-12-22" as the moment of its noon, where the chart puts the day's value; none for
// the date of a damaged row, which is no day.
std::optional<std::int64_t> NoonOf(const std::string& date)
{
    const QDate day = QDate::fromString(QString::fromStdString(date), Qt::ISODate);
    if (!day.isValid()) return std::nullopt;
    return day.startOfDay().toSecsSinceEpoch() + 12 * 3600;
}

} // namespace

KeyProgressPanel::KeyProgressPanel(const history::HistoryStore* store, QWidget* parent)
    : QWidget(parent), store_(store), map_(new KeyMissMap(this)), chart_(new progress::TimeChart(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(map_, 0, Qt::AlignHCenter);
    // The settings dialog's miss map counts from Korvex.bin in its own way; say why the two differ.
    auto* counting =
        new QLabel(QStringLiteral("ミスは打つべきキーに数えます（「A」で「S」を押すと「A」のミス）。"
                                  "設定画面のミスマップは Korvex.bin の数え方（テキスト練習のミスは押したキー、"
                                  "打鍵は表示と入力の両方）なので、値が違うことがあります。"),
                   this);
    counting->setObjectName(QStringLiteral("countingLegend"));
    counting->setWordWrap(true);
    layout->addWidget(counting);
    layout->addWidget(chart_, 1);
    chart_->SetAxes({QStringLiteral("%"), true, 100}, {});
    connect(map_, &KeyMissMap::keySelected, this, &KeyProgressPanel::ShowKey);
    ShowKey(-1);
}

void KeyProgressPanel::ShowSpan(history::Span span, history::Span before)
{
    span_ = span;
    before_ = before;
    spanRead_ = false;
    // The learner who changes the span on another tab does not wait for the keyboard's sums.
    if (isVisible()) ReadSpan();
}

void KeyProgressPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!spanRead_) ReadSpan();
}

void KeyProgressPanel::ReadSpan()
{
    spanRead_ = true;
    std::vector<history::KeyMissRatio> ratios;
    if (store_) {
        const auto now = store_->KeyTotals(history::Program::Korvex, span_.fromUtc, span_.toUtc);
        const auto earlier = before_.toUtc > before_.fromUtc
                                 ? store_->KeyTotals(history::Program::Korvex, before_.fromUtc, before_.toUtc)
                                 : std::vector<history::KeyTally>{};
        ratios = history::KeyMissRatios(now, earlier);
    }
    map_->SetRatios(ratios);
    ShowKey(map_->selectedKey());
}

void KeyProgressPanel::ShowKey(int code)
{
    if (code < 0) {
        chart_->SetEmptyText(QStringLiteral("キーボードのキーをクリックすると、そのキーのミス率の推移を表示します"));
        chart_->SetSeries({});
        return;
    }
    const QString name = map_->KeyName(code);
    progress::TimeSeries misses{QStringLiteral("「%1」のミス率（日ごと）").arg(name),
                                kColorKeyMisses,
                                progress::SeriesStyle::Line,
                                progress::Axis::Left,
                                {}};
    if (store_)
        for (const history::KeyDay& day : store_->KeyDays(history::Program::Korvex, code, span_.fromUtc, span_.toUtc))
            if (const std::optional<std::int64_t> noon = NoonOf(day.date))
                misses.points.push_back({*noon, day.ratio * 100});

    // All time starts at the first day with trials, not at the epoch; the axis takes in the whole
    // first and last day, whose noons may lie outside the span.
    std::int64_t from = span_.fromUtc;
    std::int64_t to = span_.toUtc == history::kAllTime ? QDateTime::currentSecsSinceEpoch() : span_.toUtc;
    if (!misses.points.empty()) {
        const std::int64_t halfDay = 12 * 3600;
        from =
            from == 0 ? misses.points.front().utc - 2 * halfDay : std::min(from, misses.points.front().utc - halfDay);
        to = std::max(to, misses.points.back().utc + halfDay);
    }
    chart_->SetSpan(from, std::max(to, from + 1));
    // A line needs two days; a single day shows as its dot.
    if (misses.points.size() == 1) misses.style = progress::SeriesStyle::Dots;
    chart_->SetEmptyText(QStringLiteral("この期間に「%1」の打鍵はありません").arg(name));
    chart_->SetSeries({std::move(misses)});
}

} // namespace korvex
