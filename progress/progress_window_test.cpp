#include "progress_window.h"

#include "progress_launch.h"
#include "progress_texts.h"

#include "render_checks.h"

#include "common/qt/desktop_fit.h"

#include "history/history_schema.h"
#include "trainer_testing/file_dialog_checks.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace progress {
namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kNow = 1'797'000'000;

history::Run MakeRun(history::Program program, std::int64_t daysAgo, const std::string& name, int characters,
                     int misses, double speed)
{
    history::Run run;
    run.startUtc = kNow - daysAgo * kDay - 600;
    run.startLocal = history::LocalTimeText(run.startUtc);
    run.program = program;
    run.kind = program == history::Program::Korvex ? history::RunKind::TextRun : history::RunKind::ZekutextText;
    run.name = name;
    run.seconds = 120;
    run.characters = characters;
    run.misses = misses;
    run.speed = speed;
    return run;
}

// A small history: Korvex runs 40, 20, 3 and 1 days ago; zekutext runs of two texts.
class ProgressWindowTest : public ::testing::Test {
protected:
    ProgressWindowTest()
    {
        history::OpenResult opened = history::HistoryStore::Open(
            QFile::encodeName(dir_.filePath("history.sqlite3")).toStdString(), history::OpenMode::ReadWrite);
        store_ = std::move(opened.store);
        EXPECT_TRUE(store_) << opened.reason;
        const std::int64_t korvexDays[] = {40, 20, 3, 1};
        for (std::int64_t daysAgo : korvexDays) {
            history::Run run = MakeRun(history::Program::Korvex, daysAgo, "Lesson1.txt", 300, 6, 2.0 + 0.1 * daysAgo);
            run.confusions = {{"H", "J", daysAgo == 1 ? 9 : 2}, {"F", "G", 1}};
            store_->Add(run);
        }
        history::Run fox = MakeRun(history::Program::Zekutext, 2, "zeku001.zkt", 400, 4, 180);
        fox.title = "きつねの話";
        fox.confusions = {{"あ", "い", 3}};
        store_->Add(fox);
        history::Run river = MakeRun(history::Program::Zekutext, 1, "zeku002.zkt", 200, 0, 150);
        river.title = "川の話";
        river.confusions = {{"か", "が", 5}};
        store_->Add(river);
    }

    QTemporaryDir dir_;
    std::unique_ptr<history::HistoryStore> store_;
};

TEST_F(ProgressWindowTest, TheSpanChoiceSetsRunsTotalsChartsAndConfusions)
{
    ProgressWindow window(store_.get(), history::Program::Korvex, kNow);
    window.resize(900, 600);
    window.show();
    struct Case {
        const char* button;
        int runs;
        QString totals;
        QString topConfusion;
    };
    const Case cases[] = {
        {"span7", 2, "2 回 ・ 練習時間 4分00秒 ・ 600 文字", "「H」を押すところで「J」: 11 回"},
        {"span30", 3, "3 回 ・ 練習時間 6分00秒 ・ 900 文字", "「H」を押すところで「J」: 13 回"},
        {"span0", 4, "4 回 ・ 練習時間 8分00秒 ・ 1,200 文字", "「H」を押すところで「J」: 15 回"},
    };
    for (const Case& c : cases) {
        window.findChild<QPushButton*>(c.button)->click();
        EXPECT_EQ(static_cast<int>(window.ShownRuns().size()), c.runs) << c.button;
        EXPECT_EQ(window.TotalsLine(), c.totals);
        ASSERT_FALSE(window.ConfusionLines().isEmpty());
        EXPECT_EQ(window.ConfusionLines().front(), c.topConfusion);
        EXPECT_TRUE(window.findChild<QPushButton*>(c.button)->isChecked());
        // Every run of the span is a point on the speed chart, inside the plot.
        for (int i = 0; i < c.runs; ++i) {
            const QPointF p = window.SpeedChart()->PointPosition(0, i);
            EXPECT_TRUE(window.SpeedChart()->rect().contains(p.toPoint())) << c.button << " run " << i;
        }
    }
}

