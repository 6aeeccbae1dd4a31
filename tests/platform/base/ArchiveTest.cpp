/*
 * Checks the byte format that CArchive writes and how it behaves when reading it back. Most cases
 * send values through Store, which runs a callback against a storing archive on a fresh file,
 * closes it and returns the raw bytes; a loading archive on the same path then reads them again.
 * Damaged input is written byte by byte with WriteBytes, so the reader meets data that no storing
 * archive produced. The fixture gives each test its own temporary directory, and the last test
 * runs the same archive over a CMemFile instead of a disk file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/base/Archive.h"
#include "platform/base/Collections.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MemFile.h"
#include "support/TempDir.h"

namespace {

// Reads through a standard stream and not through CFile, so a comparison of bytes does not depend
// on the classes under test. A file that cannot be opened gives an empty string.
std::string FileBytes(const CString& path) {
    std::ifstream in(vx::NativePath(path), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const CString& path, const std::string& bytes) {
    // The stream is a temporary: it truncates the file on opening and is closed at the end of this
    // statement, so the bytes are in place before the test opens the path again.
    std::ofstream(vx::NativePath(path), std::ios::binary) << bytes;
}

// Writes with fn into a fresh file and answers its bytes.
template <class Fn>
std::string Store(const CString& path, Fn fn) {
    CFile f(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
    CArchive ar(&f, CArchive::store);
    fn(ar);
    // The archive buffers, so it must be closed while the file is still open; only then are the
    // bytes complete for FileBytes.
    ar.Close();
    f.Close();
    return FileBytes(path);
}

// A serializable class whose link can nest objects or share them. The link is a plain pointer that
// is never deleted here, so whoever loads a graph has to own each object once.
class CPoint3 : public CObject {
    DECLARE_SERIAL(CPoint3)
public:
    int x = 0;
    CString name;
    CPoint3* link = nullptr;
    // Both branches must keep the same order, since the stream holds no field names: four bytes of
    // x, the text with its length prefix, then the linked object. The hand-made byte strings
    // further down rely on this layout.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << x << name;
            ar.WriteObject(link);
        } else {
            ar >> x >> name;
            // The cast relies on ReadObject checking the class it is given: an object of another
            // class throws instead of being returned.
            link = static_cast<CPoint3*>(ar.ReadObject(RUNTIME_CLASS(CPoint3)));
        }
    }
};

// Can be created by name but has no schema number, as it uses the DYNCREATE macros and not the
// SERIAL ones. That is why WriteObject refuses it.
class CUnsaved : public CObject {
    DECLARE_DYNCREATE(CUnsaved)
};

}  // namespace

// The schema number 1 is part of the stored class record; the byte strings with \x01\x00 before
// the class name must change along with it.
IMPLEMENT_SERIAL(CPoint3, CObject, 1)
IMPLEMENT_DYNCREATE(CUnsaved, CObject)

class Archive : public ::testing::Test {
protected:
    // Must stay declared before m_path, whose initializer already asks this directory for a file
    // name.
    vxtest::TempDir m_dir;
    CString m_path = vx::FromNativePath(m_dir.file("a.kvr"));
};

TEST_F(Archive, NumbersAreLittleEndianAndRoundTrip) {
    std::string bytes = Store(m_path, [](CArchive& ar) {
        ar << BYTE(0xAB) << WORD(0x1234) << int(-2) << DWORD(0x01020304) << LONG(7) << long(-1) << 1.5 << 0.25f
           << short(-3) << (long long)(-5) << true;
    });
    // One line for each value in the order written, low byte first: 1+2+4+4+4+4+8+4+2+8+1 = 42
    // bytes. Both LONG and long take four bytes in the file, whatever the width of long on the
    // machine. The explicit length is needed because the bytes contain zeros.
    std::string expect("\xAB"
                       "\x34\x12"
                       "\xFE\xFF\xFF\xFF"
                       "\x04\x03\x02\x01"
                       "\x07\x00\x00\x00"
                       "\xFF\xFF\xFF\xFF"
                       "\x00\x00\x00\x00\x00\x00\xF8\x3F"
                       "\x00\x00\x80\x3E"
                       "\xFD\xFF"
                       "\xFB\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                       "\x01",
                       42);
    EXPECT_EQ(bytes, expect);

    CFile f(m_path, CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    BYTE b;
    WORD w;
    int i;
    DWORD d;
    LONG l;
    long lg;
    double db;
    float fl;
    short sh;
    long long ll;
    bool bo;
    ar >> b >> w >> i >> d >> l >> lg >> db >> fl >> sh >> ll >> bo;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(d, 0x01020304u);
    EXPECT_EQ(l, 7);
    EXPECT_EQ(lg, -1);
    EXPECT_EQ(db, 1.5);
    EXPECT_EQ(fl, 0.25f);
    EXPECT_EQ(sh, -3);
    EXPECT_EQ(ll, -5);
    EXPECT_TRUE(bo);
    EXPECT_THROW(ar >> b, CArchiveException);  // past the end
}

TEST_F(Archive, TextLengthPrefixes) {
    struct Case {
        int length;
        std::string prefix;
    };
    // The lengths sit on both sides of each change of form. Up to 254 one byte is enough; from 255
    // a 0xFF byte is followed by a two-byte length, so 300 = 0x012C becomes FF 2C 01. From 65534
    // the two-byte field holds FFFF and a four-byte length follows, so 70000 = 0x11170 becomes FF
    // FF FF 70 11 01 00.
    const Case cases[] = {
        {0, std::string("\x00", 1)},
        {10, "\x0A"},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\x00", 3)},
        {300, "\xFF\x2C\x01"},
        {65533, "\xFF\xFD\xFF"},
        {65534, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
        {70000, std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7)},
    };
    for (const Case& c : cases) {
        CString text;
        for (int i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
        // Two letters are exchanged for one two-byte character, so the length in bytes, which is
        // what the prefix counts, stays the same.
        if (c.length >= 2) text.str().replace(0, 2, "甲");  // GBK bytes pass unchanged
        std::string bytes = Store(m_path, [&](CArchive& ar) { ar << text; });
        EXPECT_EQ(bytes, c.prefix + text.str()) << c.length;

        CFile f(m_path, CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        CString back;
        ar >> back;
        EXPECT_EQ(back, text) << c.length;
    }
    // A literal is written as a text, not as the bool its pointer converts to.
    EXPECT_EQ(Store(m_path, [](CArchive& ar) { ar << "Qxbb-> 1.0"; }), "\x0AQxbb-> 1.0");
}

TEST_F(Archive, TruncatedOrHostileArchivesThrow) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"text shorter than its length", "\x05" "abc"},
        {"two-byte length cut off", "\xFF\x2C"},
        {"four-byte length of 4 GB", std::string("\xFF\xFF\xFF\xF0\xFF\xFF\xFF", 7) + "x"},
        {"two-byte length past the end", "\xFF\x00\x10" "short"},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        WriteBytes(m_path, c.bytes);
        CFile f(m_path, CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        CString s;
        // A try block instead of EXPECT_THROW, because the cause and the file name carried by the
        // exception are checked too.
        try {
            ar >> s;
            ADD_FAILURE() << c.what;
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << c.what;
            EXPECT_EQ(e.m_strFileName, m_path);
        }
    }
    // A count that the rest of the file cannot hold never sizes an array.
    WriteBytes(m_path, std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6));
    CFile f(m_path, CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    CStringArray a;
    EXPECT_THROW(a.Serialize(ar), CArchiveException);
    EXPECT_EQ(a.GetSize(), 0);
}

TEST_F(Archive, WrongDirectionAndRawAccess) {
    // The two failing reads happen while storing and must leave no trace in the file: the loading
    // half below finds just the lines and "xyz".
    Store(m_path, [](CArchive& ar) {
        ar.WriteString("line1\r\nline2\n");
        ar.Write("xyz", 3);
        char c;
        EXPECT_THROW(ar.Read(&c, 1), CArchiveException);
        int i;
        EXPECT_THROW(ar >> i, CArchiveException);
    });
    CFile f(m_path, CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    EXPECT_THROW(ar << 1, CArchiveException);
    CString line;
    EXPECT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "line1");
    EXPECT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "line2");
    // Flush gives the buffered bytes back to the file, which then reads on from there.
    ar.Flush();
    // WriteString adds no length prefix, so the two lines take 7 + 6 = 13 bytes and "xyz" starts
    // at offset 13. Without the flush the file position could be further on, as the archive reads
    // ahead.
    EXPECT_EQ(f.GetPosition(), 13u);
    // Zero-filled, so the three bytes read are already a terminated string for EXPECT_STREQ.
    char buf[8] = {};
    EXPECT_EQ(ar.Read(buf, 8), 3u);  // fewer at the end
    EXPECT_STREQ(buf, "xyz");
    EXPECT_FALSE(ar.ReadString(line));
}

TEST_F(Archive, ObjectsKeepClassesAndSharedReferences) {
    CPoint3 a, b;
    a.x = 1;
    a.name = "甲";
    b.x = 2;
    // The list stores a before b, so the link of b is written as a reference to an object already
    // in the stream.
    b.link = &a;
    CObList list;
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(static_cast<CObject*>(nullptr));
    Store(m_path, [&](CArchive& ar) { list.Serialize(ar); });

    CFile f(m_path, CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    CObList back;
    back.Serialize(ar);
    ASSERT_EQ(back.GetCount(), 3);
    // Loaded objects belong to the caller. Two owners are enough: the link of the second object
    // points to the first, which is already owned, and the third element is null.
    std::unique_ptr<CObject> ra(back.RemoveHead()), rb(back.RemoveHead());
    EXPECT_EQ(back.GetHead(), nullptr);
    auto* pa = DYNAMIC_DOWNCAST(CPoint3, ra.get());
    auto* pb = DYNAMIC_DOWNCAST(CPoint3, rb.get());
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(pa->x, 1);
    EXPECT_EQ(pa->name, "甲");
    EXPECT_EQ(pb->link, pa);  // the shared object comes back once
}

TEST_F(Archive, UnknownClassesAndBadReferencesThrow) {
    CUnsaved u;
    Store(m_path, [&](CArchive& ar) { EXPECT_THROW(ar.WriteObject(&u), CArchiveException); });

    struct Case {
        const char* what;
        std::string bytes;
        int cause;
    };
    // An object starts with a two-byte tag. FFFF announces a new class: schema, name length and
    // name follow, then the fields. A tag with the high bit set, such as 0x8001, refers to a known
    // class by index, and a smaller one such as 0x0005 refers to an earlier object. The last case
    // ends after two of the four bytes of x.
    const Case cases[] = {
        {"unknown class name", std::string("\xFF\xFF\x01\x00\x05\x00" "CNone", 11), CArchiveException::badClass},
        {"known class, other schema", std::string("\xFF\xFF\x09\x00\x07\x00" "CPoint3", 13), CArchiveException::badSchema},
        {"reference never defined", std::string("\x05\x00", 2), CArchiveException::badIndex},
        {"class reference never defined", std::string("\x01\x80", 2), CArchiveException::badIndex},
        {"object cut short", std::string("\xFF\xFF\x01\x00\x07\x00" "CPoint3" "\x01\x00", 15), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        WriteBytes(m_path, c.bytes);
        CFile f(m_path, CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        try {
            // With nullptr the reader accepts objects of whatever class the stream names. The
            // unique_ptr frees the object if a case wrongly succeeds.
            std::unique_ptr<CObject> o(ar.ReadObject(nullptr));
            ADD_FAILURE() << c.what;
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
    }
    // Objects nested without end stop at the depth limit instead of the stack's.
    {
        const std::string fields(5, '\0');  // x = 0 and an empty name
        std::string bytes = std::string("\xFF\xFF\x01\x00\x07\x00" "CPoint3", 13) + fields;
        // Each tag 0x8001 stands where the previous object expects its link, so every round nests
        // one level deeper. The data also ends without a last link, but the limit is reached
        // first: the cause is genericException, not endOfFile.
        for (int i = 0; i < CArchive::kMaxObjectDepth + 5; ++i) bytes += std::string("\x01\x80", 2) + fields;
        WriteBytes(m_path, bytes);
        CFile f(m_path, CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        try {
            std::unique_ptr<CObject> o(ar.ReadObject(nullptr));
            ADD_FAILURE() << "no depth limit";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::genericException);
        }
    }
    // An object of another class than asked for.
    CPoint3 p;
    Store(m_path, [&](CArchive& ar) { ar << &p; });
    CFile f(m_path, CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    EXPECT_THROW(ar.ReadObject(RUNTIME_CLASS(CUnsaved)), CArchiveException);
}

TEST_F(Archive, CollectionsRoundTrip) {
    CStringArray sa;
    sa.Add("一");
    sa.Add(CString('x', 300));
    CDWordArray da;
    da.Add(7);
    da.Add(0xFFFFFFFF);
    CMapStringToString m;
    m["k"] = "v";
    CStringList sl;
    sl.AddTail("s");
    Store(m_path, [&](CArchive& ar) {
        sa.Serialize(ar);
        da.Serialize(ar);
        m.Serialize(ar);
        sl.Serialize(ar);
    });
    CFile f(m_path, CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    CStringArray sa2;
    CDWordArray da2;
    CMapStringToString m2;
    CStringList sl2;
    // Nothing in the stream separates the collections, so they must be loaded in the order they
    // were stored. A reader that took too few or too many bytes would upset the next one or the
    // final check for 0 remaining bytes.
    sa2.Serialize(ar);
    da2.Serialize(ar);
    m2.Serialize(ar);
    sl2.Serialize(ar);
    ASSERT_EQ(sa2.GetSize(), 2);
    EXPECT_EQ(sa2[1], sa[1]);
    ASSERT_EQ(da2.GetSize(), 2);
    EXPECT_EQ(da2[1], 0xFFFFFFFFu);
    CString v;
    EXPECT_TRUE(m2.Lookup("k", v));
    EXPECT_EQ(sl2.GetHead(), "s");
    EXPECT_EQ(ar.GetRemaining(), 0u);
}

TEST(CMemFile, ArchivesInMemory) {
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        ar << CString("甲") << 5;
    }  // the archive flushes on destruction
    EXPECT_EQ(mem.Data(), std::string("\x02甲\x05\x00\x00\x00", 7));
    CMemFile in(mem.Data().data(), static_cast<UINT>(mem.GetLength()));
    CArchive ar(&in, CArchive::load);
    CString s;
    int n = 0;
    ar >> s >> n;
    EXPECT_EQ(s, "甲");
    EXPECT_EQ(n, 5);
    EXPECT_THROW(ar >> n, CArchiveException);
    // A length prefix past the end of the memory block.
    CMemFile bad("\xFF\xFF\xFF\x00\x00\x00\x10", 7);
    CArchive ar2(&bad, CArchive::load);
    EXPECT_THROW(ar2 >> s, CArchiveException);
    // The block holds 7 bytes; writing one byte at offset 10 extends it over the gap to 11. Detach
    // then hands out the contents and leaves the file empty.
    mem.Seek(10, CFile::begin);
    mem.Write("x", 1);
    EXPECT_EQ(mem.GetLength(), 11u);
    EXPECT_EQ(mem.Detach().size(), 11u);
    EXPECT_EQ(mem.GetLength(), 0u);
}
