#pragma once
// CQxbbView: the report grid view, one pane of a report frame (up to two rows
// and two columns of panes on one document). It lays out columns and rows in
// pixels at the fixed screen scale, draws the headers, the cells with their
// rich texts, spans, backgrounds and lines, and scrolls by whole columns and
// rows, keeping the panes of a pane row or column in step.
//
//  1. A column is truncate(width x zoom x scale x 0.01) pixels wide, each
//     column truncated by itself before summing (rows alike); a column that
//     truncates to 0 takes no room. The screen scale is 0.379147 pixels per
//     0.1 mm whatever the display reports.
//  2. Only the panes of the first pane row show column headers, only those
//     of the first pane column row headers, only pane 0 the corner.
//  3. Drawing starts at the first visible column and row and stops at the
//     client edges; a repaint paints the pane at once. A scroll of less than
//     half the cell area moves the pixels that stay and draws only what it
//     uncovered (and the leading lines of the old and new first column or
//     row), with every cell whose drawing reaches into it drawn as a full
//     repaint draws it; a longer one (a page) repaints the pane: the pane then
//     shows what a full repaint shows.
//  4. Nothing read from a cell text can fail: the layout pass walks codes as
//     the editing core reads them, stops at a lone byte 27, never splits a
//     double-byte character, and draws nothing in a cell of no room.
//  5. A selection shows through the standard colour map: selected cells and
//     headers swap their colours; printing never maps.
//  6. A span's text (cells joined across columns or rows) is laid out over
//     the whole span and written once a paint, over the span's part that the
//     pane shows, at the turn of the first of its cells that the paint passes
//     (drawn or not), so that a repaint of a piece draws in the order a whole
//     one does; its cells then draw only their lines. On paper it is written
//     once over the part that lies on the page in one piece (note 4 of the
//     printing). Cells of a part that show different backgrounds (a colour,
//     a selection) are filled each with its own, and the text goes over them.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/ScrollView.h"
#include "report/designer/BbPagePlan.h"
#include "report/designer/QxbbDocCore.h"

class CCmdUI;
class CComboBox;
class CFont;
class CPrintInfo;
class CQxbbDoc;

class CQxbbView : public CScrollView {
    DECLARE_DYNCREATE(CQxbbView)
public:
    static constexpr double kScreenScale = 0.379147;

    CQxbbView();
    ~CQxbbView() override;

    CQxbbDoc* GetDocument() const;

    // ---- geometry (scrolled logical coordinates) ----
    int GetPaneIndex() const;
    CSize GetHeaderSize() const;
    int ColumnPixels(int column, CDC* pDC = nullptr) const;
    int RowPixels(int row, CDC* pDC = nullptr) const;
    CPoint GetCellOrigin(int column, int row, CDC* pDC = nullptr) const;
    CRect GetCellRect(int column, int row, CDC* pDC = nullptr) const;
    CRect GetCellArea(BOOL bUnscrolled) const;
    void UpdateScrollSizes();
    void SetScreenScale(CDC* pDC = nullptr);
    // The first column (row) whose cumulative right (bottom) edge reaches the position.
    int FindColumnAt(int x) const;
    int FindRowAt(int y) const;

    // ---- drawing ----
    void OnDraw(CDC* pDC) override;
    void DrawHeaders(CDC* pDC);
    void DrawCells(CDC* pDC);
    void DrawCell(CDC* pDC, int column, int row);
    void DrawCell(CDC* pDC, int column, int row, const CRect& rect);
    void DrawCellText(CDC* pDC, int column, int row, CRect rect, COLORREF back, CQxbbData::Pair align,
                      CQxbbData::Pair spanStart, CQxbbData::Pair spanEnd, int leftStyle, int topStyle,
                      const CString& text);
    void DrawCellLines(CDC* pDC, int column, int row, const CRect& rect, int lastColumn, int lastRow,
                       const int styles[4], const COLORREF colors[4], CQxbbData::Pair align,
                       CQxbbData::Pair spanStart);
    void DrawLine(CDC* pDC, int column, int row, CPoint from, CPoint to, int style, COLORREF color,
                  BOOL bLeadingEdge);
    void DrawSpanLines(CDC* pDC, int column, int row);
    // The cells a spanning text is laid out over: the span's columns when the cell is
    // joined across, its rows when joined down, cut to the grid; FALSE for a cell that
    // shows its own text.
    BOOL GetSpanCells(int column, int row, CQxbbData::Pair align, CQxbbData::Pair spanStart,
                      CQxbbData::Pair spanEnd, CQxbbData::Area& span) const;
    // The pixels of a block of cells (columns left..right, rows top..bottom).
    CRect GetBlockRect(const CQxbbData::Area& cells, CDC* pDC = nullptr) const;
    // Writes a span's text once over a part of it (cells), clipped to the part (on
    // screen also to the cell area). The cell given is one of the span's.
    void DrawSpanPart(CDC* pDC, const CQxbbData::Area& span, const CQxbbData::Area& part, int column, int row);
    // Measures (no origin) or draws a cell text; see the layout pass in the source.
    CSize LayoutCellText(CDC* pDC, int column, int row, const CPoint* pOrigin, const CRect* pClip, CString& text,
                         int gapWidth = 0, int firstPos = 0, int lastPos = -1, CPoint* pHit = nullptr,
                         COLORREF* pColor = nullptr, CellFont* pState = nullptr);

