// Making voucher lines from an entry template in its dialog, with the
// ledger's formula functions answered by the ledger's descriptor of the
// application: the caption, the result rows, the pause switch and the
// button's captions, the refusals of a missing or empty template, the log
// entry of a confirmed run, and the voucher window's command that puts the
// lines into the grid.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formula/FormulaVarTable.h"
#include "ledger/accounts/LedgerVariables.h"
#include "ledger/module/ui/ZwDataType.h"
#include "ledger/vouchers/EntryTemplates.h"
#include "ledger/vouchers/TemplateStore.h"
#include "ledger/vouchers/ui/EntryTemplateDlg.h"
#include "ledger/vouchers/ui/TemplateVoucherDlg.h"
#include "ledger/vouchers/ui/VoucherEntryFixture.h"
#include "platform/win/Button.h"
#include "platform/win/ListCtrl.h"
#include "res/TemplateVoucherResources.h"

using namespace vouchertest;

namespace {

using templatetest::TemplateLine;

// Each test stores a template, runs the dialog through Run and checks three traces: what the
// dialog shows while the work runs, the lines left in `made`, and the log notes and messages.
class TemplateVoucherDlgTest : public VoucherEntryFixture {
protected:
    // The base fixture comes first because the steps after it use its database and application.
    // The variables are saved to the same database that the dialog is given. All four accounts
    // share one name, so the tests tell the sub-accounts apart by code.
    void SetUp() override {
        VoucherEntryFixture::SetUp();
        app.InitializeDataType(std::make_unique<CZwDataType>());
        CFormulaVarTable variables;
        variables.nSoft = 1;
        vx::ledger::AppendDefaultVariables(variables);
        variables.Save(db);
        for (const char* account : {"6602", "6602-1", "6602-2", "6602-3"})
            Exec(std::string("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('") + account + "','管理费用',1,'0','0')");
        // March expenses of 6602's sub-accounts, posted: 120, 0 and 35.5.
        templatetest::PostDebit(db, "6602-1", 120);
        // 6602-2 gets no posting, so its line comes to 0. The tests rely on that to see a line
        // evaluated and then dropped.
        templatetest::PostDebit(db, "6602-3", 35.5);
    }
    // Template 4 "费用结转" with fetch flag 2 and the lines.
    void Store(std::initializer_list<TemplateLine> lines) { templatetest::StoreTemplate(db, "4", "费用结转", 2, lines); }
    // The three-line template of the tests: a balancing line labelled 1 first.
    void StoreExpenses() { Store({{"5101", -1, "1:p()-dp()", "", "结转管理费用"}, {"6602", 1, "fj(pk())"}}); }

