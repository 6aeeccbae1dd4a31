// The second grid layer: template, initial update, printing and the commands
// that act on many cells.
#include "docframe/ui/grid/SecondView.h"

#include <algorithm>
#include <vector>

#include "core/util/ClipboardText.h"
#include "core/util/InputType.h"
#include "core/util/PathHelpers.h"
#include "docframe/ui/grid/GridText.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/PrintInfo.h"
#include "res/ModuleIds.h"
#include "res/ResourceIds.h"

using vx::grid::Eq;

namespace {
constexpr UINT kPasteManyFormat = 1;  // CF_TEXT
}  // namespace

IMPLEMENT_DYNCREATE(CSecondView, CQxFormView)

BEGIN_MESSAGE_MAP(CSecondView, CQxFormView)
    ON_COMMAND(vxres::ID_OVERPRINT, OnOverprint)
    ON_COMMAND(vxres::ID_DELETE, OnDelete)
    ON_COMMAND(vxres::ID_PASTE_OVER_CELLS, OnPasteMany)
    ON_COMMAND(vxres::ID_PASTE_DOWN_COLUMN, OnPasteColumn)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
    ON_COMMAND(vxres::ID_INSERT_LINE_BEFORE, OnInsertLineBefore)
    ON_COMMAND(vxres::ID_INSERT_LINE_AFTER, OnInsertLineAfter)
    ON_COMMAND(ID_EDIT_FIND, OnFind)
    ON_COMMAND(ID_EDIT_REPEAT, OnFindNext)
    ON_COMMAND(vxres::ID_EDIT_REPLACE, OnReplace)
    ON_UPDATE_COMMAND_UI(vxres::ID_DELETE, OnUpdateDelete)
    ON_UPDATE_COMMAND_UI(vxres::ID_PASTE_OVER_CELLS, OnUpdatePasteMany)
    ON_UPDATE_COMMAND_UI(vxres::ID_PASTE_DOWN_COLUMN, OnUpdatePasteColumn)
    ON_UPDATE_COMMAND_UI(vxres::ID_INSERT_LINE_BEFORE, OnUpdateInsertLine)
    ON_UPDATE_COMMAND_UI(vxres::ID_INSERT_LINE_AFTER, OnUpdateInsertLine)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REPEAT, OnUpdateFindNext)
    ON_UPDATE_COMMAND_UI(vxres::ID_EDIT_REPLACE, OnUpdateReplace)
END_MESSAGE_MAP()

CSecondView::CSecondView() = default;
CSecondView::~CSecondView() = default;

// ---------------- the framework ----------------

void CSecondView::OnInitialUpdate() {
    CQxFormView::OnInitialUpdate();
    AfterInitialUpdate1();
    AfterInitialUpdate2();
}

// The direct flag is set before the base call because CPrintInfo::m_bDirect decides there whether
// the print dialog is bypassed. The base result is also kept in m_bPrintResult, so GetPrintResult
// can report it after the print call has ended.
BOOL CSecondView::OnPreparePrinting(CPrintInfo* pInfo) {
    pInfo->m_bDirect = m_bPrintDirect ? TRUE : FALSE;
    m_bPrintResult = CQxFormView::OnPreparePrinting(pInfo);
    return m_bPrintResult;
}

// With m_bEnterMovesDown set, Enter is rewritten to the Down key before the base sees it, so both
// keys take the same path.
void CSecondView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_bEnterMovesDown && nChar == VK_RETURN) nChar = VK_DOWN;
    CQxFormView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSecondView::OnSize(UINT nType, int cx, int cy) {
    DropLayoutCaches();
    CQxFormView::OnSize(nType, cx, cy);
}

void CSecondView::InitViewState() {
    DropLayoutCaches();
    m_nBodyPitch = 0;
    m_nFirstShown = 0;
    m_bOverprint = 0;
    CQxFormView::InitViewState();
}

// Loads the template once and sizes the grid from it. A later call finds formulas present and
// skips the load, but still sets line counts and widths again. m_bTemplateLoaded is set before the
// early return, so it is 1 even when the template gave no columns.
void CSecondView::InitLayout() {
    m_bTemplateLoaded = 1;
    m_bFullColumnLines = 0;
    // Without a database there is no template to load (a view shown on its own).
    if (m_template.formulas.GetSize() == 0 && m_pDatabase) {
        // The keys go in first because the loads that follow work from them.
        m_template.SetKeys(m_pDatabase, m_nFlag, 0);
        m_template.LoadList();
        m_template.LoadFormulas();
        m_template.LoadTopWords();
        m_template.LoadHeadNotes();
    }
    const int cols = static_cast<int>(m_template.formulas.GetSize());
    if (cols < 1 || m_template.nTopNum < 1) return;
    SetLineCounts(m_nRows, m_template.nTopNum, m_nTotalRows, m_template.GetLineCount(0, 0),
                  m_template.GetLineCount(1, 0));
    SetColumnWidthArray(cols, nullptr, 0);
    for (int i = 0; i < m_nCols; ++i) m_colWidths[i] = 8;
    // The form number as decimal text is the mode under which the print format is loaded, so 3
    // gives "3". It has to be formatted before Load, which receives it as an argument.
    m_printFormat.m_strFieldMode.Format("%d", m_template.nForm);
    if (m_pDatabase) m_printFormat.Load(m_pDatabase, m_nFlag, m_printFormat.m_strFieldMode);
    SyncColumnWidths();
}

