// CQxbbData: the report tables of a year file — every table's writer and
// reader, whole reports loaded, saved and saved by their changes, and what the
// formula engine reads of a report by reference.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <string>

#include "core/db/DbFiles.h"
#include "core/db/QxDbset.h"
#include "core/util/PathHelpers.h"
#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoBoundWrite.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"
#include "report/grid/QxbbData.h"

namespace {

// The child number as the tables hold it: its levels joined by "\".
CString StoredChildNo(const CString& childNo) {
    // Writers and readers of the child tables both build their key here, so "1/2" and "1\2" name
    // the same rows. A query that skipped this step would miss rows stored from a number written
    // with "/".
    CString stored = childNo;
    stored.Replace('/', '\\');
    return stored;
}

// The byte that stands for a quote in a stored cell layer, and after a blank
// ends each stored piece of the style text (so that rtrim keeps its blanks).
constexpr char kQuoteMark = '\x0f';
// A piece is 27 bytes, or 28 when a double-byte character straddles the limit. With the blank and
// the mark that makes 29 or 30, just filling the char(30) value column of bbInfo4. A larger piece
// would no longer fit.
constexpr int kStylePiece = 27;

using Pair = CQxbbData::Pair;
using Area = CQxbbData::Area;

// Defaults of values the formats table does not hold.
constexpr Pair kStoredLineStyle{1, 1};
// WriteFormats leaves out a value equal to its default and ReadFormats fills the same constant
// back in. Changing one of these would therefore change how reports already stored are read.
constexpr Pair kStoredLineColor{0, 0};
constexpr int kStoredBackColor = 0xFFFFFF;
constexpr Pair kStoredPair{0, 0};
constexpr Pair kStoredNumFormat{2, 2};

// dbFailOnError makes the engine raise an error for a statement it cannot carry out in full.
// Without it Execute passes over such rows silently and a save would seem to have worked.
void Run(CDaoDatabase* pDatabase, const CString& sql) { pDatabase->Execute(sql, dbFailOnError); }

// Runs one writer in its own transaction (a savepoint inside a caller's).
template <class F>
void InTransaction(CDaoDatabase* pDatabase, F f) {
    // An exception from f leaves before Commit, so the writer's delete and inserts stand or fall
    // together. Writers can call each other and be called from a whole save, as each nested call
    // only adds a savepoint.
    CDaoTransaction transaction(pDatabase);
    f();
    transaction.Commit();
}

// Up to `count` decimal numbers of the text, separated by white space, into
// `out`; what does not parse stays 0. Out-of-range numbers are clamped.
void ParseInts(const CString& text, int* out, int count) {
    // Zeroing first lets the loop below simply stop at the first piece that is not a number: "5 x
    // 7" read for three numbers gives 5, 0, 0, and an empty text gives all zeros.
    for (int i = 0; i < count; ++i) out[i] = 0;
    const char* p = text.GetString();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        errno = 0;
        // strtoll skips leading white space itself, and for a number too long even for long long
        // returns its largest or smallest value, which the clamp then brings to INT_MAX or
        // INT_MIN.
        const long long v = std::strtoll(p, &end, 10);
        if (end == p) return;
        out[i] = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
        p = end;
    }
}

// The inverse of PairText: "12 -3" gives {12, -3}. A lone "12" gives {12, 0}.
Pair ParsePair(const CString& text) {
    int v[2];
    ParseInts(text, v, 2);
    return Pair{v[0], v[1]};
}

// Takes the numbers as left, top, right, bottom, the order in which WritePageLayout formats them.
// The two must change together.
Area ParseArea(const CString& text) {
    int v[4];
    ParseInts(text, v, 4);
    return Area{v[0], v[1], v[2], v[3]};
}

