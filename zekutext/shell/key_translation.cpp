#include "key_translation.h"

#include <algorithm>
#include <array>

namespace zekutext {
namespace {

struct Accelerator {
    int key;
    Qt::KeyboardModifiers modifiers;
};

// Keys bound to the document and edit commands, which leave the screens alone.
const std::array<Accelerator, 13> kAccelerators{{
    {Qt::Key_N, Qt::ControlModifier},
    {Qt::Key_O, Qt::ControlModifier},
    {Qt::Key_S, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier},
    {Qt::Key_X, Qt::ControlModifier},
    {Qt::Key_C, Qt::ControlModifier},
    {Qt::Key_V, Qt::ControlModifier},
    {Qt::Key_Backspace, Qt::AltModifier},
    {Qt::Key_Delete, Qt::ShiftModifier},
    {Qt::Key_Insert, Qt::ControlModifier},
    {Qt::Key_Insert, Qt::ShiftModifier},
    {Qt::Key_F6, Qt::NoModifier},
    {Qt::Key_F6, Qt::ShiftModifier},
}};

constexpr char16_t kFirstHalfWidthKana = 0xFF61; // ｡
constexpr char16_t kLastHalfWidthKana = 0xFF9F;  // ﾟ
constexpr int kFirstKanaByte = 0xA1;

// A keyboard in kana mode gives the full-width forms (X11 and Wayland turn the kana key symbols
// into them), where Windows gives the half-width byte: the full-width form of each byte from 0xA1.
constexpr std::array<char16_t, 63> kFullWidthKana{
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, // 。「」、・ヲァィ
    0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, // ゥェォャュョッー
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, // アイウエオカキク
    0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, // ケコサシスセソタ
    0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, // チツテトナニヌネ
    0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, // ノハヒフヘホマミ
    0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9, 0x30EA, // ムメモヤユヨラリ
    0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,         // ルレロワン゛゜
};

// The single-byte code of a character typed on a key, or -1 for a character no key of the
// practice gives.
int ByteOfCharacter(char16_t u)
{
    if (u < 0x7F) return u;
    if (u >= kFirstHalfWidthKana && u <= kLastHalfWidthKana) return u - kFirstHalfWidthKana + kFirstKanaByte;
    const auto* fullWidth = std::find(kFullWidthKana.begin(), kFullWidthKana.end(), u);
    if (fullWidth != kFullWidthKana.end()) return static_cast<int>(fullWidth - kFullWidthKana.begin()) + kFirstKanaByte;
    return -1;
}

} // namespace

std::vector<int> CharCodesForKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held & Qt::AltModifier) return {};
    if (std::any_of(kAccelerators.begin(), kAccelerators.end(),
                    [&](const Accelerator& a) { return a.key == key && a.modifiers == held; }))
        return {};

    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return {13};
    case Qt::Key_Backspace: return {8};
    case Qt::Key_Escape: return {27};
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return {9}; // Shift+Tab arrives as a key of its own
    case Qt::Key_Delete: return {};   // a key without a character, though some systems give it one
    default: break;
    }

    std::vector<int> codes;
    for (const QChar c : text)
        if (const int code = ByteOfCharacter(c.unicode()); code >= 0) codes.push_back(code);
    return codes;
}

} // namespace zekutext
