#pragma once
// CReportSnapshot: the part of a report grid that formulas read (the cell
// texts with the grid size and the report's name), detached from the report
// document. The accounting evaluator keeps a default snapshot, a current one
// and a cache of five; the report consolidation adds one report's numbers into
// another with AddCells.
//
//  1. Cells are row after row: the cell of row r and column c has the index
//     r * column count + c. A snapshot of a ".KVR" file holds each cell's full
//     text (escape codes, then after a byte 1 the formula layers); one of a
//     ".BSJ" file or of the report tables holds plain values.
//  2. Snapshots are values: copying one copies every field. The cells are
//     shared between copies until one of them changes its cells, so handing
//     the snapshots to every nested evaluation costs no copy of the cells.
//  3. Load reads through the report grid reader that the application installs
//     (ReportGridPort.h); a name without extension is a reference to a report
//     held in the report tables, read from the data file it names or else from
//     the open year file. A failed Load leaves the snapshot as it was.
//  4. AddCells tests the mask (the target's per-cell number formats) at the
//     target cell; a target that is not loaded becomes a copy of the source.

#include <memory>

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CReportSnapshot {
public:
    // Not loaded, the date of the local clock, empty texts, all ints 0, no cells.
    CReportSnapshot();
    CReportSnapshot(const CReportSnapshot&) = default;
    CReportSnapshot& operator=(const CReportSnapshot&) = default;
    virtual ~CReportSnapshot();

    void Copy(const CReportSnapshot& other) { *this = other; }
    // Not loaded, empty name, position, row and column count 0; the cells stay.
    void Clear();
    // Stores the four, sets the position to 0 and marks the snapshot loaded.
    void SetCells(const CString& name, int rows, int columns, const CStringArray& cells);
    // Reads the report file (".KVR", ".BSJ") or the report reference (no
    // extension). True when the report was read into the snapshot.
    bool Load(const CString& name);
    // Adds the other's numbers, times 10 to the power -scale, into this
    // snapshot's number cells over the rows and columns both have; the mask
    // holds the minimum decimals of each cell of this snapshot, a negative one
    // marking a text cell that is left alone (a cell beyond the mask counts as
    // a number cell). Sums are written with up to `decimals` decimals.
    void AddCells(const CReportSnapshot& other, const CArray<int, int>& mask, int scale, int decimals);
    // For a ".KVR" snapshot, reduces a cell text to its plain displayed text.
    void StripCellFormatting(CString& text) const;

    const CStringArray& GetCells() const;
    int GetCellCount() const { return static_cast<int>(GetCells().GetSize()); }
    // The cell text at the index; empty outside the cells.
    CString GetCell(int index) const;
    // Replaces the cell text at the index (nothing outside the cells); the
    // cells are copied first only while another snapshot shares them.
    void SetCell(int index, const CString& text);

    // Fields, in the order of the data model.
    int m_bLoaded = 0;
    int m_nYear = 0, m_nMonth = 0, m_nDay = 0;
    CString m_strContext;
    CString m_strContexts[6];
    int m_nContexts[4] = {};
    // The two context amounts (a voucher being made from a template sets its
    // debit and credit totals here); the ledger's functions p and dp read them.
    double m_dContextAmounts[2] = {};
    CString m_strName;
    int m_nPosCol = 0;  // read by the report module's col and row of the default snapshot
    int m_nPosRow = 0;
    int m_nRowNum = 0;
    int m_nColNum = 0;

private:
    std::shared_ptr<const CStringArray> m_pCells;  // shared between copies (invariant 2)
};
