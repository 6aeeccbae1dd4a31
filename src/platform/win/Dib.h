#pragma once
// The device-independent bitmap layout of .bmp files, and the checks that tell
// whether a header and its pixel block can be drawn without reading past them.
// Qt-free, so that the checks can be fuzzed on their own.

#include <cstddef>
#include <vector>

#include "platform/base/Types.h"

class CFile;

#pragma pack(push, 1)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);
static_assert(sizeof(BITMAPINFOHEADER) == 40);

constexpr DWORD BI_RGB = 0;
constexpr WORD kBitmapFileType = 0x4D42;  // "BM"
// Largest picture side accepted for drawing.
constexpr LONG kMaxDibSide = 32768;

// A picture ready to draw: header, colour table and pixel rows (bottom-up when
// the height is positive), with the number of bytes each really holds.
struct DibView {
    const BITMAPINFOHEADER* header = nullptr;
    const RGBQUAD* colors = nullptr;
    std::size_t colorCount = 0;
    const BYTE* bits = nullptr;
    std::size_t bitsSize = 0;
};

namespace vx::win {

// Bytes of one pixel row padded to 4 bytes; 0 for an unusable width or bit count.
std::size_t DibRowBytes(LONG width, WORD bitCount);
// Colour-table entries the header asks for (biClrUsed, else 2^bits up to 8 bits, else 0).
std::size_t DibColorCount(const BITMAPINFOHEADER& h);
// Whether the header describes an uncompressed picture of sane size whose rows
// fit in the pixel block and whose colour table fits in the entries given.
bool DibIsDrawable(const DibView& dib);

// A bitmap file as read: the information header followed by room for 256
// colours (the part of that room the file held is colourBytes), and the rows.
struct BitmapFileImage {
    static constexpr std::size_t kHeaderBlockSize = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
    std::vector<BYTE> header;
    std::vector<BYTE> bits;
    std::size_t colourBytes = 0;
    DibView View() const;
};

// Reads a bitmap file from the file's current position. Every size and offset
// of its headers is checked against the bytes the file really holds; false,
// with `out` left empty, for anything that is not a drawable uncompressed
// picture with a 40-byte information header. The size field of the file
// header is not trusted (writers leave it 0): the rows are what the
// information header says. File errors (exceptions of CFile) pass through.
bool ReadBitmapFile(CFile& file, BitmapFileImage& out);

}  // namespace vx::win
