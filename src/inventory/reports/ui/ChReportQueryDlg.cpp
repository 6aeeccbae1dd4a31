/*
 * Asks for the period, kind, warehouse, goods, customer and row mode of a stock report, in wording
 * that depends on whether the report is by class or by time. The caller sets the kind, mode and
 * remove-empty members between construction and DoModal; OnInitDialog shows them. Only the edits
 * go through DoDataExchange: lists and buttons are filled and read directly. CanCloseOK checks the
 * dates, then joins them into eight-digit texts that must lie within the business year, and last
 * reads the lists and buttons.
 */
#include "inventory/reports/ui/ChReportQueryDlg.h"

#include "admin/BusinessMonths.h"
#include "core/util/DateHelpers.h"
#include "core/util/NumberFormat.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/catalogue/ui/ChCatalogDlg.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/InventoryDocumentResources.h"

using namespace vxres;

namespace {

// The list position is the kind plus one, because the first entry, 全部, stands for kind -1.
// Reordering the names would change the stored kinds.
const char* const kQueryKinds[] = {"全部", "购货业务", "销货业务", "内部调拨", "货物领用业务", "移库业务", "损溢"};

}  // namespace

BEGIN_MESSAGE_MAP(CChReportQueryDlg, CQxDlg)
    ON_BN_CLICKED(IDC_CHRQ_BROWSE_GOODS, OnBrowseGoods)
    ON_BN_CLICKED(IDC_CHRQ_BROWSE_CUSTOMER, OnBrowseCustomer)
    ON_CBN_CLOSEUP(IDC_CHRQ_KIND, OnKindCloseUp)
END_MESSAGE_MAP()

CChReportQueryDlg::CChReportQueryDlg(CDaoDatabase* pDatabase, const CString& start, const CString& end,
                                     const CString& goods, const CString& customer, const CString& warehouse,
                                     int byClass, CWnd* pParent)
    : CQxDlg((InstallInventoryDocumentResources(), IDD_CH_REPORT_QUERY), pParent),
      m_strStartYear(start.Left(4)),
      m_strStartMonth(start.Mid(4, 2)),
      m_strStartDay(start.Mid(6, 2)),
      m_strEndYear(end.Left(4)),
      m_strEndMonth(end.Mid(4, 2)),
      m_strEndDay(end.Mid(6, 2)),
      m_strGoods(goods),
      m_strCustomer(customer),
      m_strWarehouse(warehouse),
      m_nByClass(byClass),
      m_pDatabase(pDatabase) {}

void CChReportQueryDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHRQ_GOODS, m_goodsEdit);
    DDX_Control(pDX, IDC_CHRQ_CUSTOMER, m_customerEdit);
    const struct {
        UINT id;
        CString* text;
        int most;
    } edits[] = {{IDC_CHRQ_START_YEAR, &m_strStartYear, 4}, {IDC_CHRQ_START_MONTH, &m_strStartMonth, 2},
                 {IDC_CHRQ_START_DAY, &m_strStartDay, 2},   {IDC_CHRQ_END_YEAR, &m_strEndYear, 4},
                 {IDC_CHRQ_END_MONTH, &m_strEndMonth, 2},   {IDC_CHRQ_END_DAY, &m_strEndDay, 2},
                 {IDC_CHRQ_GOODS, &m_strGoods, 14},         {IDC_CHRQ_CUSTOMER, &m_strCustomer, 14}};
    // The length limits also bound the date parts, so a year has at most four characters and a
    // month or day at most two.
    for (const auto& e : edits) {
        DDX_Text(pDX, static_cast<int>(e.id), *e.text);
        DDV_MaxChars(pDX, *e.text, e.most);
    }
}

