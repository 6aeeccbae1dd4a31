#pragma once
// The lock the database layer keeps beside each open database file ("<file>.lck"):
// shared while a file is open, exclusive for an exclusive open, a deletion or a
// replacement. The engine's own locks last only as long as a transaction, so this
// lock is what tells another workstation or another object that a file is in use.
//
//  1. The last holder removes the lock file: on release it tries the lock
//     exclusively for an instant and, when that succeeds, unlinks the file.
//  2. A holder counts only while the name still leads to the file it locked;
//     one that locked a file just unlinked opens the name again.
//  3. Both of these make a shared lock fail for an instant while another
//     shared holder is closing. A shared Acquire therefore tries again for a
//     short while (kSettleMs) before it answers that the file is held: a
//     shared open never fails because another shared holder is closing. An
//     exclusive Acquire answers at once: the file is in use, closing or not.

#include <string>

namespace vx::dao {

class FileLock {
public:
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the file is held in a way that conflicts (never waits), or when the
    // lock file cannot be made (then CannotCreate() is true and LastError() says why).
    // `waitMs`: how long a conflict may last before it counts; by default kSettleMs
    // for a shared lock and 0 for an exclusive one (see note 3).
    bool Acquire(const std::string& dbPath, bool exclusive, int waitMs = -1);
    static constexpr int kSettleMs = 250;
    bool CannotCreate() const { return m_cannotCreate; }
    const std::string& LastError() const { return m_lastError; }
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

    static std::string LockPathOf(const std::string& dbPath) { return dbPath + ".lck"; }
    // True when some database object (of any process) has the file open.
    static bool IsFileInUse(const std::string& dbPath);

private:
    int m_fd = -1;
    bool m_cannotCreate = false;
    std::string m_lastError;
    std::string m_lockPath;
};

}  // namespace vx::dao
