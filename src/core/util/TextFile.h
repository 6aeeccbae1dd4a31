#pragma once
// CTextFile: the text file the program reads and writes itself (imports,
// exports, descriptions, scripts), either ANSI text (code page 936) or
// UTF-16 little-endian text that starts with the byte order mark FF FE.
//
// Reading tells the two apart by the byte order mark. Lines come back as GBK
// texts without their line ends; bytes that are not valid in either form are
// passed on (ANSI) or replaced (UTF-16) and never stop the reading.
//
// A file created anew is written all or nothing: the text goes to a
// temporary file beside it, which replaces the file only when Close succeeds.
// Abort, a failed write, or destruction while an exception is on its way
// leave the old file (or none) in place.

#include <string>

#include "platform/base/StdioFile.h"

class CTextFile : public CStdioFile {
public:
    CTextFile() = default;
    ~CTextFile() override;

    // Opens the file. writeUnicode makes WriteText write UTF-16 (a file
    // opened for writing only starts with the byte order mark at once). A file
    // opened for reading in text mode that starts with the byte order mark is
    // read as UTF-16.
    BOOL Open(const char* fileName, UINT openFlags, BOOL writeUnicode, CFileException* pError = nullptr);
    BOOL Open(const char* fileName, UINT openFlags, CFileException* pError = nullptr) override;

    // The next line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& line) override;
    using CStdioFile::ReadString;

    // Every remaining line, each followed by "\n".
    CString ReadAll();

    // Writes the text; with convertLineEnds every line end becomes "\r\n" in
    // the file.
    void WriteText(const CString& text, BOOL convertLineEnds);

    void Write(const void* buffer, UINT count) override;
    void WriteString(const char* text) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    void Close() override;
    void Abort() override;

    bool IsUnicode() const { return m_bIsUnicode; }
    bool IsWriteUnicode() const { return m_bWriteUnicode; }

private:
    bool m_bWriteUnicode = false;
    bool m_bIsUnicode = false;
    // Known to stand past the start of the file (WriteText has checked since the last open or seek).
    bool m_bPastStart = false;
    // The UTF-16 units of the text being written, kept for the next text.
    std::u16string m_units;
    // While a new file is being written: the temporary file's native path,
    // the target's, and what speaks against putting it in place.
    std::string m_tempPath;
    std::string m_targetPath;
    bool m_bWriteFailed = false;
    int m_uncaughtAtOpen = 0;
};

// True when the file starts with the UTF-16 little-endian byte order mark.
bool IsUnicodeTextFile(const char* fileName);
