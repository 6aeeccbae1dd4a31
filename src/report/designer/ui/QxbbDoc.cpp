/*
 * Carries a report between the editing grid and its storage, which is either the current database
 * or a pair of files, as m_bDatabase selects. Opening loads the grid, asks for passwords and
 * clears the change records; saving picks a target, writes and clears them again. After either, a
 * copy of the grid is kept in m_saved as the baseline that the next database save is compared
 * with. Inserted or removed rows and columns take a longer way through SaveWithChildren, because
 * the child tables have to follow them. A document may also show a child table, whose values lie
 * in a separate text layer over the main report's cells.
 */
#include "report/designer/ui/QxbbDoc.h"

#include <algorithm>

#include "platform/base/Archive.h"

#include "app/QxDataType.h"
#include "app/QxMainFrm.h"
#include "app/QxWinApp.h"
#include "core/db/DbQueries.h"
#include "core/util/PathHelpers.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DocTemplate.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Prompts.h"
#include "platform/win/WaitCursor.h"
#include "report/designer/BbCatalogEntry.h"
#include "report/designer/ReportChildChanges.h"
#include "report/designer/ReportOpening.h"
#include "report/designer/ui/BbPasswordDlg.h"
#include "report/designer/ui/BbSaveTableDlg.h"
#include "platform/win/View.h"
#include "report/designer/ui/QxbbChildFrm.h"
#include "report/designer/ui/QxbbTree.h"
#include "ui/QxWaitDlg.h"

namespace {

// Identifies the report module both in the variable table of a new report and when the module's
// tree is looked up after a save.
constexpr int kReportModule = 3;

// Puts the frame's message pane back when the work that reported its progress there ends.
struct ProgressPane {
    ProgressPane() = default;
    // A copy would clear the pane as soon as it was destroyed, while the work was still going on,
    // so copying is ruled out.
    ProgressPane(const ProgressPane&) = delete;
    ProgressPane& operator=(const ProgressPane&) = delete;
    ~ProgressPane() { CQxbbChildFrm::ShowProgress(CString()); }
};

// The folder that holds the child files of a report file: beside it, named after it.
CString ChildFolderOf(const CString& reportPath) {
    return GetFolderPart(reportPath) + "/" + GetFileTitle(reportPath);
}

// The result is independent of the core's list, so it stays valid when SaveToFile clears that list
// in the middle of a save.
CStructureChangeArray ChangeArrayOf(const CQxbbDocCore& core) {
    CStructureChangeArray changes;
    for (const auto& e : core.m_structureChanges) changes.Add(CStructureChange{e[0], e[1], e[2], e[3]});
    return changes;
}

void ShowSaveError(const CDaoException& e) {
    CString text = e.GetDescription();
    if (text.IsEmpty()) text.Format("数据库错误：%ld", e.GetErrorCode());
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

}  // namespace

IMPLEMENT_DYNCREATE(CQxbbDoc, CDocument)

BEGIN_MESSAGE_MAP(CQxbbDoc, CDocument)
    ON_COMMAND(CQxbbDoc::kCmdSave, OnFileSave)
    ON_UPDATE_COMMAND_UI(CQxbbDoc::kCmdSave, OnUpdateFileSave)
    ON_UPDATE_COMMAND_UI(CQxbbDoc::kCmdSaveAs, OnUpdateFileSaveAs)
    ON_COMMAND(CQxbbDoc::kCmdFileMode, OnFileMode)
    ON_COMMAND(CQxbbDoc::kCmdDatabaseMode, OnDatabaseMode)
    ON_UPDATE_COMMAND_UI(CQxbbDoc::kCmdFileMode, OnUpdateFileMode)
    ON_UPDATE_COMMAND_UI(CQxbbDoc::kCmdDatabaseMode, OnUpdateDatabaseMode)
END_MESSAGE_MAP()

CQxbbDoc::CQxbbDoc() = default;
CQxbbDoc::~CQxbbDoc() = default;

// Gives null when there is no application object or no current database, so callers test it before
// use.
CDaoDatabase* CQxbbDoc::GetDatabase() const {
    CQxWinApp* app = GetTheApp();
    return app ? app->GetCurrentDatabase() : nullptr;
}

// A database report reads like "Data\12\3" for child 3 of report 12. The main report has an empty
// child number and ends in the backslash: "Data\12\".
CString CQxbbDoc::GetReference() const {
    if (!m_bDatabase) return IsChildTable() ? m_strChildPath : m_strFilePath;
    CDaoDatabase* db = GetDatabase();
    return FormatString("%s\\%d\\%s", db ? db->GetName().GetString() : "", m_nNo, m_strChildNo.GetString());
}

// Lines are stored by grid point, with one more point per row than there are columns; the other
// attributes are stored by cell. With 3 columns, column 1 of row 2 has p = 1 + 2 * 4 = 9 and below
// = 13, while its cell index is 1 + 2 * 3 = 7. A position outside the grid returns the defaults.
CQxbbDoc::CellAttributes CQxbbDoc::GetCellAttributes(int column, int row) const {
    CellAttributes a;
    const CQxbbData& g = Grid();
    if (column < 0 || row < 0 || column >= g.nColNum || row >= g.nRowNum) return a;
    const INT_PTR p = column + static_cast<INT_PTR>(row) * (g.nColNum + 1);
    const INT_PTR below = p + g.nColNum + 1;
    // A point holds two lines: first is the vertical one, second the horizontal one. A point
    // beyond the array counts as 0, so arrays shorter than the grid are tolerated.
    const auto style = [&](INT_PTR point, bool vertical) {
        if (point >= g.arLineStyle.GetSize()) return 0;
        return vertical ? g.arLineStyle[point].first : g.arLineStyle[point].second;
    };
    const auto color = [&](INT_PTR point, bool vertical) -> COLORREF {
        if (point >= g.arLineColor.GetSize()) return 0;
        return static_cast<COLORREF>(vertical ? g.arLineColor[point].first : g.arLineColor[point].second);
    };
    // The order is left, top, right, bottom. The right edge is the vertical line of the next
    // point, and the bottom edge is the horizontal line of the point one row down.
    const INT_PTR points[4] = {p, p, p + 1, below};
    const bool vertical[4] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        a.lineStyle[i] = style(points[i], vertical[i]);
        a.lineColor[i] = color(points[i], vertical[i]);
    }
    const INT_PTR cell = column + static_cast<INT_PTR>(row) * g.nColNum;
    if (cell < g.arBackColor.GetSize()) a.back = static_cast<COLORREF>(g.arBackColor[cell]);
    if (cell < g.arAlign.GetSize()) a.align = g.arAlign[cell];
    if (cell < g.arSpanStart.GetSize()) a.spanStart = g.arSpanStart[cell];
    if (cell < g.arSpanEnd.GetSize()) a.spanEnd = g.arSpanEnd[cell];
    return a;
}

