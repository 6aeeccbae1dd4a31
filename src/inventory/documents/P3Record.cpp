/*
 * Carries document lines between the P3 table and CP3Record. Array reads end in ReadP3Rows, which
 * draws rows from a forward-only CP3Reader that fetches columns by position, so the column lists
 * and the place constants must change together. Writing goes through one bound insert that rounds
 * the numbers and can hand back the lines in the form a later read would give. Comparison and
 * digest work on the line's values and leave out the columns repeated from the document, except
 * FNO.
 */
#include "inventory/documents/P3Record.h"

#include <cmath>

#include "core/db/QxDbset.h"
#include "platform/base/DecimalRounding.h"
#include "platform/dao/DaoBoundWrite.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/SqlText.h"

namespace vx::inventory {

// Sixteen numeric columns, then nineteen texts. InsertP3Rows binds its values in exactly this
// order, so a column added or moved here has to be added or moved there, along with its
// placeholder.
const char kP3Columns[] =
    "RN,F,Nu,My,Mym,MyPercent,Mys,Tax,Dj,Djm,Djs,mv0,mv1,mv2,mv3,mv4,"
    "CNo,KNo,MRY,FNO,YW,GNO,PTT,PT,TT,T,CER,OP0,OP1,OP2,mc0,mc1,mc2,mc3,mc4";

}  // namespace vx::inventory

namespace {

// The columns of a line without the document's own (but its number), and their places; a
// read that gives the document's columns too appends them.
const char kLineColumns[] =
    "F,Nu,My,Mym,MyPercent,Mys,Tax,Dj,Djm,Djs,mv0,mv1,mv2,mv3,mv4,CNo,KNo,MRY,FNO,mc0,mc1,mc2,mc3,mc4,GNO";
// Appended last so that the places of the other columns stay the same whether or not these are
// read.
const char kDocumentColumns[] = ",YW,PTT,PT,TT,T,CER,OP0,OP1,OP2";
// F is at 0, the fourteen numbers at 1 to 14, four texts from 15, the five mc texts from 19, GNO
// at 24 and the document's columns from 25.
constexpr int kColF = 0, kColNumbers = 1, kColTexts = 15, kColExtraTexts = 19, kColNumber = 24, kColDocument = 25;

// A text as a read gives it back: without the white space that ends it (blank, tab, line ends).
void TrimAsRead(CString& text) {
    // Only the end is cut: "A01 " becomes "A01", leading blanks stay, and a text of nothing but
    // white space becomes empty.
    std::string& s = text.str();
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || (s[n - 1] >= '\t' && s[n - 1] <= '\r'))) --n;
    s.resize(n);
}

// A number as the insert writes it and a read gives it back.
double Stored(double value, int decimals) { return vx::RoundedValue(value, decimals); }

// Takes up binary rounding, so 0.1 + 0.2 is near 0.3. Nearness does not carry over from one pair
// to the next, so it cannot serve for sorting or grouping.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

CString KindText(int kind) {
    CString text;
    text.Format("%d", kind);
    return text;
}

}  // namespace

bool CP3Record::operator==(const CP3Record& other) const {
    for (int i = 0; i < 5; ++i)
        if (mc[i] != other.mc[i] || std::fabs(mv[i] - other.mv[i]) > 1e-6) return false;
    // Texts and F must match exactly; a trailing blank is enough to make two lines differ.
    return CNO == other.CNO && KNO == other.KNO && MRY == other.MRY && FNO == other.FNO && F == other.F &&
           Near(NU, other.NU) && Near(MY, other.MY) && Near(MYM, other.MYM) && Near(MYPERCENT, other.MYPERCENT) &&
           Near(MYS, other.MYS) && Near(TAX, other.TAX) && Near(DJ, other.DJ) && Near(DJM, other.DJM) &&
           Near(DJS, other.DJS);
}

// The order of the fields is part of the result. It need not follow the table, but digests that
// are to be compared must all be built through this method.
void CP3Digest::Add(const CP3Record& line) {
    for (const CString* text : {&line.CNO, &line.KNO, &line.FNO, &line.MRY, &line.mc[0], &line.mc[1], &line.mc[2],
                                &line.mc[3], &line.mc[4]})
        m_digest.Text(*text);
    m_digest.Long(line.F);
    for (double v : {line.NU, line.MY, line.MYM, line.MYPERCENT, line.MYS, line.TAX, line.DJM, line.DJS, line.DJ,
                     line.mv[0], line.mv[1], line.mv[2], line.mv[3], line.mv[4]})
        m_digest.Number(v);
    m_digest.EndLine();
}

std::uint64_t CP3Digest::Of(const CP3Array& lines) {
    CP3Digest digest;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) digest.Add(lines[i]);
    return digest.Value();
}

