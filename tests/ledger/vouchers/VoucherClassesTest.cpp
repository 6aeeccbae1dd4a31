/*
 * Tests voucher classes, the codes that begin a voucher number, on a real year file: typed numbers
 * are completed or refused, classes are looked up and added, and a rename carries the new code
 * into the numbers of existing vouchers. The fixture makes a ledger for each test and writes
 * vouchers by plain SQL, bypassing the code that normally stores them. A small reference source
 * plays a module with its own table of voucher numbers; it is registered globally, so the test
 * that uses it must put the previous one back. The test of voucher line equality needs no
 * database.
 */
#include "ledger/vouchers/VoucherClasses.h"

#include <gtest/gtest.h>

#include "core/db/CodeReferencePort.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/vouchers/VoucherLine.h"

using namespace ledgertest;

namespace {

// A module whose documents hold the month, number, date and maker of their voucher.
class DocReferences : public ICodeReferenceSource {
public:
    // The three arrays run in parallel, one entry in each per table to be updated. For another
    // kind of reference nothing is added.
    void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                           CStringArray& conditions) override {
        if (kind != "CERDIR_UPDATE_CER") return;
        tables.Add("DOC");
        // The order matters: month, number, date and maker, all in one entry separated by commas.
        columns.Add("TT,CER,T,OPP");
        conditions.Add("");
    }
};

class VoucherClassesTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
    }
    // Writes the voucher's directory row and one debit line under the same month and number, so a
    // rename can be checked in both tables. The date stays 20240301 whatever month is passed.
    void AddVoucher(const char* month, const char* number) {
        Exec(std::string("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20240301','") + month + "','" +
             number + "','001','',0,'0','0','0')");
        Exec(std::string("Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) Values('20240301','") + month +
             "','" + number + "','0',1,'','x','1001','001','0','0',1,10,0)");
    }
};

// A difference of 0.0000005 in the amount still counts as equal and one of 0.000002 does not.
// Texts get no such tolerance: a changed spare field alone makes two lines differ.
TEST(VoucherLineTest, EqualityToleratesOnlyTinyDifferences) {
    CVoucherLine a;
    a.summary = "付款";
    a.account = "1001";
    a.direction = 1;
    a.amount = 10;
    CVoucherLine b = a;
    b.amount += 0.0000005;
    EXPECT_TRUE(a == b);
    b.amount = a.amount + 0.000002;
    EXPECT_TRUE(a != b);
    b = a;
    b.spare = "x";
    EXPECT_NE(a, b);
    b.Clear();
    EXPECT_EQ(b, CVoucherLine());
    EXPECT_TRUE(b.summary.IsEmpty() && b.direction == 0 && b.amount == 0 && b.quantity == 0);
}

// Without classes there is no prefix to check, so the whole number is padded with zeros: 12
// becomes 0012.
TEST_F(VoucherClassesTest, NoClassesAcceptsAnyNumberPaddedToFourDigits) {
    EXPECT_TRUE(ResolveVoucherClass("A", &db).IsEmpty());
    CString number = "12";
    EXPECT_TRUE(CheckVoucherClass(number, &db).IsEmpty());
    EXPECT_EQ(number, CString("0012"));
    number = "7";
    CheckVoucherClass(number, &db);
    EXPECT_EQ(number, CString("0007"));
}

TEST_F(VoucherClassesTest, CheckNormalisesOrRefusesTypedNumbers) {
    ASSERT_EQ(InsertVoucherClass(CCodeName("A", "现金"), &db), 1);
    ASSERT_EQ(InsertVoucherClass(CCodeName("B", "银行"), &db), 1);
    struct Case {
        const char* typed;
        const char* result;
    };
    // A one-character class leaves three digits, so A7 becomes A007 and A12345 keeps its last
    // three as A345. A sequence that is missing, zero or not numeric becomes 001. An unknown
    // class, an empty text or a quote clears the number and returns the message.
    const Case cases[] = {{"A7", "A007"},    {"A0", "A001"},     {"A", "A001"},   {"A00000", "A001"},
                          {"Axy", "A001"},   {"A12345", "A345"}, {"B12", "B012"}, {"C12", ""},
                          {"", ""},          {"'1", ""}};
    for (const Case& c : cases) {
        CString number = c.typed;
        const CString message = CheckVoucherClass(number, &db);
        EXPECT_EQ(number, CString(c.result)) << c.typed;
        EXPECT_EQ(message, CString(*c.result ? "" : "未录入有效分类号！")) << c.typed;
    }
}

// The comparison is case-sensitive, so aB1 does not find class AB. A two-character class leaves
// only two digits, and AB1 becomes AB01.
TEST_F(VoucherClassesTest, PrefixMustMatchExactly) {
    Exec("Insert Into CerCls(CNO,NA) Values('AB','甲')");
    CString number = "aB1";
    EXPECT_FALSE(CheckVoucherClass(number, &db).IsEmpty());
    number = "AB1";
    EXPECT_TRUE(CheckVoucherClass(number, &db).IsEmpty());
    EXPECT_EQ(number, CString("AB01"));
}

