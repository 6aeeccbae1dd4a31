// The fourth grid layer: the total rows below the body, their values, labels
// and lines.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/util/NumberFormat.h"
#include "core/util/ValueArrays.h"
#include "docframe/document/ColumnCaculate.h"
#include "docframe/template/FormFormula.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/grid/ForthView.h"
#include "docframe/ui/grid/QxFormViewWindowDC.h"
#include "platform/win/DC.h"
#include "platform/win/Pen.h"

// ---------------- column classes ----------------

int CForthView::ClassOf(const CQxDoc* doc, int column) {
    // The class arrays are all checked before use, and a column that fails a check has no class at
    // all. A "NUMBER(10)" column with a vertical sum gets 8 + 1 + 2 + 4 = 15; a computed column of
    // another type with an across-row total gets 1 + 4 = 5; a fixed text column gets 0.
    if (!doc || column < 0 || column >= doc->nColCount || column >= doc->colIndex.GetSize()) return 0;
    const int t = doc->colIndex[column];
    if (t < 0 || t >= doc->colTypes.GetSize() || t >= doc->colKinds.GetSize() || t >= doc->colTotals.GetSize()) return 0;
    const bool number = std::strncmp(doc->colTypes[t], "NUMBER", 6) == 0;
    int bits = number ? kLined : 0;
    if (!number && doc->colKinds[t] == CFormFormula::kFixed) return bits;
    bits |= kNumeric;
    if (doc->colTotals[t] == CFormFormula::kVerticalSum) bits |= kSummed | kTotalled;
    if (doc->colTotals[t] == CFormFormula::kAcrossRow) bits |= kTotalled;
    return bits;
}

BOOL CForthView::IsNumericColumn(int column) const { return (ClassOf(GetQxDoc(), column) & kNumeric) != 0; }

BOOL CForthView::IsSummedColumn(int column) const { return (ClassOf(GetQxDoc(), column) & kSummed) != 0; }

BOOL CForthView::IsTotalledColumn(int column) const { return (ClassOf(GetQxDoc(), column) & kTotalled) != 0; }

BOOL CForthView::IsLinedColumn(int column) const { return (ClassOf(GetQxDoc(), column) & kLined) != 0; }

// ---------------- computing ----------------

void CForthView::SyncTotals() {
    // Must run before kept sums are asked for. The list of summed columns goes along because the
    // kept values belong to just these columns.
    CQxDoc* doc = GetQxDoc();
    if (!doc) return;
    std::vector<int> summed;
    for (int i = 0; i < doc->nColCount; ++i)
        if (IsSummedColumn(i)) summed.push_back(i);
    m_totals.Sync(*doc, doc->nColCount, summed);
}

// True only when the rows do not fit on one printed page: with 20 lines a page, 20 rows give false
// and 21 give true. With a document present, pDC must not be null.
bool CForthView::PrintsRunningTotals(CDC* pDC) {
    const CQxDoc* doc = GetQxDoc();
    if (!doc || !pDC->IsPrinting() || doc->docEntry.bPageTotal) return false;
    return doc->GetRowCount() > GetLinesPerPage(1);
}

// Adds one row into sums. Both sums and cells are indexed by shown column, not by template column,
// and the loop stops at the shortest of sums, cells and nColCount. A row number out of range adds
// nothing.
void CForthView::AccumulateRow(int row, CDoubleArray& sums) {
    CQxDoc* doc = GetQxDoc();
    if (!doc || row < 0 || row >= doc->GetRowCount()) return;
    const CStringArrayEx& cells = doc->rows[row];
    const int columns = static_cast<int>(std::min<INT_PTR>({sums.GetSize(), cells.GetSize(), doc->nColCount}));
    for (int i = 0; i < columns; ++i)
        if (ClassOf(doc, i) & kSummed) sums[i] += TextToDouble(cells[i]);
}

