// The voucher grid's rules without a window: rows read as lines, the checks
// of a save and the rows they reject, the cell arithmetic, the balance, and
// whether rows need the seven-column layout.
#include "ledger/vouchers/VoucherEntryGrid.h"

#include <gtest/gtest.h>

#include "ledger/accounts/LedgerFixture.h"

using namespace ledgertest;

namespace {

using Grid = CVoucherEntryGrid;

// Seven shown columns in the order summary, account, quantity, price, debit,
// credit, name, then the three hidden texts.
class VoucherEntryGridTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1001','现金',1,'0','0')");
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1002','银行存款',1,'0','0')");
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1002-01','工行',2,'0','0')");
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1243','库存商品',1,'0','1')");
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('1003','美元户',1,'0','2','01')");
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1244','代管物资',1,'1','0')");
    }
    // One row: summary, account, quantity, price, debit, credit, and the FZ.
    void Row(const char* summary, const char* account, const char* quantity, const char* debit, const char* credit,
             const char* fz = "0") {
        CStringArrayEx cells;
        cells.SetSize(kShown + Grid::kHiddenTexts);
        cells[0] = summary;
        cells[1] = account;
        cells[2] = quantity;
        cells[4] = debit;
        cells[5] = credit;
        cells[kShown + Grid::kHiddenFz] = fz;
        rows.Add(cells);
    }
    Grid Make() {
        Grid grid(rows, kShown);
        grid.SetColumn(Grid::kSummary, 0);
        grid.SetColumn(Grid::kAccount, 1);
        grid.SetColumn(Grid::kQuantity, 2);
        grid.SetColumn(Grid::kPrice, 3);
        grid.SetColumn(Grid::kDebit, 4);
        grid.SetColumn(Grid::kCredit, 5);
        return grid;
    }
    static constexpr int kShown = 6;
    CVoucherGridRows rows;
};

}  // namespace

