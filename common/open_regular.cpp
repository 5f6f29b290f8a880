/*
 * Opens first and checks the type on the descriptor, so the file checked is the file handed out
 * even if the name changes in between.
 */
#include "common/open_regular.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trainers {

int OpenRegular(const char* path, int flags, mode_t mode)
{
    int fd;
    do {
        fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return kOpenedNoRegularFile;
    }
    const int status = ::fcntl(fd, F_GETFL);
    // O_NONBLOCK was needed only to open without waiting; the caller's other status flags, such as
    // O_APPEND, stay.
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

bool HoldsNoRegularFile(const char* path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && !S_ISREG(info.st_mode);
}

} // namespace trainers
