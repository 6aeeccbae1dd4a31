#pragma once
// CQxFormView: the grid engine under every table document view (the first of
// the four grid layers). It knows no document: it reads every cell through
// GetCell, writes through SetCell and reports changes through its virtual
// operations, which the upper layers answer from the table document.
//
// A page is stacked from six regions: "TOPIC" (title), "HEAD" (head lines of
// positioned items), "FORMHEAD" (column header rows), "TEXT" (body rows, the
// only part that scrolls), "FORMFOOT" (total rows) and "FOOT" (foot lines;
// "TAIL" is a second name). Screen geometry is in pixels, the print format in
// 0.1 mm, column widths in character cells (Tw: the width of "T" in the body
// font), head and foot item positions in thousandths of the usable width.
//
// Design notes:
//  1. m_nRows >= 1; the item-count arrays have one entry per head (foot) line
//     and each item list as many items as its count; m_colWidths has m_nCols
//     entries; the current cell's region is "TEXT", "HEAD" or "FOOT".
//  2. The vertical scroll position counts body rows: the screen device
//     context's viewport origin moves one pixel per row and GetLineY adds the
//     first visible row back, so only body rows move. A printed page p has the
//     origin (0, (1 - p) x lines per page).
//  3. When no body line fits on the screen, drawing, keys, typing and clicks
//     do nothing; when none fits on the page, printing stops with
//     "行距太大，或纸张太小！".
//  4. Scrolling, moving the current cell and changing the selection draw on
//     one window device context per operation (OpenWindowDC); the whole window
//     is repainted only through UpdateScrollSizes(TRUE) and the framework's paint.
//  5. Texts are GBK: the caret, deletions, fitting and pastes never split a
//     double-byte character (a pasted text's broken last byte is dropped).
//  6. Every change made through the view sets m_bModified (the table
//     document's "edited" state, IGridEditState); the undo journal records
//     single-cell edits only, and a recorded step empties the redo journal.
//  7. Indexes that reach the view from outside (a stored width list, an undo
//     step whose cell is gone, a clipboard text of any shape, a hit outside
//     the grid) are checked; what does not fit is dropped, never read.
//  8. Page setup (57605) runs the grid page-setup dialog through RunPageSetup.
//  9. While editing, a click on an empty body slot below the rows lands in the
//     next free row (the last row when it is empty, else a row added after
//     it), in the column under the click: what is typed next never goes into
//     the cell that was current before. Outside editing such a click does
//     nothing.
// 10. The current cell shows its own text (the code behind a name, a figure
//     unformatted) only where the caret works in it: on a move while editing,
//     and on a repaint of a view being edited and worked in (IsWorkedIn). A
//     read-only view, or the pane of a split window the user is not in, keeps
//     that cell as DrawItem draws it.
// 11. A paste over several cells lands whole or not at all. Every line of
//     the text lands in a row: the rows it runs past the last one are added
//     there (inserted before the current row for whole rows at column 0), as
//     moving down from a used last row adds them. It is refused, and said,
//     before any cell changes when a piece lies beyond the last column or
//     rows would be needed where none may be added. Otherwise the body is kept
//     (KeepBody) and the cells take their pieces, each reported as typed; a
//     piece its cell's check refuses, or one that its cell does not hold as
//     pasted afterwards (a protected cell, a figure the row's other cells
//     changed), puts the kept body back (EndKeptBody) and is said, naming the
//     cell. Only a text too long for its text cell goes in cut, with a beep.
//     A number cell takes a figure written with thousands separators, as the
//     grid draws figures, as that figure; a single pasted value follows the
//     same rules in its cell.
// 12. The caret stands in the current cell: a move places it, and so does
//     every repaint of the body, so that rows added or moved behind the
//     caret (blank rows, pasted or deleted rows) take it along.
// 13. Tab, Shift+Tab and Enter step to another cell and never extend a
//     selection: the Shift of a back tab is part of the key, so a figure
//     typed after stepping back goes into the cell stepped to. Shift with
//     the arrows, Home, End and a click, and a held button, still extend.
// 14. A typed character is never lost without a sound: one that the current
//     cell refuses, or that no cell takes (the current cell is read-only, or
//     a block is selected), beeps.

#include <vector>

#include "docframe/ui/document/GridEditState.h"
#include "docframe/ui/grid/FormLineItem.h"
#include "docframe/ui/grid/GridUndoStep.h"
#include "platform/base/Array.h"
#include "platform/win/Menu.h"
#include "platform/win/ScrollView.h"
#include "ui/QxPrintFormat.h"

class CDaoDatabase;
class CYearFileSession;
class CCmdUI;

using CGridUndoStepArray = CArray<CGridUndoStep, const CGridUndoStep&>;
using CFormLineItemArray = CArray<CFormLineItem, const CFormLineItem&>;

