#include "miss_scale.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(MissScaleTest, RatiosFallOnTheStepTheyReachAndKeysWithoutTrialsAreNeutral)
{
    const auto steps = MissScaleSteps();
    ASSERT_EQ(steps.size(), 5u);
    struct Case {
        int trials;
        double ratio;
        Colour expected;
    };
    const Case cases[] = {
        {0, 0.9, kButtonFaceColour}, // misses kept while the trial was taken back
        {10, 0.0, steps[0].colour},  {50, 0.0199, steps[0].colour}, {50, 0.02, steps[1].colour},
        {20, 0.05, steps[2].colour}, {10, 0.1, steps[3].colour},    {10, 0.2, steps[4].colour},
        {2, 1.5, steps[4].colour}, // a key missed more often than tried
    };
    for (const Case& c : cases) EXPECT_EQ(MissRatioColour(c.trials, c.ratio), c.expected) << c.trials << " " << c.ratio;
}

} // namespace
} // namespace korvex
