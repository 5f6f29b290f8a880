#pragma once

#include "korvelle.h"
#include "testing/faulty_file_layer.h"
#include "testing/scripted_platform.h"
#include "trainer_testing/entered_folder.h"
#include "trainer_testing/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace korvex::testing {

// A main window in a fresh folder, entered as the program enters its practice folder, on the
// scripted platform and a file layer whose failures a test can switch on. The window is created on
// first use, so a test can first lay out the files that construction reads.
class KorvelleTest : public ::testing::Test {
protected:
    TKorvelle& Main()
    {
        if (!main_) {
            main_ = std::make_unique<TKorvelle>(platform, files);
            platform.SetKeyTarget(main_->form);
        }
        return *main_;
    }
    Component& Control(std::string_view name) { return Main().form.Get(name); }
    TKeyStat& Stat(int index) { return Main().timeRecord.keyStats[static_cast<std::size_t>(index)]; }

    // Puts a text straight into the practice buffer, as the loader leaves it.
    void SetPracticeText(std::string_view text)
    {
        Main().practiceText.fill('\0');
        std::memcpy(Main().practiceText.data(), text.data(), text.size());
    }
    void StartRun(std::string_view text)
    {
        SetPracticeText(text);
        Main().btnStartClick();
    }

    // Delivers a key event through the form, as the window layer does; returns the code left by the handler.
    std::uint16_t KeyDown(std::uint16_t code, ShiftState shift = {})
    {
        Main().form.onKeyDown(code, shift);
        return code;
    }
    void KeyUp(std::uint16_t code, ShiftState shift = {}) { Main().form.onKeyUp(code, shift); }
    void Press(std::uint16_t code, ShiftState shift = {})
    {
        KeyDown(code, shift);
        KeyUp(code, shift);
    }

    static constexpr ShiftState kShift{true, false, false};

    trainer_testing::TempFolder directory;
    const trainer_testing::EnteredFolder enteredDirectory{directory.path()};
    ScriptedPlatform platform;
    FaultyFileLayer files;

private:
    std::unique_ptr<TKorvelle> main_;
};

} // namespace korvex::testing
