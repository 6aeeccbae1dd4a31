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
//  4. Only one row or one column of panes is made (up to 16 panes).

#include "platform/win/Wnd.h"

class CView;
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
};