// ---------------- hooks ----------------

void CSecondView::DrawTitleAndTopWords(CDC* pDC) {
    // GetLinesPerPage is asked for the same kind of device as pDC, so a page and the screen are
    // judged separately.
    if (!m_bTemplateLoaded || GetLinesPerPage(pDC->IsPrinting() ? 1 : 0) < 1) return;
    DrawCellText(0, pDC, m_template.sFna, "MID", "TOPIC");
    for (int i = 0; i < m_template.headNotes.GetSize(); ++i) {
        // Works on a copy, so an override of GetFieldValue can fill in the words for this pass
        // without changing m_template. The empty test comes after the hook for the same reason: a
        // field with no words of its own may get them there.
        CFormHeadNote field = m_template.headNotes[i];
        GetFieldValue(field);
        if (field.sWords.IsEmpty() || !field.bIsUse) continue;
        // The percentage is taken modulo 100 and passed on in tenths of a percent: 25 becomes 250,
        // and 130 becomes 300.
        DrawItemText(field.nRow, (field.nColPecent % 100) * 10, pDC, field.sWords, "PERCENT",
                     field.bIsTail ? "FOOT" : "HEAD", 0);
    }
    DrawHeaderBlocks(pDC, m_template, "FORMHEAD", "MID");
}

void CSecondView::DrawFixedParts(CDC* pDC) { DrawTitleAndTopWords(pDC); }

void CSecondView::GetFieldValue(CFormHeadNote&) {}

void CSecondView::AfterInitialUpdate1() {}

void CSecondView::AfterInitialUpdate2() {}

// By default the colour depends on the region alone; an override can use the column and row to
// colour single cells.
COLORREF CSecondView::GetTextColor(int, int, LPCTSTR region) { return GetRegionColor(region); }

// ---------------- operations for module code ----------------

CString CSecondView::GetSelectedText() {
    // Returns the marked part of the current cell, or its whole text when nothing is marked or the
    // anchor lies in another cell.
    CString text, type;
    int width = 0, decimals = 0;
    GetCell(m_nCurRow, m_nCurCol, m_szCurRegion, text, type, width, decimals, 0);
    const bool sameCell = m_nAnchorRow == m_nCurRow && m_nAnchorCol == m_nCurCol &&
                          Eq(m_szAnchorRegion, m_szCurRegion);
    if (!sameCell || m_nAnchorPos == m_nCaretPos) return text;
    // Anchor and caret may stand in either order and may lie past the end of the text, so both are
    // sorted and clamped. With "abcdef", anchor 5 and caret 2 the result is "cde"; with "abc" it
    // is "c".
    const int from = std::clamp(std::min(m_nAnchorPos, m_nCaretPos), 0, text.GetLength());
    const int to = std::clamp(std::max(m_nAnchorPos, m_nCaretPos), 0, text.GetLength());
    return text.Mid(from, to - from);
}

// ---------------- commands ----------------

void CSecondView::OnOverprint() {
    m_bOverprint = 1;
    OnFilePrint();
    m_bOverprint = 0;
    Invalidate(TRUE);
}

void CSecondView::OnSelectAll() { SelectByHeader(0, 0, "FORMHEADL"); }

// Writes one clipboard value into each editable cell of the marked block that accepts it. Anchor
// and current cell must share a region, since the row and column numbers of different regions
// cannot form one block.
void CSecondView::OnPasteMany() {
    if (!m_bEditMode || !Eq(m_szAnchorRegion, m_szCurRegion)) return;
    CString value, refusal;
    if (!GetPastedText(value, this, refusal)) {
        if (!refusal.IsEmpty()) TellRefusedPaste(refusal);
        return;
    }
    // Only a single value is accepted: text with several rows or tabbed fields ends the command
    // before any cell is touched.
    int rows = 0, fields = 0;
    GetTabbedTextSize(value, rows, fields);
    if (rows != 1 || fields != 1) return;
    const bool body = Eq(m_szCurRegion, "TEXT");
    const bool items = Eq(m_szCurRegion, "HEAD") || Eq(m_szCurRegion, "FOOT");
    if (!body && !items) return;
    // The anchor may lie below or to the right of the current cell, so the corners are sorted
    // first: anchor row 7 and current row 3 give rows 3 to 7.
    const int r0 = std::min(m_nAnchorRow, m_nCurRow), r1 = std::max(m_nAnchorRow, m_nCurRow);
    const int c0 = std::min(m_nAnchorCol, m_nCurCol), c1 = std::max(m_nAnchorCol, m_nCurCol);
    const int lines = body ? m_nRows : (Eq(m_szCurRegion, "HEAD") ? m_nHeadLines : m_nFootLines);
    std::vector<CString> refused;
    for (int r = std::max(r0, 0); r <= r1 && r < lines; ++r) {
        // Body rows all have m_nCols cells, but head and foot lines each have their own item
        // count, so the right limit is found again for every line.
        const int last = body ? m_nCols : GetItemCount(r, m_szCurRegion);
        for (int c = std::max(c0, 0); c <= c1 && c < last; ++c) {
            if (!IsCellEditable(r, c, m_szCurRegion)) continue;
            CString text, type;
            int width = 0, decimals = 0;
            GetCell(r, c, m_szCurRegion, text, type, width, decimals, 0);
            // The type, width and decimals just read belong to this cell, so the same value can
            // pass in one column and be refused in the next. Refused cells are collected and
            // reported together after the loop.
            if (!ValidateText(value, CString(), 0, type, width, decimals)) {
                refused.push_back(DescribeCell(r, c, m_szCurRegion));
                continue;
            }
            SetCell(r, c, m_szCurRegion, value);
            OnCellChanged(value, r, c, m_szCurRegion);
        }
    }
    // The old caret and anchor offsets belonged to the previous text and could lie beyond the new
    // one.
    m_nCaretPos = m_nAnchorPos = 0;
    m_bModified = 1;
    Invalidate(TRUE);
    TellRefusedPastes(value, refused);
}

