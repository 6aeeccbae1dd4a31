#pragma once
// CQxbbDocCore: the report document's editing logic without a window. It
// holds the edited grid and the document's edit state and answers the
// operations on cell layers, on the rich text of a layer (positions, typing,
// deletion, cutting, code tidying) and on character formats. The report
// document forwards to it; the view only repaints.
//
//  1. A cell string holds up to four layers joined by 0x01: mother text,
//     fetch formula, audit formula, child value. Only the mother text keeps
//     format codes; the other layers are shown behind the mother text's
//     leading codes and stored without codes. A mother text that holds
//     anything but commas keeps no child value.
//  2. Format codes are byte 27 and a letter: A..H toggles (italic, underline,
//     strikeout, bold on and off), I a gap (only in the copy made for
//     distributed alignment), O face, P size and Q colour each followed by
//     a value and byte 28. A lone byte 27 at the end, a value code without
//     byte 28 and byte 27 before any other letter take the byte 27 alone (the
//     letter then counts as plain); operations that rewrite a text drop
//     such bytes 27, which change nothing. A face name is used up to 31 bytes,
//     numbers are clamped to their field; nothing read from a cell text can
//     fail, whatever other firms' report files hold.
//  3. Positions are plain positions: bytes of the plain characters before
//     them, codes not counted. The stored offset of position 0 lies after
//     every leading code; of p > 0 directly after the p-th plain byte, before
//     the codes that follow it. A position inside a double-byte character
//     is rounded up; no operation ever splits one.
//  4. A font state is a LOGFONT and a text colour, starting from the default
//     cell font (GetDefaultLogFont) and the window-text colour.
//  5. Structure operations first bring every array of the grid to the size
//     the grid's counts ask for (missing entries get the defaults of added
//     cells and points), so a grid read from a damaged file never indexes
//     beyond an array. Rectangles outside the grid change nothing; inserts
//     beyond the grid append.
//  6. Pages: a running width (height) over the body's columns (rows) ends a
//     page where the next column would reach the printable width, where the
//     sum reaches it, or after a forced break; a page end after the last body
//     column (row) opens no further, empty page. Counting and the range of
//     one page walk the same way.
//  7. Undo: each step is a CBbUndoRecord holding only what it changed, as
//     text; a change of rows or columns (kind 10) keeps a whole copy of the
//     grid in the snapshot list of its side, paired with its record. At most
//     20 steps can be undone; the oldest goes with its snapshot. A new step
//     empties the redo side, undo and redo never do. Ten change counters
//     follow the steps (a read-only document moves none): undoing every step
//     returns them to 0.

#include <array>
#include <memory>
#include <vector>

#include "core/util/LongArray.h"
#include "platform/base/Gdi.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "report/grid/QxbbData.h"

// One undo step of the report editor.
struct CBbUndoRecord {
    int caret = 0;
    int column = 0;
    int row = 0;
    int editState = 0;
    int kind = 0;
    CString text;
};

// A character format: the font and the text colour.
struct CellFont {
    LOGFONT font;
    COLORREF color = 0;
    bool operator==(const CellFont& other) const;
};

class CQxbbDocCore {
public:
    // Edit states: the layer shown and edited.
    enum BbEditState { kMotherText = 0, kFetchFormula = 1, kAuditFormula = 2, kChildText = 3 };

    CQxbbDocCore();

    CQxbbData m_grid;         // the edited grid
    int m_nEditState = kMotherText;
    double m_dScreenScaleX = 0.379147;  // screen pixels per 0.1 mm
    double m_dScreenScaleY = 0.379147;
    BOOL m_bPrintByRow = FALSE;
    BOOL m_bPrintByColumn = FALSE;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bChildTable = FALSE;  // a child table is open

