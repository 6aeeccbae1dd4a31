/*
 * Gives the payroll lists and dialogs their common handling of columns, selection, menus and paste
 * sources. The selection helpers build on each other: a single code goes through the selection by
 * several, and every exclusive selection first clears the old one. A paste source passes the file
 * check before it is opened.
 */
#include "payroll/ui/PayrollListSupport.h"

#include "app/QxWinApp.h"
#include "core/db/DbFiles.h"
#include "docframe/ui/QxTemplateList.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ComboBox.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/PayrollResources.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"
#include "ui/QxListCtrl.h"

namespace vx::payroll {

void PrepareList(CQxListCtrl& list, std::initializer_list<std::pair<const char*, unsigned>> columns) {
    CUIntArray widths;
    CStringArray captions;
    // Both arrays are filled in the same pass, so a caption and its width share an index.
    for (const auto& c : columns) {
        captions.Add(c.first);
        widths.Add(c.second);
    }
    list.InitList();
    list.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list.InsertColumns(widths, captions);
}

void SelectOnlyCode(CListCtrl* pList, const CString& code) {
    CStringArray codes;
    codes.Add(code);
    SelectOnlyCodes(pList, codes);
}

BOOL DetailListAllows(const CListCtrl& list, UINT nID, const CListCtrl* pMaster, UINT clipboardFormat) {
    switch (nID) {
    case vxres::ID_NEW: return pMaster && pMaster->GetSelectedCount() == 1;
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY: return list.GetSelectedCount() == 1;
    case vxres::ID_DELETE:
    case vxres::ID_GZ_CLEAR_VALUES:
    case ID_EDIT_COPY: return list.GetSelectedCount() >= 1;
    case ID_EDIT_CUT: return FALSE;
    // Depends on the clipboard alone; unlike new, paste does not look at the master list here.
    case ID_EDIT_PASTE: return IsClipboardFormatAvailable(clipboardFormat);
    default: return TRUE;
    }
}

void InsertBeforeCopy(CMenu* pPopup, UINT nID, const char* text) {
    for (UINT i = 0; i < pPopup->GetMenuItemCount(); ++i) {
        if (pPopup->GetMenuItemID(static_cast<int>(i)) != ID_EDIT_COPY) continue;
        pPopup->InsertMenu(i, MF_BYPOSITION, nID, text);
        pPopup->InsertMenu(i + 1, MF_BYPOSITION | MF_SEPARATOR);
        // Must stop here: with copy at 4 the command takes 4, the separator 5 and copy moves to 6,
        // where the loop would meet it again and insert without end. A menu without copy stays
        // unchanged.
        break;
    }
}

void ClearListSelection(CListCtrl* pList) {
    for (int i = 0; i < pList->GetItemCount(); ++i) pList->SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

void SelectOnlyRow(CListCtrl* pList, int nRow) {
    const int count = pList->GetItemCount();
    if (count == 0) return;
    // With five rows -1 becomes 0 and 9 becomes 4, so a caller may pass the index of a row that
    // has since gone.
    if (nRow < 0) nRow = 0;
    if (nRow >= count) nRow = count - 1;
    ClearListSelection(pList);
    ShowAndSelectRow(pList, nRow);
}

int SelectOnlyCodes(CListCtrl* pList, const CStringArray& codes) {
    ClearListSelection(pList);
    return SelectListRowsByTexts(pList, codes);
}

bool IsPasteSourceFile(const CString& path) {
    CQxWinApp* app = GetTheApp();
    if (!app) return false;
    // The application's data extension, which every year file it opens carries.
    const CString extension = app->m_strDataExtension;
    // Without a known extension every path is refused, since there is nothing to check it against.
    return !extension.IsEmpty() && CQxTemplateList::IsYearDataFile(path, extension);
}

bool OpenPasteSourceFile(CDaoDatabase& source, const CString& path) {
    if (!IsPasteSourceFile(path)) return false;
    try {
        // A failed open can show as an exception or as false; the first is reported with its
        // description, the second with the path.
        if (OpenDatabase(&source, path)) return true;
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
        return false;
    }
    AfxMessageBox("打开源数据库：" + path + " 失败！", MB_OK | MB_ICONERROR);
    return false;
}

CString ChosenText(CComboBox& combo) {
    CString text;
    const int chosen = combo.GetCurSel();
    // GetCurSel gives a negative index when nothing is chosen, and the text then stays empty.
    if (chosen >= 0) combo.GetLBText(chosen, text);
    return text;
}

void ReportDatabaseError(const CString& description) {
    AfxMessageBox("工资数据操作未能完成：\n" + description, MB_OK | MB_ICONERROR);
}

CString DatabasePath(CDaoDatabase* pDatabase) {
    // The null test comes first, so a caller without a database gets an empty text too.
    return pDatabase && pDatabase->IsOpen() ? pDatabase->GetName() : CString();
}

}  // namespace vx::payroll
