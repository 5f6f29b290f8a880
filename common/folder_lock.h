#pragma once

#include <string>

namespace trainers {

// The lock of a program on its practice folder, held while the object lives. It is taken twice:
// as an advisory lock on the program's lock file (created when missing, never removed), and as a
// mark of that program on the folder itself, which removing the lock file cannot undo. Each
// program's mark is its own, so two programs share one folder. The system drops both with the
// process, however the process ends, so a crash leaves no stale lock behind.
class FolderLock {
public:
    enum class LockState {
        Held,        // this copy of the program has the folder to itself
        InUse,       // another copy of the program holds the lock
        Unavailable, // neither lock can be taken (a read-only folder, a file system without locks):
                     // go on without a lock
    };

    // Tries once, without waiting, to lock the file at `path` (relative to the current directory)
    // and to mark the folder it lies in.
    explicit FolderLock(const std::string& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    LockState state() const { return state_; }

private:
    int fileFd_ = -1;
    int folderFd_ = -1;
    LockState state_ = LockState::Unavailable;
};

} // namespace trainers
