// The operation-log viewer's query dialog and the operation log's icon.
#include "res/LogViewResources.h"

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

// Describes the log query dialog and paints the operation log's icon, and registers both under
// "docframe". The dialog is a constant table placed by rectangles; the icon is a function that
// paints a new image on each call. InstallLogViewResources connects the two to the resources and
// does its work on the first call only. The combos share this style, whose CBS_DROPDOWNLIST limits
// the user to the entries listed.
constexpr DWORD kLogCombo = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

// Laid out in dialog units: the date and the machine on the first line, the
// operator, the software module and its operation on the second, the task
// list under them and the buttons at the right.
const DlgItemTemplate kLogQueryItems[] = {
    {IDC_LOG_YEAR, DlgKind::Combo, "", kLogCombo, 0, 0, 1, 1, {7, 7, 40, 120}},
    {-1, DlgKind::Static, "年", 0, 0, 0, 1, 1, {49, 9, 10, 10}},
    {IDC_LOG_MONTH, DlgKind::Combo, "", kLogCombo, 0, 0, 1, 1, {61, 7, 30, 120}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {93, 9, 10, 10}},
    {IDC_LOG_DAY, DlgKind::Combo, "", kLogCombo, 0, 0, 1, 1, {105, 7, 30, 120}},
    {-1, DlgKind::Static, "日", 0, 0, 0, 1, 1, {137, 9, 10, 10}},
    {-1, DlgKind::Static, "机器名:", 0, 0, 0, 1, 1, {160, 9, 32, 10}},
    {IDC_LOG_MACHINE, DlgKind::Combo, "", kLogCombo, 0, 0, 1, 1, {194, 7, 110, 120}},
    {-1, DlgKind::Static, "操 作 员：", 0, 0, 0, 1, 1, {7, 28, 40, 10}},
    {IDC_LOG_OPERATOR, DlgKind::Combo, "", kLogCombo, 0, 0, 1, 1, {47, 26, 88, 120}},
    {-1, DlgKind::Static, "软件模块：", 0, 0, 0, 1, 1, {145, 28, 40, 10}},
    {IDC_LOG_MODULE, DlgKind::Combo, "", kLogCombo, 0, 0, 1, 1, {185, 26, 70, 120}},
    {-1, DlgKind::Static, "操作模块：", 0, 0, 0, 1, 1, {262, 28, 40, 10}},
    {IDC_LOG_OPERATION, DlgKind::Combo, "", kLogCombo, 0, 0, 1, 1, {302, 26, 90, 120}},
    {IDC_LOG_TASKS, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 46, 330, 170}},
    {IDOK, DlgKind::DefButton, "打开(&S)", WS_TABSTOP, 0, 0, 1, 1, {342, 46, 50, 15}},
    {IDCANCEL, DlgKind::Button, "关闭(&X)", WS_TABSTOP, 0, 0, 1, 1, {342, 66, 50, 15}},
};
// The rectangles leave a margin of 7 units: the operation combo ends at 302 + 90 = 392 of 399, the
// task list at 46 + 170 = 216 of 223. A combo's height of 120 includes its dropped list, so it may
// reach past the line below.
const DlgTemplate kLogQuery = {IDD_LOG_QUERY, "操作日志", WS_POPUP | WS_CAPTION | WS_SYSMENU, 399, 223,
                               kLogQueryItems, std::size(kLogQueryItems)};

// A ruled notebook with a pencil across it.
QImage OperationLogIcon() {
    QImage img(32, 32, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before painting.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 70, 90), 1.5));
    p.setBrush(QColor(250, 248, 235));
    p.drawRect(QRectF(5, 3, 20, 26));
    p.setPen(QPen(QColor(120, 150, 200), 1));
    // Five rules, at y = 9, 13, 17, 21 and 25, inside the page that spans 3 to 29.
    for (int y = 9; y <= 25; y += 4) p.drawLine(QPointF(8, y), QPointF(22, y));
    p.setPen(QPen(QColor(200, 60, 50), 1.5));
    p.drawLine(QPointF(9, 4), QPointF(9, 28));
    // The flat cap ends the pencil exactly at its end points; the default square cap would add
    // 1.75 pixels and run into the tip drawn below.
    p.setPen(QPen(QColor(210, 160, 30), 3.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(14, 26), QPointF(28, 10));
    p.setPen(QPen(QColor(60, 50, 40), 1.5));
    p.drawLine(QPointF(13, 27.5), QPointF(14.5, 25.5));
    return img;
}

}  // namespace

void InstallLogViewResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("docframe");
    r.Dialog(&kLogQuery);
    // The icon is handed over as a function, not as a finished picture.
    r.Icon(IDI_OPERATION_LOG, &OperationLogIcon);
}

}  // namespace vxres
