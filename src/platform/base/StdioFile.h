#pragma once
// CStdioFile: a buffered file with line reading and writing.
//
// Text mode (the default; typeBinary turns it off) keeps files in the form
// of the C run time's text mode on the program's original platform: "\n" is
// written as "\r\n", and "\r\n" reads as "\n" (Read, ReadString).
// In binary mode bytes pass unchanged and ReadString drops only the "\n".

#include <cstdio>

#include "platform/base/File.h"

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    // Opens the file; throws CFileException when it cannot.
    CStdioFile(const char* fileName, UINT openFlags);
    ~CStdioFile() override;

    BOOL Open(const char* fileName, UINT openFlags, CFileException* pError = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG newLength) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    // The next line without its line end; FALSE at the end of the file.
    virtual BOOL ReadString(CString& line);
    // Up to nMax-1 bytes of the next line, its "\n" included, zero-terminated;
    // null at the end of the file.
    virtual char* ReadString(char* buffer, UINT nMax);
    // Writes the text (without adding a line end).
    virtual void WriteString(const char* text);

    bool IsTextMode() const { return m_bText; }

    std::FILE* m_pStream = nullptr;

private:
    void CheckOpen() const;
    void CheckStream(bool ok) const;
    bool m_bText = true;
};
