// The month-end closing window on a real year file, driven through its
// buttons with the message boxes answered: what it shows, the order of its
// refusals and questions, the closing it leaves to the data layer, the log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/vouchers/MonthEndClosing.h"
#include "ledger/vouchers/ui/MonthEndDlg.h"
#include "platform/dao/DaoWorkspace.h"
#include "res/SetupDialogResources.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

using namespace ledgertest;

namespace {

// The year matches the PY=2006 that SetUp writes into SysTab and the "2006 年 01 月" the window has
// to show.
class Session2006 : public TestSession {
public:
    int GetYear() override { return 2006; }
};

// Each test prepares vouchers, queues the answers for the message boxes, runs the window through
// Run or PressOk, and then compares three traces: the messages shown, the closed month in SysTab
// and the notes in the log.
class MonthEndDlgTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        vx::ledger::SetLedgerSession(&session2006);
        MakeLedger();
        // MM holds the last closed month. With 0 nothing is closed yet, so the window offers 01,
        // and a successful closing turns MM into 1.
        Exec("Update SysTab Set PY=2006,MM=0");
        app.m_bLogSwitch = TRUE;
        // The log lives in its own database beside the year file; its tables must exist before a
        // closing writes a note. The task number 1 set below is the one LogNotes asks for.
        app.m_logDatabase.Create(dir.file("log.slg").c_str());
        COperationLog::CreateLogTables(&app.m_logDatabase);
        app.m_logTask.nTask = 1;
    }
    void TearDown() override {
        // The log file lies in the fixture's directory, so it is closed before the base class
        // tears down.
        app.m_logDatabase.Close();
        LedgerFixture::TearDown();
    }
    // Stores a head in CerDir and two lines in P0, all with the same MK. The default "4" lets the
    // month close, while "0" makes the voucher count as not reviewed.
    void Voucher(const char* number, const char* mk = "4") {
        Exec(std::string("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20060110','01','") + number +
             "','001','002',0,'0','" + mk + "','0')");
        // The lines differ only in F, 1 and -1, so 50 stands against 50 and the voucher balances.
        for (const char* side : {"1", "-1"})
            Exec(std::string("Insert Into P0(T,TT,CER,RN,KNO,F,MY,NU,MK) Values('20060110','01','") + number +
                 "',1,'1001'," + side + ",50,0,'" + mk + "')");
    }
    // Runs the window; the work presses its buttons and may leave it running (it is cancelled then).
    INT_PTR Run(std::function<void(CMonthEndDlg&)> work) {
        // The driver has to be queued before DoModal, which calls it once the window runs;
        // expectations inside the work are therefore checked while the window is still up.
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto& dlg = dynamic_cast<CMonthEndDlg&>(d);
            work(dlg);
            // A refused or declined closing leaves the window open, and DoModal would not return
            // without this cancel. IDCANCEL from Run thus also stands for "still open after the
            // work".
            if (!dlg.IsEnded()) dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
        return CMonthEndDlg(&db).DoModal();
    }
    INT_PTR PressOk() {
        return Run([](CMonthEndDlg& d) { d.SendMessage(WM_COMMAND, IDOK); });
    }
    long Closed() { return Count(db, "Select Max(MM) From SysTab"); }
    // Messages pile up over several runs in one test unless prompts.messages is cleared in
    // between.
    std::vector<CString> Asked() const {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    // Keeps the notes of entries with nTaskID 104 and drops the others, so an empty result means
    // that no closing was logged.
    std::vector<CString> LogNotes() {
        CLogEntryArray entries;
        COperationLog::ReadEntries(1, entries, &app.m_logDatabase);
        std::vector<CString> notes;
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            if (entries[i].nTaskID == 104) notes.push_back(entries[i].sNote);
        return notes;
    }

    Session2006 session2006;
    CQxWinApp app;
    vxtest::TestPrompts prompts;
};

using Texts = std::vector<CString>;
const char* const kConfirm = "结账后，永远不能操纵本月数据。\r\r立即结账吗？";
const char* const kEmpty =
    "    本月没有处理任何账务，建议不做月结；若要坚持\r\r进行月结，则月结后将永远不能在本月处理任何账务。\r\r"
    "您是否坚持现在就做月结？";

