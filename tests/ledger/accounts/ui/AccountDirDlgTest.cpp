// The account directory on a real year file, driven through its own buttons
// and list commands: opening by pick mode, captions and columns by mode, the
// opening balances with their totals, the query with its months and
// multi-column options, the heights, paste between directories and files,
// and the edit right.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/db/DbFiles.h"
#include "core/db/ListRowRefusal.h"
#include "ledger/accounts/OpeningBalance.h"
#include "ledger/accounts/ui/AccountAttributesDlg.h"
#include "ledger/accounts/ui/AccountDialogFixture.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/accounts/ui/OpeningBalanceDlg.h"
#include "ledger/module/ui/ZwDataType.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Menu.h"
#include "res/AccountDialogResources.h"
#include "res/ResourceIds.h"

using namespace ledgertest;
using namespace vxres;

namespace {

// Drives the account directory as a modal dialog over a small account tree and checks what it
// shows, returns and stores. Run grants the edit right and hands the open dialog to a callback,
// which selects rows, sends commands and may queue further callbacks for the dialogs those
// commands open. The first constructor argument picks the table, 1 for Subt and 0 for XM, and the
// third the pick mode that decides whether opening a row descends or closes. Results are read from
// the list during the callback, and from the dialog's members, the database and the log after
// DoModal.
class AccountDirDlgTest : public AccountDialogFixture {
protected:
    void SetUp() override {
        AccountDialogFixture::SetUp();
        app.InitializeDataType(std::make_unique<CZwDataType>());
        // The list sorts by code, not by insertion: at the top level row 0 is 1001, row 1 is 1002,
        // row 2 is 1122 and row 3 is 1403. The row numbers in the tests rest on this, so another
        // top-level account here would shift them.
        Account(db, "Subt", "1001", "库存现金");
        Account(db, "Subt", "1002", "银行存款");
        Account(db, "Subt", "1002-1", "工商银行");
        Account(db, "Subt", "1002-2", "美元户");
        Account(db, "Subt", "1002-2-1", "纽约");
        Account(db, "Subt", "1403", "原材料", "1", "吨");
        Account(db, "Subt", "1122", "应收账款", "0", "", "a");
    }
    // Writes one row into the given file and table, which lets the tests fill Subt, XM or a second
    // year file alike. The defaults make a plain account: FZ 0, OP 0 and no item group in K0. CLAS
    // is derived from the code, so it cannot disagree with it.
    static void Account(CDaoDatabase& target, const char* table, const char* code, const char* name,
                        const char* fz = "0", const char* fzn = "", const char* op = "0", const char* k0 = "") {
        CString sql;
        sql.Format("Insert Into %s(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,K2,K3,K4) "
                   "Values('%s','%s',%d,'%s','%s','%s','0',0,0,'%s','','','','')",
                   table, code, name, CQxData::CodeLevel(code), op, fz, fzn, k0);
        target.Execute(sql);
    }
    // Runs the directory with the edit right; the work ends it unless it did.
    int Run(CAccountDirDlg& dlg, std::function<void(CAccountDirDlg&)> work) {
        // Nobody logs in here, so the right is off after construction and has to be set before the
        // dialog runs. A test about the missing right must therefore not use this helper.
        dlg.m_bEditRight = TRUE;
        Next<CAccountDirDlg>(work);
        return static_cast<int>(dlg.DoModal());
    }
    static void Open(CAccountDirDlg& d, int row) {
        Select(d.m_list, {row});
        d.SendMessage(WM_COMMAND, IDC_DIR_OPEN);
    }
    static int WindowHeight(CWnd& w) {
        CRect r;
        w.GetClientRect(&r);
        return r.Height();
    }
    // Reads one trimmed column as text. Tests join two results to check both at once: OP "a" and
    // K0 "2" give "a2", while a cleared pair gives just "0".
    CString Row(const char* code, const char* column) {
        return Text(db, std::string("Select Trim(") + column + ") From Subt Where KNO='" + code + "'");
    }
};

TEST_F(AccountDirDlgTest, PickModeOneOpensInsideAnAccountChoosesDetailsAndDescendsIntoParents) {
    // 1002 has sub-accounts, so mode 1 opens inside it and lists 1002-1 and 1002-2, not the level
    // that holds 1002.
    CAccountDirDlg dlg(1, &db, 1, "1002");
    EXPECT_EQ(Run(dlg,
                  [](CAccountDirDlg& d) {
                      EXPECT_EQ(d.GetWindowText(), CString("设置或修改账户"));
                      EXPECT_EQ(d.m_strCode, CString("1002"));
                      EXPECT_EQ(Column(d.m_list, 0), (Texts{"1002-1", "1002-2"}));
                      EXPECT_EQ(GetFirstSelectedItem(&d.m_list), 0);
                      EXPECT_EQ(Field(d, IDC_DIR_PARENT), CString("1002  银行存款"));
                      EXPECT_EQ(Field(d, IDC_DIR_BACK), CString("&X.后退"));
                      Open(d, 1);  // 1002-2 has a sub-account: the list descends
                      EXPECT_FALSE(d.IsEnded());
                      EXPECT_EQ(d.m_strCode, CString("1002-2"));
                      EXPECT_EQ(Column(d.m_list, 0), Texts{"1002-2-1"});
                      d.SendMessage(WM_COMMAND, IDC_DIR_BACK);
                      EXPECT_EQ(d.m_strCode, CString("1002"));
                      // 1002-1 has no sub-accounts, so the same open command that descended into
                      // 1002-2 now closes the dialog with IDOK and leaves the chosen code in
                      // m_strCode.
                      Open(d, 0);
                  }),
              IDOK);
    EXPECT_EQ(dlg.m_strCode, CString("1002-1"));

    // A detail account as the initial code opens its level with it selected.
    CAccountDirDlg detail(1, &db, 1, "1002-2-1");
    Run(detail, [](CAccountDirDlg& d) {
        EXPECT_EQ(d.m_strCode, CString("1002-2"));
        EXPECT_EQ(d.m_list.GetSelectedCode(), CString("1002-2-1"));
    });
}

TEST_F(AccountDirDlgTest, ModesTwoAndThreeChooseAnyAccountAndATrailingDashIsCut) {
    for (int mode : {2, 3}) {
        CAccountDirDlg dlg(1, &db, mode, "1002-");
        EXPECT_EQ(Run(dlg,
                      [](CAccountDirDlg& d) {
                          // Unlike mode 1, these modes stay on the level that holds 1002 and only
                          // select it. An account with sub-accounts is a valid choice here, so OK
                          // returns it without descending.
                          EXPECT_TRUE(d.m_strCode.IsEmpty());
                          EXPECT_EQ(d.m_list.GetSelectedCode(), CString("1002"));
                          d.SendMessage(WM_COMMAND, IDOK);
                      }),
                  IDOK)
            << mode;
        EXPECT_EQ(dlg.m_strCode, CString("1002")) << mode;
    }
}

TEST_F(AccountDirDlgTest, SetUpModeNeverClosesAndEntersOnlyPlainAccountsBelowTwentyFiveCharacters) {
    Account(db, "Subt", "2001", "长期借款");
    // "2001-" is 5 characters and the digits are 20, which puts the code exactly on the limit: 25
    // is already refused.
    Account(db, "Subt", "2001-12345678901234567890", "长代码");  // 25 characters
    CAccountDirDlg dlg(1, &db, 0, "");
    EXPECT_EQ(Run(dlg,
                  [](CAccountDirDlg& d) {
                      EXPECT_EQ(Column(d.m_list, 0), (Texts{"1001", "1002", "1122", "1403", "2001"}));
                      EXPECT_EQ(Field(d, IDC_DIR_BACK), CString("&X.关闭"));
                      EXPECT_FALSE(d.CanOpenCode("1403"));  // quantity accounting
                      EXPECT_FALSE(d.CanOpenCode("1122"));  // item groups
                      EXPECT_FALSE(d.CanOpenCode("2001-12345678901234567890"));
                      EXPECT_TRUE(d.CanOpenCode("1001"));
                      // Row 3 is 1403, which has quantity accounting. The refused open leaves the
                      // directory on the top level, so m_strCode stays empty.
                      Open(d, 3);
                      EXPECT_FALSE(d.IsEnded());
                      EXPECT_TRUE(d.m_strCode.IsEmpty());
                      Open(d, 1);
                      EXPECT_FALSE(d.IsEnded());
                      EXPECT_EQ(d.m_strCode, CString("1002"));
                      Open(d, 0);  // the detail account 1002-1 is entered as an empty level
                      EXPECT_FALSE(d.IsEnded());
                      EXPECT_EQ(d.m_strCode, CString("1002-1"));
                      EXPECT_EQ(d.m_list.GetItemCount(), 0);
                  }),
              IDCANCEL);
}

TEST_F(AccountDirDlgTest, CaptionsColumnsAndHeightsFollowTheMode) {
    CAccountDirDlg setup(1, &db, 0, "");
    Run(setup, [](CAccountDirDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("设置或修改账户"));
        // The window has three heights, and GetBandHeight gives them in growing order. Plain
        // set-up uses band 0, the opening balances and the query use band 1, and the query grows
        // to band 2 once a multi-column book is chosen.
        EXPECT_EQ(WindowHeight(d), d.GetBandHeight(0));
        EXPECT_LT(d.GetBandHeight(0), d.GetBandHeight(1));
        EXPECT_LT(d.GetBandHeight(1), d.GetBandHeight(2));
        EXPECT_FALSE(Visible(d, IDC_DIR_UNREVIEWED));
        EXPECT_FALSE(Enabled(d, IDC_DIR_START_MONTH));
        EXPECT_FALSE(Enabled(d, IDC_DIR_CODE_TEXT));
        // In this mode column 2 describes the kind with its unit, and only 1403 has one. With
        // opening balances the same column holds the quantity instead.
        EXPECT_EQ(Column(d.m_list, 2), (Texts{"", "", "", "数量(吨)"}));
        EXPECT_EQ(d.GetColumnFormat(5), LVCFMT_LEFT);
        EXPECT_EQ(d.GetClipboardFormat(), 520u);
    });
    // The fifth argument asks for the query and the sixth for the opening balances. The dialog
    // further down passes TRUE for both to show which one holds.
    CAccountDirDlg opening(1, &db, 0, "", FALSE, TRUE);
    Run(opening, [](CAccountDirDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("设置修改账户、调整年初账户余额"));
        EXPECT_EQ(WindowHeight(d), d.GetBandHeight(1));
        EXPECT_FALSE(Visible(d, IDC_DIR_START_MONTH));
        EXPECT_TRUE(Visible(d, IDC_DIR_DEBIT_TOTAL));
        EXPECT_EQ(d.GetColumnFormat(4), LVCFMT_CENTER);
        EXPECT_EQ(d.GetColumnFormat(5), LVCFMT_RIGHT);
    });
    CAccountDirDlg query(1, &db, 3, "", TRUE, TRUE);
    EXPECT_FALSE(query.m_bOpening);  // the query wins
    // Year, first month and last month in one text: "20240312" gives 2024, 03 and 12. It is set
    // before DoModal because the fields are filled from it.
    query.m_strPeriod = "20240312";
    Run(query, [](CAccountDirDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("查询选取账户"));
        EXPECT_EQ(Field(d, IDC_DIR_YEAR), CString("查询时间：2024 年"));
        EXPECT_EQ(Field(d, IDC_DIR_START_MONTH), CString("03"));
        EXPECT_EQ(Field(d, IDC_DIR_END_MONTH), CString("12"));
        EXPECT_TRUE(Enabled(d, IDC_DIR_CODE_TEXT));
        EXPECT_FALSE(Visible(d, IDC_DIR_DEBIT_TOTAL));
        EXPECT_TRUE(Visible(d, IDC_DIR_UNREVIEWED));
        EXPECT_FALSE(Visible(d, IDC_DIR_COUNTER));
        EXPECT_EQ(WindowHeight(d), d.GetBandHeight(1));
        // A single detail account offers no multi-column book; an account with sub-accounts does.
        Select(d.m_list, {0});
        EXPECT_EQ(Field(d, IDC_DIR_CODE_TEXT), CString("1001"));
        EXPECT_FALSE(Visible(d, IDC_DIR_MULTI_COLUMN));
        Select(d.m_list, {1});
        EXPECT_TRUE(Visible(d, IDC_DIR_MULTI_COLUMN));
        EXPECT_FALSE(Visible(d, IDC_DIR_HIDE_EMPTY));
        // CheckDlgButton changes only the state of the box. The command message after it stands
        // for the user's click and makes the dialog show the further option and grow.
        d.CheckDlgButton(IDC_DIR_MULTI_COLUMN, 1);
        d.SendMessage(WM_COMMAND, IDC_DIR_MULTI_COLUMN);
        EXPECT_TRUE(Visible(d, IDC_DIR_HIDE_EMPTY));
        EXPECT_EQ(WindowHeight(d), d.GetBandHeight(2));
    });
}

