#pragma once

namespace zekutext {

// One menu entry; it begins with the fields of a ScreenText. Lists end with a null text.
struct MenuItem {
    int y;
    int x;
    const char* text;
    int code;
    bool selected;
};

// The code of the item a key chooses, or 0. A digit also moves the selected mark to its item,
// except for the exit item.
int MenuSelect(MenuItem* items, int code);

} // namespace zekutext
