/*
 * Remembers one pixel value for each image row, with 0 for unknown, and starts over when the
 * image's memory, shape, format or ratio differs from the last one aimed at.
 */
#include "known_rows.h"

#include <algorithm>

namespace zekutext {

void KnownRows::Aim(const QImage& pixels, qreal devicePixelRatio)
{
    if (pixels.constBits() == bits_ && pixels.size() == size_ && pixels.bytesPerLine() == stride_ &&
        pixels.format() == format_ && devicePixelRatio == ratio_)
        return;
    bits_ = pixels.constBits();
    size_ = pixels.size();
    stride_ = pixels.bytesPerLine();
    format_ = pixels.format();
    ratio_ = devicePixelRatio;
    rows_.assign(static_cast<std::size_t>(std::max(pixels.height(), 0)), 0);
}

void KnownRows::Forget() { std::fill(rows_.begin(), rows_.end(), 0); }

void KnownRows::Set(int top, int bottom, std::uint32_t pixel)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, Height() - 1);
    if (bottom >= top) std::fill(rows_.begin() + top, rows_.begin() + bottom + 1, pixel);
}

void KnownRows::Move(int top, int bottom, int dy)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, Height() - 1);
    if (bottom < top || dy == 0) return;
    // The old values are copied first because source and target rows can overlap: moving rows 2 to
    // 5 by 1 would otherwise overwrite row 3 before row 4 had taken its value.
    const std::vector<std::uint32_t> moved(rows_.begin() + top, rows_.begin() + bottom + 1);
    Set(top, bottom, 0);
    for (int row = top; row <= bottom; ++row) {
        const int to = row + dy;
        if (to >= 0 && to < Height()) rows_[Index(to)] = moved[Index(row - top)];
    }
}

} // namespace zekutext
