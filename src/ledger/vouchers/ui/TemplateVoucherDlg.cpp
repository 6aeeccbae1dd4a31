/*
 * Drives a CTemplateVoucherBuilder from a single button: OnOK starts it, carries it on or confirms
 * the result, depending on what the builder reports. OnInitDialog reads the template header and
 * lays out a fixed grid of item, result and formula. Start readies the evaluator and loads the
 * lines, then RunLoop evaluates and shows them one by one until a pause or the end. The dialog
 * holds no progress of its own; both the next step and the button caption come from m_builder. A
 * failure while opening or starting ends the dialog before a line is evaluated.
 */
#include "ledger/vouchers/ui/TemplateVoucherDlg.h"

#include "app/OperationLog.h"
#include "ledger/vouchers/EntryTemplates.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/TemplateVoucherResources.h"

namespace {

constexpr int kTemplateLogModule = 1;
constexpr int kTemplateUseOperation = 5;

// Called from the base class initializer, so the resources are installed before CQxDlg receives
// the template's ID.
unsigned InstallTemplateVoucherDialog() {
    vxres::InstallTemplateVoucherResources();
    return vxres::IDD_TEMPLATE_VOUCHER;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTemplateVoucherDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_TVOUCHER_PAUSE, TogglePause)
END_MESSAGE_MAP()

CTemplateVoucherDlg::CTemplateVoucherDlg(const CString& number, int year, int month, int day,
                                         CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg(InstallTemplateVoucherDialog(), pParent),
      m_strNumber(number),
      m_pDatabase(pDatabase),
      m_nYear(year),
      m_nMonth(month),
      m_nDay(day) {
    // Enter presses the button: start, go on, confirm.
    m_bEnterMovesFocus = FALSE;
}

void CTemplateVoucherDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_TVOUCHER_LIST, m_list);
}

