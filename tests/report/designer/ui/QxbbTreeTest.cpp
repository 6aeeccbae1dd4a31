// The report catalogue tree in the module tab bar: its items, its context
// menu and rules, and its commands on a real year file.
#include <fstream>
#include <initializer_list>

#include "ReportDocFixture.h"
#include "app/QxDataType.h"
#include "platform/win/Clipboard.h"
#include "report/designer/BbCatalogEntry.h"
#include "report/designer/ui/BbExchangeDlg.h"
#include "report/designer/ui/BbPasswordDlg.h"
#include "report/designer/ui/BbSaveTableDlg.h"
#include "res/ReportResources.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

namespace {

using reporttest::ReportDocFixture;

// A module that keeps the notifications the modules are sent.
class NotifyProbe : public CQxDataType {
public:
    void Register() override {
        // The probe fills in its own module number and tab label and passes no document template;
        // its part in these tests is to receive notifications.
        m_nModule = 98;
        m_strTabLabel = "探测";
        RegisterDocTemplate(nullptr);
    }
    BOOL CreatePane(CWnd*) override { return TRUE; }
    // Number and text are joined into one string, so a test compares a whole notification at once:
    // number 1 with the text "3 2" is kept as "1:3 2".
    void Notify(int number, const CString& text) override { seen.push_back(FormatString("%d:", number) + text); }
    // Static because the application takes ownership of the probe, so a test reads the record
    // through the class. It outlives a single test, which is why it must be cleared before use.
    inline static std::vector<CString> seen;
};

// The helpers turn the live tree into texts and ids that can be compared whole. They look items up
// by text on each call, so a test can call them again after a command has refilled the tree.
class QxbbTreeTest : public ReportDocFixture {
protected:
    using ReportDocFixture::ReportDocFixture;

