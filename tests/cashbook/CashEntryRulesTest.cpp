// The entry pages' rules without windows: rows as records, problem rows,
// voucher numbers, the linked figures of a row, and the date, day and
// account checks, on a year file with accounts of the three kinds.
#include <gtest/gtest.h>

#include "cashbook/CashEntryRules.h"
#include "cashbook/CashbookFixture.h"

using namespace cashtest;

namespace {

// Checks the entry rules as plain functions on a year file. SetUp adds an ordinary account, a
// parent with one sub-account, a currency account and a quantity account. Row builds the typed
// cells, and ByDate and ByAccount pass them to the collecting rules with a fixed date or period
// and hand back the outcome and, on request, the record. The calls share one database, so a test
// that adds an account or moves the fiscal year changes the answers of its later calls.
class CashEntryRulesTest : public CashbookFixture {
protected:
    void SetUp() override {
        // The override hides the base version, which therefore has to be called here.
        CashbookFixture::SetUp();
        Account("1001", "现金");
        Account("1002", "银行存款");
        // This row turns 1002 into a parent, so 1002 itself no longer takes entries.
        Account("1002-1", "工行");
        // FZ is what LookUpAccount returns as the kind: 2 here for the currency account, 1 below
        // for the quantity account. FZN holds the unit.
        Exec("Insert Into XM(KNO,NA,CLAS,FZ,FZN) Values('1003','美元户',1,'2','USD')");
        Exec("Insert Into XM(KNO,NA,CLAS,FZ,FZN) Values('1004','存货',1,'1','吨')");
    }
    // The cells are all texts, so the compiler does not notice swapped arguments: debit comes
    // before credit. The summary is always filled, so a row built here is never without typed
    // text.
    static CCashEntryRow Row(const char* code, const char* debit, const char* credit = "", const char* quantity = "",
                             const char* day = "05", const char* voucher = "7") {
        CCashEntryRow r;
        r.code = code;
        r.debit = debit;
        r.credit = credit;
        r.quantity = quantity;
        r.day = day;
        r.voucher = voucher;
        r.summary = "摘要";
        return r;
    }
    // The date comes from the fixed argument, so the record's date is 20240305 although the row
    // has a day of its own.
    int ByDate(const CCashEntryRow& row, CCashRecord* out = nullptr) {
        CCashRecord r;
        const int outcome = CCashEntryRules::CollectByDate(row, "20240305", &db, r);
        if (out) *out = r;
        return outcome;
    }
    // Here the account comes from the argument and the row gives only the day: day 5 in period
    // 202404 yields 20240405 on account 1004, and the tests leave the row's code empty.
    int ByAccount(const CCashEntryRow& row, bool signCheck, CCashRecord* out = nullptr) {
        CCashRecord r;
        const int outcome = CCashEntryRules::CollectByAccount(row, "202404", "1004", signCheck, &db, r);
        if (out) *out = r;
        return outcome;
    }
};

using R = CCashEntryRules;

TEST(CashEntryRules, VoucherNumbersAndTexts) {
    // Short numbers are filled to four digits and long ones keep their last four, so 123456
    // becomes 3456. Zero and text that is no number give an empty voucher.
    for (const auto& [cell, stored] : {std::pair<const char*, const char*>{"7", "0007"},
                                       {"0", ""}, {"", ""}, {"123456", "3456"}, {"x", ""}})
        EXPECT_EQ(R::VoucherNumber(cell), CString(stored)) << cell;
    EXPECT_EQ(R::ProblemText(0), CString("全部记录行正确！"));
    EXPECT_EQ(R::ProblemText(3), CString("一共有 3 行记录有问题"));
    // The sign moves into the side word, so -0.5 is shown as 0.50 on the credit side. A balance
    // that is practically zero shows the label alone, without figure or side.
    EXPECT_EQ(R::FormatBalance("月末：", 1234.5), CString("月末：1234.50(借)"));
    EXPECT_EQ(R::FormatBalance("月初：", -0.5), CString("月初：0.50(贷)"));
    EXPECT_EQ(R::FormatBalance("月末：", 0.000001), CString("月末："));
}

TEST_F(CashEntryRulesTest, RowsByDateBecomeRecordsOrProblems) {
    CCashRecord r;
    ASSERT_EQ(ByDate(Row("1001", "50"), &r), R::kRecord);
    EXPECT_EQ(r.T + "|" + r.KNO + "|" + r.DZ + "|" + r.CER, CString("20240305|1001|0007|0"));
    // F carries the side, 1 for debit and -1 for credit, while MY holds the amount without a sign.
    EXPECT_EQ(r.F, 1);
    EXPECT_DOUBLE_EQ(r.MY, 50);
    ASSERT_EQ(ByDate(Row("1004", "", "", "3"), &r), R::kRecord);  // a quantity alone
    EXPECT_EQ(r.F, 1);
    EXPECT_DOUBLE_EQ(r.MY, 0);
    ASSERT_EQ(ByDate(Row("1001", "", "20"), &r), R::kRecord);
    EXPECT_EQ(r.F, -1);
    // Whether a row has a figure comes before whether its account exists: 1009 without an amount
    // is empty, with 50 it is a problem. Amounts count at cents, so 0.004 is nothing and 0.005 is
    // a cent. Opposite signs matter only where the account carries a currency or quantity.
    const struct {
        CCashEntryRow row;
        int outcome;
    } cases[] = {
        {Row("1002", "50"), R::kProblem},           // has sub-accounts
        {Row("", "50"), R::kEmpty},                 // no account: dropped
        {Row("1009", "50"), R::kProblem},           // no such account
        {Row("1002-*", "50"), R::kProblem},         // a pattern names nothing
        {Row("1003", "-10", "", "5"), R::kProblem},  // opposite signs on a currency account
        {Row("1001", "-10", "", "5"), R::kRecord},   // allowed on a plain one
        {Row("1001", "0.0005"), R::kEmpty},
        {Row("1001", "0.004"), R::kEmpty},  // 0.00 at cents: no figure, never a row of 0.00
        {Row("1001", "0.005"), R::kRecord},
        {Row("1009", ""), R::kEmpty},
    };
    for (const auto& c : cases) EXPECT_EQ(ByDate(c.row), c.outcome) << c.row.code << " " << c.row.debit;
}

// Every row a save leaves out is named with its reason; a row with text but
// no amount is named too, so that nothing typed disappears without a word.
TEST_F(CashEntryRulesTest, RowsLeftOutAreNamedWithTheirReason) {
    // A one with 400 zeros is beyond the largest double, about 1.8e308, so it looks like a number
    // but cannot be stored.
    const std::string huge = "1" + std::string(400, '0');
    const struct {
        CCashEntryRow row;
        const char* why;
    } cases[] = {
        {Row("999", "50"), "账户“999”不存在或还有子账户"},
        {Row("1003", "-10", "", "5"), "金额与外币或数量的符号相反"},
        {Row("1001", huge.c_str()), ""},
    };
    for (const auto& c : cases) {
        CCashRecord r;
        CString why;
        ASSERT_EQ(CCashEntryRules::CollectByDate(c.row, "20240305", &db, r, &why), R::kProblem) << c.why;
        // The reason for the huge amount quotes the typed text in full, so it is put together here
        // and the table leaves it empty.
        if (*c.why) EXPECT_EQ(why, CString(c.why));
        else EXPECT_EQ(why, CString("借方金额“") + huge.c_str() + "”不是可以存盘的数字");
    }
    CCashRecord r;
    CString why;
    EXPECT_EQ(CCashEntryRules::CollectByAccount(Row("", "100", "", "", "31"), "202404", "1004", true, &db, r, &why),
              R::kProblem);
    EXPECT_EQ(why, CString("日“31”不在本月或本年度内"));
    // The code and the summary count as typed although there is no amount; the blanks in the row
    // below do not.
    EXPECT_TRUE(R::HasTypedText(Row("999", "")));
    CCashEntryRow blank;
    blank.summary = "  ";
    EXPECT_FALSE(R::HasTypedText(blank));
    CStringArray lines;
    lines.Add("第2行：账户“999”不存在或还有子账户");
    lines.Add(CString("第3行：") + R::kNoAmountReason);
    // The number in the heading is the count of lines, which follow one per line before the
    // question.
    EXPECT_EQ(R::ProblemQuestion(lines), CString("一共有 2 行记录有问题：\n\n第2行：账户“999”不存在或还有子账户\n第3行：") +
                                             R::kNoAmountReason + "\n\n存盘时将不保存这些行。继续存盘吗？");
}

TEST_F(CashEntryRulesTest, RowsByAccountCheckTheirDayAndSigns) {
    CCashRecord r;
    ASSERT_EQ(ByAccount(Row("", "0.005", "", "", "5"), true, &r), R::kRecord);
    EXPECT_EQ(r.T + "|" + r.KNO, CString("20240405|1004"));
    // Half a cent is rounded up before it reaches the record, so the caller sees the figure that
    // is saved.
    EXPECT_DOUBLE_EQ(r.MY, 0.01);  // as stored: at cents
    EXPECT_EQ(ByAccount(Row("", "0.002", "", "", "5"), true), R::kEmpty);
    // The same row of 100 against -10 is a problem or a record depending on the sign check alone.
    // A wrong day counts only when the row has a figure: the last row has day 31 but no amount and
    // is simply empty.
    const struct {
        CCashEntryRow row;
        bool signCheck;
        int outcome;
    } cases[] = {
        {Row("", "0.0005"), true, R::kEmpty},
        {Row("", "100", "", "-10"), true, R::kProblem},
        {Row("", "100", "", "10"), true, R::kRecord},
        {Row("", "100", "", "-10"), false, R::kRecord},
        {Row("", "100", "", "", "31"), true, R::kProblem},  // April has 30 days
        {Row("", "100", "", "", ""), true, R::kProblem},
        {Row("", "100", "", "", "0"), true, R::kProblem},
        {Row("", "", "", "", "31"), true, R::kEmpty},
    };
    for (const auto& c : cases) EXPECT_EQ(ByAccount(c.row, c.signCheck), c.outcome) << c.row.day << " " << c.row.quantity;
    CCashEntryRow flagged = Row("", "1");
    flagged.flag = "7";
    ASSERT_EQ(ByAccount(flagged, true, &r), R::kRecord);
    // The 7 typed as the row's flag is not carried over; a new record starts with 0.
    EXPECT_EQ(r.CER, CString("0"));
}

TEST_F(CashEntryRulesTest, AccountsAreUsableOnlyWithoutSubAccounts) {
    CString name, kind;
    EXPECT_TRUE(R::LookUpAccount(&db, "1002-1", &name, &kind));
    // The name includes the parent's, joined with a slash.
    EXPECT_EQ(name, CString("银行存款/工行"));
    EXPECT_EQ(kind, CString("0"));
    EXPECT_TRUE(R::LookUpAccount(&db, "1003", nullptr, &kind));
    EXPECT_EQ(kind, CString("2"));
    Account("1005-1", "孤儿");  // a sub-account whose parent is missing
    // 1005 has a child but no row of its own. The star and question mark would match real accounts
    // if the code were used as a pattern, and the quote would break an SQL text, so codes must be
    // compared literally.
    for (const char* code : {"1002", "", "1005", "100*", "1002-?", "1001'"})
        EXPECT_FALSE(R::LookUpAccount(&db, code)) << code;
}

TEST_F(CashEntryRulesTest, DateChecksOfTheDatePage) {
    // A box of 0 marks the accepted date and doubles as the expected result in the loop. 2024 is a
    // leap year, so 29 February passes and 30 February fails.
    const struct {
        const char *y, *m, *d;
        const char* message;
        int box;
    } cases[] = {
        {"2023", "12", "31", "你输入的年已不在本年度之内，请重输", 1105},
        {"2024", "13", "1", "非法的月份，请重输", 1197},
        {"2024", "2", "30", "非法的日期，请重输", 1198},
        {"2024", "3", "0", "非法的日期，请重输", 1198},
        {"2024", "x", "1", "非法的月份，请重输", 1197},
        {"2024", "2", "29", "", 0},
    };
    for (const auto& c : cases) {
        CString date, message;
        int box = 0;
        EXPECT_EQ(R::CheckDate(c.y, c.m, c.d, &db, date, message, box), c.box == 0) << c.message;
        EXPECT_EQ(message, CString(c.message));
        EXPECT_EQ(box, c.box);
    }
    // A fiscal year from 1 April: 1 March of the calendar year is outside it.
    Exec("Update SysCsTab Set CsVal='20240401' Where Cs=4 And CsN=1");
    CString date, message;
    int box = 0;
    EXPECT_FALSE(R::CheckDate("2024", "03", "01", &db, date, message, box));
    EXPECT_EQ(message, CString("日期已不在本年度内，请重输"));
    // The date is filled in even though the check fails, so callers must go by the result and not
    // by a non-empty date.
    EXPECT_EQ(date, CString("20240301"));
}

TEST_F(CashEntryRulesTest, PeriodChecksOfTheAccountPage) {
    // 1989 is refused as a year as such, while 2025 is a possible year that lies outside this
    // file's. The account rows have a good year and month, so only the account can be at fault.
    const struct {
        const char *y, *m, *code;
        const char* message;
        int box;
    } cases[] = {
        {"1989", "3", "1001", "输入年度不合理，请重输！", 1194},
        {"2024", "13", "1001", "输入月份不合理，请重输！", 1195},
        {"2025", "1", "1001", "指定月份不在本年度内，请重输！", 1194},
        {"2024", "3", "1002", "账户“1002”不存在或还有子账户，请重输！", 1105},
        {"2024", "3", "", "账户“”不存在或还有子账户，请重输！", 1105},
        {"2024", "3", "1*", "账户“1*”不存在或还有子账户，请重输！", 1105},
        {"2024", "3", "1002-1", "", 0},
    };
    for (const auto& c : cases) {
        CString period, message;
        int box = 0;
        EXPECT_EQ(R::CheckAccountPeriod(c.y, c.m, c.code, &db, period, message, box), c.box == 0) << c.message;
        EXPECT_EQ(message, CString(c.message));
        EXPECT_EQ(box, c.box);
        if (c.box == 0) {
            // The month is filled to two digits, 3 to 03. The period is compared only for the
            // accepted row.
            EXPECT_EQ(period, CString("202403"));
        }
    }
}

TEST_F(CashEntryRulesTest, DaysStepInsideTheFiscalYear) {
    // Steps go by the calendar, through the leap day and month ends. At either end of the fiscal
    // year the answer is an empty text, which callers must test before using it as a day.
    EXPECT_EQ(R::StepDay("20240301", false, &db), CString("20240229"));
    EXPECT_EQ(R::StepDay("20240228", true, &db), CString("20240229"));
    EXPECT_EQ(R::StepDay("20240131", true, &db), CString("20240201"));
    EXPECT_EQ(R::StepDay("20241231", true, &db), CString());
    EXPECT_EQ(R::StepDay("20240101", false, &db), CString());
    EXPECT_TRUE(R::IsValidDay("202402", "29", &db));
    EXPECT_FALSE(R::IsValidDay("202404", "31", &db));
    // A real date, refused only because it lies outside the fiscal year.
    EXPECT_FALSE(R::IsValidDay("202501", "01", &db));
}

TEST_F(CashEntryRulesTest, QuantityRateAndAmountsFollowEachOther) {
    CCashAmounts a;
    // Both cells must be marked as present for the figures to be linked; the plain row further
    // down sets neither.
    a.has[CCashAmounts::kQuantity] = a.has[CCashAmounts::kRate] = true;
    a.Change(CCashAmounts::kQuantity, "10");
    a.Change(CCashAmounts::kDebit, "68.3");
    // The amount was typed last, so the rate follows: 68.3 / 10 = 6.83. Typing the rate 7 turns
    // this round and gives the amount 10 * 7 = 70.
    EXPECT_EQ(a.text[CCashAmounts::kRate], CString("6.83"));
    a.Change(CCashAmounts::kRate, "7");
    EXPECT_EQ(a.text[CCashAmounts::kDebit], CString("70"));
    // A new quantity keeps the amount and moves the rate: 70 / 20 = 3.5.
    a.Change(CCashAmounts::kQuantity, "20");
    EXPECT_EQ(a.text[CCashAmounts::kDebit], CString("70"));
    EXPECT_EQ(a.text[CCashAmounts::kRate], CString("3.5"));
    // The rate loses its sign before it is used, so the amount is 20 * 7 = 140 and stays positive.
    a.Change(CCashAmounts::kRate, "-7");
    EXPECT_EQ(a.text[CCashAmounts::kRate], CString("7"));
    EXPECT_EQ(a.text[CCashAmounts::kDebit], CString("140"));
    // A credit typed empties the debit; the amount then follows into the credit.
    a.Change(CCashAmounts::kCredit, "40");
    EXPECT_EQ(a.text[CCashAmounts::kDebit], CString());
    // The rate is now taken from the credit, 40 / 20 = 2, and with quantity 4 it becomes 40 / 4 =
    // 10.
    EXPECT_EQ(a.text[CCashAmounts::kRate], CString("2"));
    a.Change(CCashAmounts::kQuantity, "4");
    EXPECT_EQ(a.text[CCashAmounts::kCredit], CString("40"));
    EXPECT_EQ(a.text[CCashAmounts::kRate], CString("10"));

    CCashAmounts plain;
    plain.text[CCashAmounts::kCredit] = "50";
    // The result is a bit mask of the other cells that changed. A typed zero is no amount and
    // leaves the credit alone; 100 empties it and reports its bit.
    EXPECT_EQ(plain.Change(CCashAmounts::kDebit, "0"), 0);
    EXPECT_EQ(plain.text[CCashAmounts::kCredit], CString("50"));
    EXPECT_EQ(plain.Change(CCashAmounts::kDebit, "100"), 1 << CCashAmounts::kCredit);
    EXPECT_EQ(plain.text[CCashAmounts::kCredit], CString());

    CCashAmounts unit;
    unit.has[CCashAmounts::kQuantity] = unit.has[CCashAmounts::kRate] = true;
    unit.Change(CCashAmounts::kQuantity, "2");
    unit.Change(CCashAmounts::kRate, "3.5");
    // With both sides empty, the amount from quantity and rate goes to the debit: 2 * 3.5 = 7.
    EXPECT_EQ(unit.text[CCashAmounts::kDebit], CString("7"));
    // Written past Change, so nothing follows yet. The next change reads the cell as it stands and
    // gives the rate 10 / 4 = 2.5.
    unit.text[CCashAmounts::kQuantity] = "4";
    unit.Change(CCashAmounts::kDebit, "10");
    EXPECT_EQ(unit.text[CCashAmounts::kRate], CString("2.5"));
}

}  // namespace
