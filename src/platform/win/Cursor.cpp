/*
 * Represents cursors as pointers into one constant table of shapes and makes a Qt cursor from a
 * shape only when SetCursor puts it on a widget. Resource ids reach a shape through a map filled
 * by RegisterCursor, standard numbers through a switch; both ways end in the same table, so equal
 * shapes give equal handles. The map and the last cursor set are shared by the whole process
 * without a lock, so these calls belong on one thread.
 */
#include "platform/win/Cursor.h"

#include <map>
#include <memory>

#include <QBitmap>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QWidget>

#include "platform/win/WaitCursorShape.h"
#include "platform/win/Wnd.h"
#include "platform/win/WndBridge.h"

struct VxCursor {
    vx::win::CursorShape shape;
};

namespace {

using vx::win::CursorShape;

// The entries must stand in the order of CursorShape, since CursorOf uses the enum value as the
// index: SizeWE is 4 and finds the fifth entry. A new shape needs its entry at the matching place.
const VxCursor kCursors[] = {{CursorShape::Arrow},  {CursorShape::IBeam},    {CursorShape::Wait},
                             {CursorShape::Cross},  {CursorShape::SizeWE},   {CursorShape::SizeNS},
                             {CursorShape::SizeAll}, {CursorShape::RowArrow}, {CursorShape::ColumnArrow}};

HCURSOR CursorOf(CursorShape shape) { return &kCursors[static_cast<int>(shape)]; }

// The map is built on first use, so a registration made during another source file's static
// initialisation still finds it ready.
std::map<UINT, CursorShape>& Registered() {
    static std::map<UINT, CursorShape> table;
    return table;
}

HCURSOR g_current = nullptr;

// A black arrow with a white rim, pointing right (rows) or down (columns).
QCursor ArrowCursor(bool right) {
    QPixmap pix(16, 16);
    // A new QPixmap has undefined contents; without this the pixels around the arrow could show
    // garbage.
    pix.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to QCursor.
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::white);
        p.setBrush(Qt::black);
        QPolygon shape;
        if (right) shape << QPoint(15, 8) << QPoint(8, 1) << QPoint(8, 5) << QPoint(1, 5) << QPoint(1, 11)
                         << QPoint(8, 11) << QPoint(8, 15);
        else shape << QPoint(8, 15) << QPoint(1, 8) << QPoint(5, 8) << QPoint(5, 1) << QPoint(11, 1) << QPoint(11, 8)
                   << QPoint(15, 8);
        p.drawPolygon(shape);
    }
    // The hot spot is the arrow's tip: (15, 8) pointing right, (8, 15) pointing down.
    return right ? QCursor(pix, 15, 8) : QCursor(pix, 8, 15);
}

QCursor QtCursorOf(CursorShape shape) {
    switch (shape) {
    case CursorShape::IBeam: return QCursor(Qt::IBeamCursor);
    case CursorShape::Wait: return vx::win::PlainWaitCursor();
    case CursorShape::Cross: return QCursor(Qt::CrossCursor);
    case CursorShape::SizeWE: return QCursor(Qt::SizeHorCursor);
    case CursorShape::SizeNS: return QCursor(Qt::SizeVerCursor);
    case CursorShape::SizeAll: return QCursor(Qt::SizeAllCursor);
    case CursorShape::RowArrow: return ArrowCursor(true);
    case CursorShape::ColumnArrow: return ArrowCursor(false);
    case CursorShape::Arrow: break;
    }
    return QCursor(Qt::ArrowCursor);
}

}  // namespace

const QCursor& vx::win::PlainWaitCursor() {
    // Made at the first call and not as a global, because a QPixmap needs the application object
    // to exist.
    static const QCursor cursor = [] {
        // A black hourglass with a white rim and sand in both bulbs, hot spot
        // in its waist.
        QPixmap pix(16, 16);
        pix.fill(Qt::transparent);
        {
            QPainter p(&pix);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::black);
            p.setBrush(Qt::white);
            QPolygon glass;
            glass << QPoint(3, 1) << QPoint(12, 1) << QPoint(12, 3) << QPoint(8, 7) << QPoint(12, 12)
                  << QPoint(12, 14) << QPoint(3, 14) << QPoint(3, 12) << QPoint(7, 7) << QPoint(3, 3);
            p.drawPolygon(glass);
            p.setBrush(Qt::black);
            QPolygon top, bottom;
            top << QPoint(5, 3) << QPoint(10, 3) << QPoint(8, 5) << QPoint(7, 5);
            bottom << QPoint(7, 10) << QPoint(8, 10) << QPoint(11, 13) << QPoint(4, 13);
            p.drawPolygon(top);
            p.drawPolygon(bottom);
        }
        return QCursor(pix, 7, 7);
    }();
    return cursor;
}

// Registering an id again replaces its shape; handles loaded earlier keep theirs, as they point
// into kCursors and not into the map.
void vx::win::RegisterCursor(UINT nIDResource, CursorShape shape) { Registered()[nIDResource] = shape; }

vx::win::CursorShape vx::win::ShapeOf(HCURSOR cursor) { return cursor ? cursor->shape : CursorShape::Arrow; }

HCURSOR AfxLoadCursor(UINT nIDResource) {
    auto it = Registered().find(nIDResource);
    return it == Registered().end() ? nullptr : CursorOf(it->second);
}

HCURSOR AfxLoadStandardCursor(int nIDCursor) {
    switch (nIDCursor) {
    case IDC_IBEAM: return CursorOf(CursorShape::IBeam);
    case IDC_WAIT: return CursorOf(CursorShape::Wait);
    case IDC_CROSS: return CursorOf(CursorShape::Cross);
    case IDC_SIZEWE: return CursorOf(CursorShape::SizeWE);
    case IDC_SIZENS: return CursorOf(CursorShape::SizeNS);
    case IDC_SIZEALL: return CursorOf(CursorShape::SizeAll);
    default: return CursorOf(CursorShape::Arrow);
    }
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = g_current;
    // Stored before a widget is looked for, so GetCursor answers this cursor even when no widget
    // takes it.
    g_current = cursor;
    QWidget* w = vx::win::MouseEventWidget();
    if (!w) {
        CWnd* capture = CWnd::GetCapture();
        w = capture ? capture->GetWidget() : nullptr;
    }
    // The cursor stays on the widget until another call replaces it; a null handle becomes the
    // arrow through ShapeOf.
    if (w) w->setCursor(QtCursorOf(vx::win::ShapeOf(cursor)));
    return old;
}

HCURSOR GetCursor() { return g_current; }
