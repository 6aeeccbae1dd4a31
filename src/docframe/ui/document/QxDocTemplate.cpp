/*
 * Takes a table document from creation to a visible, logged child frame. Both open methods get a
 * document from NewBoundDocument, let it refuse, build it from its template and hand it to
 * ShowTableDocument. That hand-over passes ownership: before it the open method deletes a refused
 * document, after it ShowTableDocument either returns the document or has deleted it. A null
 * result therefore leaves the caller nothing to clean up.
 */
#include "docframe/ui/document/QxDocTemplate.h"

#include <memory>

#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/sheet/QxPublicSheet.h"
#include "platform/base/RuntimeClass.h"
#include "platform/win/ControlBar.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Prompts.h"

namespace {

constexpr UINT kMainToolBar = 43120;
constexpr UINT kMainStatusBar = 43121;
constexpr int kLogOpened = 14;
constexpr int kLogCreated = 13;

void ReportNoDocument() { AfxMessageBox("建立空文档失败。", MB_OK); }

}  // namespace

IMPLEMENT_DYNAMIC(CQxDocTemplate, CMultiDocTemplate)

CQxDocTemplate::CQxDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                               CRuntimeClass* pViewClass, int nDocType, int bMultiTemplate)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_nDocType(nDocType),
      m_bMultiTemplate(bMultiTemplate) {}

CQxDocTemplate::~CQxDocTemplate() = default;

CFrameWnd* CQxDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    // A missing frame class and an object that is no CFrameWnd take the same way out; deleting a
    // null obj does nothing.
    CObject* obj = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(obj);
    if (!frame) {
        delete obj;
        return nullptr;
    }
    // Set before LoadFrame because that call creates the window, and creation handlers run inside
    // it; a later assignment would come too late for them.
    if (auto* formFrame = dynamic_cast<CFormChildFrm*>(frame)) formFrame->m_nResourceID = m_nIDResource;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // A frame that got its window has destroyed it and deletes itself; one that never got one goes here.
        if (!frame->GetWidget()) delete frame;
        return nullptr;
    }
    return frame;
}

// Without an application object there is no operator to ask, so the answer is FALSE.
BOOL CQxDocTemplate::MayOpenEntry(const CDocEntry& entry) {
    CQxWinApp* app = GetTheApp();
    return app && app->HasRight(entry.sRight);
}

void CQxDocTemplate::AddDocEntry(int nNumber, const CString& title, const CString& menuText, int bNoNew,
                                 const CString& rightCode, int nIconId, int bUserTemplate) {
    m_entries.Add(CDocEntry(nNumber, title, menuText, bNoNew, rightCode, nIconId, bUserTemplate));
}

CQxDoc* CQxDocTemplate::NewBoundDocument(const CDocEntry& entry, int openMode) {
    CDocument* made = CreateNewDocument();
    // A null result and a document of another class both fail this cast, so the one branch deletes
    // whatever was made and shows the message.
    auto* doc = dynamic_cast<CQxDoc*>(made);
    if (!doc) {
        delete made;
        ReportNoDocument();
        return nullptr;
    }
    // Everything that identifies the document is filled in before BindTemplate, so binding never
    // runs on a half-filled document.
    doc->nModule = m_nModule;
    doc->docEntry = entry;
    doc->nFlag = m_nDocType;
    doc->bOpened = openMode;
    doc->SetSettingsList(&m_settings);
    doc->BindTemplate();
    return doc;
}

CQxDoc* CQxDocTemplate::OpenTableDocument(const CDocEntry& entry, int openMode, BOOL bMakeVisible,
                                          int bTemplateRequest) {
    CQxDoc* doc = NewBoundDocument(entry, openMode);
    if (!doc) return nullptr;
    // A template request skips the question altogether, so QueryOpen cannot stop it.
    if (!bTemplateRequest && !doc->QueryOpen(openMode)) {
        delete doc;
        return nullptr;
    }
    doc->BuildFromTemplate();
    if (!bTemplateRequest) return ShowTableDocument(openMode, doc, bMakeVisible);
    // Invariant 6.
    std::unique_ptr<CQxDoc> owned(doc);
    // The sheet works on a borrowed pointer; owned deletes the document on every way out, an
    // exception included. The null returned afterwards is the normal end of a template request,
    // not a failure.
    if (owned->WantsTemplateSheet()) CQxPublicSheet::EditTemplate(owned.get());
    return nullptr;
}

CQxDoc* CQxDocTemplate::OpenTableDocumentWith(const CDocEntry& entry, const CStringArrayEx& params,
                                              BOOL bMakeVisible) {
    CQxDoc* doc = NewBoundDocument(entry, 1);
    if (!doc) return nullptr;
    // One consent is enough: QueryOpen is asked only when OpenWithParams returns false, and the
    // document is dropped only when both say no.
    if (!doc->OpenWithParams(params) && !doc->QueryOpen(1)) {
        delete doc;
        return nullptr;
    }
    doc->BuildFromTemplate();
    return ShowTableDocument(1, doc, bMakeVisible);
}

CQxDoc* CQxDocTemplate::ShowTableDocument(int openMode, CQxDoc* pDoc, BOOL bMakeVisible) {
    // A frame that fails halfway may take its view down with it, and a document that loses its
    // last view deletes itself while this flag is set. Switching it off keeps pDoc valid for the
    // delete below; the old value returns right after the frame is made.
    const BOOL autoDelete = pDoc->m_bAutoDelete;
    pDoc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(pDoc, nullptr);
    pDoc->m_bAutoDelete = autoDelete;
    if (!frame) {
        ReportNoDocument();
        delete pDoc;
        return nullptr;
    }
    pDoc->SetTitle(nullptr);  // the table document always takes its entry's title
    if (!pDoc->OnNewDocument()) {
        frame->DestroyWindow();
        delete pDoc;
        return nullptr;
    }
    ++m_nUntitledCount;
    if (openMode)
        pDoc->LoadData();
    else
        pDoc->NewData();
    // Comes after loading or creating, so an entry without stored rows gets one row, and before
    // RecomputeAll, so that row is computed and formatted too.
    if (pDoc->GetRowCount() == 0) pDoc->AppendEmptyRow();
    if (openMode) {
        pDoc->RecomputeAll();
        pDoc->FormatNumbers();
    }
    // Invariant 3.
    CQxWinApp* app = GetTheApp();
    auto* main = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
    // The new frame itself may already be the client's current child: only another one counts.
    CFrameWnd* active = main ? main->MDIGetActive() : nullptr;
    if (main && (!active || active == frame)) {
        for (UINT id : {kMainToolBar, kMainStatusBar})
            if (CControlBar* bar = main->GetControlBar(id)) main->ShowControlBar(bar, FALSE, FALSE);
    }
    // Sends the views their first update, so the rows must be complete by now.
    InitialUpdateFrame(frame, pDoc, bMakeVisible);
    if (auto* formFrame = dynamic_cast<CFormChildFrm*>(frame)) formFrame->RebuildMenuBar();
    // Invariant 4.
    if (openMode)
        COperationLog(kLogOpened, "打开文档：" + pDoc->docEntry.sTitle);
    else
        COperationLog(kLogCreated, "新建文档：" + pDoc->docEntry.sTitle);
    return pDoc;
}
