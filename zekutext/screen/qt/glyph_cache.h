#pragma once

#include "screen/drawing_surface.h"

#include <QFont>
#include <QImage>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zekutext {

// Rendered glyph boxes, kept across surfaces: a screen is drawn from a few hundred distinct
// glyphs in a handful of colours, and rendering text through the font engine is the slow part.
class GlyphCache {
public:
    // The box of one Shift-JIS glyph in the font: g x 2g for a single byte, 2g x 2g for a
    // double-byte character, text colour on an opaque background.
    const QImage& Box(const FontSpec& record, std::string_view sjis, Rgb text, Rgb background);

    // The face that draws a font record: the named one when installed, else IPAGothic.
    static QString ResolveFace(const std::string& face);

private:
    struct ResolvedFont {
        FontSpec record;
        QFont font;
        int ascent = 0;
    };
    const ResolvedFont& Resolve(const FontSpec& record);

    struct BoxKey {
        std::uint32_t fontAndGlyph; // font index above, glyph bytes and their count below
        std::uint64_t colours;
        bool operator==(const BoxKey&) const = default;
    };
    struct BoxKeyHash {
        std::size_t operator()(const BoxKey& k) const noexcept
        {
            return std::hash<std::uint64_t>{}(k.colours * 0x9E3779B97F4A7C15ull ^ k.fontAndGlyph);
        }
    };

    static constexpr std::size_t kMaxBoxes = 4096;
    std::vector<ResolvedFont> fonts_;
    std::unordered_map<BoxKey, QImage, BoxKeyHash> boxes_;
};

} // namespace zekutext
