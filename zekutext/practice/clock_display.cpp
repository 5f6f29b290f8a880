/*
 * Formats the elapsed time and the typing speed as padded text and paints it navy on white at
 * fixed places of the screen. Both functions leave the surface in black on white, whatever colours
 * it had before.
 */
#include "practice/clock_display.h"

#include <cmath>
#include <cstdio>

namespace zekutext {

void ShowElapsed(const TextScreen& screen, DrawingSurface& surface, double seconds, bool exactTime)
{
    // 124.5 seconds split into 2 minutes and 4.5 seconds, shown as 2分04.50秒.
    long minutes = static_cast<long>(seconds / 60);
    double restSeconds = seconds - 60.0 * minutes;
    double fraction = seconds - std::trunc(seconds);
    char text[64];
    if (fraction == 0 && !exactTime) {
        if (seconds < 60)
            std::snprintf(text, sizeof text, "経過時間%3.0lf秒", seconds);
        else
            std::snprintf(text, sizeof text, "経過時間%3ld分%02.0lf秒", minutes, restSeconds);
    } else {
        // The decimals shift the digits from where the whole-second text had them, so the old
        // value is erased before the new one is painted.
        const char* blanks;
        if (seconds < 60) {
            std::snprintf(text, sizeof text, "経過時間%6.2lf秒", seconds);
            blanks = "000分000秒";
        } else {
            std::snprintf(text, sizeof text, "経過時間%3ld分%05.2lf秒", minutes, restSeconds);
            blanks = "000分00秒";
        }
        screen.EraseText(surface, 48, 64, blanks);
    }
    TextScreen::SetColors(surface, ColorNavy, ColorWhite);
    screen.PrintText(surface, 48, 0, text);
    TextScreen::SetColors(surface, ColorBlack, ColorWhite);
}

void ShowSpeed(const TextScreen& screen, DrawingSurface& surface, double cpm, double wpm)
{
    char text[96];
    std::snprintf(text, sizeof text, "入力速度%6.1lf文字(%5.1lfワード)/分", cpm, wpm);
    TextScreen::SetColors(surface, ColorNavy, ColorWhite);
    screen.PrintText(surface, 48, 168, text);
    TextScreen::SetColors(surface, ColorBlack, ColorWhite);
}

} // namespace zekutext
