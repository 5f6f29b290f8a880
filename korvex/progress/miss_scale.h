#pragma once

#include "forms/component.h"

#include <span>
#include <string_view>

namespace korvex {

// One step of the colour scale of the progress keyboard: a key whose miss ratio is at least `from`
// (and below the next step's) is painted `colour`.
struct MissScaleStep {
    double from;
    Colour colour;
    std::string_view caption; // the legend's text
};

// The steps from the lowest ratio to the highest. They are finer than the records dialog's map:
// over a span of practice most keys miss well below one time in five, and the learner wants to
// see which of them still fail now and then.
std::span<const MissScaleStep> MissScaleSteps();

// The colour of a key with `trials` trials and miss ratio `ratio` in the span; a key without
// trials has the neutral button face.
Colour MissRatioColour(int trials, double ratio);

constexpr std::string_view kNoTrialsCaption = "打鍵なし";

} // namespace korvex
