#pragma once
// Document templates: which document, frame and view classes make up a kind
// of document window, and the documents open of that kind. A multi-document
// template opens each document in a new child frame of the MDI main frame.
// The menu of a template's resource is its shared menu: the MDI main frame
// shows it as its menu bar while a child frame of the template is active, and
// changes made to that bar stay with the template for its next documents.

#include <memory>
#include <vector>

#include "platform/win/CmdTarget.h"

class CDocument;
class CFrameWnd;
class CMenu;
struct CRuntimeClass;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    // A new document (lpszPathName null) or the file opened, in a new frame; null on failure.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;

    virtual CDocument* CreateNewDocument();
    // A frame of the template's class with a view of the document; null on failure.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);

    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    const std::vector<CDocument*>& GetDocuments() const { return m_docs; }
    // Closes every document of the template.
    void CloseAllDocuments();

    // The menu of the template's resource, loaded at the first request; null without one.
    CMenu* GetSharedMenu();

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;

protected:
    std::vector<CDocument*> m_docs;
    std::unique_ptr<CMenu> m_menuShared;
    bool m_menuLoaded = false;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    using CDocTemplate::CDocTemplate;
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;

    // Documents made untitled so far.
    UINT m_nUntitledCount = 0;
};