// Appends a whole number in decimal, as %d writes it.
void AppendNumber(std::string& out, long long v) {
    // The longest long long has 20 characters with its sign, so to_chars cannot run out of room
    // and its error code needs no check.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}

CString NumberText(long long v) {
    CString text;
    AppendNumber(text.str(), v);
    return text;
}

CString PairText(const Pair& p) {
    CString text;
    AppendNumber(text.str(), p.first);
    text.str() += ' ';
    AppendNumber(text.str(), p.second);
    return text;
}

// The index of (x, y) counted from 1 in rows of `width`, or -1 when either is
// below 1 (nothing of a row outside the grid is ever used).
long long IndexOf(long long x, long long y, long long width) {
    // Stored coordinates count from 1. In rows of 5, (3, 2) gives (2 - 1) * 5 + 3 - 1 = 7. The
    // upper end is left to the caller, which compares the result with its own number of cells or
    // points.
    if (x < 1 || y < 1) return -1;
    return (y - 1) * width + x - 1;
}

// The count as the header stores it: negated, whatever its sign.
long long StoredCount(int n) { return -std::llabs(static_cast<long long>(n)); }

// The layers 0..2 of a cell string; the child value after a third 0x01 is not among them.
void SplitLayers(const CString& cell, CString layers[3]) {
    // A start one past the length means that the string is used up. For "a", 0x01, "b" the layers
    // are "a", "b" and empty: after "b" start is 4 with a length of 3. A trailing 0x01 leaves
    // start equal to the length and still yields an empty layer.
    int start = 0;
    for (int k = 0; k < 3; ++k) {
        if (start > cell.GetLength()) {
            layers[k].Empty();
            continue;
        }
        const int sep = cell.Find(CQxbbData::kLayerSeparator, start);
        const int end = sep < 0 ? cell.GetLength() : sep;
        layers[k] = cell.Mid(start, end - start);
        start = sep < 0 ? cell.GetLength() + 1 : sep + 1;
    }
}

// The child value: what follows the third 0x01 of the cell string, empty with fewer.
CString ChildValueOf(const CString& cell) {
    // Starting at -1 makes the first search begin at 0. In "m", "f", "a", "v" joined by 0x01 the
    // separators are at 1, 3 and 5, so the value starts at 6. Further 0x01 bytes after the third
    // stay part of the value.
    int at = -1;
    for (int k = 0; k < 3; ++k) {
        at = cell.Find(CQxbbData::kLayerSeparator, at + 1);
        if (at < 0) return CString();
    }
    return cell.Mid(at + 1);
}

template <typename T, typename A>
bool SameItems(const CArray<T, A>& a, const CArray<T, A>& b) {
    // Items are compared in order, so the same values in another sequence count as a difference.
    // The size check also keeps b[i] inside its array.
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

template <typename T, typename A>
T At(const CArray<T, A>& items, long long index, const T& fallback) {
    // An array shorter than the grid reads as the default past its end. WriteFormats can thus
    // store a grid whose arrays are not yet filled, writing no rows for the absent entries.
    return index >= 0 && index < items.GetSize() ? items[static_cast<INT_PTR>(index)] : fallback;
}

// The report tables in the order they are made, each with its index.
struct ReportTable {
    const char* create;
    const char* index;
};

// The text widths here are repeated as numbers in FindUnstorableText, and kStylePiece is derived
// from the char(30) of bbInfo4. A column made narrower or wider needs those changed too.
const ReportTable kTables[] = {
    {"Create Table bbInfo(nNo Long,sNa Char(60),sCopyRight Char(10),sWritePsd Char(20),sReadPsd Char(20),"
     "nRowNum Long,nColNum Long)",
     "Create Index bbInfo On bbInfo(nNo)"},
    {"Create Table bbInfo1(nNo Long,rectBound char(30),rectStatic char(30),sizePaper char(12),bIsRowFirst Long,"
     "nScrFact Long,nLpFact Long)",
     "Create Index bbInfo1 On bbInfo1(nNo)"},
    {"Create Table bbInfo2(nNo Long,sFlg Char(1),sValue Char(20))", "Create Index bbInfo2 On bbInfo2(nNo,sFlg)"},
    {"Create Table bbInfo3(nNo Long,sFlg Char(1),nxy Long,nValue Long)",
     "Create Index bbInfo3 On bbInfo3(nNo,sFlg,nxy)"},
    {"Create Table bbInfo4(nNo Long,sFlg Char(1),nx Long,ny Long,sValue char(30))",
     "Create Index bbInfo4 On bbInfo4(nNo,sFlg,nx,ny)"},
    {"Create Table bbInfo5(nNo Long,sFlg Char(1),nx Long,ny Long,sValue char(250))",
     "Create Index bbInfo5 On bbInfo5(nNo,sFlg,nx,ny)"},
    {"Create Table bbInfo6(nNo Long,sSubNo char(15),nx Long,ny Long,sValue char(250))",
     "Create Index bbInfo6 On bbInfo6(nNo,sSubNo,nx,ny)"},
    {"Create Table bbInfo7(nNo Long,sSubNo char(15),sNa Char(60),srptNo Char(20))",
     "Create Index bbInfo7 On bbInfo7(nNo,sSubNo)"},
};

}  // namespace

void CQxbbData::CreateTables(CDaoDatabase* pDatabase) {
    // Each index names its table, so the table has to be made first.
    for (const ReportTable& t : kTables) {
        Run(pDatabase, t.create);
        Run(pDatabase, t.index);
    }
}

// ---- writers ----

void CQxbbData::WriteHeader(int nNo, CDaoDatabase* pDatabase) const {
    InTransaction(pDatabase, [&] {
        // Replacing means delete, then insert: a report number without a header row is saved by
        // the same path as an existing one, and no second header row can remain.
        Run(pDatabase, FormatString("Delete From bbInfo Where nNo=%d", nNo));
        Run(pDatabase, FormatString("Insert into bbInfo(nNo,sNa,sCopyRight,sWritePsd,sReadPsd,nRowNum,nColNum) "
                                    "Values(%d,%s,%s,%s,%s,%lld,%lld)",
                                    nNo, SqlQuote(sNa).GetString(), SqlQuote(sFormatMark).GetString(),
                                    SqlQuote(sWritePsd).GetString(), SqlQuote(sReadPsd).GetString(),
                                    StoredCount(nRowNum), StoredCount(nColNum)));
        // With an empty child number this writes the report's own catalogue row, which holds its
        // name and srptNo. bbInfo has no column for srptNo, so without this call the upload number
        // would be lost.
        WriteChildEntry(nNo, CString(), pDatabase);
    });
}

void CQxbbData::WritePageLayout(int nNo, CDaoDatabase* pDatabase) const {
    // The swap is made on a copy, because the grid in memory keeps its own order and the method is
    // const.
    Pair paper = sizePaper;
    // Values 0 and 1 store the paper as it is, 2 and 3 store it with its sides exchanged: {100,
    // 200} with bIsRowFirst 2 is stored as "200 100". ReadPageLayout applies the same test to turn
    // it back.
    if (bIsRowFirst / 2 != 0) std::swap(paper.first, paper.second);
    const CString bound = FormatString("%d %d %d %d", rectBound.left, rectBound.top, rectBound.right, rectBound.bottom);
    const CString fixed =
        FormatString("%d %d %d %d", rectStatic.left, rectStatic.top, rectStatic.right, rectStatic.bottom);
    InTransaction(pDatabase, [&] {
        Run(pDatabase, FormatString("Delete From bbInfo1 Where nNo=%d", nNo));
        Run(pDatabase, FormatString("Insert into bbInfo1(nNo,rectBound,rectStatic,sizePaper,bIsRowFirst,nScrFact,"
                                    "nLpFact) Values(%d,%s,%s,%s,%d,%d,%d)",
                                    nNo, SqlQuote(bound).GetString(), SqlQuote(fixed).GetString(),
                                    SqlQuote(PairText(paper)).GetString(), bIsRowFirst, nScrFact, nLpFact));
    });
}

// The rows of the tables that hold one row per cell, line or break are written
// through one bound insert per table (CDaoBoundWrite: translated once, a report
// of 50,000 cells writes tens of thousands of rows): numbers as %d writes them,
// texts as SqlQuote would write them.

void CQxbbData::WritePageBreaks(int nNo, CDaoDatabase* pDatabase) const {
    // The chained Long and Text calls fill the columns in the order of this insert, Long where it
    // has 0 and Text where it has ''. A column added here needs its call at the same position in
    // each chain.
    CDaoBoundWrite insert(pDatabase, "Insert into bbInfo2(nNo,sFlg,sValue) Values(0,'','')");
    // The flag tells the two lists apart in one table: "0" for column breaks, "1" for row breaks.
    // WriteLineSizes uses the same two digits for widths and heights.
    const CString column = "0", row = "1";
    InTransaction(pDatabase, [&] {
        Run(pDatabase, FormatString("Delete From bbInfo2 Where nNo=%d", nNo));
        for (INT_PTR i = 0; i < arColBreak.GetSize(); ++i)
            insert.Long(nNo).Text(column).Text(NumberText(arColBreak[i])).Run();
        for (INT_PTR i = 0; i < arRowBreak.GetSize(); ++i)
            insert.Long(nNo).Text(row).Text(NumberText(arRowBreak[i])).Run();
    });
}

void CQxbbData::WriteLineSizes(int nNo, CDaoDatabase* pDatabase) const {
    CDaoBoundWrite insert(pDatabase, "Insert into bbInfo3(nNo,sFlg,nxy,nValue) Values(0,'',0,0)");
    const CString row = "1", column = "0";
    InTransaction(pDatabase, [&] {
        Run(pDatabase, FormatString("Delete From bbInfo3 Where nNo=%d", nNo));
        // Lines are numbered from 1 and written whatever their size, 0 included. The arrays' own
        // sizes set the number of rows, not nRowNum and nColNum.
        for (INT_PTR i = 0; i < arRowHeight.GetSize(); ++i)
            insert.Long(nNo).Text(row).Long(static_cast<long long>(i) + 1).Long(arRowHeight[i]).Run();
        for (INT_PTR i = 0; i < arColWidth.GetSize(); ++i)
            insert.Long(nNo).Text(column).Long(static_cast<long long>(i) + 1).Long(arColWidth[i]).Run();
    });
}

void CQxbbData::WriteFormats(int nNo, CDaoDatabase* pDatabase) const {
    CDaoBoundWrite insert(pDatabase, "Insert into bbInfo4(nNo,sFlg,nx,ny,sValue) Values(0,'',0,0,'')");
    // The digits are the table's key to the kind of value: 0 line style, 1 line color, 2 back
    // color, 3 alignment, 4 span start, 5 span end, 6 number format, 7 style text. ReadFormats
    // decodes the same digits, so a new kind needs a new digit in both.
    const CString flags[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
    auto row = [&](int flag, long long x, long long y, const CString& value) {
        insert.Long(nNo).Text(flags[flag]).Long(x).Long(y).Text(value).Run();
    };
    InTransaction(pDatabase, [&] {
        Run(pDatabase, FormatString("Delete From bbInfo4 Where nNo=%d", nNo));
        const long long columns = std::max(nColNum, 0);
        // The loops run over grid points, one more than the cells each way. With 2 rows and 3
        // columns there are 12 points and 6 cells. Point (2, 1) has the index 1 * 4 + 2 = 6, the
        // cell there 1 * 3 + 2 = 5, and both are stored as nx 3, ny 2.
        for (long long r = 0; r <= std::max(nRowNum, 0); ++r) {
            for (long long c = 0; c <= columns; ++c) {
                const long long point = r * (columns + 1) + c;
                const Pair style = At(arLineStyle, point, kStoredLineStyle);
                if (!(style == kStoredLineStyle)) row(0, c + 1, r + 1, PairText(style));
                const Pair color = At(arLineColor, point, kStoredLineColor);
                if (!(color == kStoredLineColor)) row(1, c + 1, r + 1, PairText(color));
                // Points on the right and bottom edges have no cell. Without this skip, c = 3 in
                // row 0 of a grid 3 columns wide would give cell 3, which is the first cell of the
                // next row.
                if (r >= nRowNum || c >= nColNum) continue;
                const long long cell = r * columns + c;
                const int back = At(arBackColor, cell, kStoredBackColor);
                if (back != kStoredBackColor) row(2, c + 1, r + 1, NumberText(back));
                const Pair align = At(arAlign, cell, kStoredPair);
                if (!(align == kStoredPair)) row(3, c + 1, r + 1, PairText(align));
                const Pair start = At(arSpanStart, cell, kStoredPair);
                if (!(start == kStoredPair)) row(4, c + 1, r + 1, PairText(start));
                const Pair end = At(arSpanEnd, cell, kStoredPair);
                if (!(end == kStoredPair)) row(5, c + 1, r + 1, PairText(end));
                const Pair format = At(arNumFormat, cell, kStoredNumFormat);
                if (!(format == kStoredNumFormat)) row(6, c + 1, r + 1, PairText(format));
            }
        }
        // The style text in pieces of 27 bytes, 28 where the 27th starts a
        // double-byte character, each followed by a blank and the mark.
        const char* text = sStyleText.GetString();
        const int length = sStyleText.GetLength();
        // Pieces are numbered from 0 in ny with nx 0, a column number no cell or point uses. The
        // reader's order by nx, ny therefore returns them in sequence. 60 single-byte characters
        // make pieces 0, 1 and 2 of 27, 27 and 6 bytes; an empty text makes none.
        int piece = 0;
        for (int at = 0; at < length; ++piece) {
            int end = at;
            while (end < length && end - at < kStylePiece)
                end += CString::IsLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < length ? 2 : 1;
            // end can pass the 27 bytes by one but not the text's length, since a lead byte
            // standing last is counted as a single byte.
            CString stored = sStyleText.Mid(at, end - at);
            stored += ' ';
            stored += kQuoteMark;
            row(7, 0, piece, stored);
            at = end;
        }
    });
}

void CQxbbData::WriteCellTexts(int nNo, CDaoDatabase* pDatabase) const {
    CDaoBoundWrite insert(pDatabase, "Insert into bbInfo5(nNo,sFlg,nx,ny,sValue) Values(0,'',0,0,'')");
    const CString flags[] = {"0", "1", "2"};
    InTransaction(pDatabase, [&] {
        Run(pDatabase, FormatString("Delete From bbInfo5 Where nNo=%d", nNo));
        for (long long r = 0; r < nRowNum; ++r) {
            for (long long c = 0; c < nColNum; ++c) {
                const long long cell = r * nColNum + c;
                // A string array shorter than the grid leaves the remaining cells without rows,
                // which read back as empty layers.
                if (cell >= arCellText.GetSize()) continue;
                CString layers[3];
                SplitLayers(arCellText[static_cast<INT_PTR>(cell)], layers);
                for (int k = 0; k < 3; ++k) {
                    // An empty layer needs no row, because ReadCellTexts adds the separators
                    // whether or not it finds one.
                    if (layers[k].IsEmpty()) continue;
                    // One byte replaces one byte, so the width checked by FindUnstorableText still
                    // holds for the stored form. ReadCellTexts turns the mark back into a quote.
                    layers[k].Replace('\'', kQuoteMark);
                    insert.Long(nNo).Text(flags[k]).Long(c + 1).Long(r + 1).Text(layers[k]).Run();
                }
            }
        }
    });
}

void CQxbbData::WriteChildValues(int nNo, const CString& childNo, BOOL whole, CDaoDatabase* pDatabase) const {
    const CString childKey = StoredChildNo(childNo);
    const CString stored = SqlQuote(childKey);
    CDaoBoundWrite insert(pDatabase, "Insert into bbInfo6(nNo,sSubNo,nx,ny,sValue) Values(0,'',0,0,'')");
    InTransaction(pDatabase, [&] {
        // Only the rows of this child number are removed; the report's other children keep theirs.
        Run(pDatabase, FormatString("Delete From bbInfo6 Where nNo=%d And sSubNo=%s", nNo, stored.GetString()));
        for (long long r = 0; r < nRowNum; ++r) {
            for (long long c = 0; c < nColNum; ++c) {
                const long long cell = r * nColNum + c;
                if (cell >= arCellText.GetSize()) continue;
                const CString& text = arCellText[static_cast<INT_PTR>(cell)];
                // With whole the complete cell string is stored, separators included, otherwise
                // just the part after the third 0x01. The rows do not record which form was used,
                // so ReadChildValues must be called with the same choice. Quotes are not exchanged
                // for the mark in this table.
                const CString value = whole ? text : ChildValueOf(text);
                if (value.IsEmpty()) continue;
                insert.Long(nNo).Text(childKey).Long(c + 1).Long(r + 1).Text(value).Run();
            }
        }
        // Inside the same transaction, so that the values and the catalogue row naming them cannot
        // get out of step.
        WriteChildEntry(nNo, childNo, pDatabase);
    });
}

void CQxbbData::WriteChildEntry(int nNo, const CString& childNo, CDaoDatabase* pDatabase) const {
    // The empty child number is the key of the report's own row, which carries sNa; a child's row
    // carries sTitle. Both take srptNo from the grid.
    const CString stored = SqlQuote(StoredChildNo(childNo));
    InTransaction(pDatabase, [&] {
        Run(pDatabase, FormatString("Delete From bbInfo7 Where nNo=%d And sSubNo=%s", nNo, stored.GetString()));
        Run(pDatabase, FormatString("Insert into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(%d,%s,%s,%s)", nNo,
                                    stored.GetString(), SqlQuote(childNo.IsEmpty() ? sNa : sTitle).GetString(),
                                    SqlQuote(srptNo).GetString()));
    });
}

// ---- readers ----

BOOL CQxbbData::ReadPageLayout(int nNo, CDaoDatabase* pDatabase) {
    QX_Dbset rs(3, 0, 3, pDatabase);
    rs.m_LongName[0] = "bIsRowFirst";
    rs.m_LongName[1] = "nScrFact";
    rs.m_LongName[2] = "nLpFact";
    // Jet names the computed columns of a select Expr1000, Expr1001 and so on. The rtrim columns
    // are bound by those names, so their order in the select decides which text slot each one
    // fills.
    for (int i = 0; i < 3; ++i) rs.m_TextName[i].Format("Expr%d", 1000 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select rtrim(rectBound),rtrim(rectStatic),rtrim(sizePaper),bIsRowFirst,nScrFact,nLpFact "
                         "From bbInfo1 Where nNo=%d",
                         nNo));
    // Without a row the method leaves before touching a field, so layout and editor state keep
    // their former values.
    if (rs.IsEOF()) return FALSE;
    bIsRowFirst = static_cast<int>(rs.m_Long[0]);
    nScrFact = static_cast<int>(rs.m_Long[1]);
    nLpFact = static_cast<int>(rs.m_Long[2]);
    rectBound = ParseArea(rs.m_Text[0]);
    rectStatic = ParseArea(rs.m_Text[1]);
    sizePaper = ParsePair(rs.m_Text[2]);
    // The cursor, caret and selection belong to the report shown before and could point outside
    // the new grid, so they start again at 0. The list of selected areas is emptied in
    // ReadPageBreaks.
    nCurCol = nCurRow = 0;
    nEditFirst = nCaretPos = nSelMode = 0;
    rcSel = Area{};
    nTextSelAnchor = nTextSelEnd = 0;
    // Must come after both bIsRowFirst and sizePaper are read: it undoes the exchange made by
    // WritePageLayout.
    if (bIsRowFirst / 2 != 0) std::swap(sizePaper.first, sizePaper.second);
    return TRUE;
}

int CQxbbData::ReadPageBreaks(int nNo, CDaoDatabase* pDatabase) {
    arColBreak.RemoveAll();
    arRowBreak.RemoveAll();
    arSelAreas.RemoveAll();
    QX_Dbset rs(0, 0, 2, pDatabase);
    rs.m_TextName[0] = "Expr1000";
    rs.m_TextName[1] = "Expr1001";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select rtrim(sFlg),rtrim(sValue) From bbInfo2 Where nNo=%d", nNo));
    int count = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++count) {
        int value = 0;
        ParseInts(rs.m_Text[1], &value, 1);
        // Any flag other than "0" counts as a row break, and a value that is not a number is added
        // as 0.
        if (rs.m_Text[0] == "0") arColBreak.Add(value);
        else arRowBreak.Add(value);
    }
    return count;
}

