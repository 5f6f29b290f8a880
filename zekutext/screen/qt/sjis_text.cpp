/*
 * Turns Shift-JIS bytes into Qt strings by way of UTF-8, through one shared converter.
 */
#include "sjis_text.h"

#include "common/cp932.h"

#include <string>

namespace zekutext {
namespace {

using Result = trainers::Cp932Converter::Result;

// One converter for the whole program: opening one costs far more than a conversion.
trainers::Cp932Converter& Decoder()
{
    static trainers::Cp932Converter decoder(trainers::Cp932Direction::ToUtf8);
    return decoder;
}

} // namespace

QString FromSjis(std::string_view sjis)
{
    QString out;
    out.reserve(static_cast<qsizetype>(sjis.size()));
    std::string utf8;
    while (Decoder().Append(sjis, utf8) != Result::Done) {
        // Guards the remove_prefix below, which is undefined on an empty view.
        if (sjis.empty()) break;
        out += QString::fromUtf8(utf8);
        utf8.clear();
        out += QChar::ReplacementCharacter;
        // Dropping a single byte lets the one after it be tried afresh as the start of a
        // character.
        sjis.remove_prefix(1);
    }
    return out + QString::fromUtf8(utf8);
}

QString SjisGlyphText(std::string_view sjis)
{
    std::string utf8;
    if (sjis.empty() || Decoder().Append(sjis, utf8) != Result::Done) return {};
    const QString glyph = QString::fromUtf8(utf8);
    // QString counts UTF-16 units, so two letters such as "ab" give size 2 and an empty result.
    return glyph.size() == 1 ? glyph : QString();
}

} // namespace zekutext
