// Interest on balances: the product of balance and days by both day counts,
// the record states, the levels and remove-zero, the rate kinds, the
// conditions of both dialogs, and the posting of the interest into the
// cashier book, whole or not at all.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>

#include "ledger/books/BooksFixture.h"
#include "ledger/books/Interest.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DbConnection.h"

using namespace bookstest;

namespace {

// Shares the calls and row helpers of the interest tests. Each test builds its accounts and lines
// in the fixture's db first and then calls Calc, which reads them back; nothing is kept between
// two Calc calls but those records.
class InterestTest : public BooksFixture {
protected:
    // Runs CalcInterest at a fixed daily rate of 0.3 per mille. By default it counts actual days
    // (method 0), takes the debit direction (1), lists one level, leaves out unposted lines, keeps
    // zero rows and reads P0. The count returned must equal the size of the array, so every test
    // checks that as well.
    CInterestRowArray Calc(const CString& code, const char* start, const char* end, int method = 0,
                           int direction = 1, int level = 0, int include = 0, int removeZero = 0,
                           const char* table = "P0", IInterestProgress* progress = nullptr) {
        CInterestRowArray rows;
        const int n = CalcInterest(code, start, end, 0.3, direction, method, level, include, 1, removeZero, rows, &db,
                                   table, progress);
        EXPECT_EQ(n, rows.GetSize());
        return rows;
    }
    // Writes a record straight into PX, so that a posting finds record numbers already taken. Its
    // summary is 'x', which keeps it out of the counts that select MRY='结息'. TT is the two
    // characters after the year: "20240320" gives "03".
    void CashRow(const char* kno, const char* date, int rn) {
        CString sql;
        sql.Format("Insert Into PX(T,CER,RN,DZ,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values('%s','0',%d,'','x','%s',1,1,0,"
                   "'4','%.2s','001','0','0')",
                   date, rn, kno, date + 4);
        db.Execute(sql);
    }
    // The condition goes into the statement as it stands, so texts in it must bring their own
    // quotes.
    long Rows(const char* where) { return QueryLong(&db, CString("Select Count(*) From PX Where ") + where); }
};

// The end date itself bears no days: 20240101 to 20240131 is 30 days, and 10000 × 30 = 300000.
TEST_F(InterestTest, ProductWeighsEachAmountWithItsDaysToTheEnd) {
    struct Case {
        const char* name;
        const char* start;
        const char* end;
        int method, direction;
        double product;
    };
    Account("101");
    Opening("101", 10000);
    // From 20240131 to 20240301 both counts are tried on the same dates. Equal months give 30 + 1
    // = 31 days and 310000; the calendar of a leap year gives 30 days and 300000. Direction 0 only
    // turns the sign.
    for (const Case& c : {
             Case{"actual days", "20240101", "20240131", 0, 1, 300000},
             Case{"equal months: one month of 30 and a day", "20240131", "20240301", 1, 1, 310000},
             Case{"actual days over February", "20240131", "20240301", 0, 1, 300000},
             Case{"debit direction of a debit balance", "20240101", "20240131", 0, 0, -300000},
         }) {
        // An empty code asks for the top-level accounts, here the single 101.
        const CInterestRowArray rows = Calc("", c.start, c.end, c.method, c.direction);
        ASSERT_EQ(rows.GetSize(), 1) << c.name;
        EXPECT_EQ(rows[0].m_strCode, "101");
        EXPECT_DOUBLE_EQ(rows[0].m_dProduct, c.product) << c.name;
        // The rate is per mille, hence the factor 0.001: 300000 × 0.3 × 0.001 = 90.
        EXPECT_NEAR(rows[0].m_dInterest, c.product * 0.3 * 0.001, 1e-9) << c.name;
    }
    // Ten days remain after the 21st, so this line adds 5000 × 10 = 50000 to the 300000 of the
    // opening balance.
    Post("101", "01", "21", 5000);
    Post("101", "01", "31", 777);    // on the end date: no days
    Post("101", "03", "01", 99999);  // after the end
    EXPECT_DOUBLE_EQ(Calc("", "20240101", "20240131")[0].m_dProduct, 350000);
    // Lines before the start weigh like the opening balance.
    EXPECT_DOUBLE_EQ(Calc("", "20240201", "20240211")[0].m_dProduct, (10000 + 5000 + 777) * 10.0);
}

// A credit balance is negative, so -10000 × 30 days is -300000 in the debit direction. Direction 0
// turns it to 300000, which earns 90; direction 1 leaves the interest at -90.
TEST_F(InterestTest, CreditBalanceEarnsPositiveInterestInTheCreditDirection) {
    Account("201");
    Opening("201", -10000);
    const CInterestRowArray credit = Calc("", "20240101", "20240131", 0, 0);
    EXPECT_DOUBLE_EQ(credit[0].m_dProduct, 300000);
    EXPECT_DOUBLE_EQ(credit[0].m_dInterest, 90);
    EXPECT_DOUBLE_EQ(Calc("", "20240101", "20240131", 0, 1)[0].m_dInterest, -90);
}

// The opening 100 weighs 30 days, 3000, whatever the include flag says. The line of the 11th has
// MK 1 and weighs 1000 × 20 = 20000, which joins only with the flag: 23000.
TEST_F(InterestTest, UnpostedLinesCountOnlyWhenIncludedAndOpeningRowsAlways) {
    Account("101");
    Opening("101", 100);
    Line l;
    l.kno = "101";
    l.tt = "01";
    l.day = "11";
    l.my = 1000;
    l.mk = "1";
    Add(l);
    EXPECT_DOUBLE_EQ(Calc("", "20240101", "20240131", 0, 1, 0, 0)[0].m_dProduct, 3000);
    EXPECT_DOUBLE_EQ(Calc("", "20240101", "20240131", 0, 1, 0, 1)[0].m_dProduct, 23000);
    // The cashier book selects by MK the same way.
    Account("101", "0", 0, 0, "XM");
    // The opening was written for P0 alone, so PX starts from nothing: product 0 without the flag
    // and 20000 with it. The account still has its row at 0, because zero rows are kept here.
    Add(l, "PX");
    EXPECT_DOUBLE_EQ(Calc("", "20240101", "20240131", 0, 1, 0, 0, 0, "PX")[0].m_dProduct, 0);
    EXPECT_DOUBLE_EQ(Calc("", "20240101", "20240131", 0, 1, 0, 1, 0, "PX")[0].m_dProduct, 20000);
}

// Records the number announced by Start and counts the calls of Step, so that a test can compare
// both with the rows listed.
class CountingProgress : public IInterestProgress {
public:
    void Start(int accounts) override { started = accounts; }
    void Step() override { ++steps; }
    int started = 0, steps = 0;
};

// The sub-account separator is "-", so 1011 is an account of its own although its code begins with
// 101. A parent's product takes in its whole subtree: over ten days 101 has (100 + 200) × 10 =
// 3000.
TEST_F(InterestTest, LevelsListChildrenOrTheWholeSubtreeAndRemoveZero) {
    for (const char* code : {"101", "101-01", "101-02", "101-02-01", "1011", "102"}) Account(code);
    Opening("101-01", 100);
    Opening("101-02-01", 200);
    Opening("1011", 1000);  // no sub-account of 101
    // Puts each row into one text of code, name and product, so that a mismatch prints readably.
    // The cast to long cuts decimals off, which loses nothing here because the products are whole.
    auto listed = [](const CInterestRowArray& rows) {
        std::vector<std::string> out;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i)
            out.push_back(std::string(rows[i].m_strCode.GetString()) + "|" + rows[i].m_strName.GetString() + "|" +
                          std::to_string(static_cast<long>(rows[i].m_dProduct)));
        return out;
    };
    using V = std::vector<std::string>;
    CountingProgress progress;
    // The expected order puts 102 before 1011. That is neither the order in which the accounts
    // were added nor plain text order, where 1011 would come second.
    EXPECT_EQ(listed(Calc("", "20240101", "20240111", 0, 1, 0, 0, 0, "P0", &progress)),
              (V{"101|名101|3000", "102|名102|0", "1011|名1011|10000"}));
    EXPECT_EQ(progress.started, 3);
    EXPECT_EQ(progress.steps, 3);
    CountingProgress two;
    // With a parent code and level 0 only the direct children are listed; the 2000 of 101-02 come
    // from its own child 101-02-01.
    EXPECT_EQ(listed(Calc("101", "20240101", "20240111", 0, 1, 0, 0, 0, "P0", &two)),
              (V{"101-01|名101-01|1000", "101-02|名101-02|2000"}));
    // Listing the children of a given code does not announce a number of accounts to the progress.
    EXPECT_EQ(two.started, 0);
    // Level 1 lists the whole subtree and indents each name by two blanks per level below the code
    // asked for. A parent and its child both show the same 2000, so these rows must not be added
    // up.
    EXPECT_EQ(listed(Calc("101", "20240101", "20240111", 0, 1, 1)),
              (V{"101-01|  名101-01|1000", "101-02|  名101-02|2000", "101-02-01|    名101-02-01|2000"}));
    EXPECT_EQ(listed(Calc("", "20240101", "20240111", 0, 1, 0, 0, 1)), (V{"101|名101|3000", "1011|名1011|10000"}));
    // An account without sub-accounts would list itself, but remove-zero applies to that row too,
    // and 102 has no balance; the result is an empty table.
    EXPECT_EQ(Calc("102", "20240101", "20240111", 0, 1, 1, 0, 1).GetSize(), 0);
    // An account without sub-accounts lists itself rather than an empty table.
    EXPECT_EQ(listed(Calc("1011", "20240101", "20240111")), (V{"1011|名1011|10000"}));
    // Listed by itself, the account is the starting point and its name gets no indent, even at
    // level 1.
    EXPECT_EQ(listed(Calc("101-02-01", "20240101", "20240111", 0, 1, 1)), (V{"101-02-01|名101-02-01|2000"}));
}

