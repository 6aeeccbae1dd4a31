// The depreciation lines as the generate-voucher dialog receives and merges them.
#include <gtest/gtest.h>

#include "ledger/accounts/AstRecord.h"
#include "ledger/accounts/Depreciation.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/vouchers/VoucherGenerator.h"

namespace {

class DepreciationVoucherTest : public ledgertest::LedgerFixture {};

// Both cards use account 6602 for the debit and 1602 for the credit, so their lines agree in
// account and direction and can be added together.
TEST_F(DepreciationVoucherTest, CardsOnTheSameAccountsMergeIntoOneDebitAndOneCredit) {
    MakeLedger();
    for (const char* code : {"1601-1", "1601-2"}) {
        CAstRecord card;
        card.KNO = code;
        card.uy = 10;
        card.BT = "202312";
        card.zt = 1;
        card.MO = "1602";
        card.ZO = "6602";
        card.Insert(&db);
    }
    // The card codes tie these rows to the two cards above. The amounts 12000 and 2400 bring 100
    // and 20 for the month, a 120th of each, which makes the merged 120.
    Exec("Insert Into P0(T,CER,KNO,F,MY,NU,MK,TT) Values('20240110','0001','1601-1',1,12000,0,'4','01')");
    Exec("Insert Into P0(T,CER,KNO,F,MY,NU,MK,TT) Values('20240110','0001','1601-2',1,2400,0,'4','01')");
    CVoucherLineArray lines;
    // The callback packs the plain values into voucher lines. MergeLines then shrinks the same
    // array in place, so the size checked below is the merged one.
    CDepreciation::BuildLines(&db, "03", 2024, [&](const CString& s, const CString& a, int d, double m) {
        CVoucherLine line;
        line.summary = s;
        line.account = a;
        line.direction = d;
        line.amount = m;
        lines.Add(line);
    });
    CVoucherGenerator::MergeLines(lines);
    ASSERT_EQ(lines.GetSize(), 2);
    EXPECT_EQ(lines[0].summary, "计提03月折旧");
    EXPECT_EQ(lines[0].account, "6602");
    EXPECT_EQ(lines[0].direction, 1);
    EXPECT_DOUBLE_EQ(lines[0].amount, 120);
    EXPECT_EQ(lines[1].account, "1602");
    EXPECT_EQ(lines[1].direction, -1);
    EXPECT_DOUBLE_EQ(lines[1].amount, 120);
}

}  // namespace
