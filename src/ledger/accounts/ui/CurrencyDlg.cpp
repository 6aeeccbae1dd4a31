/*
 * Runs the two-list currency dialog: the constructor gives both lists the database and a pointer
 * back to the dialog, and OnInitDialog fills them. After that the lists steer the dialog: taking
 * the focus sets the active list, and a changed currency selection loads that currency's rates.
 * The three buttons forward to the active list, which does the storing, and then refresh their own
 * enabled state. Database errors while reading are shown in a message and leave the dialog open.
 */
#include "ledger/accounts/ui/CurrencyDlg.h"

#include "platform/dao/DaoException.h"
#include "platform/win/Bitmap.h"
#include "platform/win/DC.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/AccountDialogResources.h"
#include "res/AdminResources.h"
#include "res/ResourceIds.h"
#include "res/YearDialogResources.h"
#include "ui/ListOperations.h"

namespace {
constexpr int kMarkerWidth = 29;
constexpr int kMarkerHeight = 16;

// The row icons of both lists are the program's shared pictures 600 and 609.
unsigned InstallCurrencyResources() {
    // The resources are installed while the argument of the base constructor is evaluated, so the
    // template exists before the base class receives its number.
    vxres::InstallAdminResources();
    vxres::InstallYearDialogResources();
    vxres::InstallAccountDialogResources();
    return vxres::IDD_CURRENCY;
}

// Width and caption are added as a pair because InsertColumns matches the two arrays by index;
// OnInitDialog empties both before describing the second list.
void AddCurrencyColumn(CUIntArray& widths, CStringArray& captions, unsigned width, const char* caption) {
    widths.Add(width);
    captions.Add(caption);
}
}  // namespace

BEGIN_MESSAGE_MAP(CCurrencyDlg, CQxEditDlg)
    ON_BN_CLICKED(vxres::IDC_CURRENCY_NEW, OnNewEntry)
    ON_BN_CLICKED(vxres::IDC_CURRENCY_MODIFY, OnModifyEntry)
    ON_BN_CLICKED(vxres::IDC_CURRENCY_DELETE, OnDeleteEntry)
    ON_NOTIFY(LVN_ITEMCHANGED, vxres::IDC_CURRENCY_LIST, OnCurrencyChanged)
END_MESSAGE_MAP()

CCurrencyDlg::CCurrencyDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxEditDlg(InstallCurrencyResources(), pParent), m_pDatabase(pDatabase) {
    m_bEnterMovesFocus = FALSE;
    // The lists call back through m_pDlg and read through m_pDatabase, so both are set before the
    // first Reload.
    m_currencyList.m_pDlg = this;
    m_currencyList.m_pDatabase = pDatabase;
    m_rateList.m_pDlg = this;
    m_rateList.m_pDatabase = pDatabase;
}

void CCurrencyDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_CURRENCY_LIST, m_currencyList);
    DDX_Control(pDX, vxres::IDC_RATE_LIST, m_rateList);
}

