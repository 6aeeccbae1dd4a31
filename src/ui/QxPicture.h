#pragma once
// A device-independent picture read from a .bmp file, drawn at its own size,
// stretched or in parts. The background picture of the dialogs.
//
// Reading checks every size and offset of the file against the bytes it really
// holds: a damaged, truncated or hostile file leaves the picture empty.

#include <vector>

#include "platform/base/Types.h"
#include "platform/base/BitmapFile.h"
#include "platform/win/Geometry.h"

class CDC;
class CFile;

class CQxPicture {
public:
    // Bytes of the header block: the information header and room for 256 colours.
    static constexpr std::size_t kHeaderBlockSize = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

    CQxPicture();
    virtual ~CQxPicture();
    CQxPicture(const CQxPicture&) = delete;
    CQxPicture& operator=(const CQxPicture&) = delete;

    // Copies the source rectangle (rows counted from the top) to the destination at its own size.
    virtual int Draw(CDC* pDC, const CRect& dst, const CRect& src);
    virtual void DrawStretched(CDC* pDC, int x, int y, int cx, int cy);
    virtual void DrawAt(CDC* pDC, int x, int y);
    virtual BOOL LoadFile(const char* path);
    // Reads a bitmap file from the file's current position.
    virtual BOOL Read(CFile& file);
    virtual BOOL SaveFile(const char* path);
    virtual BOOL Write(CFile& file);

    BOOL HasBits() const { return !m_bits.empty(); }
    int GetWidth() const;
    int GetHeight() const;
    // Colour count: biClrUsed when not 0, else 2 to the power of the bit count (0 above 8 bits).
    int GetColorCount() const;
    const BITMAPINFOHEADER* GetHeader() const;
    // The logical palette of a picture of 8 bits per pixel or fewer (RGB entries), else empty.
    const std::vector<COLORREF>& GetPalette() const { return m_palette; }
    BOOL RowsAligned() const { return m_rowsAligned; }
    void Clear();

private:
    DibView View() const;
    void PrepareDC(CDC* pDC) const;

    std::vector<BYTE> m_header;  // kHeaderBlockSize bytes while a picture is held
    std::vector<BYTE> m_bits;
    std::vector<COLORREF> m_palette;
    BOOL m_rowsAligned = FALSE;
};
