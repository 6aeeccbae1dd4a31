// The find and replace dialog of the grid documents.
#include "res/FindReplaceResources.h"

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

constexpr DWORD kFindReplaceCombo = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN;

// Laid out in dialog units: the two texts one under the other, the whole-match
// box under them, the buttons at the right.
const DlgItemTemplate kFindReplaceItems[] = {
    {-1, DlgKind::Static, "查找目标", 0, 0, 0, 1, 1, {7, 10, 40, 10}},
    {IDC_FR_FIND, DlgKind::Combo, "", kFindReplaceCombo, 0, 0, 1, 1, {50, 8, 140, 100}},
    {IDC_FR_REPLACE_LABEL, DlgKind::Static, "替 换 成", 0, 0, 0, 1, 1, {7, 30, 40, 10}},
    {IDC_FR_REPLACE, DlgKind::Combo, "", kFindReplaceCombo, 0, 0, 1, 1, {50, 28, 140, 100}},
    {IDC_FR_WHOLE, DlgKind::Check, "全部匹配", WS_TABSTOP, 0, 0, 1, 1, {50, 48, 60, 12}},
    {IDOK, DlgKind::DefButton, "确认(&S)", WS_TABSTOP, 0, 0, 1, 1, {198, 7, 50, 15}},
    {IDCANCEL, DlgKind::Button, "取消(&X)", WS_TABSTOP, 0, 0, 1, 1, {198, 26, 50, 15}},
};
const DlgTemplate kFindReplace = {IDD_FIND_REPLACE, "查找", WS_POPUP | WS_CAPTION | WS_SYSMENU, 255, 66,
                                  kFindReplaceItems, std::size(kFindReplaceItems)};

}  // namespace

void InstallFindReplaceResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("docframe");
    r.Dialog(&kFindReplace);
}

}  // namespace vxres
