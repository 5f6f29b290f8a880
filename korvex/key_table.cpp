#include "key_table.h"

#include <string_view>

namespace korvex {
namespace {

struct NamedKey {
    std::string_view caption;
    int code;
};

constexpr NamedKey kNamedKeys[] = {
    {"Esc", kVkEscape},   {"Tab", kVkTab},      {"Lock", kVkLock}, {"Shift", kVkShift},
    {"Ctrl", kVkControl}, {"Enter", kVkReturn}, {"BS", kVkBack},
};

constexpr std::string_view kDigitShifted = "~!\"#$%&'()"; // indexed by digit 0..9

struct PunctuationKey {
    char caption;
    int code;
    char shifted;
};

constexpr PunctuationKey kPunctuationKeys[] = {
    {'_', kVkRo, '_'},          {'^', kVkCaret, '~'},  {']', kVkCloseBracket, '}'}, {'\\', kVkYen, '|'},
    {'[', kVkOpenBracket, '{'}, {'@', kVkAt, '`'},     {';', kVkSemicolon, '+'},    {':', kVkColon, '*'},
    {'/', kVkSlash, '?'},       {'.', kVkPeriod, '>'}, {'-', kVkMinus, '='},        {',', kVkComma, '<'},
};

struct FingerKeys {
    char home;
    std::string_view plainChars;
};

constexpr FingerKeys kFingers[] = {
    {'a', "1qaz"},     {'s', "2wsx"}, {'d', "3edc"}, {'f', "45rtfgvb"},
    {'j', "67yuhjnm"}, {'k', "8ik,"}, {'l', "9ol."}, {';', "0p;/"},
};

void AddShiftCaptionKey(TKeyTable& table, int code)
{
    if (table.shiftCaptionCount >= kShiftCaptionCapacity) return;
    table.shiftCaptionKeys[static_cast<std::size_t>(table.shiftCaptionCount++)] = code;
}

void SetEntry(TKeyTable& table, int code, Component& panel, char plain, char shifted)
{
    TKeyEntry& entry = table[static_cast<std::size_t>(code)];
    entry.panel = &panel;
    entry.plainChar = plain;
    entry.shiftChar = shifted;
}

void ReadPanel(TKeyTable& table, Component& panel)
{
    const std::string& caption = panel.caption();
    if (caption.size() != 1) {
        for (const NamedKey& named : kNamedKeys)
            if (caption == named.caption) SetEntry(table, named.code, panel, '\0', '\0');
        return;
    }
    const char c = caption[0];
    if (c >= '0' && c <= '9') {
        SetEntry(table, c, panel, c, kDigitShifted[static_cast<std::size_t>(c - '0')]);
        AddShiftCaptionKey(table, c);
    } else if (c >= 'A' && c <= 'Z') {
        SetEntry(table, c, panel, static_cast<char>(c - 'A' + 'a'), c);
    } else if (c == ' ') {
        SetEntry(table, kVkSpace, panel, ' ', ' ');
    } else {
        for (const PunctuationKey& key : kPunctuationKeys) {
            if (key.caption != c) continue;
            SetEntry(table, key.code, panel, c, key.shifted);
            AddShiftCaptionKey(table, key.code);
            return;
        }
    }
}

char HomeOf(char plain)
{
    for (const FingerKeys& finger : kFingers)
        if (finger.plainChars.find(plain) != std::string_view::npos) return finger.home;
    return kNoFinger;
}

} // namespace

void ResetKeyTable(TKeyTable& table)
{
    table.entries.fill(TKeyEntry{});
    table.shiftCaptionCount = 0;
}

void ReadKeyPanels(TKeyTable& table, Form& form)
{
    for (Component& component : form.components())
        if (component.cls == ComponentClass::Panel) ReadPanel(table, component);
    for (TKeyEntry& entry : table.entries) entry.home = entry.plainChar == '\0' ? kNoFinger : HomeOf(entry.plainChar);
}

void BuildKeyTable(TKeyTable& table, Form& form)
{
    ResetKeyTable(table);
    ReadKeyPanels(table, form);
}

int FingerIndex(char home)
{
    for (int i = 0; i < static_cast<int>(std::size(kFingers)); ++i)
        if (kFingers[i].home == home) return i;
    return -1;
}

void ShowShiftCaptions(const TKeyTable& table, bool shifted)
{
    for (int i = 0; i < table.shiftCaptionCount; ++i) {
        const TKeyEntry& entry = table[static_cast<std::size_t>(table.shiftCaptionKeys[static_cast<std::size_t>(i)])];
        if (!entry.panel) continue;
        if (!shifted)
            entry.panel->SetCaption(std::string(1, entry.plainChar));
        else if (entry.shiftChar == '&')
            entry.panel->SetCaption("＆");
        else
            entry.panel->SetCaption(std::string(1, entry.shiftChar));
    }
}

int KeyForChar(char c)
{
    switch (c) {
    case ' ': return kVkSpace;
    case ',': return kVkComma;
    case '-': return kVkMinus;
    case '.': return kVkPeriod;
    case '/': return kVkSlash;
    case ':': return kVkColon;
    case ';': return kVkSemicolon;
    case '@': return kVkAt;
    case '[': return kVkOpenBracket;
    case '\\': return kVkYen;
    case ']': return kVkCloseBracket;
    case '^': return kVkCaret;
    case '_': return kVkRo;
    default: return static_cast<unsigned char>(c);
    }
}

} // namespace korvex
