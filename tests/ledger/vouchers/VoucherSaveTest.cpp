#include "ledger/vouchers/VoucherSave.h"

#include <gtest/gtest.h>

#include <functional>

#include "ledger/accounts/LedgerFixture.h"
#include "core/db/DbQueries.h"
#include "ledger/vouchers/TwoLines.h"

using namespace ledgertest;

namespace {

class VoucherSaveTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        for (const char* c : {"'A','收款'", "'B','付款'"}) Exec(std::string("Insert Into CerCls(CNO,NA) Values(") + c + ")");
    }
    static CVoucherHeader Header(const char* number, const char* month = "03") {
        CVoucherHeader h;
        h.T = "20240315";
        h.TT = month;
        h.CER = number;
        h.OPP = "001";
        return h;
    }
    // Saves a voucher, new or over the page of a stored one; the result, with the header, refusal
    // and note it left.
    CVoucherSave::Result Save(CVoucherHeader& h, bool proposed, CShownVoucher* page = nullptr,
                              const CVoucherLineArray& lines = TwoLines(100, 100)) {
        CShownVoucher none;
        return CVoucherSave::Save(h, page ? *page : none, lines, proposed, nullptr, refusal, note, &db);
    }
    // The page of a stored voucher of March, as the voucher window reads it.
    CShownVoucher Page(const char* number) {
        CShownVoucher page;
        EXPECT_TRUE(page.Load("03", number, &db)) << number;
        return page;
    }
    CString refusal, note;
};

TEST_F(VoucherSaveTest, AKeptProposalTakenMeanwhileTakesTheFirstFreeNumberOfItsClass) {
    for (const char* number : {"A001", "A002", "A004", "B003"}) {
        CVoucherHeader h = Header(number);
        ASSERT_EQ(Save(h, false), CVoucherSave::kSaved);
    }
    // The window proposed A002 (another workstation took it since): the save takes A003 and says so.
    CVoucherHeader h = Header("A002");
    ASSERT_EQ(Save(h, true), CVoucherSave::kSaved);
    EXPECT_EQ(h.CER, CString("A003"));
    EXPECT_EQ(note, CString("凭证号A002已被其他用户使用，本凭证已存为03月份A003号凭证。"));
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where CER='A003'"), 2);

    // A number the user typed is refused and nothing is written.
    h = Header("B003");
    EXPECT_EQ(Save(h, false), CVoucherSave::kRefused);
    EXPECT_EQ(refusal, CString("该凭证号已存在，不能存盘！"));
    EXPECT_EQ(h.CER, CString("B003"));
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 5);
    EXPECT_EQ(Count(db, "Select Count(*) From P0"), 10);

    // A stored voucher saved again under its own number is no clash, proposed or not.
    CShownVoucher stored = Page("A003");
    h = stored.header;
    EXPECT_EQ(Save(h, true, &stored), CVoucherSave::kSaved);
    EXPECT_EQ(h.CER, CString("A003"));
    EXPECT_TRUE(note.IsEmpty());
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 5);
}

TEST_F(VoucherSaveTest, RightAndClosedMonthAreCheckedInTheStoreAndRefuseEverything) {
    CVoucherHeader first = Header("A001");
    ASSERT_EQ(Save(first, false), CVoucherSave::kSaved);
    CShownVoucher stored = Page("A001");
    struct Case {
        const char* right;   // taken away for the case, or null
        int closed;          // the last closed month
        const char* expected;
    };
    for (const Case& c : {Case{CVoucherHeader::kMakeRight, 0, "您无记账凭证制作权！"},
                          Case{nullptr, 3, "本月已作月结，不能再作凭证！"}}) {
        if (c.right) SetRight(db, "001", c.right, false);
        CString sql;
        sql.Format("Update SysTab Set MM=%d", c.closed);
        Exec(sql.GetString());
        for (CShownVoucher* pStored : {static_cast<CShownVoucher*>(nullptr), &stored}) {
            CVoucherHeader h = Header(pStored ? "A001" : "A002");
            EXPECT_EQ(Save(h, false, pStored), CVoucherSave::kRefused) << c.expected;
            EXPECT_EQ(refusal, CString(c.expected));
        }
        EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 1);
        EXPECT_EQ(Count(db, "Select Count(*) From P0"), 2);
        if (c.right) SetRight(db, "001", c.right);
    }
}