// Kind 1 is the monthly rate over 30 days, 9 / 30 = 0.3, and kind 2 the yearly rate over 360 days,
// 108 / 360 = 0.3. Kind 0 is the daily rate itself. Both functions must use the same divisors, or
// a rate would change when the user switches kinds and back.
TEST_F(InterestTest, RateKindsConvertThroughTheDailyRate) {
    EXPECT_DOUBLE_EQ(DailyInterestRate(9, 1), 0.3);
    EXPECT_DOUBLE_EQ(InterestRateOfKind(DailyInterestRate(9, 1), 1), 9);
    EXPECT_DOUBLE_EQ(DailyInterestRate(108, 2), 0.3);
    EXPECT_DOUBLE_EQ(InterestRateOfKind(0.3, 2), 108);
    EXPECT_DOUBLE_EQ(InterestRateOfKind(0.3, 0), 0.3);
}

// The code 2'1 exists only in XM. It is therefore refused for ledger 1 and accepted for ledger 0,
// which shows both the choice of the account table and the quoting of the code.
TEST_F(InterestTest, ConditionChecksNameTheirMessageAndBox) {
    Account("101");
    Account("101", "0", 0, 0, "XM");
    Account("2'1", "0", 0, 0, "XM");
    struct Case {
        CInterestConditions c;
        int ledger;
        const char* message;
        int box;
    };
    const CInterestConditions good{"2024", "01", "01", "2024", "12", "31", "101", "0.3"};
    // Changes a copy of the valid set, so a case differs from it only in the fields it names and
    // the refusal can be put down to them.
    auto with = [&](auto change) {
        CInterestConditions c = good;
        change(c);
        return c;
    };
    // An end date equal to the start is refused as well: 20240101 against 20240101 leaves no days.
    // That refusal points to the box of the end year, 1203. The rate 0.0000009 is above zero but
    // still counts as zero, and 1e999 overflows to infinity.
    const Case cases[] = {
        {with([](auto& c) { c.startYear = "1989"; }), 1, "起息日的年度不合理，请重输!", 1105},
        {with([](auto& c) { c.startMonth = "13"; }), 1, "起息日的月份不合理，请重输!", 1201},
        {with([](auto& c) { c.startMonth = "02"; c.startDay = "30"; }), 1, "起息日的日不合理，请重输!", 1202},
        {with([](auto& c) { c.endYear = ""; }), 1, "止息日的年度不合理，请重输!", 1203},
        {with([](auto& c) { c.endMonth = "0"; }), 1, "止息日的月份不合理，请重输!", 1204},
        {with([](auto& c) { c.endMonth = "04"; c.endDay = "31"; }), 1, "止息日的日不合理，请重输!", 1205},
        {with([](auto& c) { c.endYear = "2024"; c.endMonth = "01"; c.endDay = "1"; }), 1, "止息日不合理，请重输!", 1203},
        {with([](auto& c) { c.code = "102"; }), 1, "指定账户不存在，请重输!", 1211},
        {with([](auto& c) { c.code = "2'1"; }), 1, "指定账户不存在，请重输!", 1211},
        {with([](auto& c) { c.rate = "0.0000009"; }), 1, "日利率是一个千分数，且不得小于或等“0”，请重输!", 1206},
        {with([](auto& c) { c.rate = ""; }), 0, "日利率是一个千分数，且不得小于或等“0”，请重输!", 1206},
        // A rate that is no finite figure would make every interest one.
        {with([](auto& c) { c.rate = "nan"; }), 1, "日利率是一个千分数，且不得小于或等“0”，请重输!", 1206},
        {with([](auto& c) { c.rate = "inf"; }), 1, "日利率是一个千分数，且不得小于或等“0”，请重输!", 1206},
        {with([](auto& c) { c.rate = "1e999"; }), 0, "日利率是一个千分数，且不得小于或等“0”，请重输!", 1206},
    };
    for (const Case& c : cases) {
        // Both outputs start fresh for each case, so an answer left from the case before cannot
        // satisfy the comparison.
        CString message;
        int box = 0;
        EXPECT_FALSE(c.c.Check(&db, c.ledger, message, box)) << c.message;
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(box, c.box) << c.message;
    }
    CString message;
    int box = 0;
    EXPECT_TRUE(good.Check(&db, 1, message, box)) << message.GetString();
    EXPECT_TRUE(with([](auto& c) { c.code = "2'1"; }).Check(&db, 0, message, box)) << message.GetString();
    EXPECT_EQ(good.StartDate(), "20240101");
    // Month and day typed with one digit are padded, "3" and "9" giving 20240309. The calculation
    // is given its dates as eight digits.
    EXPECT_EQ(with([](auto& c) { c.endMonth = "3"; c.endDay = "9"; }).EndDate(), "20240309");
}

