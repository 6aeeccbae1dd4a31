/*
 * Fills and runs a one-column list of months from which a cost sheet is opened, checked against
 * vouchers or deleted. Every row is plain text that begins with the two-digit month, and
 * costed-month rows add an underscore and the operator number. Later steps cut month and operator
 * back out of that text, so a change to the row layout must be made in all of them. Open and
 * modify set the close mode and then send IDOK; CanCloseOK copies the selected month into
 * m_nMonth, where the caller finds it.
 */
#include "inventory/costing/ui/ChBenListDlg.h"

#include "app/OperationLog.h"
#include "app/Rights.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/NumberFormat.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/costing/StockLedger.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/InventoryDocumentResources.h"
#include "res/ResourceIds.h"

namespace {

// Has to equal kCostedMonths in QxchBenDoc.cpp, under which QueryOpen looks up who saved a month.
constexpr int kCostedMonthRows = 6;

}  // namespace

// ---------------- the list ----------------

void CChBenList::Fill() {
    // OnDelete calls this again on a filled list, so the old rows have to go first.
    DeleteAllItems();
    CDaoDatabase* db = m_pDlg->m_pDatabase;
    auto upTo = [&](const char* sql) {
        // The iif in the queries yields an empty text instead of Null when no record matches. A
        // last month of 5 gives the rows 01月 to 05月, including months without documents, and a
        // value above 12 stops at 12.
        const int last = TextToInt(QueryText(db, sql));
        for (int m = 1; m <= last && m <= 12; ++m) {
            CStringArray texts;
            texts.Add(ZeroPadded(m, 2) + "月");
            InsertRow(texts, 0);
        }
    };
    if (m_pDlg->m_bCompare) {
        upTo("SELECT iif(Count(*)>0,max(TT),'') FROM P3");
    } else if (GetChParam(11) == 0) {
        upTo("SELECT iif(Count(*)>0,max(PTT),'') FROM GdDir Where YW>='1' And YW<='3'");
    } else {
        CSysCsTabRecordArray rows;
        CSysCsTabRecord().SelectList(kCostedMonthRows, rows, db);
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            // CsN is the month and CsVal the operator who saved it. The value is trimmed because
            // IsCommandAllowed compares it exactly with the session's operator number.
            CString value = rows[i].CsVal;
            value.Trim();
            CStringArray texts;
            texts.Add(ZeroPadded(static_cast<int>(rows[i].CsN), 2) + "月_" + value);
            InsertRow(texts, 0);
        }
    }
    int chosen = 0;
    // If no row carries m_nMonth, chosen stays 0, so a list with rows still starts with a
    // selection.
    for (int i = 0; i < GetItemCount(); ++i)
        if (TextToInt(GetItemText(i, 0).Left(2)) == m_pDlg->m_nMonth) chosen = i;
    if (GetItemCount() > 0) {
        SetItemState(chosen, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(chosen, FALSE);
    }
}

void CChBenList::AddMenuItems(CMenu* pPopup) {
    for (UINT id : {static_cast<UINT>(ID_EDIT_COPY), static_cast<UINT>(ID_EDIT_CUT),
                    static_cast<UINT>(ID_EDIT_PASTE), static_cast<UINT>(vxres::ID_NEW)})
        pPopup->RemoveMenu(id, MF_BYCOMMAND);
    // The comparison reuses the modify command under another caption, so choosing it runs OnModify
    // and sets close mode 1.
    if (m_pDlg->m_bCompare)
        pPopup->ModifyMenu(vxres::ID_MODIFY, MF_BYCOMMAND | MF_STRING, vxres::ID_MODIFY, "逐个凭证检测");
    else
        pPopup->RemoveMenu(vxres::ID_MODIFY, MF_BYCOMMAND);
    if (m_pDlg->m_bCompare || GetChParam(11) != 1) pPopup->RemoveMenu(vxres::ID_DELETE, MF_BYCOMMAND);
}

