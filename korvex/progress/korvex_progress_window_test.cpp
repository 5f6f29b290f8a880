// Korvex's progress window over a history of four runs: two in the last week and two in the week
// before, with the tallies of the keys A and J.

#include "key_miss_map.h"
#include "key_progress_panel.h"
#include "run_progress_window.h"
#include "time_chart.h"

#include "history/history_store.h"
#include "trainer_testing/temp_folder.h"
#include "progress_window.h"
#include "trainer_testing/application_environment.h"
#include "trainer_testing/only_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace korvex {
namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr int kKeyA = 'A', kKeyJ = 'J';

history::Run RunWith(std::int64_t startUtc, int missesOfA, int missesOfJ)
{
    history::Run run;
    run.startUtc = startUtc;
    run.startLocal = history::LocalTimeText(startUtc);
    run.program = history::Program::Korvex;
    run.name = "Lesson1.txt";
    run.seconds = 30;
    run.characters = 40;
    run.misses = missesOfA + missesOfJ;
    run.speed = 40 / 30.0;
    run.keys = {{kKeyA, "A", 20, missesOfA}, {kKeyJ, "J", 20, missesOfJ}};
    return run;
}

void SendMouse(QWidget& w, QEvent::Type type, QPointF at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

class KorvexProgressWindowTest : public ::testing::Test {
protected:
    void Open()
    {
        window.reset(ShowProgressWindow(folder.path().string(), nullptr));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        progress = dynamic_cast<progress::ProgressWindow*>(window.get());
        ASSERT_NE(progress, nullptr);
        panel = window->findChild<KeyProgressPanel*>();
        ASSERT_NE(panel, nullptr);
        QApplication::processEvents();
    }
    void ShowKeyboardTab()
    {
        auto* tabs = window->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i) == panel || tabs->widget(i)->isAncestorOf(panel)) tabs->setCurrentIndex(i);
        ASSERT_TRUE(panel->isVisible());
    }
    void WriteHistory()
    {
        history::OpenResult opened =
            history::HistoryStore::Open(folder.File(history::kHistoryFileName), history::OpenMode::ReadWrite);
        ASSERT_TRUE(opened.store);
        const std::int64_t now = std::time(nullptr);
        for (const history::Run& run : {RunWith(now - 10 * kDay, 1, 4), RunWith(now - 9 * kDay, 1, 4),
                                        RunWith(now - 2 * kDay, 4, 0), RunWith(now - 1 * kDay, 8, 0)})
            ASSERT_TRUE(opened.store->Add(run).ok());
    }

    trainer_testing::TempFolder folder;
    std::unique_ptr<QWidget> window;
    progress::ProgressWindow* progress = nullptr;
    KeyProgressPanel* panel = nullptr;
};

TEST_F(KorvexProgressWindowTest, TheKeyboardFollowsTheSpanAndComparesItWithTheOneBefore)
{
    WriteHistory();
    Open();
    // The span changes first while the keyboard is hidden; its figures come when it is shown.
    progress->ShowLastDays(7);
    ShowKeyboardTab();
    EXPECT_EQ(panel->Map()->KeyFigures(kKeyA),
              QStringLiteral("A: ミス 12 / 打鍵 52 = 23.1 %（前の期間 4.8 %、悪くなった）"));
    struct Case {
        int days;
        int key;
        QString figures;
    };
    const Case cases[] = {
        // 30 days hold all four runs; the 30 days before hold none.
        // A miss ratio counts every keystroke of the key: misses / (hits + misses).
        {30, kKeyA, QStringLiteral("A: ミス 14 / 打鍵 94 = 14.9 %")},
        {7, kKeyA, QStringLiteral("A: ミス 12 / 打鍵 52 = 23.1 %（前の期間 4.8 %、悪くなった）")},
        {7, kKeyJ, QStringLiteral("J: ミス 0 / 打鍵 40 = 0.0 %（前の期間 16.7 %、良くなった）")},
        {0, kKeyJ, QStringLiteral("J: ミス 8 / 打鍵 88 = 9.1 %")},
    };
    for (const Case& c : cases) {
        progress->ShowLastDays(c.days);
        EXPECT_EQ(panel->Map()->KeyFigures(c.key), c.figures) << c.days;
    }
}