TEST_F(ProgressWindowTest, APanelOfTheProgramFollowsTheSpan)
{
    ProgressWindow window(store_.get(), history::Program::Korvex, kNow);
    std::vector<std::pair<history::Span, history::Span>> seen;
    window.SetSpanListener([&](history::Span span, history::Span before) { seen.emplace_back(span, before); });
    window.AddPanel("キーボード", new QWidget);
    window.ShowLastDays(7);
    ASSERT_EQ(seen.size(), 2u);
    // Calendar days from local midnight, today the last of them.
    const QDate today = QDateTime::fromSecsSinceEpoch(kNow).date();
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(seen[0].first.fromUtc), today.addDays(-29).startOfDay());
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(seen[1].first.fromUtc), today.addDays(-6).startOfDay());
    EXPECT_EQ(seen[1].first.toUtc, kNow + 1);
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(seen[1].second.fromUtc), today.addDays(-13).startOfDay());
    EXPECT_EQ(seen[1].second.toUtc, seen[1].first.fromUtc);
    EXPECT_EQ(window.findChild<QTabWidget*>()->tabText(1), "キーボード");
}

TEST_F(ProgressWindowTest, ZekutextChoosesOneTextByItsTitle)
{
    ProgressWindow window(store_.get(), history::Program::Zekutext, kNow);
    auto* texts = window.findChild<QComboBox*>("text");
    ASSERT_NE(texts, nullptr);
    ASSERT_EQ(texts->count(), 3);
    EXPECT_EQ(texts->itemText(0), "すべてのテキスト");
    EXPECT_EQ(texts->itemText(1), "きつねの話");
    EXPECT_EQ(texts->itemText(2), "川の話");
    EXPECT_EQ(window.ShownRuns().size(), 2u);
    EXPECT_EQ(window.ConfusionLines().front(), "「か」を押すところで「が」: 5 回");

    texts->setCurrentIndex(1);
    emit texts->activated(1);
    ASSERT_EQ(window.ShownRuns().size(), 1u);
    EXPECT_EQ(window.ShownRuns().front().name, "zeku001.zkt");
    EXPECT_EQ(window.ConfusionLines(), QStringList{"「あ」を押すところで「い」: 3 回"});
    EXPECT_EQ(window.TotalsLine(), "1 回 ・ 練習時間 2分00秒 ・ 400 文字");
}

TEST_F(ProgressWindowTest, ExportsTheShownRunsAsCsv)
{
    ProgressWindow window(store_.get(), history::Program::Korvex, kNow);
    window.ShowLastDays(7);
    const std::string path = QFile::encodeName(dir_.filePath("runs.csv")).toStdString();
    std::string error;
    ASSERT_TRUE(window.ExportCsv(path, error)) << error;
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    EXPECT_EQ(lines.size(), 3); // the header and the two runs of the week
    EXPECT_TRUE(lines[1].contains(QByteArray::fromStdString(history::UtcTimeText(kNow - 3 * kDay - 600))));

    EXPECT_FALSE(window.ExportCsv(dir_.filePath("missing/runs.csv").toStdString(), error));
    EXPECT_FALSE(error.empty());
}

// The save dialog speaks Japanese in an English or neutral locale and on a GNOME desktop too.
TEST_F(ProgressWindowTest, TheCsvFileDialogIsQtsOwnInJapanese)
{
    ASSERT_TRUE(trainers::LoadQtJapanese());
    trainer_testing::DialogFolder folder;
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(folder.path())); // where the file is suggested
    ProgressWindow window(store_.get(), history::Program::Korvex, kNow);
    QPushButton* exportButton = nullptr;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("CSVに書き出す")) exportButton = button;
    ASSERT_NE(exportButton, nullptr);
    trainer_testing::WithFileDialog([&] { exportButton->click(); }, trainer_testing::DialogFolder::kEntries,
                                    [](QFileDialog& dialog) {
                                        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
                                        trainer_testing::ExpectJapaneseDialog(dialog, QStringLiteral("runs.csv"),
                                                                              QStringLiteral("CSV ファイル"));
                                    });
    qputenv("HOME", home);
}