TEST_F(AccountDirDlgTest, OpeningBalancesShowTheirDirectionAndTotalsWithTwoDecimals) {
    COpeningBalance balance(1);
    ASSERT_EQ(balance.Write("1001", 1, 0, 100.5, &db), 1);
    // Sub-accounts are netted into their parent: 30 credit on 1002-1 and 10 debit on 1002-2-1 show
    // 1002 as 贷 20.00. An account without a balance, such as 1122, shows 平 and 0.00.
    ASSERT_EQ(balance.Write("1002-1", -1, 0, 30, &db), 1);
    ASSERT_EQ(balance.Write("1002-2-1", 1, 0, 10, &db), 1);
    ASSERT_EQ(balance.Write("1403", 1, 8, 20, &db), 1);
    CAccountDirDlg dlg(1, &db, 0, "", FALSE, TRUE);
    Run(dlg, [](CAccountDirDlg& d) {
        EXPECT_EQ(Column(d.m_list, 4), (Texts{"借", "贷", "平", "借"}));
        EXPECT_EQ(Column(d.m_list, 5), (Texts{"100.50", "20.00", "0.00", "20.00"}));
        EXPECT_EQ(Column(d.m_list, 2), (Texts{"", "", "", "8"}));
        // The price is derived as amount divided by quantity: 20 / 8 = 2.50. Rows without a
        // quantity leave it empty.
        EXPECT_EQ(Column(d.m_list, 3), (Texts{"", "", "", "2.50"}));
        // The totals add the rows after netting: debit 100.50 + 20.00 = 120.50, credit 20.00,
        // difference 100.50. The 10 debit below 1002 is already inside its 20 credit and does not
        // appear in the debit total.
        EXPECT_EQ(Field(d, IDC_DIR_DEBIT_TOTAL).Trim(), CString("120.50"));
        EXPECT_EQ(Field(d, IDC_DIR_CREDIT_TOTAL).Trim(), CString("20.00"));
        EXPECT_EQ(Field(d, IDC_DIR_DIFFERENCE).Trim(), CString("100.50"));
        // The text is padded to a fixed 17 characters, which is why the comparisons above trim it.
        EXPECT_EQ(Field(d, IDC_DIR_DEBIT_TOTAL).GetLength(), 17);
    });
}

