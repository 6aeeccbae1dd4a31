// Resources of payroll: its settings menu, the tool bar and accelerators of
// its document frames, and its set-up dialogs.
#include "res/PayrollResources.h"

#include <iterator>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "platform/win/Resources.h"
#include "res/DocumentToolBar.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ModuleTables.h"
#include "res/ResourceIds.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

// The popup row carries 0 as its command, because opening a popup sends none. The rows after it
// carry the commands that the payroll code handles, so a new entry needs both a row here and a
// handler for its id.
const vx::win::MenuItemTemplate kPayrollSettingsItems[] = {
    {0, MF_POPUP, 0, "设置(&S)"},
    {1, 0, ID_PAYROLL_FORMATS, "格式和项目 ..."},
    {1, 0, ID_PAYROLL_EMPLOYEES, "部门和员工 ..."},
    {1, 0, ID_PAYROLL_CODE_LENGTH, "员工代码长度..."},
    {1, 0, ID_PAYROLL_COPY_MONTH, "复制往月工资信息"},
};
// The count comes from std::size, so adding a row above needs no second edit. IDR_PAYROLL also
// names the accelerators, the tool bar and its bitmap; that is no clash, because ids are claimed
// separately for each kind.
const vx::win::MenuTemplate kPayrollSettings = {IDR_PAYROLL, kPayrollSettingsItems, std::size(kPayrollSettingsItems)};

// F5 computes a pay sheet's formula items; Ctrl+PageUp and Ctrl+PageDown step
// the annual sheet's employees and the slips' pages, as their menus say; Ctrl+P
// prints, as the file menu says.
const vx::win::AccelTemplate kPayrollAccelEntries[] = {
    {0, VK_F5, ID_GZ_COMPUTE_FORMULAS},
    {vx::win::FCONTROL, VK_PRIOR, ID_MOVE_UP},
    {vx::win::FCONTROL, VK_NEXT, ID_MOVE_DOWN},
    {vx::win::FCONTROL, 'P', ID_FILE_PRINT},
};
// Takes the same id as the menu, under the kind "accelerator table".
const vx::win::AccelTableTemplate kPayrollAccel = {IDR_PAYROLL, kPayrollAccelEntries, std::size(kPayrollAccelEntries)};

// Every payroll document opens in a frame of 313, which makes its tool bar
// from this template: without it no payroll document window could be made.
const vx::win::ToolBarTemplate kPayrollToolBar = DocumentToolBar(IDR_PAYROLL);

// Shared by all the dialogs below: a captioned popup with a system menu and no resizing border, so
// the fixed item positions always fit the window.
constexpr DWORD kPayrollPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Serves not only months but also code lengths, formats and departments. CBS_DROPDOWNLIST allows
// picking from the list and no typing, so the dialogs need not check free text from these combos.
constexpr DWORD kMonthCombo = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

