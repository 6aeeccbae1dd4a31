#pragma once
// CQxzwpzChild: the frame of the voucher window: the table document frame
// with a drop-down list of the voucher's fetch flag ("0" to "9", id 1100) in
// its tool bar, in place of the two tool bar places after the context-help
// button (a 10-pixel gap and a 50-pixel place). A tool bar without that
// button gets no list; a list that cannot be made leaves the frame without it.
// The voucher document's title is always empty: the window's caption names the
// document type's entry instead ("记账凭证"), so that the window menu and the
// main frame's caption over a maximised voucher name it.

#include "docframe/ui/document/FormChildFrm.h"
#include "platform/win/ComboBox.h"

class CQxzwpzChild : public CFormChildFrm {
    DECLARE_DYNCREATE(CQxzwpzChild)
public:
    CQxzwpzChild();
    ~CQxzwpzChild() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The fetch-flag list, null when the frame has none.
    CComboBox* GetFetchFlagCombo();

private:
    CComboBox m_wndFetchFlag;
};
