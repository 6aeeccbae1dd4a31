#pragma once
// What the payroll's set-up lists share: columns with grid lines and full-row
// select, the selection by code, the checked source of a paste and the text
// of a combo's chosen entry.
//
//  1. Rows are pasted only out of an existing year data file (a title of four
//     digits and the data extension, as the template box decides); any other
//     path a clipboard text names is never opened.
//  2. A database error of a command is reported with its description and
//     leaves the dialog open.

#include <initializer_list>
#include <utility>

#include "payroll/PayrollSql.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/dao/DaoException.h"
#include "ui/QxListCtrl.h"
// After the list: it leans on the window types the list brings.
#include "ui/ListOperations.h"

class CComboBox;
class CDaoDatabase;
class CListCtrl;
class CMenu;

namespace vx::payroll {

// The operation log's payroll module and its operations: items and formats, departments.
constexpr int kLogModule = 6;
constexpr int kLogItems = 0;
constexpr int kLogDepartments = 1;

// Prepares the list: image lists, grid lines and full-row select, the columns (caption, width).
void PrepareList(CQxListCtrl& list, std::initializer_list<std::pair<const char*, unsigned>> columns);
// Unselects every row.
void ClearListSelection(CListCtrl* pList);
// Selects only the row at the index (kept inside the rows), shown and focused.
void SelectOnlyRow(CListCtrl* pList, int nRow);
// Selects only the rows whose first-column text is one of the codes; the count found.
int SelectOnlyCodes(CListCtrl* pList, const CStringArray& codes);
// Selects only the row whose first-column text is the code.
void SelectOnlyCode(CListCtrl* pList, const CString& code);
// The commands of a list showing what belongs to the one row chosen in its
// master list (the items of a format, the employees of a department): new
// needs that one master row, open and modify one row, delete, emptying the
// values and copy some rows, paste the list's clipboard format; no cut.
BOOL DetailListAllows(const CListCtrl& list, UINT nID, const CListCtrl* pMaster, UINT clipboardFormat);
// Puts the command, with a separator after it, in front of the menu's copy entry.
void InsertBeforeCopy(CMenu* pPopup, UINT nID, const char* text);
// Whether the clipboard's source path may be opened for a paste (invariant 1).
bool IsPasteSourceFile(const CString& path);
// Opens the paste source (invariant 1); false, with the failure told, when it cannot be opened.
bool OpenPasteSourceFile(CDaoDatabase& source, const CString& path);
// The chosen entry's text of a combo; empty when none.
CString ChosenText(CComboBox& combo);
// Reports a database error of a command (invariant 2).
void ReportDatabaseError(const CString& description);
// The database's file name; empty when it is not open.
CString DatabasePath(CDaoDatabase* pDatabase);

// The commands the set-up lists share. A list passes itself: it has the
// database (m_pDatabase), the shown records (m_records, one a row, each with
// its code KNO), Reload() and SelectCode().

// Reads the list again; a database error is reported and the list stays as far as it got.
template <class List>
void ReloadReportingErrors(List& list) {
    try {
        list.Reload();
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
}

// The codes of the selected rows, in row order; their count.
template <class List>
int GetSelectedRecordCodes(List& list, CStringArray& codes) {
    CUIntArray rows;
    list.GetSelectedIndexes(rows);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        if (static_cast<int>(rows[i]) < list.m_records.GetSize()) codes.Add(list.m_records[rows[i]].KNO);
    return static_cast<int>(codes.GetSize());
}

// The record a new one starts from: the selected row's, else the last row's, else an empty one.
template <class Record, class List>
Record NewRecordStart(List& list) {
    const int selected = GetFirstSelectedItem(&list);
    if (selected >= 0 && selected < list.m_records.GetSize()) return list.m_records[selected];
    if (list.m_records.GetSize() > 0) return list.m_records[list.m_records.GetSize() - 1];
    return Record();
}

// Repeats the editor (Dialog) for new records until it is cancelled; each one
// added is shown selected. The codes added, each followed by the separator.
template <class Dialog, class List, class Record>
CString AddRecordsRepeatedly(List& list, Record start, const char* separator) {
    CString note;
    try {
        for (;;) {
            Dialog dialog(list.m_pDatabase, TRUE, start, list.GetParent());
            if (dialog.DoModal() != IDOK) break;
            start = dialog.GetRecord();
            list.Reload();
            list.SelectCode(start.KNO);
            note += start.KNO + separator;
        }
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    return note;
}

// Edits the first selected record in the editor (Dialog); true, with the record
// before and after, when it was changed, the list then shown again with it selected.
// The store refuses a record another workstation changed or deleted since the
// list read it; a cancelled editor therefore leaves the list read again.
template <class Dialog, class List, class Record>
bool ModifySelectedRecord(List& list, Record& before, Record& after) {
    const int row = GetFirstSelectedItem(&list);
    if (row < 0 || row >= list.m_records.GetSize()) return false;
    before = list.m_records[row];
    Dialog dialog(list.m_pDatabase, FALSE, before, list.GetParent());
    if (dialog.DoModal() != IDOK) {
        ReloadReportingErrors(list);
        list.SelectCode(before.KNO);
        return false;
    }
    after = dialog.GetRecord();
    if (after == before) return false;
    ReloadReportingErrors(list);
    list.SelectCode(after.KNO);
    return true;
}

// Deletes each selected record that deleteRecord(record) agrees to delete, shows
// the list again and selects the row where the first selected one was. A
// record another workstation changed or deleted since the list read it is
// refused by the store (its ShownRowRefusal) and shows as it is now. False
// when nothing was selected; note gets the codes really deleted.
template <class List, class DeleteRecord>
bool DeleteSelectedRecords(List& list, DeleteRecord deleteRecord, CString& note) {
    CUIntArray rows;
    list.GetSelectedIndexes(rows);
    if (rows.GetSize() == 0) return false;
    try {
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            const int row = static_cast<int>(rows[i]);
            if (row >= list.m_records.GetSize()) continue;
            if (deleteRecord(list.m_records[row])) note += list.m_records[row].KNO + " ";
        }
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    ReloadReportingErrors(list);
    const int first = static_cast<int>(rows[0]);
    const int count = list.GetItemCount();
    if (count > 0) SelectOnlyRow(&list, first < count - 1 ? first : count - 1);
    return true;
}

// Empties the pay values of the selected records in one transaction that
// checks the right inside it: clear(record) empties one record's values. A
// record another workstation changed or deleted since the list read it keeps
// its values and is named after the transaction (its ShownRowRefusal,
// "清空"); the list then reads its rows again with the same codes selected.
// The note of the codes cleared, empty when the right was refused or the
// database failed (the failure reported).
template <class List, class Clear>
CString ClearSelectedValues(List& list, const char* right, Clear clear) {
    CDaoDatabase* pDatabase = list.m_pDatabase;
    CUIntArray rows;
    list.GetSelectedIndexes(rows);
    CString note;
    bool stale = false;
    try {
        const bool cleared = Guarded(pDatabase, [&]() -> CString {
            CString refusal = CheckPayrollRight(pDatabase, right);
            if (!refusal.IsEmpty()) return refusal;
            note.Empty();
            stale = false;
            for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
                const int row = static_cast<int>(rows[i]);
                if (row >= list.m_records.GetSize()) continue;
                const auto& shown = list.m_records[row];
                refusal = shown.ShownRowRefusal(pDatabase, "清空");
                if (!refusal.IsEmpty()) {
                    ShowRefusal(pDatabase, refusal);
                    stale = true;
                    continue;
                }
                clear(shown);
                note += shown.KNO + " ";
            }
            return CString();
        });
        if (!cleared) note.Empty();
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
        note.Empty();
    }
    if (stale) {
        CStringArray codes;
        GetSelectedRecordCodes(list, codes);
        ReloadReportingErrors(list);
        SelectOnlyCodes(&list, codes);
    }
    return note;
}

}  // namespace vx::payroll