int CQxbbData::ReadLineSizes(int nNo, CDaoDatabase* pDatabase) {
    // The counts must already be those of this report, which is why ReadHeader runs first in a
    // load. Rows for lines beyond them are passed over but still included in the returned count.
    const int rows = std::max(nRowNum, 0), columns = std::max(nColNum, 0);
    arRowHeight.SetSize(rows);
    arColWidth.SetSize(columns);
    QX_Dbset rs(2, 0, 1, pDatabase);
    rs.m_LongName[0] = "nxy";
    rs.m_LongName[1] = "nValue";
    rs.m_TextName[0] = "Expr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, FormatString("Select rtrim(sFlg),nxy,nValue From bbInfo3 Where nNo=%d", nNo));
    int count = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++count) {
        const long long n = rs.m_Long[0];
        const int value = static_cast<int>(rs.m_Long[1]);
        if (n <= 0) continue;
        if (rs.m_Text[0] == "1") {
            if (n <= rows) arRowHeight[static_cast<INT_PTR>(n - 1)] = value;
        } else if (n <= columns) {
            arColWidth[static_cast<INT_PTR>(n - 1)] = value;
        }
    }
    return count;
}

int CQxbbData::ReadFormats(int nNo, CDaoDatabase* pDatabase) {
    QX_Dbset rs(2, 0, 2, pDatabase);
    rs.m_LongName[0] = "nx";
    rs.m_LongName[1] = "ny";
    rs.m_TextName[0] = "Expr1000";
    rs.m_TextName[1] = "Expr1001";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select rtrim(sFlg),rtrim(sValue),nx,ny From bbInfo4 Where nNo=%d Order By nx,ny", nNo));

    // The products are formed in long long. At the limits ReadHeader enforces, 900 rows and 60
    // columns give 54,000 cells and 901 * 61 = 54,961 points.
    const long long rows = std::max(nRowNum, 0), columns = std::max(nColNum, 0);
    const long long cells = rows * columns, points = (rows + 1) * (columns + 1);
    arLineStyle.SetSize(static_cast<INT_PTR>(points));
    arLineColor.SetSize(static_cast<INT_PTR>(points));
    // The table holds only what differs from the defaults, so the arrays are filled with them
    // before any row is read. Otherwise a grid used before would show formats of its former
    // report.
    for (INT_PTR i = 0; i < points; ++i) {
        arLineStyle[i] = kStoredLineStyle;
        arLineColor[i] = kStoredLineColor;
    }
    arBackColor.SetSize(static_cast<INT_PTR>(cells));
    arAlign.SetSize(static_cast<INT_PTR>(cells));
    arSpanStart.SetSize(static_cast<INT_PTR>(cells));
    arSpanEnd.SetSize(static_cast<INT_PTR>(cells));
    arNumFormat.SetSize(static_cast<INT_PTR>(cells));
    for (INT_PTR i = 0; i < cells; ++i) {
        arBackColor[i] = kStoredBackColor;
        arAlign[i] = arSpanStart[i] = arSpanEnd[i] = kStoredPair;
        arNumFormat[i] = kStoredNumFormat;
    }
    sStyleText.Empty();

    int count = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++count) {
        const CString& flag = rs.m_Text[0];
        CString value = rs.m_Text[1];
        // Style pieces have nx 0, for which IndexOf gives -1, so they must be taken out before the
        // coordinates are checked. They are joined as they come, which relies on the query's
        // order.
        if (flag == "7") {
            const CString mark = CString(" ") + kQuoteMark;
            // Removing the blank together with the mark restores the piece exactly: the mark kept
            // rtrim from cutting blanks at the piece's own end.
            value.Replace(mark.GetString(), "");
            sStyleText += value;
            continue;
        }
        if (flag.GetLength() != 1 || flag[0] < '0' || flag[0] > '6') continue;
        // The same coordinates give two indexes, since point rows are one longer than cell rows.
        // In a grid 3 columns wide (3, 2) is cell 5 but point 6, and the flag decides which one is
        // used.
        const long long cell = IndexOf(rs.m_Long[0], rs.m_Long[1], columns);
        const long long point = IndexOf(rs.m_Long[0], rs.m_Long[1], columns + 1);
        if (cell < 0 || point < 0) continue;
        const int kind = flag[0] - '0';
        if (kind <= 1) {
            if (point >= points) continue;
            (kind == 0 ? arLineStyle : arLineColor)[static_cast<INT_PTR>(point)] = ParsePair(value);
            continue;
        }
        if (cell >= cells) continue;
        const INT_PTR i = static_cast<INT_PTR>(cell);
        switch (kind) {
        case 2: ParseInts(value, &arBackColor[i], 1); break;
        case 3: arAlign[i] = ParsePair(value); break;
        case 4: arSpanStart[i] = ParsePair(value); break;
        case 5: arSpanEnd[i] = ParsePair(value); break;
        default: arNumFormat[i] = ParsePair(value); break;
        }
    }
    // Alignment, span start and span end of a cell arrive in separate rows, so the spans can be
    // checked only when all of them have been read.
    ClampSpans();
    return count;
}

