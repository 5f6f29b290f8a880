#pragma once

#include "drawing_surface.h"

#include <map>
#include <string>
#include <vector>

namespace zekutext {

// What a surface knows of one drawing object.
struct ObjectInfo {
    DrawingObject::Kind kind = DrawingObject::Kind::None;
    FontSpec font;    // fonts
    Rgb colour = 0;   // brushes and pens
    int penWidth = 0; // pens
    bool alive = true;
};

// The drawing objects of a surface: creation, selection and deletion, with the stock objects that a
// fresh drawing context holds (a 16 x 8 font, a white brush, a black one-pixel pen). Misuse
// (selecting or deleting an unknown or deleted object, deleting a selected or stock one) fails as
// it does on a device context: nothing changes, and it is noted in `misuse`, so that a test can
// assert that the list stays empty. A selected object is never deleted, so the selected objects
// can always be read.
class ObjectTable {
public:
    static constexpr int kStockFontId = -1;
    static constexpr int kStockBrushId = -2;
    static constexpr int kStockPenId = -3;

    ObjectTable();

    DrawingObject CreateFont(const FontSpec& fontSpec);
    DrawingObject CreateSolidBrush(Rgb colour);
    DrawingObject CreatePen(int width, Rgb colour);
    DrawingObject Select(DrawingObject object);
    void Delete(DrawingObject object);

    const ObjectInfo& Selected(DrawingObject::Kind kind) const;
    // True when the stock font, brush and pen are all selected again.
    bool StockSelected() const;
    // Objects created and not yet deleted.
    int LiveCount() const;

    std::vector<std::string> misuse;

private:
    DrawingObject Add(ObjectInfo info);

    std::map<int, ObjectInfo> objects_;
    std::map<DrawingObject::Kind, int> selected_;
    int nextId_ = 1;
};

} // namespace zekutext