    // Runs the dialog for template `number` of 15 March 2024; the work runs on
    // the shown dialog, which is cancelled when it is still open.
    INT_PTR Run(const char* number, std::function<void(CTemplateVoucherDlg&)> work = nullptr) {
        // The work is queued before DoModal, which does not return until the dialog has ended.
        // Without work no driver is queued, which suits a run that is refused before the dialog
        // appears, such as template 9.
        CTemplateVoucherDlg dlg(number, 2024, 3, 15, db);
        if (work) {
            prompts.modalDrivers.push_back([work](CDialog& d) {
                auto& shown = dynamic_cast<CTemplateVoucherDlg&>(d);
                work(shown);
                if (!shown.IsEnded()) shown.SendMessage(WM_COMMAND, IDCANCEL);
            });
        }
        const INT_PTR result = dlg.DoModal();
        // Append adds at the end, so without clearing, a second Run in one test would still show
        // the lines of the first. The lines are copied whatever the result, so check the returned
        // value before taking them as confirmed.
        made.RemoveAll();
        made.Append(dlg.GetVoucherLines());
        return result;
    }
    // One button does three jobs: it makes the lines, carries on a paused run and confirms. What a
    // press does depends on how far the run has come, and Caption shows which comes next.
    static void Press(CTemplateVoucherDlg& d) { d.SendMessage(WM_COMMAND, IDOK); }
    static CString Caption(CTemplateVoucherDlg& d) { return d.GetDlgItem(IDOK)->GetWindowText(); }
    // The list is turned on its side: a row is a field and a column is a view of it. Column 0
    // holds the field names, column 1 the result and column 2 the template's own text. Row 0 is
    // the summary, 2 the account, 4 the direction and 6 the amount. The "no list" text makes a
    // comparison fail instead of following a null pointer.
    static CString Row(CTemplateVoucherDlg& d, int row, int column) {
        auto* list = dynamic_cast<CListCtrl*>(d.GetDlgItem(vxres::IDC_TVOUCHER_LIST));
        return list ? list->GetItemText(row, column) : CString("no list");
    }
    // Direction is 1 for debit and -1 for credit. Amounts are written with two decimals, so 35.5
    // reads "35.50" here, while the dialog's list shows it as typed figures do.
    std::vector<std::string> Made() const {
        std::vector<std::string> lines;
        for (INT_PTR i = 0; i < made.GetSize(); ++i) {
            CString text;
            text.Format("%s %s %d %.2f", made[i].summary.GetString(), made[i].account.GetString(), made[i].direction,
                        made[i].amount);
            lines.push_back(text.str());
        }
        return lines;
    }

