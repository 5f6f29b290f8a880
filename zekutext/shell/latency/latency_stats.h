#pragma once

#include <vector>

namespace zekutext::latency {

// The middle value, or the mean of the two middle ones for an even count; 0 without values.
double Median(std::vector<double> values);
// The nearest-rank percentile: the smallest value with at least `percent` % of the values at or
// below it; 0 without values.
double Percentile(std::vector<double> values, double percent);

} // namespace zekutext::latency
