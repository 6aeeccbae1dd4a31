#pragma once
// CFormDataType: the descriptor base of the grid modules (general ledger,
// cashier book, payroll, inventory). It answers the settings menu from the
// module's menu resource and keeps the pane's view style in the parameter
// database.
//
//  1. GetSettingsMenu gives a new copy of the first popup of the menu resource
//     numbered like the module (309 ledger, 310 cashier book, 313 payroll, 314
//     inventory, each one popup "设置(&S)"), or none without the resource.
//  2. CreatePane makes the module's template list in the module tab bar; the
//     descriptor owns the list object (a new one for each tab bar), the bar's
//     window tree its window.
//  3. SavePaneStyle stores the pane's list style (window style & 3: icon,
//     report, small icon, list) as "%d" in the parameter database's SysCsTab
//     row (1201, module number), replacing the earlier row in one transaction.
//     Without a pane nothing is stored.
//  4. The lookups see only the application's CQxDocTemplate objects of this
//     module, in the application's order; entries are counted over those
//     templates and their entries in order (the template box's row order).
//  5. The operation log's document type (990, resource 308, module number 0)
//     is registered once for the whole application, by the first grid
//     module that initialises: the log document CQxLogDoc in the log view
//     CQxLogView (docframe/ui/log).
//  6. OpenDocument opens only an enabled entry, with the caller's parameters.
//  7. The pane is the template box: CreatePane makes it for the module, sets
//     the stored view style and fills it when a year file is open (else the
//     refresh after the log-in fills it); RefreshPane refills it. LoadPaneStyle
//     reads the style from the same row SavePaneStyle writes (its low two
//     bits); a missing row leaves the style as it is.
//  8. OpenSelectedTemplate opens only with exactly one row selected (the count
//     is answered otherwise), only an enabled entry, and never a no-new entry
//     as new. EditTemplateProperties asks the document template for the
//     selected entry's template (its template request, where the
//     document-properties sheet plugs in).
//  9. A request to create an entry that can only be opened (its no-new flag)
//     is answered, from the template box and from a document window alike,
//     by SayNotCreatable: the entry cannot be made new, which entries of its
//     module's tab the operator can make, or, when there are none (or the
//     entry belongs to no module), which tabs have some. A document window
//     stays open then.

#include <memory>
#include <vector>

#include "app/QxDataType.h"
#include "core/util/StringArrayEx.h"
#include "docframe/document/DocEntry.h"
#include "docframe/ui/QxTemplateList.h"

class CQxDoc;
class CQxDocTemplate;

class CFormDataType : public CQxDataType {
    DECLARE_DYNCREATE(CFormDataType)
public:
    CFormDataType();
    ~CFormDataType() override;
    // Register, then RegisterLogTemplate.
    void Initialize() override;
    BOOL CreatePane(CWnd* pParent) override;
    void RefreshPane() override;
    void LoadPaneStyle() override;
    void SavePaneStyle() override;
    std::unique_ptr<CMenu> GetSettingsMenu() override;
    // Opens the operation log (invariant 5); 1.
    int OpenLogView() override;
    // OpenSelectedTemplate(0, 0) and (1, 0).
    void OnFileNew() override;
    void OnFileOpen() override;

    // 1 here: the template box asks it before its own rules.
    virtual int IsTemplateCommandEnabled(UINT nID);
    // OpenSelectedTemplate(1, 1) (invariant 8).
    virtual void EditTemplateProperties();
    // Invariant 8: 0 without a pane, the number of selected rows when not one.
    int OpenSelectedTemplate(int openMode, int bTemplateRequest);
    // Invariant 9: tells that the entry cannot be made new and what can, where;
    // pModule is the entry's module, null for the operation log's.
    static void SayNotCreatable(const CDocEntry& entry, const CFormDataType* pModule);
    // The titles of the entries the operator may make new, in template-box order.
    std::vector<CString> CreatableEntryTitles() const;
    CQxTemplateList* GetTemplateList() const { return m_pTemplateList.get(); }

    // Lookups (invariant 4).
    CQxDocTemplate* FindDocTemplate(int nDocType) const;
    CQxDocTemplate* FindDocEntry(CDocEntry& entry, int nDocType, int nEntry) const;
    CQxDocTemplate* GetDocEntryAt(int n, int& nDocType, CDocEntry& entry) const;
    int IndexOfDocEntry(int nDocType, int nEntry) const;
    // Opens the entry with the parameters (invariant 6); null when not opened.
    CQxDoc* OpenDocument(int nDocType, int nEntry, const CStringArrayEx& params);
    // Invariant 5.
    void RegisterLogTemplate();

    // Parameter row group of the panes' styles.
    static constexpr LONG kPaneStyleGroup = 1201;
    // The operation log's document type.
    static constexpr int kLogDocType = 990;

private:
    // Visits this module's document templates in the application's order until f answers false.
    template <class F>
    void ForEachDocTemplate(int nModule, F f) const;

    std::unique_ptr<CQxTemplateList> m_pTemplateList;
};