TEST_F(KorvexProgressWindowTest, AClickOnAKeyChartsItsMissRatioPerDay)
{
    WriteHistory();
    Open();
    ShowKeyboardTab();
    progress->ShowLastDays(7);
    KeyMissMap& map = *panel->Map();
    const QPointF a = QRectF(map.KeyRects(kKeyA).front()).center();
    SendMouse(map, QEvent::MouseButtonPress, a);
    SendMouse(map, QEvent::MouseButtonRelease, a);

    progress::TimeChart& chart = *panel->KeyChart();
    const QPointF yesterday = chart.PointPosition(0, 1);
    SendMouse(chart, QEvent::MouseMove, yesterday);
    EXPECT_TRUE(chart.HoverText().contains(QStringLiteral("「A」のミス率"))) << chart.HoverText().toStdString();
    EXPECT_TRUE(chart.HoverText().contains(QStringLiteral("28.6"))) << chart.HoverText().toStdString(); // 8 of 28

    // The earlier days come in with the wider span; the key stays chosen.
    progress->ShowLastDays(0);
    EXPECT_EQ(map.selectedKey(), kKeyA);
    SendMouse(chart, QEvent::MouseMove, chart.PointPosition(0, 0));
    EXPECT_TRUE(chart.HoverText().contains(QStringLiteral("4.8"))) << chart.HoverText().toStdString(); // 1 of 21
    EXPECT_LT(chart.PointPosition(0, 0).x(), chart.PointPosition(0, 3).x());
}

// Rows stored before slips were kept by key: a lesson's "H" → "J" and a text run's "h" → "j" are one
// slip; the merge happens before the ten are cut, so a slip made of many small rows still shows.
TEST_F(KorvexProgressWindowTest, OneSlipStoredAsCaptionsAndAsCharactersIsOneLine)
{
    {
        history::OpenResult opened =
            history::HistoryStore::Open(folder.File(history::kHistoryFileName), history::OpenMode::ReadWrite);
        ASSERT_TRUE(opened.store);
        history::Run lesson = RunWith(std::time(nullptr) - kDay, 2, 0);
        lesson.kind = history::RunKind::Lesson;
        lesson.confusions = {{"H", "J", 2}, {"A", "a", 1}};
        history::Run text = RunWith(std::time(nullptr) - kDay, 1, 0);
        text.confusions = {{"h", "j", 1}, {"+", ":", 1}};
        for (char c = 'b'; c < 'n'; ++c) text.confusions.push_back({std::string(1, c), "x", 2}); // 12 others
        ASSERT_TRUE(opened.store->Add(lesson).ok());
        ASSERT_TRUE(opened.store->Add(text).ok());
    }
    Open();
    const QStringList lines = progress->ConfusionLines();
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.front().toStdString(), "「H」を押すところで「J」: 3 回");
    EXPECT_EQ(lines.filter(QStringLiteral("で「J」")).size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[1].toStdString(), "「B」を押すところで「X」: 2 回");
}

// The weak-key lesson's runs count where the form-position lesson's do: in the runs, the totals,
// the keyboard and the export, with their own kind.
TEST_F(KorvexProgressWindowTest, WeakKeyLessonsShowWithTheLessons)
{
    {
        history::OpenResult opened =
            history::HistoryStore::Open(folder.File(history::kHistoryFileName), history::OpenMode::ReadWrite);
        ASSERT_TRUE(opened.store);
        history::Run weak = RunWith(std::time(nullptr) - kDay, 5, 0);
        weak.kind = history::RunKind::WeakLesson;
        weak.name = "苦手キー練習";
        history::Run lesson = RunWith(std::time(nullptr) - 2 * kDay, 1, 0);
        lesson.kind = history::RunKind::Lesson;
        ASSERT_TRUE(opened.store->Add(weak).ok());
        ASSERT_TRUE(opened.store->Add(lesson).ok());
    }
    Open();
    progress->ShowLastDays(7);
    ASSERT_EQ(progress->ShownRuns().size(), 2u);
    EXPECT_EQ(progress->ShownRuns()[1].kind, history::RunKind::WeakLesson);
    EXPECT_TRUE(progress->TotalsLine().startsWith(QStringLiteral("2 回"))) << progress->TotalsLine().toStdString();
    ShowKeyboardTab();
    EXPECT_EQ(panel->Map()->KeyFigures(kKeyA), QStringLiteral("A: ミス 6 / 打鍵 46 = 13.0 %"));

    const std::string csv = folder.File("runs.csv");
    std::string error;
    ASSERT_TRUE(progress->ExportCsv(csv, error)) << error;
    const std::string written = trainer_testing::ReadFileBytes(csv);
    EXPECT_NE(written.find(",korvex,lesson,"), std::string::npos) << written;
    EXPECT_NE(written.find(",korvex,weak,苦手キー練習,"), std::string::npos) << written;
}

// Tab reaches the keyboard on its tab, and Enter there charts the key framed as a click does.
TEST_F(KorvexProgressWindowTest, TheKeyboardIsReachedByTabAndChartsAKeyByEnter)
{
    WriteHistory();
    Open();
    ShowKeyboardTab();
    KeyMissMap& map = *panel->Map();
    QWidget* next = window.get();
    for (int i = 0; i < 50 && next != &map; ++i) next = next->nextInFocusChain();
    ASSERT_EQ(next, &map);
    EXPECT_TRUE(map.focusPolicy() & Qt::TabFocus);

    map.setFocus(Qt::TabFocusReason);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&map, &press);
    }
    EXPECT_EQ(map.selectedKey(), kKeyA);
    progress::TimeChart& chart = *panel->KeyChart();
    SendMouse(chart, QEvent::MouseMove, chart.PointPosition(0, 0));
    EXPECT_TRUE(chart.HoverText().contains(QStringLiteral("「A」のミス率"))) << chart.HoverText().toStdString();
}

