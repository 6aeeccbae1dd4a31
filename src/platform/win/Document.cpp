/*
 * Holds a document's title, path, modified flag and list of views, and moves its content to and
 * from files. OnOpenDocument and OnSaveDocument share one pattern: GetFile opens the file, a
 * CArchive carries it through Serialize, and ReleaseFile ends it, with failures reported to the
 * user. The views are not owned; AddView and RemoveView keep the list and each view's m_pDocument
 * in step. Closing destroys the frames, empties the document and, with m_bAutoDelete set, deletes
 * it.
 */
#include "platform/win/Document.h"

#include <algorithm>
#include <memory>

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/win/DocTemplate.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/Prompts.h"
#include "platform/win/View.h"
#include "platform/win/WaitCursor.h"

IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)

CDocument::CDocument() = default;

CDocument::~CDocument() {
    // The pointers are cleared directly, because RemoveView would erase from the list being
    // walked.
    for (CView* v : m_views) v->m_pDocument = nullptr;
    m_views.clear();
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle ? lpszTitle : "";
    for (CView* v : m_views)
        if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL) {
    m_strPathName = lpszPathName ? lpszPathName : "";
    int slash = m_strPathName.ReverseFind('/');
    // With no slash ReverseFind gives -1, so Mid(0) keeps the whole name; for "a/b.txt" it gives 1
    // and Mid(2) is "b.txt".
    SetTitle(m_strPathName.Mid(slash + 1));
}

void CDocument::AddView(CView* pView) {
    if (!pView || std::find(m_views.begin(), m_views.end(), pView) != m_views.end()) return;
    // A view belongs to one document at a time, so it leaves its former one first. Adding the same
    // view twice has no effect.
    if (pView->m_pDocument && pView->m_pDocument != this) pView->m_pDocument->RemoveView(pView);
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end()) return;
    m_views.erase(it);
    pView->m_pDocument = nullptr;
}

// A position is the index of the view plus one.
POSITION CDocument::GetFirstViewPosition() const {
    // The offset of one keeps index 0 apart from the null that means the end.
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CView* CDocument::GetNextView(POSITION& pos) const {
    auto i = reinterpret_cast<std::uintptr_t>(pos);
    if (i == 0 || i > m_views.size()) {
        pos = nullptr;
        return nullptr;
    }
    CView* v = m_views[i - 1];
    // With two views, position 1 yields the first and moves to 2, and 2 yields the second and
    // becomes null. Removing a view shifts the indexes, so a position should not be kept across
    // that.
    pos = i < m_views.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
    return v;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    // A copy is walked, so that an OnUpdate that adds or removes views does not disturb the loop.
    // A null sender leaves no view out.
    const std::vector<CView*> views = m_views;
    for (CView* v : views)
        if (v != pSender) v->OnUpdate(pSender, lHint, pHint);
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    // The path is emptied but the title stays, so a title set before this call survives.
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

CFile* CDocument::GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    auto file = std::make_unique<CFile>();
    if (!file->Open(lpszFileName, nOpenFlags, pError)) return nullptr;
    // The caller now owns the file and hands it back through ReleaseFile.
    return file.release();
}

void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort) {
    if (!pFile) return;
    std::unique_ptr<CFile> owned(pFile);
    if (bAbort) owned->Abort();
    else owned->Close();
}

CString CDocument::PromptText(UINT nIDP) {
    switch (nIDP) {
    case AFX_IDP_FAILED_TO_OPEN_DOC: return "打开文档失败。";
    case AFX_IDP_FAILED_TO_SAVE_DOC: return "保存文档失败。";
    case AFX_IDP_ASK_TO_SAVE: return "是否保存对 %1 的更改？";
    default: return "";
    }
}

void CDocument::ReportSaveLoadException(LPCTSTR, CException*, BOOL, UINT nIDPDefault) {
    // The text depends on nIDPDefault alone.
    AfxMessageBox(PromptText(nIDPDefault), MB_ICONEXCLAMATION);
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
    CFileException fe;
    CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
    if (!pFile) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // Done after the file has opened, so a file that cannot be opened leaves the present content
    // untouched.
    DeleteContents();
    SetModifiedFlag(TRUE);
    try {
        CWaitCursor wait;
        // bNoFlushOnDelete keeps the archive's destructor from touching the file when an exception
        // unwinds past it; the regular way out is the explicit Close.
        CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        ReleaseFile(pFile, FALSE);
    } catch (CException& e) {
        ReleaseFile(pFile, TRUE);
        // Drops what was read before the failure, so no half-loaded content remains.
        DeleteContents();
        ReportSaveLoadException(lpszPathName, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
    CFileException fe;
    CFile* pFile = GetFile(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe);
    if (!pFile) {
        ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    try {
        CWaitCursor wait;
        CArchive ar(pFile, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        // Closing the archive writes out its buffer, so it has to come before the file is closed.
        ar.Close();
        ReleaseFile(pFile, FALSE);
    } catch (CException& e) {
        ReleaseFile(pFile, TRUE);
        ReportSaveLoadException(lpszPathName, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    // Reached after a complete save, so a failed one leaves the document marked as modified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // Every frame that shows a view of the document goes; its views leave the document.
    std::vector<CFrameWnd*> frames;
    // The frames are gathered first, because destroying them changes m_views. A frame with several
    // views of the document is listed once and so destroyed once.
    for (CView* v : m_views)
        if (CFrameWnd* f = v->GetParentFrame(); f && std::find(frames.begin(), frames.end(), f) == frames.end())
            frames.push_back(f);
    for (CFrameWnd* f : frames) f->DestroyWindow();
    DeleteContents();
    // Must stay the last step, as no member may be touched afterwards.
    if (m_bAutoDelete) delete this;
}

// TRUE means that the caller may go on. Cancel stops it, No lets it go on without saving, and Yes
// depends on whether the save succeeds.
BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName.Mid(m_strPathName.ReverseFind('/') + 1);
    CString prompt = PromptText(AFX_IDP_ASK_TO_SAVE);
    prompt.Replace("%1", name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

BOOL CDocument::DoFileSave() {
    // Without a path nothing is written, and the FALSE makes SaveModified hold its caller back.
    if (m_strPathName.IsEmpty()) return FALSE;
    return OnSaveDocument(m_strPathName);
}

// The base class has no content of its own, so a derived document overrides this to load and store
// its data.
void CDocument::Serialize(CArchive&) {}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra) { return CCmdTarget::OnCmdMsg(nID, nCode, pExtra); }
