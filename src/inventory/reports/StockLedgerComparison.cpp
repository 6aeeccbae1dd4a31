/*
 * Sums f*my over P0 and P3 and pairs the two sides in memory. CompareVouchers fetches both sides
 * of a voucher through ReadSums and matches them by position; CompareBalances asks two single
 * values per link, then regroups its rows from the bottom up. Both rely on sorted queries: the
 * first to pair the same accounts, the second to have the rows of an account adjacent.
 * CompareStockWithLedger clears the result and hands either one the month as text.
 */
#include "inventory/reports/StockLedgerComparison.h"

#include <cmath>

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "platform/dao/SqlText.h"

namespace vx::inventory {
namespace {

// The same bound drops a sum in ReadSums and tolerates a difference in CompareVouchers.
constexpr double kCent = 0.001;

struct AccountSum {
    CString account;
    double amount = 0;
};

// The sums of one grouped query: Expr1000 the amount, Expr1001 the account.
std::vector<AccountSum> ReadSums(const CString& sql, CDaoDatabase* pDatabase) {
    std::vector<AccountSum> sums;
    QX_Dbset rs(0, 1, 1, pDatabase);
    rs.m_DoubleName[0] = "Expr1000";
    rs.m_TextName[0] = "Expr1001";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    while (!rs.IsEOF()) {
        // An account whose lines cancel out is left out on both sides; kept on one side only, it
        // would shift the pairing by position.
        if (std::fabs(rs.m_Double[0]) >= kCent) sums.push_back({rs.m_Text[0], rs.m_Double[0]});
        rs.MoveNext();
    }
    rs.Close();
    return sums;
}

void CompareVouchers(const CString& month, std::vector<CStockLedgerRow>& rows, CDaoDatabase* pDatabase) {
    CVoucherHeaderArray headers;
    CVoucherHeader store;
    store.LoadList("TT=" + SqlQuote(month), headers, pDatabase);
    for (int i = 0; i < headers.GetSize(); ++i) {
        const CString tt = headers[i].TT;
        const CString cer = headers[i].CER;
        const CString key = "TT=" + SqlQuote(tt) + " And CER=" + SqlQuote(cer);
        // Limited to accounts that some link names, since the voucher's other accounts have no
        // stock to set against them.
        const auto ledger = ReadSums(
            "Select sum(f*my),rtrim(KNO) From P0 \t\t\t\tWhere " + key +
                " And KNO In (Select ZNO0 From ZwCh) Group By KNO Order By KNO",
            pDatabase);
        // The join finds a line's account through the link with the same warehouse and a code
        // above the line's.
        const auto stock = ReadSums(
            "Select sum(f*my),rtrim(ZNO0) From P3,ZwCh\t\t\t\tWhere P3.TT=" + SqlQuote(tt) +
                " And P3.CER=" + SqlQuote(cer) +
                " And P3.CNO=ZwCh.CNO And P3.KNO Like Rtrim(ZwCh.KNO)+'-*' Group By ZNO0 Order By ZNO0",
            pDatabase);
        bool consistent = true;
        double ledgerTotal = 0, stockTotal = 0;
        for (const AccountSum& sum : ledger) ledgerTotal += sum.amount;
        for (size_t n = 0; n < stock.size(); ++n) {
            stockTotal += stock[n].amount;
            // The size test comes first to keep the index in range. Ledger sums of 60 and 40
            // against stock sums of 40 and 60 both total 100, yet fail here on the first pair.
            if (n >= ledger.size() || ledger[n].account != stock[n].account ||
                std::fabs(ledger[n].amount - stock[n].amount) > kCent)
                consistent = false;
        }
        const double difference = ledgerTotal - stockTotal;
        if (std::fabs(difference) > kCent) consistent = false;
        // Consistent totals are nearly equal, so their sum is close to 0 only when both are; an
        // inconsistent voucher is reported even with zero totals.
        if (consistent && std::fabs(ledgerTotal + stockTotal) < 0.000001) continue;
        CStockLedgerRow row;
        row.text[0] = tt;
        row.text[1] = cer;
        row.text[2] = consistent ? "√" : "×";
        row.number[0] = ledgerTotal;
        row.number[1] = stockTotal;
        row.number[2] = difference;
        rows.push_back(row);
    }
}

void CompareBalances(const CString& month, std::vector<CStockLedgerRow>& rows, CDaoDatabase* pDatabase) {
    CZwChArray links;
    ReadZwChRows(" Order By ZNO0,CNO,KNO", links, pDatabase);
    // Regrouping below stops at this index, leaving earlier rows of the vector alone.
    const size_t first = rows.size();
    for (int i = 0; i < links.GetSize(); ++i) {
        const CZwChRecord& link = links[i];
        CString account = link.ZNO[0];
        account.TrimRight();
        CString warehouse = link.CNO, code = link.KNO;
        warehouse.TrimRight();
        code.TrimRight();
        // Sum over no records is Null; the iif turns that into 0.
        const double ledger = QueryDouble(
            pDatabase, "Select iif(Count(*)>0,sum(f*my),0) From P0 \t\t\t\tWhere KNO=" + SqlQuote(account) +
                           " And TT<=" + SqlQuote(month) + " ");
        const double stock = QueryDouble(
            pDatabase, "Select iif(Count(*)>0,sum(f*my),0) From P3 \t\t\t\tWhere CNO=" + SqlQuote(warehouse) +
                           " And KNO Like " + SqlQuote(SqlLikeLiteral(code) + "-*") + " And TT<=" +
                           SqlQuote(month) + " And (Cer<>'' Or GNO='')");
        // Magnitudes are added so that 5 against -5 is not taken for empty. Skipping happens
        // before the regrouping, so an account's first row is the first one kept.
        if (std::fabs(ledger) + std::fabs(stock) < 0.000001) continue;
        CStockLedgerRow row;
        row.text[0] = account;
        row.text[1] = warehouse;
        row.text[2] = code;
        row.number[0] = ledger;
        row.number[1] = stock;
        row.number[2] = ledger - stock;
        rows.push_back(row);
    }
    // Invariant 2: from the last row up, each account's later rows hand their
    // stock to the account's first row.
    double rest = 0;
    // Ledger 100 with stocks of 60 and 40 starts with differences of 40 and 60. The second row is
    // blanked and leaves rest at -40; the first then shows 40 - 40 = 0.
    for (size_t i = rows.size(); i-- > first;) {
        // Going upwards, the account of the row above is still there to compare with; downwards it
        // would already be emptied. Testing i == first beforehand keeps i - 1 within these rows.
        if (i == first || rows[i].text[0] != rows[i - 1].text[0]) {
            rows[i].number[2] += rest;
            rest = 0;
        } else {
            rows[i].text[0].Empty();
            rows[i].number[0] = 0;
            rows[i].number[2] = 0;
            rest -= rows[i].number[1];
        }
    }
}

}  // namespace

int CompareStockWithLedger(int mode, int month, const CString& /*defaultWarehouse*/,
                           std::vector<CStockLedgerRow>& rows, CDaoDatabase* pDatabase) {
    rows.clear();
    CString monthText;
    // Two digits, 3 becoming 03, because TT is compared as text and "10" would sort before "3".
    monthText.Format("%02d", month);
    // Any mode other than 1 gives the balance comparison.
    if (mode == 1)
        CompareVouchers(monthText, rows, pDatabase);
    else
        CompareBalances(monthText, rows, pDatabase);
    return static_cast<int>(rows.size());
}

}  // namespace vx::inventory
