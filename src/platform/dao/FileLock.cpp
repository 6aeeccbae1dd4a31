#include "platform/dao/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace vx::dao {

bool FileLock::Acquire(const std::string& dbPath, bool exclusive, int waitMs) {
    Release();
    m_cannotCreate = false;
    m_lastError.clear();
    std::string lockPath = LockPathOf(dbPath);
    if (waitMs < 0) waitMs = exclusive ? 0 : kSettleMs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    bool conflict = false;
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0) {
            // A lock file replaced under us is tried again at once, a conflict until the deadline.
            if (conflict && std::chrono::steady_clock::now() >= deadline) return false;
            if (!conflict && attempt > 100) return false;
            if (conflict) ::usleep(attempt < 20 ? 200 : 2000);
        }
        conflict = false;
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            m_cannotCreate = true;
            m_lastError = std::strerror(errno);
            return false;
        }
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            ::close(fd);
            conflict = true;
            continue;
        }
        // The last holder may have removed the lock file between our open and our lock:
        // hold it only when the name still leads to the file we locked.
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(lockPath.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            m_fd = fd;
            m_lockPath = lockPath;
            return true;
        }
        ::close(fd);
    }
}

void FileLock::Release() {
    if (m_fd < 0) return;
    // The last holder removes the lock file; anyone else just lets go.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) ::unlink(m_lockPath.c_str());
    ::close(m_fd);
    m_fd = -1;
}

bool FileLock::IsFileInUse(const std::string& dbPath) {
    FileLock probe;
    if (!probe.Acquire(dbPath, true, 0)) return true;
    probe.Release();
    return false;
}

}  // namespace vx::dao