TEST_F(AccountDirDlgTest, OpeningADetailAccountInTheBalanceModeEditsItsBalance) {
    CAccountDirDlg dlg(1, &db, 0, "", FALSE, TRUE);
    Run(dlg, [this](CAccountDirDlg& d) {
        // Queued before Open, because Open does not return until the entry dialog it brings up has
        // ended. Queued later, the entry would find no callback waiting for it.
        Next<COpeningBalanceDlg>([](COpeningBalanceDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("修改账户代码、名称和期初数..."));
            EXPECT_EQ(FocusId(), static_cast<int>(IDC_OB_AMOUNT));
            e.CheckRadioButton(IDC_OB_DEBIT, IDC_OB_CREDIT, IDC_OB_CREDIT);
            e.SetDlgItemText(IDC_OB_AMOUNT, "250");
            e.SendMessage(WM_COMMAND, IDOK);
        });
        Open(d, 0);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(d.m_nDirection, -1);  // kept for the next account
        EXPECT_EQ(d.m_list.GetItemText(0, 4), CString("贷"));
        EXPECT_EQ(d.m_list.GetItemText(0, 5), CString("250.00"));
        // The balance mode edits only accounts without sub-accounts. 1002 gets its balance from
        // those below it, so opening it descends.
        Open(d, 1);  // an account with sub-accounts: descends
        EXPECT_EQ(d.m_strCode, CString("1002"));
    });
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where KNO='1001' And F=-1 And MY=250"), 1);
    EXPECT_EQ(LogNotes(101), Texts{"将(1001)的期初余额修改成：250.00"});
}

