#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace zekutext {

// What is known, between events, of each pixel row of the pixels a view draws on: a row that a fill
// across the whole width wrote last holds that one pixel value, and a clear of the screen need not
// write it again. Anything else drawn in the row makes it unknown. The knowledge holds only for the
// same pixels: a view aims it at its pixels before each event and forgets it whenever they may have
// changed behind its back.
class KnownRows {
public:
    // Keeps what is known while the pixels are the same memory of the same shape; forgets it otherwise.
    void Aim(const QImage& pixels, qreal devicePixelRatio);
    void Forget();

    // The pixel value of the whole row, 0 (no opaque pixel) when it is not known.
    std::uint32_t Plain(int row) const { return row >= 0 && row < Height() ? rows_[Index(row)] : 0; }
    // Rows top..bottom (inclusive) hold `pixel` across the whole width, or (0) are unknown.
    void Set(int top, int bottom, std::uint32_t pixel);
    // What rows top..bottom knew moves dy rows down with their pixels; the rows left behind are unknown.
    void Move(int top, int bottom, int dy);
    int Height() const { return static_cast<int>(rows_.size()); }

private:
    static std::size_t Index(int row) { return static_cast<std::size_t>(row); }

    std::vector<std::uint32_t> rows_;
    const uchar* bits_ = nullptr;
    QSize size_;
    qsizetype stride_ = 0;
    QImage::Format format_ = QImage::Format_Invalid;
    qreal ratio_ = 0;
};

} // namespace zekutext
