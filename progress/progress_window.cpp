#include "progress_window.h"

#include "progress_texts.h"

#include "common/qt/japanese_file_dialog.h"
#include "history/runs_csv.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <set>

namespace progress {

namespace {

struct SpanChoice {
    const char* caption;
    int days; // 0: all time
};

constexpr SpanChoice kSpanChoices[] = {{"7日", 7}, {"30日", 30}, {"すべて", 0}};

QDate LocalDate(std::int64_t utc) { return QDateTime::fromSecsSinceEpoch(utc).date(); }

// The name on the trainer's own window and menu entry, so that the two windows read as one program's.
QString WindowName(history::Program program)
{
    return program == history::Program::Korvex ? QStringLiteral("Korvelle") : QStringLiteral("ゼクTEXT");
}

// The totals of a span from its days.
history::Totals TotalsOf(const std::vector<history::DaySummary>& days)
{
    history::Totals totals;
    for (const history::DaySummary& day : days) {
        totals.runs = static_cast<int>(std::min<long long>(static_cast<long long>(totals.runs) + day.runs, INT_MAX));
        totals.seconds += day.seconds;
        totals.characters += day.characters;
    }
    return totals;
}

// The place of each point among the runs, 1 for the first run of the span: the points are some of
// the runs, in their order.
template <typename Point>
std::vector<double> RunPlaces(const std::vector<history::Run>& runs, const std::vector<Point>& points)
{
    std::vector<double> places;
    std::size_t next = 0;
    for (const Point& point : points) {
        while (next < runs.size() && runs[next].startUtc != point.startUtc) ++next;
        places.push_back(static_cast<double>(std::min(next, runs.size() - 1) + 1));
        if (next < runs.size()) ++next;
    }
    return places;
}

// A text known only from imported bests has no title: its file's name, said to be one.
QString TextCaption(const history::TextSummary& text)
{
    if (!text.title.empty()) return QString::fromStdString(text.title);
    return QStringLiteral("%1（ファイル名）").arg(QString::fromStdString(text.name));
}

// Lays a list's lines out as wide as the list, so that a long one wraps onto lines of its own; a
// list view would measure an item as though its width were unbounded.
class WrappingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        if (!view) return QStyledItemDelegate::sizeHint(option, index);
        // The item is as wide as the list, so that it is drawn wrapped as it was measured.
        QStyleOptionViewItem bounded = option;
        bounded.rect = QRect(0, 0, std::max(view->viewport()->width(), 1), 1);
        // Some room below: at a scale such as 200 % the lines drawn are a fraction taller than measured.
        const int room = option.fontMetrics.height() / 3;
        return {bounded.rect.width(), QStyledItemDelegate::sizeHint(bounded, index).height() + room};
    }
};

// The command's name, for file names.
QString CommandName(history::Program program)
{
    return program == history::Program::Korvex ? QStringLiteral("korvex") : QStringLiteral("zekutext");
}

} // namespace

ProgressWindow::ProgressWindow(const history::HistoryStore* store, history::Program program, std::int64_t nowUtc,
                               QWidget* parent)
    : QWidget(parent), m_store(store), m_program(program), m_nowUtc(nowUtc)
{
    setWindowTitle(QStringLiteral("上達の記録 - %1").arg(WindowName(program)));
    // The window fits the screen however large its contents are at the desktop's scale: they shrink to
    // their smallest, and what is still too large scrolls instead of being cut off.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget(m_scroll);
    auto* layout = new QVBoxLayout(m_content);
    layout->addWidget(MakeSpanBar());
    m_totals = new QLabel(m_content);
    m_totals->setObjectName(QStringLiteral("totals"));
    layout->addWidget(m_totals);
    m_tabs = new QTabWidget(m_content);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(MakeChartsTab(), QStringLiteral("推移"));
    layout->addWidget(m_tabs, 1);
    m_scroll->setWidget(m_content);
    frame->addWidget(m_scroll);
    SetTabOrder();
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    FillTextChoice();
    Refresh();
}

