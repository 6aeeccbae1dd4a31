/*
 * Asks for the month range, document kind and optional warehouse, goods and customer codes of a
 * journal, and hands them back checked, with caption texts made from them. DoDataExchange moves
 * list positions and typed codes both ways; OnKindCloseUp and Browse read the controls into the
 * members, change those and write them back. CanCloseOK turns the positions into two-digit months
 * and a kind and looks up each code given, so the caller should take the results only after an
 * accepted OK.
 */
#include "inventory/reports/ui/ChBookQueryDlg.h"

#include "core/util/NumberFormat.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/documents/ui/ChDocumentPrompts.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/InventoryDocumentResources.h"

using namespace vxres;

namespace {

// The list position is stored unchanged as m_nKind, so inserting or moving a name shifts the kind
// numbers, the 0..5 check in CanCloseOK and the 0..3 customer range in OnKindCloseUp.
const char* const kBookKinds[] = {"进货", "销货收入", "进价销售转售价销售", "内部领用", "移库", "损溢调整"};

}  // namespace

BEGIN_MESSAGE_MAP(CChBookQueryDlg, CQxDlg)
    ON_CBN_CLOSEUP(IDC_CHBQ_KIND, OnKindCloseUp)
    ON_BN_CLICKED(IDC_CHBQ_BROWSE_WAREHOUSE, OnBrowseWarehouse)
    ON_BN_CLICKED(IDC_CHBQ_BROWSE_GOODS, OnBrowseGoods)
    ON_BN_CLICKED(IDC_CHBQ_BROWSE_CUSTOMER, OnBrowseCustomer)
END_MESSAGE_MAP()

CChBookQueryDlg::CChBookQueryDlg(int kind, const CString& from, const CString& to, const CString& warehouse,
                                 const CString& goods, const CString& customer, CDaoDatabase* pDatabase,
                                 CWnd* pParent)
    : CQxDlg((InstallInventoryDocumentResources(), IDD_CH_BOOK_QUERY), pParent),
      m_nKindPosition(kind),
      m_nKind(kind),
      m_nFromPosition(TextToInt(from) - 1),
      m_nToPosition(TextToInt(to) - 1),
      m_strWarehouse(warehouse),
      m_strGoods(goods),
      m_strCustomer(customer),
      m_strFrom(from),
      m_strTo(to),
      m_pDatabase(pDatabase) {}

void CChBookQueryDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHBQ_WAREHOUSE, m_warehouseEdit);
    DDX_Control(pDX, IDC_CHBQ_GOODS, m_goodsEdit);
    DDX_Control(pDX, IDC_CHBQ_CUSTOMER, m_customerEdit);
    DDX_CBIndex(pDX, IDC_CHBQ_KIND, m_nKindPosition);
    DDX_CBIndex(pDX, IDC_CHBQ_FROM, m_nFromPosition);
    DDX_CBIndex(pDX, IDC_CHBQ_TO, m_nToPosition);
    DDX_Text(pDX, IDC_CHBQ_WAREHOUSE, m_strWarehouse);
    DDV_MaxChars(pDX, m_strWarehouse, 2);
    DDX_Text(pDX, IDC_CHBQ_GOODS, m_strGoods);
    DDV_MaxChars(pDX, m_strGoods, 14);
    DDX_Text(pDX, IDC_CHBQ_CUSTOMER, m_strCustomer);
    DDV_MaxChars(pDX, m_strCustomer, 25);
}

BOOL CChBookQueryDlg::OnInitDialog() {
    // The lists are filled before the base call because the exchange it starts selects entries by
    // index, and an empty list has nothing to select.
    for (UINT id : {IDC_CHBQ_FROM, IDC_CHBQ_TO, IDC_CHBQ_KIND}) {
        auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id));
        if (!list) continue;
        list->SetExtendedUI(TRUE);
        if (id == IDC_CHBQ_KIND) {
            for (const char* kind : kBookKinds) list->AddString(kind);
        } else {
            for (int m = 1; m <= 12; ++m) list->AddString(ZeroPadded(m, 2) + "月");
        }
    }
    vx::inventory::ReadRootAccounts(m_roots, m_pDatabase);
    CQxDlg::OnInitDialog();
    // Input formats are set after the base call, since DDX_Control attaches the edits to their
    // windows during it.
    m_warehouseEdit.SetInputFormat("STRING DIGIT", 2, -1);
    m_goodsEdit.SetInputFormat("CLASSNOSTRING", 6, -1);
    m_customerEdit.SetInputFormat("CLASSNOSTRING", 6, -1);
    OnKindCloseUp();
    return TRUE;
}

