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

#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CComboBox;
class CDaoDatabase;
class CListCtrl;
class CQxListCtrl;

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

}  // namespace vx::payroll
