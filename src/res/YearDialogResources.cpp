// Dialog templates and pictures of the year file's administration dialogs.
#include "res/YearDialogResources.h"

#include <QImage>
#include <QPainter>

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"
#include "res/SetupDialogResources.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

// With no sizing frame, these dialogs keep the size given in their templates.
constexpr DWORD kYearPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The arrow text and the progress bar share one place between the two years (x 56 to 208), so only
// one of them can be readable at a time. The code that runs the dialog has to switch their
// visibility. Labels with id -1 are not meant to be addressed; the texts filled in at run time
// have ids of their own.
const DlgItemTemplate kYearEndItems[] = {
    {-1, DlgKind::Static, "账   套:", 0, 0, 0, 1, 1, {7, 9, 36, 10}},
    {IDC_CARRY_ENTITY, DlgKind::Static, "", 0, 0, 0, 1, 1, {44, 9, 219, 10}},
    {IDC_CARRY_SOURCE_YEAR, DlgKind::Static, "", SS_CENTER, 0, 0, 1, 1, {7, 27, 44, 10}},
    {IDC_CARRY_ARROW, DlgKind::Static, "==========>>", SS_CENTER, 0, 0, 1, 1, {56, 27, 152, 10}},
    {IDC_CARRY_PROGRESS, DlgKind::Progress, "", 0, 0, 0, 1, 1, {56, 26, 152, 12}},
    {IDC_CARRY_YEAR, DlgKind::Static, "", SS_CENTER, 0, 0, 1, 1, {213, 27, 50, 10}},
    {IDC_CARRY_GROUPS, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 1,
     {7, 44, 256, 110}},
    {IDC_CARRY_STATUS, DlgKind::Static, "", 0, 0, 0, 1, 1, {7, 159, 256, 10}},
    {IDOK, DlgKind::DefButton, "&S.结转", WS_TABSTOP, 0, 0, 1, 1, {156, 176, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {213, 176, 50, 14}},
};
// The item count comes from std::size, so a control added to the table is registered without a
// second change. The width of 270 leaves 7 units beside the list, which ends at 7 + 256 = 263.
const DlgTemplate kYearEnd = {IDD_YEAR_END, "年末转账", kYearPopup, 270, 197, kYearEndItems, std::size(kYearEndItems)};

// The icon text "609" is the number of IDI_BUSINESS_MONTHS and must change together with it. The
// confirm button is neither IDOK nor a default button, so its click has to be handled under
// IDC_MONTH_CONFIRM.
const DlgItemTemplate kBusinessMonthItems[] = {
    {-1, DlgKind::Icon, "609", 0, 0, 0, 1, 1, {7, 7, 20, 20}},
    {IDC_MONTH_LIST, DlgKind::ListCtrl, "",
     WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 1, 1, {32, 7, 161, 140}},
    {IDC_MONTH_LABEL, DlgKind::Static, "", 0, 0, 0, 1, 1, {32, 154, 60, 10}},
    {IDC_MONTH_DATE, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {94, 152, 48, 13}},
    {IDC_MONTH_CONFIRM, DlgKind::Button, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {146, 151, 47, 14}},
};
const DlgTemplate kBusinessMonth = {IDD_BUSINESS_MONTH, "设置业务月...", kYearPopup, 200, 172, kBusinessMonthItems,
                                    std::size(kBusinessMonthItems)};

// WS_GROUP on the first button of each radio pair starts a new group, so switching the log does
// not clear the backup choice. Keep each pair adjacent and in this order. The combo's height of 60
// includes its dropped list, which is why it reaches y 193, past the frame's end at 180.
const DlgItemTemplate kYearInfoItems[] = {
    {-1, DlgKind::Static, "年    度:", 0, 0, 0, 1, 1, {7, 9, 40, 10}},
    {IDC_INFO_YEAR, DlgKind::Static, "", 0, 0, 0, 1, 1, {48, 9, 60, 10}},
    {-1, DlgKind::Static, "文 件 名:", 0, 0, 0, 1, 1, {7, 23, 40, 10}},
    {IDC_INFO_FILE, DlgKind::Static, "", 0, 0, 0, 1, 1, {48, 23, 205, 10}},
    {-1, DlgKind::Static, "单位名称:", 0, 0, 0, 1, 1, {7, 39, 40, 10}},
    {IDC_INFO_ENTITY, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {48, 37, 205, 13}},
    {-1, DlgKind::Static, "业务主管:", 0, 0, 0, 1, 1, {7, 57, 40, 10}},
    {IDC_INFO_SUPERVISOR, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {48, 55, 72, 13}},
    {-1, DlgKind::Static, "法人代表:", 0, 0, 0, 1, 1, {132, 57, 40, 10}},
    {IDC_INFO_LEGAL, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {173, 55, 80, 13}},
    {-1, DlgKind::Static, "标 识 码:", 0, 0, 0, 1, 1, {7, 75, 40, 10}},
    {IDC_INFO_CODE, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {48, 73, 72, 13}},
    {-1, DlgKind::Group, "日志开关", 0, 0, 0, 1, 1, {7, 92, 246, 26}},
    {IDC_INFO_LOG_ON, DlgKind::Radio, "开", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {20, 103, 40, 10}},
    {IDC_INFO_LOG_OFF, DlgKind::Radio, "关", 0, 0, 0, 1, 1, {70, 103, 40, 10}},
    {-1, DlgKind::Group, "数据备份", 0, 0, 0, 1, 1, {7, 122, 246, 58}},
    {IDC_INFO_BACKUP_AUTO, DlgKind::Radio, "自动", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {20, 135, 40, 10}},
    {IDC_INFO_BACKUP_MANUAL, DlgKind::Radio, "手动", 0, 0, 0, 1, 1, {70, 135, 40, 10}},
    {IDC_INFO_BACKUP_PERIOD, DlgKind::Combo, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 1, 1,
     {130, 133, 80, 60}},
    {-1, DlgKind::Static, "位置：", 0, 0, 0, 1, 1, {20, 157, 27, 10}},
    {IDC_INFO_BACKUP_FOLDER, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {48, 155, 180, 13}},
    {IDC_INFO_BACKUP_BROWSE, DlgKind::Button, "…", WS_TABSTOP, 0, 0, 1, 1, {230, 155, 16, 13}},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {146, 188, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {203, 188, 50, 14}},
};
const DlgTemplate kYearInfo = {IDD_YEAR_INFO, "年度文件信息", kYearPopup, 260, 209, kYearInfoItems,
                               std::size(kYearInfoItems)};

QImage NewIcon() {
    QImage img(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is painted on
    // it.
    img.fill(Qt::transparent);
    return img;
}

// A desk calendar: a red band with two rings over the ruled days.
QImage BusinessMonthsIcon() {
    QImage img = NewIcon();
    QPainter p(&img);
    p.setPen(QColor(60, 60, 70));
    p.setBrush(Qt::white);
    p.drawRect(4, 6, 24, 22);
    // The band is painted after the sheet and the rings after the band, because each covers part
    // of what lies below it.
    p.setBrush(QColor(200, 50, 40));
    p.drawRect(4, 6, 24, 6);
    p.setBrush(QColor(90, 90, 100));
    p.drawRect(9, 3, 2, 6);
    p.drawRect(21, 3, 2, 6);
    p.setPen(QColor(150, 150, 160));
    // Rules fall at y 16, 20 and 24; the loop stops before the sheet's lower edge at 28.
    for (int y = 16; y < 28; y += 4) p.drawLine(7, y, 25, y);
    // Columns fall at x 10, 15, 20 and 25, starting at y 14 to stay clear of the band, which ends
    // at 12.
    for (int x = 10; x < 26; x += 5) p.drawLine(x, 14, x, 26);
    return img;
}

// A table of a group: an empty sheet, or one whose rows are filled in.
QImage GroupIcon(bool filled) {
    QImage img = NewIcon();
    QPainter p(&img);
    p.setPen(QColor(40, 70, 130));
    p.setBrush(Qt::white);
    p.drawRect(6, 3, 20, 26);
    p.setPen(QColor(170, 180, 200));
    // Five rules, at y 9, 13, 17, 21 and 25.
    for (int y = 9; y < 27; y += 4) p.drawLine(8, y, 24, y);
    if (filled) {
        p.setPen(QPen(QColor(20, 120, 40), 2));
        // Four strokes, at y 11, 15, 19 and 23, each midway between two rules. They stop at x 20,
        // short of the rules' end at 24, so the rules still show.
        for (int y = 11; y < 27; y += 4) p.drawLine(9, y, 20, y);
    }
    return img;
}
// Icons are registered as functions without arguments, so each state of the group picture needs
// its own wrapper.
QImage EmptyGroupIcon() { return GroupIcon(false); }
QImage FilledGroupIcon() { return GroupIcon(true); }

}  // namespace

void InstallYearDialogResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("year dialogs");
    // Templates are passed by address. They are constants at namespace scope, so the pointers stay
    // valid while the program runs; a template local to this function would not.
    r.Dialog(&kYearEnd);
    r.Dialog(&kBusinessMonth);
    r.Dialog(&kYearInfo);
    r.Icon(IDI_BUSINESS_MONTHS, &BusinessMonthsIcon);
    r.Icon(IDI_GROUP_EMPTY, &EmptyGroupIcon);
    r.Icon(IDI_GROUP_FILLED, &FilledGroupIcon);
}

}  // namespace vxres
