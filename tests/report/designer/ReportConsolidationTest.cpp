// The report consolidation on real year files and report files: the stored
// settings and program, the summary program over folders, years, mother
// numbers and child patterns, and runs that add sources into the target.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <vector>

#include "core/util/TextHelpers.h"
#include "formula/ReportGridPort.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "report/designer/QxbbDocCore.h"
#include "report/designer/ReportConsolidation.h"
#include "report/grid/QxbbData.h"
#include "report/grid/ReportGridReader.h"
#include "support/ReportFiles.h"
#include "support/TempDir.h"

namespace {

// Texts of the boxes shown so far, oldest first. Both globals outlive a test, so the fixture
// constructor empties them.
std::vector<CString> g_boxes;
std::deque<int> g_answers;

// An empty queue answers Yes. A test therefore queues only the No it needs, and a second run of
// the same call then passes the same question.
int Answer(const CString& text, UINT) {
    g_boxes.push_back(text);
    if (g_answers.empty()) return vx::kIdYes;
    const int a = g_answers.front();
    g_answers.pop_front();
    return a;
}

// A year file with report tables and the catalogue rows (number, child number).
void MakeYearFile(const std::string& path, std::initializer_list<std::pair<int, const char*>> rows) {
    // The tests place year files in subfolders such as "b/c" that do not exist yet, and Create is
    // given only the file's path.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    CDaoDatabase db;
    db.Create(path.c_str());
    CQxbbData::CreateTables(&db);
    for (const auto& [number, child] : rows)
        db.Execute(FormatString("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(%d,'%s','月','')", number, child));
    db.Close();
}

// Base fixture: routes message boxes to Answer, installs a real grid reader and describes a
// target, child 5/3 of report 3 in 2006.zpf of a temporary folder. The handler and the reader are
// global hooks, so the destructor takes both out again while the reader member still exists.
class ReportConsolidationTest : public ::testing::Test {
protected:
    ReportConsolidationTest() {
        g_boxes.clear();
        g_answers.clear();
        vx::SetMessageBoxHandler(Answer);
        vx::formula::SetReportGridReader(&reader);
        root = CString(dir.path());
        target.name = "目标";
        target.inDatabase = true;
        target.reportNo = 3;
        target.childNo = "5/3";
        target.yearFile = root + "/2006.zpf";
        target.extension = "zpf";
    }
    ~ReportConsolidationTest() override {
        vx::SetMessageBoxHandler(nullptr);
        vx::formula::SetReportGridReader(nullptr);
    }

    // Returns the references collected up to the point where the program stopped, even when it
    // failed. The error is set to an empty string on success, so a caller can compare it in both
    // cases.
    std::vector<CString> Program(const CString& program, CString* error = nullptr) {
        std::vector<CString> refs;
        CString message;
        const bool ok = CReportConsolidation::RunProgram(program, target, refs, message);
        if (error) *error = ok ? CString() : message;
        return refs;
    }
    // Builds a reference the way the program writes it, the year file's path followed by
    // "/mother/child"; a mother table ends in the slash, as in "3/".
    CString Ref(const std::string& file, const char* place) { return CString(dir.file(file)) + "/" + place; }

