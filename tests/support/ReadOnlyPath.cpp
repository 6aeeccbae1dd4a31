/*
 * Makes a path refuse writes by one of two routes, chosen by the effective user, then proves it by
 * trying a write. The constructor records each change in a flag as soon as it succeeds, and Undo
 * reverses just what the flags show. A failure leaves its reason in m_why, which is what makes the
 * object unusable.
 */
#include "support/ReadOnlyPath.h"

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace vxtest {
namespace {

// Moves the calling thread into a mount namespace of its own, once, whose
// mounts reach no other namespace. Empty on success, else the reason.
std::string OwnMountNamespace() {
    // The static runs the lambda once, so later calls return the first result, failures included.
    static const std::string why = [] {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace of its own: ") + std::strerror(errno);
        // Without this, a shared mount would pass the later bind mount on to other namespaces.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("the mounts cannot be made private: ") + std::strerror(errno);
        return std::string();
    }();
    return why;
}

}  // namespace

ReadOnlyPath::ReadOnlyPath(const std::string& path) : m_path(path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        m_why = path + " does not exist";
        return;
    }
    if (::geteuid() != 0) {
        // Permission bits alone are kept for Undo; 0644, for example, becomes 0444 below.
        m_mode = st.st_mode & 07777;
        if (::chmod(path.c_str(), m_mode & ~static_cast<mode_t>(0222)) != 0) {
            m_why = std::string("the write permissions stay: ") + std::strerror(errno);
            return;
        }
        m_modeChanged = true;
    } else {
        m_why = OwnMountNamespace();
        if (!m_why.empty()) return;
        if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            m_why = std::string("no bind mount: ") + std::strerror(errno);
            return;
        }
        // Set before the remount, so that Undo removes the bind mount if the remount fails.
        m_mounted = true;
        // Linux ignores the read-only flag while creating a bind mount, so it takes this second
        // call.
        if (::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            m_why = std::string("the bind mount stays writable: ") + std::strerror(errno);
            Undo();
            return;
        }
    }
    if (!WritesFail()) {
        m_why = "a write to " + path + " still succeeds";
        Undo();
    }
}

ReadOnlyPath::~ReadOnlyPath() { Undo(); }

bool ReadOnlyPath::WritesFail() const {
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        const std::string probe = m_path + "/.write-probe";
        // O_EXCL makes the open create a new file, never reuse one already there.
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }
    const int fd = ::open(m_path.c_str(), O_WRONLY);
    if (fd < 0) return true;
    ::close(fd);
    return false;
}

void ReadOnlyPath::Undo() {
    if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
    if (m_modeChanged) ::chmod(m_path.c_str(), m_mode);
    // Cleared so that the destructor does nothing after an Undo in the constructor.
    m_mounted = m_modeChanged = false;
}

}  // namespace vxtest
