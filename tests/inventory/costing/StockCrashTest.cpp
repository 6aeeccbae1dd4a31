// A month's cost save and the year's stock carry-forward killed at random
// instants: every reopened file holds the state before or the state after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/BusinessMonths.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChTables.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/costing/StockLedger.h"
#include "ledger/accounts/LedgerFixture.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "support/CrashLoop.h"
#include "support/TempDir.h"

namespace {

// Runs SaveMonthCosts and CarryForwardStock under a crash loop and checks by row counts that
// neither leaves half its work behind. Each test hands RunCrashLoop three callbacks: one builds a
// year file with MakeYearFile, one does the work, and one opens the file again and counts. Both
// checks rest on kGoods, since a count strictly between 0 and kGoods means a torn write.
constexpr int kGoods = 150;

// The index is zero-based and the code one-based: 0 gives 1-001 and 149 gives 1-150.
CString Goods(int i) {
    CString code;
    code.Format("1-%03d", i + 1);
    return code;
}

// A year file of 2024 with kGoods goods, each with a receipt of 3 for 10 and an issue of 1 in March.
void MakeYearFile(const std::string& path, int year) {
    CDaoWorkspace ws;
    CDaoDatabase db(&ws);
    db.Create(path.c_str());
    ledgertest::MakeSystemTables(db, false);
    CBusinessMonths::Reset(&db, year);
    CChTables::UpgradeDatabase(&db);
    CChTables::InitNewDatabase(&db, year);
    // One transaction covers the whole fill, 451 inserts for 2024 (1 group and 3 rows for each of
    // 150 goods).
    CDaoTransaction fill(&db);
    db.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('1','原料','0',1)");
    for (int i = 0; i < kGoods; ++i) {
        const CString code = Goods(i);
        db.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('" + code + "','货','1',2)");
        // Other years get the catalogue only, so P3 starts empty and the carry-forward check can
        // count from 0.
        if (year != 2024) continue;
        db.Execute("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO) Values('0','000001','03','20240301',1,1,3,10,'01','" +
                   code + "')");
        // The issue is stored with amount 0, which is how the month save test tells an uncosted
        // issue from a costed one.
        db.Execute("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO) Values('1','000001','03','20240302',1,-1,1,0,'01','" +
                   code + "')");
    }
    fill.Commit();
    db.Close();
}

// Each use opens and closes its own connection, so the reference passed to f is good only during
// the call.
template <class F>
void OnOwnConnection(const std::string& path, F f) {
    CDaoWorkspace ws;
    CDaoDatabase db(&ws);
    db.Open(path.c_str());
    f(db);
    db.Close();
}

TEST(StockCrashTest, KilledMonthSaveLeavesTheMonthCostedWholeOrNot) {
    vxtest::TempDir dir;
    vxtest::CrashLoopOptions options;
    options.loops = 30;
    options.maxDelayUs = 80000;  // the work takes some 40 ms
    const auto tally = vxtest::RunCrashLoop(
        dir.path(), options, [](const std::string& path, int) { MakeYearFile(path, 2024); },
        [](const std::string& path) {
            OnOwnConnection(path, [](CDaoDatabase& db) {
                std::vector<vx::inventory::CMonthCost> costs;
                for (int i = 0; i < kGoods; ++i) costs.push_back({"01", Goods(i), 10.0 / 3});
                vx::inventory::SaveMonthCosts("03", costs, "001", &db);
            });
        },
        [](const std::string& path, int, bool finished) {
            OnOwnConnection(path, [&](CDaoDatabase& db) {
                const long costed = ledgertest::Count(db, "Select Count(*) From SysCsTab Where Cs=6");
                // A costed issue of 1 holds about 3.33 (10 / 3), an uncosted one 0, so MY>3
                // separates them.
                const long written = ledgertest::Count(db, "Select Count(*) From P3 Where YW='1' And MY>3");
                // The month's mark and the issue amounts must move together: 1 with 75, or 0 with
                // 150, fails.
                EXPECT_TRUE((costed == 0 && written == 0) || (costed == 1 && written == kGoods))
                    << costed << " " << written;
                // An interrupted run may show either state, but a finished one must show the new.
                if (finished) {
                    EXPECT_EQ(costed, 1);
                }
            });
        });
    // If every run had finished, the loop would have proved nothing about kills.
    EXPECT_GT(tally.interrupted, 0);
}

TEST(StockCrashTest, KilledCarryForwardLeavesTheNewYearWholeOrUntouched) {
    vxtest::TempDir dir;
    const std::string old = dir.file("2024.zpf");
    // The source year is built once and serves all loops; only the 2025 file is built by the
    // loop's callback.
    MakeYearFile(old, 2024);
    vxtest::CrashLoopOptions options;
    options.loops = 30;
    options.maxDelayUs = 80000;  // the work takes some 40 ms
    const auto tally = vxtest::RunCrashLoop(
        dir.path(), options, [](const std::string& path, int) { MakeYearFile(path, 2025); },
        [old](const std::string& path) {
            CDaoWorkspace ws;
            CDaoDatabase source(&ws), next(&ws);
            source.Open(old.c_str());
            next.Open(path.c_str());
            vx::inventory::CarryForwardStock(&source, &next, nullptr);
            next.Close();
            source.Close();
        },
        [](const std::string& path, int, bool finished) {
            OnOwnConnection(path, [&](CDaoDatabase& db) {
                const long rows = ledgertest::Count(db, "Select Count(*) From P3");
                // Each goods has 2 left after March, so a whole carry-forward gives one row for
                // each.
                EXPECT_TRUE(rows == 0 || rows == kGoods) << rows;
                if (finished) {
                    EXPECT_EQ(rows, kGoods);
                }
            });
        });
    EXPECT_GT(tally.interrupted, 0);
}

}  // namespace
