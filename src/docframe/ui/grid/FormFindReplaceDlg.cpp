/*
 * Runs one find or replace prompt for a view. The constructor seeds the texts from the view's
 * selection, OnInitDialog fills the combos from the stored histories and then puts the texts in,
 * and CanCloseOK stores the histories before it touches the view. The view's database is fetched
 * anew at each use and may be null, which the reading and storing paths check first.
 */
#include "docframe/ui/grid/FormFindReplaceDlg.h"

#include "core/db/SysCsTabRecord.h"
#include "docframe/ui/grid/SecondView.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/FindReplaceResources.h"
#include "ui/WindowPosPort.h"

// The comma expression installs the resources before the base constructor receives the template
// number. pView is used at once and kept, so it must not be null and must outlive the dialog. In
// replace mode the selection seeds both texts.
CFormFindReplaceDlg::CFormFindReplaceDlg(CSecondView* pView, int findOnly, CWnd* pParentWnd)
    : CQxDlg((vxres::InstallFindReplaceResources(), vxres::IDD_FIND_REPLACE), pParentWnd, 128),
      m_pView(pView),
      m_bFindOnly(findOnly) {
    m_strFind = m_pView->GetSelectedText();
    if (!m_bFindOnly) m_strReplace = m_strFind;
}

CDaoDatabase* CFormFindReplaceDlg::Database() const { return m_pView->m_pDatabase; }

void CFormFindReplaceDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_FR_REPLACE, m_replaceBox);
    DDX_Control(pDX, vxres::IDC_FR_FIND, m_findBox);
    DDX_Control(pDX, vxres::IDC_FR_REPLACE_LABEL, m_replaceLabel);
    if (pDX->m_bSaveAndValidate) {
        m_findBox.GetWindowText(m_strFind);
        m_replaceBox.GetWindowText(m_strReplace);
        return;
    }
    // The texts go in as they are: a text that only begins an entry, or
    // differs from one in letter case, is not replaced by that entry. An
    // empty text leaves the newest entry selected.
    if (!m_strFind.IsEmpty()) m_findBox.SetWindowText(m_strFind);
    if (!m_strReplace.IsEmpty()) m_replaceBox.SetWindowText(m_strReplace);
}

void CFormFindReplaceDlg::FillHistory(CComboBox& box, LONG group, const CString& initial) {
    CSysCsTabRecordArray rows;
    if (Database()) CSysCsTabRecord().SelectList(group, rows, Database());
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) box.AddString(rows[i].CsVal);
    // DoDataExchange leaves the box alone when its text is empty, so this selection survives the
    // later UpdateData.
    if (initial.IsEmpty() && box.GetCount() > 0) box.SetCurSel(0);
    box.LimitText(kTextLimit);
}

BOOL CFormFindReplaceDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    for (CComboBox* box : {&m_findBox, &m_replaceBox}) box->SetExtendedUI(TRUE);
    if (m_bFindOnly) {
        FillHistory(m_findBox, kFindGroup, m_strFind);
        m_replaceBox.ShowWindow(SW_HIDE);
        m_replaceLabel.ShowWindow(SW_HIDE);
    } else {
        FillHistory(m_findBox, kReplaceFindGroup, m_strFind);
        FillHistory(m_replaceBox, kReplaceWithGroup, m_strReplace);
        SetWindowText("替换");
    }
    // Never stored: the reader's -1 leaves the box clear.
    const double whole = Database() ? CSysCsTabRecord(Database()).GetDouble(kWholeMatchGroup, 0) : -1.0;
    // A stored "1" reads as 1 and checks the box; "0" and the -1 used without a database both fail
    // the test.
    CheckDlgButton(vxres::IDC_FR_WHOLE, whole > 0 ? BST_CHECKED : BST_UNCHECKED);
    if (IWindowPosStore* store = vx::ui::GetWindowPosStore())
        store->RestoreWindowPos(static_cast<int>(vxres::IDD_FIND_REPLACE), this);
    UpdateData(FALSE);
    return TRUE;
}

// The combo, filled once in OnInitDialog, stands in for the stored group here, so no second query
// is needed. A text found in it keeps its old place and does not move to the front.
void CFormFindReplaceDlg::Remember(CComboBox& box, LONG group, const CString& text) {
    if (box.FindStringExact(-1, text) != CB_ERR) return;
    CSysCsTabRecord().PushHistory(group, text, kLastHistoryRow, Database());
}

bool CFormFindReplaceDlg::StoreHistory() {
    CDaoDatabase* db = Database();
    // Having nowhere to store is not a failure: true lets OK go on to the view.
    if (!db) return true;
    try {
        // Lives inside the try block, so an exception unwinds it uncommitted before the message
        // box opens.
        CDaoTransaction transaction(db);
        if (m_bFindOnly) {
            Remember(m_findBox, kFindGroup, m_strFind);
        } else {
            Remember(m_findBox, kReplaceFindGroup, m_strFind);
            Remember(m_replaceBox, kReplaceWithGroup, m_strReplace);
        }
        CSysCsTabRecord table(db);
        // Delete and insert together replace the flag row, whether or not one was there; the
        // shared transaction keeps the old row if the insert fails.
        table.Delete(kWholeMatchGroup, 0);
        CSysCsTabRecord flag;
        flag.Set(kWholeMatchGroup, 0, CString(), IsDlgButtonChecked(vxres::IDC_FR_WHOLE) ? "1" : "0");
        table.Insert(flag);
        transaction.Commit();
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// Tests the string members, not the controls, so the data exchange in the saving direction must
// have run before this.
BOOL CFormFindReplaceDlg::CanCloseOK() {
    if (m_strFind.IsEmpty()) return FALSE;
    if (!StoreHistory()) return FALSE;
    // Only the fields of the current mode are written; a plain find leaves the view's last replace
    // texts as they were.
    if (m_bFindOnly) {
        m_pView->m_strFind = m_strFind;
    } else {
        m_pView->m_strReplaceFind = m_strFind;
        m_pView->m_strReplaceWith = m_strReplace;
    }
    m_pView->m_bWholeMatch = IsDlgButtonChecked(vxres::IDC_FR_WHOLE) ? 1 : 0;
    if (IWindowPosStore* store = vx::ui::GetWindowPosStore())
        store->SaveWindowPos(static_cast<int>(vxres::IDD_FIND_REPLACE), this);
    return TRUE;
}
