#pragma once

#include "time_record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvex {

// The keys of the single-key lessons, indexed by the bits of the lesson's row mask.
constexpr std::string_view kLessonRowKeys[] = {"ASDFGHJKL;", "QWERTYUIOP", "ZXCVBNM,.", "1234567890"};
constexpr int kAllLessonRows = 15;

// The rows chosen in the settings as bits of the row mask; all four rows when none is chosen.
inline int LessonRowMask(std::uint8_t rows)
{
    int mask = 0;
    if (rows & rowHome) mask |= 1;
    if (rows & rowUpper) mask |= 2;
    if (rows & rowLower) mask |= 4;
    if (rows & rowNumber) mask |= 8;
    return mask == 0 ? kAllLessonRows : mask;
}

// The keys of the rows of a mask, row by row.
inline std::string LessonKeys(int rowMask)
{
    std::string keys;
    for (int row = 0; row < 4; ++row)
        if (rowMask & (1 << row)) keys += kLessonRowKeys[row];
    return keys;
}

} // namespace korvex
