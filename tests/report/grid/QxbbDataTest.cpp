// The report grid's file reader and what it reads of the report tables.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/util/TextHelpers.h"
#include "formula/FormulaVarTable.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "report/grid/QxbbData.h"
#include "support/ReportFiles.h"
#include "support/TempDir.h"

namespace {

// Checks the report grid in three ways: through files, in memory and from database tables. The
// file tests write report and child files as bytes into a temporary folder, load them, and compare
// saved files with those bytes. The in-memory tests cover copies, differences and pasted blocks
// and need neither files nor message boxes. The table tests build a small database on top of the
// same fixture. Messages from loading and saving reach this list through the handler that the
// fixture installs, so a test with several loads clears it between them.
std::vector<CString> g_messages;

// Answers OK at once, so no load or save waits for a user. Only the text is kept.
int RecordMessage(const CString& text, UINT) {
    g_messages.push_back(text);
    return vx::kIdOk;
}

class QxbbDataTest : public ::testing::Test {
protected:
    QxbbDataTest() {
        // The list is global and outlives a test, so texts from an earlier test have to go before
        // the handler can add new ones.
        g_messages.clear();
        vx::SetMessageBoxHandler(RecordMessage);
    }
    // Takes the handler out again so that later tests in the same process do not record into this
    // list.
    ~QxbbDataTest() override { vx::SetMessageBoxHandler(nullptr); }

