#pragma once

#include "practice/file_layer.h"
#include "practice/practice_text.h"

namespace zekutext {

constexpr int kLabelBytes = 128;

struct CatalogEntry {
    const char* defaultName;
    char title[kLineBufferSize];
    char label[kLabelBytes];
    bool found;
};

// The six practice texts as the menu and the records screen name them (index N-1).
struct TextCatalog {
    TextCatalog();
    CatalogEntry entries[kTextCount];
};

// Reads the title of every text and makes the menu labels; true when a file was missing. A title is
// the first line only, so no more than kLineReadBound bytes of a file are read.
bool BuildTextMenu(TextCatalog& catalog, FileLayer& files);

// Cuts a title longer than kTitleBytes to kTitleBytes, or one byte less so as not to split a
// double-byte character.
void CutTitle(char* title);

} // namespace zekutext
