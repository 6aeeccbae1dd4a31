#include "ui/Dib.h"

#include <QImage>
#include <cstring>
#include <limits>
#include <new>

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/MemFile.h"
#include "platform/win/Bitmap.h"
#include "platform/win/DC.h"
#include "platform/win/Prompts.h"
#include "platform/win/WaitCursor.h"

IMPLEMENT_DYNCREATE(CDib, CDocument)

namespace {

constexpr std::size_t kFileHeaderSize = sizeof(BITMAPFILEHEADER);
constexpr std::size_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
// Files larger than this are refused as an allocation failure.
constexpr ULONGLONG kMaxImageSize = 0x7FFFFFFF;

}  // namespace

CDib::CDib() = default;

CDib::~CDib() { Free(); }

void CDib::Free() {
    m_pImage.reset();
    m_dwSize = 0;
    m_nBitCount = 0;
    m_pFileHeader = nullptr;
    m_pInfoHeader = nullptr;
    m_pBits = nullptr;
    m_picture = vx::BitmapFileImage();
    m_view = DibView();
    m_bDrawable = FALSE;
}

BOOL CDib::LoadFile(LPCTSTR lpszPathName) {
    CFileException fe;
    CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
    if (!pFile) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    try {
        CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        CWaitCursor wait;
        Serialize(ar);
        ar.Close();
        ReleaseFile(pFile, FALSE);
    } catch (CException& e) {
        ReleaseFile(pFile, TRUE);
        ReportSaveLoadException(lpszPathName, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    return TRUE;
}

void CDib::Serialize(CArchive& ar) {
    ar.Flush();
    if (ar.IsLoading()) Read(ar.GetFile());
    else Write(ar.GetFile());
}

BOOL CDib::Read(CFile* pFile) {
    Free();
    const ULONGLONG length = pFile->GetLength();
    BYTE* block = nullptr;
    if (length > 0 && length <= kMaxImageSize) block = new (std::nothrow) BYTE[static_cast<std::size_t>(length)]();
    if (!block) {
        AfxMessageBox("不能给位图分配内存！", MB_OK);
        return FALSE;
    }
    m_pImage.reset(block);
    m_dwSize = static_cast<DWORD>(length);
    if (m_dwSize >= kFileHeaderSize) m_pFileHeader = reinterpret_cast<BITMAPFILEHEADER*>(block);
    if (m_dwSize >= kFileHeaderSize + kInfoHeaderSize)
        m_pInfoHeader = reinterpret_cast<BITMAPINFOHEADER*>(block + kFileHeaderSize);

    if (pFile->Read(block, m_dwSize) < m_dwSize) {
        AfxMessageBox("读取位图文件时出现错误！", MB_OK);
        return FALSE;
    }
    WORD type = 0;
    if (m_dwSize >= sizeof(type)) std::memcpy(&type, block, sizeof(type));
    if (type != kBitmapFileType) {
        AfxMessageBox("不是有效的位图文件！", MB_OK);
        return FALSE;
    }

    // The bits view and the bit count, where the block holds them.
    const DWORD offBits = m_pFileHeader ? m_pFileHeader->bfOffBits : 0;
    if (m_pFileHeader && offBits < m_dwSize) m_pBits = block + offBits;
    if (m_pInfoHeader) m_nBitCount = m_pInfoHeader->biBitCount;

    // Drawable only when the reader's checks pass on the held bytes; the picture it
    // makes (the 40-byte form) is what is drawn, the block stays as the file was.
    CMemFile held(block, m_dwSize);
    if (vx::ReadBitmapFile(held, m_picture)) {
        m_view = m_picture.View();
        m_bDrawable = TRUE;
    }
    return TRUE;
}

BOOL CDib::Write(CFile* pFile) {
    try {
        pFile->Write(m_pImage.get(), m_dwSize);
    } catch (CException&) {
        AfxMessageBox("写位图文件时出现错误！", MB_OK);
        return FALSE;
    }
    return TRUE;
}

CBitmap* CDib::MakeBitmap(CDC* pDC, CSize& bmSize) {
    if (m_dwSize == 0) {
        bmSize = CSize(0, 0);
        return nullptr;
    }
    if (!m_bDrawable || !pDC) return nullptr;

    // The temporary bitmap fixes the format of the device bitmap: monochrome for a
    // 1-bit picture, the device's own colour format otherwise.
    const bool mono = m_nBitCount == 1;
    auto* temp = new CBitmap;
    if (mono) temp->CreateBitmap(1, 1, 1, 1, nullptr);
    else temp->CreateBitmap(1, 1, pDC->GetDeviceCaps(PLANES), pDC->GetDeviceCaps(BITSPIXEL), nullptr);
    CBitmap* before = pDC->SelectObject(temp);

    // A 1-bit picture is converted as black and white whatever its two colours are;
    // the conversion reads a black-and-white table, so the held colour table stays as it was.
    DibView view = m_view;
    const RGBQUAD blackWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    if (mono) {
        view.colors = blackWhite;
        view.colorCount = 2;
    }
    QImage image = vx::win::DibToImage(view);

    if (image.isNull()) {
        pDC->SelectObject(before);
        delete temp;
        return nullptr;
    }
    auto* bitmap = new CBitmap;
    bitmap->SetImage(image, temp->BitsPerPixel());
    bmSize = bitmap->GetSize();
    pDC->SelectObject(bitmap);
    delete temp;
    return before;
}