    vxtest::TempDir dir;
    CReportGridReader reader;
    CString root;
    CReportConsolidation::Target target;
};

TEST_F(ReportConsolidationTest, TheProgramListsChildrenOfEveryYearFileBelowTheFolder) {
    // Mother numbers 2 and 6 lie just outside the range 3:5 asked for below. The child number
    // stored with a backslash comes back with a slash, as 5/季/3.
    MakeYearFile(dir.file("2006.zpf"), {{3, "1"}, {3, "2"}, {4, "1"}, {5, "季\\3"}, {6, "1"}, {2, "1"}});
    MakeYearFile(dir.file("b/2006.ZPF"), {{4, "2"}});  // the extension in another case
    MakeYearFile(dir.file("b/c/2005.zpf"), {{3, "9"}});
    MakeYearFile(dir.file("b/c/2006.zpf"), {{5, "1"}});
    // Following the link would lead back to the root and list the same files again, or not end at
    // all. The six expected references show that it is passed over.
    std::filesystem::create_directory_symlink(dir.path(), dir.file("b/c/back"));  // a link to the root

    // The program names neither folder nor year, so both come from the target's year file: the
    // root folder and 2006. That is why 3/9 of 2005.zpf is not expected.
    const std::vector<CString> refs = Program("开始\r\n 母表号 3:5\r\n 子表号 *  // 全部子表\r\n结束\r\n");
    std::vector<CString> expected = {Ref("2006.zpf", "3/1"), Ref("2006.zpf", "3/2"), Ref("2006.zpf", "4/1"),
                                     Ref("2006.zpf", "5/季/3"), Ref("b/2006.ZPF", "4/2"), Ref("b/c/2006.zpf", "5/1")};
    // The first four references belong to the root's own file and have a fixed order, so sorting
    // starts at the fifth.
    std::sort(expected.begin() + 4, expected.end());  // subfolders in the file system's order
    std::vector<CString> got = refs;
    // The size is asserted first because the sort below starts at begin() + 4, which must exist.
    ASSERT_EQ(got.size(), expected.size());
    std::sort(got.begin() + 4, got.end());
    EXPECT_EQ(got, expected);

    // Years, several mother fields and the target's own child.
    EXPECT_EQ(Program("开始 账套位置 " + root + "/b/c 年度 2005:2006 母表号 3;5 子表号 * 结束"),
              (std::vector<CString>{Ref("b/c/2005.zpf", "3/9"), Ref("b/c/2006.zpf", "5/1")}));
    // The pattern "." stands for the target's own child number, here 1. Between 2 and 10 that
    // finds 3/1, 4/1, 6/1 and 2/1 in the root file and 5/1 in b/c, five in all.
    target.childNo = "1";
    EXPECT_EQ(Program("开始 账套位置 " + root + " 母表号 2:10 子表号 . 结束").size(), 5u);
    // With the target child 季/3, "#xh" supplies the last part, 3, so the pattern reads 季\3 and
    // matches one child. The slash after the folder must not be doubled in the reference.
    target.childNo = "季/3";
    EXPECT_EQ(Program("开始 账套位置 " + root + "/ 母表号 5 子表号 季\\#xh 结束"),
              (std::vector<CString>{Ref("2006.zpf", "5/季/3")}));
}

TEST_F(ReportConsolidationTest, FoldersAndYearFilesWithChineseNamesAreFound) {
    // Names are code page 936 in the program and UTF-8 on the disk.
    const CString folder = root + "/甲公司";
    // MakeYearFile is not used here: it hands its path to std::filesystem, which would take the
    // code page 936 bytes as they stand.
    ASSERT_TRUE(vx::CreateFolderTree((folder + "/分部").GetString()));
    {
        CDaoDatabase db;
        db.Create(folder + "/分部/2006.zpf");
        CQxbbData::CreateTables(&db);
        db.Execute("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(4,'1','月','')");
        db.Close();
    }
    EXPECT_EQ(Program("开始 账套位置 " + folder + " 母表号 4 子表号 * 结束"),
              (std::vector<CString>{folder + "/分部/2006.zpf/4/1"}));
}

TEST_F(ReportConsolidationTest, ProgramErrorsNameTheirLine) {
    MakeYearFile(dir.file("2006.zpf"), {{3, "1"}});
    struct Case {
        const char* program;
        const char* error;
        // References expected in spite of the error. In the fifth case the first block is complete
        // and has already listed 3/1 when the second block fails, so one remains.
        size_t found;
    };
    // The line reported is that of the faulty word, with blank lines and lines holding only a
    // comment counted. 9999999999 is all digits but does not fit a 32-bit int, and a range whose
    // end lies below its start is refused.
    const Case cases[] = {
        {"开始\n年度 2005:2004\n结束", "第2行错误：\n\n年度错误！", 0},
        {"开始\n\n年度 05\n结束", "第3行错误：\n\n年度错误！", 0},
        {"开始 母表号 x 结束", "第1行错误：\n\n母表号错误！", 0},
        {"开始 母表号 9999999999 结束", "第1行错误：\n\n母表号错误！", 0},
        {"开始 子表号 1 结束\n开始 母表号 5:4 结束", "第2行错误：\n\n母表号错误！", 1},
        {"汇总\n开始 结束", "第1行错误：\n\n无先导词！", 0},
        {"开始 子表号 1\n开始", "第2行错误：\n\n“开始”无“”配对！", 0},
        {"/* 开始 */\n结束", "第2行错误：\n\n“结束”无“开始”配对！", 0},
        {"开始 子表号 1 /* 结束", "", 0},  // an open block at the end is ignored
        {"开始 子表号 x'Or'1'='1 结束", "", 0},  // a quote stays inside the pattern
    };
    for (const Case& c : cases) {
        CString error;
        EXPECT_EQ(Program(c.program, &error).size(), c.found) << c.program;
        EXPECT_EQ(error, c.error) << c.program;
    }
}

TEST_F(ReportConsolidationTest, StoredSettingsAndProgram) {
    int scale = 0, decimals = 0;
    bool clear = false;
    CString program;
    // The characters before \x1b are scale, decimals and the clear flag, one digit each; the
    // program text follows.
    CReportConsolidation::ReadStoredText("312\x1b开始 结束", scale, decimals, clear, program);
    EXPECT_EQ(scale, 3);
    EXPECT_EQ(decimals, 1);
    EXPECT_TRUE(clear);
    EXPECT_EQ(program, "开始 结束");
    // A head without digits gives the default of 2 decimals. The variable still held 1 from the
    // call above, so the reader must set it itself.
    CReportConsolidation::ReadStoredText("x\x1b开始", scale, decimals, clear, program);
    EXPECT_EQ(decimals, 2);
    EXPECT_EQ(program, "开始");

    CQxbbDocCore doc;
    CReportConsolidation run;
    run.Open(doc, target);
    EXPECT_EQ(run.m_strProgram, CReportConsolidation::DefaultProgram("zpf"));
    EXPECT_FALSE(run.Store(doc, run.m_strProgram, false));  // defaults: nothing to store
    run.m_nDecimals = 3;
    // With true as its last argument Store asks first. No makes it return false and leaves the
    // change count at 0, while the call with false below stores without a question.
    g_answers = {vx::kIdNo};
    EXPECT_FALSE(run.Store(doc, run.m_strProgram, true));
    EXPECT_EQ(doc.m_nChanges[9], 0);
    EXPECT_TRUE(run.Store(doc, run.m_strProgram, false));
    // Scale 0, decimals 3 and the clear flag 1 come before the separator. Blanks and line ends
    // after the program are not stored, hence the trim.
    CString expected = "031\x1b" + CReportConsolidation::DefaultProgram("zpf");
    expected.TrimRight();
    EXPECT_EQ(doc.m_grid.sStyleText, expected);
    EXPECT_EQ(doc.m_nChanges[9], 1);

    CReportConsolidation again;
    again.Open(doc, target);
    EXPECT_EQ(again.m_nDecimals, 3);
    again.m_nDecimals = 2;
    // With decimals back at 2 everything equals the defaults. Store still returns true because the
    // stored text changes, this time to an empty one.
    EXPECT_TRUE(again.Store(doc, again.m_strProgram, false));
    EXPECT_EQ(doc.m_grid.sStyleText, "");  // back to the default program and settings
}

// Adds a child table of one row and three columns as the target: a number, a word in a number
// cell, and a number in a text cell. The source file has the same size, so a run raises no
// question about rows and columns.
class ConsolidationRunTest : public ReportConsolidationTest {
protected:
    ConsolidationRunTest() {
        doc.m_bChildTable = TRUE;
        doc.m_grid.nColNum = 3;
        doc.m_grid.nRowNum = 1;
        doc.m_grid.arCellText.SetSize(3);
        // Three \x01 separators put the text into the fourth layer, the child table's own. The
        // literal is split because "\x015" would be read as one hex escape.
        doc.m_grid.arCellText[0] = "\x01\x01\x01" "5";
        doc.m_grid.arCellText[1] = "\x01\x01\x01合计";
        doc.m_grid.arCellText[2] = "\x01\x01\x01" "7";
        doc.m_grid.arNumFormat.SetSize(3);
        doc.m_grid.arNumFormat[0] = {2, 2};
        doc.m_grid.arNumFormat[1] = {2, 2};
        doc.m_grid.arNumFormat[2] = {-1, 0};  // a text cell
        source = CString(dir.file("s.BSJ"));
        // The sizes are given as columns, then rows. The source has a 1 against both the word and
        // the text cell, so a wrongly added value would show.
        vxtest::WriteChildFile(source.str(), 3, 1, {"123456", "1", "1"});
        run.Open(doc, target);
        run.m_nScale = 3;  // 一千倍
        run.m_bClear = false;
    }