TEST_F(VoucherEntryGridTest, RowsBecomeLinesByTheirAmountsAndAccounts) {
    Row("a", "1001", "", "0.0005", "5");        // a credit of 5
    Row("b", "1001", "2", "0.001", "0.0009");   // a debit of 0 with its quantity
    Row("c", "1243", "-2", "100", "");          // quantity account, opposite signs: rejected
    Row("d", "1001", "-2", "100", "");          // the same on an ordinary account: saved
    Row("", "", "", "", "");                    // empty: never counted
    Row("e", "", "", "30", "");                 // no account: left out silently
    Row("f", "1002", "", "30", "");             // has sub-accounts: rejected
    Row("g", "9999", "", "abc", "7");           // no such account: rejected; a text that is no number counts 0
    CVoucherLineArray lines;
    CLongArray rejected, reasons;
    EXPECT_EQ(Make().CollectLines(&db, lines, &rejected, &reasons), 3);
    ASSERT_EQ(lines.GetSize(), 3);
    EXPECT_EQ(lines[0].direction, -1);
    EXPECT_DOUBLE_EQ(lines[0].amount, 5);
    EXPECT_EQ(lines[1].direction, 1);
    EXPECT_DOUBLE_EQ(lines[1].amount, 0);
    EXPECT_DOUBLE_EQ(lines[1].quantity, 2);
    EXPECT_EQ(lines[2].summary, CString("d"));
    EXPECT_DOUBLE_EQ(lines[2].quantity, -2);
    ASSERT_EQ(rejected.GetSize(), 3);
    EXPECT_EQ(rejected[0], 3);
    EXPECT_EQ(rejected[1], 7);
    EXPECT_EQ(rejected[2], 8);
    EXPECT_EQ(Grid::DescribeRejectedRows(rejected, reasons),
              CString("以下分录行未存盘：\n第3行：金额与数量（外币）的符号相反\n第7行：科目不是最低级科目\n第8行：科目不存在"));
    EXPECT_TRUE(Grid::DescribeRejectedRows(CLongArray(), CLongArray()).IsEmpty());

    // Without a summary or account column nothing is read: every row counts as rejected.
    Grid noAccount(rows, kShown);
    noAccount.SetColumn(Grid::kSummary, 0);
    CVoucherLineArray none;
    EXPECT_EQ(noAccount.CollectLines(&db, none), rows.GetSize());
    EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(VoucherEntryGridTest, AmountCellsFollowTheChangedCell) {
    const auto amounts = [](double nu, double p, double d, double c) {
        Grid::Amounts a;
        a.value[0] = nu;
        a.value[1] = p;
        a.value[2] = d;
        a.value[3] = c;
        for (bool& s : a.shown) s = true;
        return a;
    };
    // 100 typed as debit beside a credit of 50 empties the credit; 0 does not.
    Grid::Amounts a = amounts(0, 0, 100, 50);
    EXPECT_EQ(Grid::RecalcAmounts(a, Grid::kCellDebit), 1 << Grid::kCellCredit);
    EXPECT_TRUE(a.text[Grid::kCellCredit].IsEmpty());
    a = amounts(0, 0, 0, 50);
    EXPECT_EQ(Grid::RecalcAmounts(a, Grid::kCellDebit), 0);
    // A quantity of 4 and a debit of 10 give 2.5; a price of 3 then gives a debit of 12.
    a = amounts(4, 0, 10, 0);
    Grid::RecalcAmounts(a, Grid::kCellDebit);
    EXPECT_EQ(a.text[Grid::kCellPrice], CString("2.5"));
    a = amounts(4, 3, 10, 0);
    EXPECT_EQ(Grid::RecalcAmounts(a, Grid::kCellPrice), 1 << Grid::kCellDebit);
    EXPECT_EQ(a.text[Grid::kCellDebit], CString("12"));
    // A credit row keeps its amount in the credit cell.
    a = amounts(4, 3, 0, 10);
    Grid::RecalcAmounts(a, Grid::kCellPrice);
    EXPECT_EQ(a.text[Grid::kCellCredit], CString("12"));
    // A price typed as -3 becomes 3 first; a computed negative price is 0 (empty).
    a = amounts(4, -3, 0, 0);
    Grid::RecalcAmounts(a, Grid::kCellPrice);
    EXPECT_EQ(a.text[Grid::kCellPrice], CString("3"));
    EXPECT_EQ(a.text[Grid::kCellDebit], CString("12"));
    a = amounts(-4, 0, 10, 0);
    Grid::RecalcAmounts(a, Grid::kCellDebit);
    EXPECT_TRUE(a.text[Grid::kCellPrice].IsEmpty());
    EXPECT_EQ(a.value[Grid::kCellPrice], 0);
    // A price column not shown is never written.
    a = amounts(4, 0, 10, 0);
    a.shown[Grid::kCellPrice] = false;
    EXPECT_EQ(Grid::RecalcAmounts(a, Grid::kCellDebit), 1 << Grid::kCellCredit);
    // Rates keep six decimals, amounts two, no separators.
    EXPECT_EQ(Grid::NumberText(6.83456789, 6), CString("6.834568"));
    EXPECT_EQ(Grid::NumberText(12345.678, 2), CString("12345.68"));
    EXPECT_TRUE(Grid::NumberText(0, 2).IsEmpty());
}

TEST_F(VoucherEntryGridTest, BalanceLayoutAndAccountsOfTheRows) {
    Row("a", "1001", "", "100.10", "");
    Row("b", "1003", "", "", "60.05", "2");
    Row("c", "", "", "", "");
    const Grid grid = Make();
    EXPECT_DOUBLE_EQ(grid.BalanceWithout(2), 40.05);
    EXPECT_DOUBLE_EQ(grid.BalanceWithout(0), -60.05);
    EXPECT_EQ(grid.HasQuantityOrCurrencyRows(), 1);
    rows[1][kShown + Grid::kHiddenFz] = "0";
    EXPECT_EQ(HasQuantityOrCurrencyRows(rows, kShown), 0);
    EXPECT_TRUE(grid.RowHasNumbers(0));
    EXPECT_FALSE(grid.RowHasNumbers(2));
    double debit = 0, credit = 0;
    grid.SumDebitCredit(0, 3, debit, credit);
    EXPECT_DOUBLE_EQ(debit, 100.10);
    EXPECT_DOUBLE_EQ(credit, 60.05);

    EXPECT_TRUE(Grid::IsAccountFree("", &db));
    EXPECT_TRUE(Grid::IsAccountFree("1001", &db));
    EXPECT_TRUE(Grid::IsAccountFree("9999", &db));
    EXPECT_FALSE(Grid::IsAccountFree("1244", &db));
    EXPECT_TRUE(Grid::IsAccountFree("1001' Or '1'='1", &db));
    CString name, fz;
    EXPECT_EQ(Grid::LookupAccount("1002-01", &db, name, fz), 1);
    EXPECT_EQ(name, CString("银行存款/工行"));
    EXPECT_EQ(Grid::LookupAccount("1002", &db, name, fz), 2);
    EXPECT_EQ(Grid::LookupAccount("1243", &db, name, fz), 1);
    EXPECT_EQ(fz, CString("1"));
    EXPECT_EQ(Grid::LookupAccount("9999", &db, name, fz), 0);
    EXPECT_TRUE(fz.IsEmpty());
}
