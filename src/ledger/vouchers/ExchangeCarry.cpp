/*
 * Works out, per foreign-currency account, how far its booked home balance lies from its foreign
 * balance at the month-end rate, and turns the gaps into voucher lines. BuildExchangeLines runs
 * ComputeExchangeLine over the accounts; each call fills one account line and adds the opposite
 * amount to a shared array of counter lines. Amounts stay signed until all accounts are done,
 * because counter lines can still change sign, and are then split into debit and credit.
 */
#include "ledger/vouchers/ExchangeCarry.h"

#include <cmath>
#include <cstdlib>

#include "admin/BusinessMonths.h"
#include "core/db/QxData.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/Currencies.h"
#include "ledger/accounts/LedgerStatements.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/base/StringArray.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqlText.h"

namespace {

// Loads the code as one ledger account; false unless it exists and has no sub-accounts.
bool LoadLowestAccount(const CString& code, CZwSubt& account, CDaoDatabase* pDatabase) {
    account.KNO() = code;
    // A count of 1 means the code's subtree is the account alone; 0 means it is missing, more
    // means it has sub-accounts.
    return account.Load(pDatabase, kQxWhereSubtree, true) == 1;
}

}  // namespace

int CExchangeCarry::BuildExchangeLines(const CString& month, CVoucherLineArray& lines,
                                       const Progress& progress) const {
    lines.RemoveAll();
    CStringArray accounts;
    vx::ledger::ForEachRow(m_pDatabase, "Select Trim(KNO) From Subt Where Trim(FZ)='2' Order By KNO", 1, {},
                           [&](const QX_Dbset& rs) { accounts.Add(rs.m_Text[0]); });
    if (accounts.IsEmpty()) return 0;
    const int total = static_cast<int>(accounts.GetSize());
    if (progress) progress(0, total);

    // Kept apart from the lines while the loop runs, as a later account may change or remove a
    // counter line.
    CVoucherLineArray counters;
    for (int i = 0; i < total; ++i) {
        CVoucherLine line;
        // Results 1 and 2 both leave a filled account line; they differ only in the counter.
        if (ComputeExchangeLine(accounts[i], month, line, counters) != 0) lines.Add(line);
        if (progress) progress(i + 1, total);
    }
    lines.Append(counters);

    CVoucherLineArray debits, credits;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CVoucherLine line = lines[i];
        // Amounts are whole cents and not zero here, so this test splits them by sign. A line of
        // -100.00 becomes a credit of 100.00.
        if (line.amount > 0.001) {
            debits.Add(line);
        } else {
            line.direction = -1;
            line.amount = -line.amount;
            credits.Add(line);
        }
    }
    lines.RemoveAll();
    lines.Append(debits);
    lines.Append(credits);
    return static_cast<int>(lines.GetSize());
}

int CExchangeCarry::ComputeExchangeLine(const CString& account, const CString& month, CVoucherLine& line,
                                        CVoucherLineArray& counters) const {
    line.Clear();
    CZwSubt subt(1);
    if (!LoadLowestAccount(account, subt, m_pDatabase)) return 0;

    // KNO compared as a text ignores trailing blanks, as Trim would, and keeps the index.
    long count = 0;
    double home = 0, foreign = 0;
    vx::ledger::ForEachRow(m_pDatabase,
                           "Select Count(*),Sum(f*My),Sum(f*Nu) From P0 Where KNO=" + SqlQuote(account) +
                               " And TT<=" + SqlQuote(month) + " And Mk='4'",
                           0, {"Expr1000", "Expr1001", "Expr1002"}, [&](const QX_Dbset& rs) {
                               count = std::lround(rs.m_Double[0]);
                               home = rs.m_Double[1];
                               foreign = rs.m_Double[2];
                           });
    // Tested before the sums are used, since Sum over no rows is Null. The count decides, not the
    // balance: a foreign balance of 0 with 12.30 left in home currency still gives a difference of
    // -12.30.
    if (count == 0) return 0;

    const int m = std::atoi(month);
    const CString endDate = CBusinessMonths::GetMonthDateText(m_pDatabase, m, 1);
    const double rate = GetRateAtDate(endDate, account, m_pDatabase, 1);
    // Going on with a zero rate would turn the whole home balance into a difference.
    if (std::fabs(rate) < 1e-6) return 0;

    // With 1000 foreign units, a rate of 7.10 and a home balance of 7000.00 the difference is
    // 7100.00 - 7000.00 = 100.00, a gain; the counter line receives -100.00 and ends as a credit.
    const double difference = RoundDouble(rate * foreign - home, 2);
    if (std::fabs(difference) < 0.001) return 0;

    line.account = account;
    line.direction = 1;
    line.amount = difference;
    line.summary.Format(difference >= 0 ? "转出%d月份汇兑收益" : "转出%d月份汇兑损失", m);

    CString currencyName, gainLossAccount;
    // The account line is complete by now, so the returns of 1 from here on keep it.
    if (!GetCurrencyInfo(subt.FZN(), currencyName, gainLossAccount, m_pDatabase)) return 1;

    INT_PTR found = -1;
    for (INT_PTR i = 0; i < counters.GetSize() && found < 0; ++i)
        if (counters[i].account == gainLossAccount) found = i;
    if (found < 0) {
        CZwSubt counterAccount(1);
        if (!LoadLowestAccount(gainLossAccount, counterAccount, m_pDatabase)) return 1;
        CVoucherLine counter;
        counter.account = gainLossAccount;
        counter.direction = 1;
        found = counters.Add(counter);
    }
    // Taken only after the possible Add, which may move the array's elements.
    CVoucherLine& counter = counters[found];
    counter.amount = RoundDouble(counter.amount - difference, 2);
    if (std::fabs(counter.amount) >= 0.001) {
        // The wording follows the running total and is rewritten with each account: -100.00 reads
        // as a gain, and a later loss of 150.00 makes it 50.00 and a loss.
        counter.summary.Format(counter.amount < 0 ? "转入%d月份汇兑收益" : "转入%d月份汇兑损失", m);
        return 2;
    }
    // A later account with the same gain and loss account starts a new counter line at the end of
    // the array.
    counters.RemoveAt(found);
    return 1;
}