// A page replaces only the voucher it read: whatever happened to the voucher since (a re-save,
// a review, a deletion, a deletion and another voucher stored under the freed number) refuses
// the save by name and leaves the file as the other left it.
TEST_F(VoucherSaveTest, APageSavedAfterItsVoucherChangedIsRefusedAndWritesNothing) {
    struct Case {
        std::function<void()> meanwhile;  // what another workstation did to 03_A001 after the page read it
        const char* what;
    };
    const auto deleteVoucher = [this] { ASSERT_TRUE(CVoucherHeader().Delete("03", "A001", 1, &db)); };
    const Case cases[] = {
        {[this] { Exec("Update P0 Set MY=70 Where CER='A001'"); }, "修改"},
        {[this] { Exec("Update CerDir Set PN=3 Where CER='A001'"); }, "修改"},
        {[this] {
             Exec("Insert Into P0(T,TT,CER,MK,RN,MRY,KNO,OPNO,F,MY,NU) "
                  "Values('20240315','03','A001','0',3,'付款','1001','001',1,0,1)");
         },
         "修改"},
        {[this] { Exec("Update CerDir Set OPN='002',MK='4' Where CER='A001'"); }, "复核"},
        {deleteVoucher, "删除"},
        // Deleted, and another voucher of the same maker stored under the freed number.
        {[&] {
             deleteVoucher();
             CVoucherHeader other = Header("A001");
             other.T = "20240320";
             ASSERT_EQ(Save(other, true, nullptr, TwoLines(70, 70)), CVoucherSave::kSaved);
         },
         "修改"},
    };
    for (const Case& c : cases) {
        Exec("Delete From CerDir");
        Exec("Delete From P0");
        CVoucherHeader h = Header("A001");
        ASSERT_EQ(Save(h, false), CVoucherSave::kSaved);
        CShownVoucher page = Page("A001");
        c.meanwhile();
        const long headers = Count(db, "Select Count(*) From CerDir");
        const long lines = Count(db, "Select Count(*) From P0");
        const double total = QueryDouble(&db, "Select iif(Count(*)>0,Sum(MY),0) From P0");
        const CString expected =
            CString("03月份A001号凭证在本页读出之后已被") + c.what + "，本页没有存盘，请重新打开该凭证！";
        // Saved again, renumbered, or emptied (which would delete it): refused alike.
        for (const char* number : {"A001", "A005", ""}) {
            h = page.header;
            if (*number) h.CER = number;
            EXPECT_EQ(Save(h, false, &page, *number ? TwoLines(300, 300) : CVoucherLineArray()),
                      CVoucherSave::kRefused)
                << expected.GetString();
            EXPECT_EQ(refusal, expected);
            EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), headers) << expected.GetString();
            EXPECT_EQ(Count(db, "Select Count(*) From P0"), lines) << expected.GetString();
            EXPECT_EQ(QueryDouble(&db, "Select iif(Count(*)>0,Sum(MY),0) From P0"), total) << expected.GetString();
        }
    }
}

// After a save the page holds what is stored now, so that its next save is no stale one; after
// an emptied save it holds nothing, and a save with lines again stores a new voucher.
TEST_F(VoucherSaveTest, AfterASaveThePageHoldsWhatIsStored) {
    CShownVoucher page;
    CVoucherHeader h = Header("A001");
    ASSERT_EQ(Save(h, false, &page, TwoLines(100, 100)), CVoucherSave::kSaved);
    EXPECT_EQ(page.header.CER, CString("A001"));
    EXPECT_EQ(page.lines.GetSize(), 2);
    EXPECT_EQ(page.lines[0].op, CString("001"));
    ASSERT_EQ(Save(h, false, &page, TwoLines(200, 200)), CVoucherSave::kSaved);
    EXPECT_EQ(page.lines[1].amount, 200);
    ASSERT_EQ(Save(h, false, &page, CVoucherLineArray()), CVoucherSave::kSaved);
    EXPECT_FALSE(page.IsStored());
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 0);
    ASSERT_EQ(Save(h, false, &page, TwoLines(50, 50)), CVoucherSave::kSaved);
    EXPECT_EQ(Count(db, "Select Count(*) From P0 Where CER='A001' And MY=50"), 2);
}

TEST_F(VoucherSaveTest, AnUnbalancedVoucherIsNamedWithItsDifference) {
    EXPECT_EQ(CVoucherSave::ImbalanceMessage(TwoLines(300, 200)),
              CString("凭证已存盘，但借贷不平：\n\n借方合计 300.00\n贷方合计 200.00\n借方多 100.00\n\n"
                      "借贷不平的凭证不能复核！"));
    EXPECT_EQ(CVoucherSave::ImbalanceMessage(TwoLines(0.1, 1234.5)),
              CString("凭证已存盘，但借贷不平：\n\n借方合计 0.10\n贷方合计 1,234.50\n贷方多 1,234.40\n\n"
                      "借贷不平的凭证不能复核！"));
    EXPECT_TRUE(CVoucherSave::ImbalanceMessage(TwoLines(0.1 + 0.2, 0.3)).IsEmpty());
    EXPECT_TRUE(CVoucherSave::ImbalanceMessage(CVoucherLineArray()).IsEmpty());
}

}  // namespace