    // Holds the lines of the latest Run, kept here because the dialog itself is gone when Run
    // returns.
    CVoucherLineArray made;
};

// The 6602 line expands to its three sub-accounts with 120, 0 and 35.5. The line labelled 1 is
// stored first but worked out last, since it needs their sum: 120 + 35.5 = 155.5 on the credit
// side. The log stays empty after the first press because the note belongs to the confirmation.
TEST_F(TemplateVoucherDlgTest, OnePressMakesEveryLineAndTheNextConfirms) {
    StoreExpenses();
    std::vector<CString> captions;
    EXPECT_EQ(Run("4",
                  [&](CTemplateVoucherDlg& d) {
                      captions.push_back(d.GetWindowText());
                      captions.push_back(Caption(d));
                      EXPECT_EQ(Row(d, 0, 0), CString("摘要"));
                      EXPECT_EQ(Row(d, 8, 0), CString("数量或本位币"));
                      EXPECT_EQ(Row(d, 1, 0), CString(""));
                      Press(d);
                      captions.push_back(Caption(d));
                      // The last line made: the balancing line of pass 1.
                      EXPECT_EQ(Row(d, 0, 1), CString("结转管理费用"));
                      EXPECT_EQ(Row(d, 2, 1), CString("5101"));
                      EXPECT_EQ(Row(d, 4, 1), CString("贷"));
                      EXPECT_EQ(Row(d, 4, 2), CString("贷"));
                      EXPECT_EQ(Row(d, 6, 1), CString("155.5"));
                      EXPECT_EQ(Row(d, 6, 2), CString("1:p()-dp()"));
                      EXPECT_TRUE(LogNotes().empty());
                      Press(d);
                  }),
              IDOK);
    EXPECT_EQ(captions, (std::vector<CString>{"利用分录模板--(4)费用结转：自动生成凭证", "开始(&S)", "确认(&S)"}));
    // 6602-2 has nothing in March and is dropped.
    EXPECT_EQ(Made(), (std::vector<std::string>{"结转费用 6602-1 1 120.00", "结转费用 6602-3 1 35.50",
                                                "结转管理费用 5101 -1 155.50"}));
    EXPECT_EQ(LogNotes(), (std::vector<CString>{"使用分录模板“费用结转”生成记账凭证"}));
}

// Expansion turns the two template lines into four: three sub-accounts and the balancing line.
// Four presses evaluate them one at a time, and a fifth confirms.
TEST_F(TemplateVoucherDlgTest, WithThePauseSwitchEachPressEvaluatesOneLine) {
    StoreExpenses();
    std::vector<CString> captions;
    std::vector<int> counts;
    EXPECT_EQ(Run("4",
                  [&](CTemplateVoucherDlg& d) {
                      EXPECT_FALSE(d.IsPaused());
                      EXPECT_EQ(d.IsDlgButtonChecked(vxres::IDC_TVOUCHER_PAUSE), 0u);
                      auto* pause = dynamic_cast<CButton*>(d.GetDlgItem(vxres::IDC_TVOUCHER_PAUSE));
                      // A failed ASSERT leaves just this lambda, not the test. Run's driver then
                      // cancels the open dialog, and the result no longer matches IDOK.
                      ASSERT_NE(pause, nullptr);
                      pause->Click();
                      EXPECT_TRUE(d.IsPaused());
                      EXPECT_EQ(d.IsDlgButtonChecked(vxres::IDC_TVOUCHER_PAUSE), 1u);
                      // Four lines after the expansion; the labelled one does not stop the loop when skipped.
                      for (int press = 0; press < 4; ++press) {
                          Press(d);
                          captions.push_back(Caption(d));
                          counts.push_back(d.GetBuilder().GetMadeCount());
                      }
                      EXPECT_EQ(Row(d, 2, 1), CString("5101"));
                      // A click turns the switch off again.
                      pause->Click();
                      EXPECT_FALSE(d.IsPaused());
                      EXPECT_EQ(d.IsDlgButtonChecked(vxres::IDC_TVOUCHER_PAUSE), 0u);
                      Press(d);
                  }),
              IDOK);
    // The second press evaluates 6602-2, which is dropped.
    EXPECT_EQ(captions, (std::vector<CString>{"继续(&S)", "继续(&S)", "继续(&S)", "确认(&S)"}));
    // Press 1 makes 6602-1. Press 2 leaves the count at 1, press 3 makes 6602-3 and press 4 the
    // balancing line, after which the caption changes to the confirming one.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 2, 3}));
    EXPECT_EQ(made.GetSize(), 3);
}

// A formula error does not end the run. The message takes the place of the amount in column 1
// while column 2 keeps the formula, the count stays 0, and the next line is still made with 8.
TEST_F(TemplateVoucherDlgTest, AFailingFormulaShowsItsMessageAndItsLineIsDropped) {
    Store({{"1001", 1, "1/0"}, {"1002-01", -1, "8"}});
    EXPECT_EQ(Run("4",
                  [&](CTemplateVoucherDlg& d) {
                      // Setting the mark does not by itself turn pausing on. If it did, the single
                      // click below would turn it off again and the IsPaused check would fail.
                      d.CheckDlgButton(vxres::IDC_TVOUCHER_PAUSE, BST_CHECKED);
                      auto* pause = dynamic_cast<CButton*>(d.GetDlgItem(vxres::IDC_TVOUCHER_PAUSE));
                      pause->Click();  // the switch follows the clicks, not the check
                      ASSERT_TRUE(d.IsPaused());
                      Press(d);
                      EXPECT_NE(Row(d, 6, 1), CString(""));
                      EXPECT_EQ(Row(d, 6, 2), CString("1/0"));
                      EXPECT_EQ(d.GetBuilder().GetMadeCount(), 0);
                      EXPECT_EQ(Caption(d), CString("继续(&S)"));
                      Press(d);
                      EXPECT_EQ(Caption(d), CString("确认(&S)"));
                      Press(d);
                  }),
              IDOK);
    EXPECT_EQ(Made(), (std::vector<std::string>{"结转费用 1002-01 -1 8.00"}));
}

// The refusals come at different moments: an unknown number before any dialog is shown, a template
// without lines at the first press. Messages add up over the runs, hence back() for the second and
// the size of 2 that shows the third run added none.
TEST_F(TemplateVoucherDlgTest, MissingAndEmptyTemplatesAndCancelEndWithoutLines) {
    EXPECT_EQ(Run("9"), IDCANCEL);
    EXPECT_EQ(Messages(), (std::vector<CString>{"无此凭证分录模板！"}));
    EXPECT_TRUE(prompts.modalTemplates.empty());

    Store({});
    EXPECT_EQ(Run("4", [](CTemplateVoucherDlg& d) { Press(d); }), IDCANCEL);
    EXPECT_EQ(Messages().back(), CString("此模板未定义凭证分录行！"));

    // Number 4 is already taken by the empty template stored above, so the table is cleared before
    // StoreExpenses stores the same number again.
    Exec("Delete From AutDir");
    StoreExpenses();
    EXPECT_EQ(Run("4",
                  [](CTemplateVoucherDlg& d) {
                      Press(d);
                      d.SendMessage(WM_COMMAND, IDCANCEL);
                  }),
              IDCANCEL);
    EXPECT_TRUE(LogNotes().empty());
    EXPECT_EQ(Messages().size(), 2u);
}

// The unreadable text is reported by name, while 9999 yields no line and no message. The run can
// still be confirmed, so IDOK does not promise that there are lines.
TEST_F(TemplateVoucherDlgTest, AnAccountTextThatCannotBeReadIsNamed) {
    Store({{"nosuch(", 1, "1"}, {"9999", 1, "2"}});
    EXPECT_EQ(Run("4",
                  [](CTemplateVoucherDlg& d) {
                      Press(d);
                      EXPECT_EQ(Caption(d), CString("确认(&S)"));
                      Press(d);
                  }),
              IDOK);
    EXPECT_EQ(Messages(), (std::vector<CString>{"科目“nosuch(”出错！"}));
    EXPECT_EQ(made.GetSize(), 0);
}

// ---- the voucher window's command 43505 ----

class EntryTemplateCommandTest : public TemplateVoucherDlgTest {
protected:
    static constexpr UINT kEntryTemplate = 43505;

