// The report document in the application: opening from the year file and
// from report files with their passwords, titles, the closing prompts,
// saving in both stores with the row and column changes carried into the
// child tables, and what a failed save keeps.
#include <filesystem>
#include <fstream>

#include "ReportDocFixture.h"
#include "platform/base/FileSystem.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "report/designer/ui/BbPasswordDlg.h"
#include "report/designer/ui/BbSaveTableDlg.h"
#include "report/designer/ui/QxbbView.h"
#include "res/ReportResources.h"

namespace {

using reporttest::ReportDocFixture;

// Stands in for a menu item and records what an update handler sets. It starts enabled and with
// the check at -1, so a disabled state or a check of 0 or 1 can only come from the handler.
class EnableRecorder : public CCmdUI {
public:
    void Enable(BOOL bOn) override { enabled = bOn != FALSE; }
    void SetCheck(int nCheck) override { checked = nCheck; }
    bool enabled = true;
    int checked = -1;
};

// The helpers come in two kinds. Some read the state of the document or the frame, and
// AnswerPassword queues a driver that must be in place before the call that opens the dialog.
class QxbbDocTest : public ReportDocFixture {
protected:
    // Cell (column, row) of the document's grid, the layer asked.
    static CString Layer(CQxbbDoc& doc, int column, int row, int n) {
        const CQxbbData& g = doc.Grid();
        // Cells lie row after row: in a grid of five columns, column 4 of row 9 is cell 9 * 5 + 4
        // = 49. The row is widened before the multiplication, so the product is not computed in
        // int.
        return CQxbbDocCore::GetLayerPlain(g.arCellText[static_cast<INT_PTR>(row) * g.nColNum + column], n);
    }
    // Answers one password dialog, with the given text or, for a null pointer, by cancelling. Each
    // opening that asks needs a call of its own beforehand.
    void AnswerPassword(const char* typed) {
        Drive<CBbPasswordDlg>([typed](CBbPasswordDlg& d) {
            if (!typed) {
                d.EndDialog(IDCANCEL);
                return;
            }
            d.SetDlgItemText(vxres::IDC_REPORT_PASSWORD, typed);
            d.SendMessage(WM_COMMAND, IDOK);
        });
    }
    // All three must be visible, so a false result alone does not tell which bar is hidden.
    bool BarsShown() {
        return frame->GetControlBar(CQxMainFrm::kToolBarId)->IsWindowVisible() &&
               frame->GetControlBar(CQxMainFrm::kStatusBarId)->IsWindowVisible() && app.IsTemplateBarVisible();
    }
    // Makes numbered values such as a0, a1, a2. The callers pass the number of cells, not of rows:
    // ten values fill a table of two columns and five rows, and a6 is the first cell of row 3.
    static std::vector<CString> Column(int rows, const char* prefix) {
        std::vector<CString> v;
        for (int r = 0; r < rows; ++r) v.push_back(FormatString("%s%d", prefix, r));
        return v;
    }
};

TEST_F(QxbbDocTest, ANewReportIsTitledAndAsksOnlyOnceItHasAGrid) {
    ASSERT_TRUE(BarsShown());
    // The number -1 asks for a new report; nothing is read from the year file.
    CQxbbDoc* doc = OpenDb(-1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), CString("新报表"));
    ASSERT_EQ(doc->GetViews().size(), 1u);
    EXPECT_NE(dynamic_cast<CQxbbView*>(doc->GetViews().front()), nullptr);
    EXPECT_FALSE(BarsShown());  // the report frame has bars of its own
    // A new report gets the report module's variables for its number.
    EXPECT_EQ(doc->Grid().varTable.nSoft, 3);
    EXPECT_EQ(doc->Grid().varTable.GetSize(), 25);
    // No rows or no columns: nothing to keep.
    EXPECT_FALSE(doc->IsModified());
    // No Touch is needed here: for a new report, having rows and columns is enough to count as
    // modified.
    doc->Grid() = Grid(Content(2, 2));
    EXPECT_TRUE(doc->IsModified());
    // Cancel keeps the document open, so the second Close asks the same question again; No then
    // closes it without saving.
    prompts.messageAnswers = {IDCANCEL, IDNO};
    EXPECT_FALSE(Close(doc));
    EXPECT_TRUE(Close(doc));
    EXPECT_EQ(Messages(), (std::vector<CString>{"新建报表存盘吗？", "新建报表存盘吗？"}));
    EXPECT_TRUE(BarsShown());
}

