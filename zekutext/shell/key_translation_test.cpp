/*
 * Pins down what CharCodesForKey gives for single key presses. A table covers ASCII, the control
 * keys, kana and the keys that must give nothing; a loop then walks through the whole half-width
 * kana range in both character forms. The last checks pass the resulting byte on to TranslateKey,
 * as a menu digit typed in kana mode needs both steps.
 */
#include "key_translation.h"

#include "practice/kana_keys.h"

#include <gtest/gtest.h>

namespace zekutext {
namespace {

struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    // What the system delivers as the key's text; it may be empty even for a key that has a code.
    QString text;
    // Codes in typing order; empty means the screens get nothing from the key.
    std::vector<int> codes;
};

TEST(KeyTranslationTest, KeysBecomeTheCharacterCodesOfTheScreens)
{
    // Named keys go before their text: Enter gives 13 even without text, and Delete gives nothing
    // in spite of its 0x7F. The keypad flag is ignored, while Alt silences a key whatever its
    // text.
    const KeyCase cases[] = {
        {"letter", Qt::Key_A, Qt::NoModifier, "a", {'a'}},
        {"capital", Qt::Key_A, Qt::ShiftModifier, "A", {'A'}},
        {"digit", Qt::Key_8, Qt::NoModifier, "8", {'8'}},
        {"space", Qt::Key_Space, Qt::NoModifier, " ", {' '}},
        {"punctuation", Qt::Key_Semicolon, Qt::NoModifier, ";", {';'}},
        {"keypad digit", Qt::Key_1, Qt::KeypadModifier, "1", {'1'}},
        {"enter", Qt::Key_Return, Qt::NoModifier, "\r", {13}},
        {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", {13}},
        {"enter without text", Qt::Key_Return, Qt::NoModifier, "", {13}},
        {"backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", {8}},
        {"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", {27}},
        {"tab", Qt::Key_Tab, Qt::NoModifier, "\t", {9}},
        {"shift tab", Qt::Key_Backtab, Qt::ShiftModifier, "", {9}},
        {"kana a", 0, Qt::NoModifier, QString(QChar(0xFF71)), {0xB1}},
        {"first kana mark", 0, Qt::NoModifier, QString(QChar(0xFF61)), {0xA1}},
        {"semi-voiced mark", 0, Qt::NoModifier, QString(QChar(0xFF9F)), {0xDF}},
        {"two characters of one key", 0, Qt::NoModifier, "ab", {'a', 'b'}},
        {"full-width kana without a half-width form", 0, Qt::NoModifier, QString(QChar(0x30F4)), {}}, // ヴ
        {"full-width letter", 0, Qt::NoModifier, QString(QChar(0xFF21)), {}},
        {"hiragana", 0, Qt::NoModifier, QString(QChar(0x3042)), {}},
        {"latin-1", 0, Qt::NoModifier, QString(QChar(0xE9)), {}},
        {"cursor key", Qt::Key_Left, Qt::NoModifier, "", {}},
        {"function key", Qt::Key_F2, Qt::NoModifier, "", {}},
        {"shift alone", Qt::Key_Shift, Qt::ShiftModifier, "", {}},
        {"delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", {}},
        {"copy accelerator", Qt::Key_C, Qt::ControlModifier, "\x03", {}},
        {"new accelerator", Qt::Key_N, Qt::ControlModifier, "\x0e", {}},
        {"undo by alt backspace", Qt::Key_Backspace, Qt::AltModifier, "\b", {}},
        {"paste by shift insert", Qt::Key_Insert, Qt::ShiftModifier, "", {}},
        {"alt letter", Qt::Key_F, Qt::AltModifier, "f", {}},
        {"ctrl letter without accelerator", Qt::Key_A, Qt::ControlModifier, "\x01", {1}},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(CharCodesForKey(c.key, c.modifiers, c.text), c.codes) << c.what;
}

// A keyboard in kana mode on X11 or Wayland types full-width katakana and kana punctuation; each
// stands for the half-width code that its compatibility form is (the two sound marks have combining
// marks as that form, so they are named).
TEST(KeyTranslationTest, KanaModeKeysGiveTheHalfWidthCodeOfTheirCharacter)
{
    for (int code = 0xA1; code <= 0xDF; ++code) {
        // For 0xB1 this is U+FF71, which normalizes to U+30A2; that is entry 16 of the full-width
        // table, and 0xA1 + 16 is 0xB1 again.
        const QChar halfWidth(0xFF61 + code - 0xA1);
        QString fullWidth = QString(halfWidth).normalized(QString::NormalizationForm_KC);
        if (code == 0xDE) fullWidth = QChar(0x309B); // ゛
        if (code == 0xDF) fullWidth = QChar(0x309C); // ゜
        // If both forms were the same character, the check of the full-width table would only
        // repeat the half-width one.
        ASSERT_NE(fullWidth, QString(halfWidth)) << code;
        EXPECT_EQ(CharCodesForKey(0, Qt::NoModifier, fullWidth), std::vector<int>{code}) << code;
        EXPECT_EQ(CharCodesForKey(0, Qt::NoModifier, QString(halfWidth)), std::vector<int>{code}) << code;
    }
    // The digit keys of the menu in kana mode: ヌ on 1, ユ on 8.
    EXPECT_EQ(TranslateKey(CharCodesForKey(Qt::Key_1, Qt::NoModifier, QString(QChar(0x30CC))).at(0)), '1');
    // U+30E6 is entry 52 of the table, so the byte is 0xD5, which TranslateKey must turn into the
    // digit. An empty result makes at(0) throw and fails the test.
    EXPECT_EQ(TranslateKey(CharCodesForKey(Qt::Key_8, Qt::NoModifier, QString(QChar(0x30E6))).at(0)), '8');
}

} // namespace
} // namespace zekutext
