/*
 * Builds two stock tables from P3, leaving the adding to SQL and doing closing balances, unit
 * prices and the match with the catalogue in memory. BuildTimeRows lets ReadOpeningRow put in the
 * opening balance, then carries the closing from row to row. BuildClassRows first lays out the
 * catalogue's rows, then drops the summed rows into their places through CodePlaces. Both limit
 * their lines through BuildP3Filter, so opening and period figures cover the same stock. Prices
 * come last, since they divide the finished amounts by the finished quantities.
 */
#include "inventory/reports/ChReportRows.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "platform/dao/DaoRecordset.h"
#include "inventory/catalogue/ChSubt.h"
#include "platform/dao/SqlText.h"

namespace vx::inventory {
namespace {

// Used twice: as the bound a quantity must exceed to divide an amount, and as the least opening
// balance that earns a row.
constexpr double kSmall = 0.000001;

// The magnitude is tested, not the sign, so a negative balance keeps its price: -30 over -10 is 3.
double PriceOf(double amount, double quantity) { return std::fabs(quantity) > kSmall ? amount / quantity : 0; }

// Fills the price of each (quantity, price, amount) group.
void Price(double* values, int groups) {
    // Group g starts at 3*g. For g = 1, values[5] / values[3] goes into values[4], over the
    // literal 0 the statements select to hold that place.
    for (int g = 0; g < groups; ++g) values[3 * g + 1] = PriceOf(values[3 * g + 2], values[3 * g]);
}

// The rows of the table by their code (trimmed, compared byte for byte): an
// open-addressed table of row numbers, without an allocation per row. The
// first row of a code keeps its place.
class CodePlaces {
public:
    // Slots are a power of two, as the mask in Slot needs, and at least twice the expected rows:
    // 100 rows give 256 slots, because 128 is still below 200.
    explicit CodePlaces(INT_PTR expected) {
        size_t slots = 16;
        while (slots < 2 * static_cast<size_t>(expected)) slots <<= 1;
        m_slots.assign(slots, 0);
    }
    // Row `row` of rows under its code, unless a row of that code is there already.
    void Add(const CChClassRowArray& rows, INT_PTR row) {
        // Grows before the table is more than half full, so a free slot is left to end the search
        // in Slot. It must come before the reference below is taken, since Grow replaces the
        // vector.
        if (2 * (m_count + 1) > m_slots.size()) Grow(rows);
        size_t& slot = m_slots[Slot(rows, rows[row].code)];
        if (slot != 0) return;
        // Stored one higher, because 0 marks a free slot; Find takes the 1 off again, which turns
        // a free slot into -1.
        slot = static_cast<size_t>(row) + 1;
        ++m_count;
    }
    // The row of the code; -1 without one.
    INT_PTR Find(const CChClassRowArray& rows, const CString& code) const {
        return static_cast<INT_PTR>(m_slots[Slot(rows, code)]) - 1;
    }

private:
    // Linear probing: gives the slot that holds the code or, failing that, the free slot where it
    // belongs. Only row numbers are stored, so the caller must pass the same array each time, and
    // the code of an added row must not change.
    size_t Slot(const CChClassRowArray& rows, const CString& code) const {
        const size_t mask = m_slots.size() - 1;
        const std::string_view key(code.GetString(), static_cast<size_t>(code.GetLength()));
        for (size_t slot = std::hash<std::string_view>()(key) & mask;; slot = (slot + 1) & mask) {
            const size_t at = m_slots[slot];
            if (at == 0 || rows[static_cast<INT_PTR>(at - 1)].code == code) return slot;
        }
    }
    // Doubling changes the mask and with it the home slot of a code, so the occupied entries are
    // placed anew. After the swap m_slots is the empty, larger table; row numbers and m_count stay
    // as they were.
    void Grow(const CChClassRowArray& rows) {
        std::vector<size_t> old(2 * m_slots.size(), 0);
        old.swap(m_slots);
        for (size_t at : old)
            if (at != 0) m_slots[Slot(rows, rows[static_cast<INT_PTR>(at - 1)].code)] = at;
    }
    std::vector<size_t> m_slots;  // 1 + a row number, 0 when free
    // Counts distinct codes, not rows: a repeated code takes no slot.
    size_t m_count = 0;
};

}  // namespace

// Each condition starts with " And ", so the result can only follow an existing Where condition;
// without limits it is empty.
CString BuildP3Filter(int kind, const CString& warehouse, const CString& goods, const CString& customer) {
    CString filter;
    if (kind >= 0) {
        CString text;
        text.Format(" And Yw='%d'", kind);
        filter += text;
    }
    if (!warehouse.IsEmpty()) filter += " And CNO=" + SqlQuote(warehouse);
    // The dash before the star keeps neighbours out: goods 1-1 takes 1-1 and 1-1-5 but not 1-10.
    if (!goods.IsEmpty())
        filter += " And (KNO=" + SqlQuote(goods) + " Or KNO Like " + SqlQuote(SqlLikeLiteral(goods) + "-*") + ")";
    if (!customer.IsEmpty() && kind >= 0 && kind <= 3)
        filter +=
            " And (FNO=" + SqlQuote(customer) + " Or FNO Like " + SqlQuote(SqlLikeLiteral(customer) + "-*") + ")";
    return filter;
}

int ReadOpeningRow(CDaoDatabase* pDatabase, int kind, const CString& warehouse, const CString& goods,
                   const CString& customer, const CString& start, CChTimeRowArray& rows) {
    QX_Dbset rs(1, 2, 0, pDatabase);
    rs.m_LongName[0] = "Expr1000";
    rs.m_DoubleName[0] = "Expr1001";
    rs.m_DoubleName[1] = "Expr1002";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Count(*),Sum(f*nu),Sum(f*my) From P3 Where (PT<" + SqlQuote(start) +
                                          " Or Yw='')" + BuildP3Filter(kind, warehouse, goods, customer));
    int appended = 0;
    // A sum without Group By returns one record even when no line matches, hence the test of the
    // count. Quantity and amount are tested together, so an amount left over a zero quantity still
    // gets its row.
    if (!rs.IsEOF() && rs.m_Long[0] > 0 && std::fabs(rs.m_Double[0]) + std::fabs(rs.m_Double[1]) >= kSmall) {
        // Only the closing group is filled, as that is what the first period builds on; receipts,
        // issues and sales stay 0.
        CChTimeRow row;
        row.label = "期初";
        row.value[CChTimeRow::kClosing] = rs.m_Double[0];
        row.value[CChTimeRow::kClosing + 2] = rs.m_Double[1];
        row.value[CChTimeRow::kClosing + 1] = PriceOf(rs.m_Double[1], rs.m_Double[0]);
        rows.Add(row);
        appended = 1;
    }
    rs.Close();
    return appended;
}

// Nothing here empties rows, and the first period adds to whatever row is last, so the array has
// to come in empty.
int BuildTimeRows(CDaoDatabase* pDatabase, int kind, const CString& warehouse, const CString& goods,
                  const CString& customer, int byDay, const CString& start, const CString& end,
                  CChTimeRowArray& rows) {
    CString key = "Rtrim(PTT)";
    // Within one month the day is label enough (05); a range across months needs both (03.05).
    // Sorting goes by the whole PT, so the short label does not disturb the order.
    if (byDay) key = start.Left(6) == end.Left(6) ? "Rtrim(Mid(PT,7))" : "Rtrim(Mid(PT,5,2)+'.'+Mid(PT,7))";
    // The columns follow the layout of CChTimeRow::value: quantity, 0 for the price, amount, for
    // receipts, issues and sales. The label comes tenth.
    const CString sql = "Select Sum(nu*iif(f=1,1,0)),0,Sum(my*iif(f=1,1,0)),\t\tSum(nu*iif(f=-1,1,0)),0,"
                        "Sum(my*iif(f=-1,1,0)),\t\tSum(nu*iif(Yw='1' Or Yw='2',1,0)),0,"
                        "Sum(mys*iif(Yw='1' Or Yw='2',1,0))," +
                        key + " \t\tFrom P3 Where PT>=" + SqlQuote(start) + " And PT<=" + SqlQuote(end) +
                        " And Yw<>''" + BuildP3Filter(kind, warehouse, goods, customer) +
                        (byDay ? " Group By PT Order By PT" : " Group By PTT Order By PTT");
    ReadOpeningRow(pDatabase, kind, warehouse, goods, customer, start, rows);
    QX_Dbset rs(0, 9, 1, pDatabase);
    for (int i = 0; i < 9; ++i) rs.m_DoubleName[i].Format("Expr%d", 1000 + i);
    rs.m_TextName[0] = "Expr1009";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CChTimeRow row;
        row.label = rs.m_Text[0];
        for (int i = 0; i < 9; ++i) row.value[i] = rs.m_Double[i];
        // Points into the array, so it is used up before rows.Add, which may move the elements.
        const CChTimeRow* before = rows.GetSize() > 0 ? &rows[rows.GetSize() - 1] : nullptr;
        const double* last = before ? before->value + CChTimeRow::kClosing : nullptr;
        double* closing = row.value + CChTimeRow::kClosing;
        // Running balance: 10 carried over, 5 received and 3 issued close at 12, and the next row
        // starts from 12.
        closing[0] = row.value[CChTimeRow::kReceipt] - row.value[CChTimeRow::kIssue] + (last ? last[0] : 0);
        closing[2] = (last ? last[2] : 0) + row.value[CChTimeRow::kReceipt + 2] - row.value[CChTimeRow::kIssue + 2];
        Price(row.value, 4);
        rows.Add(row);
    }
    rs.Close();
    return static_cast<int>(rows.GetSize());
}

