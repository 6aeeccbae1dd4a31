#pragma once
// Carrying a mother report's inserted and deleted rows and columns over to
// its child tables before the report is saved, so that every child keeps the
// mother's shape: child files (".BSJ") in the report's folder and below it,
// and child tables in bbInfo6. No Qt.
//
//  1. A change entry is (start column, start row, column count, row count),
//     both counts negative for a deletion; entries apply in the order made.
//  2. A child that cannot follow (unreadable, an entry that does not fit it,
//     a shape that then differs from the mother's, or a child file that
//     cannot be written back) is left exactly as it was stored and named in
//     the errors; the others are still carried.
//  3. Nothing is shown from here, not even by the file reader and writer: the
//     errors are collected ("name" followed by the reason) for the caller to
//     show after any transaction it holds.
//  4. The folder walk never follows a link (to a file or a folder), so a
//     folder holding a link back into itself is walked once, and no file
//     receives the changes twice.
//  5. Before a child that was read is changed, the progress port (when one
//     is set) gets "处理:" and the child's name, so that a window can show
//     which child the work is on; the port is called from this thread.

#include <functional>
#include <utility>

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;
class CQxbbData;

struct CStructureChange {
    int col = 0;
    int row = 0;
    int cols = 0;
    int rows = 0;
};
using CStructureChangeArray = CArray<CStructureChange, const CStructureChange&>;

class CReportChildChanges {
public:
    enum Code { kOk = 0, kUnreadable = -1, kBadCounts = -2, kBadStart = -3, kTooLarge = -4, kShapeDiffers = -5 };

    CReportChildChanges(const CStructureChangeArray& changes, int columns, int rows)
        : m_changes(changes), m_columns(columns), m_rows(rows) {}

    // The entries applied to the child's cell strings and counts; kOk, or the
    // code of the first entry that does not fit (the grid is then partly
    // changed and must not be saved).
    int Apply(CQxbbData& child) const;
    // The reason shown after the child's name.
    static CString Message(int code);

    // One child file: read, changed and written back whole; else an error.
    void ApplyToChildFile(const CString& path);
    // Every file matching the pattern (letters in either case) in the folder
    // and, depth first, its subfolders. A pattern with a blank, "#", "%", ";",
    // "/" or "\" matches nothing.
    void ApplyInFolder(const CString& pattern, const CString& folder);
    // Every child table of the report in bbInfo6, each written back in its
    // own transaction; engine errors reach the caller as CDaoException.
    void ApplyToChildRows(int nNo, const CString& reportName, CDaoDatabase* pDatabase);

    // "name" + Message(code) for each child that could not follow.
    const CStringArray& GetErrors() const { return m_errors; }

    // The progress port (note 5): it receives the text to show.
    using Progress = std::function<void(const CString& text)>;
    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    static CString ProgressText(const CString& name) { return "处理:" + name; }

private:
    BOOL ApplyNamed(const CString& name, CQxbbData& child);

    const CStructureChangeArray& m_changes;
    int m_columns;
    int m_rows;
    CStringArray m_errors;
    Progress m_progress;
};
