// A statement runs with the upper halves of the vector registers marked
// unused, whatever wide-register code ran before it (the window layer's
// drawing leaves them in use, which slows the engine's own vector code).
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/VectorState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Leaves the upper half of a wide register in use, as drawing code does.
void DirtyUpperVectorState() {
#if defined(__x86_64__) && defined(__GNUC__)
    __asm__ volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
#endif
}

}  // namespace

TEST(VectorState, AStatementStepsWithTheUpperHalvesUnused) {
    bool known = false;
    vx::dao::UpperVectorStateInUse(known);
    if (!known) GTEST_SKIP() << "the processor does not tell which vector state is in use";
    DirtyUpperVectorState();
    ASSERT_TRUE(vx::dao::UpperVectorStateInUse(known));
    vx::dao::ClearUpperVectorState();
    EXPECT_FALSE(vx::dao::UpperVectorStateInUse(known));

    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("t.mdb").c_str());
    db.Execute("Create Table T(K LONG)");
    db.Execute("Insert Into T(K) Values(1)");
    CDaoRecordset rs(&db);
    DirtyUpperVectorState();
    ASSERT_TRUE(vx::dao::UpperVectorStateInUse(known));
    rs.Open(dbOpenSnapshot, "Select Sum(K) As S From T");
    EXPECT_FALSE(vx::dao::UpperVectorStateInUse(known));
    EXPECT_FALSE(rs.IsEOF());
    rs.Close();
    db.Close();
}
