// The rules of class maintenance on real year files: the code length a class
// must have, deletion only of unused classes, and the paste from another file.
#include "ledger/vouchers/VoucherClassRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/accounts/LedgerFixture.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "support/TwoWorkstations.h"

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
    CString refusal;
    EXPECT_EQ(DeleteVoucherClass(CCodeName("A", "现金"), &db, &refusal), 0);
    EXPECT_EQ(refusal, CString("类别字“A”已存在记账凭证，不能删除！"));
    EXPECT_EQ(DeleteVoucherClass(CCodeName("B", "银行"), &db, &refusal), 1);
    EXPECT_TRUE(refusal.IsEmpty());
    EXPECT_EQ(Text(db, "Select RTrim(CNO) From CerCls"), CString("A"));
}

// The list showed class B "银行"; another workstation changed the file before
// the deletion: only the class the list showed is deleted.
TEST_F(VoucherClassRulesTest, ADeletionActsOnlyOnTheClassTheListShowed) {
    struct Case {
        const char* what;
        std::vector<const char*> meanwhile;  // another workstation's statements
        const char* refusal;    // empty: deleted
        const char* left;       // the name stored under B afterwards, empty for none
    };
    const Case cases[] = {
        {"unchanged", {}, "", ""},
        {"renamed", {"Update CerCls Set NA='银行存款' Where CNO='B'"},
         "类别字“B”在目录读出之后已被修改，没有删除，请刷新目录！", "银行存款"},
        {"deleted", {"Delete From CerCls Where CNO='B'"}, "类别字“B”在目录读出之后已被删除，请刷新目录！", ""},
        {"made anew", {"Delete From CerCls Where CNO='B'", "Insert Into CerCls(CNO,NA) Values('B','补充')"},
         "类别字“B”在目录读出之后已被修改，没有删除，请刷新目录！", "补充"},
        {"used", {"Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20240301','03','B001','001','',0,'0','0','0')"},
         "类别字“B”已存在记账凭证，不能删除！", "银行"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("Delete From CerCls");
        Exec("Delete From CerDir");
        ASSERT_EQ(InsertVoucherClass(CCodeName("A", "现金"), &db), 1);
        ASSERT_EQ(InsertVoucherClass(CCodeName("B", "银行"), &db), 1);
        for (const char* sql : c.meanwhile) Exec(sql);
        // A change from the list is refused the same way; unrefused it stores what was shown.
        const CCodeName shown("B", "银行");
        const bool stale = std::string(c.refusal).find("目录") != std::string::npos;
        CString refusal = "x";
        EXPECT_EQ(RenameVoucherClass("B", shown, &db, &shown, &refusal), stale ? 0 : 1);
        CString saving = stale ? c.refusal : "";
        saving.Replace("没有删除", "没有保存");
        EXPECT_EQ(refusal, saving);
        EXPECT_EQ(DeleteVoucherClass(shown, &db, &refusal), *c.refusal ? 0 : 1);
        EXPECT_EQ(refusal, CString(c.refusal));
        EXPECT_EQ(Text(db, "Select RTrim(NA) From CerCls Where CNO='B'"), CString(c.left));
        EXPECT_EQ(Count(db, "Select Count(*) From CerCls Where CNO='A'"), 1);
    }
}

// Two workstations on one year file: one list showed class B "银行" and
// deletes it, the other renames it, both released together. Exactly one of
// them wins; a deletion after the rename would lose the rename unseen.
TEST_F(VoucherClassRulesTest, TwoWorkstationsNeverDeleteAClassRenamedMeanwhile) {
    int deletions = 0, renames = 0;
    for (int round = 0; round < 16; ++round) {
        Exec("Delete From CerCls");
        ASSERT_EQ(InsertVoucherClass(CCodeName("B", "银行"), &db), 1);
        CCodeNameArray shown;
        const vxtest::Workstation list{[&shown](CDaoDatabase& d) { LoadVoucherClasses(shown, &d); },
                                       [&shown](CDaoDatabase& d) { return DeleteVoucherClass(shown[0], &d) == 1; }};
        const vxtest::Workstation other{nullptr, [](CDaoDatabase& d) {
                                            d.Execute("Update CerCls Set NA='银行存款' Where CNO='B'");
                                            return d.GetRecordsAffected() == 1;
                                        }};
        const auto codes = vxtest::RunTwoWorkstations(path, round, list, other, vxtest::RaceLeadOfRound(round));
        const bool deleted = codes[0] == 0, renamed = codes[1] == 0;
        EXPECT_NE(deleted, renamed) << "round " << round;
        EXPECT_EQ(Count(db, "Select Count(*) From CerCls Where CNO='B' And NA='银行存款'"), renamed ? 1 : 0)
            << "round " << round;
        deletions += deleted;
        renames += renamed;
    }
    EXPECT_GT(deletions, 0);
    EXPECT_GT(renames, 0);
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
