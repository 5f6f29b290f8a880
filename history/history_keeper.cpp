/*
 * Writes runs into the history database through one store that stays open between runs. Prepare
 * may start the opening on another thread; Keep collects that result or opens the database itself,
 * hands it to Adopt and lets Write put the run in. Adopt clears importAsked_, so the import hook
 * is asked afresh for every store taken over. Keep also holds back every failure after the first,
 * through told_.
 */
#include "history/history_keeper.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace history {

HistoryKeeper::HistoryKeeper(std::string path, ImportHook import) : path_(std::move(path)), import_(std::move(import))
{
}

std::optional<KeepFailure> HistoryKeeper::Keep(const Run& run)
{
    if (path_.empty()) return std::nullopt;
    std::optional<KeepFailure> failure;
    // get() waits for Prepare's thread and leaves opening_ invalid, so its result is used once. An
    // opening that brought no store is dropped with its problem; the Open below meets that problem
    // again if it lasts.
    if (!store_ && opening_.valid()) {
        OpenResult opened = opening_.get();
        if (opened.store) Adopt(std::move(opened), failure);
    }
    if (!store_) Adopt(HistoryStore::Open(path_, OpenMode::ReadWrite), failure);
    if (store_) {
        WriteResult written = Write(run);
        if (written.problem == Problem::Damaged) {
            // Damage that opening does not look for, met by the write: the file goes aside as at opening,
            // and the run (with the import) goes into the new history.
            store_.reset();
            // Adopt has cleared importAsked_, so the second Write asks the hook again, about the
            // new store.
            Adopt(HistoryStore::BeginAnew(path_, written.reason), failure);
            if (store_) written = Write(run);
        }
        // Without a store, BeginAnew failed and its problem is already in failure, while written
        // still holds the old Damaged result.
        if (store_ && !written.ok()) {
            const std::string movedAside = failure ? failure->movedAside : std::string();
            failure = KeepFailure{written.problem, written.file, written.reason, movedAside};
            // A database that went bad while open is opened anew next time.
            if (written.problem == Problem::Damaged || written.problem == Problem::Failed) store_.reset();
        }
    }
    if (!failure || told_) return std::nullopt;
    told_ = true;
    return failure;
}

void HistoryKeeper::Prepare()
{
    std::error_code error;
    if (path_.empty() || store_ || opening_.valid() || !std::filesystem::exists(path_, error)) return;
    try {
        // The path is copied into the thread, which touches no member of the keeper.
        opening_ = std::async(std::launch::async, [path = path_] {
            OpenResult opened = HistoryStore::Open(path, OpenMode::ReadWriteAsFound);
            if (opened.store) opened.store->PrepareWrites();
            return opened;
        });
    } catch (const std::system_error&) {
        // No thread to be had: Keep opens the database itself.
    }
}

void HistoryKeeper::Adopt(OpenResult opened, std::optional<KeepFailure>& failure)
{
    if (opened.problem != Problem::None)
        failure = KeepFailure{opened.problem, opened.file, opened.reason, opened.movedAside};
    store_ = std::move(opened.store);
    importAsked_ = false;
}

WriteResult HistoryKeeper::Write(const Run& run)
{
    std::vector<Run> runs;
    if (!importAsked_ && import_) runs = import_(*store_, run);
    runs.push_back(run);
    const WriteResult written = store_->AddAll(runs);
    // Set by the outcome, not by the asking: after a failed write the hook is asked again with the
    // next run.
    importAsked_ = written.ok();
    return written;
}

std::string KeepFailureText(const KeepFailure& failure)
{
    std::string text;
    if (!failure.movedAside.empty())
        text = "学習の履歴 " + failure.file + " は壊れていたので " + failure.movedAside +
               " に移し、新しい履歴を始めました。";
    // Here the run went into the new history. With movedAside set but another problem, such as
    // Locked, both sentences are given.
    if (failure.problem == Problem::Damaged && !failure.movedAside.empty()) return text;
    if (!text.empty()) text += "\n";
    text += "学習の履歴を " + failure.file + " に残せませんでした";
    if (failure.problem == Problem::Locked) text += "(ほかのプログラムが使っています)";
    if (failure.problem == Problem::Newer) text += "(新しい版のプログラムが書いた履歴なので、そのままにしてあります)";
    if (!failure.reason.empty()) text += ": " + failure.reason;
    text += "。\n練習と記録はこれまでどおり続けられます。";
    return text;
}

} // namespace history
