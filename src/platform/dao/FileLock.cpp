#include "platform/dao/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vx::dao {

bool FileLock::Acquire(const std::string& dbPath, bool exclusive) {
    Release();
    m_cannotCreate = false;
    m_lastError.clear();
    std::string lockPath = LockPathOf(dbPath);
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            m_cannotCreate = true;
            m_lastError = std::strerror(errno);
            return false;
        }
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            ::close(fd);
            return false;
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
    return false;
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
    if (!probe.Acquire(dbPath, true)) return true;
    probe.Release();
    return false;
}

}  // namespace vx::dao
