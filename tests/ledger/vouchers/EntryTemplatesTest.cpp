/*
 * Checks how entry templates and their lines are stored, read, numbered, changed, deleted and
 * copied, against a real ledger file made anew for each test. Headers sit in AutDir and lines in
 * AutCer, tied by the template number, so many tests count rows in both tables after a call.
 * Updates take the record as it was read along with the new one, and are refused when the stored
 * row no longer matches. Refused calls must leave the tables as they were, which is why the counts
 * are repeated after failures.
 */
#include "ledger/vouchers/EntryTemplates.h"

#include <gtest/gtest.h>

#include "ledger/accounts/LedgerFixture.h"
#include "platform/dao/DaoWorkspace.h"

using namespace ledgertest;

namespace {

class EntryTemplatesTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
    }
    static CEntryTemplate Template(const char* number, const char* name, int flag = 0) {
        CEntryTemplate t;
        t.N = number;
        t.NA = name;
        t.bz = flag;
        return t;
    }
    // The defaults matter: a line read back is compared whole with a fresh Line of the same
    // arguments, so Store and the expectations must build the same record. The quotation marks in
    // FML also have to survive the trip through SQL.
    static CEntryTemplateLine Line(const char* number, const char* summary = "提现", int direction = 1) {
        CEntryTemplateLine l;
        l.RN = number;
        l.MRY = summary;
        l.KNO = "1001;1002*";
        l.F = direction;
        l.FML = "JE(\"1001\")";
        l.FMLNU = "";
        l.SetSwitches("10100");
        return l;
    }
    // A template with lines of the numbers.
    void Store(const char* number, std::initializer_list<const char*> lines, CDaoDatabase* pDatabase = nullptr) {
        // Without a database the template goes into the fixture's own file; the copy test passes
        // its second file here. An ASSERT that fails inside this helper ends the helper, not the
        // test that called it.
        CDaoDatabase* target = pDatabase ? pDatabase : &db;
        ASSERT_TRUE(InsertTemplate(Template(number, "模板"), target));
        for (const char* l : lines) ASSERT_TRUE(InsertTemplateLine(number, Line(l), target));
    }
    // The number is put into the statement without quotes, so it must be a plain whole number.
    long Lines(const char* number) {
        return Count(db, std::string("Select Count(*) From AutCer Where N=") + number);
    }
};

TEST_F(EntryTemplatesTest, RecordsStartEmptyAndCarryTheirSwitches) {
    CEntryTemplate t = Template("3", "x", 4);
    t.Clear();
    EXPECT_EQ(t, CEntryTemplate());
    EXPECT_TRUE(t.N.IsEmpty() && t.NA.IsEmpty() && t.bz == 0);
    CEntryTemplateLine l;
    EXPECT_EQ(l.F, 1);
    EXPECT_EQ(l.GetSwitches(), CString("00000"));
    // Switches are given as text, one character each. Text that is too short is filled up with 0,
    // so "1" reads back as "10000".
    l.SetSwitches("1");
    EXPECT_EQ(l.GetSwitches(), CString("10000"));
    // A character other than 0 and 1 counts as off and keeps its place: "01x11" gives "01011", and
    // the switches after it do not shift.
    l.SetSwitches("01x11");
    EXPECT_EQ(l.GetSwitches(), CString("01011"));
    CEntryTemplateLine other = l;
    // The last switch was on, so clearing it alone must make the two records unequal.
    other.usingsub[4] = 0;
    EXPECT_NE(l, other);
    other.Clear();
    EXPECT_EQ(other, CEntryTemplateLine());
}

TEST_F(EntryTemplatesTest, TemplatesAreStoredReadAndNumbered) {
    EXPECT_EQ(GetNextTemplateNumber(&db), 1);
    // The apostrophe in the name would end an SQL string early if it were not escaped.
    ASSERT_TRUE(InsertTemplate(Template("12", "老王's 报销", 7), &db));
    ASSERT_TRUE(InsertTemplate(Template("3", "提现", 0), &db));
    EXPECT_FALSE(InsertTemplate(Template("3", "again"), &db));
    // The next number is the highest plus one, here 12 + 1, whatever the order of storing; the gap
    // between 3 and 12 is not filled.
    EXPECT_EQ(GetNextTemplateNumber(&db), 13);

    CEntryTemplate read = Template("99", "untouched");
    EXPECT_EQ(LoadTemplateHeader(read, "12", &db), CString("老王's 报销"));
    EXPECT_EQ(read, Template("12", "老王's 报销", 7));
    // The record is filled beforehand to show that a number not found returns an empty name and
    // leaves the caller's record untouched.
    read = Template("99", "untouched");
    EXPECT_EQ(LoadTemplateHeader(read, "5", &db), CString());
    EXPECT_EQ(read, Template("99", "untouched"));

    CEntryTemplateArray list;
    EXPECT_EQ(LoadTemplates(list, &db), 2);
    ASSERT_EQ(list.GetSize(), 2);
    // Template 3 comes before 12 although it was stored later: the list is ordered by number, and
    // as numbers, since as text "12" would come first.
    EXPECT_EQ(list[0], Template("3", "提现"));
    EXPECT_EQ(list[1].N, CString("12"));
    EXPECT_EQ(FindTemplateIndex("12", list), 1);
    // A number that is not in the list gives index 0, the same as the first entry, so the result
    // alone does not tell a caller whether the number was found.
    EXPECT_EQ(FindTemplateIndex("7", list), 0);
}

