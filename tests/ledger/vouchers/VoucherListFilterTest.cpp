// The voucher list's filters: the condition they make, the pairwise
// exclusion of the review flags, and the remembered texts they live in.
#include <gtest/gtest.h>

#include "ledger/vouchers/VoucherListFilter.h"

namespace {

TEST(VoucherListFilter, ConditionJoinsOnlyTheFiltersSet) {
    CVoucherListFilter filter;
    // The two arguments add nothing by themselves: with no filter set the condition stays empty.
    // They come in through the flags, as below, where kCancellable turns them into OPN='102' And
    // TT>'02'.
    EXPECT_EQ(filter.BuildCondition("102", "02"), "");

    filter.classCode = "A";
    filter.SetFlag(CVoucherListFilter::kCancellable, true);
    EXPECT_EQ(filter.BuildCondition("102", "02"), "CER Like 'A*' And OPN='102' And TT>'02'");

    CVoucherListFilter all;
    all.header.TT = "03";
    all.classCode = "B";
    all.header.OPP = "103";
    all.header.OPN = "102";
    all.SetFlag(CVoucherListFilter::kReviewable, true);
    all.SetFlag(CVoucherListFilter::kUnreviewed, true);
    // kReviewable and kUnreviewed each bring their own test for an empty OPN, so it appears twice
    // without changing the result. kReviewable also adds OPP<>'104' from the first argument.
    EXPECT_EQ(all.BuildCondition("104", "00"),
              "TT='03' And CER Like 'B*' And OPP='103' And OPN='102' And OPP<>'104' And (OPN='' Or OPN=NULL)"
              " And (OPN='' Or OPN=NULL)");

    // Texts typed into the filters reach the statement quoted; the class keeps its pattern.
    CVoucherListFilter odd;
    odd.header.OPP = "1'2";
    odd.classCode = "*";
    // The typed star is bracketed to match a real star; the one after it is the wildcard the class
    // filter adds. The quote in 1'2 is doubled to stay inside the SQL text.
    EXPECT_EQ(odd.BuildCondition("102", "00"), "CER Like '[*]*' And OPP='1''2'");
}

TEST(VoucherListFilter, SettingAFlagClearsItsTwoPartners) {
    using F = CVoucherListFilter;
    // One row per flag: the two that setting it must clear, and the one that may stay on with it.
    // kReviewable goes with kUnreviewed, kCancellable with kReviewed.
    struct Case {
        F::Flag set;
        F::Flag cleared[2];
        F::Flag kept;
    };
    const Case cases[] = {
        {F::kReviewable, {F::kCancellable, F::kReviewed}, F::kUnreviewed},
        {F::kCancellable, {F::kReviewable, F::kUnreviewed}, F::kReviewed},
        {F::kUnreviewed, {F::kReviewed, F::kCancellable}, F::kReviewable},
        {F::kReviewed, {F::kUnreviewed, F::kReviewable}, F::kCancellable},
    };
    // All four set, as a hand-edited parameter file may hold them.
    CStringArray allSet;
    // Texts 3, 4, 9 and 10 hold the flags, "1" meaning set.
    for (int i = 0; i < F::kTextCount; ++i) allSet.Add(i == 3 || i == 4 || i == 9 || i == 10 ? "1" : "");
    for (const Case& c : cases) {
        F filter;
        // Read takes the flags as stored and does not apply the exclusion; SetFlag does. Starting
        // with all four on proves that the partners are really cleared and were not simply off.
        filter.Read(allSet);
        filter.SetFlag(c.set, true);
        EXPECT_TRUE(filter.GetFlag(c.set)) << c.set;
        EXPECT_FALSE(filter.GetFlag(c.cleared[0])) << c.set;
        EXPECT_FALSE(filter.GetFlag(c.cleared[1])) << c.set;
        EXPECT_TRUE(filter.GetFlag(c.kept)) << c.set;
        filter.SetFlag(c.set, false);
        EXPECT_FALSE(filter.GetFlag(c.set));
        EXPECT_TRUE(filter.GetFlag(c.kept));
    }

    // 未复核 with 可复核 lists other makers' unreviewed vouchers; 已复核 then clears both.
    F filter;
    filter.SetFlag(F::kUnreviewed, true);
    filter.SetFlag(F::kReviewable, true);
    EXPECT_EQ(filter.BuildCondition("102", "00"), "OPP<>'102' And (OPN='' Or OPN=NULL) And (OPN='' Or OPN=NULL)");
    filter.SetFlag(F::kReviewed, true);
    EXPECT_EQ(filter.BuildCondition("102", "00"), "OPN<>'' And OPN<>NULL");
}

TEST(VoucherListFilter, TextsZeroToTenRoundTripAndTheRestStays) {
    CStringArray texts;
    const char* stored[] = {"03", "A012", "20240315", "1", "0", "A", "103", "102", "03_A00103_A002", "0", "0",
                            "x11", "x12", "x13", "x14"};
    for (const char* t : stored) texts.Add(t);
    CVoucherListFilter filter;
    filter.Read(texts);
    EXPECT_EQ(filter.header.TT, "03");
    EXPECT_EQ(filter.header.CER, "A012");
    EXPECT_EQ(filter.header.T, "20240315");
    EXPECT_EQ(filter.classCode, "A");
    EXPECT_EQ(filter.header.OPP, "103");
    EXPECT_EQ(filter.header.OPN, "102");
    EXPECT_TRUE(filter.GetFlag(CVoucherListFilter::kReviewable));

    filter.header.TT.Empty();
    // This also clears kReviewable, so text 3 goes from 1 to 0 while text 10 goes from 0 to 1.
    filter.SetFlag(CVoucherListFilter::kReviewed, true);
    filter.Write(texts);
    // Write replaces the first eleven texts in place and must not cut the array, or the four
    // behind them would be lost.
    ASSERT_EQ(texts.GetSize(), 15);
    const char* written[] = {"", "A012", "20240315", "0", "0", "A", "103", "102", "03_A00103_A002", "0", "1",
                             "x11", "x12", "x13", "x14"};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(texts[i], written[i]) << i;

    // A short list reads as empty texts and grows when written.
    CStringArray few;
    few.Add("05");
    CVoucherListFilter small;
    small.Read(few);
    EXPECT_EQ(small.header.TT, "05");
    EXPECT_EQ(small.BuildCondition("102", "00"), "TT='05'");
    small.Write(few);
    EXPECT_EQ(few.GetSize(), 11);
    EXPECT_EQ(few[8], "");
}

TEST(VoucherListFilter, KeysAreSevenCharacters) {
    CStringArray keys;
    // Keys follow each other without a separator and are cut by length: two characters of month,
    // an underscore, four of number. Fourteen characters give two keys.
    EXPECT_EQ(CVoucherListFilter::SplitKeys("03_A00112_0012", keys), 2);
    EXPECT_EQ(keys[0], "03_A001");
    EXPECT_EQ(keys[1], "12_0012");
    EXPECT_EQ(CVoucherListFilter::SplitKeys("03_A00112_", keys), 1);  // a broken rest is dropped
    EXPECT_EQ(CVoucherListFilter::SplitKeys("", keys), 0);
    EXPECT_EQ(CVoucherListFilter::KeyMonth("03_A001"), "03");
    EXPECT_EQ(CVoucherListFilter::KeyNumber("03_A001"), "A001");
    EXPECT_EQ(CVoucherListFilter::MakeKey("12", "0007"), "12_0007");
}

}  // namespace