// ---- the framework's document operations ----

BOOL CQxbbDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    m_strFilePath.Empty();
    m_strChildPath.Empty();
    ResetForNewReport();
    KeepSavedCopy();
    return TRUE;
}

BOOL CQxbbDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    if (!OpenReport(lpszPathName)) return FALSE;
    // Taken only after a successful open, so the baseline equals what was loaded.
    KeepSavedCopy();
    return TRUE;
}

void CQxbbDoc::Serialize(CArchive& ar) {
    // Loading goes through OnOpenDocument; storing writes the report file's layout.
    if (ar.IsStoring()) Grid().WriteReport(ar);
}

// A report that has no number or file yet counts as modified even without an edit, so closing it
// still asks. A read-only report never does.
BOOL CQxbbDoc::IsModified() const {
    if (!HasGrid() || IsReadOnly()) return FALSE;
    if (m_bDatabase ? m_nNo < 0 : m_strFilePath.IsEmpty()) return TRUE;
    return !m_core.m_structureChanges.empty() || m_core.IsModified();
}

CString CQxbbDoc::SavePrompt() const {
    const bool structure = !m_core.m_structureChanges.empty();
    if (m_bDatabase) {
        if (m_nNo < 0) return "新建报表存盘吗？";
        const CString child = IsChildTable() ? "\\" + m_strChildNo : CString();
        return FormatString(structure ? "当前报表：\n\n  (%d)%s%s\n\n    的行栏数已被改变，存盘吗？"
                                      : "当前报表：\n\n  (%d)%s%s\n\n    已被改变，存盘吗？",
                            m_nNo, Grid().sNa.GetString(), child.GetString());
    }
    if (m_strFilePath.IsEmpty()) return "新建报表存盘吗？";
    if (structure)
        return FormatString("当前报表：\n\n  %s\n\n    的行栏数已被改变，存盘吗？", m_strFilePath.GetString());
    if (IsChildTable())
        return FormatString("当前报表：\n\n  %s\n  %s\n\n    已被改变，存盘吗？", m_strFilePath.GetString(),
                            m_strChildPath.GetString());
    return FormatString("当前报表：\n\n  %s\n\n    已被改变，存盘吗？", m_strFilePath.GetString());
}