// The date must be a real one and also lie in the registered year 2024; the last day of 2023 and
// the first of 2025 test both edges. A wrong year and a year out of range share box 1105 but not
// the message.
TEST_F(InterestTest, PostingChecksDateAndSummary) {
    struct Case {
        CInterestPostConditions c;
        const char* message;
        int box;
    };
    const Case cases[] = {
        {{"1989", "3", "1", "利息"}, "记账日期的年度不合理，请重输!", 1105},
        {{"2024", "13", "1", "利息"}, "记账日期的月份不合理，请重输!", 1230},
        {{"2024", "2", "30", "利息"}, "记账日期的日不合理，请重输!", 1231},
        {{"2025", "1", "1", "利息"}, "记账日期已不在当前注册年度内，请重输!", 1105},
        {{"2023", "12", "31", "利息"}, "记账日期已不在当前注册年度内，请重输!", 1105},
        {{"2024", "3", "1", ""}, "摘要不能为空，请重输!", 1232},
    };
    for (const Case& c : cases) {
        CString message;
        int box = 0;
        EXPECT_FALSE(c.c.Check(&db, message, box)) << c.message;
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(box, c.box) << c.message;
    }
    const CInterestPostConditions good{"2024", "3", "1", "利息"};
    CString message;
    int box = 0;
    EXPECT_TRUE(good.Check(&db, message, box)) << message.GetString();
    EXPECT_EQ(good.Date(), "20240301");
}

