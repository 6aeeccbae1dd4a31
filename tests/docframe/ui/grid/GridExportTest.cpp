// Text files and workbooks of a table document's grid (43414, 57604): rows
// loaded at the current row, the exported bytes and the round trip, the
// workbook read back from its file, and files that cannot be written.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/YearFileFixture.h"
#include "core/db/SysCsTabRecord.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/grid/ForthView.h"
#include "docframe/ui/grid/GridWorkbookExport.h"
#include "docframe/ui/grid/TableDocFixture.h"
#include "platform/base/CodePage.h"
#include "platform/base/RuntimeClass.h"
#include "platform/base/Workbook.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/FrameWnd.h"
#include "res/ModuleIds.h"
#include "support/TempDir.h"
#include "support/ZipPart.h"
#include "support/qt/TestPrompts.h"

namespace {

// Returns the formula by value so that a column list can be written as one initializer. The
// descriptor holds the header text, the type and the alignment, split by slashes:
// "金额/NUMBER/RIGHT" is a right-aligned number column headed 金额.
CFormFormula Column(int type, int fact, int less, int more, const char* descriptor) {
    CFormFormula f;
    f.Set(type, fact, less, more, descriptor);
    return f;
}

// A tail of 0 puts the field into the lines above the table, 1 into those below it. The fourth
// argument of Set is 0 for each field made here.
CFormHeadNote Field(int tail, int row, int place, int system, const char* prompt, const char* words) {
    CFormHeadNote n;
    n.Set(tail, row, place, 0, system, prompt, words);
    return n;
}

// Records the exports it is told to log; the export right is the test's.
class ExportApp : public CQxWinApp {
public:
    // The member is read on each call, so a test can withdraw the right after the view is already
    // shown.
    BOOL CanExportDocument() override { return canExport; }
    void LogExportDocument(const CString& note) override { logged.push_back(note); }
    BOOL canExport = TRUE;
    std::vector<CString> logged;
};

// A table of texts with the columns, fields and header blocks the test gives.
class TableDoc : public CQxDoc {
    DECLARE_DYNCREATE(TableDoc)
public:
    // DefaultColumns reads this list while the document is being shown, so a test that wants other
    // columns must assign them before it calls Open.
    std::vector<CFormFormula> columns{Column(101, 1010, 0, 0, "摘要/MDBSTRING/LEFT"),
                                      Column(102, 1012, 2, 2, "金额/NUMBER/RIGHT"),
                                      Column(103, 1010, 0, 0, "备注/MDBSTRING/LEFT")};
    std::vector<CFormHeadNote> fields;
    int headerRows = 1;
    std::vector<std::vector<CString>> data;
    int readOnly = 0;

