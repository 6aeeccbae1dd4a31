// Icons and bitmaps of the program, drawn at first use; the wait dialog's
// picture is ready-made (SplashPicture.h).
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <initializer_list>

#include "platform/win/Resources.h"
#include "res/DocumentToolBar.h"
#include "res/ModuleResources.h"
#include "res/ResourceIds.h"
#include "res/ResourceTables.h"
#include "res/SplashPicture.h"

namespace vxres {

namespace {

// The program icon: a ledger page with a blue binding.
QImage ProgramIcon() {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 248, 235));
    p.setPen(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(5.5, 3.5, 22, 26), 2, 2);
    p.fillRect(QRectF(5.5, 3.5, 5, 26), QColor(30, 70, 150));
    p.setPen(QColor(200, 40, 40));
    for (int y = 10; y <= 24; y += 5) p.drawLine(13, y, 25, y);
    return img;
}

QImage WaitPicture() { return ReadyMadePicture("wait.ppm"); }

}  // namespace

// The picture of the wait dialog: a calm band with a dotted progress mark.
QImage DrawWaitPicture() {
    QImage img(280, 74, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 74);
    g.setColorAt(0, QColor(236, 242, 250));
    g.setColorAt(1, QColor(196, 212, 236));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(60, 90, 150));
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(QColor(30, 70, 150, 60 + 40 * i));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(20 + 12 * i, 37), 4, 4);
    }
    p.setPen(QColor(30, 50, 100));
    // In the desktop's sans face, whatever face the program's windows take.
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::AnyStyle);
    f.setPixelSize(16);
    p.setFont(f);
    p.drawText(QRect(86, 0, 190, 74), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf16(u"正在处理，请稍候……"));
    return img;
}

void InstallImages() {
    ModuleResources r(kFoundation);
    r.Icon(IDR_MAINFRAME, &ProgramIcon);
    r.Bitmap(IDB_WAIT, &WaitPicture);
}

void DrawToolGlyph(QPainter& p, ToolGlyph glyph, int x) {
    switch (glyph) {
    case ToolGlyph::New:  // a blank sheet
        p.setBrush(Qt::white);
        p.drawRect(x + 3, 1, 9, 12);
        break;
    case ToolGlyph::Open:  // a folder
        p.setBrush(QColor(240, 210, 100));
        p.drawRect(x + 1, 4, 13, 9);
        break;
    case ToolGlyph::Save:  // a disk
        p.setBrush(QColor(60, 60, 160));
        p.drawRect(x + 1, 1, 13, 13);
        p.fillRect(x + 4, 2, 7, 4, Qt::white);
        break;
    case ToolGlyph::Cut:  // scissors
        p.drawLine(x + 4, 1, x + 11, 9);
        p.drawLine(x + 11, 1, x + 4, 9);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(x + 2, 9, 4, 4);
        p.drawEllipse(x + 9, 9, 4, 4);
        break;
    case ToolGlyph::Copy:  // two sheets
        p.setBrush(Qt::white);
        p.drawRect(x + 1, 1, 8, 9);
        p.drawRect(x + 6, 5, 8, 9);
        break;
    case ToolGlyph::Paste:  // a board and a sheet
        p.setBrush(QColor(160, 120, 60));
        p.drawRect(x + 1, 2, 10, 12);
        p.setBrush(Qt::white);
        p.drawRect(x + 6, 6, 8, 8);
        break;
    case ToolGlyph::Print:  // a printer with a sheet
        p.setBrush(Qt::white);
        p.drawRect(x + 4, 1, 7, 5);
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(x + 1, 6, 13, 6);
        break;
    case ToolGlyph::Preview:  // a sheet and a lens
        p.setBrush(Qt::white);
        p.drawRect(x + 2, 1, 9, 12);
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(x + 6, 6, 6, 6);
        break;
    case ToolGlyph::Calculator:  // a keypad
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(x + 3, 1, 10, 13);
        p.fillRect(x + 5, 3, 7, 3, QColor(170, 220, 170));
        break;
    case ToolGlyph::Post: {  // a book with a tick: into the books
        p.setBrush(QColor(170, 60, 40));
        p.drawRect(x + 2, 1, 10, 13);
        p.fillRect(x + 4, 3, 6, 9, QColor(250, 245, 225));
        const QPen saved = p.pen();
        p.setPen(QPen(QColor(20, 120, 20), 2));
        p.drawLine(x + 5, 8, x + 7, 10);
        p.drawLine(x + 7, 10, x + 13, 3);
        p.setPen(saved);
        break;
    }
    case ToolGlyph::Undo:  // an arrow turning back to the left
    case ToolGlyph::Redo: {  // the same, to the right
        const bool back = glyph == ToolGlyph::Undo;
        const auto at = [&](int px) { return back ? x + px : x + 15 - px; };
        const QPen saved = p.pen();
        p.setPen(QPen(QColor(20, 60, 160), 2));
        p.drawLine(at(4), 5, at(10), 5);
        p.drawLine(at(11), 6, at(12), 8);
        p.drawLine(at(12), 9, at(9), 12);
        p.setPen(saved);
        p.setBrush(QColor(20, 60, 160));
        const QPoint head[] = {QPoint(at(1), 5), QPoint(at(5), 1), QPoint(at(5), 9)};
        p.drawPolygon(head, 3);
        break;
    }
    case ToolGlyph::About:  // an "i" in a blue disc
        p.setBrush(QColor(30, 80, 170));
        p.drawEllipse(x + 2, 1, 12, 12);
        p.fillRect(x + 7, 3, 2, 2, Qt::white);
        p.fillRect(x + 7, 6, 2, 5, Qt::white);
        break;
    case ToolGlyph::ContextHelp:  // an arrow and a question mark
        p.setBrush(QColor(60, 60, 60));
        p.drawLine(x + 1, 1, x + 1, 10);
        p.drawLine(x + 1, 1, x + 7, 7);
        p.drawText(QRectF(x + 8, 2, 8, 12), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
}

namespace {

QImage ToolStrip(std::initializer_list<ToolGlyph> glyphs) {
    QImage img(16 * static_cast<int>(glyphs.size()), 15, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    p.setPen(Qt::black);
    int x = 0;
    for (ToolGlyph g : glyphs) {
        DrawToolGlyph(p, g, x);
        x += 16;
    }
    return img;
}

}  // namespace

QImage DocumentToolStrip() {
    return ToolStrip({ToolGlyph::Save, ToolGlyph::Cut, ToolGlyph::Copy, ToolGlyph::Paste, ToolGlyph::Print,
                      ToolGlyph::Preview, ToolGlyph::Calculator});
}

QImage InterestToolStrip() {
    return ToolStrip({ToolGlyph::Save, ToolGlyph::Cut, ToolGlyph::Copy, ToolGlyph::Paste, ToolGlyph::Print,
                      ToolGlyph::Preview, ToolGlyph::Calculator, ToolGlyph::Post});
}

}  // namespace vxres
