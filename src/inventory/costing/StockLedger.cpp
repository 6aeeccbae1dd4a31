/*
 * Works out what a month's issues of stock cost per warehouse and goods, writes that cost into the
 * issue rows of P3, and keeps the opening rows the costs start from. ComputeCostSheet fills a
 * basis with the sheet's texts and raw per-goods totals; SaveCheckedMonthCosts computes it again
 * under its transaction, compares the two, and only then lets SaveMonthCosts write prices, amounts
 * and the month's costed row. Amounts are handled as whole cents, so what row-by-row rounding
 * leaves over is known exactly and goes to one row. The saving and deleting functions return a
 * message, empty on success, and a refusal returns before Commit. Opening rows are replaced as a
 * set per warehouse and goods, by the editor's save or by the carry into a new file.
 */
#include "inventory/costing/StockLedger.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "admin/BusinessMonths.h"
#include "core/db/AfterTransaction.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/ListRowRefusal.h"
#include "core/db/OperatorRights.h"
#include "core/db/QxDbset.h"
#include "core/db/StalePage.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "formula/Caculate.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "ledger/accounts/OpeningBalance.h"
#include "platform/base/DecimalRounding.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoBoundWrite.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace vx::inventory {

namespace {

// The sheet's query also spells this bound as the literal '4' in its receipt and issue conditions,
// so a change here has to be made there as well.
constexpr int kLastIssueKind = 3;

CString WarehouseCondition(const CString& warehouse) { return "And CNo=" + SqlQuote(warehouse); }

// a * b / divisor in cents, rounded once on the figures' decimals (invariant 2).
long long Cents(double a, double b, double divisor = 1.0) {
    // The units come back as a magnitude with a separate sign, here with 2 decimals: 2.5 * 10.33 =
    // 25.825 gives 2583, and -2583 when one factor is negative.
    std::uint64_t units = 0;
    bool negative = false;
    if (vx::RoundedProductUnits(a, b, divisor, 2, units, negative)) {
        const long long cents = static_cast<long long>(units);
        return negative ? -cents : cents;
    }
    // Reached when the exact product cannot be formed. A result that is not finite, such as one
    // from a divisor of 0, becomes 0 because llround has no defined result for it.
    const double rounded = RoundDouble(a * b / divisor, 2) * 100;
    return std::isfinite(rounded) ? std::llround(rounded) : 0;
}

double FromCents(long long cents) { return static_cast<double>(cents) / 100; }

// The issue total of a goods whose figure for its price is `figure` (invariants 2 and 6): what
// the balance holds without the month's issues when it ends the month with no quantity.
long long IssueTotal(long long figure, double endQuantity, double balanceBeforeIssues) {
    // With 100.00 held for 3 pieces and a price of 33.33, the figure is 9999 cents; if all 3 are
    // issued the total becomes 10000, so no cent stays behind on an empty stock. The tolerance
    // absorbs the noise of summed doubles.
    return std::fabs(endQuantity) <= 1e-6 ? Cents(balanceBeforeIssues, 1) : figure;
}

// The price of the balance brought into a month as amount / quantity (a quantity of 0: no price).
struct CBroughtIn {
    double amount = 0;
    double quantity = 0;
};

CBroughtIn BroughtIn(const CString& month, const CString& warehouse, const CString& goods, CDaoDatabase* pDatabase) {
    const CString m = SqlQuote(month);
    const CString head = "Sum(Iif(Trim(PTT)<" + m + " Or (Yw='' And Trim(PTT)=" + m;
    const CString sql = "Select " + head + " And F*Nu>=0),F*Nu,0))," + head + " And F*Nu>=0),F*My,0))," + head +
                        " And F*Nu<=0),F*Nu,0))," + head + " And F*Nu<=0),F*My,0)),Count(*) From P3 Where KNo=" +
                        SqlQuote(goods) + " " + WarehouseCondition(warehouse);
    // The engine names unnamed columns Expr1000, Expr1001 and so on by their position in the
    // Select, so the names below must follow the column order of the statement.
    QX_Dbset rs(1, 4, 0, pDatabase);
    for (int i = 0; i < 4; ++i) rs.m_DoubleName[i].Format("Expr%d", 1000 + i);
    rs.m_LongName[0] = "Expr1004";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    CBroughtIn price;
    // An aggregate without Group By returns a row even when nothing matches, with Null sums; the
    // count tells that case apart.
    if (!rs.IsEOF() && rs.m_Long[0] != 0) {
        const double* v = &rs.m_Double[0];
        // A pair is usable only if its quantity is not 0 and its amount does not have the opposite
        // sign: 5 pieces with -10.00 would give a price of -2 and are passed over. When neither
        // pair serves, the quantity stays 0, which callers read as no price.
        if (std::fabs(v[0]) > 1e-6 && v[0] * v[1] > -1e-7)
            price = {v[1], v[0]};
        else if (std::fabs(v[2]) > 1e-6 && v[2] * v[3] > -1e-7)
            price = {v[3], v[2]};
    }
    rs.Close();
    return price;
}

// The header of opening rows in the file (invariant 4).
CGdDirRecord OpeningHeader(CDaoDatabase* pDatabase, const CString& operatorNo) {
    CGdDirRecord header;
    header.PTT = "01";
    header.TT = "01";
    header.PT = header.T = CBusinessMonths::GetMonthDateText(pDatabase, 1, 0);
    header.OP0 = header.OP1 = header.OP2 = operatorNo;
    return header;
}

}  // namespace

