// The ledger record search without a window: the conditions' checks and
// refusals, the statements they make (quoted, whatever the texts hold), the
// condition text, and the lines and total line that a search finds in either
// ledger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BooksFixture.h"
#include "ledger/books/LedgerSearchConditions.h"
#include "ledger/books/LedgerSearchRow.h"

using namespace bookstest;

namespace {

using Field = CLedgerSearchConditions::Field;

// Holds one set of conditions for ledger 1, which a test fills and then runs through Check and
// Query.
class LedgerSearchTest : public BooksFixture {
protected:
    void SetUp() override {
        BooksFixture::SetUp();
        // Inserted by hand to get a name of its own, 现金, which the condition text shows; Account
        // names its accounts 名 followed by the code.
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1001','现金',1,'0','0')");
        for (const char* code : {"1001-01", "10010", "2001"}) Account(code);
        conditions.m_strYear = "2024";
    }
    // A posted line of P0: a debit for a positive amount, a credit for a negative one.
    void Post(const std::string& kno, const std::string& tt, double amount, const std::string& mry = "摘要",
              const std::string& cer = "0001", const std::string& mk = "4") {
        // Hides the fixture's helper of the same name, which also takes a day. The amount is
        // stored without a sign and F carries the side: -30 becomes F -1 with MY 30.
        Line l;
        l.kno = kno;
        l.tt = tt;
        l.cer = cer;
        l.f = amount < 0 ? -1 : 1;
        l.my = amount < 0 ? -amount : amount;
        l.mry = mry;
        l.mk = mk;
        Add(l);
    }
    // The refusal of Check, with its field.
    std::string Refusal(Field expected) {
        // Starts from kNoField, so a check that passes is expected to leave the field as it is and
        // return an empty text.
        Field field = CLedgerSearchConditions::kNoField;
        const CString text = conditions.Check(&db, field);
        EXPECT_EQ(field, expected) << text.GetString();
        return text.GetString();
    }
    // The lines the conditions find (after their check), as "account amount" texts, the total line last.
    std::vector<std::string> Found() {
        // Check runs before the statement is built because it also tidies the conditions, for
        // instance by removing blanks from the summary. A refusal comes back as the only text, so
        // a comparison with expected lines fails and shows the reason.
        Field field = CLedgerSearchConditions::kNoField;
        const CString refusal = conditions.Check(&db, field);
        if (!refusal.IsEmpty()) return {refusal.GetString()};
        CLedgerSearchRowArray rows;
        CLedgerSearchRow::Query(conditions.BuildSearchSql(), rows, &db, conditions.AccountTable());
        std::vector<std::string> texts;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            CString text;
            // The total line has no account, so it reads "total 1 30". %g keeps six significant
            // digits, just enough for 600.004.
            text.Format("%s%s %d %g", rows[i].m_strSummary == kLabelSearchTotal ? "total" : "",
                        rows[i].m_strAccount.GetString(), rows[i].m_nDirection, rows[i].m_dAmount);
            texts.push_back(text.GetString());
        }
        return texts;
    }

    // Ledger 1 searches P0 and takes names from Subt; ledger 2, used further down, searches PX and
    // XM.
    CLedgerSearchConditions conditions{1};
};

using Texts = std::vector<std::string>;