void CChBookQueryDlg::OnKindCloseUp() {
    // Typed text is read first; otherwise the closing UpdateData(FALSE) would overwrite it with
    // older member values.
    UpdateData(TRUE);
    const bool several = vx::inventory::GetDefaultWarehouse(m_pDatabase).IsEmpty();
    for (UINT id : {IDC_CHBQ_WAREHOUSE, IDC_CHBQ_BROWSE_WAREHOUSE})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(several ? TRUE : FALSE);
    if (!several) m_strWarehouse.Empty();
    const bool customer = m_nKindPosition >= 0 && m_nKindPosition <= 3;
    for (UINT id : {IDC_CHBQ_CUSTOMER, IDC_CHBQ_BROWSE_CUSTOMER})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(customer ? TRUE : FALSE);
    if (!customer) m_strCustomer.Empty();
    UpdateData(FALSE);
}

void CChBookQueryDlg::Browse(int which) {
    UpdateData(TRUE);
    CString chosen;
    UINT focus = IDC_CHBQ_WAREHOUSE;
    if (which == 0) {
        chosen = vx::inventory::PickWarehouseCode(m_pDatabase, m_strWarehouse, true);
        if (chosen.IsEmpty()) return;
        m_strWarehouse = chosen;
    } else if (which == 1) {
        chosen = vx::inventory::PickGoodsCode(m_pDatabase, m_strGoods);
        if (chosen.IsEmpty()) return;
        m_strGoods = chosen;
        focus = IDC_CHBQ_GOODS;
    } else {
        CString start = m_strCustomer;
        // With no customer typed, the account list opens at the root account of kinds 0 to 2; for
        // kind 3 the start stays empty.
        if (start.IsEmpty() && m_nKindPosition >= 0 && m_nKindPosition <= 2) start = m_roots[m_nKindPosition];
        CAccountDirDlg dlg(1, m_pDatabase, 3, start);
        if (dlg.DoModal() != IDOK) return;
        m_strCustomer = dlg.m_strCode;
        focus = IDC_CHBQ_CUSTOMER;
    }
    if (CWnd* control = GetDlgItem(focus)) GotoDlgCtrl(control);
    UpdateData(FALSE);
}

// The constant FALSE lets a failed check report, move the focus and leave CanCloseOK in one return
// statement.
BOOL CChBookQueryDlg::Refuse(const char* message, UINT focus) {
    AfxMessageBox(message, MB_OK | MB_ICONERROR);
    if (CWnd* control = GetDlgItem(focus)) GotoDlgCtrl(control);
    return FALSE;
}

BOOL CChBookQueryDlg::CanCloseOK() {
    if (!UpdateData(TRUE)) return FALSE;
    // September to March arrives as positions 8 and 2, is swapped to 2 and 8, and gives "03" and
    // "09" below.
    if (m_nToPosition < m_nFromPosition) std::swap(m_nToPosition, m_nFromPosition);
    // A list without a selection gives -1, which this range check catches.
    if (m_nFromPosition < 0 || m_nFromPosition > 11) return Refuse("时间不合适！", IDC_CHBQ_FROM);
    if (m_nToPosition < 0 || m_nToPosition > 11) return Refuse("时间不合适！", IDC_CHBQ_TO);
    m_strFrom = ZeroPadded(m_nFromPosition + 1, 2);
    m_strTo = ZeroPadded(m_nToPosition + 1, 2);
    if (m_nKindPosition < 0 || m_nKindPosition > 5) return Refuse("业务类别不合适！", IDC_CHBQ_KIND);
    m_nKind = m_nKindPosition;
    // The texts are packed from the front: with only a goods code given, its text lands in
    // m_limits[0] and the other two stay empty. Clearing first removes texts left by an earlier
    // refused attempt.
    for (CString& limit : m_limits) limit.Empty();
    int next = 0;
    if (!m_strWarehouse.IsEmpty()) {
        CGdLibRecord warehouse;
        if (!vx::inventory::ReadWarehouse(m_strWarehouse, warehouse, m_pDatabase))
            return Refuse("仓库不合适！", IDC_CHBQ_WAREHOUSE);
        CString name = warehouse.NA;
        name.Trim();
        m_limits[next++].Format("仓库：%s", name.GetString());
    }
    if (!m_strGoods.IsEmpty()) {
        CChSubt goods;
        goods.KNO() = m_strGoods;
        // Only a result of exactly one record accepts the code.
        if (goods.Load(m_pDatabase, kQxWhereRecord, false) != 1) return Refuse("存货不合适！", IDC_CHBQ_GOODS);
        m_limits[next++].Format("货物：%s", goods.NA().GetString());
    }
    if (!m_strCustomer.IsEmpty()) {
        CZwSubt account(1);
        account.KNO() = m_strCustomer;
        if (account.Load(m_pDatabase, kQxWhereRecord, false) != 1) return Refuse("客户不合适！", IDC_CHBQ_CUSTOMER);
        // Kind 0 labels the account as the supplying side (供货), the other kinds as the receiving
        // side (收货).
        m_limits[next++].Format("%s货：%s", m_nKind == 0 ? "供" : "收", account.NA().GetString());
    }
    return TRUE;
}
