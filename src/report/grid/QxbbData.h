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
//     and never allocates beyond what its size can hold. A file of more rows
//     or columns than a grid holds (kMaxRows x kMaxColumns) is refused as
//     the report tables' reader refuses such a header, and no save, to a
//     file or to the tables, writes a report either reader would refuse.
//  8. The file reader and writer tell the user why they refuse only when the
//     caller takes no refusal text: the user's own open and save show it, a
//     formula or a background walk takes the text and shows nothing.
//  4. Report tables (bbInfo .. bbInfo7 of the year file): one report number
//     spread over a header, a page layout, page breaks, line sizes, formats
//     (only where they differ from the table defaults), cell layers, child
//     values and catalogue rows. Counts beyond the grid limits (kMaxRows x
//     kMaxColumns, or a count that overflows when negated) mark a damaged
//     header, read as no report; rows naming cells or points outside the grid
//     are ignored and values that do not parse read as 0.
//  5. Every text goes into SQL through SqlQuote; the stored forms stay as the
//     tables have always held them (byte 15 for a quote in a cell layer, a
//     blank and byte 15 after each style-text piece). Each save (a whole
//     report, its changes, one child table's values with its catalogue row)
//     runs in one transaction: a failure, a text longer than its column too,
//     leaves the stored report as it was and raises the engine's
//     CDaoException to the caller.
//  6. A report file is saved into a new file beside it that replaces the old
//     one only once it is written whole: a failed save keeps the old report.
//  7. Copies and assignments take every field but the variable table: a copy
//     starts with an empty table, an assignment keeps the target's.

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
        bool operator==(const Pair&) const = default;
    };
    // Four ints: left column, top row, right column, bottom row (or margins).
    struct Area {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool operator==(const Area&) const = default;
    };

    static constexpr const char* kFormatMark = "Qxbb-> 1.0";
    static constexpr char kLayerSeparator = '\x01';
    static constexpr int kMaxRows = 900;
    static constexpr int kMaxColumns = 60;

    CQxbbData();
    ~CQxbbData() override;
    CQxbbData(const CQxbbData& other);
    CQxbbData& operator=(const CQxbbData& other);

    // Every field as after construction; the variable table emptied, module 0.
    void SetDefaults();

    // Report files. LoadFile reads a ".KVR" report or a ".BSJ" child data file
    // (only the header rows 1 to 3 with headerOnly, whatever the extension);
    // TRUE on success. On failure the grid holds what was read before it and
    // the reason is in *refusal, or, without one, has been shown (note 8);
    // another extension refuses without a reason.
    BOOL LoadFile(const CString& path, BOOL headerOnly, CString* refusal = nullptr);
    BOOL ReadReport(CArchive& ar, CString* refusal = nullptr);
    BOOL ReadCells(CArchive& ar, CString* refusal = nullptr);
    BOOL ReadFileHeader(CArchive& ar, CString* refusal = nullptr);
    // Writes the report (extension "KVR"), the child data ("BSJ") or nothing
    // (any other extension: an empty file) through a new file beside the path
    // (invariant 6). TRUE when written; FALSE with the reason as LoadFile
    // gives it. A report or child file the reader would refuse (no rows or
    // columns, or beyond the grid limits) is not written: the old file stays.
    BOOL SaveFile(const CString& path, CString* refusal = nullptr);
    void WriteReport(CArchive& ar) const;
    void WriteCells(CArchive& ar) const;
    void WriteFileHeader(CArchive& ar) const;

    // Blocks of cell strings: rows ended by "\n", cells by "\t" (the last of
    // a row by the "\n"), the byte 0x03 for a cell left as it is.
    // DiffBlock: the block of the older grid's strings over the smallest
    // rectangle holding every cell that differs, over the rows and columns
    // both grids have; empty (rectangle untouched) when none differs.
    CString DiffBlock(const CQxbbData& older, Area& rect) const;
    // PasteBlock: writes the block with its top-left cell at (column, row);
    // cells beyond the grid are ignored. Returns the block of the replaced
    // strings, which pasted at the same place undoes the paste.
    CString PasteBlock(const CString& block, int column, int row);

    // Report tables, whole reports. LoadFromDatabase: FALSE when the report
    // has no (sound) header row, with the reason in *refusal and *problem
    // when given (as ReadHeader gives them); with textsOnly only the header
    // and, for a child number, the child values as whole cell strings.
    // SaveToDatabase
    // writes every table and the variables, SaveChangesToDatabase (with
    // compare) only the parts that differ from the saved copy; both write
    // the child values of a child number (invariant 5).
    // The two saves refuse first, raising a CDaoException described by
    // FindUnstorableText, a report whose texts the tables cannot hold, or
    // naming the report and its SizeProblem when its counts are beyond the
    // grid limits: nothing is written.
    BOOL LoadFromDatabase(int nNo, const CString& childNo, BOOL textsOnly, CDaoDatabase* pDatabase,
                          CString* refusal = nullptr, CString* problem = nullptr);
    void SaveToDatabase(int nNo, const CString& childNo, BOOL whole, CDaoDatabase* pDatabase);
    void SaveChangesToDatabase(const CQxbbData& saved, BOOL compare, int nNo, const CString& childNo,
                               CDaoDatabase* pDatabase);

    // The refusal naming the first text the report tables cannot hold (a name,
    // a password, a cell's layer or child value: too wide or not code page
    // 936), the cell as "单元格B3"; empty when every text fits.
    CString FindUnstorableText(const CString& childNo, BOOL whole) const;
    // "有901行、1栏，超出900行、60栏" for counts beyond the grid limits; empty
    // for counts within them. Readers and saves name a report with it.
    static CString SizeProblem(long long rows, long long columns);

    // Makes the eight report tables, each with its index, in an open year file.
    static void CreateTables(CDaoDatabase* pDatabase);

    // The per-table writers (each replaces the report's rows of its table).
    void WriteHeader(int nNo, CDaoDatabase* pDatabase) const;
    void WritePageLayout(int nNo, CDaoDatabase* pDatabase) const;
    void WritePageBreaks(int nNo, CDaoDatabase* pDatabase) const;
    void WriteLineSizes(int nNo, CDaoDatabase* pDatabase) const;
    void WriteFormats(int nNo, CDaoDatabase* pDatabase) const;
    void WriteCellTexts(int nNo, CDaoDatabase* pDatabase) const;
    // One child table's values and its catalogue row, in one transaction.
    void WriteChildValues(int nNo, const CString& childNo, BOOL whole, CDaoDatabase* pDatabase) const;
    void WriteChildEntry(int nNo, const CString& childNo, CDaoDatabase* pDatabase) const;

    // The per-table readers.
    BOOL ReadPageLayout(int nNo, CDaoDatabase* pDatabase);
    int ReadPageBreaks(int nNo, CDaoDatabase* pDatabase);
    int ReadLineSizes(int nNo, CDaoDatabase* pDatabase);
    int ReadFormats(int nNo, CDaoDatabase* pDatabase);
    void ReadCellTexts(int nNo, CDaoDatabase* pDatabase);

    // What SaveChangesToDatabase compares, part by part.
    BOOL IsHeaderEqual(const CQxbbData& other) const;
    BOOL IsPageLayoutEqual(const CQxbbData& other) const;
    BOOL IsPageBreaksEqual(const CQxbbData& other) const;
    BOOL IsLineSizesEqual(const CQxbbData& other) const;
    BOOL IsFormatsEqual(const CQxbbData& other) const;
    BOOL IsCellTextsEqual(const CQxbbData& other) const;
    BOOL IsVariablesEqual(const CQxbbData& other) const;

    // Report tables. LoadByReference reads the size of the report a reference
    // names and one child table's values as its cell strings: from the data
    // file the reference names, else from the given open database. FALSE when
    // the reference names no report of the tables or the file cannot be
    // opened; engine errors reach the caller as CDaoException.
    BOOL LoadByReference(const CString& reference, CDaoDatabase* pDatabase);
    // FALSE for a report without a header row or with counts beyond the grid
    // limits: *refusal the sentence that names the report, *problem the
    // counts' SizeProblem (empty for a missing row).
    BOOL ReadHeader(int nNo, CDaoDatabase* pDatabase, CString* refusal = nullptr, CString* problem = nullptr);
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
    // Every field but the variable table.
    void CopyFields(const CQxbbData& other);
    // Keeps every span that is in use (the horizontal one of a cell aligned
    // across columns, the vertical one of a cell aligned across rows) inside
    // the grid and around its cell, as the editor makes them: spans read
    // from another firm's file or tables cannot send a drawing outside the
    // grid or through billions of cells.
    void ClampSpans();
    // ReadCells, refusing counts whose cells and the per-cell and per-point
    // items that follow them cannot fit in the rest of the file.
    BOOL ReadCellsBefore(CArchive& ar, int bytesPerCell, int bytesPerPoint, CString* refusal);
};
