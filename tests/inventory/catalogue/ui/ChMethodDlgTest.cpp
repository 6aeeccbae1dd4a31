// The costing method dialog on a real year file, driven through its own
// controls: the timing rule, the checks before saving, the costed months made
// to match the vouchered documents, the right to save, and a save that fails
// midway leaving every setting as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QWidget>

#include <functional>
#include <vector>

#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChTables.h"
#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/catalogue/ui/ChMethodDlg.h"
#include "ledger/accounts/ui/AccountDialogFixture.h"
#include "platform/dao/DbConnection.h"
#include "platform/win/ComboBox.h"
#include "res/InventoryDialogResources.h"
#include "support/qt/QtTestUtil.h"

using namespace ledgertest;

namespace {

// Checks the dialog against a year file that the fixture fills and logs in to as operator 002. A
// test seeds documents or settings, passes its actions to Run, and afterwards compares the stored
// groups with the parameters held in the session, the messages asked and the log. In SysCsTab,
// group 1 holds the parameters, group 6 the costed months and group 100 the root accounts. The
// file and the session hold the parameters separately, so tests that change one directly must keep
// the other in step. Rights are read at log-in, and a test that withdraws one has to read them
// again.
class ChMethodDlgTest : public AccountDialogFixture {
protected:
    void SetUp() override {
        AccountDialogFixture::SetUp();
        CChTables::UpgradeDatabase(&db);
        CChTables::InitNewDatabase(&db, 2024);
        previous = vx::inventory::SetInventorySession(&inventory);
        inventory.operatorNo = "002";
        SetRight(db, "002", "0708");
        // The table is replaced by one with the columns and the single row the log-in needs, so
        // this must come before LogIn.
        Exec("DROP TABLE SysTab");
        Exec("CREATE TABLE SysTab(PY LONG,MM LONG,NA CHAR(60),KJ CHAR(20),AN CHAR(20),T1 CHAR(20),T13 CHAR(20))");
        Exec("Insert Into SysTab(PY,MM,NA,KJ,AN,T1,T13) Values(2024,0,'','','','','')");
        // Makes 2202 a ledger account, which the tests rely on when they enter it as a root.
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('2202','应付账款',1,'0','0','')");
        LogIn();
    }
    void TearDown() override {
        // The session object is a member of this fixture, so the global pointer must be set back
        // before the fixture goes away.
        vx::inventory::SetInventorySession(previous);
        app.GetYearFileSession().CloseDatabase();
        AccountDialogFixture::TearDown();
    }
    void LogIn() {
        // If the year file does not open, the fatal failure skips ReadRights and, being raised
        // during SetUp, the test body too.
        ASSERT_EQ(app.GetYearFileSession().Open(path.c_str(), "002", FALSE, "zpf"), 1);
        app.GetYearFileSession().ReadRights();
    }
    // The month must have two digits because it also goes into the date: "03" gives the period 03
    // and the date 20240301. An empty voucher makes a document that has not been vouchered.
    void Document(const char* kind, const char* gno, const char* month, const char* voucher) {
        Exec(std::string("Insert Into GdDir(YW,GNO,PTT,PT,CER) Values('") + kind + "','" + gno + "','" + month +
             "','2024" + month + "01','" + voucher + "')");
    }
    // A click on the item in the open list, as the mouse chooses.
    static void Choose(CChMethodDlg& d, unsigned combo, int index) {
        auto* box = static_cast<CComboBox*>(d.GetDlgItem(static_cast<int>(combo)));
        ASSERT_TRUE(vxtest::ChooseInList(box, index)) << combo << " " << index;
    }
    static int Chosen(CChMethodDlg& d, unsigned combo) {
        return static_cast<CComboBox*>(d.GetDlgItem(static_cast<int>(combo)))->GetCurSel();
    }
    // The result is the button that ended the dialog: IDOK for a save that was accepted, so
    // callers can tell it from a refusal.
    int Run(std::function<void(CChMethodDlg&)> work) {
        Next<CChMethodDlg>(work);
        return static_cast<int>(CChMethodDlg(&db).DoModal());
    }
    // Turns a stored group into texts such as "2=003", number and value, so one comparison covers
    // both. A group without rows gives an empty list.
    Texts Group(LONG cs) {
        CSysCsTabRecordArray rows;
        CSysCsTabRecord().SelectList(cs, rows, &db);
        Texts texts;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i)
            texts.push_back(FormatString("%d=", static_cast<int>(rows[i].CsN)) + rows[i].CsVal);
        return texts;
    }

    inventorytest::TestSession inventory;
    IInventorySession* previous = nullptr;
};