TEST_F(AccountDirDlgTest, QueryMonthsAreCheckedAndComeBackAsTwoDigits) {
    // Each case breaks one rule and names the field that must get the focus. An empty month counts
    // as outside 1 to 12, and when both months are in range but reversed, as with 3 and 2, the end
    // month is the one refused.
    const struct {
        const char *start, *end, *message;
        unsigned focus;
    } refused[] = {
        {"3", "2", "终止月份不得小于起始月份，请重输！", IDC_DIR_END_MONTH},
        {"", "2", "起始月份必须在1～12之内，请重输！", IDC_DIR_START_MONTH},
        {"1", "13", "终止月份必须在1～12之内，请重输！", IDC_DIR_END_MONTH},
    };
    for (const auto& c : refused) {
        prompts.messages.clear();
        CAccountDirDlg dlg(1, &db, 3, "", TRUE);
        dlg.m_strPeriod = "20240112";
        EXPECT_EQ(Run(dlg,
                      [&](CAccountDirDlg& d) {
                          d.SetDlgItemText(IDC_DIR_START_MONTH, c.start);
                          d.SetDlgItemText(IDC_DIR_END_MONTH, c.end);
                          Select(d.m_list, {0});
                          // A row is selected first, so the months are the only reason left for OK
                          // to be refused.
                          d.SendMessage(WM_COMMAND, IDOK);
                          EXPECT_FALSE(d.IsEnded()) << c.message;
                          EXPECT_EQ(FocusId(), static_cast<int>(c.focus)) << c.message;
                      }),
                  IDCANCEL);
        EXPECT_EQ(Asked(), Texts{c.message});
    }

    // Cashier book query, several accounts: open closes with the focused row and the options.
    CAccountDirDlg dlg(0, &db, 3, "", TRUE, FALSE, 0, 1, TRUE, FALSE, TRUE, 5, FALSE);
    // Added after the dialog object was built but before it runs, which is early enough: the
    // callback finds both rows in the list.
    Account(db, "XM", "01", "现金");
    Account(db, "XM", "02", "银行");
    dlg.m_bMultiSelect = 1;
    dlg.m_strPeriod = "20240112";
    // The codes put in before the run are the preselection, and the same array holds the chosen
    // codes afterwards. Both rows are therefore selected when the callback starts.
    dlg.m_selectedCodes.Add("01");
    dlg.m_selectedCodes.Add("02");
    EXPECT_EQ(Run(dlg,
                  [](CAccountDirDlg& d) {
                      EXPECT_EQ(d.m_list.GetSelectedCount(), 2u);
                      EXPECT_TRUE(Visible(d, IDC_DIR_SUB_PAGES));
                      EXPECT_FALSE(Visible(d, IDC_DIR_UNREVIEWED));
                      auto* columns = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_DIR_COLUMNS));
                      ASSERT_NE(columns, nullptr);
                      // The 5 passed to the constructor is found in the list as the entry " 5栏" at
                      // index 2, and comes back as m_nFirstPageColumns.
                      EXPECT_EQ(columns->GetCurSel(), 2);
                      CString item;
                      columns->GetLBText(2, item);
                      EXPECT_EQ(item, CString(" 5栏"));
                      d.SetDlgItemText(IDC_DIR_START_MONTH, "1");
                      d.SetDlgItemText(IDC_DIR_END_MONTH, "12");
                      d.CheckDlgButton(IDC_DIR_COUNTER, 1);
                      // With several rows selected, m_strCode can name only one, and it takes the
                      // focused row. Moving the focus to row 1 makes it "02", while the array
                      // still returns both codes.
                      d.m_list.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
                      d.SendMessage(WM_COMMAND, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(dlg.m_strStartMonth, CString("01"));
    EXPECT_EQ(dlg.m_strEndMonth, CString("12"));
    EXPECT_EQ(dlg.m_strCode, CString("02"));
    EXPECT_EQ(dlg.m_selectedCodes.GetSize(), 2);
    EXPECT_EQ(dlg.m_nFirstOption, 1);  // 对方账户
    EXPECT_EQ(dlg.m_nFirstPageColumns, 5);
    EXPECT_TRUE(dlg.m_bMultiColumn);
    EXPECT_TRUE(dlg.m_bRepeatDate);
}

TEST_F(AccountDirDlgTest, ACopyClearsTheItemGroupsOfItsOwnSubtreeOnlyAndAMoveKeepsThem) {
    Account(db, "Subt", "6601", "管理费用");
    Account(db, "Subt", "6601-1", "差旅费", "0", "", "a", "1");
    Account(db, "Subt", "6601-1-1", "国内", "0", "", "a", "1");
    // "1001-1" is also the beginning of "1001-10". The copy below becomes 1001-1, so clearing its
    // subtree by a bare text prefix would wipe this sibling's item group as well.
    Account(db, "Subt", "1001-10", "备用金", "0", "", "a", "2");
    // In mode 0 the directory opens on the level that holds the code, even though 6601-1 has a
    // sub-account. Row 0 is thus 6601-1 itself, which is what gets copied.
    CAccountDirDlg dlg(1, &db, 0, "6601-1");
    Run(dlg, [](CAccountDirDlg& d) {
        Select(d.m_list, {0});
        d.m_list.OnCopy();
        d.SendMessage(WM_COMMAND, IDC_DIR_BACK);
        Select(d.m_list, {0});  // 1001
        d.m_list.OnMoveDown();
        ASSERT_EQ(d.m_strCode, CString("1001"));
        // The pasted account takes a code below the account now open: 6601-1 becomes 1001-1, and
        // its sub-account 6601-1-1 becomes 1001-1-1.
        d.m_list.OnPaste();
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"1001-1", "1001-10"}));
    });
    EXPECT_EQ(Row("1001-1", "OP") + Row("1001-1", "K0"), CString("0"));
    EXPECT_EQ(Row("1001-1-1", "OP") + Row("1001-1-1", "K0"), CString("0"));
    EXPECT_EQ(Row("1001-10", "OP") + Row("1001-10", "K0"), CString("a2"));  // the sibling is left alone
    EXPECT_EQ(Row("6601-1", "OP"), CString("a"));
    EXPECT_EQ(LogNotes(100), Texts{"复制：科目：6601-1->1001-1"});

    Account(db, "Subt", "6602", "销售费用");
    CAccountDirDlg move(1, &db, 0, "6601-1");
    Run(move, [](CAccountDirDlg& d) {
        Select(d.m_list, {0});
        d.m_list.OnCut();
        d.SendMessage(WM_COMMAND, IDC_DIR_BACK);
        // The new account 6602 comes after 1001, 1002, 1122, 1403 and 6601, hence row 5.
        Select(d.m_list, {5});  // 6602
        d.m_list.OnMoveDown();
        ASSERT_EQ(d.m_strCode, CString("6602"));
        d.m_list.OnPaste();
    });
    // A move changes the codes but keeps OP and K0, even on the nested account: 6601-1-1 arrives
    // as 6602-1-1 with "a1". The count below shows that nothing is left under 6601.
    EXPECT_EQ(Row("6602-1-1", "OP") + Row("6602-1-1", "K0"), CString("a1"));
    EXPECT_EQ(Count(db, "Select Count(*) From Subt Where KNO Like '6601-*'"), 0);
}

