/*
 * Creates documents and their frames from runtime classes and keeps the list of open documents.
 * CMultiDocTemplate::OpenDocumentFile drives the sequence: create and register the document, build
 * its frame, fill the document with new or loaded content, then run the frame's initial update.
 * The list and each document's m_pDocTemplate point at each other, and AddDocument and
 * RemoveDocument change both sides together.
 */
#include "platform/win/DocTemplate.h"

#include <algorithm>

#include "platform/base/RuntimeClass.h"
#include "platform/win/Document.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/Menu.h"
#include "platform/win/Resources.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() {
    // Documents may outlive the template. Clearing their pointer keeps ~CDocument from calling
    // RemoveDocument on a destroyed object.
    for (CDocument* d : m_docs) d->m_pDocTemplate = nullptr;
}

CMenu* CDocTemplate::GetSharedMenu() {
    if (!m_menuLoaded && vx::win::FindMenuTemplate(m_nIDResource)) {
        auto menu = std::make_unique<CMenu>();
        if (menu->LoadMenu(m_nIDResource)) m_menuShared = std::move(menu);
        // Set even when LoadMenu fails, so a broken menu is not tried again. Without a menu
        // template the flag stays false and the next call looks again.
        m_menuLoaded = true;
    }
    return m_menuShared.get();
}

CDocument* CDocTemplate::CreateNewDocument() {
    CObject* obj = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* doc = dynamic_cast<CDocument*>(obj);
    if (!doc) {
        // An object of the wrong class is deleted here, as nobody else holds it; for a null obj
        // the delete does nothing.
        delete obj;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* obj = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(obj);
    if (!frame) {
        delete obj;
        return nullptr;
    }
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // A frame that got its window has destroyed it and deletes itself; one that never got one goes here.
        if (!frame->GetWidget()) delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
    if (!pDoc || std::find(m_docs.begin(), m_docs.end(), pDoc) != m_docs.end()) return;
    m_docs.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    auto it = std::find(m_docs.begin(), m_docs.end(), pDoc);
    if (it == m_docs.end()) return;
    m_docs.erase(it);
    pDoc->m_pDocTemplate = nullptr;
}

void CDocTemplate::CloseAllDocuments() {
    // Works on a copy, because a document that deletes itself on closing calls RemoveDocument,
    // which erases from m_docs during the loop.
    const std::vector<CDocument*> docs = m_docs;
    for (CDocument* d : docs) d->OnCloseDocument();
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* doc = CreateNewDocument();
    if (!doc) return nullptr;
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;  // a failed frame must not take the document with it
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    // Put back before the frame is tested, so the document's own setting is restored on success
    // and failure alike.
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        // Deleting the document also takes it off the template's list, through ~CDocument.
        delete doc;
        return nullptr;
    }
    if (!lpszPathName) {
        doc->SetTitle("无标题");
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();
            delete doc;
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(lpszPathName)) {
            frame->DestroyWindow();
            delete doc;
            return nullptr;
        }
        // The path is set after a successful load, and it replaces the title with the file name.
        doc->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
