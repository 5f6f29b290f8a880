// What the keys draw one by one must be what a repaint of the same state draws, at any client size:
// the practice area's scroll may not leave a line even one pixel off its place.
#include "practice/practice_program.h"
#include "practice/testing/fake_practice_view.h"
#include "practice/testing/fixture_files.h"
#include "practice/testing/scripted_clock.h"
#include "screen/testing/raster_surface.h"

#include <gtest/gtest.h>

#include <string>

namespace zekutext {
namespace {

using testing::RasterSurface;

constexpr int kBs = 8;
constexpr int kCr = 13;

// The first pixel where two rasters differ, as "x,y"; empty when they are the same.
std::string FirstDifference(const RasterSurface& a, const RasterSurface& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.At(x, y) != b.At(x, y)) return std::to_string(x) + "," + std::to_string(y);
    return {};
}

struct ClientSize {
    int width, height;
};

class ScrollRedrawTest : public ::testing::TestWithParam<ClientSize> {
protected:
    ScrollRedrawTest() : files_(dir_.path()), program_(screen_, clock_, files_) {}

    // The raster a repaint of the current state draws on a client area that showed nothing yet.
    RasterSurface Redrawn()
    {
        RasterSurface fresh(screen_.clientRect.right, screen_.clientRect.bottom, ColorRed);
        program_.RedrawScreen(fresh);
        return fresh;
    }
    void Key(RasterSurface& surface, int code) { program_.HandleChar(view_, surface, code); }

    trainer_testing::TempFolder dir_;
    testing::ScriptedClock clock_;
    PosixFileLayer files_;
    TextScreen screen_;
    testing::FakePracticeView view_;
    PracticeProgram program_;
};

TEST_P(ScrollRedrawTest, TypingThroughScrollsShowsWhatARepaintShows)
{
    // 14 lines of different lengths: the area scrolls eight times before the last line.
    std::string text = "Scrolls\r\n";
    for (int i = 0; i < 14; ++i) text += std::string(3 + (i * 7) % 40, static_cast<char>('a' + i)) + "\r\n";
    dir_.Write("zeku001.zkt", text);

    screen_.clientRect = {0, 0, GetParam().width, GetParam().height};
    program_.InitPracticeData();
    RasterSurface window = Redrawn();
    Key(window, ' ');
    Key(window, '1');

    for (int line = 0; line < 14; ++line) {
        const std::string typed(program_.run.RowLine(program_.run.row));
        for (std::size_t i = 0; i < typed.size(); ++i) {
            if (i == 2) { // a miss, taken back
                Key(window, '#');
                Key(window, kBs);
            }
            Key(window, static_cast<unsigned char>(typed[i]));
        }
        clock_.Advance(1.25);
        program_.TimerTick(window);
        // The line end that finishes the run leaves its underline, which a repaint of the result
        // does not draw; every other line end is compared after it.
        if (line == 13) {
            ASSERT_EQ(FirstDifference(window, Redrawn()), "") << "on the last line";
        }
        Key(window, line % 2 ? kCr : ' ');
        if (line < 13) {
            ASSERT_EQ(FirstDifference(window, Redrawn()), "") << "after line " << line + 1 << " of 14";
        }
    }
    EXPECT_EQ(program_.practicePhase, kPhaseOver);
}

// Client areas in device pixels: the two sizes the pixel grid was laid out for, the device sizes of
// windows at 125 %, 150 % and 200 %, and odd sizes whose line pitch is no whole number of pixels.
INSTANTIATE_TEST_SUITE_P(ClientSizes, ScrollRedrawTest,
                         ::testing::Values(ClientSize{642, 402}, ClientSize{962, 602}, ClientSize{667, 421},
                                           ClientSize{1000, 632}, ClientSize{802, 502}, ClientSize{1284, 804},
                                           ClientSize{643, 403}, ClientSize{999, 631}, ClientSize{501, 333},
                                           ClientSize{3840, 2160}, ClientSize{1921, 1079}),
                         [](const ::testing::TestParamInfo<ClientSize>& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

} // namespace
} // namespace zekutext
