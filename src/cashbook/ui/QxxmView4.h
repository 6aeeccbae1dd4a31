#pragma once
// CQxxmView4: the view of the reconciliation statement (CQxxmDoc4): no total
// rows, the account code and name and the time in the head fields, and 刷新
// (43112), which computes the statement again from the current records with
// the same conditions and keeps the current line inside the lines.

#include "docframe/ui/grid/ForthView.h"

class CQxxmDoc4;

class CQxxmView4 : public CForthView {
    DECLARE_DYNCREATE(CQxxmView4)
public:
    static constexpr UINT kRefreshCommand = kReloadCommand;

    CQxxmView4();
    ~CQxxmView4() override;

    CQxxmDoc4* GetStatementDoc() const;

    void InitLayout() override;
    void GetFieldValue(CFormHeadNote& field) override;
    void AddContextMenuItems(CMenu* pPopup) override;
    BOOL IsContextCommandEnabled(UINT nID) override;

protected:
    DECLARE_MESSAGE_MAP()
};
