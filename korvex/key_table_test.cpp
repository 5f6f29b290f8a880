#include "key_table.h"
#include "keyboard_layout.h"
#include "main_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <string_view>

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
    const char* panel;
    int code;
    char plain, shifted, home;
    KeyRow row;
};

// A few keys of every row: their record in the layout and the entry the table makes of it.
TEST_F(KeyTableTest, EntriesComeFromTheKeyboardLayout)
{
    using enum KeyRow;
    const EntryCase cases[] = {
        {"Panel51", 27, 0, 0, ' ', Number},      {"K1", 49, '1', '!', 'a', Number},
        {"Panel5", 53, '5', '%', 'f', Number},   {"Panel6", 54, '6', '&', 'j', Number},
        {"Panel10", 48, '0', '~', ';', Number},  {"Panel11", 189, '-', '=', ' ', Number},
        {"Panel12", 222, '^', '~', ' ', Number}, {"Panel13", 220, '\\', '|', ' ', Number},
        {"Panel55", 8, 0, 0, ' ', Number},       {"Panel52", 9, 0, 0, ' ', Upper},
        {"Panel23", 80, 'p', 'P', ';', Upper},   {"Panel24", 192, '@', '`', ' ', Upper},
        {"Panel57", 13, 0, 0, ' ', Upper},       {"LockPB", 240, 0, 0, ' ', Home},
        {"Panel26", 65, 'a', 'A', 'a', Home},    {"Panel35", 187, ';', '+', ';', Home},
        {"Panel36", 186, ':', '*', ' ', Home},   {"ShiftLeftPB", 16, 0, 0, ' ', Lower},
        {"Panel43", 78, 'n', 'N', 'j', Lower},   {"Panel45", 188, ',', '<', 'k', Lower},
        {"Panel46", 190, '.', '>', 'l', Lower},  {"Panel47", 191, '/', '?', ';', Lower},
        {"Panel48", 226, '_', '_', ' ', Lower},  {"ShiftRightPB", 16, 0, 0, ' ', Lower},
        {"CtrlPB", 17, 0, 0, ' ', Bottom},       {"pnSP", 32, ' ', ' ', ' ', Bottom},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.panel);
        const KeyRecord* key = KeyRecordOfPanel(c.panel);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->code, c.code);
        EXPECT_EQ(key->row, c.row);
        const TKeyEntry& entry = table[static_cast<std::size_t>(c.code)];
        // Of the two Shift panels the later, the right one, stands for the code.
        ASSERT_EQ(entry.panel, form.Find(c.code == kVkShift ? "ShiftRightPB" : c.panel));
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

TEST(KeyTableReading, PanelsTakePartByTheirNamesAndTheLaterOfOneCodeWins)
{
    Form form("test");
    form.Add("Panel6", ComponentClass::Panel).InitCaption("＆"); // as shown while Shift is held
    form.Add("Panel15", ComponentClass::Label).InitCaption("W");
    form.Add("Panel51", ComponentClass::Button).InitCaption("Esc");
    form.Add("Stray", ComponentClass::Panel).InitCaption("Q");
    form.Add("ShiftRightPB", ComponentClass::Panel);
    form.Add("ShiftLeftPB", ComponentClass::Panel);
    TKeyTable table;
    BuildKeyTable(table, form);
    EXPECT_EQ(table['6'].panel, form.Find("Panel6"));
    EXPECT_EQ(table['6'].plainChar, '6');
    EXPECT_EQ(table['6'].shiftChar, '&');
    EXPECT_EQ(table['6'].home, 'j');
    EXPECT_EQ(table[kVkShift].panel, form.Find("ShiftLeftPB"));
    int keys = 0;
    for (const TKeyEntry& entry : table.entries) keys += entry.panel != nullptr;
    EXPECT_EQ(keys, 2); // not the label, the button or the stray panel
    ASSERT_EQ(table.shiftCaptionCount, 1);
    EXPECT_EQ(table.shiftCaptionKeys[0], '6');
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

// What the layout must hold whatever its numbers: each key of the picture once, one code per key but
// for the two Shift keys, each key in its row, and a caption that follows Shift exactly when the
// keycap is the character the key types.
TEST(KeyboardLayout, HoldsEveryKeyOnceInItsRow)
{
    const std::span<const KeyRecord> layout = KeyboardLayout();
    EXPECT_EQ(layout.size(), 57u);
    std::set<std::string_view> panels;
    std::multiset<int> codes;
    for (const KeyRecord& key : layout) {
        SCOPED_TRACE(std::string(key.panel));
        EXPECT_TRUE(panels.insert(key.panel).second);
        EXPECT_EQ(KeyRecordOfPanel(key.panel), &key);
        EXPECT_LT(key.code, kKeyCodeCount);
        codes.insert(key.code);
        EXPECT_EQ(key.rect.top, 96 + 28 * static_cast<int>(key.row));
        const bool typesItsCaption = key.caption.size() == 1 && key.caption[0] == key.plain;
        EXPECT_EQ(key.captionFollowsShift, typesItsCaption && key.plain != ' ');
        EXPECT_EQ(FingerIndex(key.home) < 0, key.home == kNoFinger);
        if (key.caption.size() == 1) {
            EXPECT_EQ(KeyForChar(key.caption[0]), key.code);
        }
        if (key.caption.size() == 1 && key.caption[0] >= 'A' && key.caption[0] <= 'Z') {
            EXPECT_EQ(key.plain, key.caption[0] - 'A' + 'a'); // letters show their capitals
            EXPECT_EQ(key.shifted, key.caption[0]);
        }
        if (key.plain == '\0') {
            EXPECT_EQ(key.home, kNoFinger);
        }
    }
    for (int code : codes) EXPECT_EQ(codes.count(code), code == kVkShift ? 2u : 1u) << code;
}

// The character keys of each row stand in columns 24 pixels apart, and one finger strikes a column
// from the number row down to the lower row; the tenth column and beyond belong to no finger.
TEST(KeyboardLayout, EachFingerStrikesItsColumn)
{
    constexpr std::string_view kColumnHomes = "asdffjjkl;";
    constexpr int kPitch = 24;
    const std::span<const KeyRecord> layout = KeyboardLayout();
    for (KeyRow row : {KeyRow::Number, KeyRow::Upper, KeyRow::Home, KeyRow::Lower}) {
        int first = 1 << 30;
        for (const KeyRecord& key : layout)
            if (key.row == row && key.plain != '\0') first = std::min(first, key.rect.left);
        int characterKeys = 0;
        for (const KeyRecord& key : layout) {
            if (key.row != row || key.plain == '\0') continue;
            SCOPED_TRACE(std::string(key.panel));
            ++characterKeys;
            ASSERT_EQ((key.rect.left - first) % kPitch, 0);
            const std::size_t column = static_cast<std::size_t>((key.rect.left - first) / kPitch);
            EXPECT_EQ(key.home, column < kColumnHomes.size() ? kColumnHomes[column] : kNoFinger);
        }
        EXPECT_GE(characterKeys, 11);
    }
}

// Every printable ASCII character is typed on one key, with Shift or without; only the tilde is on
// two, 0 and ^, as on every JIS keyboard.
TEST(KeyboardLayout, TypesEachPrintableCharacterOnOneKey)
{
    for (char c = ' '; c <= '~'; ++c) {
        int keys = 0;
        for (const KeyRecord& key : KeyboardLayout()) keys += key.plain == c || key.shifted == c;
        EXPECT_EQ(keys, c == '~' ? 2 : 1) << c;
    }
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
