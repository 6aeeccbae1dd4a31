/*
 * Fills the combo box from the registry history when the dialog opens and, on confirmation, stores
 * the text if the box does not list it yet. The caption of the owning window picks the key, so
 * windows with the same caption share a history.
 */
#include "ui/QxFindDlg.h"

#include "core/util/RegKey.h"
#include "core/util/TextHelpers.h"
#include "platform/base/RegistryStore.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "res/ListPrintResources.h"

namespace {
constexpr const char* kHistoryRoot = "Software\\DaVediv\\QxListCtrl\\";
constexpr const char* kNoCaption = "Vexlor列表框";
}  // namespace

// The comma expression installs the resources before the base class receives the template id.
CQxFindDlg::CQxFindDlg(int nColumn, CWnd* pOwner)
    : CQxDlg((vxres::InstallListPrintResources(), vxres::IDD_LIST_FIND), nullptr, 128), m_nColumn(nColumn) {
    m_strHistoryKey = HistoryKey(pOwner ? pOwner->GetWindowText() : CString());
    if (pOwner) SetOwner(pOwner);
}

CString CQxFindDlg::HistoryKey(const CString& caption) {
    return CString(kHistoryRoot) + (caption.IsEmpty() ? CString(kNoCaption) : caption);
}

void CQxFindDlg::ReadHistory(const CString& key, CStringArray& texts) {
    CStringArray names;
    CRegistryKey reg;
    reg.EnumValues(HKEY_CURRENT_USER, key, names, texts, CRegistryKey::kNoSort);
}

void CQxFindDlg::AddToHistory(const CString& key, const CString& text) {
    CStringArray texts;
    ReadHistory(key, texts);
    texts.Add(text);
    CRegistryKey reg;
    // The new text is last in the array: after three stored texts it becomes value "4", while
    // after 50 it has index 50 and the loop ends before it. A failed write stops the loop and
    // keeps what was written so far.
    for (INT_PTR i = 0; i < texts.GetSize() && i < kHistoryMax; ++i)
        if (!reg.WriteValue(HKEY_CURRENT_USER, key, FormatString("%d", static_cast<int>(i + 1)), texts[i])) break;
}

void CQxFindDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_CBString(pDX, vxres::IDC_FIND_TEXT, m_strText);
}

BOOL CQxFindDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    SetDlgItemText(vxres::IDC_FIND_NOTE, FormatString("注：在第 %d 栏中查找", m_nColumn + 1));
    auto* box = static_cast<CComboBox*>(GetDlgItem(vxres::IDC_FIND_TEXT));
    CStringArray texts;
    ReadHistory(m_strHistoryKey, texts);
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) box->AddString(texts[i]);
    box->SendMessage(CB_SETEXTENDEDUI, TRUE);
    UpdateData(FALSE);
    return TRUE;
}

// Tests m_strText, not the control, so the data exchange must have run before. Empty text keeps
// the dialog open without a message.
BOOL CQxFindDlg::CanCloseOK() {
    if (m_strText.IsEmpty()) return FALSE;
    auto* box = static_cast<CComboBox*>(GetDlgItem(vxres::IDC_FIND_TEXT));
    bool known = false;
    for (int i = 0; box && i < box->GetCount() && !known; ++i) {
        CString item;
        box->GetLBText(i, item);
        // Case is ignored: "ABC" is not stored again when "abc" is listed.
        known = item.CompareNoCase(m_strText) == 0;
    }
    if (!known) AddToHistory(m_strHistoryKey, m_strText);
    return TRUE;
}
