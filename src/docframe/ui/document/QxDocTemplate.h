#pragma once
// CQxDocTemplate: one document type of a grid module (the voucher, a book, a
// payroll sheet, the operation log): a multi-document template that also
// carries the module number, the document type number, the entries the
// module's template box lists, and the type's settings list. Module
// descriptors make one per type when they register; the application owns it.
//
// The open protocol (OpenTableDocument, OpenTableDocumentWith,
// ShowTableDocument) creates the module's CQxDoc, binds it, lets it refuse,
// builds it from its stored template or the module's defaults, shows it in a
// child frame, loads or creates its rows, recomputes and formats them,
// rebuilds the menu bar and logs the opening.
//
//  1. Every refusal ends without a document, a frame or a log row: the frame
//     and the document made so far are deleted. The only message shown here
//     is "建立空文档失败。" (no document or no frame could be made); the
//     document's QueryOpen and OpenWithParams say why they refuse.
//  2. A shown document has at least one row.
//  3. The main frame's tool bar and status bar are hidden when the first
//     table document is shown (a document frame has its own); the table
//     document gives them back when the last one closes.
//  4. The log row of a shown document: code 14 "打开文档：" + the entry's
//     title when opened, code 13 "新建文档：" + title when new.
//  5. The documents of the type share the template's settings list: it is
//     handed to each document before the document binds.
//  6. A template request builds the document (and stores the template of a
//     new type) without a window, shows the document-properties sheet on it
//     when its WantsTemplateSheet agrees, and deletes it again: there is no
//     result.

#include "core/util/StringArrayEx.h"
#include "docframe/document/DocEntry.h"
#include "platform/base/Array.h"
#include "platform/base/StringArray.h"
#include "platform/win/DocTemplate.h"

class CQxDoc;

using CDocEntryArray = CArray<CDocEntry, const CDocEntry&>;

class CQxDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CQxDocTemplate)
public:
    // The resource gives the frame's menu, accelerators and tool bar.
    CQxDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                   CRuntimeClass* pViewClass, int nDocType, int bMultiTemplate);
    ~CQxDocTemplate() override;

    // As the base; a CFormChildFrm learns the template's resource before it loads.
    CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) override;

    // TRUE when the logged-in operator holds the entry's right: the template
    // box enables an entry for opening by it, and an open document stays open
    // after a change of operator by it.
    static BOOL MayOpenEntry(const CDocEntry& entry);
    // Appends an enabled entry; an empty menu text becomes the title.
    void AddDocEntry(int nNumber, const CString& title, const CString& menuText, int bNoNew,
                     const CString& rightCode, int nIconId, int bUserTemplate);
    // openMode 1 opens existing data, 0 makes a new document; a template
    // request builds the document only for its template (invariant 6).
    CQxDoc* OpenTableDocument(const CDocEntry& entry, int openMode, BOOL bMakeVisible, int bTemplateRequest);
    // Opens existing data with the caller's parameters.
    CQxDoc* OpenTableDocumentWith(const CDocEntry& entry, const CStringArrayEx& params, BOOL bMakeVisible);
    CQxDoc* ShowTableDocument(int openMode, CQxDoc* pDoc, BOOL bMakeVisible);

    // Fields, in the order of the data model.
    int m_nModule = 0;
    int m_nDocType = 0;
    int m_bMultiTemplate = 0;
    CDocEntryArray m_entries;
    CStringArray m_settings;

private:
    // Steps shared by both opens: a new document of the type, bound to the entry; null after the message.
    CQxDoc* NewBoundDocument(const CDocEntry& entry, int openMode);
};