    // The catalogue: reports 3 (children 1, 2, 10 and 2\1) and 5.
    void Catalogue() {
        StoreReport(3, "资产表", Content(1, 2));
        // The children are stored out of order on purpose: the tree has to sort them itself, and
        // by number, since a sort by text would put 10 before 2.
        for (const char* child : {"10", "2", "1", "2\\1"}) StoreChild(3, child, {});
        StoreReport(5, "利润表", Content(1, 2));
        // Storing only writes to the year file; the tree shows the new rows after this refresh.
        module->RefreshPane();
    }
    // The texts of the tree, depth first, indented by level.
    std::vector<CString> Items() {
        std::vector<CString> texts;
        Walk(Tree().GetRootItem(), 0, texts);
        return texts;
    }
    // Goes along the siblings from the given item and descends into each one's children before
    // moving on, which gives the depth-first order. A null item ends the loop, so a leaf adds
    // nothing below itself. At level 2 a text gets four leading spaces.
    void Walk(HTREEITEM item, int level, std::vector<CString>& texts) {
        for (; item; item = Tree().GetNextSiblingItem(item)) {
            texts.push_back(CString(' ', level * 2) + Tree().GetItemText(item));
            Walk(Tree().GetChildItem(item), level + 1, texts);
        }
    }
    // The item reached from the root through the texts given.
    HTREEITEM Item(std::initializer_list<const char*> texts) {
        // The root's own text is not part of the path: {"(3)资产表", "(2)月"} names child 2 of report
        // 3.
        HTREEITEM item = Tree().GetRootItem();
        for (const char* text : texts) {
            HTREEITEM child = Tree().GetChildItem(item);
            while (child && Tree().GetItemText(child) != text) child = Tree().GetNextSiblingItem(child);
            // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning
            // void. The failure prints the text that was not found.
            EXPECT_NE(child, nullptr) << text;
            item = child;
        }
        return item;
    }
    CString Selected() {
        // With nothing selected the result is an empty string, not a failure.
        HTREEITEM item = Tree().GetSelectedItem();
        return item ? Tree().GetItemText(item) : CString();
    }
    // The result keeps the order of the ids passed in, so expected lists must be written in that
    // same order.
    std::vector<UINT> Enabled(std::initializer_list<UINT> ids) {
        std::vector<UINT> on;
        for (UINT id : ids)
            if (Tree().IsCommandEnabled(id)) on.push_back(id);
        return on;
    }
    // Goes through the tree's message handling, unlike a direct call such as OnCopy(). SendMessage
    // returns after the command has run, so its results can be checked on the next line.
    void Command(UINT id) { Tree().SendMessage(WM_COMMAND, id, 0); }
};

TEST_F(QxbbTreeTest, TheTreeShowsReportsAndTheirChildrenInNumberOrder) {
    Catalogue();
    EXPECT_EQ(Items(), (std::vector<CString>{"我的报表", "  (3)资产表", "    (1)月", "    (2)月", "      (1)月",
                                             "    (10)月", "  (5)利润表"}));
    // Nothing has been selected by the test yet: filling the tree selects the first report by
    // itself.
    EXPECT_EQ(Selected(), CString("(3)资产表"));
    EXPECT_EQ(Tree().GetDlgCtrlID(), 2003);
    CStringArray path;
    Tree().SelectItem(Item({"(3)资产表", "(2)月", "(1)月"}));
    // The return value is the depth below the root: report, child and grandchild give 3, and the
    // root itself gives 0 further down.
    EXPECT_EQ(Tree().GetItemPath(path), 3);
    int no = 0;
    CString childNo;
    // The first part of the path becomes the report number and the remaining parts are joined with
    // a backslash, so 3, 2, 1 splits into report 3 and child "2\1".
    CQxbbTree::SplitPath(path, no, childNo);
    EXPECT_EQ(no, 3);
    EXPECT_EQ(childNo, CString("2\\1"));
    Tree().SelectItem(Tree().GetRootItem());
    EXPECT_EQ(Tree().GetItemPath(path), 0);
}

TEST_F(QxbbTreeTest, CommandsNeedATableAndRootOnlyMakesANewReport) {
    Catalogue();
    const std::initializer_list<UINT> tableCommands = {vxres::ID_NEW, vxres::ID_OPEN, vxres::ID_MODIFY,
                                                       vxres::ID_DELETE, ID_EDIT_COPY};
    // Three states are tried in turn: no selection enables none of the table commands, the root
    // enables only the new-report command, and a report enables all five.
    Tree().SelectItem(nullptr);
    EXPECT_EQ(Enabled(tableCommands), std::vector<UINT>{});
    Tree().SelectItem(Tree().GetRootItem());
    EXPECT_EQ(Enabled(tableCommands), std::vector<UINT>{vxres::ID_NEW});
    Tree().SelectItem(Item({"(5)利润表"}));
    EXPECT_EQ(Enabled(tableCommands), std::vector<UINT>(tableCommands));
    EXPECT_FALSE(Tree().IsCommandEnabled(ID_EDIT_CUT));
    // A child structure is pasted only from the tree's own clipboard.
    EXPECT_FALSE(Tree().IsCommandEnabled(CQxbbTree::kCmdPasteStructure));
    // Report 5 is still selected, so this copy is the only thing that changes between the two
    // checks of the paste-structure command.
    Tree().OnCopy();
    EXPECT_TRUE(Tree().IsCommandEnabled(CQxbbTree::kCmdPasteStructure));
    EXPECT_TRUE(Tree().IsCommandEnabled(CQxbbTree::kCmdExport));
}

class AdministratorTreeTest : public QxbbTreeTest {
protected:
    // The test framework creates the fixture without arguments, so this constructor supplies the
    // "101" for the inherited one. Tests on this class run the same catalogue under that
    // operator's rules.
    AdministratorTreeTest() : QxbbTreeTest("101") {}
};

TEST_F(AdministratorTreeTest, TheAdministratorOnlyRefreshesAndUsesHelpAndTheCalculator) {
    Catalogue();
    Tree().SelectItem(Item({"(5)利润表"}));
    // Called directly, not as a command, so the paste commands below are asked about after a copy
    // has been attempted and must still be refused.
    Tree().OnCopy();
    EXPECT_EQ(Enabled({vxres::ID_NEW, vxres::ID_OPEN, vxres::ID_MODIFY, vxres::ID_DELETE, ID_EDIT_COPY,
                       ID_EDIT_PASTE, CQxbbTree::kCmdMonthChildren, CQxbbTree::kCmdPasteStructure,
                       CQxbbTree::kCmdOpenFile, CQxbbTree::kCmdRefresh, vxres::ID_RENAME_MODULE,
                       CQxbbTree::kCmdExport, ID_HELP, vxres::ID_CALCULATOR}),
              (std::vector<UINT>{CQxbbTree::kCmdRefresh, ID_HELP, vxres::ID_CALCULATOR}));
    // A disabled command must also do nothing when it is sent anyway. For an ordinary user the
    // same command makes twelve children, so a count of 0 shows it was stopped.
    Command(CQxbbTree::kCmdMonthChildren);
    EXPECT_EQ(Count("Select Count(*) From bbInfo7 Where nNo=5 And sSubNo<>''"), 0);
}

TEST_F(QxbbTreeTest, TheMenuOffersUnitChildrenOnlyWithUnitCodes) {
    Catalogue();
    const auto menuIds = [&] {
        // Earlier menus are dropped first, so if no menu comes up the result is an empty list and
        // not the ids of the previous one.
        prompts.menus.clear();
        Tree().OnContextMenu(nullptr, CPoint(5, 5));
        std::vector<UINT> ids;
        if (!prompts.menus.empty())
            for (const auto& item : prompts.menus.back()) ids.push_back(item.id);
        return ids;
    };
    const std::vector<UINT> without = {43004, 43005, 43006, 43007, 0,     33355, 33356, 0,     43122,
                                       0,     43350, 0,     43101, 0,     57634, 43351, 57637, 0,
                                       43112, 0,     43352, 43353, 0,     57670, 43002};
    EXPECT_EQ(menuIds(), without);
    // The table alone, and then a row with code 101, leave the menu as it was. Only the row with
    // code 901 brings the extra item, so the condition depends on the codes and not on the table
    // being there.
    db->Execute("CREATE TABLE PRG(KNO CHAR(20),NA CHAR(40))");
    db->Execute("Insert Into PRG(KNO,NA) Values('101','甲')");
    EXPECT_EQ(menuIds(), without);
    db->Execute("Insert Into PRG(KNO,NA) Values('901','乙')");
    std::vector<UINT> with = without;
    // Position 7 is the zero that closes the second group, so 33357 is expected straight after
    // 33356 and before that zero.
    with.insert(with.begin() + 7, 33357);
    EXPECT_EQ(menuIds(), with);
}

TEST_F(QxbbTreeTest, UnitChildrenArePassedToTheModulesAndAnOpenedReportShowsItsImage) {
    Catalogue();
    // The record is shared by the whole test program, so anything left in it would spoil the exact
    // comparison below.
    NotifyProbe::seen.clear();
    app.InitializeDataType(std::make_unique<NotifyProbe>());
    // The unit children command gets a year file with a 901 code, the one that makes the menu
    // offer it.
    db->Execute("CREATE TABLE PRG(KNO CHAR(20),NA CHAR(40))");
    db->Execute("Insert Into PRG(KNO,NA) Values('901','乙')");
    Tree().SelectItem(Item({"(3)资产表", "(2)月"}));
    Command(CQxbbTree::kCmdUnitChildren);
    // One notification, with number 1 and the text "3 2": the report number, a space, and the
    // child number of the selected table.
    EXPECT_EQ(NotifyProbe::seen, (std::vector<CString>{"1:3 2"}));
    EXPECT_EQ(Selected(), CString("(3)资产表"));  // refilled
    // A report shows its open image while the user keeps it expanded.
    HTREEITEM report = Item({"(3)资产表"});
    // The item is looked up after the command, because the refill may have replaced the items that
    // existed before it.
    Tree().SelectItem(report);
    int image = -1, selected = -1;
    // Right expands the report and Left collapses it, as a user would do from the keyboard. The
    // image goes to 2 when open and back to 1 when closed.
    vxtest::PressKey(&Tree(), Qt::Key_Right);
    Tree().GetItemImage(report, image, selected);
    EXPECT_EQ(image, 2);
    vxtest::PressKey(&Tree(), Qt::Key_Left);
    Tree().GetItemImage(report, image, selected);
    EXPECT_EQ(image, 1);
}

TEST_F(QxbbTreeTest, ExportAndImportOpenTheExchangeDialogInTheirModes) {
    std::vector<CString> titles;
    // Both drivers are queued before either command runs; each dialog that opens takes the next
    // one, so the titles come out in the order of the commands.
    for (int i = 0; i < 2; ++i)
        Drive<CBbExchangeDlg>([&titles](CBbExchangeDlg& d) {
            // The mode goes in front of the title, so one comparison proves that the two agree: 0
            // for export, 1 for import.
            titles.push_back(FormatString("%d:", d.m_nMode) + d.GetWindowText());
            d.SendMessage(WM_COMMAND, IDCANCEL);
        });
    Command(CQxbbTree::kCmdExport);
    Command(CQxbbTree::kCmdImport);
    EXPECT_EQ(titles, (std::vector<CString>{"0:导出报表", "1:载入报表"}));
}

TEST_F(QxbbTreeTest, DeletingATableSelectsTheNextOne) {
    // Report 3 stands between two others and has both a write password and a child, so one
    // deletion covers the password, the question, the child rows and the choice of the next
    // selection.
    StoreReport(1, "甲", Content(1, 1));
    vxtest::ReportFileContent locked = Content(1, 1);
    locked.writePsd = "Pw";
    StoreReport(3, "乙", locked);
    StoreChild(3, "1", {"7"});
    StoreReport(5, "丙", Content(1, 1));
    module->RefreshPane();
    Tree().SelectItem(Item({"(3)乙"}));
    // The write password first, then the question.
    Drive<CBbPasswordDlg>([](CBbPasswordDlg& d) {
        d.SetDlgItemText(vxres::IDC_REPORT_PASSWORD, "Pw");
        d.SendMessage(WM_COMMAND, IDOK);
    });
    // The answer is queued before the deletion because the question is asked while OnDelete runs.
    prompts.messageAnswers = {IDYES};
    Tree().OnDelete();
    EXPECT_EQ(Messages(), (std::vector<CString>{"真的要删除此表吗？"}));
    // The selection moves to the report that follows. When report 5, the last one, is deleted
    // further down, there is none after it and the selection falls back to report 1.
    EXPECT_EQ(Selected(), CString("(5)丙"));
    EXPECT_EQ(Count("Select Count(*) From bbInfo6 Where nNo=3"), 0);
    // bbInfo7 holds a row for the report and one for each child, so 0 here means that child 1 went
    // with its report.
    EXPECT_EQ(Count("Select Count(*) From bbInfo7 Where nNo=3"), 0);
    prompts.messageAnswers = {IDYES};
    Tree().OnDelete();
    EXPECT_EQ(Selected(), CString("(1)甲"));
    // A refused question changes nothing.
    prompts.messageAnswers = {IDNO};
    Tree().OnDelete();
    EXPECT_EQ(Count("Select Count(*) From bbInfo Where nNo=1"), 1);
}

TEST_F(QxbbTreeTest, DeleteLeavesATableChangedSinceTheTreeWasFilledAndSaysWhich) {
    Catalogue();
    // Another workstation renames report 5 after the tree was filled.
    db->Execute("Update bbInfo7 Set sNa='损益表' Where nNo=5 And sSubNo=''");
    // The tree still has the old name, so the item is found under it although the year file
    // already says otherwise.
    Tree().SelectItem(Item({"(5)利润表"}));
    prompts.messageAnswers = {IDYES};
    Command(vxres::ID_DELETE);
    // Then a table below child 2 of report 3.
    db->Execute("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(3,'2\\2','新表','')");
    // Child 2 itself is unchanged; a new table below it is enough to refuse the deletion, since
    // deleting child 2 would concern a table the user has not seen.
    Tree().SelectItem(Item({"(3)资产表", "(2)月"}));
    prompts.messageAnswers = {IDYES};
    Command(vxres::ID_DELETE);
    EXPECT_EQ(Messages(), (std::vector<CString>{"真的要删除此表吗？",
                                                "报表(5)利润表在目录读出之后已被修改，没有删除，请刷新目录！",
                                                "真的要删除此表吗？",
                                                "报表(3\\2)月在目录读出之后已被修改，没有删除，请刷新目录！"}));
    // Nothing deleted; the tree shows the catalogue as it is now.
    EXPECT_EQ(Items(), (std::vector<CString>{"我的报表", "  (3)资产表", "    (1)月", "    (2)月", "      (1)月",
                                             "      (2)新表", "    (10)月", "  (5)损益表"}));
    EXPECT_EQ(Count("Select Count(*) From bbInfo Where nNo=5"), 1);
    // Six rows: the report's own, its children 1, 2, 10 and 2\1, and the added 2\2.
    EXPECT_EQ(Count("Select Count(*) From bbInfo7 Where nNo=3"), 6);
}

TEST_F(QxbbTreeTest, TablesOpenAndNewChildrenTakeTheDialogsNumbers) {
    Catalogue();
    Tree().SelectItem(Item({"(3)资产表", "(2)月"}));
    Tree().OnOpen();
    std::vector<CQxbbDoc*> docs;
    // Gathers the documents of all templates afresh. The checks by index below rely on a newly
    // opened document coming after the earlier ones.
    const auto collect = [&] {
        docs.clear();
        for (int i = 0; i < app.GetDocTemplateCount(); ++i)
            for (CDocument* d : app.GetDocTemplateAt(i)->GetDocuments()) docs.push_back(dynamic_cast<CQxbbDoc*>(d));
    };
    collect();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]->GetTitle(), CString("(3)资产表\\2"));
    EXPECT_TRUE(docs[0]->IsChildTable());

    // A new child under child 2: its number and name come from dialog 832.
    Drive<CBbSaveTableDlg>([](CBbSaveTableDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("新增子表"));
        // Child 2 already has 2\1, so the dialog proposes the next number at that level, 2\2.
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_REPORT_CHILD_NO)->GetWindowText(), CString("2\\2"));
        d.SetDlgItemText(vxres::IDC_REPORT_CHILD_NAME, "一月");
        d.SendMessage(WM_COMMAND, IDOK);
    });
    // Child 2 of report 3 is still selected from the opening above; that selection decides where
    // the new table goes.
    Tree().OnNew();
    collect();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[1]->m_strChildNo, CString("2\\2"));
    EXPECT_EQ(docs[1]->Grid().sTitle, CString("一月"));
    // Its save makes the child with the dialog's name.
    ASSERT_TRUE(docs[1]->DoFileSave());
    EXPECT_EQ(Count("Select Count(*) From bbInfo7 Where nNo=3 And sSubNo='2\\2' And sNa='一月'"), 1);

    // With the root selected: a new empty report of the year file.
    Tree().SelectItem(Tree().GetRootItem());
    Tree().OnNew();
    collect();
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(docs[2]->GetTitle(), CString("新报表"));
    // The number stays at -1 until the first save gives the report one.
    EXPECT_EQ(docs[2]->m_nNo, -1);

    // Saving it as a new report refills the tree and selects it.
    docs[2]->Grid() = Grid(Content(1, 1));
    // The driver only types a name and accepts the number the dialog proposes. With reports 3 and
    // 5 stored that is 6, so the gap at 4 is not filled.
    Drive<CBbSaveTableDlg>([](CBbSaveTableDlg& d) {
        d.SetDlgItemText(vxres::IDC_REPORT_MOTHER_NAME, "现金表");
        d.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_TRUE(docs[2]->DoFileSave());
    EXPECT_EQ(Selected(), CString("(6)现金表"));
}

// A report file beyond the grid limits, chosen in the file dialog, is refused with the
// catalogue's own message for such a report: it never opens to be saved into the year file.
TEST_F(QxbbTreeTest, AReportFileBeyondTheGridLimitsIsRefusedAsTheCatalogueRefusesIt) {
    Catalogue();
    // Content takes columns first and rows second: (1, 901) is one row too many and (61, 1) one
    // column too many, while (60, 900) lies exactly on both limits and has to open.
    vxtest::WriteReportFile(dir.file("tall.KVR"), Content(1, 901));
    vxtest::WriteReportFile(dir.file("wide.KVR"), Content(61, 1));
    vxtest::WriteReportFile(dir.file("full.KVR"), Content(60, 900));
    // A single file dialog returns all three paths, separated by line breaks, so a refused file
    // must not keep the later ones from being tried.
    prompts.fileAnswers.push_back(Path("tall.KVR") + "\n" + Path("wide.KVR") + "\n" + Path("full.KVR"));
    Tree().SelectItem(Item({"(5)利润表"}));
    // "用文件对话框打开 ..." from the catalogue's context menu.
    prompts.menuChoices.push_back([](const std::vector<vxtest::MenuItemSeen>& items) {
        // The command is picked by its visible text, as a user would. If it is missing, the test
        // fails and 0 is returned as no choice.
        for (const auto& item : items)
            if (item.text == "用文件对话框打开 ...") return item.id;
        ADD_FAILURE() << "no open-file command";
        return UINT(0);
    });
    Tree().OnContextMenu(nullptr, CPoint(5, 5));
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(Messages(), (std::vector<CString>{"报表“" + Path("tall.KVR") + "”有901行、1栏，超出900行、60栏，不能打开！",
                                                "报表“" + Path("wide.KVR") + "”有1行、61栏，超出900行、60栏，不能打开！"}));
    // Only the report within the limits opened.
    std::vector<CString> titles;
    for (int i = 0; i < app.GetDocTemplateCount(); ++i)
        for (CDocument* d : app.GetDocTemplateAt(i)->GetDocuments()) titles.push_back(d->GetTitle());
    EXPECT_EQ(titles, std::vector<CString>{"full.KVR"});
}

// A stored report the reader refuses (more rows or columns than a grid holds, written by another
// program) opens nothing; a double-click on it says which report and why. So does an empty file.
TEST_F(QxbbTreeTest, AReportThatCannotBeOpenedSaysWhichAndWhy) {
    Catalogue();
    // The row count is stored negative: this report has 2 rows and is stored as -2, so -901 reads
    // as 901 rows, one over the limit.
    db->Execute("Update bbInfo Set nRowNum=-901 Where nNo=5");
    const auto documents = [&] {
        size_t n = 0;
        for (int i = 0; i < app.GetDocTemplateCount(); ++i) n += app.GetDocTemplateAt(i)->GetDocuments().size();
        return n;
    };
    HTREEITEM report = Item({"(5)利润表"});
    Tree().SelectItem(report);
    CRect label;
    // TRUE asks for the rectangle of the text alone, so its centre is a point on the label and the
    // double-click lands on this item.
    Tree().GetItemRect(report, &label, TRUE);
    vxtest::DoubleClick(&Tree(), label.CenterPoint());
    EXPECT_EQ(documents(), 0u);
    EXPECT_EQ(Messages(), (std::vector<CString>{"报表“(5)利润表”有901行、1栏，超出900行、60栏，不能打开！"}));
    // As it was stored here, it opens.
    db->Execute("Update bbInfo Set nRowNum=-2 Where nNo=5");
    // Messages accumulate, so they are cleared to show that the second double-click brings none.
    prompts.messages.clear();
    vxtest::DoubleClick(&Tree(), label.CenterPoint());
    EXPECT_EQ(documents(), 1u);
    EXPECT_TRUE(Messages().empty());
    // An empty report file says so too.
    const CString empty = Path("empty.KVR");
    { std::ofstream(dir.file("empty.KVR"), std::ios::binary); }
    prompts.messages.clear();
    // A refused file gives no document, and the count stays at the one opened by the double-click.
    EXPECT_EQ(OpenFile(empty), nullptr);
    EXPECT_EQ(documents(), 1u);
    EXPECT_EQ(Messages(), (std::vector<CString>{"报表文件“" + empty + "”是空文件，不能打开！"}));
}

TEST_F(QxbbTreeTest, ARenumberedReportIsSelectedUnderItsNewNumber) {
    Catalogue();
    Tree().SelectItem(Item({"(3)资产表"}));
    Drive<CBbSaveTableDlg>([](CBbSaveTableDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("修改母表"));
        d.SetDlgItemText(vxres::IDC_REPORT_MOTHER_NO, "9");
        d.SendMessage(WM_COMMAND, IDOK);
    });
    Tree().OnModify();
    // The selection follows the report to its new number, though the item "(3)资产表" it was made on
    // no longer exists.
    EXPECT_EQ(Selected(), CString("(9)资产表"));
    // The report's own row and its four children, 2\1 included, have all moved to number 9.
    EXPECT_EQ(Count("Select Count(*) From bbInfo7 Where nNo=9"), 5);
    // To an existing number: refused, and the tree still shows 9.
    Drive<CBbSaveTableDlg>([](CBbSaveTableDlg& d) {
        d.SetDlgItemText(vxres::IDC_REPORT_MOTHER_NO, "5");
        d.SendMessage(WM_COMMAND, IDOK);
        // The refused OK leaves the dialog open, so the driver has to cancel it itself or the
        // modal call would not return.
        EXPECT_FALSE(d.IsEnded());
        d.EndDialog(IDCANCEL);
    });
    Tree().OnModify();
    EXPECT_EQ(Messages(), (std::vector<CString>{"该报表已存在！"}));
    EXPECT_EQ(Items(), (std::vector<CString>{"我的报表", "  (5)利润表", "  (9)资产表", "    (1)月", "    (2)月",
                                             "      (1)月", "    (10)月"}));
}