// Callers must have a document and have called SyncTotals. The reference leads into the cache, so
// it should be used before the totals change again.
const CTotalsCache::Lines& CForthView::TotalLinesOf(const CTotalsCache::Key& key) {
    if (const CTotalsCache::Lines* kept = m_totals.FindLines(key)) return *kept;
    CQxDoc* doc = GetQxDoc();
    const int columns = doc->nColCount;
    CTotalsCache::Lines lines;
    CString flags;
    CStringArray sums[2];
    for (int k = 0; k < 2; ++k) {
        doc->MakeEmptyRow(lines.texts[k], flags);
        // Only the size of an empty row and its flags are wanted; any text it starts with would
        // otherwise stand in the total line.
        for (INT_PTR i = 0; i < lines.texts[k].GetSize(); ++i) lines.texts[k][i].Empty();
    }
    // Going through the virtual AccumulateRow lets a module's override decide what a row adds.
    const auto add = [this](int row, CDoubleArray& s) { AccumulateRow(row, s); };
    m_totals.Sum(key.first0, key.end0, sums[0], add);
    if (key.lines > 1) m_totals.Sum(key.first1, key.end1, sums[1], add);
    const auto fillSums = [&](int k, bool summedOnly) {
        for (int i = 0; i < columns && i < sums[k].GetSize() && i < lines.texts[k].GetSize(); ++i)
            if (!summedOnly || IsSummedColumn(i)) lines.texts[k][i] = sums[k][i];
    };
    // All columns are filled at first, so the formulas find a value in each column that has a sum.
    for (int k = 0; k < key.lines; ++k) fillSums(k, false);
    // Note 2: the computed-column formulas run on each line as on a body row
    // appended for the moment (module documents evaluate rows by number).
    CColumnCaculate calc;
    CLongArray indexes;
    CStringArray formulas;
    if (doc->CompileFormulas(calc, indexes, formulas)) {
        for (int k = 0; k < key.lines; ++k) {
            // The line stands at the end of the document only while it is evaluated. It is read
            // back and removed from rows and rowFlags before the next one is added, so the row
            // count is the same afterwards and both lines use the same row number.
            const int at = doc->GetRowCount();
            doc->rows.Add(lines.texts[k]);
            doc->rowFlags.Add(flags);
            doc->EvaluateRow(calc, indexes, formulas, at);
            lines.texts[k] = doc->rows[at];
            doc->rows.RemoveAt(at);
            doc->rowFlags.RemoveAt(at);
        }
        // Comes after the last temporary row is gone, when the document again holds its own rows
        // only.
        m_totals.Absorb(*doc);
    }
    // A formula may have overwritten a summed column; its sum is put back, while the other columns
    // keep the formula's result.
    for (int k = 0; k < key.lines; ++k) fillSums(k, true);
    m_totals.KeepLines(key, lines);
    return *m_totals.FindLines(key);
}

// Chooses the row ranges of the total lines, then has them computed and drawn. Ends are exclusive.
// On screen the range is every row. With 50 rows, 20 lines a page and several total rows, the
// second page sums rows 20 to 39 in the first line and 0 to 39 in the second; the third page stops
// at 50.
void CForthView::ComputeTotals(CDC* pDC) {
    CQxDoc* doc = GetQxDoc();
    if (!doc || !pDC || m_nTotalRows < 1) return;
    SyncTotals();
    const int count = doc->GetRowCount();
    const bool printing = pDC->IsPrinting();
    const int perPage = GetLinesPerPage(printing ? 1 : 0);
    const bool running = PrintsRunningTotals(pDC);
    CTotalsCache::Key key{0, count, 0, count, 1};
    if (printing) {
        const int first = GetFirstVisibleLine(pDC);
        key.first0 = first;
        key.end0 = first + perPage;
        key.end1 = first + perPage;
        // The single total row then holds the running total, so its range starts at the first row,
        // not at the page's.
        if (running && m_nTotalRows == 1) key.first0 = 0;
        key.end0 = std::min(key.end0, count);
        key.end1 = std::min(key.end1, count);
    }
    key.lines = running && m_nTotalRows > 1 ? 2 : 1;
    // The unused second range is set to zero so that equal requests make equal keys; on screen
    // this is the same key as in GetTotalLineTexts, and the kept lines serve both.
    if (key.lines == 1) key.first1 = key.end1 = 0;
    // DrawTotalValues may change the texts it is given: it gets copies.
    CTotalsCache::Lines lines = TotalLinesOf(key);
    if (running) {
        DrawTotalValues(0, 0, lines.texts[0], pDC);
        if (m_nTotalRows > 1) DrawTotalValues(1, m_nTotalRows - 1, lines.texts[1], pDC);
    } else {
        DrawTotalValues(0, m_nTotalRows - 1, lines.texts[0], pDC);
    }
}

void CForthView::GetTotalLineTexts(CStringArray& texts) {
    texts.RemoveAll();
    CQxDoc* doc = GetQxDoc();
    if (!doc) return;
    SyncTotals();
    // One line over all rows, whatever page or print state the view is in.
    const CTotalsCache::Key key{0, doc->GetRowCount(), 0, 0, 1};
    const CStringArrayEx& line = TotalLinesOf(key).texts[0];
    for (INT_PTR i = 0; i < line.GetSize(); ++i) texts.Add(line[i]);
}

