// The carry-forward of rates and balances into the next year's file, and a
// carry-forward killed at random.
#include <gtest/gtest.h>

#include "core/db/DbFiles.h"
#include "ledger/accounts/CarryForward.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/LedgerModule.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "support/CrashLoop.h"

using namespace ledgertest;

namespace {

class RecordingStatus : public CCopyStatusSink {
public:
    bool HasParent() const override { return true; }
    void SendParentTimer() override { ++timers; }
    void SetText(const CString& text) override { texts.push_back(text); }
    int timers = 0;
    std::vector<CString> texts;
};

// The old year's ledger: a currency with two rates, account balances.
void MakeSource(CDaoDatabase& db) {
    MakeSystemTables(db);
    CLedgerTables::UpgradeDatabase(&db);
    db.Execute("Insert Into Wbt(WNO,NA,HO) Values('0001','美元','')");
    db.Execute("Insert Into Wbt(WNO,NA,HO) Values('0002','欧元','')");
    // Only the later of these two rates of 0001 may be carried, and the one of 0002 must stay
    // behind, because the target does not know that currency.
    db.Execute("Insert Into Wbr Values('0001','20240105',100,710)");
    db.Execute("Insert Into Wbr Values('0001','20241201',100,730)");
    db.Execute("Insert Into Wbr Values('0002','20240105',100,780)");
    // Each entry gives KNO, F, MY, NU and MK. Account 1001 nets 500 - 800 = -300 once the 999 with
    // MK '0' is left out; 1501 nets 50 - 50 = 0 and so must yield no opening row.
    const char* lines[] = {
        "'1001',1,500,0,'4'",  "'1001',-1,800,0,'4'", "'1001',1,999,0,'0'",  // unposted
        "'1002',1,100,0,'4'",                                                 // a parent in the target
        "'1403',1,0,5,'4'",                                                   // quantity on an amount account
        "'1404',1,0,5,'4'",    "'1501',1,50,0,'4'",   "'1501',-1,50,0,'4'",
    };
    for (const char* l : lines)
        db.Execute((std::string("Insert Into P0(T,CER,KNO,F,MY,NU,MK,TT) Values('20240110','0001',") + l + ",'01')")
                       .c_str());
}

// The new year's file: the accounts, the euro unknown, an old opening row.
void MakeTarget(CDaoDatabase& db) {
    MakeSystemTables(db, false);
    CBusinessMonths::Reset(&db, 2025);
    CLedgerTables::UpgradeDatabase(&db);
    db.Execute("Insert Into Wbt(WNO,NA,HO) Values('0001','美元','')");
    // The latest rate of 0001 is here before any run, so a carry-forward that only inserted would
    // leave two rows.
    db.Execute("Insert Into Wbr Values('0001','20241201',100,730)");
    // 1002-01 makes 1002 a parent, which gets no opening row. 1403 and 1404 have the same source
    // entry and differ only in FZ: the bare quantity is carried with '1' and dropped with '0'.
    for (const char* a : {"'1001','0'", "'1002','0'", "'1002-01','0'", "'1403','0'", "'1404','1'", "'1501','0'"})
        db.Execute((std::string("Insert Into Subt(KNO,FZ) Values(") + a + ")").c_str());
    // Account 1501 ends the old year at zero, so this row of 77 has to be deleted without a
    // successor.
    db.Execute("Insert Into P0(T,CER,KNO,F,MY,NU,MK,TT,MRY) Values('20250101','','1501',1,77,0,'4','01','旧')");
}

std::string Balances(CDaoDatabase& db) {
    std::string out;
    for (const char* code : {"1001", "1002", "1403", "1404", "1501"}) {
        out += code;
        out += ":" + std::to_string(Count(db, std::string("Select Count(*) From P0 Where Cer='' And KNO='") + code + "'"));
        out += " ";
    }
    return out;
}

class CarryForwardTest : public LedgerFixture {
protected:
    // db is closed, its file deleted and created again at the same path, so that MakeSource starts
    // with an empty database.
    void SetUp() override {
        LedgerFixture::SetUp();
        db.Close();
        std::remove(path.c_str());
        db.Create(path.c_str());
        MakeSource(db);
        target.Create(dir.file("2025.zpf").c_str());
        MakeTarget(target);
    }
    void TearDown() override {
        if (target.IsOpen()) target.Close();
        LedgerFixture::TearDown();
    }
    CDaoDatabase target;
};

TEST_F(CarryForwardTest, OnlyTheLatestRateOfAKnownCurrencyTravelsOnce) {
    RecordingStatus status;
    CarryForwardRates(&db, &target, &status);
    // The second run must not add the rate again; it also covers a call without a status sink.
    CarryForwardRates(&db, &target, nullptr);
    EXPECT_EQ(Count(target, "Select Count(*) From Wbr"), 1);
    EXPECT_EQ(Text(target, "Select T+'/'+Str(MY2) From Wbr"), CString("20241201/ 730"));
    ASSERT_EQ(status.texts.size(), 2u);
    EXPECT_EQ(status.texts[0], CString("结转外币汇率：0001"));
    EXPECT_EQ(status.timers, 2);
}

TEST_F(CarryForwardTest, PostedBalancesBecomeOneOpeningRowAndASecondRunReplacesIt) {
    RecordingStatus status;
    CLedgerModule::CopyTableGroup(0, 3, &db, &target, &status);
    CarryForwardBalances(1, &db, &target, nullptr);
    EXPECT_EQ(Balances(target), "1001:1 1002:0 1403:0 1404:1 1501:0 ");
    // The balance keeps F at 1 and carries the sign in MY: 500 - 800 gives 1 and -300, not -1 and
    // 300.
    EXPECT_EQ(Text(target, "Select Str(F)+'/'+Str(MY)+'/'+Trim(MRY)+'/'+T+'/'+TT+'/'+MK From P0 Where KNO='1001'"),
              CString(" 1/-300/上年结转/20250101/01/4"));
    EXPECT_EQ(Text(target, "Select Str(NU) From P0 Where KNO='1404'"), CString(" 5"));
    EXPECT_EQ(status.texts.front(), CString("结转分类账余额：1001"));
}

TEST_F(CarryForwardTest, AFailureLeavesTheTargetAsItWas) {
    target.Execute("Drop Table Wbr");
    target.Execute("CREATE TABLE Wbr(WNO CHAR(4),T CHAR(8))");  // no amounts: the insert fails
    target.Execute("Insert Into Wbr Values('0001','20241201')");
    EXPECT_THROW(CarryForwardRates(&db, &target, nullptr), CDaoException);
    EXPECT_EQ(Count(target, "Select Count(*) From Wbr"), 1);
    target.Execute("Drop Table P0");
    // Without F, NU, MK, TT and MRY this table cannot take an opening row. A good run deletes the
    // row of 1501, so finding it afterwards shows that no deletion outlasted the failure.
    target.Execute("CREATE TABLE P0(T CHAR(8),CER CHAR(4),KNO CHAR(25),MY DOUBLE)");
    target.Execute("Insert Into P0 Values('20250101','','1501',77)");
    EXPECT_THROW(CarryForwardBalances(1, &db, &target, nullptr), CDaoException);
    EXPECT_EQ(Count(target, "Select Count(*) From P0 Where KNO='1501'"), 1);
}

TEST(CarryForwardCrash, AKilledCarryForwardLeavesTheTargetBeforeOrAfter) {
    vxtest::TempDir dir;
    const std::string source = dir.file("2024.zpf");
    {
        CDaoWorkspace session;
        CDaoDatabase db(&session);
        db.Create(source.c_str());
        MakeSource(db);
        for (int i = 0; i < 300; ++i)  // enough accounts that a kill can land inside the run
            db.Execute(("Insert Into P0(T,CER,KNO,F,MY,NU,MK,TT) Values('20240110','0002','6" + std::to_string(1000 + i) +
                        "',1,1,0,'4','01')")
                           .c_str());
        db.Close();
    }
    // Adds accounts 61000 to 61299, matching the 300 extra balances of the source, each of which
    // then gives one opening row.
    auto fill = [](CDaoDatabase& db) {
        MakeTarget(db);
        CDaoTransaction t(&db);
        for (int i = 0; i < 300; ++i)
            db.Execute(("Insert Into Subt(KNO,FZ) Values('6" + std::to_string(1000 + i) + "','0')").c_str());
        t.Commit();
    };
    vxtest::CrashLoopOptions options;
    options.maxDelayUs = 150000;
    // The first callback builds a fresh target, the second runs the carry-forward that may be
    // killed, and the third inspects the file left behind. The source is built once beforehand and
    // shared by the rounds.
    auto tally = vxtest::RunCrashLoop(
        dir.path(), options,
        [&](const std::string& path, int) {
            CDaoWorkspace session;
            CDaoDatabase db(&session);
            db.Create(path.c_str());
            fill(db);
            db.Close();
        },
        [&](const std::string& path) {
            CDaoWorkspace session;
            CDaoDatabase from(&session), to(&session);
            from.Open(source.c_str());
            to.Open(path.c_str());
            CarryForwardRates(&from, &to, nullptr);
            CarryForwardBalances(1, &from, &to, nullptr);
            to.Close();
            from.Close();
        },
        [&](const std::string& path, int, bool finished) {
            CDaoWorkspace session;
            CDaoDatabase db(&session);
            db.Open(path.c_str());
            const long carried = Count(db, "Select Count(*) From P0 Where MRY='上年结转'");
            // A full run gives 300 + 2 rows: the added accounts plus 1001 and 1404. A count in
            // between would mean that a part was committed.
            EXPECT_TRUE(carried == 0 || carried == 302) << carried;
            if (carried == 0) {
                // Nothing carried is allowed only for a killed run. The old opening of 1501 must
                // then still be there, since the deletion and the inserts stand or fall together.
                EXPECT_FALSE(finished);
                EXPECT_EQ(Count(db, "Select Count(*) From P0 Where KNO='1501'"), 1);
            } else {
                EXPECT_EQ(Count(db, "Select Count(*) From P0 Where KNO='1501'"), 0);
            }
            // One rate in either outcome: the target held it from the start, and a kill between
            // the two carry-forward calls must neither lose nor double it.
            EXPECT_EQ(Count(db, "Select Count(*) From Wbr"), 1);
            db.Close();
        });
    EXPECT_EQ(tally.finished + tally.interrupted, 50);
}

}  // namespace
