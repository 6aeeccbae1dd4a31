// The account entry on a real year file: the proposed code, the code check,
// the layouts by the account's kind, the price and amount filled while
// typing, the stored account, balance and log, and the result flag.
#include <gtest/gtest.h>

#include "ledger/accounts/OpeningBalance.h"
#include "ledger/accounts/ui/AccountDialogFixture.h"
#include "ledger/accounts/ui/OpeningBalanceDlg.h"
#include "res/AccountDialogResources.h"

using namespace ledgertest;
using namespace vxres;

namespace {

// Drives the account entry dialog against a real year database and checks what it shows, stores,
// logs and hands back. Each test opens the dialog through Run, works its controls in a callback
// while the dialog is modal, and queries the tables once Run has returned. The accounts written in
// SetUp are shared by the tests, and the expected codes, limits and layouts follow from them.
// Fields such as the proposed direction are set before Run; afterwards the same object carries the
// result.
class OpeningBalanceDlgTest : public AccountDialogFixture {
protected:
    void SetUp() override {
        AccountDialogFixture::SetUp();
        // Nine sub-accounts, 1001-01 to 1001-09, make 10 the next free code and give 1001 the
        // longest sub-code of 7 characters. Both figures are relied on below, so another
        // sub-account here changes expectations in several tests.
        Add("1001", "库存现金", "0");
        for (int i = 1; i <= 9; ++i) {
            CString code, name;
            code.Format("1001-%02d", i);
            name.Format("现金%d", i);
            Add(code, name, "0");
        }
        // Has no sub-accounts, so the first code proposed below it is 1.
        Add("1003", "存放中央银行款项", "0");
        Add("1403", "原材料", "1", "吨");
        // The only account with OP 1, which the inventory binding case needs. It is also the
        // highest top-level code, hence the proposal 1406.
        Add("1405", "库存商品", "1", "件", "1");
        // For kind 2, FZN holds the currency number, and the Wbt row turns 0001 into the unit text
        // 美元. For kind 1 it holds the unit itself. This row is inserted after 1405, so 1406 can't
        // come from the row written last.
        Add("1002", "美元户", "2", "0001");
        Exec("Insert Into Wbt(WNO,NA,HO) Values('0001','美元','')");
    }
    // CLAS is derived from the code, so a sub-account such as 1001-01 gets its level without the
    // caller passing it.
    void Add(const CString& code, const CString& name, const char* fz, const char* fzn = "", const char* op = "0") {
        Exec(std::string("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW) Values('") + code.GetString() + "','" +
             name.GetString() + "'," + std::to_string(CQxData::CodeLevel(code)) + ",'" + op + "','" + fz + "','" +
             fzn + "','0',0,0)");
    }
    // Runs the entry with balances editable; the result of DoModal.
    int Run(COpeningBalanceDlg& dlg, std::function<void(COpeningBalanceDlg&)> work, BOOL editBalance = TRUE) {
        dlg.m_bEditBalance = editBalance;
        // The callback has to be registered before DoModal, which returns only after the dialog
        // has ended. A callback that leaves the dialog open makes Run return IDCANCEL.
        Next<COpeningBalanceDlg>(work);
        return static_cast<int>(dlg.DoModal());
    }
};

TEST_F(OpeningBalanceDlgTest, TheProposedCodeFollowsTheHighestSubAccount) {
    // Under 1001 the highest sub-code 09 gives 10, under 1003 nothing exists and 1 is proposed,
    // and at the top level 1405 gives 1406.
    const struct {
        const char *parent, *code, *proposed;
    } cases[] = {{"1001", "1001-09", "10"}, {"1003", "1003", "1"}, {"", "1001", "1406"}};
    for (const auto& c : cases) {
        COpeningBalanceDlg dlg(1, &db, c.parent, c.code, TRUE);
        Run(dlg, [&](COpeningBalanceDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("增加新账户..."));
            EXPECT_EQ(Field(e, IDC_OB_CODE), CString(c.proposed)) << c.parent;
            // A full code has at most 25 characters, and the parent with its dash uses up part of
            // them. Below 1001 that leaves 25 - 5 = 20; without a parent all 25 remain.
            EXPECT_EQ(e.GetCodeLimit(), 25 - (c.parent[0] ? static_cast<int>(strlen(c.parent)) + 1 : 0));
        });
    }
}

