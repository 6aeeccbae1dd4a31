/*
 * Pairs one month's ledger lines with the cashier's records by voucher number and produces the
 * rows of a comparison grid. Build is the entry point: it runs ReadLines for each side, hands both
 * lists to Merge, then frames the result with an opening and a closing row made from Balances. The
 * methods are static and share no state; the Side index ties the two sides together, picking the
 * table, the account code, the state filter and the grid columns. Merge depends on the sort order
 * that ReadLines asks the database for.
 */
#include "cashbook/LedgerComparison.h"

#include <cmath>

#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqlText.h"

namespace {

using Row = CComparisonRow;

const char* Table(CLedgerComparison::Side side) { return side == CLedgerComparison::kLedger ? "P0" : "PX"; }

// The brackets keep the Or from swallowing the And terms around it. The "-*" pattern takes in the
// sub-accounts: code 1002 matches 1002 and 1002-01, but not 10021.
CString AccountCondition(const CString& code) {
    return "(KNO=" + SqlQuote(code) + " Or KNO Like " + SqlQuote(SqlLikeLiteral(code) + "-*") + ")";
}

const CString& SideCode(CLedgerComparison::Side side, const CComparisonConditions& cond) {
    return side == CLedgerComparison::kLedger ? cond.ledgerCode : cond.cashCode;
}

// Empty when the side's include flag is set (invariant 1).
CString StateCondition(CLedgerComparison::Side side, const CComparisonConditions& cond) {
    if (side == CLedgerComparison::kLedger) return cond.includeUnreviewed ? CString() : CString(" And MK='4'");
    return cond.includeUnreached ? CString() : CString(" And (Cer='0' Or Cer='2' Or Cer='')");
}

// Goes by the sign of F alone, so a line with F 1 and a negative MY still reads 借.
CString LineDirection(int f) { return f > 0 ? "借" : (f < 0 ? "贷" : "平"); }

// The cells of one side: summary, direction, amount.
struct SideColumns {
    int summary, dir, amount;
};
// Indexed by Side: the ledger's columns must stay first, as kLedger is 0 and kCash is 1.
constexpr SideColumns kSides[2] = {{Row::kLedgerSummary, Row::kLedgerDir, Row::kLedgerAmount},
                                   {Row::kCashSummary, Row::kCashDir, Row::kCashAmount}};

}  // namespace

CString CLedgerComparison::Direction(double value) {
    if (value > 0.000001) return "借";
    if (value < -0.000001) return "贷";
    return "平";
}

CString CLedgerComparison::AmountText(double value) {
    CString text = FormatNumber(value, 0, 0, 2, false);
    text.Remove(',');
    return text;
}

std::vector<CComparisonLine> CLedgerComparison::ReadLines(CDaoDatabase* pDatabase, Side side,
                                                          const CComparisonConditions& cond) {
    const char* number = side == kLedger ? "CER" : "DZ";
    const CString code = SideCode(side, cond);
    CString sql;
    // The voucher number leads the sort because Merge walks each list once and takes equal
    // neighbours as one group; T and RN then settle which line is the n-th. CER<>'' filters both
    // sides, although the cashier's number itself comes from DZ.
    sql.Format("Select F,MY,Rtrim(T),Rtrim(%s),Rtrim(MRY) From %s Where TT=%s And CER<>'' And %s%s Order By %s,T,RN",
               number, Table(side), SqlQuote(cond.month).GetString(), AccountCondition(code).GetString(),
               StateCondition(side, cond).GetString(), number);
    std::vector<CComparisonLine> lines;
    QX_Dbset rs(1, 1, 3, pDatabase);
    rs.m_LongName[0] = "F";
    rs.m_DoubleName[0] = "MY";
    // Jet names an unaliased expression Expr plus 1000 plus its zero-based place in the Select
    // list, so Rtrim(T), the third column, is Expr1002. Moving a column in the Select shifts these
    // names.
    rs.m_TextName[0] = "Expr1002";
    rs.m_TextName[1] = "Expr1003";
    rs.m_TextName[2] = "Expr1004";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    for (; !rs.IsEOF(); rs.MoveNext())
        lines.push_back({static_cast<int>(rs.m_Long[0]), rs.m_Double[0], rs.m_Text[0], rs.m_Text[1], rs.m_Text[2]});
    rs.Close();
    return lines;
}