// One grouped query returns every warehouse and goods with lines up to the month, using
// conditional sums to separate opening, receipts and issues. Each group goes to pGroups, but only
// those with an issue row in the month become sheet rows. Both output lists are cleared first.
int ComputeCostSheetRows(const CString& month, int openFlag, std::vector<CCostSheetRow>& rows,
                         CDaoDatabase* pDatabase, std::vector<CCostSheetGroup>* pGroups) {
    rows.clear();
    if (pGroups) pGroups->clear();
    const CString m = SqlQuote(month);
    CString sql;
    // Months and kinds are compared as text, so the order holds only for months of two digits:
    // '03' sorts before '10', while '3' would not.
    sql.Format("Select Sum(iif(PTT=%s And Yw<>'' And Yw>'0' And Yw<'%d',1,0)),", m.GetString(), kLastIssueKind + 1);
    const CString opening = "Sum(Iif(PTT<" + m + " Or (Yw='' And PTT=" + m + "),";
    // A row of kind 4 whose F is not 1 enters neither receipts nor issues, yet it still counts in
    // the closing sums further down.
    const CString receipts = "Sum(Iif((Yw='0' Or (Yw='4' And F=1) Or Yw='5') And PTT=" + m + ",";
    const CString issueRow = "Iif(Yw>'0' And Yw<'4' And PTT=" + m + ",";
    const CString issues = "Sum(" + issueRow;
    sql += opening + "F*Nu,0))," + opening + "F*My,0))," + receipts + "F*Nu,0))," + receipts + "F*My,0)),";
    sql += issues + "Nu,0))," + issues + "My,0)),";
    // The unit price a saved sheet wrote on its issue rows, when they share one.
    sql += "Max(" + issueRow + "Dj,Null)),Min(" + issueRow + "Dj,Null)),";
    // Every line of the goods up to the month, for the save's compare; its quantity is the one
    // left at the month's end.
    sql += "Count(*),Sum(F*Nu),Sum(F*My),";
    // The balance without the month's issues (invariant 6).
    sql += "Sum(" + issueRow + "0,F*My)),";
    // The fixed order matters beyond display: StaleSheetRefusal compares two results position by
    // position, and an unordered result could look changed when it is not.
    sql += "CNO,KNO From P3 Where PTT<=" + m + " Group By CNO,KNO Order By CNO,KNO";

    QX_Dbset rs(2, 11, 2, pDatabase);
    rs.m_LongName[0] = "Expr1000";
    // m_Double[0..7] hold, in order, quantity and amount of the opening, of the receipts and of
    // the issues, then the highest and lowest issue price. Inserting a column in the Select shifts
    // all later names and indexes.
    for (int i = 0; i < 8; ++i) rs.m_DoubleName[i].Format("Expr%d", 1001 + i);
    rs.m_LongName[1] = "Expr1009";
    rs.m_DoubleName[8] = "Expr1010";
    rs.m_DoubleName[9] = "Expr1011";
    rs.m_DoubleName[10] = "Expr1012";
    rs.m_TextName[0] = "CNO";
    rs.m_TextName[1] = "KNO";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // Collected before goods without issues are skipped, so a receipt saved meanwhile for such
        // goods is still noticed at the save.
        if (pGroups)
            pGroups->push_back({rs.m_Text[0], rs.m_Text[1], static_cast<long>(rs.m_Long[1]), rs.m_Double[8],
                                rs.m_Double[9]});
        if (rs.m_Long[0] <= 0) continue;
        const CString warehouse = rs.m_Text[0], goods = rs.m_Text[1];
        const double q = rs.m_Double[0] + rs.m_Double[2];
        const double amount = rs.m_Double[1] + rs.m_Double[3];
        // The price as an amount over a quantity: the issue's share of it is rounded once.
        const CBroughtIn held = std::fabs(q) < 1e-6 ? BroughtIn(month, warehouse, goods, pDatabase) : CBroughtIn{amount, q};
        // A quantity near 0 gives no meaningful quotient, so `held` then comes from BroughtIn
        // instead of this month's totals; if that has no quantity either, the price is 0.
        double price = held.quantity != 0 ? held.amount / held.quantity : 0;
        // Must be decided before the next line sets a negative price to 0, since the figure below
        // would otherwise be made from the negative amount.
        const bool noPrice = price < -1e-5 || held.quantity == 0;
        if (price < -1e-5) price = 0;
        const double issued = rs.m_Double[4];
        double issuePrice = price;
        // Multiplies before dividing so that only the final amount is rounded: 770.00 over 30
        // pieces with 7 issued is 770 * 7 / 30 = 179.67, whereas a price cut to 25.67 would give
        // 179.69.
        const long long figure = noPrice ? 0
                                         : Cents(RoundDouble(held.amount, 2), RoundDouble(issued, 6),
                                                 RoundDouble(held.quantity, 6));
        // Even goods without a price take the remaining balance here when the month ends with no
        // quantity.
        double issueAmount = FromCents(IssueTotal(figure, rs.m_Double[8], rs.m_Double[10]));
        // A saved sheet shows what its issue rows hold; the amount just computed is replaced,
        // while the opening and receipt columns stay computed.
        if (openFlag != 0) {
            issueAmount = rs.m_Double[5];
            issuePrice = issued != 0 ? issueAmount / issued : 0;
            // The amounts are rounded to cents row by row (and the last issue takes what
            // rounding left), so amount / quantity is not the price the sheet computed
            // (25.6665 for 25.6667): the price the save wrote is shown when every issue row
            // holds the same one.
            const double stored = rs.m_Double[6];
            // The highest and lowest stored price being equal means all priced issue rows share
            // it. A stored 0 beside a real amount is not accepted, so the quotient stays in that
            // case.
            if (issued != 0 && std::fabs(stored - rs.m_Double[7]) < 1e-9 && (stored > 0 || std::fabs(issueAmount) < 0.005))
                issuePrice = stored;
            if (issuePrice < -1e-5) issuePrice = 0;
        }
        CCostSheetRow row;
        row.text[0] = goods;
        // These texts are what a later save compares, so a difference below the shown decimals
        // does not count as a changed row; the raw sums in the groups are compared exactly.
        // Positions 0 and 7 also supply the goods and warehouse named in a refusal.
        row.text[1] = FixedText(q, 4);
        row.text[2] = FixedText(price, 6);
        row.text[3] = FixedText(amount, 2);
        row.text[4] = FixedText(issued, 4);
        row.text[5] = FixedText(issuePrice, 6);
        row.text[6] = FixedText(issueAmount, 2);
        row.text[7] = warehouse;
        rows.push_back(row);
    }
    rs.Close();
    return static_cast<int>(rows.size());
}