void CQxbbData::ReadCellTexts(int nNo, CDaoDatabase* pDatabase) {
    // Widening before the multiplication keeps the product from overflowing an int.
    const long long cells = static_cast<long long>(std::max(nRowNum, 0)) * std::max(nColNum, 0);
    arCellText.SetSize(static_cast<INT_PTR>(cells));
    // One pass per layer, each appending at the end of the strings. A cell with mother text "A"
    // and audit formula "B" grows from "A" to "A", 0x01 and then to "A", 0x01, 0x01, "B". Every
    // cell ends with exactly two separators, which ReadChildValues relies on.
    for (int k = 0; k < 3; ++k) {
        for (INT_PTR i = 0; i < cells; ++i) {
            if (k == 0) arCellText[i].Empty();
            else arCellText[i] += kLayerSeparator;
        }
        QX_Dbset rs(2, 0, 1, pDatabase);
        rs.m_LongName[0] = "nx";
        rs.m_LongName[1] = "ny";
        rs.m_TextName[0] = "Expr1000";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                FormatString("Select rtrim(sValue),nx,ny From bbInfo5 Where nNo=%d And sFlg='%d'", nNo, k));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const long long cell = IndexOf(rs.m_Long[0], rs.m_Long[1], std::max(nColNum, 0));
            if (cell < 0 || cell >= cells) continue;
            CString value = rs.m_Text[0];
            // Undoes the exchange made by WriteCellTexts.
            value.Replace(kQuoteMark, '\'');
            arCellText[static_cast<INT_PTR>(cell)] += value;
        }
    }
}

