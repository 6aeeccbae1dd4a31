// Reading and drawing background pictures, and the refusal of damaged files.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "BmpBuilder.h"
#include "platform/win/DC.h"
#include "support/TempDir.h"
#include "ui/QxPicture.h"

using namespace uitest;

// The 8-bit and the 24-bit picture go through the same object, so the second load must also
// replace what the first one left behind.
TEST(QxPicture, ReadsPalettedAndTrueColourPictures) {
    vxtest::TempDir tmp;
    // Neither width fills its rows evenly: 5 pixels of one byte are padded to 8, and 7 pixels of
    // three bytes (21) to 24. A reader that forgot the padding would slip from the second row on.
    WriteFile(tmp.file("p8.bmp"), MakeBmp(5, 3, 8, 10, 20, 30));
    WriteFile(tmp.file("p24.bmp"), MakeBmp(7, 2, 24, 200, 100, 50));
    CQxPicture p;
    ASSERT_TRUE(p.LoadFile(tmp.file("p8.bmp").c_str()));
    EXPECT_TRUE(p.HasBits());
    EXPECT_EQ(p.GetWidth(), 5);
    EXPECT_EQ(p.GetHeight(), 3);
    EXPECT_EQ(p.GetColorCount(), 1);
    ASSERT_EQ(p.GetPalette().size(), 1u);
    EXPECT_EQ(p.GetPalette()[0], RGB(10, 20, 30));
    {
        // A paletted picture draws with the colours of its own table.
        QImage img(5, 3, QImage::Format_RGB32);
        // White differs from the picture's colour, so a pixel the drawing never reached fails the
        // check.
        img.fill(Qt::white);
        CDC dc;
        dc.BeginImage(&img);
        p.DrawAt(&dc, 0, 0);
        // The context is closed before the image is read, so the check doesn't look at pixels
        // still being drawn.
        dc.DeleteDC();
        EXPECT_EQ(img.pixelColor(4, 2), QColor(10, 20, 30));
    }
    ASSERT_TRUE(p.LoadFile(tmp.file("p24.bmp").c_str()));
    // The one-entry palette of p8.bmp must be gone now; a leftover entry would mean that the load
    // kept old state.
    EXPECT_TRUE(p.GetPalette().empty());

    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    CDC dc;
    dc.BeginImage(&img);
    p.DrawStretched(&dc, 0, 0, 20, 10);
    dc.DeleteDC();
    // The last pixel of the target. At its own size the 7 x 2 picture would end at (6, 1) and
    // leave this one white.
    EXPECT_EQ(img.pixelColor(19, 9), QColor(200, 100, 50));
}

TEST(QxPicture, DrawWithASourceRectangleCountsRowsFromTheTop) {
    vxtest::TempDir tmp;
    // 2 x 2 picture: bottom row (stored first) green, top row red.
    auto f = MakeBmp(2, 2, 24, 0, 0, 0);
    // The pixels start after a 14-byte file header and a 40-byte info header, as a 24-bit file has
    // no colour table. A row is 2 x 3 = 6 bytes, rounded up to a multiple of 4, hence 8.
    const size_t off = 54, row = 8;
    for (int x = 0; x < 2; ++x) {
        // Bytes lie in the order blue, green, red, so +1 is green and +2 is red. For x = 1 that
        // gives byte 58 in the bottom row and byte 67 in the top row.
        f[off + 3 * x + 1] = 255;            // bottom row: green
        f[off + row + 3 * x + 2] = 255;      // top row: red
    }
    WriteFile(tmp.file("two.bmp"), f);
    CQxPicture p;
    ASSERT_TRUE(p.LoadFile(tmp.file("two.bmp").c_str()));
    QImage img(2, 1, QImage::Format_RGB32);
    img.fill(Qt::white);
    CDC dc;
    dc.BeginImage(&img);
    // Source row 1 is the lower one only when counted from the top; counted in storage order it
    // would be the red row.
    EXPECT_EQ(p.Draw(&dc, CRect(0, 0, 2, 1), CRect(0, 1, 2, 2)), 1);  // the lower half
    dc.DeleteDC();
    EXPECT_EQ(img.pixelColor(0, 0), QColor(0, 255, 0));
}

