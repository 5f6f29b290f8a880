// Shift-JIS text of any bytes drawn at any place, in any colours and zoom modes, on client areas of
// any size, through every text and shape operation of the character screen onto a raster. Every
// operation must leave the surface clean, and erasing a text must remove every pixel printing it drew.
#include "screen/testing/raster_surface.h"
#include "screen/testing/recording_surface.h"
#include "screen/text_screen.h"

#include "fuzz_check.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

using namespace zekutext;

namespace {

constexpr int kMaxOperations = 32;
constexpr Rgb kPalette[] = {ColorBlack, ColorWhite, ColorBlue,   ColorRed,    ColorNavy,
                            ColorGreen, ColorTeal,  ColorMaroon, ColorPurple, ColorBrown};
constexpr Rgb kProbeInk = MakeRgb(1, 2, 3); // no palette colour: only the print-and-erase probe draws it

// The fuzz input read front to back; zeros once it is used up.
class InputBytes {
public:
    InputBytes(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}

    bool Empty() const { return left_ == 0; }
    std::uint8_t Byte()
    {
        if (left_ == 0) return 0;
        --left_;
        return *data_++;
    }
    int Word()
    {
        const int low = Byte();
        return low | Byte() << 8;
    }
    // lo to hi, both included.
    int Between(int lo, int hi) { return lo + Word() % (hi - lo + 1); }
    bool Flag() { return Byte() & 1; }
    Rgb Colour() { return kPalette[Byte() % std::size(kPalette)]; }
    // Dot coordinates, mostly on the screen, sometimes far off it.
    int Dot() { return Flag() ? Between(-40, 680) : Between(-10000, 10000); }
    double Scale() { return 0.25 + Byte() / 64.0; }

    // Up to 300 bytes, zero-terminated in a buffer of exactly its size so that any read past the end
    // is caught (a zero byte of the input ends the text earlier).
    std::unique_ptr<char[]> Text()
    {
        const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(Word() % 301), left_);
        auto text = std::make_unique<char[]>(length + 1);
        if (length > 0) std::memcpy(text.get(), data_, length);
        text[length] = '\0';
        data_ += length;
        left_ -= length;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t left_;
};

const char* const kHeadingFormats[] = {"%s", "●● %s ●●", "練習 %s"};

// Prints a text in an ink of its own and erases it again: no pixel of that ink may stay.
void PrintAndErase(const TextScreen& screen, testing::RecordingSurface& surface, testing::RasterSurface& raster, int y,
                   int x, const char* text)
{
    TextScreen::SetColors(surface, kProbeInk, ColorWhite);
    screen.PrintText(surface, y, x, text);
    screen.EraseText(surface, y, x, text);
    TextScreen::SetColors(surface, ColorBlack, ColorWhite);
    FUZZ_CHECK(raster.BoundsOf(kProbeInk) == PixelRect{}, "erasing a text removes every glyph that printing it drew");
}

void RunOperation(InputBytes& in, TextScreen& screen, testing::RecordingSurface& s, testing::RasterSurface& raster)
{
    const int operation = in.Byte() % 17;
    switch (operation) {
    case 0:
    case 1: {
        // Arguments are read one by one, so that an input means the same to every compiler.
        const int y = in.Dot(), x = in.Dot();
        const auto text = in.Text();
        if (operation == 0)
            screen.PrintText(s, y, x, text.get());
        else
            screen.EraseText(s, y, x, text.get());
        break;
    }
    case 2: {
        const int y = in.Dot(), x = in.Dot();
        const double scale = in.Scale();
        screen.PrintScaled(s, y, x, in.Text().get(), scale);
        break;
    }
    case 3: {
        const int y = in.Dot();
        const auto text = in.Text();
        screen.PrintCentered(s, ScreenText{y, 0, text.get(), 0});
        break;
    }
    case 4: {
        const char* format = kHeadingFormats[in.Byte() % std::size(kHeadingFormats)];
        screen.PrintHeading(s, format, in.Text().get());
        break;
    }
    case 5: {
        const int y = in.Dot(), x = in.Dot();
        const unsigned char c = in.Byte();
        screen.PrintWideChar(s, y, x, c, in.Scale());
        break;
    }
    case 6: {
        const int y = in.Dot(), x = in.Dot();
        const Rgb colour = in.Colour();
        screen.PrintOnBar(s, y, x, in.Text().get(), colour);
        break;
    }
    case 7: {
        const int y = in.Dot(), x = in.Dot();
        const int offset = in.Between(-4, 20);
        const Rgb colour = in.Colour();
        screen.DrawUnderline(s, y, x, in.Text().get(), offset, colour);
        break;
    }
    case 8: {
        const int y = in.Dot(), x = in.Dot();
        screen.DrawCellFrame(s, y, x, in.Colour());
        break;
    }
    case 9: {
        const int y1 = in.Dot(), x1 = in.Dot(), y2 = in.Dot(), x2 = in.Dot();
        screen.FillBox(s, y1, x1, y2, x2, in.Colour());
        break;
    }
    case 10: screen.DrawRule(s, in.Dot()); break;
    case 11: {
        const int top = in.Dot();
        screen.ScrollUp(s, top, in.Between(-100, 400));
        break;
    }
    case 12: screen.ClearScreen(s); break;
    case 13: {
        // A list of three texts, printed, erased or centred as the screens do with theirs.
        std::unique_ptr<char[]> texts[3];
        ScreenText items[4] = {};
        for (int i = 0; i < 3; ++i) {
            const int y = in.Dot(), x = in.Dot();
            texts[i] = in.Text();
            items[i] = ScreenText{y, x, texts[i].get(), 0};
        }
        const int how = in.Byte() % 3;
        if (how == 0) screen.PrintItems(s, items);
        if (how == 1) screen.EraseItems(s, items);
        if (how == 2) screen.PrintCenteredItems(s, items);
        break;
    }
    case 14: {
        const Rgb text = in.Colour();
        TextScreen::SetColors(s, text, in.Colour());
        break;
    }
    case 15:
        screen.zoomRows = in.Flag();
        screen.zoomColumns = in.Flag();
        screen.boldText = in.Flag();
        break;
    case 16: {
        const int y = in.Dot(), x = in.Dot();
        PrintAndErase(screen, s, raster, y, x, in.Text().get());
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InputBytes in(data, size);
    TextScreen screen;
    // Tiny and empty client areas too: drawing must go on there. The largest stay small enough for a
    // quick raster, yet above the 642 x 402 pixels at which one dot is one pixel.
    const int width = in.Flag() ? in.Between(0, 4) : in.Between(0, 720);
    const int height = in.Flag() ? in.Between(0, 4) : in.Between(0, 460);
    screen.clientRect = {0, 0, width, height};
    screen.zoomRows = in.Flag();
    screen.zoomColumns = in.Flag();
    screen.boldText = in.Flag();

    testing::RasterSurface raster(width, height, ColorWhite);
    testing::RecordingSurface surface(&raster);
    for (int i = 0; i < kMaxOperations && !in.Empty(); ++i) {
        RunOperation(in, screen, surface, raster);
        FUZZ_CHECK(surface.Clean(), "every drawing object is deleted and the stock ones selected again");
        surface.ClearCalls();
    }
    return 0;
}
