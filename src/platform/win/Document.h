#pragma once
// A document: the data behind one or more views, with its title, path and
// modified flag, read and written through an archive (Serialize).

#include <vector>

#include "platform/base/String.h"
#include "platform/win/CmdTarget.h"

class CArchive;
class CException;
class CFile;
class CFileException;
class CView;
class CDocTemplate;
class CFrameWnd;

// Prompts of the document framework (shown by ReportSaveLoadException).
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF101;
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 0xF103;
constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF10B;

class CDocument : public CCmdTarget {
    DECLARE_DYNCREATE(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    // Also the caption of every frame that shows the document.
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Keeps the path; the title becomes its file name.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // ---- views ----
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& pos) const;
    const std::vector<CView*>& GetViews() const { return m_views; }
    // OnUpdate of every view but the sender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    // ---- life ----
    // Empties the document: DeleteContents, no path, not modified.
    virtual BOOL OnNewDocument();
    // Reads the file through a loading archive and Serialize. A file that cannot
    // be opened or an exception while reading is reported and answers FALSE.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Writes the file through a storing archive and Serialize; clears the modified flag.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Closes every frame that shows the document, then deletes it (m_bAutoDelete).
    virtual void OnCloseDocument();
    // Before the document closes: TRUE to go on. Unmodified: TRUE. Modified: asks
    // Yes/No/Cancel whether to save; Yes saves (DoFileSave), Cancel refuses.
    virtual BOOL SaveModified();
    // Saves to the document's path (OnSaveDocument); FALSE without a path or when the save fails.
    virtual BOOL DoFileSave();
    virtual void DeleteContents() {}
    void Serialize(CArchive& ar) override;

    // The file for reading or writing: opened with the flags, null (error filled) when it cannot be.
    virtual CFile* GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
    // Closes and deletes the file; with bAbort errors of the close are ignored.
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
    // Shows the prompt nIDPDefault (failed to open or to save) in a message box.
    virtual void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
    // The text of a prompt of the document framework.
    static CString PromptText(UINT nIDP);

    // Commands: the document's own map.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    BOOL m_bAutoDelete = TRUE;

protected:
    friend class CDocTemplate;
    friend class CView;
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_views;
    BOOL m_bModified = FALSE;
};