// Each case spoils one thing in a copy of the same good file, so a refusal can be traced to that
// one change.
TEST(QxPicture, DamagedOrHostileFilesLeaveNoPicture) {
    vxtest::TempDir tmp;
    // At 4 pixels of one byte a row has no padding, so a file one byte short really lacks a pixel.
    const auto good = MakeBmp(4, 4, 8, 1, 2, 3);
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
    };
    // The large numbers are chosen to upset 32-bit sums. Width 0x40000000 times 8 bits wraps to 0,
    // which would make the rows look tiny; offset 0x7FFFFFF0 plus the 16 bytes of pixels passes
    // the largest signed value.
    const Case cases[] = {
        {"text file", [](auto& f) { f.assign({'h', 'e', 'l', 'l', 'o'}); }},
        {"empty file", [](auto& f) { f.clear(); }},
        {"no BM mark", [](auto& f) { f[0] = 'X'; }},
        {"old OS/2 header", [](auto& f) { Put32(f, kOffBiSize, 12); }},
        {"header cut short", [](auto& f) { f.resize(30); }},
        {"rows cut short", [](auto& f) { f.resize(f.size() - 1); }},
        {"pixel offset past the end", [](auto& f) { Put32(f, kOffBfOffBits, 0x7FFFFFF0); }},
        {"pixel offset inside the header", [](auto& f) { Put32(f, kOffBfOffBits, 4); }},
        {"huge width", [](auto& f) { Put32(f, kOffBiWidth, 0x40000000); }},
        {"negative width", [](auto& f) { Put32(f, kOffBiWidth, static_cast<uint32_t>(-4)); }},
        {"zero height", [](auto& f) { Put32(f, kOffBiHeight, 0); }},
        {"huge height", [](auto& f) { Put32(f, kOffBiHeight, 0x7FFFFFFF); }},
        {"colour count beyond the table room", [](auto& f) { Put32(f, kOffBiClrUsed, 100000); }},
        {"colour table missing", [](auto& f) { Put32(f, kOffBiClrUsed, 200); }},
        {"odd bit count", [](auto& f) { Put16(f, kOffBiBitCount, 3); }},
        {"compressed rows", [](auto& f) { Put32(f, kOffBiCompression, 1); }},
        {"two planes", [](auto& f) { Put16(f, kOffBiPlanes, 2); }},
    };
    for (const Case& c : cases) {
        auto f = good;
        c.damage(f);
        std::string path = tmp.file("bad.bmp");
        WriteFile(path, f);
        // A new object in every round, so nothing loaded earlier can influence the result.
        CQxPicture p;
        // The case name is printed on failure; without it the loop would not show which damage was
        // accepted.
        EXPECT_FALSE(p.LoadFile(path.c_str())) << c.name;
        EXPECT_FALSE(p.HasBits()) << c.name;
        EXPECT_EQ(p.GetHeader(), nullptr) << c.name;
    }
    // A zero file size field (some writers leave it) does not matter: the rows are there.
    auto f = good;
    Put32(f, kOffBfSize, 0);
    WriteFile(tmp.file("nosize.bmp"), f);
    CQxPicture p;
    EXPECT_TRUE(p.LoadFile(tmp.file("nosize.bmp").c_str()));
    // A failed read drops what was loaded before.
    WriteFile(tmp.file("bad.bmp"), {'B', 'M'});
    // The object still holds nosize.bmp here, which gives the HasBits check below its meaning.
    EXPECT_FALSE(p.LoadFile(tmp.file("bad.bmp").c_str()));
    EXPECT_FALSE(p.HasBits());
    EXPECT_FALSE(p.LoadFile(tmp.file("missing.bmp").c_str()));
}

TEST(QxPicture, WrittenPictureReadsBackTheSame) {
    vxtest::TempDir tmp;
    WriteFile(tmp.file("in.bmp"), MakeBmp(3, 5, 8, 9, 8, 7));
    CQxPicture p;
    ASSERT_TRUE(p.LoadFile(tmp.file("in.bmp").c_str()));
    ASSERT_TRUE(p.SaveFile(tmp.file("out.bmp").c_str()));
    // A second object reads the copy, so the values below can only come from out.bmp.
    CQxPicture q;
    ASSERT_TRUE(q.LoadFile(tmp.file("out.bmp").c_str()));
    EXPECT_EQ(q.GetWidth(), 3);
    EXPECT_EQ(q.GetHeight(), 5);
    // Three different values show a swap of red and blue, which a colour table stores in the
    // opposite order to RGB().
    EXPECT_EQ(q.GetPalette()[0], RGB(9, 8, 7));
}