TEST_F(AccountDirDlgTest, LedgerAndCashierAccountsDoNotPasteIntoEachOther) {
    Account(db, "XM", "01", "现金");
    CAccountDirDlg ledger(1, &db, 0, "");
    // The copy outlives the dialog that made it, so the next directory finds it on the clipboard.
    // That makes the paste below a real attempt and not one with nothing to paste.
    Run(ledger, [](CAccountDirDlg& d) {
        Select(d.m_list, {0});
        d.m_list.OnCopy();
    });
    CAccountDirDlg cashier(0, &db, 0, "");
    Run(cashier, [](CAccountDirDlg& d) {
        // The format differs from the 520 of the ledger directory. Each directory looks for its
        // own, so neither takes up the rows of the other.
        EXPECT_EQ(d.GetClipboardFormat(), 532u);
        d.m_list.OnPaste();
        EXPECT_EQ(Column(d.m_list, 0), Texts{"01"});
        Select(d.m_list, {0});
        d.m_list.OnCopy();
    });
    EXPECT_EQ(Count(db, "Select Count(*) From XM"), 1);
    CAccountDirDlg back(1, &db, 0, "1002");
    Run(back, [](CAccountDirDlg& d) { d.m_list.OnPaste(); });
    // The three are 1002-1, 1002-2 and 1002-2-1 from SetUp; a cashier account pasted here would
    // raise the count.
    EXPECT_EQ(Count(db, "Select Count(*) From Subt Where KNO Like '1002-*'"), 3);
}