BOOL CChBenList::IsCommandAllowed(UINT nID) {
    if (nID != vxres::ID_DELETE) return TRUE;
    if (m_pDlg->m_bCompare || GetChParam(11) != 1 || GetSelectedCount() != 1 || !HasModuleRight(7, "30"))
        return FALSE;
    // Exactly one row is selected at this point, so the index is valid. Mid(5) skips the two
    // digits, 月 and the underscore, which counts 月 as two bytes.
    const int row = GetNextItem(-1, LVNI_SELECTED);
    return GetItemText(row, 0).Mid(5) == vx::inventory::SessionOperatorNo();
}

CString CChBenList::GetDatabasePath() {
    CDaoDatabase* db = m_pDlg->m_pDatabase;
    return db && db->IsOpen() ? db->GetName() : CString();
}

void CChBenList::GetIcons(CUIntArray& icons) { icons.Add(m_pDlg->m_nIcon); }

void CChBenList::OnOpen() {
    // Set before the message because SendMessage returns only after IDOK has been handled.
    m_pDlg->m_nCloseMode = 0;
    m_pDlg->SendMessage(WM_COMMAND, IDOK);
}

void CChBenList::OnModify() {
    m_pDlg->m_nCloseMode = 1;
    m_pDlg->SendMessage(WM_COMMAND, IDOK);
}

void CChBenList::OnDelete() {
    if (!IsCommandEnabled(vxres::ID_DELETE)) return;
    if (AfxMessageBox("真的要删除本月成本计算表吗？", MB_YESNOCANCEL | MB_ICONINFORMATION) != IDYES) return;
    const int row = GetNextItem(-1, LVNI_SELECTED);
    // Kept as a number because the row may be gone after Fill, while the log entry still needs the
    // month.
    const int month = TextToInt(GetItemText(row, 0).Left(2));
    // The row shows the operator who saved the sheet, this operator (IsCommandAllowed): the
    // store deletes the month's row only while it is still his.
    const CString message =
        vx::inventory::DeleteCostedMonth(month, GetItemText(row, 0).Mid(5), m_pDlg->m_pDatabase);
    // A refusal also refills the list, since the stored months may no longer be those shown, and
    // it leaves no log entry.
    if (!message.IsEmpty()) {
        AfxMessageBox(message, MB_OK | MB_ICONERROR);
        Fill();
        return;
    }
    Fill();
    CString note;
    note.Format("删除 %d 月份成本计算单。", month);
    COperationLog(7, 14, note);
}

// ---------------- the dialog ----------------

CChBenListDlg::CChBenListDlg(int month, const CString& title, UINT icon, CDaoDatabase* pDatabase, BOOL bCompare,
                             CWnd* pParent)
    : CQxDlg((vxres::InstallInventoryDocumentResources(), vxres::IDD_CH_COST_MONTHS), pParent),
      m_nMonth(month),
      m_strTitle(title),
      m_nIcon(icon),
      m_pDatabase(pDatabase),
      m_bCompare(bCompare) {
    // The list's methods use m_pDlg without testing it, so it is set before the dialog window
    // exists.
    m_list.m_pDlg = this;
}

void CChBenListDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_CHBEN_LIST, m_list);
}

BOOL CChBenListDlg::OnInitDialog() {
    // In MFC the base initialisation runs DoDataExchange, which binds m_list to its control; the
    // list calls below depend on that.
    CQxDlg::OnInitDialog();
    if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
    m_list.InitList();
    m_list.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CUIntArray widths;
    CStringArray captions;
    widths.Add(200);
    captions.Add(GetChParam(11) == 1 && !m_bCompare ? "月份_操作员" : "月份");
    m_list.InsertColumns(widths, captions);
    m_list.Fill();
    return TRUE;
}

BOOL CChBenListDlg::CanCloseOK() {
    if (m_bCompare && !HasLedgerModule()) {
        AfxMessageBox("没有集成财务处理模块，此功能不可用！", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    if (m_list.GetSelectedCount() != 1) return FALSE;
    // The month changes only once all checks have passed: a row "07月_12" gives 7, while a refused
    // close leaves the old month in place.
    m_nMonth = TextToInt(m_list.GetItemText(m_list.GetNextItem(-1, LVNI_SELECTED), 0).Left(2));
    return TRUE;
}
