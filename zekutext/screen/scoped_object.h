#pragma once

#include "drawing_surface.h"

namespace zekutext {

// Selects a freshly created drawing object for the length of a scope, then selects the object it
// replaced back and deletes its own. A failed creation (id 0) is never selected nor deleted.
class ScopedObject {
public:
    ScopedObject(DrawingSurface& surface, DrawingObject object) : surface_(surface), object_(object)
    {
        if (object_) previous_ = surface_.Select(object_);
    }
    ~ScopedObject()
    {
        if (!object_) return;
        surface_.Select(previous_);
        surface_.Delete(object_);
    }
    ScopedObject(const ScopedObject&) = delete;
    ScopedObject& operator=(const ScopedObject&) = delete;

    explicit operator bool() const { return static_cast<bool>(object_); }

private:
    DrawingSurface& surface_;
    DrawingObject object_;
    DrawingObject previous_;
};

} // namespace zekutext
