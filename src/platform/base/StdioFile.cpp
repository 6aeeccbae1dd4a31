/*
 * Puts a C stdio stream on top of the descriptor that CFile opens, which gives buffering, line
 * reading and line-end translation. Open takes the descriptor from OpenDescriptor and wraps it
 * with fdopen; from then on the stream owns it, so m_pStream and m_hFile are given up together in
 * Close and Abort. The stream itself is opened in binary form and the "\r\n" handling is done
 * here, steered by m_bText. Stream failures pass through CheckStream, which turns errno into a
 * CFileException.
 */
#include "platform/base/StdioFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile(const char* fileName, UINT openFlags) {
    CFileException e;
    // A throw here skips ~CStdioFile, so Open itself gives up the descriptor when fdopen fails.
    if (!Open(fileName, openFlags, &e)) throw e;
}

CStdioFile::~CStdioFile() {
    // Abort drops the result of the final write, so a caller who must know that the data reached
    // the file calls Close first.
    if (m_pStream || m_hFile != hFileNull) Abort();
}

BOOL CStdioFile::Open(const char* fileName, UINT openFlags, CFileException* pError) {
    if (m_pStream || m_hFile != hFileNull) Abort();
    if (!OpenDescriptor(fileName, openFlags, pError)) return FALSE;
    UINT access = openFlags & 3;
    // With fdopen, "wb" does not truncate; whether the file is emptied is settled when the
    // descriptor is opened.
    const char* mode = access == modeRead ? "rb" : access == modeWrite ? "wb" : "r+b";
    m_pStream = ::fdopen(m_hFile, mode);
    if (!m_pStream) {
        // errno is saved before Abort, whose own calls may overwrite it.
        int err = errno;
        CFile::Abort();
        if (pError) pError->Set(CFileException::ErrnoToException(err), err, fileName);
        return FALSE;
    }
    m_bText = !(openFlags & typeBinary);
    return TRUE;
}

void CStdioFile::CheckOpen() const {
    if (!m_pStream) CFileException::Throw(CFileException::invalidFile, m_strFileName);
}

void CStdioFile::CheckStream(bool ok) const {
    if (!ok) {
        int err = errno ? errno : EIO;
        CFileException::ThrowErrno(err, m_strFileName);
    }
}

UINT CStdioFile::Read(void* buffer, UINT count) {
    CheckOpen();
    if (count == 0) return 0;
    if (!buffer) AfxThrowInvalidArgException("CStdioFile::Read: null buffer");
    char* out = static_cast<char*>(buffer);
    if (!m_bText) {
        size_t n = std::fread(out, 1, count, m_pStream);
        // A short count alone is no error, since it also happens at the end of the file; ferror
        // tells the two apart.
        CheckStream(!std::ferror(m_pStream));
        return static_cast<UINT>(n);
    }
    // Text mode: "\r\n" becomes "\n".
    UINT done = 0;
    while (done < count) {
        int c = std::getc(m_pStream);
        if (c == EOF) break;
        if (c == '\r') {
            // A "\r" needs one byte of look-ahead. Anything but "\n" is pushed back and the "\r"
            // is kept, so the bytes a, \r, \n, b fill a count of 3 with "a\nb" while the file
            // position moves by 4.
            int next = std::getc(m_pStream);
            if (next == '\n') c = '\n';
            else if (next != EOF) std::ungetc(next, m_pStream);
        }
        out[done++] = static_cast<char>(c);
    }
    CheckStream(!std::ferror(m_pStream));
    return done;
}

void CStdioFile::Write(const void* buffer, UINT count) {
    CheckOpen();
    if (count == 0) return;
    if (!buffer) AfxThrowInvalidArgException("CStdioFile::Write: null buffer");
    const char* p = static_cast<const char*>(buffer);
    if (!m_bText) {
        CheckStream(std::fwrite(p, 1, count, m_pStream) == count);
        return;
    }
    // Text mode: every "\n" is written as "\r\n".
    UINT start = 0;
    // start marks the first byte not yet written, so text between line ends goes out in one piece:
    // "a\nb" is written as "a", "\r\n", then "b" after the loop.
    for (UINT i = 0; i < count; ++i) {
        if (p[i] != '\n') continue;
        if (i > start) CheckStream(std::fwrite(p + start, 1, i - start, m_pStream) == i - start);
        CheckStream(std::fwrite("\r\n", 1, 2, m_pStream) == 2);
        start = i + 1;
    }
    if (count > start) CheckStream(std::fwrite(p + start, 1, count - start, m_pStream) == count - start);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
    CheckOpen();
    // Offsets count bytes as stored in the file, so in text mode a line end counts as two.
    int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : from == end ? SEEK_END : -1;
    if (whence < 0) AfxThrowInvalidArgException("CStdioFile::Seek: bad origin");
    if (::fseeko(m_pStream, static_cast<off_t>(offset), whence) != 0)
        CFileException::Throw(CFileException::badSeek, m_strFileName, errno);
    return GetPosition();
}