TEST_F(ChMethodDlgTest, PerMonthCostingTakesTheAverageMethodAndLocksIt) {
    // Parameter 12 is the method; starting at 1 makes the forced change to 0 visible.
    inventory.parameters.Set(12, 1);
    Run([](CChMethodDlg& d) {
        EXPECT_EQ(Chosen(d, vxres::IDC_METHOD_METHOD), 1);
        EXPECT_TRUE(Enabled(d, vxres::IDC_METHOD_METHOD));
        Choose(d, vxres::IDC_METHOD_TIMING, 1);
        EXPECT_EQ(Chosen(d, vxres::IDC_METHOD_METHOD), 0);
        EXPECT_FALSE(Enabled(d, vxres::IDC_METHOD_METHOD));
        Choose(d, vxres::IDC_METHOD_TIMING, 0);
        EXPECT_TRUE(Enabled(d, vxres::IDC_METHOD_METHOD));
        // Unlocking does not bring the former choice back: the method goes 1, 0 and stays 0.
        EXPECT_EQ(Chosen(d, vxres::IDC_METHOD_METHOD), 0);
    });
}

TEST_F(ChMethodDlgTest, PerMonthIsRefusedWhileAnEarlierMonthIsNotVoucheredThrough) {
    // March is still open although May has been vouchered, so costing by month would leave a gap
    // behind the last vouchered month.
    Document("1", "000001", "03", "");
    Document("2", "000001", "05", "0001");
    Run([](CChMethodDlg& d) {
        Choose(d, vxres::IDC_METHOD_TIMING, 1);
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusId(), static_cast<int>(vxres::IDC_METHOD_TIMING));
    });
    // The message names the open month, 3, not the vouchered one.
    EXPECT_EQ(Asked(), Texts{"3月的单据已作会计处理，但没有处理完,不能变逐月！"});
    // Parameter 11 is the timing, and the refused choice must not have reached the session.
    EXPECT_EQ(inventory.parameters.Get(11), 0);
    // Open documents only after the last vouchered month: accepted.
    Exec("Update GdDir Set PTT='06' Where CER=''");
    // Drops the refusal from the first run, so that the empty list below speaks for the second run
    // alone.
    prompts.messages.clear();
    EXPECT_EQ(Run([](CChMethodDlg& d) {
                  Choose(d, vxres::IDC_METHOD_TIMING, 1);
                  d.SendMessage(WM_COMMAND, IDOK);
              }),
              IDOK);
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(inventory.parameters.Get(11), 1);
    // May is vouchered and the open document now lies in June, which makes 6 the first open month.
    EXPECT_EQ(vx::inventory::GetFirstOpenMonth(&db), 6);
}

TEST_F(ChMethodDlgTest, SavingWritesTheGroupsAndLeavesTheCostedMonthsOfTheVoucheredDocuments) {
    // The later of the two vouchered months, April, decides how far costing reaches: months 1 to
    // 4.
    Document("1", "000001", "04", "0001");
    Document("3", "000001", "02", "0002");
    // Month 2 lies inside that range and 7 and 9 beyond it; the value 003 tells these rows from
    // those the save adds for operator 002.
    for (int m : {2, 7, 9}) Exec(FormatString("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(6,%d,'','003')", m).GetString());
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(100,3,'','9999')");
    EXPECT_EQ(Run([](CChMethodDlg& d) {
                  d.CheckDlgButton(vxres::IDC_METHOD_OPTION0 + 4, 1);
                  Choose(d, vxres::IDC_METHOD_PRICE_DECIMALS, 4);
                  d.SetDlgItemText(vxres::IDC_METHOD_ROOT_EDITS[0], "2202");
                  // Emptying a root's field deletes its row, so the 9999 stored as number 3 must
                  // be gone afterwards.
                  d.SetDlgItemText(vxres::IDC_METHOD_ROOT_EDITS[3], "");
                  d.SendMessage(WM_COMMAND, IDOK);
              }),
              IDOK);
    // Month 2 keeps its 003, months 1, 3 and 4 are filled in with the present operator, and 7 and
    // 9 are removed.
    EXPECT_EQ(Group(6), (Texts{"1=002", "2=003", "3=002", "4=002"}));
    EXPECT_EQ(Group(100), Texts{"0=2202"});
    const Texts parameters = Group(1);
    // Guards the indexing below. Position and number part on the way: index 4 holds number 4, but
    // index 13 holds number 14.
    ASSERT_EQ(parameters.size(), 14u);
    EXPECT_EQ(parameters[4], CString("4=1"));
    EXPECT_EQ(parameters[13], CString("14=4"));
    // The running session must take over the saved values too, or it would go on working with the
    // old ones.
    EXPECT_EQ(inventory.parameters.Get(4), 1);
    EXPECT_EQ(inventory.parameters.Get(14), 4);
    EXPECT_EQ(LogNotes(707), Texts{"设置、修改核算方法"});
    // With no vouchered document no costed month stays.
    Exec("Update GdDir Set CER=''");
    // Nothing is changed in the dialog this time; a plain OK is enough to bring the costed months
    // into line.
    EXPECT_EQ(Run([](CChMethodDlg& d) { d.SendMessage(WM_COMMAND, IDOK); }), IDOK);
    EXPECT_TRUE(Group(6).empty());
}

