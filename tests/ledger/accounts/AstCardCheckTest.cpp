/*
 * Puts CheckAstCard through fixed-asset cards with a rule or two broken, and IsLowestLevelAccount
 * through a small account table. The check asks a callback whether an account code will do, so the
 * card tests run without a database. It returns the first failing rule as a field with its
 * message, and the result tests false when the card passes. Besides judging the card it may empty
 * its workload unit, so the tests take a new card or set that unit again before they rely on it.
 */
#include "ledger/accounts/AstCardCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/db/QxData.h"
#include "LedgerFixture.h"
#include "ledger/accounts/AstRecord.h"

namespace {

// A card that passes every check.
CAstRecord GoodCard() {
    CAstRecord card;
    card.KNO = "171-01";
    card.MO = "1712-1";
    card.ZO = "6602";
    card.nu = 1;
    card.dw = "台";
    // Year and month as six digits, the form the cases below vary.
    card.BT = "202403";
    card.uy = 10;
    return card;
}

// Accepts whatever account it is asked about, so that a case can fail on its own rule alone.
bool AnyCode(const CString&) { return true; }

struct Case {
    const char* what;
    std::function<void(CAstRecord&)> change;
    AstCardField field;
    const char* message;
};

TEST(AstCardCheck, EachRuleRefusesWithItsMessageAndField) {
    using F = AstCardField;
    // The lower bounds have a little play: a salvage of -0.000009 passes and -0.0001 does not, a
    // quantity of 0.9999 passes and 0.9998 does not. Methods -1 and 4 lie just outside the
    // accepted range.
    const Case cases[] = {
        {"passes", [](CAstRecord&) {}, F::None, nullptr},
        {"salvage", [](CAstRecord& c) { c.zy = -0.0001; }, F::Salvage, "残值应不小于零！"},
        {"salvage just below 0 passes", [](CAstRecord& c) { c.zy = -0.000009; }, F::None, nullptr},
        {"run", [](CAstRecord& c) { c.zt = -1; }, F::RunLength, "本期折旧期长(或工作量)应不小于零！"},
        {"life", [](CAstRecord& c) { c.uy = -1; }, F::Life, "使用年限(或总工作量)应不小于零！"},
        {"quantity 0.9999 passes", [](CAstRecord& c) { c.nu = 0.9999; }, F::None, nullptr},
        {"quantity 0.9998", [](CAstRecord& c) { c.nu = 0.9998; }, F::Quantity, "数量应不小于1！"},
        {"quantity 0", [](CAstRecord& c) { c.nu = 0; }, F::Quantity, "数量应不小于1！"},
        {"price", [](CAstRecord& c) { c.mmy = -5; }, F::Price, "买价应不小于零！"},
        {"installation", [](CAstRecord& c) { c.Amy = -5; }, F::Installation, "安装费应不小于零！"},
        {"method -1", [](CAstRecord& c) { c.K = -1; }, F::Method, "折旧方法不正确！"},
        {"method 4", [](CAstRecord& c) { c.K = 4; }, F::Method, "折旧方法不正确！"},
        {"unit", [](CAstRecord& c) { c.dw.Empty(); }, F::Unit, "未给出固定资产计量单位！"},
        {"workload unit", [](CAstRecord& c) { c.K = 1; }, F::WorkloadUnit, "未给出固定资产工作量的计量单位！"},
        {"month 13", [](CAstRecord& c) { c.BT = "202413"; }, F::Bought, "未录入有效的固定资产购建年月！"},
        {"month 00", [](CAstRecord& c) { c.BT = "202400"; }, F::Bought, "未录入有效的固定资产购建年月！"},
        {"year 0999", [](CAstRecord& c) { c.BT = "099912"; }, F::Bought, "未录入有效的固定资产购建年月！"},
        {"five characters", [](CAstRecord& c) { c.BT = "20243"; }, F::Bought, "未录入有效的固定资产购建年月！"},
        {"empty month", [](CAstRecord& c) { c.BT.Empty(); }, F::Bought, "未录入有效的固定资产购建年月！"},
        {"year 1000 month 01", [](CAstRecord& c) { c.BT = "100001"; }, F::None, nullptr},
        {"year 9999 month 12", [](CAstRecord& c) { c.BT = "999912"; }, F::None, nullptr},
        // The order: the first failing check decides.
        {"salvage before quantity", [](CAstRecord& c) { c.zy = -1; c.nu = 0; }, F::Salvage, "残值应不小于零！"},
    };
    for (const Case& c : cases) {
        CAstRecord card = GoodCard();
        c.change(card);
        const AstCardFault fault = CheckAstCard(card, &AnyCode);
        EXPECT_EQ(fault.field, c.field) << c.what;
        if (c.message) {
            // The message is meant to be read with a fault present, so this stops the test before
            // the comparison.
            ASSERT_TRUE(fault) << c.what;
            EXPECT_STREQ(fault.message, c.message) << c.what;
        } else {
            EXPECT_FALSE(fault) << c.what;
        }
    }
}

// The check changes the card: with K 1 the unit stays, with 2 or 0 it is emptied. It is set again
// before the second call because the first has removed it.
TEST(AstCardCheck, TheWorkloadUnitStaysOnlyWithTheWorkloadMethod) {
    CAstRecord card = GoodCard();
    card.K = 2;
    card.gb = "小时";
    EXPECT_FALSE(CheckAstCard(card, &AnyCode));
    EXPECT_EQ(card.gb, "");
    card.K = 1;
    card.gb = "小时";
    EXPECT_FALSE(CheckAstCard(card, &AnyCode));
    EXPECT_EQ(card.gb, "小时");
    // Emptied before a later check fails.
    card.K = 0;
    card.BT = "202413";
    EXPECT_EQ(CheckAstCard(card, &AnyCode).field, AstCardField::Bought);
    EXPECT_EQ(card.gb, "");
}

TEST(AstCardCheck, TheThreeAccountsAreCheckedInOrder) {
    for (const char* bad : {"171-01", "1712-1", "6602"}) {
        CAstRecord card = GoodCard();
        // Refuses one code and takes the rest, so the field in the fault shows which account was
        // being asked about.
        const AstCardFault fault = CheckAstCard(card, [bad](const CString& code) { return code != bad; });
        const CString b(bad);
        EXPECT_EQ(fault.field, b == "171-01"   ? AstCardField::Asset
                               : b == "1712-1" ? AstCardField::Accumulated
                                               : AstCardField::Expense);
    }
    CAstRecord card = GoodCard();
    EXPECT_STREQ(CheckAstCard(card, [](const CString& c) { return c != "171-01"; }).message,
                 "固定资产应为最低级会计科目！");
    EXPECT_STREQ(CheckAstCard(card, [](const CString& c) { return c != "1712-1"; }).message,
                 "累计折旧科目应为最低级会计科目！");
    EXPECT_STREQ(CheckAstCard(card, [](const CString& c) { return c != "6602"; }).message,
                 "折旧费科目应为最低级会计科目！");
}

class AstCardAccountTest : public ledgertest::LedgerFixture {};

TEST_F(AstCardAccountTest, ALowestLevelAccountHasNoSubAccounts) {
    MakeLedger();
    // 171-02 has a sub-account, 171-01 has none, and 1711 merely begins with 171 without a dash,
    // so it does not lie below it.
    for (const char* code : {"171", "171-01", "171-02", "171-02-1", "1711"}) {
        CString sql;
        sql.Format("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('%s','名',%d,'0','0')", code, CQxData::CodeLevel(code));
        db.Execute(sql);
    }
    EXPECT_TRUE(IsLowestLevelAccount("171-01", &db));
    EXPECT_TRUE(IsLowestLevelAccount("171-02-1", &db));
    EXPECT_TRUE(IsLowestLevelAccount("1711", &db));
    EXPECT_FALSE(IsLowestLevelAccount("171", &db));
    EXPECT_FALSE(IsLowestLevelAccount("171-02", &db));
    // Not in the table: having no sub-accounts is not enough, the account has to exist.
    EXPECT_FALSE(IsLowestLevelAccount("171-09", &db));
    EXPECT_FALSE(IsLowestLevelAccount("171'", &db));
    // Not even a file with a single account takes the empty code.
    db.Execute("Delete From Subt Where KNO<>'1711'");
    EXPECT_FALSE(IsLowestLevelAccount("", &db));
}

}  // namespace
