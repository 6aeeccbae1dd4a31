// The ledger's default variables as the entry templates store them.
#include <gtest/gtest.h>

#include "formula/FormulaVarTable.h"
#include "ledger/accounts/LedgerVariables.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

namespace {

// Appends the defaults to an empty table, saves them to a new database and loads them into a
// second table with the same nSoft. The first table starts with #z while Load returns #n, #y, #z,
// so the two differ in order even though the same number of rows comes back.
TEST(LedgerVariables, DefaultsAreStoredAndReadBackInNameOrder) {
    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("2007.zpf").c_str());
    db.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    CFormulaVarTable t;
    t.nSoft = 1;
    vx::ledger::AppendDefaultVariables(t);
    ASSERT_EQ(t.GetSize(), 3);
    EXPECT_EQ(t.GetAt(0).m_strName, CString("#z"));
    EXPECT_EQ(t.GetAt(1).m_strExpression, CString("pzt(0)"));
    EXPECT_EQ(t.GetAt(2).m_strNote, CString("凭证月"));
    t.Save(&db);
    CFormulaVarTable back;
    back.nSoft = 1;
    back.Load(&db);
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_EQ(back.GetAt(0).m_strName, CString("#n"));
    EXPECT_EQ(back.GetAt(1).m_strName, CString("#y"));
    EXPECT_EQ(back.GetAt(2).m_strName, CString("#z"));
    EXPECT_FALSE(back == t);  // another order
}

}  // namespace
