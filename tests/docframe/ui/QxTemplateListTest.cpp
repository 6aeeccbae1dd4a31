// The template box and its descriptor on real year files: rows, check boxes,
// enabling, add, delete, copy and paste within one file and between two.
#include "docframe/ui/TemplateBoxFixture.h"

#include <iterator>

#include "core/db/SysCsTabRecord.h"
#include "platform/win/ExtendedStyles.h"
#include "platform/win/Menu.h"

namespace templatebox {
namespace {

CString Cell(CQxTemplateList& box, int row, int col) { return box.GetItemText(row, col); }

// The panes are made at start, before any year file is open: they stay
// empty, without image lists, until the refresh that follows the log-in.
TEST_F(TemplateBoxTest, PaneMadeWithoutAYearFileIsFilledByTheRefreshAfterIt) {
    Store(db, 50, 2, "名称", 1);
    app.GetYearFileSession().CloseDatabase();
    CQxTemplateList& box = Box();
    EXPECT_EQ(box.GetItemCount(), 0);
    EXPECT_EQ(box.GetImageList(LVSIL_SMALL), nullptr);

    ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
    module->RefreshPane();
    ASSERT_EQ(box.GetItemCount(), 4);
    EXPECT_EQ(Cell(box, 2, 0), CString("名称"));
    EXPECT_NE(box.GetImageList(LVSIL_SMALL), nullptr);
    EXPECT_NE(box.GetImageList(LVSIL_NORMAL), nullptr);
}

TEST_F(TemplateBoxTest, RefillListsEntriesAndStoredUserTemplates) {
    Store(db, 50, 2, "名称", 1, 1);  // a tab in front when stored
    Store(db, 50, 3, "隐藏", 0);
    Store(db, 50, 1, "改名汇总", 1);  // the number of a built-in entry
    Store(db, 51, 4, "不收", 1);       // the type holds no user templates
    app.GetParamDatabase()->Execute("INSERT INTO SysCsTab(CS,CSN,CSNA,CSVAL) VALUES(1201,2,'','3')");
    CQxTemplateList& box = Box();

    EXPECT_EQ(box.GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_LIST));
    EXPECT_FALSE(box.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(box.GetDlgCtrlID(), 1301);
    EXPECT_TRUE(box.GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(box.GetExtendedStyle() & LVS_EX_CHECKBOXES);
    ASSERT_EQ(box.GetItemCount(), 4);
    const char* expected[4][4] = {{"凭证", "50", "0", "填制凭证"},
                                  {"改名汇总", "50", "1", "改名汇总"},
                                  {"名称", "50", "2", "名称"},
                                  {"科目", "51", "0", "科目"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(Cell(box, r, c), CString(expected[r][c])) << r << "," << c;
    CDocEntry e;
    int type = 0;
    ASSERT_TRUE(module->GetDocEntryAt(2, type, e));
    EXPECT_EQ(module->FindDocTemplate(50)->m_entries[2].bPageTotal, 1);  // copies leave the flag behind
    EXPECT_EQ(e.bUserTemplate, 1);
    EXPECT_EQ(e.bNoNew, 1);  // taken from the last entry
    ASSERT_TRUE(module->GetDocEntryAt(1, type, e));
    EXPECT_EQ(e.bUserTemplate, 0);

    // Enabling: the renamed built-in stays undeletable, cut never.
    box.SetFocus();
    Select({1});
    EXPECT_FALSE(box.IsCommandAllowed(vxres::ID_DELETE));
    EXPECT_FALSE(box.IsCommandAllowed(vxres::ID_NEW));  // no-new entry
    EXPECT_TRUE(box.IsCommandAllowed(vxres::ID_OPEN));
    EXPECT_TRUE(box.IsCommandAllowed(CQxTemplateList::ID_ADD_TEMPLATE));
    EXPECT_FALSE(box.IsCommandAllowed(ID_EDIT_CUT));
    Select({2});
    EXPECT_TRUE(box.IsCommandAllowed(vxres::ID_DELETE));
    Select({3});
    EXPECT_FALSE(box.IsCommandAllowed(CQxTemplateList::ID_ADD_TEMPLATE));
    EXPECT_TRUE(box.IsCommandAllowed(vxres::ID_NEW));
    Select({});
    EXPECT_FALSE(box.IsCommandAllowed(CQxTemplateList::ID_EXPORT_STRUCTURE));
    EXPECT_FALSE(box.IsCommandAllowed(vxres::ID_OPEN));

    // The check boxes are the user's to look at only.
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(box.GetCheck(r));
    box.SetCheck(0, FALSE);
    EXPECT_TRUE(box.GetCheck(0));

    // Two rows selected: New and Open open nothing.
    Select({0, 3});
    EXPECT_EQ(module->OpenSelectedTemplate(0, 0), 2);
    EXPECT_EQ(module->OpenSelectedTemplate(1, 0), 2);

    // A second refill lists the same rows: user entries are rebuilt, not added twice.
    module->RefreshPane();
    EXPECT_EQ(box.GetItemCount(), 4);
    module->SavePaneStyle();
    EXPECT_EQ(CSysCsTabRecord(app.GetParamDatabase()).GetValue(1201, 2), CString("3"));
}

TEST_F(TemplateBoxTest, NewOnAnEntryThatIsOnlyOpenedSaysWhatCanBeMadeAndWhere) {
    module->m_strTabLabel = "复式账";
    Box();
    Select({Row(50, 1)});  // 凭证汇总, only opened
    EXPECT_EQ(module->OpenSelectedTemplate(0, 0), 0);
    EXPECT_EQ(Messages(), (std::vector<CString>{"“凭证汇总”只能打开，不能新建。\n可以新建的是“复式账”标签中的：\n"
                                                "    凭证\n    科目\n"
                                                "在“文档模板目录”的“复式账”标签中选中其中一项，再选“文件→新建”。"}));
    EXPECT_TRUE(module->FindDocTemplate(50)->GetDocuments().empty());

    // Nothing of the tab can be made new: said so.
    module->FindDocTemplate(50)->m_entries[0].bNoNew = 1;
    module->FindDocTemplate(51)->m_entries[0].bNoNew = 1;
    prompts.messages.clear();
    EXPECT_EQ(module->OpenSelectedTemplate(0, 0), 0);
    EXPECT_EQ(Messages(), (std::vector<CString>{"“凭证汇总”只能打开，不能新建。\n“复式账”标签中没有您可以新建的文档。"}));
}

TEST_F(TemplateBoxTest, AddCopiesTheLastEntryAndDeleteTouchesOnlyUserTemplates) {
    Store(db, 50, 1, "凭证汇总", 0);
    CQxTemplateList& box = Box();
    Select({0});  // any row of the type: the last entry is the model
    box.OnAddTemplate();
    EXPECT_EQ(Title(db, 50, 2), CString("复件_凭证汇总"));
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM QxFormFormula WHERE nFlag=50 AND nForm=2"), 1);
    EXPECT_EQ(Count(db, "SELECT Sum(nOpen) FROM QxFormList WHERE nFlag=50 AND nForm=2"), 1);
    EXPECT_EQ(Selected(), std::vector<int>{Row(50, 2)});
    box.OnAddTemplate();
    EXPECT_EQ(Title(db, 50, 3), CString("复件_凭证汇总"));  // the prefix not twice
    box.OnAddTemplate();
    box.OnAddTemplate();
    box.OnAddTemplate();  // user templates 2..6
    ASSERT_EQ(box.GetItemCount(), 8);

    // The third of five user templates goes; the others keep their numbers.
    Select({Row(50, 4)});
    prompts.messageAnswers = {IDYES};
    box.OnDelete();
    EXPECT_EQ(Title(db, 50, 4), CString("<none>"));
    EXPECT_EQ(Title(db, 50, 5), CString("复件_凭证汇总"));
    EXPECT_EQ(Title(db, 50, 6), CString("复件_凭证汇总"));
    EXPECT_EQ(Row(50, 4), -1);

    // Two built-in rows and one user row: only the user template goes, the others stay selected.
    Select({0, 1, Row(50, 5)});
    prompts.messageAnswers = {IDNO};
    box.OnDelete();
    EXPECT_EQ(Title(db, 50, 5), CString("复件_凭证汇总"));
    prompts.messageAnswers = {IDYES};
    box.OnDelete();
    EXPECT_EQ(Title(db, 50, 5), CString("<none>"));
    EXPECT_EQ(Title(db, 50, 1), CString("凭证汇总"));
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
}

TEST_F(TemplateBoxTest, TheBoxDeletesAndReplacesOnlyTheTemplatesItShowed) {
    Store(db, 50, 2, "甲", 1);
    Store(db, 50, 3, "乙", 1);
    CQxTemplateList& box = Box();
    ASSERT_EQ(box.GetItemCount(), 5);
    // Another workstation renames template 3 after the box was filled.
    db->Execute("UPDATE QxFormList SET sFna='丙' WHERE nFlag=50 AND nForm=3");
    Select({Row(50, 2), Row(50, 3)});
    prompts.messageAnswers = {IDYES};
    box.SendMessage(WM_COMMAND, vxres::ID_DELETE);
    EXPECT_EQ(Messages(), (std::vector<CString>{"真的要删除文档模扳吗？",
                                                "文档模板〔乙〕在目录读出之后已被修改，没有删除，请刷新目录！"}));
    EXPECT_EQ(Title(db, 50, 2), CString("<none>"));
    EXPECT_EQ(Title(db, 50, 3), CString("丙"));
    EXPECT_EQ(Text(Row(50, 3)), CString("丙"));  // filled again

    // Another workstation adds template 4 after the box was filled: a copy made
    // here takes number 5 and leaves theirs.
    prompts.messages.clear();
    Store(db, 50, 4, "别人的", 1);
    Select({Row(50, 3)});
    box.OnAddTemplate();
    EXPECT_EQ(Title(db, 50, 4), CString("别人的"));
    EXPECT_EQ(Title(db, 50, 5), CString("复件_丙"));
    EXPECT_EQ(Selected(), std::vector<int>{Row(50, 5)});

    // A paste from another file onto a number the box showed free, taken meanwhile: refused.
    const CString other = vxtest::MakeYearFile(app, folder, 2005);
    {
        CDaoDatabase src;
        OpenDatabase(&src, other);
        Store(&src, 50, 6, "外来", 1);
        src.Close();
    }
    Store(db, 50, 6, "又一个", 1);
    PutClipboard(other, "50 6\n");
    box.OnPaste();
    EXPECT_EQ(Messages(), std::vector<CString>{"文档模板〔又一个〕在目录读出之后已被修改，没有覆盖，请刷新目录！"});
    EXPECT_EQ(Title(db, 50, 6), CString("又一个"));
}

TEST_F(TemplateBoxTest, AddStopsSilentlyWithoutAStoredModel) {
    CQxTemplateList& box = Box();
    Select({0});
    box.OnAddTemplate();
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM QxFormList"), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(TemplateBoxTest, PasteWithinOneFileMakesACopyUnderTheNextNumber) {
    Store(db, 50, 1, "凭证汇总", 0);
    CQxTemplateList& box = Box();
    Select({1});
    ASSERT_TRUE(box.CopyToClipboard(FALSE));
    box.OnPaste();
    EXPECT_EQ(Title(db, 50, 2), CString("复件_凭证汇总"));
    EXPECT_EQ(Selected(), std::vector<int>{Row(50, 2)});

    // A copy whose stored title would outgrow its column is refused whole.
    CFormTemplate::DeleteEverywhere(50, 2, db);
    Store(db, 50, 2, CString('x', 198), 1);
    module->RefreshPane();
    Select({Row(50, 2)});
    ASSERT_TRUE(box.CopyToClipboard(FALSE));
    const long before = Count(db, "SELECT COUNT(*) FROM QxFormList");
    box.OnPaste();
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM QxFormList"), before);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].Find("超出"), -1);
}

TEST_F(TemplateBoxTest, PasteFromAnotherFileKeepsNumbersAndAsksBeforeReplacing) {
    Store(db, 50, 1, "凭证汇总", 0);
    const CString other = vxtest::MakeYearFile(app, folder, 2005);
    {
        CDaoDatabase src;
        OpenDatabase(&src, other);
        Store(&src, 50, 7, "外来", 1, 1);
        Store(&src, 50, 1, "外来汇总", 0);
        Store(&src, 52, 0, "无此类", 1);
        Store(&src, 51, 3, "单一", 1);
        src.Close();
    }
    CQxTemplateList& box = Box();
    PutClipboard(other, "50 7\n50 1\n50 9\n52 0\n51 3\n");
    prompts.messageAnswers = {IDYES};
    box.OnPaste();
    EXPECT_EQ(Title(db, 50, 7), CString("\t外来"));
    EXPECT_EQ(Count(db, "SELECT Sum(nOpen) FROM QxFormList WHERE nFlag=50 AND nForm=7"), 1);
    EXPECT_EQ(Title(db, 50, 1), CString("外来汇总"));
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM QxFormList WHERE nFlag=50 AND nForm=1"), 1);
    EXPECT_EQ(Title(db, 52, 0), CString("<none>"));
    EXPECT_EQ(Title(db, 51, 3), CString("<none>"));
    const std::vector<CString> expected = {"〔凭证汇总〕已存在，覆盖吗？", "源文档模板(50-9)尚未存在盘，无法粘帖！",
                                           "系统不能接受该种文档模扳：52-0！",
                                           "系统不能产生该种文档模扳(51-3)的复件！"};
    EXPECT_EQ(Messages(), expected);
    EXPECT_TRUE(box.GetItemState(Row(50, 7), LVIS_SELECTED));

    // No keeps the stored template.
    prompts.messages.clear();
    PutClipboard(other, "50 7\n");
    prompts.messageAnswers = {IDNO};
    box.OnPaste();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], CString("〔外来〕已存在，覆盖吗？"));
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM QxFormList WHERE nFlag=50 AND nForm=7"), 1);
}

TEST_F(TemplateBoxTest, ForeignClipboardTextsPasteNothing) {
    CQxTemplateList& box = Box();
    const CString notYear = folder + "/abcd.zpf";
    vxtest::MakeYearFile(app, folder, "abcd.zpf", 2006);
    {
        CDaoDatabase src;
        OpenDatabase(&src, notYear);
        Store(&src, 50, 7, "外来", 1);
        src.Close();
    }
    const std::pair<CString, std::string> cases[] = {
        {notYear, "50 7\n"},                 // not a year data file name
        {folder + "/2001.zpf", "50 7\n"},   // no such file
        {path, "x\n\n 7\n50\n99999999999999999999 1\n"},  // keys of any shape
        {folder, "50 7\n"},                  // a folder
    };
    for (const auto& [file, keys] : cases) {
        PutClipboard(file, keys);
        box.OnPaste();
    }
    PutClipboardBytes("garbage");
    box.OnPaste();
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM QxFormList"), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(TemplateBoxTest, TheContextMenuCarriesTheBoxCommands) {
    CQxTemplateList& box = Box();
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, vxres::ID_MODIFY, "修改");
    menu.AppendMenu(MF_STRING, ID_EDIT_CUT, "剪切");
    menu.AppendMenu(MF_STRING, ID_EDIT_COPY, "复制");
    box.AddMenuItems(&menu);
    const UINT ids[] = {43407, 43405, 43410, 43411, 0, 43122, 43101, 0, ID_EDIT_COPY};
    ASSERT_EQ(menu.GetMenuItemCount(), std::size(ids));
    for (UINT i = 0; i < std::size(ids); ++i) EXPECT_EQ(menu.GetMenuItemID(static_cast<int>(i)), ids[i]) << i;
}

}  // namespace
}  // namespace templatebox