BOOL CChReportQueryDlg::OnInitDialog() {
    // The base call comes first because it attaches the goods and customer edits, which
    // SetInputFormat needs; the lists are not part of the exchange and can be filled later.
    CQxDlg::OnInitDialog();
    SetWindowText(m_nByClass ? "打开分类报表" : "打开序时报表");
    m_goodsEdit.SetInputFormat("CLASSNOSTRING", -1, -1);
    m_customerEdit.SetInputFormat("CLASSNOSTRING", -1, -1);
    if (auto* warehouses = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CHRQ_WAREHOUSE))) {
        warehouses->SetExtendedUI(TRUE);
        // Entry 0 means no restriction; CanCloseOK turns it back into an empty warehouse code.
        warehouses->AddString("全部");
        CGdLibArray list;
        vx::inventory::ReadWarehouses(list, m_pDatabase);
        int selected = 0;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            CString code = list[i].KNO, name = list[i].NA;
            code.Trim();
            name.Trim();
            const int at = warehouses->AddString(code + "_" + name);
            // Position 0 doubles as "nothing found yet", so the first warehouse whose code begins
            // with the stored one is selected, and a code that matches none falls back to 全部.
            if (!m_strWarehouse.IsEmpty() && selected == 0 && code.Left(m_strWarehouse.GetLength()) == m_strWarehouse)
                selected = at;
        }
        warehouses->SetCurSel(selected);
    }
    if (auto* kinds = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CHRQ_KIND))) {
        kinds->SetExtendedUI(TRUE);
        for (const char* kind : kQueryKinds) kinds->AddString(kind);
        // Kind -1 selects position 0 and kind 1 selects position 2, 销货业务.
        kinds->SetCurSel(m_nKind + 1);
    }
    CheckDlgButton(IDC_CHRQ_REMOVE_EMPTY, m_nRemoveEmpty ? 1 : 0);
    SetDlgItemText(IDC_CHRQ_MODE, m_nByClass ? "货物" : "逐日");
    SetDlgItemText(IDC_CHRQ_OTHER_MODE, m_nByClass ? "下级" : "逐月");
    // The two buttons are set as opposites. Mode 1 means 货物 or 逐日 rows, mode 0 means 下级 or 逐月
    // rows; only the first button is read back on OK.
    CheckDlgButton(IDC_CHRQ_MODE, m_nMode ? 1 : 0);
    CheckDlgButton(IDC_CHRQ_OTHER_MODE, m_nMode ? 0 : 1);
    EnableCustomer(m_nKind >= 0 && m_nKind <= 3);
    return TRUE;
}

int CChReportQueryDlg::SelectedKindPosition() {
    auto* kinds = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CHRQ_KIND));
    return kinds ? kinds->GetCurSel() : -1;
}