// The builders work from the members without a check before them. Months are compared as numbers,
// and the amounts are written with two decimals and a small tolerance at both ends, so that 100
// and 200 themselves are found. The year appears in the condition text but not in the statement.
TEST_F(LedgerSearchTest, TheStatementAndConditionTextOfAFullSetOfConditions) {
    conditions.m_strAccount = "1001";
    conditions.m_strYear = "2006";
    conditions.m_strFirstMonth = "3";
    conditions.m_strLastMonth = "5";
    conditions.m_strFirstAmount = "100";
    conditions.m_strSecondAmount = "200";
    conditions.m_nDirection = CLedgerSearchConditions::kDebit;
    conditions.m_strSummary = "费";
    EXPECT_EQ(conditions.BuildCountSql(),
              CString("Select Count(*) From P0 Where Val(TT)>=3 And Val(TT)<=5 And MK='4' And F=1 And "
                      "Instr(1,MRY,'费',0)>0 And (KNO='1001' Or KNO Like '1001-*') And MY-100.00>=-0.000001 And "
                      "MY-200.00<=0.000001"));
    EXPECT_EQ(conditions.Describe(&db),
              CString("账户：现金  2006 年 3 月 至 5 月 金额在[100.00 ～ 200.00]内(借方) 摘要包含“费”"));
    // This flag changes the order alone; the conditions are the same as in the count, so both
    // statements speak of the same lines.
    conditions.m_bByAccount = 1;
    EXPECT_EQ(conditions.BuildSearchSql(),
              CString("Select F,MY,Rtrim(T),Rtrim(CER),Rtrim(KNO),Rtrim(MRY)  From P0 Where Val(TT)>=3 And "
                      "Val(TT)<=5 And MK='4' And F=1 And Instr(1,MRY,'费',0)>0 And (KNO='1001' Or KNO Like "
                      "'1001-*') And MY-100.00>=-0.000001 And MY-200.00<=0.000001 Order By KNO,TT,CER"));

    // One month, one amount, credit, no account.
    CLedgerSearchConditions other(1);
    // With one amount the range gives way to a comparison within 0.00001, and with equal months
    // the text names the month once.
    other.m_strYear = "2006";
    other.m_strFirstMonth = "04";
    other.m_strLastMonth = "04";
    other.m_strSecondAmount = "150";
    other.m_nDirection = CLedgerSearchConditions::kCredit;
    EXPECT_EQ(other.BuildCountSql(), CString("Select Count(*) From P0 Where Val(TT)>=4 And Val(TT)<=4 And MK='4' "
                                             "And F=-1 And abs(MY-150.00)<0.00001"));
    EXPECT_EQ(other.Describe(&db), CString("  2006 年 4 月 限制金额 = 150.00(贷方)"));
    EXPECT_EQ(other.BuildSearchSql().Right(16), CString(" Order By TT,CER"));
}

// A quote in a text is doubled in the statement and so remains part of the text searched for. The
// account must exist exactly as typed, which is why 10* is refused although it would match as a
// pattern.
TEST_F(LedgerSearchTest, TextsReachTheStatementsQuoted) {
    // Remembered texts are not bound by the dialog's input formats.
    Post("1001", "03", 5, "付'x");
    conditions.m_strSummary = "付'x";
    conditions.m_strAccount = "1001' Or '1'='1";
    EXPECT_EQ(Refusal(CLedgerSearchConditions::kAccountField), "给定的科代码不存在，请重输!");
    conditions.m_strAccount = "10*";  // a code, never a pattern
    EXPECT_EQ(Refusal(CLedgerSearchConditions::kAccountField), "给定的科代码不存在，请重输!");
    conditions.m_strAccount = "1001";
    EXPECT_EQ(Found(), (Texts{"1001 1 5"}));
    EXPECT_NE(conditions.BuildCountSql().Find("Instr(1,MRY,'付''x',0)>0"), -1);
}

// 10010 begins with the same digits but has no "-" after 1001, and the 80 has MK 0, so the total
// is 10 + 20 = 30.
TEST_F(LedgerSearchTest, AnAccountFindsItselfAndItsSubAccountsOnly) {
    Post("1001", "03", 10);
    Post("1001-01", "04", 20);
    Post("10010", "03", 40);
    Post("1001", "03", 80, "摘要", "0002", "0");  // not posted
    conditions.m_strAccount = "1001";
    EXPECT_EQ(Found(), (Texts{"1001 1 10", "1001-01 1 20", "total 1 30"}));
}

// Both ends of the range belong to it, while 99.99 and 200.01 fall outside. 150.004 lies in the
// range but is 0.004 away from 150, far more than a single amount allows.
TEST_F(LedgerSearchTest, AmountsSelectARangeOrOneAmount) {
    for (double amount : {99.99, 100.0, 150.0, 150.004, 200.0, 200.01}) Post("2001", "03", amount);
    conditions.m_strAccount = "2001";
    conditions.m_strFirstAmount = "100";
    conditions.m_strSecondAmount = "200";
    EXPECT_EQ(Found(), (Texts{"2001 1 100", "2001 1 150", "2001 1 150.004", "2001 1 200", "total 1 600.004"}));
    conditions.m_strFirstAmount.Empty();
    conditions.m_strSecondAmount = "150";
    EXPECT_EQ(Found(), (Texts{"2001 1 150"}));  // a single line has no total line
    conditions.m_strFirstAmount = "150";
    EXPECT_EQ(Found(), (Texts{"2001 1 150"}));  // equal amounts are one amount
}

