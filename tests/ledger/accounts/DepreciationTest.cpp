/*
 * Checks the depreciation amounts of CDepreciation and the voucher lines built from them. The
 * first tests call the computation directly through one wrapper and compare it with hand-worked
 * cases and with a second implementation that adds up single months. The later ones use a
 * database: they store cards, post amounts to the accounts and collect what BuildLines passes to
 * its callback.
 */
#include "ledger/accounts/Depreciation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LedgerFixture.h"
#include "ledger/accounts/AstRecord.h"

namespace {

double Compute(double A, double B, double C, int K, int Y0, int M0, int Y1, int M1, double D) {
    // Starts at -1, which no case expects, so a path that leaves the result unset fails instead of
    // passing as 0.
    double result = -1;
    CDepreciation::ComputeDepreciation(A, B, C, K, result, Y0, M0, Y1, M1, D);
    return result;
}

TEST(DepreciationTest, DepreciationStartsTheMonthAfterThePurchase) {
    int y = 0, m = 0;
    CDepreciation::StartMonth("202312", y, m);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 1);
    CDepreciation::StartMonth("202403", y, m);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 4);
}

TEST(DepreciationTest, AmountsOfTheMethods) {
    struct Case {
        const char* what;
        double A, B, C;
        int K, Y0, M0, Y1, M1;
        double D, expected;
    };
    // Straight line, 12000 over 10 years is 12000 / 120 = 100 a month, and a run of 3 months begun
    // in the last one, 2033-12, still gives 100. The double declining run from 2026-12 takes one
    // month at 10000 * 0.4 * 0.36 / 12 = 120 and two at (2160 - 1000) / 24 = 48.33, together
    // 216.67. For the workload method C and D are quantities, not times: 9000 / 9000 * 90 = 90.
    const Case cases[] = {
        {"straight, one month", 12000, 0, 10, 0, 2024, 1, 2024, 5, 1, 100},
        {"straight, three months", 12000, 0, 10, 0, 2024, 1, 2024, 5, 3, 300},
        {"straight, D = 0 takes one month", 12000, 0, 10, 0, 2024, 1, 2024, 5, 0, 100},
        {"straight, last month of the life", 12000, 0, 10, 0, 2024, 1, 2033, 12, 3, 100},
        {"straight, before the start", 12000, 0, 10, 0, 2024, 4, 2024, 3, 1, 0},
        {"straight, first month", 12000, 0, 10, 0, 2024, 4, 2024, 4, 1, 100},
        {"workload", 10000, 1000, 9000, 1, 2024, 1, 2024, 3, 90, 90},
        {"workload above the total", 10000, 1000, 9000, 1, 2024, 1, 2024, 3, 9001, 0},
        // 5 years: 15/15 of 15,000 in the first year is 5,000, one month 416.67.
        {"sum of digits, first year", 15000, 0, 5, 2, 2024, 1, 2024, 6, 1, 15000.0 * 5 / 15 / 12},
        {"sum of digits, second year", 15000, 0, 5, 2, 2024, 1, 2025, 6, 1, 15000.0 * 4 / 15 / 12},
        {"sum of digits, after the life", 15000, 0, 5, 2, 2019, 1, 2024, 6, 1, 0},
        // A run of 3 months split at the anniversary one month on: the month before it at 5/15, two after at 4/15.
        {"sum of digits, split run", 15000, 0, 5, 2, 2024, 4, 2025, 3, 3,
         2 * 15000.0 * (5 * 1 + 4 * 2) / (12 * 5 * 6)},
        {"sum of digits, run across the anniversary", 36000, 0, 5, 2, 2023, 7, 2024, 6, 3, 2600},
        {"double declining, run across the anniversary", 36000, 0, 5, 3, 2023, 7, 2024, 6, 3, 2640},
        {"double declining, first year", 10000, 0, 5, 3, 2024, 1, 2024, 6, 1, 10000 * 0.4 / 12},
        {"double declining, second year", 10000, 0, 5, 3, 2024, 1, 2025, 6, 1, 10000 * 0.4 * 0.6 / 12},
        {"double declining, first month of the last two years", 10000, 1000, 5, 3, 2024, 1, 2027, 1, 1,
         (10000 * std::pow(0.6, 3) - 1000) / 24},
        {"double declining, later in the last two years", 10000, 1000, 5, 3, 2024, 1, 2027, 6, 1,
         (10000 * std::pow(0.6, 3) - 1000) / 24},
        {"double declining, run reaching the last two years", 10000, 1000, 5, 3, 2024, 1, 2026, 12, 3,
         (10000 * std::pow(0.6, 3) - 1000) / 24 * 2 + 10000 * 0.4 * std::pow(0.6, 2) / 12},
        {"no cost", 0, 0, 10, 0, 2024, 1, 2024, 5, 1, 0},
        {"method 4 below three years", 3600, 0, 2, 4, 2024, 1, 2024, 5, 1, 150},
        {"method 4 from three years", 3600, 0, 3, 4, 2024, 1, 2024, 5, 1, 0},
        {"unknown method", 3600, 0, 3, 7, 2024, 1, 2024, 5, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Compute(c.A, c.B, c.C, c.K, c.Y0, c.M0, c.Y1, c.M1, c.D), c.expected, 1e-9) << c.what;
}

// The start month and each anniversary month begin a year of life and take its factor.
TEST(DepreciationTest, TheAnniversaryMonthBeginsTheNewYearOfLife) {
    EXPECT_NEAR(Compute(15000, 0, 5, 2, 2024, 1, 2024, 1, 1), 416.67, 0.005);  // sum of digits, start month
    EXPECT_NEAR(Compute(10000, 0, 5, 3, 2024, 1, 2024, 1, 1), 333.33, 0.005);  // double declining, 1st month
    // The 13th month takes the factor of the second year: 333.33 * 0.6 = 200.
    EXPECT_NEAR(Compute(10000, 0, 5, 3, 2024, 1, 2025, 1, 1), 200.00, 0.005);  // double declining, 13th month
    EXPECT_NEAR(Compute(15000, 0, 5, 2, 2024, 1, 2025, 1, 1), 333.33, 0.005);  // sum of digits, 13th month
}

// Written month by month: month i of the life (0 = the start month) lies in year i / 12 of the life.
double MonthByMonth(double A, double B, int C, int K, int m, int D) {
    const int T = 12 * C;
    const double r = 2.0 / C;
    double total = 0;
    for (int i = m; i < m + D && i < T; ++i) {
        const int year = i / 12;
        if (K == 0) total += (A - B) / T;
        // The divisor is the sum of the year digits, for 5 years 5 * 6 / 2 = 15, so the first year
        // takes 5/15 and the last 1/15.
        if (K == 2) total += (A - B) * (C - year) / (C * (C + 1) / 2.0) / 12;
        // Salvage counts only in the last two years, which spread the remainder evenly: 36000 *
        // 0.216 = 7776, less 1000, over 24 months is 282.33.
        if (K == 3)
            total += i >= 12 * (C - 2) ? (A * std::pow(1 - r, C - 2) - B) / 24 : A * r * std::pow(1 - r, year) / 12;
    }
    return total;
}

TEST(DepreciationTest, MethodsAgreeWithAMonthByMonthComputation) {
    int checked = 0;
    for (int K : {0, 2, 3})
        for (int M0 = 1; M0 <= 12; ++M0)
            for (int m = 0; m < 60; ++m)
                for (int D : {1, 2, 3, 12}) {
                    if (m + D > 60) continue;  // runs within the life
                    // Counts m months on from M0 in 2023: M0 = 7 and m = 11 give 17, hence 2024
                    // and month 6.
                    const int Y1 = 2023 + (M0 - 1 + m) / 12, M1 = (M0 - 1 + m) % 12 + 1;
                    const double got = Compute(36000, 1000, 5, K, 2023, M0, Y1, M1, D);
                    const double want = MonthByMonth(36000, 1000, 5, K, m, D);
                    EXPECT_NEAR(got, want, 0.005) << "method " << K << " start month " << M0 << " run month " << Y1
                                                  << "-" << M1 << " months " << D;
                    ++checked;
                }
    // Runs of 1, 2, 3 and 12 months fit into the 60 months at 60, 59, 58 and 49 positions; the
    // count fails if the skip above drops more.
    EXPECT_EQ(checked, 3 * 12 * (60 + 59 + 58 + 49));
}

TEST(DepreciationTest, NoLifeGivesNoAmountNeverANonFiniteOne) {
    for (int K = 0; K <= 4; ++K)
        for (double D : {0.0, 1.0, 3.0}) EXPECT_EQ(Compute(12000, 0, 0, K, 2024, 1, 2024, 5, D), 0) << K;
    // Below two years the rate 2 / C exceeds 1, for 0.5 it is 4, and 1 - 2 / C turns negative, so
    // method 3 must give 0.
    for (double C : {0.5, 1.0, 1.9}) {
        const double r = Compute(12000, 0, C, 3, 2024, 1, 2024, 5, 1);
        EXPECT_EQ(r, 0) << C;
    }
    // At a life of 2 the factor 1 - 2 / C is exactly 0; only a finite amount is asked for here.
    EXPECT_TRUE(std::isfinite(Compute(12000, 0, 2, 3, 2024, 1, 2024, 5, 1)));
}

class DepreciationLinesTest : public ledgertest::LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
    }
    // The card is given no cost; a test has to post that to the account with the card's code.
    void AddCard(const char* code, double salvage, double life, int method, const char* bought, double months,
                 const char* mo = "1602", const char* zo = "6602") {
        CAstRecord card;
        card.KNO = code;
        card.zy = salvage;
        card.uy = life;
        card.K = method;
        card.BT = bought;
        card.zt = months;
        card.MO = mo;
        card.ZO = zo;
        card.nu = 1;
        card.Insert(&db);
    }
    // Dates the row on the 10th of a month of 2024, so month needs two digits.
    void Post(const char* account, int f, double amount, const char* month, const char* mk = "4") {
        CString sql;
        sql.Format("Insert Into P0(T,CER,KNO,F,MY,NU,MK,TT) Values('2024%s10','0001','%s',%d,%f,0,'%s','%s')", month,
                   account, f, amount, mk, month);
        db.Execute(sql);
    }
    struct Line {
        CString summary, account;
        int direction;
        double amount;
    };
    std::vector<Line> Build(const char* month) {
        std::vector<Line> lines;
        // Lines arrive one at a time, for a card the debit before the credit; 1 is expected even
        // when some cards give no line.
        EXPECT_EQ(CDepreciation::BuildLines(&db, month, 2024, [&](const CString& s, const CString& a, int d, double m) {
            lines.push_back({s, a, d, m});
        }), 1);
        return lines;
    }
};

