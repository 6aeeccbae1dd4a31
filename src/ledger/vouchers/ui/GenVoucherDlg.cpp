/*
 * Takes a voucher from a typed date and number to a stored record, leaving the source of its lines
 * to a subclass. Opening proposes a number and fills the fields; OK then runs CheckDate,
 * BuildLines, ValidateLines and Store in that order, and any refusal returns FALSE through Refuse.
 * The header and the line array are members shared by all these steps, so the hooks work on them
 * directly. WriteBackReferences is passed into Store as a callback instead of being called here.
 */
#include "ledger/vouchers/ui/GenVoucherDlg.h"

#include <optional>

#include "core/util/NumberFormat.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "ledger/vouchers/VoucherGenerator.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/GenVoucherResources.h"
#include "ui/QxWaitDlg.h"

namespace {

// Turns the field CheckDate blames into the control that gets the focus. kNoField gives 0, which
// Refuse takes as leaving the focus where it is.
UINT FieldControl(CVoucherGenerator::Field field) {
    switch (field) {
        case CVoucherGenerator::kYearField: return vxres::IDC_GEN_VOUCHER_YEAR;
        case CVoucherGenerator::kMonthField: return vxres::IDC_GEN_VOUCHER_MONTH;
        case CVoucherGenerator::kDayField: return vxres::IDC_GEN_VOUCHER_DAY;
        case CVoucherGenerator::kNoField: break;
    }
    return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CGenVoucherDlg, CQxEditDlg)
    ON_BN_CLICKED(vxres::IDC_GEN_VOUCHER_LARGEST, OnLargestNumber)
END_MESSAGE_MAP()

CGenVoucherDlg::CGenVoucherDlg(CDaoDatabase* pDatabase, const CString& month, const CString& title, CWnd* pParent)
    : CQxEditDlg((vxres::InstallGenVoucherResources(), vxres::IDD_GEN_VOUCHER), pParent),
      m_pDatabase(pDatabase),
      m_strTitle(title) {
    // The header is cleared before TT is set, so the month passed in is what remains.
    m_header.Clear();
    m_header.TT = month;
}

void CGenVoucherDlg::SetDefaultMonth() {}

BOOL CGenVoucherDlg::BuildLines() { return FALSE; }

CString CGenVoucherDlg::WriteBackReferences() { return CString(); }

BOOL CGenVoucherDlg::ValidateLines() {
    // Merging comes first, so the account check and the empty test see the lines as they would be
    // stored. An array with nothing left after merging ends at the second refusal.
    CVoucherGenerator::MergeLines(m_lines);
    const CString refusal = CVoucherGenerator::CheckAccounts(m_lines, m_pDatabase);
    if (!refusal.IsEmpty()) return Refuse(refusal, vxres::IDC_GEN_VOUCHER_YEAR);
    if (m_lines.IsEmpty()) return Refuse("未生成有效的会计分录行！", vxres::IDC_GEN_VOUCHER_YEAR);
    return TRUE;
}

void CGenVoucherDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GEN_VOUCHER_YEAR, m_yearEdit);
    DDX_Control(pDX, vxres::IDC_GEN_VOUCHER_MONTH, m_monthEdit);
    DDX_Control(pDX, vxres::IDC_GEN_VOUCHER_DAY, m_dayEdit);
    DDX_Control(pDX, vxres::IDC_GEN_VOUCHER_NUMBER, m_numberEdit);
    DDX_Control(pDX, vxres::IDC_GEN_VOUCHER_ATTACHMENTS, m_attachmentsEdit);
    DDX_Text(pDX, vxres::IDC_GEN_VOUCHER_EXPLAIN, m_strExplain);
    DDX_Text(pDX, vxres::IDC_GEN_VOUCHER_YEAR, m_strYear);
    DDX_Text(pDX, vxres::IDC_GEN_VOUCHER_MONTH, m_strMonth);
    DDX_Text(pDX, vxres::IDC_GEN_VOUCHER_DAY, m_strDay);
    // The number goes straight into the header's CER, with no text member between; date and
    // attachments stay text until CanCloseOK has checked them.
    DDX_Text(pDX, vxres::IDC_GEN_VOUCHER_NUMBER, m_header.CER);
    DDX_Text(pDX, vxres::IDC_GEN_VOUCHER_ATTACHMENTS, m_strAttachments);
}

