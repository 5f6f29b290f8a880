#pragma once

#include "forms/form.h"

#include <string_view>

namespace korvex {

constexpr Colour kValuePanelColour = RgbColour(255, 255, 128);

// One band of the miss map, highest first: a typed key whose misses are at least `ratio` of its
// trials, and below the band above, takes `colour`; the legend panel `name` shows it with `caption`.
struct MissRank {
    double ratio;
    Colour colour;
    std::string_view caption;
    std::string_view name;
};

constexpr MissRank kMissRanks[] = {
    {0.8, RgbColour(255, 0, 0), "８割以上", "pnRank80"},
    {0.5, RgbColour(255, 255, 0), "５割以上", "pnRank50"},
    {0.2, RgbColour(0, 255, 255), "２割以上", "pnRank20"},
    {0.0, kWhite, "２割未満", "pnRank00"},
};

// A key never typed, and its legend panel after the bands.
constexpr MissRank kUntypedRank = {0.0, kButtonFaceColour, "未打鍵", "pnUntyped"};

// Fills an empty form with the settings and records dialog: four tabs (settings, records, miss map,
// finger colours) above the OK button and the hidden Cancel and Help buttons.
void DefinePagesForm(Form& form);

} // namespace korvex