TEST_F(ChMethodDlgTest, ALayeredMethodIsRefusedOnceIssuesOfTheYearWereCostedOtherwise) {
    // Tries one method and gives IDOK if it was saved. A refusal leaves the dialog open, so the
    // work ends it with IDCANCEL, which the checks below read as refused.
    auto choose = [this](int method) {
        return Run([method](CChMethodDlg& d) {
            // Sets the index directly instead of clicking, as the rule tested here is applied on
            // OK.
            static_cast<CComboBox*>(d.GetDlgItem(static_cast<int>(vxres::IDC_METHOD_METHOD)))->SetCurSel(method);
            d.SendMessage(WM_COMMAND, IDOK);
            if (!d.IsEnded()) {
                EXPECT_EQ(FocusId(), static_cast<int>(vxres::IDC_METHOD_METHOD));
                d.EndDialog(IDCANCEL);
            }
        });
    };
    // Receipts only: any method may be chosen.
    Exec("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO) Values('0','000001','01','20240105',1,1,10,100,'01','1')");
    EXPECT_EQ(choose(1), IDOK);
    EXPECT_EQ(inventory.parameters.Get(12), 1);
    // An issue costed by first in: last in would load the difference onto the next issue.
    Exec("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO) Values('3','000001','01','20240106',1,-1,3,30,'01','1')");
    // The whole group is kept for comparison, so a refused save that altered some other parameter
    // would show as well.
    const Texts before = Group(1);
    prompts.messages.clear();
    // The issue took 3 of 10 units at 30, the first-in price of 10 each, and so bars the change
    // from method 1 to method 2.
    EXPECT_EQ(choose(2), IDCANCEL);
    EXPECT_EQ(Asked(), Texts{"本年已有出库单据按其他方法计价，计价方法不能改为后进先出法！"});
    EXPECT_EQ(Group(1), before);
    EXPECT_EQ(inventory.parameters.Get(12), 1);
    // The average prices the stock as it stands: allowed; back to first in: refused.
    prompts.messages.clear();
    EXPECT_EQ(choose(0), IDOK);
    EXPECT_TRUE(Asked().empty());
    // The refusal works in this direction too: after the average was saved, method 1 is closed
    // even though the issue was first costed by it.
    EXPECT_EQ(choose(1), IDCANCEL);
    EXPECT_EQ(Asked(), Texts{"本年已有出库单据按其他方法计价，计价方法不能改为先进先出法！"});
    EXPECT_EQ(inventory.parameters.Get(12), 0);
    // Saving the method the file already holds is no change.
    Exec("Update SysCsTab Set CsVal='1' Where Cs=1 And CsN=12");
    // The row in the file was just set to 1 by SQL; the session has to agree, or the dialog and
    // the file would start from different methods.
    inventory.parameters.Set(12, 1);
    prompts.messages.clear();
    EXPECT_EQ(choose(1), IDOK);
    EXPECT_TRUE(Asked().empty());
}

// Return typed in a root account's edit is the dialog's Return: it moves on through the
// fields, and on 确定 confirms; what was typed is saved.
TEST_F(ChMethodDlgTest, ReturnInAnAccountEditMovesOnAndConfirms) {
    EXPECT_EQ(Run([](CChMethodDlg& d) {
                  // The focus checks and key presses below need the dialog to be the active
                  // window.
                  d.GetWidget()->activateWindow();
                  CWnd* edit = d.GetDlgItem(static_cast<int>(vxres::IDC_METHOD_ROOT_EDITS[0]));
                  vxtest::UserClick(edit, CPoint(4, 4));
                  ASSERT_EQ(FocusId(), static_cast<int>(vxres::IDC_METHOD_ROOT_EDITS[0]));
                  vxtest::TypeText(edit, "2202");
                  std::vector<int> path;
                  // The limit of 16 ends the loop if Return never reaches OK, instead of letting
                  // the test hang.
                  for (int i = 0; i < 16 && !d.IsEnded(); ++i) {
                      // Noted before the key is pressed, so the last entry is the control whose
                      // Return ended the dialog.
                      path.push_back(FocusId());
                      // Fetched anew on each pass because Return moves the focus.
                      CWnd* focus = CWnd::GetFocus();
                      ASSERT_NE(focus, nullptr);
                      vxtest::PressKey(focus, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                  }
                  ASSERT_GE(path.size(), 2u);
                  EXPECT_NE(path[1], path[0]) << "Return in the account edit did nothing";
                  EXPECT_EQ(path.back(), static_cast<int>(IDOK));
                  EXPECT_TRUE(d.IsEnded());
                  // After a failure the dialog may still be open, and without this DoModal would
                  // not return.
                  if (!d.IsEnded()) d.EndDialog(IDCANCEL);
              }),
              IDOK);
    const Texts roots = Group(100);
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), CString("0=2202"));
}

