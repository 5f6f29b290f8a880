/*
 * ASCII codes of the special keys; Enter is CR, not LF.
 */
#pragma once

namespace zekutext {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kSpace = 32;

} // namespace zekutext
