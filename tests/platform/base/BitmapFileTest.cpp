// The bitmap file reader: pictures of common tools (ImageMagick's files, and
// longer headers and bit fields made by hand) come out in the one form that is
// drawn; damaged or unknown forms are refused.
#include "platform/base/BitmapFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/MemFile.h"

namespace {

using Bytes = std::vector<BYTE>;

// A bitmap file with an information header of any size and, for bit fields,
// the masks where that header size puts them.
struct BmpSpec {
    DWORD infoSize = 40;
    LONG width = 1;
    LONG height = 1;
    WORD bitCount = 24;
    DWORD compression = BI_RGB;
    DWORD masks[3] = {0, 0, 0};
    Bytes rows;  // as stored, padding included
    DWORD offBitsDelta = 0;  // subtracted from the true offset, to damage it

    Bytes File() const {
        const bool masksAfter = compression == BI_BITFIELDS && infoSize == 40;
        const DWORD off = 14 + infoSize + (masksAfter ? 12 : 0) - offBitsDelta;
        Bytes f(14 + infoSize + (masksAfter ? 12 : 0), 0);
        auto put = [&f](std::size_t at, const void* v, std::size_t n) { std::memcpy(&f[at], v, n); };
        f[0] = 'B';
        f[1] = 'M';
        put(10, &off, 4);
        BITMAPINFOHEADER ih{};
        ih.biSize = infoSize;
        ih.biWidth = width;
        ih.biHeight = height;
        ih.biPlanes = 1;
        ih.biBitCount = bitCount;
        ih.biCompression = compression;
        put(14, &ih, std::min<std::size_t>(infoSize, sizeof ih));
        if (masksAfter || infoSize >= 52) put(14 + 40, masks, sizeof masks);
        f.resize(off, 0);
        f.insert(f.end(), rows.begin(), rows.end());
        return f;
    }
};

bool Read(const Bytes& file, vx::BitmapFileImage& img) {
    CMemFile mem(file.data(), static_cast<UINT>(file.size()));
    return vx::ReadBitmapFile(mem, img);
}

// The colour of a pixel of a picture in the drawing form, counted from the top row.
RGBQUAD PixelAt(const DibView& v, int x, int y) {
    const BITMAPINFOHEADER& h = *v.header;
    const int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const BYTE* row = v.bits + vx::DibRowBytes(h.biWidth, h.biBitCount) * static_cast<std::size_t>(h.biHeight > 0 ? rows - 1 - y : y);
    switch (h.biBitCount) {
    case 4: return v.colors[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
    case 8: return v.colors[row[x]];
    case 24: return RGBQUAD{row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
    case 32: return RGBQUAD{row[4 * x], row[4 * x + 1], row[4 * x + 2], 0};
    default: ADD_FAILURE() << "no pixel reader for " << h.biBitCount << " bits"; return RGBQUAD{};
    }
}

Bytes Fixture(const std::string& name) {
    std::ifstream in(std::string(VX_TEST_BMP_FIXTURES) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(BitmapFile, PicturesOfCommonToolsComeOutInTheDrawingForm) {
    // Red top left, green top right, blue bottom left, black bottom right, (128, 64, 32) in the middle.
    struct Point {
        int x, y;
        BYTE r, g, b;
    } points[] = {{0, 0, 255, 0, 0}, {4, 0, 0, 255, 0}, {0, 2, 0, 0, 255}, {4, 2, 0, 0, 0}, {2, 1, 128, 64, 32}, {1, 1, 255, 255, 255}};
    const struct {
        const char* file;
        WORD bitCount;  // as drawn
        int tolerance;  // 5- and 6-bit channels round
    } files[] = {
        {"bmp3-24.bmp", 24, 0}, {"bmp3-4.bmp", 4, 0},   {"bmp5-24.bmp", 24, 0}, {"bmp5-32.bmp", 32, 0},
        {"bmp5-565.bmp", 32, 8}, {"bmp5-555.bmp", 32, 8}, {"bmp5-4.bmp", 4, 0},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        Bytes file = Fixture(f.file);
        ASSERT_FALSE(file.empty());
        vx::BitmapFileImage img;
        ASSERT_TRUE(Read(file, img));
        DibView v = img.View();
        ASSERT_TRUE(vx::DibIsDrawable(v));
        EXPECT_EQ(v.header->biSize, 40u);
        EXPECT_EQ(v.header->biCompression, BI_RGB);
        EXPECT_EQ(v.header->biBitCount, f.bitCount);
        EXPECT_EQ(v.header->biWidth, 5);
        EXPECT_EQ(v.header->biHeight, 3);
        for (const Point& p : points) {
            if (f.bitCount == 4 && p.r == 128) continue;  // the palette writer may pick a near colour
            RGBQUAD c = PixelAt(v, p.x, p.y);
            EXPECT_NEAR(c.rgbRed, p.r, f.tolerance) << p.x << "," << p.y;
            EXPECT_NEAR(c.rgbGreen, p.g, f.tolerance) << p.x << "," << p.y;
            EXPECT_NEAR(c.rgbBlue, p.b, f.tolerance) << p.x << "," << p.y;
        }
    }
}

TEST(BitmapFile, LongerHeadersAndBitFieldsMadeByHand) {
    struct Case {
        const char* name;
        BmpSpec spec;
        RGBQUAD first;  // the colour of the top-left pixel
    };
    Case cases[] = {
        // 108-byte header, 32 bits with the masks in red, green, blue, alpha byte order.
        {"v4 rgba", {108, 1, 1, 32, BI_BITFIELDS, {0x000000FF, 0x0000FF00, 0x00FF0000}, {0x11, 0x22, 0x33, 0x44}}, {0x33, 0x22, 0x11, 0}},
        // 40-byte header, the three masks after it: 5-6-5, pure green.
        {"v3 565", {40, 1, 1, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0, 0}}, {0, 255, 0, 0}},
        // 4-bit channels scale to 0..255: 0x8 is 136.
        {"v5 4444", {124, 1, 1, 16, BI_BITFIELDS, {0x0F00, 0x00F0, 0x000F}, {0x0F, 0x08, 0, 0}}, {255, 0, 136, 0}},
        // 52-byte header, 32 bits with a ten-bit red channel.
        {"v2 10-bit", {52, 1, 1, 32, BI_BITFIELDS, {0x3FF00000, 0x000FFC00, 0x000003FF}, {0, 0, 0xF0, 0x3F}}, {0, 0, 255, 0}},
        // 108-byte header without compression, top-down rows: the masks are not used.
        {"v4 rgb top-down", {108, 2, -2, 24, BI_RGB, {1, 2, 4}, {1, 2, 3, 4, 5, 6, 0, 0, 9, 9, 9, 9, 9, 9, 0, 0}}, {1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vx::BitmapFileImage img;
        ASSERT_TRUE(Read(c.spec.File(), img));
        DibView v = img.View();
        EXPECT_EQ(v.header->biSize, 40u);
        EXPECT_EQ(v.header->biCompression, BI_RGB);
        EXPECT_EQ(v.header->biHeight, c.spec.height);
        RGBQUAD got = PixelAt(v, 0, 0);
        EXPECT_EQ(got.rgbBlue, c.first.rgbBlue);
        EXPECT_EQ(got.rgbGreen, c.first.rgbGreen);
        EXPECT_EQ(got.rgbRed, c.first.rgbRed);
    }
}

TEST(BitmapFile, DamagedOrUnknownFormsAreRefused) {
    const BmpSpec good{124, 1, 1, 32, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF}, {1, 2, 3, 4}};
    vx::BitmapFileImage img;
    ASSERT_TRUE(Read(good.File(), img));
    auto with = [&good](auto change) {
        BmpSpec s = good;
        change(s);
        return s.File();
    };
    Bytes truncatedHeader = good.File();
    truncatedHeader.resize(14 + 100);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"core header", with([](BmpSpec& s) { s.infoSize = 12; })},
        {"OS/2 2.x header", with([](BmpSpec& s) { s.infoSize = 64; })},
        {"header cut short", truncatedHeader},
        {"bit fields of 24 bits", with([](BmpSpec& s) { s.bitCount = 24; })},
        {"overlapping masks", with([](BmpSpec& s) { s.masks[1] = 0xFFFF00; })},
        {"mask in two runs", with([](BmpSpec& s) { s.masks[2] = 0x0F0F; })},
        {"mask beyond 16 bits", with([](BmpSpec& s) { s.bitCount = 16; s.masks[0] = 0x1F0000; s.masks[1] = 0x7E0; s.masks[2] = 0x1F; })},
        {"run-length", with([](BmpSpec& s) { s.compression = 1; s.bitCount = 8; })},
        {"embedded PNG", with([](BmpSpec& s) { s.compression = 5; })},
        {"rows inside the header", with([](BmpSpec& s) { s.offBitsDelta = 4; })},
        {"rows missing", with([](BmpSpec& s) { s.rows.pop_back(); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Read(c.file, img));
        EXPECT_TRUE(img.bits.empty());
    }
}

}  // namespace