ProgressWindow::ProgressWindow(std::unique_ptr<history::HistoryStore> store, history::Program program,
                               std::int64_t nowUtc, QWidget* parent)
    : ProgressWindow(store.get(), program, nowUtc, parent)
{
    m_ownStore = std::move(store);
}

ProgressWindow::~ProgressWindow() = default;

QWidget* ProgressWindow::MakeSpanBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("期間:"), bar));
    auto* group = new QButtonGroup(bar);
    for (const SpanChoice& choice : kSpanChoices) {
        auto* button = new QPushButton(QString::fromUtf8(choice.caption), bar);
        button->setCheckable(true);
        button->setChecked(choice.days == m_days);
        button->setObjectName(QStringLiteral("span%1").arg(choice.days));
        group->addButton(button);
        row->addWidget(button);
        m_spanButtons.push_back(button);
        connect(button, &QPushButton::clicked, this, [this, days = choice.days] { ShowLastDays(days); });
    }
    if (m_program == history::Program::Zekutext) {
        row->addSpacing(fontMetrics().height());
        row->addWidget(new QLabel(QStringLiteral("テキスト:"), bar));
        m_textChoice = new QComboBox(bar);
        m_textChoice->setObjectName(QStringLiteral("text"));
        m_textChoice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        row->addWidget(m_textChoice);
        connect(m_textChoice, &QComboBox::activated, this,
                [this](int index) { ShowText(m_textChoice->itemData(index).toString().toStdString()); });
    }
    row->addStretch(1);
    m_exportButton = new QPushButton(QStringLiteral("CSVに書き出す"), bar);
    m_exportButton->setObjectName(QStringLiteral("export"));
    connect(m_exportButton, &QPushButton::clicked, this, &ProgressWindow::AskAndExport);
    row->addWidget(m_exportButton);
    return bar;
}

QWidget* ProgressWindow::MakeChartsTab()
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* charts = new QWidget(splitter);
    auto* column = new QVBoxLayout(charts);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(MakeAxisChoice(charts));
    m_speedChart = new TimeChart(charts);
    // Accuracy counts keystrokes: the right ones over all of them.
    m_speedChart->SetAxes({SpeedUnit(m_program), true, 0},
                          {QStringLiteral("% (正しい打鍵 ÷ 全打鍵)"), false, 100, QStringLiteral("%")});
    m_speedChart->SetXAxis(XAxis::ByRun);
    column->addWidget(m_speedChart, 3);
    m_practiceChart = new DayBarChart(charts);
    m_practiceChart->SetTimeCaption(QStringLiteral("1日の練習時間"));
    column->addWidget(m_practiceChart, 2);
    splitter->addWidget(charts);

    auto* box = new QGroupBox(QStringLiteral("よくある打ち間違い (上位10)"), splitter);
    auto* boxLayout = new QVBoxLayout(box);
    m_confusions = new QListWidget(box);
    m_confusions->setObjectName(QStringLiteral("confusions"));
    // A line longer than the narrow list, such as the one saying there is none, wraps instead of
    // hiding behind a scroll bar.
    m_confusions->setWordWrap(true);
    m_confusions->setTextElideMode(Qt::ElideNone);
    m_confusions->setResizeMode(QListView::Adjust);
    m_confusions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_confusions->setItemDelegate(new WrappingDelegate(m_confusions));
    boxLayout->addWidget(m_confusions);
    splitter->addWidget(box);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    return splitter;
}

// Runs typed minutes apart read best side by side: by run is the default, by time shows the calendar.
QWidget* ProgressWindow::MakeAxisChoice(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("横軸:"), bar));
    auto* group = new QButtonGroup(bar);
    const std::pair<const char*, XAxis> choices[] = {{"回ごと", XAxis::ByRun}, {"日時", XAxis::ByTime}};
    for (const auto& [caption, axis] : choices) {
        auto* button = new QPushButton(QString::fromUtf8(caption), bar);
        button->setCheckable(true);
        button->setChecked(axis == XAxis::ByRun);
        button->setObjectName(axis == XAxis::ByRun ? QStringLiteral("axisByRun") : QStringLiteral("axisByTime"));
        group->addButton(button);
        row->addWidget(button);
        m_axisButtons.push_back(button);
        connect(button, &QPushButton::clicked, this, [this, axis = axis] { SetSpeedAxis(axis); });
    }
    row->addStretch(1);
    return bar;
}