// ---- whole reports ----

BOOL CQxbbData::LoadFromDatabase(int nNo, const CString& childNo, BOOL textsOnly, CDaoDatabase* pDatabase,
                                 CString* refusal, CString* problem) {
    // Has to come first: the readers below size their arrays and compute their indexes from the
    // counts it sets. When it fails the grid's fields are still as they were.
    if (!ReadHeader(nNo, pDatabase, refusal, problem)) return FALSE;
    if (!textsOnly) {
        ReadPageLayout(nNo, pDatabase);
        ReadPageBreaks(nNo, pDatabase);
        ReadLineSizes(nNo, pDatabase);
        ReadFormats(nNo, pDatabase);
        ReadCellTexts(nNo, pDatabase);
    }
    // The report's own catalogue row gives its upload number, which a later
    // save of the header writes back.
    if (childNo.IsEmpty()) ReadChildEntry(nNo, childNo, pDatabase);
    else ReadChildValues(nNo, childNo, textsOnly, pDatabase);
    // These fields are set before Load, and likewise before each Save, so the variable table works
    // on this report's number. With textsOnly they are set too, but the variables themselves are
    // left alone.
    varTable.nSoft = 3;
    varTable.nNo = nNo;
    varTable.nParam = 0;
    if (!textsOnly) {
        varTable.RemoveVariables();
        varTable.Load(pDatabase);
        // A report with no stored variables gets the defaults in memory; nothing is written to the
        // tables here.
        if (varTable.GetSize() == 0) varTable.LoadDefaults();
    }
    return TRUE;
}

