// The export save-as dialog, AskExportFile, the browse-only file box and the
// spreadsheet automation objects on the workbook writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/util/FileNames.h"
#include "core/util/RegKey.h"
#include "platform/base/CodePage.h"
#include "platform/base/Workbook.h"
#include "support/TempDir.h"
#include "support/ZipPart.h"
#include "support/qt/TestPrompts.h"
#include "ui/CommonFileBox.h"
#include "ui/ExcelAutomation.h"
#include "ui/QxSaveAsDlg.h"

namespace {

// Each label starts with the digit of its export type, so type 0 is text and type 1 the sheet.
// Dialog filter indexes count from 1 instead: type 1 is the entry with index 2.
const char* const kTextAndSheetFilter = "0 文本文件(*.txt)|*.txt|1 Excel文件(*.xlsx)|*.xlsx||";

// Runs AskExportFile against real registry values under a test owner's key, while the queued
// prompts stand in for the user. What a test stores survives until the next SetUp deletes it.
class AskExportFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The owner has to be set first, because GetExportSettingsKey builds the key from it: 7
        // and "标准版" give Software\ZuDoro\7\标准版. In the other order DeleteTree could clear another
        // owner's key.
        SetExportSettingsOwner(7, "标准版");
        reg.DeleteTree(HKEY_CURRENT_USER, GetExportSettingsKey());
        vx::SetWorkbookWriterAvailable(TRUE);
    }
    // The switch is not part of the fixture, so a test that turned the writer off would otherwise
    // leave it off for tests outside this class.
    void TearDown() override { vx::SetWorkbookWriterAvailable(TRUE); }
    // The result of ReadValue is dropped and v starts empty, so a missing value and a stored empty
    // one look the same to the caller.
    CString Stored(const char* name) {
        CString v;
        reg.ReadValue(HKEY_CURRENT_USER, GetExportSettingsKey(), name, v);
        return v;
    }
    void Store(const char* name, const char* value) { reg.WriteValue(HKEY_CURRENT_USER, GetExportSettingsKey(), name, value); }

    CRegistryKey reg;
    vxtest::TempDir dir;
    vxtest::TestPrompts prompts;
    // Goes in as the suggested name without an extension and comes back as the full path chosen,
    // so a test that calls twice and cares about the suggestion must set it again.
    CString path = "报表";
    // -1 is none of the types, so a later 0 or 1 can only have been written by AskExportFile.
    int selected = -1, result = -1;
};

TEST_F(AskExportFileTest, FirstExportOpensInTheHomeFolderWithTheTextType) {
    EXPECT_EQ(GetExportSettingsKey(), "Software\\ZuDoro\\7\\标准版");
    prompts.fileAnswers.push_back(std::nullopt);
    // The 2 is the number of types that follow it, here 0 and 1; the first one offered is the
    // default when nothing is stored.
    EXPECT_FALSE(AskExportFile(path, selected, result, 2, 0, 1));
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    const auto& req = prompts.fileRequests[0];
    EXPECT_FALSE(req.open);
    // The root of the current drive is the home folder here, where a user can write.
    EXPECT_EQ(req.fileName, GetDataDrive() + "/报表.txt");
    EXPECT_NE(GetDataDrive(), "");
    EXPECT_EQ(req.defExt, "txt");
    EXPECT_EQ(req.filter, kTextAndSheetFilter);
    EXPECT_EQ(req.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    EXPECT_EQ(prompts.lastFileDialog.filterIndex, 1);
    // A cancelled dialog remembers nothing.
    EXPECT_TRUE(Stored("SaveAsDir").IsEmpty());
    EXPECT_TRUE(Stored("SaveAsType").IsEmpty());
}

TEST_F(AskExportFileTest, RemembersFolderAndSheetTypeAndWritesThemBack) {
    // Two trailing slashes are stored on purpose: the suggested path must have just one before the
    // name, and the folder written back must have none.
    Store("SaveAsDir", (dir.path() + "//").c_str());
    Store("SaveAsType", "1");
    // The upper-case extension must be accepted as the sheet type and left as typed in the
    // returned path.
    std::string chosen = dir.file("年报.XLSX");
    prompts.fileAnswers.push_back(CString(chosen.c_str()));
    ASSERT_TRUE(AskExportFile(path, selected, result, 2, 0, 1));
    const auto& req = prompts.fileRequests[0];
    EXPECT_EQ(req.fileName, (dir.path() + "/报表.xlsx").c_str());
    EXPECT_EQ(req.defExt, "xlsx");
    EXPECT_EQ(prompts.lastFileDialog.filterIndex, 2);  // the Excel entry
    EXPECT_EQ(path, chosen.c_str());
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Stored("SaveAsDir"), dir.path().c_str());
    EXPECT_EQ(Stored("SaveAsType"), "1");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(AskExportFileTest, StoredTypeNotOfferedFallsToTheFirstOffered) {
    Store("SaveAsType", "2");
    prompts.fileAnswers.push_back(std::nullopt);
    // Type 1 is offered before type 0, so the fallback from the stored 2 gives "xlsx" and not
    // "txt".
    AskExportFile(path, selected, result, 2, 1, 0);
    EXPECT_EQ(prompts.fileRequests[0].defExt, "xlsx");
    EXPECT_EQ(prompts.lastFileDialog.filterIndex, 1);  // no entry begins with "2": the first entry stays
    // An unknown offered type refuses at once.
    EXPECT_FALSE(AskExportFile(path, selected, result, 2, 0, 3));
    // Still one request, the one from the first call: the refusal came before a dialog was opened.
    EXPECT_EQ(prompts.fileRequests.size(), 1u);
}

TEST_F(AskExportFileTest, WithoutSpreadsheetWriterTheSheetTypeWritesText) {
    vx::SetWorkbookWriterAvailable(FALSE);
    prompts.fileAnswers.push_back(CString(dir.file("a.xlsx").c_str()));
    ASSERT_TRUE(AskExportFile(path, selected, result, 2, 0, 1));
    // The user's choice and the format to write part ways here: selected stays 1 and is what gets
    // remembered, while result drops to 0 so that the caller writes text.
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Stored("SaveAsType"), "1");
}