void ProgressWindow::SetSpeedAxis(XAxis axis)
{
    m_axisButtons[0]->setChecked(axis == XAxis::ByRun);
    m_axisButtons[1]->setChecked(axis == XAxis::ByTime);
    m_speedChart->SetXAxis(axis);
}

void ProgressWindow::AddPanel(const QString& caption, QWidget* panel) { m_tabs->addTab(panel, caption); }

void ProgressWindow::SetTabOrder()
{
    // Along the top from the left, then the tabs and what the shown tab holds; a panel's own controls
    // come after these, as it is added.
    std::vector<QWidget*> order(m_spanButtons.begin(), m_spanButtons.end());
    if (m_textChoice) order.push_back(m_textChoice);
    order.push_back(m_exportButton);
    order.push_back(m_tabs);
    order.push_back(m_confusions);
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

QRect ProgressWindow::FreeArea() const
{
    const QScreen* at = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!at) return {};
    // The desktop's frame around the window takes its share: as it is once shown, as the trainer's
    // window has it before that, or a title bar's height.
    QSize border;
    if (isVisible() && frameGeometry().size() != size()) {
        border = frameGeometry().size() - size();
    } else if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
               owner && owner->isVisible()) {
        border = owner->frameGeometry().size() - owner->size();
    }
    if (border.isEmpty()) border = QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    // At a scale such as 175 % the free area in logical pixels is rounded, and may be one too many.
    const qreal ratio = at->devicePixelRatio();
    if (ratio != std::floor(ratio)) border += QSize(1, 1);
    const QRect free = at->availableGeometry();
    return {free.topLeft(), (free.size() - border).expandedTo(QSize(1, 1))};
}

QSize ProgressWindow::sizeHint() const
{
    const QMargins margins = layout()->contentsMargins();
    const QSize wanted =
        m_content->sizeHint() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QRect free = FreeArea();
    return free.isEmpty() ? wanted : wanted.boundedTo(free.size());
}

void ProgressWindow::FitToScreen()
{
    const QRect free = FreeArea();
    if (free.isEmpty()) return;
    // A size the caller chose is kept where it fits; otherwise the contents' own, as far as it fits.
    const QSize wanted = testAttribute(Qt::WA_Resized) ? size() : sizeHint();
    resize(wanted.boundedTo(free.size()));
    if (testAttribute(Qt::WA_Moved)) {
        QRect placed(pos(), size());
        placed.moveRight(std::min(placed.right(), free.right()));
        placed.moveBottom(std::min(placed.bottom(), free.bottom()));
        placed.moveLeft(std::max(placed.left(), free.left()));
        placed.moveTop(std::max(placed.top(), free.top()));
        move(placed.topLeft());
    }
}

void ProgressWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_fitted || !isWindow()) return;
    m_fitted = true;
    FitToScreen();
}

void ProgressWindow::SetSpanListener(std::function<void(history::Span span, history::Span before)> listener)
{
    m_spanListener = std::move(listener);
    if (m_spanListener) m_spanListener(m_span, history::SpanBefore(m_span));
}

void ProgressWindow::SetConfusionMerge(
    std::function<std::vector<history::Confusion>(std::vector<history::Confusion>)> merge)
{
    m_confusionMerge = std::move(merge);
    ShowConfusions();
}

void ProgressWindow::ShowLastDays(int days)
{
    m_days = days;
    for (std::size_t i = 0; i < m_spanButtons.size(); ++i) m_spanButtons[i]->setChecked(kSpanChoices[i].days == days);
    Refresh();
    if (m_spanListener) m_spanListener(m_span, history::SpanBefore(m_span));
}

