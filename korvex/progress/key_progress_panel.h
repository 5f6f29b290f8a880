#pragma once

#include "history/history_stats.h"
#include "history/history_store.h"

#include <QWidget>

namespace progress {
class TimeChart;
}

namespace korvex {

class KeyMissMap;

// Korvex's own tab of the progress window: the keyboard coloured by each key's miss ratio in the
// span, and below it the chosen key's miss ratio per day.
class KeyProgressPanel : public QWidget {
    Q_OBJECT

public:
    // `store` may be null when there is no history yet.
    explicit KeyProgressPanel(const history::HistoryStore* store, QWidget* parent = nullptr);

    // Shows the span, compared with the one before it (empty for all time). While the panel is
    // hidden it only notes the span, and reads the history when it is shown.
    void ShowSpan(history::Span span, history::Span before);
    // Shows the miss ratio of the key of that virtual-key code over the span.
    void ShowKey(int code);

    KeyMissMap* Map() const { return map_; }
    progress::TimeChart* KeyChart() const { return chart_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ReadSpan();

    const history::HistoryStore* store_;
    history::Span span_;
    history::Span before_;
    bool spanRead_ = true;
    KeyMissMap* map_;
    progress::TimeChart* chart_;
};

} // namespace korvex
