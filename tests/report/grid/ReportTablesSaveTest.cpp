// A report saved into and loaded from the report tables of a real year file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "formula/FormulaVarTable.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/JetError.h"
#include "report/grid/QxbbData.h"
#include "support/TempDir.h"

namespace {

// Saves reports built in memory to an empty year database and checks the stored rows with direct
// queries as well as by loading the report back. The fixture gives each test its own database file
// with the report tables and a variable table, a builder of regular reports, and a reader that
// turns a table's rows into comparable strings. That reader looks at report number 1 only, so the
// tests save under that number. Rows written straight by SQL stand in for older, damaged or
// foreign data, and show which tables a save has rewritten. Most expected values rest on three
// conventions: cells are kept row by row, table positions count from 1, and a cell's text joins up
// to four fields with the byte 0x01.
class ReportSaveTest : public ::testing::Test {
protected:
    ReportSaveTest() {
        db.Create(dir.file("2025.cwd").c_str());
        db.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
        CQxbbData::CreateTables(&db);
    }

    // A report of the given size, every cell "r,c" with a fetch formula on the first.
    static CQxbbData Report(int rows, int columns) {
        CQxbbData g;
        g.sNa = "利润表";
        g.nRowNum = rows;
        g.nColNum = columns;
        g.arCellText.SetSize(rows * columns);
        g.arBackColor.SetSize(rows * columns);
        g.arAlign.SetSize(rows * columns);
        g.arSpanStart.SetSize(rows * columns);
        g.arSpanEnd.SetSize(rows * columns);
        g.arNumFormat.SetSize(rows * columns);
        for (int i = 0; i < rows * columns; ++i) {
            // Index i runs along a row first: with 4 columns, i = 5 is row 1, column 1, and reads
            // "1,1". In the tables the same cell is nx = 2 (column), ny = 2 (row).
            g.arCellText[i].Format("%d,%d", i / columns, i % columns);
            g.arBackColor[i] = 0xFFFFFF;
            // White and {2, 2} are also what a load gives a cell that has no format row, so a
            // plain report adds no rows to bbInfo4 for them. The grey lines below do add rows,
            // which tests that count rows must allow for.
            g.arNumFormat[i] = CQxbbData::Pair{2, 2};
        }
        g.arCellText[0] += "\x01" "sum(A2:A3)";
        // Lines belong to grid points, not cells, so there is one more each way: a 3 x 4 report
        // has 12 cells but 4 * 5 = 20 points, the last at index 19.
        g.arLineStyle.SetSize((rows + 1) * (columns + 1));
        g.arLineColor.SetSize((rows + 1) * (columns + 1));
        for (int i = 0; i < (rows + 1) * (columns + 1); ++i) {
            g.arLineStyle[i] = CQxbbData::Pair{1, 1};
            g.arLineColor[i] = CQxbbData::Pair{0xC0C0C0, 0xC0C0C0};
        }
        g.arRowHeight.SetSize(rows);
        g.arColWidth.SetSize(columns);
        for (int i = 0; i < rows; ++i) g.arRowHeight[i] = 70;
        for (int i = 0; i < columns; ++i) g.arColWidth[i] = 300;
        return g;
    }

