/*
 * Presents the comparison document as a form: it fills two head fields, colours the rows whose
 * sides differ, and opens related documents from the context menu. Each method fetches its data
 * anew through GetCompareDoc, which gives null when the attached document is of another class, so
 * the callers test it first. For the two query commands, IsContextCommandEnabled looks at the
 * rights and at the row m_nCurRow, and the handlers then build their opening parameters from that
 * same row.
 */
#include "cashbook/ui/ZwXmDeshView.h"

#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "cashbook/ui/ZwXmDeshDoc.h"
#include "docframe/ui/FormDataType.h"
#include "platform/win/Menu.h"

IMPLEMENT_DYNCREATE(CZwXmDeshView, CForthView)

BEGIN_MESSAGE_MAP(CZwXmDeshView, CForthView)
    ON_COMMAND(CZwXmDeshView::kViewVoucherCommand, OnViewVoucher)
    ON_COMMAND(CZwXmDeshView::kViewEntriesCommand, OnViewEntries)
    ON_COMMAND(CZwXmDeshView::kRefreshCommand, OnReloadDocument)
    ON_UPDATE_COMMAND_UI(CZwXmDeshView::kViewVoucherCommand, OnUpdateContextCommand)
    ON_UPDATE_COMMAND_UI(CZwXmDeshView::kViewEntriesCommand, OnUpdateContextCommand)
END_MESSAGE_MAP()

CZwXmDeshView::CZwXmDeshView() = default;
CZwXmDeshView::~CZwXmDeshView() = default;

CZwXmDeshDoc* CZwXmDeshView::GetCompareDoc() const { return dynamic_cast<CZwXmDeshDoc*>(GetDocument()); }

void CZwXmDeshView::GetFieldValue(CFormHeadNote& field) {
    // The base class fills the field first; only the two notes below are then overwritten, so
    // other head fields keep its text.
    CForthView::GetFieldValue(field);
    const CZwXmDeshDoc* doc = GetCompareDoc();
    if (!doc) return;
    if (field.sNote == "日期") {
        CQxWinApp* app = GetTheApp();
        // With the session year 2024 and month "03" this reads 2024年03月; without an application
        // object the year is 0.
        field.sWords.Format("%d年%s月", app ? app->GetYearFileSession().GetYear() : 0, doc->m_strMonth.GetString());
    } else if (field.sNote == "科目") {
        field.sWords.Format("科目：%s", doc->m_strFullName.GetString());
    }
}

COLORREF CZwXmDeshView::GetTextColor(int column, int row, LPCTSTR region) {
    const CZwXmDeshDoc* doc = GetCompareDoc();
    // Row numbers are passed to RowDiffers only for the "TEXT" region; other regions keep the base
    // colour.
    if (doc && region && CString(region) == "TEXT" && doc->RowDiffers(row)) return RGB(255, 0, 0);
    return CForthView::GetTextColor(column, row, region);
}

void CZwXmDeshView::AddContextMenuItems(CMenu* pPopup) {
    if (!pPopup) return;
    // Each item goes directly before the Cut entry, so the calls stand in menu order: 查凭证, 查单式账,
    // separator, Cut.
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kViewVoucherCommand, "查凭证");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kViewEntriesCommand, "查单式账");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
    pPopup->InsertMenu(ID_EDIT_SELECT_ALL, MF_BYCOMMAND | MF_STRING, kRefreshCommand, "刷新");
}

BOOL CZwXmDeshView::IsContextCommandEnabled(UINT nID) {
    const CZwXmDeshDoc* doc = GetCompareDoc();
    CQxWinApp* app = GetTheApp();
    if (nID == kViewVoucherCommand) {
        if (!doc || !app || !app->HasRight("0114")) return FALSE;
        // RowCell is also empty for a hidden column, so an empty cell counts as a missing voucher
        // only when the column is found.
        if (doc->FindColumnOfField(CZwXmDeshDoc::kVoucher) >= 0 &&
            doc->RowCell(m_nCurRow, CZwXmDeshDoc::kVoucher).IsEmpty())
            return FALSE;
        return TRUE;
    }
    if (nID == kViewEntriesCommand)
        return doc && app && app->HasRight("0213") && !doc->RowDate(m_nCurRow).IsEmpty() ? TRUE : FALSE;
    return TRUE;
}

void CZwXmDeshView::OnViewVoucher() {
    const CZwXmDeshDoc* doc = GetCompareDoc();
    CQxWinApp* app = GetTheApp();
    auto* ledger = app ? dynamic_cast<CFormDataType*>(app->FindDataType(1)) : nullptr;
    if (!doc || !ledger) return;
    const CString number = doc->RowCell(m_nCurRow, CZwXmDeshDoc::kVoucher);
    if (number.IsEmpty()) return;
    CStringArrayEx params;
    // Month and number travel as one parameter: month "03" and voucher "12" give "03_12".
    params.Add(doc->m_strMonth + "_" + number);
    ledger->OpenDocument(kVoucherDocType, 0, params);
}

void CZwXmDeshView::OnViewEntries() {
    CZwXmDeshDoc* doc = GetCompareDoc();
    CQxWinApp* app = GetTheApp();
    auto* cashier = app ? dynamic_cast<CFormDataType*>(app->FindDataType(2)) : nullptr;
    if (!doc || !cashier) return;
    const CString date = doc->RowDate(m_nCurRow);
    if (date.IsEmpty()) return;
    CStringArrayEx params;
    // The first six characters keep year and month: 20240315 becomes 202403.
    params.Add(date.Left(6));
    params.Add(doc->m_accounts[1].KNO());
    cashier->OpenDocument(kEntryDocType, 0, params);
}
