// The page-setup dialog of the grid documents and the icon of its region list.
#include "res/GridPageSetupResources.h"

#include <iterator>

#include <QImage>
#include <QPainter>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

// Shared by the seven number edits of the dialog. ES_AUTOHSCROLL lets the text scroll, so typing
// does not stop at the edge of a box as narrow as 35 units. Each edit has its spin flush against
// its right edge, so moving or widening one means moving the other: the width edit starts at 46
// and is 90 wide, which puts its spin at 136.
constexpr DWORD kGridPageSetupEdit = WS_TABSTOP | ES_AUTOHSCROLL;

// Laid out in dialog units: the region list above, the page and margin groups
// below it, the orientation and line colours under them, the buttons last.
const DlgItemTemplate kGridPageSetupItems[] = {
    {IDC_GPS_REGIONS, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 7, 316, 78}},
    {-1, DlgKind::Group, "页面(毫米)", 0, 0, 0, 1, 1, {7, 90, 150, 70}},
    {-1, DlgKind::Static, "宽(&W)", 0, 0, 0, 1, 1, {14, 105, 30, 10}},
    {IDC_GPS_WIDTH, DlgKind::Edit, "", kGridPageSetupEdit, 0, 0, 1, 1, {46, 103, 90, 13}},
    {IDC_GPS_WIDTH_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {136, 103, 11, 13}},
    {-1, DlgKind::Static, "长(&L)", 0, 0, 0, 1, 1, {14, 123, 30, 10}},
    {IDC_GPS_LENGTH, DlgKind::Edit, "", kGridPageSetupEdit, 0, 0, 1, 1, {46, 121, 90, 13}},
    {IDC_GPS_LENGTH_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {136, 121, 11, 13}},
    {-1, DlgKind::Static, "行距(&R)", 0, 0, 0, 1, 1, {14, 141, 30, 10}},
    {IDC_GPS_ROW, DlgKind::Edit, "", kGridPageSetupEdit, 0, 0, 1, 1, {46, 139, 90, 13}},
    {IDC_GPS_ROW_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {136, 139, 11, 13}},
    {-1, DlgKind::Group, "页边距(毫米)", 0, 0, 0, 1, 1, {165, 90, 158, 70}},
    {-1, DlgKind::Static, "上(&I)", 0, 0, 0, 1, 1, {172, 105, 22, 10}},
    {IDC_GPS_TOP, DlgKind::Edit, "", kGridPageSetupEdit, 0, 0, 1, 1, {195, 103, 40, 13}},
    {IDC_GPS_TOP_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {235, 103, 11, 13}},
    {-1, DlgKind::Static, "下(&M)", 0, 0, 0, 1, 1, {250, 105, 22, 10}},
    {IDC_GPS_BOTTOM, DlgKind::Edit, "", kGridPageSetupEdit, 0, 0, 1, 1, {273, 103, 35, 13}},
    {IDC_GPS_BOTTOM_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {308, 103, 11, 13}},
    {-1, DlgKind::Static, "左(&J)", 0, 0, 0, 1, 1, {172, 123, 22, 10}},
    {IDC_GPS_LEFT, DlgKind::Edit, "", kGridPageSetupEdit, 0, 0, 1, 1, {195, 121, 40, 13}},
    {IDC_GPS_LEFT_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {235, 121, 11, 13}},
    {-1, DlgKind::Static, "右(&K)", 0, 0, 0, 1, 1, {250, 123, 22, 10}},
    {IDC_GPS_RIGHT, DlgKind::Edit, "", kGridPageSetupEdit, 0, 0, 1, 1, {273, 121, 35, 13}},
    {IDC_GPS_RIGHT_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {308, 121, 11, 13}},
    {-1, DlgKind::Static, "打印方向", 0, 0, 0, 1, 1, {9, 169, 36, 10}},
    {IDC_GPS_PORTRAIT, DlgKind::Radio, "纵向(正常)", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {46, 168, 56, 12}},
    {IDC_GPS_LANDSCAPE, DlgKind::Radio, "横向", 0, 0, 0, 1, 1, {104, 168, 40, 12}},
    {IDC_GPS_LINE_COLOR, DlgKind::Button, "表线...", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {165, 166, 44, 14}},
    {IDC_GPS_LINE_SWATCH, DlgKind::Picture, "", SS_SUNKEN, 0, 0, 1, 1, {211, 166, 30, 14}},
    {IDC_GPS_FRAME_COLOR, DlgKind::Button, "框线...", WS_TABSTOP, 0, 0, 1, 1, {247, 166, 44, 14}},
    {IDC_GPS_FRAME_SWATCH, DlgKind::Picture, "", SS_SUNKEN, 0, 0, 1, 1, {293, 166, 30, 14}},
    {IDC_GPS_PAPERS, DlgKind::Button, "可用纸", WS_TABSTOP, 0, 0, 1, 1, {7, 190, 50, 15}},
    {IDC_GPS_DEFAULTS, DlgKind::Button, "取默认值(&G)", WS_TABSTOP, 0, 0, 1, 1, {62, 190, 64, 15}},
    {IDOK, DlgKind::DefButton, "确认(&S)", WS_TABSTOP, 0, 0, 1, 1, {210, 190, 55, 15}},
    {IDCANCEL, DlgKind::Button, "取消(&X)", WS_TABSTOP, 0, 0, 1, 1, {268, 190, 55, 15}},
};
// The size follows from the items and leaves 7 units free at the right and bottom: the region list
// ends at 7 + 316 = 323 of 330, the last buttons at 190 + 15 = 205 of 212. The item count comes
// from the array, so a control added there needs no change here.
const DlgTemplate kGridPageSetup = {IDD_GRID_PAGE_SETUP, "Vexlor软件－页面设置", WS_POPUP | WS_CAPTION | WS_SYSMENU, 330,
                                212, kGridPageSetupItems, std::size(kGridPageSetupItems)};

// A cup holding pens, on every row of the region list.
QImage PrintRegionIcon() {
    QImage img(32, 32, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before painting. Full transparency
    // lets the row's background show around the cup.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The pens, leaning out of the cup.
    p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    // Each pen starts at y = 16, two pixels below the cup's upper edge at 14, so the cup painted
    // later hides the lower ends. Drawn after the cup, the pens would lie in front of it.
    p.drawLine(QPointF(12, 16), QPointF(7, 3));
    p.setPen(QPen(QColor(40, 90, 200), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(16, 2));
    p.setPen(QPen(QColor(40, 150, 60), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 16), QPointF(26, 4));
    // The cup.
    p.setPen(QPen(QColor(90, 70, 40), 1.5));
    // The opaque fill is what covers the pens' lower ends.
    p.setBrush(QColor(230, 200, 140));
    p.drawRoundedRect(QRectF(7, 14, 18, 16), 3, 3);
    p.setPen(QPen(QColor(120, 95, 55), 1));
    // A band line below the rim, kept 2 pixels inside the cup's sides, which are at x = 7 and 25.
    p.drawLine(QPointF(9, 19), QPointF(23, 19));
    return img;
}

}  // namespace

void InstallGridPageSetupResources() {
    static bool done = false;
    if (done) return;
    // Set before registering, so every later call returns above and the dialog and icon are
    // registered a single time.
    done = true;
    ModuleResources r("docframe");
    // Passed by address, which stays valid after this function returns because the template is a
    // namespace-scope constant.
    r.Dialog(&kGridPageSetup);
    // Hands over the drawing function, not a finished image, so this call itself paints nothing.
    r.Icon(IDI_PRINT_REGION, &PrintRegionIcon);
}

}  // namespace vxres