double SumGoodsToMonth(const CString& month, const CString& warehouse, const CString& goods,
                       CDaoDatabase* pDatabase) {
    const CBroughtIn price = BroughtIn(month, warehouse, goods, pDatabase);
    // The price is returned unrounded, and 0 stands both for no price and for a price of 0.
    return price.quantity != 0 ? price.amount / price.quantity : 0;
}

void WriteMonthIssueCost(const CString& month, const CString& warehouse, const CString& goods, double unitPrice,
                         CDaoDatabase* pDatabase) {
    WriteMonthIssueCost(month, warehouse, goods, unitPrice, std::nullopt, pDatabase);
}

// Works in three steps inside one transaction: the rounded price goes to all issue rows, then each
// distinct quantity gets its amount, then one row absorbs the difference to the total. The
// callers' transactions enclose this one.
void WriteMonthIssueCost(const CString& month, const CString& warehouse, const CString& goods, double unitPrice,
                         std::optional<double> issueAmount, CDaoDatabase* pDatabase) {
    const CString m = SqlQuote(month), where = WarehouseCondition(warehouse), code = SqlQuote(goods);
    const CString lastKind = FormatString("%d", kLastIssueKind);
    const CString tail = " And Yw>'0' And Yw<=" + SqlQuote(lastKind);
    // Shared by the price update, the quantity list and the choice of the last row, so that all
    // three act on the same set of rows.
    const CString issueRows = " Where PTT=" + m + " " + where + " And KNo=" + code + tail;
    CDaoTransaction transaction(pDatabase);
    // Only Dj gets the rounded price; the amounts below use unitPrice as given. Rows without a
    // quantity are missed by the amount writes, so their old amount is cleared here and cannot
    // distort the total.
    pDatabase->Execute("Update P3 Set Dj=" + SqlDouble(RoundDouble(unitPrice, GetChParam(14))) +
                           ",My=Iif(Nu Is Null,Null,My)" + issueRows,
                       dbFailOnError);
    // Each issue's amount is its quantity times the unrounded price, rounded once: one write
    // per distinct quantity, which the write names by its exact value.
    struct CIssued {
        double quantity;
        long long rows;
    };
    // The quantities are collected and the recordset closed before any of the rows it read are
    // updated.
    std::vector<CIssued> quantities;
    QX_Dbset distinct(1, 1, 0, pDatabase);
    distinct.m_DoubleName[0] = "Nu";
    distinct.m_LongName[0] = "Expr1001";
    // Issues of 2, 2 and 5 pieces give two entries, 2 with 2 rows and 5 with 1 row, and so two
    // updates instead of three.
    distinct.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Nu,Count(*) From P3" + issueRows + " And Nu Is Not Null Group By Nu");
    for (; !distinct.IsEOF(); distinct.MoveNext()) quantities.push_back({distinct.m_Double[0], distinct.m_Long[0]});
    distinct.Close();
    // Kept in cents as an integer, so the comparison with the total is exact and does not depend
    // on floating-point sums.
    long long written = 0;
    double issued = 0;
    if (!quantities.empty()) {
        // The literals in the statement mark the places of the values, so the chained calls below
        // must keep the statement's order: amount, month, warehouse, goods, the two kind bounds,
        // quantity.
        CDaoBoundWrite amount(pDatabase, "Update P3 Set My=0.0 Where PTT='' And CNo='' And KNo='' And Yw>'' And Yw<='' "
                                         "And Nu=0.0");
        for (const CIssued& q : quantities) {
            const long long cents = Cents(q.quantity, unitPrice);
            // One update reaches all rows with this quantity, so its cents count once per row.
            written += cents * q.rows;
            issued += q.quantity * static_cast<double>(q.rows);
            amount.Figure(FromCents(cents), 2)
                .Text(month)
                .Text(warehouse)
                .Text(goods)
                .Text("0")
                .Text(lastKind)
                .Double(q.quantity)
                .Run();
        }
    }
    long long total = 0;
    if (issueAmount) {
        // The sheet's amount is taken as the total without applying the empty-stock rule again; it
        // may differ from price times quantity.
        total = Cents(*issueAmount, 1);
    } else {
        // Reads the closing quantity and the balance without the month's issues. The amounts
        // written above do not influence it, because the month's issue rows count as 0 in the
        // second sum.
        QX_Dbset sums(0, 2, 0, pDatabase);
        sums.m_DoubleName[0] = "Expr1000";
        sums.m_DoubleName[1] = "Expr1001";
        sums.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Sum(f*nu),Sum(Iif(PTT=" + m + tail + ",0,f*my)) From P3 \t\tWhere PTT<=" +
                                                m + " " + where + " And KNo=" + code);
        // The summed quantity is cut to 6 decimals first, so that noise from adding doubles cannot
        // tip the product over a half cent.
        total = IssueTotal(Cents(RoundDouble(issued, 6), unitPrice), sums.m_Double[0], sums.m_Double[1]);
        sums.Close();
    }
    // The issue row of the highest kind, number and line takes what the rows' rounding left of the total.
    if (total != written) {
        // Three issues of 1 piece at 33.333333 are written as 33.33 each, 9999 cents; with a total
        // of 10000 the chosen row becomes 3333 + 10000 - 9999 = 3334. The full ordering makes
        // repeated saves pick the same row.
        QX_Dbset last(1, 1, 2, pDatabase);
        last.m_LongName[0] = "Rn";
        last.m_DoubleName[0] = "Nu";
        last.m_TextName[0] = "Yw";
        last.m_TextName[1] = "GNO";
        last.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Rn,Nu,Yw,GNO From P3" + issueRows + " \t\tOrder By Yw Desc,GNo Desc,Rn Desc");
        // Without issue rows there is nothing to carry the difference, and a total given for such
        // goods is not written.
        if (!last.IsEOF()) {
            const long long cents = Cents(last.m_Double[0], unitPrice) + total - written;
            // The key values are copied out before the recordset closes, since the update that
            // follows needs them to name exactly this row.
            const CString kind = last.m_Text[0], number = last.m_Text[1];
            const long rn = static_cast<long>(last.m_Long[0]);
            last.Close();
            CDaoBoundWrite rest(pDatabase, "Update P3 Set My=0.0 Where PTT='' And CNo='' And KNo='' And Yw='' And GNo='' "
                                           "And Rn=0");
            // Kind, number and line are added to month, warehouse and goods so that only the
            // chosen row changes, not others with the same quantity.
            rest.Figure(FromCents(cents), 2).Text(month).Text(warehouse).Text(goods).Text(kind).Text(number).Long(rn).Run();
        } else {
            last.Close();
        }
    }
    transaction.Commit();
}

