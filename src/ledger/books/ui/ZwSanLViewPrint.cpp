// The account books view on paper: printing every account and column page,
// the carried-forward rows at the page breaks and the red rules.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "ledger/books/ui/ZwSanLDoc.h"
#include "ledger/books/ui/ZwSanLView.h"
#include "platform/win/DC.h"
#include "platform/win/Pen.h"

namespace {

// The value of a number cell as the grid shows it (separators allowed).
double CellValue(const CString& text) { return TextToDouble(ReplaceAll(text, ",", "")); }

// A plain number text: at most maxDecimals decimals, zero as blank, no separators.
CString PlainNumber(double value, int maxDecimals) {
    return ReplaceAll(FormatNumber(value, 0, 0, maxDecimals, false), ",", "");
}

// The text without blanks, tabs, carriage returns and line feeds.
CString Squeezed(const CString& text) {
    CString s;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') s += c;
    }
    return s;
}

// The running sums of a printed page (note 3 of the view).
struct PageSums {
    double debitQuantity = 0, debitAmount = 0, creditQuantity = 0, creditAmount = 0;
    std::vector<double> columns;

    void Clear() {
        debitQuantity = debitAmount = creditQuantity = creditAmount = 0;
        std::fill(columns.begin(), columns.end(), 0.0);
    }
};

// The unit price of a pair of sums, or blank.
CString PriceText(double amount, double quantity) {
    if (std::fabs(quantity) > 0.00001 && amount * quantity > 0.00001) return PlainNumber(amount / quantity, 4);
    return CString();
}

}  // namespace

// ---------------- the print run ----------------

int CZwSanLView::PrintOnce(int overprint) {
    m_bPrintResult = 0;
    if (overprint)
        CSecondView::OnOverprint();
    else
        CView::OnFilePrint();
    // A print loop that stopped before its end leaves no inserted rows behind.
    if (m_insertedRows.GetSize() > 0) RemovePageTotals();
    return GetPrintResult();
}

void CZwSanLView::PrintAllAccounts(int overprint) {
    SetPrintDirect(0);
    CZwSanLDoc* doc = GetBookDoc();
    if (!doc) return;
    // Note 4: counts below 1 print the book once.
    const int accounts = std::max(1, doc->AccountCount);
    for (int a = 0; a < accounts; ++a) {
        const int pages = std::max(1, doc->PrintColumnPageCount());
        for (int p = 0; p < pages; ++p) {
            if (p > 0) {
                doc->ColumnPage = (doc->ColumnPage + 1) % pages;
                OnRefresh();
            }
            if (!PrintOnce(overprint)) {
                SetPrintDirect(0);
                Invalidate(TRUE);
                return;
            }
            SetPrintDirect(1);
        }
        doc->ColumnPage = 0;
        if (doc->AccountCount > 1) doc->AccountIndex = (doc->AccountIndex + 1) % doc->AccountCount;
        OnRefresh();
    }
    SetPrintDirect(0);
    Invalidate(TRUE);
}

BOOL CZwSanLView::OnPreparePrinting(CPrintInfo* pInfo) {
    if (!CForthView::OnPreparePrinting(pInfo)) {
        RemovePageTotals();
        return FALSE;
    }
    if (CZwSanLDoc* doc = GetBookDoc()) m_nRows = std::max(1, doc->GetRowCount());
    return TRUE;
}

void CZwSanLView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
    CForthView::OnEndPrinting(pDC, pInfo);
    RemovePageTotals();
}

void CZwSanLView::OnPrinterScaled() {
    CForthView::OnPrinterScaled();
    InsertPageTotals();
}

// ---------------- carried-forward rows ----------------