void CForthView::RedrawTotals() {
    if (m_nTotalRows < 1 || !GetSafeHwnd()) return;
    // Drops the kept sums before computing, so a changed AccumulateRow setting takes effect on
    // every row.
    m_totals.Reset();
    WindowDC window(this);
    CDC* dc = window.get();
    if (!dc) return;
    const CPoint scroll = GetScrollPosition();
    // Shifts the drawing by the scroll position, as this context is not set up by a paint:
    // scrolled down by 300, a total at 350 lands at 50.
    dc->SetViewportOrg(-scroll.x, -scroll.y);
    ComputeTotals(dc);
}

// ---------------- drawing ----------------

void CForthView::DrawTotalValues(int firstLine, int lastLine, CStringArray& texts, CDC* pDC) {
    CQxDoc* doc = GetQxDoc();
    if (!doc) return;
    for (int i = 0; i < doc->nColCount && i < texts.GetSize(); ++i) {
        if (!IsTotalledColumn(i)) continue;
        // Cannot be -1 here: a totalled column has passed the same index checks in ClassOf.
        const int t = TemplateColumn(i);
        const CString text =
            FormatNumber(TextToDouble(texts[i]), 0, doc->colMinDecimals[t], doc->colMaxDecimals[t], false);
        // The value spans firstLine to lastLine, so one text covers several total rows.
        DrawSpanText(pDC, text, i, firstLine, i, lastLine, "FORMFOOT", "RIGHT");
    }
}

void CForthView::DrawTotalRows(CDC* pDC) {
    DrawTotalLabels(pDC);
    DrawTotalColumnLines(pDC);
}

void CForthView::DrawTotalLabels(CDC* pDC) {
    CQxDoc* doc = GetQxDoc();
    if (!doc || m_nTotalRows < 1) return;
    const int label = doc->GetTotalLabelColumn();
    if (label < 0 || label >= doc->colWidths.GetSize()) return;
    const int width = static_cast<int>(doc->colWidths[label]);
    // A width of 7 gives one blank and 10 gives two; below 7 the characters stand together.
    const CString spacer = width >= 7 ? CString(' ', (width - 4) / 3) : CString();
    const CString pageSum = "合" + spacer + "计";
    const CString runningSum = "累" + spacer + "计";
    // The same test as in ComputeTotals, so that labels and values split the total rows alike: the
    // first row for the page, the rest for the running total.
    if (PrintsRunningTotals(pDC)) {
        if (m_nTotalRows == 1) {
            DrawSpanText(pDC, runningSum, label, 0, label, 0, "FORMFOOT", "MID");
        } else {
            DrawSpanText(pDC, pageSum, label, 0, label, 0, "FORMFOOT", "MID");
            DrawSpanText(pDC, runningSum, label, 1, label, m_nTotalRows - 1, "FORMFOOT", "MID");
        }
        return;
    }
    DrawSpanText(pDC, pageSum, label, 0, label, m_nTotalRows - 1, "FORMFOOT", "MID");
}

void CForthView::DrawTotalColumnLines(CDC* pDC) {
    CQxDoc* doc = GetQxDoc();
    if (!doc) return;
    CPen pen(PS_SOLID, GetPixelsPerQuarterMm(pDC), m_printFormat.FormLine);
    CPen* oldPen = pDC->SelectObject(&pen);
    for (int i = 0; i < doc->nColCount; ++i)
        if (IsLinedColumn(i)) DrawTotalCellLines(i, pDC);
    // The old pen must be selected again before the local pen is destroyed at the end of the
    // method.
    pDC->SelectObject(oldPen);
}

void CForthView::DrawTotalCellLines(int column, CDC* pDC) {
    if (m_bOverprint || column < 0) return;
    const int printing = pDC->IsPrinting() ? 1 : 0;
    const int top = GetLineTop(0, pDC, "FORMFOOT");
    // The line index just past the last total row gives the bottom edge of the block.
    const int bottom = GetLineTop(m_nTotalRows, pDC, "FORMFOOT");
    // Draws the left and right edge; the right edge of a column is the left edge of the next, so
    // neighbouring lined columns draw it twice in the same place.
    for (const int edge : {column, column + 1}) {
        const int x = GetColumnLineX(edge, printing, "TEXT", 0);
        pDC->MoveTo(x, top);
        pDC->LineTo(x, bottom);
    }
}