    void DefaultTemplateRow(CFormTemplate& form) override {
        form.sFna = "明细账";
        form.nTopNum = headerRows;
    }
    void DefaultColumns(CFormTemplate& form) override {
        // The test's columns go in before the base class runs, so that its own work on the
        // template finds them there.
        for (const CFormFormula& f : columns) form.formulas.Add(f);
        CQxDoc::DefaultColumns(form);
    }
    void DefaultHeadFootFields(CFormTemplate& form) override {
        for (const CFormHeadNote& n : fields) form.headNotes.Add(n);
    }
    int IsReadOnly() override { return readOnly; }
    void LoadData() override {
        // Texts and row flags are emptied together, because AppendEmptyRow starts again from a
        // document without rows and the two must stay in step.
        rows.RemoveAll();
        rowFlags.RemoveAll();
        for (const auto& cells : data) {
            AppendEmptyRow();
            // Cells beyond the document's columns are dropped, and a short line leaves the rest of
            // its row as AppendEmptyRow made it. The cast keeps the comparison with the int
            // nColCount signed.
            for (std::size_t c = 0; c < cells.size() && static_cast<int>(c) < nColCount; ++c)
                rows[GetRowCount() - 1][static_cast<INT_PTR>(c)] = cells[c];
        }
    }
};
IMPLEMENT_DYNCREATE(TableDoc, CQxDoc)

class TableView : public CForthView {
public:
    // InitLayout reads this only when the layout is built, so it must be set before Open. A test
    // that changes the count afterwards writes m_nTotalRows itself.
    int totalRows = 0;
    // A word the view shows in the third column of its total line.
    CString totalWord;
    void InitLayout() override {
        // The count is set before the base class lays out the grid, so that the layout already
        // reckons with the total rows.
        m_nTotalRows = totalRows;
        CForthView::InitLayout();
    }
    void GetTotalLineTexts(CStringArray& texts) override {
        // The base class fills in the label and the sums first, and the word then replaces the
        // third entry. Called the other way round, the base class could overwrite it. A line of
        // fewer than three columns is left alone.
        CForthView::GetTotalLineTexts(texts);
        if (!totalWord.IsEmpty() && texts.GetSize() > 2) texts[2] = totalWord;
    }
    // With a total word, the first column draws its texts marked.
    void GetExportCellText(int, int column, CString& text) override {
        // The mark is appended to the text passed in, so "甲" becomes "甲*". Other columns keep
        // their text unchanged, and numbers there stay numbers.
        if (!totalWord.IsEmpty() && column == 0) text += "*";
    }
};

class Enabled : public CCmdUI {
public:
    // It starts as enabled and keeps the last answer, so a test that reuses the object sets it
    // back to TRUE before the next handler.
    BOOL on = TRUE;
    void Enable(BOOL bOn) override { on = bOn; }
};

std::string ReadBytes(const std::string& path) {
    // Binary mode keeps the carriage returns, which the export test compares byte by byte. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a command reads it. The string is written by its length, zero bytes included.
    std::ofstream(path, std::ios::binary) << bytes;
}

class GridExportTest : public gridtest::TableDocFixture<TableDoc, TableView, ExportApp> {
protected:
    void SetUp() override {
        TableDocFixture::SetUp();
        vx::SetWorkbookWriterAvailable(TRUE);
    }
    void TearDown() override {
        // The switch is a global setting that outlives the fixture. Turning it on again here keeps
        // a test that turned it off from affecting the next one, even when an assertion ended that
        // test early.
        vx::SetWorkbookWriterAvailable(TRUE);
        TableDocFixture::TearDown();
    }
    void Open(std::vector<std::vector<CString>> rows) {
        // The rows must be in place before the document is shown, because showing it is what loads
        // them. Settings of the document and the view that shape the layout also belong before
        // this call.
        doc.data = std::move(rows);
        ShowDocument();
    }
    // SendMessage returns only after the handler has finished, so the caller can check the results
    // in the next statement.
    void Send(UINT id) { view.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Loads the file through the command at the current row.
    void Import(const std::string& file) {
        // The answer is queued first because the command asks for the file while it runs, before
        // SendMessage returns.
        prompts.fileAnswers.push_back(CString(file.c_str()));
        Send(vxres::ID_TEXT_IMPORT);
    }
    // Save as through the command, the file dialog answered with the file.
    void SaveAs(const std::string& file) {
        // The extension decides the format: the same command writes plain text for "table.txt" and
        // a workbook for "sheet.xlsx".
        prompts.fileAnswers.push_back(CString(file.c_str()));
        Send(vxres::ID_FILE_SAVE_AS);
    }
    std::vector<std::string> ColumnTexts(int column) {
        std::vector<std::string> texts;
        // The texts are taken from the document's rows, not from the view, and stay in the code
        // page in which the document holds them.
        for (int r = 0; r < doc.GetRowCount(); ++r) texts.emplace_back(doc.rows[r][column].GetString());
        return texts;
    }

};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(GridExportTest, ImportInsertsTheLinesAtTheCurrentRow) {
    Open({{"r0", "", ""}, {"r1", "", ""}, {"r2", "", ""}, {"r3", "", ""}, {"r4", "", ""}});
    view.MoveCurrentCell(2, 1, 0, "TEXT", 0, 0, 1);
    // Extra fields are dropped, a value the column refuses stays empty.
    const std::string file = dir.file("lines.txt");
    // The first line has four fields for three columns, the second gives the number column "abc"
    // and ends before the third column, and the last is regular.
    WriteBytes(file, "n0\t1.5\tx\tEXTRA\r\nn1\tabc\r\nn2\t3\ty\r\n");
    Import(file);
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    const vx::win::FileDialogRequest& asked = prompts.fileRequests[0];
    EXPECT_TRUE(asked.open);
    EXPECT_EQ(asked.defExt, CString("TXT"));
    EXPECT_EQ(asked.filter, CString("文本文档(*.TXT)|*.TXT||"));
    EXPECT_EQ(asked.flags & OFN_HIDEREADONLY, static_cast<DWORD>(OFN_HIDEREADONLY));
    EXPECT_TRUE(asked.initialDir.IsEmpty());

    // The three lines take rows 2 to 4, and the old row 2 moves down to row 5.
    EXPECT_EQ(ColumnTexts(0), (Texts{"r0", "r1", "n0", "n1", "n2", "r2", "r3", "r4"}));
    EXPECT_EQ(ColumnTexts(1), (Texts{"", "", "1.5", "", "3", "", "", ""}));
    EXPECT_EQ(ColumnTexts(2), (Texts{"", "", "x", "", "y", "", "", ""}));
    // The cell left empty is named, with what the file held for it.
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The message counts grid rows from 1 after the insertion. The refused text stood in the
    // file's second line, which went to index 3 and is therefore named as row 4.
    EXPECT_EQ(prompts.messages[0].text, CString("引入文件“") + file.c_str() +
                                            "”时，下列单元格的内容不合该栏的输入要求，没有载入，这些单元格留空：\n"
                                            "第4行“金额”栏：“abc”");
    // Cleared so that the later check for no messages covers just the empty file, the missing file
    // and the cancelled dialog.
    prompts.messages.clear();
    EXPECT_EQ(view.m_nRows, 8);
    // The current row moves behind the inserted block, 2 + 3 = 5, and so stays on the old row
    // "r2".
    EXPECT_EQ(view.m_nCurRow, 5);
    EXPECT_EQ(view.m_nCurCol, 0);
    EXPECT_TRUE(view.IsEdited());
    // The folder is remembered in the year file and offered next time.
    EXPECT_EQ(CSysCsTabRecord(app.GetCurrentDatabase()).GetValue(9139, 1), CString(dir.path().c_str()));

    // An empty file inserts one empty row at the current row.
    const std::string empty = dir.file("empty.txt");
    WriteBytes(empty, "");
    Import(empty);
    ASSERT_EQ(prompts.fileRequests.size(), 2u);
    EXPECT_EQ(prompts.fileRequests[1].initialDir, CString(dir.path().c_str()));
    // The import starts at row 5, where the first one left the current row. The empty row
    // therefore lies between "n2" and "r2", and the current row goes on to 6.
    EXPECT_EQ(ColumnTexts(0), (Texts{"r0", "r1", "n0", "n1", "n2", "", "r2", "r3", "r4"}));
    EXPECT_EQ(view.m_nCurRow, 6);

    // A file that cannot be read and a cancelled dialog change nothing.
    Import(dir.file("missing.txt"));
    // An empty optional is how the scripted prompts cancel a file dialog.
    prompts.fileAnswers.push_back(std::nullopt);
    Send(vxres::ID_TEXT_IMPORT);
    EXPECT_EQ(doc.GetRowCount(), 9);
    EXPECT_TRUE(prompts.messages.empty());

    // Outside edit mode nothing is asked.
    view.m_bEditMode = 0;
    Send(vxres::ID_TEXT_IMPORT);
    // The four requests are those for the lines, the empty file, the missing file and the
    // cancelled dialog. The command sent outside edit mode adds none.
    EXPECT_EQ(prompts.fileRequests.size(), 4u);
}

// A file with a damaged character (a lead byte without its trail byte) is refused whole,
// naming its line: the database would refuse the text when the document is stored.
TEST_F(GridExportTest, ImportRefusesAFileWithADamagedCharacterNamingItsLine) {
    Open({{"r0", "", ""}});
    const std::string file = dir.file("damaged.txt");
    // The first line holds a complete two-byte character and must not be the one reported. In the
    // third line the lead byte is followed by a tab, which cannot be a trail byte.
    WriteBytes(file, "\xC4\xE3\tok\r\nfine\r\nbad\xB0\tx\r\nlast\r\n");
    Import(file);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_GE(prompts.messages[0].text.Find("第 3 行"), 0) << prompts.messages[0].text.GetString();
    // The two sound lines before the damaged one are not inserted either, so the file has to be
    // checked as a whole before the first row goes in.
    EXPECT_EQ(ColumnTexts(0), (Texts{"r0"}));  // before the mend: imported, the byte stored as "?"
    EXPECT_FALSE(view.IsEdited());
}

TEST_F(GridExportTest, TextsOfAnyShapeGiveTheirRows) {
    // A carriage return, a line feed, or the two in either order count as one line end, so
    // "x\ry\n\rz" gives three rows. The case with an explicit length carries a zero byte, at which
    // a plain literal would stop, and its odd bytes stand in the sixth field, beyond the three
    // columns.
    struct Case {
        std::string bytes;
        int rows;
        Texts first;  // the first column of the new rows
    } cases[] = {
        {"a\tb", 1, {"a"}},
        {"a\nb", 2, {"a", "b"}},  // the last line without a line end is a row too
        {"a\r\n\r\n", 2, {"a", ""}},
        {"x\ry\n\rz", 3, {"x", "y", "z"}},
        {std::string("\t\t\t\t\t\xB0\xA1\xFF\x00q", 11), 1, {""}},
        {"\xC4\xE3\xBA\xC3\t12", 1, {"\xC4\xE3\xBA\xC3"}},
    };
    Open({{"old", "", ""}});
    int rows = 1;
    for (const Case& c : cases) {
        const std::string file = dir.file("shape.txt");
        WriteBytes(file, c.bytes);
        // Each import leaves the current row behind its new rows, so it is set back to the top.
        // The new rows then start at index 0, where the loop below looks for them.
        view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
        Import(file);
        rows += c.rows;
        // This check must end the test on failure, because the loop below indexes the rows it
        // expects. The total adds up from case to case: 1, 2, 4, 6, 9, 10 and 11.
        ASSERT_EQ(doc.GetRowCount(), rows) << c.bytes;
        EXPECT_EQ(view.m_nRows, rows);
        for (int r = 0; r < c.rows; ++r) EXPECT_EQ(doc.rows[r][0], CString(c.first[r].c_str())) << c.bytes;
    }
    // Many rows of many fields.
    std::string big;
    for (int r = 0; r < 20000; ++r) big += "row\t" + std::to_string(r) + "\tz\tz\tz\tz\tz\r\n";
    WriteBytes(dir.file("big.txt"), big);
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    Import(dir.file("big.txt"));
    EXPECT_EQ(doc.GetRowCount(), rows + 20000);
    // Index 19999 is the last of the new rows, so its number shows that none was lost and that the
    // order was kept.
    EXPECT_EQ(doc.rows[19999][1], CString("19999"));
    EXPECT_EQ(view.m_nCurRow, 20000);
}

TEST_F(GridExportTest, ExportWritesTabsAndLineEndsAndComesBackWhole) {
    Open({{"a", "1", "c"}, {"d", "2.5", "f"}});
    const std::string file = dir.file("table.txt");
    SaveAs(file);
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    // Lengths count bytes here: the slash, six bytes for the three characters of the document's
    // name and four for the extension make 11. The folder in front is left open.
    EXPECT_EQ(prompts.fileRequests[0].fileName.Right(11), CString("/明细账.txt"));
    // Line ends stand only between rows. One after the last row would add nothing on import, but
    // the exact bytes are fixed here.
    EXPECT_EQ(ReadBytes(file), "a\t1\tc\r\nd\t2.5\tf");
    ASSERT_EQ(app.logged.size(), 1u);
    EXPECT_EQ(app.logged[0], CString(("“明细账”导出：“" + file + "”").c_str()));
    EXPECT_TRUE(prompts.messages.empty());

    // Loaded again at the top, every row comes back, the last one included.
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    Import(file);
    EXPECT_EQ(ColumnTexts(0), (Texts{"a", "d", "a", "d"}));
    EXPECT_EQ(ColumnTexts(1), (Texts{"1", "2.5", "1", "2.5"}));
    EXPECT_EQ(ColumnTexts(2), (Texts{"c", "f", "c", "f"}));
}

TEST_F(GridExportTest, FilesThatCannotBeWrittenAreReportedNotLeftAndNotLogged) {
    Open({{"a", "1", "c"}});
    // The folder does not exist, so opening the file fails for the text format and the workbook
    // alike, and both must report it in the same way.
    for (const char* name : {"nodir/table.txt", "nodir/table.xlsx"}) {
        prompts.messages.clear();
        const std::string file = dir.file(name);
        SaveAs(file);
        ASSERT_EQ(prompts.messages.size(), 1u) << name;
        const CString& text = prompts.messages[0].text;
        // Only the first line of the message is fixed; what follows the line break may vary.
        EXPECT_EQ(text.Left(text.Find('\n')), CString(("保存文件“" + file + "”失败！").c_str()));
        EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        EXPECT_FALSE(std::filesystem::exists(dir.file("nodir")));
    }
    EXPECT_TRUE(app.logged.empty());

    // Without a workbook writer the workbook cannot start.
    prompts.messages.clear();
    vx::SetWorkbookWriterAvailable(FALSE);
    // The export is called directly, without the file dialog, so that its return value can be
    // checked as well as the message.
    EXPECT_FALSE(view.ExportToSpreadsheet(dir.file("table.xlsx").c_str()));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("创建 Excel 服务失败，可能是你没有安装Microsoft Excel软件！"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("table.xlsx")));

