#include "key_table.h"
#include "main_form.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

class KeyTableTest : public ::testing::Test {
protected:
    KeyTableTest()
    {
        DefineMainForm(form);
        BuildKeyTable(table, form);
    }
    Form form{"Korvelle"};
    TKeyTable table;
};

struct EntryCase {
    int code;
    const char* panel;
    char plain, shifted, home;
};

TEST_F(KeyTableTest, EntriesComeFromThePanelCaptions)
{
    const EntryCase cases[] = {
        {65, "Panel26", 'a', 'A', 'a'},  {188, "Panel45", ',', '<', 'k'},  {226, "Panel48", '_', '_', ' '},
        {16, "ShiftRightPB", 0, 0, ' '}, {240, "LockPB", 0, 0, ' '},       {32, "pnSP", ' ', ' ', ' '},
        {49, "K1", '1', '!', 'a'},       {54, "Panel6", '6', '&', 'j'},    {48, "Panel10", '0', '~', ';'},
        {222, "Panel12", '^', '~', ' '}, {220, "Panel13", '\\', '|', ' '}, {192, "Panel24", '@', '`', ' '},
        {187, "Panel35", ';', '+', ';'}, {186, "Panel36", ':', '*', ' '},  {191, "Panel47", '/', '?', ';'},
        {53, "Panel5", '5', '%', 'f'},   {78, "Panel43", 'n', 'N', 'j'},   {13, "Panel57", 0, 0, ' '},
        {27, "Panel51", 0, 0, ' '},      {17, "CtrlPB", 0, 0, ' '},        {8, "Panel55", 0, 0, ' '},
        {9, "Panel52", 0, 0, ' '},       {190, "Panel46", '.', '>', 'l'},  {189, "Panel11", '-', '=', ' '},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.code);
        const TKeyEntry& entry = table[static_cast<std::size_t>(c.code)];
        ASSERT_EQ(entry.panel, form.Find(c.panel));
        EXPECT_EQ(entry.plainChar, c.plain);
        EXPECT_EQ(entry.shiftChar, c.shifted);
        EXPECT_EQ(entry.home, c.home);
    }
}

TEST_F(KeyTableTest, CodesWithoutAKeyStayBlank)
{
    for (int code : {97, 44, 0, 37, 112, 255}) {
        SCOPED_TRACE(code);
        const TKeyEntry& entry = table[static_cast<std::size_t>(code)];
        EXPECT_EQ(entry.panel, nullptr);
        EXPECT_EQ(entry.plainChar, ' ');
        EXPECT_EQ(entry.shiftChar, ' ');
        EXPECT_EQ(entry.home, ' ');
    }
    int keys = 0;
    for (const TKeyEntry& entry : table.entries) keys += entry.panel != nullptr;
    EXPECT_EQ(keys, 56); // 57 panels, two of them Shift
    EXPECT_EQ(table.shiftCaptionCount, 22);
}

TEST(KeyTableReading, OnlyPanelsWithKnownCaptionsTakePartAndTheLaterPanelWins)
{
    Form form("test");
    form.Add("Early", ComponentClass::Panel).InitCaption("Q");
    form.Add("NotAPanel", ComponentClass::Label).InitCaption("W");
    form.Add("Button", ComponentClass::Button).InitCaption("Esc");
    form.Add("Empty", ComponentClass::Panel);
    form.Add("Word", ComponentClass::Panel).InitCaption("Space");
    form.Add("LowerCase", ComponentClass::Panel).InitCaption("esc");
    form.Add("Unknown", ComponentClass::Panel).InitCaption("!");
    form.Add("Late", ComponentClass::Panel).InitCaption("Q");
    TKeyTable table;
    BuildKeyTable(table, form);
    EXPECT_EQ(table[81].panel, form.Find("Late"));
    EXPECT_EQ(table[87].panel, nullptr);
    EXPECT_EQ(table[27].panel, nullptr);
    int keys = 0;
    for (const TKeyEntry& entry : table.entries) keys += entry.panel != nullptr;
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(table.shiftCaptionCount, 0);
}

TEST_F(KeyTableTest, ShiftCaptionsFollowTheShiftState)
{
    ShowShiftCaptions(table, true);
    EXPECT_EQ(form.Get("Panel6").caption(), "＆");
    EXPECT_EQ(form.Get("Panel10").caption(), "~");
    EXPECT_EQ(form.Get("Panel13").caption(), "|");
    EXPECT_EQ(form.Get("Panel48").caption(), "_");
    EXPECT_EQ(form.Get("K1").caption(), "!");
    EXPECT_EQ(form.Get("Panel26").caption(), "A");
    ShowShiftCaptions(table, false);
    EXPECT_EQ(form.Get("Panel6").caption(), "6");
    EXPECT_EQ(form.Get("Panel10").caption(), "0");
    EXPECT_EQ(form.Get("Panel13").caption(), "\\");
    EXPECT_EQ(form.Get("Panel26").caption(), "A");
    EXPECT_EQ(form.Get("Panel14").caption(), "Q");
}

TEST(KeyForChar, MapsLessonCharactersToTheirKeys)
{
    const std::pair<char, int> cases[] = {
        {' ', 32},  {',', 188},  {'-', 189}, {'.', 190}, {'/', 191}, {':', 186}, {';', 187}, {'@', 192},
        {'[', 219}, {'\\', 220}, {']', 221}, {'^', 222}, {'_', 226}, {'Q', 81},  {'0', 48},  {'9', 57},
    };
    for (auto [c, code] : cases) EXPECT_EQ(KeyForChar(c), code) << c;
}

TEST(FingerIndex, NumbersTheFingersByTheirHomeKeys)
{
    EXPECT_EQ(FingerIndex('a'), 0);
    EXPECT_EQ(FingerIndex('f'), 3);
    EXPECT_EQ(FingerIndex('j'), 4);
    EXPECT_EQ(FingerIndex(';'), 7);
    EXPECT_EQ(FingerIndex(' '), -1);
}

} // namespace
} // namespace korvex