    // ---- refresh and scrolling ----
    // Every pane of the frame (this one alone without a splitter), repainted at once.
    void RefreshAllPanes(BOOL bRecompute);
    void RepaintNow();
    // After a scroll that moved the content by delta pixels (the old position less
    // the new) with oldFirst the column (row) shown first before: the pixels that
    // stay are moved and only what the move uncovered is drawn, at once.
    void ShowScrolled(BOOL bHorz, int delta, int oldFirst);
    void ScrollPanesHorz(UINT nSBCode, UINT nPos);
    void ScrollPanesVert(UINT nSBCode, UINT nPos);
    void EnsureCellVisible(BOOL bRepaint, int column = -1, int row = -1);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point) override;
    void OnInitialUpdate() override;
    void OnSize(UINT nType, int cx, int cy) override;
    // The caret lives while the pane has the focus, where it was left (never in a read-only report).
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

    // ---- the current cell, the caret, the keys and typing ----
    // Mode 0 moves the current cell, 1 draws its edit display again, 2 only
    // erases it; by point the cell and the caret come from a client point.
    void SetCurrentCell(int columnOrX, int rowOrY, BOOL bByPoint, int mode);
    void DrawCurrentCell(CDC* pDC, int column, int row, const CRect* pRect, BOOL bEdit);
    // The caret's size; the caret position is brought back into the text and
    // the caret point (scrolled logical coordinates) computed.
    CSize GetCaretGeometry(int column, int row, const CRect& cell, int firstPos, int& caretPos, CPoint& caret,
                           BOOL bByPoint);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The step every key, typed character, paste and undo takes first.
    void PreKeyStep(UINT nChar);
    void OnEditCellText();
    void OnUpdateEditCellText(CCmdUI* pCmdUI);
    void OnHelp();
    CString GetHelpKeyword() const;
    // The edited layer of the current cell with the mother text's leading codes.
    CString GetEditedText() const;
    // The toolbar's state and the status bar after a caret placement.
    void RefreshFormatState();
    void SetStatusText(int nPane, const CString& text);

    // ---- font, zoom and lines ----
    void InitFormatLists();
    void ApplyFont(const CellFont& requested, const CString& requests);
    // A preset 0..8, or -1 for the line dialog.
    void ApplyLines(int preset);
    void OnFontDialog();
    void OnBold();
    void OnItalic();
    void OnUnderline();
    void OnUpdateBold(CCmdUI* pCmdUI);
    void OnUpdateItalic(CCmdUI* pCmdUI);
    void OnUpdateUnderline(CCmdUI* pCmdUI);
    void OnUpdateGridCommand(CCmdUI* pCmdUI);
    void OnListChosen();
    void OnFaceClosed();
    void OnSizeClosed();
    void OnZoomClosed();
    void OnLineDialog();
    void OnLinePreset(UINT nID);
    // The status text while a row or column border is dragged: phase 0 start, 1 move, 2 end.
    void ShowResizeStatus(int phase, int dragPos = 0, int hitColumn = -1, int hitRow = -1);

    static constexpr UINT kCmdEditCellText = 33359;
    static constexpr UINT kCmdFontDialog = 43301;
    static constexpr UINT kCmdBold = 32787;
    static constexpr UINT kCmdItalic = 43308;
    static constexpr UINT kCmdUnderline = 43309;
    static constexpr UINT kCmdLineDialog = 43303;
    BOOL m_bListChosen = FALSE;  // a list of the format bar reported a confirmed choice

    CString m_strPending;          // the first byte of a double-byte character typed
    CSize m_caretSize{2, 15};

    int m_nFirstColumn = 0;
    int m_nFirstRow = 0;
    int m_nPage = 0;       // while printing: the page and the page count
    int m_nPageCount = 0;
    CPoint m_savedCaret{-100, -100};  // the caret's place while the pane has no focus