std::array<double, 2> CLedgerComparison::Balances(CDaoDatabase* pDatabase, Side side,
                                                  const CComparisonConditions& cond) {
    // Every row up to the month counts in the closing balance; those before
    // it and the opening rows in the opening one.
    const CString month = SqlQuote(cond.month);
    QX_Dbset rs(0, 2, 0, pDatabase);
    rs.m_DoubleName[0] = "Expr1000";
    rs.m_DoubleName[1] = "Expr1001";
    // Sum over no rows is Null, hence the Count(*) guards. For month "03" the first sum takes
    // months 01 and 02 plus the opening rows of 03, the second everything up to 03. TT is compared
    // as text, which follows the calendar because months have two digits.
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, CString("Select iif(Count(*)>0,Sum(iif(TT<") + month +
                                          " Or CER='',f*my,0)),0),iif(Count(*)>0,Sum(f*my),0) From " + Table(side) +
                                          " Where TT<=" + month + " And " + AccountCondition(SideCode(side, cond)) +
                                          StateCondition(side, cond));
    std::array<double, 2> balances = {0, 0};
    if (!rs.IsEOF()) balances = {rs.m_Double[0], rs.m_Double[1]};
    rs.Close();
    return balances;
}

// Works like a merge of two sorted files. The smaller waiting voucher opens a group row; each pass
// then takes at most one line from either side, adds it to the group row and appends one detail
// row. Once neither list continues the voucher, close tidies the group. An unsorted list would
// split one voucher into several groups.
std::vector<CComparisonRow> CLedgerComparison::Merge(const std::vector<CComparisonLine>& ledger,
                                                     const std::vector<CComparisonLine>& cash, const Shown& shown,
                                                     bool onlyDifferences) {
    const std::vector<CComparisonLine>* lists[2] = {&ledger, &cash};
    size_t next[2] = {0, 0};
    int counts[2] = {0, 0};
    std::vector<Row> body;
    // An index and not a pointer, since push_back may move the rows.
    long group = -1;  // index of the open group row
    auto nextHas = [&](int side, const CString& number) {
        return next[side] < lists[side]->size() && (*lists[side])[next[side]].voucher == number;
    };
    // Runs when the group's lines are all in, while its detail rows are still the last ones in
    // body.
    auto close = [&] {
        Row& head = body[group];
        for (int side = 0; side < 2; ++side)
            if (counts[side] > 1 && shown[kSides[side].summary])
                head.cells[kSides[side].summary].Format("共%d条记录", counts[side]);
        if (counts[kCash] > 1 && shown[Row::kDay]) head.cells[Row::kDay].Empty();
        if (counts[0] <= 1 && counts[1] <= 1) {
            // At most one line per side means exactly one detail row, and it only repeats the
            // group row.
            body.erase(body.begin() + group + 1);
        } else if ((counts[0] == 1) != (counts[1] == 1)) {
            // With 1 ledger line against 3 records, single is 0 and the ledger cells go blank.
            // With 0 against 3, or 2 against 3, neither count is 1 and nothing is blanked.
            const int single = counts[0] == 1 ? 0 : 1;
            // Relies on the order of Column: four cells from kVoucher end at the ledger amount,
            // four from kDay at the cashier amount.
            const int first = single == 0 ? Row::kVoucher : Row::kDay;
            for (int c = first; c < first + 4; ++c) body[group + 1].cells[c].Empty();
        }
    };
    for (;;) {
        Row work;
        const bool sameGroup =
            group >= 0 && (nextHas(kLedger, body[group].cells[Row::kVoucher]) ||
                           nextHas(kCash, body[group].cells[Row::kVoucher]));
        if (!sameGroup) {
            // Closing comes before the end test, so the last group is tidied too.
            if (group >= 0) close();
            const bool haveL = next[0] < ledger.size(), haveC = next[1] < cash.size();
            if (!haveL && !haveC) break;
            CString number;
            if (haveL && haveC) {
                const CString& l = ledger[next[0]].voucher;
                const CString& c = cash[next[1]].voucher;
                number = l.Compare(c) <= 0 ? l : c;
            } else {
                number = haveL ? ledger[next[0]].voucher : cash[next[1]].voucher;
            }
            work.cells[Row::kVoucher] = number;
            body.push_back(work);
            group = static_cast<long>(body.size()) - 1;
            work = Row();
            counts[0] = counts[1] = 0;
        }
        const CString number = body[group].cells[Row::kVoucher];
        for (int side = 0; side < 2; ++side) {
            if (!nextHas(side, number)) continue;
            const CComparisonLine& line = (*lists[side])[next[side]];
            Row& head = body[group];
            if (side == kCash) {
                // Each record overwrites the group's date and day, so the last one stays. Mid(6)
                // of 20050308 gives 08.
                work.date = head.date = line.date;
                if (shown[Row::kDay]) work.cells[Row::kDay] = head.cells[Row::kDay] = line.date.Mid(6);
            }
            const SideColumns& col = kSides[side];
            if (shown[col.summary]) work.cells[col.summary] = head.cells[col.summary] = line.summary;
            // The group's running total lives in its cells as direction and absolute text, and is
            // turned back into a signed number here. With 借 100 so far, a line of F -1 and MY
            // 150.5 gives -50.5, stored as 贷 and 50.5.
            const double sign = head.cells[col.dir] == "借" ? 1 : -1;
            const double total = RoundDouble(line.f * line.my + sign * TextToDouble(head.cells[col.amount]), 2);
            head.cells[col.dir] = Direction(total);
            head.cells[col.amount] = AmountText(std::fabs(total));
            work.cells[col.dir] = LineDirection(line.f);
            work.cells[col.amount] = AmountText(line.my);
            ++next[side];
            ++counts[side];
        }
        body.push_back(work);
    }
    // A one-sided group differs even when its total is zero: Direction gives 平 on that side, while
    // the other side's cell is empty.
    for (Row& row : body) row.differs = !row.cells[Row::kVoucher].IsEmpty() && row.SidesDisagree();
    if (!onlyDifferences) return body;
    std::vector<Row> kept;
    bool dropping = false;
    for (Row& row : body) {
        // Detail rows have no voucher, so they follow the decision made for the group row above
        // them.
        if (!row.cells[Row::kVoucher].IsEmpty()) dropping = !row.differs;
        if (!dropping) kept.push_back(std::move(row));
    }
    return kept;
}

