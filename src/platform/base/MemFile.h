#pragma once
// CMemFile: a file held in memory, for archives built or read without a disk
// file (clipboard blocks, tests). It grows as it is written; reading past
// its end answers fewer bytes. It has no system handle (m_hFile stays
// hFileNull), so the handle-based members of CFile do not apply to it.

#include <string>

#include "platform/base/File.h"

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    CMemFile() = default;
    // A file holding a copy of the bytes, positioned at the start.
    CMemFile(const void* data, UINT size);
    ~CMemFile() override = default;

    BOOL Open(const char*, UINT, CFileException* pError = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_pos; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    void SetLength(ULONGLONG newLength) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

    // The bytes written so far.
    const std::string& Data() const { return m_data; }
    // Takes the bytes out and leaves the file empty.
    std::string Detach();

private:
    std::string m_data;
    size_t m_pos = 0;
};
