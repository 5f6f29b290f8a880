#pragma once

#include "file_layer.h"
#include "forms/form.h"
#include "history/history_keeper.h"
#include "key_table.h"
#include "platform/platform.h"
#include "run_history.h"
#include "time_record.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace korvex {

constexpr std::size_t kPracticeTextSize = 4096;
// A practice text file is read no further than this: a file of nothing but line ends gives no text
// however long it is, and must not stall the load.
constexpr std::size_t kTextFileReadLimit = 1 << 20;
constexpr int kLessonKeyCount = 50;

// The main window of the key drill trainer and the owner of all trainer state: the key table, the
// practice text and run state, and the time record.
//
// The window layer shows `form`, delivers its clicks, timer ticks and key events to the slots bound
// here, and redraws through `form.onChange`. After a key-down a key code left non-zero (only the
// Down arrow at a line break) is handed on to the memo, which then shows the caret's line.
class TKorvelle {
public:
    TKorvelle(Platform& platform, FileLayer& files);
    TKorvelle(const TKorvelle&) = delete;
    TKorvelle& operator=(const TKorvelle&) = delete;

    Form form{"Korvelle"};

    TKeyTable keyTable;
    TTimeRecord timeRecord;

    std::array<char, kPracticeTextSize> practiceText{}; // NUL-terminated
    std::int32_t textPos = 0;
    std::int32_t elapsedSec = 0;
    bool running = false;
    std::uint16_t lastKey = 0;
    TKeyEntry* pressedKey = nullptr;
    bool capsLock = false;
    bool keysColoured = false;

    // The settings dialog and the about box, shown modally by their tool buttons.
    void AttachDialogs(Form& pagesDlg, Form& aboutBox);

    // Keeps every text run and lesson that ends in the history database at `path` as well, after
    // the time record has been saved. Without it no history is kept.
    void KeepHistoryIn(std::string path);
    // Opens the progress window: F12 on the main window while no run, countdown or lesson is on.
    std::function<void()> onProgressKey;

    // Time record.
    void LoadTimeRecord();
    void SaveTimeRecord();

    // Text practice run.
    void btnStartClick();
    void btnStopClick();
    void Timer1Timer();
    void MemoKeyDown(std::uint16_t& key, ShiftState shift);
    void MemoKeyUp(std::uint16_t& key, ShiftState shift);
    // The two prompts of two seconds each before a run or a lesson.
    void StartCountdown();
    void EnableTools();
    void DisableTools();

    // Form-position lesson.
    void btnLessonClick();
    void RunPositionLesson();

    // Weak-key lesson: 50 single keys as the form-position lesson, drawn by weight from the
    // learner's recent history. Begins at once and returns true when no run, countdown or lesson
    // is on; otherwise returns false and changes nothing.
    bool StartWeakKeyLesson();
    void RunWeakKeyLesson();

    // Practice texts: 0 when the file was read, 1 when it cannot be opened (nothing changes then).
    int LoadPracticeText(const std::string& fileName);
    void btnFileClick();
    void btnExerciseClick();

    // The other tool buttons.
    void btnKeybordClick();
    void btnToolClick();
    void btnAboutClick();
    void btnExitClick();

    // Length of `practiceText` up to its NUL.
    std::int32_t PracticeTextLength() const;

private:
    void BindHandlers();
    void WaitSeconds(std::uint32_t& mark, double seconds);
    void UpdateIndicators(ShiftState shift);
    bool JudgeKey(std::uint16_t code, std::uint16_t& key, ShiftState shift);
    void ShowNextKey();
    void ReleasePressedKey();
    void SetTools(bool enabled);
    char ChooseLessonKey(char previous, int rowMask);
    // A lesson between the tools being disabled and enabled, then the record saved and the lesson kept.
    void PlayLesson(const std::function<void()>& runLesson);
    // The single-key lesson both lessons are: the countdown, then `note` in the memo and 50 keys
    // of `chooseKey`, kept in the history as `kind` and `name`.
    void RunSingleKeyLesson(history::RunKind kind, const std::string& name, const std::string& note,
                            const std::function<char(char previous)>& chooseKey);
    bool WaitForLessonKey(char k);
    void JudgeLessonKey(std::uint16_t code);
    void ShowModalForm(Form& dialog);
    void KeepRun(const history::Run& run);

    Platform& platform_;
    FileLayer& files_;
    Form* pagesDlg_ = nullptr;
    Form* aboutBox_ = nullptr;

    // The key a form-position lesson waits for (NUL while none is pending) and how the wait ended.
    // Every key-down is judged as it arrives, so none is lost when several come in one pass.
    enum class LessonAnswer { None, Reached, Escaped };
    char lessonKey_ = '\0';
    LessonAnswer lessonAnswer_ = LessonAnswer::None;

    // The learner's history: the counts of the run under way, the lesson that waits for its record
    // to be saved, the name of the loaded text.
    RunTally tally_;
    std::optional<history::Run> endedLesson_;
    std::string textName_;
    std::string historyPath_; // empty: no history is kept
    history::HistoryKeeper history_;

    Component* display_ = nullptr;
    Component* lcd_ = nullptr;
    Component* memo_ = nullptr;
    Component* bar1_ = nullptr;
    Component* timer1_ = nullptr;
    Component* btnStart_ = nullptr;
    Component* btnStop_ = nullptr;
    Component* shiftLeftPB_ = nullptr;
    Component* shiftRightPB_ = nullptr;
    Component* ctrlPB_ = nullptr;
    Component* lockPB_ = nullptr;
    Component* pnSP_ = nullptr;
};

} // namespace korvex
