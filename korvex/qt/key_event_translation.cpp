#include "key_event_translation.h"

#include "virtual_keys.h"

#include <QKeyEvent>

namespace korvex {
namespace {

struct QtKeyEntry {
    int qtKey;
    JisKey key;
};

// Characters of the JIS layout and the keys that carry them.
constexpr QtKeyEntry kCharacterKeys[] = {
    {Qt::Key_Exclam, {'1', true}},        {Qt::Key_QuoteDbl, {'2', true}},   {Qt::Key_NumberSign, {'3', true}},
    {Qt::Key_Dollar, {'4', true}},        {Qt::Key_Percent, {'5', true}},    {Qt::Key_Ampersand, {'6', true}},
    {Qt::Key_Apostrophe, {'7', true}},    {Qt::Key_ParenLeft, {'8', true}},  {Qt::Key_ParenRight, {'9', true}},
    {Qt::Key_Minus, {189, false}},        {Qt::Key_Equal, {189, true}},      {Qt::Key_AsciiCircum, {222, false}},
    {Qt::Key_AsciiTilde, {222, true}},    {Qt::Key_Backslash, {220, false}}, {Qt::Key_yen, {220, false}},
    {Qt::Key_Bar, {220, true}},           {Qt::Key_At, {192, false}},        {Qt::Key_QuoteLeft, {192, true}},
    {Qt::Key_BracketLeft, {219, false}},  {Qt::Key_BraceLeft, {219, true}},  {Qt::Key_Semicolon, {187, false}},
    {Qt::Key_Plus, {187, true}},          {Qt::Key_Colon, {186, false}},     {Qt::Key_Asterisk, {186, true}},
    {Qt::Key_BracketRight, {221, false}}, {Qt::Key_BraceRight, {221, true}}, {Qt::Key_Comma, {188, false}},
    {Qt::Key_Less, {188, true}},          {Qt::Key_Period, {190, false}},    {Qt::Key_Greater, {190, true}},
    {Qt::Key_Slash, {191, false}},        {Qt::Key_Question, {191, true}},   {Qt::Key_Underscore, {226, true}},
    {Qt::Key_Space, {32, false}},
};

constexpr QtKeyEntry kNamedKeys[] = {
    {Qt::Key_Escape, {27, false}},
    {Qt::Key_Tab, {9, false}},
    {Qt::Key_Backtab, {9, true}},
    {Qt::Key_Backspace, {8, false}},
    {Qt::Key_Return, {13, false}},
    {Qt::Key_Enter, {13, false}},
    {Qt::Key_Insert, {45, false}},
    {Qt::Key_Delete, {46, false}},
    {Qt::Key_Pause, {19, false}},
    {Qt::Key_Print, {44, false}},
    {Qt::Key_Home, {36, false}},
    {Qt::Key_End, {35, false}},
    {Qt::Key_Left, {37, false}},
    {Qt::Key_Up, {38, false}},
    {Qt::Key_Right, {39, false}},
    {Qt::Key_Down, {40, false}},
    {Qt::Key_PageUp, {33, false}},
    {Qt::Key_PageDown, {34, false}},
    {Qt::Key_Shift, {16, false}},
    {Qt::Key_Control, {17, false}},
    {Qt::Key_Alt, {18, false}},
    {Qt::Key_Meta, {91, false}},
    {Qt::Key_Menu, {93, false}},
    {Qt::Key_CapsLock, {240, false}},
    {Qt::Key_Eisu_toggle, {240, false}},
    {Qt::Key_NumLock, {144, false}},
    {Qt::Key_ScrollLock, {145, false}},
    {Qt::Key_Zenkaku_Hankaku, {243, false}},
    {Qt::Key_Hiragana_Katakana, {242, false}},
    {Qt::Key_Henkan, {28, false}},
    {Qt::Key_Muhenkan, {29, false}},
};

constexpr int kFunctionKeyCount = 24;
constexpr std::uint16_t kVirtualKeyF1 = 112;

} // namespace

JisKey JisKeyFromQtKey(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return {static_cast<std::uint16_t>(qtKey), false}; // Qt uses the upper-case ASCII codes
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeyCount)
        return {static_cast<std::uint16_t>(kVirtualKeyF1 + (qtKey - Qt::Key_F1)), false};
    for (const QtKeyEntry& entry : kCharacterKeys)
        if (entry.qtKey == qtKey) return entry.key;
    for (const QtKeyEntry& entry : kNamedKeys)
        if (entry.qtKey == qtKey) return entry.key;
    return {};
}

KeyStroke TranslateKeyEvent(const QKeyEvent& event)
{
    KeyStroke stroke;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    stroke.shift.shift = modifiers.testFlag(Qt::ShiftModifier);
    stroke.shift.ctrl = modifiers.testFlag(Qt::ControlModifier);
    stroke.shift.alt = modifiers.testFlag(Qt::AltModifier);

    if (event.nativeScanCode() != 0) {
        stroke.code = VirtualKeyFromXKeycode(event.nativeScanCode());
        return stroke;
    }
    const JisKey key = JisKeyFromQtKey(event.key());
    stroke.code = key.code;
    if (key.shifted) stroke.shift.shift = true;
    return stroke;
}

} // namespace korvex
