#pragma once
// CZwSubtPrnView: the view of the printable account list (CZwSubtPrnDoc):
// the date field, and 前进 (43013) into the sub-accounts of the current
// row's account, 后退 (43012) back to the parent's list with the account
// just left selected, and 刷新 (43112).
//
//  1. 前进 and 后退 act only while the code column is shown; 前进 only from a
//     body row whose account has sub-accounts. Each writes the new root into
//     the document's settings, so that the list opens there next time.
//  2. After every reload the document has at least one row and the current
//     row lies inside the body.
//  3. The update handlers enable each command by IsContextCommandEnabled, so
//     that the menu bar, the keys and the context menu agree.

#include "docframe/ui/grid/ForthView.h"

class CZwSubtPrnDoc;

class CZwSubtPrnView : public CForthView {
    DECLARE_DYNCREATE(CZwSubtPrnView)
public:
    static constexpr UINT kForwardCommand = 43013;
    static constexpr UINT kBackCommand = 43012;
    static constexpr UINT kRefreshCommand = kReloadCommand;

    CZwSubtPrnView();
    ~CZwSubtPrnView() override;

    CZwSubtPrnDoc* GetListDoc() const;

    void GetFieldValue(CFormHeadNote& field) override;
    void AddContextMenuItems(CMenu* pPopup) override;
    BOOL IsContextCommandEnabled(UINT nID) override;

    // ---- commands ----
    void OnForward();
    void OnBack();
    void OnRefresh();

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The document's rows read again, at least one (note 2).
    void Reload();
};
