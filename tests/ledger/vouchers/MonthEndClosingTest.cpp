/*
 * Checks when a month may be closed and that closing raises the last closed month, MM in SysTab,
 * by exactly one. Vouchers are written by plain SQL so that each test can build one fault: an
 * unreviewed voucher, a gap in the numbers or sides that do not balance. Further tests refuse
 * closings without the right, repeated or out of turn. The last ones use processes of their own,
 * killing one in the middle of closing and letting two compete for the same month.
 */
#include "ledger/vouchers/MonthEndClosing.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "ledger/accounts/LedgerFixture.h"
#include "ledger/vouchers/CodeName.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "support/CrashLoop.h"

using namespace ledgertest;

namespace {

// The system table with the last closed month, and vouchers written straight into CERDIR and P0.
void MakeClosingFile(CDaoDatabase& db, int closed) {
    CString row;
    row.Format("Update SysTab Set MM=%d", closed);
    db.Execute(row);
}

// A voucher of the month: one debit and one credit line of the amounts (reviewed when mk is "4").
void AddVoucher(CDaoDatabase& db, const char* month, const char* number, const char* mk = "4", double debit = 100,
                double credit = 100) {
    CString sql;
    sql.Format("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('202401%s','%s','%s','001','%s',0,'0','%s','0')",
               month, month, number, mk[0] == '4' ? "002" : "", mk);
    db.Execute(sql);
    for (int side : {1, -1}) {
        sql.Format("Insert Into P0(T,TT,CER,RN,KNO,F,MY,NU,MK) Values('202401%s','%s','%s',%d,'1001',%d,%.6f,0,'%s')",
                   month, month, number, side > 0 ? 1 : 2, side, side > 0 ? debit : credit, mk);
        db.Execute(sql);
    }
}

class MonthEndClosingTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        MakeClosingFile(db, 0);
    }
    long Closed() { return Count(db, "Select Max(MM) From SysTab"); }
    CString CloseMonth(const char* month) {
        // The message starts with a text of its own. A result of plain "OK" thus also shows that a
        // successful closing empties the message.
        CString message = "unchanged";
        return CMonthEndClosing::Close(month, message, &db) == 1 ? CString("OK") + message : message;
    }
};

TEST_F(MonthEndClosingTest, MonthToCloseFollowsTheLastClosedMonth) {
    EXPECT_EQ(CMonthEndClosing::GetMonthToClose(&db), CString("01"));
    Exec("Update SysTab Set MM=9");
    EXPECT_EQ(CMonthEndClosing::GetMonthToClose(&db), CString("10"));
    Exec("Update SysTab Set MM=12");
    // After December the month to close is 13, which Close refuses, so MM cannot pass 12.
    EXPECT_EQ(CMonthEndClosing::GetMonthToClose(&db), CString("13"));
    EXPECT_EQ(CloseMonth("13"), CString("本年度12月份已月结！"));
    EXPECT_EQ(Closed(), 12);
}

TEST_F(MonthEndClosingTest, UnreviewedVoucherIsRefusedBeforeNumbersAndBalance) {
    // This month has all three faults at once: 0001 is unreviewed, 0002 is missing, and 100 stands
    // against 90. The message shows that the review is checked first.
    AddVoucher(db, "01", "0001", "0", 100, 90);
    AddVoucher(db, "01", "0003");
    EXPECT_EQ(CMonthEndClosing::CheckMonth("01", &db), CString("本月尚有未复核的凭证，不能结账!"));
    EXPECT_EQ(CloseMonth("01"), CString("本月尚有未复核的凭证，不能结账!"));
    EXPECT_EQ(Closed(), 0);
}

