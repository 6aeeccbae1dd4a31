// The transaction guard: rollback unless committed, nesting as a savepoint.
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoRecordset.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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
