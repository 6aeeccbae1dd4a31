/*
 * Checks the path helpers with literal paths in both separator styles and with small folder trees
 * built on disk. Tests that need files create them in a TempDir through Touch, and the path it
 * returns is also the expected result of a search. Several helpers answer through reference
 * arguments, which the tests reuse from call to call, so the order of the calls within a test
 * matters. The last test handles tab-separated text instead of paths and checks two ways of
 * reading a cell against each other.
 */
#include "core/util/PathHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/util/TextHelpers.h"
#include "support/TempDir.h"

namespace {

// Creates an empty file (and its folders) below the temporary folder.
CString Touch(const vxtest::TempDir& dir, const CString& relative) {
    const CString path = CString(dir.path()) + "/" + relative;
    // An ofstream creates a file but not its folders, so these have to exist first.
    std::filesystem::create_directories(ToFsPath(path).parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before its path is returned.
    std::ofstream(ToFsPath(path)) << "x";
    return path;
}

}  // namespace

// The extension comes back in upper case and without its dot. Only a dot after the last separator
// counts, so "C:\A.B\C" has none.
TEST(PathHelpers, PathParts) {
    EXPECT_EQ(GetFileExtension("C:\\A.B\\C"), "");
    EXPECT_EQ(GetFileExtension("C:\\A\\B.bsj"), "BSJ");
    EXPECT_EQ(GetFileExtension("/data/a.b/c"), "");
    EXPECT_EQ(GetFileExtension("/data/2006.zpf"), "ZPF");
    EXPECT_EQ(GetFileExtension("noext"), "");
    EXPECT_EQ(GetFileTitle("C:\\A.B\\C"), "C");
    EXPECT_EQ(GetFileTitle("/data/账套/2006.zpf"), "2006");
    EXPECT_EQ(GetFileTitle("R.KVR"), "R");
    // A separator at the end is passed over before the cut: "/home/u/" gives "/home", not
    // "/home/u".
    EXPECT_EQ(GetFolderPart("C:\\A\\"), "C:");
    EXPECT_EQ(GetFolderPart("C:"), "");
    EXPECT_EQ(GetFolderPart("\\A"), "");
    EXPECT_EQ(GetFolderPart("/home/u/R.KVR"), "/home/u");
    EXPECT_EQ(GetFolderPart("/home/u/"), "/home");
    EXPECT_EQ(GetFolderPart("a//b"), "");  // the result would end with a separator
    // 淺 has the trail byte '\\': it is a character, not a separator.
    EXPECT_EQ(GetFileTitle("/data/淺.txt"), "淺");
    EXPECT_EQ(GetFolderPart("/data/淺"), "/data");
}

// The files are created from the farthest match to the nearest, so each new one has to win over
// those already there. For A/B/R the order of preference is A/B/R.KVR, then A/B.KVR, then A.KVR.
TEST(PathHelpers, FindReportFileSearchesUpwards) {
    vxtest::TempDir dir;
    const CString root = dir.path().c_str();
    EXPECT_EQ(FindReportFile(root + "/A/B/R"), "");
    const CString upper = Touch(dir, "A.KVR");
    EXPECT_EQ(FindReportFile(root + "/A/B/R.BSJ"), upper);
    const CString nearer = Touch(dir, "A/B.KVR");
    EXPECT_EQ(FindReportFile(root + "/A/B/R"), nearer);
    const CString exact = Touch(dir, "A/B/R.kvr");
    // The stored name ends in ".kvr" and the argument uses backslashes. The answer has the
    // spelling found on disk and forward slashes.
    EXPECT_EQ(FindReportFile(root + "\\A\\B\\R"), exact);
    EXPECT_EQ(FindReportFile("R"), "");
}

// The folder argument is input and output: on success it is replaced by the full path of the file
// found, so it is set again before each search.
TEST(PathHelpers, FindFileInFolderSearchesSubfoldersDepthFirst) {
    vxtest::TempDir dir;
    const CString root = dir.path().c_str();
    Touch(dir, "top/readme.txt");
    Touch(dir, "top/a/empty.txt");
    const CString deep = Touch(dir, "top/b/c/data.bsj");
    // The slash at the end must not be doubled in the result, which is compared with the path from
    // Touch.
    CString folder = root + "/top/";
    EXPECT_TRUE(FindFileInFolder("*.BSJ", folder));
    EXPECT_EQ(folder, deep);

    folder = root + "/top";
    // Each "?" stands for one character, here the "me" of readme.txt, and case is ignored.
    EXPECT_TRUE(FindFileInFolder("READ??.TXT", folder));
    EXPECT_EQ(folder, root + "/top/readme.txt");

    folder = root + "/top";
    EXPECT_FALSE(FindFileInFolder("*.KVR", folder));
    for (const char* bad : {"* .BSJ", "#.BSJ", "%.BSJ", ";.BSJ", "c/*.BSJ", "c\\*.BSJ"}) {
        folder = root + "/top";
        EXPECT_FALSE(FindFileInFolder(bad, folder)) << bad;
    }
    folder.Empty();
    EXPECT_FALSE(FindFileInFolder("*.BSJ", folder));
    // A folder named like the pattern is no answer.
    std::filesystem::create_directories(ToFsPath(root + "/dirs/x.bsj"));
    folder = root + "/dirs";
    EXPECT_FALSE(FindFileInFolder("*.BSJ", folder));
}

// The data folder is the report path without its extension. The file in reports/other shows that
// neighbouring folders do not count, and the one in 2017 that deeper levels do.
TEST(PathHelpers, ReportHasDataFileLooksInTheFolderNamedLikeTheReport) {
    vxtest::TempDir dir;
    const CString root = dir.path().c_str();
    const CString report = Touch(dir, "reports/利润表.KVR");
    Touch(dir, "reports/other/1.BSJ");
    EXPECT_FALSE(ReportHasDataFile(report));
    Touch(dir, "reports/利润表/2017/01.BSJ");
    EXPECT_TRUE(ReportHasDataFile(report));
}

// The result tells the kind of path: 2 for .kvr, 3 for .BSJ, -2 for another extension, and 1 for a
// reference split into folder, number and name. For the other kinds, folder receives the whole
// path with forward slashes.
TEST(PathHelpers, ParseReportPath) {
    CString folder, name;
    int number = -1;
    EXPECT_EQ(ParseReportPath("X.kvr", folder, number, name), 2);
    EXPECT_EQ(folder, "X.kvr");
    EXPECT_EQ(ParseReportPath("C:\\R\\Y.BSJ", folder, number, name), 3);
    EXPECT_EQ(ParseReportPath("C:\\R\\Y.TXT", folder, number, name), -2);
    EXPECT_EQ(folder, "C:/R/Y.TXT");

    EXPECT_EQ(ParseReportPath("3\\X", folder, number, name), 1);
    // The folder is cleared when nothing precedes the number; the text from the call before must
    // not remain.
    EXPECT_EQ(folder, "");
    EXPECT_EQ(number, 3);
    EXPECT_EQ(name, "X");

    EXPECT_EQ(ParseReportPath("D:\\DATA\\SET.DAT\\3\\SUB\\X", folder, number, name), 1);
    EXPECT_EQ(folder, "D:/DATA/SET.DAT");
    EXPECT_EQ(number, 3);
    EXPECT_EQ(name, "SUB/X");

    EXPECT_EQ(ParseReportPath("/home/u/账套.dat/12/资产负债表", folder, number, name), 1);
    EXPECT_EQ(folder, "/home/u/账套.dat");
    EXPECT_EQ(number, 12);
    EXPECT_EQ(name, "资产负债表");

    // A separator at the end closes the number: a mother table, no child level.
    EXPECT_EQ(ParseReportPath("/home/u/2024.zpf\\4\\", folder, number, name), 1);
    EXPECT_EQ(folder, "/home/u/2024.zpf");
    EXPECT_EQ(number, 4);
    EXPECT_EQ(name, "");
    EXPECT_EQ(ParseReportPath("D:/DATA/SET.DAT/3/SUB/", folder, number, name), 1);
    EXPECT_EQ(folder, "D:/DATA/SET.DAT");
    EXPECT_EQ(number, 3);
    EXPECT_EQ(name, "SUB");
    EXPECT_EQ(ParseReportPath("4/", folder, number, name), 1);
    EXPECT_EQ(folder, "");
    EXPECT_EQ(number, 4);

    // A leading word of letters followed by eight more characters ends the walk.
    EXPECT_EQ(ParseReportPath("ABC20170101/5/R", folder, number, name), 1);
    EXPECT_EQ(folder, "ABC20170101");
    EXPECT_EQ(number, 5);
    EXPECT_EQ(name, "R");
}

// Parts missing from the reference come from the base: "X" takes folder and number, "5\Y" only the
// folder, and a complete reference nothing.
TEST(PathHelpers, BuildReportPath) {
    const CString base = "D:\\DATA\\SET.DAT\\3\\R";
    struct Case {
        const char* reference;
        const char* built;
    } cases[] = {
        {"X", "D:/DATA/SET.DAT/3/X"},
        {"5\\Y", "D:/DATA/SET.DAT/5/Y"},
        {"5/Y", "D:/DATA/SET.DAT/5/Y"},
        {"E:\\OTHER.DAT\\7\\Z", "E:/OTHER.DAT/7/Z"},
        {"Q.KVR", "Q.KVR"},  // not a reference: unchanged
    };
    for (const Case& c : cases) {
        CString ref = c.reference;
        BuildReportPath(ref, base);
        EXPECT_EQ(ref, c.built) << c.reference;
    }
    CString ref = "X";
    BuildReportPath(ref, "R.KVR");  // a base that is no reference changes nothing
    EXPECT_EQ(ref, "X");
    ref = "X";
    // Only the last part of the base name is replaced, so the level SUB stays.
    BuildReportPath(ref, "/data/SET.DAT/3/SUB/R");
    EXPECT_EQ(ref, "/data/SET.DAT/3/SUB/X");
}

// The column count comes from the first row: "a\n\n\tb\r\n\r\n" has two cells in its third row and
// still gives 1. The pairs \r\n and \n\r end one row, not two, so "a\tb\tc\rd\n\re" has the rows
// "a\tb\tc", "d" and "e".
TEST(PathHelpers, TabbedText) {
    struct Case {
        const char* text;
        int rows;
        int columns;
    } cases[] = {
        {"a\tb\r\nc\td\r\n", 2, 2},
        {"a\tb", 1, 2},
        {"", 1, 1},
        {"a\tb\tc\rd\n\re", 3, 3},
        {"a\nb", 2, 1},  // the last row has no line end and is still a row
        {"\n", 1, 1},
        {"a\n\n\tb\r\n\r\n", 4, 1},  // empty rows count, the last one too
    };
    for (const Case& c : cases) {
        int rows = -1, columns = -1;
        GetTabbedTextSize(c.text, rows, columns);
        EXPECT_EQ(rows, c.rows) << CString(c.text);
        EXPECT_EQ(columns, c.columns) << CString(c.text);
        // The rows in one pass: as many, and each cell as GetTabbedCell reads it.
        CStringArray lines;
        GetTabbedRows(c.text, lines);
        // This must stop the test on a mismatch, because the loop below indexes lines up to rows.
        ASSERT_EQ(lines.GetSize(), rows) << CString(c.text);
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(GetField(lines[r], col, '\t'), GetTabbedCell(c.text, r, col)) << CString(c.text);
    }
    const CString grid = "代码\t名称\r\n1001\t现金\r\n1002\t\r\n";
    EXPECT_EQ(GetTabbedCell(grid, 0, 1), "名称");
    EXPECT_EQ(GetTabbedCell(grid, 1, 0), "1001");
    // An empty cell, a column past the end of the row and a row past the end of the text all read
    // as "", so the result alone does not tell them apart.
    EXPECT_EQ(GetTabbedCell(grid, 2, 1), "");
    EXPECT_EQ(GetTabbedCell(grid, 1, 5), "");
    EXPECT_EQ(GetTabbedCell(grid, 9, 0), "");
}