    // The rows of a table for report 1, in order, each as its columns joined by ":".
    std::vector<std::string> Rows(const char* table, const char* columns) {
        std::vector<std::string> names;
        CString list;
        // Cuts the list at its commas. The last name has no comma after it, so p moves to the
        // terminating zero there and the loop ends.
        for (const char* p = columns; *p;) {
            const char* end = std::strchr(p, ',');
            names.emplace_back(p, end ? static_cast<size_t>(end - p) : std::strlen(p));
            p = end ? end + 1 : p + std::strlen(p);
            if (list.GetLength()) list += ",";
            // rtrim gives numbers as text and drops trailing blanks, so every column can be read
            // through a text field. The ordering uses the bare column names instead, so numeric
            // columns sort as numbers, not as text.
            list += FormatString("rtrim(%s)", names.back().c_str());
        }
        QX_Dbset rs(0, 0, static_cast<int>(names.size()), &db);
        // The engine names unnamed expressions Expr1000, Expr1001 and so on, in select order. The
        // recordset finds its fields by name, so these have to match.
        for (size_t i = 0; i < names.size(); ++i) rs.m_TextName[static_cast<int>(i)].Format("Expr%zu", 1000 + i);
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                FormatString("Select %s From %s Where nNo=1 Order By %s", list.GetString(), table, columns));
        std::vector<std::string> rows;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            std::string row;
            for (size_t i = 0; i < names.size(); ++i) row += (i ? ":" : "") + std::string(rs.m_Text[static_cast<int>(i)].GetString());
            rows.push_back(row);
        }
        return rows;
    }

    // Must stay declared before db: members are built in this order and destroyed in reverse, so
    // the directory is there when the constructor creates the file and outlives the database
    // object.
    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(ReportSaveTest, AWholeReportReadsBackAsItWasSaved) {
    CQxbbData g = Report(3, 4);
    g.sWritePsd = "w";
    g.srptNo = "7";
    // The literal is split because a hex escape takes in every hex digit that follows: written
    // together, "\x01a" would be the single byte 0x1A.
    g.arCellText[5] = "甲\x01\x01" "a";
    g.arAlign[2] = CQxbbData::Pair{6, 4};
    // Cell 2 is column 2 of row 0, and its span ends at column 3, row 1. Both alignments are
    // nonzero, so the span is in use and has to lie in the grid around its cell to come back
    // unchanged.
    g.arSpanEnd[2] = CQxbbData::Pair{3, 1};
    g.arNumFormat[3] = CQxbbData::Pair{-1, 0};
    g.arBackColor[11] = 255;
    g.arLineStyle[19] = CQxbbData::Pair{2, 0};
    g.arColWidth[3] = 420;
    g.arColBreak.Add(2);
    g.arRowBreak.Add(1);
    g.arRowBreak.Add(2);
    g.bIsRowFirst = 3;
    g.sizePaper = CQxbbData::Pair{2970, 2100};
    g.rectStatic = CQxbbData::Area{0, 3, 0, 0};
    g.nCurRow = 2;
    g.varTable.Add("#a", "1", 4, "");
    g.SaveToDatabase(1, "", TRUE, &db);

    // Counts stored negated; the paper exchanged; the catalogue row.
    EXPECT_EQ(QueryLong(&db, "Select nRowNum+0 From bbInfo Where nNo=1"), -3);
    EXPECT_EQ(QueryLong(&db, "Select nColNum+0 From bbInfo Where nNo=1"), -4);
    EXPECT_EQ(QueryText(&db, "Select rtrim(sizePaper) From bbInfo1 Where nNo=1"), CString("2100 2970"));
    EXPECT_EQ(QueryText(&db, "Select rtrim(sNa) From bbInfo7 Where nNo=1 And sSubNo=''"), CString("利润表"));
    // The cell "x", 0x01, 0x01, "a": mother text x, no fetch formula, audit formula a.
    EXPECT_EQ(Rows("bbInfo5", "sFlg,nx,ny,sValue"),
              (std::vector<std::string>{"0:1:1:0,0", "0:1:2:1,0", "0:1:3:2,0", "0:2:1:0,1", "0:2:2:甲",
                                        "0:2:3:2,1", "0:3:1:0,2", "0:3:2:1,2", "0:3:3:2,2", "0:4:1:0,3", "0:4:2:1,3",
                                        "0:4:3:2,3", "1:1:1:sum(A2:A3)", "2:2:2:a"}));

    CQxbbData back;
    ASSERT_TRUE(back.LoadFromDatabase(1, "", FALSE, &db));
    // The title was left unset in g. The catalogue row of the report itself, with an empty child
    // number, carries the report name, and the load hands that back as the title.
    EXPECT_EQ(back.sTitle, CString("利润表"));
    EXPECT_EQ(back.srptNo, CString("7"));
    EXPECT_EQ(back.nRowNum, 3);
    EXPECT_EQ(back.nColNum, 4);
    // The current row was 2 when saved; it is not part of the stored report, so a load leaves it
    // at 0.
    EXPECT_EQ(back.nCurRow, 0);
    // The saved text had one separator, the loaded one has two: a load without a child number puts
    // back the separators of empty fields as well. Comparing raw cell texts across a save and a
    // load therefore shows differences where the fields are equal.
    EXPECT_EQ(back.arCellText[0], CString("0,0\x01" "sum(A2:A3)\x01"));
    EXPECT_EQ(back.arCellText[5], CString("甲\x01\x01" "a"));
    EXPECT_TRUE(back.IsPageLayoutEqual(g));
    EXPECT_TRUE(back.IsPageBreaksEqual(g));
    EXPECT_TRUE(back.IsLineSizesEqual(g));
    EXPECT_TRUE(back.IsHeaderEqual(g));
    // The variables live in QXVAR, outside the bbInfo tables, under nSoft 3 and the report number.
    // Queries on them need both keys.
    EXPECT_EQ(back.varTable.nSoft, 3);
    EXPECT_EQ(back.varTable.nNo, 1);
    EXPECT_TRUE(back.IsVariablesEqual(g));
    // Lines read back black where the table holds none; the rest as saved.
    EXPECT_EQ(back.arLineStyle[19], (CQxbbData::Pair{2, 0}));
    EXPECT_EQ(back.arLineColor[0], (CQxbbData::Pair{0xC0C0C0, 0xC0C0C0}));
    EXPECT_EQ(back.arAlign[2], (CQxbbData::Pair{6, 4}));
    EXPECT_EQ(back.arSpanEnd[2], (CQxbbData::Pair{3, 1}));
    EXPECT_EQ(back.arNumFormat[3], (CQxbbData::Pair{-1, 0}));
    EXPECT_EQ(back.arBackColor[11], 255);
    EXPECT_TRUE(back.IsFormatsEqual(g));

    // A header stored positive by an older release reads the same.
    db.Execute("Update bbInfo Set nRowNum=3 Where nNo=1");
    CQxbbData old;
    ASSERT_TRUE(old.LoadFromDatabase(1, "", TRUE, &db));
    EXPECT_EQ(old.nRowNum, 3);
    // Report 2 has no header row. The load answers FALSE for that and does not throw.
    EXPECT_FALSE(CQxbbData().LoadFromDatabase(2, "", FALSE, &db));
}

