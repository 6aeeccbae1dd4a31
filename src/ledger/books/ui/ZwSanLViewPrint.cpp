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
#include "platform/win/PrintLoop.h"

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
    // Every account and column page is one print job: one file, every page in order, one question.
    vx::win::PrintBatch batch;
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
        if (column < 0 || column >= doc->rows[row].GetSize()) return 0;
        return CellValue(doc->rows[row][column]);
    };
    auto put = [](CStringArrayEx& row, int column, const CString& text) {
        if (column >= 0 && column < row.GetSize()) row[column] = text;
    };
    // First the rows to insert and their places in the printed body (`at`
    // counts the rows as they stand after the insertions before them), then
    // the body rebuilt once: a long book has a pair at every page break.
    struct Inserted {
        int at;
        CStringArrayEx row;
        CString flags;
    };
    std::vector<Inserted> inserted;
    PageSums sums;
    sums.columns.assign(static_cast<std::size_t>(pageColumns), 0.0);
    const int count = doc->GetRowCount();
    int at = 0;
    for (int j = 0; j < count; ++j, ++at) {
        const bool record = doc->IsRecordRow(j) != 0;
        if (!record) sums.Clear();
        if (record && at > 0 && at % lines == lines - 1) {
            // The row printed above is always the body row before this one.
            if (!doc->IsRecordRow(j - 1)) {
                // The record opens the next page; a blank row takes the last line.
                Inserted blank{at++, {}, {}};
                doc->MakeEmptyRow(blank.row, blank.flags);
                inserted.push_back(std::move(blank));
            } else {
                Inserted out{at++, doc->rows[j - 1], doc->rowFlags[j - 1]};
                put(out.row, voucher, CString());
                put(out.row, summary, kCarryOutLabel);
                put(out.row, debitQuantity, PlainNumber(sums.debitQuantity, 4));
                put(out.row, creditQuantity, PlainNumber(sums.creditQuantity, 4));
                put(out.row, debit, PlainNumber(sums.debitAmount, 2));
                put(out.row, credit, PlainNumber(sums.creditAmount, 2));
                put(out.row, debitPrice, PriceText(sums.debitAmount, sums.debitQuantity));
                put(out.row, creditPrice, PriceText(sums.creditAmount, sums.creditQuantity));
                for (int c = 0; c < pageColumns; ++c)
                    put(out.row, doc->FirstColumnPos + c, PlainNumber(sums.columns[static_cast<std::size_t>(c)], 2));
                Inserted in{at++, out.row, out.flags};
                put(in.row, summary, kCarryInLabel);
                inserted.push_back(std::move(out));
                inserted.push_back(std::move(in));
            }
        }
        if (record) {
            sums.debitQuantity += cell(j, debitQuantity);
            sums.debitAmount += cell(j, debit);
            sums.creditQuantity += cell(j, creditQuantity);
            sums.creditAmount += cell(j, credit);
            for (int c = 0; c < pageColumns; ++c)
                sums.columns[static_cast<std::size_t>(c)] += cell(j, doc->FirstColumnPos + c);
        }
    }
    if (!inserted.empty()) {
        const int total = count + static_cast<int>(inserted.size());
        CTextArrayList rows;
        CStringArray flags;
        rows.SetSize(total);
        flags.SetSize(total);
        std::size_t k = 0;
        for (int r = 0, j = 0; r < total; ++r) {
            if (k < inserted.size() && inserted[k].at == r) {
                rows[r] = std::move(inserted[k].row);
                flags[r] = inserted[k].flags;
                m_insertedRows.Add(r);
                ++k;
            } else {
                rows[r] = std::move(doc->rows[j]);
                flags[r] = doc->rowFlags[j];
                ++j;
            }
        }
        doc->rows = std::move(rows);
        doc->rowFlags = std::move(flags);
        doc->NoteRowsChanged(inserted.front().at);
    }
    m_nRows = std::max(1, doc->GetRowCount());
}

void CZwSanLView::RemovePageTotals() {
    CZwSanLDoc* doc = GetBookDoc();
    if (doc && m_insertedRows.GetSize() > 0) {
        // Every recorded place is where the row stands now (the insertions
        // went from the top down), so the rows go in one pass.
        const int count = doc->GetRowCount();
        std::vector<char> drop(static_cast<std::size_t>(count), 0);
        int first = count;
        for (const int row : m_insertedRows) {
            if (row < 0 || row >= count) continue;
            drop[static_cast<std::size_t>(row)] = 1;
            first = std::min(first, row);
        }
        int kept = first;
        for (int r = first; r < count; ++r) {
            if (drop[static_cast<std::size_t>(r)]) continue;
            if (kept != r) {
                doc->rows[kept] = std::move(doc->rows[r]);
                doc->rowFlags[kept] = doc->rowFlags[r];
            }
            ++kept;
        }
        doc->rows.SetSize(kept);
        doc->rowFlags.SetSize(kept);
        if (first < count) doc->NoteRowsChanged(first);
    }
    if (doc) m_nRows = std::max(1, doc->GetRowCount());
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
