#pragma once

#include "forms/form.h"
#include "platform/platform.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvex::testing {

// A platform for tests: a millisecond clock that only ProcessMessages moves, a queue of timed events
// (key events for a form, clicks, anything), recorded message boxes and modal showings, and
// scripted answers of the dialogs and the random generator.
class ScriptedPlatform : public Platform {
public:
    // Key events go to this form's onKeyDown / onKeyUp.
    void SetKeyTarget(Form& form) { keyTarget_ = &form; }

    // Runs `action` when the clock reaches `atMs` (events of equal time keep their order).
    void At(std::uint32_t atMs, std::function<void()> action);
    void KeyDownAt(std::uint32_t atMs, std::uint16_t key, ShiftState shift = {});
    void KeyUpAt(std::uint32_t atMs, std::uint16_t key, ShiftState shift = {});
    // A key-down at `atMs` and its key-up 10 ms later.
    void PressAt(std::uint32_t atMs, std::uint16_t key, ShiftState shift = {});
    // The key-down and key-up codes the form's handlers left, in order of delivery.
    const std::vector<std::uint16_t>& keyCodesAfterDown() const { return keyCodesAfterDown_; }
    std::size_t pendingEvents() const { return events_.size(); }

    void ProcessMessages(int maxWaitMs) override;
    std::uint32_t TickCount() override { return now_; }
    void SetClock(std::uint32_t ms) { now_ = ms; }

    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    std::optional<std::string> RunOpenDialog(std::string_view filterDescription, std::string_view pattern) override;
    std::optional<Colour> RunColorDialog() override;
    void ShowModal(Form& form) override;
    void CloseForm(Form& form) override { closedForms.push_back(form.name()); }
    void FocusMemo() override { ++memoFocusCount; }
    int Random() override;
    void Randomize() override { ++randomizeCount; }
    bool Quitting() override { return quitting; }

    std::vector<std::string> messages;
    std::vector<std::string> modalForms;
    std::vector<std::string> closedForms;
    std::vector<std::string> openDialogFilters;               // "description|pattern" of each open dialog run
    std::deque<std::optional<std::string>> openDialogAnswers; // none left: cancelled
    std::deque<std::optional<Colour>> colorAnswers;           // none left: cancelled
    std::deque<int> randomValues;                             // none left: a fixed generator
    std::function<void(Form&)> onModal;                       // the learner's actions in a modal form
    int memoFocusCount = 0;
    int randomizeCount = 0;
    // Set when a wait without limit finds no event left, so a nested loop ends instead of hanging.
    bool quitting = false;

private:
    void DeliverKey(bool down, std::uint16_t key, ShiftState shift);
    void RunDueEvents();

    std::uint32_t now_ = 0;
    std::multimap<std::uint32_t, std::function<void()>> events_;
    Form* keyTarget_ = nullptr;
    std::vector<std::uint16_t> keyCodesAfterDown_;
    std::uint32_t generator_ = 12345;
};

} // namespace korvex::testing
