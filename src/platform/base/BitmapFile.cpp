#include "platform/base/BitmapFile.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/base/File.h"

namespace vx {
namespace {

constexpr std::size_t kFileHeaderSize = sizeof(BITMAPFILEHEADER);
constexpr std::size_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
// The information header and the four colour masks that the longer headers carry after it.
constexpr std::size_t kInfoWithMasksSize = kInfoHeaderSize + 4 * sizeof(DWORD);

bool IsKnownInfoSize(DWORD size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

std::size_t RowCount(LONG height) {
    return static_cast<std::size_t>(height < 0 ? -static_cast<long long>(height) : height);
}

bool SaneHeight(LONG height) { return height != 0 && height >= -kMaxDibSide && height <= kMaxDibSide; }

// One colour channel of a bit-field pixel: where its bits are and how to bring them to 0..255.
class Channel {
public:
    explicit Channel(DWORD mask) : m_mask(mask) {
        if (mask == 0) return;
        m_shift = std::countr_zero(mask);
        m_width = std::popcount(mask);
    }
    // A mask is one run of bits (or none at all).
    bool IsRun() const { return m_mask == 0 || std::countr_one(m_mask >> m_shift) == m_width; }
    BYTE Of(DWORD pixel) const {
        if (m_mask == 0) return 0;
        DWORD v = (pixel & m_mask) >> m_shift;
        if (m_width >= 8) return static_cast<BYTE>(v >> (m_width - 8));
        return static_cast<BYTE>(v * 255 / ((DWORD{1} << m_width) - 1));
    }

private:
    DWORD m_mask;
    int m_shift = 0;
    int m_width = 0;
};

// Rewrites bit-field rows as 32-bit BI_RGB rows (B, G, R, 0); false for unusable masks.
bool UnpackBitFields(const DWORD masks[3], const BITMAPINFOHEADER& h, const std::vector<BYTE>& rows,
                     std::vector<BYTE>& out) {
    const DWORD pixelMask = h.biBitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    for (int i = 0; i < 3; ++i)
        if ((masks[i] & ~pixelMask) != 0) return false;
    if ((masks[0] & masks[1]) != 0 || (masks[0] & masks[2]) != 0 || (masks[1] & masks[2]) != 0) return false;
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    if (!red.IsRun() || !green.IsRun() || !blue.IsRun()) return false;

    const std::size_t width = static_cast<std::size_t>(h.biWidth);
    const std::size_t rowCount = RowCount(h.biHeight);
    const std::size_t inRow = DibRowBytes(h.biWidth, h.biBitCount);
    const std::size_t outRow = width * 4;
    const std::size_t bytesPerPixel = h.biBitCount / 8u;
    out.assign(outRow * rowCount, 0);
    for (std::size_t y = 0; y < rowCount; ++y) {
        const BYTE* src = rows.data() + y * inRow;
        BYTE* dst = out.data() + y * outRow;
        for (std::size_t x = 0; x < width; ++x, src += bytesPerPixel, dst += 4) {
            DWORD pixel = 0;
            for (std::size_t k = 0; k < bytesPerPixel; ++k) pixel |= DWORD{src[k]} << (8 * k);
            dst[0] = blue.Of(pixel);
            dst[1] = green.Of(pixel);
            dst[2] = red.Of(pixel);
        }
    }
    return true;
}

}  // namespace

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
    if (h.biSize != kInfoHeaderSize || h.biPlanes != 1 || h.biCompression != BI_RGB) return false;
    if (!SaneHeight(h.biHeight)) return false;
    std::size_t row = DibRowBytes(h.biWidth, h.biBitCount);
    if (row == 0) return false;
    if (dib.bitsSize / row < RowCount(h.biHeight)) return false;
    if (h.biBitCount <= 8) {
        // Indexes beyond the table draw black; the table itself must be there.
        std::size_t have = DibColorCount(h);
        if (have > 256 || dib.colorCount < have || !dib.colors) return false;
    }
    return true;
}

DibView BitmapFileImage::View() const {
    DibView v;
    if (header.size() < kHeaderBlockSize || bits.empty()) return v;
    v.header = reinterpret_cast<const BITMAPINFOHEADER*>(header.data());
    v.colors = reinterpret_cast<const RGBQUAD*>(header.data() + kInfoHeaderSize);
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

    // The information header: its size, then as much of it as is used (up to the masks).
    BYTE info[kInfoWithMasksSize] = {};
    DWORD infoSize = 0;
    if (file.Read(info, sizeof infoSize) != sizeof infoSize) return false;
    std::memcpy(&infoSize, info, sizeof infoSize);
    if (!IsKnownInfoSize(infoSize)) return false;  // core (OS/2) headers are refused
    const UINT rest = static_cast<UINT>(std::min<std::size_t>(infoSize, sizeof info) - sizeof infoSize);
    if (file.Read(info + sizeof infoSize, rest) != rest) return false;
    BITMAPINFOHEADER ih;
    std::memcpy(&ih, info, sizeof ih);

    ULONGLONG headersEnd = kFileHeaderSize + infoSize;  // from the start of the file
    if (start + headersEnd > length) return false;
    file.Seek(static_cast<LONGLONG>(start + headersEnd), CFile::begin);

    DWORD masks[3] = {0, 0, 0};
    const bool bitFields = ih.biCompression == BI_BITFIELDS;
    if (bitFields) {
        if (ih.biBitCount != 16 && ih.biBitCount != 32) return false;
        if (infoSize == kInfoHeaderSize) {
            if (file.Read(masks, sizeof masks) != sizeof masks) return false;
            headersEnd += sizeof masks;
        } else {
            std::memcpy(masks, info + kInfoHeaderSize, sizeof masks);
        }
    } else if (ih.biCompression != BI_RGB) {
        return false;
    }

    const std::size_t rowBytes = DibRowBytes(ih.biWidth, ih.biBitCount);
    if (rowBytes == 0 || ih.biPlanes != 1 || !SaneHeight(ih.biHeight)) return false;

    // The colour table: whatever of its room the file holds.
    BitmapFileImage img;
    img.header.assign(BitmapFileImage::kHeaderBlockSize, 0);
    img.colourBytes = file.Read(img.header.data() + kInfoHeaderSize, 256 * sizeof(RGBQUAD));
    const std::size_t colours = DibColorCount(ih);
    if (ih.biBitCount <= 8 && (colours > 256 || img.colourBytes < colours * sizeof(RGBQUAD))) return false;

    const std::size_t need = rowBytes * RowCount(ih.biHeight);
    const ULONGLONG pixels = start + fh.bfOffBits;
    if (fh.bfOffBits < headersEnd || pixels > length || length - pixels < need) return false;
    std::vector<BYTE> rows(need);
    file.Seek(static_cast<LONGLONG>(pixels), CFile::begin);
    if (file.Read(rows.data(), static_cast<UINT>(need)) != need) return false;

    // The 40-byte form of note 1.
    if (bitFields) {
        if (!UnpackBitFields(masks, ih, rows, img.bits)) return false;
        ih.biBitCount = 32;
        ih.biSizeImage = 0;
        ih.biClrUsed = 0;
        ih.biClrImportant = 0;
        img.colourBytes = 0;
    } else {
        img.bits = std::move(rows);
    }
    ih.biSize = kInfoHeaderSize;
    ih.biCompression = BI_RGB;
    std::memcpy(img.header.data(), &ih, sizeof ih);
    if (!DibIsDrawable(img.View())) return false;
    out = std::move(img);
    return true;
}

}  // namespace vx