TEST_F(VoucherClassesTest, LookupsByCodeAndNumber) {
    ASSERT_EQ(InsertVoucherClass(CCodeName("B", "银行"), &db), 1);
    // Added after B on purpose of order: the lookups below must go by code, not by insertion.
    ASSERT_EQ(InsertVoucherClass(CCodeName("A", "现金"), &db), 1);
    CCodeName pair;
    EXPECT_TRUE(GetVoucherClassName("B", pair, &db));
    EXPECT_EQ(pair, CCodeName("B", "银行"));
    EXPECT_FALSE(GetVoucherClassName("Z", pair, &db));
    // A failed lookup still leaves the requested code in the pair.
    EXPECT_EQ(pair.code, CString("Z"));
    EXPECT_EQ(ResolveVoucherClass("B", &db), CString("B"));
    // An unknown or empty code falls back to the first class by code, here A.
    EXPECT_EQ(ResolveVoucherClass("Z", &db), CString("A"));
    EXPECT_EQ(ResolveVoucherClass("", &db), CString("A"));
    EXPECT_EQ(GetClassOfNumber("B012", &db), CString("B"));
    EXPECT_TRUE(GetClassOfNumber("C012", &db).IsEmpty());
    EXPECT_TRUE(GetClassOfNumber("'", &db).IsEmpty());
    EXPECT_EQ(GetVoucherClassNameTrim("A", &db), CString("现金"));
    EXPECT_TRUE(GetVoucherClassNameTrim("x'y", &db).IsEmpty());

    CCodeNameArray list;
    list.Add(CCodeName("old", ""));
    // Loading appends and returns only the number added: the old entry stays at index 0, A and B
    // follow at 1 and 2.
    EXPECT_EQ(LoadVoucherClasses(list, &db), 2);
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list[1], CCodeName("A", "现金"));
    EXPECT_EQ(FindCodeIndex("B", list), 2);
    // A code that is not found gives 0, the same index as a match on the first entry.
    EXPECT_EQ(FindCodeIndex("Q", list), 0);
}

TEST_F(VoucherClassesTest, InsertRefusesDuplicatesAndClassesAfterTheFirstVoucher) {
    EXPECT_EQ(InsertVoucherClass(CCodeName("A", "现金's"), &db), 1);
    EXPECT_EQ(GetVoucherClassNameTrim("A", &db), CString("现金's"));
    EXPECT_EQ(InsertVoucherClass(CCodeName("A", "重复"), &db), 0);
    AddVoucher("03", "A001");
    // Refused although the code B is free, because one voucher in the file closes the class list
    // to additions.
    EXPECT_EQ(InsertVoucherClass(CCodeName("B", "银行"), &db), 0);
    EXPECT_EQ(Count(db, "Select Count(*) From CerCls"), 1);
}

TEST_F(VoucherClassesTest, RenameRenumbersVouchersOrRefusesATakenCode) {
    DocReferences references;
    ICodeReferenceSource* previous = vx::db::SetCodeReferenceSource(&references);
    InsertVoucherClass(CCodeName("A", "现金"), &db);
    InsertVoucherClass(CCodeName("B", "银行"), &db);
    AddVoucher("03", "A001");
    AddVoucher("03", "B001");
    // A taken code refuses the whole rename: neither the class name nor the voucher numbers may
    // change.
    EXPECT_EQ(RenameVoucherClass("A", CCodeName("B", "并"), &db), 0);
    EXPECT_EQ(GetVoucherClassNameTrim("A", &db), CString("现金"));
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir Where CER='A001'"), 1);

    EXPECT_EQ(RenameVoucherClass("A", CCodeName("A", "库存现金"), &db), 1);
    EXPECT_EQ(GetVoucherClassNameTrim("A", &db), CString("库存现金"));

    Exec("Insert Into PM(T,TT,CER,RN,MRY,KNO,KNO0,KNO1,KNO2,KNO3,KNO4,F,MY,NU) "
         "Values('20240301','03','A001',1,'x','1122','01','','','','',1,10,0)");
    // The reference source has named DOC from the start, but the table is made only here, so the
    // refused rename and the change of name alone had to work without it.
    Exec("CREATE TABLE DOC(TT CHAR(2),CER CHAR(4),T CHAR(8),OPP CHAR(3))");
    Exec("Insert Into DOC(TT,CER,T,OPP) Values('03','A001','','')");
    Exec("Insert Into DOC(TT,CER,T,OPP) Values('03','B001','','')");
    EXPECT_EQ(RenameVoucherClass("A", CCodeName("C", "现金"), &db), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir Where CER='C001'"), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where CER='C001'"), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From PM Where CER='C001'"), 1);
    // The row was stored with blank date and maker; the rename fills them from the voucher, giving
    // 03, C001, 20240301 and 001 joined together.
    EXPECT_EQ(Text(db, "Select TT+CER+T+OPP From DOC Where CER<>'B001'"), CString("03C00120240301001"));
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir Where CER='B001'"), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From CerCls Where CNO='A'"), 0);
    // The source is a local object, so it must not stay registered once this test returns.
    vx::db::SetCodeReferenceSource(previous);
}

TEST_F(VoucherClassesTest, DamagedFileRaisesTheEngineErrorAndKeepsTheClass) {
    InsertVoucherClass(CCodeName("A", "现金"), &db);
    AddVoucher("03", "A001");
    // With the table of voucher lines gone the renumbering cannot complete. The rename must throw
    // and leave both the class and the directory row as they were, not half renamed.
    Exec("Drop Table P0");
    EXPECT_ANY_THROW(RenameVoucherClass("A", CCodeName("C", "现金"), &db));
    EXPECT_EQ(GetVoucherClassNameTrim("A", &db), CString("现金"));
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir Where CER='A001'"), 1);
}

}  // namespace
