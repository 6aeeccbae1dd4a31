// The topics of the data-relation check in SysCsTab and the verdicts of their
// formulas: storing, renumbering, copied texts of any shape, one transaction.
#include <gtest/gtest.h>

#include <vector>

#include "admin/DataCheckRun.h"
#include "admin/DataCheckTopics.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

namespace {

// Topics are the rows of group 9005, with CSN as the number, CSNA as the topic and CSVAL as the
// formula. The tests work on a real database file and compare its contents through Rows, so they
// see what was stored and not just what a call returned.
class DataCheckTopicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("2008.zpf").c_str());
        db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\tCSNA CHAR(200),CSVAL CHAR(200))");
        db.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
        // A row of the neighbouring group 9004. Its number 50 must not count when the largest
        // topic number is sought, and storing topics must not touch it.
        db.Execute("INSERT INTO SysCsTab VALUES(9004,50,'别组','x')");
    }
    // "number:topic=formula" of every topic in number order.
    std::vector<CString> Rows() {
        CSysCsTabRecordArray topics;
        topics_.Load(topics);
        std::vector<CString> out;
        for (INT_PTR i = 0; i < topics.GetSize(); ++i)
            out.push_back(FormatString("%d:%s=%s", topics[i].CsN, topics[i].CsNa.GetString(), topics[i].CsVal.GetString()));
        return out;
    }

    vxtest::TempDir dir;
    CDaoDatabase db;
    // Takes the address of db before SetUp has created the file, so constructing it must not need
    // an open database.
    CDataCheckTopics topics_{&db};
};

using V = std::vector<CString>;

TEST_F(DataCheckTopicsTest, StoreRefusesANumberInUseButKeepsItsOwn) {
    EXPECT_EQ(topics_.GetLargestNumber(), 0);
    // The arguments are new or changed, the old number, the wanted number, the topic and the
    // formula; a new topic passes 0 as its old number.
    EXPECT_EQ(topics_.Store(TRUE, 0, 3, "资产=负债+权益", "zc()-fz()"), CDataCheckTopics::kStored);
    EXPECT_EQ(topics_.Store(TRUE, 0, 7, "现金不为负", "xj()>=0"), CDataCheckTopics::kStored);
    EXPECT_EQ(topics_.GetLargestNumber(), 7);
    EXPECT_EQ(topics_.Store(TRUE, 0, 3, "重复", "1"), CDataCheckTopics::kNumberInUse);
    // A changed topic may keep its number; moving it onto another is refused.
    EXPECT_EQ(topics_.Store(FALSE, 3, 3, "资产平衡", "zc()=fz()+qy()"), CDataCheckTopics::kStored);
    EXPECT_EQ(topics_.Store(FALSE, 3, 7, "资产平衡", "1"), CDataCheckTopics::kNumberInUse);
    EXPECT_EQ(Rows(), (V{"3:资产平衡=zc()=fz()+qy()", "7:现金不为负=xj()>=0"}));
    EXPECT_EQ(topics_.Store(FALSE, 3, 4, "它's", "\"a'b\""), CDataCheckTopics::kStored);  // quotes pass as texts
    EXPECT_EQ(Rows(), (V{"4:它's=\"a'b\"", "7:现金不为负=xj()>=0"}));
    CSysCsTabRecord other;
    EXPECT_EQ(CSysCsTabRecord(&db).Select(9004, 50, other), 1);  // another group is untouched
}

