/*
 * Moves values, texts and object graphs between memory and a CFile through one buffer that serves
 * a single direction per archive. Numbers pass through PutLE and GetLE, then through Write and
 * Read, which refill or empty the buffer as needed. WriteObject and ReadObject number classes and
 * objects in one shared sequence, and both sides must assign the numbers in the same order, or
 * later references point to the wrong entry. Close ends the work and reports failures; the
 * destructor swallows them.
 */
#include "platform/base/Archive.h"

#include <cstring>
#include <string>

namespace {
// An object starts with a 16-bit tag: 0 for null, 0xFFFF for a class named here for the first
// time, otherwise a reference number whose top bit marks a class. 0x7FFF announces a 32-bit tag
// for numbers that do not fit.
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
// Keeps reference numbers clear of the top bit, which kBigClassTag uses.
constexpr DWORD kMaxIndex = 0x3FFFFFFE;
}  // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*) : m_pFile(pFile), m_nMode(nMode) {
    if (!pFile) AfxThrowInvalidArgException("CArchive: no file");
    m_buf.resize(static_cast<size_t>(nBufSize < 128 ? 128 : nBufSize));
    // Entry 0 stands for null, so the first real entry gets number 1, just as m_nextIndex starts
    // at 1 when storing.
    m_loaded.push_back({false, nullptr});
}

