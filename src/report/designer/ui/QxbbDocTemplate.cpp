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
    const auto drop = [&]() -> CQxbbDoc* {
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    };
    doc->m_bDatabase = bDatabase;
    doc->m_nNo = nNo;
    doc->m_strChildNo = childNo;
    doc->m_core.m_bReadOnly = bReadOnly;
    const CString path = lpszPathName ? CString(lpszPathName) : CString();
    const bool open = bDatabase ? nNo >= 0 : !path.IsEmpty();
    // The report is read, its passwords asked and any refusal said before it has a
    // frame: nothing of a report that does not open stands on the screen behind its
    // message, and the main window keeps its menus.
    if (open) {
        BOOL opened = FALSE;
        {
            CWaitCursor wait;
            opened = doc->OnOpenDocument(path);
        }
        if (!opened) return drop();
    } else {
        doc->SetPathName(path, FALSE);
        if (!doc->OnNewDocument()) return drop();
    }
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;  // a frame that fails must not take the document with it
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        ReportNoDocument();
        return drop();
    }
    if (open) doc->SetPathName(path, TRUE);
    else ++m_nUntitledCount;
    CQxWinApp* app = GetTheApp();
    if (auto* main = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr) {
        for (UINT id : {CQxMainFrm::kToolBarId, CQxMainFrm::kStatusBarId})
            if (CControlBar* bar = main->GetControlBar(id)) main->ShowControlBar(bar, FALSE, FALSE);
        app->ShowTemplateBar(FALSE);
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
