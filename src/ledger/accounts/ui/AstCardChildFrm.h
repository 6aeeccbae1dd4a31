#pragma once
// CAstCardChildFrm: the window of the fixed-asset cards: the table document
// frame with the ledger's menu, tool bar and accelerators (resource 309) and
// a static splitter of one row and two columns, the list of the group's cards
// on the left (initially 120 wide) and the card form on the right (662 wide).
// Its title is the plain document window title.

#include "docframe/ui/document/FormChildFrm.h"
#include "platform/win/SplitterWnd.h"

struct CRuntimeClass;

class CAstCardChildFrm : public CFormChildFrm {
    DECLARE_DYNCREATE(CAstCardChildFrm)
public:
    static constexpr UINT kResourceId = 309;
    static constexpr int kListWidth = 120;
    static constexpr int kFormWidth = 662;
    static constexpr int kPaneHeight = 100;

    CAstCardChildFrm();
    ~CAstCardChildFrm() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnCreateClient(CCreateContext* pContext) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The view classes of the two panes.
    static CRuntimeClass* ListViewClass();
    static CRuntimeClass* FormViewClass();

    CSplitterWnd& GetSplitter() { return m_wndSplitter; }

private:
    CSplitterWnd m_wndSplitter;
};
