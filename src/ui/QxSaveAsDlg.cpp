/*
 * Asks the user for an export file and leaves its path free for the exporter. AskExportFile reads
 * the remembered folder and type from the registry, builds the filter from the offered types and
 * runs CQxSaveAsDlg, which keeps filter entry, type number and extension in step while it is open.
 * Afterwards the extension of the chosen name decides the type, not the filter entry.
 * SetExportSettingsOwner has to run before the first export, because its values form the registry
 * key.
 */
#include "ui/QxSaveAsDlg.h"

#include <cstdarg>
#include <cstdlib>

#include "core/util/FileNames.h"
#include "core/util/PathHelpers.h"
#include "core/util/RegKey.h"
#include "platform/base/FileSystem.h"
#include "ui/ExcelAutomation.h"

namespace {

// Indexed by type number, as is kTypeExts, so both tables and kExportTypeCount change together.
// Each entry ends in a bar so that entries can be joined; AskExportFile adds the one closing bar.
const char* const kTypeFilters[kExportTypeCount] = {
    "0 文本文件(*.txt)|*.txt|",
    "1 Excel文件(*.xlsx)|*.xlsx|",
    "2 Access数据库文件(*.mdb)|*.mdb|",
};
const char* const kTypeExts[kExportTypeCount] = {"txt", "xlsx", "mdb"};

int g_productCode = 0;
CString g_editionLabel;

// The extension of the name (after its last "." that follows the last separator), or empty.
CString NameExtension(const CString& name, int* dot = nullptr) {
    int d = name.ReverseFind('.');
    int sep = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
    // A dot in a folder name does not count: in "a.b/c" the dot is at 1 and the separator at 3, so
    // there is no extension. For "c." the result is empty too, but the dot is reported at 1.
    if (d < 0 || d < sep) d = -1;
    if (dot) *dot = d;
    return d < 0 ? CString() : name.Mid(d + 1);
}

}  // namespace

const char* GetExportTypeFilter(int type) { return type >= 0 && type < kExportTypeCount ? kTypeFilters[type] : ""; }
const char* GetExportTypeExt(int type) { return type >= 0 && type < kExportTypeCount ? kTypeExts[type] : ""; }

void SetExportSettingsOwner(int productCode, LPCTSTR editionLabel) {
    g_productCode = productCode;
    g_editionLabel = editionLabel ? editionLabel : "";
}

CString GetExportSettingsKey() {
    CString key;
    key.Format("Software\\ZuDoro\\%d\\%s", g_productCode, g_editionLabel.GetString());
    return key;
}

