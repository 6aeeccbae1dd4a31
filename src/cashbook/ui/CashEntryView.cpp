/*
 * Links the cells of a cashier entry grid to the document behind it by field code, so the same
 * code serves pages with different columns. A typed quantity, rate, debit or credit goes through
 * RecomputeAmounts, which reads the four linked cells, lets CCashAmounts work out the others and
 * writes them back through PutFieldCell. FillRate hands a looked-up rate to OnCellChanged, the
 * path of a typed one. Methods that read the document test it for null first, since the cast in
 * GetCashDoc can fail.
 */
#include "cashbook/ui/CashEntryView.h"

#include <cmath>

#include "app/QxWinApp.h"
#include "cashbook/CashEntryRules.h"
#include "cashbook/ui/CashEntryDoc.h"
#include "core/util/NumberFormat.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/grid/GridText.h"
#include "ledger/accounts/Currencies.h"
#include "platform/dao/DaoException.h"

using vx::grid::Eq;

IMPLEMENT_DYNCREATE(CCashEntryView, CForthView)

CCashEntryDoc* CCashEntryView::GetCashDoc() const { return dynamic_cast<CCashEntryDoc*>(GetDocument()); }

int CCashEntryView::CodeOfColumn(int column) const {
    const CCashEntryDoc* doc = GetCashDoc();
    if (!doc || column < 0 || column >= doc->colIndex.GetSize()) return -1;
    // A shown column is mapped to its template column through colIndex, and the last two decimal
    // digits of nType are the field code: an nType of 1203 gives 3.
    return doc->formTemplate.formulas[doc->colIndex[column]].nType % 100;
}

COLORREF CCashEntryView::GetTextColor(int column, int row, LPCTSTR region) {
    const CCashEntryDoc* doc = GetCashDoc();
    if (doc && Eq(region, "TEXT") && row >= 0 && row < doc->GetRowCount()) {
        // One character per shown column, '0' for an unmarked cell; cells beyond the end of a
        // shorter flag string keep the usual colour.
        const CString& flags = doc->rowFlags[row];
        if (column >= 0 && column < flags.GetLength() && flags[column] != '0') return RGB(0, 0, 255);
    }
    return CForthView::GetTextColor(column, row, region);
}

void CCashEntryView::AccumulateRow(int row, CDoubleArray& sums) {
    const CCashEntryDoc* doc = GetCashDoc();
    if (doc && !doc->IsRowCounted(row)) return;
    CForthView::AccumulateRow(row, sums);
}

void CCashEntryView::PutFieldCell(int row, int code, const CString& text) {
    CCashEntryDoc* doc = GetCashDoc();
    if (!doc) return;
    const int column = doc->FindColumnOfField(code);
    if (column < 0) return;
    SetCell(row, column, "TEXT", text);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CCashEntryView::RecomputeAmounts(int row, int code, const CString& text) {
    CCashEntryDoc* doc = GetCashDoc();
    if (!doc) return;
    // The order must match CCashAmounts::Field: the index found here is cast to that type and is
    // also the bit number in the result of Change.
    const int codes[4] = {CCashEntryDoc::kQuantity, CCashEntryDoc::kRate, CCashEntryDoc::kDebit,
                          CCashEntryDoc::kCredit};
    CCashAmounts amounts;
    int changed = -1;
    for (int i = 0; i < 4; ++i) {
        amounts.has[i] = doc->FindColumnOfField(codes[i]) >= 0;
        amounts.text[i] = doc->GetFieldCell(row, codes[i]);
        if (codes[i] == code) changed = i;
    }
    if (changed < 0) return;
    const int rewritten = amounts.Change(static_cast<CCashAmounts::Field>(changed), text);
    // A result of 5, bits 0 and 2, rewrites quantity and debit and leaves the rate and credit
    // cells alone.
    for (int i = 0; i < 4; ++i)
        if (rewritten & (1 << i)) PutFieldCell(row, codes[i], amounts.text[i]);
}

int CCashEntryView::MarkCode() const { return -1; }

int CCashEntryView::DrawMarkCell(CDC* pDC, int line, int item, LPCTSTR region) {
    CCashEntryDoc* doc = GetCashDoc();
    if (!doc || line < 0 || line >= doc->GetRowCount() || item < 0 || item >= doc->colIndex.GetSize()) return 0;
    CString mark = doc->rows[line][item];
    if (mark.IsEmpty()) {
        // A typed row carries no mark until it is stored: it shows the one the save gives it.
        CCashRecord record;
        try {
            if (doc->CollectRow(line, record) == CCashEntryRules::kRecord) mark = record.CER;
        } catch (const CDaoException&) {
        }
    }
    // The rows are indexed by shown column but colAligns by template column, hence the step
    // through colIndex here.
    OutputItemText(line, item, pDC, CCashEntryRules::MarkWord(mark), doc->colAligns[doc->colIndex[item]], region, 0);
    return 1;
}

void CCashEntryView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CCashEntryDoc* doc = GetCashDoc();
    // MarkCode() >= 0 is tested because CodeOfColumn also gives -1 for a column outside the page;
    // without it a page that has no mark would match there.
    const bool mark = doc && m_bEditMode && m_nPendingLead == 0 && nChar >= '0' && nChar <= '2' &&
                      Eq(m_szCurRegion, "TEXT") && Eq(m_szAnchorRegion, "TEXT") && m_nAnchorRow == m_nCurRow &&
                      m_nAnchorCol == m_nCurCol && m_nCurRow >= 0 && m_nCurRow < doc->GetRowCount() &&
                      MarkCode() >= 0 && CodeOfColumn(m_nCurCol) == MarkCode() &&
                      IsCellEditable(m_nCurRow, m_nCurCol, "TEXT");
    if (mark) {
        // The whole mark is taken as chosen, so the typed one replaces it.
        m_nAnchorPos = 0;
        // With "1" in the cell the selection runs from 0 to 1, so a typed 2 leaves "2" and not
        // "12".
        m_nCaretPos = doc->rows[m_nCurRow][m_nCurCol].GetLength();
    }
    CForthView::OnChar(nChar, nRepCnt, nFlags);
}

void CCashEntryView::FillRate(int row, int column, const CString& date, const CString& account) {
    CCashEntryDoc* doc = GetCashDoc();
    // A rate already in the row, typed or loaded, is not overwritten.
    if (!doc || !doc->GetFieldCell(row, CCashEntryDoc::kRate).IsEmpty()) return;
    double rate = 0;
    try {
        rate = GetRateAtDate(date, account, doc->pDatabase, 0);
    } catch (const CDaoException&) {
        return;
    }
    if (std::fabs(rate) < 1e-6) return;
    CString text = FormatNumber(rate, 0, 0, 6, false);
    text.Remove(',');
    PutFieldCell(row, CCashEntryDoc::kRate, text);
    OnCellChanged(text, row, column, "TEXT");
}

BOOL CCashEntryView::MayFindAccountBook() const {
    CQxWinApp* app = GetTheApp();
    return Eq(m_szCurRegion, "TEXT") && app && app->HasRight("0201") ? TRUE : FALSE;
}

void CCashEntryView::OpenAccountBook(const CString& code) {
    CQxWinApp* app = GetTheApp();
    auto* cashier = app ? dynamic_cast<CFormDataType*>(app->FindDataType(2)) : nullptr;
    if (code.IsEmpty() || !cashier) return;
    CStringArrayEx params;
    params.Add("01");
    params.Add("12");
    params.Add(code);
    cashier->OpenDocument(122, 0, params);
}