TEST_F(KorvexProgressWindowTest, TheKeysToPractiseNextComeWeakestFirstWithTheirChange)
{
    WriteHistory();
    Open();
    ShowKeyboardTab();
    progress->ShowLastDays(7);
    // A: 12 misses and 40 trials, 4.8 % before; J: none, 16.7 % before. No other key has 20 trials.
    const QString text = panel->NextKeys()->text();
    const qsizetype a = text.indexOf(QStringLiteral("<b>A</b>"));
    const qsizetype j = text.indexOf(QStringLiteral("<b>J</b>"));
    ASSERT_GE(a, 0) << text.toStdString();
    EXPECT_GT(j, a) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("<tr>")), 2);
    // Worse and better marked as the keyboard marks them.
    EXPECT_TRUE(text.indexOf(QStringLiteral("23.1 % ▲18.3")) > a) << text.toStdString();
    EXPECT_TRUE(text.indexOf(QStringLiteral("0.0 % ▼16.7")) > j) << text.toStdString();

    progress->ShowLastDays(0); // all time: nothing before to compare with
    const QString allTime = panel->NextKeys()->text();
    EXPECT_TRUE(allTime.contains(QStringLiteral("14.9 %"))); // A: 14 of 94 keystrokes
    EXPECT_FALSE(allTime.contains(QStringLiteral("▲")) || allTime.contains(QStringLiteral("▼")));
}

// The tab behind the charts is measured when the window opens: a label of markup would cost the
// start a text document. The table of keys, once there are keys, is markup and must show as such.
TEST_F(KorvexProgressWindowTest, TheHiddenKeyTabOpensWithoutMarkupAndShowsTheKeysAsATable)
{
    WriteHistory();
    Open();
    ASSERT_FALSE(panel->isVisible());
    for (const QLabel* label : panel->findChildren<QLabel*>()) {
        const bool markup = label->textFormat() == Qt::RichText ||
                            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        EXPECT_FALSE(markup) << label->text().toStdString();
    }
    ShowKeyboardTab();
    progress->ShowLastDays(7);
    EXPECT_EQ(panel->NextKeys()->textFormat(), Qt::RichText);
    progress->ShowLastDays(0);
    EXPECT_EQ(panel->NextKeys()->textFormat(), Qt::RichText);
    EXPECT_TRUE(panel->NextKeys()->text().startsWith(QStringLiteral("<table")));
}

TEST_F(KorvexProgressWindowTest, TheButtonPractisesTheWeakKeysWhereTheWindowWasOpened)
{
    Open();
    ShowKeyboardTab();
    EXPECT_FALSE(panel->WeakKeysButton()->isVisible()); // no trainer to practise in
    EXPECT_TRUE(panel->NextKeys()->text().contains(QStringLiteral("20 回以上打ったキーはまだありません")));
    int asked = 0;
    window.reset(ShowProgressWindow(folder.path().string(), nullptr, [&asked] { ++asked; }));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    panel = window->findChild<KeyProgressPanel*>();
    ShowKeyboardTab();
    ASSERT_TRUE(panel->WeakKeysButton()->isVisible());
    EXPECT_EQ(panel->WeakKeysButton()->text(), QStringLiteral("苦手なキーを練習"));
    panel->WeakKeysButton()->click();
    EXPECT_EQ(asked, 1);
}

TEST_F(KorvexProgressWindowTest, WithoutAHistoryTheKeyboardShowsNoTrials)
{
    Open();
    ShowKeyboardTab();
    EXPECT_EQ(panel->Map()->KeyFigures(kKeyA), QStringLiteral("A: この期間は打鍵なし"));
}

// `korvex --progress`: the window on its own starts as the trainer does, so the desktop groups it
// with the trainer's entry and its dialogs speak Japanese.
TEST(KorvexProgressStartTest, TheWindowOnItsOwnIsKorvexToTheDesktop)
{
    QCoreApplication::setApplicationName(QStringLiteral("progress"));
    trainer_testing::TempFolder folder;
    FitKorvexDesktop();
    const int status = trainer_testing::WithOnlyWindow(
        [&] { return RunProgressWindow(folder.path().string()); },
        [](QWidget& window) {
            EXPECT_EQ(window.windowTitle(), QStringLiteral("上達の記録 - Korvelle"));
            trainer_testing::ExpectProgramToTheDesktop(window, QStringLiteral("Korvelle"),
                                                       QStringLiteral("io.github.korvex_zekutext.korvex"));
        });
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace korvex