// A text known only from the bests imported from the old log has no title: it reads as a file; a text
// whose imports came before runs with a title reads by that title.
TEST_F(ProgressWindowTest, TheTextListNamesATextWithoutATitleAsAFile)
{
    history::Run imported = MakeRun(history::Program::Zekutext, 900, "zeku003.zkt", 300, 0, 120);
    imported.imported = true;
    history::Run older = MakeRun(history::Program::Zekutext, 800, "zeku001.zkt", 300, 0, 110);
    older.imported = true;
    ASSERT_TRUE(store_->AddAll({imported, older}).ok());
    ProgressWindow window(store_.get(), history::Program::Zekutext, kNow);
    auto* texts = window.findChild<QComboBox*>("text");
    ASSERT_EQ(texts->count(), 4);
    EXPECT_EQ(texts->itemText(1), "きつねの話");
    EXPECT_EQ(texts->itemText(2), "川の話");
    EXPECT_EQ(texts->itemText(3), "zeku003.zkt（ファイル名）");
    EXPECT_EQ(texts->itemData(3).toString(), "zeku003.zkt");
}

// More runs than the chart has room for: the span is read and drawn by day, its totals and its
// export are those of every run, and the window holds none of them.
TEST(ProgressWindowOverYearsTest, ALongSpanIsDrawnByDayWithEveryRunCounted)
{
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("history.sqlite3")).toStdString();
    history::OpenResult opened = history::HistoryStore::Open(path, history::OpenMode::ReadWrite);
    ASSERT_TRUE(opened.store) << opened.reason;
    constexpr int kRuns = ProgressWindow::kMostRunsDrawn + 500;
    std::vector<history::Run> runs;
    for (int i = 0; i < kRuns; ++i) {
        history::Run run = MakeRun(history::Program::Korvex, 0, "Lesson1.txt", 100 + i % 50, i % 7, 2 + i % 5);
        run.startUtc = kNow - (kRuns - i) * 3000; // three months of runs fifty minutes apart
        run.startLocal = history::LocalTimeText(run.startUtc);
        run.aborted = i % 11 == 0;
        runs.push_back(std::move(run));
    }
    ASSERT_TRUE(opened.store->AddAll(runs).ok());
    ProgressWindow window(opened.store.get(), history::Program::Korvex, kNow);
    window.resize(900, 600);
    window.ShowLastDays(0);
    EXPECT_TRUE(window.DrawnByDay());
    EXPECT_TRUE(window.ShownRuns().empty());
    EXPECT_EQ(window.ShownRunCount(), kRuns);
    EXPECT_EQ(window.TotalsLine(), TotalsText(history::SumTotals(opened.store->Runs(history::Program::Korvex))));
    const std::vector<history::DaySummary> days = opened.store->Days(history::Program::Korvex, 0, history::kAllTime);
    const QImage image = testing::Render(window, 1);
    // A stroke of speeds and one of accuracy per day, and the mean's line.
    EXPECT_LE(window.SpeedChart()->DrawnPoints(), 6 * days.size());
    // By run, each day's stroke stands at the middle of its runs.
    window.SetSpeedAxis(XAxis::ByRun);
    const qreal first = window.SpeedChart()->PointPosition(0, 0).x(),
                last = window.SpeedChart()->PointPosition(0, static_cast<int>(days.size()) - 1).x();
    const qreal second = window.SpeedChart()->PointPosition(0, 1).x();
    EXPECT_NEAR((second - first) / (last - first),
                (days[0].runs + days[1].runs) / 2.0 / (kRuns - (days.front().runs + days.back().runs) / 2.0), 0.01);

    const std::string csv = QFile::encodeName(dir.filePath("runs.csv")).toStdString();
    std::string error;
    ASSERT_TRUE(window.ExportCsv(csv, error)) << error;
    QFile file(QString::fromStdString(csv));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count('\n'), kRuns + 1);

    window.ShowLastDays(7); // a week is drawn run by run
    EXPECT_FALSE(window.DrawnByDay());
    EXPECT_GT(window.ShownRunCount(), 100);
    EXPECT_EQ(static_cast<int>(window.ShownRuns().size()), window.ShownRunCount());
}

