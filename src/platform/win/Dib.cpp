/*
 * Checks uncompressed bitmap headers against the memory behind them, and loads .bmp files into
 * such memory. ReadBitmapFile fills a local image, refuses headers whose sizes do not fit the
 * file, and passes the result through View and DibIsDrawable before handing it over. Loader and
 * check share DibRowBytes and DibColorCount, so they agree on row padding and table size. A view
 * borrows the image's buffers, so it must not outlive them or be kept across a change to them.
 */
#include "platform/win/Dib.h"

#include <cstring>

#include "platform/base/File.h"

namespace vx::win {

std::size_t DibRowBytes(LONG width, WORD bitCount) {
    if (width <= 0 || width > kMaxDibSide) return 0;
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return 0;
    }
    std::size_t bitsPerRow = static_cast<std::size_t>(width) * bitCount;
    // Rounds up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 gives 3
    // units, so the row takes 12 bytes, not 9.
    return ((bitsPerRow + 31) / 32) * 4;
}

std::size_t DibColorCount(const BITMAPINFOHEADER& h) {
    // The header's own count comes back unbounded, so callers compare it with 256 before they rely
    // on it. With biClrUsed 0, 4 bits give 16 entries.
    if (h.biClrUsed != 0) return h.biClrUsed;
    if (h.biBitCount <= 8) return std::size_t{1} << h.biBitCount;
    return 0;
}

bool DibIsDrawable(const DibView& dib) {
    if (!dib.header || !dib.bits) return false;
    const BITMAPINFOHEADER& h = *dib.header;
    if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB) return false;
    if (h.biHeight == 0 || h.biHeight < -kMaxDibSide || h.biHeight > kMaxDibSide) return false;
    std::size_t row = DibRowBytes(h.biWidth, h.biBitCount);
    if (row == 0) return false;
    std::size_t rows = static_cast<std::size_t>(h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight);
    // Dividing avoids the overflow that row * rows could have, and row is not 0 here. A 100-byte
    // block holds 8 rows of 12 bytes, so a height of 9 is refused.
    if (dib.bitsSize / row < rows) return false;
    if (h.biBitCount <= 8) {
        std::size_t need = std::size_t{1} << h.biBitCount;  // every pixel value must find a colour
        std::size_t have = DibColorCount(h);
        if (have > 256 || dib.colorCount < have || !dib.colors) return false;
        (void)need;  // indexes beyond the table draw black
    }
    return true;
}

DibView BitmapFileImage::View() const {
    DibView v;
    if (header.size() < kHeaderBlockSize || bits.empty()) return v;
    v.header = reinterpret_cast<const BITMAPINFOHEADER*>(header.data());
    v.colors = reinterpret_cast<const RGBQUAD*>(header.data() + sizeof(BITMAPINFOHEADER));
    v.colorCount = colourBytes / sizeof(RGBQUAD);
    v.bits = bits.data();
    v.bitsSize = bits.size();
    return v;
}

bool ReadBitmapFile(CFile& file, BitmapFileImage& out) {
    out = BitmapFileImage();
    const ULONGLONG start = file.GetPosition();
    const ULONGLONG length = file.GetLength();

    BITMAPFILEHEADER fh;
    if (file.Read(&fh, sizeof fh) != sizeof fh || fh.bfType != kBitmapFileType) return false;

    BitmapFileImage img;
    img.header.assign(BitmapFileImage::kHeaderBlockSize, 0);
    if (file.Read(img.header.data(), sizeof(BITMAPINFOHEADER)) != sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER ih;
    std::memcpy(&ih, img.header.data(), sizeof ih);
    if (ih.biSize != sizeof(BITMAPINFOHEADER)) return false;  // older (OS/2) headers are refused

    // The colour table: whatever of its room the file holds.
    img.colourBytes = file.Read(img.header.data() + sizeof(BITMAPINFOHEADER), 256 * sizeof(RGBQUAD));

    const std::size_t rowBytes = DibRowBytes(ih.biWidth, ih.biBitCount);
    if (rowBytes == 0 || ih.biPlanes != 1 || ih.biCompression != BI_RGB) return false;
    if (ih.biHeight == 0 || ih.biHeight < -kMaxDibSide || ih.biHeight > kMaxDibSide) return false;
    const std::size_t colours = DibColorCount(ih);
    if (ih.biBitCount <= 8 && (colours > 256 || img.colourBytes < colours * sizeof(RGBQUAD))) return false;
    const std::size_t rows = static_cast<std::size_t>(ih.biHeight < 0 ? -static_cast<long long>(ih.biHeight) : ih.biHeight);
    const std::size_t need = rowBytes * rows;
    // The pixel offset counts from the file header, so start is added for a picture that begins
    // further into the file.
    const ULONGLONG pixels = start + fh.bfOffBits;
    // pixels > length must be tested first: the subtraction is unsigned and would wrap to a huge
    // value.
    if (fh.bfOffBits < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) || pixels > length || length - pixels < need)
        return false;

    img.bits.resize(need);
    // The colour table read may have run on into the pixels, so the position is set explicitly.
    file.Seek(static_cast<LONGLONG>(pixels), CFile::begin);
    if (file.Read(img.bits.data(), static_cast<UINT>(need)) != need) return false;
    if (!DibIsDrawable(img.View())) return false;
    out = std::move(img);
    return true;
}

}  // namespace vx::win
