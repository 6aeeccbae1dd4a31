/*
 * Implements file access over a POSIX descriptor. OpenDescriptor does the real work of opening: it
 * translates the flags, takes the share lock, checks that the name still means the locked file,
 * and only then empties it if asked. The other methods work on m_hFile, where hFileNull means
 * closed; most of them throw in that state, while Flush, Close and Abort simply return. The lock
 * lives as long as the descriptor, so closing the file also releases it.
 */
#include "platform/base/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/base/FileSystem.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// The part after the last '/' (walking GBK characters).
int LastSlash(const CString& path) {
    // Stays -1 when there is no slash, so callers taking Mid(last + 1) get the whole text.
    int last = -1;
    for (int i = 0; i < path.GetLength(); i += path.CharLengthAt(i))
        if (path[i] == '/') last = i;
    return last;
}

// True while the database layer holds the file (a lock on "<file>.lck" beside it).
bool HeldByDatabase(const std::string& native) {
    // Read and write access, so that a network file system can test an exclusive lock.
    std::string lck = native + ".lck";
    // O_NONBLOCK keeps the open from waiting if the name belongs to a pipe.
    int fd = ::open(lck.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) fd = ::open(lck.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    // The lock is only tried: if it is granted, closing the descriptor gives it back at once.
    // Errors other than a conflict count as not held.
    bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

void FillStatus(const struct stat& st, const CString& fullName, CFileStatus& status) {
    status.m_ctime = CTime(st.st_ctim.tv_sec);
    status.m_mtime = CTime(st.st_mtim.tv_sec);
    status.m_atime = CTime(st.st_atim.tv_sec);
    status.m_size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
    BYTE a = 0;
    if (S_ISDIR(st.st_mode)) a |= CFile::directory;
    else a |= CFile::archive;
    // Looks at the owner's write bit alone, not at whether the current user may write.
    if (!(st.st_mode & S_IWUSR)) a |= CFile::readOnly;
    CString name = fullName.Mid(LastSlash(fullName) + 1);
    // A leading dot hides a name, so ".profile" is hidden, while "." and ".." are not.
    if (name.GetLength() > 1 && name[0] == '.' && name != "..") a |= CFile::hidden;
    status.m_attribute = a;
    status.m_szFullName = fullName;
}

}  // namespace

// During construction the call reaches CFile::Open even when a derived class overrides it.
CFile::CFile(const char* fileName, UINT openFlags) {
    CFileException e;
    if (!Open(fileName, openFlags, &e)) throw e;
}

// Abort is used because Close may throw, which a destructor must not do.
CFile::~CFile() {
    if (m_hFile != hFileNull) Abort();
}

bool CFile::OpenDescriptor(const char* fileName, UINT openFlags, CFileException* pError) {
    // An object that is already open gives up its old file first, even if the new open then fails.
    if (m_hFile != hFileNull) Abort();
    auto fail = [&](int cause, int err) {
        if (pError) pError->Set(cause, err, fileName);
        return false;
    };
    if (!fileName || !*fileName) return fail(CFileException::badPath, ENOENT);
    // The low two bits hold the access mode, where the value 3 is refused below; bits 4 to 6 hold
    // the share mode. For example 0x1021 means create, deny write, write access.
    UINT access = openFlags & 3;
    UINT share = openFlags & 0x70;
    int oflags = O_CLOEXEC;
    if (access == modeRead) oflags |= O_RDONLY;
    else if (access == modeWrite) oflags |= O_WRONLY;
    else if (access == modeReadWrite) oflags |= O_RDWR;
    else return fail(CFileException::genericException, EINVAL);
    // O_TRUNC is deliberately absent: it would empty the file before the lock is won, destroying
    // data another opener is using.
    if (openFlags & modeCreate) oflags |= O_CREAT;

    std::string native = vx::NativePath(fileName);
    int fd = ::open(native.c_str(), oflags, 0666);
    if (fd < 0) {
        // Saved at once, since later calls may change errno.
        int err = errno;
        return fail(CFileException::ErrnoToException(err), err);
    }
    struct stat st {};
    // A folder can be opened read-only by the system, so it has to be turned away here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return fail(CFileException::accessDenied, err);
    }
    // shareDenyWrite with modeRead takes only the shared lock, so several such readers can have
    // the file open together; with write access it is exclusive.
    bool exclusive = share == shareExclusive || share == shareDenyRead || (share == shareDenyWrite && access != modeRead);
    // Only a conflicting lock refuses the open. Other lock errors (a network
    // file system that maps flock to record locks refuses a shared lock on a
    // write-only descriptor) leave the file open without the share lock.
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return fail(CFileException::sharingViolation, EWOULDBLOCK);
    }
    // The lock is on what was opened: a file its holder renamed away (a work
    // file renamed over the file it replaces) before releasing it no longer
    // bears the name, and is never emptied or written as if it did.
    struct stat named {};
    // Device and inode together identify a file, so a mismatch means the name now leads elsewhere.
    // A name that has vanished fails the same way. Devices and pipes skip the test.
    if (S_ISREG(st.st_mode) &&
        (::stat(native.c_str(), &named) != 0 || named.st_dev != st.st_dev || named.st_ino != st.st_ino)) {
        ::close(fd);
        return fail(CFileException::sharingViolation, EWOULDBLOCK);
    }
    // An open that denies others, or empties the file, is also refused while the
    // database layer holds the file (its lock file "<file>.lck").
    bool truncate = (openFlags & modeCreate) && !(openFlags & modeNoTruncate) && access != modeRead;
    if ((exclusive || truncate) && HeldByDatabase(native)) {
        ::close(fd);
        return fail(CFileException::sharingViolation, EWOULDBLOCK);
    }
    // Truncate only once the file is ours: a file held by another opener is left intact.
    if (truncate && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        int err = errno;
        ::close(fd);
        return fail(CFileException::ErrnoToException(err), err);
    }
    // The members are set only after every check has passed, so a failed open leaves the object
    // closed.
    m_hFile = fd;
    m_openFlags = openFlags;
    m_strFileName = vx::AbsolutePath(fileName);
    return true;
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* pError) {
    return OpenDescriptor(fileName, openFlags, pError) ? TRUE : FALSE;
}