// The trainer has not run since the program was updated: the window opened read-only upgrades the
// history of the release before and shows every run.
TEST(ProgressWindowOpeningTest, AnOlderHistoryIsShownWithEveryRun)
{
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("history.sqlite3")).toStdString();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(history::UpgradeSchemaTo(db, 2), SQLITE_OK);
        std::string sql = "PRAGMA journal_mode = WAL;";
        for (int i = 0; i < 3; ++i) {
            const history::Run run = MakeRun(history::Program::Korvex, 1 + i, "Lesson1.txt", 300, 6, 2);
            sql += "INSERT INTO runs(start_utc, start_local, program, kind, name, seconds, characters, misses, speed, "
                   "aborted) VALUES(" +
                   std::to_string(run.startUtc) + ", '" + run.startLocal +
                   "', 'korvex', 'text', 'Lesson1.txt', 120, 300, 6, 2, 0);"
                   "INSERT INTO days VALUES('korvex', '" +
                   std::string(history::LocalDateOf(run.startLocal)) + "', " + std::to_string(run.startUtc) + ", " +
                   std::to_string(run.startUtc) + ");";
        }
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    const QString folder = dir.path();
    std::unique_ptr<ProgressWindow> window(
        MakeProgressWindow(QFile::encodeName(folder).toStdString(), history::Program::Korvex));
    ASSERT_NE(window->Store(), nullptr);
    window->ShowLastDays(30);
    EXPECT_EQ(window->ShownRuns().size(), 3u);
    EXPECT_EQ(window->TotalsLine(), "3 回 ・ 練習時間 6分00秒 ・ 900 文字");
}

// The threads of Qt's pool this process has, by the name Qt gives them.
int PooledThreads()
{
    int pooled = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)") ++pooled;
    }
    return pooled;
}

// The window on its own fills its first frame without starting a thread per core for the frames of
// its tabs and its list.
TEST(ProgressWindowOnItsOwnTest, ItsFirstFrameStartsAtMostOneThread)
{
    int pooled = -1;
    RunUntilClosed([&pooled] {
        auto* window = new ProgressWindow(nullptr, history::Program::Korvex, kNow);
        window->resize(860, 560);
        QTimer::singleShot(0, window, [window, &pooled] {
            window->grab();
            pooled = PooledThreads();
            window->close();
        });
        return window;
    });
    EXPECT_GE(pooled, 0); // painted
    EXPECT_LE(pooled, 1);
}

TEST(ProgressWindowWithoutHistoryTest, ShowsEmptyChartsAndZeroTotals)
{
    ProgressWindow window(nullptr, history::Program::Zekutext, kNow);
    window.resize(800, 500);
    window.ShowLastDays(0);
    EXPECT_TRUE(window.ShownRuns().empty());
    EXPECT_EQ(window.TotalsLine(), "0 回 ・ 練習時間 0分00秒 ・ 0 文字");
    EXPECT_EQ(window.findChild<QComboBox*>("text")->count(), 1);
    EXPECT_EQ(window.ConfusionLines(), QStringList{"この期間の打ち間違いはありません"});
}

TEST(ProgressTexts, TotalsUnderAnHourShowMinutesAndSeconds)
{
    EXPECT_EQ(TotalsText({3, 17.6, 1234}), "3 回 ・ 練習時間 0分18秒 ・ 1,234 文字");
    EXPECT_EQ(TotalsText({40, 3900, 12345}), "40 回 ・ 練習時間 1時間05分 ・ 12,345 文字");
}

// Waits until the window's delayed layouts (a list lays its items out a moment after a resize) are done.
void Settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 250) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

