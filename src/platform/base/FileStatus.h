#pragma once
// CFileStatus: what CFile::GetStatus and CFileFind report about a file.

#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/base/Types.h"

struct CFileStatus {
    CTime m_ctime;           // status change (Linux has no creation time)
    CTime m_mtime;           // last write
    CTime m_atime;           // last access
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;    // CFile::Attribute flags
    CString m_szFullName;    // absolute path (GBK)
};
