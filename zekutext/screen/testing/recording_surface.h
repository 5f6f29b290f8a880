#pragma once

#include "screen/object_table.h"

#include <string>
#include <vector>

namespace zekutext::testing {

// One call made on a RecordingSurface, with the state in effect at that moment.
struct SurfaceCall {
    enum class Kind {
        SetTextColor,
        SetBackgroundColor,
        CreateFont,
        CreateBrush,
        CreatePen,
        Select,
        Delete,
        DrawGlyph,
        FillRect,
        MoveTo,
        LineTo,
        ScrollPixels
    };
    Kind kind = Kind::SetTextColor;
    DrawingObject object;     // Create*, Select, Delete
    Rgb colour = 0;           // Set*Color, CreateBrush, CreatePen; FillRect and LineTo: brush/pen colour
    int penWidth = 0;         // CreatePen; LineTo: width of the selected pen
    int x = 0, y = 0;         // DrawGlyph: top-left corner; MoveTo, LineTo: target point
    int fromX = 0, fromY = 0; // LineTo: the current position it starts at
    PixelRect rect, clip;     // FillRect: rect; ScrollPixels: scroll and clip
    int dy = 0;               // ScrollPixels
    std::string bytes;        // DrawGlyph: the Shift-JIS glyph
    FontSpec font;            // CreateFont; DrawGlyph: the selected font
    Rgb textColour = 0;       // DrawGlyph: colours in effect
    Rgb backgroundColour = 0;
};

// A drawing surface that records every call and tracks the drawing objects, so a test can check
// what was drawn, where and how, and that nothing was left selected or alive afterwards.
// It starts as a fresh context does: black text on white, the stock objects of ObjectTable selected.
// Given a target, it also passes every call on to it (for instance a RasterSurface, to check pixels
// and calls of the same drawing).
class RecordingSurface : public DrawingSurface {
public:
    explicit RecordingSurface(DrawingSurface* target = nullptr) : target_(target) {}

    void SetTextColor(Rgb colour) override;
    void SetBackgroundColor(Rgb colour) override;
    DrawingObject CreateFont(const FontSpec& fontSpec) override;
    DrawingObject CreateSolidBrush(Rgb colour) override;
    DrawingObject CreatePen(int width, Rgb colour) override;
    DrawingObject Select(DrawingObject object) override;
    void Delete(DrawingObject object) override;
    void DrawGlyph(int x, int y, std::string_view sjis) override;
    void FillRect(const PixelRect& rect) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void ScrollPixels(const PixelRect& scroll, const PixelRect& clip, int dy) override;

    const std::vector<SurfaceCall>& calls() const { return calls_; }
    // The recorded calls of one kind, in order.
    std::vector<SurfaceCall> Of(SurfaceCall::Kind kind) const;
    // The bytes of all glyphs drawn, in order.
    std::string DrawnText() const;
    // Forgets the calls; objects and colours stay as they are.
    void ClearCalls() { calls_.clear(); }

    Rgb textColour() const { return textColour_; }
    Rgb backgroundColour() const { return backgroundColour_; }
    const ObjectTable& objects() const { return objects_; }
    // True when every created object is deleted, the stock objects are selected and nothing was misused.
    bool Clean() const { return objects_.LiveCount() == 0 && objects_.StockSelected() && objects_.misuse.empty(); }

    // While set, creating a font, brush or pen fails (returns id 0), as a starved context would.
    bool failCreation = false;

private:
    DrawingObject Created(SurfaceCall::Kind kind, DrawingObject own, DrawingObject targets);
    SurfaceCall& Record(SurfaceCall::Kind kind);

    DrawingSurface* target_;
    ObjectTable objects_;
    std::map<int, DrawingObject> targetObjects_; // own id -> the target's object
    std::vector<SurfaceCall> calls_;
    Rgb textColour_ = 0x000000;
    Rgb backgroundColour_ = 0xFFFFFF;
    int positionX_ = 0, positionY_ = 0;
};

} // namespace zekutext::testing
