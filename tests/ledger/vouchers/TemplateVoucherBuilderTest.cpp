// Voucher lines made from an entry template on a real year file: expansion of
// account texts into lowest-level accounts, the evaluation of each line with
// its own account current, the passes by line label, dropped lines and the
// evaluator's messages.
#include "ledger/vouchers/TemplateVoucherBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/FormulaVarTable.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/LedgerVariables.h"
#include "ledger/vouchers/EntryTemplates.h"
#include "ledger/vouchers/TemplateStore.h"

using namespace ledgertest;

namespace {

using templatetest::TemplateLine;

// Gives each test a year file with a small chart of accounts, posted March expenses, the default
// formula variables and a formula host bound to that file. A test stores a template, calls Start
// and then RunToEnd, and reads the outcome through Accounts and Made.
class TemplateVoucherBuilderTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        Exec("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
        CFormulaVarTable variables;
        variables.nSoft = 1;
        vx::ledger::AppendDefaultVariables(variables);
        variables.Save(&db);
        // A dash separates the levels: 1002 has the single child 1002-1, while 6602 has 6602-1 and
        // 6602-2, the latter with two children of its own. A template line on 1002 or 6602
        // therefore ends up on other accounts than the one it names.
        for (const char* account : {"1001", "1002", "1002-1", "5101", "6602", "6602-1", "6602-2", "6602-2-1",
                                    "6602-2-2", "6603"}) {
            Exec(std::string("Insert Into SUBT(KNO,NA) Values('") + account + "','科目" + account + "')");
        }
        // Posted March expenses of 6602's three lowest-level accounts: 120, 0 and 35.5.
        templatetest::PostDebit(&db, "6602-1", 120);
        templatetest::PostDebit(&db, "6602-2-1", 40);
        // Cancels the 40 above, so the account has postings and still nets to zero.
        templatetest::PostDebit(&db, "6602-2-1", -40);
        templatetest::PostDebit(&db, "6602-2-2", 35.5);
        host.db = &db;
        host.path = CString(path);
        previousHost = vx::formula::GetFormulaHost();
        // The formula host is a global setting and this one points into the fixture, so the
        // earlier host is kept and put back in TearDown before the base fixture is taken down.
        vx::formula::SetFormulaHost(&host);
    }
    void TearDown() override {
        vx::formula::SetFormulaHost(previousHost);
        LedgerFixture::TearDown();
    }
    // Stores template 1 with the lines in order.
    void Store(std::initializer_list<TemplateLine> lines) { templatetest::StoreTemplate(&db, "1", "月末结转", 0, lines); }
    // Starts as the dialog does for a voucher of 5 March 2024; the messages of the expansion.
    std::vector<CString> Start() {
        builder.PrepareEngine(&db, 2024, 3, 5);
        std::vector<CString> messages;
        // Expanding a line can replace it by several or remove it, which shifts the lines after
        // it. Going down to index 0 keeps the indexes still to be visited valid; messages
        // therefore come out last line first.
        for (int i = builder.LoadLines("1", &db) - 1; i >= 0; --i) {
            CString message;
            if (!builder.ExpandLine(i, &db, message)) messages.push_back(message);
        }
        return messages;
    }
    // The loop without pauses; the shown texts of every line evaluated.
    std::vector<CTemplateVoucherBuilder::CShownLine> RunToEnd() {
        std::vector<CTemplateVoucherBuilder::CShownLine> shown;
        while (!builder.IsFinished()) {
            if (builder.IsPastEnd()) builder.Advance();
            CTemplateVoucherBuilder::CShownLine line;
            // A line that comes to zero or whose formula fails is still collected here although it
            // makes no voucher line, so this list can be longer than the one from Made.
            if (builder.EvaluateCurrent(line) != CTemplateVoucherBuilder::kSkipped) shown.push_back(line);
        }
        return shown;
    }
    std::vector<CString> Accounts() const {
        std::vector<CString> accounts;
        const CEntryTemplateLineArray& lines = builder.GetTemplateLines();
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) accounts.push_back(lines[i].KNO);
        return accounts;
    }
    // "account direction amount quantity summary" of every voucher line made.
    std::vector<std::string> Made() const {
        std::vector<std::string> made;
        const CVoucherLineArray& lines = builder.GetVoucherLines();
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
            CString text;
            text.Format("%s %d %.2f %.4f %s", lines[i].account.GetString(), lines[i].direction, lines[i].amount,
                        lines[i].quantity, lines[i].summary.GetString());
            made.push_back(text.str());
        }
        return made;
    }

    LedgerFormulaHost host;
    IFormulaHost* previousHost = nullptr;
    CTemplateVoucherBuilder builder;
};