CQxSaveAsDlg::CQxSaveAsDlg(LPCTSTR lpszDefExt, LPCTSTR lpszFileName, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(FALSE, lpszDefExt, lpszFileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, lpszFilter, pParentWnd) {}

void CQxSaveAsDlg::OnInitDone() {
    CString number;
    number.Format("%d", m_nSelType);
    CStringArray entries = GetFilterDescriptions();
    for (int i = 0; i < entries.GetSize(); ++i)
        if (entries[i].Left(number.GetLength()) == number) {
            // Filter positions count from 1: with types 0 and 2 offered, type 2 is entry 1 and
            // gets filter index 2.
            SetLiveFilterIndex(i + 1);
            break;
        }
}

void CQxSaveAsDlg::OnTypeChange() {
    CStringArray entries = GetFilterDescriptions();
    int index = GetLiveFilterIndex();
    if (index < 1 || index > entries.GetSize()) return;
    int type = atoi(entries[index - 1]);
    // m_arrExt must be filled before DoModal; with an empty array each change of type ends here.
    if (type < 0 || type >= m_arrExt.GetSize()) return;
    m_nSelType = type;
    CString ext = m_arrExt[type];
    SetDefExt(ext);

    CString name = GetLiveFileName();
    int dot;
    CString old = NameExtension(name, &dot);
    if (old.CompareNoCase(ext) == 0 && dot >= 0) return;
    // Only an export extension is cut off: "sales.txt" becomes "sales.xlsx", but "sales.old"
    // becomes "sales.old.xlsx".
    for (int i = 0; i < m_arrExt.GetSize(); ++i)
        if (dot >= 0 && old.CompareNoCase(m_arrExt[i]) == 0) {
            name = name.Left(dot);
            break;
        }
    name.TrimRight("/\\");
    name += "." + ext;
    SetLiveFileName(name);
}

BOOL AskExportFile(CString& path, int& selectedType, int& resultType, int count, ...) {
    // 1. The current folder, put back after the dialog.
    CString currentFolder = vx::GetCurrentFolder();

    // 2. The remembered folder and type.
    CString key = GetExportSettingsKey(), folder, typeText;
    CRegistryKey reg;
    reg.ReadValue(HKEY_CURRENT_USER, key, "SaveAsDir", folder);
    reg.ReadValue(HKEY_CURRENT_USER, key, "SaveAsType", typeText);
    folder.TrimRight("/\\");
    // No export yet: the root of the current drive, which is the home folder here
    // (the file system's root is no place a user can write to).
    if (folder.IsEmpty()) folder = GetDataDrive();
    CString proposed;
    proposed.Format("%s/%s", folder.GetString(), path.GetString());
    path = proposed;
    selectedType = atoi(typeText);

    // 3. The filter of the offered types and the default extension.
    CString filter, defExt;
    bool selectedOffered = false;
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; ++i) {
        int type = va_arg(args, int);
        if (type < 0 || type >= kExportTypeCount) {
            va_end(args);
            return FALSE;
        }
        filter += kTypeFilters[type];
        if (i == 0) defExt = kTypeExts[type];
        if (type == selectedType) selectedOffered = true;
    }
    va_end(args);
    filter += "|";
    // selectedOffered also guards the index: a stored type such as 9 never equals an offered one,
    // so the first offered type's extension stays.
    if (selectedOffered) defExt = kTypeExts[selectedType];

    // 4. and 5.
    if (defExt == "txt") selectedType = 0;
    path += "." + defExt;

    // 6. The dialog.
    CQxSaveAsDlg dlg(defExt, path, filter);
    for (int i = 0; i < kExportTypeCount; ++i) dlg.m_arrExt.Add(kTypeExts[i]);
    dlg.m_nSelType = selectedType;
    if (dlg.DoModal() != IDOK) return FALSE;

    // 7. The chosen path and its folder.
    if (!currentFolder.IsEmpty()) SetCurrentDirectory(currentFolder);
    path = dlg.GetPathName();
    // The folder is remembered even when the name is refused below; the type is stored only after
    // both checks.
    reg.WriteValue(HKEY_CURRENT_USER, key, "SaveAsDir", GetFolderPart(path));

    // 8. The type of the extension.
    CString ext = NameExtension(path);
    selectedType = -1;
    for (int i = 0; i < kExportTypeCount; ++i)
        if (!ext.IsEmpty() && ext.CompareNoCase(kTypeExts[i]) == 0) selectedType = i;
    if (selectedType < 0) {
        CString text;
        text.Format("“%s”，文件名不正确，没有带正确的扩展（类型）名！", path.GetString());
        AfxMessageBox(text, MB_ICONERROR);
        return FALSE;
    }

    // 9. A name of blanks only.
    CString title = dlg.GetFileTitle();
    title.Trim(" \t\r\n");
    if (title.IsEmpty()) {
        AfxMessageBox("空文件名！", MB_ICONERROR);
        return FALSE;
    }

    // 10. and 11. The type, and the spreadsheet writer's presence.
    CString typeValue;
    typeValue.Format("%d", selectedType);
    reg.WriteValue(HKEY_CURRENT_USER, key, "SaveAsType", typeValue);
    resultType = selectedType;
    // Starting the spreadsheet program is only a test. If it fails, resultType alone drops to 0;
    // selectedType and the stored type stay 1.
    if (selectedType == 1) {
        CExcelApplication app;
        if (!app.CreateDispatch("Excel.Application")) {
            resultType = 0;
        } else {
            app.Quit();
            app.ReleaseDispatch();
        }
    }

    // 12. Whatever stands at the path.
    if (vx::FolderExists(path)) return FALSE;
    // The deletion comes last, so no refusal above it costs the user the existing file.
    if (vx::FileExists(path) && !DeleteFile(path)) {
        CString text;
        text.Format("删除文件“%s”失败！", path.GetString());
        AfxMessageBox(text, MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}
