/*
 * Carries out file and folder operations named by GBK paths on top of POSIX calls. CopyFile,
 * MoveFile and DeleteFile convert their paths with NativePath, test existence and permissions,
 * then probe locks through InUse before they touch anything. Files with the database header take a
 * separate route: through the installed operation when there is one, otherwise as plain bytes or
 * by name together with the side files. The outcome goes into a per-thread error code, set through
 * Fail, FailWith and Succeed, which GetLastError reads back.
 */
#include "platform/base/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"

namespace {

// The database layer's file operations (null until it installs them).
std::atomic<bool (*)(const char*, const char*)> g_databaseCopy{nullptr};
// Callers load a pointer once into a local, so the null test and the call that follows see the
// same value even if another thread installs operations in between.
std::atomic<bool (*)(const char*, const char*)> g_databaseMove{nullptr};
std::atomic<bool (*)(const char*)> g_databaseRemove{nullptr};

// One code per thread, so a failure on one thread cannot overwrite the reason another thread is
// about to read.
thread_local DWORD t_lastError = 0;

// Errors without a case of their own, such as EACCES, EISDIR, ENOSPC or ENOTEMPTY, all come out as
// ERROR_ACCESS_DENIED, so that code does not prove a permission problem.
DWORD ErrnoToError(int err) {
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EWOULDBLOCK: return ERROR_SHARING_VIOLATION;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    default: return ERROR_ACCESS_DENIED;
    }
}

// Answers FALSE so that a caller can record the reason and leave in one statement. Pass errno at
// once, before another system call can change it.
BOOL Fail(int err) {
    t_lastError = ErrnoToError(err);
    return FALSE;
}

// For refusals decided here rather than by the system, where errno holds nothing useful.
BOOL FailWith(DWORD code) {
    t_lastError = code;
    return FALSE;
}

// Clears the code as well, so an earlier failure does not linger after a call that worked.
BOOL Succeed() {
    t_lastError = ERROR_SUCCESS;
    return TRUE;
}

// The last path part of a native path.
std::string LastPart(const std::string& p) {
    // Trailing slashes go first: "/data/2024/" becomes "/data/2024" and yields "2024". The root
    // "/" keeps its slash and yields an empty name.
    std::string s = p;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    size_t slash = s.rfind('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

// Probes by trying to take an exclusive lock without waiting, which fails while another open of
// the file holds a shared or exclusive one, even in this process. The answer holds only for that
// moment, since closing the descriptor releases the probe's own lock.
bool Locked(const std::string& native) {
    // Read and write access where allowed, so that a network file system (which
    // maps flock to record locks) can test an exclusive lock.
    int fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A file that is missing or cannot be opened counts as not locked; this is the usual case for
    // the ".lck" name.
    if (fd < 0) return false;
    bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

// Held by a CFile (a lock on the file) or by the database layer (a lock on "<file>.lck").
bool InUse(const std::string& native) { return Locked(native) || Locked(native + ".lck"); }

// Copies the bytes of src into a new file beside dst and renames it over dst.
bool CopyContents(const std::string& src, const std::string& dst, int& err) {
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        err = errno;
        return false;
    }
    // The type is read from the open descriptor, so it describes the very file whose bytes are
    // copied.
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(in);
        return false;
    }
    // The temporary name lies in the target's folder because rename replaces a file in one step
    // only within a single file system.
    std::string tmp = dst + ".vxcopy-XXXXXX";
    int out = ::mkstemp(tmp.data());
    if (out < 0) {
        err = errno;
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    while (ok) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            ok = false;
            break;
        }
        if (n == 0) break;
        // A write may take fewer bytes than asked. With n = 65536 and a first write of 40000, the
        // next pass starts at offset 40000 with 25536 bytes left.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                err = w < 0 ? errno : ENOSPC;
                ok = false;
                break;
            }
            done += w;
        }
    }
    // mkstemp creates the file with mode 0600, so the source's permissions must be applied. The
    // times are set after the last write, which would otherwise move the modification time again.
    if (ok) {
        ::fchmod(out, st.st_mode & 07777);
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
        // The data must reach the disk before the rename; otherwise a crash could leave the
        // target's name on incomplete contents.
        if (::fsync(out) != 0) {
            err = errno;
            ok = false;
        }
    }
    // Closing can report a delayed write error, so it counts as a failure too. An earlier error
    // keeps its place in err.
    if (::close(out) != 0 && ok) {
        err = errno;
        ok = false;
    }
    ::close(in);
    if (ok && ::rename(tmp.c_str(), dst.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    // On failure the temporary file goes and the old target is still untouched, because the rename
    // is the last step.
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

}  // namespace

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD error) { t_lastError = error; }

