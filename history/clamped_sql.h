#pragma once

#include <cstdint>
#include <limits>
#include <string>

// SQL for reading figures that a hand or a damaged disk may have changed: SQLite keeps whatever a
// row holds, whatever its column's type.
namespace history {

// A figure as SQL that trusts nothing: a number is clamped to 0 … bound and anything else (text, a
// blob, NULL) is 0.
inline std::string Clamped(const std::string& column, double bound)
{
    return "(CASE WHEN typeof(" + column + ") IN ('integer', 'real') THEN max(0, min(" + column + ", " +
           std::to_string(bound) + ")) ELSE 0 END)";
}
inline std::string Clamped(const std::string& column, int bound)
{
    return "(CASE WHEN typeof(" + column + ") IN ('integer', 'real') THEN CAST(max(0, min(" + column + ", " +
           std::to_string(bound) + ")) AS INTEGER) ELSE 0 END)";
}
// A sum of clamped figures that fits an int.
inline std::string SumOf(const std::string& column) { return "min(sum(" + column + "), 2147483647)"; }

// A key index that is a whole number an int holds; rows of any other key are left out.
constexpr const char* kSaneKey = "typeof(key) = 'integer' AND key BETWEEN 0 AND 2147483647";
// The same once a row is read: a damaged index can hand SQLite a row that its WHERE never saw.
inline bool IsSaneKey(std::int64_t key) { return key >= 0 && key <= std::numeric_limits<int>::max(); }

} // namespace history
