// Templates of the set-up and administration dialogs.
#include "res/SetupDialogResources.h"

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

constexpr DWORD kSetupPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Both templates share this one array. The buttons end at 140 + 50 = 190 across and 40 + 14 = 54
// down, which leaves 7 units of margin in the 197 by 61 dialog.
const DlgItemTemplate kSetupOkCancel[] = {
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {86, 40, 50, 14}},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 1, 1, 1, {140, 40, 50, 14}},
};

constexpr DlgTemplate SetupPlain(unsigned id, const char* caption) {
    return {id, caption, kSetupPopup, 197, 61, kSetupOkCancel, std::size(kSetupOkCancel)};
}

const DlgTemplate kSetupTemplates[] = {
    SetupPlain(IDD_GZ_FORMAT_ITEM, "工资表格式和工资项目"),
    SetupPlain(IDD_GZ_DEPT_EMPLOYEE, "工资部门员工表"),
};

}  // namespace

void InstallSetupDialogResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("setup dialogs");
    // The loop variable must stay a reference: the address handed over is then that of the static
    // table's entry, not of a copy that dies with each pass.
    for (const DlgTemplate& t : kSetupTemplates) r.Dialog(&t);
}

}  // namespace vxres
