#pragma once
// CQxchGoodsView: the grid of the goods detail ledger (CQxchGoodsDoc): the
// goods, the period and the goods' attributes in the head, marked cells blue.

#include "docframe/ui/grid/ForthView.h"

class CQxchGoodsView : public CForthView {
    DECLARE_DYNCREATE(CQxchGoodsView)
public:
    CQxchGoodsView();
    ~CQxchGoodsView() override;

    void GetFieldValue(CFormHeadNote& field) override;
    COLORREF GetTextColor(int column, int row, LPCTSTR region) override;

protected:
    DECLARE_MESSAGE_MAP()
};