TEST_F(AccountDirDlgTest, PasteFromAnotherYearFileCopiesFromTheFileOnTheClipboard) {
    vxtest::TempDir otherDir;
    CDaoDatabase other;
    other.Create(otherDir.file("2023.zpf").c_str());
    MakeSystemTables(other);
    CLedgerTables::UpgradeDatabase(&other);
    Account(other, "Subt", "5001", "生产成本");
    Account(other, "Subt", "5001-1", "基本生产", "0", "", "a", "3");
    // The source directory runs on the other file, and the paste happens in a second dialog on db.
    // Only the clipboard links the two, so it has to carry the path of the source file as well as
    // the account.
    CAccountDirDlg source(1, &other, 0, "");
    Run(source, [](CAccountDirDlg& d) {
        Select(d.m_list, {0});
        d.m_list.OnCopy();
    });
    CAccountDirDlg target(1, &db, 0, "");
    Run(target, [](CAccountDirDlg& d) {
        d.m_list.OnPaste();
        // 5001 is not used in the target, so the account keeps its code, and the paste leaves it
        // selected. Its sub-account comes along, but with OP cleared to 0 as in a copy within one
        // file.
        EXPECT_EQ(d.m_list.GetSelectedCode(), CString("5001"));
    });
    EXPECT_EQ(Row("5001-1", "NA"), CString("基本生产"));
    EXPECT_EQ(Row("5001-1", "OP"), CString("0"));
    EXPECT_EQ(Count(other, "Select Count(*) From Subt Where KNO Like '5001*'"), 2);
    other.Close();

    // The source file gone: the paste says so and writes nothing.
    const CString sourcePath = otherDir.file("2023.zpf").c_str();
    std::remove(otherDir.file("2023.zpf").c_str());
    prompts.messages.clear();
    CAccountDirDlg again(1, &db, 0, "1002-1");
    // The clipboard still holds the first copy, so this paste tries the path of the removed file.
    // The message must name that path.
    Run(again, [](CAccountDirDlg& d) { d.m_list.OnPaste(); });
    EXPECT_EQ(Asked(), Texts{"打开源数据库：" + sourcePath + " 失败！"});
    EXPECT_EQ(Count(db, "Select Count(*) From Subt Where KNO Like '1002-5001*'"), 0);
}

