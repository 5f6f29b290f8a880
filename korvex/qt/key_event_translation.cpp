/*
 * Turns Qt key events into the virtual-key codes and modifier states that a form's key handlers
 * receive. TranslateKeyEvent goes by the event's native scan code and falls back on
 * JisKeyFromQtKey when that is zero. The fallback computes letters, digits and function keys from
 * their Qt codes and searches two constant tables for the others. Nothing is remembered between
 * calls.
 */
#include "key_event_translation.h"

#include "virtual_keys.h"

#include "platform/virtual_key_codes.h"

#include <QKeyEvent>

namespace korvex {
namespace {

struct QtKeyEntry {
    int qtKey;
    JisKey key;
};

// Characters of the JIS layout and the keys that carry them.
constexpr QtKeyEntry kCharacterKeys[] = {
    {Qt::Key_Exclam, {'1', true}},
    {Qt::Key_QuoteDbl, {'2', true}},
    {Qt::Key_NumberSign, {'3', true}},
    {Qt::Key_Dollar, {'4', true}},
    {Qt::Key_Percent, {'5', true}},
    {Qt::Key_Ampersand, {'6', true}},
    {Qt::Key_Apostrophe, {'7', true}},
    {Qt::Key_ParenLeft, {'8', true}},
    {Qt::Key_ParenRight, {'9', true}},
    {Qt::Key_Minus, {kVkMinus, false}},
    {Qt::Key_Equal, {kVkMinus, true}},
    {Qt::Key_AsciiCircum, {kVkCaret, false}},
    {Qt::Key_AsciiTilde, {kVkCaret, true}},
    {Qt::Key_Backslash, {kVkYen, false}},
    {Qt::Key_yen, {kVkYen, false}},
    {Qt::Key_Bar, {kVkYen, true}},
    {Qt::Key_At, {kVkAt, false}},
    {Qt::Key_QuoteLeft, {kVkAt, true}},
    {Qt::Key_BracketLeft, {kVkOpenBracket, false}},
    {Qt::Key_BraceLeft, {kVkOpenBracket, true}},
    {Qt::Key_Semicolon, {kVkSemicolon, false}},
    {Qt::Key_Plus, {kVkSemicolon, true}},
    {Qt::Key_Colon, {kVkColon, false}},
    {Qt::Key_Asterisk, {kVkColon, true}},
    {Qt::Key_BracketRight, {kVkCloseBracket, false}},
    {Qt::Key_BraceRight, {kVkCloseBracket, true}},
    {Qt::Key_Comma, {kVkComma, false}},
    {Qt::Key_Less, {kVkComma, true}},
    {Qt::Key_Period, {kVkPeriod, false}},
    {Qt::Key_Greater, {kVkPeriod, true}},
    {Qt::Key_Slash, {kVkSlash, false}},
    {Qt::Key_Question, {kVkSlash, true}},
    {Qt::Key_Underscore, {kVkRo, true}},
    {Qt::Key_Space, {kVkSpace, false}},
};

// Several Qt codes may share one key here, as Return and Enter do, so the table cannot be read
// backwards. Backtab is the one shifted entry, because Qt reports Shift+Tab under that code of its
// own.
constexpr QtKeyEntry kNamedKeys[] = {
    {Qt::Key_Escape, {kVkEscape, false}},
    {Qt::Key_Tab, {kVkTab, false}},
    {Qt::Key_Backtab, {kVkTab, true}},
    {Qt::Key_Backspace, {kVkBack, false}},
    {Qt::Key_Return, {kVkReturn, false}},
    {Qt::Key_Enter, {kVkReturn, false}},
    {Qt::Key_Insert, {kVkInsert, false}},
    {Qt::Key_Delete, {kVkDelete, false}},
    {Qt::Key_Pause, {kVkPause, false}},
    {Qt::Key_Print, {kVkPrint, false}},
    {Qt::Key_Home, {kVkHome, false}},
    {Qt::Key_End, {kVkEnd, false}},
    {Qt::Key_Left, {kVkLeft, false}},
    {Qt::Key_Up, {kVkUp, false}},
    {Qt::Key_Right, {kVkRight, false}},
    {Qt::Key_Down, {kVkDown, false}},
    {Qt::Key_PageUp, {kVkPageUp, false}},
    {Qt::Key_PageDown, {kVkPageDown, false}},
    {Qt::Key_Shift, {kVkShift, false}},
    {Qt::Key_Control, {kVkControl, false}},
    {Qt::Key_Alt, {kVkAlt, false}},
    {Qt::Key_Meta, {kVkLeftWindows, false}},
    {Qt::Key_Menu, {kVkMenu, false}},
    {Qt::Key_CapsLock, {kVkLock, false}},
    {Qt::Key_Eisu_toggle, {kVkLock, false}},
    {Qt::Key_NumLock, {kVkNumLock, false}},
    {Qt::Key_ScrollLock, {kVkScrollLock, false}},
    {Qt::Key_Zenkaku_Hankaku, {kVkZenkaku, false}},
    {Qt::Key_Hiragana_Katakana, {kVkKana, false}},
    {Qt::Key_Henkan, {kVkConvert, false}},
    {Qt::Key_Muhenkan, {kVkNonConvert, false}},
};

// Windows virtual-key codes end at F24 while Qt's function keys go further; higher ones must not
// run on into unrelated codes.
constexpr int kFunctionKeyCount = 24;

} // namespace

JisKey JisKeyFromQtKey(int qtKey)
{
    // Qt gives "a" and "A" the same code, so the result is unshifted and Shift has to come from
    // the event's modifiers.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return {static_cast<std::uint16_t>(qtKey), false}; // Qt uses the upper-case ASCII codes
    // Both runs of codes are contiguous, so the offset carries over: Key_F5 is four past Key_F1
    // and becomes kVkF1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeyCount)
        return {static_cast<std::uint16_t>(kVkF1 + (qtKey - Qt::Key_F1)), false};
    // No Qt code stands in both tables, so the order of the two searches does not matter.
    for (const QtKeyEntry& entry : kCharacterKeys)
        if (entry.qtKey == qtKey) return entry.key;
    for (const QtKeyEntry& entry : kNamedKeys)
        if (entry.qtKey == qtKey) return entry.key;
    // Code 0 means no key; KeyRouter then swallows the event without calling the form.
    return {};
}

KeyStroke TranslateKeyEvent(const QKeyEvent& event)
{
    KeyStroke stroke;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    stroke.shift.shift = modifiers.testFlag(Qt::ShiftModifier);
    stroke.shift.ctrl = modifiers.testFlag(Qt::ControlModifier);
    stroke.shift.alt = modifiers.testFlag(Qt::AltModifier);

    // The scan code names the physical key whatever the desktop's layout, and the modifiers
    // already tell whether Shift is held, so the result is not adjusted or looked up again by Qt
    // code.
    if (event.nativeScanCode() != 0) {
        stroke.code = VirtualKeyFromXKeycode(event.nativeScanCode());
        return stroke;
    }
    const JisKey key = JisKeyFromQtKey(event.key());
    stroke.code = key.code;
    // Shift is added but never taken away: Key_Exclam sent without modifiers becomes the key '1'
    // with Shift.
    if (key.shifted) stroke.shift.shift = true;
    return stroke;
}

} // namespace korvex