void ComputeCostSheet(const CString& month, int openFlag, CCostSheetBasis& sheet, CDaoDatabase* pDatabase) {
    sheet.openFlag = openFlag;
    // Rows and groups come from the same query result, so they describe the same state of the
    // file.
    ComputeCostSheetRows(month, openFlag, sheet.rows, pDatabase, &sheet.groups);
    CSysCsTabRecord row;
    // The month counts as costed when exactly one row exists for it, the state SaveMonthCosts
    // leaves by deleting before inserting.
    sheet.costed = row.Select(kCostedMonthGroup, CCaculate::ReadInt(month.str()), row, pDatabase) == 1;
}

namespace {

// Why the sheet the page computed is no longer what the file gives; empty when it still is.
CString StaleSheetRefusal(const CString& month, const CCostSheetBasis& was, const CCostSheetBasis& now) {
    // Tested first because a save or deletion of the month's sheet elsewhere concerns the whole
    // month, and the message then names the month instead of one goods.
    if (was.costed != now.costed)
        return FormatString("%d月的出库成本计算表在本表计算之后已由其他工作站存盘或删除，"
                            "本表没有存盘，请重新打开本表！",
                            static_cast<int>(CCaculate::ReadInt(month.str())));
    const auto named = [](const CString& warehouse, const CString& goods) {
        return "仓库" + warehouse + "存货" + goods +
               "的收发在本表计算之后已有变动（其他工作站存盘），本表没有存盘，请重新计算出库成本计算表！";
    };
    // Compares all eight texts of rows at the same position; a negative result means that no row
    // differs.
    const std::ptrdiff_t at = FirstChangedRow(std::ssize(was.rows), std::ssize(now.rows), [&](std::ptrdiff_t i) {
        for (int k = 0; k < 8; ++k)
            if (was.rows[i].text[k] != now.rows[i].text[k]) return false;
        return true;
    });
    if (at >= 0) {
        // If the sheet has lost its last row, the index lies past the end of `now`, and the name
        // has to come from the earlier sheet.
        const CCostSheetRow& row = at < std::ssize(now.rows) ? now.rows[at] : was.rows[at];
        return named(row.text[7], row.text[0]);
    }
    // A line of goods the sheet does not list (a receipt without issues in the month) changes no
    // row, yet the month would be costed with a document its sheet never saw.
    const std::ptrdiff_t group = FirstChangedRow(std::ssize(was.groups), std::ssize(now.groups),
                                                 [&](std::ptrdiff_t i) { return was.groups[i] == now.groups[i]; });
    if (group < 0) return CString();
    const CCostSheetGroup& g = group < std::ssize(now.groups) ? now.groups[group] : was.groups[group];
    return named(g.warehouse, g.goods);
}

}  // namespace