TEST_F(AccountDirDlgTest, WithoutTheEditRightOnlyChoosingIsOffered) {
    CAccountDirDlg dlg(1, &db, 2, "");
    EXPECT_FALSE(dlg.m_bEditRight);  // no log-in in this file
    // Queued directly and not through Run, which would switch the edit right on.
    Next<CAccountDirDlg>([](CAccountDirDlg& d) {
        for (unsigned id : {IDC_DIR_NEW, IDC_DIR_MODIFY, IDC_DIR_DELETE, IDC_DIR_ATTRIBUTES})
            EXPECT_FALSE(Enabled(d, id)) << id;
        Select(d.m_list, {0});
        // A row is selected, so the refusals come from the missing right and not from an empty
        // selection. The calls below go past the buttons and menu: OnNewOrModify and CanDelete
        // refuse by themselves too.
        for (UINT id : {ID_NEW, ID_MODIFY, ID_DELETE, 43500u, static_cast<UINT>(ID_EDIT_PASTE)})
            EXPECT_FALSE(d.IsCommandAllowed(id)) << id;
        CString code = "1001";
        EXPECT_FALSE(d.OnNewOrModify(code, TRUE));
        EXPECT_FALSE(d.CanDelete("1001", "库存现金"));
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strCode, CString("1001"));
}

TEST_F(AccountDirDlgTest, NewModifyDeleteAndAttributesRunThroughTheButtonsAndTheMenu) {
    CAccountDirDlg dlg(1, &db, 0, "1002-1");
    Run(dlg, [this](CAccountDirDlg& d) {
        // New: the entry dialog again and again until it is cancelled.
        Next<COpeningBalanceDlg>([](COpeningBalanceDlg& e) {
            // 1002-1 and 1002-2 are taken, so the entry proposes 3 as the last part of the code
            // and shows the rest, "1002-", as the parent.
            EXPECT_EQ(Field(e, IDC_OB_CODE), CString("3"));
            EXPECT_EQ(Field(e, IDC_OB_PARENT), CString("1002-"));
            e.SetDlgItemText(IDC_OB_NAME, "建设银行");
            e.SendMessage(WM_COMMAND, IDOK);
        });
        // Does nothing, so the fixture cancels this second entry and thereby ends the repetition.
        // Without it the entry that follows the first OK would have no callback of its own.
        Next<COpeningBalanceDlg>([](COpeningBalanceDlg&) {});
        d.SendMessage(WM_COMMAND, IDC_DIR_NEW);
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"1002-1", "1002-2", "1002-3"}));
        EXPECT_EQ(d.m_list.GetSelectedCode(), CString("1002-3"));

        // The context menu offers the attributes before delete.
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, ID_OPEN, "打开");
        menu.AppendMenu(MF_STRING, ID_DELETE, "删除");
        d.AddMenuItems(&menu);
        EXPECT_EQ(menu.GetMenuItemID(1), 43500u);

        // Attributes of two selected accounts.
        Select(d.m_list, {0, 2});
        Next<CAccountAttributesDlg>([](CAccountAttributesDlg& a) {
            EXPECT_EQ(a.m_strFirstCode, CString("1002-1"));
            EXPECT_EQ(a.m_codes.GetSize(), 2);
            a.CheckDlgButton(IDC_ATTR_QUANTITY, 1);
            // Sent after the check so that the dialog reacts as to a click before the unit is
            // typed.
            a.SendMessage(WM_COMMAND, IDC_ATTR_QUANTITY);
            a.SetDlgItemText(IDC_ATTR_UNIT, "笔");
            a.SendMessage(WM_COMMAND, IDOK);
        });
        d.SendMessage(WM_COMMAND, IDC_DIR_ATTRIBUTES);
        EXPECT_EQ(Column(d.m_list, 2), (Texts{"数量(笔)", "", "数量(笔)"}));
            // The list is read again after the attributes are stored, and both accounts are still
            // selected.
            EXPECT_EQ(d.m_list.GetSelectedCount(), 2u);

        // Delete asks once.
        Select(d.m_list, {2});
        d.SendMessage(WM_COMMAND, IDC_DIR_DELETE);
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"1002-1", "1002-2"}));
    });
    EXPECT_EQ(LogNotes(100), (Texts{"增加科目：建设银行(1002-3)", "修改科目：1002-1、1002-3等的属性。", "删除科目：1002-3"}));
    // The new entry and the attributes raised no prompt, so the question before the deletion is
    // the single message of the whole run.
    EXPECT_EQ(Asked(), Texts{"真的要删除吗？"});
}

