// The operator fill of older entry lines.
#include <gtest/gtest.h>

#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/VoucherOperators.h"

using namespace ledgertest;

namespace {

// Fills empty operator columns in P0 and PX from a small set of rows that covers each outcome. A
// numbered P0 line takes the OPP of the CerDir row with the same number and month, and a line
// without a number takes the lowest operator, 002.
class VoucherOperatorsTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        Exec("CREATE TABLE PX(KNO CHAR(25),Opno CHAR(3))");
        Exec("Insert Into PX(KNO,Opno) Values('1','')");
        Exec("Insert Into PX(KNO,Opno) Values('2','009')");
        Exec("Insert Into P0(CER,TT,KNO,OPNO) Values('','01','1001','')");
        Exec("Insert Into P0(CER,TT,KNO,OPNO) Values('0001','02','1001','')");
        // The same number as the row before but in month 03, which has no CerDir row, so its
        // operator stays empty.
        Exec("Insert Into P0(CER,TT,KNO,OPNO) Values('0001','03','1001','')");
        Exec("Insert Into CerDir(CER,TT,OPP) Values('0001','02','0''1')");
    }
};

TEST_F(VoucherOperatorsTest, LinesGetTheirMakerAndOpeningRowsTheLowestOperator) {
    FillLedgerOperators(&db);
    EXPECT_EQ(Text(db, "Select Trim(OPNO) From P0 Where CER=''"), CString("002"));
    EXPECT_EQ(Text(db, "Select Trim(OPNO) From P0 Where TT='02'"), CString("0'1"));
    EXPECT_EQ(Text(db, "Select Trim(OPNO) From P0 Where TT='03'"), CString());
    FillCashierOperators(&db);
    EXPECT_EQ(Count(db, "Select Count(*) From PX Where Opno='002'"), 1);
    // An operator already present is kept; only the empty one was filled.
    EXPECT_EQ(Count(db, "Select Count(*) From PX Where Opno='009'"), 1);
}

TEST_F(VoucherOperatorsTest, OnlyTheAdministratorChangesNothing) {
    Exec("Delete From OPR Where OPNO<>'101'");
    FillLedgerOperators(&db);
    FillCashierOperators(&db);
    // All three stay empty, even the month 02 line whose maker CerDir still names.
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where OPNO=''"), 3);
    EXPECT_EQ(Count(db, "Select Count(*) From PX Where Opno=''"), 1);
}

}  // namespace