CArchive::~CArchive() {
    if (!m_pFile) return;
    if (!(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (...) {
            // A destructor reports nothing; callers that care call Close themselves.
        }
    }
    // Detaches the file even if Close threw before doing so. The CFile itself is not deleted and
    // stays with the caller.
    Abort();
}

void CArchive::Throw(int cause) const { throw CArchiveException(cause, GetFileName()); }

// A closed archive and one opened for the other direction fail with different exceptions, before
// the buffer or the file is touched.
void CArchive::CheckLoading() const {
    if (!m_pFile) AfxThrowNotSupportedException("CArchive: closed");
    if (!IsLoading()) Throw(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const {
    if (!m_pFile) AfxThrowNotSupportedException("CArchive: closed");
    if (IsLoading()) Throw(CArchiveException::readOnly);
}

void CArchive::FillBuffer() {
    // Keep the unread bytes at the front, then fill the rest from the file.
    size_t left = m_end - m_cur;
    if (left && m_cur) std::memmove(m_buf.data(), m_buf.data() + m_cur, left);
    m_cur = 0;
    m_end = left;
    // At the end of the file nothing is added, and callers recognise the end by m_cur still being
    // equal to m_end.
    m_end += m_pFile->Read(m_buf.data() + m_end, static_cast<UINT>(m_buf.size() - m_end));
}

UINT CArchive::Read(void* buffer, UINT count) {
    CheckLoading();
    if (count == 0) return 0;
    if (!buffer) AfxThrowInvalidArgException("CArchive::Read: null buffer");
    char* out = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_cur == m_end) {
            UINT want = count - done;
            // Reached only with an empty buffer, so the order of bytes is kept. With a 4096-byte
            // buffer holding 100 unread bytes, a request for 10000 copies those 100 and reads 9900
            // directly.
            if (want >= m_buf.size()) {  // large reads go straight to the file
                UINT n = m_pFile->Read(out + done, want);
                done += n;
                break;
            }
            FillBuffer();
            if (m_cur == m_end) break;
        }
        size_t n = std::min<size_t>(m_end - m_cur, count - done);
        std::memcpy(out + done, m_buf.data() + m_cur, n);
        m_cur += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CArchive::Get(void* p, UINT n) {
    if (Read(p, n) != n) Throw(CArchiveException::endOfFile);
}

void CArchive::FlushStore() {
    if (m_cur) {
        size_t n = m_cur;
        // Cleared before writing, so that if the file throws, a later flush from Close or the
        // destructor does not write the same bytes again.
        m_cur = 0;
        m_pFile->Write(m_buf.data(), static_cast<UINT>(n));
    }
}

void CArchive::Write(const void* buffer, UINT count) {
    CheckStoring();
    if (count == 0) return;
    if (!buffer) AfxThrowInvalidArgException("CArchive::Write: null buffer");
    const char* in = static_cast<const char*>(buffer);
    // Held bytes must reach the file before newer ones. With 4000 of 4096 bytes held, 200 more
    // first flush the 4000 and then wait in the buffer; a block as large as the buffer skips it.
    if (m_cur + count > m_buf.size()) {
        FlushStore();
        if (count >= m_buf.size()) {
            m_pFile->Write(in, count);
            return;
        }
    }
    std::memcpy(m_buf.data() + m_cur, in, count);
    m_cur += count;
}

CArchive& CArchive::Put(const void* p, UINT n) {
    Write(p, n);
    return *this;
}

CArchive& CArchive::PutLE(ULONGLONG v, int bytes) {
    unsigned char b[8];
    // The lowest byte goes first whatever the byte order of the machine: 0x1234 in 2 bytes becomes
    // 34 12. At most 8 bytes fit.
    for (int i = 0; i < bytes; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    return Put(b, static_cast<UINT>(bytes));
}

ULONGLONG CArchive::GetLE(int bytes) {
    unsigned char b[8] = {};
    Get(b, static_cast<UINT>(bytes));
    ULONGLONG v = 0;
    // Starts at the highest byte, so 34 12 becomes 0x1234 again. The upper bits stay zero; the
    // signed operators restore the sign by their casts, as 0xFFFF read as a short gives -1.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[i];
    return v;
}

CArchive& CArchive::operator<<(float v) {
    DWORD bits = 0;
    // Copies the bit pattern, not the numeric value, so the exact float comes back on reading.
    std::memcpy(&bits, &v, 4);
    return PutLE(bits, 4);
}

CArchive& CArchive::operator<<(double v) {
    ULONGLONG bits = 0;
    std::memcpy(&bits, &v, 8);
    return PutLE(bits, 8);
}

CArchive& CArchive::operator>>(float& v) {
    DWORD bits = static_cast<DWORD>(GetLE(4));
    std::memcpy(&v, &bits, 4);
    return *this;
}

CArchive& CArchive::operator>>(double& v) {
    ULONGLONG bits = GetLE(8);
    std::memcpy(&v, &bits, 8);
    return *this;
}

CArchive& CArchive::operator<<(const char* text) { return *this << CString(text); }

void CArchive::Flush() {
    if (!m_pFile) return;
    if (IsStoring()) {
        FlushStore();
        return;
    }
    // Give back what was buffered but not read.
    if (m_end > m_cur) m_pFile->Seek(-static_cast<LONGLONG>(m_end - m_cur), CFile::current);
    m_cur = m_end = 0;
}

void CArchive::Close() {
    if (!m_pFile) return;
    Flush();
    // Done only after Flush succeeded; a second Close then returns at once.
    m_pFile = nullptr;
}

void CArchive::Abort() {
    m_pFile = nullptr;
    m_cur = m_end = 0;
}

ULONGLONG CArchive::GetRemaining() const {
    if (!m_pFile || !IsLoading()) return 0;
    ULONGLONG len = m_pFile->GetLength(), pos = m_pFile->GetPosition();
    // The file position is already past the buffered bytes, so these are added. In a file of 5000
    // bytes with 4096 buffered and 96 used, 4000 + 904 = 4904 remain.
    return (m_end - m_cur) + (len > pos ? len - pos : 0);
}

void CArchive::CheckAvailable(ULONGLONG n) const {
    if (n <= m_end - m_cur) return;
    if (n > GetRemaining()) Throw(CArchiveException::endOfFile);
}

void CArchive::WriteString(const char* text) {
    // Adds neither a terminator nor a line end, so the text must bring its own "\n" if ReadString
    // is to split it there. Null writes nothing.
    if (text) Write(text, static_cast<UINT>(std::strlen(text)));
}

// Collects the line in pieces, since it may span several buffer fills. "a\r\nb" gives "a", then
// "b" with TRUE although no line end follows, then FALSE. An empty line also answers TRUE.
BOOL CArchive::ReadString(CString& line) {
    CheckLoading();
    line.Empty();
    std::string s;
    bool any = false;
    while (true) {
        if (m_cur == m_end) {
            FillBuffer();
            if (m_cur == m_end) break;
        }
        any = true;
        const char* start = m_buf.data() + m_cur;
        const void* nl = std::memchr(start, '\n', m_end - m_cur);
        if (nl) {
            size_t n = static_cast<const char*>(nl) - start;
            s.append(start, n);
            m_cur += n + 1;
            // Tested on the collected text, so a "\r" that ended the previous buffer is dropped
            // too.
            if (!s.empty() && s.back() == '\r') s.pop_back();
            line = CString(std::move(s));
            return TRUE;
        }
        s.append(start, m_end - m_cur);
        m_cur = m_end;
    }
    line = CString(std::move(s));
    return any ? TRUE : FALSE;
}

void CArchive::WriteCount(DWORD count) {
    // 0xFFFF is the marker for the long form, so 65534 takes 2 bytes while 65535 already takes 6.
    if (count < 0xFFFF) {
        *this << static_cast<WORD>(count);
    } else {
        *this << static_cast<WORD>(0xFFFF) << count;
    }
}

DWORD CArchive::ReadCount() {
    WORD w = 0;
    *this >> w;
    if (w != 0xFFFF) return w;
    DWORD d = 0;
    *this >> d;
    return d;
}

// ---- Objects ----------------------------------------------------------------------

void CArchive::WriteTag(DWORD index, bool isClass) {
    // Number 5 is written as 0x0005 for an object and 0x8005 for a class. Staying below 0x7FFF
    // keeps a class tag at 0xFFFE or less, so it cannot be mistaken for kNewClassTag.
    if (index < kBigObjectTag) {
        *this << static_cast<WORD>(isClass ? (kClassTag | index) : index);
    } else {
        *this << kBigObjectTag << static_cast<DWORD>(isClass ? (kBigClassTag | index) : index);
    }
}

void CArchive::WriteClass(const CRuntimeClass* cls) {
    auto it = m_stored.find(cls);
    if (it != m_stored.end()) {
        WriteTag(it->second, true);
        return;
    }
    *this << kNewClassTag;
    // ReadObject refuses names that are empty or longer than 255 bytes, so class names must keep
    // to that.
    WORD len = static_cast<WORD>(std::strlen(cls->m_lpszClassName));
    *this << static_cast<WORD>(cls->m_wSchema) << len;
    Write(cls->m_lpszClassName, len);
    if (m_nextIndex > kMaxIndex) Throw(CArchiveException::badIndex);
    m_stored[cls] = m_nextIndex++;
}

void CArchive::WriteObject(const CObject* object) {
    CheckStoring();
    if (!object) {
        *this << kNullTag;
        return;
    }
    // Identity is the address. Stored objects must therefore stay alive until storing is finished,
    // or a new object at a reused address would be written as a reference to the old one.
    auto it = m_stored.find(object);
    if (it != m_stored.end()) {
        WriteTag(it->second, false);
        return;
    }
    const CRuntimeClass* cls = object->GetRuntimeClass();
    if (!cls->m_pfnCreateObject || cls->m_wSchema == 0xFFFF) Throw(CArchiveException::badClass);
    WriteClass(cls);
    if (m_nextIndex > kMaxIndex) Throw(CArchiveException::badIndex);
    // Numbered before Serialize, so an object that reaches itself again is written as a reference
    // and the recursion ends. The first object of a class makes the class 1 and itself 2; the next
    // one writes 0x8001 and becomes 3.
    m_stored[object] = m_nextIndex++;
    const_cast<CObject*>(object)->Serialize(*this);
}

// A reference returns the same pointer as the first read, so whoever deletes the objects must
// delete a shared one only once. A reference back to an enclosing object can return it while its
// Serialize is still running.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRequested) {
    CheckLoading();
    WORD tag = 0;
    *this >> tag;
    if (tag == kNullTag) return nullptr;

    const CRuntimeClass* cls = nullptr;
    UINT schema = 0;
    if (tag == kNewClassTag) {
        WORD wSchema = 0, len = 0;
        *this >> wSchema >> len;
        if (len == 0 || len > 255) Throw(CArchiveException::badClass);
        char name[256];
        Get(name, len);
        name[len] = '\0';
        cls = CRuntimeClass::FromName(name);
        if (!cls || !cls->m_pfnCreateObject) Throw(CArchiveException::badClass);
        if (cls->m_wSchema != wSchema) Throw(CArchiveException::badSchema);
        schema = wSchema;
        // The class takes its number before the object does, as in WriteObject.
        m_loaded.push_back({true, const_cast<CRuntimeClass*>(cls)});
    } else {
        DWORD obTag = 0;
        if (tag == kBigObjectTag) *this >> obTag;
        else obTag = (tag & kClassTag) ? (kBigClassTag | (tag & ~kClassTag)) : tag;
        // Both tag sizes now have the 32-bit form: 0x8005 became 0x80000005, which gives class
        // number 5.
        DWORD index = obTag & ~kBigClassTag;
        // Only numbers already handed out are valid; 0 is refused because null has its own tag.
        if (index == 0 || index >= m_loaded.size()) Throw(CArchiveException::badIndex);
        const Loaded& entry = m_loaded[index];
        bool wantClass = (obTag & kBigClassTag) != 0;
        // The entry holds an untyped pointer, so a class taken for an object, or the reverse,
        // would be cast to the wrong type.
        if (entry.isClass != wantClass) Throw(CArchiveException::badIndex);
        if (!wantClass) {
            CObject* existing = static_cast<CObject*>(entry.ptr);
            if (pClassRequested && !existing->IsKindOf(pClassRequested)) Throw(CArchiveException::badClass);
            return existing;
        }
        cls = static_cast<const CRuntimeClass*>(entry.ptr);
        // A reference carries no schema; the one compared when the class was first read still
        // applies.
        schema = cls->m_wSchema;
    }
    if (pClassRequested && !cls->IsDerivedFrom(pClassRequested)) Throw(CArchiveException::badClass);
    CObject* object = cls->CreateObject();
    if (!object) Throw(CArchiveException::badClass);
    if (m_depth >= kMaxObjectDepth) {
        delete object;
        Throw(CArchiveException::genericException);
    }
    size_t myIndex = m_loaded.size();
    // Entered before Serialize to match the writer's numbering and to let nested references find
    // this object.
    m_loaded.push_back({false, object});
    UINT savedSchema = m_nObjectSchema;
    m_nObjectSchema = schema;
    ++m_depth;
    try {
        object->Serialize(*this);
    } catch (...) {
        // Forget this object and whatever was read inside it: the archive is
        // not read further after a failure.
        --m_depth;
        // Removes this entry and those added after it, so the table keeps no pointer to the object
        // deleted below.
        m_loaded.resize(myIndex);
        m_nObjectSchema = savedSchema;
        delete object;
        throw;
    }
    --m_depth;
    // The enclosing object's Serialize goes on after this one and must get its own schema again.
    m_nObjectSchema = savedSchema;
    return object;
}

// ---- Texts ------------------------------------------------------------------------

CArchive& operator<<(CArchive& ar, const CString& s) {
    // Length 10 is written as 0A, 300 as FF 2C 01. 255 needs the longer form because the byte FF
    // is the marker, and 65534 and above take the 4-byte length.
    DWORD len = static_cast<DWORD>(s.GetLength());
    if (len < 255) {
        ar << static_cast<BYTE>(len);
    } else if (len < 0xFFFE) {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(len);
    } else {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << len;
    }
    ar.Write(s.GetString(), len);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& s) {
    BYTE b = 0;
    ar >> b;
    DWORD len = b;
    if (b == 0xFF) {
        WORD w = 0;
        ar >> w;
        len = w;
        if (w == 0xFFFF) ar >> len;
    }
    // A length the rest of the file cannot hold is a damaged archive: refuse
    // it before allocating anything.
    ar.CheckAvailable(len);
    std::string bytes(len, '\0');
    if (len && ar.Read(bytes.data(), len) != len) throw CArchiveException(CArchiveException::endOfFile, ar.GetFileName());
    s = CString(std::move(bytes));
    return ar;
}
