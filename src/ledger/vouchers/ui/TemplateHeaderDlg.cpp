/*
 * Lets the user enter the number, name and flag of an entry template and stores them as a new
 * template or as a change to an existing one. OnInitDialog fills the fields from m_record,
 * proposing the next number for a new template. CanCloseOK checks what was typed, builds a fresh
 * record and passes it to Store, which writes it in one transaction together with the optional
 * extra write. A refusal or a database error makes CanCloseOK return FALSE.
 */
#include "ledger/vouchers/ui/TemplateHeaderDlg.h"

#include "app/OperationLog.h"
#include "ledger/vouchers/EntryTemplates.h"
#include "ledger/vouchers/ui/EntryTemplateDlg.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/EntryTemplateResources.h"

namespace {
constexpr int kTemplateNumberChars = 3;
constexpr int kTemplateNameChars = 40;
// The largest number that fits in kTemplateNumberChars digits. The two belong together, and the
// range message in CanCloseOK names the same limit.
constexpr int kLargestTemplateNumber = 999;
constexpr int kTemplateFlags = 10;
}  // namespace

BEGIN_MESSAGE_MAP(CTemplateHeaderDlg, CQxEditDlg)
    ON_BN_CLICKED(vxres::IDC_THEAD_CONFIRM, OnConfirm)
END_MESSAGE_MAP()

CTemplateHeaderDlg::CTemplateHeaderDlg(CDaoDatabase* pDatabase, BOOL bAdd, const CEntryTemplate& record,
                                       CWnd* pParent)
    : CQxEditDlg((vxres::InstallEntryTemplateResources(), vxres::IDD_TEMPLATE_HEADER), pParent),
      m_pDatabase(pDatabase),
      m_bAdd(bAdd),
      m_record(record) {}

void CTemplateHeaderDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_THEAD_NUMBER, m_numberEdit);
    DDX_Control(pDX, vxres::IDC_THEAD_NAME, m_nameEdit);
    DDX_Text(pDX, vxres::IDC_THEAD_NUMBER, m_strNumber);
    DDX_Text(pDX, vxres::IDC_THEAD_NAME, m_strName);
    DDX_CBIndex(pDX, vxres::IDC_THEAD_FLAG, m_nFlag);
}

BOOL CTemplateHeaderDlg::OnInitDialog() {
    // The base runs first because the edits are bound through the data exchange, and the calls
    // below need their windows.
    CQxEditDlg::OnInitDialog();
    SetWindowText(m_bAdd ? "增加自动凭证模板目录..." : "修改自动凭证模板目录...");
    m_nameEdit.SetInputFormat("STRING NOT |[]'\"", -1, -1);
    m_nameEdit.LimitText(kTemplateNameChars);
    m_numberEdit.LimitText(kTemplateNumberChars);
    if (auto* flags = dynamic_cast<CComboBox*>(GetDlgItem(vxres::IDC_THEAD_FLAG))) {
        flags->ResetContent();
        // The items are the digits in ascending order, so the list index exchanged by DDX_CBIndex
        // is the flag itself.
        for (int i = 0; i < kTemplateFlags; ++i) {
            CString item;
            item.Format("%d", i);
            flags->AddString(item);
        }
    }
    m_strNumber = m_record.N;
    m_strName = m_record.NA;
    m_nFlag = m_record.bz;
    if (m_bAdd) {
        try {
            const int next = GetNextTemplateNumber(m_pDatabase);
            // A next number of 1000 is proposed as 999 to fit the field; if that one is taken,
            // Store refuses it.
            m_strNumber.Format("%d", next > kLargestTemplateNumber ? kLargestTemplateNumber : next);
        } catch (const CDaoException& e) {
            // The dialog still opens after a failed read, with the number from m_record in the
            // field.
            CEntryTemplateDlg::ReportError(e.GetDescription());
        }
    } else {
        m_strOldNumber = m_record.N;
    }
    // Comes after the list is filled, as an index can be selected only once its item exists.
    UpdateData(FALSE);
    return TRUE;
}

void CTemplateHeaderDlg::OnConfirm() { OnOK(); }

// The result is FALSE in every case, so a caller can show the message, move the focus and refuse
// in one return statement.
BOOL CTemplateHeaderDlg::Refuse(const CString& text, UINT nIcon, BOOL bCaption, int nField) {
    if (bCaption) MessageBox(text, "Vexlor软件", MB_OK | nIcon);
    else AfxMessageBox(text, MB_OK | nIcon);
    GotoDlgCtrl(GetDlgItem(nField));
    return FALSE;
}

BOOL CTemplateHeaderDlg::Store(const CEntryTemplate& record) {
    CDaoTransaction transaction(m_pDatabase);
    // A change goes only to the template as the list showed it (m_record until stored).
    CString stale;
    const bool stored = m_bAdd ? InsertTemplate(record, m_pDatabase) : UpdateTemplate(m_record, record, m_pDatabase, &stale);
    if (!stored) {
        transaction.Rollback();  // the refusal waits for the user without the file's write lock
        // A filled stale text means the template no longer matches m_record; an empty one is
        // reported as a number already in use.
        if (!stale.IsEmpty()) {
            // What was typed stays in the fields; the list reads its rows again when the dialog ends.
            m_bStale = TRUE;
            return Refuse(stale, MB_ICONWARNING, FALSE, vxres::IDC_THEAD_NAME);
        }
        return Refuse("模板序号已存在，请重输!", MB_ICONWARNING, TRUE, vxres::IDC_THEAD_NUMBER);
    }
    // Runs after the header is written and before the commit, so a FALSE from it leaves the header
    // uncommitted too. No message is shown here; the callback gives its own.
    if (m_extraWrite && !m_extraWrite(record)) return FALSE;
    transaction.Commit();
    return TRUE;
}

BOOL CTemplateHeaderDlg::CanCloseOK() {
    m_strNumber.Trim();
    if (m_strNumber.IsEmpty()) return Refuse("模板序号不能为空，请重输!", MB_ICONERROR, FALSE, vxres::IDC_THEAD_NUMBER);
    const int number = ParseTemplateNumber(m_strNumber);
    // Only the lower end is tested here; the three-character limit on the field keeps typed
    // numbers from passing 999.
    if (number < 1)
        return Refuse("模板序号应为1至999的整数，请重输!", MB_ICONWARNING, TRUE, vxres::IDC_THEAD_NUMBER);
    if (m_strName.IsEmpty()) return Refuse("模板名称不能为空，请重输!", MB_ICONERROR, FALSE, vxres::IDC_THEAD_NAME);
    CEntryTemplate record;
    // The text is rebuilt from the parsed value, so 7 is stored as "7" without padding.
    record.N.Format("%d", number);
    record.NA = m_strName;
    // With nothing selected the index is -1, which is stored as flag 0.
    record.bz = m_nFlag >= 0 && m_nFlag < kTemplateFlags ? m_nFlag : 0;
    try {
        if (!Store(record)) return FALSE;
    } catch (const CDaoException& e) {
        CEntryTemplateDlg::ReportError(e.GetDescription());
        return FALSE;
    }
    // Replaced only after the commit: after a refused change, the next attempt must still compare
    // against the template as it was read.
    m_record = record;
    COperationLog(CEntryTemplateDlg::kLogModule, CEntryTemplateDlg::kLogOperation,
                  CString(m_bAdd ? "增加" : "修改") + "凭证分录模板");
    return TRUE;
}
