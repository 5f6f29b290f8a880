#pragma once

#include <string>

namespace trainers {

// An advisory lock on a file of the practice folder, held while the object lives. The file is
// created when missing and never removed; the system drops the lock with the process, however
// the process ends, so a crash leaves no stale lock behind.
class FolderLock {
public:
    enum class LockState {
        Held,        // this copy of the program has the folder to itself
        InUse,       // another process holds the lock
        Unavailable, // the lock file cannot be opened (a read-only folder): go on without a lock
    };

    // Tries once, without waiting, to lock the file at `path` (relative to the current directory).
    explicit FolderLock(const std::string& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    LockState state() const { return state_; }

private:
    int fd_ = -1;
    LockState state_ = LockState::Unavailable;
};

} // namespace trainers