TEST_F(ReportSaveTest, FormatsAreStoredOnlyWhereTheyDifferFromTheTableDefaults) {
    // One cell has 2 * 2 = 4 grid points, hence the four rows expected below. 12632256 is 0xC0C0C0
    // in decimal.
    CQxbbData grey = Report(1, 1);
    grey.SaveToDatabase(1, "", TRUE, &db);
    // Grey lines: one flag-1 row per grid point.
    EXPECT_EQ(Rows("bbInfo4", "sFlg,nx,ny,sValue"),
              (std::vector<std::string>{"1:1:1:12632256 12632256", "1:1:2:12632256 12632256",
                                        "1:2:1:12632256 12632256", "1:2:2:12632256 12632256"}));
    CQxbbData black = grey;
    for (int i = 0; i < 4; ++i) black.arLineColor[i] = CQxbbData::Pair{0, 0};
    // Saved over the grey report under the same number. Black needs no rows, so the table ends up
    // empty only if the save also removes the four grey rows already there.
    black.SaveToDatabase(1, "", TRUE, &db);
    EXPECT_TRUE(Rows("bbInfo4", "sValue").empty());
    CQxbbData back;
    ASSERT_TRUE(back.LoadFromDatabase(1, "", FALSE, &db));
    EXPECT_EQ(back.arLineColor[3], (CQxbbData::Pair{0, 0}));
}