    // Undo kinds.
    enum UndoKind {
        kCellText = 0, kTyping = 1, kCellBlock = 2, kSizes = 3, kFormats = 4, kLines = 5, kNumberFormats = 6,
        kStructure = 10, kCalculation = 102, kAudit = 103
    };
    static constexpr int kMaxUndo = 20;
    std::vector<CBbUndoRecord> m_undo;  // oldest first
    std::vector<CBbUndoRecord> m_redo;
    std::vector<std::unique_ptr<CQxbbData>> m_undoSnapshots;
    std::vector<std::unique_ptr<CQxbbData>> m_redoSnapshots;
    int m_nChanges[10] = {};
    // Rows and columns inserted or deleted since the last save: start column,
    // start row, column count, row count (counts negative for a deletion).
    std::vector<std::array<int, 4>> m_structureChanges;

    // What GetSelectionLines reports and SetSelectionLines applies: the
    // edges left, top, right, bottom, the inner lines and the background.
    struct SelectionLines {
        int style[4] = {};
        COLORREF color[4] = {};
        int innerStyle = 1;
        COLORREF innerColor = 0xC0C0C0;
        COLORREF back = 0xFFFFFF;
        BOOL styleSame[4] = {TRUE, TRUE, TRUE, TRUE};   // query: uniform; change: apply
        BOOL colorSame[4] = {TRUE, TRUE, TRUE, TRUE};
        BOOL innerStyleSame = TRUE;
        BOOL innerColorSame = TRUE;
        BOOL backSame = TRUE;
    };

    // ---- cell layers ----
    static CString StripCodes(const CString& text);
    // The text's leading codes followed by the plain text.
    static CString ReplacePlainText(const CString& text, const CString& plain);
    static CString GetCellLayer(const CString& cell, int n, BOOL keepCodes);
    static CString GetLayerPlain(const CString& cell, int n);
    static void ReplaceLayer(CString& cell, const CString& text, int n);
    CString GetCellLayerWithCodes(int column, int row, int n) const;
    CString GetCellDisplayText(int column, int row, BOOL keepCodes, BOOL formatNumbers) const;
    void GetLayerTexts(CStringArray& texts, int n) const;
    void SetCellLayer(int column, int row, const CString& text);
    void SetLayerTexts(const CStringArray& texts, int n);

    // ---- text editing at plain positions ----
    // The plain run of at most `count` bytes (rounded up to a whole
    // character): the text becomes the run, count its length; returns the
    // stored bytes consumed.
    static int TakeTextRun(CString& text, int& count);
    // The stored offset of plain position p; `reached` the position it stands for.
    static int StoredOffset(const CString& text, int p, int* reached = nullptr);
    static void InsertAtCaret(CString& text, const CString& insert, int& caret);
    // count > 0 deletes after the caret, < 0 before it; in bytes.
    static void DeleteChars(CString& text, int& caret, int count);
    // Removes the plain range and returns it without codes.
    static CString CutRange(CString& text, int start, int end);
    static CString NormaliseCodes(const CString& text);

    // ---- character formats ----
    static CellFont DefaultFont();
    // The state at plain position p (that of the character before it; at 0
    // that of the first character), from the start state or the default.
    static CellFont GetFontStateAt(const CString& text, int p, const CellFont* start = nullptr);
    // The codes that turn state x into state y.
    static CString MakeStateCodes(const CellFont& x, const CellFont& y);
    // Sets the requested attributes (a list of heads: byte 27 and a letter)
    // over the plain range [s, e) and keeps the look of what follows.
    static CString ApplyFontToRange(const CString& text, int s, int e, const CellFont& requested,
                                    const CString& requests);
    // The state at the start of the selection and the heads of the
    // attributes in which some of the selection differs from it.
    CellFont GetSelectionFont(CString& mixed) const;
    // The text rewritten for distributed alignment with gap codes; their count.
    static CString ExpandDistributedGaps(const CString& text, int& gaps);
    // Sets the requested attributes over the selection as one undo step;
    // TRUE when whole cells changed (every pane repaints), FALSE for the
    // current cell alone.
    BOOL ApplyFontToSelection(const CellFont& requested, const CString& requests);