CString CQxbbData::FindUnstorableText(const CString& childNo, BOOL whole) const {
    auto refusal = [](const CString& where, const CString& problem) {
        return where + "的文字" + problem + "，不能存盘！";
    };
    // The widths are those of the columns in kTables. The entries refer to the grid's own strings,
    // and the fourth follows the choice WriteChildEntry makes between sNa and sTitle.
    const struct {
        const CString& text;
        const char* caption;
        int width;
    } fields[] = {{sNa, "报表名称", 60}, {sWritePsd, "修改密码", 20}, {sReadPsd, "查看密码", 20},
                  {childNo.IsEmpty() ? sNa : sTitle, "子表名称", 60}, {srptNo, "子表编号", 20}};
    for (const auto& f : fields) {
        const CString problem = TextStoreProblem(f.text, f.width);
        if (!problem.IsEmpty()) return refusal(CString("“") + f.caption + "”", problem);
    }
    for (int i = 0; i < varTable.GetSize(); ++i) {
        // Held in a local because the entries of parts refer to its strings and need them for the
        // whole check.
        const CFormulaVar var = varTable.GetAt(i);
        const struct {
            const CString& text;
            const char* caption;
            int width;
        } parts[] = {{var.m_strName, "变量名", 10}, {var.m_strExpression, "表达式", 200}, {var.m_strNote, "说明", 60}};
        for (const auto& p : parts) {
            const CString problem = TextStoreProblem(p.text, p.width);
            if (problem.IsEmpty()) continue;
            CString where;
            where.Format("第%d个变量的“%s”", i + 1, p.caption);
            return refusal(where, problem);
        }
    }
    static const char* const kLayers[] = {"内容", "取数公式", "审核公式"};
    for (long long r = 0; r < nRowNum; ++r) {
        for (long long c = 0; c < nColNum; ++c) {
            const long long cell = r * nColNum + c;
            if (cell >= arCellText.GetSize()) continue;
            const CString& text = arCellText[static_cast<INT_PTR>(cell)];
            CString layers[3];
            // Checked layer by layer, as WriteCellTexts stores them: three layers of 200 bytes
            // fit, since each has a row of its own.
            SplitLayers(text, layers);
            CString name;
            name.Format("单元格%s%lld", ColumnIndexToLetters(static_cast<int>(c)).GetString(), r + 1);
            for (int k = 0; k < 3; ++k) {
                const CString problem = TextStoreProblem(layers[k], 250);
                if (!problem.IsEmpty()) return refusal(name + "的" + kLayers[k], problem);
            }
            // Without a child number no child values are stored, so their length does not matter.
            if (childNo.IsEmpty()) continue;
            // Checks the form WriteChildValues will write. With whole, three layers of 100 bytes
            // pass one by one above, but joined with two separators they make 302 bytes and are
            // refused.
            const CString problem = TextStoreProblem(whole ? text : ChildValueOf(text), 250);
            if (!problem.IsEmpty()) return refusal(name + "的子表数值", problem);
        }
    }
    return CString();
}

