// Dialog templates of the report module.
#include "res/ReportResources.h"

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"
#include "res/ResourceTables.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

constexpr DWORD kReportPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kField = WS_TABSTOP | ES_AUTOHSCROLL;

const DlgItemTemplate kSaveTableItems[] = {
    {-1, DlgKind::Group, "母表", 0, 0, 0, 1, 1, {7, 4, 206, 62}},
    {-1, DlgKind::Static, "&1.表    号：", 0, 0, 0, 1, 1, {15, 17, 52, 10}},
    {IDC_REPORT_MOTHER_NO, DlgKind::Edit, "", kField, 0, 0, 1, 1, {70, 15, 40, 13}},
    {-1, DlgKind::Static, "&2.表    名：", 0, 0, 0, 1, 1, {15, 33, 52, 10}},
    {IDC_REPORT_MOTHER_NAME, DlgKind::Edit, "", kField, 0, 0, 1, 1, {70, 31, 135, 13}},
    {-1, DlgKind::Static, "&3.上报表号：", 0, 0, 0, 1, 1, {15, 49, 52, 10}},
    {IDC_REPORT_MOTHER_UPLOAD, DlgKind::Edit, "", kField, 0, 0, 1, 1, {70, 47, 80, 13}},
    {-1, DlgKind::Group, "子表", 0, 0, 0, 1, 1, {7, 70, 206, 62}},
    {-1, DlgKind::Static, "&A.表    号：", 0, 0, 0, 1, 1, {15, 83, 52, 10}},
    {IDC_REPORT_CHILD_NO, DlgKind::Edit, "", kField, 0, 0, 1, 1, {70, 81, 80, 13}},
    {-1, DlgKind::Static, "&B.表    名：", 0, 0, 0, 1, 1, {15, 99, 52, 10}},
    {IDC_REPORT_CHILD_NAME, DlgKind::Edit, "", kField, 0, 0, 1, 1, {70, 97, 135, 13}},
    {-1, DlgKind::Static, "&C.上报表号：", 0, 0, 0, 1, 1, {15, 115, 52, 10}},
    {IDC_REPORT_CHILD_UPLOAD, DlgKind::Edit, "", kField, 0, 0, 1, 1, {70, 113, 80, 13}},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {105, 138, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {160, 138, 50, 14}},
};
const DlgTemplate kSaveTable = {IDD_REPORT_SAVE_TABLE, "文件保存", kReportPopup, 220, 159, kSaveTableItems,
                                std::size(kSaveTableItems)};

