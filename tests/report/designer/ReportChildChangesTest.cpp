// Rows and columns inserted or deleted in a mother report carried over to its
// child files and its child tables in the year file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/DbQueries.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "report/designer/ReportChildChanges.h"
#include "report/grid/QxbbData.h"
#include "support/ReportFiles.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// An entry is column, row, number of columns and number of rows, and a negative number deletes.
// The order matters, as each entry applies to the grid the one before it left.
CStructureChangeArray Changes(std::initializer_list<CStructureChange> entries) {
    CStructureChangeArray a;
    for (const CStructureChange& e : entries) a.Add(e);
    return a;
}

// A child grid whose cell (c, r) holds "r.c".
CQxbbData Child(int columns, int rows) {
    CQxbbData g;
    g.nColNum = columns;
    g.nRowNum = rows;
    // Row by row, the order in which the grid indexes its cells. Both numbers count from 0.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) g.arCellText.Add(FormatString("%d.%d", r, c));
    return g;
}

// A vector can be compared with an expected list in one check.
std::vector<CString> Cells(const CQxbbData& g) {
    std::vector<CString> cells;
    for (INT_PTR i = 0; i < g.arCellText.GetSize(); ++i) cells.push_back(g.arCellText[i]);
    return cells;
}

TEST(ReportChildChanges, EntriesReshapeTheChildInOrder) {
    // Two rows at row 1, one column at column 1, then the first row deleted.
    const CStructureChangeArray changes = Changes({{0, 1, 0, 2}, {1, 0, 1, 0}, {0, 0, 0, -1}});
    CQxbbData child = Child(2, 2);
    // The two numbers are the columns and rows the child must have after all entries. Here 2 x 2
    // grows to four rows, then to three columns, and ends with three rows.
    EXPECT_EQ(CReportChildChanges(changes, 3, 3).Apply(child), CReportChildChanges::kOk);
    EXPECT_EQ(child.nColNum, 3);
    EXPECT_EQ(child.nRowNum, 3);
    // Only old row 1 survives, as the last row, with the inserted column between its two cells.
    EXPECT_EQ(Cells(child), (std::vector<CString>{"", "", "", "", "", "", "1.0", "", "1.1"}));

    // Two columns deleted from the middle.
    const CStructureChangeArray narrow = Changes({{1, 0, -2, 0}});
    CQxbbData wide = Child(4, 2);
    EXPECT_EQ(CReportChildChanges(narrow, 2, 2).Apply(wide), CReportChildChanges::kOk);
    EXPECT_EQ(Cells(wide), (std::vector<CString>{"0.0", "0.3", "1.0", "1.3"}));
}

// The child has 3 x 3 cells and is expected to end with 3 columns and 4 rows. A start of 3 is fine
// for an insertion, which appends there, but not for a deletion.
TEST(ReportChildChanges, EntriesThatDoNotFitTheChildAreRefused) {
    struct Case {
        CStructureChange entry;
        int code;
    } cases[] = {
        {{0, 0, 1, -1}, CReportChildChanges::kBadCounts},     {{0, 0, -1, 1}, CReportChildChanges::kBadCounts},
        {{-1, 0, 0, 1}, CReportChildChanges::kBadStart},      {{0, 4, 0, 1}, CReportChildChanges::kBadStart},
        {{3, 3, -1, -1}, CReportChildChanges::kBadStart},     {{0, 2, 0, -2}, CReportChildChanges::kTooLarge},
        {{2, 0, -2, 0}, CReportChildChanges::kTooLarge},      {{0, 3, 0, 1}, CReportChildChanges::kOk},
        {{0, 0, 0, 2}, CReportChildChanges::kShapeDiffers},
    };
    for (const Case& c : cases) {
        CQxbbData child = Child(3, 3);
        const CStructureChangeArray changes = Changes({c.entry});
        // The entry that adds two rows fits the child by itself. It is refused because 5 rows come
        // out and not 4.
        EXPECT_EQ(CReportChildChanges(changes, 3, 4).Apply(child), c.code)
            << c.entry.col << "," << c.entry.row << "," << c.entry.cols << "," << c.entry.rows;
    }
    EXPECT_EQ(CReportChildChanges::Message(CReportChildChanges::kShapeDiffers),
              CString("\n\n该表和母表的栏、行数目不相等，修改失败！"));
}

