// Dialog templates and pictures of the data-relation check and the special print settings.
#include "res/CheckPrintResources.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace checkprint {

// The four dialogs below share this style: a separate window with a title bar and a system menu,
// not a child page.
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// LVS_SHOWSELALWAYS keeps the chosen row marked while the focus is on a button or a combo box.
constexpr DWORD kReportList = WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;

// By the Win32 rule a combo box's height includes its dropped list, so the month's 120 units may
// run past the dialog's bottom edge (184 + 120 = 304 against a height of 205).
const DlgItemTemplate kCheckItems[] = {
    {IDC_CHECK_LIST, DlgKind::ListCtrl, "", kReportList, 0, 0, 1, 1, {7, 7, 380, 170}},
    {IDC_CHECK_VARIABLES, DlgKind::Button, "&V.变量表", WS_TABSTOP, 0, 0, 1, 1, {7, 184, 54, 14}},
    {-1, DlgKind::Static, "月份：", 0, 0, 0, 1, 1, {150, 187, 28, 10}},
    {IDC_CHECK_MONTH, DlgKind::Combo, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 1, 1,
     {178, 184, 60, 120}},
    {IDOK, DlgKind::DefButton, "&S.检测", WS_TABSTOP, 0, 0, 1, 1, {279, 184, 52, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {335, 184, 52, 14}},
};
// The size follows from the items: the list ends at 7 + 380 = 387 and the buttons at 184 + 14 =
// 198, which leaves a margin of 7 on both sides. Moving an item means adjusting these numbers by
// hand.
const DlgTemplate kCheck = {IDD_DATA_CHECK, "数据关系检测...", kPopup, 394, 205, kCheckItems, std::size(kCheckItems)};

// Control ids need to be unique only within one dialog: IDC_TOPIC_TEXT here and IDC_CHECK_MONTH in
// the check dialog are both 1072.
const DlgItemTemplate kTopicItems[] = {
    {-1, DlgKind::Static, "&H.序号：", 0, 0, 0, 1, 1, {7, 9, 40, 10}},
    {IDC_TOPIC_NUMBER, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {48, 7, 50, 13}},
    {-1, DlgKind::Static, "&H.主题：", 0, 0, 0, 1, 1, {7, 28, 40, 10}},
    {IDC_TOPIC_TEXT, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {48, 26, 250, 13}},
    {-1, DlgKind::Static, "&H.公式：", 0, 0, 0, 1, 1, {7, 47, 40, 10}},
    {IDC_TOPIC_FORMULA, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {48, 45, 250, 13}},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {192, 66, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {248, 66, 50, 14}},
};
const DlgTemplate kTopic = {IDD_DATA_CHECK_TOPIC, "数据关系检测主题", kPopup, 305, 87, kTopicItems,
                            std::size(kTopicItems)};

// CBS_DROPDOWN lets the user type a paper size as well as pick one, while the print item uses
// CBS_DROPDOWNLIST and can only be picked.
const DlgItemTemplate kSpecialItems[] = {
    {-1, DlgKind::Static, "&L.打印项目：", 0, 0, 0, 1, 1, {7, 9, 52, 10}},
    {IDC_SP_ITEM, DlgKind::Combo, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 1, 1, {60, 7, 150, 120}},
    {IDC_SP_LIST, DlgKind::ListCtrl, "", kReportList, 0, 0, 1, 1, {7, 25, 420, 160}},
    {-1, DlgKind::Static, "&P.纸张尺寸：", 0, 0, 0, 1, 1, {7, 193, 52, 10}},
    {IDC_SP_PAPER, DlgKind::Combo, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 0, 0, 1, 1,
     {60, 191, 150, 120}},
    {IDC_SP_PAPER_EDIT, DlgKind::Button, "纸张", WS_TABSTOP, 0, 0, 1, 1, {216, 190, 50, 14}},
    {IDC_SP_PAPER_CANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {270, 190, 50, 14}},
};
const DlgTemplate kSpecial = {IDD_SPECIAL_PRINT, "特殊打印设置", kPopup, 434, 212, kSpecialItems,
                              std::size(kSpecialItems)};

// Win32 dialogs take the tab order from the order of the items, not from their ids: the two
// coordinates (1009 and 1010) come before the height (1007) here. A new field belongs at its place
// in the reading order.
const DlgItemTemplate kFieldItems[] = {
    {-1, DlgKind::Static, "序  号：", 0, 0, 0, 1, 1, {7, 9, 40, 10}},
    {IDC_SPF_NUMBER, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {48, 7, 40, 13}},
    {-1, DlgKind::Static, "字域名：", 0, 0, 0, 1, 1, {96, 9, 36, 10}},
    {IDC_SPF_NAME, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {132, 7, 130, 13}},
    {-1, DlgKind::Static, "打印位置坐标：水平", 0, 0, 0, 1, 1, {7, 28, 76, 10}},
    {IDC_SPF_X, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {84, 26, 40, 13}},
    {-1, DlgKind::Static, "垂直", 0, 0, 0, 1, 1, {130, 28, 20, 10}},
    {IDC_SPF_Y, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {152, 26, 40, 13}},
    {-1, DlgKind::Static, "字  高：", 0, 0, 0, 1, 1, {7, 47, 40, 10}},
    {IDC_SPF_HEIGHT, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {48, 45, 40, 13}},
    {-1, DlgKind::Static, "字粗：", 0, 0, 0, 1, 1, {96, 47, 28, 10}},
    {IDC_SPF_WEIGHT, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {124, 45, 40, 13}},
    {-1, DlgKind::Static, "打印宽度(字符数)：", 0, 0, 0, 1, 1, {7, 66, 76, 10}},
    {IDC_SPF_WIDTH, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {84, 64, 40, 13}},
    {-1, DlgKind::Static, "字样名：", 0, 0, 0, 1, 1, {7, 85, 40, 10}},
    {IDC_SPF_FACE, DlgKind::Combo, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 1, 1, {48, 83, 90, 80}},
    {IDC_SPF_ITALIC, DlgKind::Check, "斜体", WS_TABSTOP, 0, 0, 1, 1, {150, 84, 40, 12}},
    {IDC_SPF_UNDERLINE, DlgKind::Check, "下划线", WS_TABSTOP, 0, 0, 1, 1, {196, 84, 48, 12}},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {156, 106, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {212, 106, 50, 14}},
};
const DlgTemplate kField = {IDD_SPECIAL_PRINT_FIELD, "打印字域", kPopup, 269, 127, kFieldItems,
                            std::size(kFieldItems)};

// Gives the icon painters below a blank 32 by 32 picture. The fill is needed because a new QImage
// holds undefined pixels, and the alpha format lets the row's background show around the drawing.
QImage Canvas() {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// Shared by CrossIcon and FailedIcon. It sets its own pen but not the antialiasing, which the
// caller has to turn on first to get smooth diagonals.
void DrawCross(QPainter& p) {
    p.setPen(QPen(QColor(220, 20, 20), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
}

// Does not hold: a red cross.
QImage CrossIcon() {
    QImage img = Canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    DrawCross(p);
    return img;
}

// Holds: a red tick.
QImage TickIcon() {
    QImage img = Canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 20, 20), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The middle point is the tick's corner. With a pen 4 wide the stroke reaches 2 beyond each
    // point, so it stays inside the 32 pixels.
    p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 25), QPointF(27, 7)}));
    return img;
}

