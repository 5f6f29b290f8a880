#pragma once

#include <sys/types.h>

namespace trainers {

// What OpenRegular answers when the path holds something other than a regular file.
constexpr int kOpenedNoRegularFile = -2;

// Opens `path` with `flags` (and `mode` for a file it creates) and keeps it only when it is a
// regular file: a FIFO, a device or a folder in its place is refused without waiting for it. The
// descriptor blocks again, closes on exec and never becomes the controlling terminal. On failure -1
// with errno set, or kOpenedNoRegularFile.
int OpenRegular(const char* path, int flags, mode_t mode = 0);

// Whether `path` (or what a link there points to) is something OpenRegular refuses: a FIFO, a
// device, a socket or a folder. For files that another library opens itself, checked before it
// gets the name; a missing name holds nothing.
bool HoldsNoRegularFile(const char* path);

} // namespace trainers
