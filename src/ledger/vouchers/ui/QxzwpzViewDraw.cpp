// The voucher view's drawing and printing: account names in the account
// cells, the voucher number on paper with its page, the total row.
#include <algorithm>
#include <cmath>

#include "core/util/NumberFormat.h"
#include "docframe/ui/grid/GridText.h"
#include "ledger/vouchers/VoucherEntryGrid.h"
#include "ledger/vouchers/ui/QxzwpzDoc.h"
#include "ledger/vouchers/ui/QxzwpzView.h"
#include "platform/win/DC.h"
#include "platform/win/Pen.h"

using vx::grid::Eq;

namespace {
using Grid = CVoucherEntryGrid;
}  // namespace

// Gives 1 where the cell is settled here and 0 where it is not. On paper the voucher number cell
// gets 1 although nothing is drawn for it.
int CQxzwpzView::DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc || !pDC) return 0;
    if (!Eq(region, "TEXT")) {
        // On paper the number is part of the leading text (DrawHeadFootFields).
        return pDC->IsPrinting() && IsFieldItem(line, item, region, "凭证号") ? 1 : 0;
    }
    // The name stands in for the code only where the layout has no account name column. The test
    // for a negative column keeps an item of -1 from matching an account column that is absent.
    const int account = ColumnOf(Grid::kAccount);
    if (item != account || account < 0 || ColumnOf(Grid::kAccountName) >= 0) return 0;
    // The cell being typed in shows its code.
    if (!pDC->IsPrinting() && m_bEditMode && line == m_nCurRow && item == m_nCurCol && Eq(m_szCurRegion, "TEXT"))
        return 0;
    const CString name = doc->Grid().HiddenText(line, Grid::kHiddenName);
    if (name.IsEmpty()) return 0;
    // Alignments are kept by template column, so the shown column goes through colIndex first.
    const int t = doc->colIndex[item];
    OutputItemText(line, item, pDC, name, doc->colAligns[t], region, 0);
    return 1;
}

void CQxzwpzView::DrawHeadFootFields(CDC* pDC) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    const bool paper = pDC->IsPrinting() != FALSE;
    // Each field is worked on as a copy, so the text filled in for this drawing does not overwrite
    // the template's own words.
    for (int i = 0; i < m_template.headNotes.GetSize(); ++i) {
        CFormHeadNote field = m_template.headNotes[i];
        if (paper && (field.sNote == "凭证号" || field.sNote == "凭证号后缀")) continue;
        SubstituteFieldText(pDC, field);
        GetFieldValue(field);
        if (paper && doc && field.sNote == "凭证号前导") {
            CString number;
            doc->GetHeadFootText("凭证号", number);
            CString text = "第" + number;
            const int perPage = GetLinesPerPage(1);
            const int rows = std::max(1, doc->GetRowCount());
            if (perPage > 0) {
                const int pages = (rows + perPage - 1) / perPage;
                if (pages > 1) {
                    CString part;
                    part.Format("(%d/%d)", GetFirstVisibleLine(pDC) / perPage + 1, pages);
                    text += part;
                }
            }
            field.sWords = text + "号";
        }
        if (field.sWords.IsEmpty() || field.bIsSystem) continue;
        // An overprint puts out only the fields marked bIsUse.
        if (paper && m_bOverprint && !field.bIsUse) continue;
        // The hundreds of nColPecent are dropped and the rest becomes tenths of a percent: 45 and
        // 145 both give 450.
        OutputItemText(field.nRow, (field.nColPecent % 100) * 10, pDC, field.sWords, "PERCENT",
                       field.bIsTail ? "FOOT" : "HEAD", 0);
    }
}

void CQxzwpzView::DrawTotalRows(CDC* pDC) {
    const int account = ColumnOf(Grid::kAccount);
    if (m_nTotalRows < 1) return;
    // An overprint leaves out the caption, while the cell lines below are still drawn.
    if (account >= 0 && !(pDC->IsPrinting() && m_bOverprint))
        DrawSpanText(pDC, "合      计", account, 0, account, 0, "FORMFOOT", "MID");
    CPen pen(PS_SOLID, 1, m_printFormat.FormLine);
    CPen* old = pDC->SelectObject(&pen);
    for (int field : {static_cast<int>(Grid::kAccount), static_cast<int>(Grid::kDebit),
                      static_cast<int>(Grid::kCredit)})
        if (ColumnOf(field) >= 0) DrawTotalCellLines(ColumnOf(field), pDC);
    // The old pen goes back before the local one is destroyed, since GDI must not delete a pen
    // that is still selected.
    pDC->SelectObject(old);
}

// The screen sums every row. Paper stops at the end of the current page, and starts from row 0
// unless bPageTotal is set. With 25 rows at 10 a page, the second page sums rows 0 to 19 as a
// running total, or 10 to 19 as a page total.
void CQxzwpzView::SumDebitCredit(double& debit, double& credit, CDC* pDC) {
    debit = credit = 0;
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) return;
    const Grid grid = doc->Grid();
    int first = 0, end = doc->GetRowCount();
    if (pDC && pDC->IsPrinting()) {
        const int page = GetFirstVisibleLine(pDC);
        const int perPage = std::max(1, GetLinesPerPage(1));
        end = std::min(end, page + perPage);
        if (doc->docEntry.bPageTotal) first = page;
    }
    grid.SumDebitCredit(first, end, debit, credit);
}

void CQxzwpzView::ComputeTotals(CDC* pDC) {
    if (!pDC || m_nTotalRows < 1) return;
    double debit = 0, credit = 0;
    SumDebitCredit(debit, credit, pDC);
    const int summary = ColumnOf(Grid::kSummary);
    // On the screen a balanced voucher's summary total is drawn empty: the redraw after
    // each figure paints over what the window shows, an earlier difference included.
    const bool balanced = std::fabs(debit - credit) <= 0.001;
    // The difference is signed: debit 100 and credit 80 show 20, the reverse shows -20. The
    // tolerance absorbs floating-point residue, yet a difference of 0.01 still counts as
    // unbalanced.
    if (summary >= 0 && (!balanced || !pDC->IsPrinting()))
        DrawSpanText(pDC, balanced ? CString() : "借-贷=" + FormatNumber(debit - credit, 0, 2, 2, false), summary, 0,
                     summary, 0, "FORMFOOT", "MID");
    const int debitColumn = ColumnOf(Grid::kDebit), creditColumn = ColumnOf(Grid::kCredit);
    if (debitColumn >= 0)
        DrawSpanText(pDC, FormatNumber(debit, 0, 2, 2, false), debitColumn, 0, debitColumn, 0, "FORMFOOT", "RIGHT");
    if (creditColumn >= 0)
        DrawSpanText(pDC, FormatNumber(credit, 0, 2, 2, false), creditColumn, 0, creditColumn, 0, "FORMFOOT",
                     "RIGHT");
}
