#pragma once
// CQxPublicPage4: the head and tail field page of the document-properties
// sheet (857): the field list of the working template (CHeadNoteList).

#include "docframe/ui/sheet/HeadNoteList.h"
#include "platform/win/PropertyPage.h"

class CQxDoc;
class CFormTemplate;

class CQxPublicPage4 : public CPropertyPage {
    DECLARE_DYNCREATE(CQxPublicPage4)
public:
    CQxPublicPage4();

    CHeadNoteList m_list;
    CQxDoc* m_pDoc = nullptr;
    CFormTemplate* m_pTemplate = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