// Digests each line as it is read, without collecting an array here. It can match Of only when
// that array holds the same lines in the same order.
std::uint64_t CP3Digest::OfDocument(int kind, const CString& number, CDaoDatabase* pDatabase) {
    CP3Digest digest;
    CP3Record::ForEachDocumentLine(kind, number, pDatabase, [&](const CP3Record& line) {
        digest.Add(line);
        return true;
    });
    return digest.Value();
}

struct CP3Reader::Impl {
    explicit Impl(CDaoDatabase* pDatabase) : rs(pDatabase) {}
    CDaoRecordset rs;
    CString number;
};

// The condition and order are full clauses with their "Where" and "Order By". RowHeader needs
// documentColumns to be true, because otherwise the places it reads are not in the statement.
CP3Reader::CP3Reader(const CString& condition, const CString& order, CDaoDatabase* pDatabase, bool documentColumns)
    : m_impl(std::make_unique<Impl>(pDatabase)) {
    // Columns are read by position from each row as it lies (no bound fields).
    m_impl->rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                    CString("Select ") + kLineColumns + (documentColumns ? kDocumentColumns : "") + " From P3 " +
                        condition + " " + order,
                    dbForwardOnly);
}

CP3Reader::~CP3Reader() {
    if (m_impl && m_impl->rs.IsOpen()) m_impl->rs.Close();
}

bool CP3Reader::Next() {
    CDaoRecordset& rs = m_impl->rs;
    // The opened set already stands on its first row, so the first call does not move. The end is
    // tested before moving because DAO raises an error on a move past it; further calls go on
    // answering false.
    if (m_started && !rs.IsEOF()) rs.MoveNext();
    m_started = true;
    if (rs.IsEOF()) return false;
    // The same line object is filled again for each row, so a caller copies what it wants to keep.
    CP3Record& line = m_line;
    line.F = rs.ReadLong(kColF);
    // In the order of the select list: the pointer at index 0 takes column 1, the one at 13 takes
    // column 14.
    double* numbers[] = {&line.NU, &line.MY, &line.MYM, &line.MYPERCENT, &line.MYS, &line.TAX, &line.DJ,
                         &line.DJM, &line.DJS, &line.mv[0], &line.mv[1], &line.mv[2], &line.mv[3], &line.mv[4]};
    for (int i = 0; i < 14; ++i) *numbers[i] = rs.ReadDouble(kColNumbers + i);
    CString* texts[] = {&line.CNO, &line.KNO, &line.MRY, &line.FNO};
    for (int i = 0; i < 4; ++i) rs.ReadText(kColTexts + i, *texts[i]);
    for (int i = 0; i < 5; ++i) rs.ReadText(kColExtraTexts + i, line.mc[i]);
    rs.ReadText(kColNumber, m_impl->number);
    return true;
}

const CString& CP3Reader::Number() const { return m_impl->number; }

void CP3Reader::RowHeader(CGdDirRecord& header) const {
    // What the row does not supply stays empty: STT, ST, SCER and the extra items, and also FNO,
    // which is read into the line instead.
    header.Clear();
    header.GNO = m_impl->number;
    CString* fields[] = {&header.YW, &header.PTT, &header.PT, &header.TT, &header.T,
                         &header.CER, &header.OP0, &header.OP1, &header.OP2};
    for (int i = 0; i < 9; ++i) m_impl->rs.ReadText(kColDocument + i, *fields[i]);
}

int CP3Record::ReadDocumentLines(int kind, const CString& number, CP3Array& lines, CDaoDatabase* pDatabase) {
    return vx::inventory::ReadP3RowsOf("Where Yw=" + SqlQuote(KindText(kind)) + " And GNo=" + SqlQuote(number),
                                       "Order By RN", lines, pDatabase);
}

