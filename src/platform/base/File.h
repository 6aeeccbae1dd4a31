#pragma once
// CFile: a binary file on disk, opened by a GBK path.
//
// Open flags: one access mode (modeRead, modeWrite, modeReadWrite), a share
// mode, modeCreate (with modeNoTruncate to keep an existing file). Share
// modes are kept between processes and between CFile objects with advisory
// locks (flock): shareExclusive, and shareDenyWrite with write access, take
// the file exclusively; every other open takes it shared. So an open that
// denies others fails while the file is open elsewhere, and the file
// helpers refuse to delete or replace a file someone holds open
// (vx::IsFileInUse). shareCompat counts as shareDenyNone. Opening a folder
// fails with accessDenied.
//
// Errors: Open answers FALSE and fills the optional CFileException; the
// constructor with a name, Read, Write, Seek, SetLength, Flush, Close,
// Remove and Rename throw CFileException. Read answers fewer bytes at the end
// of the file; it never throws there.

#include <cstddef>

#include "platform/base/FileException.h"
#include "platform/base/FileStatus.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens the file; throws CFileException when it cannot.
    CFile(const char* fileName, UINT openFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* pError = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual void Flush();
    // Closes the file; throws when the system reports an error on closing.
    virtual void Close();
    // Closes the file without reporting errors.
    virtual void Abort();

    bool IsOpen() const { return m_hFile != hFileNull; }
    // The path as opened (absolute), its last part, and that part without extension.
    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    CString GetFileTitle() const;
    void SetFilePath(const char* newName) { m_strFileName = newName ? newName : ""; }

    BOOL GetStatus(CFileStatus& status) const;
    static BOOL GetStatus(const char* fileName, CFileStatus& status);
    static void Rename(const char* oldName, const char* newName);
    static void Remove(const char* fileName);

    int m_hFile = hFileNull;

protected:
    // Opens the descriptor with the share lock; false with the error filled in.
    bool OpenDescriptor(const char* fileName, UINT openFlags, CFileException* pError);
    [[noreturn]] void ThrowErrno(int err) const;

    CString m_strFileName;
    UINT m_openFlags = 0;
};
