/*
 * Keeps each picture as its own image, brought to the list's common size when it is added. Icons,
 * bitmaps and resource strips all pass through AddImage, which refuses them until Create has
 * succeeded; drawing and icon extraction look pictures up through Image, which checks the index.
 */
#include "platform/win/ImageList.h"

#include <QImage>

#include "platform/win/Bitmap.h"
#include "platform/win/DC.h"
#include "platform/win/Resources.h"

// Defined here, where QImage is complete, because the header only declares it and the unique_ptr
// members need the full type to delete it.
CImageList::CImageList() = default;
CImageList::~CImageList() = default;

// Starts an empty list, dropping pictures already held. The flags and the initial and growth
// counts have no effect.
BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
    if (cx <= 0 || cy <= 0) return FALSE;
    m_images.clear();
    m_cx = cx;
    m_cy = cy;
    m_created = true;
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int, COLORREF crMask) {
    QImage strip;
    if (cx <= 0 || !vx::win::LoadBitmapImage(nBitmapID, strip)) return FALSE;
    Create(cx, strip.height(), ILC_MASK, 0, 0);
    // Only whole pictures are cut: a strip 70 wide with cx 16 gives four, and the last 6 columns
    // are left out.
    for (int x = 0; x + cx <= strip.width(); x += cx) AddImage(strip.copy(x, 0, cx, strip.height()), true, crMask);
    return TRUE;
}

BOOL CImageList::DeleteImageList() {
    m_images.clear();
    m_created = false;
    return TRUE;
}

int CImageList::AddImage(const QImage& image, bool masked, COLORREF crMask) {
    if (!m_created || image.isNull()) return -1;
    // ARGB32 gives each pixel an alpha value and the layout the QRgb access below relies on.
    // Scaling ignores proportions and, by default, does not blend neighbours, so mask-coloured
    // pixels still match exactly afterwards.
    QImage img = image.convertToFormat(QImage::Format_ARGB32).scaled(m_cx, m_cy);
    if (masked) {
        // The channels are taken apart and put together again because COLORREF and QRgb order red
        // and blue differently. The comparison below leaves alpha out.
        QRgb key = qRgb(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask));
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = qRgba(0, 0, 0, 0);
        }
    }
    m_images.push_back(std::make_unique<QImage>(img));
    return static_cast<int>(m_images.size()) - 1;
}

HICON CImageList::ExtractIcon(int nImage) {
    const QImage* img = Image(nImage);
    if (!img) return nullptr;
    auto i = static_cast<size_t>(nImage);
    // Slots are made on demand: asking for index 3 first gives four slots, of which only the last
    // is filled.
    if (m_icons.size() <= i) m_icons.resize(i + 1);
    if (!m_icons[i]) m_icons[i] = vx::win::MakeIcon(*img);
    return m_icons[i].get();
}

int CImageList::Add(HICON hIcon) {
    const QImage* img = vx::win::IconImage(hIcon);
    return img ? AddImage(*img, false, 0) : -1;
}

// Returns the index of the first picture cut from the strip: with two pictures held and m_cx 16, a
// strip 48 wide adds 2, 3 and 4 and returns 2. A strip narrower than one picture gives -1.
int CImageList::Add(CBitmap* pBitmap, COLORREF crMask) {
    if (!pBitmap || !pBitmap->Image()) return -1;
    const QImage& strip = *pBitmap->Image();
    int first = -1;
    for (int x = 0; x + m_cx <= strip.width(); x += m_cx) {
        int i = AddImage(strip.copy(x, 0, m_cx, strip.height()), true, crMask);
        if (first < 0) first = i;
    }
    return first;
}

BOOL CImageList::Remove(int nImage) {
    // Index -1 removes all pictures, but the list stays created and can be filled again.
    if (nImage == -1) {
        m_images.clear();
        return TRUE;
    }
    if (nImage < 0 || nImage >= GetImageCount()) return FALSE;
    m_images.erase(m_images.begin() + nImage);
    return TRUE;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT) {
    const QImage* img = Image(nImage);
    if (!pDC || !img) return FALSE;
    pDC->DrawImage(CRect(pt.x, pt.y, pt.x + m_cx, pt.y + m_cy), *img, CRect(0, 0, m_cx, m_cy));
    return TRUE;
}

const QImage* CImageList::Image(int nImage) const {
    return nImage >= 0 && nImage < GetImageCount() ? m_images[static_cast<std::size_t>(nImage)].get() : nullptr;
}