// The very first report window of the program brings the report's menu with 保存 and 另存为 and the
// commands that have no button; the main menu (新建, 打开, 打印设置, 退出) comes back when it closes.
TEST_F(QxbbDocTest, TheFirstReportWindowBringsTheReportMenu) {
    constexpr UINT kSave = 57603, kSaveAs = 57604;
    // Looks through the popups directly below the menu bar, not deeper. The menu is fetched anew
    // at each call because the frame changes it as report windows open and close. The null checks
    // cover a frame without a menu and top items without a popup.
    const auto hasItem = [this](UINT id) {
        CMenu* bar = frame->GetMenu();
        for (UINT top = 0; bar && top < bar->GetMenuItemCount(); ++top) {
            CMenu* popup = bar->GetSubMenu(static_cast<int>(top));
            for (UINT i = 0; popup && i < popup->GetMenuItemCount(); ++i)
                if (popup->GetMenuItemID(static_cast<int>(i)) == id) return true;
        }
        return false;
    };
    // Without this check the later ones would prove nothing, as the main menu might have had the
    // command all along.
    ASSERT_FALSE(hasItem(kSave));
    CQxbbDoc* doc = OpenDb(-1);
    ASSERT_NE(doc, nullptr);
    // The menu is looked at only after the pending events have been handled.
    vxtest::ProcessEvents();
    EXPECT_TRUE(hasItem(kSave));
    EXPECT_TRUE(hasItem(kSaveAs));
    // Everything a new report needs before its first save is on the menu: its first rows and
    // columns, their sizes, the cell formats, the storage, the passwords and the page.
    for (UINT id : {43302u, 43317u, 43305u, 43304u, 43318u, 43119u, 43349u, 32850u, 43324u, 57605u})
        EXPECT_TRUE(hasItem(id)) << id;
    EXPECT_TRUE(Close(doc));
    vxtest::ProcessEvents();
    EXPECT_FALSE(hasItem(kSave));
}

TEST_F(QxbbDocTest, TheClosingPromptNamesTheReportAndWhatChanged) {
    StoreReport(3, "资产表", Content(2, 5));
    StoreChild(3, "1", {});
    CQxbbDoc* doc = OpenDb(3);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), CString("(3)资产表"));
    EXPECT_FALSE(doc->IsModified());
    Touch(*doc);
    EXPECT_EQ(doc->SavePrompt(), CString("当前报表：\n\n  (3)资产表\n\n    已被改变，存盘吗？"));
    // Both kinds of change are pending now, and the prompt mentions the changed number of rows and
    // columns instead of the plain change.
    InsertRows(*doc, 1, 1);
    EXPECT_EQ(doc->SavePrompt(), CString("当前报表：\n\n  (3)资产表\n\n    的行栏数已被改变，存盘吗？"));
    // Cancel leaves the report open and modified, so SavePrompt still gives the text that was just
    // shown.
    prompts.messageAnswers = {IDCANCEL};
    EXPECT_FALSE(Close(doc));
    EXPECT_EQ(Messages().back(), doc->SavePrompt());

    // The report itself is still open with its changes; its child opens beside it all the same and
    // has a prompt of its own.
    CQxbbDoc* child = OpenDb(3, "1");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTitle(), CString("(3)资产表\\1"));
    EXPECT_EQ(child->m_core.m_nEditState, CQxbbDocCore::kChildText);
    Touch(*child);
    EXPECT_EQ(child->SavePrompt(), CString("当前报表：\n\n  (3)资产表\\1\n\n    已被改变，存盘吗？"));

    // File reports name their files.
    vxtest::WriteReportFile(dir.file("r.KVR"), Content(2, 2));
    CQxbbDoc* file = OpenFile(Path("r.KVR"));
    ASSERT_NE(file, nullptr);
    // The title has just the file name, the prompt below the full path.
    EXPECT_EQ(file->GetTitle(), CString("r.KVR"));
    Touch(*file);
    EXPECT_EQ(file->SavePrompt(), "当前报表：\n\n  " + Path("r.KVR") + "\n\n    已被改变，存盘吗？");
}