// Each expanded line keeps the formula text of its parent and is evaluated for its own account:
// 120 for 6602-1, 0 for 6602-2-1 and 35.5 for 6602-2-2. The credit line comes after them, so p()
// gives 120 + 35.5 = 155.5.
TEST_F(TemplateVoucherBuilderTest, AParentMakesOneLinePerLowestLevelAccountWithItsOwnFigure) {
    Store({{"6602", 1, "fj(pk())"}, {"5101", -1, "p()"}});
    EXPECT_TRUE(Start().empty());
    EXPECT_EQ(Accounts(), (std::vector<CString>{"6602-1", "6602-2-1", "6602-2-2", "5101"}));
    EXPECT_EQ(builder.GetButtonCaption(), CString("继续(&S)"));

    const auto shown = RunToEnd();
    // 6602-2-1 nets to zero in March and is dropped; 5101 takes the debit total.
    EXPECT_EQ(Made(), (std::vector<std::string>{"6602-1 1 120.00 0.0000 结转费用", "6602-2-2 1 35.50 0.0000 结转费用",
                                                "5101 -1 155.50 0.0000 结转费用"}));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].account, CString("6602-1"));
    EXPECT_EQ(shown[0].direction, CString("借"));
    EXPECT_EQ(shown[0].amount, CString("120"));
    EXPECT_EQ(shown[0].amountFormula, CString("fj(pk())"));
    // A zero result is shown as blank text, not as 0.
    EXPECT_EQ(shown[1].amount, CString(""));
    EXPECT_EQ(shown[3].direction, CString("贷"));
    EXPECT_EQ(shown[3].amount, CString("155.5"));
    // Expansion had made four lines; the dropped 6602-2-1 has left the template lines as well.
    EXPECT_EQ(builder.GetTemplateLines().GetSize(), 3);
    EXPECT_TRUE(builder.IsFinished());
    EXPECT_EQ(builder.GetButtonCaption(), CString("确认(&S)"));
}

TEST_F(TemplateVoucherBuilderTest, AccountTextsExpandOrDropTheirLine) {
    Store({{"66*", 1, "1"},
           {"1001;1002", 1, "2"},
           {"  ", 1, "3"},
           {"9999", 1, "4"},
           {"\"66\"+\"03\"", 1, "5"},
           {"nosuch(", 1, "6"}});
    const std::vector<CString> messages = Start();
    // Only the text that fails to evaluate is reported; the blank text and the unknown 9999 go
    // without a message.
    EXPECT_EQ(messages, (std::vector<CString>{"科目“nosuch(”出错！"}));
    // A pattern takes every lowest-level match, a list each of its items, an
    // expression its value; a blank text, an unknown code and a failed text drop their line.
    std::vector<CString> accounts = Accounts();
    ASSERT_EQ(accounts.size(), 7u);
    // The first four come from 66*, and their order among themselves is not fixed by this test,
    // hence the sort. The three after them must stand in template order.
    std::sort(accounts.begin(), accounts.begin() + 4);
    EXPECT_EQ(accounts, (std::vector<CString>{"6602-1", "6602-2-1", "6602-2-2", "6603", "1001", "1002-1",
                                              "6603"}));
}

// 1001 drops because both formulas give zero, and 1002 because 0.0004 is zero at two decimals and
// it has no quantity. 5101 has no formula at all and stays with zeros, and 6603 stays because its
// quantity of 2.5 is enough without an amount.
TEST_F(TemplateVoucherBuilderTest, ZeroLinesDropWhileLinesWithoutFormulasStay) {
    Store({{"1001", 1, "0", "0"},
           {"1002", 1, "0.0004", ""},
           {"5101", 1, "", ""},
           {"6603", -1, "0", "2.5"},
           {"6602-1", 1, "12.345", "1.23456"}});
    Start();
    RunToEnd();
    EXPECT_EQ(Made(), (std::vector<std::string>{"5101 1 0.00 0.0000 结转费用", "6603 -1 0.00 2.5000 结转费用",
                                                "6602-1 1 12.35 1.2346 结转费用"}));
}