BOOL CGenVoucherDlg::OnInitDialog() {
    CQxEditDlg::OnInitDialog();
    // Runs after the base has attached the edit controls and before TT is used below, so a month
    // set by an override decides both the proposed number and the month shown.
    SetDefaultMonth();
    if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
    m_yearEdit.SetInputFormat("STRING DIGIT", 4, -1);
    m_yearEdit.LimitText(4);
    m_monthEdit.SetInputFormat("STRING DIGIT", 2, -1);
    m_monthEdit.LimitText(2);
    m_dayEdit.SetInputFormat("STRING DIGIT", 2, -1);
    m_dayEdit.LimitText(2);
    m_numberEdit.SetInputFormat("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 4, -1);
    m_numberEdit.LimitText(4);
    m_attachmentsEdit.SetInputFormat("STRING DIGIT", 4, -1);
    m_attachmentsEdit.LimitText(4);
    try {
        // A database error here is only reported; the dialog still opens and the user can type a
        // number.
        m_header.CER = m_header.GetFirstFreeNumber(CString(), m_header.TT, m_pDatabase);
    } catch (const CDaoException& e) {
        AfxMessageBox("凭证号未能产生：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    m_strYear.Format("%d", vx::ledger::SessionYear());
    m_strMonth = m_header.TT;
    UpdateData(FALSE);
    return TRUE;
}

void CGenVoucherDlg::OnLargestNumber() {
    // The typed number and month must be read first: the class is taken from the typed number, and
    // the next number is sought in the typed month. If a query throws, CER keeps the typed number
    // and is shown again.
    UpdateData(TRUE);
    try {
        const CString classCode = GetClassOfNumber(m_header.CER, m_pDatabase);
        RepadNumberText(m_strMonth, 2, false);
        m_header.CER = m_header.GetNextNumber(classCode, m_strMonth, m_pDatabase);
    } catch (const CDaoException& e) {
        AfxMessageBox("凭证号未能产生：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    UpdateData(FALSE);
    GotoDlgCtrl(GetDlgItem(vxres::IDC_GEN_VOUCHER_NUMBER));
}

BOOL CGenVoucherDlg::Refuse(const CString& text, UINT nField) {
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
    if (nField != 0) GotoDlgCtrl(GetDlgItem(static_cast<int>(nField)));
    return FALSE;
}

BOOL CGenVoucherDlg::CanCloseOK() {
    CVoucherGenerator::Field field = CVoucherGenerator::kNoField;
    CString date, month;
    const CString refusal =
        CVoucherGenerator::CheckDate(m_strYear, m_strMonth, m_strDay, date, month, field, m_pDatabase);
    UpdateData(FALSE);
    // The focus follows the field CheckDate reported, so a wrong day leads back to the day edit.
    if (!refusal.IsEmpty()) return Refuse(refusal, FieldControl(field));
    m_header.T = date;
    // TT comes from the checked date and replaces the month given at opening, whatever the month
    // field shows.
    m_header.TT = month;
    // Only an empty field is refused; a typed 0 passes and is stored as zero attachments.
    if (m_strAttachments.IsEmpty()) return Refuse("未录入附件数！", vxres::IDC_GEN_VOUCHER_ATTACHMENTS);
    m_header.PN = TextToInt(m_strAttachments);
    m_header.OPP = vx::ledger::SessionOperatorNo();

    CVoucherGenerator::StoreResult result = CVoucherGenerator::kStored;
    CString sourceRefusal;
    try {
        // The wait window is optional so that it can be closed and reopened between steps. As a
        // local of the try block it is also gone before the handler or the switch below shows a
        // message.
        std::optional<CQxWaitDlg> wait(std::in_place);
        // Without emptying the array, a second OK after a refusal would add the same lines again.
        m_lines.RemoveAll();
        if (!BuildLines()) return FALSE;
        // ValidateLines may show a message box, so the wait window is closed for it and put up
        // again for the store.
        wait.reset();
        if (!ValidateLines()) return FALSE;
        wait.emplace();
        // The lambda reaches the subclass's override through the virtual call. sourceRefusal
        // carries the text shown for kSourceChanged.
        result = CVoucherGenerator::Store(m_header, m_lines, m_pDatabase, [this] { return WriteBackReferences(); },
                                          m_strStoreRight, &sourceRefusal);
    } catch (const CDaoException& e) {
        return Refuse("凭证未能生成：\n" + e.GetDescription(), 0);
    }
    switch (result) {
        case CVoucherGenerator::kStored: break;
        case CVoucherGenerator::kMonthClosed:
            return Refuse(CVoucherGenerator::StoreMessage(result), vxres::IDC_GEN_VOUCHER_DAY);
        case CVoucherGenerator::kNumberRefused:
            return Refuse(CVoucherGenerator::StoreMessage(result), vxres::IDC_GEN_VOUCHER_NUMBER);
        case CVoucherGenerator::kSourceChanged: return Refuse(sourceRefusal, 0);
        case CVoucherGenerator::kNoValidLine:
        case CVoucherGenerator::kNoRight: return Refuse(CVoucherGenerator::StoreMessage(result), 0);
    }
    const CString stored = CVoucherGenerator::StoredMessage(m_header, m_lines);
    // A line break in the text means more follows the success message, so the icon becomes a
    // warning; a one-line text gets the information icon.
    AfxMessageBox(stored, MB_OK | (stored.Find('\n') >= 0 ? MB_ICONWARNING : MB_ICONINFORMATION));
    return TRUE;
}