void CFile::ThrowErrno(int err) const { CFileException::ThrowErrno(err, m_strFileName); }

UINT CFile::Read(void* buffer, UINT count) {
    if (m_hFile == hFileNull) CFileException::Throw(CFileException::invalidFile, m_strFileName);
    if (count == 0) return 0;
    if (!buffer) AfxThrowInvalidArgException("CFile::Read: null buffer");
    UINT done = 0;
    // One read may deliver less than asked, so the loop goes on until the count is met or the file
    // ends. An interrupted call is repeated. If 100 bytes are wanted and 60 remain, the result is
    // 60.
    while (done < count) {
        ssize_t n = ::read(m_hFile, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowErrno(errno);
        if (n == 0) break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    if (m_hFile == hFileNull) CFileException::Throw(CFileException::invalidFile, m_strFileName);
    if (count == 0) return;
    if (!buffer) AfxThrowInvalidArgException("CFile::Write: null buffer");
    UINT done = 0;
    while (done < count) {
        // A short write continues behind the bytes already accepted. When a later round fails, the
        // earlier bytes stay in the file.
        ssize_t n = ::write(m_hFile, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowErrno(errno);
        // Progress of zero bytes is treated as a full disk; without this the loop could spin
        // forever.
        if (n == 0) CFileException::Throw(CFileException::diskFull, m_strFileName);
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (m_hFile == hFileNull) CFileException::Throw(CFileException::invalidFile, m_strFileName);
    // Any other origin becomes -1 and is rejected before the system is asked.
    int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : from == end ? SEEK_END : -1;
    if (whence < 0) AfxThrowInvalidArgException("CFile::Seek: bad origin");
    off_t r = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
    if (r < 0) CFileException::Throw(CFileException::badSeek, m_strFileName, errno);
    return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetPosition() const {
    if (m_hFile == hFileNull) CFileException::Throw(CFileException::invalidFile, m_strFileName);
    // Moving by zero from the current place reports the position without changing it.
    off_t r = ::lseek(m_hFile, 0, SEEK_CUR);
    if (r < 0) ThrowErrno(errno);
    return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetLength() const {
    if (m_hFile == hFileNull) CFileException::Throw(CFileException::invalidFile, m_strFileName);
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0) ThrowErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG newLength) {
    if (m_hFile == hFileNull) CFileException::Throw(CFileException::invalidFile, m_strFileName);
    // Growing the file fills the new part with zero bytes. The file position does not move, so
    // after shrinking it may lie past the end.
    if (::ftruncate(m_hFile, static_cast<off_t>(newLength)) != 0) ThrowErrno(errno);
}

void CFile::Flush() {
    if (m_hFile == hFileNull) return;
    // EINVAL comes from descriptors that cannot be synchronised, such as pipes, and EROFS from
    // read-only file systems; neither counts as a failure.
    if (::fdatasync(m_hFile) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
}

void CFile::Close() {
    if (m_hFile == hFileNull) return;
    int fd = m_hFile;
    // Cleared before closing, so that if the error below is thrown the object is already closed
    // and the destructor does not close the same number again.
    m_hFile = hFileNull;
    // On Linux an interrupted close has already released the descriptor, so it is neither retried
    // nor reported.
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

void CFile::Abort() {
    if (m_hFile == hFileNull) return;
    ::close(m_hFile);
    m_hFile = hFileNull;
}

CString CFile::GetFileName() const { return m_strFileName.Mid(LastSlash(m_strFileName) + 1); }

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A dot in first place starts the name rather than an extension: ".profile" stays whole, and
    // "a.tar.gz" gives "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

BOOL CFile::GetStatus(CFileStatus& status) const {
    if (m_hFile == hFileNull) return FALSE;
    struct stat st {};
    // Asks the descriptor, so the answer is about the open file even if it has been renamed since.
    if (::fstat(m_hFile, &st) != 0) return FALSE;
    FillStatus(st, m_strFileName, status);
    return TRUE;
}

BOOL CFile::GetStatus(const char* fileName, CFileStatus& status) {
    if (!fileName || !*fileName) return FALSE;
    struct stat st {};
    // Follows links, so a link reports the status of its target and a dangling one gives FALSE.
    if (::stat(vx::NativePath(fileName).c_str(), &st) != 0) return FALSE;
    FillStatus(st, vx::AbsolutePath(fileName), status);
    return TRUE;
}

void CFile::Rename(const char* oldName, const char* newName) {
    if (!::MoveFile(oldName, newName)) {
        // Must be fetched before any other call can replace it. The exception then carries this
        // ERROR_ code in m_lOsError, where the read and write paths store an errno value.
        DWORD e = ::GetLastError();
        int cause = e == ERROR_FILE_NOT_FOUND       ? CFileException::fileNotFound
                    : e == ERROR_PATH_NOT_FOUND     ? CFileException::badPath
                    : e == ERROR_SHARING_VIOLATION  ? CFileException::sharingViolation
                                                    : CFileException::accessDenied;
        CFileException::Throw(cause, oldName, static_cast<LONG>(e));
    }
}

void CFile::Remove(const char* fileName) {
    // Failures are translated as in Rename: codes not listed become accessDenied.
    if (!::DeleteFile(fileName)) {
        DWORD e = ::GetLastError();
        int cause = e == ERROR_FILE_NOT_FOUND       ? CFileException::fileNotFound
                    : e == ERROR_PATH_NOT_FOUND     ? CFileException::badPath
                    : e == ERROR_SHARING_VIOLATION  ? CFileException::sharingViolation
                                                    : CFileException::accessDenied;
        CFileException::Throw(cause, fileName, static_cast<LONG>(e));
    }
}
