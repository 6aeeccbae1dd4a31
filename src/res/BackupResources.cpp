// Template of the backup and restore dialog.
#include "res/BackupResources.h"

#include <iterator>

#include "platform/win/Resources.h"
#include "res/ModuleResources.h"

namespace vxres {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;

namespace {

// The target edit and the set list share one place: one of them is hidden in each mode.
const DlgItemTemplate kBackupItems[] = {
    {-1, DlgKind::Static, "操作提示", 0, 0, 0, 1, 1, {7, 7, 60, 10}},
    {IDC_BACKUP_PROMPT, DlgKind::Edit, "", WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 0, 0, 1, 1,
     {7, 19, 266, 78}},
    {-1, DlgKind::Static, "备份件：", 0, 0, 0, 1, 1, {7, 104, 34, 10}},
    {IDC_BACKUP_FOLDER, DlgKind::Static, "", 0, 0, 0, 1, 1, {42, 104, 231, 10}},
    {IDC_BACKUP_TARGET, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {7, 117, 266, 13}},
    {IDC_BACKUP_SETS, DlgKind::Combo, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 1, 1,
     {7, 117, 266, 100}},
    {IDC_BACKUP_BROWSE, DlgKind::Button, "&B.浏览", WS_TABSTOP, 0, 0, 1, 1, {7, 138, 50, 14}},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {115, 138, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {169, 138, 50, 14}},
    {IDC_BACKUP_FILE_BOX, DlgKind::Button, "&F.文件框", WS_TABSTOP, 0, 0, 1, 1, {223, 138, 50, 14}},
};
// No caption: the dialog sets it by its mode.
const DlgTemplate kBackup = {IDD_BACKUP, "", WS_POPUP | WS_CAPTION | WS_SYSMENU, 280, 159, kBackupItems,
                             std::size(kBackupItems)};

}  // namespace

void InstallBackupResources() {
    static bool done = false;
    if (done) return;
    done = true;
    ModuleResources r("backup dialog");
    r.Dialog(&kBackup);
}

}  // namespace vxres