namespace vx::inventory {

int ReadP3Rows(const CString& condition, const CString& order, CGdDirArray* headers, CP3Array& lines,
               CDaoDatabase* pDatabase) {
    // Asking for headers is what brings the document's columns into the statement.
    CP3Reader reader(condition, order, pDatabase, headers != nullptr);
    while (reader.Next()) {
        lines.Add(reader.Line());
        if (headers) {
            CGdDirRecord header;
            reader.RowHeader(header);
            // One header is added for each line, not for each document, so headers[i] belongs to
            // lines[i] when both arrays started at the same size.
            headers->Add(header);
        }
    }
    return static_cast<int>(lines.GetSize());
}

int ReadP3RowsOf(const CString& condition, const CString& order, CP3Array& lines, CDaoDatabase* pDatabase) {
    return ReadP3Rows(condition, order, nullptr, lines, pDatabase);
}

int ReadLinesInRange(int kind, const CString& firstMonth, const CString& lastMonth, const CString& warehouse,
                     const CString& goods, const CString& counterparty, CGdDirArray& headers, CP3Array& lines,
                     CDaoDatabase* pDatabase) {
    // Months are compared as texts and need two digits: "9" would sort after "10".
    CString condition = "Where Yw=" + SqlQuote(KindText(kind)) + " And GNO<>'' And PTT>=" + SqlQuote(firstMonth) +
                        " And PTT<=" + SqlQuote(lastMonth);
    if (!warehouse.IsEmpty()) condition += " And CNO=" + SqlQuote(warehouse);
    // Goods "01" takes in "01" and "01-02" but not "011", because the hyphen is part of the
    // pattern. The code goes through SqlLikeLiteral so that only the added star acts as a
    // wildcard.
    if (!goods.IsEmpty())
        condition += " And (KNO=" + SqlQuote(goods) + " Or KNO Like " + SqlQuote(SqlLikeLiteral(goods) + "-*") + ")";
    if (!counterparty.IsEmpty())
        condition += " And (FNO=" + SqlQuote(counterparty) + " Or FNO Like " +
                     SqlQuote(SqlLikeLiteral(counterparty) + "-*") + ")";
    return ReadP3Rows(condition, "Order By PT,GNO,RN", &headers, lines, pDatabase);
}

// The limit itself is refused: 1e13 fails, as do infinities and NaN.
bool IsStorableNumber(double value) { return std::isfinite(value) && std::fabs(value) < 1e13; }

// No transaction is opened here, so the rows stand or fall together, and with their header, only
// inside one held by the caller.
void InsertP3Rows(const CGdDirRecord& header, const CP3Array& lines, CDaoDatabase* pDatabase, CP3Array* stored) {
    // One bound insert for the document's lines: 16 numbers, then 19 texts. Each number is
    // rounded once to the double the file then holds (what Figure() writes for the rounded
    // literal), which is also the number handed back.
    CDaoBoundWrite insert(pDatabase, CString("Insert Into P3(") + kP3Columns +
                                         ") Values(0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                                         "'','','','','','','','','','','','','','','','','','','')");
    // Sized once before the loop, which then writes into the elements by reference.
    if (stored) stored->SetSize(lines.GetSize());
    CP3Record scratch;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CP3Record& line = lines[i];
        CP3Record& out = stored ? (*stored)[i] : scratch;
        out.F = line.F;
        // RN comes from the place in the array, starting at 1, and reads ordered by RN return the
        // lines in that order.
        insert.Long(static_cast<int>(i + 1)).Long(line.F);
        // The value bound and the value kept are the same double: 12.346 at two decimals is
        // written and handed back as 12.35.
        auto figure = [&insert](double value, int decimals, double& kept) {
            kept = Stored(value, decimals);
            insert.Double(kept);
        };
        figure(line.NU, 6, out.NU);
        figure(line.MY, 2, out.MY);
        figure(line.MYM, 2, out.MYM);
        figure(line.MYPERCENT, 2, out.MYPERCENT);
        figure(line.MYS, 2, out.MYS);
        figure(line.TAX, 2, out.TAX);
        figure(line.DJ, 6, out.DJ);
        figure(line.DJM, 6, out.DJM);
        figure(line.DJS, 6, out.DJS);
        for (int j = 0; j < 5; ++j) figure(line.mv[j], 6, out.mv[j]);
        // FNO is taken from the header for every line; whatever the line itself holds there is not
        // written.
        insert.Text(line.CNO).Text(line.KNO).Text(line.MRY).Text(header.FNO);
        for (const CString* field : {&header.YW, &header.GNO, &header.PTT, &header.PT, &header.TT, &header.T,
                                     &header.CER, &header.OP0, &header.OP1, &header.OP2})
            insert.Text(*field);
        for (const CString& text : line.mc) insert.Text(text);
        insert.Run();
        if (!stored) continue;
        // The texts as a read gives them back.
        out.CNO = line.CNO;
        out.KNO = line.KNO;
        out.MRY = line.MRY;
        out.FNO = header.FNO;
        // Without this a handed-back "A01 " would differ from the "A01" of a later read, as texts
        // are compared exactly.
        for (CString* text : {&out.CNO, &out.KNO, &out.MRY, &out.FNO}) TrimAsRead(*text);
        for (int j = 0; j < 5; ++j) {
            out.mc[j] = line.mc[j];
            TrimAsRead(out.mc[j]);
        }
    }
}

// Checks neither rights nor vouchers. CGdDirRecord::Delete calls it after its own checks and
// inside its transaction; a document without lines is no error.
void DeleteDocumentLines(int kind, const CString& number, CDaoDatabase* pDatabase) {
    pDatabase->Execute("Delete From P3 Where Yw=" + SqlQuote(KindText(kind)) + " And GNo=" + SqlQuote(number),
                       dbFailOnError);
}

}  // namespace vx::inventory