TEST_F(ReportSaveTest, TheStyleTextIsStoredInPiecesThatKeepTheirBlanks) {
    struct Case {
        std::string text;
        // Expected length of each piece in bytes, leaving out the two bytes that every stored
        // piece has on top.
        std::vector<size_t> pieces;
    };
    // The 60 bytes of the first text split as 27 + 27 + 6. In the second, 43 bytes split as 27 +
    // 16, and the last piece ends in three blanks that rtrim would drop if nothing stood behind
    // them. In the third, the first piece grows to 26 + 2 = 28 bytes, leaving 2 + 1 = 3.
    const Case cases[] = {
        {std::string(57, 'a') + "end", {27, 27, 6}},
        {std::string(40, 'b') + "   ", {27, 16}},
        // A double-byte character that starts at the 27th byte stays whole.
        {std::string(26, 'c') + "汇总" + "x", {28, 3}},
        {"It's '并'", {9}},
    };
    for (const Case& c : cases) {
        CQxbbData g = Report(1, 1);
        g.sStyleText = c.text.c_str();
        g.SaveToDatabase(1, "", TRUE, &db);
        const std::vector<std::string> rows = Rows("bbInfo4", "sValue");
        // The four extra rows are the grey line colours of the 1 x 1 report, kept in the same
        // table under another flag.
        ASSERT_EQ(rows.size(), c.pieces.size() + 4) << c.text;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            // Pieces carry flag 7 and are numbered from 0 in ny, unlike cell positions, which
            // start at 1. The added 2 is for the bytes stored around the piece; they also keep its
            // trailing blanks from being trimmed.
            EXPECT_EQ(QueryText(&db, FormatString("Select rtrim(sValue) From bbInfo4 Where nNo=1 And sFlg='7' And ny=%zu", i))
                          .GetLength(),
                      static_cast<int>(c.pieces[i] + 2))
                << c.text << " " << i;
        }
        CQxbbData back;
        ASSERT_TRUE(back.LoadFromDatabase(1, "", FALSE, &db));
        EXPECT_EQ(back.sStyleText, CString(c.text.c_str()));
    }
}

TEST_F(ReportSaveTest, QuotesInEveryTextAreStoredAndReadBack) {
    CQxbbData g = Report(1, 2);
    g.sNa = "O'Neil's";
    g.sTitle = "'月'";
    g.srptNo = "1'2";
    g.sWritePsd = "a'b";
    g.sReadPsd = "'";
    // A quote in each of the four fields in turn: text, fetch formula, audit formula, child value.
    // The next cell has only its child value, behind three separators.
    g.arCellText[0] = "It's 5\x01" "get('A1')\x01" "'\x01" "child's";
    g.arCellText[1] = "\x01\x01\x01" "x'";
    g.varTable.Add("#q", "\"'\"", 5, "it's");
    g.SaveToDatabase(1, "1/2'", FALSE, &db);

    // In a cell text the quote is stored as the byte 0x0F and turned back by the load, so a query
    // that reads the table directly sees that byte.
    EXPECT_EQ(QueryText(&db, "Select rtrim(sValue) From bbInfo5 Where nNo=1 And sFlg='0' And nx=1"), CString("It\x0fs 5"));
    CQxbbData back;
    ASSERT_TRUE(back.LoadFromDatabase(1, "1/2'", FALSE, &db));
    EXPECT_EQ(back.sNa, g.sNa);
    EXPECT_EQ(back.sTitle, g.sTitle);
    EXPECT_EQ(back.srptNo, g.srptNo);
    EXPECT_EQ(back.sWritePsd, g.sWritePsd);
    EXPECT_EQ(back.sReadPsd, g.sReadPsd);
    EXPECT_EQ(back.arCellText[0], g.arCellText[0]);
    EXPECT_EQ(back.arCellText[1], g.arCellText[1]);
    EXPECT_TRUE(back.IsVariablesEqual(g));
    // The child number is stored differently from cell texts: its slash becomes a backslash, while
    // the quote stays a quote. The doubled quote is SQL's spelling of one, so the key searched for
    // is 1\2'.
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From bbInfo7 Where nNo=1 And sSubNo='1\\2'''"), 1);
}

TEST_F(ReportSaveTest, AChildTableReadsWithOrWithoutItsMotherTexts) {
    CQxbbData g = Report(1, 2);
    g.sTitle = "一月";
    g.arCellText[1] += "\x01\x01\x01" "12.5";
    g.SaveToDatabase(1, "1", FALSE, &db);
    EXPECT_EQ(Rows("bbInfo6", "sSubNo,nx,ny,sValue"), (std::vector<std::string>{"1:2:1:12.5"}));

    CQxbbData texts;
    // With TRUE the cells hold the child's values alone, with no separators, and a cell without a
    // value is empty. With FALSE, further down, the same values come as the fourth field behind
    // the mother texts.
    ASSERT_TRUE(texts.LoadFromDatabase(1, "1", TRUE, &db));
    EXPECT_EQ(texts.arCellText[0], CString(""));
    EXPECT_EQ(texts.arCellText[1], CString("12.5"));
    EXPECT_EQ(texts.sTitle, CString("一月"));
    EXPECT_EQ(texts.varTable.GetSize(), 0);
    CQxbbData whole;
    ASSERT_TRUE(whole.LoadFromDatabase(1, "1", FALSE, &db));
    EXPECT_EQ(whole.arCellText[0], CString("0,0\x01" "sum(A2:A3)\x01\x01"));
    EXPECT_EQ(whole.arCellText[1], CString("0,1\x01\x01\x01" "12.5"));
}

