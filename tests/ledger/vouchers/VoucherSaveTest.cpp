#include "ledger/vouchers/VoucherSave.h"

#include <gtest/gtest.h>

#include "ledger/accounts/LedgerFixture.h"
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
    // Saves a new voucher; the result, with the header, refusal and note it left.
    CVoucherSave::Result Save(CVoucherHeader& h, bool proposed, const CVoucherHeader* stored = nullptr) {
        return CVoucherSave::Save(h, stored, TwoLines(100, 100), proposed, nullptr, refusal, note, &db);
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
    CVoucherHeader stored = Header("A003");
    h = stored;
    EXPECT_EQ(Save(h, true, &stored), CVoucherSave::kSaved);
    EXPECT_EQ(h.CER, CString("A003"));
    EXPECT_TRUE(note.IsEmpty());
    EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 5);
}

TEST_F(VoucherSaveTest, RightAndClosedMonthAreCheckedInTheStoreAndRefuseEverything) {
    CVoucherHeader stored = Header("A001");
    ASSERT_EQ(Save(stored, false), CVoucherSave::kSaved);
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
        for (const CVoucherHeader* pStored : {static_cast<const CVoucherHeader*>(nullptr), static_cast<const CVoucherHeader*>(&stored)}) {
            CVoucherHeader h = Header(pStored ? "A001" : "A002");
            EXPECT_EQ(Save(h, false, pStored), CVoucherSave::kRefused) << c.expected;
            EXPECT_EQ(refusal, CString(c.expected));
        }
        EXPECT_EQ(Count(db, "Select Count(*) From CerDir"), 1);
        EXPECT_EQ(Count(db, "Select Count(*) From P0"), 2);
        if (c.right) SetRight(db, "001", c.right);
    }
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
