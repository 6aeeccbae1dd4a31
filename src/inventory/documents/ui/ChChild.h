#pragma once
// CChChild: the window of an inventory business document: the table document
// frame split into two rows over the same document, the upper pane showing
// the document and the lower one its cost window.
//
//  1. The panes start at 400 x 250 and 400 x 300; both are entry views
//     (CQxchDjView), the lower one the cost window.
//  2. A maximised frame gives the upper pane h - h/2 - 5 of a client height h
//     for sales and internal transfers (which carry a cost window) and
//     h - h/4 - 5 for the other kinds, never below h/8.

#include "docframe/ui/document/FormChildFrm.h"
#include "platform/win/SplitterWnd.h"

struct CRuntimeClass;

class CChChild : public CFormChildFrm {
    DECLARE_DYNCREATE(CChChild)
public:
    CChChild();
    ~CChChild() override;

    BOOL OnCreateClient(CCreateContext* pContext) override;
    void OnSize(UINT nType, int cx, int cy) override;

    // Invariant 2.
    static int UpperRowHeight(int kind, int clientHeight);
    // The view class of both panes.
    static CRuntimeClass* PaneViewClass();

    CSplitterWnd& GetSplitter() { return m_wndSplitter; }

private:
    CSplitterWnd m_wndSplitter;
};
