#pragma once
// The operations that the base list (CQxListCtrl), the base list view
// (CQxListView) and the base tree (CQxTreeCtrl) share: the private clipboard
// text through which they exchange codes, rows found and selected by their
// first-column text, columns, rows with images, the search of find next, the
// column under a point, the enabling of a context menu by command, and list
// printing and page setup under a print key.
//
//  1. The private clipboard text (core/util/ListClipboardText.h) is put on the
//     clipboard under the writer's clipboard format; a cut that was read is
//     taken off the clipboard, and a text with a damaged character is refused.
//  2. The find-next search visits every row once, starting after the row of
//     the last hit and wrapping to row 0 (the last hit itself comes last); a
//     fruitless search says so and changes neither the selection nor the row.

#include <functional>

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/win/Geometry.h"

class CDaoDatabase;
class CListCtrl;
class CImageList;
class CMenu;
class CWnd;

// ---- the private clipboard text ----

// Puts the texts on the clipboard under the format; FALSE without texts or when the clipboard refuses.
BOOL WriteListClipboard(CWnd* pOwner, UINT nFormat, const CString& databasePath, const CStringArray& texts,
                        BOOL bCut);
// Reads the texts of the format into the array (emptied first); the cut flag and the
// source path are set when the text is recognised. The number of texts, 0 when none.
int ReadListClipboard(CWnd* pOwner, UINT nFormat, CStringArray& texts, BOOL* pbCut, CString& sourcePath);

// Opens the year file that pasted rows come from (the source path that the
// clipboard named). Refuses the file being pasted into ("不能就地粘贴！") and a
// file that is missing or cannot be opened (the given message and box type); FALSE then.
BOOL OpenPasteSource(CDaoDatabase& source, const CString& sourcePath, const CString& targetPath,
                     const CString& cannotOpenMessage, UINT nType);

// ---- rows and columns ----

// The icon under the id; a blank one when the id has none, so that a missing
// picture keeps its place in an image list and the later ones stay on their rows.
HICON LoadListIcon(UINT id);

// The first selected row of a list, -1 when none.
int GetFirstSelectedItem(CListCtrl* pList);
// Unselects every selected row and selects and focuses every other; the row count.
int InvertListSelection(CListCtrl* pList);
// Selects and focuses every row.
void SelectAllListRows(CListCtrl* pList);
// Scrolls the row into view and selects and focuses it.
void ShowAndSelectRow(CListCtrl* pList, int nRow);
// Appends the first-column texts of the selected rows in row order; their count.
int GetSelectedListTexts(CListCtrl* pList, CStringArray& texts);
// The row whose first-column text equals the text (sorted: the first not less in byte
// order, else the last row), shown and selected; -1 when none.
int FindListRow(CListCtrl* pList, const CString& text, BOOL bSorted);
// Shows and selects each row whose first-column text is one of the texts (each text once).
int SelectListRowsByTexts(CListCtrl* pList, const CStringArray& texts);
// Inserts the columns with the formats the function gives; the column count.
int InsertListColumns(CListCtrl* pList, const CUIntArray& widths, const CStringArray& captions,
                      const std::function<int(int)>& format);
// Appends a row (image -1: none) with the image lists attached; the number of texts, -1 when refused.
int InsertListRow(CListCtrl* pList, CImageList* pLarge, CImageList* pSmall, const CStringArray& texts, int nImage);
// With at least one icon id, replaces both image lists (32 and 16 pixels) by lists of the
// icons, keeping them attached where the old ones were; the icon count, 0 when unchanged.
int RebuildListImageLists(CListCtrl* pList, const CUIntArray& icons, CImageList*& pLarge, CImageList*& pSmall);
// The column under a screen point, counted over nColumns columns (0 right of all of them).
int ListColumnAtScreenPoint(CListCtrl* pList, CPoint point, int nColumns);
// The find dialog of the lists, owned by pOwner: the find column becomes the column under
// the context point when one is given, the find row the first selected row (0 when none);
// TRUE with the text found in findText when the dialog was confirmed.
BOOL RunListFindDialog(CListCtrl* pList, CWnd* pOwner, const CPoint* pContext, int nColumns, int& nFindColumn,
                       int& nFindRow, CString& findText);
// Find next over the column: the new find row; a fruitless search shows its message.
// With pinyin the row texts are compared by their initials.
int FindNextListRow(CListCtrl* pList, int nColumn, int nFindRow, const CString& findText, BOOL bPinyin);
// The rows selected before a Ctrl+click: "," then "%d," for each.
CString ListSelectionText(CListCtrl* pList);
// A Ctrl+click on a row that was selected before the click (in the text) unselects it.
void UnselectCtrlClickedRow(CListCtrl* pList, int nRow, const CString& selectionBefore);
// The built-in condition of a list command (the table of the list bases).
BOOL ListCommandCondition(CListCtrl* pList, UINT nID, UINT nClipboardFormat, const CString& findText,
                          const std::function<BOOL()>& canPrint);
// The rule of the lists of coded records that never cut: open and modify with one
// selected row, delete and copy with at least one, paste with the format on the
// clipboard, cut never, any other command always.
BOOL RecordListCommandAllowed(CListCtrl* pList, UINT nID, UINT nClipboardFormat);
// Sets the view type bits for 43008 (large icons) to 43011 (details).
void SetListViewStyle(CListCtrl* pList, UINT nID);

// ---- menus ----

// Loads the first popup of the menu resource, lets prepare change it, greys every position
// whose command the test refuses and tracks it with the right button at the point for the owner.
void ShowCommandMenu(UINT nMenuID, CPoint point, CWnd* pOwner, const std::function<void(CMenu*)>& prepare,
                     const std::function<BOOL(UINT)>& enabled);

// ---- printing ----

// Prints the list as command 57607 under the key and title, with the settings of the database.
void PrintListUnderKey(CListCtrl* pList, int nKey, const CString& title, const CString& databasePath);
// The list page setup dialog under the key and title.
void RunListPageSetup(CWnd* pParent, int nKey, const CString& title, const CString& databasePath);
