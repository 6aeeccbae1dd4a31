#pragma once
// CArchive: values written to or read from a CFile in the binary archive form.
//
// Numbers are little-endian: BYTE, char, bool 1 byte; WORD, short 2; int,
// UINT, LONG, DWORD, long, unsigned long 4 (long keeps the 4-byte width of
// the original platform); LONGLONG, ULONGLONG 8; float 4 and double 8 bytes
// IEEE. A CString is a length prefix and its GBK bytes without terminator:
// the length in 1 byte below 255; else 0xFF and 2 bytes below 0xFFFE; else
// 0xFF, the 2 bytes 0xFFFF and 4 bytes.
//
// Reading past the end, a length that reaches past the end of the file, an
// unknown class or a bad object reference throw CArchiveException (nothing
// is allocated for a length the file cannot hold); I/O errors of the file
// throw CFileException. Read itself answers fewer bytes at the end.
//
// Objects: WriteObject/ReadObject (and << / >> of CObject*) store an object
// of a serialisable class (IMPLEMENT_SERIAL) with its class name the first
// time and a reference number afterwards, so shared objects come back shared.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/base/ArchiveException.h"
#include "platform/base/File.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };
    static constexpr int kMaxObjectDepth = 1000;

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Closes (flushing a storing archive) unless bNoFlushOnDelete; never throws.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return (m_nMode & load) != 0; }
    bool IsStoring() const { return !IsLoading(); }
    bool IsBufferEmpty() const { return m_cur == m_end; }
    CFile* GetFile() const { return m_pFile; }
    CString GetFileName() const { return m_pFile ? m_pFile->GetFilePath() : CString(); }

    // Raw bytes. Read answers the count read (fewer at the end of the file).
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Storing: writes the buffer to the file. Loading: gives the unread part
    // of the buffer back, so the file stands where the archive stands.
    void Flush();
    // Flushes and detaches the file.
    void Close();
    // Detaches the file without writing.
    void Abort();
    // Bytes a loading archive can still read (buffer and rest of the file).
    ULONGLONG GetRemaining() const;
    // Throws CArchiveException(endOfFile) when fewer than n bytes remain
    // (asks the file only when the buffer does not hold them).
    void CheckAvailable(ULONGLONG n) const;

    // Text lines: WriteString writes the text as it is; ReadString reads up
    // to "\n" and drops "\n" or "\r\n"; FALSE at the end.
    void WriteString(const char* text);
    BOOL ReadString(CString& line);

    // Element counts of collections: a WORD, or 0xFFFF and a DWORD.
    void WriteCount(DWORD count);
    DWORD ReadCount();

    void WriteObject(const CObject* object);
    // The object read; throws badClass when it is not of pClassRequested (null: any class).
    // Objects nested more than kMaxObjectDepth deep (only a damaged or hostile
    // archive has them) throw genericException instead of exhausting the stack.
    CObject* ReadObject(const CRuntimeClass* pClassRequested);
    // The schema of the class of the object being read (for its Serialize).
    UINT GetObjectSchema() const { return m_nObjectSchema; }
    void SetObjectSchema(UINT schema) { m_nObjectSchema = schema; }

    CArchive& operator<<(BYTE v) { return Put(&v, 1); }
    CArchive& operator<<(char v) { return Put(&v, 1); }
    CArchive& operator<<(signed char v) { return Put(&v, 1); }
    CArchive& operator<<(bool v) { BYTE b = v ? 1 : 0; return Put(&b, 1); }
    CArchive& operator<<(WORD v) { return PutLE(v, 2); }
    CArchive& operator<<(short v) { return PutLE(static_cast<WORD>(v), 2); }
    CArchive& operator<<(int v) { return PutLE(static_cast<DWORD>(v), 4); }
    CArchive& operator<<(unsigned int v) { return PutLE(v, 4); }
    CArchive& operator<<(long v) { return PutLE(static_cast<DWORD>(v), 4); }
    CArchive& operator<<(unsigned long v) { return PutLE(static_cast<DWORD>(v), 4); }
    CArchive& operator<<(long long v) { return PutLE(static_cast<ULONGLONG>(v), 8); }
    CArchive& operator<<(unsigned long long v) { return PutLE(v, 8); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CObject* v) { WriteObject(v); return *this; }
    // A text literal is written as a CString (never as the bool its pointer would convert to).
    CArchive& operator<<(const char* text);
    CArchive& operator<<(const void*) = delete;

    CArchive& operator>>(BYTE& v) { Get(&v, 1); return *this; }
    CArchive& operator>>(char& v) { Get(&v, 1); return *this; }
    CArchive& operator>>(signed char& v) { Get(&v, 1); return *this; }
    CArchive& operator>>(bool& v) { BYTE b = 0; Get(&b, 1); v = b != 0; return *this; }
    CArchive& operator>>(WORD& v) { v = static_cast<WORD>(GetLE(2)); return *this; }
    CArchive& operator>>(short& v) { v = static_cast<short>(GetLE(2)); return *this; }
    CArchive& operator>>(int& v) { v = static_cast<int>(static_cast<DWORD>(GetLE(4))); return *this; }
    CArchive& operator>>(unsigned int& v) { v = static_cast<unsigned int>(GetLE(4)); return *this; }
    CArchive& operator>>(long& v) { v = static_cast<std::int32_t>(static_cast<DWORD>(GetLE(4))); return *this; }
    CArchive& operator>>(unsigned long& v) { v = static_cast<DWORD>(GetLE(4)); return *this; }
    CArchive& operator>>(long long& v) { v = static_cast<long long>(GetLE(8)); return *this; }
    CArchive& operator>>(unsigned long long& v) { v = GetLE(8); return *this; }
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CObject*& v) { v = ReadObject(nullptr); return *this; }

    // Kept for serialisation code that reaches its document through the archive.
    void* m_pDocument = nullptr;

private:
    CArchive& Put(const void* p, UINT n);
    void Get(void* p, UINT n);  // throws endOfFile when short
    CArchive& PutLE(ULONGLONG v, int bytes);
    ULONGLONG GetLE(int bytes);
    void FillBuffer();
    void FlushStore();
    void CheckLoading() const;
    void CheckStoring() const;
    [[noreturn]] void Throw(int cause) const;
    void WriteClass(const CRuntimeClass* cls);
    void WriteTag(DWORD index, bool isClass);

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<char> m_buf;
    size_t m_cur = 0;  // loading: next byte to read; storing: bytes held
    size_t m_end = 0;  // loading: bytes held
    UINT m_nObjectSchema = 0xFFFFFFFF;
    // Reference numbers of stored objects and classes, and the loaded ones by number.
    std::unordered_map<const void*, DWORD> m_stored;
    struct Loaded {
        bool isClass;
        void* ptr;
    };
    std::vector<Loaded> m_loaded;  // index 0 stands for null
    int m_depth = 0;               // objects being read inside one another
    DWORD m_nextIndex = 1;
};

CArchive& operator<<(CArchive& ar, const CString& s);
CArchive& operator>>(CArchive& ar, CString& s);