TEST_F(AskExportFileTest, ExistingFileIsDeletedAndFolderRefusedSilently) {
    std::string file = dir.file("old.txt");
    // The temporary stream closes at the end of this statement, so the file is complete and no
    // longer open when AskExportFile deletes it.
    std::ofstream(file) << "old";
    prompts.fileAnswers.push_back(CString(file.c_str()));
    ASSERT_TRUE(AskExportFile(path, selected, result, 2, 0, 1));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(result, 0);

    // The folder's name ends in .txt so that it passes the extension check and is refused for
    // being a folder.
    std::filesystem::create_directory(dir.file("box.txt"));
    prompts.fileAnswers.push_back(CString(dir.file("box.txt").c_str()));
    EXPECT_FALSE(AskExportFile(path, selected, result, 2, 0, 1));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("box.txt")));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(AskExportFileTest, BadNamesAreRefusedWithTheirMessage) {
    struct Case {
        std::string name;
        std::string message;
    } cases[] = {
        {"report.dat", "“" + dir.file("report.dat") + "”，文件名不正确，没有带正确的扩展（类型）名！"},
        // A workbook is not written under the name of the older format.
        {"report.xls", "“" + dir.file("report.xls") + "”，文件名不正确，没有带正确的扩展（类型）名！"},
        {"report", "“" + dir.file("report") + "”，文件名不正确，没有带正确的扩展（类型）名！"},
        {" \t.txt", "空文件名！"},
    };
    for (const Case& c : cases) {
        prompts.messages.clear();
        prompts.fileAnswers.push_back(CString(dir.file(c.name).c_str()));
        // Reset on each pass because path is also an output. The registry is not reset between
        // passes, so only the first one proves that SaveAsDir gets written.
        path = "报表";
        EXPECT_FALSE(AskExportFile(path, selected, result, 1, 0)) << c.name;
        ASSERT_EQ(prompts.messages.size(), 1u) << c.name;
        EXPECT_EQ(prompts.messages[0].text, c.message.c_str());
        // Only the icon bits are compared; the buttons are left open.
        EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, MB_ICONERROR);
        // The folder is remembered before the name is judged; the type is not.
        EXPECT_EQ(Stored("SaveAsDir"), dir.path().c_str());
        EXPECT_TRUE(Stored("SaveAsType").IsEmpty());
    }
}