// The total line is stored like any line, as a direction and an amount without a sign. The sums
// 70, 0 and -1 therefore read as 1 70, 0 0 and -1 1.
TEST_F(LedgerSearchTest, TheTotalLineTakesTheSignOfTheSum) {
    Post("2001", "03", 100, "摘要", "0001");
    Post("2001", "03", -30, "摘要", "0002");
    conditions.m_strAccount = "2001";
    EXPECT_EQ(Found(), (Texts{"2001 1 100", "2001 -1 30", "total 1 70"}));
    Post("2001", "04", -70);
    EXPECT_EQ(Found().back(), "total 0 0");
    Post("2001", "05", -1);
    EXPECT_EQ(Found().back(), "total -1 1");
    // Only one debit is left, so there is no total line.
    conditions.m_nDirection = CLedgerSearchConditions::kDebit;
    EXPECT_EQ(Found(), (Texts{"2001 1 100"}));
}

// Year, month and day are cut from the record's date, the number comes from CER and the name from
// the account table handed to Query.
TEST_F(LedgerSearchTest, LinesCarryTheirDateNumberAndAccountName) {
    Line l;
    l.kno = "1001-01";
    l.tt = "03";
    l.day = "09";
    l.cer = "0007";
    l.my = 12.5;
    l.mry = "差旅费";
    Add(l);
    conditions.m_strSummary = "旅";
    CLedgerSearchRowArray rows;
    Field field = CLedgerSearchConditions::kNoField;
    ASSERT_TRUE(conditions.Check(&db, field).IsEmpty());
    EXPECT_EQ(CLedgerSearchRow::Query(conditions.BuildSearchSql(), rows, &db, "Subt"), 1);
    ASSERT_EQ(rows.GetSize(), 1);
    EXPECT_EQ(rows[0].m_strYear, CString("2024"));
    EXPECT_EQ(rows[0].m_strMonth, CString("03"));
    EXPECT_EQ(rows[0].m_strDay, CString("09"));
    EXPECT_EQ(rows[0].m_strNumber, CString("0007"));
    EXPECT_EQ(rows[0].m_strSummary, CString("差旅费"));
    EXPECT_EQ(rows[0].m_strName, CString("名1001-01"));
    EXPECT_DOUBLE_EQ(rows[0].m_dAmount, 12.5);
}

// Several cases are wrong in two places, and only the first fault is reported: account, first
// amount, second amount, their order, then the months. Whether there are any records is asked
// last.
TEST_F(LedgerSearchTest, RefusalsInTheirOrder) {
    Post("2001", "03", 100, "办公 费");
    struct Case {
        const char* account;
        const char* first;
        const char* second;
        const char* m1;
        const char* m2;
        Field field;
        const char* message;
    };
    // A range from 300 to 200 is blamed on the second amount. Months 04 to 12 are valid, but the
    // only line is in March, so the refusal is that nothing was found. With "-" as the first
    // amount the line of 100 is still found.
    const Case cases[] = {
        {"3001", "x", "", "01", "12", CLedgerSearchConditions::kAccountField, "给定的科代码不存在，请重输!"},
        {"", "1.2.3", "x", "01", "12", CLedgerSearchConditions::kFirstAmountField, "非法的金额，请重输!"},
        {"", "1", "abc", "01", "12", CLedgerSearchConditions::kSecondAmountField, "非法的金额，请重输!"},
        {"", "", "1e5", "01", "12", CLedgerSearchConditions::kSecondAmountField, "非法的金额，请重输!"},
        {"", "300", "200", "01", "12", CLedgerSearchConditions::kSecondAmountField, "后一个金额应不小于前一个金额"},
        {"", "", "", "00", "12", CLedgerSearchConditions::kFirstMonthField, "起始月份不合理，请重输!"},
        {"", "", "", "ab", "12", CLedgerSearchConditions::kFirstMonthField, "起始月份不合理，请重输!"},
        {"", "", "", "03", "02", CLedgerSearchConditions::kLastMonthField, "终止月份不合理，请重输!"},
        {"", "", "", "03", "13", CLedgerSearchConditions::kLastMonthField, "终止月份不合理，请重输!"},
        {"", "", "", "04", "12", CLedgerSearchConditions::kSummaryField, "没有满足条件的记录"},
        {"", "-", "", "01", "03", CLedgerSearchConditions::kNoField, ""},  // "-" reads as 0
    };
    for (const Case& c : cases) {
        conditions.m_strAccount = c.account;
        conditions.m_strFirstAmount = c.first;
        conditions.m_strSecondAmount = c.second;
        conditions.m_strFirstMonth = c.m1;
        conditions.m_strLastMonth = c.m2;
        EXPECT_EQ(Refusal(c.field), c.message) << c.account << c.first << c.second << c.m1 << c.m2;
    }
    // The blanks of a summary are removed, then the text is searched.
    conditions.m_strSummary = " 办公 费 ";
    // The record still has its blank, 办公 费, and no longer matches the tidied text. Check has
    // changed the member itself, which the next line confirms.
    EXPECT_EQ(Refusal(CLedgerSearchConditions::kSummaryField), "没有满足条件的记录");
    EXPECT_EQ(conditions.m_strSummary, CString("办公费"));
    Post("2001", "03", 7, "办公费");
    EXPECT_EQ(Refusal(CLedgerSearchConditions::kNoField), "");
}

