#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace history {

// Whether `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// CP932 (Shift-JIS) bytes as UTF-8; nothing when a byte sequence is no CP932.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);

} // namespace history