void CZwSanLView::InsertPageTotals() {
    m_insertedRows.RemoveAll();
    CZwSanLDoc* doc = GetBookDoc();
    if (!doc || !doc->DetailOutput) return;
    const int lines = GetLinesPerPage(1);
    // A page of one or two lines has no room for a carried-forward pair and its record.
    if (lines < 3) return;
    const bool multi = doc->GetKind() == CZwSanLDoc::kMultiColumn;
    const int pageColumns = multi ? std::max(0, doc->PageColumnCount) : 0;
    const int debitQuantity = doc->FindColumnOfField(CZwSanLDoc::kDebitQuantityField);
    const int debit = doc->FindColumnOfField(CZwSanLDoc::kDebitField);
    const int creditQuantity = doc->FindColumnOfField(CZwSanLDoc::kCreditQuantityField);
    const int credit = doc->FindColumnOfField(CZwSanLDoc::kCreditField);
    const int voucher = doc->FindColumnOfField(CZwSanLDoc::kVoucherField);
    const int summary = doc->FindColumnOfField(CZwSanLDoc::kSummaryField);
    const int debitPrice = doc->FindColumnOfField(CZwSanLDoc::kDebitPriceField);
    const int creditPrice = doc->FindColumnOfField(CZwSanLDoc::kCreditPriceField);
    auto cell = [doc](int row, int column) -> double {
        if (column < 0 || row < 0 || row >= doc->GetRowCount() || column >= doc->rows[row].GetSize()) return 0;
        return CellValue(doc->rows[row][column]);
    };
    auto put = [](CStringArrayEx& row, int column, const CString& text) {
        if (column >= 0 && column < row.GetSize()) row[column] = text;
    };
    PageSums sums;
    sums.columns.assign(static_cast<std::size_t>(pageColumns), 0.0);
    for (int i = 0; i < doc->GetRowCount(); ++i) {
        if (!doc->IsRecordRow(i)) sums.Clear();
        if (i > 0 && i % lines == lines - 1 && doc->IsRecordRow(i)) {
            if (!doc->IsRecordRow(i - 1)) {
                // The record opens the next page; a blank row takes the last line.
                CStringArrayEx blank;
                CString flags;
                doc->MakeEmptyRow(blank, flags);
                doc->rows.InsertAt(i, blank);
                doc->rowFlags.InsertAt(i, flags);
                doc->NoteRowsChanged(i);
                m_insertedRows.Add(i);
                ++i;
            } else {
                CStringArrayEx carry = doc->rows[i - 1];
                const CString flags = doc->rowFlags[i - 1];
                put(carry, voucher, CString());
                put(carry, summary, kCarryOutLabel);
                put(carry, debitQuantity, PlainNumber(sums.debitQuantity, 4));
                put(carry, creditQuantity, PlainNumber(sums.creditQuantity, 4));
                put(carry, debit, PlainNumber(sums.debitAmount, 2));
                put(carry, credit, PlainNumber(sums.creditAmount, 2));
                put(carry, debitPrice, PriceText(sums.debitAmount, sums.debitQuantity));
                put(carry, creditPrice, PriceText(sums.creditAmount, sums.creditQuantity));
                for (int j = 0; j < pageColumns; ++j)
                    put(carry, doc->FirstColumnPos + j, PlainNumber(sums.columns[static_cast<std::size_t>(j)], 2));
                doc->rows.InsertAt(i, carry);
                doc->rowFlags.InsertAt(i, flags);
                put(carry, summary, kCarryInLabel);
                doc->rows.InsertAt(i + 1, carry);
                doc->rowFlags.InsertAt(i + 1, flags);
                doc->NoteRowsChanged(i);
                m_insertedRows.Add(i);
                m_insertedRows.Add(i + 1);
                i += 2;
            }
        }
        if (doc->IsRecordRow(i)) {
            sums.debitQuantity += cell(i, debitQuantity);
            sums.debitAmount += cell(i, debit);
            sums.creditQuantity += cell(i, creditQuantity);
            sums.creditAmount += cell(i, credit);
            for (int j = 0; j < pageColumns; ++j)
                sums.columns[static_cast<std::size_t>(j)] += cell(i, doc->FirstColumnPos + j);
        }
    }
    m_nRows = std::max(1, doc->GetRowCount());
}

void CZwSanLView::RemovePageTotals() {
    CZwSanLDoc* doc = GetBookDoc();
    if (doc) {
        for (INT_PTR k = m_insertedRows.GetSize() - 1; k >= 0; --k) {
            const int row = m_insertedRows[k];
            if (row < 0 || row >= doc->GetRowCount()) continue;
            doc->rows.RemoveAt(row);
            doc->rowFlags.RemoveAt(row);
            doc->NoteRowsChanged(row);
        }
        m_nRows = std::max(1, doc->GetRowCount());
    }
    m_insertedRows.RemoveAll();
}

// ---------------- red rules ----------------

void CZwSanLView::OnDraw(CDC* pDC) {
    CForthView::OnDraw(pDC);
    if (pDC && pDC->IsPrinting()) DrawRedRules(pDC);
}

void CZwSanLView::DrawRedRules(CDC* pDC) {
    CZwSanLDoc* doc = GetBookDoc();
    if (!doc || !pDC || !doc->DetailOutput) return;
    const int lines = GetLinesPerPage(1);
    if (lines < 1) return;
    const int count = doc->GetRowCount();
    const int first = std::max(0, GetFirstVisibleLine(pDC));
    const int end = std::min(first + lines, count);
    const int left = GetColumnLineX(0, 1, "TEXT", 0);
    const int right = GetColumnLineX(m_nCols, 1, "TEXT", 0);
    const int d = m_nCols > 0 ? (GetColumnLineX(1, 1, "TEXT", 0) - left) / 2 : 0;
    const int quarter = GetLineHeight(1) / 4;
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    auto rule = [&](int y) {
        pDC->MoveTo(left + d, y);
        pDC->LineTo(right - d, y);
    };
    for (int i = first; i < end; ++i) {
        const CString voucher = doc->GetExtraCell(i, CZwSanLDoc::kExtraVoucher);
        const CString s = Squeezed(doc->GetExtraCell(i, CZwSanLDoc::kExtraSummary));
        bool ruled;
        if (voucher.IsEmpty()) {
            ruled = s.Find("本") == 0 || s.Find("结") == 0;
        } else {
            ruled = i == count - 1 || doc->GetExtraCell(i + 1, CZwSanLDoc::kExtraVoucher).IsEmpty() ||
                    doc->GetExtraCell(i, CZwSanLDoc::kExtraDate).Left(6) !=
                        doc->GetExtraCell(i + 1, CZwSanLDoc::kExtraDate).Left(6);
        }
        if (!ruled) continue;
        const int y = GetLineTop(i + 1, pDC, "TEXT") - quarter;
        rule(y);
        if (s == "结转下年" || (s == "本年累计" && i >= count - 2)) rule(y - quarter);
    }
    pDC->SelectObject(old);
}