TEST(QxSaveAsDlg, TypeChangeRewritesTheExtension) {
    // entry counts from 1. An extension listed in m_arrExt is replaced, ignoring case, and an
    // unlisted one is kept as part of the name: "c.XLSX" becomes "c.txt", but "b.dat" becomes
    // "b.dat.xlsx". A trailing slash is dropped, and a dot in a folder name, as in "/h.x/k", is no
    // extension.
    struct Case {
        const char* before;
        int entry;
        const char* after;
    } cases[] = {
        {"a.txt", 2, "a.xlsx"},  {"b.dat", 2, "b.dat.xlsx"}, {"c.XLSX", 1, "c.txt"},      {"d", 2, "d.xlsx"},
        {"e.xlsx", 2, "e.xlsx"}, {"f.mdb", 1, "f.txt"},      {"g.txt/", 2, "g.txt.xlsx"}, {"/h.x/k", 1, "/h.x/k.txt"},
    };
    vxtest::TestPrompts prompts;
    for (const Case& c : cases) {
        CQxSaveAsDlg dlg("txt", "x.txt", kTextAndSheetFilter);
        dlg.m_arrExt.Add("txt");
        dlg.m_arrExt.Add("xlsx");
        // The filter has no entry for mdb; listing it here only makes it a known extension, which
        // is why "f.mdb" turns into "f.txt".
        dlg.m_arrExt.Add("mdb");
        // The driver acts while the dialog is up. The name must be set before ChooseType, since
        // the type change rewrites whatever text is there at that moment.
        prompts.fileDrivers.push_back([&](vxtest::FakeFileDialog& d) {
            d.fileNameText = c.before;
            d.ChooseType(c.entry);
        });
        prompts.fileAnswers.push_back(std::nullopt);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(prompts.lastFileDialog.fileNameText, c.after) << c.before;
        EXPECT_EQ(dlg.m_nSelType, c.entry - 1) << c.before;
        EXPECT_EQ(prompts.lastFileDialog.defExt, c.entry == 2 ? "xlsx" : "txt") << c.before;
    }
}

TEST(CommonFileBox, OnlyBrowses) {
    vxtest::TestPrompts prompts;
    CCommonFileBox box;
    // With no answer queued the prompts cancel the dialog.
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    const auto& req = prompts.fileRequests[0];
    EXPECT_TRUE(req.open);
    EXPECT_EQ(req.flags, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST);
    EXPECT_TRUE(req.defExt.IsEmpty());
    EXPECT_TRUE(req.fileName.IsEmpty());
    EXPECT_TRUE(req.filter.IsEmpty());
    EXPECT_FALSE(prompts.lastFileDialog.okEnabled);
}