std::vector<CComparisonRow> CLedgerComparison::Build(CDaoDatabase* pDatabase, const CComparisonConditions& cond,
                                                     const Shown& shown) {
    const std::vector<CComparisonLine> ledger = ReadLines(pDatabase, kLedger, cond);
    const std::vector<CComparisonLine> cash = ReadLines(pDatabase, kCash, cond);
    // Merge fills these five columns without consulting shown, so they have to be ruled out here.
    for (int c : {Row::kVoucher, Row::kLedgerDir, Row::kLedgerAmount, Row::kCashDir, Row::kCashAmount})
        if (!shown[c]) return {};
    std::vector<Row> body = Merge(ledger, cash, shown, cond.onlyDifferences != 0);
    const std::array<double, 2> balances[2] = {Balances(pDatabase, kLedger, cond), Balances(pDatabase, kCash, cond)};
    // Added after Merge, so the differences filter cannot drop the balance rows.
    for (bool closing : {false, true}) {
        Row row;
        for (int side = 0; side < 2; ++side) {
            const SideColumns& col = kSides[side];
            if (shown[col.summary]) row.cells[col.summary].Format("  期%s余额", closing ? "末" : "初");
            const double value = balances[side][closing ? 1 : 0];
            row.cells[col.dir] = Direction(value);
            row.cells[col.amount] = AmountText(std::fabs(value));
        }
        // Merge's marking pass is already over, so these rows set their own flag.
        row.differs = row.SidesDisagree();
        if (closing)
            body.push_back(row);
        else
            body.insert(body.begin(), row);
    }
    return body;
}
