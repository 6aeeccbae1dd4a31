#pragma once
// CQxPublicSheet: the document-properties sheet "文档属性" in which the user
// edits the document template of a table document: general values, columns,
// column-header blocks and head and tail fields (pages 1 to 4). The pages
// edit a working copy; OK checks it, lets the document refuse each kind of
// change and stores it; Cancel discards it.
//
//  1. The working template starts as the stored template of the document's
//     type and number (passed through the document's MarkColumnsInUse), or
//     as a copy of the document's own template when none is stored; the
//     initial template is a copy of it. The document's template is never
//     changed here.
//  2. OK checks, in order: the title (not empty after trimming, and within
//     its 200 stored bytes together with the page-total mark), the
//     header-row count (within the general page's range), the header
//     blocks' tiling (a warning the user may pass), the document's consent
//     to any change (CanChangeTemplate -1), a new template number (not in
//     use, then consent 5), title 3, header rows 4, page total 6, columns 0,
//     blocks 1, fields 2, and last every stored text against its column's
//     length in GBK bytes. A failing check keeps the sheet open with the
//     edits; nothing has been written.
//  3. Saving runs in one transaction of the year file (and one of the
//     parameter database): the print settings and document settings of a
//     renumbered template move to the new number, the old template is
//     deleted and the new one stored with its print settings. A failure
//     rolls everything back, says why and keeps the sheet open.
//  4. OK with no change writes nothing and refills nothing; a new number
//     or title refills the module's template box and selects the row.
//  5. Context help answers with the help ids 333900 (OK), 333901 (Cancel)
//     or the control's own; the help itself is the application's stand-in.

#include "docframe/template/FormTemplate.h"
#include "docframe/ui/sheet/QxPublicPage1.h"
#include "docframe/ui/sheet/QxPublicPage2.h"
#include "docframe/ui/sheet/QxPublicPage3.h"
#include "docframe/ui/sheet/QxPublicPage4.h"
#include "platform/win/PropertySheet.h"

class CQxDoc;

class CQxPublicSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CQxPublicSheet)
public:
    static constexpr DWORD kOkHelpId = 333900;
    static constexpr DWORD kCancelHelpId = 333901;
    static constexpr int kTitleBytes = 200;

    CQxPublicSheet(CQxDoc* pDoc, LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    // The sheet "文档属性" on the document, modally; IDOK when the template was stored.
    static INT_PTR EditTemplate(CQxDoc* pDoc);
    // TRUE when the blocks tile nTopNum x shown columns exactly; otherwise the warning.
    static BOOL CheckTopWords(const CFormTemplate& tmpl, CString& warning);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;

    CQxPublicPage1 m_page1;
    CQxPublicPage2 m_page2;
    CQxPublicPage3 m_page3;
    CQxPublicPage4 m_page4;
    CQxDoc* m_pDoc;
    CFormTemplate m_template;
    CFormTemplate m_initial;

private:
    // Checks 5 to 8 of invariant 2.
    BOOL DocumentAllows();
    BOOL NumberInUse(int nForm) const;
    // Invariant 3; FALSE after the message when the store failed.
    BOOL Save();
    void RefreshTemplateBox();
};
