#pragma once

#include "history/history_stats.h"
#include "history/history_store.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace progress {
class TimeChart;
}

namespace korvex {

class KeyMissMap;

// Korvex's own tab of the progress window: the keyboard coloured by each key's miss ratio in the
// span, the keys to practise next with the button that practises them, and below them the chosen
// key's miss ratio per day.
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
    // What the button "苦手なキーを練習" does; without it the button is not shown.
    void SetWeakKeysAction(std::function<void()> action);

    KeyMissMap* Map() const { return map_; }
    progress::TimeChart* KeyChart() const { return chart_; }
    // "次に練習するキー": the five weakest keys with enough trials in the span, against the span before.
    QLabel* NextKeys() const { return nextKeys_; }
    QPushButton* WeakKeysButton() const { return weakKeysButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ReadSpan();
    void ShowNextKeys(const std::vector<history::KeyTally>& span, const std::vector<history::KeyTally>& before);

    const history::HistoryStore* store_;
    history::Span span_;
    history::Span before_;
    bool spanRead_ = true;
    KeyMissMap* map_;
    progress::TimeChart* chart_;
    QLabel* nextKeys_;
    QPushButton* weakKeysButton_;
    std::function<void()> weakKeysAction_;
};

} // namespace korvex
