#pragma once

#include <cstdint>

namespace zekutext {

// The kept results of one practice text.
struct TextRecord {
    std::int32_t bestChars = 0;
    double bestCpm = 0; // 0: no best yet
    double bestWpm = 0;
    char bestDate[9] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', '\0'}; // YY/MM/DD or blanks
    std::int32_t practiceSeconds = 0;
    std::int32_t practiceCount = 0;
};

// Program time: the total of earlier program runs and the start of this one.
struct PracticeTotals {
    int previousSeconds = 0;
    std::int64_t runStart = 0;
    char runStartDate[9] = {};
    char runStartTime[9] = {};
};

// MM/DD/YY into YY/MM/DD.
void ToYearFirstDate(const char (&in)[9], char (&out)[9]);

} // namespace zekutext