TEST_F(QxbbTreeTest, MonthAndQuarterChildrenAreMadeOnce) {
    Catalogue();
    Tree().SelectItem(Item({"(5)利润表"}));
    Command(CQxbbTree::kCmdMonthChildren);
    // The condition on sSubNo leaves out the report's own row, so only the children are counted:
    // one for each month.
    EXPECT_EQ(Count("Select Count(*) From bbInfo7 Where nNo=5 And sNa='月' And sSubNo<>''"), 12);
    EXPECT_EQ(Selected(), CString("(5)利润表"));
    EXPECT_EQ(Tree().GetItemText(Tree().GetChildItem(Item({"(5)利润表"}))), CString("(1)月"));
    // The month children made above are in the way: the command refuses a table that already has
    // children and adds none.
    Command(CQxbbTree::kCmdQuarterChildren);
    EXPECT_EQ(Messages(), (std::vector<CString>{"该表已有子表！"}));
}

TEST_F(QxbbTreeTest, AReportCopiedFromAnotherYearFileIsPastedWithItsChildren) {
    Catalogue();
    const CString other = vxtest::MakeYearFile(app, Path("乙公司"), 2005);
    {
        // The source lives in its own block and is closed at the end of it, so the paste opens the
        // other year file from disk by its path.
        CDaoDatabase source;
        ASSERT_TRUE(OpenDatabase(&source, other));
        CQxbbData g = Grid(Content(1, 1, {""}));
        g.sNa = "损益表";
        g.SaveToDatabase(3, CString(), TRUE, &source);
        // The same grid object is reused: it was saved as report 3 with an empty cell, and now
        // supplies the value "8" for child 4. That value is what the test looks for after the
        // paste.
        g.arCellText[0] = "8";
        g.sTitle = "月";
        g.WriteChildValues(3, "4", TRUE, &source);
        source.Close();
    }
    CStringArray path;
    path.Add("3");
    // The clipboard carries the path of the source file and the number of the table, here just
    // "3"; the paste opens that file to read the report.
    ASSERT_TRUE(WriteListClipboard(&Tree(), CQxbbTree::kClipboardFormat, other, path, FALSE));
    Tree().OnPaste();
    // Number 3 is taken here: the next number, named as a copy.
    EXPECT_EQ(Selected(), CString("(6)复件_损益表"));
    // The child keeps its number 4 under the new report 6, and its value comes along.
    EXPECT_EQ(ChildValues(6, "4"), (std::vector<CString>{"8"}));

    // A child table on the clipboard is not a report to paste.
    path.Add("4");
    // The path is now 3, 4, which means child 4 of report 3. The count stays at three reports: 3,
    // 5 and the pasted 6.
    ASSERT_TRUE(WriteListClipboard(&Tree(), CQxbbTree::kClipboardFormat, other, path, FALSE));
    Tree().OnPaste();
    EXPECT_EQ(Count("Select Count(*) From bbInfo"), 3);

    // A source that does not open.
    path.RemoveAt(1);
    // The path is back to report 3 alone, so the missing file is the only reason left for this
    // paste to fail.
    ASSERT_TRUE(WriteListClipboard(&Tree(), CQxbbTree::kClipboardFormat, Path("无.zpf"), path, FALSE));
    Tree().OnPaste();
    EXPECT_EQ(Messages().back(), "打开源数据库：" + Path("无.zpf") + " 失败！");
}

}  // namespace

