/*
 * Shows a text, an icon or a bitmap in a QLabel, with alignment, wrapping and frame taken from the
 * style bits. The picture setters replace the label's pixmap; handles are stored and handed back,
 * not freed here.
 */
#include "platform/win/Static.h"

#include <utility>

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "platform/win/Bitmap.h"
#include "platform/win/Resources.h"

QWidget* CStatic::MakeWidget(DWORD, QWidget* parent) { return new QLabel(parent); }

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    if (!CreateControl(MakeWidget(dwStyle, parent), dwStyle, rect, pParentWnd, nID)) return FALSE;
    if (lpszText) SetWindowText(lpszText);
    return TRUE;
}

void CStatic::ApplyStyle() {
    auto* l = qobject_cast<QLabel*>(m_widget);
    if (!l) return;
    // The type is a number within the masked bits and not a set of flags, so it is compared for
    // equality.
    DWORD type = m_style & SS_TYPEMASK;
    l->setAlignment(type == SS_CENTER ? Qt::AlignHCenter | Qt::AlignVCenter
                    : type == SS_RIGHT ? Qt::AlignRight | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter);
    // A text static breaks its lines at the box's width, so that a long note fills the box it was
    // given rather than running off its right edge.
    l->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    if (type == SS_BLACKFRAME) l->setFrameStyle(QFrame::Box | QFrame::Plain);
    else if (m_style & SS_SUNKEN) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

// Returns the handle shown before, so the caller can release it. A handle without an image clears
// the label.
HICON CStatic::SetIcon(HICON hIcon) {
    HICON old = m_icon;
    m_icon = hIcon;
    if (auto* l = qobject_cast<QLabel*>(m_widget)) {
        const QImage* img = vx::win::IconImage(hIcon);
        l->setPixmap(img ? QPixmap::fromImage(*img) : QPixmap());
    }
    return old;
}

BOOL CStatic::SetBitmapResource(UINT nIDResource) {
    QImage img;
    // A failed load leaves the present picture in place. m_bitmap is not touched on success
    // either, so a later SetBitmap returns the handle last given to it.
    if (!vx::win::LoadBitmapImage(nIDResource, img)) return FALSE;
    if (auto* l = qobject_cast<QLabel*>(m_widget)) {
        // Read before the move below, which leaves the image empty.
        const QSize size = img.size();
        l->setPixmap(QPixmap::fromImage(std::move(img)));  // the picture's memory, not a copy of it
        l->setMinimumSize(size);
    }
    return TRUE;
}

// The handle is stored even when there is no label yet; null clears the picture.
HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
    HBITMAP old = m_bitmap;
    m_bitmap = hBitmap;
    if (auto* l = qobject_cast<QLabel*>(m_widget))
        l->setPixmap(hBitmap && hBitmap->Image() ? QPixmap::fromImage(*hBitmap->Image()) : QPixmap());
    return old;
}

IMPLEMENT_DYNAMIC(CStatic, CWnd)
