/*
 * Runs a dialog that lists one level of a code tree, with m_strCode naming the level shown.
 * OnInitDialog works out the first level and selection, GetRowTexts fills the list for that level,
 * and GoBack climbs to the parent. What the codes are and where they come from is left to the
 * hooks, whose defaults here permit viewing but refuse changes.
 */
#include "ui/QxCodePickDlg.h"

#include "core/util/TextHelpers.h"
#include "platform/win/DataExchange.h"
#include "res/ResourceIds.h"
#include "ui/QxWaitDlg.h"

namespace {

constexpr DWORD kGridLinesFullRow = 0x21;  // LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT

}  // namespace

CQxCodePickDlg::CQxCodePickDlg(UINT nIDTemplate, UINT nListID, CDaoDatabase* pDatabase, int nMode,
                               CWnd* pParentWnd)
    : CQxDlg(nIDTemplate, pParentWnd, 128),
      m_nTemplateID(static_cast<int>(nIDTemplate)),
      m_nListID(static_cast<int>(nListID)),
      m_list(this),
      m_pDatabase(pDatabase),
      m_nMode(nMode) {
    // The list keeps its own pointer to the same database as the dialog.
    m_list.m_pDatabase = pDatabase;
}

// ---- defaults of the hooks ----

BOOL CQxCodePickDlg::IsCommandEnabled(UINT) { return TRUE; }
void CQxCodePickDlg::SetupColumns() {}
void CQxCodePickDlg::GetRowTexts() {}
void CQxCodePickDlg::AddMenuItems(CMenu*) {}
BOOL CQxCodePickDlg::IsCommandAllowed(UINT) { return TRUE; }
void CQxCodePickDlg::GetIcons(CUIntArray&) {}
int CQxCodePickDlg::GetColumnFormat(int) { return LVCFMT_LEFT; }
UINT CQxCodePickDlg::GetClipboardFormat() { return 512; }
void CQxCodePickDlg::CloseWithOK() { CDialog::OnOK(); }
BOOL CQxCodePickDlg::CodeExists(const CString&) { return TRUE; }
BOOL CQxCodePickDlg::IsCodeUsed(const CString&) { return TRUE; }
BOOL CQxCodePickDlg::IsLeafCode(const CString&) { return TRUE; }
BOOL CQxCodePickDlg::CanOpenCode(const CString&) { return TRUE; }
// GoBack takes an unchanged result as the top of the tree, so an override must return the code
// itself there.
CString CQxCodePickDlg::GetParentCode(const CString& code) { return LeftOfLastChar(code, '-'); }
// The editing hooks report failure or do nothing by default; a derived dialog has to override them
// to change codes.
BOOL CQxCodePickDlg::OnNewOrModify(CString&, BOOL) { return FALSE; }
BOOL CQxCodePickDlg::CanDelete(const CString&, const CString&) { return FALSE; }
void CQxCodePickDlg::DeleteCodes(const CString&) {}
int CQxCodePickDlg::LoadCodeRecords(int, CStringArray&) { return 0; }
BOOL CQxCodePickDlg::MoveOrCopyCodes(CDaoDatabase*, const CString&, const CString&, BOOL) { return FALSE; }
BOOL CQxCodePickDlg::ChecksCutTarget() { return TRUE; }
// The qualified name calls the CQxListCtrl version directly, past any override in the list's own
// class.
BOOL CQxCodePickDlg::CopyCodes(BOOL bCut) { return m_list.CQxListCtrl::CopyToClipboard(bCut); }
int CQxCodePickDlg::ReadCodes(CStringArray& codes, BOOL* pbCut) { return m_list.CQxListCtrl::ReadClipboard(codes, pbCut); }
void CQxCodePickDlg::InitControls() {}
void CQxCodePickDlg::AfterInit() {}

// ---- the dialog ----

void CQxCodePickDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, m_nListID, m_list);
}

BOOL CQxCodePickDlg::OnInitDialog() {
    CQxWaitDlg wait;
    CQxDlg::OnInitDialog();
    InitControls();
    m_list.InitList();
    m_list.AddExtendedStyle(kGridLinesFullRow);
    SetupColumns();

    CString selectCode;
    if (!m_strCode.IsEmpty() && CodeExists(m_strCode)) {
        // A preset code is normally shown as a selected row in its parent's level. In mode 1 a
        // code that is not a leaf instead stays in m_strCode, so the dialog opens on the level
        // below it with the first row selected.
        if (m_nMode != 1 || IsLeafCode(m_strCode)) {
            selectCode = m_strCode;
            m_strCode = GetParentCode(m_strCode);
        }
    } else {
        // An unknown code is dropped, and the dialog starts with an empty level code.
        m_strCode.Empty();
    }
    GetRowTexts();
    // The search needs the rows that GetRowTexts has just loaded, so it cannot come earlier.
    if (!selectCode.IsEmpty()) m_list.FindRow(selectCode, FALSE);
    else m_list.SelectFirstRow();

    AfterInit();
    m_list.SetFocus();
    UpdateData(FALSE);
    return TRUE;
}

void CQxCodePickDlg::OnOK() {
    // OK opens the current row instead of closing the dialog; CloseWithOK is the way to end it
    // with IDOK.
    if (IsCommandEnabled(vxres::ID_OPEN)) m_list.OnOpen();
}

void CQxCodePickDlg::GoBack() {
    const CString parent = GetParentCode(m_strCode);
    if (parent == m_strCode) return;
    const CString old = m_strCode;
    m_strCode = parent;
    GetRowTexts();
    // Selects the level just left, so the user sees where they came from.
    m_list.FindRow(old, FALSE);
}