// The exchange dialog's own tree: the administrator only refreshes there too,
// and no tree command of the catalogue reaches it.
TEST_F(AdministratorTreeTest, TheExchangeTreeOffersTheAdministratorOnlyRefreshHelpAndTheCalculator) {
    Catalogue();
    const std::initializer_list<UINT> commands = {vxres::ID_NEW,  vxres::ID_OPEN,  vxres::ID_MODIFY,
                                                  vxres::ID_DELETE, ID_EDIT_COPY,  ID_EDIT_CUT,
                                                  ID_EDIT_PASTE,  CBbExChangeTree::kRefreshCommand,
                                                  ID_HELP,        vxres::ID_CALCULATOR};
    std::vector<UINT> allowed;
    CBbExchangeDlg dlg(CBbExchangeDlg::kExport, db);
    // The driver runs inside DoModal, so the locals it captures by reference are still alive when
    // it fills the list.
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& x = dynamic_cast<CBbExchangeDlg&>(d);
        EXPECT_TRUE(x.m_tree.SelectKey("5"));
        for (UINT id : commands)
            if (x.m_tree.IsCommandAllowed(id)) allowed.push_back(id);
        // Opening is called directly, past the command check, and must still leave the table list
        // empty for the administrator.
        x.m_tree.OpenSelected();
        EXPECT_TRUE(x.m_list.m_rows.empty());
        x.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(allowed, (std::vector<UINT>{CBbExChangeTree::kRefreshCommand, ID_HELP, vxres::ID_CALCULATOR}));
}