bool CSecondView::IsRowBlank(int row) {
    for (int c = 0; c < m_nCols; ++c) {
        CString text, type;
        int width = 0, decimals = 0;
        GetCell(row, c, "TEXT", text, type, width, decimals, 0);
        if (!text.IsEmpty()) return false;
    }
    return true;
}

// Copies the current cell's value through its whole column, starting at row 0 and not at the
// current row. Blank rows are skipped so that they stay blank: with five rows, the current row 2
// and row 4 blank, rows 0 to 3 are tried.
void CSecondView::OnPasteColumn() {
    if (!Eq(m_szCurRegion, "TEXT") || !m_bEditMode || m_nRows < 2) return;
    if (m_nCurCol < 0 || m_nCurCol >= m_nCols || m_nCurRow < 0 || m_nCurRow >= m_nRows) return;
    CString value, type;
    int width = 0, decimals = 0;
    GetCell(m_nCurRow, m_nCurCol, "TEXT", value, type, width, decimals, 0);
    for (int r = 0; r < m_nRows; ++r) {
        if (!IsCellEditable(r, m_nCurCol, "TEXT") || IsRowBlank(r)) continue;
        CString text;
        // Read for the type, width and decimals of this row's cell, which replace those of the
        // source cell before the check.
        GetCell(r, m_nCurCol, "TEXT", text, type, width, decimals, 0);
        if (!ValidateText(value, CString(), 0, type, width, decimals)) continue;
        SetCell(r, m_nCurCol, "TEXT", value);
        OnCellChanged(value, r, m_nCurCol, "TEXT");
    }
    m_nCaretPos = m_nAnchorPos = 0;
    m_bModified = 1;
    Invalidate(TRUE);
}

// Adds a blank row at the current row (after 0) or just below it (after 1) and makes it current.
void CSecondView::InsertBlankRow(int after) {
    if (!CanEdit() || !m_bEditMode || !Eq(m_szCurRegion, "TEXT")) return;
    if (m_nCurRow < 0 || m_nCurRow >= m_nRows) return;
    // The count from before the append marks the last row to be moved. With five rows and current
    // row 2, after 1 passes rows 3 to 4 to InsertRows and row 3 becomes current; after 0 passes
    // rows 2 to 4 and the current row stays 2.
    const int n = m_nRows;
    AppendRows(1);
    InsertRows(m_nCurRow + after, n - 1, 1);
    ++m_nRows;
    m_nCurRow += after;
    m_nCaretPos = 0;
    SyncCurrentCell();
    UpdateScrollSizes(TRUE);
    // The blank row may lie below the window; the caret goes into it at once, so that
    // what is typed next is drawn where it goes.
    EnsureCurrentVisible();
    char region[12];
    // The region goes through a local copy, so MoveCurrentCell does not get a pointer into
    // m_szCurRegion, the member that holds the current region.
    vx::grid::CopyRegion(region, m_szCurRegion);
    MoveCurrentCell(m_nCurRow, m_nCurCol, 0, region, 0, 0, 1);
}

void CSecondView::OnInsertLineBefore() { InsertBlankRow(0); }

void CSecondView::OnInsertLineAfter() { InsertBlankRow(1); }

void CSecondView::OnUpdatePasteMany(CCmdUI* pCmdUI) {
    // Tests only that the clipboard holds the format; whether the text is a single value is
    // checked when the command runs.
    pCmdUI->Enable(m_bEditMode && Eq(m_szAnchorRegion, m_szCurRegion) && IsClipboardFormatAvailable(kPasteManyFormat));
}

void CSecondView::OnUpdatePasteColumn(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_bEditMode && Eq(m_szCurRegion, "TEXT") && m_nRows > 1);
}

// A blank row is offered only where editing may add rows.
void CSecondView::OnUpdateInsertLine(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CanEdit() && m_bEditMode && Eq(m_szCurRegion, "TEXT"));
}
