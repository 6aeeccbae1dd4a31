/*
 * Keeps a file's bytes in a string behind the CFile interface. Read, Write and Seek share one
 * position, which may lie beyond the data: Read then answers 0, and Write fills the gap. Close and
 * Detach both leave an empty file at position 0, so bytes still needed must be taken before Close.
 */
#include "platform/base/MemFile.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(const void* data, UINT size) {
    if (data && size) m_data.assign(static_cast<const char*>(data), size);
}

BOOL CMemFile::Open(const char*, UINT, CFileException* pError) {
    // A memory file has no name to open.
    if (pError) pError->Set(CFileException::genericException, -1, nullptr);
    return FALSE;
}

UINT CMemFile::Read(void* buffer, UINT count) {
    // Tested before the subtraction below, which would wrap round for a position past the end.
    if (count == 0 || m_pos >= m_data.size()) return 0;
    if (!buffer) AfxThrowInvalidArgException("CMemFile::Read: null buffer");
    size_t n = std::min<size_t>(count, m_data.size() - m_pos);
    std::memcpy(buffer, m_data.data() + m_pos, n);
    m_pos += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
    if (count == 0) return;
    if (!buffer) AfxThrowInvalidArgException("CMemFile::Write: null buffer");
    // With 3 bytes held and the position at 5, writing 2 resizes to 7, and bytes 3 and 4 become
    // zeros.
    if (m_pos + count > m_data.size()) m_data.resize(m_pos + count);
    std::memcpy(m_data.data() + m_pos, buffer, count);
    m_pos += count;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    LONGLONG base = from == begin ? 0 : from == current ? static_cast<LONGLONG>(m_pos)
                                    : from == end       ? static_cast<LONGLONG>(m_data.size())
                                                        : -1;
    if (base < 0) AfxThrowInvalidArgException("CMemFile::Seek: bad origin");
    LONGLONG target = base + offset;
    if (target < 0) CFileException::Throw(CFileException::badSeek);
    m_pos = static_cast<size_t>(target);  // past the end is allowed; a write there fills with zeros
    return m_pos;
}

void CMemFile::SetLength(ULONGLONG newLength) {
    m_data.resize(static_cast<size_t>(newLength));
    // Shrinking pulls the position back to the new end; growing leaves it where it was.
    if (m_pos > m_data.size()) m_pos = m_data.size();
}

void CMemFile::Close() {
    m_data.clear();
    m_pos = 0;
}

std::string CMemFile::Detach() {
    std::string out;
    out.swap(m_data);
    m_pos = 0;
    return out;
}