void ProgressWindow::ShowText(const std::string& name)
{
    m_text = name;
    if (m_textChoice) m_textChoice->setCurrentIndex(std::max(0, m_textChoice->findData(QString::fromStdString(name))));
    Refresh();
}

void ProgressWindow::FillTextChoice()
{
    if (!m_textChoice) return;
    m_textChoice->clear();
    m_textChoice->addItem(QStringLiteral("すべてのテキスト"), QString());
    if (!m_store) return;
    for (const history::TextSummary& text : m_store->Texts(m_program))
        m_textChoice->addItem(TextCaption(text), QString::fromStdString(text.name));
}

void ProgressWindow::Refresh()
{
    m_span = history::LastDays(m_nowUtc, m_days);
    m_dayRuns =
        m_store ? m_store->Days(m_program, m_span.fromUtc, m_span.toUtc, m_text) : std::vector<history::DaySummary>{};
    m_runCount = TotalsOf(m_dayRuns).runs;
    m_byDay = m_runCount > kMostRunsDrawn;
    m_runs.clear();
    if (!m_byDay && m_store) {
        m_store->EachRun(m_program, m_span.fromUtc, m_span.toUtc, m_text, [this](const history::Run& run) {
            m_runs.push_back(run);
            return true;
        });
    }
    m_runs.shrink_to_fit(); // a long span holds no runs
    m_totals->setText(TotalsText(m_byDay ? TotalsOf(m_dayRuns) : history::SumTotals(m_runs)));
    ShowSpeeds();
    ShowPracticeDays();
    ShowConfusions();
}

void ProgressWindow::ShowSpeeds()
{
    // All time starts at the first run, not at the epoch.
    const std::int64_t first = m_dayRuns.empty() ? m_span.fromUtc : m_dayRuns.front().firstUtc;
    const std::int64_t from = m_days > 0 ? m_span.fromUtc : first;
    const std::int64_t margin = std::max<std::int64_t>((m_nowUtc - from) / 50, 60);
    m_speedChart->SetSpan(m_days > 0 ? from : from - margin, m_nowUtc);
    if (m_byDay)
        ShowSpeedsByDay();
    else
        ShowSpeedsByRun();
}

void ProgressWindow::ShowSpeedsByRun()
{
    TimeSeries speeds{QStringLiteral("速度"), kColorSpeed, SeriesStyle::Dots, Axis::Left, {}};
    TimeSeries trend{
        QStringLiteral("移動平均 (%1回)").arg(history::kTrendWindow), kColorTrend, SeriesStyle::Line, Axis::Left, {}};
    TimeSeries accuracy{QStringLiteral("正確さ"), kColorAccuracy, SeriesStyle::Dots, Axis::Right, {}};
    const std::vector<history::TrendPoint> trendPoints = history::SpeedTrend(m_runs);
    const std::vector<double> speedPlaces = RunPlaces(m_runs, trendPoints);
    for (std::size_t i = 0; i < trendPoints.size(); ++i) {
        speeds.points.push_back({trendPoints[i].startUtc, trendPoints[i].speed, speedPlaces[i]});
        trend.points.push_back({trendPoints[i].startUtc, trendPoints[i].trend, speedPlaces[i]});
    }
    const std::vector<history::AccuracyPoint> accuracyPoints = history::Accuracy(m_runs);
    const std::vector<double> accuracyPlaces = RunPlaces(m_runs, accuracyPoints);
    for (std::size_t i = 0; i < accuracyPoints.size(); ++i)
        accuracy.points.push_back({accuracyPoints[i].startUtc, accuracyPoints[i].accuracy * 100, accuracyPlaces[i]});
    m_speedChart->SetSeries({std::move(speeds), std::move(trend), std::move(accuracy)});
}

