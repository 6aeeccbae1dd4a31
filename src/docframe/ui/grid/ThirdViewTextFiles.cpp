// The third grid layer: rows loaded from a text file (43414) and the table
// saved as a text file or a workbook (57604).
#include <algorithm>
#include <vector>

#include "app/QxWinApp.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/InputType.h"
#include "core/util/PathHelpers.h"
#include "core/util/TextFile.h"
#include "core/util/TextHelpers.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/grid/GridText.h"
#include "docframe/ui/grid/GridWorkbookExport.h"
#include "docframe/ui/grid/ThirdView.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/CmdUI.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Prompts.h"
#include "ui/QxSaveAsDlg.h"
#include "ui/QxWaitDlg.h"

using vx::grid::CopyRegion;

namespace {

// SysCsTab of the year file: the folder of the last text file loaded.
constexpr LONG kImportFolderGroup = 9139;
constexpr LONG kImportFolderNumber = 1;

// The whole file as it is stored; FALSE when it cannot be read.
BOOL ReadWholeFile(const CString& path, CString& text) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return FALSE;
    try {
        std::string bytes;
        char buffer[65536];
        for (UINT n; (n = file.Read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
        file.Close();
        text = CString(std::move(bytes));
    } catch (const CException&) {
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

// The folder part of a path, without its last separator.
CString FolderOf(const CString& path) {
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash > 0 ? path.Left(slash) : slash == 0 ? CString("/") : CString();
}

}  // namespace

// ---------------- load rows from a text file ----------------

void CThirdView::ImportTextFile() {
    if (!m_bEditMode) return;
    CSysCsTabRecord table(m_pDatabase);
    const CString remembered = m_pDatabase ? table.GetValue(kImportFolderGroup, kImportFolderNumber) : CString();
    CFileDialog dialog(TRUE, "TXT", nullptr, OFN_HIDEREADONLY, "文本文档(*.TXT)|*.TXT||", this);
    if (!remembered.IsEmpty() && vx::FolderExists(remembered)) dialog.SetInitialDir(remembered);
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    if (m_pDatabase) {
        CDaoTransaction transaction(m_pDatabase);
        table.Delete(kImportFolderGroup, kImportFolderNumber);
        CSysCsTabRecord row;
        row.Set(kImportFolderGroup, kImportFolderNumber, CString(), FolderOf(path));
        table.Insert(row, nullptr, 0);
        transaction.Commit();
    }
    CString text;
    if (!ReadWholeFile(path, text)) return;
    if (!CanEdit()) return;

    CStringArray lines;
    GetTabbedRows(text, lines);
    text.Empty();
    // A damaged character could not be stored: the file is refused whole, naming its line.
    if (const int damaged = FindDamagedTextLine(lines)) {
        AfxMessageBox(DamagedTextLineMessage(damaged, "引入文件“" + path + "”"), MB_ICONEXCLAMATION);
        return;
    }
    const int n = static_cast<int>(lines.GetSize());
    CopyRegion(m_szCurRegion, "TEXT");
    const int at = std::clamp(m_nCurRow, 0, m_nRows - 1);
    AppendRows(n);
    InsertRows(at, m_nRows - 1, n);
    m_nRows += n;
    std::vector<CString> refused;  // the cells left empty, with what the file held for them
    for (int i = at; i < at + n; ++i) {
        const CString& line = lines[i - at];
        for (int j = 0; j < m_nCols; ++j) {
            if (!IsCellEditable(i, j, "TEXT")) continue;
            const CString value = GetField(line, j, '\t');
            CString current, type;
            int width = 0, decimals = 0;
            GetCell(i, j, "TEXT", current, type, width, decimals, 0);
            if (!ValidateText(value, CString(), 0, type, width, decimals)) {
                if (!value.IsEmpty()) refused.push_back(DescribeCell(i, j) + "：“" + Quoted(value) + "”");
                continue;
            }
            SetCell(i, j, "TEXT", value);
            OnCellChanged(value, i, j, "TEXT");
        }
    }
    m_nCurRow = std::clamp(at + n, 0, m_nRows - 1);
    m_nCurCol = m_nAnchorCol = m_nCaretPos = 0;
    SyncCurrentCell();
    UpdateScrollSizes(FALSE);
    EnsureCurrentVisible();
    UpdateScrollSizes(TRUE);
    m_bModified = 1;
    // Told once the rows are drawn, so that the user sees the cells named.
    if (!refused.empty())
        AfxMessageBox(FormatString("引入文件“%s”时，下列单元格的内容不合该栏的输入要求，没有载入，这些单元格留空：",
                                   path.GetString()) +
                          CellLines(refused),
                      MB_ICONEXCLAMATION);
}

// ---------------- save as a text file or a workbook ----------------

void CThirdView::OnFileSaveAs() {
    if (!dynamic_cast<CQxDoc*>(GetDocument())) return;
    CString path = m_template.sFna;
    int selectedType = 0, type = 0;
    if (!AskExportFile(path, selectedType, type, 2, 0, 1)) return;
    BOOL written = FALSE;
    {
        CQxWaitDlg wait;
        written = type == 0 ? ExportTextFile(path) : ExportToSpreadsheet(path);
        // Note 6: only an export that was written is logged.
        if (written)
            if (CQxWinApp* app = GetTheApp())
                app->LogExportDocument(
                    FormatString("“%s”导出：“%s”", m_template.sFna.GetString(), path.GetString()));
    }
}

BOOL CThirdView::ExportTextFile(const CString& path) {
    CQxDoc* doc = dynamic_cast<CQxDoc*>(GetDocument());
    if (!doc) return FALSE;
    CString reason;
    try {
        CTextFile file;
        CFileException error;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, FALSE, &error)) {
            error.GetErrorMessage(reason);
        } else {
            CString line;
            for (int i = 0; i < doc->GetRowCount(); ++i) {
                const CStringArrayEx& cells = doc->rows[i];
                line.Empty();
                if (i > 0) line += "\r\n";
                for (int j = 0; j < doc->nColCount && j < cells.GetSize(); ++j) {
                    if (j > 0) line += '\t';
                    line += cells[j];
                }
                file.WriteText(line, FALSE);
            }
            file.Close();
            return TRUE;
        }
    } catch (const CException& e) {
        // The file being written is dropped whole (CTextFile): no part of it is left.
        if (!e.GetErrorMessage(reason)) reason.Empty();
    }
    AfxMessageBox(FormatString("保存文件“%s”失败！\n%s", path.GetString(), reason.GetString()), MB_ICONERROR);
    return FALSE;
}

BOOL CThirdView::ExportToSpreadsheet(const CString& path) {
    CQxDoc* doc = dynamic_cast<CQxDoc*>(GetDocument());
    if (!doc) return FALSE;
    CGridWorkbookExport workbook(*this, *doc);
    return workbook.Export(path);
}

void CThirdView::OnUpdateTextImport(CCmdUI* pCmdUI) {
    const CQxDoc* doc = dynamic_cast<CQxDoc*>(GetDocument());
    // The file's lines become new rows: not offered where editing may add none.
    pCmdUI->Enable(CanEdit() && (doc ? doc->bReadOnly == 0 : m_bEditMode != 0));
}

void CThirdView::OnUpdateFileSaveAs(CCmdUI* pCmdUI) {
    CQxWinApp* app = GetTheApp();
    pCmdUI->Enable(app && app->CanExportDocument());
}
