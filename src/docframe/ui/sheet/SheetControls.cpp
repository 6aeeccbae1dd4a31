/*
 * Gives the sheet's pages and editors common handling of up-down controls, clipboard lines and
 * refusals. Values are read from the buddy edit and tested separately, so a caller can report what
 * was typed.
 */
#include "docframe/ui/sheet/SheetControls.h"

#include "core/util/ClipboardText.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "docframe/template/FormTemplate.h"
#include "platform/win/Dialog.h"
#include "platform/win/Prompts.h"
#include "platform/win/SpinButtonCtrl.h"

namespace vx::sheet {

void SetUpDown(CSpinButtonCtrl& spin, CWnd* pDlg, int nBuddyId, int nLower, int nUpper, int nPos) {
    if (!spin.GetBuddy() && pDlg) spin.SetBuddy(pDlg->GetDlgItem(nBuddyId));
    // The range goes first because an up-down control limits a position to its current range.
    spin.SetRange32(nLower, nUpper);
    spin.SetPos(nPos);
}

int UpDownValue(const CSpinButtonCtrl& spin) {
    CWnd* buddy = spin.GetBuddy();
    // The buddy's text shows a typed 7 even when the range ends at 3, so UpDownInRange can refuse
    // it.
    return buddy ? TextToInt(buddy->GetWindowText()) : spin.GetPos();
}

bool UpDownInRange(const CSpinButtonCtrl& spin, int value) {
    int lower = 0, upper = 0;
    spin.GetRange(lower, upper);
    return lower <= value && value <= upper;
}

int ReadClipboardLines(UINT nFormat, CWnd* pWnd, CStringArray& lines) {
    lines.RemoveAll();
    CString text;
    if (!GetClipboardText(text, nFormat, pWnd)) return 0;
    // "A\nB\nC" yields A and B; the search ends at C, which has no line feed after it.
    for (int start = 0;;) {
        const int end = text.Find('\n', start);
        if (end < 0) break;
        lines.Add(text.Mid(start, end - start));
        start = end + 1;
    }
    // A damaged character could not be stored: nothing is pasted, and the line is named.
    if (const int damaged = FindDamagedTextLine(lines)) {
        lines.RemoveAll();
        AfxMessageBox(DamagedTextLineMessage(damaged, "粘贴"), MB_ICONEXCLAMATION);
        return 0;
    }
    return static_cast<int>(lines.GetSize());
}

int ShownColumnCount(const CFormTemplate& tmpl) {
    int shown = 0;
    for (const CFormFormula& f : tmpl.formulas)
        if (f.nType >= 100) ++shown;
    return shown;
}

BOOL RefuseWith(CWnd* pDlg, const char* message, int nFocusId) {
    AfxMessageBox(message, MB_OK);
    auto* dlg = dynamic_cast<CDialog*>(pDlg);
    // The focus moves after the message box has closed. The constant FALSE lets a caller refuse
    // and return in one statement.
    if (CWnd* ctrl = pDlg ? pDlg->GetDlgItem(nFocusId) : nullptr) {
        if (dlg) dlg->GotoDlgCtrl(ctrl);
        else ctrl->SetFocus();
    }
    return FALSE;
}

}  // namespace vx::sheet