    // ---- undo and redo ----
    void AddUndoRecord(CBbUndoRecord record, BOOL takeCurrentCell, BOOL toUndoList, BOOL clearRedo);
    BOOL TakeUndoRecord(CBbUndoRecord& record, BOOL fromUndoList);
    void CloseTypingRecord();
    void CountChange(BOOL added, int editState, int kind);
    BOOL IsModified() const;
    // Record texts of kinds 3 to 5 from the grid before a change and the
    // grid now (TRUE when something changed), and their application.
    BOOL DiffSizes(const CQxbbData& before, CBbUndoRecord& record) const;
    void ApplySizes(const CString& text);
    BOOL DiffFormats(const CQxbbData& before, CBbUndoRecord& record) const;
    void ApplyFormats(const CString& text);
    BOOL DiffLines(const CQxbbData& before, CBbUndoRecord& record) const;
    void ApplyLines(const CString& text);
    // Applies number-format lines; the lines that undo them.
    CString SwapNumberFormats(const CString& text);
    // Records a step that inserted or deleted rows or columns, given the grid
    // before it: its snapshot, the structure-change entry and the record.
    void RecordStructureStep(const CQxbbData& before, int column, int row, int columns, int rows);
    // Undoes (or redoes) the newest step; FALSE when there was none. What
    // the view repaints: the whole grid after every handled step.
    BOOL UndoRedo(BOOL isUndo);

    // ---- structure, layout and pages ----
    // Whether the cell (or whole row with column -1, whole column with row
    // -1, the whole grid with both -1) lies in a cell-range selection.
    BOOL IsSelected(int column, int row) const;
    void GetSelectionAlignment(CQxbbData::Pair& pair, BOOL& sameHorizontal, BOOL& sameVertical,
                               BOOL& multiArea) const;
    BOOL SetSelectionAlignment(int horizontal, int vertical, BOOL applyHorizontal, BOOL applyVertical);
    void ClearSpansInRect(const CQxbbData::Area& rect, BOOL applyHorizontal, BOOL applyVertical);
    void ClearSpan(int column, int row, BOOL applyHorizontal, BOOL applyVertical);
    void SetAlignmentInRect(int horizontal, int vertical, int left, int top, int right, int bottom,
                            BOOL applyHorizontal, BOOL applyVertical);
    BOOL GetSelectionLines(SelectionLines& lines) const;
    void SetSelectionLines(const SelectionLines& lines);
    void SetColumnWidthFromPixels(int column, int pixels);
    void SetRowHeightFromPixels(int row, int pixels);
    void ResizeSelectedLines(int column, int row, int pixels);
    void GetSelectionSizes(CQxbbData::Area& block, int& width, int& height, BOOL& sameWidth,
                           BOOL& sameHeight) const;
    void SetSelectionSizes(CQxbbData::Area block, int width, int height, BOOL applyWidth, BOOL applyHeight);
    void InsertRows(int start, int count);
    void InsertColumns(int start, int count);
    void DeleteRowsColumns(int column, int row, int columns, int rows);
    void AdjustCellAfterDelete(int& column, int& row, int startColumn, int startRow, int columns, int rows) const;
    // Widths of columns first..end-1 and heights of rows first..end-1.
    void SumSizes(int firstColumn, int firstRow, int endColumn, int endRow, long long& width,
                  long long& height) const;
    BOOL GetBodyRange(CQxbbData::Area& body) const;
    BOOL GetPrintableSize(int zoom, long long& width, long long& height) const;
    void CountPages(int zoom, int& across, int& down) const;
    CQxbbData::Area GetPageRange(int columnPage, int rowPage) const;
    BOOL IsColumnBreak(int column) const;
    BOOL IsRowBreak(int row) const;

private:
    // Brings every array to the size the counts ask for (invariant 5).
    void NormaliseArrays();
    // The selection block: rcSel normalised in a cell range, else the current cell.
    CQxbbData::Area SelectionBlock() const;
    BOOL IsMultiArea() const;
    // The exclusive ends of the pages along columns (or rows) of the body.
    std::vector<int> PageEnds(bool columns, int zoom) const;
};

// Swaps a and b when b < a.
void OrderPair(int& a, int& b);