    // The commands' enabling: the export right, a document that is not read-only.
    Enabled ui;
    view.OnUpdateFileSaveAs(&ui);
    EXPECT_TRUE(ui.on);
    app.canExport = FALSE;
    view.OnUpdateFileSaveAs(&ui);
    EXPECT_FALSE(ui.on);
    ui.on = TRUE;
    // The export right is still withdrawn at this point, so the check also shows that loading a
    // text does not depend on it.
    view.OnUpdateTextImport(&ui);
    EXPECT_TRUE(ui.on);
    doc.readOnly = 1;
    // The document is told to take up the new answer of IsReadOnly before the command's state is
    // asked again.
    doc.RefreshReadOnly();
    view.OnUpdateTextImport(&ui);
    EXPECT_FALSE(ui.on);
}

// ---------------- the workbook read back ----------------

namespace {

// What a saved workbook's first sheet shows, texts in code page 936.
struct SheetRead {
    // The value is the text as shown for a string cell and the number as written in the file for
    // any other. The style is an index into the sheet's styles.
    struct Cell {
        std::string value;
        bool text = false;
        int style = 0;
    };
    // An empty border string means that no line is drawn on that side, and an empty alignment that
    // none is given.
    struct Style {
        std::string numberFormat, hAlign, vAlign, left, right, top, bottom, font;
        double size = 0;
        bool wrap = false;
    };
    std::map<std::string, Cell> cells;
    std::set<std::string> merges;
    std::map<int, double> widths;      // by column from 1
    std::map<int, double> rowHeights;  // by row from 1
    std::vector<Style> styles;