TEST_F(ReportSaveTest, ASaveOfChangesRewritesOnlyTheChangedTables) {
    CQxbbData saved = Report(2, 2);
    saved.arColBreak.Add(1);
    saved.varTable.Add("#a", "1", 4, "");
    saved.SaveToDatabase(1, "", TRUE, &db);
    // Rows no writer makes mark the tables a save rewrites.
    for (const char* table : {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5"})
        db.Execute(FormatString("Update %s Set nNo=1 Where nNo=1", table));
    // The 2 x 2 report has no break at 99 and no cell at 9,9, so a save that rewrites one of these
    // tables drops the row for good. A mark still there afterwards means its table was left alone.
    db.Execute("Insert Into bbInfo2(nNo,sFlg,sValue) Values(1,'1','99')");
    db.Execute("Insert Into bbInfo4(nNo,sFlg,nx,ny,sValue) Values(1,'2',9,9,'1')");
    db.Execute("Insert Into bbInfo5(nNo,sFlg,nx,ny,sValue) Values(1,'0',9,9,'mark')");
    db.Execute("Update bbInfo Set sNa='mark' Where nNo=1");
    db.Execute("Update bbInfo1 Set nScrFact=7 Where nNo=1");
    db.Execute("Update QXVAR Set SEXP='7' Where nSoft=3 And nNo=1");
    db.Execute("Insert Into bbInfo6(nNo,sSubNo,nx,ny,sValue) Values(1,'2',1,1,'kept')");

    CQxbbData g = saved;
    // Both reports must hold the same variables, since the check on QXVAR below expects the
    // planted 7 to survive, and that needs the save to find no difference there.
    g.varTable = saved.varTable;
    g.arColWidth[1] = 555;
    // The comparison is between the two reports in memory, not with the database: the stored name
    // is already "mark", unlike g's, and yet it stays. Only the width differs, so only bbInfo3 is
    // written.
    g.SaveChangesToDatabase(saved, TRUE, 1, "", &db);
    EXPECT_EQ(Rows("bbInfo3", "sFlg,nxy,nValue"),
              (std::vector<std::string>{"0:1:300", "0:2:555", "1:1:70", "1:2:70"}));
    EXPECT_EQ(QueryText(&db, "Select rtrim(sNa) From bbInfo Where nNo=1"), CString("mark"));
    EXPECT_EQ(QueryLong(&db, "Select nScrFact+0 From bbInfo1 Where nNo=1"), 7);
    // The report's own column break and the planted row; a rewrite would leave 1.
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From bbInfo2 Where nNo=1"), 2);
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From bbInfo4 Where nNo=1 And nx=9"), 1);
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From bbInfo5 Where nNo=1 And nx=9"), 1);
    EXPECT_EQ(QueryText(&db, "Select rtrim(SEXP) From QXVAR Where nSoft=3 And nNo=1"), CString("7"));

    // A child number writes that child's values and catalogue row too, no other child's.
    g.sTitle = "二月";
    g.arCellText[3] = "1,1\x01\x01\x01" "8";
    // Comparing g with itself finds no changed table, yet the child's values and catalogue row are
    // written: they do not depend on the comparison. The new value in cell 3 is the fourth field,
    // so the mother texts stay untouched too.
    g.SaveChangesToDatabase(g, TRUE, 1, "1", &db);
    EXPECT_EQ(Rows("bbInfo6", "sSubNo,nx,ny,sValue"),
              (std::vector<std::string>{"1:2:2:8", "2:1:1:kept"}));
    EXPECT_EQ(QueryText(&db, "Select rtrim(sNa) From bbInfo7 Where nNo=1 And sSubNo='1'"), CString("二月"));
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From bbInfo5 Where nNo=1 And nx=9"), 1);

    // Without the compare flag everything is written.
    g.SaveChangesToDatabase(g, FALSE, 1, "", &db);
    EXPECT_EQ(QueryText(&db, "Select rtrim(sNa) From bbInfo Where nNo=1"), CString("利润表"));
    // A full write first clears the report's rows, so the planted row at 9,9 is gone here, not
    // merely joined by the proper ones.
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From bbInfo5 Where nNo=1 And nx=9"), 0);
    EXPECT_EQ(QueryText(&db, "Select rtrim(SEXP) From QXVAR Where nSoft=3 And nNo=1"), CString("1"));
}

TEST_F(ReportSaveTest, AFailedSaveLeavesTheStoredReportAsItWas) {
    CQxbbData g = Report(2, 2);
    g.arCellText[3] += "\x01\x01\x01" "7";
    g.SaveToDatabase(1, "1", FALSE, &db);
    // Taken after the good save, as the state that each refused save below has to leave behind.
    const std::vector<std::string> texts = Rows("bbInfo5", "sFlg,nx,ny,sValue");
    const std::vector<std::string> formats = Rows("bbInfo4", "sFlg,nx,ny,sValue");

    // Every text the tables cannot hold is refused naming the cell or the field as the
    // user knows it, never the column of the table.
    struct Case {
        const char* what;
        void (*change)(CQxbbData&);
        const char* message;
    };
    // The lengths are the smallest that fail: 251 bytes against 250, 61 against 60, and likewise
    // 901 rows and 61 columns. Messages name cells as the user sees them: in two columns, index 1
    // is B1, 2 is A2 and 3 is B2.
    const Case cases[] = {
        {"a cell text beyond 250 bytes", [](CQxbbData& c) { c.arCellText[3] = CString('x', 251); },
         "单元格B2的内容的文字长于250个字节（一个汉字占2个字节），不能存盘！"},
        {"a formula beyond 250 bytes", [](CQxbbData& c) { c.arCellText[1] = "1\x01" + CString('x', 251); },
         "单元格B1的取数公式的文字长于250个字节（一个汉字占2个字节），不能存盘！"},
        {"a name beyond 60 bytes", [](CQxbbData& c) { c.sNa = CString('n', 61); },
         "“报表名称”的文字长于60个字节（一个汉字占2个字节），不能存盘！"},
        {"a child value beyond 250 bytes", [](CQxbbData& c) { c.arCellText[2] = "\x01\x01\x01" + CString('v', 251); },
         "单元格A2的子表数值的文字长于250个字节（一个汉字占2个字节），不能存盘！"},
        {"a variable beyond its column", [](CQxbbData& c) { c.varTable.Add("#toolongname", "1", 4, ""); },
         "第1个变量的“变量名”的文字长于10个字节（一个汉字占2个字节），不能存盘！"},
        {"a cell ending in half a character", [](CQxbbData& c) { c.arCellText[3] = "合计\xBA"; },
         "单元格B2的内容的文字有不是汉字编码（代码页 936）的字节或残缺的汉字，不能存盘！"},
        {"a child value with a byte outside the code page", [](CQxbbData& c) { c.arCellText[2] = "\x01\x01\x01" "12\x81\x7F" "3"; },
         "单元格A2的子表数值的文字有不是汉字编码（代码页 936）的字节或残缺的汉字，不能存盘！"},
        // No reader opens a report beyond the grid limits: none is stored.
        {"more rows than a grid holds", [](CQxbbData& c) { c.nRowNum = 901; c.arCellText.SetSize(901 * 2); },
         "报表“(1)利润表”有901行、2栏，超出900行、60栏，不能存盘！"},
        {"more columns than a grid holds", [](CQxbbData& c) { c.nColNum = 61; c.arCellText.SetSize(2 * 61); },
         "报表“(1)利润表”有2行、61栏，超出900行、60栏，不能存盘！"},
    };
    for (const Case& c : cases) {
        CQxbbData changed = g;
        // Two valid changes go along with the bad one. A save that wrote widths or lines before it
        // met the bad text, and did not undo them, would show up in bbInfo3 and bbInfo4 below.
        changed.arColWidth[0] = 1;
        changed.arLineStyle[0] = CQxbbData::Pair{0, 0};
        c.change(changed);
        // The full save and the save of changes must both refuse, with the same message.
        for (bool whole : {true, false}) {
            try {
                if (whole) changed.SaveToDatabase(1, "1", FALSE, &db);
                else changed.SaveChangesToDatabase(g, TRUE, 1, "1", &db);
                // Reached only when the save did not throw.
                ADD_FAILURE() << c.what;
            } catch (CDaoException& e) {
                EXPECT_EQ(e.GetDescription(), CString(c.message)) << c.what;
            }
        }
        EXPECT_EQ(Rows("bbInfo5", "sFlg,nx,ny,sValue"), texts) << c.what;
        EXPECT_EQ(Rows("bbInfo4", "sFlg,nx,ny,sValue"), formats) << c.what;
        // The first row in this order is the width of column 1, which the changed report sets to
        // 1.
        EXPECT_EQ(Rows("bbInfo3", "sFlg,nxy,nValue").front(), "0:1:300") << c.what;
        EXPECT_EQ(Rows("bbInfo6", "sValue"), (std::vector<std::string>{"7"})) << c.what;
        EXPECT_EQ(QueryText(&db, "Select rtrim(sNa) From bbInfo Where nNo=1"), CString("利润表")) << c.what;
    }

    // One child table's values with its catalogue row: whole or not at all.
    CQxbbData child = g;
    // The new title is valid and only the value is too long, so the old catalogue name shows that
    // the two are written together. That name is empty because g had no title when it was saved.
    child.sTitle = "新名";
    child.arCellText[0] = "\x01\x01\x01" + CString('v', 251);
    EXPECT_THROW(child.WriteChildValues(1, "1", FALSE, &db), CDaoException);
    EXPECT_EQ(Rows("bbInfo6", "sValue"), (std::vector<std::string>{"7"}));
    EXPECT_EQ(QueryText(&db, "Select rtrim(sNa) From bbInfo7 Where nNo=1 And sSubNo='1'"), CString(""));
}

TEST_F(ReportSaveTest, RowsOutsideTheGridAndValuesThatDoNotParseAreIgnored) {
    db.Execute("Insert Into bbInfo Values(1,'x','Qxbb-> 1.0','','',-2,-2)");
    db.Execute("Insert Into bbInfo1 Values(1,'1 2 x','','9999999999 3',3,100,100)");
    // Positions 1 and 2 are inside the 2 x 2 grid for cells, rows and columns, while line points
    // go up to 3. So 3,3 counts for a line style (flag 0) but not for a background colour (flag
    // 2). The extreme numbers would overflow an int if an index were worked out before the range
    // check.
    const char* rows[] = {
        "Insert Into bbInfo2 Values(1,'0','x')",
        "Insert Into bbInfo2 Values(1,'1','5')",
        "Insert Into bbInfo3 Values(1,'1',0,9)",
        "Insert Into bbInfo3 Values(1,'1',3,9)",
        "Insert Into bbInfo3 Values(1,'0',2,44)",
        "Insert Into bbInfo3 Values(1,'0',-2147483648,44)",
        "Insert Into bbInfo4 Values(1,'0',3,3,'2 2')",
        "Insert Into bbInfo4 Values(1,'2',3,3,'5')",
        "Insert Into bbInfo4 Values(1,'2',0,1,'5')",
        "Insert Into bbInfo4 Values(1,'2',2,-2147483648,'5')",
        "Insert Into bbInfo4 Values(1,'6',2147483647,2147483647,'5')",
        "Insert Into bbInfo4 Values(1,'3',2,2,'x y')",
        "Insert Into bbInfo4 Values(1,'9',1,1,'5')",
        "Insert Into bbInfo5 Values(1,'0',3,1,'outside')",
        "Insert Into bbInfo5 Values(1,'0',1,-1,'outside')",
        "Insert Into bbInfo5 Values(1,'1',2,2,'in')",
        "Insert Into bbInfo6 Values(1,'1',-2147483648,2147483647,'outside')",
        "Insert Into bbInfo6 Values(1,'1',1,3,'outside')",
    };
    for (const char* sql : rows) db.Execute(sql);
    CQxbbData g;
    // The object is not empty before the load, which must size the array for the four cells anew
    // and not build on what is there.
    g.arAlign.Add(CQxbbData::Pair{7, 7});
    ASSERT_TRUE(g.LoadFromDatabase(1, "1", FALSE, &db));
    // Parsing "1 2 x" gives 1 and 2, and the numbers that cannot be read become 0.
    EXPECT_EQ(g.rectBound, (CQxbbData::Area{1, 2, 0, 0}));
    EXPECT_EQ(g.rectStatic, (CQxbbData::Area{}));
    // Landscape: stored exchanged; a number beyond an int is clamped.
    EXPECT_EQ(g.sizePaper, (CQxbbData::Pair{3, 2147483647}));
    EXPECT_EQ(g.arColBreak.GetSize(), 1);
    // Unlike a position outside the grid, a break value that does not parse is not dropped: "x" is
    // kept as 0.
    EXPECT_EQ(g.arColBreak[0], 0);
    EXPECT_EQ(g.arRowHeight.GetSize(), 2);
    EXPECT_EQ(g.arRowHeight[0], 0);
    EXPECT_EQ(g.arColWidth[1], 44);
    EXPECT_EQ(g.arLineStyle.GetSize(), 9);
    // The point at 3,3 of the 3 x 3 points: 2 * 3 + 2 = 8.
    EXPECT_EQ(g.arLineStyle[8], (CQxbbData::Pair{2, 2}));
    ASSERT_EQ(g.arBackColor.GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.arBackColor[i], 0xFFFFFF) << i;
        EXPECT_EQ(g.arNumFormat[i], (CQxbbData::Pair{2, 2})) << i;
    }
    EXPECT_EQ(g.arAlign[3], (CQxbbData::Pair{0, 0}));
    ASSERT_EQ(g.arCellText.GetSize(), 4);
    EXPECT_EQ(g.arCellText[0], CString("\x01\x01\x01"));
    // The only row for this cell is a fetch formula, so the text before it is empty. With a child
    // number there are three separators, even in cell 0, which has no stored fields at all.
    EXPECT_EQ(g.arCellText[3], CString("\x01" "in\x01\x01"));

    // Spans in use end up in the grid around their cells; unused ones and
    // good ones are kept as stored.
    const char* spans[] = {
        "Insert Into bbInfo4 Values(1,'3',1,1,'5 4')",  "Insert Into bbInfo4 Values(1,'4',1,1,'-7 99')",
        "Insert Into bbInfo4 Values(1,'5',1,1,'2147483647 -3')",
        "Insert Into bbInfo4 Values(1,'3',2,1,'5 0')",  "Insert Into bbInfo4 Values(1,'4',2,1,'0 -9')",
        "Insert Into bbInfo4 Values(1,'5',2,1,'1 -9')",
        "Insert Into bbInfo4 Values(1,'4',1,2,'-5 -6')",  // alignment 0: not in use
    };
    for (const char* sql : spans) db.Execute(sql);
    CQxbbData spanned;
    ASSERT_TRUE(spanned.LoadFromDatabase(1, "1", FALSE, &db));
    EXPECT_EQ(spanned.arSpanStart[0], (CQxbbData::Pair{0, 0}));
    // The end "2147483647 -3" of the first cell is pulled to column 1, the last one, and to row 0,
    // the cell's own. The start "-7 99" likewise becomes 0, 0, since a span cannot start below its
    // cell.
    EXPECT_EQ(spanned.arSpanEnd[0], (CQxbbData::Pair{1, 0}));
    // Each direction goes by its own alignment number. With "5 0" the span across is in use and
    // already good, 0 to 1, while the one down is not, so its -9 stays as stored.
    EXPECT_EQ(spanned.arSpanStart[1], (CQxbbData::Pair{0, -9}));
    EXPECT_EQ(spanned.arSpanEnd[1], (CQxbbData::Pair{1, -9}));
    EXPECT_EQ(spanned.arSpanStart[2], (CQxbbData::Pair{-5, -6}));

    // Counts beyond the grid or that overflow when negated: no report.
    for (const char* counts : {"nRowNum=-901", "nColNum=61", "nRowNum=-2147483648"}) {
        // Both counts are set back to -2 first, so that each round has a single bad one. This
        // relies on the later assignment winning when a column is set twice.
        db.Execute(FormatString("Update bbInfo Set nRowNum=-2,nColNum=-2,%s", counts));
        EXPECT_FALSE(CQxbbData().LoadFromDatabase(1, "1", FALSE, &db)) << counts;
    }
}

}  // namespace
