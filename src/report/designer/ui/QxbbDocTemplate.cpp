#include "report/designer/ui/QxbbDocTemplate.h"

#include "app/QxMainFrm.h"
#include "app/QxWinApp.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Prompts.h"
#include "platform/win/WaitCursor.h"
#include "report/designer/ui/QxbbDoc.h"

IMPLEMENT_DYNAMIC(CQxbbDocTemplate, CMultiDocTemplate)

namespace {

void ReportNoDocument() { AfxMessageBox("建立空文档失败。", MB_OK); }

}  // namespace

CDocument* CQxbbDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    return OpenReport(lpszPathName, lpszPathName ? FALSE : TRUE, -1, CString(), FALSE, bMakeVisible);
}

CQxbbDoc* CQxbbDocTemplate::OpenReport(LPCTSTR lpszPathName, BOOL bDatabase, int nNo, const CString& childNo,
                                       BOOL bReadOnly, BOOL bMakeVisible) {
    auto* doc = dynamic_cast<CQxbbDoc*>(CreateNewDocument());
    if (!doc) {
        ReportNoDocument();
        return nullptr;
    }
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;  // a frame that fails must not take the document with it
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        ReportNoDocument();
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    doc->m_bDatabase = bDatabase;
    doc->m_nNo = nNo;
    doc->m_strChildNo = childNo;
    doc->m_core.m_bReadOnly = bReadOnly;
    const CString path = lpszPathName ? CString(lpszPathName) : CString();
    const bool open = bDatabase ? nNo >= 0 : !path.IsEmpty();
    const auto fail = [&]() -> CQxbbDoc* {
        // The frame goes first (its views leave the document), then the document.
        doc->m_bAutoDelete = FALSE;
        frame->DestroyWindow();
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    };
    if (open) {
        BOOL opened = FALSE;
        {
            CWaitCursor wait;
            opened = doc->OnOpenDocument(path);
        }
        if (!opened) return fail();
        doc->SetPathName(path, TRUE);
    } else {
        doc->SetPathName(path, FALSE);
        if (!doc->OnNewDocument()) return fail();
        ++m_nUntitledCount;
    }
    CQxWinApp* app = GetTheApp();
    if (auto* main = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr) {
        for (UINT id : {CQxMainFrm::kToolBarId, CQxMainFrm::kStatusBarId})
            if (CControlBar* bar = main->GetControlBar(id)) main->ShowControlBar(bar, FALSE, FALSE);
        app->ShowTemplateBar(FALSE);
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
