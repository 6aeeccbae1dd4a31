#pragma once
// CSecondView: the second grid layer. On top of the grid engine it holds its
// own copy of the document template (title, column-header blocks, head and
// foot fields), caches the geometry of every drawing pass, and adds the
// commands that act on many cells: paste one value into a block (43401),
// copy the current value down its column (43402), a blank row at or after
// the current row (43403, 43404), select all (57642), overprint (43400),
// print without the dialog (SetPrintDirect), and find (57636), find next
// (57640) and replace (57641) over the body cells with the find/replace
// dialog (SecondViewFind.cpp).
//
// Design notes:
//  1. The layout caches (column edges, body top, body pitch, first row shown,
//     lines per page, unit widths) belong to the device context of the last
//     drawing pass: PrepareLayout fills them at the start of OnDraw and
//     DrawBody, the geometry overrides answer from them, InitViewState empties
//     them and a screen DrawBody drops body top again at its end.
//     They also remember the printing state they were filled for: a question
//     about the other kind of device (the screen after a printed page) gets
//     the grid engine's answer or a rebuilt edge list, never the other's values.
//  2. The column edges hold m_nCols + 1 values; when they hold any other number
//     GetColumnX rebuilds them for the printing state asked.
//  3. On the printer every column but the last is a whole number of Tw wide
//     (the dropped fractions carried on) and the last edge is exactly the left
//     margin plus the usable grid width.
//  4. Overprint: while m_bOverprint is set, a printing pass draws no grid
//     lines and none of the fixed parts (title, header blocks, fields); body
//     cells are printed. The flag lives only for the print call.
//  5. The many-cell commands never show a message: a clipboard text that is
//     not one value, a refused value or a protected cell leave the cell as it
//     was; every index they touch lies inside the body or the line's items.
//  6. Block texts: a backslash separates lines, a doubled backslash stands for
//     one backslash.
//  7. Find and replace read and write body cells only ("TEXT"). A search walks
//     its block row by row, left to right, wrapping from the bottom-right to
//     the top-left cell, and stops on reaching its start cell. The block is
//     first cut to the body as it is now (a stored find block may outlive
//     rows), a start cell outside the block is never examined, and no cell is
//     examined twice: a search ends after at most one pass over the block and
//     never reads a cell outside the body.
//  8. Matching is case-sensitive: with the whole-match flag the cell's text
//     equals the text sought byte for byte, else it contains it at a
//     character boundary (never from the second byte of a GBK character).
//  9. A placed item text (DrawItemText) is clipped at the end of its inner
//     area (the cell less half a unit on each side), never inside it: a
//     right-aligned text ends exactly there and keeps its last pixel column;
//     the strip from there to the cell's edge is cleared.

#include "docframe/template/FormHeadNote.h"
#include "docframe/template/FormTemplate.h"
#include "docframe/ui/grid/QxFormView.h"
#include "platform/base/StringArray.h"

class CSecondView : public CQxFormView {
    DECLARE_DYNCREATE(CSecondView)
public:
    CSecondView();
    ~CSecondView() override;

    // ---- the framework ----
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // A new window size empties the screen caches (they belong to the old size).
    void OnSize(UINT nType, int cx, int cy) override;

    // ---- overridden grid-engine operations ----
    void InitLayout() override;
    int GetLinesPerPage(int printing) override;
    int GetColumnX(int column, int printing, LPCTSTR region, int row, int useItems) override;
    int GetColumnLineX(int column, int printing, LPCTSTR region, int row) override;
    int GetLineY(int line, CDC* pDC, LPCTSTR region) override;
    void DrawBody(CDC* pDC) override;
    void DrawCellText(int line, CDC* pDC, const CString& text, LPCTSTR alignment, LPCTSTR region) override;
    void DrawItemText(int line, int item, CDC* pDC, const CString& text, LPCTSTR placement, LPCTSTR region,
                      int yOffset) override;
    void InitViewState() override;

    // ---- new virtual operations, in this order ----
    virtual void DrawTitleAndTopWords(CDC* pDC);
    virtual void DrawFixedParts(CDC* pDC);
    virtual void GetFieldValue(CFormHeadNote& field);
    virtual void AfterInitialUpdate1();
    virtual void AfterInitialUpdate2();
    virtual COLORREF GetTextColor(int column, int row, LPCTSTR region);

    // ---- drawing ----
    void PrepareLayout(CDC* pDC);
    int GetUnitWidth(LPCTSTR region, BOOL printing);
    void DrawHeaderBlocks(CDC* pDC, const CFormTemplate& form, LPCTSTR region, LPCTSTR alignment);
    void DrawBlockText(CDC* pDC, const CRect& rect, const CString& text, int lineHeight, LPCTSTR region,
                       LPCTSTR alignment);
    void DrawSpanText(CDC* pDC, const CString& text, int firstColumn, int firstLine, int lastColumn, int lastLine,
                      LPCTSTR region, LPCTSTR alignment);
    // The lines of a block text (see note 6).
    static void SplitBlockText(const CString& text, CStringArray& lines);

    // ---- operations for module code ----
    void SetPrintDirect(int direct) { m_bPrintDirect = direct; }
    int GetPrintResult() const { return m_bPrintResult; }
    CString GetSelectedText();

    // ---- commands ----
    void OnOverprint();
    void OnPasteMany();
    void OnPasteColumn();
    void OnInsertLineBefore();
    void OnInsertLineAfter();
    void OnSelectAll();
    void OnUpdatePasteMany(CCmdUI* pCmdUI);
    void OnUpdatePasteColumn(CCmdUI* pCmdUI);
    void OnUpdateInsertLine(CCmdUI* pCmdUI);

    // ---- find and replace (notes 7 and 8) ----
    // 1 and the normalised block (left column, top row, right column, bottom
    // row) when the anchor and the current cell are different body cells;
    // otherwise 0 and the whole body.
    int GetSelectedBlock(CRect& block);
    // The cell after (column, row) in the search order of the block; a cell
    // outside the block steps to the first block cell after it in that order.
    static void NextSearchCell(int& column, int& row, const CRect& block);
    // Whether a cell's text matches the text sought (note 8).
    static int MatchesSearch(const CString& text, const CString& sought, int wholeMatch);
    // Find (withDialog nonzero, 57636) or Find next (57640).
    void FindInGrid(int withDialog);
    void OnFind();
    void OnFindNext();
    void OnReplace();
    void OnUpdateFindNext(CCmdUI* pCmdUI);
    void OnUpdateReplace(CCmdUI* pCmdUI);

    // ---- state (members in their order) ----
    int m_bPrintDirect = 0;
    int m_bPrintResult = 0;
    int m_bEnterMovesDown = 0;
    int m_bTemplateLoaded = 0;
    CFormTemplate m_template;
    CArray<int, int> m_columnEdges;
    int m_nBodyTop = 0;
    int m_nBodyPitch = 0;
    int m_nFirstShown = 0;
    int m_nLinesPerPage = 0;
    int m_unitWidths[4] = {};
    int m_bOverprint = 0;
    CString m_strFind;
    CString m_strReplaceFind;
    CString m_strReplaceWith;
    int m_bWholeMatch = 0;
    int m_findBlock[4] = {};

protected:
    DECLARE_MESSAGE_MAP()

private:
    void InsertBlankRow(int after);
    void ComputeColumnPositions(int printing);
    void ComputeBodyMetrics(CDC* pDC);
    bool IsRowBlank(int row);
    void DropLayoutCaches();
    // The printing state the caches were filled for; -1 before any pass.
    int m_nCachePrinting = -1;
};