TEST_F(ChMethodDlgTest, ARootThatIsNoLedgerAccountIsRefusedAtItsField) {
    const Texts before = Group(1);
    Run([](CChMethodDlg& d) {
        // No test here adds 1405 as an account. The third field is used so that the focus check
        // can tell the faulty field from the first one.
        d.SetDlgItemText(vxres::IDC_METHOD_ROOT_EDITS[2], "1405");
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusId(), static_cast<int>(vxres::IDC_METHOD_ROOT_EDITS[2]));
    });
    EXPECT_EQ(Asked(), Texts{"科目不合适！"});
    // One bad root stops the whole save: the parameters stay as they were and no note is logged.
    EXPECT_EQ(Group(1), before);
    EXPECT_TRUE(LogNotes(707).empty());
}

TEST_F(ChMethodDlgTest, WithoutTheRightOkIsDisabledAndRefused) {
    SetRight(db, "002", "0708", false);
    // Log-in has already read the rights, so the withdrawal takes effect once they are read again.
    app.GetYearFileSession().ReadRights();
    Run([](CChMethodDlg& d) {
        EXPECT_FALSE(Enabled(d, IDOK));
        // Sending the command goes round the disabled button and reaches the dialog's own check,
        // which answers with the message.
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
    });
    EXPECT_EQ(Asked(), Texts{"你无修改会计核算方法的权限！"});
}

TEST_F(ChMethodDlgTest, ASaveThatFailsMidwayKeepsEverySettingAsItWas) {
    Document("1", "000001", "04", "0001");
    // Must be stored before the trigger exists, since the trigger would refuse this row as well.
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(100,0,'','2202')");
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(1,12,'','2')");
    const Texts parameters = Group(1);
    // The root accounts are refused by the engine after the parameters and months went in.
    ASSERT_EQ(sqlite3_exec(db.Connection()->Handle(),
                           "CREATE TRIGGER refuse BEFORE INSERT ON SysCsTab WHEN NEW.Cs=100 "
                           "BEGIN SELECT RAISE(ABORT,'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Run([](CChMethodDlg& d) {
        // Gives the save a changed parameter, so that a partial write would be seen in group 1.
        d.CheckDlgButton(vxres::IDC_METHOD_OPTION0 + 1, 1);
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
    });
    ASSERT_EQ(prompts.messages.size(), 1u);
    // Compares just the beginning, as more text follows: 8 characters at two bytes each make 16.
    EXPECT_EQ(prompts.messages[0].text.Left(16), CString("核算方法未能保存"));
    EXPECT_EQ(Group(1), parameters);
    // The April voucher would have produced months 1 to 4, so an empty group shows that they were
    // taken back.
    EXPECT_TRUE(Group(6).empty());
    EXPECT_EQ(Group(100), Texts{"0=2202"});
}

TEST_F(ChMethodDlgTest, EachControlHasItsOwnPlaceAndTheEmptyOptionIsHidden) {
    Run([](CChMethodDlg& d) {
        // A control also counts as invisible while its dialog is hidden; the check of the next
        // option further down shows that this one is hidden by itself.
        EXPECT_FALSE(d.GetDlgItem(vxres::IDC_METHOD_OPTION0)->IsWindowVisible());
        CRect ok, cancel, option, timing;
        d.GetDlgItem(IDOK)->GetWindowRect(&ok);
        d.GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
        d.GetDlgItem(static_cast<int>(vxres::IDC_METHOD_OPTION0 + 1))->GetWindowRect(&option);
        d.GetDlgItem(static_cast<int>(vxres::IDC_METHOD_TIMING))->GetWindowRect(&timing);
        CRect overlap;
        // IntersectRect gives FALSE when the two rectangles share no area, so overlap is a mere
        // output that is not read.
        EXPECT_FALSE(overlap.IntersectRect(&ok, &cancel));
        EXPECT_FALSE(overlap.IntersectRect(&option, &timing));
        EXPECT_LT(cancel.Width(), 120);  // a button, not a bar across the dialog
        EXPECT_TRUE(d.GetDlgItem(static_cast<int>(vxres::IDC_METHOD_OPTION0 + 1))->IsWindowVisible());
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
}

}  // namespace
