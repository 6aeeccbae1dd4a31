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

int CQxPicture::GetHeight() const {
    const BITMAPINFOHEADER* h = GetHeader();
    return h ? (h->biHeight < 0 ? -h->biHeight : h->biHeight) : 0;
}

int CQxPicture::GetColorCount() const {
    const BITMAPINFOHEADER* h = GetHeader();
    return h ? static_cast<int>(vx::win::DibColorCount(*h)) : 0;
}

DibView CQxPicture::View() const {
    DibView v;
    if (m_bits.empty() || m_header.empty()) return v;
    v.header = GetHeader();
    v.colors = reinterpret_cast<const RGBQUAD*>(m_header.data() + sizeof(BITMAPINFOHEADER));
    v.colorCount = 256;
    v.bits = m_bits.data();
    v.bitsSize = m_bits.size();
    return v;
}

void CQxPicture::PrepareDC(CDC* pDC) const {
    if (!m_palette.empty()) pDC->SetStretchBltMode(COLORONCOLOR);
}

BOOL CQxPicture::LoadFile(const char* path) {
    CFile file;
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
    const ULONGLONG start = file.GetPosition();
    const ULONGLONG length = file.GetLength();

    BITMAPFILEHEADER fh;
    if (file.Read(&fh, sizeof fh) != sizeof fh || fh.bfType != kBitmapFileType) return FALSE;

    std::vector<BYTE> header(kHeaderBlockSize, 0);
    if (file.Read(header.data(), sizeof(BITMAPINFOHEADER)) != sizeof(BITMAPINFOHEADER)) return FALSE;
    BITMAPINFOHEADER ih;
    std::memcpy(&ih, header.data(), sizeof ih);
    if (ih.biSize != sizeof(BITMAPINFOHEADER)) return FALSE;  // older headers are refused

    // The colour table: whatever of its room the file holds.
    const UINT tableRoom = 256 * sizeof(RGBQUAD);
    const UINT tableRead = file.Read(header.data() + sizeof(BITMAPINFOHEADER), tableRoom);

    // The sizes of the header decide how many bytes the rows take; the file must hold them.
    const std::size_t rowBytes = vx::win::DibRowBytes(ih.biWidth, ih.biBitCount);
    if (rowBytes == 0 || ih.biPlanes != 1 || ih.biCompression != BI_RGB) return FALSE;
    if (ih.biHeight == 0 || ih.biHeight < -kMaxDibSide || ih.biHeight > kMaxDibSide) return FALSE;
    const std::size_t colors = vx::win::DibColorCount(ih);
    if (ih.biBitCount <= 8 && (colors > 256 || tableRead < colors * sizeof(RGBQUAD))) return FALSE;
    const std::size_t rows = static_cast<std::size_t>(ih.biHeight < 0 ? -static_cast<long long>(ih.biHeight) : ih.biHeight);
    const std::size_t need = rowBytes * rows;
    const ULONGLONG pixels = start + fh.bfOffBits;
    if (fh.bfOffBits < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) || pixels > length || length - pixels < need)
        return FALSE;

    std::vector<BYTE> bits(need);
    file.Seek(static_cast<LONGLONG>(pixels), CFile::begin);
    if (file.Read(bits.data(), static_cast<UINT>(need)) != need) return FALSE;

    DibView check;
    check.header = reinterpret_cast<const BITMAPINFOHEADER*>(header.data());
    check.colors = reinterpret_cast<const RGBQUAD*>(header.data() + sizeof(BITMAPINFOHEADER));
    check.colorCount = tableRead / sizeof(RGBQUAD);
    check.bits = bits.data();
    check.bitsSize = bits.size();
    if (!vx::win::DibIsDrawable(check)) return FALSE;

    m_header = std::move(header);
    m_bits = std::move(bits);
    if (ih.biBitCount <= 8) {
        const auto* table = reinterpret_cast<const RGBQUAD*>(m_header.data() + sizeof(BITMAPINFOHEADER));
        for (std::size_t i = 0; i < colors; ++i) m_palette.push_back(RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
    }
    m_rowsAligned = TRUE;
    return TRUE;
}

BOOL CQxPicture::SaveFile(const char* path) {
    CFile file;
    if (!path || !file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return FALSE;
    try {
        BOOL ok = Write(file);
        file.Close();
        return ok;
    } catch (const CException&) {
        return FALSE;
    }
}

BOOL CQxPicture::Write(CFile& file) {
    const BITMAPINFOHEADER* h = GetHeader();
    if (!h || m_bits.empty()) return FALSE;
    const DWORD entries = h->biBitCount == 1 ? 2 : h->biBitCount == 4 ? 16 : h->biBitCount == 8 ? 256 : 0;
    BITMAPFILEHEADER fh{};
    fh.bfType = kBitmapFileType;
    fh.bfOffBits = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD));
    fh.bfSize = fh.bfOffBits + static_cast<DWORD>(m_bits.size());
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
    return pDC->SetDIBitsToDevice(dst.left, dst.top, dst.Width(), dst.Height(), src.left, GetHeight() - src.bottom, View());
}

void CQxPicture::DrawStretched(CDC* pDC, int x, int y, int cx, int cy) {
    if (!pDC || !HasBits()) return;
    PrepareDC(pDC);
    pDC->StretchDIBits(x, y, cx, cy, 0, 0, GetWidth(), GetHeight(), View(), SRCCOPY);
}

void CQxPicture::DrawAt(CDC* pDC, int x, int y) { DrawStretched(pDC, x, y, GetWidth(), GetHeight()); }