// Checks run from cheap to costly: the numbers before the transaction, then the right, the month
// and the comparison inside it. `basis` goes in as the sheet the page shows and comes back as the
// saved one; on a refusal it is left unchanged.
CString SaveCheckedMonthCosts(const CString& month, const std::vector<CMonthCost>& costs, const CString& operatorNo,
                              CDaoDatabase* pDatabase, CCostSheetBasis& basis) {
    // A price or amount the issue rows cannot hold (not finite, or too large to keep its cents) never
    // reaches the statements.
    for (const CMonthCost& c : costs) {
        const char* column = !IsStorableNumber(c.unitPrice)                       ? "单价"
                             : c.issueAmount && !IsStorableNumber(*c.issueAmount) ? "金额"
                                                                                  : nullptr;
        if (column)
            return "仓库" + c.warehouse + "存货" + c.goods + "的“" + column + "”不是可以存盘的数字，不能存盘！";
    }
    CDaoTransaction transaction(pDatabase);
    // Read under the write lock: a right taken away, a month costed, or a
    // receipt or issue saved meanwhile is seen.
    if (!OperatorHoldsRight(operatorNo, "0730", pDatabase)) return "你无权限操作“出库成本结转单”！";
    CString refusal;
    if (!CheckCostMonth(CCaculate::ReadInt(month.str()), refusal, pDatabase)) return refusal;
    CCostSheetBasis now;
    // Computed in the mode of the basis, because a new and a saved sheet fill the issue price and
    // amount differently and would not match.
    ComputeCostSheet(month, basis.openFlag, now, pDatabase);
    refusal = StaleSheetRefusal(month, basis, now);
    if (!refusal.IsEmpty()) return refusal;
    SaveMonthCosts(month, costs, operatorNo, pDatabase);
    // Read back in saved mode before the commit, so the new basis reflects exactly the rows this
    // transaction wrote.
    ComputeCostSheet(month, 1, now, pDatabase);
    transaction.Commit();
    // Assigned only after the commit: if that fails by an exception, the page still holds the
    // basis it started with.
    basis = now;
    return CString();
}

