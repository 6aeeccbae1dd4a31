#pragma once
// A bitmap file (.bmp) held in memory as a document, read and written through
// an archive, and turned into a device bitmap for drawing (the tiled
// background picture of the main window's MDI client).
//
// Design notes:
//  1. The document holds the whole file as read, and storing writes exactly
//     those bytes back, whatever header the file has.
//  2. What is drawn is the picture the bitmap reader (platform/base/BitmapFile.h)
//     makes from the held bytes: any header and bit-field form it accepts, in
//     its 40-byte drawing form.  A file the reader refuses is held but never
//     drawn: MakeBitmap answers none, without reading through its header.
//  3. The four messages of reading and writing are shown only for an empty or
//     unreadable file, one without the "BM" mark and a failed write; a file
//     that is merely damaged or of an unknown form is silent.

#include <memory>

#include "platform/base/BitmapFile.h"
#include "platform/win/Document.h"
#include "platform/win/Geometry.h"

class CArchive;
class CBitmap;
class CDC;
class CFile;

class CDib : public CDocument {
    DECLARE_DYNCREATE(CDib)
public:
    CDib();
    ~CDib() override;

    // Reads the file into the document. FALSE only when the file cannot be opened or
    // reading raises an exception (both reported); a file that fails the checks of
    // the read answers TRUE after its message, and cannot be drawn.
    BOOL LoadFile(LPCTSTR lpszPathName);
    // Loading reads the archive's file whole, storing writes the held block unchanged.
    void Serialize(CArchive& ar) override;
    // Makes a device bitmap of the picture, selects it into the (memory) device context
    // and gives its size. Answers the bitmap selected before; the caller deletes the new
    // one when it deselects it. None when nothing drawable is held: with no file held
    // the size becomes (0, 0), otherwise it is left as it was.
    CBitmap* MakeBitmap(CDC* pDC, CSize& bmSize);

    // The file image as read (null when none), its size in bytes and the picture's bit count.
    const BYTE* GetFileImage() const { return m_pImage.get(); }
    DWORD GetImageSize() const { return m_dwSize; }
    int GetBitCount() const { return m_nBitCount; }
    // Whether the held file passed every check, so that its picture can be drawn.
    BOOL IsDrawable() const { return m_bDrawable; }

protected:
    BOOL Read(CFile* pFile);
    BOOL Write(CFile* pFile);
    void Free();

    std::unique_ptr<BYTE[]> m_pImage;  // the whole file as read
    DWORD m_dwSize = 0;
    int m_nBitCount = 0;
    // Views into the block; null where the block is too short to hold them.
    BITMAPFILEHEADER* m_pFileHeader = nullptr;
    BITMAPINFOHEADER* m_pInfoHeader = nullptr;
    BYTE* m_pBits = nullptr;
    // The picture as the bitmap reader made it from the held bytes, and its view.
    vx::BitmapFileImage m_picture;
    DibView m_view;
    BOOL m_bDrawable = FALSE;
};