TEST(ProgressWindowFitTest, TheWindowFitsTheScreenAndWhatDoesNotFitScrolls)
{
    ProgressWindow window(nullptr, history::Program::Korvex, kNow);
    const QRect available = window.screen()->availableGeometry();
    auto* large = new QWidget;
    large->setMinimumSize(available.width() + 300, available.height() + 400); // a panel too large at this scale
    window.AddPanel("large", large);
    window.show();
    Settle();
    // The window and the frame the desktop draws around it lie on the screen's free area.
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    auto* scroll = window.findChild<QScrollArea*>("scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the bottom is reached by scrolling";
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);

    // Without the large panel the contents shrink into the window and nothing scrolls.
    ProgressWindow small(nullptr, history::Program::Zekutext, kNow);
    small.show();
    Settle();
    EXPECT_TRUE(available.contains(small.frameGeometry()));
    EXPECT_EQ(small.findChild<QScrollArea*>("scroll")->verticalScrollBar()->maximum(), 0);

    // A size asked for that is larger than the screen is cut down to it too, a smaller one kept.
    ProgressWindow asked(nullptr, history::Program::Zekutext, kNow);
    asked.resize(available.width() + 500, available.height() + 500);
    asked.show();
    EXPECT_EQ(asked.frameGeometry().size(), available.size());
    ProgressWindow kept(nullptr, history::Program::Zekutext, kNow);
    kept.resize(available.size() / 2);
    kept.show();
    EXPECT_EQ(kept.size(), available.size() / 2);
}

void PressKey(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

TEST_F(ProgressWindowTest, TabReachesEveryControlAlongTheTopThenTheTabs)
{
    for (const history::Program program : {history::Program::Korvex, history::Program::Zekutext}) {
        ProgressWindow window(store_.get(), program, kNow);
        auto* button = new QPushButton("panel button");
        button->setObjectName("panelButton");
        auto* panel = new QWidget;
        (new QVBoxLayout(panel))->addWidget(button);
        window.AddPanel("panel", panel);
        window.show();
        window.findChild<QPushButton*>("span7")->setFocus(Qt::OtherFocusReason);
        QStringList seen;
        for (int i = 0; i < 8; ++i) {
            seen << (window.focusWidget() ? window.focusWidget()->objectName() : QStringLiteral("none"));
            PressKey(window, Qt::Key_Tab);
        }
        const QStringList top = program == history::Program::Zekutext
                                    ? QStringList{"span7", "span30", "span0", "text", "export"}
                                    : QStringList{"span7", "span30", "span0", "export"};
        // The tab bar, then what its shown tab holds (the speed chart's axis, the confusions), then round
        // to the beginning.
        const QString tabBar = window.findChild<QTabWidget*>("tabs")->tabBar()->objectName();
        EXPECT_EQ(seen, (top + QStringList{tabBar, "axisByRun", "axisByTime", "confusions"} + top).mid(0, 8))
            << static_cast<int>(program);

        // An arrow on the tab bar shows the program's tab, whose control comes next in place of the list.
        auto* tabs = window.findChild<QTabWidget*>("tabs");
        tabs->tabBar()->setFocus(Qt::TabFocusReason);
        PressKey(window, Qt::Key_Right);
        EXPECT_EQ(tabs->currentIndex(), 1);
        PressKey(window, Qt::Key_Tab);
        ASSERT_NE(window.focusWidget(), nullptr);
        EXPECT_EQ(window.focusWidget()->objectName(), "panelButton");
    }
}

TEST_F(ProgressWindowTest, EscapeAndControlWCloseTheWindow)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case& c : {Case{Qt::Key_Escape, Qt::NoModifier}, Case{Qt::Key_W, Qt::ControlModifier}}) {
        ProgressWindow window(store_.get(), history::Program::Zekutext, kNow);
        window.show();
        window.activateWindow(); // a shortcut of the window works while it is the active one
        Settle();
        ASSERT_EQ(QApplication::activeWindow(), &window);
        window.findChild<QPushButton*>("span30")->setFocus(Qt::OtherFocusReason);
        PressKey(window, Qt::Key_W); // no shortcut: the window stays
        EXPECT_TRUE(window.isVisible());
        PressKey(window, c.key, c.modifiers);
        EXPECT_FALSE(window.isVisible()) << c.key;
    }
}

