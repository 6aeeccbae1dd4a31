// The transaction guard: rollback unless committed, nesting as a savepoint.
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DbConnection.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/base/PromptGuard.h"
#include "support/DamagedFile.h"
#include "support/TempDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Keys(CDaoDatabase& db) {
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, "Select K From T Order By K");
    std::string keys;
    for (; !rs.IsEOF(); rs.MoveNext()) keys += rs.GetFieldValue(0).strValue.GetString() + std::string(" ");
    return keys;
}

class DaoTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("t.mdb").c_str());
        db.Execute("Create Table T(K LONG)");
    }
    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(DaoTransactionTest, TheWorkspaceKnowsWhetherATransactionIsOpen) {
    EXPECT_FALSE(db.m_pWorkspace->IsInTransaction());
    {
        CDaoTransaction outer(&db);
        {
            CDaoTransaction inner(&db);
            inner.Commit();
            EXPECT_TRUE(db.m_pWorkspace->IsInTransaction());
        }
        EXPECT_TRUE(db.m_pWorkspace->IsInTransaction());
    }
    EXPECT_FALSE(db.m_pWorkspace->IsInTransaction());
}

TEST_F(DaoTransactionTest, RollsBackUnlessCommittedAndNestsAsASavepoint) {
    {
        CDaoTransaction outer(&db);
        db.Execute("Insert Into T(K) Values(1)");
        {
            CDaoTransaction inner(&db);
            db.Execute("Insert Into T(K) Values(2)");
        }  // the inner one is left without a commit: only its row goes
        {
            CDaoTransaction inner(&db);
            db.Execute("Insert Into T(K) Values(3)");
            inner.Commit();
        }
        outer.Commit();
    }
    EXPECT_EQ(Keys(db), "1 3 ");
    try {
        CDaoTransaction t(&db);
        db.Execute("Delete From T");
        throw std::runtime_error("failure in the middle");
    } catch (std::runtime_error&) {
    }
    EXPECT_EQ(Keys(db), "1 3 ");
}

TEST_F(DaoTransactionTest, AnExplicitRollbackEndsTheGuard) {
    CDaoTransaction t(&db);
    db.Execute("Insert Into T(K) Values(7)");
    t.Rollback();
    EXPECT_FALSE(t.IsOpen());
    t.Commit();  // nothing left to commit
    EXPECT_EQ(Keys(db), "");
}

}  // namespace

namespace {

// The prompt guard of every test binary: a message shown while this process
// holds a write lock fails the test; the workspace runs what waits for the end
// of its transaction after the outermost commit or rollback, in order.
TEST_F(DaoTransactionTest, NoPromptWhileAWriteLockIsHeldAndMessagesWaitForTheEnd) {
    std::vector<int> ran;
    for (const bool commit : {true, false}) {
        ran.clear();
        {
            CDaoTransaction outer(&db);
            EXPECT_FALSE(vx::IsWriteLockHeld());  // begun lazily: nothing locked yet
            db.Execute("Insert Into T(K) Values(1)");
            EXPECT_TRUE(vx::IsWriteLockHeld());
            EXPECT_NONFATAL_FAILURE(vx::ShowMessageBox("已保存"), "shown while a write transaction was open");
            db.m_pWorkspace->RunAfterTransaction([&] { ran.push_back(1); });
            {
                CDaoTransaction inner(&db);
                db.m_pWorkspace->RunAfterTransaction([&] { ran.push_back(2); });
                inner.Commit();
            }
            EXPECT_TRUE(ran.empty());
            if (commit) outer.Commit();
        }
        EXPECT_FALSE(vx::IsWriteLockHeld());
        EXPECT_EQ(ran, (std::vector<int>{1, 2})) << commit;
    }
    db.m_pWorkspace->RunAfterTransaction([&] { ran.push_back(3); });
    EXPECT_EQ(ran.back(), 3);
    // A read-only file holds no write lock inside a transaction.
    db.Close();
    CDaoDatabase reader;
    reader.Open(dir.file("t.mdb").c_str(), FALSE, TRUE);
    {
        CDaoTransaction transaction(&reader);
        EXPECT_EQ(Keys(reader), "1 ");
        EXPECT_FALSE(vx::IsWriteLockHeld());
    }
}

}  // namespace

namespace {

// Bits flipped in pages that hold rows: the file still opens, and both checks
// of the engine find the damage; a sound file passes both.
TEST_F(DaoTransactionTest, TheIntegrityChecksFindFlippedBitsInDataPages) {
    {
        CDaoTransaction transaction(&db);
        for (int i = 0; i < 500; ++i) db.Execute(("Insert Into T(K) Values(" + std::to_string(70000 + i) + ")").c_str());
        db.Execute("Create Table M(C CHAR(40))");
        for (int i = 0; i < 300; ++i) db.Execute(("Insert Into M(C) Values('marker-" + std::to_string(i) + "')").c_str());
        transaction.Commit();
    }
    EXPECT_EQ(db.CheckIntegrity(FALSE), CString());
    EXPECT_EQ(db.CheckIntegrity(TRUE), CString());
    const std::string path = dir.file("t.mdb");
    db.Close();
    ASSERT_EQ(vxtest::FlipBitsInDataPages(path, "marker-", 3), 3);
    db.Open(path.c_str());
    EXPECT_NE(db.CheckIntegrity(TRUE), CString());
    EXPECT_NE(db.CheckIntegrity(FALSE), CString());
}

}  // namespace

// A check that decides a write is read inside the write's guard: its first
// read, whatever reads first, already holds the file's write lock, so no other
// workstation can commit between the check and the write.
TEST_F(DaoTransactionTest, TheGuardsFirstReadHoldsTheWriteLock) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("t.mdb").c_str(), &other), SQLITE_OK);
    const auto othersWriteWaits = [&] {
        const int rc = sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc == SQLITE_BUSY;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> firstReads = {
        {"a recordset", [&] { Keys(db); }},
        {"a change stamp, then a recordset",
         [&] {
             db.RequireConnection().CurrentChangeStamp();
             EXPECT_FALSE(othersWriteWaits());  // the stamp reads alone and lets go
             Keys(db);
         }},
        {"rows read straight", [&] { db.RequireConnection().QueryEach("Select K From T", [](const auto&) {}); }},
    };
    for (const auto& [what, read] : firstReads) {
        {
            CDaoTransaction transaction(&db);
            EXPECT_FALSE(othersWriteWaits()) << what;  // a guard not yet used locks nothing
            read();
            EXPECT_TRUE(othersWriteWaits()) << what;
            transaction.Commit();
        }
        EXPECT_FALSE(othersWriteWaits()) << what;
    }
    sqlite3_close(other);
}
