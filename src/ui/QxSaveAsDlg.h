#pragma once
// The export save-as dialog and AskExportFile, which the exports run to get a
// target file and a type.
//
// Export types (the type number is the index): 0 text "txt", 1 spreadsheet
// "xlsx", 2 database "mdb". The filter entries begin with the type number and a
// blank, so that the dialog finds an entry by number. The spreadsheet type is
// written by the workbook writer (ExcelAutomation.h) as an Office Open XML
// workbook, so its entry and extension are "Excel文件(*.xlsx)" and "xlsx": a
// file named ".xls" would hold content of another format than its name says,
// which spreadsheet programs warn about or refuse. A name ending in ".xls" is
// refused as any other extension of no type.

#include "platform/base/StringArray.h"
#include "platform/win/FileDialog.h"

class CQxSaveAsDlg : public CFileDialog {
public:
    // A save dialog with OFN_HIDEREADONLY and OFN_OVERWRITEPROMPT.
    CQxSaveAsDlg(LPCTSTR lpszDefExt, LPCTSTR lpszFileName, LPCTSTR lpszFilter, CWnd* pParentWnd = nullptr);

    // The selected type (0 at construction; set it before DoModal for the type
    // shown first) and the extensions by type number.
    int m_nSelType = 0;
    CStringArray m_arrExt;

protected:
    // Selects the first type entry that begins with the selected type's number.
    void OnInitDone() override;
    // Takes the new entry's number as the selected type and its extension as the
    // default one, and gives the name in the file-name field that extension.
    void OnTypeChange() override;
};

// The number of export types and the filter entry and extension of each.
constexpr int kExportTypeCount = 3;
const char* GetExportTypeFilter(int type);
const char* GetExportTypeExt(int type);

// The registry key of the remembered folder and type, "Software\ZuDoro\%d\%s"
// (current user), from the product code and edition label that the product
// application sets at start-up.
void SetExportSettingsOwner(int productCode, LPCTSTR editionLabel);
CString GetExportSettingsKey();

// Asks for an export file. In: path holds the proposed name without folder or
// extension; count offered type numbers follow (each 0, 1 or 2). Out on TRUE:
// the full path (no file of that name is left), the selected type (also stored
// in the registry with the folder) and the result type (the selected one, or 0
// when the spreadsheet type was chosen and no spreadsheet writer is present).
// FALSE: cancelled or refused; nothing is to be written.
BOOL AskExportFile(CString& path, int& selectedType, int& resultType, int count, ...);
