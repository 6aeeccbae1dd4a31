// Resources of the program's start: the splash window with its picture, and the
// message of a failed OLE start-up.
//
// The splash picture is shown before anything else, so it must cost nothing
// of the start: drawing its large Chinese name made Qt build its font
// database and shape glyphs at three sizes (over a third of the start-up's
// instructions). The start loads it ready-made from the file
// images/splash.ppm, compiled in as an uncompressed Qt resource: a PPM is read
// straight into the picture, where decoding the same picture as a PNG cost
// three times as much (a twentieth of the start). DrawSplashPicture, the
// drawing it was made from, stays for tools/splash-picture, which writes the
// file again when the picture changes.
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"
#include "res/ResourceIds.h"
#include "res/ResourceTables.h"
#include "res/SplashPicture.h"

// Registers the PNG resource of this static library; Qt's macro wants the global namespace.
static void RegisterSplashResource() { Q_INIT_RESOURCE(splash); }

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

// The splash picture: the product's name on a calm blue ground with a thin gold rule.
QImage DrawSplashPicture() {
    QImage img(kSplashWidth, kSplashHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient ground(0, 0, kSplashWidth, kSplashHeight);
    ground.setColorAt(0, QColor(22, 52, 112));
    ground.setColorAt(1, QColor(48, 98, 168));
    p.fillRect(img.rect(), ground);
    // A ledger page in the corner, faintly.
    p.setPen(QPen(QColor(255, 255, 255, 36), 1));
    for (int y = 40; y < kSplashHeight; y += 18) p.drawLine(300, y, kSplashWidth, y);
    p.setPen(QPen(QColor(255, 255, 255, 48), 2));
    p.drawLine(330, 0, 330, kSplashHeight);

    QFont title;
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(36, 78, kSplashWidth - 48, 60), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf16(u"Vexlor财务软件"));
    p.fillRect(QRect(38, 146, 250, 3), QColor(214, 178, 92));
    QFont edition;
    edition.setPixelSize(20);
    p.setFont(edition);
    p.setPen(QColor(225, 233, 246));
    p.drawText(QRect(38, 158, kSplashWidth - 60, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf16(u"A4.6 企业版"));
    QFont note;
    note.setPixelSize(13);
    p.setFont(note);
    p.setPen(QColor(190, 204, 228));
    p.drawText(QRect(38, kSplashHeight - 44, kSplashWidth - 60, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf16(u"正在启动，请稍候……"));
    p.setPen(QColor(12, 30, 70));
    p.setBrush(Qt::NoBrush);
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    return img;
}

// The resource is in this static library: registered here, at first use. The
// format is named, so that Qt probes no image plugin for it.
QImage ReadyMadePicture(const char* name) {
    RegisterSplashResource();
    return QImage(QStringLiteral(":/vexlor/") + QLatin1String(name), "PPM").convertToFormat(QImage::Format_RGB32);
}

namespace {

QImage SplashPicture() { return ReadyMadePicture("splash.ppm"); }

// The splash window: a borderless picture of the splash bitmap. Its control
// covers exactly the picture's pixels in dialog units (3/2 pixels across,
// 13/8 down).
const DlgItemTemplate kSplashItems[] = {
    {IDC_SPLASH_PICTURE, DlgKind::Picture, "404", 0, 0, 0, 1, 1, {0, 0, kSplashWidth * 2 / 3, kSplashHeight * 8 / 13}},
};
const DlgTemplate kSplash = {IDD_SPLASH, "", WS_POPUP, kSplashWidth * 2 / 3, kSplashHeight * 8 / 13, kSplashItems,
                             std::size(kSplashItems)};

}  // namespace

void InstallStartupResources() {
    ModuleResources r(kFoundation);
    r.Dialog(&kSplash);
    r.Bitmap(IDB_SPLASH, &SplashPicture);
    r.String(IDS_OLE_INIT_FAILED, "初始化OLE支持库失败!");
}

}  // namespace vxres