const DlgItemTemplate kPasswordItems[] = {
    {IDC_REPORT_PASSWORD_PROMPT, DlgKind::Static, "", 0, 0, 0, 1, 1, {7, 7, 170, 20}},
    {-1, DlgKind::Static, "密码(&P):", 0, 0, 0, 1, 1, {7, 33, 40, 10}},
    {IDC_REPORT_PASSWORD, DlgKind::Edit, "", kField | ES_PASSWORD, 0, 0, 1, 1, {50, 31, 127, 13}},
    {IDOK, DlgKind::DefButton, "确认", WS_TABSTOP, 0, 0, 1, 1, {73, 52, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {127, 52, 50, 14}},
};
const DlgTemplate kPassword = {IDD_REPORT_PASSWORD, "密码", kReportPopup, 184, 73, kPasswordItems,
                               std::size(kPasswordItems)};

const DlgItemTemplate kCalculateItems[] = {
    {-1, DlgKind::Static, "单元格：", 0, 0, 0, 1, 1, {7, 9, 36, 10}},
    {IDC_REPORT_CALC_CELL, DlgKind::Static, "", 0, 0, 0, 1, 1, {45, 9, 80, 10}},
    {-1, DlgKind::Static, "公  式：", 0, 0, 0, 1, 1, {7, 25, 36, 10}},
    {IDC_REPORT_CALC_FORMULA, DlgKind::Edit, "", kField, 0, 0, 1, 1, {45, 23, 220, 13}},
    {-1, DlgKind::Static, "提  示：", 0, 0, 0, 1, 1, {7, 43, 36, 10}},
    {IDC_REPORT_CALC_HINT, DlgKind::Static, "", 0, 0, 0, 1, 1, {45, 43, 220, 10}},
    {-1, DlgKind::Static, "结  果：", 0, 0, 0, 1, 1, {7, 59, 36, 10}},
    {IDC_REPORT_CALC_RESULT, DlgKind::Static, "", 0, 0, 0, 1, 1, {45, 59, 220, 10}},
    {-1, DlgKind::Static, "区  域：", 0, 0, 0, 1, 1, {7, 75, 36, 10}},
    {IDC_REPORT_CALC_AREA, DlgKind::Static, "", 0, 0, 0, 1, 1, {45, 75, 220, 10}},
    {IDC_REPORT_CALC_PAUSE, DlgKind::Radio, "在公式错误处暂停", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {7, 93, 100, 12}},
    {IDC_REPORT_CALC_RUN, DlgKind::DefButton, "&B.开始", WS_TABSTOP, 0, 0, 1, 1, {107, 112, 50, 14}},
    {IDC_REPORT_CALC_NEXT, DlgKind::Button, "&N.下一个", WS_TABSTOP, 0, 0, 1, 1, {161, 112, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {215, 112, 50, 14}},
};
const DlgTemplate kCalculate = {IDD_REPORT_CALCULATE, "按公式填制报表:", kReportPopup, 272, 133, kCalculateItems,
                                std::size(kCalculateItems)};

const DlgItemTemplate kAuditItems[] = {
    {IDC_REPORT_AUDIT_LIST, DlgKind::ListCtrl, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
     0, 0, 1, 1, {7, 7, 330, 140}},
    {-1, DlgKind::Static, "审核区域：", 0, 0, 0, 1, 1, {7, 155, 40, 10}},
    {IDC_REPORT_AUDIT_AREA, DlgKind::Static, "", 0, 0, 0, 1, 1, {50, 155, 200, 10}},
    {IDC_REPORT_AUDIT_PAUSE, DlgKind::Radio, "&E.在公式错误处暂停", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {7, 170, 110, 12}},
    {IDC_REPORT_AUDIT_RUN, DlgKind::DefButton, "&B.开始", WS_TABSTOP, 0, 0, 1, 1, {179, 188, 50, 14}},
    {IDC_REPORT_AUDIT_NEXT, DlgKind::Button, "&N.下一个", WS_TABSTOP, 0, 0, 1, 1, {233, 188, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {287, 188, 50, 14}},
};
const DlgTemplate kAudit = {IDD_REPORT_AUDIT, "报表审核", kReportPopup, 344, 209, kAuditItems, std::size(kAuditItems)};

const DlgItemTemplate kConsolidateItems[] = {
    {IDC_REPORT_SUM_TEXT, DlgKind::Edit, "",
     WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 0, 0, 1, 1,
     {7, 7, 280, 120}},
    {-1, DlgKind::Static, "目标报表：", 0, 0, 0, 1, 1, {7, 135, 40, 10}},
    {IDC_REPORT_SUM_TARGET, DlgKind::Static, "", 0, 0, 0, 1, 1, {50, 135, 237, 10}},
    {IDC_REPORT_SUM_CLEAR, DlgKind::Check, "&Q.清空目标表", WS_TABSTOP, 0, 0, 1, 1, {7, 150, 70, 12}},
    {-1, DlgKind::Static, "&A.缩小倍数：", 0, 0, 0, 1, 1, {85, 152, 50, 10}},
    {IDC_REPORT_SUM_SCALE, DlgKind::Edit, "", ES_READONLY, 0, 0, 1, 1, {137, 150, 40, 13}},
    {IDC_REPORT_SUM_SCALE_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {177, 150, 11, 13}},
    {-1, DlgKind::Static, "&B.小数位数：", 0, 0, 0, 1, 1, {195, 152, 50, 10}},
    {IDC_REPORT_SUM_DECIMALS, DlgKind::Edit, "", ES_READONLY, 0, 0, 1, 1, {247, 150, 29, 13}},
    {IDC_REPORT_SUM_DECIMALS_SPIN, DlgKind::Spin, "", 0, 0, 0, 1, 1, {276, 150, 11, 13}},
    {IDC_REPORT_SUM_EDIT_PROGRAM, DlgKind::Button, "&E.编辑“源报表生成程序”", WS_TABSTOP, 0, 0, 1, 1,
     {7, 170, 92, 14}},
    {IDC_REPORT_SUM_GENERATE, DlgKind::Button, "&R.用源报表程序生成源报表", WS_TABSTOP, 0, 0, 1, 1,
     {101, 170, 92, 14}},
    {IDC_REPORT_SUM_EDIT_SOURCES, DlgKind::Button, "&F.编辑参与汇总的源报表", WS_TABSTOP, 0, 0, 1, 1,
     {195, 170, 92, 14}},
    {IDOK, DlgKind::DefButton, "汇总(&S)", WS_TABSTOP, 0, 0, 1, 1, {183, 190, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消(&X)", WS_TABSTOP, 0, 0, 1, 1, {237, 190, 50, 14}},
};
const DlgTemplate kConsolidate = {IDD_REPORT_CONSOLIDATE, "报表汇总", kReportPopup, 294, 211, kConsolidateItems,
                                  std::size(kConsolidateItems)};

}  // namespace

void InstallReportResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("report");
    r.Dialog(&kSaveTable);
    r.Dialog(&kPassword);
    r.Dialog(&kCalculate);
    r.Dialog(&kAudit);
    r.Dialog(&kConsolidate);
}

}  // namespace vxres
