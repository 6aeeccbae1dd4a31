#pragma once
// CChBookView: the grid of the business journal (CChBookDoc) with one total row.

#include "docframe/ui/grid/ForthView.h"

class CChBookView : public CForthView {
    DECLARE_DYNCREATE(CChBookView)
public:
    CChBookView();
    ~CChBookView() override;

    void InitLayout() override;
    void GetFieldValue(CFormHeadNote& field) override;

protected:
    DECLARE_MESSAGE_MAP()
};
