#pragma once

#include "day_bar_chart.h"
#include "time_chart.h"

#include "history/history_stats.h"
#include "history/history_store.h"

#include <QWidget>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace progress {

// The progress window of one program: speed and accuracy per run with the trend, practice time per
// day and the totals of a chosen span (7 days, 30 days, all), the ten most frequent confusions, the
// export of the span's runs as CSV, and the panels a program adds of its own. zekutext's runs can be
// narrowed to one text. It only reads the history.
//
// A span of up to kMostRunsDrawn runs is read and drawn run by run; a longer one (years of
// practice) is read from the history's day summaries and drawn a day at a time, the least and the
// most of the day as a stroke and its mean as the line, so that opening and changing the span take
// the same time and memory at any size of the history.
//
// The window fits the free area of its screen when it is first shown, its contents scrolling when
// they cannot shrink that far; Tab goes along the top from the left, then to the tabs and the shown
// tab's controls; Esc and Ctrl+W close it.
class ProgressWindow : public QWidget {
public:
    // About one run per pixel column of the speed chart of a full-screen window: more would only
    // overdraw each other, and cost the window's opening its speed at 30 days of a busy learner.
    static constexpr int kMostRunsDrawn = 1000;

    // `store` may be null when there is no history yet; `nowUtc` is the end of every span.
    ProgressWindow(const history::HistoryStore* store, history::Program program,
                   std::int64_t nowUtc = std::time(nullptr), QWidget* parent = nullptr);
    // The same over a store the window keeps (may be null).
    ProgressWindow(std::unique_ptr<history::HistoryStore> store, history::Program program,
                   std::int64_t nowUtc = std::time(nullptr), QWidget* parent = nullptr);
    ~ProgressWindow() override;

    // The history the window reads, for the panels of a program; null without history.
    const history::HistoryStore* Store() const { return m_store; }

    // Adds a tab beside the charts; the window takes the panel.
    void AddPanel(const QString& caption, QWidget* panel);
    // Called now and whenever the span changes, with the span and the one of the same length before it.
    void SetSpanListener(std::function<void(history::Span span, history::Span before)> listener);

    // Korvex: how the span's confusions are merged (and sorted, most first) before the ten are shown.
    void SetConfusionMerge(std::function<std::vector<history::Confusion>(std::vector<history::Confusion>)> merge);

    // 7, 30 or 0 for all time.
    void ShowLastDays(int days);
    // zekutext: the runs of the text named `name` only; empty for all texts.
    void ShowText(const std::string& name);
    // Writes every run of the span (of the chosen text) to `path` as CSV, read from the history as it
    // is written; false with the reason in `error`.
    bool ExportCsv(const std::string& path, std::string& error) const;
    // The speed chart's axis by run (the default) or by time.
    void SetSpeedAxis(XAxis axis);

    history::Span CurrentSpan() const { return m_span; }
    // The runs of the span when it is drawn run by run; empty when it is drawn by day.
    const std::vector<history::Run>& ShownRuns() const { return m_runs; }
    // How many runs the span holds, however it is drawn.
    int ShownRunCount() const { return m_runCount; }
    // Whether the span is drawn a day at a time.
    bool DrawnByDay() const { return m_byDay; }
    TimeChart* SpeedChart() const { return m_speedChart; }
    DayBarChart* PracticeChart() const { return m_practiceChart; }
    QString TotalsLine() const;
    QStringList ConfusionLines() const;

    // The size of the contents, as far as the free area of the screen allows.
    QSize sizeHint() const override;
    // The free area of the window's screen (without the desktop's panels and the window's frame).
    QRect FreeArea() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* MakeSpanBar();
    QWidget* MakeChartsTab();
    QWidget* MakeAxisChoice(QWidget* parent);
    void ShowSpeedsByRun();
    void ShowSpeedsByDay();
    void Refresh();
    void FillTextChoice();
    void ShowSpeeds();
    void ShowPracticeDays();
    void ShowConfusions();
    void AskAndExport();
    void SetTabOrder();
    void FitToScreen();

    std::unique_ptr<history::HistoryStore> m_ownStore;
    const history::HistoryStore* m_store;
    history::Program m_program;
    std::int64_t m_nowUtc;
    int m_days = 30;
    std::string m_text;
    history::Span m_span;
    std::vector<history::Run> m_runs;           // the span's runs of the chosen text, oldest first, when few
    std::vector<history::DaySummary> m_dayRuns; // the same summed by local day
    int m_runCount = 0;
    bool m_byDay = false;
    std::function<void(history::Span, history::Span)> m_spanListener;
    std::function<std::vector<history::Confusion>(std::vector<history::Confusion>)> m_confusionMerge;

    bool m_fitted = false;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    std::vector<QAbstractButton*> m_spanButtons;
    std::vector<QAbstractButton*> m_axisButtons; // by run, by time
    QComboBox* m_textChoice = nullptr;
    QPushButton* m_exportButton = nullptr;
    QLabel* m_totals = nullptr;
    QTabWidget* m_tabs = nullptr;
    TimeChart* m_speedChart = nullptr;
    DayBarChart* m_practiceChart = nullptr;
    QListWidget* m_confusions = nullptr;
};

} // namespace progress
