/*
 * Reads and writes text files, either as plain bytes or as UTF-16 converted from and to GBK. Open
 * recognises UTF-16 input by its byte order mark and directs a newly created file to a temporary
 * one; a filled m_tempPath means that the replacement is still pending. Write and WriteString note
 * a failure before passing it on. Close then puts a complete file in the target's place, while
 * Abort, which the destructor calls after a failure, discards it.
 */
#include "core/util/TextFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>

#include "platform/base/CodePage.h"
#include "platform/base/FileSystem.h"

namespace {

const unsigned char kByteOrderMark[2] = {0xFF, 0xFE};

// Removes one line end at most: "a\r\n" and "a\n" give "a", while "a\n\n" keeps its first "\n".
void DropLineEnd(CString& line) {
    const int n = line.GetLength();
    if (n >= 2 && line[n - 2] == '\r' && line[n - 1] == '\n') {
        line = line.Left(n - 2);
    } else if (n >= 1 && (line[n - 1] == '\r' || line[n - 1] == '\n')) {
        line = line.Left(n - 1);
    }
}

}  // namespace

CTextFile::~CTextFile() {
    if (m_tempPath.empty()) return;
    // A file being written replaces the old one only when nothing went wrong.
    if (m_bWriteFailed || std::uncaught_exceptions() > m_uncaughtAtOpen) {
        Abort();
        return;
    }
    // An exception must not leave a destructor, so a failed Close ends in Abort.
    try {
        Close();
    } catch (...) {
        Abort();
    }
}

BOOL CTextFile::Open(const char* fileName, UINT openFlags, CFileException* pError) {
    return Open(fileName, openFlags, FALSE, pError);
}

BOOL CTextFile::Open(const char* fileName, UINT openFlags, BOOL writeUnicode, CFileException* pError) {
    if (IsOpen() || m_pStream || !m_tempPath.empty()) Abort();
    m_bWriteUnicode = writeUnicode != FALSE;
    m_bIsUnicode = false;
    m_bPastStart = false;
    m_bWriteFailed = false;

    const UINT access = openFlags & 3;
    const bool textMode = !(openFlags & typeBinary);
    // UTF-16 is read in binary mode, so that no line end translation disturbs the byte pairs
    // ReadString joins.
    if (textMode && !(openFlags & modeCreate) && access == modeRead && IsUnicodeTextFile(fileName)) {
        m_bIsUnicode = true;
        openFlags = (openFlags & ~typeText) | typeBinary;
    }
    // UTF-16 output must pass unchanged: the line ends are written by WriteText.
    if (m_bWriteUnicode && access != modeRead) openFlags = (openFlags & ~typeText) | typeBinary;

    // Only a file whose old content is to be dropped is built aside; with modeNoTruncate it is
    // opened directly.
    const bool newFile = access != modeRead && (openFlags & modeCreate) && !(openFlags & modeNoTruncate);
    if (!newFile) {
        if (!CStdioFile::Open(fileName, openFlags, pError)) return FALSE;
    } else {
        if (!fileName || !*fileName) {
            if (pError) pError->Set(CFileException::badPath, -1, fileName);
            return FALSE;
        }
        // A file that someone holds open is not replaced behind their back.
        if (vx::IsFileInUse(fileName)) {
            if (pError) pError->Set(CFileException::sharingViolation, EBUSY, fileName);
            return FALSE;
        }
        static std::atomic<unsigned> counter{0};
        CString temp;
        // For out.txt this gives a name like out.txt.~812.0.tmp. Process id and counter keep
        // several writers apart, and Close can rename within the folder.
        temp.Format("%s.~%d.%u.tmp", fileName, static_cast<int>(getpid()), counter++);
        if (!CStdioFile::Open(temp, openFlags, pError)) {
            if (pError) pError->m_strFileName = fileName;
            return FALSE;
        }
        // Absolute paths: the file is put in place even if the current folder changes meanwhile.
        m_tempPath = vx::NativePath(GetFilePath());
        m_targetPath = vx::NativePath(vx::AbsolutePath(fileName));
        // Exceptions already under way now do not count against this file; the destructor looks
        // for a number above this one.
        m_uncaughtAtOpen = std::uncaught_exceptions();
        SetFilePath(vx::AbsolutePath(fileName));
    }

    // The empty text writes just the byte order mark, so a file that gets no further text is still
    // recognised as UTF-16.
    if (access == modeWrite && m_bWriteUnicode) WriteText(CString(), FALSE);
    return TRUE;
}

