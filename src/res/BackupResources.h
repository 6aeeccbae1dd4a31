#pragma once
// The template of the backup and restore dialog (817) and its control ids.

namespace vxres {

// Registers it (once); the dialog calls it.
void InstallBackupResources();

constexpr unsigned IDD_BACKUP = 817;

constexpr int IDC_BACKUP_BROWSE = 1062;  // not 3: Return arrives as command 3
constexpr int IDC_BACKUP_FILE_BOX = 4;
constexpr int IDC_BACKUP_PROMPT = 1058;
constexpr int IDC_BACKUP_TARGET = 1059;
constexpr int IDC_BACKUP_SETS = 1060;
constexpr int IDC_BACKUP_FOLDER = 1061;

}  // namespace vxres
