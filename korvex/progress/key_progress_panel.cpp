#include "key_progress_panel.h"

#include "day_noons.h"
#include "key_miss_map.h"
#include "time_chart.h"
#include "weak_keys.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace korvex {
namespace {

const QColor kColorKeyMisses{200, 40, 40};

// A change against the span before as the keyboard marks it: ▲ worse (more misses, slower), ▼
// better, ± the same at the precision shown.
QString ChangeText(double change, int decimals)
{
    const QString size = QString::number(std::abs(change), 'f', decimals);
    if (size == QString::number(0.0, 'f', decimals)) return QStringLiteral("±") + size;
    return (change > 0 ? QStringLiteral("▲") : QStringLiteral("▼")) + size;
}

QString TimeText(double ms) { return ms > 0 ? QStringLiteral("%1 ms").arg(std::lround(ms)) : QStringLiteral("—"); }

} // namespace

KeyProgressPanel::KeyProgressPanel(const history::HistoryStore* store, QWidget* parent)
    : QWidget(parent), store_(store), map_(new KeyMissMap(this)), chart_(new progress::TimeChart(this)),
      nextKeys_(new QLabel(this)), weakKeysButton_(new QPushButton(QStringLiteral("苦手なキーを練習"), this))
{
    // The keys to practise next beside the keyboard, so that the tab is no taller for them, and the
    // button that practises them beside their title.
    auto* title = new QHBoxLayout;
    // Plain text in a bold face, not markup: a label of markup builds a text document, which the
    // window's start pays for a tab it does not show yet.
    auto* heading = new QLabel(QStringLiteral("次に練習するキー"), this);
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    title->addWidget(heading);
    title->addStretch(1);
    title->addWidget(weakKeysButton_);
    auto* next = new QVBoxLayout;
    next->addLayout(title);
    next->addWidget(nextKeys_);
    next->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(map_);
    top->addSpacing(12);
    top->addLayout(next);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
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
    nextKeys_->setToolTip(QStringLiteral("この期間のミス率（ミス / 打鍵）と、キーが出てから打つまでの平均時間。"
                                         "▲ は前の期間より悪く、▼ は良くなった差です"));
    weakKeysButton_->setVisible(false);
    connect(weakKeysButton_, &QPushButton::clicked, this, [this] {
        if (weakKeysAction_) weakKeysAction_();
    });
    chart_->SetAxes({QStringLiteral("%"), true, 100}, {});
    connect(map_, &KeyMissMap::keySelected, this, &KeyProgressPanel::ShowKey);
    ShowKey(-1);
    ShowNextKeys({}, {});
}

void KeyProgressPanel::SetWeakKeysAction(std::function<void()> action)
{
    weakKeysAction_ = std::move(action);
    weakKeysButton_->setVisible(static_cast<bool>(weakKeysAction_));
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
    std::vector<history::KeyTally> now;
    std::vector<history::KeyTally> earlier;
    if (store_) {
        now = store_->KeyTotals(history::Program::Korvex, span_.fromUtc, span_.toUtc);
        if (before_.toUtc > before_.fromUtc)
            earlier = store_->KeyTotals(history::Program::Korvex, before_.fromUtc, before_.toUtc);
    }
    map_->SetRatios(history::KeyMissRatios(now, earlier));
    ShowNextKeys(now, earlier);
    ShowKey(map_->selectedKey());
}

// The keys the weak-key lesson weighs heaviest, with their miss ratio and time to press; the change
// where the key had enough trials in the span before as well.
void KeyProgressPanel::ShowNextKeys(const std::vector<history::KeyTally>& span,
                                    const std::vector<history::KeyTally>& before)
{
    const std::vector<KeyWeight> weakest = WeakestKeys(span);
    if (weakest.empty()) {
        nextKeys_->setTextFormat(Qt::PlainText);
        nextKeys_->setText(
            QStringLiteral("この期間に %1 回以上打ったキーはまだありません").arg(history::kMinKeyTrials));
        return;
    }
    // A line a key, no heading: the tab is no taller than the keyboard beside it at any scale.
    QString rows;
    for (const KeyWeight& key : weakest) {
        QString ratio = QString::number(key.missRatio * 100, 'f', 1) + QStringLiteral(" %");
        QString time = TimeText(key.meanPressMs);
        const auto earlier = std::find_if(before.begin(), before.end(),
                                          [&](const history::KeyTally& tally) { return tally.key == key.code; });
        if (earlier != before.end() && earlier->trials >= history::kMinKeyTrials) {
            const double earlierRatio = history::MissRatio(earlier->trials, earlier->misses);
            ratio += QStringLiteral(" ") + ChangeText((key.missRatio - earlierRatio) * 100, 1);
            if (key.meanPressMs > 0 && earlier->pressMs > 0)
                time += QStringLiteral(" ") +
                        ChangeText(key.meanPressMs - static_cast<double>(earlier->pressMs) / earlier->trials, 0);
        }
        rows += QStringLiteral("<tr><td align=\"center\"><b>%1</b></td><td align=\"right\">&nbsp;&nbsp;%2</td>"
                               "<td align=\"right\">&nbsp;&nbsp;%3</td></tr>")
                    .arg(QString(QChar::fromLatin1(key.key)).toHtmlEscaped(), ratio, time);
    }
    nextKeys_->setTextFormat(Qt::RichText);
    nextKeys_->setText(QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">") + rows +
                       QStringLiteral("</table>"));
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
    if (store_) {
        DayNoons noons;
        for (const history::KeyDay& day : store_->KeyDays(history::Program::Korvex, code, span_.fromUtc, span_.toUtc))
            if (const std::optional<std::int64_t> noon = noons.NoonOf(day.date))
                misses.points.push_back({*noon, day.ratio * 100});
    }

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
