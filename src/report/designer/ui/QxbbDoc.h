#pragma once
// CQxbbDoc: one open report — a mother table or one of its child tables, from
// the year file (report number and child number) or from report files
// (".KVR", and ".BSJ" for a child table). It holds the editing core with the
// edited grid, a saved copy, the source of the report and the row and column
// changes not yet carried to the child tables; the view and the tool dialogs
// work through it.
//
//  1. Modified: a grid without rows or columns and a read-only report never
//     are; a report never stored, one with pending row or column changes, or
//     one whose change counters are not all 0 is.
//  2. A save that fails (a database error, a report or child file that cannot
//     be written) keeps the change counters, the pending row and column
//     changes and the saved copy, and the user is shown why: closing then
//     still asks. Only a save that succeeded marks the report saved.
//  3. Before a report with pending row or column changes is written, the
//     changes are carried into every child table: in the year file the
//     children and the report are written in one transaction, so a failure
//     leaves the stored report and its children as they were; a child that
//     cannot follow keeps its stored form and is named after the save. While
//     another window shows a table of the same report nothing is written.
//  4. Opening asks the passwords the report carries (the write password for a
//     writable opening, then, from the year file, an offer to open read-only;
//     the read password for a read-only opening and for a writable opening of
//     a report that has only a read password). Nothing is shown while a
//     transaction is open: messages about children come after the write.
//  5. Child values live as the fourth layer of the edited cells; a child file
//     holds only those values and the report file never holds any.

#include "platform/win/Document.h"
#include "report/designer/QxbbDocCore.h"
#include "report/grid/QxbbData.h"

class CCmdUI;
class CDaoDatabase;
class CReportChildChanges;

class CQxbbDoc : public CDocument {
    DECLARE_DYNCREATE(CQxbbDoc)
public:
    // Command ids of the document.
    static constexpr UINT kCmdFileMode = 43349;
    static constexpr UINT kCmdDatabaseMode = 32850;
    static constexpr UINT kCmdSave = 57603;
    static constexpr UINT kCmdSaveAs = 57604;

    CQxbbDoc();
    ~CQxbbDoc() override;

    CQxbbDocCore m_core;   // the edited grid, edit state, undo lists, counters
    CQxbbData m_saved;     // the grid as last opened or saved, with its variables
    BOOL m_bCompare = TRUE;
    BOOL m_bDatabase = TRUE;  // storage mode: TRUE the year file, FALSE report files
    int m_nNo = -1;           // report number in the year file, -1 without one
    CString m_strChildNo;     // child number, empty for the mother table
    CString m_strFilePath;    // the report file (".KVR")
    CString m_strChildPath;   // the child file (".BSJ") of a child table opened from a file
    int m_nBold = 0, m_nItalic = 0, m_nUnderline = 0;
    int m_nHorzAlign = 0, m_nVertAlign = 0;
    double m_dPrinterScaleX = 0.0, m_dPrinterScaleY = 0.0;  // printer pixels per 0.1 mm, set when printing

    // A cell's lines (left, top, right, bottom), background, alignment and span.
    struct CellAttributes {
        int lineStyle[4] = {};
        COLORREF lineColor[4] = {};
        COLORREF back = 0xFFFFFF;
        CQxbbData::Pair align;
        CQxbbData::Pair spanStart;
        CQxbbData::Pair spanEnd;
    };
    // Read from the grid point of the cell's top-left corner, the points to
    // its right and below, and the cell; missing entries read as defaults.
    CellAttributes GetCellAttributes(int column, int row) const;

    CQxbbData& Grid() { return m_core.m_grid; }
    const CQxbbData& Grid() const { return m_core.m_grid; }
    BOOL IsReadOnly() const { return m_core.m_bReadOnly; }
    BOOL IsChildTable() const { return m_core.m_bChildTable; }
    // The year database the report belongs to.
    CDaoDatabase* GetDatabase() const;
    // The report as formulas name it: the child file or the report file, or
    // "year file\number\child number" for a report of the year file.
    CString GetReference() const;

    // ---- the framework's document operations ----
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    void Serialize(CArchive& ar) override;
    BOOL IsModified() const;
    BOOL SaveModified() override;
    BOOL DoFileSave() override;
    // path: a report file or null; nNo: the report number, below 0 to ask one.
    virtual BOOL Save(LPCTSTR lpszPathName, int nNo, BOOL bReplace = TRUE);
    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
    void SetTitle(LPCTSTR lpszTitle) override;
    void OnCloseDocument() override;

    // ---- opening and saving with child tables ----
    BOOL OpenReport(LPCTSTR lpszPathName);
    BOOL OpenFromDatabase();
    BOOL OpenFromFile(const CString& path);
    void ResetForNewReport();
    void ResetChangeState();
    BOOL SaveWithChildren();
    BOOL SaveToFile(BOOL bAlsoReport);
    // TRUE when another window shows a table of this report (the save is refused; the user is told).
    BOOL CheckChildrenClosed();
    // After a save into the year file: the catalogue, the counters and the title.
    void RefreshAfterSave();
    // The prompt SaveModified shows when the report is modified.
    CString SavePrompt() const;

    // ---- commands ----
    void OnFileSave();
    void OnUpdateFileSave(CCmdUI* pCmdUI);
    void OnUpdateFileSaveAs(CCmdUI* pCmdUI);
    void OnFileMode();
    void OnDatabaseMode();
    void OnUpdateFileMode(CCmdUI* pCmdUI);
    void OnUpdateDatabaseMode(CCmdUI* pCmdUI);

private:
    BOOL HasGrid() const { return Grid().nRowNum > 0 && Grid().nColNum > 0; }
    BOOL AskPasswords(BOOL fromDatabase, const CString& name);
    // Writes into the year file; FALSE (the user told) when the engine refused.
    BOOL WriteToDatabase(BOOL withChildren);
    void ShowChildErrors(const CReportChildChanges& changes);
    void KeepSavedCopy();

    DECLARE_MESSAGE_MAP()
};