// The list showed topic 3 "资产=负债" with the formula "zc()-fz()"; another
// workstation changed the file before the deletion or change.
TEST_F(DataCheckTopicsTest, ADeletionTakesOnlyTheTopicTheListShowed) {
    struct Case {
        const char* what;
        std::vector<const char*> meanwhile;
        const char* refusal;  // empty: deleted
    };
    const char* const kChanged = "主题3在目录读出之后已被修改，没有删除，请刷新目录！";
    const Case cases[] = {
        {"unchanged", {}, ""},
        {"topic changed", {"Update SysCsTab Set CsNa='资产平衡' Where Cs=9005 And CsN=3"}, kChanged},
        {"formula changed", {"Update SysCsTab Set CsVal='zc()' Where Cs=9005 And CsN=3"}, kChanged},
        {"deleted", {"Delete From SysCsTab Where Cs=9005 And CsN=3"}, "主题3在目录读出之后已被删除，请刷新目录！"},
        {"made anew",
         {"Delete From SysCsTab Where Cs=9005 And CsN=3", "Insert Into SysCsTab Values(9005,3,'现金','xj()')"},
         kChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.Execute("Delete From SysCsTab Where Cs=9005");
        ASSERT_EQ(topics_.Store(TRUE, 0, 3, "资产=负债", "zc()-fz()"), CDataCheckTopics::kStored);
        ASSERT_EQ(topics_.Store(TRUE, 0, 4, "现金不为负", "xj()>=0"), CDataCheckTopics::kStored);
        // What the list shows is read before the other workstation's statements run, so shown goes
        // stale when they change topic 3.
        CSysCsTabRecordArray shown;
        topics_.Load(shown);
        for (const char* sql : c.meanwhile) db.Execute(sql);
        const V before = Rows();
        // A change from the topic dialog that read topic 3 is refused the same way.
        CString refusal = "x";
        // Passing the shown row makes Store compare it with the stored one before writing. In the
        // unchanged case it writes the same texts back, so shown still fits for the deletion
        // below. refusal starts as x to prove that success clears it.
        EXPECT_EQ(topics_.Store(FALSE, 3, 3, shown[0].CsNa, shown[0].CsVal, &shown[0], &refusal),
                  *c.refusal ? CDataCheckTopics::kStale : CDataCheckTopics::kStored);
        CString saving = c.refusal;
        // The refusals to delete and to save differ in these words alone. The message for a topic
        // already deleted lacks them and stays the same.
        saving.Replace("没有删除", "没有保存");
        EXPECT_EQ(refusal, saving);
        EXPECT_EQ(topics_.Delete(shown[0], &refusal), *c.refusal ? FALSE : TRUE);
        EXPECT_EQ(refusal, CString(c.refusal));
        EXPECT_EQ(Rows(), *c.refusal ? before : V{"4:现金不为负=xj()>=0"});
    }
}

TEST_F(DataCheckTopicsTest, TooLongTextsWriteNothing) {
    topics_.Store(TRUE, 0, 1, "原", "1");
    CString twoHundredBytes;
    for (int i = 0; i < 100; ++i) twoHundredBytes += "甲";  // 200 bytes: fits
    EXPECT_EQ(topics_.Store(TRUE, 0, 2, twoHundredBytes, "1"), CDataCheckTopics::kStored);
    // The limit counts bytes, not characters: 100 two-byte characters fill the 200 exactly, and
    // one more makes 202.
    EXPECT_EQ(topics_.Store(FALSE, 1, 1, twoHundredBytes + "乙", "1"), CDataCheckTopics::kTooLong);
    EXPECT_EQ(topics_.Store(FALSE, 1, 5, "原", twoHundredBytes + "x"), CDataCheckTopics::kTooLong);
    EXPECT_EQ(Rows().front(), CString("1:原=1"));
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(DataCheckTopicsTest, CopiedTextsOfAnyShape) {
    struct Case {
        const char* text;
        V parsed;  // topic=formula
    };
    // Lines pair up as topic and formula. A topic counts once a line feed follows it, even with no
    // formula after; a topic at the end without one is dropped. Lines split at the line feed
    // alone, so a carriage return stays in the text.
    const Case cases[] = {
        {"", {}},
        {"x", {}},
        {"\n", {}},                                 // one byte left: nothing
        {"只有主题", {}},                           // no line feed: nothing
        {"主题\n", {"主题="}},                      // formula missing
        {"主题\n公式", {"主题=公式"}},              // last formula without line feed
        {"甲\n1\n乙\n2\n", {"甲=1", "乙=2"}},
        {"甲\n1\n乙", {"甲=1"}},                    // trailing topic without line feed
        {"\n\n", {"="}},
        {"a\r\nb\r\n", {"a\r=b\r"}},
    };
    for (const Case& c : cases) {
        CStringArray topics, formulas;
        CDataCheckTopics::ParseCopyText(c.text, topics, formulas);
        V got;
        for (INT_PTR i = 0; i < topics.GetSize(); ++i) got.push_back(topics[i] + "=" + formulas[i]);
        EXPECT_EQ(got, c.parsed) << c.text;
    }
    CStringArray topics, formulas;
    topics.Add("甲");
    topics.Add("乙");
    formulas.Add("1");
    formulas.Add("a>b");
    EXPECT_EQ(CDataCheckTopics::FormatCopyText(topics, formulas), CString("甲\n1\n乙\na>b\n"));
}

TEST_F(DataCheckTopicsTest, PasteNumbersAfterTheLargestAllOrNone) {
    topics_.Store(TRUE, 0, 2, "二", "2");
    topics_.Store(TRUE, 0, 7, "七", "7");
    CLongArray numbers;
    EXPECT_EQ(topics_.Paste("甲\n1\n乙\n0\n", numbers), CDataCheckTopics::kStored);
    ASSERT_EQ(numbers.GetSize(), 2);
    // Numbering goes on from the largest, 7, and leaves the gap from 3 to 6 unfilled.
    EXPECT_EQ(numbers[0], 8);
    EXPECT_EQ(numbers[1], 9);
    EXPECT_EQ(Rows(), (V{"2:二=2", "7:七=7", "8:甲=1", "9:乙=0"}));

    CString tooLong;
    for (int i = 0; i < 201; ++i) tooLong += "x";
    // The second formula is 201 bytes, one too many. The first pair fits but must not stay, and
    // numbers is emptied of the 8 and 9 from the call before.
    EXPECT_EQ(topics_.Paste("丙\n1\n丁\n" + tooLong + "\n", numbers), CDataCheckTopics::kTooLong);
    EXPECT_EQ(numbers.GetSize(), 0);
    EXPECT_EQ(Rows().size(), 4u);  // 丙 was not written either
    // A text with no complete pair is no error: the result is kStored, and the empty numbers tell
    // that nothing was added.
    EXPECT_EQ(topics_.Paste("x", numbers), CDataCheckTopics::kStored);
    EXPECT_EQ(numbers.GetSize(), 0);
}

TEST(DataCheckRun, VerdictsOfValues) {
    struct Case {
        const char* formula;
        int verdict;
    };
    // A value holds when it is far enough from zero in either direction: 0.05 is not, 0.1 is.
    // Failure is a verdict of its own, kept apart from a formula that does not hold: a text value,
    // an unknown function, a division by zero, an open bracket or a bare comment.
    const Case cases[] = {
        {"0.05", CDataCheckRun::kDoesNotHold}, {"0", CDataCheckRun::kDoesNotHold},
        {"-0.05", CDataCheckRun::kDoesNotHold}, {"-0.1", CDataCheckRun::kHolds},
        {"0.1", CDataCheckRun::kHolds},          {"1", CDataCheckRun::kHolds},
        {"2>1", CDataCheckRun::kHolds},          {"1>2", CDataCheckRun::kDoesNotHold},
        {"nosuchfunction(1)", CDataCheckRun::kFailed},
        {"\"text\"", CDataCheckRun::kFailed},   {"1/0", CDataCheckRun::kFailed},
        {"(1", CDataCheckRun::kFailed},          {"// comment only", CDataCheckRun::kFailed},
        {"1 // holds", CDataCheckRun::kHolds},
    };
    CDataCheckRun run;
    // Set by hand because this test does not call Prepare, after which the mode is 1 as well; no
    // database is involved.
    run.GetEvaluator().m_bScriptMode = 1;
    for (const Case& c : cases) EXPECT_EQ(run.Evaluate(c.formula), c.verdict) << c.formula;
}

TEST_F(DataCheckTopicsTest, SystemVariablesGetTheirDefaultsOnce) {
    CDataCheckRun::EnsureSystemVariables(&db);
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From QxVar Where nSoft=0"), 3);
    // With one of the three gone some defaults still remain, so the second call adds nothing and
    // two are loaded.
    db.Execute("DELETE FROM QXVAR WHERE SVAR='#y1'");
    CDataCheckRun::EnsureSystemVariables(&db);  // some left: nothing added
    CFormulaVarTable table;
    CDataCheckRun::LoadSystemVariables(table, &db);
    EXPECT_EQ(table.GetSize(), 2);

    CDataCheckRun run;
    // Prepare sets the day to 1 and loads the variables itself, so its count of 2 matches the
    // separate load above.
    run.Prepare(&db, db.GetName(), 2008, 3);
    CCaculateChild& calc = run.GetEvaluator();
    EXPECT_EQ(calc.m_bScriptMode, 1);
    EXPECT_EQ(calc.m_defaultSnapshot.m_nYear, 2008);
    EXPECT_EQ(calc.m_defaultSnapshot.m_nMonth, 3);
    EXPECT_EQ(calc.m_defaultSnapshot.m_nDay, 1);
    EXPECT_EQ(calc.m_varTable.GetSize(), 2);
}

}  // namespace