TEST_F(MonthEndClosingTest, NumbersMustRunWithoutGapsPerClass) {
    AddVoucher(db, "01", "0001");
    AddVoucher(db, "01", "0002");
    AddVoucher(db, "01", "0004");
    AddVoucher(db, "02", "0003");  // another month counts for nothing
    EXPECT_EQ(CMonthEndClosing::CheckMonth("01", &db), CString("本月凭证号不连续，不能结账!"));
    AddVoucher(db, "01", "0003");
    EXPECT_EQ(CMonthEndClosing::CheckMonth("01", &db), CString());

    Exec("Delete From CerDir");
    Exec("Delete From P0");
    // With classes, the letter leads the number and three digits follow, so each class has a run
    // of its own: A has 1 and 2, B lacks 2.
    ASSERT_EQ(InsertVoucherClass(CCodeName("A", "现金"), &db), 1);
    ASSERT_EQ(InsertVoucherClass(CCodeName("B", "银行"), &db), 1);
    for (const char* number : {"A001", "A002", "B001", "B003"}) AddVoucher(db, "01", number);
    EXPECT_EQ(CloseMonth("01"), CString("本月“B”类凭证号不连续，不能结账!"));
    AddVoucher(db, "01", "B002");
    AddVoucher(db, "01", "b004");  // another prefix, compared exactly: its own run from 4
    EXPECT_EQ(CMonthEndClosing::CheckMonth("01", &db), CString("本月“b”类凭证号不连续，不能结账!"));
    // Header and lines each carry the number, so both tables are changed. B then runs from 001 to
    // 004 and the month closes.
    Exec("Update CerDir Set CER='B004' Where CER='b004'");
    Exec("Update P0 Set CER='B004' Where CER='b004'");
    EXPECT_EQ(CloseMonth("01"), CString("OK"));
    EXPECT_EQ(Closed(), 1);
}

TEST_F(MonthEndClosingTest, DebitsAndCreditsMayDifferByAHundredThousandthAtMost) {
    struct Case {
        double surplus;
        const char* expected;
    };
    for (const Case& c : {Case{0.00001, ""}, Case{-0.00001, ""}, Case{0.00002, "本月账务未平衡，不能结账!"},
                          Case{-0.00002, "本月账务未平衡，不能结账!"}}) {
        Exec("Delete From CerDir");
        Exec("Delete From P0");
        AddVoucher(db, "01", "0001");
        CString line;
        // A third line adds the surplus to a voucher that balances at 100. The 0.00001 on either
        // side passes and 0.00002 does not, so the comparison also has to bear the rounding errors
        // of adding doubles.
        line.Format("Insert Into P0(TT,CER,RN,KNO,F,MY,NU,MK) Values('01','0001',3,'1001',1,%.5f,0,'4')", c.surplus);
        Exec(line.GetString());
        EXPECT_EQ(CMonthEndClosing::CheckMonth("01", &db), CString(c.expected)) << c.surplus;
    }
}

TEST_F(MonthEndClosingTest, EmptyMonthCloses) {
    // The unreviewed voucher is in February, so January counts as empty and closes; February is
    // then refused for it.
    AddVoucher(db, "02", "0001", "0");
    EXPECT_EQ(CMonthEndClosing::CountVouchers("01", &db), 0);
    EXPECT_EQ(CloseMonth("01"), CString("OK"));
    EXPECT_EQ(Closed(), 1);
    EXPECT_EQ(CMonthEndClosing::CountVouchers("02", &db), 1);
    EXPECT_EQ(CloseMonth("02"), CString("本月尚有未复核的凭证，不能结账!"));
}

TEST_F(MonthEndClosingTest, EmptyMonthSkipsTheOtherChecksEvenWithUnbalancedOpeningRows) {
    // Opening balances of January (lines without a voucher number) that do not balance.
    Exec("Insert Into P0(TT,CER,RN,KNO,F,MY,NU,MK) Values('01','',1,'1001',1,500,0,'0')");
    EXPECT_EQ(CloseMonth("01"), CString("OK"));
    EXPECT_EQ(Closed(), 1);
}

TEST_F(MonthEndClosingTest, ClosingNeedsTheRightInTheYearFile) {
    // The right is taken away from operator 001 in the file itself, and giving it back is enough
    // for the next try to succeed.
    SetRight(db, "001", CMonthEndClosing::kClosingRight, false);
    EXPECT_EQ(CloseMonth("01"), CString("您无结账权，不能结账!"));
    EXPECT_EQ(Closed(), 0);
    SetRight(db, "001", CMonthEndClosing::kClosingRight);
    EXPECT_EQ(CloseMonth("01"), CString("OK"));
}

TEST_F(MonthEndClosingTest, MonthClosedElsewhereOrOutOfTurnIsRefused) {
    AddVoucher(db, "01", "0001");
    // A workspace of its own makes this a second connection to the same file, like another
    // workstation.
    CDaoWorkspace otherWorkspace;
    CDaoDatabase other(&otherWorkspace);
    other.Open(path.c_str());
    CString message;
    ASSERT_EQ(CMonthEndClosing::Close("01", message, &other), 1);
    other.Close();
    // This workstation still shows month 01: its closing is refused, MM stays one month on.
    EXPECT_EQ(CloseMonth("01"), CString("本月已经结账，不能重复结账!"));
    // Month 02 is next, so 03 is refused too, with the same message as a month already closed.
    EXPECT_EQ(CloseMonth("03"), CString("本月已经结账，不能重复结账!"));
    EXPECT_EQ(Closed(), 1);
}

