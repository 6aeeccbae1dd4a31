// Report snapshots and the report functions: files written with CArchive,
// report tables written with SQL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formula/FormulaHostFixture.h"
#include "platform/base/MessageBoxPort.h"
#include "support/ReportFiles.h"

namespace vxtest {
namespace {

std::vector<CString> g_messages;

// Takes the place of the message box: it keeps the text and answers OK at once, so a test can
// check that nothing was shown.
int RecordMessage(const CString& text, UINT) {
    g_messages.push_back(text);
    return vx::kIdOk;
}

class ReportSnapshotTest : public FormulaHostTest {
protected:
    ReportSnapshotTest() {
        // The vector is global and outlives the fixture; texts left by an earlier test would make
        // the checks for no messages fail.
        g_messages.clear();
        vx::SetMessageBoxHandler(RecordMessage);
    }
    ~ReportSnapshotTest() override { vx::SetMessageBoxHandler(nullptr); }

    // A report file of one row: its cells as given.
    CString Report(const std::string& name, std::vector<CString> cells) {
        ReportFileContent content;
        content.rows = 1;
        content.columns = static_cast<int>(cells.size());
        content.cells = std::move(cells);
        WriteReportFile(dir.file(name), content);
        return Path(name);
    }
    // Builds a loaded snapshot from memory, without a file. Cells run row by row, so a cell's
    // index is row * columns + column.
    static CReportSnapshot Snapshot(const CString& name, int rows, int columns, std::vector<CString> cells) {
        CStringArray a;
        for (const CString& c : cells) a.Add(c);
        CReportSnapshot s;
        s.SetCells(name, rows, columns, a);
        return s;
    }
    void CreateReportTables() {
        year.Execute("CREATE TABLE bbInfo(nNo Long,sNa Char(60),sCopyRight Char(10),sWritePsd Char(20),"
                     "sReadPsd Char(20),nRowNum Long,nColNum Long)");
        year.Execute("CREATE TABLE bbInfo6(nNo Long,sSubNo char(15),nx Long,ny Long,sValue char(250))");
        year.Execute("CREATE TABLE bbInfo7(nNo Long,sSubNo char(15),sNa Char(60),srptNo Char(20))");
    }
};

TEST_F(ReportSnapshotTest, BbWithoutAnyReportMakesTheEmptyReportTheDefault) {
    AddVariable("#d", "\"" + Path("missing.KVR") + "\"");
    CCaculateChild fresh;
    fresh.m_varTable = calc.m_varTable;
    // Here "#d" evaluates well but names a file that cannot be loaded, which gives
    // kErrorDefaultReport. An expression that itself fails gives kErrorDefaultLedger, as the next
    // test shows.
    EXPECT_FALSE(fresh.Prepare());
    EXPECT_EQ(fresh.GetErrorCode(), CCaculateChild::kErrorDefaultReport);

    CCaculateChild noDefault;
    int type = 0;
    // With no report at hand, bb() returns an empty name and leaves an empty snapshot, marked as
    // loaded, as the default. Prepare then does not load "#d", so the later call succeeds even
    // though its path is missing.
    EXPECT_EQ(Eval(noDefault, "bb()", &type), CString(""));
    EXPECT_EQ(type, kValueText);
    EXPECT_EQ(Eval(noDefault, "rownum()"), CString("0"));
    EXPECT_TRUE(noDefault.m_defaultSnapshot.m_bLoaded);
    // "#d" now names a report that does not exist, but the default is loaded.
    noDefault.m_varTable = calc.m_varTable;
    EXPECT_TRUE(noDefault.Prepare());
}

TEST_F(ReportSnapshotTest, PrepareLoadsTheDefaultReportFromHashD) {
    // The literal is split after \x01 because b is a hex digit and would otherwise be read as part
    // of the escape.
    const CString a = Report("A.KVR", {"\x1bG100\x01" "b1", "x"});
    AddVariable("#d", "\"" + a + "\"");
    ASSERT_TRUE(calc.Prepare());
    EXPECT_EQ(calc.m_defaultSnapshot.m_strName, a);
    EXPECT_EQ(Eval("colnum()"), CString("2"));
    EXPECT_EQ(Eval("bb()"), a);
    EXPECT_EQ(Eval("kvr()"), a);
    EXPECT_EQ(Eval("bsj()"), CString(""));

    // Without "#d" there is no default report and no failure.
    CCaculateChild other;
    EXPECT_TRUE(other.Prepare());
    EXPECT_FALSE(other.m_defaultSnapshot.m_bLoaded);
    // After this successful Prepare the code is -6, not 0, so success has to be read from the
    // return value and not by comparing the code with zero.
    EXPECT_EQ(other.GetErrorCode(), -6);
    // "#d" failing otherwise is -212.
    other.m_varTable.Add("#d", "1/0", kValueText, "");
    EXPECT_FALSE(other.Prepare());
    EXPECT_EQ(other.GetErrorCode(), CCaculateChild::kErrorDefaultLedger);
}

TEST_F(ReportSnapshotTest, OpenReportKeepsTheLastOneInSlotZero) {
    const CString a = Report("A.KVR", {"1"});
    const CString b = Report("B.KVR", {"2", "3"});
    const CString c = Report("C.KVR", {"4", "5", "6"});

    // A loaded default, though empty, keeps the first OpenReport from making A the default, so A
    // can later come only from the current snapshot or slot 0.
    calc.m_defaultSnapshot = Snapshot("D", 0, 0, {});
    ASSERT_TRUE(calc.OpenReport(a));
    ASSERT_TRUE(calc.OpenReport(b));
    EXPECT_EQ(calc.m_currentSnapshot.m_strName, b);
    EXPECT_EQ(calc.m_cacheSnapshots[0].m_strName, a);
    EXPECT_EQ(calc.m_defaultSnapshot.m_strName, CString("D"));

    // A is copied from the cache, not read: its file is gone.
    std::filesystem::remove(dir.file("A.KVR"));
    std::filesystem::remove(dir.file("B.KVR"));
    // Brings A from slot 0 over the current B without storing B. That is why the later
    // OpenReport(b) has to go to the file, which is gone, and fails.
    ASSERT_TRUE(calc.OpenReport(a));
    EXPECT_EQ(calc.m_currentSnapshot.m_nColNum, 1);
    EXPECT_EQ(calc.m_currentSnapshot.GetCell(0), CString("1"));
    EXPECT_EQ(calc.m_cacheSnapshots[0].m_strName, a);

    ASSERT_TRUE(calc.OpenReport(c));
    EXPECT_EQ(calc.m_cacheSnapshots[0].m_strName, a);
    ASSERT_TRUE(calc.OpenReport(b) == false);
    EXPECT_EQ(calc.GetErrorCode(), CCaculateChild::kErrorNoReport);
    for (int i = 1; i < CCaculateChild::kCacheSlots; ++i) EXPECT_FALSE(calc.m_cacheSnapshots[i].m_bLoaded);
}

TEST_F(ReportSnapshotTest, AThirdReportPutsTheSecondIntoSlotZero) {
    const CString a = Report("A.KVR", {"1"});
    const CString b = Report("B.KVR", {"2"});
    const CString c = Report("C.KVR", {"3"});
    ASSERT_TRUE(calc.OpenReport(a));
    EXPECT_EQ(calc.m_defaultSnapshot.m_strName, a);  // the first report opened becomes the default
    ASSERT_TRUE(calc.OpenReport(b));
    EXPECT_EQ(calc.m_cacheSnapshots[0].m_strName, a);
    ASSERT_TRUE(calc.OpenReport(c));
    // Opening C moves the outgoing B into slot 0 over A, which now survives only as the default
    // snapshot.
    EXPECT_EQ(calc.m_cacheSnapshots[0].m_strName, b);
    EXPECT_EQ(calc.m_defaultSnapshot.m_strName, a);
    EXPECT_EQ(calc.m_currentSnapshot.m_strName, c);
    EXPECT_EQ(Eval("rownum(\"" + c + "\")+colnum()"), CString("2"));
}

TEST_F(ReportSnapshotTest, NestedEvaluationsInheritTheContextButKeepWhatTheyLoad) {
    const CString a = Report("A.KVR", {"1", "2"});
    calc.m_nCurCol = 2;
    calc.m_nCurRow = 4;
    // iif evaluates its argument in a nested evaluator that takes over m_nCurCol and m_nCurRow;
    // cell() adds 1 to both, so 2 and 4 give "3,5".
    EXPECT_EQ(Eval("iif(1, cell(), 0)"), CString("3,5"));
    // A report opened inside an argument is not seen outside it.
    EXPECT_EQ(Eval("iif(1, colnum(\"" + a + "\"), 0)"), CString("2"));
    EXPECT_FALSE(calc.m_currentSnapshot.m_bLoaded);
    EXPECT_FALSE(calc.m_defaultSnapshot.m_bLoaded);
    // A report opened before is seen by nested evaluations, without a read.
    ASSERT_TRUE(calc.OpenReport(a));
    std::filesystem::remove(dir.file("A.KVR"));
    EXPECT_EQ(Eval("iif(1, colnum(\"" + a + "\")+rownum(), 0)"), CString("3"));
}

TEST_F(ReportSnapshotTest, MissingReportsAndOtherExtensionsFailWith202) {
    // This file exists with valid contents, so the second failure below comes from its extension
    // and not from a missing file.
    Report("T.TXT", {"1"});
    EXPECT_EQ(Eval("bb(\"" + Path("none.KVR") + "\")"), CString("error -202"));
    EXPECT_EQ(Eval("bb(\"" + Path("T.TXT") + "\")"), CString("error -202"));
    int code = 0, position = 0;
    CString message;
    calc.GetErrorMessage(code, message, position);
    EXPECT_EQ(message, CString("无此报表！"));
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(ReportSnapshotTest, ChildTableFilesNameTheirMotherReport) {
    std::filesystem::create_directories(dir.file("R/1"));
    const CString child = Path("R/1/5.BSJ");
    // The width is passed before the height: 2 columns and 1 row, as colnum() confirms below.
    WriteChildFile(child.GetString(), 2, 1, {"7", "8"});
    // R.KVR does not exist yet, so kvr() gives an empty name without an error, while the child
    // itself is loaded and stays current for bsj().
    EXPECT_EQ(Eval("kvr(\"" + child + "\")"), CString(""));
    EXPECT_EQ(Eval("bsj()"), child);
    EXPECT_EQ(Eval("colnum()"), CString("2"));

    const CString mother = Report("R.KVR", {"1"});
    // A new evaluator has to load the child afresh, since calc already holds it from before the
    // mother existed. The mother of R/1/5.BSJ is R.KVR, beside the folder R.
    CCaculateChild fresh;
    EXPECT_EQ(Eval(fresh, "kvr(\"" + child + "\")"), mother);
}

TEST_F(ReportSnapshotTest, ReferencesReadTheReportTablesOfTheOpenYearFile) {
    OpenYearFile();
    CreateReportTables();
    // Both counts are stored as negative numbers; the snapshot takes their size, giving 2 rows and
    // 3 columns.
    year.Execute("INSERT INTO bbInfo VALUES(3,'资产负债表','Qxbb-> 1.0','','',-2,-3)");
    year.Execute("INSERT INTO bbInfo6 VALUES(3,'1',1,1,'10.5')");
    // nx is the column and ny the row, both counted from 1: 3 and 2 land at index (2 - 1) * 3 + (3
    // - 1) = 5. The value at 9, 9 lies outside the grid and is dropped.
    year.Execute("INSERT INTO bbInfo6 VALUES(3,'1',3,2,'合计')");
    year.Execute("INSERT INTO bbInfo6 VALUES(3,'1',9,9,'outside')");

    // The parts after the data file are the report's nNo, 3, and its sSubNo, 1; kvr() and bsj()
    // return them below.
    const CString full = host.yearPath + "/3/1";
    ASSERT_TRUE(calc.OpenReport(full));
    const CReportSnapshot& s = calc.m_currentSnapshot;
    EXPECT_EQ(s.m_nRowNum, 2);
    EXPECT_EQ(s.m_nColNum, 3);
    ASSERT_EQ(s.GetCellCount(), 6);
    EXPECT_EQ(s.GetCell(0), CString("10.5"));
    EXPECT_EQ(s.GetCell(5), CString("合计"));
    EXPECT_EQ(Eval("bsj()"), CString("1"));
    EXPECT_EQ(Eval("kvr()"), CString("3"));

    // A reference without a data file reads the open year file.
    CReportSnapshot relative;
    ASSERT_TRUE(relative.Load("3/1"));
    EXPECT_EQ(relative.GetCell(0), CString("10.5"));
    // A report not in the tables is an empty grid; a missing data file fails.
    CReportSnapshot none;
    EXPECT_TRUE(none.Load("8/1"));
    EXPECT_EQ(none.m_nRowNum, 0);
    EXPECT_FALSE(none.Load(Path("1999.cwd") + "/3/1"));
    // A year file without report tables fails instead of throwing.
    CDaoDatabase bare;
    bare.Create(Path("2022.cwd"));
    bare.Close();
    EXPECT_FALSE(none.Load(Path("2022.cwd") + "/3/1"));
}

TEST_F(ReportSnapshotTest, SetCellWritesOnlyItsOwnCopy) {
    CReportSnapshot first = Snapshot("T", 1, 2, {"1", "2"});
    const CReportSnapshot shared = first;
    // The copy made above must keep its "2" after this write. Indexes 2 and -1 lie outside the two
    // cells, and writes there are ignored instead of growing the grid.
    first.SetCell(1, "9");
    first.SetCell(2, "outside");
    first.SetCell(-1, "outside");
    EXPECT_EQ(first.GetCell(1), CString("9"));
    EXPECT_EQ(first.GetCellCount(), 2);
    EXPECT_EQ(shared.GetCell(1), CString("2"));
}

TEST_F(ReportSnapshotTest, AddCellsAddsScaledNumbersIntoNumberCells) {
    CArray<int, int> numeric;
    CReportSnapshot target = Snapshot("T", 1, 2, {"5", "合计"});
    // The first cell becomes 5 + 10 = 15. The second holds text, so the source's number is not
    // added to it, even though the empty mask marks no cell as text.
    target.AddCells(Snapshot("S", 1, 2, {"10", "10"}), numeric, 0, 2);
    EXPECT_EQ(target.GetCell(0), CString("15"));
    EXPECT_EQ(target.GetCell(1), CString("合计"));

    CReportSnapshot scaled = Snapshot("T", 1, 1, {"5"});
    // With 1 as the third argument the source number is divided by ten before it is added: 10 / 10
    // = 1, and 5 + 1 = 6.
    scaled.AddCells(Snapshot("S", 1, 1, {"10"}), numeric, 1, 2);
    EXPECT_EQ(scaled.GetCell(0), CString("6"));

    CReportSnapshot zero = Snapshot("T", 1, 1, {"-2.5"});
    // A sum of zero is written as empty text, not as "0".
    zero.AddCells(Snapshot("S", 1, 1, {"2.5"}), numeric, 0, 2);
    EXPECT_EQ(zero.GetCell(0), CString(""));
}

TEST_F(ReportSnapshotTest, AddCellsTestsTheMaskAtTheTargetCell) {
    // Target 2 x 3, source 3 x 2: the common part is 2 x 2; the mask is the target's.
    CReportSnapshot target = Snapshot("T", 2, 3, {"1", "1", "1", "1", "1", "1"});
    const CReportSnapshot source = Snapshot("S", 3, 2, {"1", "2", "3", "4", "5", "6"});
    CArray<int, int> mask;
    for (int v : {2, 2, 2, -1, 2, 2}) mask.Add(v);  // target cell (0, 1) is a text cell
    const CReportSnapshot before = target;
    // Each grid is indexed by its own width. Target index 4 (row 1, column 1) takes source index 1
    // * 2 + 1 = 3, so 1 + 4 = 5. Index 3 is held back by the mask, and indexes 2 and 5 lie in a
    // column that the source lacks.
    target.AddCells(source, mask, 0, 0);
    std::vector<CString> cells;
    for (int i = 0; i < target.GetCellCount(); ++i) cells.push_back(target.GetCell(i));
    EXPECT_EQ(cells, (std::vector<CString>{"2", "3", "1", "1", "5", "1"}));
    EXPECT_EQ(before.GetCell(0), CString("1"));  // copies keep their own cells

    // A short mask: cells beyond it count as number cells.
    CArray<int, int> shortMask;
    shortMask.Add(-1);
    CReportSnapshot t2 = Snapshot("T", 1, 2, {"1", "1"});
    t2.AddCells(Snapshot("S", 1, 2, {"1", "1"}), shortMask, 0, 0);
    EXPECT_EQ(t2.GetCell(0), CString("1"));
    EXPECT_EQ(t2.GetCell(1), CString("2"));
}

TEST_F(ReportSnapshotTest, AddCellsIntoAnUnloadedTargetCopiesTheSource) {
    CReportSnapshot target;
    const CReportSnapshot source = Snapshot("S", 1, 2, {"4", "x"});
    // An unloaded target has no cells to add to, so it takes over the source whole, with its name
    // and its text cell.
    target.AddCells(source, CArray<int, int>(), 0, 2);
    EXPECT_TRUE(target.m_bLoaded);
    EXPECT_EQ(target.m_strName, CString("S"));
    EXPECT_EQ(target.GetCell(1), CString("x"));

    // An unloaded source adds nothing and leaves the target's cells.
    CReportSnapshot loaded = Snapshot("T", 1, 1, {"3"});
    loaded.AddCells(CReportSnapshot(), CArray<int, int>(), 0, 2);
    EXPECT_EQ(loaded.GetCell(0), CString("3"));
}

TEST_F(ReportSnapshotTest, StripCellFormattingOfReportFileCells) {
    CString text = "\x1bQ255\x1c" "100\x01" "b1+c1\x01";
    // The extension in the snapshot's name decides, in either case of letters: .kvr text loses its
    // leading code and everything from \x01 on, which leaves "100", while .BSJ text comes back
    // unchanged.
    Snapshot("a.kvr", 1, 1, {}).StripCellFormatting(text);
    EXPECT_EQ(text, CString("100"));
    CString plain = "\x1bG100\x01x";
    Snapshot("a.BSJ", 1, 1, {}).StripCellFormatting(plain);
    EXPECT_EQ(plain, CString("\x1bG100\x01x"));
}

TEST_F(ReportSnapshotTest, DamagedReportFilesFailToLoad) {
    ReportFileContent content;
    content.rows = 1;
    content.columns = 1;
    content.cells = {"1"};
    std::string bytes = ReportFileBytes(content);
    // A row count of a billion in a file of a few hundred bytes.
    bytes[1 + 10 + 1 + 1 + 4] = '\0';
    bytes[1 + 10 + 1 + 1 + 4 + 3] = '\x40';
    {
        std::ofstream out(dir.file("big.KVR"), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    CReportSnapshot s;
    EXPECT_FALSE(s.Load(Path("big.KVR")));
    EXPECT_FALSE(s.m_bLoaded);
    // A snapshot reads for a formula: the failure is its error value, nothing is shown.
    EXPECT_TRUE(g_messages.empty());
}

}  // namespace
}  // namespace vxtest