// Makes no checks of its own; SaveCheckedMonthCosts does them and calls this within its
// transaction. All write-backs and the costed row are committed together, so a month is not marked
// as costed with only part of its prices written.
void SaveMonthCosts(const CString& month, const std::vector<CMonthCost>& costs, const CString& operatorNo,
                    CDaoDatabase* pDatabase) {
    CDaoTransaction transaction(pDatabase);
    for (const CMonthCost& c : costs)
        WriteMonthIssueCost(month, c.warehouse, c.goods, c.unitPrice, c.issueAmount, pDatabase);
    CSysCsTabRecord group;
    const LONG m = CCaculate::ReadInt(month.str());
    // Removing the old row first keeps a repeated save from leaving two rows for the month, which
    // the tests for exactly one row would not count as costed.
    group.Delete(kCostedMonthGroup, m, pDatabase);
    CSysCsTabRecord row;
    row.Set(kCostedMonthGroup, m, CString(), operatorNo);
    group.Insert(row, pDatabase);
    transaction.Commit();
}

// Removes only the mark that the month is costed; prices and amounts in P3 remain. The row is read
// inside the transaction, so the decision rests on its current state and not on the list the
// operator saw.
CString DeleteCostedMonth(int month, const CString& operatorNo, CDaoDatabase* pDatabase) {
    CDaoTransaction transaction(pDatabase);
    if (!OperatorHoldsRight(operatorNo, "0730", pDatabase)) return "你无权限操作“出库成本结转单”！";
    CSysCsTabRecord group, row;
    const CString label = ZeroPadded(month, 2) + "月份成本计算单";
    if (group.Select(kCostedMonthGroup, month, row, pDatabase) != 1)
        return ListRowRefusal(label, EListRowChange::kDeleted);
    // The stored value is trimmed before the comparison, so padding does not make the operator's
    // own sheet look like someone else's.
    if (CString(row.CsVal).Trim() != operatorNo) return ListRowRefusal(label, EListRowChange::kChanged);
    CString refusal;
    if (!CheckCostMonth(month, refusal, pDatabase)) return refusal;
    group.Delete(kCostedMonthGroup, month, pDatabase);
    transaction.Commit();
    return CString();
}

void ReadOpeningBalances(const CString& warehouse, const CString& filter, const CQxDataArray& entries,
                         CP3Array& balances, CDaoDatabase* pDatabase) {
    // `balances` runs parallel to `entries` by index. The sums are added to what an element
    // already holds, and an entry without opening rows gets nothing added.
    balances.SetSize(entries.GetSize());
    CString sql = "Select sum(F*MY),sum(F*NU),RTrim(KNO) From P3 Where CNO=" + SqlQuote(warehouse) + " And GNO='' ";
    // A filter of 12 takes 12 and 12-01 but not 123. The filter text is made literal for Like, and
    // only the appended star acts as a wildcard.
    if (!filter.IsEmpty())
        sql += "And (KNO=" + SqlQuote(filter) + " Or KNO Like " + SqlQuote(SqlLikeLiteral(filter) + "-*") + ")";
    sql += " \t\tGroup By KNO Order By KNO";
    QX_Dbset rs(0, 2, 1, pDatabase);
    rs.m_DoubleName[0] = "Expr1000";
    rs.m_DoubleName[1] = "Expr1001";
    rs.m_TextName[0] = "Expr1002";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const CString code = rs.m_Text[0];
        // The first matching entry takes the code and the search ends, so no amount is counted
        // twice. If both 12 and 12-01 are listed, their order decides which one receives 12-01.
        for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
            const CString& entry = entries[i].m_Text[0];
            // Codes are literal here: a catalogue code never holds a wildcard.
            if (code != entry && !(code.GetLength() > entry.GetLength() + 1 &&
                                   code.Left(entry.GetLength() + 1) == entry + "-"))
                continue;
            balances[i].MY += rs.m_Double[0];
            balances[i].NU += rs.m_Double[1];
            // Repeated after each addition, so the quantity of such an entry stays 0 however many
            // codes fall under it, while its amount keeps growing.
            if (entries[i].m_Text[2] == "0") balances[i].NU = 0;
            break;
        }
    }
    rs.Close();
}

