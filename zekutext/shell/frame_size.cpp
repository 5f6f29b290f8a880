#include "frame_size.h"

#include <algorithm>

namespace zekutext {
namespace {

constexpr int kMargins = 2;        // one pixel on each side of the dots
constexpr int kDefaultUnits = 120; // 8:5 units of 8 x 5 pixels: 960 x 600, 12 x 24-pixel glyphs

} // namespace

QSize DefaultFrameSize(QSize available)
{
    const QSize bound = available * 9 / 10;
    const int units =
        std::max(1, std::min({kDefaultUnits, (bound.width() - kMargins) / 8, (bound.height() - kMargins) / 5}));
    return {8 * units + kMargins, 5 * units + kMargins};
}

} // namespace zekutext