ULONGLONG CStdioFile::GetPosition() const {
    CheckOpen();
    off_t r = ::ftello(m_pStream);
    if (r < 0) CFileException::ThrowErrno(errno, m_strFileName);
    return static_cast<ULONGLONG>(r);
}

ULONGLONG CStdioFile::GetLength() const {
    CheckOpen();
    // Buffered writes must reach the descriptor before CFile looks at the length.
    std::fflush(m_pStream);
    return CFile::GetLength();
}

void CStdioFile::SetLength(ULONGLONG newLength) {
    CheckOpen();
    // Without this flush, buffered bytes could be written after the length change and make the
    // file grow again.
    CheckStream(std::fflush(m_pStream) == 0);
    CFile::SetLength(newLength);
}

void CStdioFile::Flush() {
    if (m_pStream) CheckStream(std::fflush(m_pStream) == 0);
}

void CStdioFile::Close() {
    if (!m_pStream) {
        CFile::Close();
        return;
    }
    std::FILE* f = m_pStream;
    // Both members are cleared before fclose, so the object already counts as closed if the throw
    // below happens and the destructor does not close the descriptor again.
    m_pStream = nullptr;
    m_hFile = hFileNull;  // fclose closes the descriptor
    if (std::fclose(f) != 0) CFileException::ThrowErrno(errno ? errno : EIO, m_strFileName);
}

void CStdioFile::Abort() {
    if (m_pStream) {
        std::fclose(m_pStream);
        m_pStream = nullptr;
        // CFile::Abort below then finds no descriptor to close a second time.
        m_hFile = hFileNull;
    }
    CFile::Abort();
}

BOOL CStdioFile::ReadString(CString& line) {
    CheckOpen();
    line.Empty();
    char* buf = nullptr;
    size_t cap = 0;
    // getline allocates buf, even when it fails, so both ways out free it.
    ssize_t n = ::getline(&buf, &cap, m_pStream);
    if (n < 0) {
        std::free(buf);
        CheckStream(!std::ferror(m_pStream));
        return FALSE;
    }
    size_t len = static_cast<size_t>(n);
    // A last line without "\n" is still returned, and an empty line gives TRUE with an empty text;
    // only the result tells the end of the file. In text mode "ab\r\n" has n = 4 and len drops to
    // 3, then 2.
    if (len > 0 && buf[len - 1] == '\n') {
        --len;
        if (m_bText && len > 0 && buf[len - 1] == '\r') --len;
    }
    line = CString(std::string(buf, len));
    std::free(buf);
    return TRUE;
}

char* CStdioFile::ReadString(char* buffer, UINT nMax) {
    CheckOpen();
    if (!buffer || nMax == 0) AfxThrowInvalidArgException("CStdioFile::ReadString: no buffer");
    UINT n = 0;
    // One byte stays free for the zero. A longer line is split over calls: with nMax 4, "abcdef\n"
    // comes back as "abc", "def" and "\n".
    while (n + 1 < nMax) {
        int c = std::getc(m_pStream);
        if (c == EOF) break;
        if (c == '\r' && m_bText) {
            int next = std::getc(m_pStream);
            if (next == '\n') c = '\n';
            else if (next != EOF) std::ungetc(next, m_pStream);
        }
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    CheckStream(!std::ferror(m_pStream));
    return n == 0 ? nullptr : buffer;
}

void CStdioFile::WriteString(const char* text) {
    if (!text) AfxThrowInvalidArgException("CStdioFile::WriteString: null text");
    // Going through Write gives the text the same "\n" translation.
    Write(text, static_cast<UINT>(std::strlen(text)));
}