int ReadOpeningLayers(const CString& warehouse, const CString& goods, CP3Array& layers, CDaoDatabase* pDatabase) {
    const CString where = " From P3 Where CNO=" + SqlQuote(warehouse) + " And KNO=" + SqlQuote(goods) +
                          " And (GNO='' Or GNO Is NULL)";
    QX_Dbset rs(1, 3, 0, pDatabase);
    rs.m_LongName[0] = "Expr1000";
    rs.m_DoubleName[0] = "Expr1001";
    rs.m_DoubleName[1] = "Expr1002";
    // The average method gives one summed layer; otherwise each stored row is a layer, in RN
    // order.
    const bool average = GetChParam(12) == 0;
    // The plain column DJ keeps its own name in the result, whereas the constant 0.0 that stands
    // in its place is an unnamed expression.
    rs.m_DoubleName[2] = average ? "Expr1003" : "DJ";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, average ? "Select Count(*),sum(F*MY),sum(F*NU),0.0" + where
                                              : "Select 1,f*MY,f*NU,DJ" + where + " Order By RN");
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // The summed query returns a row even when there are no opening rows; without this test it
        // would become an empty layer.
        if (average && rs.m_Long[0] == 0) continue;
        CP3Record layer;
        // Under the average method F carries the number of rows summed, not a direction. Comparing
        // two readings thus also notices a changed row count, and SaveGoodsOpening sets F to 1
        // before writing.
        layer.F = rs.m_Long[0];
        layer.MY = rs.m_Double[0];
        layer.NU = rs.m_Double[1];
        layer.DJ = rs.m_Double[2];
        layers.Add(layer);
    }
    rs.Close();
    // The array is not cleared first, so the result includes layers the caller already had in it.
    return static_cast<int>(layers.GetSize());
}

// Replaces the whole opening of one goods in one warehouse and then brings the linked account's
// opening into line. The caller's layers are changed along the way: they receive their codes,
// summary and direction, and empty ones disappear.
CString SaveGoodsOpening(const CString& warehouse, const CString& goods, CP3Array& layers, CDaoDatabase* pDatabase,
                         const CP3Array* pShown, const CString& shownCode) {
    // Runs before the transaction and before any layer is altered, so this refusal leaves both
    // file and array untouched. Layers are numbered from 1 in the message.
    for (INT_PTR i = 0; i < layers.GetSize(); ++i) {
        const CP3Record& layer = layers[i];
        const char* column = !IsStorableNumber(layer.NU)   ? "数量"
                             : !IsStorableNumber(layer.DJ) ? "单价"
                             : !IsStorableNumber(layer.MY) ? "金额"
                                                           : nullptr;
        if (column)
            return FormatString("存货%s期初第%d层的“%s”不是可以存盘的数字，不能存盘！", goods.GetString(),
                                static_cast<int>(i + 1), column);
    }
    CDaoTransaction transaction(pDatabase);
    const CString refusal = RightRefusal(kOpeningRight, kOpeningRightMessage, pDatabase);
    if (!refusal.IsEmpty()) return refusal;
    // Under the write lock: the layers as the editor read them, or nothing is written.
    if (pShown) {
        CP3Array stored;
        ReadOpeningLayers(warehouse, goods, stored, pDatabase);
        if (FirstChangedRow(stored.GetSize(), pShown->GetSize(),
                            [&](std::ptrdiff_t i) { return stored[i] == (*pShown)[i]; }) >= 0)
            return ListRowRefusal("存货" + (shownCode.IsEmpty() ? goods : shownCode), EListRowChange::kChanged, "保存");
    }
    // All old rows go first, so layers removed in the editor vanish from the file; passing no
    // layers deletes the opening.
    pDatabase->Execute("Delete From P3 Where KNO=" + SqlQuote(goods) + " And CNO=" + SqlQuote(warehouse) + " And GNO=''",
                       dbFailOnError);
    const CGdDirRecord header = OpeningHeader(pDatabase, SessionOperatorNo());
    const CString summary = SessionHasPreviousYearFile() ? "上 年 结 转" : "期 初 余 额";
    // Runs backwards because RemoveAt moves the later elements down, and a forward loop would skip
    // the one after a removed layer.
    for (INT_PTR i = layers.GetSize() - 1; i >= 0; --i) {
        CP3Record& layer = layers[i];
        layer.CNO = warehouse;
        layer.KNO = goods;
        layer.MRY = summary;
        layer.F = 1;
        // Both figures must be practically 0: a layer with an amount but no quantity stays.
        if (std::fabs(layer.NU) + std::fabs(layer.MY) <= 1e-5) layers.RemoveAt(i);
    }
    InsertP3Rows(header, layers, pDatabase);
    if (HasLedgerModule() && GetChParam(6) == GetChParam(2)) {
        // The account link is looked up under the part before the first dash, so 12-01 uses the
        // link of 12.
        const int dash = goods.Find('-');
        CZwChRecord link;
        if (link.Read(warehouse, dash >= 0 ? goods.Left(dash) : goods, pDatabase) && !link.ZNO[0].IsEmpty()) {
            CZwChArray links;
            // Several warehouses and goods can share one account, so its opening is the sum over
            // all of their links, not just over the goods being saved.
            ReadZwChRows("Where ZNO0=" + SqlQuote(link.ZNO[0]), links, pDatabase);
            double total = 0;
            // Read after the insert and in the same transaction, so the new layers are already
            // included. The count test turns the Null sum of a link without opening rows into 0.
            for (INT_PTR i = 0; i < links.GetSize(); ++i)
                total += QueryDouble(pDatabase, "Select iif(Count(*)>0,Sum(f*my),0) From P3 Where GNO='' And CNO=" +
                                                    SqlQuote(links[i].CNO) + " \t\t\tAnd (KNO=" +
                                                    SqlQuote(links[i].KNO) + " Or KNO Like " +
                                                    SqlQuote(SqlLikeLiteral(links[i].KNO) + "-*") + ")");
            COpeningBalance(1).Write(link.ZNO[0], 1, 0, total, pDatabase);
        }
    }
    transaction.Commit();
    return CString();
}