// The line that says there is no confusion wraps in the narrow list instead of being cut off.
TEST(ProgressWindowWithoutHistoryTest, TheEmptyConfusionListShowsItsWholeLine)
{
    ProgressWindow window(nullptr, history::Program::Zekutext, kNow);
    window.resize(640, 420);
    window.show();
    Settle();
    auto* list = window.findChild<QListWidget*>("confusions");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    const QString text = list->item(0)->text();
    const int width = list->viewport()->width();
    ASSERT_LT(width, list->fontMetrics().horizontalAdvance(text)) << "the list is narrower than the line";
    const QRect item = list->visualItemRect(list->item(0));
    EXPECT_LE(item.right(), list->viewport()->rect().right());
    // The lines as drawn, in fractions of a pixel: at a scale such as 200 % two lines may need 27.2.
    const QRectF needed =
        QFontMetricsF(list->font()).boundingRect(QRectF(0, 0, item.width() - 8, 10'000), Qt::TextWordWrap, text);
    EXPECT_GE(item.height(), needed.height()) << item.height() << " for " << needed.height();
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
}

TEST(ProgressWindowOpeningTest, AHistoryThatCannotBeReadIsToldWithItsFileAndNothingElseIs)
{
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("history.sqlite3")).toStdString();
    EXPECT_TRUE(OpenProblemText(history::HistoryStore::Open(path, history::OpenMode::ReadOnly)).isEmpty()); // none yet
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const history::OpenResult damaged = history::HistoryStore::Open(path, history::OpenMode::ReadOnly);
    const QString text = OpenProblemText(damaged);
    EXPECT_TRUE(text.contains(QString::fromStdString(path))) << text.toStdString();
    EXPECT_TRUE(text.startsWith("記録ファイル"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path))); // the window never moves the learner's file
}

// A run of a hand-made file, with no time or count a run can have.
TEST(ProgressWindowOverHostileRowsTest, TheTotalsLineShowsClampedFigures)
{
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("history.sqlite3")).toStdString();
    {
        history::OpenResult made = history::HistoryStore::Open(path, history::OpenMode::ReadWrite);
        ASSERT_TRUE(made.store) << made.reason;
        ASSERT_TRUE(made.store->Add(MakeRun(history::Program::Korvex, 1, "Lesson1.txt", 300, 6, 2)).ok());
        ASSERT_TRUE(made.store->Add(MakeRun(history::Program::Korvex, 2, "Lesson1.txt", 300, 6, 2)).ok());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "UPDATE runs SET seconds = 9e999, characters = 9223372036854775807, speed = 9e999;"
                               "UPDATE runs SET seconds = -9e999, characters = -5, misses = 'x' WHERE id = 2",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    history::OpenResult opened = history::HistoryStore::Open(path, history::OpenMode::ReadOnly);
    ASSERT_TRUE(opened.store) << opened.reason;
    ProgressWindow window(opened.store.get(), history::Program::Korvex, kNow);
    window.resize(900, 600);
    window.ShowLastDays(0);
    EXPECT_EQ(window.TotalsLine(), "2 回 ・ 練習時間 24時間00分 ・ 10,000,000 文字");
}

TEST(ProgressWindowOpeningTest, ANewerProgramsHistoryIsToldAsSuch)
{
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("history.sqlite3")).toStdString();
    ASSERT_TRUE(history::HistoryStore::Open(path, history::OpenMode::ReadWrite).store);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const QString text = OpenProblemText(history::HistoryStore::Open(path, history::OpenMode::ReadOnly));
    EXPECT_TRUE(text.contains("新しい版")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(path))) << text.toStdString();
}

} // namespace
} // namespace progress