// Gives operator 001 the posting right and sets up the cashier accounts in XM. There 101 is a
// parent, while 101-01, 101-02, 102 and 103 have no sub-accounts and can take a record.
class PostInterestTest : public InterestTest {
protected:
    void SetUp() override {
        // The base set-up goes first, since the right and the accounts are written through the
        // fixture's db.
        InterestTest::SetUp();
        ledgertest::SetRight(db, "001", kInterestPostRight);
        for (const char* code : {"101", "101-01", "101-02", "102", "103"}) Account(code, "0", 0, 0, "XM");
    }
    // Codes and interests go to PostInterest as two parallel arrays: the text at one index belongs
    // to the code at the same index.
    CStringArray Texts(std::initializer_list<const char*> items) {
        CStringArray out;
        for (const char* item : items) out.Add(item);
        return out;
    }
    // Reads one column of the record posted for an account. It selects by the summary 结息, so the
    // rows of CashRow stay out; it suits an account with a single posting.
    CString Value(const char* column, const char* code) {
        return QueryText(&db, CString("Select Trim(") + column + ") From PX Where KNO='" + code + "' And MRY='结息'");
    }
};

TEST_F(PostInterestTest, OneRecordPerAccountWithoutSubAccounts) {
    CashRow("101-01", "20240320", 1);
    CashRow("101-01", "20240320", 2);
    CashRow("101-02", "20240319", 5);
    CString refusal;
    ASSERT_TRUE(PostInterest(&db, "20240320", "结息", Texts({"101", "101-01", "101-02", "102", "", "103"}),
                             Texts({"9.00", "1,234.56", "3", "0.00004", "5", "-2.5"}), 0, refusal))
        << refusal.GetString();
    EXPECT_EQ(Rows("MRY='结息'"), 3);
    EXPECT_EQ(Rows("MRY='结息' And KNO='101'"), 0);
    EXPECT_EQ(Rows("MRY='结息' And KNO='102'"), 0);
    EXPECT_DOUBLE_EQ(QueryDouble(&db, "Select MY+0 From PX Where KNO='101-01' And MRY='结息'"), 1234.56);
    // RN goes on within one account and one date. 101-01 already has 1 and 2 on the 20th and gets
    // 3; the 5 of 101-02 belongs to the 19th, so its first record of the 20th gets 1.
    EXPECT_EQ(Value("RN", "101-01"), "3");
    EXPECT_EQ(Value("RN", "101-02"), "1");
    EXPECT_DOUBLE_EQ(QueryDouble(&db, "Select MY+0 From PX Where KNO='103' And MRY='结息'"), -2.5);
    for (const char* code : {"101-01", "101-02", "103"}) {
        // F comes from the direction argument, 0 giving -1, and not from the sign of the amount:
        // 103 keeps its -2.5 in MY beside the same F.
        EXPECT_EQ(Value("F", code), "-1");
        EXPECT_EQ(Value("T", code), "20240320");
        EXPECT_EQ(Value("TT", code), "03");
        EXPECT_EQ(Value("CER", code), "0");
        EXPECT_EQ(Value("MK", code), "4");
        EXPECT_EQ(Value("DZ", code), "");
        EXPECT_EQ(Value("OPNO", code), "001");
    }
    ASSERT_TRUE(PostInterest(&db, "20241231", "结息", Texts({"103"}), Texts({"1"}), 1, refusal));
    // Account 103 now has two records with this summary, so the date has to pick the second one.
    EXPECT_EQ(QueryText(&db, "Select Trim(F) From PX Where KNO='103' And T='20241231'"), "1");
    EXPECT_EQ(QueryText(&db, "Select Trim(TT) From PX Where KNO='103' And T='20241231'"), "12");
}