// Rectangles are x, y, width and height. A combo's height counts its opened list, as in Windows
// templates, which is why 100 is allowed in a dialog only 62 high.
const DlgItemTemplate kCodeLengthItems[] = {
    {-1, DlgKind::Static, "员工代码长度为：", 0, 0, 0, 1, 1, {14, 14, 64, 10}},
    {IDC_GZ_CODE_LENGTH, DlgKind::Combo, "", kMonthCombo, 0, 0, 1, 1, {80, 12, 50, 100}},
    {IDOK, DlgKind::DefButton, "&S.确定", WS_TABSTOP, 0, 0, 1, 1, {24, 40, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {82, 40, 50, 14}},
};
// The template refers to the item array instead of holding the rows itself, so both are constants
// at namespace scope that live for the whole run.
const DlgTemplate kCodeLength = {IDD_GZ_CODE_LENGTH, "设置员工代码长度", kPayrollPopup, 156, 62, kCodeLengthItems,
                                 std::size(kCodeLengthItems)};

// The labels and combos form one sentence on a single line, "from [source] month copy to [target]
// month": the source combo spans 26 to 62, the middle label starts at 66, and the target combo
// spans 102 to 138. Changing a width means moving everything to its right.
const DlgItemTemplate kCopyMonthItems[] = {
    {-1, DlgKind::Static, "复制往月的工资数据", 0, 0, 0, 1, 1, {12, 10, 120, 10}},
    {-1, DlgKind::Static, "从", 0, 0, 0, 1, 1, {12, 30, 12, 10}},
    {IDC_GZ_COPY_SOURCE, DlgKind::Combo, "", kMonthCombo, 0, 0, 1, 1, {26, 28, 36, 100}},
    {-1, DlgKind::Static, "月复制到", 0, 0, 0, 1, 1, {66, 30, 34, 10}},
    {IDC_GZ_COPY_TARGET, DlgKind::Combo, "", kMonthCombo, 0, 0, 1, 1, {102, 28, 36, 100}},
    {-1, DlgKind::Static, "月", 0, 0, 0, 1, 1, {142, 30, 12, 10}},
    {-1, DlgKind::Static, "    注意：复制时系统将自动删除\r\n\r\n目标月的月份数据，并且不可恢复！", 0, 0, 0, 1, 1,
     {12, 50, 150, 30}},
    {IDC_GZ_COPY, DlgKind::DefButton, "&C.复制", WS_TABSTOP, 0, 0, 1, 1, {40, 88, 50, 14}},
    {IDC_GZ_COPY_CLOSE, DlgKind::Button, "&X.关闭", WS_TABSTOP, 0, 0, 1, 1, {98, 88, 50, 14}},
};
// The two buttons carry ids of their own instead of IDOK and IDCANCEL, so the standard handling of
// those two ids does not cover them and the dialog has to answer both itself. The text above them
// warns that copying deletes the target month's data for good.
const DlgTemplate kCopyMonth = {IDD_GZ_COPY_MONTH, "复制工资信息", kPayrollPopup, 170, 110, kCopyMonthItems,
                                std::size(kCopyMonthItems)};

// Without LVS_SINGLESEL a list lets several rows be selected at once. LVS_SHOWSELALWAYS keeps the
// selection visible when the focus moves to another control, which matters where two lists stand
// side by side.
constexpr DWORD kList = WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
// ES_AUTOHSCROLL lets the user type past the visible width, so the field's width sets no limit on
// the length of the text.
constexpr DWORD kEditField = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;

// Each label stands directly before its list, because in Windows dialogs a label's mnemonic moves
// the focus to the next control that can take it. Alt+F reaches the format list and Alt+C the item
// list; putting a row between them would redirect the key.
const DlgItemTemplate kFormatItemItems[] = {
    {-1, DlgKind::Static, "&F.工资表格式", 0, 0, 0, 1, 1, {8, 6, 80, 10}},
    {IDC_GZ_FORMAT_LIST, DlgKind::ListCtrl, "", kList, 0, 0, 1, 1, {8, 18, 120, 200}},
    {-1, DlgKind::Static, "&C.工资项目", 0, 0, 0, 1, 1, {136, 6, 80, 10}},
    {IDC_GZ_ITEM_LIST, DlgKind::ListCtrl, "", kList, 0, 0, 1, 1, {136, 18, 340, 200}},
};
// The lists fill the dialog with a margin of 8: the right one ends at 136 + 340 = 476 of 484, and
// both end at 18 + 200 = 218 of 226.
const DlgTemplate kFormatItem = {IDD_GZ_FORMAT_ITEM, "工资表格式和工资项目", kPayrollPopup, 484, 226,
                                 kFormatItemItems, std::size(kFormatItemItems)};

// Rows follow the tab order, which differs from the numbers in the labels: department 1, month 3,
// format 4, employee 2. Month and format sit above the employee list, so Tab passes them on the
// way from departments to employees.
const DlgItemTemplate kDeptEmployeeItems[] = {
    {-1, DlgKind::Static, "&1.部门：", 0, 0, 0, 1, 1, {8, 6, 60, 10}},
    {IDC_GZ_DEPT_LIST, DlgKind::ListCtrl, "", kList, 0, 0, 1, 1, {8, 18, 150, 200}},
    {-1, DlgKind::Static, "&3.月份：", 0, 0, 0, 1, 1, {166, 6, 34, 10}},
    {IDC_GZ_MONTH_COMBO, DlgKind::Combo, "", kMonthCombo, 0, 0, 1, 1, {200, 4, 40, 150}},
    {-1, DlgKind::Static, "&4.格式：", 0, 0, 0, 1, 1, {250, 6, 34, 10}},
    {IDC_GZ_FORMAT_COMBO, DlgKind::Combo, "", kMonthCombo, 0, 0, 1, 1, {284, 4, 120, 150}},
    {-1, DlgKind::Static, "&2.员工：", 0, 0, 0, 1, 1, {166, 22, 60, 10}},
    {IDC_GZ_EMPLOYEE_LIST, DlgKind::ListCtrl, "", kList, 0, 0, 1, 1, {166, 34, 230, 184}},
};
// The employee list starts lower, to leave room for the combos, yet ends level with the department
// list: 34 + 184 and 18 + 200 both give 218.
const DlgTemplate kDeptEmployee = {IDD_GZ_DEPT_EMPLOYEE, "工资部门员工表", kPayrollPopup, 412, 226,
                                   kDeptEmployeeItems, std::size(kDeptEmployeeItems)};

// Control ids need to be unique only within one dialog. IDC_GZ_FORMAT_CODE is 1004 here, and the
// department and employee dialog uses 1004 for its format combo.
const DlgItemTemplate kFormatEditItems[] = {
    {-1, DlgKind::Static, "格式号：", 0, 0, 0, 1, 1, {10, 12, 40, 10}},
    {IDC_GZ_FORMAT_CODE, DlgKind::Edit, "", kEditField, 0, 0, 1, 1, {52, 10, 30, 12}},
    {-1, DlgKind::Static, "格式名：", 0, 0, 0, 1, 1, {10, 32, 40, 10}},
    {IDC_GZ_FORMAT_NAME, DlgKind::Edit, "", kEditField, 0, 0, 1, 1, {52, 30, 130, 12}},
    {IDOK, DlgKind::DefButton, "&S.确定", WS_TABSTOP, 0, 0, 1, 1, {40, 54, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {100, 54, 50, 14}},
};
const DlgTemplate kFormatEdit = {IDD_GZ_FORMAT_EDIT, "工资表格式", kPayrollPopup, 194, 76, kFormatEditItems,
                                 std::size(kFormatEditItems)};

// WS_GROUP on the number radio opens a group that the text radio joins, so choosing one can clear
// the other; WS_GROUP on the check box ends it. A radio added for a third type belongs between
// these two rows. The range 01 to 96 is only a printed note, and the template itself does not
// enforce it.
const DlgItemTemplate kItemEditItems[] = {
    {IDC_GZ_ITEM_FORMAT, DlgKind::Static, "", SS_CENTER, 0, 0, 1, 1, {10, 6, 200, 10}},
    {-1, DlgKind::Static, "序号：", 0, 0, 0, 1, 1, {10, 24, 30, 10}},
    {IDC_GZ_ITEM_CODE, DlgKind::Edit, "", kEditField, 0, 0, 1, 1, {42, 22, 30, 12}},
    {-1, DlgKind::Static, "注：序号为：01～96", 0, 0, 0, 1, 1, {80, 24, 100, 10}},
    {-1, DlgKind::Static, "名称：", 0, 0, 0, 1, 1, {10, 42, 30, 10}},
    {IDC_GZ_ITEM_NAME, DlgKind::Edit, "", kEditField, 0, 0, 1, 1, {42, 40, 100, 12}},
    {-1, DlgKind::Static, "公式：", 0, 0, 0, 1, 1, {10, 60, 30, 10}},
    {IDC_GZ_ITEM_FORMULA, DlgKind::Edit, "", kEditField, 0, 0, 1, 1, {42, 58, 168, 12}},
    {IDC_GZ_ITEM_NUMBER, DlgKind::Radio, "数值型", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {42, 78, 50, 12}},
    {IDC_GZ_ITEM_TEXT, DlgKind::Radio, "文字型", 0, 0, 0, 1, 1, {100, 78, 50, 12}},
    {IDC_GZ_ITEM_COPY, DlgKind::Check, "向下月复制工资数吗？", WS_TABSTOP | WS_GROUP, 0, 0, 1, 1, {42, 96, 120, 12}},
    {IDOK, DlgKind::DefButton, "&S.确定", WS_TABSTOP, 0, 0, 1, 1, {50, 118, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {110, 118, 50, 14}},
};
// IDC_GZ_ITEM_FORMAT is a Static but has an id of its own, unlike the labels marked -1, so the
// dialog's code can address it.
const DlgTemplate kItemEdit = {IDD_GZ_ITEM_EDIT, "工资表项目", kPayrollPopup, 220, 140, kItemEditItems,
                               std::size(kItemEditItems)};

// Uses the same positions and size as the format editor above, so a layout change to one is best
// made to both.
const DlgItemTemplate kDeptEditItems[] = {
    {-1, DlgKind::Static, "序  号：", 0, 0, 0, 1, 1, {10, 12, 40, 10}},
    {IDC_GZ_DEPT_CODE, DlgKind::Edit, "", kEditField, 0, 0, 1, 1, {52, 10, 30, 12}},
    {-1, DlgKind::Static, "名  称：", 0, 0, 0, 1, 1, {10, 32, 40, 10}},
    {IDC_GZ_DEPT_NAME, DlgKind::Edit, "", kEditField, 0, 0, 1, 1, {52, 30, 130, 12}},
    {IDOK, DlgKind::DefButton, "&S.确定", WS_TABSTOP, 0, 0, 1, 1, {40, 54, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {100, 54, 50, 14}},
};
const DlgTemplate kDeptEdit = {IDD_GZ_DEPT_EDIT, "部门", kPayrollPopup, 194, 76, kDeptEditItems,
                               std::size(kDeptEditItems)};

// Code, name and bank account are typed, while department and format are chosen from lists, so an
// employee cannot be given a name of either that the dialog did not offer.
const DlgItemTemplate kEmployeeEditItems[] = {
    {-1, DlgKind::Static, "&N.代    码：", 0, 0, 0, 1, 1, {10, 12, 50, 10}},
    {IDC_GZ_EMPLOYEE_CODE, DlgKind::Edit, "", kEditField, 0, 0, 1, 1, {62, 10, 60, 12}},
    {-1, DlgKind::Static, "&M.姓    名：", 0, 0, 0, 1, 1, {10, 30, 50, 10}},
    {IDC_GZ_EMPLOYEE_NAME, DlgKind::Edit, "", kEditField, 0, 0, 1, 1, {62, 28, 100, 12}},
    {-1, DlgKind::Static, "&Y.银行账号：", 0, 0, 0, 1, 1, {10, 48, 50, 10}},
    {IDC_GZ_EMPLOYEE_BANK, DlgKind::Edit, "", kEditField, 0, 0, 1, 1, {62, 46, 130, 12}},
    {-1, DlgKind::Static, "&D.单    位：", 0, 0, 0, 1, 1, {10, 66, 50, 10}},
    {IDC_GZ_EMPLOYEE_DEPT, DlgKind::Combo, "", kMonthCombo, 0, 0, 1, 1, {62, 64, 130, 150}},
    {-1, DlgKind::Static, "&F.表 格 式：", 0, 0, 0, 1, 1, {10, 84, 50, 10}},
    {IDC_GZ_EMPLOYEE_FORMAT, DlgKind::Combo, "", kMonthCombo, 0, 0, 1, 1, {62, 82, 130, 150}},
    {IDOK, DlgKind::DefButton, "&S.确定", WS_TABSTOP, 0, 0, 1, 1, {46, 106, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {106, 106, 50, 14}},
};
// IDC_GZ_EMPLOYEE_DEPT shares the number 1032 with the text radio of the item editor, so a control
// id means nothing without its dialog.
const DlgTemplate kEmployeeEdit = {IDD_GZ_EMPLOYEE_EDIT, "员工", kPayrollPopup, 204, 128, kEmployeeEditItems,
                                   std::size(kEmployeeEditItems)};

// LVS_SINGLESEL is added for the months alone: one month is picked, while the department list,
// with plain kList, accepts several rows for one summary.
const DlgItemTemplate kSumItems[] = {
    {-1, DlgKind::Static, "月份：", 0, 0, 0, 1, 1, {8, 6, 40, 10}},
    {IDC_GZ_SUM_MONTHS, DlgKind::ListCtrl, "", kList | LVS_SINGLESEL, 0, 0, 1, 1, {8, 18, 60, 180}},
    {-1, DlgKind::Static, "工资表格式：", 0, 0, 0, 1, 1, {76, 6, 50, 10}},
    {IDC_GZ_SUM_FORMAT, DlgKind::Combo, "", kMonthCombo, 0, 0, 1, 1, {128, 4, 140, 150}},
    {IDC_GZ_SUM_DEPTS, DlgKind::ListCtrl, "", kList, 0, 0, 1, 1, {76, 22, 192, 176}},
    {IDOK, DlgKind::DefButton, "&H.汇总", WS_TABSTOP, 0, 0, 1, 1, {90, 206, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {150, 206, 50, 14}},
};
// Both lists end at 198 (18 + 180 and 22 + 176), which leaves 8 units before the buttons at 206.
const DlgTemplate kSum = {IDD_GZ_SUM, "工资汇总", kPayrollPopup, 276, 228, kSumItems, std::size(kSumItems)};

// The department list accepts several rows, while format and month are single choices, so one
// opening covers many departments in one month and one format.
const DlgItemTemplate kSelectDeptMonthItems[] = {
    {-1, DlgKind::Static, "&D.部门：", 0, 0, 0, 1, 1, {8, 6, 60, 10}},
    {IDC_GZ_SELECT_DEPTS, DlgKind::ListCtrl, "", kList, 0, 0, 1, 1, {8, 18, 200, 170}},
    {-1, DlgKind::Static, "&F.格式:", 0, 0, 0, 1, 1, {216, 20, 40, 10}},
    {IDC_GZ_SELECT_FORMAT, DlgKind::Combo, "", kMonthCombo, 0, 0, 1, 1, {216, 32, 90, 150}},
    {-1, DlgKind::Static, "&M.月份:", 0, 0, 0, 1, 1, {216, 54, 40, 10}},
    {IDC_GZ_SELECT_MONTH, DlgKind::Combo, "", kMonthCombo, 0, 0, 1, 1, {216, 66, 50, 150}},
    {IDOK, DlgKind::DefButton, "&O.打开", WS_TABSTOP, 0, 0, 1, 1, {216, 150, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {216, 170, 50, 14}},
};
const DlgTemplate kSelectDeptMonth = {IDD_GZ_SELECT_DEPT_MONTH, "选择部门和月份", kPayrollPopup, 314, 196,
                                      kSelectDeptMonthItems, std::size(kSelectDeptMonthItems)};

// CBS_SORT orders the departments by their text, so a row's position need not match the order of
// adding. Code that fills the combo must find a department through the index returned on adding,
// or through item data, not by counting.
const DlgItemTemplate kOpenAnnualItems[] = {
    {-1, DlgKind::Static, "&B.部门：", 0, 0, 0, 1, 1, {8, 8, 36, 10}},
    {IDC_GZ_ANNUAL_DEPT, DlgKind::Combo, "", kMonthCombo | CBS_SORT, 0, 0, 1, 1, {46, 6, 130, 150}},
    {IDC_GZ_ANNUAL_EMPLOYEES, DlgKind::ListCtrl, "", kList, 0, 0, 1, 1, {8, 24, 168, 150}},
    {IDOK, DlgKind::DefButton, "&O.打开", WS_TABSTOP, 0, 0, 1, 1, {40, 182, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {100, 182, 50, 14}},
};
const DlgTemplate kOpenAnnual = {IDD_GZ_OPEN_ANNUAL, "打开个人年度工资表", kPayrollPopup, 184, 204, kOpenAnnualItems,
                                 std::size(kOpenAnnualItems)};

// A pay item: a small sheet with a coin.
QImage ItemIcon() {
    QImage img(16, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(250, 250, 240));
    // The half coordinates centre the one-pixel pen on whole pixels: the left edge at 2.5 covers
    // exactly column 2, and the right edge at 11.5 covers column 11, so antialiasing does not blur
    // the outline.
    p.drawRect(QRectF(2.5, 1.5, 9, 12));
    p.setPen(QColor(150, 110, 20));
    p.setBrush(QColor(240, 190, 60));
    // Drawn after the sheet so that the coin overlaps its lower right corner. It spans 7.5 to
    // 14.5, and with the pen 7 to 15, which stays inside the 16 pixels.
    p.drawEllipse(QPointF(11, 11), 3.5, 3.5);
    return img;
}

// A month: a calendar leaf.
QImage MonthIcon() {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(1.5, 2.5, 12, 11));
    // The red band goes on after the white leaf, whose fill would otherwise cover it. It starts at
    // 2, just inside the outline at 1.5.
    p.fillRect(QRectF(2, 3, 11, 3), QColor(200, 60, 50));
    return img;
}

}  // namespace

// Needs no run-once flag: the tables are constants with fixed addresses, so on a second run Claim
// recognizes each one and registers nothing. The tool bar's picture is passed as a function, under
// the tool bar's own id.
void InstallPayrollResources() {
    ModuleResources r("payroll");
    r.Menu(&kPayrollSettings);
    r.Accelerators(&kPayrollAccel);
    r.ToolBar(&kPayrollToolBar);
    r.Bitmap(IDR_PAYROLL, &DocumentToolStrip);
}

// Kept apart from the menu and tool bar so that dialogs are registered on demand. Until the first
// call, DialogsOf("payroll") does not return them; afterwards it does, because the module name
// used here begins with that prefix.
void InstallPayrollDialogResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("payroll dialogs");
    r.Dialog(&kCodeLength);
    r.Dialog(&kCopyMonth);
    r.Dialog(&kFormatItem);
    r.Dialog(&kDeptEmployee);
    r.Dialog(&kFormatEdit);
    r.Dialog(&kItemEdit);
    r.Dialog(&kDeptEdit);
    r.Dialog(&kEmployeeEdit);
    r.Dialog(&kSum);
    r.Dialog(&kSelectDeptMonth);
    r.Dialog(&kOpenAnnual);
    // Icons are claimed by the address of the drawing function, so each icon needs a function of
    // its own.
    r.Icon(IDI_GZ_ITEM, &ItemIcon);
    r.Icon(IDI_GZ_MONTH, &MonthIcon);
}

}  // namespace vxres
