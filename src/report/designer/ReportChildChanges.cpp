/*
 * Replays a list of inserted and deleted rows and columns on child tables, so that each ends with
 * the shape given to the constructor. ApplyInFolder finds children in files and ApplyToChildRows
 * in the database; both reach Apply through ApplyNamed, which reports progress first and collects
 * an error on refusal. Apply changes the grid in memory and may stop halfway, so a child is
 * written back only after it succeeds. The object holds a reference to the change list, which must
 * outlive it, and errors add up over all calls.
 */
#include "report/designer/ReportChildChanges.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/db/QxDbset.h"
#include "core/util/PathHelpers.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileSystem.h"
#include "report/grid/QxbbData.h"

namespace fs = std::filesystem;

int CReportChildChanges::Apply(CQxbbData& child) const {
    for (INT_PTR k = 0; k < m_changes.GetSize(); ++k) {
        const CStructureChange& e = m_changes[k];
        // A zero count passes: {2, 0, 1, 0} inserts one column. With mixed signs refused here, the
        // sign of the sum is enough to tell a deletion.
        if ((e.cols > 0 && e.rows < 0) || (e.cols < 0 && e.rows > 0)) return kBadCounts;
        if (e.col < 0 || e.row < 0) return kBadStart;
        const bool deletion = e.cols + e.rows < 0;
        const int m = deletion ? -e.cols : e.cols, n = deletion ? -e.rows : e.rows;
        const int columns = child.nColNum, rows = child.nRowNum;
        // A start equal to the count is accepted so that an insertion can add at the end. The
        // counts are those the earlier entries have left.
        if (e.col > columns || e.row > rows) return kBadStart;
        if (deletion) {
            if (e.col == columns && e.row == rows) return kBadStart;
            if (e.col + m > columns || e.row + n > rows) return kTooLarge;
        }
        // Grown first so that the positions worked out below lie inside the array.
        if (static_cast<long long>(child.arCellText.GetSize()) < static_cast<long long>(columns) * rows)
            child.arCellText.SetSize(static_cast<INT_PTR>(columns) * rows);
        if (n > 0) {
            const INT_PTR at = static_cast<INT_PTR>(columns) * e.row, count = static_cast<INT_PTR>(n) * columns;
            if (deletion) {
                child.arCellText.RemoveAt(at, count);
                child.nRowNum -= n;
            } else {
                child.arCellText.InsertAt(at, CString(), count);
                child.nRowNum += n;
            }
        }
        if (m > 0) {
            // The new count is set first because the rows before row i already have the new width.
            // Inserting one column at 1 into 3 columns and 2 rows puts empty strings at 1 and then
            // at 1 + 4 = 5.
            child.nColNum += deletion ? -m : m;
            for (int i = 0; i < child.nRowNum; ++i) {
                const INT_PTR at = static_cast<INT_PTR>(e.col) + static_cast<INT_PTR>(i) * child.nColNum;
                if (deletion) child.arCellText.RemoveAt(at, m);
                else child.arCellText.InsertAt(at, CString(), m);
            }
        }
    }
    if (child.nColNum != m_columns || child.nRowNum != m_rows) return kShapeDiffers;
    return kOk;
}

CString CReportChildChanges::Message(int code) {
    switch (code) {
    case kUnreadable: return "\n\n无法读出该表的数据！";
    case kBadCounts: return "\n\n行栏增减数目不合理，修改失败！";
    case kBadStart: return "\n\n行、栏起始坐标不合理，修改失败！";
    case kTooLarge: return "\n\n删除区域过大，修改失败！";
    case kShapeDiffers: return "\n\n该表和母表的栏、行数目不相等，修改失败！";
    default: return CString();
    }
}

BOOL CReportChildChanges::ApplyNamed(const CString& name, CQxbbData& child) {
    if (m_progress) m_progress(ProgressText(name));
    const int code = Apply(child);
    if (code == kOk) return TRUE;
    m_errors.Add(name + Message(code));
    return FALSE;
}

void CReportChildChanges::ApplyToChildFile(const CString& path) {
    CQxbbData child;
    CString refusal;
    if (!child.LoadFile(path, FALSE, &refusal)) {
        m_errors.Add(path + Message(kUnreadable));
        return;
    }
    // A grid that did not follow is dropped: the file keeps its stored form.
    if (ApplyNamed(path, child) && !child.SaveFile(path, &refusal)) m_errors.Add(path + "\n\n" + refusal);
}

void CReportChildChanges::ApplyInFolder(const CString& pattern, const CString& folder) {
    CString root = NormalizeSeparators(folder);
    if (root.GetLength() > 1 && root[root.GetLength() - 1] == '/') root = root.Left(root.GetLength() - 1);
    const bool matches = pattern.FindOneOf(" #%;/\\") < 0;
    std::error_code ec;
    // The listing is complete before any child is written, so saving cannot disturb the iteration.
    std::vector<std::pair<CString, bool>> entries;  // name, a real folder
    for (fs::directory_iterator it(vx::NativePath(root), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        const fs::file_status status = it->symlink_status(ec2);
        if (ec2 || fs::is_symlink(status)) continue;  // links are never followed
        entries.emplace_back(vx::FromNativePath(it->path().filename().string()), fs::is_directory(status));
    }
    std::sort(entries.begin(), entries.end());
    if (matches)
        for (const auto& [name, isFolder] : entries)
            if (!isFolder && fnmatch(pattern.GetString(), name.GetString(), FNM_CASEFOLD) == 0)
                ApplyToChildFile(root + "/" + name);
    for (const auto& [name, isFolder] : entries)
        if (isFolder) ApplyInFolder(pattern, root + "/" + name);
}

void CReportChildChanges::ApplyToChildRows(int nNo, const CString& reportName, CDaoDatabase* pDatabase) {
    CQxbbData work;
    if (!work.LoadFromDatabase(nNo, CString(), FALSE, pDatabase)) return;
    const int columns = work.nColNum, rows = work.nRowNum;
    CStringArray children;
    {
        // The record set goes out of scope before the loop below writes children back. Distinct
        // lists each name once, so no child takes the changes twice.
        QX_Dbset rs(0, 0, 1, pDatabase);
        rs.m_TextName[0] = "Expr1000";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                FormatString("Select Distinct rtrim(sSubNo) From bbInfo6 Where nNo=%d", nNo));
        for (; !rs.IsEOF(); rs.MoveNext()) children.Add(rs.m_Text[0]);
    }
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        // One grid serves all children in turn and Apply changes its counts, so the stored shape
        // is set again before each read.
        work.nColNum = columns;
        work.nRowNum = rows;
        work.ReadChildValues(nNo, children[i], TRUE, pDatabase);
        const CString name = FormatString("(%d)%s/%s", nNo, reportName.GetString(), children[i].GetString());
        if (ApplyNamed(name, work)) work.WriteChildValues(nNo, children[i], TRUE, pDatabase);
    }
}
