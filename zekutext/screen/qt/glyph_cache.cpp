/*
 * Renders single Shift-JIS glyphs into opaque image boxes and keeps them for later draws. Box gets
 * a scaled font from Resolve, packs that font's index, the glyph bytes and both colours into a
 * key, and paints only when no box has this key. Because keys hold positions in the font list,
 * emptying that list has to empty the boxes too.
 */
#include "glyph_cache.h"

#include "sjis_text.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace zekutext {
namespace {

constexpr char kFallbackFace[] = "IPAGothic";
constexpr std::size_t kMaxFonts = 16;

// A face name may come as UTF-8 or as Shift-JIS bytes.
QString FaceName(const std::string& face)
{
    const QString utf8 = QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
    return utf8.contains(QChar::ReplacementCharacter) ? FromSjis(face) : utf8;
}

QRgb ToQRgb(Rgb colour) { return 0xFF000000u | colour; }

// The glyph bytes with their count, so that no two glyphs share a key.
std::uint32_t GlyphKey(std::string_view sjis)
{
    std::uint32_t key = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(sjis.size(), 2); ++i)
        key = key << 8 | static_cast<unsigned char>(sjis[i]);
    // The count sits above the two bytes: "a" gives 0x010061 and the bytes 82 A0 give 0x0282A0,
    // which leaves the top byte free for the font index.
    return key | static_cast<std::uint32_t>(std::min<std::size_t>(sjis.size(), 2)) << 16;
}

} // namespace

QString GlyphCache::ResolveFace(const std::string& face)
{
    const QString wanted = FaceName(face);
    return QFontDatabase::hasFamily(wanted) ? wanted : QString::fromLatin1(kFallbackFace);
}

const GlyphCache::ResolvedFont& GlyphCache::Resolve(const FontSpec& record)
{
    for (const ResolvedFont& f : fonts_)
        if (f.record == record) return f;
    // The next font takes index 0 again, so a box kept from before could be returned for the wrong
    // font.
    if (fonts_.size() >= kMaxFonts) {
        fonts_.clear();
        boxes_.clear();
    }

    const int height = std::max(record.height, 1);
    const int width = record.width > 0 ? record.width : std::max(height / 2, 1);
    QFont font(ResolveFace(record.face));
    font.setPixelSize(height);
    font.setWeight(record.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::TypeWriter);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Stretch the face so that a half-width glyph advances exactly `width` pixels.
    const int advance = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
    // Stretch is a percentage, rounded down: an advance of 20 for a width of 24 gives 120.
    if (advance > 0 && advance != width) font.setStretch(std::clamp(width * 100 / advance, 1, 4000));

    // With the room reserved at once, adding a font does not move the earlier ones, and a returned
    // reference lasts until the list is cleared.
    fonts_.reserve(kMaxFonts);
    fonts_.push_back({record, font, QFontMetrics(font).ascent()});
    return fonts_.back();
}

const QImage& GlyphCache::Box(const FontSpec& record, std::string_view sjis, Rgb text, Rgb background)
{
    const ResolvedFont& font = Resolve(record);
    const auto index = static_cast<std::uint32_t>(&font - fonts_.data());
    const BoxKey key{index << 24 | GlyphKey(sjis), static_cast<std::uint64_t>(text) << 32 | background};
    if (auto it = boxes_.find(key); it != boxes_.end()) return it->second;
    // This ends the life of all boxes returned so far, so a caller must be done with one before it
    // asks for the next.
    if (boxes_.size() >= kMaxBoxes) boxes_.clear();

    const int g = font.record.width > 0 ? font.record.width : std::max(font.record.height / 2, 1);
    const int height = std::max(font.record.height, 1);
    QImage box(sjis.size() > 1 ? 2 * g : g, height, QImage::Format_RGB32);
    box.fill(ToQRgb(background));

    const QString glyph = SjisGlyphText(sjis);
    if (!glyph.isEmpty() && glyph[0].isPrint() && !glyph[0].isSpace()) {
        QPainter painter(&box);
        painter.setFont(font.font);
        painter.setPen(QColor::fromRgb(ToQRgb(text)));
        painter.drawText(0, font.ascent, glyph);
    }
    return boxes_[key] = std::move(box);
}

} // namespace zekutext