    const Cell& At(const std::string& ref) const {
        static const Cell none;
        auto it = cells.find(ref);
        return it == cells.end() ? none : it->second;
    }
    const Style& StyleAt(const std::string& ref) const { return styles.at(static_cast<std::size_t>(At(ref).style)); }
};

std::string Gbk(QStringView text) { return vx::Utf8ToGbk(text.toString().toStdString()); }

bool Is(QStringView text, const char* name) { return text == QLatin1String(name); }

// A missing attribute gives an empty view, whose toInt is 0. Cells without a style attribute thus
// get style 0, the format's own default.
QStringView Attr(const QXmlStreamAttributes& a, const char* name) { return a.value(QLatin1String(name)); }

// The order of the three parts matters: cells name their texts and styles by index, so both lists
// must be complete before the sheet itself is read.
SheetRead ReadSheet(const std::string& zip) {
    SheetRead sheet;
    std::vector<std::string> strings;
    {
        QXmlStreamReader xml(QByteArray::fromStdString(vxtest::ZipPart(zip, "xl/sharedStrings.xml")));
        std::string current;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && Is(xml.name(), "si")) current.clear();
            // One string may be split into several runs, each with its own text element, so the
            // pieces are joined until the string's end tag. Its position in the list is the index
            // the cells use.
            if (xml.isStartElement() && Is(xml.name(), "t")) current += Gbk(xml.readElementText());
            if (xml.isEndElement() && Is(xml.name(), "si")) strings.push_back(current);
        }
    }
    {
        QXmlStreamReader xml(QByteArray::fromStdString(vxtest::ZipPart(zip, "xl/styles.xml")));
        // These formats are built into the file format and appear in the file by number only.
        // Custom ones are added below as they are met, and an unknown number gives an empty
        // string.
        std::map<int, std::string> formats{{0, "General"}, {3, "#,##0"}, {4, "#,##0.00"}, {49, "@"}};
        std::vector<std::pair<std::string, double>> fonts;
        std::vector<std::map<std::string, std::string>> borders;
        QString section;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            const auto a = xml.attributes();
            const QStringView name = xml.name();
            // The same element names occur in several sections, for example xf in both
            // cellStyleXfs and cellXfs. The section is remembered so that only the right ones
            // count, and the sections not read are listed because they must end the one before.
            for (const char* part : {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs", "cellStyles", "dxfs"})
                if (Is(name, part)) section = name.toString();
            if (Is(name, "numFmt")) formats[Attr(a, "numFmtId").toInt()] = Gbk(Attr(a, "formatCode"));
            if (Is(section, "fonts") && Is(name, "font")) fonts.emplace_back();
            if (Is(section, "fonts") && Is(name, "sz")) fonts.back().second = Attr(a, "val").toDouble();
            if (Is(section, "fonts") && Is(name, "name")) fonts.back().first = Gbk(Attr(a, "val"));
            if (Is(section, "borders") && Is(name, "border")) borders.emplace_back();
            if (Is(section, "borders") && (Is(name, "left") || Is(name, "right") || Is(name, "top") || Is(name, "bottom")))
                borders.back()[name.toString().toStdString()] = Attr(a, "style").toString().toStdString();
            if (Is(section, "cellXfs") && Is(name, "xf")) {
                SheetRead::Style s;
                // One pass is enough because the styles part lists number formats, fonts and
                // borders ahead of the cell formats that refer to them.
                s.numberFormat = formats[Attr(a, "numFmtId").toInt()];
                const auto& font = fonts.at(static_cast<std::size_t>(Attr(a, "fontId").toInt()));
                s.font = font.first;
                s.size = font.second;
                auto border = borders.at(static_cast<std::size_t>(Attr(a, "borderId").toInt()));
                s.left = border["left"];
                s.right = border["right"];
                s.top = border["top"];
                s.bottom = border["bottom"];
                sheet.styles.push_back(s);
            }
            if (Is(section, "cellXfs") && Is(name, "alignment")) {
                // The alignment is a child of the cell format just added, so it belongs to the
                // last style. A format without one keeps its empty strings and no wrapping.
                SheetRead::Style& s = sheet.styles.back();
                s.hAlign = Attr(a, "horizontal").toString().toStdString();
                s.vAlign = Attr(a, "vertical").toString().toStdString();
                s.wrap = Is(Attr(a, "wrapText"), "1");
            }
        }
    }
    QXmlStreamReader xml(QByteArray::fromStdString(vxtest::ZipPart(zip, "xl/worksheets/sheet1.xml")));
    std::string ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto a = xml.attributes();
        if (Is(xml.name(), "col")) {
            // One element may describe a run of columns of equal width, so it is spread over each
            // column from min to max.
            for (int c = Attr(a, "min").toInt(); c <= Attr(a, "max").toInt(); ++c)
                sheet.widths[c] = Attr(a, "width").toDouble();
        } else if (Is(xml.name(), "row") && a.hasAttribute(QLatin1String("ht"))) {
            sheet.rowHeights[Attr(a, "r").toInt()] = Attr(a, "ht").toDouble();
        } else if (Is(xml.name(), "c")) {
            ref = Attr(a, "r").toString().toStdString();
            SheetRead::Cell& cell = sheet.cells[ref];
            cell.style = Attr(a, "s").toInt();
            // The type must be known before the value element inside the cell is read, since it
            // decides whether that value is an index into the shared strings or the number itself.
            cell.text = Is(Attr(a, "t"), "s");
        } else if (Is(xml.name(), "v")) {
            SheetRead::Cell& cell = sheet.cells[ref];
            const QString v = xml.readElementText();
            cell.value = cell.text ? strings.at(static_cast<std::size_t>(v.toInt())) : v.toStdString();
        } else if (Is(xml.name(), "mergeCell")) {
            sheet.merges.insert(Attr(a, "ref").toString().toStdString());
        }
    }
    return sheet;
}

