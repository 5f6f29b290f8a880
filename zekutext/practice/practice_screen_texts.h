/*
 * Fixed messages for the end of a run; a null text closes each table, so add rows before it.
 */
#pragma once

#include "screen/text_screen.h"

namespace zekutext {

inline constexpr ScreenText kResultPrompts[] = {
    {352, 80, "もう一度練習するときはリターンキーまたは、Enterキーを押してください", 0},
    {368, 80, "メニューに戻るときはESCキーを押してください", 0},
    {0, 0, nullptr, 0},
};

inline constexpr ScreenText kNewBestNotice[] = {
    {328, 160, "おめでとう、記録を更新しました", 0},
    {0, 0, nullptr, 0},
};

} // namespace zekutext
