#pragma once

#include <string>

namespace korvex {

// printf-style formatting into a string of whatever length the result needs.
[[gnu::format(printf, 1, 2)]] std::string FormatText(const char* format, ...);

} // namespace korvex