void CChReportQueryDlg::EnableCustomer(bool on) {
    for (UINT id : {IDC_CHRQ_CUSTOMER, IDC_CHRQ_BROWSE_CUSTOMER})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

void CChReportQueryDlg::OnKindCloseUp() {
    const int position = SelectedKindPosition();
    // Positions 1 to 4 are kinds 0 to 3, the same range OnInitDialog tests by kind.
    EnableCustomer(position >= 1 && position <= 4);
}

void CChReportQueryDlg::OnBrowseGoods() {
    UpdateData(TRUE);
    CString code = m_strGoods;
    // A cancelled choice returns before UpdateData(FALSE), so the edits keep what was typed.
    if (!CChCatalogDlg::PickCode(m_pDatabase, 2, code, this)) return;
    m_strGoods = code;
    UpdateData(FALSE);
}

void CChReportQueryDlg::OnBrowseCustomer() {
    const int position = SelectedKindPosition();
    if (position < 1 || position > 4) return;
    UpdateData(TRUE);
    // The account list opens at the parent of the typed code: "113-02-05" starts at "113-02". A
    // code without a dash starts from an empty text.
    const int dash = m_strCustomer.ReverseFind('-');
    CAccountDirDlg dlg(1, m_pDatabase, 3, dash >= 0 ? m_strCustomer.Left(dash) : CString());
    if (dlg.DoModal() != IDOK) return;
    m_strCustomer = dlg.m_strCode;
    UpdateData(FALSE);
}

BOOL CChReportQueryDlg::Refuse(const char* message, UINT focus) {
    AfxMessageBox(message, MB_OK);
    if (CWnd* control = GetDlgItem(focus)) GotoDlgCtrl(control);
    return FALSE;
}

BOOL CChReportQueryDlg::CanCloseOK() {
    if (!UpdateData(TRUE)) return FALSE;
    // The checks below run in dependent order: a month is known to be 1 to 12 before DaysInMonth
    // receives it, and the end is compared part by part with a start that has already passed.
    const int sy = TextToInt(m_strStartYear), sm = TextToInt(m_strStartMonth), sd = TextToInt(m_strStartDay);
    const int ey = TextToInt(m_strEndYear), em = TextToInt(m_strEndMonth), ed = TextToInt(m_strEndDay);
    if (sy < 1990) return Refuse("起始年份太小！", IDC_CHRQ_START_YEAR);
    if (sm < 1 || sm > 12) return Refuse("起始月份不合理！", IDC_CHRQ_START_MONTH);
    if (sd < 1 || sd > DaysInMonth(sy, sm)) return Refuse("起始日份不合理！", IDC_CHRQ_START_DAY);
    if (ey < sy) return Refuse("终止年不能小于起始年份！", IDC_CHRQ_END_YEAR);
    if (em < 1 || em > 12 || (ey == sy && em < sm)) return Refuse("终止月份不合理！", IDC_CHRQ_END_MONTH);
    // The start day matters only within the same month: 2024-03-15 to 2024-03-10 is refused, while
    // 2024-03-15 to 2024-04-10 passes.
    if (ed < 1 || ed > DaysInMonth(ey, em) || (ey == sy && em == sm && ed < sd))
        return Refuse("终止日份不合理！", IDC_CHRQ_END_DAY);
    // Padding comes out as spaces and is replaced by zeros just below: 2024, 3, 5 gives "2024 3 5"
    // and then "20240305".
    m_strStart.Format("%4d%2d%2d", sy, sm, sd);
    m_strEnd.Format("%4d%2d%2d", ey, em, ed);
    m_strStart.Replace(" ", "0");
    m_strEnd.Replace(" ", "0");
    const CString first = CBusinessMonths::GetMonthDateText(m_pDatabase, 1, 0);
    const CString last = CBusinessMonths::GetMonthDateText(m_pDatabase, 12, 1);
    // Texts of eight digits with the year first sort in date order, so plain string comparison is
    // enough for both limits.
    if (m_strStart < first) {
        AfxMessageBox("起始时间" + m_strStart + "小于当前年度的起始日“" + first + "”！", MB_OK);
        if (CWnd* control = GetDlgItem(IDC_CHRQ_START_YEAR)) GotoDlgCtrl(control);
        return FALSE;
    }
    if (m_strEnd > last) {
        AfxMessageBox("终止时间" + m_strEnd + "大于当前年度的年末日“" + last + "”！", MB_OK);
        if (CWnd* control = GetDlgItem(IDC_CHRQ_END_YEAR)) GotoDlgCtrl(control);
        return FALSE;
    }
    // Without a selection the position is -1 and the result -2, which the next line raises to -1,
    // so no choice counts as all kinds.
    m_nKind = SelectedKindPosition() - 1;
    if (m_nKind < -1) m_nKind = -1;
    m_strWarehouse.Empty();
    if (auto* warehouses = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CHRQ_WAREHOUSE)); warehouses && warehouses->GetCurSel() > 0) {
        CString text;
        warehouses->GetLBText(warehouses->GetCurSel(), text);
        // The entries were built as code, underscore and name, so the code is cut from the front
        // of the text; the cut relies on codes of two characters.
        m_strWarehouse = text.Left(2);
    }
    m_nRemoveEmpty = IsDlgButtonChecked(IDC_CHRQ_REMOVE_EMPTY) ? 1 : 0;
    m_nMode = IsDlgButtonChecked(IDC_CHRQ_MODE) ? 1 : 0;
    return TRUE;
}