// The same code exists in both books with different amounts. Only the 3 from PX may come back,
// numbered by DZ and named from XM.
TEST_F(LedgerSearchTest, TheCashierBookSearchesItsOwnTables) {
    Account("1002", "0", 0, 0, "XM");
    Line l;
    l.kno = "1002";
    l.tt = "03";
    l.dz = "X9";
    l.my = 3;
    Add(l, "PX");
    Post("1002", "03", 4);  // a ledger line of the same code
    CLedgerSearchConditions cashier(2);
    cashier.m_strAccount = "1002";
    cashier.m_strYear = "2024";
    EXPECT_EQ(cashier.EntryTable(), CString("PX"));
    Field field = CLedgerSearchConditions::kNoField;
    ASSERT_TRUE(cashier.Check(&db, field).IsEmpty());
    EXPECT_NE(cashier.BuildSearchSql().Find("Rtrim(DZ)"), -1);
    CLedgerSearchRowArray rows;
    CLedgerSearchRow::Query(cashier.BuildSearchSql(), rows, &db, cashier.AccountTable());
    ASSERT_EQ(rows.GetSize(), 1);
    EXPECT_EQ(rows[0].m_strNumber, CString("X9"));
    EXPECT_EQ(rows[0].m_strName, CString("名1002"));
    // No months were set, so the text shows the defaults, January to December.
    EXPECT_EQ(cashier.Describe(&db), CString("账户：名1002  2024 年 1 月 至 12 月"));
}

// By default the lines come by month: March, April, May. With the flag the account code goes
// first, so 1001 from May leads.
TEST_F(LedgerSearchTest, OrderByAccountOrByDate) {
    Post("2001", "04", 1, "费", "0001");
    Post("1001", "05", 2, "费", "0001");
    Post("1001-01", "03", 3, "费", "0002");
    conditions.m_strSummary = "费";
    EXPECT_EQ(Found(), (Texts{"1001-01 1 3", "2001 1 1", "1001 1 2", "total 1 6"}));
    conditions.m_bByAccount = 1;
    EXPECT_EQ(Found(), (Texts{"1001 1 2", "1001-01 1 3", "2001 1 1", "total 1 6"}));
}

// The nine texts are kept by position: the summary at 0, the year at 4, the months at 5 and 6, the
// order at 7 and the direction at 8.
TEST(LedgerSearchTexts, DefaultsAndRoundTrip) {
    CStringArray texts;
    CLedgerSearchConditions::DefaultTexts(texts, 2006);
    ASSERT_EQ(texts.GetSize(), 9);
    EXPECT_EQ(texts[4], CString("2006"));
    EXPECT_EQ(texts[5], CString("01"));
    EXPECT_EQ(texts[6], CString("12"));
    EXPECT_EQ(texts[7], CString("0"));
    EXPECT_EQ(texts[8], CString("3"));
    texts[0] = "费";
    texts[7] = "x";  // any other order text: by account
    texts[8] = "2";
    CLedgerSearchConditions conditions(1);
    conditions.FromTexts(texts);
    EXPECT_EQ(conditions.m_strSummary, CString("费"));
    EXPECT_EQ(conditions.m_bByAccount, 1);
    EXPECT_EQ(conditions.m_nDirection, CLedgerSearchConditions::kCredit);
    // A direction outside the known values is written back as "3", the default.
    conditions.m_nDirection = 7;
    conditions.m_strYear = "1999";
    conditions.ToTexts(texts);
    EXPECT_EQ(texts[7], CString("1"));
    EXPECT_EQ(texts[8], CString("3"));
    EXPECT_EQ(texts[4], CString("2006"));  // the year text stays
    // Missing texts take their defaults; any filled field is a condition.
    CStringArray few;
    // The object still holds the values of the earlier texts. That it has no condition afterwards
    // shows that missing texts are reset and not left as they were.
    conditions.FromTexts(few);
    EXPECT_EQ(conditions.m_strLastMonth, CString("12"));
    EXPECT_FALSE(conditions.HasCondition());
    few.Add("");
    few.Add("");
    few.Add("");
    // A lone "-" counts as filled in, although an amount of "-" reads as 0 elsewhere.
    few.Add("-");
    conditions.FromTexts(few);
    EXPECT_TRUE(conditions.HasCondition());
}

}  // namespace