int BuildClassRows(CDaoDatabase* pDatabase, int kind, const CString& warehouse, const CString& code,
                   const CString& customer, int removeEmpty, int goodsMode, const CString& start, const CString& end,
                   CChClassRowArray& rows, CQxDataArray& records) {
    rows.RemoveAll();
    records.RemoveAll();
    // 1. The catalogue rows the table lists (the goods only by goods), read
    //    straight into the records, each row without data until a sum comes.
    CChSubt catalogue;
    catalogue.KNO() = code;
    CQxDataLayout layout;
    catalogue.ParseLayout(layout);
    // By goods the whole subtree is listed, otherwise just the direct children of the code.
    const int mode = goodsMode ? kQxWhereSubtree : kQxWhereChildren;
    CString where = catalogue.GetWhereClause(layout, mode);
    if (goodsMode) where += CString(where.IsEmpty() ? "Where " : " And ") + "ISGOODS='1'";
    // Room for all at once: a record copied at every growth costs more than the count.
    records.SetSize(QueryLong(pDatabase, "Select Count(*) From " + layout.m_strTable + " " + where));
    records.RemoveAll();
    catalogue.LoadList(pDatabase, records, mode, where, catalogue.GetOrderBy(layout, mode));
    // Parallel to rows and records: true once a summed row has come for that index.
    std::vector<bool> hasData(static_cast<size_t>(records.GetSize()), false);
    rows.SetSize(records.GetSize());
    CodePlaces place(records.GetSize());  // a code's row (the first of that code)
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        CString& rowCode = rows[i].code;
        rowCode = records[i].m_Text[0];
        // The keys of the sums are right-trimmed in SQL; untrimmed codes here would not be found
        // by the byte comparison.
        rowCode.TrimRight();
        place.Add(rows, i);
    }
    // 2. The group key: the goods code, or the first segment below the code.
    CString keyText = "Rtrim(KNO)", group = "KNO", order = "KNO";
    // Cuts out the segment after the code and its dash. For code 1, KNO 1-12-3 leaves 12-3 from
    // position 3; the dash is at 3, so two characters remain: 12. Without a further dash the bound
    // of 1000 takes the whole rest.
    if (!goodsMode) {
        CString rest;
        rest.Format("Mid(KNO,%d)", code.IsEmpty() ? 1 : code.GetLength() + 2);
        const CString dash = "Instr(1," + rest + ",'-',0)";
        const CString bound = "iif(" + dash + ">0," + dash + ",1000)";
        keyText = "Rtrim(Mid(" + rest + ",1," + bound + "-1))";
        group = keyText;
        // By value, so that segment 2 comes before 10; as text it would come after.
        order = "Val(" + keyText + ")";
    }
    // 3.
    const CString s = SqlQuote(start), e = SqlQuote(end);
    const CString inRange = "PT>=" + s + " And PT<=" + e;
    // One pass yields opening and period together. The Where bounds only the end date because the
    // opening needs the earlier lines; each iif then picks the lines of its own group.
    const CString sql = "Select Sum(f*nu*iif(PT<" + s + " Or Yw='',1,0)),0,Sum(f*my*iif(PT<" + s +
                        " Or Yw='',1,0)),\t\tSum(nu*iif(" + inRange + " And Yw<>'' And f=1,1,0)),0,Sum(my*iif(" +
                        inRange + " And Yw<>'' And f=1,1,0)),\t\tSum(nu*iif(" + inRange +
                        " And Yw<>'' And f=-1,1,0)),0,Sum(my*iif(" + inRange + " And Yw<>'' And f=-1,1,0)),\t\t"
                        "Sum(nu*iif(" + inRange + " And (Yw='1' Or Yw='2'),1,0)),0,Sum(mys*iif(" + inRange +
                        " And (Yw='1' Or Yw='2'),1,0))," + keyText + "\t\tFrom P3 Where PT<=" + e +
                        BuildP3Filter(kind, warehouse, code, customer) + " Group By " + group + " Order By " + order;
    CDaoRecordset rs(pDatabase);  // the twelve sums, then the key (read by position)
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    // Reused for the whole loop without clearing: the reads, the closing sums and Price together
    // overwrite all fifteen values.
    CChClassRow row;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // 4.
        rs.ReadText(12, row.code);
        // Puts back the prefix the key dropped, 1 and 12 becoming 1-12, so that the code matches
        // the catalogue's.
        if (!goodsMode && !code.IsEmpty()) row.code = code + "-" + row.code;
        for (int i = 0; i < 12; ++i) row.value[i] = rs.ReadDouble(i);
        double* v = row.value;
        v[CChClassRow::kClosing] = v[CChClassRow::kReceipt] + v[CChClassRow::kOpening] - v[CChClassRow::kIssue];
        v[CChClassRow::kClosing + 2] =
            v[CChClassRow::kReceipt + 2] + v[CChClassRow::kOpening + 2] - v[CChClassRow::kIssue + 2];
        Price(v, 5);
        // 5. Into the catalogue's place, or after it as undefined.
        const INT_PTR found = place.Find(rows, row.code);
        if (found >= 0) {
            rows[found] = row;
            hasData[static_cast<size_t>(found)] = true;
        } else {
            CChSubt undefined;
            undefined.KNO() = row.code;
            undefined.NA() = "未定义";
            // Row, record and flag are appended together to keep the indexes parallel, and the new
            // code is registered like the others.
            place.Add(rows, rows.Add(row));
            records.Add(undefined);
            hasData.push_back(true);
        }
    }
    rs.Close();
    // 6.
    if (removeEmpty) {
        INT_PTR kept = 0;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            if (!hasData[static_cast<size_t>(i)]) continue;
            if (kept != i) {
                rows[kept] = rows[i];
                records[kept] = records[i];
            }
            ++kept;
        }
        rows.SetSize(kept);
        records.SetSize(kept);
    }
    return static_cast<int>(rows.GetSize());
}

}  // namespace vx::inventory
