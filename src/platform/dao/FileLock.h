#pragma once
// The lock the database layer keeps beside each open database file ("<file>.lck"):
// shared while a file is open, exclusive for an exclusive open, a deletion or a
// replacement. The engine's own locks last only as long as a transaction, so this
// lock is what tells another workstation or another object that a file is in use.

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
    bool Acquire(const std::string& dbPath, bool exclusive);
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
