/*
 * Fills the ring from the start of a text, slot 0 first, so rows match slots while topSlot is 0.
 */
#include "practice/line_ring.h"

#include "practice/practice_text.h"

namespace zekutext {

bool ReadPracticeLine(char* buffer, std::FILE* file)
{
    if (!ReadTextLine(buffer, file)) return false;
    buffer[kPracticeLineBytes] = '\0';
    return true;
}

int LoadTextLines(LineRing& ring, FileLayer& files, const char* path)
{
    ring.textFile.reset();
    ring.lastRow = -1;
    FilePtr file = OpenPracticeText(files, path);
    if (!file) {
        ring.fileState = -1;
        return 1;
    }
    if (!ReadTextLine(ring.slots[0], file.get())) { // the title; slot 0 is overwritten below
        ring.fileState = 1;
        return 0;
    }
    ring.fileState = 0;
    for (int i = 0; i < kRingSize; ++i) {
        if (!ReadPracticeLine(ring.slots[i], file.get())) {
            ring.fileState = 1;
            return 0;
        }
        // Counts as it goes: a text of three practice lines leaves 2.
        ring.lastRow = i;
    }
    // Only a full ring keeps the file; the earlier returns close it through the local pointer.
    ring.textFile = std::move(file);
    return 0;
}

} // namespace zekutext