TEST_F(OpeningBalanceDlgTest, ANewAccountDropsLeadingZerosAndIsLoggedWithItsBalance) {
    // Asked() is compared with an exact list further down, so messages from before must not be in
    // it.
    prompts.messages.clear();
    COpeningBalanceDlg zero(1, &db, "1003", "1003", TRUE);
    EXPECT_EQ(Run(zero,
                  [](COpeningBalanceDlg& e) {
                      // Letters, a code beyond the limit and an amount that is no number do not get in.
                      e.SetDlgItemText(IDC_OB_CODE, "12a");
                      // The text is refused as a whole: the proposed 1 stays, and not even the
                      // valid part 12 is taken over.
                      EXPECT_EQ(Field(e, IDC_OB_CODE), CString("1"));
                      e.SetDlgItemText(IDC_OB_CODE, "123456789012345678901");  // 21 digits below 1003-
                      // 1003- takes 5 of the 25 characters, so 20 are left and 21 digits are
                      // refused rather than cut to fit.
                      EXPECT_EQ(Field(e, IDC_OB_CODE), CString("1"));
                      e.SetDlgItemText(IDC_OB_AMOUNT, "1x");
                      EXPECT_NE(Field(e, IDC_OB_AMOUNT), CString("1x"));
                      // A zero passes the check while typing and is caught only on OK, which keeps
                      // the dialog open and returns the focus to the code.
                      e.SetDlgItemText(IDC_OB_CODE, "0");
                      e.SendMessage(WM_COMMAND, IDOK);
                      EXPECT_FALSE(e.IsEnded());
                      EXPECT_EQ(FocusId(), static_cast<int>(IDC_OB_CODE));
                  }),
              IDCANCEL);
    EXPECT_EQ(Asked(), Texts{"账户代码不能为空值或小于1！"});

    COpeningBalanceDlg dlg(1, &db, "1003", "1003", TRUE);
    // Works in both directions: set before Run it preselects 贷方, and after OK it holds the chosen
    // side.
    dlg.m_nDirection = -1;
    EXPECT_EQ(Run(dlg,
                  [](COpeningBalanceDlg& e) {
                      EXPECT_EQ(e.IsDlgButtonChecked(IDC_OB_CREDIT), 1u);
                      // Leading zeros are dropped on saving, so 007 below 1003 becomes 1003-7.
                      e.SetDlgItemText(IDC_OB_CODE, "007");
                      e.SetDlgItemText(IDC_OB_NAME, "准备金");
                      e.SetDlgItemText(IDC_OB_AMOUNT, "500");
                      e.SendMessage(WM_COMMAND, IDOK);
                  }),
              IDOK);
    EXPECT_TRUE(dlg.m_bResult);
    EXPECT_EQ(dlg.m_strAccountCode, CString("1003-7"));
    EXPECT_EQ(dlg.m_nDirection, -1);
    EXPECT_EQ(Text(db, "Select Trim(NA) From Subt Where KNO='1003-7' And CLAS=2 And OP='0' And FZ='0' And DL='0'"),
              CString("准备金"));
    // A credit is stored as F=-1 with a positive amount, never as a negative MY.
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where KNO='1003-7' And F=-1 And MY=500"), 1);
    // The account and its balance are logged separately, under 100 and 101. The balance note shows
    // the amount with two decimals.
    EXPECT_EQ(LogNotes(100), Texts{"增加科目：准备金(1003-7)"});
    EXPECT_EQ(LogNotes(101), Texts{"录入科目准备金(1003-7)的期初余额：500.00"});

    // A duplicate code keeps the dialog open and writes nothing.
    COpeningBalanceDlg again(1, &db, "1003", "1003-7", TRUE);
    Run(again, [](COpeningBalanceDlg& e) {
        e.SetDlgItemText(IDC_OB_CODE, "7");
        e.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(e.IsEnded());
    });
    // The one row is the 1003-7 saved above. The count also shows that the refused code 0 of the
    // first dialog left no row behind.
    EXPECT_EQ(Count(db, "Select Count(*) From Subt Where KNO Like '1003-*'"), 1);
}