class CQxFormView : public CScrollView, public IGridEditState {
    DECLARE_DYNCREATE(CQxFormView)
public:
    CQxFormView();
    ~CQxFormView() override;

    // ---- IGridEditState ----
    BOOL IsEdited() const override { return m_bModified != 0; }
    void ClearEdited() override { m_bModified = 0; }

    // ---- the framework ----
    // Resets the view's state (InitViewState) before the window is made.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    // Remembers the command being routed (print without the dialog sets the direct flag).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    // ---- new virtual operations, in this order ----
    virtual void InitLayout();
    virtual void AppendRows(int n);
    virtual void DrawExtras(CDC* pDC);
    // What every drawing pass draws after the grid lines (the caret hidden while
    // it runs): the extras, the head items, the body and the foot items.
    void DrawContent(CDC* pDC);
    virtual void DrawItem(CDC* pDC, int row, int column, LPCTSTR region);
    virtual void GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth,
                         int& maxDecimals, int entering);
    virtual void SetCell(int row, int column, LPCTSTR region, const CString& text);
    virtual int IsCellEditable(int row, int column, LPCTSTR region);
    virtual void OnCellChanged(const CString& text, int row, int column, LPCTSTR region);
    virtual void InsertRows(int position, int row, int n);
    virtual void OnCellEntered(int row, int column, LPCTSTR region);
    virtual void OnCellLeaving(int row, int column, LPCTSTR region);
    virtual int GetLinesPerPage(int printing);
    virtual int GetColumnX(int column, int printing, LPCTSTR region, int row, int useItems);
    virtual int GetColumnLineX(int column, int printing, LPCTSTR region, int row);
    virtual int GetLineY(int line, CDC* pDC, LPCTSTR region);
    virtual void DrawBody(CDC* pDC);
    virtual void DrawGridLines(CDC* pDC);
    virtual void DrawCellText(int line, CDC* pDC, const CString& text, LPCTSTR alignment, LPCTSTR region);
    // placement: "LEFT", "MID", "RIGHT" or "PERCENT" (item is then a position in thousandths).
    virtual void DrawItemText(int line, int item, CDC* pDC, const CString& text, LPCTSTR placement, LPCTSTR region,
                              int yOffset);
    virtual void InitViewState();
    virtual void FreeViewData();
    virtual void AppendRowIfUsed();
    virtual int CanEdit();
    virtual void OnPrinterScaled();
    virtual int CopySelection();
    virtual int CutSelection();
    virtual void PasteClipboard();
    // Whether the user works in this view: not when its frame holds another view of the same
    // document as active (the other pane of a split window). Only a view being edited and
    // worked in shows its current cell's own text on a repaint (see design note 10).
    virtual bool IsWorkedIn();

    // ---- layout setters ----
    void ClearLayout();
    void SetLineCounts(int rows, int colHeadRows, int totalRows, int headLines, int footLines);
    // count < 1: nothing, 0; otherwise the count (widths not given count 14).
    template <class... Widths>
    int SetColumnWidths(int count, Widths... widths) {
        const int values[] = {0, static_cast<int>(widths)...};
        return SetColumnWidthArray(count, values + 1, static_cast<int>(sizeof...(widths)));
    }
    int SetColumnWidthArray(int count, const int* widths, int given);
    // Pairs of position and width; region "HEAD", "FOOT" or "TAIL".
    template <class... Values>
    void SetLineItems(LPCTSTR region, int line, int count, Values... values) {
        const int v[] = {0, static_cast<int>(values)...};
        SetLineItemArray(region, line, count, v + 1, static_cast<int>(sizeof...(values)));
    }
    void SetLineItemArray(LPCTSTR region, int line, int count, const int* values, int given);
    void SyncColumnWidths();

    // ---- geometry (printing nonzero: printer values) ----
    LOGFONT GetRegionFont(LPCTSTR region, int printing);
    COLORREF GetRegionColor(LPCTSTR region);
    int GetTextWidth(const CString& text, LPCTSTR region, int printing);
    int GetLineHeight(int printing);
    void GetMargins(int printing, int& left, int& top, int& right, int& bottom);
    CSize GetGridSize(int printing);
    int GetFixedHeight(int printing);
    int GetBodyWidth(int printing);
    int GetItemCount(int line, LPCTSTR region);
    int GetMaxItemCount(LPCTSTR region);
    int GetItemWidth(int column, int printing, LPCTSTR region, int row);
    int GetLineTop(int line, CDC* pDC, LPCTSTR region);
    int GetFirstVisibleLine(CDC* pDC);
    // Whether the line of the region is on the screen: head and foot lines always,
    // a body row while it lies between the first visible row and the last.
    bool IsLineOnScreen(int line, LPCTSTR region, CDC* pDC);
    CRect GetCellRect(int row, int column, LPCTSTR region, CDC* pDC);
    CRect GetSelectionRect(int anchorRow, int row, int anchorCol, int col, int anchorPos, int pos,
                           LPCTSTR anchorRegion, LPCTSTR region);
    int GetPageCount(int printing);
    // Tw: the width of "T" in the region's font.
    int GetCharWidth(LPCTSTR region, int printing);

    // ---- drawing and scrolling ----
    void DrawCellFrame(int row, int column, LPCTSTR region, CDC* pDC, BOOL on);
    void SyncCaretVisibility(BOOL show);
    void UpdateScrollSizes(BOOL repaint);
    void EnsureCurrentVisible();
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point) override;

    // ---- the current cell ----
    void MoveCurrentCell(int row, int column, int position, LPCTSTR region, int x, int y, int update);
    void SyncCurrentCell();
    void HitTest(int x, int y, int& row, int& column, CString& region);
    int SelectByHeader(int row, int column, const CString& hit);
    // Note 9: the next free row and the column for a click at pt (view
    // coordinates) on an empty body slot; false for any other point.
    bool FreeRowAt(CPoint pt, int& row, int& column);
    // Byte position before the first character whose right edge lies beyond x.
    int CharIndexAtX(int x, const CString& text, LPCTSTR region);
    // Anchor and current cell in one region, differing in cell or position.
    BOOL HasSelection() const;

    // ---- journals ----
    void PushUndoStep(const CGridUndoStep& before);
    void UndoRedo(int undo);

    // ---- messages ----
    void OnSize(UINT nType, int cx, int cy) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnDestroy() override;
    BOOL GetImeSurroundingText(CString& text, int& caretByte) const override;

    // ---- commands ----
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnDelete();
    void OnUndo();
    void OnRedo();
    void OnCalculator();
    // Page setup; the result is IDOK or IDCANCEL.
    INT_PTR OnPageSetup();
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnUpdateEditCut(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    void OnUpdateFileNew(CCmdUI* pCmdUI);
    void OnUpdateUndo(CCmdUI* pCmdUI);
    void OnUpdateRedo(CCmdUI* pCmdUI);
    void OnUpdateDelete(CCmdUI* pCmdUI);
    void CmdPageSetup();

    // ---- state (members in their order) ----
    CGridUndoStepArray m_undoList;
    CGridUndoStepArray m_redoList;
    CDaoDatabase* m_pDatabase = nullptr;
    CYearFileSession* m_pSession = nullptr;
    int m_bEditMode = 0;
    int m_bModified = 0;
    int m_bExtending = 0;
    CString m_strCellType;
    int m_nEditWidth = 0;
    int m_nMaxDecimals = 0;
    int m_nMouseState = 0;
    int m_nCaretPos = 0;
    int m_nCurRow = 0;
    int m_nCurCol = 0;
    char m_szCurRegion[12] = {};
    int m_nAnchorPos = 0;
    int m_nAnchorRow = 0;
    int m_nAnchorCol = 0;
    char m_szAnchorRegion[12] = {};
    int m_nEditRow = 0;
    int m_nEditCol = 0;
    char m_szEditRegion[12] = {};
    CString m_strEntryText;
    CMenu m_pContextMenu;
    int m_nFlag = 0;
    double m_dScaleX = 0.7085;
    double m_dScaleY = 0.7085;
    double m_dScreenGap = 0.2;
    double m_dFontScale = 1.8;
    int m_bFullColumnLines = 1;
    int m_nMarginLeft = 10;
    int m_nMarginTop = 10;
    int m_nMarginRight = 10;
    int m_nMarginBottom = 20;
    int m_nHeadLines = 0;
    int m_nColHeadRows = 0;
    int m_nRows = 1;
    int m_nTotalRows = 0;
    int m_nFootLines = 0;
    int m_nCols = 0;
    CArray<int, int> m_headItemCounts;
    CArray<int, int> m_footItemCounts;
    CArray<int, int> m_colWidths;
    std::vector<CFormLineItemArray> m_headItems;
    std::vector<CFormLineItemArray> m_footItems;
    CQxPrintFormat m_printFormat;
    int m_bCaretShown = 0;
    int m_bHasFocus = 0;
    int m_nDragRow = 0;
    int m_nDragCol = 0;
    int m_nDragStartX = 0;
    int m_nDragStartY = 0;
    int m_nDragLastX = 0;
    int m_nDragLastY = 0;
    char m_szDragRegion[16] = {};
    unsigned int m_nPendingLead = 0;

protected:
    // The grid page-setup dialog on a copy of the print format: IDOK with the
    // format changed, else IDCANCEL. The table documents' page-setup dialog
    // overrides it; a bare grid offers none and answers IDCANCEL.
    virtual INT_PTR RunPageSetup(CQxPrintFormat& format);
    // The calculator dialog with (write-back allowed, expression); IDOK with its result.
    virtual INT_PTR RunCalculator(BOOL bWriteBack, const CString& expression, CString& result);
    // A device context of the window with the scroll origin (one per operation:
    // nested calls share it), and its release.
    virtual CDC* OpenWindowDC();
    virtual void CloseWindowDC(CDC* pDC);
    // The window device context of one operation (QxFormViewWindowDC.h).
    class WindowDC;
    // After a paste of one value into several cells: a beep and a message naming the cells
    // that kept their texts because their checks refused the value; nothing when none was.
    static void TellRefusedPastes(const CString& value, const std::vector<CString>& cells);
    // A text as a message quotes it: at most 40 bytes, whole characters, "…" after a cut one.
    static CString Quoted(const CString& piece);
    // The lines of a message that names cells: each on a line of its own, the first ten, then
    // how many more.
    static CString CellLines(const std::vector<CString>& lines);
    // A refused paste: the beep and the message.
    static void TellRefusedPaste(const CString& message);
    // Note 11: the body as it is before a paste over several cells (KeepBody), and after it
    // (EndKeptBody) put back as it was (putBack) or let go. The engine keeps the texts of the
    // body cells and the row count; a view whose rows hold more than their cells (hidden
    // texts, row marks) keeps that instead. Putting back sets m_nRows.
    virtual void KeepBody();
    virtual void EndKeptBody(bool putBack);
    // The caption of a body column for the messages ("借方金额"); empty when it has none.
    virtual CString GetColumnName(int column);
    // A body cell as the messages name it: "第3行“借方金额”栏", or by number.
    CString DescribeCell(int row, int column);
    // A cell of the region: a body cell as above, a head or foot item by line and item
    // ("表头第1行第2项").
    CString DescribeCell(int row, int column, LPCTSTR region);

    DECLARE_MESSAGE_MAP()

private:
    friend class WindowDC;

    // Reads a cell; type, edit width and maximum decimals go to the members.
    CString ReadCell(int row, int column, LPCTSTR region, int entering = 0);
    bool IsRegion(LPCTSTR a, LPCTSTR b) const;
    int LineCount(LPCTSTR region) const;
    CFormLineItemArray* ItemsOf(LPCTSTR region, int line);
    int ItemPosition(LPCTSTR region, int line, int item);
    BOOL CellExists(int row, int column, LPCTSTR region);
    BOOL IsCurrentCell(int row, int column, LPCTSTR region) const;
    BOOL AnchorIsCurrentCell() const;
    BOOL IsInSelection(int row, int column, LPCTSTR region);
    int ScreenLines();
    CPoint PlaceCaret(CDC* pDC, int row, int column, LPCTSTR region, int& position, int x, int y, int update,
                      bool extendingDraw);
    void UpdateSelection(CDC* pDC, int row, int column, LPCTSTR region);
    void InvertCellPart(CDC* pDC, int row, int column, const CRect& sel);
    void MakeCaret(LPCTSTR region);
    void ScrollToFirstRow(int first);
    void ScrollHorizontally(int x);
    void DeleteChar(UINT nChar);
    void MoveHomeEnd(UINT nChar, bool ctrl);
    void MoveRight(UINT nChar);
    void MoveLeft(UINT nChar);
    void MoveUp();
    void MoveDown();
    void MoveToLine(int row, LPCTSTR region);
    void TrackLineDrag(CPoint point, bool finish);
    void EndLineDrag(CPoint point);
    void SetCursorForHit(const CString& hit, int row, int column);
    void DeleteInCell(int from, int to);
    void DeleteBlock();
    void DeleteRows(int firstRow, int lastRow);
    void PasteCells(const CString& text);
    void ClipPosition(const CString& text, int& pos) const;

    // Tw by region font kind and device, measured once per font.
    struct CharWidthCache {
        LOGFONT font{};
        int width = 0;
        bool valid = false;
    };
    CharWidthCache m_charWidths[4][2];
    CDC* m_pWindowDC = nullptr;
    int m_nWindowDCDepth = 0;
    int m_nPrintOffsetX = 0;
    int m_nPrintOffsetY = 0;
    UINT m_nCommand = 0;
    bool m_bDragLineShown = false;
    // What KeepBody kept (the engine's own form).
    std::vector<std::vector<CString>> m_keptBody;
    int m_nKeptRows = 0;
    void AppendRowIfRowUsed(int row);
    bool Extending() const;
    // Note 13: set while Tab, Shift+Tab or Enter moves the current cell.
    bool m_bStepping = false;
};