// The entry opened by 修改 on 1001 stores nothing when, while it is open, another workstation
// changes the balance it shows, or deletes the account: it names the account and stays open with
// what was typed; closed, the directory reads its rows again.
TEST_F(AccountDirDlgTest, AnEntryOfAnAccountChangedElsewhereStoresNothingAndKeepsWhatWasTyped) {
    COpeningBalance balance(1);
    ASSERT_EQ(balance.Write("1001", 1, 0, 100, &db), 1);
    CDaoDatabase other;  // another workstation on the same year file
    other.Open(path.c_str());
    CAccountDirDlg dlg(1, &db, 0, "", FALSE, TRUE);
    Run(dlg, [&](CAccountDirDlg& d) {
        ASSERT_EQ(d.m_list.GetItemText(0, 5), CString("100.00"));
        // The first letter of the statement tells the rounds apart. The update comes first because
        // the second round needs the account to exist when its entry opens; that entry then shows
        // the 300.00 stored by the first round.
        for (const char* meanwhile : {"Update P0 Set MY=300 Where KNO='1001'", "Delete From Subt Where KNO='1001'"}) {
            Next<COpeningBalanceDlg>([&](COpeningBalanceDlg& e) {
                EXPECT_EQ(Field(e, IDC_OB_AMOUNT), CString(*meanwhile == 'U' ? "100.00" : "300.00")) << meanwhile;
                other.Execute(meanwhile);
                e.SetDlgItemText(IDC_OB_NAME, "现金");
                e.SetDlgItemText(IDC_OB_AMOUNT, "250");
                vxtest::ClickButton(&e, IDOK);
                EXPECT_FALSE(e.IsEnded()) << meanwhile;
                EXPECT_EQ(Field(e, IDC_OB_NAME), CString("现金")) << meanwhile;
                EXPECT_EQ(Field(e, IDC_OB_AMOUNT), CString("250")) << meanwhile;
            });
            Select(d.m_list, {0});
            vxtest::ClickButton(&d, IDC_DIR_MODIFY);
            // The rows read again show what is stored now.
            if (*meanwhile == 'U') {
                // Checked only after the update. After the deletion 1001 is gone and row 0 is a
                // different account.
                EXPECT_EQ(d.m_list.GetItemText(0, 5), CString("300.00"));
            }
        }
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"1002", "1122", "1403"}));
    });
    other.Close();
    EXPECT_EQ(Asked(), (Texts{ListRowRefusal("科目1001", EListRowChange::kChanged, "保存"),
                              ListRowRefusal("科目1001", EListRowChange::kDeleted, "保存")}));
    // Neither typed 250 was stored. The deletion took only the Subt row, so the balance of 300
    // written by the other connection remains in P0.
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where KNO='1001' And MY=300"), 1);
    EXPECT_TRUE(LogNotes(100).empty());
    EXPECT_TRUE(LogNotes(101).empty());
}

// 删除 leaves the accounts another workstation renamed or deleted since the
// directory read them, and one in use; every refusal is told once the
// deletion's transaction has ended (none while it holds the file), the other
// accounts go, and the list shows what is stored.
TEST_F(AccountDirDlgTest, DeleteLeavesAccountsChangedElsewhereOrInUseAndSaysSoAfterIt) {
    Account(db, "Subt", "1002-3", "建设银行");
    Account(db, "Subt", "1002-4", "农业银行", "0", "", "a");  // kept by another module
    CDaoDatabase other;  // another workstation on the same year file
    other.Open(path.c_str());
    CAccountDirDlg dlg(1, &db, 0, "1002-1");
    Run(dlg, [&](CAccountDirDlg& d) {
        // Makes sure the directory has read its rows before the other connection changes them. The
        // deletion compares with these names, so a later read would leave nothing to detect.
        ASSERT_EQ(Column(d.m_list, 1), (Texts{"工商银行", "美元户", "建设银行", "农业银行"}));
        other.Execute("Update Subt Set NA='工行' Where KNO='1002-1'");
        // Takes 1002-2 together with its sub-account 1002-2-1.
        other.Execute("Delete From Subt Where KNO Like '1002-2*'");
        // Of the four selected accounts only 1002-3 can go: 1002-1 was renamed, 1002-2 is already
        // deleted and 1002-4 is in use.
        Select(d.m_list, {0, 1, 2, 3});
        vxtest::ClickButton(&d, IDC_DIR_DELETE);
        EXPECT_EQ(Column(d.m_list, 1), (Texts{"工行", "农业银行"}));
        // The accounts that were refused but still exist, 1002-1 and 1002-4, stay selected.
        EXPECT_EQ(d.m_list.GetSelectedCount(), 2u);
    });
    other.Close();
    // The refusals come through the prompt hook or the message port, after the question.
    Texts shown = Asked();
    shown.insert(shown.end(), Messages().begin(), Messages().end());
    // The refusals run against the list order: 1002-4, then 1002-2, then 1002-1. The comparison is
    // exact, so a change in the order of deletion shows up here.
    EXPECT_EQ(shown, (Texts{"真的要删除吗？", "“1002-4”已被引用，不能删除！",
                            ListRowRefusal("科目1002-2", EListRowChange::kDeleted),
                            ListRowRefusal("科目1002-1", EListRowChange::kChanged)}));
    EXPECT_EQ(Row("1002-1", "NA"), CString("工行"));
    EXPECT_EQ(LogNotes(100), Texts{"删除科目：1002-3"});
}

}  // namespace
