// The rules of a generated voucher on a real year file: the typed date, the
// merge and order of the lines, the account check and the one-unit store.
#include "ledger/vouchers/VoucherGenerator.h"

#include <gtest/gtest.h>

#include "ledger/accounts/LedgerFixture.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"

using namespace ledgertest;

namespace {

// The op field keeps its default, which matters where whole lines are compared with ==.
CVoucherLine Line(const char* summary, const char* account, int direction, double amount, double quantity = 0) {
    CVoucherLine l;
    l.summary = summary;
    l.account = account;
    l.direction = direction;
    l.amount = amount;
    l.quantity = quantity;
    return l;
}

// Every test starts with one DOC row whose TT and CER are Null, so a write-back that ran can be
// told from one that did not.
class VoucherGeneratorTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        Exec("CREATE TABLE DOC(GNO LONG,TT CHAR(2),CER CHAR(4))");
        Exec("Insert Into DOC(GNO) Values(7)");
        // 1002 has the sub-account 1002-01 and is therefore not a lowest-level account, while
        // 1002-01 itself is.
        for (const char* code : {"1001", "1002", "1002-01", "5502"})
            Exec(std::string("Insert Into SUBT(KNO,NA) Values('") + code + "','x')");
        header.T = "20240315";
        header.TT = "03";
        header.CER = "0001";
        header.OPP = "001";
    }
    // The references a subclass writes back: the document takes the voucher's key.
    std::function<CString()> WriteBack() {
        // Captures this and not the header's values, so it writes the key that the header holds
        // when the callback runs. The empty text it returns lets the store finish with kStored.
        return [this] {
            ++writeBacks;
            db.Execute("Update DOC Set TT=" + SqlQuote(header.TT) + ",CER=" + SqlQuote(header.CER) +
                           " Where GNO=7",
                       dbFailOnError);
            return CString();
        };
    }
    long Rows(const char* table) { return Count(db, std::string("Select Count(*) From ") + table); }

    CVoucherHeader header;
    int writeBacks = 0;
};

// A refused date leaves the date text empty and names the field to return to. The day is judged
// before the month and the year, so a missing day is reported on the day field.
TEST_F(VoucherGeneratorTest, DateChecksComeInTheirOrderAndRewriteTheFields) {
    struct Case {
        const char *year, *month, *day;
        const char* message;
        CVoucherGenerator::Field field;
        const char* date;
    };
    using F = CVoucherGenerator;
    const Case cases[] = {
        {"2024", "4", "31", "日期不合适！", F::kDayField, ""},       // 30-day month
        {"2024", "2", "30", "日期不合适！", F::kDayField, ""},
        {"2024", "03", "", "日期不合适！", F::kDayField, ""},        // missing day before missing month
        {"2024", "13", "01", "月份不合适！", F::kMonthField, ""},
        {"2024", "0", "5", "月份不合适！", F::kMonthField, ""},
        {"", "3", "5", "年份不合适！", F::kYearField, ""},
        {"1899", "3", "5", "年份不合适！", F::kYearField, ""},
        {"12345", "3", "5", "年份不合适！", F::kYearField, ""},      // cut to four digits: no year
        {"2025", "01", "01", "时间不在本年度内！", F::kDayField, ""},  // after the business year
        {"2023", "12", "31", "时间不在本年度内！", F::kDayField, ""},
        {"2024", "2", "29", "", F::kNoField, "20240229"},
        {"2024", "12", "31", "", F::kNoField, "20241231"},
    };
    for (const Case& c : cases) {
        // CheckDate takes these by reference and rewrites them, so each case needs its own copies.
        CString year = c.year, month = c.month, day = c.day, date, tt;
        F::Field field = F::kNoField;
        EXPECT_EQ(F::CheckDate(year, month, day, date, tt, field, &db), CString(c.message)) << c.year << c.month << c.day;
        EXPECT_EQ(field, c.field) << c.year << c.month << c.day;
        EXPECT_EQ(date, CString(c.date)) << c.year << c.month << c.day;
        if (*c.date) {
            EXPECT_EQ(tt, CString(c.date).Mid(4, 2));
        }
    }
    // Only the rewriting is checked here: the fields are padded to four, two and two digits, so
    // 24, 3 and 7 become 0024, 03 and 07.
    CString year = "24", month = "3", day = "7", date, tt;
    F::Field field;
    F::CheckDate(year, month, day, date, tt, field, &db);
    EXPECT_EQ(year + "/" + month + "/" + day, CString("0024/03/07"));
}

