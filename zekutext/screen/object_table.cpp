/*
 * Keeps the book of drawing objects for a surface. Created objects get rising ids from 1, stock
 * objects have fixed negative ids, and 0 stays free to mean none. One map holds the objects and
 * another the selected id of each kind; Select and Delete check against both and note a misuse
 * instead of changing anything.
 */
#include "object_table.h"

namespace zekutext {

using Kind = DrawingObject::Kind;

namespace {

ObjectInfo FontInfo(const FontSpec& fontSpec)
{
    ObjectInfo info;
    info.kind = Kind::Font;
    info.font = fontSpec;
    return info;
}

ObjectInfo BrushInfo(Rgb colour)
{
    ObjectInfo info;
    info.kind = Kind::Brush;
    info.colour = colour;
    return info;
}

ObjectInfo PenInfo(int width, Rgb colour)
{
    ObjectInfo info;
    info.kind = Kind::Pen;
    info.colour = colour;
    info.penWidth = width;
    return info;
}

FontSpec StockFont()
{
    FontSpec font;
    font.height = 16;
    font.width = 8;
    return font;
}

} // namespace

ObjectTable::ObjectTable()
{
    objects_[kStockFontId] = FontInfo(StockFont());
    objects_[kStockBrushId] = BrushInfo(0xFFFFFF);
    objects_[kStockPenId] = PenInfo(1, 0x000000);
    // All three kinds have an entry from the start, so Select can return a previous object and
    // Selected finds one for each of them.
    selected_ = {{Kind::Font, kStockFontId}, {Kind::Brush, kStockBrushId}, {Kind::Pen, kStockPenId}};
}

DrawingObject ObjectTable::Add(ObjectInfo info)
{
    // Ids are not reused, so an old handle cannot come to mean a newer object.
    const int id = nextId_++;
    const Kind kind = info.kind;
    objects_[id] = std::move(info);
    return {kind, id};
}

DrawingObject ObjectTable::CreateFont(const FontSpec& fontSpec) { return Add(FontInfo(fontSpec)); }

DrawingObject ObjectTable::CreateSolidBrush(Rgb colour) { return Add(BrushInfo(colour)); }

DrawingObject ObjectTable::CreatePen(int width, Rgb colour) { return Add(PenInfo(width, colour)); }

DrawingObject ObjectTable::Select(DrawingObject object)
{
    const auto found = objects_.find(object.id);
    // The kind must match too, or a pen could end up as the selected brush.
    if (found == objects_.end() || !found->second.alive || found->second.kind != object.kind) {
        misuse.push_back("select of unknown or deleted object " + std::to_string(object.id));
        return {};
    }
    const int previous = selected_[object.kind];
    selected_[object.kind] = object.id;
    return {object.kind, previous};
}

void ObjectTable::Delete(DrawingObject object)
{
    const auto found = objects_.find(object.id);
    if (found == objects_.end() || !found->second.alive || object.id < 0) {
        misuse.push_back("delete of unknown, deleted or stock object " + std::to_string(object.id));
        return;
    }
    // The kind comes from the table, not from the handle passed in.
    if (selected_[found->second.kind] == object.id) {
        misuse.push_back("delete of selected object " + std::to_string(object.id));
        return;
    }
    // The entry stays, marked dead, and a later Select or Delete of it is reported.
    found->second.alive = false;
}

const ObjectInfo& ObjectTable::Selected(Kind kind) const { return objects_.at(selected_.at(kind)); }

bool ObjectTable::StockSelected() const
{
    return selected_.at(Kind::Font) == kStockFontId && selected_.at(Kind::Brush) == kStockBrushId &&
           selected_.at(Kind::Pen) == kStockPenId;
}

int ObjectTable::LiveCount() const
{
    int live = 0;
    // Stock objects have negative ids and are not counted, so a fresh table gives 0.
    for (const auto& [id, info] : objects_) live += id > 0 && info.alive;
    return live;
}

} // namespace zekutext