TEST_F(MonthEndClosingTest, ClosingInsideACallersTransactionRollsBackWithIt) {
    {
        // The outer transaction is left without a commit, so its end rolls back everything inside
        // it. The closing reported success, yet MM is 0 again.
        CDaoTransaction outer(&db);
        EXPECT_EQ(CloseMonth("01"), CString("OK"));
    }
    EXPECT_EQ(Closed(), 0);
}

// A year file whose month 01 holds vouchers ready to be closed.
void PrepareClosableFile(const std::string& path, int vouchers) {
    CDaoWorkspace ws;
    CDaoDatabase db(&ws);
    db.Create(path.c_str());
    MakeSystemTables(db);
    CLedgerTables::UpgradeDatabase(&db);
    MakeClosingFile(db, 0);
    // One transaction around all the vouchers, so they are written together and not committed one
    // by one.
    CDaoTransaction transaction(&db);
    for (int i = 1; i <= vouchers; ++i) {
        CString number;
        number.Format("%04d", i);
        AddVoucher(db, "01", number.GetString());
    }
    transaction.Commit();
    db.Close();
}

long ClosedIn(const std::string& path) {
    CDaoWorkspace ws;
    CDaoDatabase db(&ws);
    db.Open(path.c_str());
    const long closed = Count(db, "Select Max(MM) From SysTab");
    db.Close();
    return closed;
}

// Closes month 01 on a connection of its own as operator 001; 1 when this process closed it.
int CloseInOwnConnection(const std::string& path) {
    // Static because the pointer is handed over and must stay valid after this function returns.
    static TestSession session;
    vx::ledger::SetLedgerSession(&session);
    CDaoWorkspace ws;
    CDaoDatabase db(&ws);
    db.Open(path.c_str());
    // A connection that finds the file locked by the other process waits up to 30 seconds instead
    // of failing straight away.
    db.SetQueryTimeout(30);
    CString message;
    const int closed = CMonthEndClosing::Close("01", message, &db);
    db.Close();
    return closed;
}

TEST(MonthEndClosingCrashTest, KilledClosingLeavesTheMonthOpenOrClosedOnce) {
    vxtest::TempDir dir;
    vxtest::CrashLoopOptions options;
    // Upper limit of the delay before the kill, 0.12 seconds.
    options.maxDelayUs = 120000;
    // Every round starts from a copy of one file: making 300 vouchers anew each round
    // took most of the loop's time, minutes on a loaded machine.
    const std::string model = dir.file("model.zpf");
    PrepareClosableFile(model, 300);
    const auto tally = vxtest::RunCrashLoop(
        dir.path(), options, [&](const std::string& path, int) { std::filesystem::copy_file(model, path); },
        [](const std::string& path) {
            // A refusal is turned into an exception, so a round counts as finished only when its
            // process closed the month itself.
            if (CloseInOwnConnection(path) != 1) throw std::runtime_error("refused");
        },
        [&](const std::string& path, int, bool finished) {
            // A killed closing may have come before or after the commit, so both 0 and 1 are
            // right; a finished one must leave 1.
            const long closed = ClosedIn(path);
            EXPECT_TRUE(closed == 0 || closed == 1) << closed;
            if (finished) {
                EXPECT_EQ(closed, 1);
            }
        });
    EXPECT_EQ(tally.finished + tally.interrupted, 50);
}

TEST(MonthEndClosingCrashTest, TwoProcessesClosingOneMonthRaiseItOnce) {
    vxtest::TempDir dir;
    const std::string path = dir.file("two.zpf");
    PrepareClosableFile(path, 300);
    pid_t children[2];
    for (pid_t& child : children) {
        // Each child opens its own connection after the fork, since a database connection must not
        // be shared across it.
        child = fork();
        if (child == 0) {
            int closed = 0;
            try {
                closed = CloseInOwnConnection(path);
            } catch (...) {
                // Exit code 3 keeps an exception apart from a refusal, which is 1. _exit ends the
                // child without running the parent's cleanup, such as removing the temporary
                // directory both still use.
                _exit(3);
            }
            _exit(closed == 1 ? 0 : 1);
        }
    }
    int closedBy = 0;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 3);
        if (WEXITSTATUS(status) == 0) ++closedBy;
    }
    // One process must win and the other be refused. MM is read afterwards because two successes
    // would have raised it to 2.
    EXPECT_EQ(closedBy, 1);
    EXPECT_EQ(ClosedIn(path), 1);
}

}  // namespace
