#pragma once

#include "forms/component.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace korvex {

class Form;

// The caption of the main window and of every message box.
constexpr char kApplicationTitle[] = "Korvelle";

// What the trainer needs of the window system, the clock and the dialogs. The program implements it
// on Qt; the tests implement it with a scripted clock and scripted key events.
class Platform {
public:
    virtual ~Platform() = default;

    // Handle every message that is pending and return. When none is pending, first wait for the next
    // one, but no longer than `maxWaitMs` milliseconds (negative: no limit). Never spins.
    virtual void ProcessMessages(int maxWaitMs) = 0;

    // Milliseconds of a monotonic clock.
    virtual std::uint32_t TickCount() = 0;
    // Calendar time in seconds since the epoch (when a run began, for the learner's history).
    virtual std::int64_t CalendarTime() { return static_cast<std::int64_t>(std::time(nullptr)); }

    // Plain message box with the application title as caption and an OK button. UTF-8 text.
    virtual void ShowMessage(std::string_view text) = 0;

    // The file open dialog; the path of the chosen, existing file, or nothing when cancelled.
    virtual std::optional<std::string> RunOpenDialog(std::string_view filterDescription, std::string_view pattern) = 0;

    // The colour dialog, opened with the colour last confirmed in it; the chosen colour or nothing.
    virtual std::optional<Colour> RunColorDialog() = 0;

    // Shows the form modally until it is closed (by its OK button or its close box).
    virtual void ShowModal(Form& form) = 0;
    // Closes a modal form or the main window.
    virtual void CloseForm(Form& form) = 0;
    // Gives the memo of the main window the keyboard focus.
    virtual void FocusMemo() = 0;

    // The pseudo-random generator: 0 to 32767, seeded from the calendar time in seconds.
    virtual int Random() = 0;
    virtual void Randomize() = 0;

    // True once the program is ending; nested waits (the countdown, a lesson) stop waiting then.
    virtual bool Quitting() { return false; }
};

} // namespace korvex
