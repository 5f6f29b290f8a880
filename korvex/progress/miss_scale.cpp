/*
 * Keeps the colour scale in one table, read by the colour lookup and handed out whole to callers.
 */
#include "miss_scale.h"

namespace korvex {
namespace {

constexpr MissScaleStep kSteps[] = {
    {0.0, RgbColour(255, 255, 255), "2 % 未満"}, {0.02, RgbColour(255, 238, 150), "2 % 以上"},
    {0.05, RgbColour(255, 196, 80), "5 % 以上"}, {0.10, RgbColour(255, 128, 64), "10 % 以上"},
    {0.20, RgbColour(230, 32, 32), "20 % 以上"},
};

} // namespace

std::span<const MissScaleStep> MissScaleSteps() { return kSteps; }

Colour MissRatioColour(int trials, double ratio)
{
    if (trials <= 0) return kButtonFaceColour;
    Colour colour = kSteps[0].colour;
    // The last step reached wins, so the steps must stay in ascending order: 0.07 passes 0.0, 0.02
    // and 0.05 and takes the third colour.
    for (const MissScaleStep& step : kSteps)
        if (ratio >= step.from) colour = step.colour;
    return colour;
}

} // namespace korvex