void SetFont(LOGFONT& font, int height, const char* face) {
    font.lfHeight = height;
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    // The copy stops one byte short of the array, and the clearing above leaves a zero there, so a
    // long name is cut but still terminated.
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
}

}  // namespace

TEST_F(GridExportTest, WorkbookLooksLikeThePrintedTable) {
    if (!vxtest::HaveUnzip()) GTEST_SKIP() << "unzip is not installed";
    doc.headerRows = 2;
    doc.columns = {Column(101, 12010, 0, 0, "摘要/MDBSTRING/LEFT"), Column(102, 212, 2, 2, "金额/NUMBER/RIGHT"),
                   Column(103, 1010, 0, 0, "数\\量/NUMBER 0 99/MID")};
    // Widths 99, 4 and 10 of 113: per-cent positions below 87 fall into A,
    // 87 to 90 into B, from 91 into C.
    doc.fields = {Field(0, 0, 5, 0, "", "单位：元"),       Field(0, 0, 1095, 1, "日期", ""),
                  Field(1, 0, 10, 0, "", "制表人："),      Field(1, 0, 20, 0, "", "张三"),
                  Field(1, 0, 92, 0, "", "审核"),          Field(1, 0, 95, 0, "", "李四"),
                  Field(1, 0, 50, 0, "页码", "第 #pp 页")};
    view.totalRows = 1;
    Open({{"甲", "1234.5", "7"}, {"乙", "10", "8"}, {"丙", "", "9"}});
    ASSERT_EQ(view.m_nHeadLines, 1);
    ASSERT_EQ(view.m_nColHeadRows, 2);
    ASSERT_EQ(view.m_nFootLines, 1);
    doc.SetCell(0, 0, "HEAD", "2026.03.31");
    // Each font gets its own face and height so that the checks can tell them apart: index 0 is
    // the title's, 2 the body's and 3 the foot lines'.
    SetFont(view.m_printFormat.m_Font[0], -30, "黑体");
    SetFont(view.m_printFormat.m_Font[2], 18, "宋体");
    SetFont(view.m_printFormat.m_Font[3], -15, "楷体");

    const std::string file = dir.file("sheet.xlsx");
    SaveAs(file);
    // The streamed text is evaluated only when the assertion fails, and then there is a first
    // message to show.
    ASSERT_TRUE(prompts.messages.empty()) << prompts.messages[0].text;
    ASSERT_EQ(app.logged.size(), 1u);
    EXPECT_TRUE(prompts.shellRequests.empty());  // the workbook is not opened for the user
    const SheetRead sheet = ReadSheet(file);
    const auto value = [&](const char* ref) { return sheet.At(ref).value; };

    // Title, head line, the two header rows.
    EXPECT_EQ(value("A1"), "明细账");
    EXPECT_TRUE(sheet.merges.count("A1:C1"));
    EXPECT_EQ(sheet.StyleAt("A1").hAlign, "center");
    EXPECT_EQ(sheet.StyleAt("A1").font, "黑体");
    EXPECT_EQ(sheet.StyleAt("A1").size, 20.0);
    EXPECT_EQ(sheet.rowHeights.at(1), 24.0);
    EXPECT_EQ(value("A2"), "单位：元");
    // No head field falls into column B, and the text of A is merged across it.
    EXPECT_TRUE(sheet.merges.count("A2:B2"));
    EXPECT_EQ(value("C2"), "2026.03.31");
    EXPECT_EQ(sheet.StyleAt("C2").hAlign, "left");
    EXPECT_EQ(value("A3"), "摘要");
    EXPECT_EQ(value("C3"), "数量");  // the backslash is a line break in the grid
    EXPECT_TRUE(sheet.StyleAt("C3").wrap);
    // The columns have a single title over two header rows, so each title is merged downwards.
    for (const char* merge : {"A3:A4", "B3:B4", "C3:C4"}) EXPECT_TRUE(sheet.merges.count(merge)) << merge;

    // Body rows 5 to 7: numbers only in columns typed exactly NUMBER.
    EXPECT_EQ(value("A5"), "甲");
    EXPECT_EQ(value("A7"), "丙");
    EXPECT_FALSE(sheet.At("B5").text);
    EXPECT_EQ(value("B5"), "1234.5");
    EXPECT_EQ(sheet.StyleAt("B5").numberFormat, "#,##0.00");
    EXPECT_EQ(sheet.StyleAt("B5").hAlign, "right");
    EXPECT_EQ(sheet.StyleAt("B5").font, "宋体");
    EXPECT_EQ(sheet.StyleAt("B5").size, 12.0);
    EXPECT_TRUE(sheet.At("C5").text);
    EXPECT_EQ(value("C5"), "7");
    EXPECT_EQ(sheet.StyleAt("C5").numberFormat, "@");

    // The total row 8: label, sum, and the number format of a typed column.
    EXPECT_EQ(value("A8"), "合计");
    EXPECT_EQ(sheet.StyleAt("A8").hAlign, "center");
    EXPECT_FALSE(sheet.At("B8").text);
    // 1234.5 + 10 = 1244.5; the empty amount of the third row adds nothing.
    EXPECT_EQ(value("B8"), "1244.5");
    EXPECT_EQ(sheet.StyleAt("C8").numberFormat, "#,##0");
    EXPECT_EQ(value("C8"), "");

    // The first foot line in row 9; no page number.
    EXPECT_EQ(value("A9"), "制表人：张三");
    EXPECT_TRUE(sheet.merges.count("A9:B9"));
    EXPECT_EQ(sheet.StyleAt("A9").hAlign, "left");
    EXPECT_EQ(sheet.StyleAt("A9").font, "楷体");
    EXPECT_EQ(value("C9"), "审核    李四");
    EXPECT_EQ(sheet.StyleAt("C9").hAlign, "right");

    // Widths limited to 4..99; double lines around and inside A3:C8.
    EXPECT_EQ(static_cast<int>(sheet.widths.at(1)), 99);
    EXPECT_EQ(static_cast<int>(sheet.widths.at(2)), 4);
    EXPECT_EQ(static_cast<int>(sheet.widths.at(3)), 10);
    EXPECT_EQ(sheet.StyleAt("A3").left, "double");
    EXPECT_EQ(sheet.StyleAt("A3").top, "double");
    EXPECT_EQ(sheet.StyleAt("B5").left, "double");
    EXPECT_EQ(sheet.StyleAt("B5").right, "double");
    EXPECT_EQ(sheet.StyleAt("C8").right, "double");
    EXPECT_EQ(sheet.StyleAt("C8").bottom, "double");
    // The head and foot lines touch the framed table but carry no lines of their own.
    EXPECT_EQ(sheet.StyleAt("A2").bottom, "");
    EXPECT_EQ(sheet.StyleAt("A9").top, "");

    // Two total rows: one grand total merged over both, the foot moves down.
    view.m_nTotalRows = 2;
    const std::string two = dir.file("two.xlsx");
    EXPECT_TRUE(view.ExportToSpreadsheet(two.c_str()));
    const SheetRead second = ReadSheet(two);
    EXPECT_TRUE(second.merges.count("B8:B9"));
    EXPECT_EQ(second.At("B8").value, "1244.5");
    EXPECT_EQ(second.At("A10").value, "制表人：张三");
}

