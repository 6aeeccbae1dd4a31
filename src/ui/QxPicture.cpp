/*
 * Holds one device-independent bitmap in memory, reads and writes it as a bitmap file, and draws
 * it. Read fills a header buffer, with the colour table behind the header, and a separate buffer
 * of pixel bits; the size queries, View, Write and the drawing methods all work from these. View
 * joins the two buffers into the form the drawing calls take. An empty picture reports zero sizes
 * and draws nothing.
 */
#include "ui/QxPicture.h"

#include <cstring>

#include "platform/base/Exception.h"
#include "platform/base/File.h"
#include "platform/win/DC.h"

CQxPicture::CQxPicture() = default;
CQxPicture::~CQxPicture() = default;

void CQxPicture::Clear() {
    m_header.clear();
    m_bits.clear();
    m_palette.clear();
    m_rowsAligned = FALSE;
}

const BITMAPINFOHEADER* CQxPicture::GetHeader() const {
    return m_header.empty() ? nullptr : reinterpret_cast<const BITMAPINFOHEADER*>(m_header.data());
}

int CQxPicture::GetWidth() const { return GetHeader() ? GetHeader()->biWidth : 0; }

// A negative biHeight marks a top-down bitmap, so the sign is removed: -200 gives 200.
int CQxPicture::GetHeight() const {
    const BITMAPINFOHEADER* h = GetHeader();
    return h ? (h->biHeight < 0 ? -h->biHeight : h->biHeight) : 0;
}

int CQxPicture::GetColorCount() const {
    const BITMAPINFOHEADER* h = GetHeader();
    return h ? static_cast<int>(vx::DibColorCount(*h)) : 0;
}

DibView CQxPicture::View() const {
    DibView v;
    // Without a header or bits the view stays in its default state. Otherwise its pointers lead
    // into this object's buffers and are valid only until the next Clear or Read.
    if (m_bits.empty() || m_header.empty()) return v;
    v.header = GetHeader();
    v.colors = reinterpret_cast<const RGBQUAD*>(m_header.data() + sizeof(BITMAPINFOHEADER));
    // The table is always announced with 256 entries, so the header buffer must have room for that
    // many behind the BITMAPINFOHEADER.
    v.colorCount = 256;
    v.bits = m_bits.data();
    v.bitsSize = m_bits.size();
    return v;
}

void CQxPicture::PrepareDC(CDC* pDC) const {
    // A palette is held only for images of up to 8 bits per pixel. For these, shrinking drops
    // lines instead of merging them, as merging would combine colours into ones the image does not
    // have.
    if (!m_palette.empty()) pDC->SetStretchBltMode(COLORONCOLOR);
}

BOOL CQxPicture::LoadFile(const char* path) {
    CFile file;
    // A null path or a file that cannot be opened leaves the present picture untouched; after that
    // point Read has already cleared it, so a failed read leaves the picture empty.
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return FALSE;
    try {
        return Read(file);
    } catch (const CException&) {
        Clear();
        return FALSE;
    }
}

BOOL CQxPicture::Read(CFile& file) {
    Clear();
    vx::BitmapFileImage img;
    if (!vx::ReadBitmapFile(file, img)) return FALSE;
    const auto* ih = reinterpret_cast<const BITMAPINFOHEADER*>(img.header.data());
    if (ih->biBitCount <= 8) {
        // The table stands directly behind the header. It is copied now, before the buffer it
        // points into is moved to the member.
        const auto* table = reinterpret_cast<const RGBQUAD*>(img.header.data() + sizeof(BITMAPINFOHEADER));
        for (std::size_t i = 0, n = vx::DibColorCount(*ih); i < n; ++i)
            m_palette.push_back(RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
    }
    m_header = std::move(img.header);
    m_bits = std::move(img.bits);
    m_rowsAligned = TRUE;
    return TRUE;
}

BOOL CQxPicture::SaveFile(const char* path) {
    CFile file;
    if (!path || !file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return FALSE;
    try {
        BOOL ok = Write(file);
        // Closed inside the try block, so an exception raised while closing also counts as a
        // failed save.
        file.Close();
        return ok;
    } catch (const CException&) {
        return FALSE;
    }
}

BOOL CQxPicture::Write(CFile& file) {
    const BITMAPINFOHEADER* h = GetHeader();
    if (!h || m_bits.empty()) return FALSE;
    // The full table for the depth is written, whatever number of colours the header states. At 8
    // bits the pixel data starts at 14 + 40 + 256 * 4 = 1078.
    const DWORD entries = h->biBitCount == 1 ? 2 : h->biBitCount == 4 ? 16 : h->biBitCount == 8 ? 256 : 0;
    BITMAPFILEHEADER fh{};
    fh.bfType = kBitmapFileType;
    fh.bfOffBits = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD));
    fh.bfSize = fh.bfOffBits + static_cast<DWORD>(m_bits.size());
    // A copy is changed, so the header in memory keeps its own image size.
    BITMAPINFOHEADER ih = *h;
    ih.biSizeImage = 0;
    file.Write(&fh, sizeof fh);
    file.Write(&ih, sizeof ih);
    if (entries) file.Write(m_header.data() + sizeof(BITMAPINFOHEADER), entries * sizeof(RGBQUAD));
    file.Write(m_bits.data(), static_cast<UINT>(m_bits.size()));
    return TRUE;
}

int CQxPicture::Draw(CDC* pDC, const CRect& dst, const CRect& src) {
    if (!pDC || !HasBits()) return 0;
    PrepareDC(pDC);
    // The source row of a bottom-up bitmap is counted from the lower edge. With a height of 100
    // and a source from 10 to 30, the start is 100 - 30 = 70. No scaling takes place: the
    // destination size only says how much is copied.
    return pDC->SetDIBitsToDevice(dst.left, dst.top, dst.Width(), dst.Height(), src.left, GetHeight() - src.bottom, View());
}

void CQxPicture::DrawStretched(CDC* pDC, int x, int y, int cx, int cy) {
    if (!pDC || !HasBits()) return;
    PrepareDC(pDC);
    pDC->StretchDIBits(x, y, cx, cy, 0, 0, GetWidth(), GetHeight(), View(), SRCCOPY);
}

// Passes the picture's own size as the target, so it is drawn at one logical unit per pixel.
void CQxPicture::DrawAt(CDC* pDC, int x, int y) { DrawStretched(pDC, x, y, GetWidth(), GetHeight()); }