namespace {

// A report the tables cannot hold is refused before anything is written,
// naming what does not fit; the callers show the error's text.
void RefuseUnstorable(const CString& refusal) {
    // An empty sentence means that every text fits, so the result of FindUnstorableText can be
    // passed straight in.
    if (refusal.IsEmpty()) return;
    // The error code is chosen by looking for the words for "bytes" in the sentence, so it depends
    // on the wording of TextStoreProblem. Rewording that message would turn a too-long text into
    // the invalid-text error.
    throw CDaoException(refusal.Find("个字节") >= 0 ? kJetFieldTooSmall : kJetInvalidText, refusal);
}

// A report of more rows or columns than a grid holds would be refused by
// every reader: it is not stored.
void RefuseOversize(int nNo, const CQxbbData& grid) {
    const CString problem = CQxbbData::SizeProblem(grid.nRowNum, grid.nColNum);
    if (problem.IsEmpty()) return;
    throw CDaoException(kJetInvalidArgument,
                        FormatString("报表“(%d)%s”", nNo, grid.sNa.GetString()) + problem + "，不能存盘！");
}

}  // namespace

void CQxbbData::SaveToDatabase(int nNo, const CString& childNo, BOOL whole, CDaoDatabase* pDatabase) {
    // Both refusals come before the transaction opens, and the size is checked first, so an
    // oversized grid is turned down without walking through its cells.
    RefuseOversize(nNo, *this);
    RefuseUnstorable(FindUnstorableText(childNo, whole));
    // The writers' own transactions become savepoints within this one. An exception from any of
    // them, or from saving the variables, skips the Commit below and none of the parts is kept.
    CDaoTransaction transaction(pDatabase);
    WriteHeader(nNo, pDatabase);
    WritePageLayout(nNo, pDatabase);
    WritePageBreaks(nNo, pDatabase);
    WriteLineSizes(nNo, pDatabase);
    WriteFormats(nNo, pDatabase);
    WriteCellTexts(nNo, pDatabase);
    if (!childNo.IsEmpty()) WriteChildValues(nNo, childNo, whole, pDatabase);
    // Saving ties the variable table to this report number, which changes the grid itself; that is
    // why the saves are not const while the writers are.
    varTable.nSoft = 3;
    varTable.nNo = nNo;
    varTable.nParam = 0;
    varTable.Save(pDatabase);
    transaction.Commit();
}

void CQxbbData::SaveChangesToDatabase(const CQxbbData& saved, BOOL compare, int nNo, const CString& childNo,
                                      CDaoDatabase* pDatabase) {
    RefuseOversize(nNo, *this);
    RefuseUnstorable(FindUnstorableText(childNo, FALSE));
    CDaoTransaction transaction(pDatabase);
    // Each part is tested separately, so one changed cell rewrites the texts but leaves formats
    // and sizes alone. With compare FALSE the test is skipped and all parts are written, whatever
    // saved holds.
    if (!compare || !IsHeaderEqual(saved)) WriteHeader(nNo, pDatabase);
    if (!compare || !IsPageLayoutEqual(saved)) WritePageLayout(nNo, pDatabase);
    if (!compare || !IsPageBreaksEqual(saved)) WritePageBreaks(nNo, pDatabase);
    if (!compare || !IsLineSizesEqual(saved)) WriteLineSizes(nNo, pDatabase);
    if (!compare || !IsFormatsEqual(saved)) WriteFormats(nNo, pDatabase);
    if (!compare || !IsCellTextsEqual(saved)) WriteCellTexts(nNo, pDatabase);
    // Child values are not compared: with a child number they are rewritten on each save, which
    // also stores the current sTitle in the catalogue.
    if (!childNo.IsEmpty()) WriteChildValues(nNo, childNo, FALSE, pDatabase);
    varTable.nSoft = 3;
    varTable.nNo = nNo;
    varTable.nParam = 0;
    if (!compare || !IsVariablesEqual(saved)) varTable.Save(pDatabase);
    transaction.Commit();
}

// ---- comparisons ----

BOOL CQxbbData::IsHeaderEqual(const CQxbbData& o) const {
    // srptNo counts as part of the header because WriteHeader stores it through the catalogue row.
    // sTitle is left out, as it goes to the tables only with a child's values.
    return sNa == o.sNa && srptNo == o.srptNo && sFormatMark == o.sFormatMark && sWritePsd == o.sWritePsd &&
           sReadPsd == o.sReadPsd && nRowNum == o.nRowNum && nColNum == o.nColNum;
}

BOOL CQxbbData::IsPageLayoutEqual(const CQxbbData& o) const {
    // Covers the six values bbInfo1 stores. Cursor and selection are not stored, so moving them
    // does not cause a write.
    return bIsRowFirst == o.bIsRowFirst && nScrFact == o.nScrFact && nLpFact == o.nLpFact &&
           rectBound == o.rectBound && rectStatic == o.rectStatic && sizePaper == o.sizePaper;
}

BOOL CQxbbData::IsPageBreaksEqual(const CQxbbData& o) const {
    return SameItems(arColBreak, o.arColBreak) && SameItems(arRowBreak, o.arRowBreak);
}

BOOL CQxbbData::IsLineSizesEqual(const CQxbbData& o) const {
    // Adding or removing a line changes the array sizes and so counts as a difference without the
    // counts being compared.
    return SameItems(arRowHeight, o.arRowHeight) && SameItems(arColWidth, o.arColWidth);
}

BOOL CQxbbData::IsFormatsEqual(const CQxbbData& o) const {
    // The counts matter even when the arrays match, because stored coordinates are derived from
    // them. Index 4 is column 5 of row 1 in a grid 6 columns wide, but column 1 of row 2 in one 4
    // wide.
    return nRowNum == o.nRowNum && nColNum == o.nColNum && SameItems(arLineStyle, o.arLineStyle) &&
           SameItems(arLineColor, o.arLineColor) && SameItems(arBackColor, o.arBackColor) &&
           SameItems(arAlign, o.arAlign) && SameItems(arSpanStart, o.arSpanStart) &&
           SameItems(arSpanEnd, o.arSpanEnd) && SameItems(arNumFormat, o.arNumFormat) && sStyleText == o.sStyleText;
}