TEST_F(GridExportTest, TheViewsTextsOfBodyCellsAndTotalLineReachTheWorkbook) {
    if (!vxtest::HaveUnzip()) GTEST_SKIP() << "unzip is not installed";
    view.totalRows = 1;
    view.totalWord = "借";
    Open({{"甲", "10", "x"}, {"乙", "2.5", "y"}});
    const std::string file = dir.file("word.xlsx");
    EXPECT_TRUE(view.ExportToSpreadsheet(file.c_str()));
    const SheetRead sheet = ReadSheet(file);
    // Title, the header row, two body rows: the total row is row 5. A body
    // cell holds the text the view gives for it.
    EXPECT_EQ(sheet.At("A3").value, "甲*");
    EXPECT_EQ(sheet.At("B4").value, "2.5");
    // The label carries no star, so the texts of the total line do not pass through
    // GetExportCellText.
    EXPECT_EQ(sheet.At("A5").value, "合计");
    EXPECT_EQ(sheet.At("B5").value, "12.5");
    EXPECT_EQ(sheet.At("C5").value, "借");
    EXPECT_TRUE(sheet.At("C5").text);
}

TEST(GridWorkbookExport, FontSizesAreTwoThirdsOfTheHeight) {
    // The sign of the height does not matter and fractions are lost: 14 * 2 / 3 is 9.33 and gives
    // 9.
    for (const auto& [height, size] : std::vector<std::pair<int, int>>{{-30, 20}, {18, 12}, {-14, 9}, {0, 0}}) {
        LOGFONT font;
        font.lfHeight = height;
        EXPECT_EQ(CGridWorkbookExport::FontSizeOf(font), size) << height;
    }
}
