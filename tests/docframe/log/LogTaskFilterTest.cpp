// The log query's conditions, its date and module rules, the matching-task
// cache and the texts the log viewer cuts from a log time.
#include <gtest/gtest.h>

#include "docframe/log/LogTaskFilter.h"
#include "docframe/log/LogTexts.h"

namespace {

// Sets the five members directly instead of going through SetYear, SetMonth or SetDay, so padded
// and damaged texts reach the filter exactly as written. The module defaults to "0", which still
// gives a condition, the range 0 to 99.
CLogTaskFilter Filter(const char* date, const char* machine = "", const char* op = "", const char* module = "0",
                      const char* operation = "") {
    CLogTaskFilter f;
    f.m_strDate = date;
    f.m_strMachine = machine;
    f.m_strOperator = op;
    f.m_strModule = module;
    f.m_strOperation = operation;
    return f;
}

TEST(LogTaskFilter, TaskConditionAsksForTheMonthOrTheDayAndQuotesTheMachine) {
    // A blank day, whether padded to eight characters or left off, asks for the whole month. Both
    // forms must give the same text, compared over six characters instead of eight.
    EXPECT_EQ(Filter("201703  ").TaskCondition(), CString("Left(sT1,6)='201703'"));
    EXPECT_EQ(Filter("201703").TaskCondition(), CString("Left(sT1,6)='201703'"));
    EXPECT_EQ(Filter("20170305").TaskCondition(), CString("Left(sT1,8)='20170305'"));
    EXPECT_EQ(Filter("201703  ", "财务室").TaskCondition(), CString("Left(sT1,6)='201703' And sComputer='财务室'"));
    // A quote in a machine name is looked for as written.
    EXPECT_EQ(Filter("20170305", "O'Hara").TaskCondition(),
              CString("Left(sT1,8)='20170305' And sComputer='O''Hara'"));
    // So is a damaged stored date.
    EXPECT_EQ(Filter("2017' Or '1'='1").TaskCondition(), CString("Left(sT1,8)='2017'' Or'"));
}

TEST(LogTaskFilter, EntryConditionAlwaysHoldsTheModuleOrTheOperation) {
    EXPECT_EQ(Filter("201703  ").EntryCondition(), CString("nTaskID>=0 And nTaskID<100"));
    // The leading number of the module text times 100 starts a half-open range, so "7 存货" covers
    // 700 to 799. Once an operation is given, its exact number replaces the range.
    EXPECT_EQ(Filter("201703  ", "", "", "7 存货").EntryCondition(), CString("nTaskID>=700 And nTaskID<800"));
    EXPECT_EQ(Filter("201703  ", "", "", "1", "101 凭证").EntryCondition(), CString("nTaskID=101"));
    EXPECT_EQ(Filter("201703  ", "", "张三(102)", "1").EntryCondition(),
              CString("sOp='张三(102)' And nTaskID>=100 And nTaskID<200"));
    EXPECT_EQ(Filter("201703  ", "", "O'Neil(103)", "0", "11 操作日志清理").EntryCondition(),
              CString("sOp='O''Neil(103)' And nTaskID=11"));
    // A damaged operation text reaches SQL only as its leading number.
    EXPECT_EQ(Filter("201703  ", "", "", "0", "1;Delete From QxLog").EntryCondition(), CString("nTaskID=1"));
    // A module text without a leading number reads as 0 and gets module 0's range, so the
    // condition is not left empty.
    EXPECT_EQ(Filter("201703  ", "", "", "x", "").EntryCondition(), CString("nTaskID>=0 And nTaskID<100"));
}

TEST(LogTaskFilter, TheDateChangesPartByPartAndADayTheMonthLacksIsDropped) {
    CLogTaskFilter f = Filter("20170131");
    // SetMonth replaces two characters and does not check the day, so 31 January turns into
    // 20170231. The day is corrected only by the DropDayAfter call that follows.
    f.SetMonth("02");
    EXPECT_EQ(f.m_strDate, CString("20170231"));
    EXPECT_EQ(f.LastDayOfMonth(), CString("28"));
    EXPECT_TRUE(f.DropDayAfter(f.LastDayOfMonth()));
    // The dropped day leaves two blanks, so the date stays eight characters long, while GetDay
    // gives an empty text.
    EXPECT_EQ(f.m_strDate, CString("201702  "));
    EXPECT_EQ(f.GetDay(), CString());

    f.SetDay("29");
    f.SetYear("2016");  // a leap year keeps the 29th
    EXPECT_EQ(f.m_strDate, CString("20160229"));
    EXPECT_FALSE(f.DropDayAfter(f.LastDayOfMonth()));
    f.SetDay("");
    // SetDay with an empty text cuts the date to six characters instead of padding it.
    // TaskCondition takes either form as a month.
    EXPECT_EQ(f.m_strDate, CString("201602"));
    EXPECT_EQ(f.TaskCondition(), CString("Left(sT1,6)='201602'"));

    // A month that has no days drops every day.
    CLogTaskFilter bad = Filter("20171305");
    EXPECT_EQ(bad.LastDayOfMonth(), CString());
    EXPECT_TRUE(bad.DropDayAfter(bad.LastDayOfMonth()));
}

TEST(LogTaskFilter, AnOperationOfAnotherModuleIsDropped) {
    const struct {
        const char* module;
        const char* operation;
        bool dropped;
    } cases[] = {
        {"1 总账", "101 凭证", false}, {"0 公共事务", "101 凭证", true}, {"0", "11 操作日志清理", false},
        {"2", "", true},               {"0", "", false},                {"7", "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        CLogTaskFilter f = Filter("201703  ", "", "", c.module, c.operation);
        // An operation belongs to the module given by its number divided by 100: 101 to module 1,
        // 11 and 1 to module 0. An empty operation counts as 0, so under module 2 the call returns
        // TRUE although there is no text to clear.
        EXPECT_EQ(f.DropOperationOfOtherModule() != FALSE, c.dropped);
        EXPECT_EQ(f.m_strOperation.IsEmpty(), c.dropped || !*c.operation);
    }
}

TEST(LogTaskFilter, MatchingTasksAreReadFromTheLogsText) {
    CLogTaskFilter f;
    // The text is a list of numbers set apart by blanks, and repeats do no harm. Whole numbers are
    // compared: 1 and 2 are not found inside 12, nor do 31 and 123 match.
    f.SetMatchingTasks(" 3  12  3  7 ");
    EXPECT_EQ(f.GetMatchingTasks(), CString(" 3  12  3  7 "));
    for (LONG task : {3, 7, 12}) EXPECT_TRUE(f.IsListed(task)) << task;
    for (LONG task : {1, 2, 4, 31, 123}) EXPECT_FALSE(f.IsListed(task)) << task;
    f.SetMatchingTasks("all");
    EXPECT_TRUE(f.IsListed(99));
    f.SetMatchingTasks("");
    EXPECT_FALSE(f.IsListed(3));
}

TEST(LogTexts, TheTimeIsCutByPosition) {
    const CString t = "20170305143005";
    const struct {
        int field;
        const char* text;
    } cases[] = {
        {kLogYear, "2017"},     {kLogMonth, "03"},        {kLogDay, "05"},  {kLogDate, "2017.03.05"},
        {kLogMonthDay, "03.05"}, {kLogTime, "14:30:05"},  {kLogHourMinute, "14:30"},
        {kLogHour, "14"},       {kLogMinute, "30"},       {kLogSecond, "05"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogTimeText(c.field, t), CString(c.text)) << c.field;
    EXPECT_EQ(LogEntryText(kLogOperator, t, "张三(102)", 101, "凭证", "记-1"), CString("张三(102)"));
    EXPECT_EQ(LogEntryText(kLogCode, t, "", 101, "", ""), CString("101"));
    EXPECT_EQ(LogEntryText(kLogOperation, t, "", 101, "凭证", ""), CString("凭证"));
    EXPECT_EQ(LogEntryText(kLogNote, t, "", 101, "", "记-1"), CString("记-1"));
    EXPECT_EQ(LogEntryText(kLogDate, t, "", 0, "", ""), CString("2017.03.05"));
    EXPECT_EQ(LogEntryText(99, t, "", 0, "", ""), CString());
    // A damaged short time gives short parts.
    EXPECT_EQ(LogTimeText(kLogTime, "2017030514"), CString("14::"));
    // The separators are written even when the digits are absent, so an empty time gives two dots
    // and not an empty text.
    EXPECT_EQ(LogTimeText(kLogDate, ""), CString(".."));
}

TEST(LogTexts, ATaskShowsItsStartAndItsEndOnceItHasOne) {
    EXPECT_EQ(LogTaskStartText("20170305143005"), CString("2017.03.05 14:30:05"));
    EXPECT_EQ(LogTaskPeriodText("20170305143005", "20170305160102"), CString("2017年03月05日14:30:05至16:01:02"));
    EXPECT_EQ(LogTaskPeriodText("20170305143005", ""), CString("2017年03月05日14:30:05至 ?"));
    // An end equal to the start counts as no end yet and shows the question mark, just like an
    // empty one.
    EXPECT_EQ(LogTaskPeriodText("20170305143005", "20170305143005"), CString("2017年03月05日14:30:05至 ?"));
}

}  // namespace
