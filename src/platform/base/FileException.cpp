/*
 * Turns file errors into exceptions with readable text. Both throwing helpers build the object
 * through the constructor, which hands over to Set, so cause, error number, name and message are
 * always filled together. ThrowErrno first derives the cause from errno, while Throw takes it from
 * the caller.
 */
#include "platform/base/FileException.h"

#include <cerrno>

namespace {

const char* CauseText(int cause) {
    switch (cause) {
    case CFileException::none: return "没有错误";
    case CFileException::fileNotFound: return "找不到文件";
    case CFileException::badPath: return "路径无效";
    case CFileException::tooManyOpenFiles: return "打开的文件太多";
    case CFileException::accessDenied: return "拒绝访问";
    case CFileException::invalidFile: return "文件句柄无效";
    case CFileException::removeCurrentDir: return "不能删除当前目录";
    case CFileException::directoryFull: return "目录已满";
    case CFileException::badSeek: return "文件定位出错";
    case CFileException::hardIO: return "硬件输入输出错误";
    case CFileException::sharingViolation: return "文件正被别人使用";
    case CFileException::lockViolation: return "文件区域已被锁定";
    case CFileException::diskFull: return "磁盘已满";
    case CFileException::endOfFile: return "意外到达文件尾";
    default: return "文件操作出错";
    }
}

}  // namespace

CFileException::CFileException(int cause, LONG lOsError, const char* fileName) { Set(cause, lOsError, fileName); }

void CFileException::Set(int cause, LONG lOsError, const char* fileName) {
    m_cause = cause;
    m_lOsError = lOsError;
    // A null name is stored as empty text, and the message then ends after the cause.
    m_strFileName = fileName ? fileName : "";
    m_message = CauseText(cause);
    // With a name the message reads cause, colon, name: diskFull for "/a" gives "磁盘已满：/a".
    if (!m_strFileName.IsEmpty()) {
        m_message += "：";
        m_message += m_strFileName;
    }
}

// Many system errors fold into one cause, so the exact number is only kept in m_lOsError.
int CFileException::ErrnoToException(int err) {
    switch (err) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return removeCurrentDir;
    case ESPIPE:
    case EOVERFLOW: return badSeek;
    case EIO: return hardIO;
    // This is what a non-blocking flock reports when another opener holds a conflicting lock.
    case EWOULDBLOCK: return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    // Unlisted numbers still give a cause other than none, so a failure is not mistaken for
    // success.
    default: return genericException;
    }
}

void CFileException::ThrowErrno(int err, const char* fileName) {
    throw CFileException(ErrnoToException(err), err, fileName);
}

void CFileException::Throw(int cause, const char* fileName, LONG lOsError) {
    throw CFileException(cause, lOsError, fileName);
}
