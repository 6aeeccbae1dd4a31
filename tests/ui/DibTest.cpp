// The bitmap document: reading, checks of damaged files, the device bitmap
// (black and white for 1-bit pictures) and writing the file back.
#include <gtest/gtest.h>

#include <QImage>

#include "BmpBuilder.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/MemFile.h"
#include "platform/win/Bitmap.h"
#include "platform/win/DC.h"
#include "support/TempDir.h"
#include "support/qt/TestPrompts.h"
#include "ui/Dib.h"

namespace {

using Bytes = std::vector<unsigned char>;

// An 8 x 2 picture of 1 bit whose two colours are red and blue; row bits 10100000.
Bytes OneBitBmp() {
    // The pixels start at 62, after both headers and two colour entries of 4 bytes. A row of 8
    // one-bit pixels fills 1 byte and is padded to 4, so two rows add 8 bytes and the file has 70.
    const uint32_t off = 14 + 40 + 8;
    Bytes f(off + 8, 0);
    f[0] = 'B';
    f[1] = 'M';
    uitest::Put32(f, uitest::kOffBfOffBits, off);
    uitest::Put32(f, uitest::kOffBiSize, 40);
    uitest::Put32(f, uitest::kOffBiWidth, 8);
    uitest::Put32(f, uitest::kOffBiHeight, 2);
    uitest::Put16(f, uitest::kOffBiPlanes, 1);
    uitest::Put16(f, uitest::kOffBiBitCount, 1);
    // Neither colour is black or white, so a device bitmap that used this table could not pass for
    // the black and white one the test expects.
    const unsigned char table[8] = {0, 0, 255, 0, 255, 0, 0, 0};  // red, blue (B, G, R, 0)
    std::copy(table, table + 8, f.begin() + 54);
    f[off] = 0xA0;
    f[off + 4] = 0xA0;
    return f;
}

// `prompts` catches the message boxes that loading and storing raise, so no test waits for a user
// and the texts can be compared afterwards.
struct DibTest : ::testing::Test {
    vxtest::TestPrompts prompts;
    vxtest::TempDir dir;
    CString Write(const char* name, const Bytes& bytes) {
        uitest::WriteFile(dir.file(name), bytes);
        return CString(dir.file(name).c_str());
    }
    // Reading also empties the record, so each call returns just the messages shown since the
    // previous one. A check after a second step is therefore not disturbed by the first.
    std::vector<CString> Messages() {
        std::vector<CString> out;
        for (auto& m : prompts.messages) out.push_back(m.text);
        prompts.messages.clear();
        return out;
    }
};

TEST_F(DibTest, ReadsAPictureAndMakesItsDeviceBitmap) {
    CDib dib;
    ASSERT_TRUE(dib.LoadFile(Write("blue.bmp", uitest::MakeBmp(5, 3, 24, 0, 0, 255))));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(dib.GetBitCount(), 24);
    EXPECT_TRUE(dib.IsDrawable());

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The impossible start value makes it visible that `MakeBitmap` fills in the size.
    CSize size(-1, -1);
    CBitmap* before = dib.MakeBitmap(&dc, size);
    ASSERT_NE(before, nullptr);  // the memory device's own bitmap
    EXPECT_EQ(size, CSize(5, 3));
    EXPECT_EQ(dc.GetPixel(4, 2), RGB(0, 0, 255));
    // `MakeBitmap` leaves the new bitmap selected and returns the one it replaced. Selecting that
    // one back hands over the new bitmap, which the caller must delete, and only after it has left
    // the device context.
    std::unique_ptr<CBitmap> made(dc.SelectObject(before));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSize(), CSize(5, 3));
    EXPECT_EQ(made->BitsPerPixel(), 32);
}

TEST_F(DibTest, PicturesOfCommonToolsDraw) {
    // ImageMagick's files (40- and 124-byte headers, bit fields of 16 and 32 bits) of one 5 x 3 picture.
    const char* files[] = {"bmp3-24.bmp", "bmp3-4.bmp", "bmp5-24.bmp", "bmp5-32.bmp", "bmp5-565.bmp", "bmp5-555.bmp", "bmp5-4.bmp"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        const CString path = CString(VX_TEST_BMP_FIXTURES) + "/" + name;
        CDib dib;
        ASSERT_TRUE(dib.LoadFile(path));
        EXPECT_TRUE(Messages().empty());
        EXPECT_TRUE(dib.IsDrawable());
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CSize size;
        CBitmap* before = dib.MakeBitmap(&dc, size);
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(size, CSize(5, 3));
        // The corners differ so that a flipped picture is noticed: with the rows upside down, (0,
        // 0) would be blue and (0, 2) red.
        EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
        EXPECT_EQ(dc.GetPixel(4, 0), RGB(0, 255, 0));
        EXPECT_EQ(dc.GetPixel(0, 2), RGB(0, 0, 255));
        EXPECT_EQ(dc.GetPixel(4, 2), RGB(0, 0, 0));
        EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 255, 255));
        delete dc.SelectObject(before);
        // The file is held whole, header and all, to be stored back unchanged.
        EXPECT_EQ(dib.GetImageSize(), CFile(path, CFile::modeRead).GetLength());
    }
}

