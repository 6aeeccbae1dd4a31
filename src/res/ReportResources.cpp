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

}  // namespace

void InstallReportResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("report");
    r.Dialog(&kSaveTable);
    r.Dialog(&kPassword);
}

}  // namespace vxres