// Lines without a label run first and make debits of 100 + 50.25 = 150.25 and a credit of 30. The
// line labelled 1 then gets 150.25 - 30 = 120.25, and the line labelled 2 gets the debit total,
// still 150.25 because 1001 was a credit. Voucher lines stand in the order they were evaluated, so
// 1001 comes fourth although the template has it first.
TEST_F(TemplateVoucherBuilderTest, ALabelledLineSeesTheTotalsOfTheEarlierPasses) {
    Store({{"1001", -1, "1:p()-dp()", "", "收款"},
           {"5101", 1, "100"},
           {"6603", 1, "50.25"},
           {"1002", -1, "30"},
           {"6602-1", 1, "2:p()"}});
    Start();
    RunToEnd();
    EXPECT_EQ(Made(), (std::vector<std::string>{"5101 1 100.00 0.0000 结转费用", "6603 1 50.25 0.0000 结转费用",
                                                "1002-1 -1 30.00 0.0000 结转费用", "1001 -1 120.25 0.0000 收款",
                                                "6602-1 1 150.25 0.0000 结转费用"}));
}

// One failing text is enough to drop a line, whichever it is: here the amount, the quantity and
// the summary fail in turn, and only 6603 survives.
TEST_F(TemplateVoucherBuilderTest, FailingFormulasShowTheirMessageAndDropTheLine) {
    Store({{"1001", 1, "1/0"}, {"1002", 1, "5", "abc+1"}, {"5101", 1, "7", "", "#nosuch"}, {"6603", 1, "8"}});
    Start();
    const auto shown = RunToEnd();
    EXPECT_EQ(Made(), (std::vector<std::string>{"6603 1 8.00 0.0000 结转费用"}));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_FALSE(shown[0].amount.IsEmpty());
    EXPECT_NE(shown[0].amount, CString("0"));
    // The amount that did evaluate is still shown beside the message in the quantity.
    EXPECT_EQ(shown[1].amount, CString("5"));
    EXPECT_FALSE(shown[1].quantity.IsEmpty());
    EXPECT_FALSE(shown[2].summary.IsEmpty());
    EXPECT_NE(shown[2].summary, CString("#nosuch"));
    // Each message is the evaluator's own.
    CCaculateChild calc;
    double value = 0;
    EXPECT_FALSE(calc.EvaluateNumber("1/0", value));
    int code = 0, position = 0;
    CString message;
    calc.GetErrorMessage(code, message, position);
    EXPECT_EQ(shown[0].amount, message);
}

// Start sets the date to 5 March 2024, so #y is the month 3 and gives 3 * 10 = 30, #n is the year
// 2024, and pzt(2) gives 5. A summary of plain words is kept literally, while the quoted one is
// evaluated and joins the month in without a leading zero.
TEST_F(TemplateVoucherBuilderTest, FormulasReadTheVoucherDateAndPlainWordsStayAsTheyAre) {
    Store({{"1001", 1, "#y*10", "#n", "计提折旧"}, {"1002", 1, "pzt(2)", "", "\"第\"+str(#y)+\"月\""}});
    Start();
    RunToEnd();
    EXPECT_EQ(Made(), (std::vector<std::string>{"1001 1 30.00 2024.0000 计提折旧", "1002-1 1 5.00 0.0000 第3月"}));
}

// The unknown account leaves nothing after expansion, so the builder is finished before any line
// is evaluated and the caption goes from start straight to confirm.
TEST_F(TemplateVoucherBuilderTest, ATemplateWithoutLinesOrWithEveryLineDroppedFinishesAtOnce) {
    EXPECT_EQ(builder.GetButtonCaption(), CString("开始(&S)"));
    Store({{"9999", 1, "1"}});
    Start();
    EXPECT_TRUE(builder.IsFinished());
    EXPECT_EQ(builder.GetButtonCaption(), CString("确认(&S)"));
    EXPECT_TRUE(RunToEnd().empty());
    // A number with no stored template and a text that is no number both load zero lines.
    EXPECT_EQ(builder.LoadLines("2", &db), 0);
    EXPECT_EQ(builder.LoadLines("x", &db), 0);
}

}  // namespace