TEST_F(OpeningBalanceDlgTest, AnAccountWithSubAccountsChangesOnlyItsCodeAndName) {
    COpeningBalanceDlg dlg(1, &db, "", "1001", FALSE);
    EXPECT_EQ(Run(dlg,
                  [](COpeningBalanceDlg& e) {
                      EXPECT_EQ(e.GetWindowText(), CString("修改账户代码和名称..."));
                      EXPECT_TRUE(e.HasSubAccounts());
                      EXPECT_FALSE(e.IsBalanceEditable());
                      EXPECT_FALSE(e.GetDlgItem(IDC_OB_AMOUNT)->IsWindowVisible());
                      // The longest sub-account code, 1001-01, has 7 characters, 4 of them from
                      // this account's own code. A new code may have 25 - 7 + 4 = 22, since the
                      // remaining 3 for -01 must still fit behind it.
                      EXPECT_EQ(e.GetCodeLimit(), 25 - 7 + 4);
                      e.SetDlgItemText(IDC_OB_NAME, "现金");
                      e.SendMessage(WM_COMMAND, IDOK);
                  }),
              IDOK);
    // FALSE in spite of IDOK, because the name was changed. Callers can't read this flag as
    // success or failure of the dialog.
    EXPECT_FALSE(dlg.m_bResult);
    EXPECT_EQ(Text(db, "Select Trim(NA) From Subt Where KNO='1001'"), CString("现金"));
    EXPECT_EQ(LogNotes(100), Texts{"修改科目：库存现金(1001)成现金(1001)"});
}

TEST_F(OpeningBalanceDlgTest, QuantityAccountsFillPriceAndAmountWhileTyping) {
    // Direction 1, quantity 4 and amount 10, so the dialog has to work out the price 10 / 4 = 2.50
    // itself.
    COpeningBalance(1).Write("1403", 1, 4, 10, &db);
    COpeningBalanceDlg dlg(1, &db, "", "1403", FALSE);
    EXPECT_EQ(Run(dlg,
                  [](COpeningBalanceDlg& e) {
                      EXPECT_EQ(e.GetWindowText(), CString("修改账户代码、名称和期初数..."));
                      EXPECT_EQ(e.GetLayoutKind(), CString("1"));
                      EXPECT_EQ(Field(e, IDC_OB_LABEL1), CString("数    量："));
                      EXPECT_EQ(Field(e, IDC_OB_UNIT), CString("吨"));
                      EXPECT_EQ(Field(e, IDC_OB_QUANTITY), CString("4.00"));
                      EXPECT_EQ(Field(e, IDC_OB_PRICE), CString("2.50"));
                      EXPECT_EQ(Field(e, IDC_OB_AMOUNT), CString("10.00"));
                      EXPECT_EQ(FocusId(), static_cast<int>(IDC_OB_QUANTITY));
                      // Entering the price: amount / quantity.
                      e.SetDlgItemText(IDC_OB_QUANTITY, "8");
                      // The price is filled when the focus enters its field, so the move and the
                      // pending events must come before the check. With the amount still 10, the
                      // new quantity gives 10 / 8 = 1.25.
                      e.GotoDlgCtrl(e.GetDlgItem(IDC_OB_PRICE));
                      vxtest::ProcessEvents();
                      EXPECT_EQ(Field(e, IDC_OB_PRICE), CString("1.25"));
                      // Entering an empty amount: price * quantity.
                      e.SetDlgItemText(IDC_OB_PRICE, "3");
                      // The amount has to be emptied first, as it still holds 10.00. Then 3 * 8
                      // gives 24.00.
                      e.SetDlgItemText(IDC_OB_AMOUNT, "");
                      e.GotoDlgCtrl(e.GetDlgItem(IDC_OB_AMOUNT));
                      vxtest::ProcessEvents();
                      EXPECT_EQ(Field(e, IDC_OB_AMOUNT), CString("24.00"));
                      e.SendMessage(WM_COMMAND, IDOK);
                  }),
              IDOK);
    EXPECT_FALSE(dlg.m_bResult);
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where KNO='1403' And F=1 And NU=8 And MY=24"), 1);

    // Unchanged: the result flag says so.
    COpeningBalanceDlg same(1, &db, "", "1403", FALSE);
    // Opens on the values just stored and confirms them without an edit.
    Run(same, [](COpeningBalanceDlg& e) { e.SendMessage(WM_COMMAND, IDOK); });
    EXPECT_TRUE(same.m_bResult);
}