BOOL CTextFile::ReadString(CString& line) {
    if (!m_bIsUnicode) {
        if (!CStdioFile::ReadString(line)) return FALSE;
        DropLineEnd(line);
        return TRUE;
    }
    line.Empty();
    unsigned char bytes[2];
    if (GetPosition() == 0 && Read(bytes, 2) < 2) return FALSE;  // the byte order mark
    // One line of UTF-16 units, its "\n" included; a lone last byte is dropped.
    std::u16string units;
    while (Read(bytes, 2) == 2) {
        // Low byte first: the bytes 2D 4E give 0x4E2D.
        const char16_t unit = static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
        units += unit;
        if (unit == u'\n') break;
    }
    if (units.empty()) return FALSE;
    line = CString(vx::Utf16ToGbk(units));
    DropLineEnd(line);
    return TRUE;
}

// Each line gets a "\n", even a last line that had none in the file.
CString CTextFile::ReadAll() {
    CString all, line;
    while (ReadString(line)) {
        all += line;
        all += '\n';
    }
    return all;
}

void CTextFile::WriteText(const CString& text, BOOL convertLineEnds) {
    const CString* source = &text;
    CString converted;
    if (convertLineEnds) {
        converted = text;
        // The pair goes first, or its "\r" would become a second "\n". "a\r\nb\rc" turns into
        // "a\nb\nc", and for UTF-16 output into "a\r\nb\r\nc".
        converted.Replace("\r\n", "\n");
        converted.Replace("\r", "\n");
        if (m_bWriteUnicode) converted.Replace("\n", "\r\n");
        source = &converted;
    }
    if (!m_bWriteUnicode) {
        if (!source->IsEmpty()) Write(source->GetString(), static_cast<UINT>(source->GetLength()));
        return;
    }
    // Only a text written at the start of the file begins with the byte order
    // mark; once past the start, only a seek can bring the file back there.
    if (!m_bPastStart) {
        if (GetPosition() == 0) Write(kByteOrderMark, sizeof kByteOrderMark);
        m_bPastStart = true;
    }
    bool ok = true;
    vx::GbkToUtf16Into(source->str(), m_units, &ok);
    if (!ok || m_units.empty()) return;
    if constexpr (std::endian::native == std::endian::little) {
        Write(m_units.data(), static_cast<UINT>(m_units.size() * sizeof(char16_t)));
    } else {
        std::string bytes;
        bytes.reserve(m_units.size() * 2);
        for (char16_t u : m_units) {
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        }
        Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
}

// A seek may lead back to the start, so the next WriteText has to ask for the position again.
ULONGLONG CTextFile::Seek(LONGLONG offset, UINT from) {
    m_bPastStart = false;
    return CStdioFile::Seek(offset, from);
}

void CTextFile::Write(const void* buffer, UINT count) {
    try {
        CStdioFile::Write(buffer, count);
    } catch (...) {
        m_bWriteFailed = true;
        throw;
    }
}

void CTextFile::WriteString(const char* text) {
    try {
        CStdioFile::WriteString(text);
    } catch (...) {
        m_bWriteFailed = true;
        throw;
    }
}

void CTextFile::Close() {
    if (m_tempPath.empty()) {
        CStdioFile::Close();
        return;
    }
    // Both members are emptied before anything can throw, so the destructor does not try the
    // replacement a second time.
    const std::string temp = std::move(m_tempPath);
    const std::string target = std::move(m_targetPath);
    m_tempPath.clear();
    m_targetPath.clear();
    const CString name = GetFilePath();
    if (m_bWriteFailed) {
        CStdioFile::Abort();
        std::remove(temp.c_str());
        CFileException::Throw(CFileException::hardIO, name);
    }
    try {
        // The data must reach the disk before the rename; otherwise a crash could leave the
        // target's name on an incomplete file.
        Flush();
        if (m_hFile != hFileNull && ::fsync(m_hFile) != 0) CFileException::ThrowErrno(errno, name);
        CStdioFile::Close();
    } catch (...) {
        CStdioFile::Abort();
        std::remove(temp.c_str());
        throw;
    }
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) ::chmod(temp.c_str(), old.st_mode & 07777);
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        // Saved first, because remove may change errno.
        const int err = errno;
        std::remove(temp.c_str());
        CFileException::ThrowErrno(err, name);
    }
}

// While a replacement is pending only the temporary file has been written, so deleting it leaves
// the target as it was.
void CTextFile::Abort() {
    CStdioFile::Abort();
    if (!m_tempPath.empty()) std::remove(m_tempPath.c_str());
    m_tempPath.clear();
    m_targetPath.clear();
}

// A file that cannot be opened or is shorter than 2 bytes answers false, and Open then treats it
// as plain text.
bool IsUnicodeTextFile(const char* fileName) {
    if (!fileName || !*fileName) return false;
    std::ifstream in(vx::NativePath(fileName), std::ios::binary);
    unsigned char bytes[2] = {0, 0};
    if (!in.read(reinterpret_cast<char*>(bytes), 2)) return false;
    return bytes[0] == kByteOrderMark[0] && bytes[1] == kByteOrderMark[1];
}