BOOL CTemplateVoucherDlg::OnInitDialog() {
    // The base call comes first because its data exchange attaches m_list to the control; the list
    // calls below need that window.
    CQxDlg::OnInitDialog();
    CString name;
    try {
        name = LoadTemplateHeader(m_template, m_strNumber, m_pDatabase);
    } catch (const CDaoException& e) {
        AfxMessageBox("凭证分录模板未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // An empty name is the sign for a missing template, so a template without a name would be
    // refused as well.
    if (name.IsEmpty()) {
        AfxMessageBox("无此凭证分录模板！");
        EndDialog(IDCANCEL);
        return TRUE;
    }
    SetWindowText("利用分录模板--(" + m_strNumber + ")" + name + "：自动生成凭证");
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "分录项", LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, "结果", LVCFMT_LEFT, 100);
    m_list.InsertColumn(2, "模板公式", LVCFMT_LEFT, 260);
    // The rows must exist before SetRow, which only sets texts on a row and inserts none.
    for (int row = 0; row < kRows; ++row) m_list.InsertItem(row, "");
    SetRow(kSummaryRow, "摘要", CString(), CString());
    SetRow(kAccountRow, "科目", CString(), CString());
    SetRow(kDirectionRow, "方向", CString(), CString());
    SetRow(kAmountRow, "金额", CString(), CString());
    SetRow(kQuantityRow, "数量或本位币", CString(), CString());
    m_bPause = FALSE;
    CheckDlgButton(vxres::IDC_TVOUCHER_PAUSE, BST_UNCHECKED);
    SetButtonCaption();
    return TRUE;
}

void CTemplateVoucherDlg::SetRow(int row, const CString& item, const CString& result, const CString& formula) {
    // An empty item leaves column 0 alone, so ShowLine can replace result and formula while the
    // captions set at opening stay. Result and formula are written even when empty, which clears
    // what the previous line left there.
    if (!item.IsEmpty()) m_list.SetItemText(row, 0, item);
    m_list.SetItemText(row, 1, result);
    m_list.SetItemText(row, 2, formula);
}

void CTemplateVoucherDlg::ShowLine(const CTemplateVoucherBuilder::CShownLine& shown) {
    SetRow(kSummaryRow, CString(), shown.summary, shown.summaryFormula);
    // Account and direction have no separate formula text in CShownLine, so the same text fills
    // both columns.
    SetRow(kAccountRow, CString(), shown.account, shown.account);
    SetRow(kDirectionRow, CString(), shown.direction, shown.direction);
    SetRow(kAmountRow, CString(), shown.amount, shown.amountFormula);
    SetRow(kQuantityRow, CString(), shown.quantity, shown.quantityFormula);
}

void CTemplateVoucherDlg::OnOK() {
    if (!m_builder.IsStarted()) {
        // After a successful start the same press falls through to RunLoop; after a failed one the
        // dialog has already been ended and nothing may be evaluated.
        if (!Start()) return;
    } else if (m_builder.IsFinished()) {
        // Confirming is a press of its own: the press that evaluates the last line only leaves
        // RunLoop, so its result can be read before the dialog closes. The use is logged here and
        // not at the start, so a cancelled run leaves no entry.
        COperationLog(kTemplateLogModule, kTemplateUseOperation, "使用分录模板“" + m_template.NA + "”生成记账凭证");
        EndDialog(IDOK);
        return;
    }
    RunLoop();
}

void CTemplateVoucherDlg::RunLoop() {
    while (!m_builder.IsFinished()) {
        // Past the end but not finished means lines are still without their voucher line. Advance
        // must move the position before EvaluateCurrentLine, which works on the builder's current
        // line.
        if (m_builder.IsPastEnd()) Advance();
        const BOOL evaluated = EvaluateCurrentLine();
        // A skipped line does not count as a stop. With the pause on and lines skipped, skipped,
        // evaluated, one press runs through all three and halts after the third.
        if (m_bPause && evaluated) break;
    }
}

void CTemplateVoucherDlg::PrepareEngine() { m_builder.PrepareEngine(m_pDatabase, m_nYear, m_nMonth, m_nDay); }

BOOL CTemplateVoucherDlg::Start() {
    try {
        PrepareEngine();
        // On FALSE the dialog was already ended with its own message, so only the result is passed
        // on.
        if (!LoadAndExpandLines()) return FALSE;
    } catch (const CDaoException& e) {
        AfxMessageBox("凭证分录模板未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    SetButtonCaption();
    return TRUE;
}

BOOL CTemplateVoucherDlg::LoadAndExpandLines() {
    const int count = m_builder.LoadLines(m_strNumber, m_pDatabase);
    if (count == 0) {
        AfxMessageBox("此模板未定义凭证分录行！");
        EndDialog(IDCANCEL);
        return FALSE;
    }
    // Goes downwards, for example 2, 1, 0 for three lines: if an expansion puts further lines in
    // behind line i, the indexes still to be handled do not shift.
    for (int i = count - 1; i >= 0; --i) ExpandLine(i);
    return TRUE;
}

void CTemplateVoucherDlg::ExpandLine(int i) {
    CString message;
    // An unusable line is reported and the loop in LoadAndExpandLines goes on with the next one;
    // it does not stop the start.
    if (!m_builder.ExpandLine(i, m_pDatabase, message)) AfxMessageBox(message);
}

void CTemplateVoucherDlg::SetButtonCaption() { SetDlgItemText(IDOK, m_builder.GetButtonCaption()); }

void CTemplateVoucherDlg::Advance() { m_builder.Advance(); }

BOOL CTemplateVoucherDlg::EvaluateCurrentLine() {
    CTemplateVoucherBuilder::CShownLine shown;
    const CTemplateVoucherBuilder::Outcome outcome = m_builder.EvaluateCurrent(shown);
    // For a skipped line the grid keeps showing the last line that was evaluated.
    if (outcome != CTemplateVoucherBuilder::kSkipped) ShowLine(shown);
    // Set for skipped lines too, since any step may change what the builder gives as the caption.
    SetButtonCaption();
    if (outcome == CTemplateVoucherBuilder::kSkipped) return FALSE;
    // RunLoop does not return to the message loop between lines, so the repaint is asked for here
    // instead of waiting for the end of the press.
    UpdateWindow();
    return TRUE;
}

void CTemplateVoucherDlg::TogglePause() {
    // The member is the state that RunLoop reads after each line; the check mark is set from it,
    // so the two agree whatever the control did with the click.
    m_bPause = !m_bPause;
    CheckDlgButton(vxres::IDC_TVOUCHER_PAUSE, m_bPause ? BST_CHECKED : BST_UNCHECKED);
}
