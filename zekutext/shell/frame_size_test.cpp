/*
 * Runs DefaultFrameSize over screens that leave room for the full size and screens that limit it
 * by width, height or both.
 */
#include "frame_size.h"

#include <gtest/gtest.h>

namespace zekutext {
namespace {

TEST(FrameSizeTest, TheWindowOpensAtOneAndAHalfTimesOrAsLargeAsFitsInTheSameShape)
{
    struct Case {
        const char* what;
        QSize available;
        QSize frame;
    };
    // On 911 x 512, nine tenths is 820 x 461; the height allows 91 units, the width 102, so the
    // frame is 8 * 91 + 2 by 5 * 91 + 2.
    const Case cases[] = {
        {"large screen", {1920, 1050}, {962, 602}},           {"just large enough", {1069, 669}, {962, 602}},
        {"laptop at 150 %, too low", {911, 512}, {730, 457}}, {"portrait screen, too narrow", {800, 1280}, {714, 447}},
        {"too narrow and too low", {640, 480}, {570, 357}},
    };
    for (const Case& c : cases) {
        const QSize frame = DefaultFrameSize(c.available);
        EXPECT_EQ(frame, c.frame) << c.what;
        EXPECT_EQ((frame.width() - 2) * 5, (frame.height() - 2) * 8) << c.what; // 8:5 inside the margins
        EXPECT_LE(frame.width(), c.available.width() * 9 / 10) << c.what;
        EXPECT_LE(frame.height(), c.available.height() * 9 / 10) << c.what;
    }
}

} // namespace
} // namespace zekutext
