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
#include <QResource>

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

    // In the desktop's sans face, whatever face the program's windows take.
    QFont title(QStringLiteral("Sans Serif"));
    title.setStyleHint(QFont::AnyStyle);
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(36, 78, kSplashWidth - 48, 60), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf16(u"Vexlor财务软件"));
    p.fillRect(QRect(38, 146, 250, 3), QColor(214, 178, 92));
    QFont edition = title;
    edition.setBold(false);
    edition.setPixelSize(20);
    p.setFont(edition);
    p.setPen(QColor(225, 233, 246));
    p.drawText(QRect(38, 158, kSplashWidth - 60, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf16(u"A4.6 企业版"));
    QFont note = edition;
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

namespace {

// Reads a decimal field of a PPM header after its white space; -1 when there is none.
long PpmField(const uchar*& p, const uchar* end) {
    while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    long v = -1;
    while (p < end && *p >= '0' && *p <= '9' && v < 100000) v = (v < 0 ? 0 : v * 10) + (*p++ - '0');
    return v;
}

}  // namespace

// Read straight from the resource's bytes: Qt's reader of the same file went
// through its image plugin factory and read the samples byte by byte.
QImage DecodePlainPpm(const uchar* data, qint64 size) {
    const uchar* p = data;
    const uchar* end = data + size;
    if (size < 2 || p[0] != 'P' || p[1] != '6') return {};
    p += 2;
    const long width = PpmField(p, end), height = PpmField(p, end), maxval = PpmField(p, end);
    if (width <= 0 || height <= 0 || maxval != 255 || p >= end) return {};
    ++p;  // the one white-space byte before the samples
    if (end - p != static_cast<qint64>(width) * height * 3) return {};
    QImage img(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (img.isNull()) return {};
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x, p += 3) line[x] = 0xff000000u | uint(p[0]) << 16 | uint(p[1]) << 8 | p[2];
    }
    return img;
}

// The resource is in this static library: registered here, at first use. A
// file in another form is left to Qt's reader, with the format named so that
// it probes no image plugin for it.
QImage ReadyMadePicture(const char* name) {
    RegisterSplashResource();
    const QString path = QStringLiteral(":/vexlor/") + QLatin1String(name);
    QResource res(path);
    if (res.isValid() && res.compressionAlgorithm() == QResource::NoCompression) {
        QImage img = DecodePlainPpm(res.data(), res.size());
        if (!img.isNull()) return img;
    }
    return QImage(path, "PPM").convertToFormat(QImage::Format_RGB32);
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
