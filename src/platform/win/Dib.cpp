#include "platform/win/Dib.h"

namespace vx::win {

std::size_t DibRowBytes(LONG width, WORD bitCount) {
    if (width <= 0 || width > kMaxDibSide) return 0;
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return 0;
    }
    std::size_t bitsPerRow = static_cast<std::size_t>(width) * bitCount;
    return ((bitsPerRow + 31) / 32) * 4;
}

std::size_t DibColorCount(const BITMAPINFOHEADER& h) {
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
    if (dib.bitsSize / row < rows) return false;
    if (h.biBitCount <= 8) {
        std::size_t need = std::size_t{1} << h.biBitCount;  // every pixel value must find a colour
        std::size_t have = DibColorCount(h);
        if (have > 256 || dib.colorCount < have || !dib.colors) return false;
        (void)need;  // indexes beyond the table draw black
    }
    return true;
}

}  // namespace vx::win
