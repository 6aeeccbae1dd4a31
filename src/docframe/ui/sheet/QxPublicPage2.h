#pragma once
// CQxPublicPage2: the column page of the document-properties sheet (853):
// the column list of the working template (CColumnList).

#include "docframe/ui/sheet/ColumnList.h"
#include "platform/win/PropertyPage.h"

class CQxDoc;
class CFormTemplate;

class CQxPublicPage2 : public CPropertyPage {
    DECLARE_DYNCREATE(CQxPublicPage2)
public:
    CQxPublicPage2();

    CColumnList m_list;
    CQxDoc* m_pDoc = nullptr;
    CFormTemplate* m_pTemplate = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
