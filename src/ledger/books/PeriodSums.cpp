// CLedgerRow::QueryPeriodSums: the figures of the balance and turnover table,
// one aggregate statement grouped by account, each group added to the listed
// account it belongs to and to every listed ancestor of it.
#include "core/db/QxDataArray.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/books/LedgerQueryParts.h"
#include "ledger/books/LedgerRow.h"
#include "platform/dao/SqlText.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

int CLedgerRow::QueryPeriodSums(int bInclude, int bOwnBook, int bDropZeroBalance, int bDropZeroTurnover,
                                CString code, CString start, CString end, CString table, CDaoDatabase* pDatabase,
                                int& nKinds, CQxDataArray& accounts, CArray<double, double> sums[6]) {
    const INT_PTR count = accounts.GetSize();
    for (int j = 0; j < 6; ++j) {
        sums[j].SetSize(count);
        for (double& value : sums[j]) value = 0;
    }
    // The listed accounts by code (a code may be listed more than once), and
    // whether each keeps a second figure.
    std::unordered_map<std::string, std::vector<INT_PTR>> byCode;
    std::vector<int> kinds(static_cast<size_t>(count));
    for (INT_PTR i = 0; i < count; ++i) {
        CZwSubt account;
        account.Assign(accounts[i]);
        byCode[account.KNO().str()].push_back(i);
        kinds[static_cast<size_t>(i)] = TextToInt(account.FZ());
    }

    // A turnover takes the line's own figure when the line counts, else 0: the same sums as the figure
    // times a 1-or-0 flag, without a multiplication per line and sum (a million lines a year).
    const CString turnover = " And T>=" + SqlQuote(start) + " And Cer<>'',";
    CString sql = "Select Sum(iif(F>0" + turnover + "MY,0)),Sum(iif(F>0" + turnover + "NU,0)),Sum(iif(F<0" + turnover +
                  "MY,0)),Sum(iif(F<0" + turnover + "NU,0)),Sum(F*MY),Sum(F*NU),KNO From " + table +
                  " Where T<=" + SqlQuote(end);
    if (!code.IsEmpty()) sql += " And (KNO=" + SqlQuote(code) + " Or KNO Like " + SqlQuote(code + "-*") + ")";
    sql += vx::books::AndCondition(CLedgerRow(table).BuildRecordStateFilter(bInclude, bOwnBook)) + " Group By KNO";
    QX_Dbset rs(0, 6, 1, pDatabase);
    for (int j = 0; j < 6; ++j) rs.m_DoubleName[j].Format("Expr%d", 1000 + j);
    rs.m_TextName[0] = "KNO";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, dbForwardOnly);
    auto add = [&](const std::vector<INT_PTR>& listed) {
        for (INT_PTR i : listed) {
            for (int j = 0; j < 6; ++j) {
                if (kinds[static_cast<size_t>(i)] == 0 && j % 2 == 1) continue;  // no quantities without FZ
                sums[j][i] = RoundDouble(sums[j][i], j % 2 ? 4 : 2) + rs.m_Double[j];
            }
        }
    };
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // The row's account itself, then each ancestor (the code cut before each "-").
        const std::string& kno = rs.m_Text[0].str();
        auto own = byCode.find(kno);
        if (own != byCode.end()) add(own->second);
        for (size_t dash = kno.find('-'); dash != std::string::npos; dash = kno.find('-', dash + 1)) {
            auto ancestor = byCode.find(kno.substr(0, dash));
            if (ancestor != byCode.end()) add(ancestor->second);
        }
    }
    rs.Close();

    // Drops the level accounts, keeping the list and the six arrays parallel.
    std::vector<bool> keep(static_cast<size_t>(count), true);
    for (INT_PTR i = 0; i < count; ++i) {
        if (bDropZeroBalance && std::fabs(sums[4][i]) + std::fabs(sums[5][i]) <= 0.00001) keep[i] = false;
        if (bDropZeroTurnover &&
            std::fabs(sums[0][i]) + std::fabs(sums[1][i]) + std::fabs(sums[2][i]) + std::fabs(sums[3][i]) <= 0.00001)
            keep[i] = false;
    }
    INT_PTR kept = 0;
    bool quantities = false, currencies = false;
    for (INT_PTR i = 0; i < count; ++i) {
        if (!keep[static_cast<size_t>(i)]) continue;
        quantities = quantities || kinds[static_cast<size_t>(i)] == 1;
        currencies = currencies || kinds[static_cast<size_t>(i)] == 2;
        if (kept != i) {
            accounts[kept] = accounts[i];
            for (int j = 0; j < 6; ++j) sums[j][kept] = sums[j][i];
        }
        ++kept;
    }
    accounts.SetSize(kept);
    for (int j = 0; j < 6; ++j) sums[j].SetSize(kept);
    nKinds = quantities && currencies ? 3 : quantities ? 1 : currencies ? 2 : 0;
    return static_cast<int>(kept);
}