TEST_F(OpeningBalanceDlgTest, LayoutsFollowTheKindAndTheBindings) {
    COpeningBalanceDlg foreign(1, &db, "", "1002", FALSE);
    Run(foreign, [](COpeningBalanceDlg& e) {
        EXPECT_EQ(Field(e, IDC_OB_LABEL1), CString("外 币 数："));
        EXPECT_EQ(Field(e, IDC_OB_LABEL2), CString("汇    率："));
        EXPECT_EQ(Field(e, IDC_OB_LABEL3), CString("本 位 币："));
        EXPECT_EQ(Field(e, IDC_OB_UNIT), CString("美元"));
    });
    COpeningBalanceDlg amount(1, &db, "1001", "1001-01", FALSE);
    Run(amount, [](COpeningBalanceDlg& e) {
        EXPECT_EQ(Field(e, IDC_OB_LABEL1), CString("金    额："));
        EXPECT_FALSE(e.GetDlgItem(IDC_OB_QUANTITY)->IsWindowVisible());
        EXPECT_TRUE(e.GetDlgItem(IDC_OB_AMOUNT)->IsWindowVisible());
        // A sub-account's code is shown in two parts: only its own 01 can be edited, while the
        // parent 1001- stands in a field of its own.
        EXPECT_EQ(Field(e, IDC_OB_CODE), CString("01"));
        EXPECT_EQ(Field(e, IDC_OB_PARENT), CString("1001-"));
    });
    // Inventory keeps the balance of its bound account while its parameters 2 and 6 agree (both missing: 1).
    COpeningBalanceDlg bound(1, &db, "", "1405", FALSE);
    Run(bound, [](COpeningBalanceDlg& e) {
        EXPECT_TRUE(e.GetDlgItem(IDC_OB_AMOUNT)->IsWindowVisible());
        EXPECT_FALSE(e.IsBalanceEditable());
    });
    // Only parameter 6 is written. Parameter 2 is still missing and counts as 1, so 1 and 0 now
    // differ and the balance becomes editable.
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(1,6,'','0')");
    COpeningBalanceDlg unbound(1, &db, "", "1405", FALSE);
    Run(unbound, [](COpeningBalanceDlg& e) { EXPECT_TRUE(e.IsBalanceEditable()); });
    // Without balance editing the balance rows are hidden.
    COpeningBalanceDlg names(1, &db, "", "1403", FALSE);
    Run(
        names, [](COpeningBalanceDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("修改账户代码和名称..."));
            EXPECT_FALSE(e.GetDlgItem(IDC_OB_DEBIT)->IsWindowVisible());
        },
        FALSE);
}

