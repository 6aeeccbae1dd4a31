// Reads arbitrary bytes as a bitmap file; whatever is accepted must be drawable
// inside the bytes that were read (every row and every colour index is touched).
#include <cstddef>
#include <cstdint>

#include "platform/base/BitmapFile.h"
#include "platform/base/Exception.h"
#include "platform/base/MemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    CMemFile file(data, static_cast<UINT>(size));
    vx::BitmapFileImage img;
    try {
        if (!vx::ReadBitmapFile(file, img)) return 0;
    } catch (const CException&) {
        return 0;
    }
    DibView v = img.View();
    if (!vx::DibIsDrawable(v)) __builtin_trap();
    const std::size_t row = vx::DibRowBytes(v.header->biWidth, v.header->biBitCount);
    const long rows = v.header->biHeight < 0 ? -static_cast<long>(v.header->biHeight) : v.header->biHeight;
    unsigned sum = 0;
    for (long y = 0; y < rows; ++y) sum += v.bits[static_cast<std::size_t>(y) * row + row - 1];
    if (v.header->biBitCount <= 8)
        for (std::size_t i = 0; i < vx::DibColorCount(*v.header); ++i) sum += v.colors[i].rgbRed;
    return sum == 0xFFFFFFFF ? 1 : 0;
}