TEST_F(DibTest, OneBitPictureComesOutBlackAndWhiteAndKeepsItsColours) {
    const Bytes file = OneBitBmp();
    CDib dib;
    ASSERT_TRUE(dib.LoadFile(Write("mono.bmp", file)));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CSize size;
    CBitmap* before = dib.MakeBitmap(&dc, size);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(size, CSize(8, 2));
    // The row bits 10100000 make pixels 0 and 2 white and pixel 1 black: a set bit gives white,
    // although its table entry is blue.
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(255, 255, 255));
    std::unique_ptr<CBitmap> made(dc.SelectObject(before));
    EXPECT_EQ(made->BitsPerPixel(), 1);
    // The sizes must match before the bytes are compared, because `std::equal` reads `file.size()`
    // bytes from the held image.
    ASSERT_EQ(dib.GetImageSize(), file.size());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), dib.GetFileImage()));
}

TEST_F(DibTest, DamagedFilesAreReportedAndNeverDrawn) {
    // This base file has 74 bytes: 58 up to the pixels, then four rows of 4. Each damaged copy
    // below changes one thing in it.
    Bytes good = uitest::MakeBmp(4, 4, 8, 10, 20, 30);
    Bytes notBm = good;
    notBm[0] = 'X';
    Bytes offPastEnd = good;
    // Adding the 16 pixel bytes to this offset wraps to 0 in 32 bits, so a bounds check done by
    // such a sum would wrongly pass.
    uitest::Put32(offPastEnd, uitest::kOffBfOffBits, 0xFFFFFFF0u);
    // Dropping 8 bytes leaves 66, which is two of the four rows the header promises.
    Bytes rowsMissing(good.begin(), good.end() - 8);
    Bytes hugeWidth = good;
    // At 8 bits a pixel, the row length in bits for this width no longer fits in 32 bits.
    uitest::Put32(hugeWidth, uitest::kOffBiWidth, 0x7FFFFFFF);
    // Twenty bytes hold the 14 byte file header and only 6 of the 40 bytes that follow it.
    Bytes headerOnly(good.begin(), good.begin() + 20);
    Bytes twoBytes{'B', 'M'};
    const struct { const char* name; Bytes bytes; const char* message; } cases[] = {
        {"empty.bmp", {}, "不能给位图分配内存！"},
        {"notbm.bmp", notBm, "不是有效的位图文件！"},
        {"offset.bmp", offPastEnd, nullptr},
        {"rows.bmp", rowsMissing, nullptr},
        {"width.bmp", hugeWidth, nullptr},
        {"header.bmp", headerOnly, nullptr},
        {"bm.bmp", twoBytes, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDib dib;
        // Loading succeeds even for damaged content, so callers must ask `IsDrawable` before they
        // rely on a picture. A null `message` in the table means that the file is accepted without
        // a message box.
        EXPECT_TRUE(dib.LoadFile(Write(c.name, c.bytes)));
        auto shown = Messages();
        if (c.message) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], CString(c.message));
        } else {
            EXPECT_TRUE(shown.empty());
        }
        EXPECT_FALSE(dib.IsDrawable());
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CSize size(7, 7);
        EXPECT_EQ(dib.MakeBitmap(&dc, size), nullptr);
        // With nothing held the size is (0, 0); a held but unusable file leaves it alone.
        EXPECT_EQ(size, c.bytes.empty() ? CSize(0, 0) : CSize(7, 7));
    }
    // A file that cannot be opened: the framework's prompt and FALSE.
    CDib dib;
    EXPECT_FALSE(dib.LoadFile(CString(dir.file("missing.bmp").c_str())));
    EXPECT_EQ(Messages(), std::vector<CString>{"打开文档失败。"});
}

// A file that says it is longer than what it gives, or refuses every write.
class ShortFile : public CMemFile {
public:
    using CMemFile::CMemFile;
    // A 70 byte picture, as in the test below, claims 80, so a reader that trusts the length gets
    // fewer bytes than it asked for.
    ULONGLONG GetLength() const override { return CMemFile::GetLength() + 10; }
    void Write(const void*, UINT) override { CFileException::Throw(CFileException::diskFull); }
};

TEST_F(DibTest, ShortReadAndFailedWriteShowTheirMessages) {
    Bytes good = uitest::MakeBmp(2, 2, 24, 1, 2, 3);
    ShortFile shortFile(good.data(), static_cast<UINT>(good.size()));
    CDib dib;
    {
        // The inner scope destroys the archive while its file still exists and before the messages
        // are examined.
        CArchive ar(&shortFile, CArchive::load);
        dib.Serialize(ar);
    }
    EXPECT_EQ(Messages(), std::vector<CString>{"读取位图文件时出现错误！"});
    EXPECT_FALSE(dib.IsDrawable());
    ShortFile refusing;
    {
        // `bNoFlushOnDelete` keeps the archive's destructor from writing again to a file that
        // throws on each write. The exception must be turned into a message inside `Serialize`; if
        // it escaped, the test would fail.
        CArchive ar(&refusing, CArchive::store | CArchive::bNoFlushOnDelete);
        dib.Serialize(ar);
    }
    EXPECT_EQ(Messages(), std::vector<CString>{"写位图文件时出现错误！"});
}

TEST_F(DibTest, StoringWritesTheFileBackUnchanged) {
    const Bytes file = uitest::MakeBmp(3, 2, 8, 200, 100, 50);
    CDib dib;
    ASSERT_TRUE(dib.LoadFile(Write("in.bmp", file)));
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        dib.Serialize(ar);
        // Closing flushes what the archive still buffers; before that, `out` may not hold all the
        // bytes compared below.
        ar.Close();
    }
    ASSERT_EQ(out.Data().size(), file.size());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), reinterpret_cast<const unsigned char*>(out.Data().data())));
}

}  // namespace