TEST(ExcelAutomation, ExportThroughTheAutomationObjects) {
    vxtest::TempDir dir;
    vxtest::TestPrompts prompts;
    CExcelApplication app;
    EXPECT_FALSE(app.CreateDispatch("Word.Application"));
    ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
    app.SetDisplayAlerts(FALSE);
    CExcelWorkbooks books = app.GetWorkbooks();
    CExcelWorkbook book = books.Add();
    // Sheets are numbered from 1, and a bad index or address gives an object whose IsValid is
    // false, as the next checks show.
    CExcelWorksheet sheet = book.GetSheets().GetItem(COleVariant(1));
    ASSERT_TRUE(sheet.IsValid());
    EXPECT_FALSE(book.GetSheets().GetItem(COleVariant(4)).IsValid());
    EXPECT_FALSE(sheet.GetRange(COleVariant("1A")).IsValid());

    CExcelRange title = sheet.GetRange(COleVariant("A1"), COleVariant("C1"));
    title.Merge(COleVariant(0));
    title.SetValue(COleVariant("资产负债表"));
    title.SetHorizontalAlignment(COleVariant(vx::kXlCenter));
    CExcelFont font = title.GetFont();
    font.SetName(COleVariant("宋体"));
    font.SetSize(COleVariant(16));
    font.SetBold(COleVariant::Bool(true));
    font.SetUnderline(COleVariant(vx::kXlUnderlineStyleSingle));

    // Two rows by three columns from A2 cover A2:C3. GetArea counts from 0, so the last row, 3,
    // reads as 2 and the last column, C, also as 2.
    CExcelRange body = sheet.GetRange(COleVariant("A2")).GetResize(COleVariant(2), COleVariant(3));
    EXPECT_EQ(body.GetArea().lastRow, 2);
    EXPECT_EQ(body.GetArea().lastCol, 2);
    sheet.GetRange(COleVariant("A2")).SetValue(COleVariant("1001"));  // read as a typed number
    // The text format must be in place before the value is set, or "1002" would be read as a
    // number like "1001" above.
    sheet.GetRange(COleVariant("B2")).SetNumberFormat(COleVariant("@"));
    sheet.GetRange(COleVariant("B2")).SetValue(COleVariant("1002"));  // text by its format
    // The leading apostrophe marks the entry as text and is not stored, so the zeros survive and
    // the cell holds "0003".
    sheet.GetRange(COleVariant("C2")).SetValue(COleVariant("'0003"));
    sheet.GetRange(COleVariant("A3")).SetValue(COleVariant(2.25));
    sheet.GetRange(COleVariant("B3")).SetValue(COleVariant(1.75));
    sheet.GetRange(COleVariant("C3")).SetFormula(COleVariant("=SUM(A3:B3)"));
    sheet.GetRange(COleVariant("C3")).SetNumberFormatLocal(COleVariant("0.00"));
    CExcelBorders borders = body.GetBorders();
    for (long edge : {vx::kXlEdgeLeft, vx::kXlEdgeTop, vx::kXlEdgeBottom, vx::kXlEdgeRight, vx::kXlInsideVertical,
                      vx::kXlInsideHorizontal}) {
        CExcelBorder b = borders.GetItem(edge);
        b.SetLineStyle(COleVariant(vx::kXlContinuous));
        b.SetWeight(COleVariant(vx::kXlThin));
    }
    body.SetColumnWidth(COleVariant(12));
    body.SetRowHeight(COleVariant(18));
    body.SetWrapText(COleVariant::Bool(true));
    body.SetVerticalAlignment(COleVariant(vx::kXlTop));

    // GetSheet counts from 1 but FindCell takes row and column from 0, so (1, 0) is A2 and (1, 2)
    // is C2.
    vx::Worksheet& ws = *book.GetWorkbook()->GetSheet(1);
    EXPECT_EQ(ws.FindCell(1, 0)->kind, vx::WorkbookCell::kNumber);
    EXPECT_EQ(ws.FindCell(1, 1)->kind, vx::WorkbookCell::kText);
    EXPECT_EQ(ws.FindCell(1, 2)->text, "0003");
    EXPECT_EQ(ws.FindCell(1, 1)->style.right.lineStyle, vx::kXlContinuous);  // inside vertical
    EXPECT_EQ(ws.FindCell(1, 1)->style.bottom.lineStyle, vx::kXlContinuous);  // inside horizontal

    std::string file = dir.file("资产负债表.xls");
    ASSERT_TRUE(book.SaveAs(COleVariant(file.c_str())));
    EXPECT_TRUE(prompts.shellRequests.empty());  // not yet under the user's control
    // Handing over control is what opens the saved file, through a shell request; until then
    // SaveAs only writes it.
    app.SetUserControl(TRUE);
    ASSERT_EQ(prompts.shellRequests.size(), 1u);
    EXPECT_EQ(prompts.shellRequests[0].file, file.c_str());
    app.Quit();
    app.ReleaseDispatch();

    // Skipping returns from the test, so the checks that need no unzip stand above this line.
    if (!vxtest::HaveUnzip()) GTEST_SKIP() << "unzip is not installed";
    std::string zip = vx::GbkToUtf8(file);  // the name on disk
    std::string xml = vxtest::ZipPart(zip, "xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("<mergeCell ref=\"A1:C1\"/>"), std::string::npos) << xml;
    // The formula is written without its equals sign and with its computed result, 2.25 + 1.75 =
    // 4; the 0.00 format does not change the stored value.
    EXPECT_NE(xml.find("<f>SUM(A3:B3)</f><v>4</v>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<c r=\"A2\" s=\""), std::string::npos);
    EXPECT_NE(xml.find("<v>1001</v>"), std::string::npos) << xml;
    std::string strings = vxtest::ZipPart(zip, "xl/sharedStrings.xml");
    // The XML parts are UTF-8, unlike the program's own GBK strings, hence the u8 literal; the
    // cast is needed because its type is char8_t in C++20.
    EXPECT_NE(strings.find(reinterpret_cast<const char*>(u8"资产负债表")), std::string::npos);
    EXPECT_NE(strings.find(">1002<"), std::string::npos);
    std::string styles = vxtest::ZipPart(zip, "xl/styles.xml");
    EXPECT_NE(styles.find(reinterpret_cast<const char*>(u8"<name val=\"宋体\"/>")), std::string::npos) << styles;
    EXPECT_NE(styles.find("<u/>"), std::string::npos);
    EXPECT_NE(styles.find("wrapText=\"1\""), std::string::npos);
}

TEST(ExcelAutomation, FailedSaveSaysSoAndLeavesNoFile) {
    vxtest::TempDir dir;
    vxtest::TestPrompts prompts;
    CExcelApplication app;
    ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
    // With control already given, a successful save would open the file, so the empty
    // shellRequests at the end shows that a failed one does not.
    app.SetUserControl(TRUE);
    CExcelWorkbook book = app.GetWorkbooks().Add();
    std::string file = dir.file("no/such/表.xls");
    EXPECT_FALSE(book.SaveAs(COleVariant(file.c_str())));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text.Left(prompts.messages[0].text.Find('\n')),
              ("保存文件“" + file + "”失败！").c_str());
    // Neither a partial file nor the missing parent folders may be left behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_TRUE(prompts.shellRequests.empty());
}

}  // namespace