BOOL CQxbbData::IsCellTextsEqual(const CQxbbData& o) const {
    // Whole strings are compared, so a change in the child value alone also rewrites the three
    // layers.
    return nRowNum == o.nRowNum && nColNum == o.nColNum && SameItems(arCellText, o.arCellText);
}

BOOL CQxbbData::IsVariablesEqual(const CQxbbData& o) const { return varTable == o.varTable; }

BOOL CQxbbData::ReadHeader(int nNo, CDaoDatabase* pDatabase, CString* refusal, CString* problem) {
    // Emptied at once, so after a failure an empty *problem means a missing row and a filled one
    // means bad counts.
    if (problem) problem->Empty();
    QX_Dbset rs(2, 0, 4, pDatabase);
    rs.m_LongName[0] = "nRowNum";
    rs.m_LongName[1] = "nColNum";
    for (int i = 0; i < 4; ++i) rs.m_TextName[i].Format("Expr%d", 1000 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select rtrim(sNa),rtrim(sCopyRight),rtrim(sWritePsd),rtrim(sReadPsd),nRowNum,nColNum "
                         "From bbInfo Where nNo=%d",
                         nNo));
    if (rs.IsEOF()) {
        if (refusal) *refusal = FormatString("报表（编号%d）已不存在，不能打开！", nNo);
        return FALSE;
    }
    // Counts are stored negated; any sign reads as the absolute value.
    const long long rows = std::llabs(static_cast<long long>(rs.m_Long[0]));
    // The counts stay in long long until SizeProblem has passed them; only then is the narrowing
    // to int below certain to keep their value.
    const long long columns = std::llabs(static_cast<long long>(rs.m_Long[1]));
    const CString oversize = SizeProblem(rows, columns);
    if (!oversize.IsEmpty()) {
        if (refusal) *refusal = FormatString("报表“(%d)%s”", nNo, rs.m_Text[0].GetString()) + oversize + "，不能打开！";
        if (problem) *problem = oversize;
        return FALSE;
    }
    // Fields are assigned only after all checks, so a refused header leaves the grid unchanged.
    sNa = rs.m_Text[0];
    sFormatMark = rs.m_Text[1];
    sWritePsd = rs.m_Text[2];
    sReadPsd = rs.m_Text[3];
    nRowNum = static_cast<int>(rows);
    nColNum = static_cast<int>(columns);
    // The title starts as the report's name. ReadChildEntry replaces it when a child number with a
    // catalogue row is loaded.
    sTitle = sNa;
    return TRUE;
}

void CQxbbData::ReadChildValues(int nNo, const CString& childNo, BOOL whole, CDaoDatabase* pDatabase) {
    const INT_PTR count = static_cast<INT_PTR>(nRowNum) * nColNum;
    arCellText.SetSize(count);
    // Without whole the strings must come fresh from ReadCellTexts with two separators, and the
    // one added here is the third, which opens the child value. A second call on the same strings
    // would add another and shift the value. With whole the stored text brings its own separators,
    // so the strings start empty.
    for (INT_PTR i = 0; i < count; ++i) {
        if (whole) arCellText[i].Empty();
        else arCellText[i] += kLayerSeparator;
    }
    QX_Dbset rs(2, 0, 1, pDatabase);
    rs.m_LongName[0] = "nx";
    rs.m_LongName[1] = "ny";
    rs.m_TextName[0] = "Expr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select rtrim(sValue),nx,ny From bbInfo6 Where nNo=%d And sSubNo=%s", nNo,
                         SqlQuote(StoredChildNo(childNo)).GetString()));
    while (!rs.IsEOF()) {
        // nx and ny count from 1: with 5 columns, nx 3 and ny 2 give (2 - 1) * 5 + 3 - 1 = 7. The
        // cast keeps a large stored ny from overflowing.
        const long long index = (static_cast<long long>(rs.m_Long[1]) - 1) * nColNum + rs.m_Long[0] - 1;
        if (index >= 0 && index < count) arCellText[static_cast<INT_PTR>(index)] += rs.m_Text[0];
        rs.MoveNext();
    }
    ReadChildEntry(nNo, childNo, pDatabase);
}

void CQxbbData::ReadChildEntry(int nNo, const CString& childNo, CDaoDatabase* pDatabase) {
    QX_Dbset rs(0, 0, 2, pDatabase);
    rs.m_TextName[0] = "Expr1000";
    rs.m_TextName[1] = "Expr1001";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("Select rtrim(sNa),rtrim(srptNo) From bbInfo7 Where nNo=%d And sSubNo=%s", nNo,
                         SqlQuote(StoredChildNo(childNo)).GetString()));
    // With no catalogue row, title and upload number keep what they held; after ReadHeader the
    // title is then the report's name.
    if (rs.IsEOF()) return;
    // For the report itself the name from the header row wins over the catalogue's copy, so
    // ReadHeader must have run before this.
    sTitle = childNo.IsEmpty() ? sNa : rs.m_Text[0];
    srptNo = rs.m_Text[1];
}

BOOL CQxbbData::LoadByReference(const CString& reference, CDaoDatabase* pDatabase) {
    CString file, childNo;
    int nNo = 0;
    if (ParseReportPath(reference, file, nNo, childNo) != 1) return FALSE;
    // Declared at this level because db may point to it until the last read is done.
    CDaoDatabase own;
    CDaoDatabase* db = pDatabase;
    // A file named in the reference takes precedence over the database passed in, which is then
    // not used and may be null.
    if (!file.IsEmpty()) {
        if (!OpenDatabase(&own, file)) return FALSE;
        db = &own;
    } else if (!db || !db->IsOpen()) {
        return FALSE;
    }
    ReadHeader(nNo, db);
    // Reads with whole TRUE, so each cell string is the stored child text alone. Layers, formats
    // and line sizes of the report are not loaded, which is enough for a caller that needs only
    // the values.
    ReadChildValues(nNo, childNo, TRUE, db);
    return TRUE;
}