TEST_F(EntryTemplatesTest, NumbersThatAreNotWholeNumbersUpTo999WriteNothing) {
    Store("5", {"1"});
    // The list covers empty text, both sides of the range 1 to 999, signs, blanks, fractions, and
    // text that would change an SQL statement. Each one goes through the functions that take a
    // number, as template number and as line number.
    for (const char* bad : {"", "0", "1000", "A", " 7", "7 ", "-1", "1.5", "7'", "5 Or 1=1"}) {
        EXPECT_EQ(ParseTemplateNumber(bad), 0) << bad;
        EXPECT_FALSE(InsertTemplate(Template(bad, "x"), &db)) << bad;
        EXPECT_FALSE(InsertTemplateLine("5", Line(bad), &db)) << bad;
        EXPECT_FALSE(InsertTemplateLine(bad, Line("2"), &db)) << bad;
        EXPECT_FALSE(UpdateTemplate(Template("5", "模板"), Template(bad, "x"), &db)) << bad;
        CEntryTemplate read;
        EXPECT_EQ(LoadTemplateHeader(read, bad, &db), CString()) << bad;
        CEntryTemplateLineArray lines;
        EXPECT_EQ(LoadTemplateLines(bad, lines, &db), 0) << bad;
        EXPECT_EQ(GetNextTemplateLineNumber(bad, &db), 0) << bad;
        DeleteTemplate(bad, &db);
        DeleteTemplateLine("5", bad, &db);
    }
    EXPECT_EQ(ParseTemplateNumber("999"), 999);
    // Leading zeros are accepted and the value counts, so "007" is number 7.
    EXPECT_EQ(ParseTemplateNumber("007"), 7);
    EXPECT_EQ(Count(db, "Select Count(*) From AutDir"), 1);
    EXPECT_EQ(Lines("5"), 1);
}

TEST_F(EntryTemplatesTest, TooLongNameIsRefusedNotReportedStored) {
    // The name has 21 characters. It has to be refused with false and no row, not cut short and
    // reported as stored.
    EXPECT_FALSE(InsertTemplate(Template("1", "一二三四五六七八九十一二三四五六七八九十一"), &db));
    EXPECT_EQ(Count(db, "Select Count(*) From AutDir"), 0);
}

TEST_F(EntryTemplatesTest, RenumberingMovesTheLinesOrNothing) {
    Store("3", {"1", "2"});
    Store("5", {"1"});
    // The header and its lines carry the number separately, so renumbering 3 to 7 has to change
    // both tables: no line stays under 3 and both arrive under 7.
    EXPECT_TRUE(UpdateTemplate(Template("3", "模板"), Template("7", "改名", 2), &db));
    EXPECT_EQ(Lines("3"), 0);
    EXPECT_EQ(Lines("7"), 2);
    CEntryTemplate read;
    EXPECT_EQ(LoadTemplateHeader(read, "7", &db), CString("改名"));
    EXPECT_EQ(read.bz, 2);

    // Number 5 is taken. The lines of 7 must not end up among those of 5, so both line counts and
    // the old name are checked again.
    EXPECT_FALSE(UpdateTemplate(Template("7", "改名", 2), Template("5", "x"), &db));
    EXPECT_EQ(Lines("7"), 2);
    EXPECT_EQ(Lines("5"), 1);
    EXPECT_EQ(LoadTemplateHeader(read, "7", &db), CString("改名"));
    EXPECT_FALSE(UpdateTemplate(Template("8", "模板"), Template("9", "missing"), &db));
    EXPECT_EQ(Count(db, "Select Count(*) From AutDir"), 2);

    // Keeping the number must not be refused as a clash of the template with itself; the name
    // changes and the lines stay.
    EXPECT_TRUE(UpdateTemplate(Template("7", "改名", 2), Template("7", "只改名"), &db));
    EXPECT_EQ(Lines("7"), 2);
}