TEST_F(QxbbDocTest, ALongTitleIsCutWithoutHalfACharacter) {
    CString name = "A";
    for (int i = 0; i < 19; ++i) name += "报";
    name += "B";
    // Each Chinese character takes two bytes: 1 + 19 * 2 + 1 = 40. With "(12)" in front the full
    // title would have 44 bytes.
    ASSERT_EQ(name.GetLength(), 40);
    StoreReport(12, name, Content(1, 1));
    CQxbbDoc* doc = OpenDb(12);
    ASSERT_NE(doc, nullptr);
    // "(12)A" and eleven characters are 27 bytes; the 28th would be half of the twelfth.
    CString expected = "(12)A";
    for (int i = 0; i < 11; ++i) expected += "报";
    EXPECT_EQ(doc->GetTitle(), expected + "...");
}

TEST_F(QxbbDocTest, AReadOnlyReportNeverAsksAndCannotBeSaved) {
    StoreReport(5, "利润表", Content(2, 2));
    CQxbbDoc* doc = OpenDb(5, CString(), TRUE);
    ASSERT_NE(doc, nullptr);
    // A cell change and a structure change are both made, since either one would make a writable
    // report ask.
    Touch(*doc);
    InsertRows(*doc, 0, 1);
    EXPECT_FALSE(doc->IsModified());
    EnableRecorder save;
    // The recorder starts out enabled, so the false below was set by the handler.
    doc->OnUpdateFileSave(&save);
    EXPECT_FALSE(save.enabled);
    EXPECT_TRUE(Close(doc));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(QxbbDocTest, AFileReportSwitchedToTheYearFileAsksANumberAndWritesEveryTable) {
    // The values go row by row: 甲 is cell 0, and 乙 is cell 2, the first of the second row.
    vxtest::WriteReportFile(dir.file("r.KVR"), Content(2, 2, {"甲", "", "乙", ""}));
    CQxbbDoc* doc = OpenFile(Path("r.KVR"));
    ASSERT_NE(doc, nullptr);
    EnableRecorder mode;
    doc->OnUpdateFileMode(&mode);
    EXPECT_EQ(mode.checked, 1);
    doc->OnDatabaseMode();
    // The document has no number in the year file yet, so it is titled like a new report. It also
    // counts as modified, though nothing was edited, because the year file does not have it.
    EXPECT_EQ(doc->GetTitle(), CString("新报表"));
    EXPECT_TRUE(doc->IsModified());
    // The driver types only a name. The number is the dialog's proposal, which is 1 in this year
    // file without reports.
    Drive<CBbSaveTableDlg>([](CBbSaveTableDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("保存母表"));
        d.SetDlgItemText(vxres::IDC_REPORT_MOTHER_NAME, "利润表");
        d.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_TRUE(doc->DoFileSave());
    // One dialog and no other: the save asked for the number and name once and for no file name.
    EXPECT_EQ(prompts.modalTemplates, (std::vector<UINT>{vxres::IDD_REPORT_SAVE_TABLE}));
    EXPECT_EQ(doc->m_nNo, 1);
    EXPECT_EQ(doc->GetTitle(), CString("(1)利润表"));
    EXPECT_FALSE(doc->IsModified());
    CQxbbData stored;
    // Read into a fresh object, so the checks see what was stored and not what the document has in
    // memory.
    ASSERT_TRUE(stored.LoadFromDatabase(1, CString(), FALSE, db));
    EXPECT_EQ(stored.sNa, CString("利润表"));
    EXPECT_EQ(CQxbbDocCore::GetLayerPlain(stored.arCellText[2], 0), CString("乙"));
    // An empty sSubNo marks the record of the report itself, as opposed to those of its children.
    EXPECT_EQ(Count("Select Count(*) From bbInfo7 Where nNo=1 And sSubNo=''"), 1);
    // The variables are stored in a table of their own, under the same nSoft 3 that a new report's
    // variable table has.
    EXPECT_GT(Count("Select Count(*) From QXVAR Where nSoft=3 And nNo=1"), 0);
}

// Rows beyond the grid limits (the structure operations leave the limits to the commands) are
// stored in neither store: every reader would refuse the report. The user is told which and why.
TEST_F(QxbbDocTest, AReportBeyondTheGridLimitsIsStoredNowhere) {
    vxtest::WriteReportFile(dir.file("r.KVR"), Content(2, 2, {"甲", "", "乙", ""}));
    CQxbbDoc* doc = OpenFile(Path("r.KVR"));
    ASSERT_NE(doc, nullptr);
    // Called on the core directly, past the commands that check the limits. 2 + 899 = 901 rows is
    // one more than allowed.
    doc->m_core.InsertRows(2, 899);
    Touch(*doc);
    ASSERT_EQ(doc->Grid().nRowNum, 901);
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(Messages(), (std::vector<CString>{"报表“" + Path("r.KVR") + "”有901行、2栏，超出900行、60栏，不能存盘！"}));
    int rows = 0;
    // The file on disk still has its two rows and four cells, so the refusal came before anything
    // was written.
    EXPECT_EQ(FileCells(Path("r.KVR"), nullptr, &rows).size(), 4u);
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(doc->IsModified());

    prompts.messages.clear();
    // The same oversized grid is now sent to the other store. The dialog for number and name still
    // comes first, which is why the message below names the report (1)利润表 and not the file.
    doc->OnDatabaseMode();
    Drive<CBbSaveTableDlg>([](CBbSaveTableDlg& d) {
        d.SetDlgItemText(vxres::IDC_REPORT_MOTHER_NAME, "利润表");
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(Messages(), (std::vector<CString>{"报表“(1)利润表”有901行、2栏，超出900行、60栏，不能存盘！"}));
    // Both tables are empty: the refused save did not leave half a report behind.
    EXPECT_EQ(Count("Select Count(*) From bbInfo"), 0);
    EXPECT_EQ(Count("Select Count(*) From bbInfo7"), 0);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(QxbbDocTest, AReportFileThatCannotBeWrittenIsSavedUnderANewName) {
    vxtest::WriteReportFile(dir.file("r.KVR"), Content(2, 2, {"甲", "", "", ""}));
    // A read-only file can still be opened for editing; the obstacle shows only when it is saved,
    // and the save then asks for another name.
    ASSERT_TRUE(SetFileAttributes(Path("r.KVR").GetString(), FILE_ATTRIBUTE_READONLY));
    CQxbbDoc* doc = OpenFile(Path("r.KVR"));
    ASSERT_NE(doc, nullptr);
    Touch(*doc);
    prompts.fileAnswers = {Path("n.KVR")};
    ASSERT_TRUE(doc->DoFileSave());
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_FALSE(prompts.fileRequests[0].open);
    EXPECT_EQ(prompts.fileRequests[0].filter, CString("Vexlor报表文件(*.KVR)|*.KVR||"));
    EXPECT_EQ(prompts.fileRequests[0].defExt, CString("KVR"));
    // The document now belongs to the new file, so later saves go there.
    EXPECT_EQ(doc->GetTitle(), CString("n.KVR"));
    EXPECT_EQ(CQxbbDocCore::GetLayerPlain(FileCells(Path("n.KVR"))[0], 0), CString("甲"));
    EXPECT_FALSE(doc->IsModified());
    // Cancelling the name cancels the save and the closing that asked for it.
    Touch(*doc);
    // The new file is made read-only in turn, and no file name is queued this time, so the file
    // dialog ends without one. Yes to the closing prompt then leads to a save that does not
    // happen, and the document has to stay open.
    ASSERT_TRUE(SetFileAttributes(Path("n.KVR").GetString(), FILE_ATTRIBUTE_READONLY));
    prompts.messageAnswers = {IDYES};
    EXPECT_FALSE(Close(doc));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(QxbbDocTest, ChildFilesNeedTheirReportAndAKnownExtension) {
    vx::CreateFolderTree(Path("x/a").GetString());
    // The report of x/a.BSJ would be x.KVR beside the folder x, and that does not exist yet.
    vxtest::WriteChildFile(dir.file("x/a.BSJ"), 1, 1, {"1"});
    vxtest::WriteChildFile(dir.file("x/a.TXT"), 1, 1, {"1"});
    EXPECT_EQ(OpenFile(Path("x/a.BSJ")), nullptr);
    // The extension is checked before the report is looked for: x/a.TXT has no report either, but
    // the message is about its name.
    EXPECT_EQ(OpenFile(Path("x/a.TXT")), nullptr);
    EXPECT_EQ(Messages(), (std::vector<CString>{Path("x/a.BSJ") + "\n\n无母表文件!",
                                                Path("x/a.TXT") + "\n\n该文件名无效!"}));
    // A report file that is not there yet is a new, empty report with the default variables.
    CQxbbDoc* doc = OpenFile(Path("x/新.KVR"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Grid().nRowNum, 0);
    EXPECT_EQ(doc->m_core.m_nEditState, CQxbbDocCore::kMotherText);
    EXPECT_EQ(doc->Grid().varTable.GetSize(), 25);
    // A child file finds its report in a folder above it.
    vxtest::WriteReportFile(dir.file("x.KVR"), Content(1, 1));
    // There is no x/a.KVR, so the search goes one folder further up and finds x.KVR. The child
    // file b.BSJ itself has not been written, which does not prevent the opening.
    EXPECT_NE(OpenFile(Path("x/a/b.BSJ")), nullptr);
}

TEST_F(QxbbDocTest, AChildOfAnotherShapeOpensOnlyWhenTheUserAgrees) {
    // Five columns and twelve rows make 60 cells. The child file further down has only ten rows,
    // that is 50 values, v0 to v49.
    std::vector<CString> mother(60);
    mother[0] = "标题";
    vxtest::WriteReportFile(dir.file("r.KVR"), Content(5, 12, mother));
    vx::CreateFolderTree(Path("r").GetString());
    std::vector<CString> values;
    for (int i = 0; i < 50; ++i) values.push_back(FormatString("v%d", i));
    vxtest::WriteChildFile(dir.file("r/1.BSJ"), 5, 10, values);
    const CString question = Path("r.KVR") + ":5栏,12行\n" + Path("r/1.BSJ") + ":5栏,10行\n\n" +
                             "该表和母表的栏、行数目不相等,打开吗?";
    // No gives no document. The refusal is not remembered, so the second opening asks the same
    // question again.
    prompts.messageAnswers = {IDNO, IDYES};
    EXPECT_EQ(OpenFile(Path("r/1.BSJ")), nullptr);
    CQxbbDoc* doc = OpenFile(Path("r/1.BSJ"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Messages(), (std::vector<CString>{question, question}));
    EXPECT_TRUE(doc->IsChildTable());
    EXPECT_EQ(doc->GetTitle(), CString("1.BSJ"));
    // The last value, v49, is found at row 9, column 4, so the values keep their places when only
    // the number of rows differs.
    EXPECT_EQ(Layer(*doc, 4, 9, 3), CString("v49"));
    EXPECT_EQ(Layer(*doc, 1, 0, 3), CString("v1"));
    EXPECT_EQ(Layer(*doc, 0, 0, 3), CString());  // the title keeps no value
    // Row 10 exists in the report but not in the child file, and its cells are empty.
    EXPECT_EQ(Layer(*doc, 0, 10, 3), CString());
}

TEST_F(QxbbDocTest, PasswordsDecideHowAReportOpens) {
    // A write password refused: read-only on Yes, no report on No.
    vxtest::ReportFileContent protectedReport = Content(1, 1);
    protectedReport.writePsd = "W1";
    StoreReport(4, "甲表", protectedReport);
    // Cancelling the password does not end the opening yet: a question follows whether to open
    // read-only, and its answer is queued separately.
    AnswerPassword(nullptr);
    prompts.messageAnswers = {IDYES};
    CQxbbDoc* doc = OpenDb(4);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsReadOnly());
    EXPECT_EQ(Messages(), (std::vector<CString>{"你想以只读方式打开此报表吗？"}));
    AnswerPassword(nullptr);
    prompts.messageAnswers = {IDNO};
    EXPECT_EQ(OpenDb(4), nullptr);
    // The right password opens the report for writing without any further question.
    AnswerPassword("W1");
    doc = OpenDb(4);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsReadOnly());

    // Only a read password: a writable opening asks it too, in both stores.
    vxtest::ReportFileContent readOnlyReport = Content(1, 1);
    readOnlyReport.readPsd = "R1";
    StoreReport(6, "乙表", readOnlyReport);
    vxtest::WriteReportFile(dir.file("r.KVR"), readOnlyReport);
    // Emptied so that the last check covers only the reports with a read password.
    prompts.messages.clear();
    AnswerPassword(nullptr);
    // Unlike the write password, a refused read password leads to no offer: there is no document
    // and no message.
    EXPECT_EQ(OpenDb(6), nullptr);
    AnswerPassword(nullptr);
    EXPECT_EQ(OpenFile(Path("r.KVR")), nullptr);
    AnswerPassword("R1");
    EXPECT_NE(OpenDb(6), nullptr);
    AnswerPassword("R1");
    EXPECT_NE(OpenFile(Path("r.KVR")), nullptr);
    // Three dialogs for the write password of report 4 and four for the read password, two in each
    // store.
    EXPECT_EQ(prompts.modalTemplates.size(), 7u);
    EXPECT_TRUE(prompts.messages.empty());  // files never offer a read-only opening
}

TEST_F(QxbbDocTest, InsertedRowsReachEveryChildTableOnSaving) {
    StoreReport(3, "资产表", Content(2, 5));
    StoreChild(3, "1", Column(10, "a"));
    // This is a child of child 1, so the save has to go below the first level.
    StoreChild(3, "1\\2", Column(10, "b"));
    CQxbbDoc* doc = OpenDb(3);
    ASSERT_NE(doc, nullptr);
    // Two rows go in before row 3, counted from 0. Cells 0 to 5 stay, cells 6 to 9 are new and
    // empty, and the old cell 6 becomes cell 10. Seven rows of two columns make 14 cells.
    InsertRows(*doc, 3, 2);
    ASSERT_TRUE(doc->DoFileSave());
    for (const char* child : {"1", "1\\2"}) {
        int columns = 0, rows = 0;
        const std::vector<CString> v = ChildValues(3, child, &columns, &rows);
        EXPECT_EQ(rows, 7) << child;
        ASSERT_EQ(v.size(), 14u);
        // The second character tells the two children apart: it is the terminating zero for "1"
        // and a backslash for "1\\2", whose values start with b.
        EXPECT_EQ(v[5], CString(child[1] ? "b5" : "a5"));
        EXPECT_EQ(v[6], CString());
        EXPECT_EQ(v[9], CString());
        EXPECT_EQ(v[10], CString(child[1] ? "b6" : "a6"));
    }
    EXPECT_FALSE(doc->IsModified());
    // The recorded changes are used up by the save. If they stayed, the next save would insert the
    // same rows into the children again.
    EXPECT_TRUE(doc->m_core.m_structureChanges.empty());
    CQxbbData stored;
    ASSERT_TRUE(stored.LoadFromDatabase(3, CString(), FALSE, db));
    EXPECT_EQ(stored.nRowNum, 7);
}

TEST_F(QxbbDocTest, InsertedRowsReachEveryChildFileBelowTheReport) {
    vxtest::WriteReportFile(dir.file("r.KVR"), Content(2, 5));
    vx::CreateFolderTree(Path("r/1").GetString());
    vxtest::WriteChildFile(dir.file("r/1.BSJ"), 2, 5, Column(10, "a"));
    // A folder deeper and with the extension in small letters, so both must be covered by the
    // search for child files.
    vxtest::WriteChildFile(dir.file("r/1/2.bsj"), 2, 5, Column(10, "b"));
    // Four rows where the report had five before the insertion, so the recorded change cannot be
    // applied to it.
    vxtest::WriteChildFile(dir.file("r/3.BSJ"), 2, 4, Column(8, "c"));  // no longer fits
    { std::ofstream(dir.file("r/4.BSJ"), std::ios::binary); }         // empty: cannot be read
    CQxbbDoc* doc = OpenFile(Path("r.KVR"));
    ASSERT_NE(doc, nullptr);
    InsertRows(*doc, 3, 2);
    ASSERT_TRUE(doc->DoFileSave());
    for (const char* child : {"r/1.BSJ", "r/1/2.bsj"}) {
        int rows = 0;
        const std::vector<CString> v = FileCells(Path(child), nullptr, &rows);
        EXPECT_EQ(rows, 7) << child;
        ASSERT_EQ(v.size(), 14u);
        EXPECT_EQ(v[6], CString());
        // Only the last character is compared, which fits a6 and b6 alike.
        EXPECT_EQ(v[10].Right(1), CString("6"));
    }
    int rows = 0;
    // The file that did not fit is left exactly as it was and not partly changed.
    EXPECT_EQ(FileCells(Path("r/3.BSJ"), nullptr, &rows).size(), 8u);
    EXPECT_EQ(rows, 4);
    // Each child that did not follow is named once, after the save; the reader shows nothing of its own.
    EXPECT_EQ(Messages(), (std::vector<CString>{Path("r/3.BSJ") + "\n\n该表和母表的栏、行数目不相等，修改失败！",
                                                Path("r/4.BSJ") + "\n\n无法读出该表的数据！"}));
    // Two children that could not follow do not hold up the report: it is saved with seven rows
    // and is no longer modified.
    EXPECT_EQ(FileCells(Path("r.KVR"), nullptr, &rows).size(), 14u);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(QxbbDocTest, AnOpenChildOfTheSameReportStopsTheSave) {
    StoreReport(3, "资产表", Content(2, 5));
    StoreChild(3, "1", Column(10, "a"));
    // The child has to stay open during the save, since its window shows the old five rows and
    // could later write them back over the adjusted table.
    CQxbbDoc* child = OpenDb(3, "1");
    ASSERT_NE(child, nullptr);
    CQxbbDoc* doc = OpenDb(3);
    ASSERT_NE(doc, nullptr);
    InsertRows(*doc, 3, 2);
    // The whole save is refused, not just the part for the open child: the child and the report
    // both keep five rows in the year file.
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(Messages(), (std::vector<CString>{"    请关闭下列已打开的报表后，\n才可以将当前的报表存盘！\n"
                                                "\n    (3)资产表/1"}));
    int rows = 0;
    ChildValues(3, "1", nullptr, &rows);
    EXPECT_EQ(rows, 5);
    CQxbbData stored;
    ASSERT_TRUE(stored.LoadFromDatabase(3, CString(), FALSE, db));
    EXPECT_EQ(stored.nRowNum, 5);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(QxbbDocTest, AChildSavedAsAFileKeepsItsValuesOutOfTheReportFile) {
    vxtest::WriteReportFile(dir.file("r.KVR"), Content(2, 1, {"甲", ""}));
    vx::CreateFolderTree(Path("r").GetString());
    vxtest::WriteChildFile(dir.file("r/1.BSJ"), 2, 1, {"", "7"});
    CQxbbDoc* doc = OpenFile(Path("r/1.BSJ"));
    ASSERT_NE(doc, nullptr);
    // Changes the child's layer of cell 1 only. The report's own text in layer 0 of the same grid
    // stays, and the save below has to divide the two between the files.
    CQxbbDocCore::ReplaceLayer(doc->Grid().arCellText[1], "42", CQxbbDocCore::kChildText);
    Touch(*doc);
    // A child from a file is named together with its report, since saving it concerns both files.
    EXPECT_EQ(doc->SavePrompt(),
              "当前报表：\n\n  " + Path("r.KVR") + "\n  " + Path("r/1.BSJ") + "\n\n    已被改变，存盘吗？");
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(FileCells(Path("r/1.BSJ")), (std::vector<CString>{"", "42"}));
    const std::vector<CString> report = FileCells(Path("r.KVR"));
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(CQxbbDocCore::GetLayerPlain(report[0], 0), CString("甲"));
    // No cell of the report file may carry a child's value, or it would show up in the report and
    // in its other children.
    for (const CString& cell : report) EXPECT_EQ(CQxbbDocCore::GetLayerPlain(cell, 3), CString()) << cell;
    EXPECT_EQ(Layer(*doc, 1, 0, 3), CString("42"));  // the document keeps showing it
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(QxbbDocTest, AFailedSaveKeepsTheChangesAndSaysWhy) {
    // The year file refuses a name longer than its column: nothing of the
    // report or its children is written and the report stays modified.
    StoreReport(3, "资产表", Content(2, 5));
    StoreChild(3, "1", Column(10, "a"));
    CQxbbDoc* doc = OpenDb(3);
    ASSERT_NE(doc, nullptr);
    InsertRows(*doc, 3, 2);
    Touch(*doc);
    // Seventy letters, while the insertion itself is valid, so it is the name alone that makes the
    // save fail.
    doc->Grid().sNa = CString('N', 70);
    EXPECT_FALSE(doc->DoFileSave());
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The refusal is shown as an error and not as a question.
    EXPECT_TRUE(prompts.messages[0].type & MB_ICONERROR);
    EXPECT_TRUE(doc->IsModified());
    // The pending insertion must outlive the failure. Without it a later save would write the
    // longer report and leave the children at five rows.
    EXPECT_EQ(doc->m_core.m_structureChanges.size(), 1u);
    EXPECT_EQ(doc->m_core.m_nChanges[0], 1);
    // The document's record of what was last saved keeps the old row count as well.
    EXPECT_EQ(doc->m_saved.nRowNum, 5);
    int rows = 0;
    ChildValues(3, "1", nullptr, &rows);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(CQxbbData().LoadFromDatabase(3, CString(), TRUE, db), TRUE);

    // A report file that cannot be written: the same.
    std::filesystem::create_directories(dir.file("d.KVR"));
    CQxbbDoc* file = OpenFile(Path("d.KVR"));
    ASSERT_NE(file, nullptr);
    // The empty report needs rows and columns first, as without them there would be nothing to
    // save.
    file->Grid() = Grid(Content(1, 1));
    Touch(*file);
    prompts.messages.clear();
    EXPECT_FALSE(file->DoFileSave());
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(file->IsModified());
    EXPECT_EQ(file->m_core.m_nChanges[0], 1);
}

TEST_F(QxbbDocTest, TheOpenDialogOpensEveryChosenFileWithItsReadOnlyChoice) {
    vxtest::ReportFileContent read = Content(1, 1);
    read.readPsd = "R1";
    vxtest::WriteReportFile(dir.file("a.KVR"), read);
    vxtest::WriteReportFile(dir.file("b.KVR"), Content(2, 2));
    // The driver ticks the box as a user would. Its checks run first, so they see the box as the
    // dialog offers it, unticked.
    prompts.fileDrivers.push_back([](vxtest::FakeFileDialog& f) {
        EXPECT_EQ(f.checkText, CString("以只读方式打开"));
        EXPECT_FALSE(f.checked);
        f.checked = TRUE;
    });
    // Several chosen files come back as one answer, separated by line breaks.
    prompts.fileAnswers.push_back(Path("a.KVR") + "\n" + Path("b.KVR"));
    // The read-only choice asks the read password.
    Drive<CBbPasswordDlg>([](CBbPasswordDlg& d) {
        EXPECT_EQ(d.m_strPassword, CString("R1"));
        // One password driver is enough: a.KVR has a read password and b.KVR has none.
        d.SetDlgItemText(vxres::IDC_REPORT_PASSWORD, "R1");
        d.SendMessage(WM_COMMAND, IDOK);
    });
    CBbDataType::ShowReportOpenDialog();
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].title, CString("打开报表文件"));
    EXPECT_EQ(prompts.fileRequests[0].defExt, CString("BSJ"));
    EXPECT_EQ(prompts.fileRequests[0].filter,
              CString("Vexlor报表文件(*.BSJ;*.KVR)|*.BSJ;*.KVR|Vexlor报表子表文件(*.BSJ)|*.BSJ|"
                      "Vexlor报表文件(*.KVR)|*.KVR||"));
    std::vector<CString> titles;
    // The documents belong to their templates, so all templates are searched. The titles are
    // expected in the order in which the files were chosen.
    for (int i = 0; i < app.GetDocTemplateCount(); ++i)
        for (CDocument* d : app.GetDocTemplateAt(i)->GetDocuments()) titles.push_back(d->GetTitle());
    EXPECT_EQ(titles, (std::vector<CString>{"a.KVR", "b.KVR"}));
}

}  // namespace
