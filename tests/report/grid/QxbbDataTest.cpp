// The report grid's file reader and what it reads of the report tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formula/FormulaVarTable.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "report/grid/QxbbData.h"
#include "support/ReportFiles.h"
#include "support/TempDir.h"

namespace {

std::vector<CString> g_messages;

int RecordMessage(const CString& text, UINT) {
    g_messages.push_back(text);
    return vx::kIdOk;
}

class QxbbDataTest : public ::testing::Test {
protected:
    QxbbDataTest() {
        g_messages.clear();
        vx::SetMessageBoxHandler(RecordMessage);
    }
    ~QxbbDataTest() override { vx::SetMessageBoxHandler(nullptr); }

    CString Write(const std::string& name, const std::string& bytes) {
        std::ofstream out(dir.file(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return CString(dir.file(name));
    }
    static vxtest::ReportFileContent TwoByThree() {
        vxtest::ReportFileContent content;
        content.writePsd = "w";
        content.readPsd = "读";
        content.rows = 2;
        content.columns = 3;
        content.cells = {"\x1bG项目\x01", "a1\x01" "b1", "", "1", "2", "合计"};
        content.numFormatFirst = -1;
        content.lpFact = 90;
        content.scrFact = 120;
        content.curCol = 2;
        content.curRow = 1;
        content.selArea = {0, 0, 2, 1};
        content.columnBreaks = {2};
        content.rowBreaks = {1, 2};
        content.isRowFirst = 3;
        content.paperWidth = 2970;
        content.paperLength = 2100;
        content.variables = {{"#d", "dir()", 5, "当前报表名"}, {"#k", "1", 4, ""}};
        return content;
    }

    vxtest::TempDir dir;
};

TEST_F(QxbbDataTest, AReportFileIsReadItemByItem) {
    const CString path = Write("R.KVR", vxtest::ReportFileBytes(TwoByThree()));
    CQxbbData grid;
    ASSERT_TRUE(grid.LoadFile(path, FALSE));
    EXPECT_EQ(grid.sWritePsd, CString("w"));
    EXPECT_EQ(grid.sReadPsd, CString("读"));
    EXPECT_EQ(grid.nRowNum, 2);
    EXPECT_EQ(grid.nColNum, 3);
    ASSERT_EQ(grid.arCellText.GetSize(), 6);
    EXPECT_EQ(grid.arCellText[1], CString("a1\x01" "b1"));
    EXPECT_EQ(grid.arCellText[5], CString("合计"));
    EXPECT_EQ(grid.arAlign.GetSize(), 6);
    EXPECT_EQ(grid.arBackColor[5], 0xFFFFFF);
    EXPECT_EQ(grid.arNumFormat[4].first, -1);
    EXPECT_EQ(grid.arLineStyle.GetSize(), 12);
    EXPECT_EQ(grid.arLineColor[11].first, 0);
    EXPECT_EQ(grid.arColWidth.GetSize(), 3);
    EXPECT_EQ(grid.arRowHeight[1], 70);
    EXPECT_EQ(grid.nLpFact, 90);
    EXPECT_EQ(grid.nScrFact, 120);
    EXPECT_EQ(grid.nCurCol, 2);
    EXPECT_EQ(grid.nCurRow, 1);
    ASSERT_EQ(grid.arSelAreas.GetSize(), 1);
    EXPECT_EQ(grid.arSelAreas[0].right, 2);
    EXPECT_EQ(grid.rectBound.top, 250);
    EXPECT_EQ(grid.rectStatic.top, 2);
    EXPECT_EQ(grid.arColBreak.GetSize(), 1);
    EXPECT_EQ(grid.arRowBreak[1], 2);
    EXPECT_EQ(grid.bIsRowFirst, 3);
    // Landscape: the file holds the paper exchanged; it reads back as it was.
    EXPECT_EQ(grid.sizePaper.first, 2970);
    EXPECT_EQ(grid.sizePaper.second, 2100);
    ASSERT_EQ(grid.varTable.GetSize(), 2);
    EXPECT_EQ(grid.varTable.GetAt(0).m_strNote, CString("当前报表名"));
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(QxbbDataTest, AReportWithoutVariablesGetsTheDefaultsAndLowerCaseExtensionsRead) {
    vxtest::ReportFileContent content;
    content.rows = content.columns = 1;
    const CString path = Write("r.kvr", vxtest::ReportFileBytes(content));
    CQxbbData grid;
    ASSERT_TRUE(grid.LoadFile(path, FALSE));
    CFormulaVar z;
    EXPECT_TRUE(grid.varTable.Lookup("#z", z));
}

TEST_F(QxbbDataTest, ChildFilesAndHeaders) {
    const CString child = CString(dir.file("1.BSJ"));
    vxtest::WriteChildFile(child.GetString(), 2, 1, {"5", "\x01\x01\x01" "7"});
    CQxbbData grid;
    ASSERT_TRUE(grid.LoadFile(child, FALSE));
    EXPECT_EQ(grid.nColNum, 2);
    EXPECT_EQ(grid.arCellText[1], CString("\x01\x01\x01" "7"));

    // The header of a child file is no report header.
    CQxbbData header;
    EXPECT_FALSE(header.LoadFile(child, TRUE));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], CString("非Vexlor报表软件！"));

    CQxbbData reportHeader;
    EXPECT_TRUE(reportHeader.LoadFile(Write("H.KVR", vxtest::ReportFileBytes(TwoByThree())), TRUE));
    EXPECT_EQ(reportHeader.sReadPsd, CString("读"));
    EXPECT_EQ(reportHeader.nRowNum, 0);
}

TEST_F(QxbbDataTest, EmptyAndForeignFilesAreRefused) {
    struct Case {
        std::string name, bytes;
        const char* message;  // null: none
    };
    vxtest::ReportFileContent noRows;
    noRows.columns = 3;
    vxtest::ReportFileContent other;
    other.mark = "Other 1.0";
    other.rows = other.columns = 1;
    const Case cases[] = {
        {"empty.KVR", "", nullptr},
        {"rows.KVR", vxtest::ReportFileBytes(noRows), "空文件！"},
        {"mark.KVR", vxtest::ReportFileBytes(other), "非Vexlor报表软件！"},
        {"x.TXT", vxtest::ReportFileBytes(TwoByThree()), nullptr},
    };
    for (const Case& c : cases) {
        g_messages.clear();
        CQxbbData grid;
        EXPECT_FALSE(grid.LoadFile(Write(c.name, c.bytes), FALSE)) << c.name;
        if (c.message) {
            ASSERT_EQ(g_messages.size(), 1u) << c.name;
            EXPECT_EQ(g_messages[0], CString(c.message)) << c.name;
        } else {
            EXPECT_TRUE(g_messages.empty()) << c.name;
        }
    }
    g_messages.clear();
    CQxbbData grid;
    EXPECT_FALSE(grid.LoadFile(CString(dir.file("none.KVR")), FALSE));
    EXPECT_EQ(g_messages, (std::vector<CString>{"打开文档失败。"}));
}

TEST_F(QxbbDataTest, DamagedFilesFailAtEveryLength) {
    const std::string whole = vxtest::ReportFileBytes(TwoByThree());
    for (size_t n = 1; n < whole.size(); ++n) {
        g_messages.clear();
        CQxbbData grid;
        EXPECT_FALSE(grid.LoadFile(Write("cut.KVR", whole.substr(0, n)), FALSE)) << n;
        EXPECT_EQ(g_messages.size(), 1u) << n;
    }
}

TEST_F(QxbbDataTest, HostileCountsFailBeforeAnythingIsSized) {
    vxtest::ReportFileContent content;
    content.rows = content.columns = 1;
    content.cells = {"1"};
    content.columnBreaks = {1};
    content.variables = {{"#a", "1", 4, ""}};
    const std::string good = vxtest::ReportFileBytes(content);
    auto patched = [&](size_t at, int value) {
        std::string b = good;
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return b;
    };
    const size_t columns = 13, rows = 17;
    // From the end: the variable (10 bytes), its count, bIsRowFirst, the row
    // break count, the one column break and the column break count.
    const size_t variables = good.size() - 10 - 4;
    const size_t breaks = variables - 4 - 4 - 4 - 4;
    const std::pair<size_t, int> cases[] = {
        {columns, 0x7FFFFFFF}, {rows, 0x7FFFFFFF}, {columns, 65536}, {rows, -5},
        {breaks, 0x40000000},  {variables, 0x10000000},
    };
    for (const auto& [at, value] : cases) {
        g_messages.clear();
        CQxbbData grid;
        EXPECT_FALSE(grid.LoadFile(Write("bad.KVR", patched(at, value)), FALSE)) << at << " " << value;
        EXPECT_EQ(g_messages.size(), 1u);
    }
    // The unpatched file reads.
    CQxbbData grid;
    EXPECT_TRUE(grid.LoadFile(Write("good.KVR", good), FALSE));
    EXPECT_EQ(grid.arColBreak.GetSize(), 1);
    EXPECT_EQ(grid.varTable.GetSize(), 1);
}

class ReportTablesTest : public QxbbDataTest {
protected:
    ReportTablesTest() {
        path = CString(dir.file("2024.cwd"));
        db.Create(path);
        db.Execute("CREATE TABLE bbInfo(nNo Long,sNa Char(60),sCopyRight Char(10),sWritePsd Char(20),"
                   "sReadPsd Char(20),nRowNum Long,nColNum Long)");
        db.Execute("CREATE TABLE bbInfo6(nNo Long,sSubNo char(15),nx Long,ny Long,sValue char(250))");
        db.Execute("CREATE TABLE bbInfo7(nNo Long,sSubNo char(15),sNa Char(60),srptNo Char(20))");
        db.Execute("INSERT INTO bbInfo VALUES(3,'利润表','Qxbb-> 1.0','','',-3,-4)");
        db.Execute("INSERT INTO bbInfo6 VALUES(3,'1\\2',2,3,'12.5')");
        db.Execute("INSERT INTO bbInfo6 VALUES(3,'1\\2',0,1,'before')");
        db.Execute("INSERT INTO bbInfo6 VALUES(3,'1\\2',1,4,'below')");
        db.Execute("INSERT INTO bbInfo7 VALUES(3,'1\\2','二月','3\\1\\2')");
    }
    CString path;
    CDaoDatabase db;
};

TEST_F(ReportTablesTest, AReferenceReadsTheSizeAndOneChildTablesValues) {
    CQxbbData grid;
    ASSERT_TRUE(grid.LoadByReference(path + "/3/1/2", nullptr));
    EXPECT_EQ(grid.nRowNum, 3);
    EXPECT_EQ(grid.nColNum, 4);
    ASSERT_EQ(grid.arCellText.GetSize(), 12);
    EXPECT_EQ(grid.arCellText[2 * 4 + 1], CString("12.5"));
    for (int i = 0; i < 12; ++i) {
        if (i != 9) {
            EXPECT_EQ(grid.arCellText[i], CString("")) << i;
        }
    }
    EXPECT_EQ(grid.sNa, CString("利润表"));
    EXPECT_EQ(grid.sTitle, CString("二月"));
    EXPECT_EQ(grid.srptNo, CString("3\\1\\2"));

    // Without a data file in the reference the given database is read.
    CQxbbData same;
    ASSERT_TRUE(same.LoadByReference("3/1/2", &db));
    EXPECT_EQ(same.arCellText[9], CString("12.5"));
    CQxbbData none;
    EXPECT_FALSE(none.LoadByReference("3/1/2", nullptr));
    EXPECT_FALSE(none.LoadByReference(CString(dir.file("1999.cwd")) + "/3/1", nullptr));
    EXPECT_FALSE(std::filesystem::exists(dir.file("1999.cwd")));
    EXPECT_FALSE(none.LoadByReference(CString(dir.file("R.KVR")), &db));
    // A report not in the tables leaves the grid empty.
    EXPECT_TRUE(none.LoadByReference("4/1", &db));
    EXPECT_EQ(none.nRowNum, 0);
    EXPECT_EQ(none.arCellText.GetSize(), 0);
}

TEST_F(ReportTablesTest, DamagedHeadersAndQuotedChildNumbersReadNothing) {
    db.Execute("INSERT INTO bbInfo VALUES(5,'大表','Qxbb-> 1.0','','',-2147483648,-2147483647)");
    CQxbbData grid;
    EXPECT_TRUE(grid.LoadByReference("5/1", &db));
    EXPECT_EQ(grid.nRowNum, 0);
    EXPECT_EQ(grid.arCellText.GetSize(), 0);

    CQxbbData quoted;
    EXPECT_TRUE(quoted.LoadByReference("3/1' OR 'a'='a", &db));
    for (int i = 0; i < quoted.arCellText.GetSize(); ++i) EXPECT_EQ(quoted.arCellText[i], CString("")) << i;
}

}  // namespace
