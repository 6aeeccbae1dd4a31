// The rules of class maintenance on real year files: the code length a class
// must have, deletion only of unused classes, and the paste from another file.
#include "ledger/vouchers/VoucherClassRules.h"

#include <gtest/gtest.h>

#include "ledger/accounts/LedgerFixture.h"
#include "ledger/vouchers/VoucherClasses.h"

using namespace ledgertest;

namespace {

class VoucherClassRulesTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
    }
    void AddVoucher(const char* number) {
        Exec(std::string("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20240301','03','") + number +
             "','001','',0,'0','0','0')");
    }
};

TEST_F(VoucherClassRulesTest, TheCodeLengthIsFreeOnlyForTheFirstClassOfAnEmptyFile) {
    int length = 0;
    // No class, no voucher: one or two characters.
    EXPECT_EQ(GetRequiredClassCodeLength(TRUE, &db), 2);
    EXPECT_TRUE(CheckClassCodeLength("A", TRUE, length, &db).IsEmpty());
    ASSERT_EQ(InsertVoucherClass(CCodeName("A", "现金"), &db), 1);
    // A second class takes the first one's length.
    EXPECT_EQ(CheckClassCodeLength("AB", TRUE, length, &db), CString("类别字应为1个字符，请重输!"));
    EXPECT_EQ(length, 1);
    EXPECT_TRUE(CheckClassCodeLength("B", TRUE, length, &db).IsEmpty());
    // The only class may change its length while no voucher exists.
    EXPECT_TRUE(CheckClassCodeLength("XY", FALSE, length, &db).IsEmpty());
    EXPECT_EQ(length, 2);
    AddVoucher("A001");
    EXPECT_EQ(CheckClassCodeLength("XY", FALSE, length, &db), CString("类别字应为1个字符，请重输!"));
    ASSERT_EQ(InsertVoucherClass(CCodeName("B", "银行"), &db), 0);
    ASSERT_EQ(RenameVoucherClass("A", CCodeName("C", "现金"), &db), 1);
    EXPECT_EQ(Text(db, "Select RTrim(CER) From CerDir"), CString("C001"));
}

TEST_F(VoucherClassRulesTest, AClassThatVouchersUseIsNeverDeleted) {
    ASSERT_EQ(InsertVoucherClass(CCodeName("A", "现金"), &db), 1);
    ASSERT_EQ(InsertVoucherClass(CCodeName("B", "银行"), &db), 1);
    AddVoucher("A001");
    EXPECT_EQ(DeleteVoucherClass("A", &db), 0);
    EXPECT_EQ(DeleteVoucherClass("B", &db), 1);
    EXPECT_EQ(Text(db, "Select RTrim(CNO) From CerCls"), CString("A"));
}

TEST_F(VoucherClassRulesTest, PasteAddsWhatTheFileAcceptsNamedAsInTheSource) {
    CDaoDatabase source;
    source.Create(dir.file("2023.zpf").c_str());
    CLedgerTables::UpgradeDatabase(&source);
    ASSERT_EQ(InsertVoucherClass(CCodeName("A", "现金凭证"), &source), 1);
    ASSERT_EQ(InsertVoucherClass(CCodeName("B", "银行凭证"), &source), 1);
    ASSERT_EQ(InsertVoucherClass(CCodeName("A", "收款"), &db), 1);
    CStringArray codes, added;
    codes.Add("A");
    codes.Add("B");
    codes.Add("Z");  // no longer in the source
    EXPECT_EQ(PasteVoucherClasses(codes, &source, &db, &added), 1);
    ASSERT_EQ(added.GetSize(), 1);
    EXPECT_EQ(added[0], CString("B"));
    EXPECT_EQ(Text(db, "Select RTrim(NA) From CerCls Where CNO='A'"), CString("收款"));
    EXPECT_EQ(Text(db, "Select RTrim(NA) From CerCls Where CNO='B'"), CString("银行凭证"));
    // With vouchers in the file nothing is added.
    AddVoucher("A001");
    codes.RemoveAll();
    codes.Add("B");
    Exec("Delete From CerCls Where CNO='B'");
    EXPECT_EQ(PasteVoucherClasses(codes, &source, &db), 0);
    EXPECT_EQ(Count(db, "Select Count(*) From CerCls"), 1);
    source.Close();
}

}  // namespace