BOOL CCurrencyDlg::OnInitDialog() {
    CQxEditDlg::OnInitDialog();
    CUIntArray widths;
    CStringArray captions;
    AddCurrencyColumn(widths, captions, 80, "代码");
    AddCurrencyColumn(widths, captions, 120, "外币名称");
    AddCurrencyColumn(widths, captions, 120, "汇兑损益科目");
    m_currencyList.InitList();
    m_currencyList.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_currencyList.InsertColumns(widths, captions);
    widths.RemoveAll();
    captions.RemoveAll();
    AddCurrencyColumn(widths, captions, 90, "设置日期");
    AddCurrencyColumn(widths, captions, 90, "外币数");
    AddCurrencyColumn(widths, captions, 90, "本位币数");
    m_rateList.InitList();
    m_rateList.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_rateList.InsertColumns(widths, captions);
    try {
        m_currencyList.Reload();
        if (m_currencyList.GetItemCount() > 0) {
            ShowAndSelectRow(&m_currencyList, 0);
            // The code is assigned directly and Reload called below, because ShowRatesOf would
            // return at once for a code equal to the one already held.
            m_rateList.m_strCode = m_currencyList.m_records[0].WNO;
        } else {
            m_rateList.m_strCode.Empty();
        }
        m_rateList.Reload();
        if (m_currencyList.GetItemCount() > 0 && m_rateList.GetItemCount() > 0) ShowAndSelectRow(&m_rateList, 0);
    } catch (const CDaoException& e) {
        AfxMessageBox("外币科目未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    if (CWnd* place = GetDlgItem(vxres::IDC_CURRENCY_MARKER)) {
        CRect rect;
        place->GetWindowRect(&rect);
        // GetWindowRect gives screen coordinates, while DrawMarker paints on the dialog's client
        // area.
        ScreenToClient(&rect);
        m_ptMarker = rect.TopLeft();
    }
    DrawMarker();
    UpdateButtons();
    return TRUE;
}

CQxListCtrl& CCurrencyDlg::ActiveList() {
    if (m_nActiveList) return m_currencyList;
    return m_rateList;
}

void CCurrencyDlg::SetActiveList(int nActive) {
    m_nActiveList = nActive ? 1 : 0;
    DrawMarker();
    UpdateButtons();
}

UINT CCurrencyDlg::GetMarkerBitmap() const {
    return m_nActiveList ? vxres::IDB_CURRENCY_ACTIVE : vxres::IDB_RATE_ACTIVE;
}

void CCurrencyDlg::UpdateButtons() {
    // Without a window there are no buttons to look up, so an early call does nothing.
    if (!GetSafeHwnd()) return;
    CQxListCtrl& list = ActiveList();
    const bool rows = list.GetItemCount() > 0;
    if (CWnd* modify = GetDlgItem(vxres::IDC_CURRENCY_MODIFY)) modify->EnableWindow(rows && list.GetSelectedCount() == 1);
    if (CWnd* remove = GetDlgItem(vxres::IDC_CURRENCY_DELETE)) remove->EnableWindow(rows);
    if (CWnd* add = GetDlgItem(vxres::IDC_CURRENCY_NEW))
        add->EnableWindow(m_nActiveList == 1 || m_currencyList.GetSelectedCount() == 1);
}

void CCurrencyDlg::ShowRatesOf(const CString& code) {
    // Selection changes arrive in bursts, and this test spares a reload when the currency stays
    // the same. The code is stored before reading, so a failed read is not repeated for that code
    // until another one has been shown.
    if (code == m_rateList.m_strCode) return;
    m_rateList.m_strCode = code;
    try {
        m_rateList.Reload();
    } catch (const CDaoException& e) {
        AfxMessageBox("汇率未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
}

void CCurrencyDlg::DrawMarker() {
    if (!GetSafeHwnd()) return;
    CBitmap picture;
    if (!picture.LoadBitmap(GetMarkerBitmap())) return;
    CDC* dc = GetDC();
    if (!dc) return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&picture);
    dc->BitBlt(m_ptMarker.x, m_ptMarker.y, kMarkerWidth, kMarkerHeight, &memory, 0, 0, SRCCOPY);
    // The old bitmap goes back first, since GDI does not delete a bitmap that is still selected
    // into a device context.
    memory.SelectObject(old);
    ReleaseDC(dc);
}

void CCurrencyDlg::OnPaint() {
    CQxEditDlg::OnPaint();
    // The marker is painted straight onto the window and not kept by a control, so it has to be
    // drawn again after the base class has painted.
    DrawMarker();
}

BOOL CCurrencyDlg::CanCloseOK() {
    // OK, and with it Enter, means modify here; returning FALSE keeps the dialog open afterwards.
    OnModifyEntry();
    return FALSE;
}

void CCurrencyDlg::OnNewEntry() {
    // A new currency needs no selected row, whereas the rate list is first asked whether its
    // command is allowed at the moment.
    if (m_nActiveList) m_currencyList.OnNew();
    else if (m_rateList.IsCommandEnabled(vxres::ID_NEW)) m_rateList.OnNew();
    UpdateButtons();
}

void CCurrencyDlg::OnModifyEntry() {
    if (ActiveList().GetSelectedCount() == 1) ActiveList().OnModify();
    UpdateButtons();
}

void CCurrencyDlg::OnDeleteEntry() {
    ActiveList().OnDelete();
    UpdateButtons();
}

void CCurrencyDlg::OnCurrencyChanged(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    const int row = GetFirstSelectedItem(&m_currencyList);
    // CCurrencyListCtrl::Reload empties m_records before it deletes the rows, so a notification
    // sent meanwhile can name a row without a record. With no usable row the rate list keeps the
    // currency it shows.
    if (row >= 0 && row < m_currencyList.m_records.GetSize()) ShowRatesOf(m_currencyList.m_records[row].WNO);
    UpdateButtons();
}