TEST_F(PostInterestTest, AHalfCentIsPostedAwayFromZeroAtAnySize) {
    // Beyond a million the double nearest to a typed half cent lies below it:
    // the posting rounds the decimal typed, as the table showed it.
    CString refusal;
    // The fraction .125 is exact in binary, so the second amount tests the rounding of a true
    // half: rounding to the even cent would give .12 and not .13.
    ASSERT_TRUE(PostInterest(&db, "20240320", "结息", Texts({"102", "103"}),
                             Texts({"99999999999.995", "-1,048,906.125"}), 1, refusal))
        << refusal.GetString();
    EXPECT_EQ(QueryDouble(&db, "Select MY+0 From PX Where KNO='102' And MRY='结息'"), 100000000000.0);
    EXPECT_EQ(QueryDouble(&db, "Select MY+0 From PX Where KNO='103' And MRY='结息'"), -1048906.13);
}

TEST_F(PostInterestTest, APostingOfNothingSaysSoAndWhy) {
    struct Case {
        const char* code;
        const char* interest;
        const char* refusal;
    };
    // The rule the posting applies, in the words the user reads.
    const char* const nothing =
        "没有记账：表中没有可记的利息。利息按分四舍五入后为零的账户和有下级账户的账户不记账。";
    // Two kinds of refusal are told apart: rows that are valid but leave nothing to post, and a
    // text that is no usable figure, which is named by row and account. A number of sixteen digits
    // is readable but cannot be posted, so it has its own wording.
    const Case cases[] = {
        {"103", "0", nothing},
        {"103", "0.00004", nothing},
        {"103", "0.004", nothing},  // 0.00 at cents: no record of nothing
        {"103", "-0.0049", nothing},
        {"103", "", nothing},
        {"101", "12.00", nothing},  // a parent account is never posted
        {"103", "abc", "第1行（账户103）的利息“abc”不是数字，没有记账！"},
        {"103", "nan", "第1行（账户103）的利息“nan”不是数字，没有记账！"},
        {"103", "inf", "第1行（账户103）的利息“inf”不是数字，没有记账！"},
        {"103", "1e308", "第1行（账户103）的利息“1e308”不是数字，没有记账！"},
        {"103", "1,000,000,000,000,000", "第1行（账户103）的利息不是可以记账的数字，没有记账！"},
        {"103", "-", "第1行（账户103）的利息“-”不是数字，没有记账！"},
    };
    for (const Case& c : cases) {
        CString refusal;
        EXPECT_FALSE(PostInterest(&db, "20240320", "结息", Texts({c.code}), Texts({c.interest}), 1, refusal))
            << c.interest;
        EXPECT_EQ(refusal, CString(c.refusal)) << c.interest;
    }
    // One account with a figure among them is a posting; the text of an empty code is not read.
    CString refusal;
    EXPECT_TRUE(PostInterest(&db, "20240320", "结息", Texts({"101", "", "103"}), Texts({"0", "abc", "7"}), 1, refusal))
        << refusal.GetString();
    // The refused postings above ran on the same db, so a count of one also shows that none of
    // them wrote a record.
    EXPECT_EQ(Rows("MRY='结息'"), 1);
}