TEST_F(DepreciationLinesTest, EachCardGivesADebitOnTheExpenseAndACreditOnTheAccumulatedAccount) {
    // Bought in December 2023, so the life starts in January 2024. The cost in March is 6000 +
    // 6000 = 12000, and 12000 / 120 = 100.
    AddCard("1601-1", 0, 10, 0, "202312", 1);
    Post("1601-1", 1, 6000, "01");
    Post("1601-1", 1, 6000, "03");       // the run's month counts
    Post("1601-1", 1, 5000, "03", "1");  // unreviewed
    Post("1601-1", 1, 7000, "04");       // after the run's month
    const auto lines = Build("03");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].summary, "计提03月折旧");
    EXPECT_EQ(lines[0].account, "6602");
    EXPECT_EQ(lines[0].direction, 1);
    EXPECT_DOUBLE_EQ(lines[0].amount, 100);
    EXPECT_EQ(lines[1].account, "1602");
    EXPECT_EQ(lines[1].direction, -1);
    EXPECT_DOUBLE_EQ(lines[1].amount, 100);
}

TEST_F(DepreciationLinesTest, TheAmountIsCutToWhatRemainsAndTinyAmountsGiveNoLine) {
    // Each card has its own accumulated account, so the postings of one do not reduce what remains
    // of another. Here 12000 - 11950 = 50 is left, less than the monthly 100.
    AddCard("1601-1", 0, 10, 0, "202312", 1, "1602-1");
    Post("1601-1", 1, 12000, "01");
    Post("1602-1", -1, 11950, "02");
    AddCard("1601-2", 0, 10, 0, "202312", 1, "1602-2");
    Post("1601-2", 1, 0.48, "01");  // 0.48 / 120 = 0.004
    AddCard("1601-3", 0, 10, 0, "202312", 1, "1602-3");
    Post("1601-3", 1, 12000, "01");
    Post("1602-3", -1, 12000, "02");  // fully written off
    AddCard("1601-4", 0, 0, 0, "202312", 1, "1602-4");  // no life
    Post("1601-4", 1, 12000, "01");
    const auto lines = Build("03");
    // Only the first of the four cards gives its pair of lines: 0.004 is below a cent, the third
    // card has nothing left and the fourth has no life to spread over.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].account, "1602-1");
    EXPECT_DOUBLE_EQ(lines[0].amount, 50);
}

}  // namespace