protected:
    // The panes of the frame's splitter, this one among them.
    std::vector<CQxbbView*> Panes() const;
    void GetPanePlace(int& paneRow, int& paneColumn, int& paneRows, int& paneColumns) const;
    void DrawHeaderCell(CDC* pDC, const CRect& cell, const CString& text, BOOL selected);
    // Scrolls this pane alone; TRUE when its position changed.
    BOOL ScrollOne(BOOL bHorz, UINT nSBCode, UINT nPos);
    // Scrolls this pane, and the panes of its pane column (row) along.
    void ScrollPanes(BOOL bHorz, UINT nSBCode, UINT nPos);
    // How far past its edges a cell draws, in pixels per quarter millimetre: a
    // thick line, the fill along the last row and column.
    static constexpr int kReach = 4;
    double ZoomOf(CDC* pDC) const;
    // The font of a working state, made once per distinct state for the view's life.
    CFont* FontOf(const LOGFONT& font);

    void RowMove(UINT nChar);
    void ColumnMove(UINT nChar);
    // A caret step inside the text; TRUE when the caret moved.
    BOOL CaretStep(BOOL bRight);
    void PageMove(UINT nChar);
    void HomeEndStep(UINT nChar);
    void DeleteStep(UINT nChar);
    void BeginSelectionArea();
    // The frame's format bar lists, null outside a report frame.
    CComboBox* FormatList(UINT nID) const;
    void ToggleAttribute(char on, char off);
    BOOL HasGrid() const;

    // A span written by a paint or a printed page: the span, the part written and where
    // the part's cells stood on the paper (the device's origin less the cells' own).
    struct SpanWritten {
        CQxbbData::Area span;
        CQxbbData::Area part;
        CPoint at;
        bool operator==(const SpanWritten&) const = default;
    };
    // The spans written so far; TRUE (and the span noted) when this one is not among them.
    static BOOL FirstWriting(std::vector<SpanWritten>& written, const SpanWritten& span);
    // Draws a cell of a span as a paint passes it: the span's text when it is the first of
    // the span's cells met (over the part of the span from it that the pane shows), then,
    // when the cell reaches the clip box, its lines.
    void DrawSpanCell(CDC* pDC, int column, int row, const CRect& rect, BOOL bReaches,
                      std::vector<SpanWritten>& written);
    // While set, the layout pass writes the glyphs alone: the backgrounds are filled.
    bool m_bGlyphsOnly = false;

    std::map<std::string, std::unique_ptr<CFont>> m_fonts;
    // The font last handed out and its LOGFONT (the face cut at its end).
    LOGFONT m_lastFontKey{};
    CFont* m_lastFont = nullptr;
    // A measured cell text: its size and plain text, keyed by the resolution, the zoom, the
    // default font and the text with its codes, so that an edit, a format or a zoom misses.
    struct Measured {
        CSize size;
        CString plain;
    };
    std::unordered_map<std::string, Measured> m_measured;
    // The screen pixels before each row (column), summed once and kept with the
    // sizes, zoom and scale they were summed from; any change to those sums again.
    struct Edges {
        std::vector<int> sizes;
        int zoom = 0;
        double scale = 0;
        std::vector<int> starts;  // starts[i]: pixels before item i, one more than sizes
    };
    mutable Edges m_rowEdges, m_columnEdges;
    // While a paint or a scroll runs the grid's sizes stay as they are: the edges
    // are checked against them once in it (a long report's sizes are many).
    mutable int m_edgesSteady = 0;
    mutable bool m_rowEdgesChecked = false, m_columnEdgesChecked = false;
    struct SteadyEdges {
        const CQxbbView& view;
        explicit SteadyEdges(const CQxbbView& v) : view(v) { ++view.m_edgesSteady; }
        ~SteadyEdges() {
            if (--view.m_edgesSteady == 0) view.m_rowEdgesChecked = view.m_columnEdgesChecked = false;
        }
        SteadyEdges(const SteadyEdges&) = delete;
        SteadyEdges& operator=(const SteadyEdges&) = delete;
    };
    // The screen pixels before the row (column) index, as RowPixels (ColumnPixels) sums them.
    int ScreenStart(bool bRows, int index) const;

    // Mouse, clipboard and editing commands
    //  6. A left button held starts the 100 ms timer (id 1) and the capture;
    //     both end with the button, or when the capture is taken away. While
    //     held, a point outside the cells stands for the row (column) past the
    //     area's edge, so that the timer keeps extending one step per tick;
    //     the remembered point never lies more than 100 pixels off the client
    //     area, however far the mouse went.
    //  7. A border drag draws one inverted line in each pane that shows the
    //     border; a line that would fall outside the cell area is not moved,
    //     so a drag released far outside ends at the last line drawn.
    //  8. The editing commands are one line each over CBbEditCommands; the
    //     view only opens the dialogs, repaints and reaches the clipboard.
