/*
 * Shows a picture tiled behind the child windows of an MDI area. SetBitmapFile loads the picture
 * and calls ShowBackground, which lets OnEraseBkgnd paint into an image of the client area's size
 * and hands that to the QMdiArea as its brush. The image fits one size only, so OnSize builds it
 * again.
 */
#include "ui/MdiClient.h"

#include <QBrush>
#include <QImage>
#include <QMdiArea>

#include "platform/win/Bitmap.h"
#include "platform/win/DC.h"
#include "ui/Dib.h"

IMPLEMENT_DYNCREATE(CMdiClient, CWnd)

CMdiClient::CMdiClient() = default;
CMdiClient::~CMdiClient() = default;

BOOL CMdiClient::SetBitmapFile(LPCTSTR lpszPath) {
    const BOOL locked = GetSafeHwnd() ? LockWindowUpdate() : FALSE;
    m_pDib = std::make_unique<CDib>();
    const BOOL read = m_pDib->LoadFile(lpszPath);
    if (locked) UnlockWindowUpdate();
    ShowBackground();
    return read;
}

BOOL CMdiClient::HasPicture() const { return m_pDib && m_pDib->IsDrawable(); }

BOOL CMdiClient::OnEraseBkgnd(CDC* pDC) {
    if (!m_pDib || !pDC) return FALSE;
    CRect rc;
    GetClientRect(&rc);
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CSize size(0, 0);
    CBitmap* before = m_pDib->MakeBitmap(&mem, size);
    if (!before) return FALSE;
    // A picture without extent would tile in steps of zero, for ever.
    const BOOL tiled = size.cx > 0 && size.cy > 0;
    if (tiled) {
        for (int x = 0; x < rc.Width(); x += size.cx)
            for (int y = 0; y < rc.Height(); y += size.cy) pDC->BitBlt(x, y, size.cx, size.cy, &mem, 0, 0, SRCCOPY);
    }
    // Selecting the former bitmap back returns the picture's bitmap, which can be deleted only
    // once it is out of the DC.
    delete mem.SelectObject(before);
    return tiled;
}

void CMdiClient::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (m_pDib) ShowBackground();
}

void CMdiClient::OnWidgetAttached() { ShowBackground(); }

void CMdiClient::ShowBackground() {
    auto* area = qobject_cast<QMdiArea*>(GetWidget());
    if (!area) return;
    const QBrush standard = area->palette().brush(QPalette::Dark);
    if (!m_pDib) {
        area->setBackground(standard);
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    // An image without extent could not be painted on, so an empty client area still gets one
    // pixel.
    QImage image(QSize(rc.Width(), rc.Height()).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(standard.color());
    BOOL tiled = FALSE;
    {
        // The inner block ends the DC's life before the image is used for the brush.
        CDC dc;
        dc.BeginImage(&image);
        tiled = OnEraseBkgnd(&dc);
    }
    area->setBackground(tiled ? QBrush(image) : standard);
    Invalidate();
}
