#pragma once

#include "practice/file_layer.h"

namespace zekutext {

constexpr int kRingSize = 8;
constexpr int kLineSlotSize = 256;

// The practice lines on screen, and the open text file that supplies the lines after them.
struct LineRing {
    char slots[kRingSize][kLineSlotSize] = {};
    int topSlot = 0;    // slot of the first practice row
    int refillSlot = 0; // slot that last scrolled off the top; takes the next line of the file
    int lastRow = -1;   // row of the last available line; -1 when the text has no practice line
    int fileState = 0;  // 0 more lines in textFile, 1 read to its end and closed, -1 could not be opened
    FilePtr textFile;

    // The line shown on practice row r.
    char* RowLine(int r) { return slots[(topSlot + r) % kRingSize]; }
};

// Reads the next practice line of the file into buffer, cut to kPracticeLineBytes; false at the end.
// Like every line read, it takes at most kLineReadBound bytes of the file.
bool ReadPracticeLine(char* buffer, std::FILE* file);

// Opens the text and fills the ring with up to eight practice lines: 0 success, 1 failure. It reads
// the title and those lines only; the file stays open for the rest when there is more.
int LoadTextLines(LineRing& ring, FileLayer& files, const char* path);

} // namespace zekutext
