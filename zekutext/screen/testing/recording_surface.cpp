/*
 * Records drawing calls in `calls_`, each with a snapshot of the state it drew with, and keeps a
 * parallel set of drawing objects for an optional target surface. Callers see ids from the
 * recorder's own `ObjectTable`; `targetObjects_` translates them when a select or delete is passed
 * on. Colours and the pen position are tracked here as well, so glyph, fill and line records are
 * complete even without a target. Calls are recorded before they are forwarded, except creations,
 * where the target's object is made first.
 */
#include "recording_surface.h"

namespace zekutext::testing {

using Kind = SurfaceCall::Kind;

// The reference points into `calls_`, so it is valid only until the next `Record` or `ClearCalls`.
// Fields the caller does not fill keep their defaults.
SurfaceCall& RecordingSurface::Record(Kind kind)
{
    SurfaceCall& call = calls_.emplace_back();
    call.kind = kind;
    return call;
}

void RecordingSurface::SetTextColor(Rgb colour)
{
    textColour_ = colour;
    Record(Kind::SetTextColor).colour = colour;
    if (target_) target_->SetTextColor(colour);
}

void RecordingSurface::SetBackgroundColor(Rgb colour)
{
    backgroundColour_ = colour;
    Record(Kind::SetBackgroundColor).colour = colour;
    if (target_) target_->SetBackgroundColor(colour);
}

// Expects both objects to exist already: `own` comes from `objects_`, `targets` from the target.
// The new record is the last one, which is why the creators can fill in the rest through
// `calls_.back()`.
DrawingObject RecordingSurface::Created(Kind kind, DrawingObject own, DrawingObject targets)
{
    if (target_) targetObjects_[own.id] = targets;
    Record(kind).object = own;
    return own;
}

DrawingObject RecordingSurface::CreateFont(const FontSpec& fontSpec)
{
    // A failed attempt is still recorded, with a default object, and neither `objects_` nor the
    // target creates anything.
    if (failCreation) {
        Record(Kind::CreateFont).font = fontSpec;
        return {};
    }
    const DrawingObject own = objects_.CreateFont(fontSpec);
    Created(Kind::CreateFont, own, target_ ? target_->CreateFont(fontSpec) : DrawingObject{});
    calls_.back().font = fontSpec;
    return own;
}

DrawingObject RecordingSurface::CreateSolidBrush(Rgb colour)
{
    if (failCreation) {
        Record(Kind::CreateBrush).colour = colour;
        return {};
    }
    const DrawingObject own = objects_.CreateSolidBrush(colour);
    Created(Kind::CreateBrush, own, target_ ? target_->CreateSolidBrush(colour) : DrawingObject{});
    calls_.back().colour = colour;
    return own;
}

DrawingObject RecordingSurface::CreatePen(int width, Rgb colour)
{
    if (failCreation) {
        SurfaceCall& call = Record(Kind::CreatePen);
        call.colour = colour;
        call.penWidth = width;
        return {};
    }
    const DrawingObject own = objects_.CreatePen(width, colour);
    Created(Kind::CreatePen, own, target_ ? target_->CreatePen(width, colour) : DrawingObject{});
    calls_.back().colour = colour;
    calls_.back().penWidth = width;
    return own;
}

DrawingObject RecordingSurface::Select(DrawingObject object)
{
    Record(Kind::Select).object = object;
    const DrawingObject previous = objects_.Select(object);
    if (target_) {
        // The target's stock objects are learnt as they come back, so they can be selected again.
        const auto twin = targetObjects_.find(object.id);
        const DrawingObject targetPrevious = target_->Select(twin != targetObjects_.end() ? twin->second : object);
        // `try_emplace` leaves an existing pairing alone, so only an object not created here, such
        // as a stock pen, is learnt. After the first `Select(pen)`, the own stock pen id leads to
        // the target's stock pen, and selecting it later restores the right object there.
        if (previous) targetObjects_.try_emplace(previous.id, targetPrevious);
    }
    return previous;
}

void RecordingSurface::Delete(DrawingObject object)
{
    Record(Kind::Delete).object = object;
    objects_.Delete(object);
    if (target_) {
        // The pairing stays in the map after the delete, so deleting the same object twice reaches
        // the target twice. An object without a pairing is not passed on.
        const auto twin = targetObjects_.find(object.id);
        if (twin != targetObjects_.end()) target_->Delete(twin->second);
    }
}

void RecordingSurface::DrawGlyph(int x, int y, std::string_view sjis)
{
    SurfaceCall& call = Record(Kind::DrawGlyph);
    call.x = x;
    call.y = y;
    // The view is copied, because the record outlives the caller's buffer.
    call.bytes = std::string(sjis);
    call.font = objects_.Selected(DrawingObject::Kind::Font).font;
    call.textColour = textColour_;
    call.backgroundColour = backgroundColour_;
    if (target_) target_->DrawGlyph(x, y, sjis);
}

void RecordingSurface::FillRect(const PixelRect& rect)
{
    SurfaceCall& call = Record(Kind::FillRect);
    call.rect = rect;
    call.colour = objects_.Selected(DrawingObject::Kind::Brush).colour;
    if (target_) target_->FillRect(rect);
}

void RecordingSurface::MoveTo(int x, int y)
{
    SurfaceCall& call = Record(Kind::MoveTo);
    call.x = positionX_ = x;
    call.y = positionY_ = y;
    if (target_) target_->MoveTo(x, y);
}

void RecordingSurface::LineTo(int x, int y)
{
    SurfaceCall& call = Record(Kind::LineTo);
    const ObjectInfo& pen = objects_.Selected(DrawingObject::Kind::Pen);
    // The start point has to be read before the assignments below move the current position to the
    // end of the line.
    call.fromX = positionX_;
    call.fromY = positionY_;
    call.x = positionX_ = x;
    call.y = positionY_ = y;
    call.colour = pen.colour;
    call.penWidth = pen.penWidth;
    if (target_) target_->LineTo(x, y);
}

void RecordingSurface::ScrollPixels(const PixelRect& scroll, const PixelRect& clip, int dy)
{
    SurfaceCall& call = Record(Kind::ScrollPixels);
    call.rect = scroll;
    call.clip = clip;
    call.dy = dy;
    if (target_) target_->ScrollPixels(scroll, clip, dy);
}

// Returns copies, so the result stays usable after further recording or `ClearCalls`, unlike the
// reference from `calls()`.
std::vector<SurfaceCall> RecordingSurface::Of(Kind kind) const
{
    std::vector<SurfaceCall> found;
    for (const SurfaceCall& call : calls_)
        if (call.kind == kind) found.push_back(call);
    return found;
}

// Blanks count as glyphs too, so erased text shows up here as spaces.
std::string RecordingSurface::DrawnText() const
{
    std::string text;
    for (const SurfaceCall& call : calls_)
        if (call.kind == Kind::DrawGlyph) text += call.bytes;
    return text;
}

} // namespace zekutext::testing