// Each day a stroke from its slowest to its fastest run, its mean speed as the line and its accuracy
// over all its keystrokes as a dot, placed at its runs' middle among the span's runs.
void ProgressWindow::ShowSpeedsByDay()
{
    TimeSeries speeds{QStringLiteral("速度 (1日の最低〜最高)"), kColorSpeed, SeriesStyle::Range, Axis::Left, {}};
    TimeSeries mean{QStringLiteral("1日の平均"), kColorTrend, SeriesStyle::Line, Axis::Left, {}};
    TimeSeries accuracy{QStringLiteral("正確さ (1日)"), kColorAccuracy, SeriesStyle::Dots, Axis::Right, {}};
    double before = 0; // runs before the day
    for (const history::DaySummary& day : m_dayRuns) {
        const std::int64_t middle = day.firstUtc + (day.lastUtc - day.firstUtc) / 2;
        const double place = before + (day.runs + 1) / 2.0;
        before += day.runs;
        if (day.finished > 0) {
            speeds.points.push_back({middle, history::MeanSpeed(day), place, day.speedMin, day.speedMax});
            mean.points.push_back({middle, history::MeanSpeed(day), place});
        }
        if (day.judged > 0) accuracy.points.push_back({middle, history::DayAccuracy(day) * 100, place});
    }
    speeds.daily = mean.daily = accuracy.daily = true;
    m_speedChart->SetSeries({std::move(speeds), std::move(mean), std::move(accuracy)});
}

void ProgressWindow::ShowPracticeDays()
{
    const QDate last = LocalDate(m_nowUtc);
    const QDate first =
        m_days > 0 ? LocalDate(m_span.fromUtc) : (m_dayRuns.empty() ? last : LocalDate(m_dayRuns.front().firstUtc));
    std::vector<DayValue> minutes;
    auto add = [&](const std::string& date, double seconds) {
        const QDate day = QDate::fromString(QString::fromStdString(date), Qt::ISODate);
        if (day.isValid()) minutes.push_back({day, seconds / 60}); // a damaged row's date is no day
    };
    if (m_byDay)
        for (const history::DaySummary& day : m_dayRuns) add(day.date, day.seconds);
    else
        for (const history::DayTotal& day : history::DailyTotals(m_runs)) add(day.date, day.seconds);
    m_practiceChart->SetDays(first, last, minutes);
}

void ProgressWindow::ShowConfusions()
{
    constexpr int kShown = 10;
    const int count = m_confusionMerge ? std::numeric_limits<int>::max() : kShown; // all rows to merge
    std::vector<history::Confusion> top;
    if (m_store) top = m_store->TopConfusions(m_program, m_span.fromUtc, m_span.toUtc, count, m_text);
    if (m_confusionMerge) top = m_confusionMerge(std::move(top));
    if (top.size() > kShown) top.resize(kShown);
    m_confusions->clear();
    for (const history::Confusion& confusion : top) m_confusions->addItem(ConfusionText(confusion));
    if (top.empty()) m_confusions->addItem(QStringLiteral("この期間の打ち間違いはありません"));
}

QString ProgressWindow::TotalsLine() const { return m_totals->text(); }

QStringList ProgressWindow::ConfusionLines() const
{
    QStringList lines;
    for (int i = 0; i < m_confusions->count(); ++i) lines << m_confusions->item(i)->text();
    return lines;
}

bool ProgressWindow::ExportCsv(const std::string& path, std::string& error) const
{
    if (!m_store) return history::WriteRunsCsv(path, {}, error);
    return history::WriteRunsCsvFrom(
        path,
        [this](const std::function<bool(const history::Run&)>& sink) {
            return m_store->EachRun(m_program, m_span.fromUtc, m_span.toUtc, m_text, sink);
        },
        error);
}

void ProgressWindow::AskAndExport()
{
    const QString suggested = QDir::home().filePath(
        QStringLiteral("%1-history-%2.csv").arg(CommandName(m_program), LocalDate(m_nowUtc).toString(Qt::ISODate)));
    QFileDialog dialog(this, QStringLiteral("CSVに書き出す"), suggested, QStringLiteral("CSV (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    trainers::MakeFileDialogJapanese(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().constFirst();
    std::string error;
    if (!ExportCsv(QFile::encodeName(path).toStdString(), error)) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("%1 に書き出せませんでした: %2").arg(path, QString::fromLocal8Bit(error)));
    }
}

} // namespace progress
