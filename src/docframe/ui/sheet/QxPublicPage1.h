#pragma once
// CQxPublicPage1: the general page of the document-properties sheet (852):
// title, template number, header rows and the page-total flag of the
// working template, and the document type shown.
//
//  1. The header-row count goes into the template only while it lies in the
//     up-down control's range, which each activation sets from the highest
//     row a header block uses (at least 1) to 10; the sheet's OK reports a
//     count outside it.
//  2. Only a user template can be renumbered: the number edit is disabled
//     for a built-in entry.
//  3. The title edit refuses | [ ] ' / " and the backslash.

#include "platform/win/PropertyPage.h"
#include "platform/win/SpinButtonCtrl.h"
#include "ui/QxEdit.h"

class CQxDoc;
class CFormTemplate;

class CQxPublicPage1 : public CPropertyPage {
    DECLARE_DYNCREATE(CQxPublicPage1)
public:
    CQxPublicPage1();

    BOOL OnSetActive() override;
    // The count typed in the header-row edit (0 when not a number) and whether the range takes it.
    int GetTypedTopRows() const;
    BOOL TopRowsInRange(int rows) const;

    CQxEdit m_titleEdit;
    CSpinButtonCtrl m_topRowsSpin;
    CQxDoc* m_pDoc = nullptr;
    CFormTemplate* m_pTemplate = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    bool m_bRangeSet = false;
};