public:
    static constexpr UINT_PTR kDragTimer = 1;
    static constexpr UINT kContextMenu = 305;

    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnCaptureChanged(CWnd* pWnd) override;

    // Hit kinds of CBbEditCommands (0, 1 header, 2 and 3 borders, 10 cell,
    // 11 current cell); the cursor is set as a side effect. Points are client
    // coordinates.
    int HitTestCells(CPoint point, int& column, int& row, CRect& cell);
    int HitTestHeaders(CPoint point, int& column, int& row, CPoint& border);
    void ClickSelection(CPoint point, UINT nFlags);
    void DragSelection(CPoint point);
    // phase 0 start, 1 move, 2 end.
    void TrackBorder(CPoint point, int phase);
    void DrawDragLine(CPoint point, int phase);
    void EndBorderDrag();
    // The plain position in the current cell's text under the point.
    int CaretPositionAt(CPoint point);

    // ---- clipboard, undo and the grid's editing commands ----
    BOOL OnEditCopy();
    void OnCopyCommand();
    void OnEditCut();
    void OnEditPaste();
    void ClearSelection();
    void UndoRedo(BOOL isUndo);
    void OnEditUndo();
    void OnEditRedo();
    void OnInsertRowsColumns();
    void OnDeleteRowsColumns();
    void OnRowColumnSize();
    void OnNumberFormat();
    // Below 10 a horizontal code, from 10 a vertical code + 10, -1 the dialog.
    void ApplyAlignment(int argument);
    void OnAlignmentCommand(UINT nID);
    void OnUpdateEditCommand(CCmdUI* pCmdUI);

    // Mouse state: the hit of the button down.
    int m_nHitColumn = -1;
    int m_nHitRow = -1;
    int m_nHitKind = 0;
    BOOL m_bCapture = FALSE;
    UINT_PTR m_nTimer = 0;
    CPoint m_lastPoint{0, 0};   // client coordinates
    int m_nDragLine = -1;       // the line drawn, scrolled coordinates; -1 none
    BOOL m_bDragLineShown = FALSE;
    int m_nGrabOffset = 0;
    CString m_strSizeText;      // the size text of a border drag, as the status bar shows it

protected:
    // The cursor follows the mouse over borders and cells also with no button held.
    void OnWidgetAttached() override;
    // The panes that show the dragged border: the pane row of a row border,
    // the pane column of a column border.
    std::vector<CQxbbView*> BorderPanes() const;
    void ShowSizeText(const CString& text);
    // The report module's copy text (a text of its own without the module).
    CString& CopyText();
    // After a step that moved the current cell: the selection collapses to it, shown.
    void SettleAfterUndo();
    // The first shown column and row of every pane inside a grid that shrank.
    void KeepShownStartInGrid();
    // Printing and tool commands
public:
    // The framework's print steps: the application's printer with the report's
    // paper, the page count from the page plan, one page composed of blocks.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // The page area inside the margins in printer pixels; FALSE when the paper leaves no room.
    BOOL GetPrintableRect(CRect& rect) const;
    // The width of columns first..end-1 and the height of rows first..end-1,
    // at printer or screen scale, each line truncated before adding.
    CSize MeasureSizes(int firstColumn, int firstRow, int endColumn, int endRow, BOOL bPrinter) const;
    // Draws the cells of the block with the device's origin where the caller put it.
    void DrawCellBlock(int firstColumn, int firstRow, int endColumn, int endRow, CDC* pDC, BOOL bCloseRight,
                       BOOL bCloseBottom);
    void OnUpdatePrint(CCmdUI* pCmdUI);

    // Edit states, print states and the tools; one update handler serves them all.
    void OnEditState(UINT nID);
    void OnPrintByRow();
    void OnPrintByColumn();
    void OnCalculate();
    void OnAudit();
    void OnConsolidate();
    void OnEncrypt();
    void OnVariables();
    void OnPageSetup();
    void OnCalculator();
    void OnExport();
    void OnUpdateToolCommand(CCmdUI* pCmdUI);

protected:
    // A block of a printed page: sheet holds the cells (ends included) of the page's
    // blocks that put the grid where this one puts it (at), written the spans the page
    // has written.
    void DrawPageBlock(const CBbPagePlan::Block& block, CDC* pDC, const std::vector<CQxbbData::Area>& sheet,
                       CPoint at, std::vector<SpanWritten>& written);
    // Whether the command may run now, as its menu item shows it.
    BOOL IsToolCommandEnabled(UINT nID) const;
    // After a tool changed cell layers: every pane shows the new texts.
    void AfterLayersChanged();
    // The frame's format toolbar (control id 43306) while a preview shows.
    void ShowFormatBar(BOOL bShow);

    std::unique_ptr<CBbPagePlan> m_pPrintPlan;  // the plan of the running print job
    int m_nPrintOffsetLeft = 0;                 // the printer's unprintable left and top (0.1 mm)
    int m_nPrintOffsetTop = 0;
    BOOL m_bFormatBarHidden = FALSE;            // the preview hid the frame's format toolbar

    DECLARE_MESSAGE_MAP()
};
