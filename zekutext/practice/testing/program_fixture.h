#pragma once

#include "practice/practice_program.h"
#include "practice/testing/fake_practice_view.h"
#include "practice/testing/fixture_files.h"
#include "practice/testing/scripted_clock.h"
#include "screen/testing/recording_surface.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace zekutext::testing {

// A practice text file: the title, then the lines, each ending in CR LF.
inline std::string PracticeFile(const std::string& title, std::initializer_list<std::string> lines)
{
    std::string bytes = title + "\r\n";
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// A program over a temporary directory, a scripted clock, a recording surface and a fake view.
// The client area is 642 x 402 pixels, so dot (y, x) lands on pixel (y + 1, x + 1).
struct ProgramFixture {
    trainer_testing::TempFolder dir;
    FaultyFileLayer files{dir.path()};
    ScriptedClock clock;
    TextScreen screen;
    RecordingSurface surface;
    FakePracticeView view;
    PracticeProgram program{screen, clock, files};

    ProgramFixture() { screen.clientRect = {0, 0, 642, 402}; }

    void Key(int code) { program.HandleChar(view, surface, code); }
    void Type(std::string_view keys)
    {
        for (char c : keys) Key(static_cast<unsigned char>(c));
    }
    // Starts the program, leaves the title and chooses text n from the menu.
    void Open(int n)
    {
        program.InitPracticeData();
        Key(' ');
        Key('0' + n);
    }
    // The glyph bytes drawn with their top on dot row y, in drawing order.
    std::string GlyphsOnRow(int y) const
    {
        std::string text;
        for (const SurfaceCall& call : surface.Of(SurfaceCall::Kind::DrawGlyph))
            if (call.y == y + 1) text += call.bytes;
        return text;
    }
    // True when a glyph string containing `part` was drawn on dot row y.
    bool Shows(int y, std::string_view part) const { return GlyphsOnRow(y).find(part) != std::string::npos; }
};

} // namespace zekutext::testing
