#pragma once
// CQxbbData: one report grid held in memory — its name and passwords, a
// rectangle of cells with layered texts, per-cell formats, per-grid-point
// lines, row heights and column widths, page settings and breaks, the in-cell
// editor's state and the report's formula variables. A plain data holder: the
// report document owns two, the formula engine's report snapshots and the
// catalogue construct their own to read reports. No Qt.
//
//  1. A cell (c, r) has the index r * nColNum + c; a grid point (c, r), for c
//     up to nColNum and r up to nRowNum, the index r * (nColNum + 1) + c.
//     After a successful read every per-cell array has nRowNum * nColNum
//     entries and every per-point array (nRowNum + 1) * (nColNum + 1).
//  2. A cell string holds up to four layers joined by the byte 0x01: mother
//     text (which alone may carry rich-text codes), fetch formula, audit
//     formula, child value.
//  3. Report files (".KVR" whole report, ".BSJ" child values) are read item by
//     item in file order. Files travel between firms: every count is checked
//     against the bytes left in the file before anything is sized, so a
//     damaged or hostile file fails to load (with the framework's message)
//     and never allocates beyond what its size can hold.
//  4. From the report tables (bbInfo...) only what a report reference needs is
//     read here: the header and one child table's values. Counts beyond the
//     grid limits (kMaxRows x kMaxColumns) mark a damaged header, read as no
//     report. Texts go into SQL through SqlQuote.

#include "formula/FormulaVarTable.h"
#include "platform/base/Array.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CArchive;
class CDaoDatabase;

class CQxbbData : public CObject {
    DECLARE_DYNCREATE(CQxbbData)
public:
    // Two ints: (first, second) of the data model.
    struct Pair {
        int first = 0;
        int second = 0;
    };
    // Four ints: left column, top row, right column, bottom row (or margins).
    struct Area {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    static constexpr const char* kFormatMark = "Qxbb-> 1.0";
    static constexpr char kLayerSeparator = '\x01';
    static constexpr int kMaxRows = 900;
    static constexpr int kMaxColumns = 60;

    CQxbbData();
    ~CQxbbData() override;
    CQxbbData(const CQxbbData&) = delete;
    CQxbbData& operator=(const CQxbbData&) = delete;

    // Every field as after construction; the variable table emptied, module 0.
    void SetDefaults();

    // Report files. LoadFile reads a ".KVR" report or a ".BSJ" child data file
    // (only the header rows 1 to 3 with headerOnly, whatever the extension);
    // TRUE on success. On failure the user has been shown why and the grid
    // holds what was read before it.
    BOOL LoadFile(const CString& path, BOOL headerOnly);
    BOOL ReadReport(CArchive& ar);
    BOOL ReadCells(CArchive& ar);
    BOOL ReadFileHeader(CArchive& ar);

    // Report tables. LoadByReference reads the size of the report a reference
    // names and one child table's values as its cell strings: from the data
    // file the reference names, else from the given open database. FALSE when
    // the reference names no report of the tables or the file cannot be
    // opened; engine errors reach the caller as CDaoException.
    BOOL LoadByReference(const CString& reference, CDaoDatabase* pDatabase);
    BOOL ReadHeader(int nNo, CDaoDatabase* pDatabase);
    void ReadChildValues(int nNo, const CString& childNo, BOOL whole, CDaoDatabase* pDatabase);
    void ReadChildEntry(int nNo, const CString& childNo, CDaoDatabase* pDatabase);

    // Fields, in the order of the data model.
    CString sTitle;
    CString srptNo;
    CString sStyleText;
    CString sNa;
    CString sFormatMark;
    CString sWritePsd;
    CString sReadPsd;
    int nRowNum = 0;
    int nColNum = 0;
    CArray<int, int> arRowHeight;
    CArray<int, int> arColWidth;
    CArray<Pair, const Pair&> arLineStyle;
    CArray<Pair, const Pair&> arLineColor;
    CArray<int, int> arBackColor;
    CArray<Pair, const Pair&> arAlign;
    CArray<Pair, const Pair&> arSpanStart;
    CArray<Pair, const Pair&> arSpanEnd;
    CArray<Pair, const Pair&> arNumFormat;
    CStringArray arCellText;
    Area rectBound;
    Area rectStatic;
    Pair sizePaper;
    CArray<int, int> arColBreak;
    CArray<int, int> arRowBreak;
    int bIsRowFirst = 0;
    int nScrFact = 100;
    int nLpFact = 100;
    int nCurCol = 0;
    int nCurRow = 0;
    int nEditFirst = 0;
    int nCaretPos = 0;
    int nSelMode = 0;
    CArray<Area, const Area&> arSelAreas;
    Area rcSel;
    int nTextSelAnchor = 0;
    int nTextSelEnd = 0;
    CFormulaVarTable varTable;

private:
    // ReadCells, refusing counts whose cells and the per-cell and per-point
    // items that follow them cannot fit in the rest of the file.
    BOOL ReadCellsBefore(CArchive& ar, int bytesPerCell, int bytesPerPoint);
};