TEST_F(OpeningBalanceDlgTest, WithoutBusinessMonthsTheAccountIsKeptAndTheBalanceRefused) {
    // The business months are read from these rows; without them an opening balance can't be
    // saved.
    Exec("Delete From SysCsTab Where Cs=4");
    prompts.messages.clear();
    COpeningBalanceDlg dlg(1, &db, "1003", "1003", TRUE);
    EXPECT_EQ(Run(dlg,
                  [](COpeningBalanceDlg& e) {
                      e.SetDlgItemText(IDC_OB_NAME, "准备金");
                      e.SetDlgItemText(IDC_OB_AMOUNT, "5");
                      e.SendMessage(WM_COMMAND, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(Asked(), Texts{"请先设置业务月，否则不能保存期初余额。"});
    // The account is stored under the proposed code 1, as no code was typed. Account and balance
    // are thus not saved as one unit: the refused balance doesn't undo the account.
    EXPECT_EQ(Count(db, "Select Count(*) From Subt Where KNO='1003-1'"), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From P0"), 0);
}

}  // namespace

TEST_F(OpeningBalanceDlgTest, ShiftTabReachesTheCheckedDirectionAndTheArrowsCheckTheOther) {
    COpeningBalanceDlg dlg(1, &db, "", "1003", FALSE);
    dlg.m_nDirection = -1;  // 贷方 proposed
    EXPECT_EQ(Run(dlg,
                  [](COpeningBalanceDlg& e) {
                      auto checked = [&e](int id) { return e.IsDlgButtonChecked(id) == BST_CHECKED; };
                      // The later keys go to whatever has the focus, so the start must be certain.
                      // An ASSERT leaves only this callback, not the whole test.
                      ASSERT_EQ(FocusId(), static_cast<int>(IDC_OB_AMOUNT));
                      ASSERT_TRUE(checked(IDC_OB_CREDIT));
                      // Credit is the second button of the group, so landing on it shows that the
                      // checked button is the way in, not the first one.
                      vxtest::PressKey(CWnd::GetFocus(), Qt::Key_Backtab, Qt::ShiftModifier);
                      EXPECT_EQ(FocusId(), static_cast<int>(IDC_OB_CREDIT));
                      vxtest::PressKey(CWnd::GetFocus(), Qt::Key_Left);
                      EXPECT_EQ(FocusId(), static_cast<int>(IDC_OB_DEBIT));
                      EXPECT_TRUE(checked(IDC_OB_DEBIT));
                      EXPECT_FALSE(checked(IDC_OB_CREDIT));
                      // Back in from the amount: the group is reached where it is checked now.
                      vxtest::PressKey(CWnd::GetFocus(), Qt::Key_Tab);
                      EXPECT_EQ(FocusId(), static_cast<int>(IDC_OB_AMOUNT));
                      vxtest::PressKey(CWnd::GetFocus(), Qt::Key_Backtab, Qt::ShiftModifier);
                      EXPECT_EQ(FocusId(), static_cast<int>(IDC_OB_DEBIT));
                      // Left stays on 借方 at the group's start; Right goes to 贷方 and stays there.
                      vxtest::PressKey(CWnd::GetFocus(), Qt::Key_Left);
                      EXPECT_TRUE(checked(IDC_OB_DEBIT));
                      // The first press moves to 贷方; the second would return to 借方 if the group
                      // wrapped around.
                      for (int i = 0; i < 2; ++i) vxtest::PressKey(CWnd::GetFocus(), Qt::Key_Right);
                      EXPECT_TRUE(checked(IDC_OB_CREDIT));
                      vxtest::PressKey(CWnd::GetFocus(), Qt::Key_Left);
                      EXPECT_TRUE(checked(IDC_OB_DEBIT));
                      e.SendMessage(WM_COMMAND, IDOK);
                  }),
              IDOK);
    // The direction went in as -1 and comes back as 1, the side checked when OK was pressed.
    EXPECT_EQ(dlg.m_nDirection, 1);
}