TEST_F(QxbbTreeTest, TheExchangeTreeOpensTablesOnlyForExportAndNeverEditsTheCatalogue) {
    Catalogue();
    // Both modes run on the same catalogue with report 5 selected, so the mode alone accounts for
    // the difference in the commands allowed.
    for (int mode : {CBbExchangeDlg::kExport, CBbExchangeDlg::kImport}) {
        std::vector<UINT> allowed;
        CBbExchangeDlg dlg(mode, db);
        prompts.modalDrivers.push_back([&](CDialog& d) {
            auto& x = dynamic_cast<CBbExchangeDlg&>(d);
            x.m_tree.SelectKey("5");
            for (UINT id : {vxres::ID_NEW, vxres::ID_OPEN, vxres::ID_MODIFY, vxres::ID_DELETE, ID_EDIT_COPY,
                            ID_EDIT_CUT, ID_EDIT_PASTE})
                if (x.m_tree.IsCommandAllowed(id)) allowed.push_back(id);
            x.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
        // Export allows open and modify; import allows none of the seven. The mode is printed on
        // failure to tell which pass went wrong.
        EXPECT_EQ(allowed, mode == CBbExchangeDlg::kExport ? (std::vector<UINT>{vxres::ID_OPEN, vxres::ID_MODIFY})
                                                           : std::vector<UINT>{})
            << mode;
    }
}
