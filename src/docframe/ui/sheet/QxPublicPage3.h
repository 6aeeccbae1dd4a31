#pragma once
// CQxPublicPage3: the column-header block page of the document-properties
// sheet (855): the block list of the working template (CTopWordList).

#include "docframe/ui/sheet/TopWordList.h"
#include "platform/win/PropertyPage.h"

class CQxDoc;
class CFormTemplate;

class CQxPublicPage3 : public CPropertyPage {
    DECLARE_DYNCREATE(CQxPublicPage3)
public:
    CQxPublicPage3();

    CTopWordList m_list;
    CQxDoc* m_pDoc = nullptr;
    CFormTemplate* m_pTemplate = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