    // The right is inserted before ReadRights because the session has to read the table again to
    // notice a change. The last case of the refusal test does the same after deleting it.
    void SetUp() override {
        TemplateVoucherDlgTest::SetUp();
        Exec("Insert Into PWR(OPNO,PWR) Values('002','0121')");
        app.GetYearFileSession().ReadRights();
        StoreExpenses();
    }
    // A new voucher of 15 March with one row typed, the caret on its summary.
    void NewVoucher() {
        // The date matters because the expenses are posted in March 2024. The caret is placed
        // last, after the typing, since the made lines go in at its row.
        ASSERT_NE(Open(0), nullptr);
        SetHead("制证年", "2024");
        SetHead("制证月", "03");
        SetHead("制证日", "15");
        Line(0, "付款", "1001", "8", "");
        View().MoveCurrentCell(0, Col(1), 0, "TEXT", 0, 0, 1);
    }
    // SendMessage returns once the command has been handled, dialogs included. Drivers must
    // therefore be queued with Choose beforehand, and results can be checked straight after.
    void Send(UINT command) { View().SendMessage(WM_COMMAND, command, 0); }
    // The chooser picks the first template (or is cancelled); the maker runs its work.
    void Choose(bool pick, std::function<void(CTemplateVoucherDlg&)> work = nullptr) {
        // Drivers are used in the order the dialogs open, so the chooser's is queued before the
        // maker's. Picking without work suits a command expected to stop between the two.
        prompts.modalDrivers.push_back([pick](CDialog& d) {
            auto& chooser = dynamic_cast<CEntryTemplateDlg&>(d);
            EXPECT_TRUE(chooser.IsChooseMode());
            if (pick) {
                chooser.m_templateList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                chooser.SendMessage(WM_COMMAND, IDOK);
            }
            if (!chooser.IsEnded()) chooser.SendMessage(WM_COMMAND, IDCANCEL);
        });
        if (!work) return;
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto& maker = dynamic_cast<CTemplateVoucherDlg&>(d);
            work(maker);
            if (!maker.IsEnded()) maker.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }
    // Body rows as "summary account debit credit".
    std::vector<std::string> Rows() {
        // Rows without an account are skipped. An empty side still leaves its space, so a debit
        // row ends in a blank and a credit row has two blanks before its amount.
        std::vector<std::string> rows;
        for (int r = 0; r < Doc().GetRowCount(); ++r) {
            if (Cell(r, 2).IsEmpty()) continue;
            rows.push_back(std::string(Cell(r, 1)) + " " + std::string(Cell(r, 2)) + " " + std::string(Cell(r, 20)) +
                           " " + std::string(Cell(r, 22)));
        }
        return rows;
    }
};

TEST_F(EntryTemplateCommandTest, TheMadeLinesGoInAtTheCaretWithTheTemplatesFetchFlag) {
    NewVoucher();
    Choose(true, [](CTemplateVoucherDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("利用分录模板--(4)费用结转：自动生成凭证"));
        Press(d);
        Press(d);
    });
    Send(kEntryTemplate);
    EXPECT_EQ(prompts.modalTemplates.size(), 2u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"结转费用 6602-1 120 ", "结转费用 6602-3 35.5 ",
                                                "结转管理费用 5101  155.5", "付款 1001 8 "}));
    EXPECT_EQ(Doc().header.bz, CString("2"));
    // Three lines went in above the typed row, which moved from row 0 to row 3, and the caret
    // moved with it.
    EXPECT_EQ(View().m_nCurRow, 3);
    EXPECT_TRUE(View().m_bModified);
    EXPECT_EQ(LogNotes(), (std::vector<CString>{"使用分录模板“费用结转”生成记账凭证"}));
}

