/*
 * Checks which voucher commands are enabled in a given state, without a window or a database.
 * Colleague builds a baseline state by value, the tests change a few of its fields, and the static
 * rules answer from that state alone. The first test runs a table of review cases and builds a
 * fresh state for each. The second carries one state through successive changes, so its lines
 * depend on their order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ledger/vouchers/VoucherCommandRules.h"

namespace {

using R = CVoucherCommandRules;

// A colleague's unreviewed voucher of March, seen by operator 002 holding every right.
R::State Colleague(std::set<std::string> rights = {"0101", "0117", "0118", "0121", "0122", "0124"}) {
    // Fields not set here, such as readOnly, reviewer, inBody and onNumberField, keep the defaults
    // of State.
    R::State s;
    s.maker = "001";
    s.operatorNo = "002";
    s.month = "03";
    s.closedMonth = "02";
    s.selectionLength = 7;
    // The set is captured by copy, so the callback stays valid after this function has returned.
    s.hasRight = [rights](const char* right) { return rights.count(right) > 0; };
    return s;
}

TEST(VoucherCommandRulesTest, ReviewKeyFollowsMakerReviewerMonthAndRights) {
    struct Case {
        const char* name;
        bool readOnly;
        const char* maker;
        const char* reviewer;
        // The voucher month is 03 throughout, so "02" leaves it open and "03" closes it.
        const char* closed;
        std::set<std::string> rights;
        R::ReviewAction action;
        bool reviewItem, cancelItem;
    };
    const std::set<std::string> all = {"0117", "0118"};
    const Case cases[] = {
        {"own voucher, writable", false, "002", "", "02", all, R::kNothing, false, false},
        {"colleague's, unreviewed", true, "001", "", "02", all, R::kDoReview, true, false},
        {"colleague's, without 0117", true, "001", "", "02", {"0118"}, R::kNothing, false, false},
        {"own review, open month", true, "001", "002", "02", all, R::kDoCancel, false, true},
        {"own review, closed month", true, "001", "002", "03", all, R::kNothing, false, false},
        {"own review, without 0118", true, "001", "002", "02", {"0117"}, R::kNothing, false, false},
        {"another reviewer", true, "001", "003", "02", all, R::kNothing, false, false},
        {"own voucher, read-only without 0116", true, "002", "", "02", all, R::kNothing, false, false},
    };
    for (const Case& c : cases) {
        R::State s = Colleague(c.rights);
        s.readOnly = c.readOnly;
        s.maker = c.maker;
        s.reviewer = c.reviewer;
        s.closedMonth = c.closed;
        EXPECT_EQ(R::ChooseReviewAction(s), c.action) << c.name;
        EXPECT_EQ(R::IsEnabled(R::kReview, s), c.reviewItem) << c.name;
        EXPECT_EQ(R::IsEnabled(R::kCancelReview, s), c.cancelItem) << c.name;
        // The key itself stays enabled even in the cases where the chosen action is kNothing.
        EXPECT_TRUE(R::IsEnabled(R::kReviewKey, s)) << c.name;
    }
}

TEST(VoucherCommandRulesTest, CaretSelectionAndRightsEnableTheOtherCommands) {
    R::State s = Colleague();
    s.readOnly = false;
    // The baseline selection length of 7 keeps this command off; with 14 the opposite step is on.
    EXPECT_FALSE(R::IsEnabled(R::kNextVoucher, s));
    s.selectionLength = 14;
    EXPECT_TRUE(R::IsEnabled(R::kPreviousVoucher, s));

    EXPECT_FALSE(R::IsEnabled(R::kFirstFreeNumber, s));
    s.onNumberField = true;
    EXPECT_TRUE(R::IsEnabled(R::kFirstFreeNumber, s));
    EXPECT_TRUE(R::IsEnabled(R::kLargestNumber, s));
    s.readOnly = true;
    EXPECT_FALSE(R::IsEnabled(R::kLargestNumber, s));
    s.onNumberField = false;

    EXPECT_FALSE(R::IsEnabled(R::kViewLedger, s));
    EXPECT_FALSE(R::IsEnabled(R::kExchangeCarry, s));
    s.inBody = true;
    EXPECT_TRUE(R::IsEnabled(R::kViewLedger, s));
    EXPECT_FALSE(R::IsEnabled(R::kExchangeCarry, s));  // read-only
    s.readOnly = false;
    EXPECT_TRUE(R::IsEnabled(R::kExchangeCarry, s));

    // The state is still writable and inside the body here, so the commands that now turn off do
    // so for want of their right.
    s.hasRight = [](const char* right) { return std::string(right) == "0121"; };
    EXPECT_TRUE(R::IsEnabled(R::kEntryTemplate, s));
    EXPECT_FALSE(R::IsEnabled(R::kSaveAsTemplate, s));
    EXPECT_FALSE(R::IsEnabled(R::kViewLedger, s));
    EXPECT_FALSE(R::IsEnabled(R::kExchangeCarry, s));
    EXPECT_TRUE(R::IsEnabled(R::kAccounts, s));
    // Calling an empty std::function throws, so the rules have to test it first; without a
    // callback the right counts as missing.
    s.hasRight = nullptr;
    EXPECT_FALSE(R::IsEnabled(R::kEntryTemplate, s));
}

}  // namespace
