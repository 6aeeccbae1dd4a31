#pragma once
// A list of same-sized small pictures (icons of lists, trees, tabs and buttons).

#include <memory>
#include <vector>

#include "platform/win/Geometry.h"
#include "platform/win/WinDefs.h"

class QImage;
class CBitmap;
class CDC;

constexpr UINT ILC_MASK = 0x1, ILC_COLOR32 = 0x20;
constexpr UINT ILD_NORMAL = 0, ILD_TRANSPARENT = 1;

class CImageList {
public:
    CImageList();
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Cuts a bitmap resource into pictures cx wide; pixels of the mask colour become transparent.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();
    BOOL IsCreated() const { return m_created; }
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    CSize GetImageSize() const { return CSize(m_cx, m_cy); }
    // Returns the index of the added picture, -1 on failure.
    int Add(HICON hIcon);
    int Add(CBitmap* pBitmap, COLORREF crMask);
    BOOL Remove(int nImage);
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);

    // An icon of the picture at the index, kept by the list while it lives; null when there is none.
    HICON ExtractIcon(int nImage);

    // Window layer: the picture at the index, or null.
    const QImage* Image(int nImage) const;

private:
    int AddImage(const QImage& image, bool masked, COLORREF crMask);
    bool m_created = false;
    int m_cx = 16;
    int m_cy = 16;
    std::vector<std::unique_ptr<QImage>> m_images;
    std::vector<std::shared_ptr<VxIcon>> m_icons;
};
