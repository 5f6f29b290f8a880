/*
 * Drives forms from a simulated clock, with no window system behind it. Timed actions wait in a
 * map ordered by millisecond, and ProcessMessages moves the clock to the earliest one, or to the
 * end of the permitted wait, then runs what is due inside the call. Dialogs and random numbers
 * draw on queues the test fills, so the answers must be in place before the code under test asks.
 */
#include "testing/scripted_platform.h"

namespace korvex::testing {

void ScriptedPlatform::At(std::uint32_t atMs, std::function<void()> action)
{
    events_.emplace(atMs, std::move(action));
}

void ScriptedPlatform::KeyDownAt(std::uint32_t atMs, std::uint16_t key, ShiftState shift)
{
    At(atMs, [this, key, shift] { DeliverKey(true, key, shift); });
}

void ScriptedPlatform::KeyUpAt(std::uint32_t atMs, std::uint16_t key, ShiftState shift)
{
    At(atMs, [this, key, shift] { DeliverKey(false, key, shift); });
}

void ScriptedPlatform::PressAt(std::uint32_t atMs, std::uint16_t key, ShiftState shift)
{
    KeyDownAt(atMs, key, shift);
    KeyUpAt(atMs + 10, key, shift);
}

void ScriptedPlatform::DeliverKey(bool down, std::uint16_t key, ShiftState shift)
{
    if (!keyTarget_) return;
    // The handler gets a reference and may change the code, so it works on a copy and what it
    // leaves is recorded.
    std::uint16_t code = key;
    if (down) {
        if (keyTarget_->onKeyDown) keyTarget_->onKeyDown(code, shift);
        keyCodesAfterDown_.push_back(code);
    } else if (keyTarget_->onKeyUp) {
        keyTarget_->onKeyUp(code, shift);
    }
}

void ScriptedPlatform::RunDueEvents()
{
    while (!events_.empty() && events_.begin()->first <= now_) {
        // Taken out of the queue before the call: the action may add events or enter
        // ProcessMessages again, and must not be found there a second time.
        auto action = std::move(events_.begin()->second);
        events_.erase(events_.begin());
        action();
    }
}

void ScriptedPlatform::ProcessMessages(int maxWaitMs)
{
    if (events_.empty() || events_.begin()->first > now_) {
        // Nothing pending: wait for the next event, but no longer than allowed.
        if (events_.empty() && maxWaitMs < 0) {
            quitting = true;
            return;
        }
        std::uint32_t until = events_.empty() ? now_ + static_cast<std::uint32_t>(maxWaitMs) : events_.begin()->first;
        // At clock 100 with a wait of 50, an event at 400 is cut to 150 and stays queued, while
        // one at 120 stops the clock at 120.
        if (maxWaitMs >= 0 && until > now_ + static_cast<std::uint32_t>(maxWaitMs))
            until = now_ + static_cast<std::uint32_t>(maxWaitMs);
        now_ = until;
    }
    RunDueEvents();
}

std::optional<std::string> ScriptedPlatform::RunOpenDialog(std::string_view filterDescription, std::string_view pattern)
{
    openDialogFilters.push_back(std::string(filterDescription) + "|" + std::string(pattern));
    if (openDialogAnswers.empty()) return std::nullopt;
    auto answer = openDialogAnswers.front();
    openDialogAnswers.pop_front();
    return answer;
}

std::optional<Colour> ScriptedPlatform::RunColorDialog()
{
    if (colorAnswers.empty()) return std::nullopt;
    auto answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}

void ScriptedPlatform::ShowModal(Form& form)
{
    modalForms.push_back(form.name());
    if (onModal) onModal(form);
}

int ScriptedPlatform::Random()
{
    if (!randomValues.empty()) {
        const int value = randomValues.front();
        randomValues.pop_front();
        return value;
    }
    generator_ = generator_ * 1103515245u + 12345u;
    return static_cast<int>((generator_ >> 16) & 0x7FFF);
}

} // namespace korvex::testing
