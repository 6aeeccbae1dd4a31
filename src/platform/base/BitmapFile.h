#pragma once
// The device-independent bitmap layout of .bmp files, the checks that tell
// whether a header and its pixel block can be drawn without reading past them,
// and the reader that turns a file into a picture ready to draw.  Qt-free, so
// that the checks can be fuzzed on their own; the window layer draws a DibView
// (CDC::SetDIBitsToDevice, DibToImage), the bitmap document and the background
// picture read their files here.
//
// Design notes:
//  1. A picture ready to draw (DibView) always has the 40-byte information
//     header, BI_RGB rows of 1, 4, 8, 16 (5-5-5), 24 or 32 (B, G, R, unused)
//     bits and, up to 8 bits, its colour table.  Nothing else reaches drawing.
//  2. The reader accepts the information headers of 40, 52, 56, 108 and 124
//     bytes (the later ones add colour masks, colour space and profile, which
//     common tools write by default) and the bit-field compression of 16- and
//     32-bit pictures, with the three colour masks after a 40-byte header or
//     inside a longer one.  It hands out the 40-byte form: a longer header is
//     cut to its first 40 bytes, and bit-field rows are rewritten as 32-bit
//     BI_RGB rows, each mask's value scaled to 0..255.  Colour space, profile
//     and the alpha mask are not used: pictures are drawn opaque.
//  3. Every size and offset of the file is checked against the bytes the file
//     really holds before anything is read through it; a mask must be one run
//     of bits inside the pixel, and the masks must not overlap.  Core (OS/2)
//     headers, run-length and embedded JPEG/PNG compression are refused.
//  4. The size field of the file header is not trusted (writers leave it 0):
//     the rows are what the information header says.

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
constexpr DWORD BI_BITFIELDS = 3;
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

namespace vx {

// Bytes of one pixel row padded to 4 bytes; 0 for an unusable width or bit count.
std::size_t DibRowBytes(LONG width, WORD bitCount);
// Colour-table entries the header asks for (biClrUsed, else 2^bits up to 8 bits, else 0).
std::size_t DibColorCount(const BITMAPINFOHEADER& h);
// Whether the header describes an uncompressed picture of sane size whose rows
// fit in the pixel block and whose colour table fits in the entries given.
bool DibIsDrawable(const DibView& dib);

// A bitmap file as read: the 40-byte information header followed by room for
// 256 colours (the part of that room the file held is colourBytes), and the
// rows, in the form of note 1.
struct BitmapFileImage {
    static constexpr std::size_t kHeaderBlockSize = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
    std::vector<BYTE> header;
    std::vector<BYTE> bits;
    std::size_t colourBytes = 0;
    DibView View() const;
};

// Reads a bitmap file from the file's current position (notes 2 to 4); false,
// with `out` left empty, for anything that is not a drawable picture. File
// errors (exceptions of CFile) pass through.
bool ReadBitmapFile(CFile& file, BitmapFileImage& out);

}  // namespace vx
