#pragma once
// CChZwView: the grid of the balance comparison (CChZwDoc) with one total row.

#include "docframe/ui/grid/ForthView.h"

class CChZwView : public CForthView {
    DECLARE_DYNCREATE(CChZwView)
public:
    CChZwView();
    ~CChZwView() override;

    void InitLayout() override;
    void GetFieldValue(CFormHeadNote& field) override;

protected:
    DECLARE_MESSAGE_MAP()
};