TEST_F(VoucherGeneratorTest, VoucherMonthIsTheBusinessMonthOfTheDate) {
    // Business month 4 starts on 25 March.
    Exec("Update SysCsTab Set CsVal='20240325' Where Cs=4 And CsN=4");
    // 28 March lies after the moved start, so the voucher month is 04 although the month field
    // says 03.
    CString year = "2024", month = "03", day = "28", date, tt;
    CVoucherGenerator::Field field;
    EXPECT_TRUE(CVoucherGenerator::CheckDate(year, month, day, date, tt, field, &db).IsEmpty());
    EXPECT_EQ(tt, CString("04"));
}

// Lines merge when account and direction agree, even if their summaries differ, and the first
// summary is kept. The debits move ahead of the credits and otherwise stay in the order in which
// they were first met.
TEST_F(VoucherGeneratorTest, MergeAddsAmountsAndQuantitiesAndPutsCreditsLast) {
    CVoucherLineArray lines;
    lines.Add(Line("折旧甲", "1602", -1, 30, 1));
    lines.Add(Line("折旧甲", "5502", 1, 30, 1));
    lines.Add(Line("折旧乙", "1602", -1, 20, 2.5));
    lines.Add(Line("折旧乙", "5502", 1, 20, 2.5));
    lines.Add(Line("折旧丙", "1602", 1, 5));  // another direction: its own line
    lines.Add(Line("零", "1002-01", 0, 0));
    CVoucherGenerator::MergeLines(lines);
    ASSERT_EQ(lines.GetSize(), 4);
    // The two debits of 5502 give 30 + 20 = 50 and 1 + 2.5 = 3.5, under the summary of the first.
    EXPECT_EQ(lines[0], Line("折旧甲", "5502", 1, 50, 3.5));
    EXPECT_EQ(lines[1], Line("折旧丙", "1602", 1, 5));
    EXPECT_EQ(lines[2], Line("折旧甲", "1602", -1, 50, 3.5));
    EXPECT_EQ(lines[3], Line("零", "1002-01", 0, 0));
}

TEST_F(VoucherGeneratorTest, EveryAccountMustBeOneLowestLevelAccount) {
    CVoucherLineArray lines;
    lines.Add(Line("a", "1001", 1, 1));
    lines.Add(Line("a", "1002-01", -1, 1));
    EXPECT_TRUE(CVoucherGenerator::CheckAccounts(lines, &db).IsEmpty());
    lines.Add(Line("a", "1002", -1, 1));
    lines.Add(Line("a", "9999", -1, 1));
    // Two accounts are wrong now, and the message names the first of them in line order.
    EXPECT_EQ(CVoucherGenerator::CheckAccounts(lines, &db), CString("会计科目(1002)非最低级！"));
    lines.RemoveAt(2);
    EXPECT_EQ(CVoucherGenerator::CheckAccounts(lines, &db), CString("会计科目(9999)不存在！"));
    // A quote in the account has to reach the query as text: the result is an unknown account, not
    // an SQL error.
    lines[2].account = "10'1";
    EXPECT_EQ(CVoucherGenerator::CheckAccounts(lines, &db), CString("会计科目(10'1)不存在！"));
}

