// Resources of the report view and its frame.
#include "res/ReportViewResources.h"

#include <QImage>
#include <QPainter>

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"
#include "res/ResourceTables.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;

const DlgItemTemplate kFormulaItems[] = {
    {IDC_FORMULA_TEXT, DlgKind::Edit, "",
     WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 0, 0, 1, 1,
     {7, 7, 300, 70}},
    {-1, DlgKind::Static, "测试结果：", 0, 0, 0, 1, 1, {7, 86, 42, 10}},
    {IDC_FORMULA_RESULT, DlgKind::Edit, "", ES_READONLY | ES_AUTOHSCROLL, 0, 0, 1, 1, {51, 84, 256, 13}},
    {IDC_FORMULA_TEST, DlgKind::Button, "&D.测试", WS_TABSTOP, 0, 0, 1, 1, {149, 104, 50, 14}},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {203, 104, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {257, 104, 50, 14}},
};
const DlgTemplate kFormula = {IDD_REPORT_FORMULA, "编辑报表公式", kPopup, 314, 125, kFormulaItems,
                              std::size(kFormulaItems)};

}  // namespace

void InstallReportViewResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("report view");
    r.Dialog(&kFormula);
}

}  // namespace vxres
