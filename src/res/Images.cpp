// Icons and bitmaps of the program, drawn at first use; the wait dialog's
// picture is ready-made (SplashPicture.h).
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "platform/win/Resources.h"
#include "res/ResourceIds.h"
#include "res/ModuleResources.h"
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
    QFont f;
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

}  // namespace vxres