// FALSE keeps the document open. That is the answer for Cancel and also for Yes when the save
// fails or its dialog is cancelled, so no edits are lost that way; No lets the closing go on.
BOOL CQxbbDoc::SaveModified() {
    if (!IsModified()) return TRUE;
    switch (AfxMessageBox(SavePrompt(), MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

BOOL CQxbbDoc::DoFileSave() {
    if (m_bDatabase) {
        CDaoDatabase* db = GetDatabase();
        // Counts the row instead of relying on m_nNo. If the report is no longer in bbInfo, or its
        // number was picked for a save that did not go through, the count is 0 and -1 makes Save
        // ask for a target again.
        const int count =
            m_nNo >= 0 && db ? QueryLong(db, FormatString("Select Count(*) From bbInfo Where nNo=%d", m_nNo)) : 0;
        return Save(nullptr, count >= 1 ? m_nNo : -1);
    }
    if (!IsChildTable()) {
        const DWORD attributes = GetFileAttributes(m_strFilePath.GetString());
        // An unnamed, missing or write-protected report file leads to the file dialog instead of a
        // failing write. Child tables skip this test.
        if (m_strFilePath.IsEmpty() || attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & FILE_ATTRIBUTE_READONLY))
            return Save(nullptr, -1);
    }
    return Save(m_strFilePath, -1);
}

// In database mode a negative nNo asks for a target; in file mode an empty path does. The path has
// no other use here: the writing goes to m_strFilePath and m_strChildPath.
BOOL CQxbbDoc::Save(LPCTSTR lpszPathName, int nNo, BOOL) {
    const BOOL pending = !m_core.m_structureChanges.empty();
    if (m_bDatabase) {
        // Set afresh on every database save, because a new report whose writing failed leaves it
        // FALSE.
        m_bCompare = TRUE;
        if (nNo < 0) {
            CBbSaveTableDlg dlg(IsChildTable() ? CBbSaveTableDlg::kNewMotherAndChild : CBbSaveTableDlg::kSaveMother, -1,
                                CString(), nullptr, GetDatabase());
            if (dlg.DoModal() != IDOK) return FALSE;
            Grid().sNa = dlg.m_mother.sNa;
            m_nNo = dlg.m_mother.nNo;
            if (IsChildTable()) {
                m_strChildNo = dlg.m_child.sSubNo;
                Grid().sTitle = dlg.m_child.sNa;
                Grid().srptNo = dlg.m_child.srptNo;
            } else {
                Grid().srptNo = dlg.m_mother.srptNo;
            }
            m_bCompare = FALSE;  // a new report is written whole
        } else {
            m_nNo = nNo;
            // Only a report that keeps its number takes its children along. A newly numbered one
            // is written whole further down, whatever structure changes are pending.
            if (pending) {
                const BOOL saved = SaveWithChildren();
                if (saved) KeepSavedCopy();
                m_bCompare = TRUE;
                return saved;
            }
        }
        if (!WriteToDatabase(FALSE)) return FALSE;
        RefreshAfterSave();
        KeepSavedCopy();
        m_bCompare = TRUE;
        return TRUE;
    }

    CString path = lpszPathName ? CString(lpszPathName) : CString();
    if (path.IsEmpty()) {
        CFileDialog dlg(FALSE, "KVR", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                        "Vexlor报表文件(*.KVR)|*.KVR||");
        if (dlg.DoModal() != IDOK) return FALSE;
        m_strFilePath = dlg.GetPathName();
        // A file chosen in the dialog turns the document into a main report, so the child state
        // and path are dropped before SaveToFile looks at them.
        m_core.m_nEditState = CQxbbDocCore::kMotherText;
        m_core.m_bChildTable = FALSE;
        m_strChildPath.Empty();
    } else if (pending) {
        const BOOL saved = SaveWithChildren();
        if (saved) KeepSavedCopy();
        m_bCompare = TRUE;
        return saved;
    }
    BOOL saved = FALSE;
    {
        CQxWaitDlg wait;
        saved = SaveToFile(TRUE);
    }
    if (saved) {
        KeepSavedCopy();
        SetPathName(nullptr, FALSE);
    }
    m_bCompare = TRUE;
    return saved;
}

// Both arguments of the usual call are secondary: the name always comes from the document's own
// state, which is why callers here pass nullptr. Database reports and unnamed files set the title
// directly and bypass the base class, which would treat the text as a file path.
void CQxbbDoc::SetPathName(LPCTSTR, BOOL bAddToMRU) {
    if (m_bDatabase) {
        const CString title = DatabaseReportTitle(m_nNo, Grid().sNa, IsChildTable() ? m_strChildNo : CString());
        m_strPathName = title;
        SetTitle(title);
        return;
    }
    CString path = IsChildTable() ? m_strChildPath : m_strFilePath;
    if (path.IsEmpty()) {
        m_strPathName.Empty();
        SetTitle("新报表文件");
        return;
    }
    CDocument::SetPathName(path, bAddToMRU);
}

void CQxbbDoc::SetTitle(LPCTSTR lpszTitle) {
    CDocument::SetTitle(ShortenReportTitle(lpszTitle ? CString(lpszTitle) : CString()));
}

void CQxbbDoc::OnCloseDocument() {
    CDocument::OnCloseDocument();  // may delete this document: no member below
    CQxWinApp* app = GetTheApp();
    auto* main = app ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
    // While another document window is active there is nothing to restore.
    if (!main || main->MDIGetActive()) return;
    // The last report window is gone: the main window's own bars come back.
    for (UINT id : {CQxMainFrm::kToolBarId, CQxMainFrm::kStatusBarId})
        if (CControlBar* bar = main->GetControlBar(id)) main->ShowControlBar(bar, TRUE, FALSE);
    app->ShowModuleTabBar();
    if (auto* frame = dynamic_cast<CQxMainFrm*>(main)) {
        CQxTemplateBox& box = frame->GetTemplateBox();
        if (box.GetSafeHwnd()) {
            const int selected = box.GetSelectedModuleTab();
            if (selected >= 0) box.SelectModule(selected);
            box.Invalidate();
        }
    }
    if (CQxDataType* current = app->GetCurrentDataType(); current && current->m_pPane &&
                                                           current->m_pPane->GetSafeHwnd())
        current->m_pPane->SetFocus();
}

// ---- opening ----

BOOL CQxbbDoc::OpenReport(LPCTSTR lpszPathName) {
    return m_bDatabase ? OpenFromDatabase() : OpenFromFile(lpszPathName ? CString(lpszPathName) : CString());
}

// The grid must already hold the report's passwords when this runs. A refusal returns FALSE and
// ends the opening; read-only access is recorded in the core, where IsModified and the save
// functions find it.
BOOL CQxbbDoc::AskPasswords(BOOL fromDatabase, const CString& name) {
    const ReportAccess access = DecideReportAccess(
        fromDatabase != FALSE, IsReadOnly() != FALSE, Grid().sWritePsd, Grid().sReadPsd,
        [&](const CString& password) {
            CBbPasswordDlg dlg(name, password);
            return dlg.DoModal() == IDOK;
        },
        [] { return AfxMessageBox("你想以只读方式打开此报表吗？", MB_YESNO | MB_ICONQUESTION) == IDYES; });
    if (access == ReportAccess::kRefused) return FALSE;
    if (access == ReportAccess::kReadOnly) m_core.m_bReadOnly = TRUE;
    return TRUE;
}

BOOL CQxbbDoc::OpenFromDatabase() {
    // The child number alone decides whether the main report or a child table is being opened, so
    // it must be set before the call.
    m_core.m_bChildTable = !m_strChildNo.IsEmpty();
    m_core.m_nEditState = IsChildTable() ? CQxbbDocCore::kChildText : CQxbbDocCore::kMotherText;
    CDaoDatabase* db = GetDatabase();
    if (!db) return FALSE;
    try {
        CString refusal;
        if (!Grid().LoadFromDatabase(m_nNo, m_strChildNo, FALSE, db, &refusal)) {
            // Never an open that does nothing without a word.
            AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
            return FALSE;
        }
    } catch (const CDaoException& e) {
        ShowSaveError(e);
        return FALSE;
    }
    if (!AskPasswords(TRUE, Grid().sNa)) return FALSE;
    ResetChangeState();
    return TRUE;
}

BOOL CQxbbDoc::OpenFromFile(const CString& path) {
    const CString ext = GetFileExtension(path);
    if (ext == "KVR") {
        m_strFilePath = path;
        m_core.m_bChildTable = FALSE;
        m_core.m_nEditState = CQxbbDocCore::kMotherText;
        // A report name without a file opens as an empty report that keeps the path. Saving it
        // later still shows the file dialog, since DoFileSave finds no file there.
        if (!vx::FileExists(path.GetString())) {
            ResetForNewReport();
            return TRUE;
        }
    } else if (ext == "BSJ") {
        m_strChildPath = path;
        // Cuts the four characters of ".BSJ": "x/ab.BSJ" becomes "x/ab", from which the main
        // report is searched. A child table cannot be opened without it.
        m_strFilePath = FindReportFile(path.Left(path.GetLength() - 4));
        if (m_strFilePath.IsEmpty()) {
            AfxMessageBox(path + "\n\n无母表文件!", MB_OK | MB_ICONERROR);
            return FALSE;
        }
        m_core.m_bChildTable = TRUE;
        m_core.m_nEditState = CQxbbDocCore::kChildText;
    } else {
        AfxMessageBox(path + "\n\n该文件名无效!", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // The first load supplies the passwords AskPasswords compares with; the second runs only once
    // access has been granted.
    if (!Grid().LoadFile(m_strFilePath, TRUE)) return FALSE;
    if (!AskPasswords(FALSE, m_strFilePath)) return FALSE;
    if (!Grid().LoadFile(m_strFilePath, FALSE)) return FALSE;
    ResetChangeState();
    if (IsChildTable()) {
        // A missing child file is no error: the main report is shown in child mode, and the next
        // save creates the file.
        if (vx::FileExists(m_strChildPath.GetString())) {
            CQxbbData child;
            if (!child.LoadFile(m_strChildPath, FALSE)) return FALSE;
            CQxbbData& grid = Grid();
            if (child.nColNum != grid.nColNum || child.nRowNum != grid.nRowNum) {
                const CString question =
                    m_strFilePath + FormatString(":%d栏,%d行\n", grid.nColNum, grid.nRowNum) + m_strChildPath +
                    FormatString(":%d栏,%d行\n\n", child.nColNum, child.nRowNum) + "该表和母表的栏、行数目不相等,打开吗?";
                if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
            }
            // Only the common area is filled. A child of 5 columns and 10 rows over a report of 6
            // by 8 gives 5 columns and 8 rows.
            const int rows = std::min(child.nRowNum, grid.nRowNum), cols = std::min(child.nColNum, grid.nColNum);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    // Each index uses its own table's column count. With 6 and 5 columns, row 2
                    // and column 1 lie at 13 in the report but at 11 in the child; one shared
                    // index would shift the values sideways.
                    const INT_PTR at = static_cast<INT_PTR>(r) * grid.nColNum + c;
                    const INT_PTR from = static_cast<INT_PTR>(r) * child.nColNum + c;
                    if (at >= grid.arCellText.GetSize() || from >= child.arCellText.GetSize()) continue;
                    CQxbbDocCore::ReplaceLayer(grid.arCellText[at], child.arCellText[from], CQxbbDocCore::kChildText);
                }
        }
    } else {
        m_core.m_bReadOnly = FALSE;
    }
    return TRUE;
}

// Leaves the file paths alone, because OpenFromFile calls it after setting the path of a report
// that does not exist yet.
void CQxbbDoc::ResetForNewReport() {
    m_core.m_nEditState = CQxbbDocCore::kMotherText;
    CFormulaVarTable& vars = Grid().varTable;
    vars.RemoveAll();
    vars.nSoft = kReportModule;
    vars.nNo = m_nNo;
    vars.nParam = 0;
    vars.LoadDefaults();
    m_core.m_bChildTable = FALSE;
    m_nBold = m_nItalic = m_nUnderline = 0;
    m_nHorzAlign = m_nVertAlign = 0;
    ResetChangeState();
}

// Call it only after a load or a completed write. Earlier, it would drop the structure changes
// that the children still have to receive.
void CQxbbDoc::ResetChangeState() {
    for (int& c : m_core.m_nChanges) c = 0;
    m_core.m_structureChanges.clear();
}

void CQxbbDoc::KeepSavedCopy() {
    m_saved = Grid();
    m_saved.varTable = Grid().varTable;
}

// ---- saving ----

void CQxbbDoc::ShowChildErrors(const CReportChildChanges& changes) {
    for (INT_PTR i = 0; i < changes.GetErrors().GetSize(); ++i)
        AfxMessageBox(changes.GetErrors()[i], MB_OK | MB_ICONERROR);
}

// With children the report is written in full after its child rows; otherwise it is compared with
// m_saved. An exception destroys the transaction before the handler runs, so the message box never
// waits inside an open transaction.
BOOL CQxbbDoc::WriteToDatabase(BOOL withChildren) {
    CDaoDatabase* db = GetDatabase();
    if (!db) return FALSE;
    const CStructureChangeArray changes = ChangeArrayOf(m_core);
    CReportChildChanges carry(changes, Grid().nColNum, Grid().nRowNum);
    carry.SetProgress(&CQxbbChildFrm::ShowProgress);
    const ProgressPane pane;  // the progress text leaves the status bar with the save
    BOOL ok = TRUE;
    {
        CQxWaitDlg wait;
        try {
            // The children and the report are written together, or neither.
            CDaoTransaction transaction(db);
            if (withChildren) {
                carry.ApplyToChildRows(m_nNo, Grid().sNa, db);
                Grid().SaveToDatabase(m_nNo, m_strChildNo, FALSE, db);
            } else {
                Grid().SaveChangesToDatabase(m_saved, m_bCompare, m_nNo, m_strChildNo, db);
            }
            transaction.Commit();
        } catch (const CDaoException& e) {
            // The wait notice is still alive in this scope, so it is hidden before the error
            // message appears.
            wait.Hide();
            ShowSaveError(e);
            ok = FALSE;
        }
    }
    if (ok) ShowChildErrors(carry);
    return ok;
}

BOOL CQxbbDoc::SaveWithChildren() {
    const BOOL hasChildren = m_bDatabase ? CBbCatalogEntry::HasChildValues(m_nNo, GetDatabase())
                                         : ReportHasDataFile(m_strFilePath);
    // TRUE from CheckChildrenClosed means that related reports are still open, and the save is
    // given up before anything is written. Their grids would still have the old rows and columns.
    if (hasChildren && CheckChildrenClosed()) return FALSE;
    if (m_bDatabase) {
        if (!WriteToDatabase(hasChildren)) return FALSE;
        RefreshAfterSave();
        return TRUE;
    }
    const CStructureChangeArray changes = ChangeArrayOf(m_core);
    CReportChildChanges carry(changes, Grid().nColNum, Grid().nRowNum);
    carry.SetProgress(&CQxbbChildFrm::ShowProgress);
    const ProgressPane pane;  // the progress text leaves the status bar with the save
    BOOL saved = FALSE;
    {
        CQxWaitDlg wait;
        if (hasChildren) carry.ApplyInFolder("*.BSJ", ChildFolderOf(m_strFilePath));
        saved = SaveToFile(TRUE);
    }
    // Shown once the wait notice is gone, and whether or not the report itself was saved.
    ShowChildErrors(carry);
    if (saved) SetPathName(nullptr, FALSE);
    return saved;
}

// A read-only document reports success without writing, so callers do not take it for a failure. A
// child table writes two files: its own values alone, and the main report without them.
BOOL CQxbbDoc::SaveToFile(BOOL bAlsoReport) {
    if (IsReadOnly()) return TRUE;
    CQxbbData& grid = Grid();
    if (IsChildTable()) {
        CQxbbData values(grid);
        // Works on a copy, so the grid on screen keeps its layers while the child file gets plain
        // values.
        for (INT_PTR i = 0; i < values.arCellText.GetSize(); ++i)
            values.arCellText[i] = CQxbbDocCore::GetLayerPlain(grid.arCellText[i], CQxbbDocCore::kChildText);
        if (!values.SaveFile(m_strChildPath)) return FALSE;
        m_strPathName = m_strChildPath;
    }
    if (!IsChildTable() || bAlsoReport) {
        const CStringArray texts = grid.arCellText;
        for (INT_PTR i = 0; i < grid.arCellText.GetSize(); ++i)
            CQxbbDocCore::ReplaceLayer(grid.arCellText[i], CString(), CQxbbDocCore::kChildText);
        const BOOL written = grid.SaveFile(m_strFilePath);
        // The texts are put back before the result is checked, so a failed write does not cost the
        // user the child values on screen.
        grid.arCellText.Copy(texts);
        if (!written) return FALSE;
        if (!IsChildTable()) m_strPathName = m_strFilePath;
    }
    ResetChangeState();
    return TRUE;
}

// Returns TRUE when something is still open, after listing it to the user. Only documents of the
// same storage mode are compared, by report number or by main file path, which finds the main
// report as well as its other children. Report number -1 or an empty path matches nothing.
BOOL CQxbbDoc::CheckChildrenClosed() {
    CString lines;
    CQxWinApp* app = GetTheApp();
    for (int t = 0; app && t < app->GetDocTemplateCount(); ++t)
        for (CDocument* d : app->GetDocTemplateAt(t)->GetDocuments()) {
            auto* other = dynamic_cast<CQxbbDoc*>(d);
            if (!other || other == this || other->m_bDatabase != m_bDatabase) continue;
            if (m_bDatabase) {
                if (m_nNo == -1 || other->m_nNo != m_nNo) continue;
                lines += FormatString("\n    (%d)%s", other->m_nNo, other->Grid().sNa.GetString());
                if (other->IsChildTable()) lines += "/" + other->m_strChildNo;
            } else {
                if (m_strFilePath.IsEmpty() || other->m_strFilePath != m_strFilePath) continue;
                lines += "\n    " + (other->IsChildTable() ? other->m_strChildPath : other->m_strFilePath);
            }
        }
    if (lines.IsEmpty()) return FALSE;
    AfxMessageBox(CString("    请关闭下列已打开的报表后，\n") + "才可以将当前的报表存盘！\n" + lines,
                  MB_OK | MB_ICONERROR);
    return TRUE;
}

void CQxbbDoc::RefreshAfterSave() {
    if (CQxWinApp* app = GetTheApp())
        if (CQxDataType* module = app->FindDataType(kReportModule))
            if (auto* tree = dynamic_cast<CQxbbTree*>(module->m_pPane); tree && tree->GetSafeHwnd()) {
                // The path is handed over before the refill, so the tree already knows the saved
                // report while it is rebuilt.
                tree->SetRememberedPath(m_nNo, m_strChildNo);
                tree->FillTree();
            }
    ResetChangeState();
    SetPathName(nullptr, FALSE);
}

// ---- commands ----

void CQxbbDoc::OnFileSave() {
    // The save's wait notice and the catalogue's refresh take the focus: the view that had it
    // gets it back, so that typing goes on in the report after Ctrl+S.
    CView* focused = nullptr;
    for (CView* view : GetViews())
        if (CWnd::GetFocus() == view) focused = view;
    DoFileSave();
    // The pointer is only compared with the views that exist now, never used directly, since the
    // save may have changed them.
    for (CView* view : GetViews())
        if (view == focused && view->GetSafeHwnd()) view->SetFocus();
}

void CQxbbDoc::OnUpdateFileSave(CCmdUI* pCmdUI) { pCmdUI->Enable(HasGrid() && !IsReadOnly()); }

void CQxbbDoc::OnUpdateFileSaveAs(CCmdUI* pCmdUI) {
    CQxWinApp* app = GetTheApp();
    pCmdUI->Enable(HasGrid() && app && app->CanExportDocument());
}

// Switching the mode loads and writes nothing. It changes where the next save goes, the title, and
// which identity IsModified checks: a report opened from a file counts as new in database mode as
// long as its number is negative.
void CQxbbDoc::OnFileMode() {
    m_bDatabase = FALSE;
    SetPathName(nullptr, FALSE);
}

void CQxbbDoc::OnDatabaseMode() {
    m_bDatabase = TRUE;
    SetPathName(nullptr, FALSE);
}

void CQxbbDoc::OnUpdateFileMode(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bDatabase ? 0 : 1); }
void CQxbbDoc::OnUpdateDatabaseMode(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bDatabase ? 1 : 0); }