TEST_F(MonthEndDlgTest, ShowsTheMonthToCloseAndCancelChangesNothing) {
    Voucher("0001");
    EXPECT_EQ(Run([](CMonthEndDlg& d) {
                  EXPECT_EQ(d.GetWindowText(), CString("Vexlor软件"));
                  CString month;
                  d.GetDlgItemText(vxres::IDC_MONTH_END_MONTH, month);
                  EXPECT_EQ(month, CString("2006 年 01 月"));
                  EXPECT_EQ(d.GetMonth(), CString("01"));
                  EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
                  if (const char* folder = std::getenv("VEXLOR_SCREENSHOT_DIR"))
                      vxtest::SavePng(&d, std::string(folder) + "/month-end.png");
              }),
              IDCANCEL);
    EXPECT_EQ(Closed(), 0);
    EXPECT_TRUE(prompts.messages.empty());
}

// No driver is queued, because the window must end by itself: MM=12 leaves no month to close.
TEST_F(MonthEndDlgTest, ClosedYearSaysSoAndEnds) {
    Exec("Update SysTab Set MM=12");
    EXPECT_EQ(CMonthEndDlg(&db).DoModal(), IDCANCEL);
    EXPECT_EQ(Asked(), Texts{"本年度12月份已月结！"});
    EXPECT_EQ(Closed(), 12);
}

// One voucher with MK "0" is enough to refuse the month, although 0003 has "4". The numbers also
// skip 0002, yet the text expected is the one about the review.
TEST_F(MonthEndDlgTest, RefusalIsShownWithoutAQuestion) {
    Voucher("0001", "0");
    Voucher("0003");
    EXPECT_EQ(PressOk(), IDCANCEL);
    EXPECT_EQ(Asked(), Texts{"本月尚有未复核的凭证，不能结账!"});
    EXPECT_EQ(prompts.messages[0].caption, CString("Vexlor软件"));
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(Closed(), 0);
    EXPECT_TRUE(LogNotes().empty());
}

TEST_F(MonthEndDlgTest, ConfirmedMonthIsClosedAndLogged) {
    Voucher("0001");
    prompts.messageAnswers = {IDNO};
    EXPECT_EQ(PressOk(), IDCANCEL);
    EXPECT_EQ(Asked(), Texts{kConfirm});
    EXPECT_EQ(prompts.messages[0].caption, CString("黄牌警告："));
    // MB_DEFBUTTON2 makes No the default, so a hasty Enter does not close the month.
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
    EXPECT_EQ(Closed(), 0);
    EXPECT_TRUE(LogNotes().empty());

    prompts.messages.clear();
    prompts.messageAnswers = {IDYES};
    EXPECT_EQ(Run([](CMonthEndDlg& d) {
                  d.SendMessage(WM_COMMAND, IDOK);
                  // SendMessage returns after the closing is done but before DoModal does, which
                  // lets the test see that OK can't be pressed a second time.
                  EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
              }),
              IDOK);
    EXPECT_EQ(Asked(), Texts{kConfirm});
    EXPECT_EQ(Closed(), 1);
    EXPECT_EQ(LogNotes(), Texts{"01 月份结账"});
}

// Without vouchers the kEmpty question takes the place of kConfirm; it is not asked in addition to
// it.
TEST_F(MonthEndDlgTest, EmptyMonthClosesOnlyWhenTheUserInsists) {
    prompts.messageAnswers = {IDNO};
    EXPECT_EQ(PressOk(), IDCANCEL);
    EXPECT_EQ(Asked(), Texts{kEmpty});
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
    EXPECT_EQ(Closed(), 0);
    prompts.messageAnswers = {IDYES};
    EXPECT_EQ(PressOk(), IDOK);
    EXPECT_EQ(Closed(), 1);
    EXPECT_EQ(LogNotes(), Texts{"01 月份结账"});
}

TEST_F(MonthEndDlgTest, MonthClosedOnAnotherWorkstationWhileShownIsNotClosedAgain) {
    Voucher("0001");
    prompts.messageAnswers = {IDYES};
    EXPECT_EQ(Run([this](CMonthEndDlg& d) {
                  // The second workspace and connection stand for the other workstation: they move
                  // MM from 0 to 1 while this window still offers 01.
                  CDaoWorkspace otherWorkspace;
                  CDaoDatabase other(&otherWorkspace);
                  other.Open(path.c_str());
                  CString message;
                  EXPECT_EQ(CMonthEndClosing::Close("01", message, &other), 1);
                  other.Close();
                  d.SendMessage(WM_COMMAND, IDOK);
              }),
              IDCANCEL);
    // The question comes first and the refusal after the Yes, so the state of the month is checked
    // again at the closing itself and not just when the window opens.
    EXPECT_EQ(Asked(), (Texts{kConfirm, "本月已经结账，不能重复结账!"}));
    EXPECT_EQ(Closed(), 1);
    // The other closing called CMonthEndClosing::Close directly and left no note here, so the note
    // comes from the window, after a closing of its own.
    EXPECT_TRUE(LogNotes().empty());
}

}  // namespace