// Read in binary mode, so that a comparison shows any change to the file.
std::string Bytes(const std::string& path) {
    std::ifstream in(vx::NativePath(path.c_str()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReportChildChanges, EveryChildFileBelowTheReportFolderFollowsOnce) {
    std::vector<CString> messages;
    // A static pointer can be used in the handler below without a capture.
    static std::vector<CString>* sink;
    sink = &messages;
    // Answers each message box with OK, so that the test never waits for a user.
    vx::SetMessageBoxHandler([](const CString& text, UINT) {
        sink->push_back(text);
        return vx::kIdOk;
    });
    vxtest::TempDir dir;
    const std::string folder = dir.file("利润表");
    fs::create_directories(vx::NativePath((folder + "/分部").c_str()));
    std::vector<CString> cells;
    // Enough for 12 rows of 5 cells, each holding its index.
    for (int i = 0; i < 12 * 5; ++i) cells.push_back(FormatString("%d", i));
    // Paths in code page 936; the file system takes them native.
    const auto write = [&](const char* name, int rows) {
        vxtest::WriteChildFile(vx::NativePath((folder + name).c_str()), 5, rows, cells);
    };
    write("/1.BSJ", 12);
    // A subfolder and a small-letter extension: both must be found by the pattern *.BSJ.
    write("/分部/2.bsj", 12);
    write("/3.BSJ", 10);  // no longer the mother's shape
    {
        std::ofstream bad(vx::NativePath((folder + "/4.BSJ").c_str()), std::ios::binary);
        // Two bytes that cannot be read as a report.
        bad << "xx";
    }
    write("/5.TXT", 12);
    // A link back into the folder itself, and one to a file: never followed.
    fs::create_directory_symlink(vx::NativePath(folder.c_str()), vx::NativePath((folder + "/分部/回").c_str()));
    fs::create_symlink(vx::NativePath((folder + "/1.BSJ").c_str()), vx::NativePath((folder + "/6.BSJ").c_str()));
    // Taken before the run, to show afterwards that a refused file was not rewritten.
    const std::string shortBefore = Bytes(folder + "/3.BSJ");

    // Two rows inserted at row 3 of a 12 x 5 mother.
    const CStructureChangeArray changes = Changes({{0, 2, 0, 2}});
    // 5 columns and 14 rows are the mother's shape after the insertion, not before it.
    CReportChildChanges carry(changes, 5, 14);
    std::vector<CString> shown;  // what a status bar would show, as the work goes
    carry.SetProgress([&](const CString& text) { shown.push_back(text); });
    // The folder is given with a trailing backslash, which must not show up in the paths of the
    // messages below.
    carry.ApplyInFolder("*.BSJ", CString(folder.c_str()) + "\\");

    for (const char* name : {"/1.BSJ", "/分部/2.bsj"}) {
        CQxbbData child;
        ASSERT_TRUE(child.LoadFile((folder + name).c_str(), FALSE)) << name;
        EXPECT_EQ(child.nRowNum, 14) << name;
        // With five columns, index 9 ends row 1, 10 to 19 are the two new rows, and the old cell
        // 10 is found at 20. A second pass over the same file would have moved it further.
        EXPECT_EQ(child.arCellText[9], CString("9")) << name;
        EXPECT_EQ(child.arCellText[10], CString()) << name;
        EXPECT_EQ(child.arCellText[19], CString()) << name;
        EXPECT_EQ(child.arCellText[20], CString("10")) << name;
    }
    EXPECT_EQ(Bytes(folder + "/3.BSJ"), shortBefore);
    EXPECT_EQ(Bytes(folder + "/4.BSJ"), "xx");
    const CString root = CString(folder.c_str());
    // One error for the wrong shape and one for the unreadable file. The links add none.
    ASSERT_EQ(carry.GetErrors().GetSize(), 2);
    EXPECT_EQ(carry.GetErrors()[0], root + "/3.BSJ\n\n该表和母表的栏、行数目不相等，修改失败！");
    EXPECT_EQ(carry.GetErrors()[1], root + "/4.BSJ\n\n无法读出该表的数据！");
    // Each child that was read is named before it changes; the unreadable one is not.
    std::sort(shown.begin(), shown.end(), [](const CString& a, const CString& b) {
        return std::string(a.GetString()) < std::string(b.GetString());
    });
    // The file with the wrong shape is named too, as it can be read and is refused only later.
    const std::vector<CString> progress = {"处理:" + root + "/1.BSJ", "处理:" + root + "/3.BSJ",
                                           "处理:" + root + "/分部/2.bsj"};
    EXPECT_EQ(shown, progress);

    // A pattern with a separator matches nothing.
    CReportChildChanges none(changes, 5, 14);
    none.ApplyInFolder("分部\\*.BSJ", folder.c_str());
    EXPECT_EQ(none.GetErrors().GetSize(), 0);
    // The handler outlives the test, and the list it writes to does not, so it has to be removed
    // here.
    vx::SetMessageBoxHandler(nullptr);
}

TEST(ReportChildChanges, EveryChildTableOfTheReportFollowsInTheYearFile) {
    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("2025.cwd").c_str());
    db.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    CQxbbData::CreateTables(&db);
    CQxbbData mother = Child(5, 12);
    mother.sNa = "利润表";
    mother.SaveToDatabase(1, CString(), TRUE, &db);
    // One child directly below the report and one a level deeper, its number written with a
    // backslash.
    for (const char* childNo : {"1", "1\\2"}) {
        CQxbbData child = Child(5, 12);
        child.sTitle = "月";
        child.WriteChildValues(1, childNo, TRUE, &db);
    }
    const CStructureChangeArray changes = Changes({{0, 2, 0, 2}});
    // Again the shape after the insertion.
    CReportChildChanges carry(changes, 5, 14);
    std::vector<CString> shown;
    carry.SetProgress([&](const CString& text) { shown.push_back(text); });
    carry.ApplyToChildRows(1, "利润表", &db);
    EXPECT_EQ(carry.GetErrors().GetSize(), 0);
    EXPECT_EQ(shown, (std::vector<CString>{"处理:(1)利润表/1", "处理:(1)利润表/1\\2"}));
    for (const char* childNo : {"1", "1\\2"}) {
        // The second character tells the two numbers apart: in "1" it is the closing zero.
        const CString where = FormatString("nNo=1 And sSubNo=%s", childNo[1] ? "'1\\2'" : "'1'");
        // The table counts rows and columns from 1, the texts from 0. Text "2.0" stood in row 3
        // and is now in row 5.
        EXPECT_EQ(QueryText(&db, "Select rtrim(sValue) From bbInfo6 Where nx=1 And ny=5 And " + where), CString("2.0"));
        // The inserted rows are empty, and empty cells have no record.
        EXPECT_EQ(QueryLong(&db, "Select Count(*) From bbInfo6 Where ny In (3,4) And " + where), 0);
        // The last cell moved from row 12 to row 14.
        EXPECT_EQ(QueryText(&db, "Select rtrim(sValue) From bbInfo6 Where nx=5 And ny=14 And " + where),
                  CString("11.4"));
        // The child's title is kept when its values are written again.
        EXPECT_EQ(QueryText(&db, "Select rtrim(sNa) From bbInfo7 Where " + where), CString("月"));
    }

    // Entries that do not fit: the stored child stays, named in the errors.
    const CStructureChangeArray bad = Changes({{0, 20, 0, 1}});
    CReportChildChanges refused(bad, 5, 13);
    refused.ApplyToChildRows(1, "利润表", &db);
    // One error for each of the two children: a refusal does not end the run.
    ASSERT_EQ(refused.GetErrors().GetSize(), 2);
    EXPECT_EQ(refused.GetErrors()[0], CString("(1)利润表/1\n\n行、栏起始坐标不合理，修改失败！"));
    EXPECT_EQ(QueryLong(&db, "Select max(ny) From bbInfo6 Where nNo=1"), 14);
}

}  // namespace
