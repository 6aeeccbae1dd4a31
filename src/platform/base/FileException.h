#pragma once
// CFileException: a failed file operation, with its cause, the system error
// number and the file name (GBK).

#include "platform/base/Exception.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CFileException : public CException {
public:
    enum {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, const char* fileName = nullptr);

    // The cause that matches a system error number (errno).
    static int ErrnoToException(int err);
    // Throws a CFileException for a system error number.
    [[noreturn]] static void ThrowErrno(int err, const char* fileName = nullptr);
    [[noreturn]] static void Throw(int cause, const char* fileName = nullptr, LONG lOsError = -1);

    // Sets cause, error number and file name; the message follows them.
    void Set(int cause, LONG lOsError, const char* fileName);

    int m_cause = none;
    LONG m_lOsError = -1;
    CString m_strFileName;
};
