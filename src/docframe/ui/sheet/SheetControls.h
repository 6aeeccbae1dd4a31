#pragma once
// What the pages and editors of the document-properties sheet share: up-down
// controls read through their buddy edits, the private clipboard texts of
// the block and field lists as lines, and the shown-column count.
//
//  1. An up-down control's value is its buddy edit's text read as a number
//     (0 when it is not one); it is in range when it lies from the lower to
//     the upper end, so a range whose lower end lies above its upper end
//     takes no value at all.
//  2. A clipboard text is cut at every "\n"; what follows the last one is
//     dropped.

#include "platform/base/StringArray.h"
#include "platform/base/Types.h"

class CFormTemplate;
class CSpinButtonCtrl;
class CWnd;

namespace vx::sheet {

// Ties the up-down control to its buddy edit in the dialog and sets range and position.
void SetUpDown(CSpinButtonCtrl& spin, CWnd* pDlg, int nBuddyId, int nLower, int nUpper, int nPos);
// Invariant 1.
int UpDownValue(const CSpinButtonCtrl& spin);
bool UpDownInRange(const CSpinButtonCtrl& spin, int value);
// Invariant 2: the number of lines, 0 when the clipboard holds no text of the format.
int ReadClipboardLines(UINT nFormat, CWnd* pWnd, CStringArray& lines);
// Columns of the template that are shown (nType 100 or more).
int ShownColumnCount(const CFormTemplate& tmpl);
// A message without icon, then the focus on the dialog's control; FALSE.
BOOL RefuseWith(CWnd* pDlg, const char* message, int nFocusId);

}  // namespace vx::sheet
