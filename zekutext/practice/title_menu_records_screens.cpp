/*
 * Draws the title, the menu and the records screen on the surface it is given, each from a cleared
 * screen. The drawing state lives in screen_ and the surface and outlasts each call: zoom flags,
 * bold and colours stay as last set. Each screen therefore ends by setting black on white, and
 * DrawMenu also switches zoom off again. DrawRecordsScreen sets no zoom itself and draws with what
 * it finds. Lists of texts end at an entry whose text is null.
 */
#include "practice/practice_program.h"

#include <cstdio>

namespace zekutext {
namespace {

constexpr const char* kCircles = "●●●●●●●●●●●●●●●●●●●●●●●●●";

const ScreenText kMenuHeading[] = {
    {1, 0, "●●  ゼクの英文ツバクラ テキスト練習編  ●●", 0},
    {0, 0, nullptr, 0},
};
const ScreenText kMenuPrompt = {288, 232, "番号キーを押して下さい", 0};
const ScreenText kRecordsHeadings[] = {
    {48, 1, "練習テキスト                    文字数   最高速度    達成日    累積練習時間 回数", 0},
    {64, 1, "                                       字(ワード)/分", 0},
    {0, 0, nullptr, 0},
};

} // namespace

void PracticeProgram::DrawTitleScreen(DrawingSurface& surface)
{
    screen_.zoomRows = true;
    screen_.zoomColumns = true;
    screen_.ClearScreen(surface);
    TextScreen::SetColors(surface, ColorPurple, ColorWhite);
    screen_.PrintText(surface, 48, 56, kCircles);
    // The sides of the frame, on rows 48 to 224 in steps of 16; the rows of circles at 48 and 240
    // close it at top and bottom.
    for (int i = 3; i <= 14; ++i) {
        screen_.PrintText(surface, 16 * i, 56, "●");
        screen_.PrintText(surface, 16 * i, 440, "●");
    }
    TextScreen::SetColors(surface, ColorNavy, ColorWhite);
    screen_.PrintText(surface, 88, 92, "ゼクの英文ツバクラー テキスト練習編");
    TextScreen::SetColors(surface, ColorTeal, ColorWhite);
    screen_.boldText = true;
    screen_.PrintText(surface, 120, 144, "ＺＥＫＵＴＥＸＴ Ｖer２.０２");
    // Bold is a flag of the screen, not of one call, so without this reset the lines below would
    // be bold too.
    screen_.boldText = false;
    TextScreen::SetColors(surface, ColorBrown, ColorWhite);
    screen_.PrintText(surface, 150, 136, "＜＜英文タイプ練習のために＞＞");
    TextScreen::SetColors(surface, ColorTeal, ColorWhite);
    screen_.PrintText(surface, 216, 132, "Copyright (C) ゼクTEXT 開発グループ");
    TextScreen::SetColors(surface, ColorPurple, ColorWhite);
    screen_.PrintText(surface, 240, 56, kCircles);
    TextScreen::SetColors(surface, ColorTeal, ColorWhite);
    screen_.PrintText(surface, 272, 192, "キーをどれか押すとメニューを表示します");
    TextScreen::SetColors(surface, ColorBlack, ColorWhite);
}

void PracticeProgram::DrawMenu(DrawingSurface& surface, MenuItem* items)
{
    screen_.zoomRows = false;
    screen_.zoomColumns = false;
    screen_.ClearScreen(surface);
    TextScreen::SetColors(surface, ColorPurple, ColorWhite);
    screen_.PrintCenteredItems(surface, kMenuHeading);
    // The heading is drawn without zoom, the prompt and the items with it, so the order of these
    // blocks matters.
    screen_.zoomRows = true;
    screen_.zoomColumns = true;
    TextScreen::SetColors(surface, ColorTeal, ColorWhite);
    screen_.PrintItem(surface, kMenuPrompt);
    // Stops at a null text or after ten items, so a shorter array needs the null entry.
    for (int i = 1; i <= 10 && items[i - 1].text != nullptr; ++i) {
        const MenuItem& item = items[i - 1];
        TextScreen::SetColors(surface, item.selected ? ColorGreen : ColorNavy, ColorWhite);
        screen_.PrintText(surface, item.y, item.x, item.text);
        if (item.selected) screen_.DrawUnderline(surface, item.y, item.x, item.text, 0, ColorGreen);
        // The digit goes 32 dots left of the item's text, which leaves room for it only if x is at
        // least 32.
        screen_.PrintWideChar(surface, item.y, item.x - 32, static_cast<unsigned char>('0' + i), 1.0);
    }
    TextScreen::SetColors(surface, ColorBlack, ColorWhite);
    // Keeps the caller's pointer, not a copy, so the array must live as long as activeMenu is in
    // use.
    activeMenu = items;
    screen_.zoomRows = false;
    screen_.zoomColumns = false;
}

void PracticeProgram::DrawRecordsScreen(DrawingSurface& surface)
{
    char text[128];
    screen_.ClearScreen(surface);
    HoursMinutesSeconds previous = SplitSeconds(totals.previousSeconds);
    std::snprintf(text, sizeof text, "前回までの練習時間　%5d時間%2d分%2d秒", previous.hours, previous.minutes,
                  previous.seconds);
    TextScreen::SetColors(surface, ColorGreen, ColorWhite);
    screen_.PrintText(surface, 1, 1, text);
    TextScreen::SetColors(surface, ColorNavy, ColorWhite);
    screen_.PrintText(surface, 1, 344, "ESCキーを押すとメニューに戻ります");
    // Worked out at each drawing, so a repaint shows the time up to that moment; the earlier total
    // above does not include it.
    HoursMinutesSeconds current = SplitSeconds(static_cast<int>(clock_.Time() - totals.runStart));
    // Seven characters and three full-width spaces match the nine and one of the line above, so
    // both times start in the same column.
    std::snprintf(text, sizeof text, "今回の練習時間　　　%5d時間%2d分%2d秒", current.hours, current.minutes,
                  current.seconds);
    TextScreen::SetColors(surface, ColorGreen, ColorWhite);
    screen_.PrintText(surface, 16, 1, text);
    TextScreen::SetColors(surface, ColorNavy, ColorWhite);
    screen_.PrintItems(surface, kRecordsHeadings);
    TextScreen::SetColors(surface, ColorBrown, ColorWhite);
    DrawRecordsTable(surface);
    TextScreen::SetColors(surface, ColorBlack, ColorWhite);
}

// Draws in the colours its caller has set. Row n belongs to text n, with its name from the catalog
// and its results from records at the same index.
void PracticeProgram::DrawRecordsTable(DrawingSurface& surface)
{
    // One more than the texts, for the null entry that ends the drawing loop.
    ScreenText recordsRows[kTextCount + 1];
    for (int n = 1; n <= kTextCount; ++n) {
        const CatalogEntry& entry = catalog.entries[n - 1];
        // Rows go from y = 96 for text 1 in steps of 16. The row points into the catalog and
        // copies nothing; a text that was found but has an empty title shows no name.
        recordsRows[n - 1] = {80 + 16 * n, 1, entry.found ? entry.title : entry.defaultName, 0};
    }
    recordsRows[kTextCount] = {0, 0, nullptr, 0};

    for (int n = 1; recordsRows[n - 1].text != nullptr; ++n) {
        const ScreenText& row = recordsRows[n - 1];
        const TextRecord& record = records[n - 1];
        char text[128];
        // The columns follow from the widths in bytes at 8 dots each: 2 + 30 bytes from 1 lead to
        // 257, and 6 more to 305. The padding cuts nothing, so a longer name would run into the
        // next column.
        std::snprintf(text, sizeof text, "%1d:%-30s", n, row.text);
        screen_.PrintText(surface, row.y, 1, text);
        if (record.bestChars != 0)
            std::snprintf(text, sizeof text, "%6ld", static_cast<long>(record.bestChars));
        else
            std::snprintf(text, sizeof text, "%6s", "");
        screen_.PrintText(surface, row.y, 257, text);
        // Both branches give 13 characters, 6 + 1 + 5 + 1 with a result and 13 blanks without, as
        // long as the numbers fit their fields.
        if (record.bestCpm != 0)
            std::snprintf(text, sizeof text, "%6.1lf(%5.1lf)", record.bestCpm, record.bestWpm);
        else
            std::snprintf(text, sizeof text, "%13s", "");
        screen_.PrintText(surface, row.y, 305, text);
        // Needs no test for a missing result, since a record without a best starts with a date of
        // blanks.
        screen_.PrintText(surface, row.y, 417, record.bestDate);
        HoursMinutesSeconds practice = SplitSeconds(record.practiceSeconds);
        std::snprintf(text, sizeof text, "%4d時間%2d分%2d秒", practice.hours, practice.minutes, practice.seconds);
        screen_.PrintText(surface, row.y, 481, text);
        std::snprintf(text, sizeof text, "%4ld", static_cast<long>(record.practiceCount));
        screen_.PrintText(surface, row.y, 609, text);
    }
}

} // namespace zekutext