TEST_F(VoucherGeneratorTest, StoredVoucherCarriesItsLinesAndReferences) {
    CVoucherLineArray lines;
    lines.Add(Line("付款", "1001", 1, 100, 2));
    // A line with neither amount nor quantity is dropped on storing, so three lines given become
    // two stored.
    lines.Add(Line("零", "1001", 1, 0));
    lines.Add(Line("付款", "1002-01", -1, 100));
    EXPECT_EQ(CVoucherGenerator::Store(header, lines, &db, WriteBack()), CVoucherGenerator::kStored);
    EXPECT_EQ(writeBacks, 1);
    EXPECT_EQ(Rows("CerDir"), 1);
    CVoucherLineArray stored;
    // A fresh header object does the reading, so the lines can come only from the database.
    EXPECT_EQ(CVoucherHeader().LoadLines("03", "0001", stored, &db), 2);
    EXPECT_EQ(stored[0].quantity, 2);
    EXPECT_EQ(Text(db, "Select TT+CER From DOC"), CString("030001"));
}

TEST_F(VoucherGeneratorTest, RefusedVoucherLeavesNothing) {
    CVoucherLineArray lines;
    lines.Add(Line("付款", "1001", 1, 100));
    lines.Add(Line("付款", "1002-01", -1, 100));
    CVoucherLineArray zero;
    zero.Add(Line("零", "1001", 1, 0));
    // Values this small count as zero, so this voucher has no line worth storing.
    zero.Add(Line("零", "1002-01", -1, 0.0000001, 0.0000001));

    EXPECT_EQ(CVoucherGenerator::Store(header, zero, &db, WriteBack()), CVoucherGenerator::kNoValidLine);
    EXPECT_EQ(CVoucherGenerator::StoreMessage(CVoucherGenerator::kNoValidLine), CString("没有生成有效的分录行！"));
    // Two characters are no valid voucher number; the store reports this as a result and does not
    // throw.
    header.CER = "01";
    EXPECT_EQ(CVoucherGenerator::Store(header, lines, &db, WriteBack()), CVoucherGenerator::kNumberRefused);
    header.CER = "0001";
    // MM holds the last closed month: 3 closes the header's month 03, and setting it back to 2
    // further down opens it again.
    Exec("Update SysTab Set MM=3");
    EXPECT_EQ(CVoucherGenerator::Store(header, lines, &db, WriteBack()), CVoucherGenerator::kMonthClosed);
    EXPECT_EQ(CVoucherGenerator::StoreMessage(CVoucherGenerator::kMonthClosed),
              CString("本月已作月结，不能再作凭证！"));
    // None of the three refusals may reach the write-back, or DOC would point to a voucher that
    // does not exist.
    EXPECT_EQ(writeBacks, 0);
    EXPECT_EQ(Rows("CerDir") + Rows("P0"), 0);
    EXPECT_TRUE(Text(db, "Select iif(TT Is Null,'',TT) From DOC").IsEmpty());

    // A failing write-back takes the header and the lines with it.
    Exec("Update SysTab Set MM=2");
    // The missing table makes Execute throw inside the write-back. Store lets the exception
    // through, and nothing of the voucher stays behind, so the same number can be stored right
    // afterwards.
    EXPECT_THROW(CVoucherGenerator::Store(header, lines, &db,
                                          [this] {
                                              db.Execute("Update NOSUCH Set X=1", dbFailOnError);
                                              return CString();
                                          }),
                 CDaoException);
    EXPECT_EQ(Rows("CerDir") + Rows("P0"), 0);
    EXPECT_EQ(CVoucherGenerator::Store(header, lines, &db, WriteBack()), CVoucherGenerator::kStored);
    header.CER = "0001";
    EXPECT_EQ(CVoucherGenerator::Store(header, lines, &db, WriteBack()), CVoucherGenerator::kNumberRefused);
    // The refused duplicate added neither a second header nor further lines to the first voucher.
    EXPECT_EQ(Rows("CerDir"), 1);
    EXPECT_EQ(Rows("P0"), 2);
}

}  // namespace
