#include "res/TemplateIconResources.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "platform/win/Resources.h"
#include "res/AdminResources.h"
#include "res/DocPropertiesResources.h"
#include "res/LogViewResources.h"
#include "res/ModuleResources.h"
#include "res/PayrollResources.h"
#include "res/ReportResources.h"
#include "res/YearDialogResources.h"

namespace vxres {

namespace {

// What a picture shows on its sheet of paper.
enum class Glyph {
    Pen,        // a sheet being written: entry windows
    Stamp,      // a sheet with a seal: the voucher
    Total,      // a sheet with a double-ruled total: summaries
    Book,       // a bound book: books and ledgers
    Lens,       // a magnifier: record searches
    Grid,       // a ruled table: balance tables
    Coin,       // a coin: interest and costs
    List,       // bulleted lines: account lists
    Card,       // a card with a photo box: asset cards
    CrateIn,    // a crate with an arrow in: receipts
    CrateOut,   // a crate with an arrow out: issues
    CrateMove,  // a crate with a sideways arrow: moves
    CrateLoss,  // a crate with a minus: losses
};

struct Picture {
    unsigned id;
    Glyph glyph;
    QRgb accent;
};

// The entries whose id no other table owns (609, 616, 626, 629 and 130 come from theirs).
constexpr Picture kPictures[] = {
    {605, Glyph::Pen, 0xFF2E8B57},       {608, Glyph::List, 0xFF3060A0},      {623, Glyph::Grid, 0xFF8A4FB0},
    {630, Glyph::Grid, 0xFF2F6FB5},      {632, Glyph::Coin, 0xFFD9A520},      {633, Glyph::Book, 0xFF7A3E1D},
    {634, Glyph::Lens, 0xFF3A6EA5},      {635, Glyph::Pen, 0xFF1F6FB2},       {636, Glyph::Stamp, 0xFFC8352E},
    {637, Glyph::Total, 0xFFC8352E},     {642, Glyph::Total, 0xFF2E8B57},     {647, Glyph::CrateMove, 0xFF8A4FB0},
    {653, Glyph::CrateIn, 0xFF2E8B57},   {654, Glyph::CrateOut, 0xFFC8352E},  {655, Glyph::CrateOut, 0xFFD98A20},
    {656, Glyph::CrateMove, 0xFF2F6FB5}, {657, Glyph::CrateLoss, 0xFFC8352E}, {658, Glyph::Book, 0xFFB07A2A},
    {659, Glyph::Coin, 0xFFB07A2A},      {674, Glyph::Card, 0xFF5A6B7C},
};

void Sheet(QPainter& p) {
    p.setPen(QPen(QColor(70, 70, 80), 1.5));
    p.setBrush(QColor(252, 252, 246));
    p.drawRect(QRectF(6.5, 2.5, 19, 27));
    p.setPen(QPen(QColor(170, 175, 190), 1));
    for (int y = 8; y <= 14; y += 3) p.drawLine(QPointF(9, y), QPointF(22, y));
}

void Crate(QPainter& p, const QColor& accent) {
    p.setPen(QPen(QColor(110, 75, 30), 1.5));
    p.setBrush(QColor(225, 185, 120));
    p.drawRect(QRectF(3.5, 14.5, 17, 14));
    p.drawLine(QPointF(3.5, 19.5), QPointF(20.5, 19.5));
    p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

void Arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const QPointF d = (to - from) / 4;
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - d + n);
    p.drawLine(to, to - d - n);
}

QImage Draw(const Picture& picture) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = QColor::fromRgba(picture.accent);
    switch (picture.glyph) {
    case Glyph::Pen:
        Sheet(p);
        p.setPen(QPen(accent, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 26), QPointF(28, 12));
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.drawLine(QPointF(12, 28), QPointF(14, 26));
        break;
    case Glyph::Stamp:
        Sheet(p);
        p.setPen(QPen(accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(19, 22), 6, 6);
        p.drawLine(QPointF(16, 22), QPointF(22, 22));
        break;
    case Glyph::Total:
        Sheet(p);
        p.setPen(QPen(QColor(170, 175, 190), 1));
        p.drawLine(QPointF(9, 17), QPointF(22, 17));
        p.setPen(QPen(accent, 2));
        p.drawLine(QPointF(9, 22), QPointF(22, 22));
        p.drawLine(QPointF(9, 25.5), QPointF(22, 25.5));
        break;
    case Glyph::Book:
        p.setPen(QPen(QColor(50, 40, 30), 1.5));
        p.setBrush(accent);
        p.drawRect(QRectF(6.5, 3.5, 19, 25));
        p.setBrush(QColor(250, 245, 225));
        p.drawRect(QRectF(10.5, 8.5, 12, 6));
        p.setPen(QPen(QColor(250, 245, 225), 2));
        p.drawLine(QPointF(9, 4), QPointF(9, 28));
        break;
    case Glyph::Lens:
        Sheet(p);
        p.setPen(QPen(accent, 2.5));
        p.setBrush(QColor(220, 235, 250, 200));
        p.drawEllipse(QPointF(15, 19), 6, 6);
        p.setPen(QPen(QColor(60, 60, 60), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 24), QPointF(27, 30));
        break;
    case Glyph::Grid:
        p.setPen(QPen(QColor(70, 70, 80), 1.5));
        p.setBrush(QColor(252, 252, 246));
        p.drawRect(QRectF(2.5, 5.5, 27, 22));
        p.fillRect(QRectF(3, 6, 26, 5), accent);
        p.setPen(QPen(QColor(150, 155, 170), 1));
        for (int y = 16; y <= 22; y += 5) p.drawLine(QPointF(3, y), QPointF(29, y));
        for (int x = 11; x <= 20; x += 9) p.drawLine(QPointF(x, 11), QPointF(x, 27));
        break;
    case Glyph::Coin:
        Sheet(p);
        p.setPen(QPen(accent.darker(140), 1.5));
        p.setBrush(accent);
        p.drawEllipse(QPointF(21, 22), 7.5, 7.5);
        p.setPen(QPen(QColor(255, 250, 220), 2));
        p.drawLine(QPointF(18, 19), QPointF(21, 22));
        p.drawLine(QPointF(24, 19), QPointF(21, 22));
        p.drawLine(QPointF(21, 22), QPointF(21, 27));
        break;
    case Glyph::List:
        Sheet(p);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        for (int y = 18; y <= 26; y += 4) p.drawEllipse(QPointF(10.5, y), 1.6, 1.6);
        p.setPen(QPen(QColor(80, 80, 90), 1.2));
        for (int y = 18; y <= 26; y += 4) p.drawLine(QPointF(13, y), QPointF(22, y));
        break;
    case Glyph::Card:
        p.setPen(QPen(QColor(70, 70, 80), 1.5));
        p.setBrush(QColor(250, 250, 240));
        p.drawRoundedRect(QRectF(2.5, 7.5, 27, 18), 2, 2);
        p.setBrush(accent);
        p.drawRect(QRectF(5.5, 11.5, 8, 10));
        p.setPen(QPen(QColor(150, 155, 170), 1));
        for (int y = 13; y <= 21; y += 4) p.drawLine(QPointF(16, y), QPointF(27, y));
        break;
    case Glyph::CrateIn:
        Crate(p, accent);
        Arrow(p, QPointF(27, 2), QPointF(15, 14));
        break;
    case Glyph::CrateOut:
        Crate(p, accent);
        Arrow(p, QPointF(15, 12), QPointF(27, 2));
        break;
    case Glyph::CrateMove:
        Crate(p, accent);
        Arrow(p, QPointF(6, 7), QPointF(28, 7));
        break;
    case Glyph::CrateLoss:
        Crate(p, accent);
        p.drawLine(QPointF(19, 7), QPointF(29, 7));
        break;
    }
    return img;
}

template <std::size_t N>
QImage Make() {
    return Draw(kPictures[N]);
}

template <std::size_t... N>
void RegisterAll(ModuleResources& r, std::index_sequence<N...>) {
    (r.Icon(kPictures[N].id, &Make<N>), ...);
}

}  // namespace

void InstallTemplateIcons() {
    // The tables that own the shared ids: a payroll list's item, the sheet's
    // column, the business months, the report exchange and the operation log;
    // the folders of the report tree.
    InstallAdminResources();
    InstallPayrollDialogResources();
    InstallDocPropertiesResources();
    InstallYearDialogResources();
    InstallReportResources();
    InstallLogViewResources();
    ModuleResources r("template box");
    RegisterAll(r, std::make_index_sequence<std::size(kPictures)>());
}

}  // namespace vxres
