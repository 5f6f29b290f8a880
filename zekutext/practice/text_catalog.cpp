/*
 * Fills the menu labels and titles of the practice texts. The constructor sets default names, so
 * the catalog can be shown before any file is read; BuildTextMenu then opens each text in turn and
 * replaces label, title and found together.
 */
#include "practice/text_catalog.h"

#include "screen/text_screen.h"

#include <cstring>

namespace zekutext {
namespace {

constexpr const char* kDefaultNames[kTextCount] = {
    "練習テキスト１", "練習テキスト２", "練習テキスト３", "練習テキスト４", "練習テキスト５", "練習テキスト６",
};

} // namespace

TextCatalog::TextCatalog()
{
    for (int i = 0; i < kTextCount; ++i) {
        CatalogEntry& entry = entries[i];
        entry.defaultName = kDefaultNames[i];
        entry.title[0] = '\0';
        std::snprintf(entry.label, sizeof entry.label, "%s", kDefaultNames[i]);
        entry.found = false;
    }
}

void CutTitle(char* title)
{
    if (std::strlen(title) <= static_cast<std::size_t>(kTitleBytes)) return;
    int classes[kLineBufferSize];
    ClassifySjisBytes(title, classes);
    // Class 1 on the last byte that would be kept marks the first half of a double-byte character,
    // so the cut moves one byte forward and drops it whole.
    title[classes[kTitleBytes - 1] == 1 ? kTitleBytes - 1 : kTitleBytes] = '\0';
}

bool BuildTextMenu(TextCatalog& catalog, FileLayer& files)
{
    bool missing = false;
    for (int n = 1; n <= kTextCount; ++n) {
        CatalogEntry& entry = catalog.entries[n - 1];
        char name[16];
        FormatTextFileName(n, name);
        FilePtr file = OpenPracticeText(files, name);
        if (!file) {
            std::snprintf(entry.label, sizeof entry.label, "%s %sがありません", entry.defaultName, name);
            entry.title[0] = '\0';
            entry.found = false;
            // One missing text does not end the loop: the others still get their labels, and the
            // result reports the gap.
            missing = true;
            continue;
        }
        // A file without a readable first line still counts as found, with an empty title.
        if (ReadTextLine(entry.title, file.get()))
            CutTitle(entry.title);
        else
            entry.title[0] = '\0';
        file.reset();
        char label[kLabelBytes];
        std::snprintf(label, sizeof label, "%s  %.*s", entry.defaultName, kTitleBytes, entry.title);
        std::memcpy(entry.label, label, sizeof label);
        entry.found = true;
    }
    return missing;
}

} // namespace zekutext
