/*
 * Edits a single currency and stores it when OK passes its checks. OnInitDialog fills the text
 * members from the next free code or from the given record, and the data exchange carries them to
 * the edits. CanCloseOK validates, stores, then logs; FALSE from it keeps the dialog open, except
 * after a stale refusal, which has already ended it as cancelled. m_record holds the record as the
 * list showed it until the store succeeds, then the stored one, which the list reads back.
 */
#include "ledger/accounts/ui/CurrencyEditDlg.h"

#include "app/OperationLog.h"
#include "core/db/AfterTransaction.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/Currencies.h"
#include "ledger/accounts/ui/CurrencyDlg.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/AccountDialogResources.h"

namespace {
constexpr int kCurrencyNameChars = 10;

int CountCurrencyNameChars(const CString& text) {
    int count = 0;
    // The index advances by the length of the character found there, so a character stored in
    // several bytes counts once against the limit of 10.
    for (int i = 0; i < text.GetLength(); i += text.CharLengthAt(i)) ++count;
    return count;
}

// Whether the account exists in SUBT and has no sub-accounts.
bool IsLowestLedgerAccount(const CString& account, CDaoDatabase* pDatabase) {
    // The count covers the account's own row plus its sub-accounts: 1001 alone gives 1, 1001 with
    // 1001-01 gives 2, and an unknown account gives 0. SqlLikeLiteral keeps wildcard characters in
    // the typed account from acting as a pattern.
    return QueryLong(pDatabase, "Select Count(*) From Subt Where Trim(KNO)=" + SqlQuote(account) +
                                    " or Trim(KNO) Like " + SqlQuote(SqlLikeLiteral(account) + "-*")) == 1;
}
}  // namespace

BEGIN_MESSAGE_MAP(CCurrencyEditDlg, CQxEditDlg)
    ON_BN_CLICKED(vxres::IDC_CURRENCY_CONFIRM, OnConfirm)
END_MESSAGE_MAP()

CCurrencyEditDlg::CCurrencyEditDlg(CDaoDatabase* pDatabase, BOOL bAdd, const CCurrencyRecord& record, CWnd* pParent)
    : CQxEditDlg((vxres::InstallAccountDialogResources(), vxres::IDD_CURRENCY_EDIT), pParent),
      m_pDatabase(pDatabase),
      m_bAdd(bAdd),
      m_record(record) {}

void CCurrencyEditDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_CURRENCY_CODE, m_codeEdit);
    DDX_Control(pDX, vxres::IDC_CURRENCY_NAME, m_nameEdit);
    DDX_Control(pDX, vxres::IDC_CURRENCY_ACCOUNT, m_accountEdit);
    DDX_Text(pDX, vxres::IDC_CURRENCY_CODE, m_strCode);
    DDX_Text(pDX, vxres::IDC_CURRENCY_NAME, m_strName);
    DDX_Text(pDX, vxres::IDC_CURRENCY_ACCOUNT, m_strAccount);
}

BOOL CCurrencyEditDlg::OnInitDialog() {
    if (m_bAdd) {
        const int next = GetNextCurrencyCode(m_pDatabase);
        // The proposal stays inside the range that CanCloseOK accepts: a next code of 10000 is
        // shown as 9999, and if that one is taken the insert reports it.
        m_strCode.Format("%d", next > 9999 ? 9999 : next);
        m_strName.Empty();
        m_strAccount.Empty();
    } else {
        m_strCode = m_record.WNO;
        m_strName = m_record.NA;
        m_strAccount = m_record.HO;
        // The code itself may be edited, so the old one is kept to find the stored row and to name
        // it in the log.
        m_strOldCode = m_record.WNO;
    }
    // The base call moves the text members into the controls and attaches the edit objects, so the
    // members are filled before it and the input formats set after it.
    CQxEditDlg::OnInitDialog();
    SetWindowText(m_bAdd ? "增加外币币种..." : "修改外币币种...");
    m_codeEdit.SetInputFormat("STRING 0123456789", -1, -1);
    m_codeEdit.LimitText(4);
    m_nameEdit.SetInputFormat("STRING NOT |[]'\"", -1, -1);
    m_nameEdit.LimitText(kCurrencyNameChars);
    m_accountEdit.SetInputFormat("CLASSNOSTRING", 13, 25);
    m_accountEdit.LimitText(25);
    return TRUE;
}

