#pragma once
// CArchiveException: an archive that cannot be read or written as asked: it
// ends early, holds an unknown class or a bad reference, or is used in the
// wrong direction.

#include "platform/base/Exception.h"
#include "platform/base/String.h"

class CArchiveException : public CException {
public:
    enum {
        none = 0,
        genericException,
        readOnly,      // writing on a loading archive
        endOfFile,     // the archive ends before the value (also: a length past the end)
        writeOnly,     // reading from a storing archive
        badIndex,      // an object or class reference that was never defined
        badClass,      // an unknown class, or an object of the wrong class
        badSchema,     // a class stored with another schema number
    };

    explicit CArchiveException(int cause = none, const char* fileName = nullptr);

    int m_cause = none;
    CString m_strFileName;
};
