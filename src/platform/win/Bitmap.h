#pragma once
// A bitmap: an image in memory that a memory device context draws on or copies from.

#include <memory>

#include "platform/win/GdiObject.h"
#include "platform/win/Geometry.h"

class QImage;
class CDC;

class CBitmap : public CGdiObject {
public:
    CBitmap();
    ~CBitmap() override;
    // A bitmap resource of the program.
    BOOL LoadBitmap(UINT nIDResource);
    // A blank bitmap of the size (the device context only gives its colour depth).
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // Monochrome (1 bit) or colour; the pixels start white.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* bits);
    BOOL DeleteObject() override;
    CSize GetSize() const;
    int BitsPerPixel() const { return m_bitCount; }

    // Window layer: the image itself.
    QImage* Image() const { return m_image.get(); }
    // The image shared: a device context drawing on it keeps it while selected.
    std::shared_ptr<QImage> SharedImage() const { return m_image; }
    // bitCount 1 marks a monochrome bitmap.
    void SetImage(const QImage& image, int bitCount = 32);

private:
    std::shared_ptr<QImage> m_image;
    int m_bitCount = 32;
};
