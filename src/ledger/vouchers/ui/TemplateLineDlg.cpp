/*
 * Edits one template line in a modal dialog: the constructor copies the line given, OnInitDialog
 * spreads it over the field members and sends them to the controls, and CanCloseOK builds a new
 * line from those members and stores it. Until a store succeeds, m_line keeps the line as it was
 * given, and an update is checked against that copy. Refused input, a taken number, a stale row
 * and a database error each make CanCloseOK return FALSE. The caller reads the outcome through
 * GetLine and IsStale.
 */
#include "ledger/vouchers/ui/TemplateLineDlg.h"

#include "app/OperationLog.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/vouchers/EntryTemplates.h"
#include "ledger/vouchers/ui/EntryTemplateDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/EntryTemplateResources.h"

namespace {
constexpr int kLineNumberChars = 3;
constexpr int kLineSummaryChars = 40;
constexpr int kAccountChars = 200;
constexpr int kFormulaChars = 250;
constexpr int kLargestLineNumber = 999;
constexpr const char* kFormulaFormat = "STRING NOT |[]'";
}  // namespace

BEGIN_MESSAGE_MAP(CTemplateLineDlg, CQxEditDlg)
    ON_BN_CLICKED(vxres::IDC_TLINE_CONFIRM, OnConfirm)
    ON_BN_CLICKED(vxres::IDC_TLINE_PICK, OnPickAccount)
END_MESSAGE_MAP()

CTemplateLineDlg::CTemplateLineDlg(CDaoDatabase* pDatabase, const CString& templateNumber, BOOL bAdd,
                                   const CEntryTemplateLine& line, CWnd* pParent)
    : CQxEditDlg((vxres::InstallEntryTemplateResources(), vxres::IDD_TEMPLATE_LINE), pParent),
      m_pDatabase(pDatabase),
      m_strTemplate(templateNumber),
      m_bAdd(bAdd),
      m_line(line) {}

void CTemplateLineDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_TLINE_NUMBER, m_numberEdit);
    DDX_Control(pDX, vxres::IDC_TLINE_SUMMARY, m_summaryEdit);
    DDX_Control(pDX, vxres::IDC_TLINE_ACCOUNT, m_accountEdit);
    DDX_Control(pDX, vxres::IDC_TLINE_AMOUNT, m_amountEdit);
    DDX_Control(pDX, vxres::IDC_TLINE_QUANTITY, m_quantityEdit);
    DDX_Text(pDX, vxres::IDC_TLINE_NUMBER, m_strNumber);
    DDX_Text(pDX, vxres::IDC_TLINE_SUMMARY, m_strSummary);
    DDX_Text(pDX, vxres::IDC_TLINE_ACCOUNT, m_strAccount);
    DDX_Text(pDX, vxres::IDC_TLINE_AMOUNT, m_strAmount);
    DDX_Text(pDX, vxres::IDC_TLINE_QUANTITY, m_strQuantity);
    DDX_Radio(pDX, vxres::IDC_TLINE_DEBIT, m_nCredit);
    // All switches but the last have consecutive control numbers starting at IDC_TLINE_SUB1; the
    // last one is bound by its own identifier.
    for (int i = 0; i < CEntryTemplateLine::kSwitches - 1; ++i)
        DDX_Check(pDX, static_cast<int>(vxres::IDC_TLINE_SUB1) + i, m_switches[i]);
    DDX_Check(pDX, vxres::IDC_TLINE_UNIT, m_switches[CEntryTemplateLine::kSwitches - 1]);
}

BOOL CTemplateLineDlg::OnInitDialog() {
    // The base call comes first because its data exchange attaches the edit members, and the
    // formats and limits below need attached controls.
    CQxEditDlg::OnInitDialog();
    SetWindowText(CString(m_bAdd ? "增加" : "修改") + "模板(" + m_strTemplate + ")分录取数公式...");
    m_numberEdit.SetInputFormat("STRING 0123456789", -1, -1);
    m_numberEdit.LimitText(kLineNumberChars);
    m_summaryEdit.SetInputFormat(kFormulaFormat, -1, -1);
    m_summaryEdit.LimitText(kLineSummaryChars);
    m_accountEdit.SetInputFormat("STRING 0123456789-\\;\"*?", -1, -1);
    m_accountEdit.LimitText(kAccountChars);
    m_amountEdit.SetInputFormat(kFormulaFormat, -1, -1);
    m_amountEdit.LimitText(kFormulaChars);
    m_quantityEdit.SetInputFormat(kFormulaFormat, -1, -1);
    m_quantityEdit.LimitText(kFormulaChars);
    m_strNumber = m_line.RN;
    m_strSummary = m_line.MRY;
    m_strAccount = m_line.KNO;
    m_strAmount = m_line.FML;
    m_strQuantity = m_line.FMLNU;
    // Only -1 shows as credit; any other value shows as debit, and CanCloseOK writes back either
    // -1 or 1.
    m_nCredit = m_line.F == -1 ? 1 : 0;
    for (int i = 0; i < CEntryTemplateLine::kSwitches; ++i) m_switches[i] = m_line.usingsub[i] ? 1 : 0;
    if (m_bAdd) {
        try {
            const int next = GetNextTemplateLineNumber(m_strTemplate, m_pDatabase);
            // A next number of 1000 is proposed as 999, which the insert refuses if it is taken.
            // If the lookup throws, the field keeps the number of the line given.
            m_strNumber.Format("%d", next > kLargestLineNumber ? kLargestLineNumber : next);
        } catch (const CDaoException& e) {
            CEntryTemplateDlg::ReportError(e.GetDescription());
        }
    } else {
        m_strOldLine = m_line.RN;
    }
    UpdateData(FALSE);
    return TRUE;
}

