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
    case Qt::Key_Tab: return {9};
    case Qt::Key_Delete: return {}; // a key without a character, though some systems give it one
    default: break;
    }

    std::vector<int> codes;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x7F)
            codes.push_back(u);
        else if (u >= kFirstHalfWidthKana && u <= kLastHalfWidthKana)
            codes.push_back(u - kFirstHalfWidthKana + kFirstKanaByte);
    }
    return codes;
}

} // namespace zekutext