    // Binary mode keeps line end bytes as they are, and truncating lets a loop reuse one name for
    // shorter contents. The stream closes on return, so the bytes are on disk before a reader
    // opens the returned path.
    CString Write(const std::string& name, const std::string& bytes) {
        std::ofstream out(dir.file(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return CString(dir.file(name));
    }
    // Gives nearly every item a value of its own, so that an item skipped or read in the wrong
    // place shows up in a comparison.
    static vxtest::ReportFileContent TwoByThree() {
        vxtest::ReportFileContent content;
        content.writePsd = "w";
        content.readPsd = "读";
        content.rows = 2;
        content.columns = 3;
        // Six strings, row after row, for 2 rows of 3. The literal is split after \x01 because b1
        // would otherwise be read as further hex digits of the escape.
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

// Compares at least one value from each group of items in the file, so a reader that loses its
// place fails here. Success shows no message.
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
    // Lines have one row and one column more than the cells: (2 + 1) * (3 + 1) = 12.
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

// The content sets no variables, so finding #z proves that the defaults were added. Both letters
// of the name and its extension are lower case, and the file still loads as a report.
TEST_F(QxbbDataTest, AReportWithoutVariablesGetsTheDefaultsAndLowerCaseExtensionsRead) {
    vxtest::ReportFileContent content;
    content.rows = content.columns = 1;
    const CString path = Write("r.kvr", vxtest::ReportFileBytes(content));
    CQxbbData grid;
    ASSERT_TRUE(grid.LoadFile(path, FALSE));
    CFormulaVar z;
    EXPECT_TRUE(grid.varTable.Lookup("#z", z));
}

// A child file loads like a report when the whole file is asked for, but not when only the header
// is wanted, because it has no report header.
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
    // With TRUE the reader stops after the header: the passwords are filled in while the row count
    // stays 0.
    EXPECT_EQ(reportHeader.nRowNum, 0);
}

// Tells the kinds of refusal apart by their message. The content in the .TXT case is a valid
// report, so only its extension can be the reason, and that refusal shows nothing.
TEST_F(QxbbDataTest, EmptyAndForeignFilesAreRefused) {
    struct Case {
        std::string name, bytes;
        const char* message;  // null: none
    };
    vxtest::ReportFileContent noRows;
    // Only the columns are set, so the file is complete but describes no rows. It gets a different
    // message from the file of zero bytes.
    noRows.columns = 3;
    vxtest::ReportFileContent other;
    other.mark = "Other 1.0";
    other.rows = other.columns = 1;
    const Case cases[] = {
        {"empty.KVR", "", "报表文件“{}”是空文件，不能打开！"},  // {}: the file's path
        {"rows.KVR", vxtest::ReportFileBytes(noRows), "空文件！"},
        {"mark.KVR", vxtest::ReportFileBytes(other), "非Vexlor报表软件！"},
        {"x.TXT", vxtest::ReportFileBytes(TwoByThree()), nullptr},
    };
    for (const Case& c : cases) {
        g_messages.clear();
        CQxbbData grid;
        const CString path = Write(c.name, c.bytes);
        EXPECT_FALSE(grid.LoadFile(path, FALSE)) << c.name;
        if (c.message) {
            ASSERT_EQ(g_messages.size(), 1u) << c.name;
            CString expected = c.message;
            // The temporary folder is known only at run time, so its path is put into the expected
            // text here.
            expected.Replace("{}", path);
            EXPECT_EQ(g_messages[0], expected) << c.name;
        } else {
            EXPECT_TRUE(g_messages.empty()) << c.name;
        }
    }
    g_messages.clear();
    CQxbbData grid;
    // A file that does not exist has its own message, different from that for an empty one.
    EXPECT_FALSE(grid.LoadFile(CString(dir.file("none.KVR")), FALSE));
    EXPECT_EQ(g_messages, (std::vector<CString>{"打开文档失败。"}));
}

// Cuts the same report after each byte in turn, so the end falls inside every item once. Length 0
// is left out because an empty file has its own message. Each cut must give exactly one message.
TEST_F(QxbbDataTest, DamagedFilesFailAtEveryLength) {
    const std::string whole = vxtest::ReportFileBytes(TwoByThree());
    for (size_t n = 1; n < whole.size(); ++n) {
        g_messages.clear();
        CQxbbData grid;
        EXPECT_FALSE(grid.LoadFile(Write("cut.KVR", whole.substr(0, n)), FALSE)) << n;
        EXPECT_EQ(g_messages.size(), 1u) << n;
    }
}

// Overwrites one count at a time in a valid file. Every count must be checked before memory is
// taken for it, or a few changed bytes could ask for gigabytes.
TEST_F(QxbbDataTest, HostileCountsFailBeforeAnythingIsSized) {
    vxtest::ReportFileContent content;
    content.rows = content.columns = 1;
    content.cells = {"1"};
    content.columnBreaks = {1};
    content.variables = {{"#a", "1", 4, ""}};
    const std::string good = vxtest::ReportFileBytes(content);
    // Writes the number as four bytes, lowest first: 65536 becomes 00 00 01 00. The file keeps its
    // length, so only the count is wrong.
    auto patched = [&](size_t at, int value) {
        std::string b = good;
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return b;
    };
    // The format mark takes 11 bytes, a length byte and ten characters, and the two empty
    // passwords one length byte each: 11 + 2 = 13 for the columns, with the rows four bytes later.
    const size_t columns = 13, rows = 17;
    // From the end: the variable (10 bytes), its count, bIsRowFirst, the row
    // break count, the one column break and the column break count.
    const size_t variables = good.size() - 10 - 4;
    const size_t breaks = variables - 4 - 4 - 4 - 4;
    // The values include a negative count and counts whose byte size overflows: 0x40000000 breaks
    // of four bytes are 2^32 bytes, which is 0 in 32 bits.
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
    // Shows that the refusals above came from the changed numbers and not from the file they were
    // put into.
    EXPECT_TRUE(grid.LoadFile(Write("good.KVR", good), FALSE));
    EXPECT_EQ(grid.arColBreak.GetSize(), 1);
    EXPECT_EQ(grid.varTable.GetSize(), 1);
}

// Gives an empty string for a file that cannot be opened.
std::string ReadBytes(const CString& path) {
    std::ifstream in(path.GetString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A grid holds at most 900 rows and 60 columns. A file beyond them is refused
// as the report tables refuse such a report, shown to the user's own open and
// only handed back to a caller that takes the reason; no save writes one, nor
// a report without rows or columns, which no reader takes either.
TEST_F(QxbbDataTest, ReportsTheReaderWouldRefuseAreNeitherReadNorWritten) {
    const struct {
        const char* name;
        int columns, rows;
        bool reads;
    } cases[] = {{"tall.KVR", 1, 901, false}, {"wide.KVR", 61, 1, false}, {"full.KVR", 60, 900, true},
                 {"tall.BSJ", 1, 901, false}, {"full.BSJ", 60, 900, true}};
    for (const auto& c : cases) {
        vxtest::ReportFileContent content;
        content.columns = c.columns;
        content.rows = c.rows;
        // The extension selects the writer. WriteChildFile is called for its effect in front of a
        // comma, and the path behind the comma is the value.
        const CString path =
            CString(c.name).Right(3) == "KVR"
                ? Write(c.name, vxtest::ReportFileBytes(content))
                : (vxtest::WriteChildFile(dir.file(c.name), c.columns, c.rows, {}), CString(dir.file(c.name)));
        const CString expected = c.reads ? CString()
                                         : FormatString("报表“%s”有%d行、%d栏，超出900行、60栏，不能打开！",
                                                        path.GetString(), c.rows, c.columns);
        g_messages.clear();
        CQxbbData shown;
        EXPECT_EQ(shown.LoadFile(path, FALSE) != FALSE, c.reads) << c.name;
        EXPECT_EQ(g_messages, c.reads ? std::vector<CString>{} : std::vector<CString>{expected}) << c.name;
        // A caller that takes the reason gets it, and nothing is shown.
        g_messages.clear();
        CQxbbData quiet;
        // Starts with a text so that a successful load has to clear the reason, not just leave it
        // alone.
        CString refusal = "before";
        EXPECT_EQ(quiet.LoadFile(path, FALSE, &refusal) != FALSE, c.reads) << c.name;
        EXPECT_EQ(refusal, expected) << c.name;
        EXPECT_TRUE(g_messages.empty()) << c.name;
    }

    // The refused saves aim at an existing report, so that its bytes can prove it was not touched.
    const CString kept = Write("kept.KVR", vxtest::ReportFileBytes(TwoByThree()));
    const std::string before = ReadBytes(kept);
    CQxbbData tall;
    tall.nRowNum = 901;
    tall.nColNum = 1;
    // The cells match the counts, so the size limit is the only reason for a refusal.
    tall.arCellText.SetSize(901);
    CQxbbData wide;
    wide.nRowNum = 1;
    wide.nColNum = 61;
    wide.arCellText.SetSize(61);
    const struct {
        CQxbbData* grid;
        const char* message;  // {}: the file's path
    } saves[] = {{&tall, "报表“{}”有901行、1栏，超出900行、60栏，不能存盘！"},
                 {&wide, "报表“{}”有1行、61栏，超出900行、60栏，不能存盘！"},
                 {nullptr, "空文件，不予存盘"}};
    for (const auto& save : saves) {
        CQxbbData empty;
        // The entry without a grid stands for a new one with no rows and columns.
        CQxbbData& grid = save.grid ? *save.grid : empty;
        CString expected = save.message;
        expected.Replace("{}", kept);
        g_messages.clear();
        EXPECT_FALSE(grid.SaveFile(kept)) << expected;
        EXPECT_EQ(g_messages, std::vector<CString>{expected});
        CString refusal;
        EXPECT_FALSE(grid.SaveFile(kept, &refusal));
        EXPECT_EQ(refusal, expected);
        // The count is still 1 from the first save: handing the reason back shows no second
        // message.
        EXPECT_EQ(g_messages.size(), 1u);
        EXPECT_EQ(ReadBytes(kept), before) << expected;
    }
    // Saving uses a file of this name beside the target, and a refused save leaves none behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("kept.KVR.~save")));
}


// A grid of the given size whose cells hold "c0", "c1" ... row after row.
CQxbbData Numbered(int rows, int columns) {
    CQxbbData g;
    g.nRowNum = rows;
    g.nColNum = columns;
    g.arCellText.SetSize(rows * columns);
    for (int i = 0; i < rows * columns; ++i) g.arCellText[i].Format("c%d", i);
    return g;
}

// Covers the starting state of a grid and the difference between assigning to a grid and
// constructing a copy.
TEST(QxbbDataModelTest, ANewGridAndItsCopies) {
    CQxbbData g;
    EXPECT_EQ(g.nRowNum, 0);
    EXPECT_EQ(g.nColNum, 0);
    // Even without cells there is one line entry, by the same rule as for a full grid: (0 + 1) *
    // (0 + 1) = 1.
    ASSERT_EQ(g.arLineStyle.GetSize(), 1);
    EXPECT_EQ(g.arLineStyle[0], (CQxbbData::Pair{1, 1}));
    ASSERT_EQ(g.arLineColor.GetSize(), 1);
    EXPECT_EQ(g.arLineColor[0], (CQxbbData::Pair{0xC0C0C0, 0xC0C0C0}));
    EXPECT_EQ(g.sFormatMark, CString("Qxbb-> 1.0"));

    CQxbbData source = Numbered(2, 2);
    source.sNa = "资产负债表";
    source.nCurRow = 1;
    source.arColBreak.Add(1);
    source.varTable.Add("#b", "2", 4, "");
    CQxbbData target;
    // The target gets variables of its own before the assignment, so that it shows whether they
    // are kept or replaced.
    target.varTable.nSoft = 3;
    target.varTable.Add("#a", "1", 4, "");
    target = source;
    EXPECT_EQ(target.sNa, CString("资产负债表"));
    EXPECT_EQ(target.arCellText[3], CString("c3"));
    EXPECT_EQ(target.nCurRow, 1);
    EXPECT_EQ(target.arColBreak.GetSize(), 1);
    // The target keeps its own variables; a copy starts without any.
    ASSERT_EQ(target.varTable.GetSize(), 1);
    EXPECT_EQ(target.varTable.GetAt(0).m_strName, CString("#a"));
    EXPECT_EQ(target.varTable.nSoft, 3);
    const CQxbbData copy(source);
    EXPECT_EQ(copy.arCellText[2], CString("c2"));
    EXPECT_EQ(copy.varTable.GetSize(), 0);
}

// The result is a block of text made of the older grid's strings, with tabs between cells and a
// line end after each row. The rectangle, given as left, top, right, bottom, tells where the block
// belongs.
TEST(QxbbDataModelTest, DiffBlockGivesTheOlderStringsOfTheChangedRectangle) {
    const CQxbbData older = Numbered(3, 4);
    CQxbbData g = older;
    CQxbbData::Area rect{-1, -1, -1, -1};
    // Without a difference the rectangle is not written at all, so a caller must look at the
    // string first.
    EXPECT_EQ(g.DiffBlock(older, rect), CString(""));
    EXPECT_EQ(rect, (CQxbbData::Area{-1, -1, -1, -1}));

    // Row 1, column 2 of four columns is index 6, so the older string is c6 and the rectangle is
    // that single cell.
    g.arCellText[1 * 4 + 2] = "new";
    EXPECT_EQ(g.DiffBlock(older, rect), CString("c6\n"));
    EXPECT_EQ(rect, (CQxbbData::Area{2, 1, 2, 1}));

    // Equal cells inside the rectangle are 0x03; only the rows and columns
    // both grids have are compared.
    g.arCellText[0] = "x";
    CQxbbData wider = g;
    // With five columns the same cell has another index, so the comparison has to go by row and
    // column. The cells changed at (0, 0) and (1, 2) span rows 0 to 1 and columns 0 to 2, and the
    // extra column adds nothing.
    wider.nColNum = 5;
    wider.arCellText.SetSize(15);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) wider.arCellText[r * 5 + c] = c < 4 ? g.arCellText[r * 4 + c] : CString("extra");
    EXPECT_EQ(wider.DiffBlock(older, rect), CString("c0\t\x03\t\x03\n\x03\t\x03\tc6\n"));
    EXPECT_EQ(rect, (CQxbbData::Area{0, 0, 2, 1}));
    // A grid without cells shares none with the older one, so there is nothing to report.
    EXPECT_EQ(CQxbbData().DiffBlock(older, rect), CString(""));
}

// Each call writes a block at a column and row and returns what it replaced in the same format, so
// the result can be pasted back.
TEST(QxbbDataModelTest, PasteBlockReturnsTheBlockThatUndoesIt) {
    CQxbbData g = Numbered(2, 3);
    // 0x03 leaves its cell; "\r\n" ends a line; the height counts line ends.
    const CString undo = g.PasteBlock("\x03\tX\r\nY\tZ\r\nlost\tlost", 1, 0);
    EXPECT_EQ(undo, CString("\x03\tc2\nc4\tc5\n"));
    EXPECT_EQ(g.arCellText[1], CString("c1"));
    EXPECT_EQ(g.arCellText[2], CString("X"));
    EXPECT_EQ(g.arCellText[4], CString("Y"));
    EXPECT_EQ(g.arCellText[5], CString("Z"));

    // Cut by the right and bottom edges; an unchanged string gives 0x03.
    CQxbbData cut = g;
    // Only the cell at column 2, row 1 is inside the grid. It already holds Z, so the returned
    // block says that nothing there needs restoring.
    EXPECT_EQ(cut.PasteBlock("Z\tq\n\rr\ts\n", 2, 1), CString("\x03\n"));
    EXPECT_EQ(cut.PasteBlock("p\tq\r", 2, 0), CString("X\n"));
    EXPECT_EQ(cut.arCellText[2], CString("p"));

    // Pasting the returned block back restores the grid.
    g.PasteBlock(undo, 1, 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g.arCellText[i], Numbered(2, 3).arCellText[i]) << i;
    // Outside the grid nothing is written.
    EXPECT_EQ(g.PasteBlock("a\tb\n", 3, 0), CString(""));
    EXPECT_EQ(g.PasteBlock("a\n", 0, 2), CString(""));
}

// Goes through two rounds: the first shows that the editor state survives a save, the second that
// everything else is written back unchanged.
TEST_F(QxbbDataTest, ASavedReportIsTheFileItWasReadFromByteForByte) {
    const std::string original = vxtest::ReportFileBytes(TwoByThree());
    CQxbbData grid;
    ASSERT_TRUE(grid.LoadFile(Write("R.KVR", original), FALSE));
    // Differs from what was loaded, so these values can only come back if they are both written
    // and read.
    grid.nEditFirst = 1;
    grid.nCaretPos = 2;
    grid.nSelMode = 2;
    grid.rcSel = CQxbbData::Area{0, 1, 2, 1};
    grid.nTextSelAnchor = 1;
    grid.nTextSelEnd = 3;
    const CString saved = CString(dir.file("S.KVR"));
    ASSERT_TRUE(grid.SaveFile(saved));
    const std::string bytes = ReadBytes(saved);
    ASSERT_GT(bytes.size(), 11u);
    // The mark is stored with its length in front: 0x0A for ten characters.
    EXPECT_EQ(bytes.substr(0, 11), std::string("\x0aQxbb-> 1.0"));

    // With the editor state reset the file is the fixture's, byte for byte
    // (the landscape paper included: length before width).
    CQxbbData plain;
    ASSERT_TRUE(plain.LoadFile(saved, FALSE));
    EXPECT_EQ(plain.nCaretPos, 2);
    EXPECT_EQ(plain.nSelMode, 2);
    EXPECT_EQ(plain.rcSel, (CQxbbData::Area{0, 1, 2, 1}));
    EXPECT_EQ(plain.nTextSelEnd, 3);
    EXPECT_EQ(plain.nCurCol, 2);
    EXPECT_EQ(plain.sizePaper, (CQxbbData::Pair{2970, 2100}));
    // The fixture's file holds zeros for these, so they must be cleared before the bytes can be
    // equal.
    plain.nEditFirst = plain.nCaretPos = plain.nSelMode = plain.nTextSelAnchor = plain.nTextSelEnd = 0;
    plain.rcSel = CQxbbData::Area{};
    ASSERT_TRUE(plain.SaveFile(saved));
    EXPECT_EQ(ReadBytes(saved), original);
    EXPECT_FALSE(std::filesystem::exists(dir.file("S.KVR.~save")));
    EXPECT_TRUE(g_messages.empty());
}

// Saves one grid under three extensions, in either letter case, and gets a full report, a child
// file with only counts and strings, and an empty file.
TEST_F(QxbbDataTest, TheExtensionChoosesWhatIsSaved) {
    CQxbbData grid = Numbered(1, 2);
    grid.arCellText[1] = "子\x01\x01\x01" "9";
    ASSERT_TRUE(grid.SaveFile(CString(dir.file("r.kvr"))));
    CQxbbData report;
    ASSERT_TRUE(report.LoadFile(CString(dir.file("r.kvr")), FALSE));
    EXPECT_EQ(report.arCellText[1], grid.arCellText[1]);
    // Only the cell strings of this grid were sized, yet a full set of lines comes back: (1 + 1) *
    // (2 + 1) = 6.
    EXPECT_EQ(report.arLineStyle.GetSize(), 6);

    ASSERT_TRUE(grid.SaveFile(CString(dir.file("1.bsj"))));
    // The length is given because the bytes contain zeros. The counts take 8 bytes, columns first,
    // c0 takes 3, and the second string takes 7: its length 6, a two-byte character, three 0x01
    // and the 9.
    EXPECT_EQ(ReadBytes(CString(dir.file("1.bsj"))), std::string("\x02\0\0\0\x01\0\0\0\x02" "c0\x06子\x01\x01\x01" "9", 18));
    CQxbbData child;
    ASSERT_TRUE(child.LoadFile(CString(dir.file("1.bsj")), FALSE));
    EXPECT_EQ(child.arCellText[1], grid.arCellText[1]);

    // Saving under another extension succeeds but writes no content, and the same name is refused
    // when loading.
    ASSERT_TRUE(grid.SaveFile(CString(dir.file("r.txt"))));
    EXPECT_EQ(std::filesystem::file_size(dir.file("r.txt")), 0u);
    EXPECT_FALSE(CQxbbData().LoadFile(CString(dir.file("r.txt")), FALSE));

    // Negative counts: refused with the message, no file written (no reader would take it).
    CQxbbData negative;
    negative.nColNum = -1;
    EXPECT_FALSE(negative.SaveFile(CString(dir.file("n.BSJ"))));
    EXPECT_FALSE(std::filesystem::exists(dir.file("n.BSJ")));
    EXPECT_EQ(g_messages, (std::vector<CString>{"空文件，不予存盘"}));
}

// Makes the write itself fail part of the way through and checks that the previous file is still
// whole.
TEST_F(QxbbDataTest, AFailedSaveKeepsTheOldReport) {
    const std::string original = vxtest::ReportFileBytes(TwoByThree());
    const CString path = Write("R.KVR", original);
    CQxbbData grid;
    ASSERT_TRUE(grid.LoadFile(path, FALSE));
    // Long enough that the new file must pass the limit set below.
    grid.arCellText[0] = CString('x', 5000);

    // A full disk: no file of this process may grow beyond 64 bytes.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default this signal ends the process. When it is ignored, the write returns an error that
    // SaveFile can handle.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered; with the hard limit unchanged the process may raise it again
    // afterwards.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const BOOL saved = grid.SaveFile(path);
    // Restored before the first check, because the limit applies to every file the process writes,
    // including a test log.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    EXPECT_EQ(g_messages, (std::vector<CString>{"保存文档失败。"}));
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_FALSE(std::filesystem::exists(dir.file("R.KVR.~save")));
}

// Builds a data file with one report, number 3, in three tables: the header, the values of its
// child table 1\2, and that child's title and number. The database stays open, so tests can read
// it through the object or by its path.
class ReportTablesTest : public QxbbDataTest {
protected:
    ReportTablesTest() {
        path = CString(dir.file("2024.cwd"));
        db.Create(path);
        db.Execute("CREATE TABLE bbInfo(nNo Long,sNa Char(60),sCopyRight Char(10),sWritePsd Char(20),"
                   "sReadPsd Char(20),nRowNum Long,nColNum Long)");
        db.Execute("CREATE TABLE bbInfo6(nNo Long,sSubNo char(15),nx Long,ny Long,sValue char(250))");
        db.Execute("CREATE TABLE bbInfo7(nNo Long,sSubNo char(15),sNa Char(60),srptNo Char(20))");
        // The counts are stored as negative numbers here and are read as 3 rows and 4 columns.
        db.Execute("INSERT INTO bbInfo VALUES(3,'利润表','Qxbb-> 1.0','','',-3,-4)");
        // Positions count from 1, column before row: 2, 3 is column 1, row 2 in the grid, index 2
        // * 4 + 1 = 9.
        db.Execute("INSERT INTO bbInfo6 VALUES(3,'1\\2',2,3,'12.5')");
        // This value and the next lie just outside the grid, at column 0 and at row 4 of 3, and
        // must be skipped.
        db.Execute("INSERT INTO bbInfo6 VALUES(3,'1\\2',0,1,'before')");
        db.Execute("INSERT INTO bbInfo6 VALUES(3,'1\\2',1,4,'below')");
        db.Execute("INSERT INTO bbInfo7 VALUES(3,'1\\2','二月','3\\1\\2')");
    }
    CString path;
    CDaoDatabase db;
};

// A reference names an optional data file, the report number and the child's number. Its slashes
// correspond to the backslashes stored in the tables, so 3/1/2 finds child 1\2 of report 3.
TEST_F(ReportTablesTest, AReferenceReadsTheSizeAndOneChildTablesValues) {
    CQxbbData grid;
    ASSERT_TRUE(grid.LoadByReference(path + "/3/1/2", nullptr));
    EXPECT_EQ(grid.nRowNum, 3);
    EXPECT_EQ(grid.nColNum, 4);
    ASSERT_EQ(grid.arCellText.GetSize(), 12);
    EXPECT_EQ(grid.arCellText[2 * 4 + 1], CString("12.5"));
    // Cell 9 is the only one filled, which proves that the two values outside the grid did not
    // land in another cell.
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
    // Without a data file in the reference and without a database there is nothing to read from,
    // so the call fails.
    EXPECT_FALSE(none.LoadByReference("3/1/2", nullptr));
    EXPECT_FALSE(none.LoadByReference(CString(dir.file("1999.cwd")) + "/3/1", nullptr));
    // Trying to read a data file that does not exist must not create it.
    EXPECT_FALSE(std::filesystem::exists(dir.file("1999.cwd")));
    EXPECT_FALSE(none.LoadByReference(CString(dir.file("R.KVR")), &db));
    // A report not in the tables leaves the grid empty.
    EXPECT_TRUE(none.LoadByReference("4/1", &db));
    EXPECT_EQ(none.nRowNum, 0);
    EXPECT_EQ(none.arCellText.GetSize(), 0);
}

TEST_F(ReportTablesTest, DamagedHeadersAndQuotedChildNumbersReadNothing) {
    // The first count has no positive counterpart in 32 bits, and the second becomes 2147483647,
    // far beyond the limits. The load succeeds with an empty grid.
    db.Execute("INSERT INTO bbInfo VALUES(5,'大表','Qxbb-> 1.0','','',-2147483648,-2147483647)");
    CQxbbData grid;
    EXPECT_TRUE(grid.LoadByReference("5/1", &db));
    EXPECT_EQ(grid.nRowNum, 0);
    EXPECT_EQ(grid.arCellText.GetSize(), 0);

    CQxbbData quoted;
    // Put into a query as it stands, this text would make the condition true for every row and
    // bring in 12.5. It has to be compared as a plain child number, which matches nothing.
    EXPECT_TRUE(quoted.LoadByReference("3/1' OR 'a'='a", &db));
    for (int i = 0; i < quoted.arCellText.GetSize(); ++i) EXPECT_EQ(quoted.arCellText[i], CString("")) << i;
}

}  // namespace