void CTemplateLineDlg::OnConfirm() { OnOK(); }

void CTemplateLineDlg::OnPickAccount() {
    // Typed text is read into the members first; otherwise the UpdateData(FALSE) after the pick
    // would overwrite the other fields with their old values.
    UpdateData(TRUE);
    CAccountDirDlg directory(1, m_pDatabase, 3, m_strAccount);
    if (directory.DoModal() != IDOK) return;
    m_strAccount = directory.m_strCode;
    UpdateData(FALSE);
}

BOOL CTemplateLineDlg::Refuse(const CString& text, BOOL bCaption, int nField) {
    if (bCaption) MessageBox(text, "Vexlor软件", MB_OK | MB_ICONWARNING);
    else AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    // The focus moves after the message box has closed, since closing it gives the focus back to
    // the control that had it.
    GotoDlgCtrl(GetDlgItem(nField));
    return FALSE;
}

// Works on the members, not the controls, so the fields must have been transferred before this
// runs.
BOOL CTemplateLineDlg::CanCloseOK() {
    m_strNumber.Trim();
    if (m_strNumber.IsEmpty()) return Refuse("分录序号不能为空，请重输!", TRUE, vxres::IDC_TLINE_NUMBER);
    const int number = ParseTemplateNumber(m_strNumber);
    if (number < 1) return Refuse("分录序号应为1至999的整数，请重输!", TRUE, vxres::IDC_TLINE_NUMBER);
    if (m_strSummary.IsEmpty()) return Refuse("分录摘要不能为空，请重输!", TRUE, vxres::IDC_TLINE_SUMMARY);
    if (m_strAccount.IsEmpty()) return Refuse("会计科目不能为空，请重输!", TRUE, vxres::IDC_TLINE_ACCOUNT);
    if (m_strAmount.IsEmpty()) return Refuse("分录金额取数公式不能为空，请重输!", FALSE, vxres::IDC_TLINE_AMOUNT);
    CEntryTemplateLine line;
    // The number is written from the parsed value, not from the typed text.
    line.RN.Format("%d", number);
    line.MRY = m_strSummary;
    line.KNO = m_strAccount;
    line.F = m_nCredit == 1 ? -1 : 1;
    line.FML = m_strAmount;
    line.FMLNU = m_strQuantity;
    for (int i = 0; i < CEntryTemplateLine::kSwitches; ++i) line.usingsub[i] = m_switches[i] ? 1 : 0;
    try {
        // A change goes only to the line as the list showed it (m_line until stored).
        CString stale;
        // An insert reports a taken number by returning false. An update also receives m_line, the
        // row as the list showed it, and fills stale when the stored row no longer matches.
        const bool stored = m_bAdd ? InsertTemplateLine(m_strTemplate, line, m_pDatabase)
                                   : UpdateTemplateLine(m_strTemplate, m_line, line, m_pDatabase, &stale);
        // Tested before the plain failure below, so that a changed row is not reported as a taken
        // number.
        if (!stale.IsEmpty()) {
            // What was typed stays in the fields; the list reads its rows again when the dialog ends.
            m_bStale = TRUE;
            return Refuse(stale, FALSE, vxres::IDC_TLINE_SUMMARY);
        }
        if (!stored) return Refuse("分录序号已存在，请重输!", TRUE, vxres::IDC_TLINE_NUMBER);
    } catch (const CDaoException& e) {
        CEntryTemplateDlg::ReportError(e.GetDescription());
        return FALSE;
    }
    // Replaced only after a successful store, so an OK repeated after a refusal is still compared
    // with the line the list showed.
    m_line = line;
    COperationLog(CEntryTemplateDlg::kLogModule, CEntryTemplateDlg::kLineLogOperation,
                  CString(m_bAdd ? "增加" : "修改") + "凭证分录模板记录");
    return TRUE;
}