// Failed to evaluate: the red cross on a dotted ground.
QImage FailedIcon() {
    QImage img = Canvas();
    QPainter p(&img);
    p.setPen(QColor(110, 110, 110));
    // Every third pixel of every third row is set, and (y / 3) % 2 shifts alternate rows by one:
    // row 1 starts at x = 1, row 4 at x = 2, row 7 at x = 1 again.
    for (int y = 1; y < 32; y += 3)
        for (int x = 1 + (y / 3) % 2; x < 32; x += 3) p.drawPoint(x, y);
    // Turned on only after the dots, so that they stay crisp single pixels, and before the cross,
    // which is painted over them.
    p.setRenderHint(QPainter::Antialiasing);
    DrawCross(p);
    return img;
}

// Not evaluated yet: an eye.
QImage EyeIcon() {
    QImage img = Canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(Qt::white);
    QPainterPath eye;
    eye.moveTo(3, 16);
    // A quadratic curve passes halfway to its control point: with the control at y = 2 the upper
    // lid peaks at y = 9, and the lower one mirrors it at y = 23. The iris of radius 5 fits
    // between them.
    eye.quadTo(16, 2, 29, 16);
    eye.quadTo(16, 30, 3, 16);
    p.drawPath(eye);
    p.setBrush(QColor(60, 110, 190));
    p.drawEllipse(QPointF(16, 16), 5, 5);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(16, 16), 2, 2);
    return img;
}

// A print field: a sheet with a hand pointing at it.
QImage PrintFieldIcon() {
    QImage img = Canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 80));
    p.setBrush(Qt::white);
    // The half coordinates centre the one-pixel outline on whole pixels, which keeps the sheet's
    // edges sharp under antialiasing.
    p.drawRect(QRectF(10.5, 2.5, 18, 24));
    for (int y = 8; y < 24; y += 4) p.drawLine(14, y, 25, y);
    p.setPen(QPen(QColor(120, 70, 30), 1.5));
    p.setBrush(QColor(245, 205, 160));
    p.drawRoundedRect(QRectF(2, 18, 9, 10), 3, 3);
    // The finger starts at x = 9, inside the palm that ends at 11, so the two shapes join, and it
    // reaches x = 19, over the sheet.
    p.drawRoundedRect(QRectF(9, 19, 10, 3.5), 1.5, 1.5);
    return img;
}

}  // namespace checkprint

void InstallCheckPrintResources() {
    using namespace checkprint;
    static bool done = false;
    if (done) return;
    // Set before the registrations, so later calls return at once and nothing is registered twice.
    done = true;
    ModuleResources r("check and special print");
    // The templates are passed by address. They are constants at namespace scope and so last as
    // long as the program.
    r.Dialog(&kCheck);
    r.Dialog(&kTopic);
    r.Dialog(&kSpecial);
    r.Dialog(&kField);
    // Icons are passed as painter functions, not as finished images; each id must be paired with
    // the picture of its own verdict.
    r.Icon(IDI_CHECK_NOT_HOLDING, &CrossIcon);
    r.Icon(IDI_CHECK_HOLDING, &TickIcon);
    r.Icon(IDI_CHECK_FAILED, &FailedIcon);
    r.Icon(IDI_CHECK_NOT_DONE, &EyeIcon);
    r.Icon(IDI_PRINT_FIELD, &PrintFieldIcon);
}

}  // namespace vxres
