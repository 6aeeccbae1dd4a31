/*
 * Fills the head of the goods ledger from the document's period, goods code and attribute names,
 * and colours marked cells. The catalogue record is loaded for each goods or attribute field,
 * after the field name has been recognised.
 */
#include "inventory/reports/ui/QxchGoodsView.h"

#include "inventory/catalogue/ChSubt.h"
#include "inventory/documents/ui/QxchDjView.h"
#include "inventory/reports/ui/QxchGoodsDoc.h"

IMPLEMENT_DYNCREATE(CQxchGoodsView, CForthView)

BEGIN_MESSAGE_MAP(CQxchGoodsView, CForthView)
    ON_COMMAND(CForthView::kReloadCommand, OnReloadDocument)
END_MESSAGE_MAP()

CQxchGoodsView::CQxchGoodsView() = default;
CQxchGoodsView::~CQxchGoodsView() = default;

void CQxchGoodsView::GetFieldValue(CFormHeadNote& field) {
    CForthView::GetFieldValue(field);
    auto* doc = dynamic_cast<CQxchGoodsDoc*>(GetDocument());
    if (!doc) return;
    if (field.sNote == "时间") {
        field.sWords = doc->m_strPeriod;
        return;
    }
    const bool lead = field.sNote == "存货前导";
    int attribute = -1;
    // The position of the name is also the index of the attribute in the goods record; with equal
    // names the last one wins.
    for (int i = 0; i < doc->m_attributeNames.GetSize() && i < doc->m_nAttributeCount; ++i)
        if (field.sNote == doc->m_attributeNames[i]) attribute = i;
    if (!lead && attribute < 0) return;
    CChSubt goods;
    goods.KNO() = doc->m_criteria.goods;
    // If the code is not found, the caption still appears, with an empty name or value.
    const bool found = goods.Load(doc->pDatabase, kQxWhereRecord, false) == 1;
    if (lead)
        field.sWords = "存货：(" + doc->m_criteria.goods + ")" + (found ? goods.NA() : CString());
    else
        field.sWords = doc->m_attributeNames[attribute] + "：" + (found ? goods.NT(attribute) : CString());
}

COLORREF CQxchGoodsView::GetTextColor(int column, int row, LPCTSTR region) {
    COLORREF colour = 0;
    // Marks take precedence; unmarked cells get the base colour.
    if (CQxchDjView::MarkedColour(GetQxDoc(), column, row, region, colour)) return colour;
    return CForthView::GetTextColor(column, row, region);
}