TEST_F(EntryTemplateCommandTest, NoChooserOutsideTheBodyOfAWritableVoucherOrWithoutTheRight) {
    NewVoucher();
    View().MoveCurrentCell(0, 0, 0, "HEAD", 0, 0, 1);
    Send(kEntryTemplate);
    EXPECT_TRUE(prompts.modalTemplates.empty());

    Stored("03", "0001", "003");  // a colleague's voucher opens read-only
    ASSERT_NE(Open(1, "03_0001"), nullptr);
    ASSERT_TRUE(Doc().bReadOnly);
    // The caret is put in the body so that being read-only is the one reason left for the refusal.
    View().MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    Send(kEntryTemplate);
    EXPECT_TRUE(prompts.modalTemplates.empty());

    NewVoucher();
    Exec("Delete From PWR Where PWR='0121'");
    app.GetYearFileSession().ReadRights();
    EXPECT_FALSE(View().IsContextCommandEnabled(kEntryTemplate));
    Send(kEntryTemplate);
    EXPECT_TRUE(prompts.modalTemplates.empty());
}

TEST_F(EntryTemplateCommandTest, ACancelledChoiceOrRunLeavesTheVoucherAsItWas) {
    NewVoucher();
    Choose(false);
    Send(kEntryTemplate);
    Choose(true, [](CTemplateVoucherDlg& d) { Press(d); });
    Send(kEntryTemplate);
    // The count runs on through the test: one chooser for the cancelled choice, then a chooser and
    // a maker, giving 3. The made lines are dropped because the driver cancels after one press.
    // The refused date below adds just a chooser, giving 4.
    EXPECT_EQ(prompts.modalTemplates.size(), 3u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"付款 1001 8 "}));
    EXPECT_EQ(Doc().header.bz, CString("0"));
    EXPECT_TRUE(LogNotes().empty());

    // A voucher date outside the year is refused before the lines are made.
    SetHead("制证年", "2023");
    Choose(true);
    Send(kEntryTemplate);
    EXPECT_EQ(prompts.modalTemplates.size(), 4u);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"付款 1001 8 "}));
}

}  // namespace
