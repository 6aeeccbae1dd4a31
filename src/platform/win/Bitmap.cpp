/*
 * Keeps a bitmap's pixels in a shared QImage that loading, creating and setting replace with a new
 * one, so whoever shares the earlier image still holds it unchanged.
 */
#include "platform/win/Bitmap.h"

#include <QImage>

#include "platform/win/Resources.h"

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    QImage img;
    if (!vx::win::LoadBitmapImage(nIDResource, img)) return FALSE;
    SetImage(img);
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int nWidth, int nHeight) {
    return CreateBitmap(nWidth, nHeight, 1, 32, nullptr);
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT, UINT nBitCount, const void*) {
    // An empty or negative size fails before anything changes, so the previous image stays.
    if (nWidth <= 0 || nHeight <= 0) return FALSE;
    m_image = std::make_shared<QImage>(nWidth, nHeight, QImage::Format_RGB32);
    m_image->fill(Qt::white);
    // Only the reported depth differs: a monochrome bitmap still stores 32-bit pixels, and a
    // request for 24 reports 32.
    m_bitCount = nBitCount == 1 ? 1 : 32;
    m_created = true;
    return TRUE;
}

BOOL CBitmap::DeleteObject() {
    m_image.reset();
    return CGdiObject::DeleteObject();
}

CSize CBitmap::GetSize() const { return m_image ? CSize(m_image->width(), m_image->height()) : CSize(); }

void CBitmap::SetImage(const QImage& image, int bitCount) {
    m_image = std::make_shared<QImage>(image.convertToFormat(QImage::Format_RGB32));
    m_bitCount = bitCount == 1 ? 1 : 32;
    m_created = true;
}
