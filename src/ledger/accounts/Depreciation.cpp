#include "ledger/accounts/Depreciation.h"

#include <algorithm>
#include <cmath>

#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/AstRecord.h"

namespace {

// x cut to a whole number toward zero.
double Whole(double x) { return std::trunc(x); }

// The months from the run's month up to the next anniversary of the start month. The start month
// and each anniversary month begin a year of life, so from there the next anniversary is 12 away.
int MonthsToAnniversary(int M0, int M1) { return M0 > M1 ? M0 - M1 : M0 - M1 + 12; }

// The run of P months split at the anniversary: `before` months still in the year of life of the
// run's month, `after` months in the next year (none without a split).
void SplitRun(double P, bool split, int L, double& before, double& after) {
    if (split) {
        after = P - L;
        before = Whole(P + 0.5) - Whole(after + 0.5);
    } else {
        before = P;
        after = 0;
    }
}

}  // namespace

void CDepreciation::ComputeDepreciation(double A, double B, double C, int K, double& result, int Y0, int M0, int Y1,
                                        int M1, double D) {
    result = 0;
    const int m = 12 * (Y1 - Y0) + M1 - M0;
    const int n = m + 1;
    if (A < 0.000001 || n <= 0) return;
    // Invariant 5: no life, no amount.
    if (C < 0.000001) return;
    const double T = 12 * C;
    if (K == 4) K = C < 3.0 ? 0 : -1;
    switch (K) {
    case 0: {
        double P = D;
        if (m + D > T) P = T - m;
        if (P <= 0) P = 1;
        result = (A - B) * P / T;
        break;
    }
    case 1:
        if (D <= C) result = (A - B) * D / C;
        break;
    case 2: {
        if (n > T) break;
        const double digits = 12 * C * (C + 1);
        if (m + D > T) {
            result = 2 * (A - B) * (T - m) / digits;
            break;
        }
        const int k = m / 12;
        const double R = Whole(C - k + 0.5);
        const int L = MonthsToAnniversary(M0, M1);
        const bool split = M0 >= M1 ? D > L : Whole(D + 0.5) > L;
        double before, after;
        SplitRun(D, split, L, before, after);
        // Each month takes the factor of the year of life it falls in (note 7).
        result = 2 * (A - B) * (R * before + (R - 1) * after) / digits;
        break;
    }
    case 3: {
        if (n > T || C < 2) break;  // invariant 5
        const double r = 2 / C;
        const int k = m / 12;
        double P = D;
        double E = 0;
        if (m + D > 12 * (C - 2)) {
            // Only the run's own months fall into the last two years: without
            // the cap every later run would write off again the months of the
            // last two years already passed and take them back from the rest.
            const double Q = std::min(Whole(m + D - 12 * (C - 2) + 0.5), Whole(D + 0.5));
            E = (A * std::pow(1 - r, C - 2) - B) * Q / 24;
            P = D - Q;
        }
        const int L = MonthsToAnniversary(M0, M1);
        double before, after;
        SplitRun(P, Whole(P + 0.5) > L, L, before, after);
        result = E + A * r * (before * std::pow(1 - r, k) + after * std::pow(1 - r, k + 1)) / 12;
        break;
    }
    default:
        break;
    }
    if (!std::isfinite(result)) result = 0;
}

void CDepreciation::StartMonth(const CString& BT, int& Y0, int& M0) {
    const int y = TextToInt(BT.Left(4));
    const int p = TextToInt(BT.Mid(4));
    Y0 = y + p / 12;
    M0 = p % 12 + 1;
}

int CDepreciation::BuildLines(CDaoDatabase* pDatabase, const CString& month, int year, const LineSink& sink) {
    CString summary;
    summary.Format("计提%s月折旧", month.GetString());
    const int M1 = TextToInt(month);
    QX_Dbset rs(0, 3, 5, pDatabase);
    rs.m_DoubleName[0] = "zy";
    rs.m_DoubleName[1] = "uy";
    rs.m_DoubleName[2] = "zt";
    for (int i = 0; i < 5; ++i) rs.m_TextName[i].Format("Expr%d", 1003 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "select zy,uy,zt,Rtrim(kno),Rtrim(k),Rtrim(bt),Rtrim(mo),Rtrim(zo) from ast");
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const double B = rs.m_Double[0];
        const double C = rs.m_Double[1];
        const double D = rs.m_Double[2];
        const CString account = rs.m_Text[0];
        const int K = TextToInt(rs.m_Text[1]);
        const CString MO = rs.m_Text[3];
        const CString ZO = rs.m_Text[4];
        const double A = CAstRecord::PostedBalance(account, 1, month, pDatabase);
        const double taken = CAstRecord::PostedBalance(MO, -1, month, pDatabase);
        int Y0 = 0, M0 = 0;
        StartMonth(rs.m_Text[2], Y0, M0);
        double amount = 0;
        ComputeDepreciation(A, B, C, K, amount, Y0, M0, year, M1, D);
        amount = RoundDouble(amount, 2);
        if (amount + taken > A - B) amount = RoundDouble(A - B - taken, 2);
        if (amount < 0.01) continue;
        sink(summary, ZO, 1, amount);
        sink(summary, MO, -1, amount);
    }
    rs.Close();
    return 1;
}