// A summary that the records' 摘要 cannot hold is refused before the engine sees it, named at
// the first row that would be written; nothing is written.
TEST_F(PostInterestTest, ASummaryTheRecordsCannotHoldIsRefusedNamingRowAndColumn) {
    // Twenty Chinese characters take 40 bytes in code page 936, and the added A makes 41. In the
    // second text \xB0 is the first byte of a two-byte character whose second byte is absent.
    const struct {
        const char* summary;
        const char* refusal;
    } cases[] = {
        {"一二三四五六七八九十一二三四五六七八九十A",
         "第3行（账户103）“摘要”栏的文字长于40个字节（一个汉字占2个字节），没有记账！"},
        {"结息\xB0", "第3行（账户103）“摘要”栏的文字有不是汉字编码（代码页 936）的字节或残缺的汉字，没有记账！"},
    };
    // Counts every record whatever its summary, since a text that was cut or altered would escape
    // a search for 结息.
    const long before = Rows("1=1");
    for (const auto& c : cases) {
        CString refusal;
        // Row 1 has no code, row 2 a parent account: row 3 is the first written.
        EXPECT_FALSE(PostInterest(&db, "20240320", c.summary, Texts({"", "101", "103", "102"}),
                                  Texts({"1", "2", "3", "4"}), 1, refusal));
        EXPECT_EQ(refusal, CString(c.refusal));
    }
    EXPECT_EQ(Rows("1=1"), before);
    // 40 bytes go in.
    CString refusal;
    EXPECT_TRUE(PostInterest(&db, "20240320", "一二三四五六七八九十一二三四五六七八九十", Texts({"103"}), Texts({"3"}),
                             1, refusal))
        << refusal.GetString();
    EXPECT_EQ(Rows("1=1"), before + 1);
}

// The trigger refuses 103, the last of three accounts. RAISE(ABORT) undoes only the statement that
// failed and leaves a transaction open, so the records of 101-01 and 102 disappear only if
// PostInterest rolls the whole posting back.
TEST_F(PostInterestTest, AFailedInsertLeavesNoAccountPosted) {
    ASSERT_EQ(sqlite3_exec(db.Connection()->Handle(),
                           "CREATE TRIGGER refuse BEFORE INSERT ON PX WHEN NEW.KNO='103' "
                           "BEGIN SELECT RAISE(ABORT,'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    CString refusal;
    // An engine failure leaves as an exception and not as a refusal text, so callers have to
    // handle both ways.
    EXPECT_THROW(PostInterest(&db, "20240320", "结息", Texts({"101-01", "102", "103"}), Texts({"1", "2", "3"}), 1,
                              refusal),
                 CDaoException);
    EXPECT_EQ(Rows("MRY='结息'"), 0);
}

}  // namespace
