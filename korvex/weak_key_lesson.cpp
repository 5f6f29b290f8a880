// The weak-key lesson: the single-key lesson of the chosen rows, its keys drawn by weight from the
// learner's recent history (see weak_keys.h).
#include "korvelle.h"

#include "lesson_rows.h"
#include "weak_keys.h"

namespace korvex {
namespace {

// The lesson's name in the learner's history.
constexpr const char* kWeakLessonName = "苦手キー練習";
// The memo during the lesson: which lesson it is, or that it cannot weigh the keys yet.
constexpr const char* kWeakLessonNote = "苦手キー練習";
constexpr const char* kNoHistoryNote = "履歴がまだないので均等に出題";

// Each key's tallies over the recent days of the history; none without a history.
std::vector<history::KeyTally> RecentKeyTallies(const std::string& path, std::int64_t nowUtc)
{
    if (path.empty()) return {};
    const history::OpenResult opened = history::HistoryStore::Open(path, history::OpenMode::ReadOnly);
    if (!opened.store) return {};
    const history::Span recent = history::LastDays(nowUtc, kWeakKeyDays);
    return opened.store->KeyTotals(history::Program::Korvex, recent.fromUtc, history::kAllTime);
}

} // namespace

bool TKorvelle::StartWeakKeyLesson()
{
    if (running || lessonKey_ != '\0' || !form.Get("btnLesson").enabled()) return false;
    PlayLesson([this] { RunWeakKeyLesson(); });
    return true;
}

void TKorvelle::RunWeakKeyLesson()
{
    const WeakKeyPlan plan =
        WeighKeys(LessonKeys(LessonRowMask(timeRecord.rows)), RecentKeyTallies(historyPath_, platform_.CalendarTime()));
    RunSingleKeyLesson(
        history::RunKind::WeakLesson, kWeakLessonName, plan.measured ? kWeakLessonNote : kNoHistoryNote,
        [this, &plan](char previous) { return DrawWeakKey(plan, previous, [this] { return platform_.Random(); }); });
}

} // namespace korvex
