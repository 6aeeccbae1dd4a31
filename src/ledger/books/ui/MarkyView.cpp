/*
 * Shows the lines found by a CMarkyDoc and adds two commands: opening the voucher of the current
 * line and searching again. Opening goes from IsContextCommandEnabled through GetVoucherKey to the
 * general ledger's OpenDocument, with m_nCurRow choosing the line. Searching again has the
 * document rebuild its rows before the view takes them over. The methods reach the document
 * through GetSearchDoc and test its result, which is null when the view has no document of that
 * type.
 */
#include "ledger/books/ui/MarkyView.h"

#include "admin/BusinessMonths.h"
#include "app/QxWinApp.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/grid/GridText.h"
#include "ledger/books/ui/MarkyDoc.h"
#include "platform/dao/DaoException.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"

using vx::grid::Eq;

namespace {

constexpr int kLedgerModule = 1;
constexpr int kVoucherDocType = 100;

// The general ledger's descriptor, when the program has that module.
CQxDataType* LedgerModule() {
    CQxWinApp* app = GetTheApp();
    return app ? app->FindDataType(kLedgerModule) : nullptr;
}

}  // namespace

IMPLEMENT_DYNCREATE(CMarkyView, CForthView)

BEGIN_MESSAGE_MAP(CMarkyView, CForthView)
    ON_COMMAND(CMarkyView::kViewVoucherCommand, OnViewVoucher)
    ON_COMMAND(CMarkyView::kRefreshCommand, OnRefresh)
    ON_UPDATE_COMMAND_UI(CMarkyView::kViewVoucherCommand, OnUpdateContextCommand)
    ON_UPDATE_COMMAND_UI(CMarkyView::kBackCommand, OnUpdateContextCommand)
END_MESSAGE_MAP()

CMarkyView::CMarkyView() = default;
CMarkyView::~CMarkyView() = default;

CMarkyDoc* CMarkyView::GetSearchDoc() const { return dynamic_cast<CMarkyDoc*>(GetDocument()); }

void CMarkyView::GetFieldValue(CFormHeadNote& field) {
    // The base class fills the field first; the condition text then replaces its words, so the
    // order decides which text stays.
    CForthView::GetFieldValue(field);
    const CMarkyDoc* doc = GetSearchDoc();
    if (doc && field.sNote.Find("条件") == 0) field.sWords = doc->m_strCondition;
}

// Returns 1 only when it has drawn the cell itself. The item is a place among the shown columns,
// and colIndex turns it into the index under which the alignment is kept.
int CMarkyView::DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) {
    CMarkyDoc* doc = GetSearchDoc();
    if (!doc || !pDC || !Eq(region, "TEXT")) return 0;
    // Note 1.
    if (item != doc->FindColumnOfField(CMarkyDoc::kAccountField) || doc->FindColumnOfField(CMarkyDoc::kNameField) >= 0)
        return 0;
    if (line < 0 || line >= doc->GetRowCount() || item >= doc->colIndex.GetSize()) return 0;
    const int t = doc->colIndex[item];
    OutputItemText(line, item, pDC, doc->GetExtraCell(line, CMarkyDoc::kNameCell), doc->colAligns[t], region, 0);
    return 1;
}

void CMarkyView::AddContextMenuItems(CMenu* pPopup) {
    if (!pPopup) return;
    // Both inserts go directly before the cut command, so the voucher item ends up above the
    // separator. Swapping the two calls would put the separator on top.
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kViewVoucherCommand, "查凭证");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
    pPopup->InsertMenu(ID_EDIT_SELECT_ALL, MF_BYCOMMAND | MF_STRING, kRefreshCommand, "刷新");
}

CString CMarkyView::GetVoucherKey(int row) const {
    CMarkyDoc* doc = GetSearchDoc();
    if (!doc || row < 0 || row >= doc->GetRowCount()) return CString();
    const int column = doc->FindColumnOfField(CMarkyDoc::kNumberField);
    if (column < 0 || column >= doc->rows[row].GetSize() || doc->rows[row][column].IsEmpty()) return CString();
    // The month is looked up through the database and not cut out of the date. This can raise
    // CDaoException, which the caller has to catch. Month 3 with number 12 gives the key 03_12.
    const int month = CBusinessMonths::GetMonthOfDate(doc->GetExtraCell(row, CMarkyDoc::kDateCell), doc->pDatabase);
    CString key;
    key.Format(month < 10 ? "0%d_" : "%d_", month);
    return key + doc->rows[row][column];
}

BOOL CMarkyView::IsContextCommandEnabled(UINT nID) {
    switch (nID) {
    case kViewVoucherCommand: {
        CMarkyDoc* doc = GetSearchDoc();
        const int column = doc ? doc->FindColumnOfField(CMarkyDoc::kNumberField) : -1;
        // A missing document makes column -1, so the test stops before doc is used; keep the
        // column test ahead of the row count.
        if (!LedgerModule() || column < 0 || m_nCurRow < 0 || m_nCurRow >= doc->GetRowCount()) return FALSE;
        return column < doc->rows[m_nCurRow].GetSize() && !doc->rows[m_nCurRow][column].IsEmpty();
    }
    case kBackCommand: return FALSE;
    default: return CForthView::IsContextCommandEnabled(nID);
    }
}

void CMarkyView::OnViewVoucher() {
    // Tested again here, so a command that arrives without an updated menu does nothing on a line
    // without a voucher.
    if (!IsContextCommandEnabled(kViewVoucherCommand)) return;
    CString key;
    try {
        key = GetVoucherKey(m_nCurRow);
    } catch (const CDaoException& e) {
        AfxMessageBox("业务月份未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return;
    }
    auto* module = dynamic_cast<CFormDataType*>(LedgerModule());
    if (key.IsEmpty() || !module) return;
    CStringArrayEx params;
    params.Add(key);
    module->OpenDocument(kVoucherDocType, 0, params);
}

void CMarkyView::OnRefresh() {
    CMarkyDoc* doc = GetSearchDoc();
    if (!doc) return;
    // Runs the kept statement again without asking for conditions. The view may take over and
    // redraw the rows only after the document has replaced them.
    doc->BuildRows();
    TakeNewRows();
    RedisplayRows();
}