TEST_F(EntryTemplatesTest, FailedLineMoveKeepsTheOldNumber) {
    Store("3", {"1"});
    // Without the line table the line move has to fail. The header must then still be under 3, so
    // the two changes have to succeed or fail together.
    Exec("Drop Table AutCer");
    EXPECT_ANY_THROW(UpdateTemplate(Template("3", "模板"), Template("7", "x"), &db));
    EXPECT_EQ(Count(db, "Select Count(*) From AutDir Where N=3"), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From AutDir Where N=7"), 0);
}

TEST_F(EntryTemplatesTest, LinesAreStoredReadNumberedAndChanged) {
    EXPECT_EQ(GetNextTemplateLineNumber("4", &db), 1);
    // Stored out of order on purpose: 10 before 2 shows below that lines are read in the order of
    // their numbers, 1, 2, 3, 10, and not as text or as stored. The next number is 10 + 1.
    Store("4", {"1", "10", "2"});
    EXPECT_EQ(GetNextTemplateLineNumber("4", &db), 11);
    EXPECT_FALSE(InsertTemplateLine("4", Line("2"), &db));
    ASSERT_TRUE(InsertTemplateLine("4", Line("3", "it's"), &db));

    CEntryTemplateLineArray lines;
    EXPECT_EQ(LoadTemplateLines("4", lines, &db), 4);
    ASSERT_EQ(lines.GetSize(), 4);
    EXPECT_EQ(lines[0], Line("1"));
    EXPECT_EQ(lines[2], Line("3", "it's"));
    EXPECT_EQ(lines[3].RN, CString("10"));
    EXPECT_EQ(FindTemplateLineIndex("10", lines), 3);
    EXPECT_EQ(FindTemplateLineIndex("11", lines), 0);

    EXPECT_FALSE(UpdateTemplateLine("4", Line("3", "it's"), Line("2"), &db));  // the new number is taken
    EXPECT_TRUE(UpdateTemplateLine("4", Line("3", "it's"), Line("5", "改", -1), &db));
    EXPECT_FALSE(UpdateTemplateLine("4", Line("3", "it's"), Line("6"), &db));  // line 3 is gone
    lines.RemoveAll();
    LoadTemplateLines("4", lines, &db);
    // The changed line keeps its place in the order: the lines are now 1, 2, 5 and 10, so number 5
    // is at index 2.
    EXPECT_EQ(lines[2], Line("5", "改", -1));

    DeleteTemplateLine("4", "5", &db);
    EXPECT_EQ(Lines("4"), 3);
    // Deleting the template takes its remaining three lines along as well as the header.
    DeleteTemplate("4", &db);
    EXPECT_EQ(Lines("4"), 0);
    EXPECT_EQ(Count(db, "Select Count(*) From AutDir"), 0);
}

// The editors change only what the list showed them: template 3 (with lines 1 and 2) and its line 2
// as read, then what another workstation did meanwhile. A change refused leaves every row as it was.
TEST_F(EntryTemplatesTest, AChangeGoesOnlyToTheRowTheEditorRead) {
    const struct {
        const char* meanwhile[3];
        const char* header;  // the header's refusal; empty: stored
        const char* line;    // the line's refusal
    } cases[] = {
        {{}, "", ""},
        {{"Update AutDir Set NA='别人改' Where N=3", "Update AutCer Set FML='1' Where N=3 And RN=2"},
         "分录模板3在目录读出之后已被修改，没有保存，请刷新目录！",
         "分录模板3的第2行分录在目录读出之后已被修改，没有保存，请刷新目录！"},
        {{"Delete From AutDir Where N=3", "Delete From AutCer Where N=3"}, "分录模板3在目录读出之后已被删除，请刷新目录！",
         "分录模板3的第2行分录在目录读出之后已被删除，请刷新目录！"},
        // Deleted and made again under the number: another name, a line 2 of another account.
        {{"Delete From AutDir Where N=3", "Insert Into AutDir(N,NA,bz) Values(3,'新模板','0')",
          "Update AutCer Set KNO='6602' Where N=3 And RN=2"},
         "分录模板3在目录读出之后已被修改，没有保存，请刷新目录！",
         "分录模板3的第2行分录在目录读出之后已被修改，没有保存，请刷新目录！"},
    };
    for (const auto& c : cases) {
        // The first statement names the case in failure messages; the case without any leaves the
        // pointers null.
        const std::string what = c.meanwhile[0] ? c.meanwhile[0] : "nothing";
        Exec("Delete From AutDir");
        Exec("Delete From AutCer");
        Store("3", {"1", "2"});
        for (const char* sql : c.meanwhile)
            if (sql) Exec(sql);
        // A picture of both tables as text, taken after the other workstation's changes. The iif
        // avoids Max over no rows, which would give Null, in the cases where everything was
        // deleted.
        const std::string before = Text(db, "Select iif(Count(*)>0,Max(Trim(NA)),'') From AutDir").GetString() +
                                   std::string(Text(db, "Select iif(Count(*)>0,Max(KNO+FML),'') From AutCer").GetString());
        CString refusal;
        // An empty expected refusal means the call must succeed, hence the negation. The editor's
        // old line is the one Store wrote, which the meanwhile statements may have changed since.
        EXPECT_EQ(UpdateTemplateLine("3", Line("2"), Line("2", "改摘要", -1), &db, &refusal), !*c.line) << what;
        EXPECT_EQ(refusal, CString(c.line)) << what;
        // In the first case the line was changed just before, yet the header is still stored: its
        // check looks at the header row and not at the lines.
        EXPECT_EQ(UpdateTemplate(Template("3", "模板"), Template("4", "改名", 5), &db, &refusal), !*c.header) << what;
        EXPECT_EQ(refusal, CString(c.header)) << what;
        if (!*c.header) {
            // The successful change also renumbered 3 to 4, so both lines must have followed.
            EXPECT_EQ(Lines("4"), 2) << what;
            continue;
        }
        EXPECT_EQ(Text(db, "Select iif(Count(*)>0,Max(Trim(NA)),'') From AutDir").GetString() +
                      std::string(Text(db, "Select iif(Count(*)>0,Max(KNO+FML),'') From AutCer").GetString()),
                  before)
            << what;
        // Neither the new template number nor the new summary may have reached the tables, in
        // addition to the comparison with the picture.
        EXPECT_EQ(Count(db, "Select Count(*) From AutDir Where N=4") + Count(db, "Select Count(*) From AutCer Where MRY='改摘要'"),
                  0)
            << what;
    }
}

TEST_F(EntryTemplatesTest, StoredDirectionsReadAsTheirSign) {
    Store("1", {});
    // These rows go in by plain SQL because they hold values Line does not make: directions 0, 5
    // and -3, and switch texts shorter than five. Reading turns the directions into 0, 1 and -1
    // and fills "1" up to "10000".
    Exec("Insert Into AutCer(N,RN,MRY,KNO,F,FML,FMLNU,usingsub) Values(1,1,'a','1001',0,'','','1')");
    Exec("Insert Into AutCer(N,RN,MRY,KNO,F,FML,FMLNU,usingsub) Values(1,2,'a','1001',5,'','','')");
    Exec("Insert Into AutCer(N,RN,MRY,KNO,F,FML,FMLNU,usingsub) Values(1,3,'a','1001',-3,'','','11111')");
    CEntryTemplateLineArray lines;
    ASSERT_EQ(LoadTemplateLines("1", lines, &db), 3);
    EXPECT_EQ(lines[0].F, 0);
    EXPECT_EQ(lines[0].GetSwitches(), CString("10000"));
    EXPECT_EQ(lines[1].F, 1);
    EXPECT_EQ(lines[2].F, -1);
    EXPECT_EQ(lines[2].GetSwitches(), CString("11111"));
}

TEST_F(EntryTemplatesTest, CopiesBetweenFilesSkipWhatTheTargetHas) {
    CDaoWorkspace otherWorkspace;
    CDaoDatabase target(&otherWorkspace);
    target.Create(dir.file("2025.zpf").c_str());
    // The second file needs the same tables before templates can be copied into it.
    MakeSystemTables(target);
    CLedgerTables::UpgradeDatabase(&target);
    Store("3", {"1", "2"});
    Store("6", {"1"});
    Store("6", {}, &target);

    CopyTemplate("3", &target, &db);
    CopyTemplate("6", &target, &db);  // the target has 6: not even its lines come
    CopyTemplate("9", &target, &db);  // no such template
    // The two headers are the 6 that was there and the copied 3, which brought its two lines.
    EXPECT_EQ(Count(target, "Select Count(*) From AutDir"), 2);
    EXPECT_EQ(Count(target, "Select Count(*) From AutCer Where N=3"), 2);
    EXPECT_EQ(Count(target, "Select Count(*) From AutCer Where N=6"), 0);

    CopyTemplateLine("6", &target, "3", "2", &db);
    CopyTemplateLine("6", &target, "3", "2", &db);  // line 2 is there now
    CopyTemplateLine("6", &target, "3", "8", &db);  // no such line
    CEntryTemplateLineArray lines;
    ASSERT_EQ(LoadTemplateLines("6", lines, &target), 1);
    EXPECT_EQ(lines[0], Line("2"));
    target.Close();
}

}  // namespace
