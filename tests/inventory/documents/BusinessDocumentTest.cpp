// The business document without its window, on real year files with and
// without the ledger: the date and header checks, grid rows becoming stock
// lines (problem rows, moves, losses, taxes), the change test and the
// replacing save with its voucher.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "inventory/documents/BusinessDocumentFixture.h"
#include "inventory/documents/ChVoucherBuilder.h"
#include "ledger/vouchers/VoucherHeader.h"

using namespace inventorytest;

namespace {

// Drives a document core through the steps of the dialog: header check, grid rows collected into
// lines, save, and with a ledger the voucher. A test first calls MakeFile, which fills the year
// file, and then asks the tables with SQL what was really stored, since the return value alone
// does not show that a refused save left the old rows in place. Tests of vouchers load the
// document again after the voucher is made, so that the core knows its reference. The two tests of
// single cells use a static check on a grid and need no file.
class BusinessDocumentTest : public BusinessDocumentFixture {
protected:
    // A stored purchase 000001 of two lines, 10 of 1-01 for 100 and 2 of 1-02 for 30.
    CChDjCore StoredPurchase() {
        // The codes place the fields in display order: 1 warehouse, 3 goods, 10 quantity, 14
        // price, 18 amount. Later tests count on these figures: two lines in P3, with quantity 2
        // for 1-02.
        Grid g({1, 3, 10, 14, 18}, {{"01", "1-01", "10", "10", "100"}, {"01", "1-02", "2", "15", "30"}});
        return SavePurchase(g);
    }
    // Voucher 03/0001 of the stored purchase, made as the voucher dialog does.
    void VoucherFor(const char* number) { StoreVoucher(Documents(number), 2); }
};

// The checks go from the form of the date to its place in the year file, and an accepted date also
// sets PTT to its month, as 20241231 gives 12.
TEST_F(BusinessDocumentTest, DateChecksGiveTheirMessages) {
    MakeFile(false);
    struct Case {
        const char* date;
        const char* message;
        const char* month;
    };
    // Each refused date passes the checks before the one it is meant for: 20241310 has eight
    // digits and a possible year but month 13, and 20240230 fails by its day because even the leap
    // February of 2024 ends at 29. The last two refusals are real dates just outside 2024.
    const Case cases[] = {
        {"2024031", "时间位数不足", ""},      {"18990310", "年份太小", ""},
        {"20241310", "月份超界", ""},         {"20240230", "日期超界", ""},
        {"20250101", "时间不在本年度内", ""}, {"20231231", "时间不在本年度内", ""},
        {"20241231", "", "12"},               {"20240310", "", "03"},
    };
    for (const Case& c : cases) {
        // A new core for each date, so that a PTT left by an accepted date cannot pass for the
        // result of the next one.
        CChDjCore core = Core(1);
        core.m_current.PT = c.date;
        EXPECT_EQ(core.CheckDocumentDate(), CString(c.message)) << c.date;
        if (*c.month) {
            EXPECT_EQ(core.m_current.PTT, CString(c.month)) << c.date;
        }
    }
    // The row of group 6 with number 3 marks March as costed. Core dates its document March 10th,
    // so it is refused, while April 1st lies after the costed month and is accepted.
    Param(11, 1);
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(6,3,'','')");
    CChDjCore core = Core(1);
    EXPECT_EQ(core.CheckDocumentDate(), CString("本月存货成本计算单已生成，不能再操作单据！"));
    core.m_current.PT = "20240401";
    EXPECT_TRUE(core.CheckDocumentDate().IsEmpty());
}

TEST_F(BusinessDocumentTest, HeaderNeedsAKnownCounterpartyAndASixDigitNumber) {
    MakeFile(false);
    // The same unknown code goes to three kinds. Purchase and sale refuse it, each with its own
    // wording, while a move between warehouses has no counterparty and accepts it.
    CChDjCore purchase = Core(0), sale = Core(1), move = Core(4);
    purchase.m_current.FNO = "9999";
    sale.m_current.FNO = "9999";
    move.m_current.FNO = "9999";
    EXPECT_EQ(purchase.ValidateHeader(), CString("供货方客户代码不对！"));
    EXPECT_EQ(sale.ValidateHeader(), CString("收货方客户代码不对！"));
    EXPECT_TRUE(move.ValidateHeader().IsEmpty());
    sale.m_current.FNO = "1131-01";
    EXPECT_TRUE(sale.ValidateHeader().IsEmpty());
    // The counterparty is valid by now, so the number is the one reason left to refuse: it is
    // empty, all zeros, or holds a letter.
    for (const char* number : {"", "000000", "12a456"}) {
        sale.m_current.GNO = number;
        EXPECT_FALSE(sale.ValidateHeader().IsEmpty()) << number;
    }
}

// One row carries three pairs of price and amount: gross in DJM and MYM, net in DJS and MYS, cost
// in DJ and MY. The gross 1000 less 10 % gives the net 900, and 900 over quantity 10 gives the net
// price 90.
TEST_F(BusinessDocumentTest, SaleRowsBecomeLinesWithPricesDiscountsAndTax) {
    MakeFile(false);
    Param(1, 0);
    CChDjCore core = Core(1);
    // Quantity, price, gross, discount; no net amount column, no tax column.
    Grid g({1, 3, 10, 14, 20, 19},
           {{"01", "1-01", "10", "100", "1000", "10"}, {}});
    // The cost has no displayed column. It sits in the extra cells behind the last one, price at
    // nColCount + 1 and amount at nColCount + 2, which is why the fixture makes each row three
    // cells longer than the grid.
    g.rows[0][g.grid.nColCount + 1] = "40";
    g.rows[0][g.grid.nColCount + 2] = "400";
    CP3Array lines;
    CLongArray problems;
    EXPECT_EQ(core.CollectLines(g.grid, "1131-01", "", lines, &problems), 0);
    ASSERT_EQ(lines.GetSize(), 1);  // an empty row is no problem
    const CP3Record& l = lines[0];
    EXPECT_DOUBLE_EQ(l.MYS, 900);
    EXPECT_DOUBLE_EQ(l.MYM, 1000);
    EXPECT_DOUBLE_EQ(l.DJM, 100);
    EXPECT_DOUBLE_EQ(l.DJS, 90);
    EXPECT_DOUBLE_EQ(l.DJ, 40);
    EXPECT_DOUBLE_EQ(l.MY, 400);
    EXPECT_EQ(l.F, -1);
    // The link of class 1 in warehouse 01 gives goods 1-01 its 13 %. The net amount includes the
    // tax, so it is 900 * 13 / 113 = 103.539..., rounded to 103.54, and not 13 % of 900.
    EXPECT_DOUBLE_EQ(l.TAX, 103.54);  // the 13 % held in the net amount, in cents
    EXPECT_EQ(l.MRY, CString("销往科目1131-01"));
    EXPECT_EQ(l.CNO, CString("01"));
}

TEST_F(BusinessDocumentTest, ProblemRowsAreNamedAndLeftOut) {
    MakeFile(false);
    CChDjCore core = Core(1);
    // A 1 with 400 zeros is beyond the range of a double, so reading it gives no finite number.
    const std::string huge = "1" + std::string(400, '0');
    // Twelve rows, of which the sixth is sound and the tenth counts as empty, which leaves ten
    // problems. Rows are named from 1 as the user sees them, and the numbers keep counting over
    // sound and empty rows.
    Grid g({1, 3, 10, 14, 18, 19},
           {{"01", "1-01", "10", "1", "-5", ""},       // net against the quantity
            {"01", "1", "1", "1", "1", ""},            // a class, not a goods
            {"07", "1-01", "1", "1", "1", ""},         // no such warehouse
            {"01", "1-01", "1", "1", huge.c_str(), ""},  // no finite amount
            {"01", "1-01", "1", "1", "5", "100"},      // full discount, no gross to derive
            {"01", "1-02", "2", "3", "6", ""},         // sound
            {"", "1-02", "2", "3", "6", ""},           // a figure without its warehouse
            {"02", "1-02", "", "26", "", ""},          // no quantity, yet no empty row
            {"", "", "", "", "", "5"},                 // a discount alone is something too
            {"", "", "0", "", "0.00", ""},             // zeros only: empty
            {"02", "", "5", "10", "50", ""},           // a figure without its goods
            {"", "", "", "", "7", ""}});               // an amount without either
    CP3Array lines;
    CLongArray problems;
    CChDjCore::EmptyCells empty;
    EXPECT_EQ(core.CollectLines(g.grid, "", "", lines, &problems, &empty), 10);
    ASSERT_EQ(lines.GetSize(), 1);
    EXPECT_EQ(lines[0].KNO, CString("1-02"));
    EXPECT_EQ(lines[0].MRY, CString("销货"));
    EXPECT_EQ(CChDjCore::RowNames(problems), CString("第1、2、3、4、5、7、8、9、11、12行"));
    // Collecting the lines works without captions; they are needed for the refusal, which names a
    // column by what the grid shows.
    for (const char* caption : {"仓库", "存货代码", "数量", "单价", "金额", "扣率"}) g.grid.captions.Add(caption);
    // A row may be named under several columns, as row 12 is for warehouse and goods. Row 9, with
    // nothing but a discount, is named under the quantity alone.
    EXPECT_EQ(CChDjCore::EmptyCellRefusal(g.grid, empty),
              CString("第7、12行“仓库”栏为空，第8、9行“数量”栏为空，第11、12行“存货代码”栏为空，不能存盘！"));
    // A move's row names its target warehouse too, by the column's caption or its own name.
    CChDjCore move = Core(4);
    // The grid has no captions, so the refusal falls back on the column's own name. The arrays of
    // the sale above are used again: two lines and a message with row 1 alone show that collecting
    // starts them afresh.
    Grid g4({1, 2, 3, 10, 14, 18}, {{"01", "", "1-01", "4", "2", "8"}, {"01", "02", "1-01", "4", "2", "8"}});
    EXPECT_EQ(move.CollectLines(g4.grid, "", "", lines, &problems, &empty), 1);
    EXPECT_EQ(lines.GetSize(), 2);
    EXPECT_EQ(CChDjCore::EmptyCellRefusal(g4.grid, empty), CString("第1行“目标库”栏为空，不能存盘！"));
}

TEST_F(BusinessDocumentTest, NumbersThatCannotBeStoredExactlyRefuseTheSaveNamingRowAndColumn) {
    const std::string infinite = "1" + std::string(400, '0');
    struct Case {
        int row, column;
        const char* text;
        const char* message;  // empty: accepted
    };
    // Row and column count from 0 here, while the messages count rows from 1. Columns 0 to 4 are
    // displayed, 6 is the hidden cost price and 7 the hidden cost amount. The quantity just below
    // 1e13 is accepted, and 1e13 is refused as price and, with a minus sign, as amount. Exponents
    // are refused by their form, even 1e3 which would fit, but separators of thousands are read.
    const Case cases[] = {
        {0, 2, "9999999999999.99", ""},
        {1, 2, infinite.c_str(), ""},  // the message is checked apart: it repeats the digits
        {1, 3, "10000000000000", "第2行“单价”栏的数值10000000000000无效，不能存盘！"},
        {0, 4, "-10000000000000", "第1行“金额”栏的数值-10000000000000无效，不能存盘！"},
        {1, 7, "1000000000000000", "第2行“成本金额”栏的数值1000000000000000无效，不能存盘！"},  // the hidden cost amount
        // Texts that read as no number are refused, never read as 0.
        {0, 2, "1e15", "第1行“数量”栏的“1e15”不是数字，不能存盘！"},
        {0, 3, "1e308", "第1行“单价”栏的“1e308”不是数字，不能存盘！"},
        {1, 4, "nan", "第2行“金额”栏的“nan”不是数字，不能存盘！"},
        {1, 4, "-inf", "第2行“金额”栏的“-inf”不是数字，不能存盘！"},
        {0, 4, "1E300", "第1行“金额”栏的“1E300”不是数字，不能存盘！"},
        {0, 3, "-", "第1行“单价”栏的“-”不是数字，不能存盘！"},
        {1, 6, "1e3", "第2行“成本单价”栏的“1e3”不是数字，不能存盘！"},
        {0, 4, "1,234.50", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both rows are sound before one cell is overwritten, so the message can come from that
        // cell alone.
        Grid g({1, 3, 10, 14, 18}, {{"01", "1-01", "1", "2", "2"}, {"01", "1-01", "1", "2", "2"}});
        for (const char* caption : {"仓\\库", "货物", "数量", "单价", "金额"}) g.grid.captions.Add(caption);
        g.rows[c.row][c.column] = c.text;
        const CString message = CChDjCore::FindUnstorableCell(g.grid);
        // The over-long figure has no message in the table, because the text repeats all its 401
        // digits; the expected message is put together from the case's own text.
        if (c.column == 2 && c.row == 1)
            EXPECT_EQ(message, "第2行“数量”栏的数值" + CString(c.text) + "无效，不能存盘！");
        else
            EXPECT_EQ(message, CString(c.message));
    }
}

TEST_F(BusinessDocumentTest, TextsThatTheirColumnsCannotHoldRefuseTheSaveNamingRowAndColumn) {
    const std::string fifty(50, 'x');
    // The limit counts bytes, not characters: 24 letters and 14 Chinese characters of two bytes
    // make 24 + 28 = 52, although the text has just 38 characters.
    const std::string longer = std::string(24, 'x') + "一二三四五六七八九十一二三四";  // 52 bytes
    struct Case {
        int column;
        std::string text;
        const char* message;
    };
    // Exactly 50 bytes fit, and blanks at the end do not count towards them. In code page 936 the
    // byte B0 opens a two-byte character, so at the end of a text it is half of one, and 7F cannot
    // be the second byte after 81.
    const Case cases[] = {
        {2, fifty, ""},
        {2, fifty + "   ", ""},  // trailing blanks are the column's padding
        {2, longer, "第2行“摘  要”栏的文字长于50个字节（一个汉字占2个字节），不能存盘！"},
        {2, "摘要\xB0", "第2行“摘  要”栏的文字有不是汉字编码（代码页 936）的字节或残缺的汉字，不能存盘！"},
        {3, "规格\x81\x7F", "第2行“规格”栏的文字有不是汉字编码（代码页 936）的字节或残缺的汉字，不能存盘！"},
        {3, "半个\xB0", "第2行“规格”栏的文字有不是汉字编码（代码页 936）的字节或残缺的汉字，不能存盘！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Code 5 is the summary and 80 the specification, shown as columns 2 and 3. The text goes
        // into the second row, hence row 2 in the messages.
        Grid g({1, 3, 5, 80, 10, 14, 18}, {{"01", "1-01", "", "", "1", "2", "2"}, {"01", "1-01", "", "", "1", "2", "2"}});
        for (const char* caption : {"仓\\库", "货物", "摘  要", "规格", "数量", "单价", "金额"}) g.grid.captions.Add(caption);
        g.rows[1][c.column] = c.text.c_str();
        EXPECT_EQ(CChDjCore::FindUnstorableCell(g.grid), CString(c.message));
    }
}

// Lines given to the save directly are checked as the grid is: a figure no store
// may hold or a text its column cannot hold writes nothing.
TEST_F(BusinessDocumentTest, SaveRefusesLinesItCannotStoreWhole) {
    MakeFile(false);
    CChDjCore core = StoredPurchase();
    // The new lines differ from the stored ones in quantity, 3 instead of 2 for 1-02, so that a
    // look at P3 tells whether the save has replaced anything.
    Grid g({1, 3, 10, 14, 18}, {{"01", "1-01", "1", "2", "2"}, {"01", "1-02", "3", "4", "12"}});
    CP3Array good;
    ASSERT_EQ(core.CollectLines(g.grid, "2121-01", "", good), 0);
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::function<void(CP3Record&)> spoil;
        const char* message;
    };
    // Lines have no grid behind them, so the messages use fixed names for the fields, and the free
    // items are counted from 1: mv[2] is number item 3 and mc[0] is text item 1. The tax and the
    // free items are checked here although the grids of these tests show no such column.
    const Case cases[] = {
        {[](CP3Record& l) { l.NU = 1e15; }, "第2行“数量”栏的数值1e+15无效，不能存盘！"},
        {[](CP3Record& l) { l.MY = 1e308; }, "第2行“金额”栏的数值1e+308无效，不能存盘！"},
        {[](CP3Record& l) { l.DJ = std::nan(""); }, "第2行“单价”栏的数值nan无效，不能存盘！"},
        {[&](CP3Record& l) { l.TAX = -inf; }, "第2行“税款”栏的数值-inf无效，不能存盘！"},
        {[](CP3Record& l) { l.mv[2] = 1e13; }, "第2行“数字项3”栏的数值1e+13无效，不能存盘！"},
        {[](CP3Record& l) { l.MRY = CString('x', 51); },
         "第2行“摘要”栏的文字长于50个字节（一个汉字占2个字节），不能存盘！"},
        {[](CP3Record& l) { l.mc[0] = "\xB0"; },
         "第2行“文字项1”栏的文字有不是汉字编码（代码页 936）的字节或残缺的汉字，不能存盘！"},
    };
    for (const Case& c : cases) {
        // A new copy of the good lines for each case keeps one spoiled field from reaching the
        // next. The second line is spoiled, which the messages give as row 2.
        CP3Array lines;
        lines.Append(good);
        c.spoil(lines[1]);
        CString message;
        EXPECT_EQ(core.Save(lines, message), CChDjCore::kRefused) << c.message;
        EXPECT_EQ(message, CString(c.message));
        EXPECT_EQ(Rows("Select Count(*) From P3 Where GNO='000001'"), 2) << c.message;
        // The old quantity 2 shows that the stored lines were left alone, which the count of two
        // could not tell, since the refused lines are two as well.
        EXPECT_EQ(Rows("Select Count(*) From P3 Where GNO='000001' And KNO='1-02' And NU=2"), 1) << c.message;
    }
    // The header's items too, by the names the document gives them.
    core.m_headerItemNames = {"运单号"};
    // The same core, after all the refusals, is still able to save: once the item is shortened to
    // fit, the stored quantity becomes 3.
    core.m_current.NT.SetSize(1);
    core.m_current.NT[0] = CString('9', 51);
    CString message;
    EXPECT_EQ(core.Save(good, message), CChDjCore::kRefused);
    EXPECT_EQ(message, CString("表头“运单号”的文字长于50个字节（一个汉字占2个字节），不能存盘！"));
    core.m_current.NT[0] = "A-1";
    EXPECT_EQ(core.Save(good, message), CChDjCore::kSaved) << message;
    EXPECT_EQ(Rows("Select Count(*) From P3 Where GNO='000001' And KNO='1-02' And NU=3"), 1);
}

TEST_F(BusinessDocumentTest, LossesTurnPositiveAndMovesMakeTwoLines) {
    MakeFile(false);
    // The user enters a loss as -3 for -6. The line holds 3 and 6 with F = -1, so the direction is
    // in F alone and the minus sign must not be counted a second time.
    CChDjCore loss = Core(5);
    Grid g5({1, 3, 10, 14, 18}, {{"01", "1-01", "-3", "2", "-6"}});
    CP3Array lines;
    EXPECT_EQ(loss.CollectLines(g5.grid, "", "", lines), 0);
    ASSERT_EQ(lines.GetSize(), 1);
    EXPECT_EQ(lines[0].F, -1);
    EXPECT_DOUBLE_EQ(lines[0].NU, 3);
    EXPECT_DOUBLE_EQ(lines[0].MY, 6);

    CChDjCore move = Core(4);
    // The codes are typed with one digit and come out as 01 and 02. The issue from the source
    // stands before the receipt at the target, and each summary names the other warehouse by its
    // name, not by its code.
    Grid g4({1, 2, 3, 10, 14, 18}, {{"1", "2", "1-01", "4", "2", "8"}});
    EXPECT_EQ(move.CollectLines(g4.grid, "", "", lines), 0);
    ASSERT_EQ(lines.GetSize(), 2);
    EXPECT_EQ(lines[0].CNO, CString("01"));
    EXPECT_EQ(lines[0].F, -1);
    EXPECT_EQ(lines[0].MRY, CString("移至B"));
    EXPECT_EQ(lines[1].CNO, CString("02"));
    EXPECT_EQ(lines[1].F, 1);
    EXPECT_EQ(lines[1].MRY, CString("从A移入"));
    // With one warehouse a move has nothing but problem rows.
    EXPECT_EQ(move.CollectLines(g4.grid, "", "01", lines), 1);
    EXPECT_TRUE(lines.IsEmpty());
}

TEST_F(BusinessDocumentTest, SaveStoresAndReplacesAndChangesAreSeen) {
    MakeFile(false);
    CChDjCore core = StoredPurchase();
    EXPECT_EQ(Rows("Select Count(*) From P3 Where GNO='000001' And FNO='2121-01'"), 2);
    EXPECT_EQ(Text("Select Rtrim(MRY) From P3 Where RN=1"), CString("从科目2121-01购进"));
    // The rows are typed again exactly as they were stored, so collecting them must give lines
    // equal to those in P3; otherwise an untouched document would count as changed.
    Grid same({1, 3, 10, 14, 18}, {{"01", "1-01", "10", "10", "100"}, {"01", "1-02", "2", "15", "30"}});
    CP3Array lines;
    core.CollectLines(same.grid, "2121-01", "", lines);
    EXPECT_FALSE(core.DiffersFromStored(lines, 0));
    // With the second row missing, the save has to remove the stored line of 1-02 as well: it
    // replaces the lines as a whole and keeps the one header row.
    Grid changed({1, 3, 10, 14, 18}, {{"01", "1-01", "10", "10", "100"}});
    core.CollectLines(changed.grid, "2121-01", "", lines);
    EXPECT_TRUE(core.DiffersFromStored(lines, 0));
    CString message;
    ASSERT_EQ(core.Save(lines, message), CChDjCore::kSaved) << message;
    EXPECT_EQ(Rows("Select Count(*) From P3 Where GNO='000001'"), 1);
    EXPECT_EQ(Rows("Select Count(*) From GdDir"), 1);

    // A new document under a number that is taken writes nothing.
    CChDjCore other = Core(0);
    other.m_current.GNO = "000001";
    EXPECT_EQ(other.Save(lines, message), CChDjCore::kRefused);
    EXPECT_EQ(message, CString("该流水号已存在，不能存盘！"));
    // Without the operate right nothing is written either.
    ledgertest::SetRight(db, "001", "0724", false);
    other.m_current.GNO = "000002";
    EXPECT_EQ(other.Save(lines, message), CChDjCore::kRefused);
    EXPECT_EQ(message, CString("你无操作此种存货单据的权限！"));
    EXPECT_EQ(Rows("Select Count(*) From GdDir"), 1);
    // A stored document emptied of every row goes with its save and counts as new
    // afterwards; a new document without lines is never "saved".
    ledgertest::SetRight(db, "001", "0724");
    Grid empty({1, 3, 10, 14, 18}, {{}});
    EXPECT_EQ(core.CollectLines(empty.grid, "2121-01", "", lines), 0);
    EXPECT_TRUE(core.DiffersFromStored(lines, 0));
    ASSERT_EQ(core.Save(lines, message), CChDjCore::kDeleted) << message;
    EXPECT_EQ(Rows("Select Count(*) From GdDir"), 0);
    EXPECT_EQ(Rows("Select Count(*) From P3"), 0);
    EXPECT_FALSE(core.m_bStored);
    EXPECT_EQ(core.Save(lines, message), CChDjCore::kRefused);
    EXPECT_EQ(message, CString("没有可以存盘的行，不能存盘！"));
}

TEST_F(BusinessDocumentTest, ReviewedVoucherKeepsTheStoredDocumentWhole) {
    MakeFile(true);
    CChDjCore core = StoredPurchase();
    VoucherFor("000001");
    // A second operator in OPN marks the voucher as reviewed. The document is loaded after this,
    // because the core was made before the voucher and does not yet hold its number.
    Exec("Update CerDir Set OPN='002'");
    ASSERT_TRUE(core.Load("000001"));
    Grid g({1, 3, 10, 14, 18}, {{"01", "1-01", "1", "10", "10"}});
    CP3Array lines;
    core.CollectLines(g.grid, "2121-01", "", lines);
    CString message;
    EXPECT_EQ(core.Save(lines, message), CChDjCore::kRefused);
    EXPECT_EQ(message, CString("该单的记账凭证已被复核,多张单据共用该单凭证,或该流水号已存在,不能存盘！"));
    EXPECT_EQ(Rows("Select Count(*) From P3 Where GNO='000001'"), 2);
    EXPECT_EQ(Rows("Select Count(*) From P0 Where CER='0001'"), 2);
    EXPECT_EQ(Text("Select Rtrim(CER) From GdDir"), CString("0001"));
    // With this parameter set, a costed month is one more possible reason, and the message lists
    // it too. It is the parameter that turned on the month check in the date test.
    Param(11, 1);
    EXPECT_EQ(CChDjCore::RemovalMessage(0),
              CString("该单的记账凭证已被复核,多张单据共用该单凭证,该月的成本计算表已生成,或该流水号已存在,不能存盘！"));
}

TEST_F(BusinessDocumentTest, ReviewedSaleVoucherRefusesTheSaveWithItsReasons) {
    MakeFile(true);
    CChDjCore sale = Core(1);
    sale.m_current.GNO = "000001";
    sale.m_current.FNO = "1131-01";
    ASSERT_TRUE(sale.ValidateHeader().IsEmpty());
    Grid g({1, 3, 10, 14, 18}, {{"01", "1-01", "2", "50", "100"}});
    CP3Array lines;
    sale.CollectLines(g.grid, "1131-01", "", lines);
    CString message;
    ASSERT_EQ(sale.Save(lines, message), CChDjCore::kSaved) << message;
    // The voucher is written by hand with its reviewer 002 already in place. The sale refers to it
    // twice, with TT and CER for the income and STT and SCER for the cost.
    Exec("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20240310','03','0001','001','002',1,'0','4','0')");
    Exec("Update GdDir Set TT='03',CER='0001',STT='03',SCER='0001'");
    ASSERT_TRUE(sale.Load("000001"));
    EXPECT_EQ(sale.Save(lines, message), CChDjCore::kRefused);
    // The message lists the reasons possible for this kind, not the one that applied: both
    // references agree here, yet a difference between cost and income vouchers is named as well.
    EXPECT_EQ(message,
              CString("该单的记账凭证已被复核,多张单据共用该单凭证,成本与收入凭证不一致,或该流水号已存在,不能存盘！"));
    EXPECT_EQ(Rows("Select Count(*) From P3 Where GNO='000001'"), 1);
    EXPECT_EQ(Rows("Select Count(*) From GdDir Where SCER='0001'"), 1);
}

TEST_F(BusinessDocumentTest, ResaveRecreatesTheVoucherUnderItsOldNumber) {
    MakeFile(true);
    Param(8, 1);
    CChDjCore core = StoredPurchase();
    VoucherFor("000001");
    ASSERT_TRUE(core.Load("000001"));
    Grid g({1, 3, 10, 14, 18}, {{"01", "1-01", "5", "10", "50"}});
    CP3Array lines;
    core.CollectLines(g.grid, "2121-01", "", lines);
    CString message;
    CVoucherHeader removed;
    // The save takes the old voucher away, stores the new lines and makes the voucher again from
    // them. The third argument receives the header of the voucher that was removed.
    ASSERT_EQ(core.Save(lines, message, &removed), CChDjCore::kSaved) << message;
    EXPECT_EQ(removed.CER, CString("0001"));
    // The new voucher keeps number 0001 and its two attachments, while both its entries now carry
    // the new amount 50. Lines, header and the core's loaded copy all refer to it again.
    EXPECT_EQ(Rows("Select Count(*) From CerDir Where TT='03' And CER='0001' And PN=2"), 1);
    EXPECT_EQ(Rows("Select Count(*) From P0 Where CER='0001' And MY=50"), 2);
    EXPECT_EQ(Rows("Select Count(*) From P3 Where GNO='000001' And CER='0001'"), 1);
    EXPECT_EQ(Text("Select Rtrim(CER) From GdDir Where GNO='000001'"), CString("0001"));
    EXPECT_EQ(core.m_loaded.CER, CString("0001"));

    // Lines that cannot make the voucher again leave document and voucher as they were.
    Grid unlinked({1, 3, 10, 14, 18}, {{"01", "2-01", "5", "10", "50"}});
    core.CollectLines(unlinked.grid, "2121-01", "", lines);
    EXPECT_EQ(core.Save(lines, message), CChDjCore::kRefused);
    EXPECT_NE(message.Find("000001"), -1);
    EXPECT_EQ(Rows("Select Count(*) From P3 Where GNO='000001' And KNO='1-01' And CER='0001'"), 1);
    EXPECT_EQ(Rows("Select Count(*) From P0 Where CER='0001' And MY=50"), 2);
}

}  // namespace
