#pragma once
// CSplitterWnd: a static splitter: the client of a frame divided into panes
// side by side (one row) or one above the other (one column), each pane a
// view that the frame owns, with a bar between them that the user drags.
//
//  1. Made on a frame it is the frame's client; its panes are children of the
//     splitter with the ids AFX_IDW_PANE_FIRST + 16 x row + column.
//  2. A pane view belongs to the frame as a single view does: the frame's
//     initial update reaches it, its first pane becomes the active view, and
//     it leaves its document when the frame goes.
//  3. The initial size of a pane is its width in a row of panes (its height
//     in a column of panes); the last pane takes what is left. Until the user
//     drags a bar, every resize of the splitter keeps the other panes at
//     their initial sizes.
//  4. A static splitter makes one row or one column of panes (up to 16).
//  5. A dynamic splitter (CreateDynamic) starts with one pane and grows to at
//     most its maximum rows and columns (2 x 2): a split box at the top of the
//     right edge and one at the left of the bottom edge, dragged into the
//     window, split it there; every new pane is a view of the first pane's
//     class on the same document, given its initial update. A bar dragged so
//     that a pane would fall below the smallest pane size removes that row
//     or column of panes. The panes of a pane column share one width and
//     those of a pane row one height.

#include "platform/win/Wnd.h"

class CDocument;
class CView;
class QWidget;
struct CCreateContext;
struct CRuntimeClass;

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    // FALSE for anything but one row or one column of 1 to 16 panes.
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = 0xE900);
    // A dynamic splitter (design note 5) with its first pane made from the context's view class.
    BOOL CreateDynamic(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                       DWORD dwStyle = WS_CHILD | WS_VISIBLE, UINT nID = 0xE900);
    BOOL IsDynamic() const { return m_bDynamic; }
    // Dynamic: splits at the position (client pixels of the splitter); FALSE at the maximum
    // or where a pane would be smaller than the smallest size.
    BOOL SplitRow(int cyBefore);
    BOOL SplitColumn(int cxBefore);
    void DeleteRow(int row);
    void DeleteColumn(int col);
    // What a split box or a bar does when the mouse lets it go at the position.
    void OnSplitBoxReleased(BOOL bColumns, int pos);
    void OnBarReleased(BOOL bColumns, int pos);
    // Places the panes, bars and boxes of a dynamic splitter.
    void LayoutDynamic();
    // Makes the pane's view of the class (design notes 2, 3).
    BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    // The pane's window, null for a pane not made.
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const;
    // The pane's current width (or height in a column) and the one asked for.
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    // Applies the ideal sizes.
    void RecalcLayout();
    // Makes the next pane (the previous one with bPrev) the frame's active
    // view and gives it the focus; the last pane is followed by the first.
    void ActivateNext(BOOL bPrev = FALSE);

    void OnSize(UINT nType, int cx, int cy) override;

private:
    int PaneIndex(int row, int col) const;
    int CurrentSize(int index) const;
    int m_nRows = 0;
    int m_nCols = 0;
    CWnd* m_panes[16] = {};
    int m_ideal[16] = {};
    int m_minimum[16] = {};
    bool m_bUserSized = false;
    // Makes the pane that takes the focus the frame's active view.
    void FollowFocus();
    // Dynamic splitter.
    BOOL MakeDynamicPane(int row, int col);
    void MovePane(int fromRow, int fromCol, int toRow, int toCol);
    bool m_bDynamic = false;
    int m_nMaxRows = 1;
    int m_nMaxCols = 1;
    CSize m_sizeMin{1, 1};
    int m_cxFirst = 0;  // width of the first pane column when split
    int m_cyFirst = 0;  // height of the first pane row when split
    CRuntimeClass* m_pDynamicClass = nullptr;
    CDocument* m_pDynamicDoc = nullptr;
    QWidget* m_bars[2] = {};   // column bar, row bar
    QWidget* m_boxes[2] = {};  // column split box, row split box
};