    CQxbbDocCore doc;
    CReportConsolidation run;
    CString source;
};

TEST_F(ConsolidationRunTest, SourcesAddScaledIntoTheNumberCellsOnly) {
    EXPECT_EQ(CReportConsolidation::kScaleTexts[run.m_nScale], CString("一千倍"));
    // Blank lines and leading blanks in the list are dropped. MakeLower changes source itself,
    // which is why the runs below build the path again from dir.
    const std::vector<CString> refs = CReportConsolidation::SplitSourceList(source + "\r\n\r\n  " + source.MakeLower().GetString());
    ASSERT_EQ(refs.size(), 1u);  // the same file in another case counts once
    ASSERT_TRUE(run.Run({CString(dir.file("s.BSJ"))}));
    // 123456 / 1000 = 123.456, plus the target's 5 gives 128.456, rounded to two decimals.
    EXPECT_EQ(run.GetResult().GetCell(0), "128.46");
    EXPECT_EQ(run.GetResult().GetCell(1), "合计");
    EXPECT_EQ(run.GetResult().GetCell(2), "7");

    // Clearing drops the 5 before adding, so only 123.46 remains. The text cell keeps its 7, as
    // clearing touches number cells only.
    run.m_bClear = true;
    ASSERT_TRUE(run.Run({CString(dir.file("s.BSJ"))}));
    EXPECT_EQ(run.GetResult().GetCell(0), "123.46");
    EXPECT_EQ(run.GetResult().GetCell(2), "7");
}

TEST_F(ConsolidationRunTest, ARunThatStoppedLeavesNothingForTheNext) {
    const CString good(dir.file("s.BSJ")), missing(dir.file("none.BSJ"));
    g_answers = {vx::kIdNo};
    // The good source comes first, so its value has already been added when the No to the missing
    // one stops the run.
    EXPECT_FALSE(run.Run({good, missing}));
    EXPECT_EQ(g_boxes.back(), missing + "\n无法打开此报表！继续吗？");
    ASSERT_TRUE(run.Run({good, missing}));  // Yes passes the missing one over
    // A leftover from the stopped run would add 123.456 twice and give 251.91.
    EXPECT_EQ(run.GetResult().GetCell(0), "128.46");
}

TEST_F(ConsolidationRunTest, AllChildrenOfYearFilesAddWithoutAQuestion) {
    // Each year file's catalogue holds the mother table (no child number) and
    // its children; "子表号 *" lists them all, the mother as "<file>/3/".
    for (const char* year : {"2005", "2006"}) {
        const std::string file = dir.file(std::string("set/") + year + ".zpf");
        MakeYearFile(file, {{3, ""}, {3, "1"}, {3, "2"}});
        CDaoDatabase db;
        db.Open(file.c_str());
        // This row gives report 3 the target's size, 1 row and 3 columns. Another size would raise
        // the question about unequal rows and columns.
        db.Execute("Insert Into bbInfo(nNo,sNa,sCopyRight,sWritePsd,sReadPsd,nRowNum,nColNum) "
                   "Values(3,'月报','Qxbb-> 1.0','','',1,3)");
        // Positions count from 1, so 1,1 is the first cell. At scale 3 the 1000 adds 1.
        db.Execute("Insert Into bbInfo6(nNo,sSubNo,nx,ny,sValue) Values(3,'1',1,1,'1000')");
        db.Execute("Insert Into bbInfo6(nNo,sSubNo,nx,ny,sValue) Values(3,'2',1,1,'2000')");
        db.Close();
    }
    const std::vector<CString> refs = Program("开始 账套位置 " + root + "/set 年度 2005:2006 母表号 3 子表号 * 结束");
    // Two files with three catalogue rows each, the mother table included.
    ASSERT_EQ(refs.size(), 6u);
    EXPECT_EQ(refs[0], Ref("set/2005.zpf", "3/"));
    EXPECT_EQ(refs[1], Ref("set/2005.zpf", "3/1"));
    ASSERT_TRUE(run.Run(refs));
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    EXPECT_EQ(run.GetResult().GetCell(0), "11");  // 5 + 2 x (1 + 2)
}

TEST_F(ConsolidationRunTest, RefusalsAndQuestions) {
    EXPECT_FALSE(run.Run({}));
    EXPECT_EQ(g_boxes.back(), "无可汇总的报表！");

    // Four columns and two rows against the target's three and one. The box gives rows before
    // columns.
    vxtest::WriteChildFile(dir.file("wide.BSJ"), 4, 2, {"1000", "", "", "", "", "", "", ""});
    g_answers = {vx::kIdNo};
    EXPECT_FALSE(run.Run({CString(dir.file("wide.BSJ"))}));
    EXPECT_EQ(g_boxes.back(), "源 报 表：" + CString(dir.file("wide.BSJ")) + "\n\t2行\t4栏\n目标报表：目标\n\t1行\t3栏\n"
                              "本报表和目标报表的行、栏不相等，\n\t本报表参与汇总吗？");
    ASSERT_TRUE(run.Run({CString(dir.file("wide.BSJ"))}));
    // Accepted, the larger source still adds cell by cell position: 5 + 1000 / 1000 = 6.
    EXPECT_EQ(run.GetResult().GetCell(0), "6");

    // Without a child number the target is the mother table itself. Run refuses it although the
    // source is a good one.
    target.childNo.Empty();
    CReportConsolidation mother;
    mother.Open(doc, target);
    EXPECT_FALSE(mother.Run({source}));
    EXPECT_EQ(g_boxes.back(), "目标表号有误！");
}

}  // namespace