void CCurrencyEditDlg::OnConfirm() { OnOK(); }

BOOL CCurrencyEditDlg::Refuse(const char* text, int nField) {
    MessageBox(text, "Vexlor软件", MB_OK | MB_ICONWARNING);
    GotoDlgCtrl(GetDlgItem(nField));
    return FALSE;
}

BOOL CCurrencyEditDlg::RefuseStale(const CString& refusal) {
    // The flag is set before the dialog ends, because the caller sees just a cancel from DoModal
    // and needs IsStale to know that its rows are out of date.
    m_bStale = TRUE;
    ShowAfterTransaction(m_pDatabase, refusal, MB_OK | MB_ICONWARNING);
    EndDialog(IDCANCEL);
    return FALSE;
}

BOOL CCurrencyEditDlg::CanCloseOK() {
    m_strCode.Trim();
    const int code = TextToInt(m_strCode);
    if (m_strCode.IsEmpty() || !IsNumberText(m_strCode, -1, 0) || code < 1 || code > 9999)
        return Refuse("币种代码不能小于1或大于9999，请重输！", vxres::IDC_CURRENCY_CODE);
    // The code is brought to its stored form and shown that way: 12 becomes 0012, so 12 and 0012
    // cannot end up as two currencies.
    FormatZeroPadded(code, m_strCode, 4, false);
    SetDlgItemText(vxres::IDC_CURRENCY_CODE, m_strCode);
    if (m_strName.IsEmpty()) return Refuse("币名不能为空，请重输!", vxres::IDC_CURRENCY_NAME);
    if (CountCurrencyNameChars(m_strName) > kCurrencyNameChars)
        return Refuse("币名不能超过10个字，请重输!", vxres::IDC_CURRENCY_NAME);
    if (m_strName.FindOneOf("|[]'\"") >= 0)
        return Refuse("币名不能含有| [ ] ' \"等字符，请重输!", vxres::IDC_CURRENCY_NAME);
    try {
        // The gain and loss account is optional: an empty one skips the lookup.
        if (!m_strAccount.IsEmpty()) {
            if (TableExists(m_pDatabase, "SUBT")) {
                if (!IsLowestLedgerAccount(m_strAccount, m_pDatabase))
                    return Refuse("汇兑损益科目不存在或非最低明细科目，请重输！", vxres::IDC_CURRENCY_ACCOUNT);
            } else {
                m_strAccount.Empty();
            }
        }
        CCurrencyRecord record;
        record.WNO = m_strCode;
        record.NA = m_strName;
        record.HO = m_strAccount;
        // A change goes only to the currency as the list showed it (m_record until stored).
        CString refusal;
        const bool stored = m_bAdd ? InsertCurrency(record, m_pDatabase)
                                   : UpdateCurrency(m_strOldCode, record, m_pDatabase, &m_record, &refusal);
        // The refusal is tested before the plain failure, since a stale currency would otherwise
        // be reported as a duplicate code.
        if (!refusal.IsEmpty()) return RefuseStale(refusal);
        if (!stored) {
            AfxMessageBox("代码为" + m_strCode + "的外币已存在，重新指定代码！");
            return FALSE;
        }
        // Replaced after the store has succeeded, so that a further try after a duplicate code
        // still compares with the currency as the list showed it.
        m_record = record;
    } catch (const CDaoException& e) {
        AfxMessageBox("外币未能保存：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    COperationLog(0, CCurrencyDlg::kLogOperation,
                  m_bAdd ? "设置外币(" + m_strCode + ")：" + m_strName : "修改外币(" + m_strOldCode + ")为：" + m_strCode);
    return TRUE;
}