// Sums every row of the old file per warehouse and goods and writes each result as one opening row
// of the new file. Only the new file is written to.
void CarryForwardStock(CDaoDatabase* pOld, CDaoDatabase* pNew, CCopyStatusSink* pStatus) {
    // Asked only when the ledger module is in use, documents have an empty CER and at least one
    // goods is linked to an account. No and Cancel both end the carry before anything is written.
    if (HasLedgerModule() && QueryLong(pOld, "Select Count(*) From GdDir Where CER=''") > 0 &&
        QueryLong(pOld, "Select Count(*) From ZWCH Where ZNO0<>''") > 0 &&
        vx::ShowMessageBox("还有存货单据未作会计处理，是否结转存货账余额？", vx::kMbYesNoCancel | vx::kMbIconQuestion) !=
            vx::kIdYes)
        return;
    const CGdDirRecord header = OpeningHeader(pNew, "101");
    QX_Dbset rs(0, 2, 2, pOld);
    rs.m_DoubleName[0] = "Expr1000";
    rs.m_DoubleName[1] = "Expr1001";
    rs.m_TextName[0] = "Expr1002";
    rs.m_TextName[1] = "Expr1003";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Sum(f*Nu),Sum(f*My),Rtrim(CNo),Rtrim(KNo) From P3 Group By CNo,KNo");
    CDaoTransaction transaction(pNew);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const double quantity = rs.m_Double[0], amount = rs.m_Double[1];
        const CString warehouse = rs.m_Text[0], goods = rs.m_Text[1];
        if (pStatus) {
            pStatus->SetText("结转存货明细账：" + warehouse + "_" + goods);
            if (pStatus->HasParent()) pStatus->SendParentTimer();
        }
        CString message;
        // The new file must know the warehouse exactly once. Otherwise this balance is skipped,
        // the report waits until the transaction has ended, and the carry goes on with the next
        // one.
        if (QueryLong(pNew, "Select Count(*) From GdLib Where KNo=" + SqlQuote(warehouse)) != 1) {
            message.Format("代码为“%s”的仓库不存在！", warehouse.GetString());
            ShowAfterTransaction(pNew, message, vx::kMbOk | vx::kMbIconInformation);
            continue;
        }
        // The code and its sub-codes are counted together, so 12 with a sub-code 12-01 counts 2
        // and is skipped; only a code without sub-codes passes.
        if (QueryLong(pNew, "Select Count(*) From Ch Where KNo=" + SqlQuote(goods) + " Or KNo Like " +
                                SqlQuote(SqlLikeLiteral(goods) + "-*")) != 1) {
            message.Format("代码为“%s”的货物不存在！", goods.GetString());
            ShowAfterTransaction(pNew, message, vx::kMbOk | vx::kMbIconInformation);
            continue;
        }
        // Done before the test for an empty balance, so that a repeated carry also removes an
        // opening whose balance has since become 0.
        pNew->Execute("Delete From P3 Where Yw='' And CNo=" + SqlQuote(warehouse) + " And KNo=" + SqlQuote(goods),
                      dbFailOnError);
        if (std::fabs(amount) + std::fabs(quantity) < 1e-5) continue;
        CP3Array row;
        CP3Record line;
        line.CNO = warehouse;
        line.KNO = goods;
        line.MRY = "上 年 结 转";
        line.F = 1;
        line.NU = quantity;
        line.MY = amount;
        // 123.45 over 5 pieces gives 24.69. An amount left without quantity is still carried, with
        // a price of 0.
        line.DJ = std::fabs(quantity) > 1e-6 ? amount / quantity : 0;
        row.Add(line);
        InsertP3Rows(header, row, pNew);
    }
    rs.Close();
    transaction.Commit();
}

}  // namespace vx::inventory
