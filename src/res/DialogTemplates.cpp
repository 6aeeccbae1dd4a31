// Dialog templates of the foundation: calculator, progress bar, wait picture, folder chooser.
#include <iterator>

#include "platform/win/Resources.h"
#include "res/ResourceIds.h"
#include "res/ModuleResources.h"
#include "res/ResourceTables.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

// The calculator: the expression inside a frame, the result below it, then the buttons.
const DlgItemTemplate kCalcItems[] = {
    {-1, DlgKind::Group, "", 0, 0, 0, 1, 4, {4, 1, 179, 42}},
    {IDC_CALC_EXPRESSION, DlgKind::Edit, "", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 1, 4,
     {9, 9, 169, 29}},
    {-1, DlgKind::Static, "计算结果：", 0, 1, 0, 1, 1, {6, 49, 40, 10}},
    {IDC_CALC_RESULT, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, 1, 1, 1, 3, {46, 46, 135, 13}},
    {IDC_CALC_CLEAR, DlgKind::Button, "&C.清空", WS_TABSTOP, 2, 0, 1, 1, {6, 62, 40, 14}},
    {IDC_CALC_CALCULATE, DlgKind::DefButton, "&D.计算", WS_TABSTOP, 2, 1, 1, 1, {51, 62, 40, 14}},
    {IDC_CALC_SEND, DlgKind::Button, "&S.送数", WS_TABSTOP, 2, 2, 1, 1, {96, 62, 40, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 2, 3, 1, 1, {141, 62, 40, 14}},
};
// The buttons end at 62 + 14 = 76 and the dialog is 79 high, so another row of controls needs a
// larger height here.
const DlgTemplate kCalc = {IDD_CALC, "Vexlor计算器", WS_POPUP | WS_CAPTION | WS_SYSMENU, 187, 79, kCalcItems,
                           std::size(kCalcItems)};

// The only item is an empty black frame. It has a real id instead of -1, so code can find it and
// use its area.
const DlgItemTemplate kProgressItems[] = {
    {IDC_PROGRESS_FRAME, DlgKind::Picture, "", SS_BLACKFRAME, 0, 0, 1, 1, {4, 3, 179, 14}},
};
// Without WS_CAPTION the window has no title bar, hence the empty title.
const DlgTemplate kProgress = {IDD_PROGRESS, "", WS_POPUP, 187, 20, kProgressItems, std::size(kProgressItems)};

// A picture item names its picture by number, written as text. It starts at 0, 0 and fills the
// whole 187 by 46 window.
const DlgItemTemplate kWaitItems[] = {
    {-1, DlgKind::Picture, "403", 0, 0, 0, 1, 1, {0, 0, 187, 46}},
};
const DlgTemplate kWait = {IDD_WAIT, "", WS_POPUP, 187, 46, kWaitItems, std::size(kWaitItems)};

// TVS_SHOWSELALWAYS keeps the selected folder marked in the tree while the focus is in the path
// field above it.
const DlgItemTemplate kFolderItems[] = {
    {IDC_FOLDER_EDIT, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 3, {7, 7, 161, 13}},
    {IDC_FOLDER_TREE, DlgKind::Tree, "", WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
     1, 0, 1, 3, {7, 24, 161, 138}},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 2, 1, 1, 1, {66, 167, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 2, 2, 1, 1, {118, 167, 50, 14}},
};
const DlgTemplate kFolder = {IDD_FOLDER, "文件夹浏览", WS_POPUP | WS_CAPTION | WS_SYSMENU, 175, 187, kFolderItems,
                             std::size(kFolderItems)};

}  // namespace

// Registers the four templates under the foundation's module name. They are passed by address,
// which holds because they are constants with static storage.
void InstallDialogTemplates() {
    ModuleResources r(kFoundation);
    r.Dialog(&kCalc);
    r.Dialog(&kProgress);
    r.Dialog(&kWait);
    r.Dialog(&kFolder);
}

}  // namespace vxres