DWORD GetFileAttributes(const char* path) {
    if (!path || !*path) {
        t_lastError = ERROR_PATH_NOT_FOUND;
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string native = vx::NativePath(path);
    struct stat st {};
    // stat follows symbolic links, so a link reports its target's attributes and a dangling link
    // counts as not found.
    if (::stat(native.c_str(), &st) != 0) {
        Fail(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD a = 0;
    if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
    else a |= FILE_ATTRIBUTE_ARCHIVE;
    // Looks at the owner's write bit alone, not at whether this process could write.
    if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
    std::string name = LastPart(native);
    // The length test leaves out "." and the comparison leaves out "..", so neither folder entry
    // counts as hidden.
    if (name.size() > 1 && name[0] == '.' && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
    t_lastError = ERROR_SUCCESS;
    return a;
}

BOOL SetFileAttributes(const char* path, DWORD attributes) {
    if (!path) return FailWith(ERROR_INVALID_PARAMETER);
    std::string native = vx::NativePath(path);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) return Fail(errno);
    // Setting the flag takes write permission from everyone, but clearing it returns it to the
    // owner only: 0664 becomes 0444, then 0644.
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY) mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else mode |= S_IWUSR;
    if (::chmod(native.c_str(), mode) != 0) return Fail(errno);
    return Succeed();
}

BOOL CopyFile(const char* existingFile, const char* newFile, BOOL failIfExists) {
    if (!existingFile || !newFile || !*existingFile || !*newFile) return FailWith(ERROR_INVALID_PARAMETER);
    std::string src = vx::NativePath(existingFile), dst = vx::NativePath(newFile);
    struct stat s1 {}, s2 {};
    if (::stat(src.c_str(), &s1) != 0) return Fail(errno);
    if (::stat(dst.c_str(), &s2) == 0) {
        if (failIfExists) return FailWith(ERROR_FILE_EXISTS);
        // Equal device and inode mean both names lead to one file, perhaps through a link, so
        // there is nothing to replace.
        if (s1.st_dev == s2.st_dev && s1.st_ino == s2.st_ino) return FailWith(ERROR_SHARING_VIOLATION);
        if (S_ISDIR(s2.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
        if (!(s2.st_mode & S_IWUSR)) return FailWith(ERROR_ACCESS_DENIED);  // a read-only target stays
        if (InUse(dst)) return FailWith(ERROR_SHARING_VIOLATION);
    }
    // The database layer and the header test take the program's own (code page 936) names.
    if (auto copy = g_databaseCopy.load(); copy && vx::IsDatabaseFile(existingFile)) {
        // A refusal by the installed operation ends the call; there is no fallback to copying
        // bytes, which could miss rows still in the log.
        if (!copy(existingFile, newFile)) return FailWith(ERROR_SHARING_VIOLATION);
        return Succeed();
    }
    int err = 0;
    if (!CopyContents(src, dst, err)) return Fail(err);
    return Succeed();
}

const char* const vx::kDatabaseSideFiles[3] = {"-wal", "-shm", "-journal"};

// Side files that do not exist are skipped. The names already moved are remembered, so a failure
// at any later rename can put them back.
bool vx::MoveDatabaseFileByName(const std::string& src, const std::string& dst) {
    std::vector<std::string> moved;
    // Takes the error as an argument because the renames that restore the files may change errno.
    // The result is always false.
    auto undo = [&](int err) {
        for (const std::string& side : moved) ::rename((dst + side).c_str(), (src + side).c_str());
        return Fail(err) != FALSE;
    };
    struct stat st {};
    for (const char* side : kDatabaseSideFiles) {
        if (::lstat((src + side).c_str(), &st) != 0) continue;
        if (::rename((src + side).c_str(), (dst + side).c_str()) != 0) return undo(errno);
        moved.emplace_back(side);
    }
    if (::rename(src.c_str(), dst.c_str()) != 0) return undo(errno);
    return Succeed() != FALSE;
}

void vx::SetDatabaseFileOperations(const DatabaseFileOperations& operations) {
    g_databaseCopy.store(operations.copy);
    g_databaseMove.store(operations.move);
    g_databaseRemove.store(operations.remove);
}

// All 16 bytes must match, including the closing zero byte. A shorter or empty file, or one that
// cannot be opened, is not a database file.
bool vx::IsDatabaseFile(const char* path) {
    static const char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::FILE* f = std::fopen(vx::NativePath(path).c_str(), "rb");
    if (!f) return false;
    char head[16] = {};
    const bool match = std::fread(head, 1, sizeof head, f) == sizeof head && std::memcmp(head, kHeader, sizeof head) == 0;
    std::fclose(f);
    return match;
}

BOOL MoveFile(const char* existingFile, const char* newFile) {
    if (!existingFile || !newFile || !*existingFile || !*newFile) return FailWith(ERROR_INVALID_PARAMETER);
    std::string src = vx::NativePath(existingFile), dst = vx::NativePath(newFile);
    struct stat st {}, target {};
    // lstat looks at the name itself, so a symbolic link is moved as a link, and a dangling one
    // still counts as existing.
    if (::lstat(src.c_str(), &st) != 0) return Fail(errno);
    // Tested beforehand because rename would silently replace an existing file.
    if (::lstat(dst.c_str(), &target) == 0) return FailWith(ERROR_ALREADY_EXISTS);
    // Only regular files are probed for locks; folders and links go straight to the rename.
    if (S_ISREG(st.st_mode) && InUse(src)) return FailWith(ERROR_SHARING_VIOLATION);
    if (S_ISREG(st.st_mode) && vx::IsDatabaseFile(existingFile)) {
        // A database leaves with every committed row, also those only in its log.
        if (auto move = g_databaseMove.load()) {
            if (!move(existingFile, newFile)) return FailWith(ERROR_SHARING_VIOLATION);
            return Succeed();
        }
        return vx::MoveDatabaseFileByName(src, dst) ? Succeed() : FALSE;
    }
    if (::rename(src.c_str(), dst.c_str()) == 0) return Succeed();
    // Only a move across file systems goes on to copying. CopyContents accepts regular files
    // alone, so a folder cannot be moved this way.
    if (errno != EXDEV) return Fail(errno);
    // Another file system: copy, then delete the original.
    int err = 0;
    if (!CopyContents(src, dst, err)) return Fail(err);
    if (::unlink(src.c_str()) != 0) {
        // Saved before the new copy is removed, since that call may overwrite errno. Dropping the
        // copy leaves the original as the only one.
        int e = errno;
        ::unlink(dst.c_str());
        return Fail(e);
    }
    return Succeed();
}

BOOL DeleteFile(const char* path) {
    if (!path || !*path) return FailWith(ERROR_INVALID_PARAMETER);
    std::string native = vx::NativePath(path);
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0) return Fail(errno);
    if (S_ISDIR(st.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
    // Needed because unlink depends on the folder's permissions, not the file's, and would remove
    // a read-only file. A link's own mode bits carry no such meaning.
    if (!(st.st_mode & S_IWUSR) && !S_ISLNK(st.st_mode)) return FailWith(ERROR_ACCESS_DENIED);  // read-only
    if (S_ISREG(st.st_mode) && InUse(native)) return FailWith(ERROR_SHARING_VIOLATION);
    if (S_ISREG(st.st_mode) && vx::IsDatabaseFile(path)) {
        if (auto remove = g_databaseRemove.load()) {
            if (!remove(path)) return FailWith(ERROR_SHARING_VIOLATION);
            return Succeed();
        }
        // The main file goes first: if that fails, its log is still beside it and no committed
        // rows are lost. Failures on the side files are ignored, as they often do not exist.
        if (::unlink(native.c_str()) != 0) return Fail(errno);
        for (const char* side : vx::kDatabaseSideFiles) ::unlink((native + side).c_str());
        return Succeed();
    }
    if (::unlink(native.c_str()) != 0) return Fail(errno);
    return Succeed();
}

BOOL CreateDirectory(const char* path, void*) {
    if (!path || !*path) return FailWith(ERROR_PATH_NOT_FOUND);
    // The process's umask reduces mode 0777, so 022 gives 0755.
    if (::mkdir(vx::NativePath(path).c_str(), 0777) != 0) return Fail(errno);
    return Succeed();
}

BOOL RemoveDirectory(const char* path) {
    if (!path || !*path) return FailWith(ERROR_PATH_NOT_FOUND);
    if (::rmdir(vx::NativePath(path).c_str()) != 0) return Fail(errno);
    return Succeed();
}

BOOL SetCurrentDirectory(const char* path) {
    if (!path || !*path) return FailWith(ERROR_PATH_NOT_FOUND);
    // The current folder belongs to the whole process, so this changes how relative paths resolve
    // on other threads too.
    if (::chdir(vx::NativePath(path).c_str()) != 0) return Fail(errno);
    return Succeed();
}

namespace vx {

std::string NativePath(const char* gbkPath) { return gbkPath ? GbkToUtf8(gbkPath) : std::string(); }

CString FromNativePath(const std::string& nativePath) { return CString(Utf8ToGbk(nativePath)); }

// Goes through GetFileAttributes and so replaces the thread's error code, even when used as a mere
// test.
bool FileExists(const char* path) {
    DWORD a = GetFileAttributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const char* path) {
    DWORD a = GetFileAttributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

CString MakePrivateTempFolder(const char* prefix) {
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR is taken as a native path already; only the prefix is converted from GBK. mkdtemp
    // then fills in the six X characters in place.
    std::string folder = (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/" + NativePath(prefix) + "-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        Fail(errno);
        return CString();
    }
    return FromNativePath(folder);
}

bool CreateFolderTree(const char* path) {
    if (!path || !*path) return false;
    std::string native = NativePath(path);
    // Create each missing folder from the top down.
    for (size_t pos = 1; pos <= native.size(); ++pos) {
        // Stops at each slash and at the end: "/data/2024" gives "/data" at 5 and "/data/2024" at
        // 10. Starting at 1 keeps the leading slash from producing an empty name.
        if (pos != native.size() && native[pos] != '/') continue;
        std::string part = native.substr(0, pos);
        // An existing name is accepted for now. Other errors are also passed over if the folder is
        // there, as mkdir may report a read-only file system for one that exists.
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            struct stat st {};
            if (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                Fail(errno);
                return false;
            }
        }
    }
    // Decides the result, because EEXIST in the loop may also have come from a plain file under
    // that name.
    struct stat st {};
    bool ok = ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (!ok) FailWith(ERROR_PATH_NOT_FOUND);
    else Succeed();
    return ok;
}

CString GetCurrentFolder() {
    std::string buf(4096, '\0');
    if (!::getcwd(buf.data(), buf.size())) return CString();
    // Cuts the buffer at the terminator, so the zero bytes after it do not become part of the
    // path.
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return FromNativePath(buf);
}

CString AbsolutePath(const char* path) {
    if (!path || !*path) return CString();
    if (path[0] == '/') return CString(path);
    CString cwd = GetCurrentFolder();
    if (cwd.IsEmpty()) return CString(path);
    // The root already ends in a slash: "/" and "a" give "/a", while "/data" and "a" give
    // "/data/a". Parts such as ".." are not resolved.
    if (cwd.GetLength() > 1) cwd += '/';
    return cwd + path;
}

bool IsFileInUse(const char* path) { return path && InUse(NativePath(path)); }

bool RemoveAbandonedWorkFile(const char* path) {
    if (!path || !*path) return true;
    const std::string native = NativePath(path);
    // O_NOFOLLOW makes the open fail on a symbolic link, so a link under this name is left in
    // place and the answer is false.
    const int fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT;
    // Holding the lock, the name cannot be taken by a writer meanwhile: a
    // writer locks the file before it renames it, and another writer's new
    // file under the name is told apart by its identity.
    bool gone = false;
    struct stat held {}, named {};
    // The lock comes first, then the held file is compared with what the name points to now. If
    // the name was given to another file between open and lock, the inodes differ and nothing is
    // removed.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        ::lstat(native.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        gone = ::unlink(native.c_str()) == 0;
    ::close(fd);
    return gone;
}

}  // namespace vx
