// The log-in dialog as the application's log-in uses it: what it is built
// with, and what it answers after OK or a cancel.
#include <gtest/gtest.h>

#include "admin/ui/AdminServices.h"
#include "admin/ui/login/LogInDlg.h"
#include "app/YearFileFixture.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

TEST(LogInDlg, TakesARootThatHoldsTheFileWithoutItsTrailingSlash) {
    vxtest::NamedApp<> app;
    struct Case {
        const char* root;
        const char* path;
        const char* expected;
    };
    // A root that holds the file wins and loses its last slash; otherwise the file's own folder
    // takes its place. Without a file the root stays as given, even when empty. For /2006.zpf the
    // folder is the slash itself, which must not be cut to an empty text.
    const Case cases[] = {
        {"/数据/", "/数据/甲/2006.zpf", "/数据"},
        {"/数据/", "/其他/乙/2006.zpf", "/其他/乙"},  // the file's folder
        {"/数据", "", "/数据"},
        {"", "", ""},
        {"/数据/", "/2006.zpf", "/"},
        {"/数据/", "2006.zpf", ""},  // a file of the current folder
    };
    // The trace names the path of the case that fails, since the checks are the same for every
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CLogInDlg dlg("102", c.path, c.root, nullptr);
        EXPECT_EQ(dlg.GetRootFolder(), c.expected);
        // The dialog and its year file each answer a root folder, and the two must agree after
        // construction.
        EXPECT_EQ(dlg.GetYearFile().m_strRootFolder, c.expected);
        EXPECT_EQ(dlg.GetYearFile().GetFilePath(), c.path);
        EXPECT_EQ(dlg.GetYearFile().GetOperatorNo(), "102");
        EXPECT_EQ(dlg.GetOperatorNo(), "102");
        EXPECT_FALSE(dlg.m_bEnterMovesFocus);
    }
}

TEST(LogInDlg, AnswersTheChosenFileOperatorAndRootAfterOk) {
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    CAdminServices services;
    // Runs in place of a user while RunLogInDialog waits. It first checks that the last three
    // arguments arrived as the previous operator, then makes a choice that differs from the
    // offered file and operator.
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& dlg = dynamic_cast<CLogInDlg&>(d);
        EXPECT_EQ(dlg.GetPreviousOperator().m_strNumber, "101");
        EXPECT_EQ(dlg.GetPreviousOperator().m_strName, "管理员");
        EXPECT_EQ(dlg.GetPreviousOperator().m_strPassword, "$argon2id$x");
        // The file and the operator are answered from the year file object, the root from the
        // dialog, so a choice has to set both.
        dlg.GetYearFile().SetFile("/账套/乙/2007.zpf", "103");
        dlg.SetRootFolder("/账套/");
        dlg.EndDialog(IDOK);
    });
    // These three are passed in as the offer and come back as the answer. The root goes in with a
    // slash and returns as /账套 without it.
    CString file = "/账套/甲/2006.zpf", opno = "101", root = "/账套/";
    ASSERT_TRUE(services.RunLogInDialog(file, opno, root, "101", "管理员", "$argon2id$x"));
    EXPECT_EQ(file, "/账套/乙/2007.zpf");
    EXPECT_EQ(opno, "103");
    EXPECT_EQ(root, "/账套");
    ASSERT_EQ(prompts.modalTemplates.size(), 1u);
    EXPECT_EQ(prompts.modalTemplates[0], CLogInDlg::kTemplateId);

    // A cancel changes nothing.
    EXPECT_FALSE(services.RunLogInDialog(file, opno, root, "", "", ""));
    // No driver was left for this second run, so it ended as a cancel. The three variables still
    // hold the answers of the first run, not the offer from before it.
    EXPECT_EQ(file, "/账套/乙/2007.zpf");
    EXPECT_EQ(opno, "103");
    EXPECT_EQ(root, "/账套");
}

}  // namespace

// ---- the window: folder tree, operators, password, data version, deletion ----
#include <filesystem>
#include <fstream>

#include "AdminFixture.h"
#include "admin/login/OperatorPassword.h"
#include "platform/dao/DaoDatabase.h"
#include "res/AdminResources.h"
#include "res/ResourceIds.h"

namespace {

// Works on real files below a temporary folder, so the tree, the password check and the deletion
// run against the disk. Unlike the data check fixture it does not close the dialog: unless a
// log-in has ended it, the test's driver must call EndDialog.
class LogInWindowTest : public ::testing::Test, public admintest::AdminFixture {
protected:
    // This sets just the name. The folder comes into being when Touch or MakeYearFile puts the
    // first file below it.
    void SetUp() override { root = CString(dir.path().c_str()) + "/数据"; }
    // Creates the missing folders and a one-letter file. That is enough for the tree, which goes
    // by names, but such a file is no database and cannot be opened; tests that log in use
    // MakeYearFile.
    static void Touch(const CString& path) {
        std::filesystem::create_directories(std::filesystem::path(vx::NativePath(path)).parent_path());
        std::ofstream(std::filesystem::path(vx::NativePath(path))) << "x";
    }
    // The texts of the item's children.
    static std::vector<CString> Children(CTreeCtrl& tree, HTREEITEM item) {
        std::vector<CString> texts;
        for (HTREEITEM h = tree.GetChildItem(item); h; h = tree.GetNextSiblingItem(h)) texts.push_back(tree.GetItemText(h));
        return texts;
    }
    // Compares the whole text and looks at direct children, not deeper ones. Answers nullptr when
    // there is no match.
    static HTREEITEM Child(CTreeCtrl& tree, HTREEITEM item, const char* text) {
        for (HTREEITEM h = tree.GetChildItem(item); h; h = tree.GetNextSiblingItem(h))
            if (tree.GetItemText(h) == text) return h;
        return nullptr;
    }
    // Chooses the operator in the open list by a click on its item.
    static void ChooseOperator(CLogInDlg& d, const char* number) {
        // FindString compares the beginning of the items, and -1 starts at the first. The space
        // after the number makes it match as a whole: without it, 10 would also find 102.
        const int item = d.m_operatorBox.FindString(-1, CString(number) + " ");
        // A failed ASSERT_ leaves this helper but not the calling test, which then goes on with
        // the operator chosen before.
        ASSERT_GE(item, 0) << number;
        ASSERT_TRUE(vxtest::ChooseInList(&d.m_operatorBox, item));
    }
    static void TypePassword(CLogInDlg& d, const char* password) { d.m_passwordEdit.SetWindowText(password); }
    std::vector<CString> MessageTexts() const {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    // Replaces the version rows of the file: CSN 1 holds the version and CSN 2 the product that
    // the messages name. The old rows go first, so repeated calls leave exactly one pair.
    void SetVersion(const CString& path, const char* value, const char* product) {
        vxtest::ExecuteOn(path, {"Delete From SysCsTab Where CS=9133"});
        const CString row1 = FormatString("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(9133,1,'0','%s')", value);
        const CString row2 = FormatString("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(9133,2,'','%s')", product);
        vxtest::ExecuteOn(path, {row1.GetString(), row2.GetString()});
    }
    CString Current(int addYears = 0) const { return FormatString("%d", 2006 + addYears); }

    CString root;
};

TEST_F(LogInWindowTest, TreeShowsYearFilesAndOnlyTheFoldersThatHoldThem) {
    // The first file counts although its extension is in capitals. The next three do not: five
    // digits, no digits and another extension.
    Touch(root + "/2006.ZPF");
    Touch(root + "/20061.zpf");
    Touch(root + "/abcd.zpf");
    Touch(root + "/2006.txt");
    Touch(root + "/空/说明.txt");
    // One year file three levels down is enough to show 甲, 乙 and 丙, while 空 and 其他 hold nothing
    // but text files and stay hidden.
    Touch(root + "/甲/乙/丙/2007.zpf");
    Touch(root + "/甲/其他/1999.txt");
    std::filesystem::create_directories(vx::NativePath(root + "/无"));
    // The link leads back to the root itself. A tree that followed it would find the same year
    // files again at each level and never come to an end.
    std::filesystem::create_directory_symlink(vx::NativePath(root), vx::NativePath(root + "/环"));

    CLogInDlg dlg("", root + "/2006.ZPF", root + "/", nullptr);
    RunDialog<CLogInDlg>(dlg, [&](CLogInDlg& d) {
        CBookDirTree& tree = d.m_tree;
        HTREEITEM top = tree.GetRootItem();
        EXPECT_EQ(tree.GetItemText(top), root);
        // Year files stand before folders, and the root shows none of the other files, the empty
        // folder or the link.
        EXPECT_EQ(Children(tree, top), (std::vector<CString>{"2006 年", "甲"}));
        HTREEITEM jia = Child(tree, top, "甲");
        EXPECT_EQ(Children(tree, jia), std::vector<CString>{"乙"});
        HTREEITEM yi = Child(tree, jia, "乙");
        EXPECT_EQ(Children(tree, yi), std::vector<CString>{"丙"});
        HTREEITEM bing = Child(tree, yi, "丙");
        EXPECT_EQ(Children(tree, bing), std::vector<CString>{"2007 年"});

        // The offered file is selected and reported under its real name.
        CString path;
        ASSERT_TRUE(tree.GetSelectedFilePath(path));
        EXPECT_EQ(path, root + "/2006.ZPF");

        // The menu of a year file; a folder disables Open and Delete.
        prompts.menuChoices.push_back([](const auto&) { return 0u; });
        // The queued choice is 0, so the menu is recorded in prompts.menus and no command runs.
        tree.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(20, 20));
        ASSERT_EQ(prompts.menus.size(), 1u);
        std::vector<CString> texts;
        for (const auto& item : prompts.menus[0]) {
            // Cuts the label at its opening bracket, so the list below compares the words alone.
            // An item without a bracket is taken whole, and the empty texts are the separators.
            const int tab = item.text.Find('(');
            texts.push_back(tab < 0 ? item.text : item.text.Left(tab));
            if (item.id == vxres::ID_OPEN || item.id == vxres::ID_DELETE) {
                EXPECT_FALSE(item.grayed);
            }
        }
        EXPECT_EQ(texts, (std::vector<CString>{"新增", "打开", "删除", "", "刷新", "搜索 ...", "", "帮助", "计算器"}));
        // 丙 is a folder, so there is no file to open or delete, but a new year file can still be
        // created from here.
        tree.SelectItem(bing);
        EXPECT_FALSE(tree.IsCommandEnabled(vxres::ID_OPEN));
        EXPECT_FALSE(tree.IsCommandEnabled(vxres::ID_DELETE));
        EXPECT_TRUE(tree.IsCommandEnabled(vxres::ID_NEW));

        // Refreshing keeps the selection, and shows a file that appeared meanwhile.
        tree.SelectItem(tree.GetChildItem(bing));
        Touch(root + "/甲/2008.zpf");
        tree.SendMessage(WM_COMMAND, CBookDirTree::kRefreshCommand, 0);
        ASSERT_TRUE(tree.GetSelectedFilePath(path));
        EXPECT_EQ(path, root + "/甲/乙/丙/2007.zpf");
        // 甲 is looked up again instead of using jia, because the refresh fills the tree anew and
        // the handles taken before it may no longer be valid.
        EXPECT_EQ(Children(tree, Child(tree, tree.GetRootItem(), "甲")), (std::vector<CString>{"2008 年", "乙"}));
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(LogInWindowTest, ChecksOperatorPasswordAndDataVersion) {
    const CString path = vxtest::MakeYearFile(app, root + "/甲", 2006);
    {
        // The block closes this database before the dialog opens the same file.
        CDaoDatabase db;
        ASSERT_TRUE(OpenDatabase(&db, path));
        ASSERT_TRUE(StoreOperatorPassword(&db, "102", "abc"));
    }
    // A remembered operator the file lacks preselects the second one.
    CLogInDlg dlg("105", path, root, nullptr);
    // One dialog goes through all the refusals and ends with a log-in, so each step also proves
    // that the refusal before it left the dialog usable.
    const INT_PTR result = RunDialog<CLogInDlg>(dlg, [&](CLogInDlg& d) {
        ASSERT_EQ(d.m_operatorBox.GetCount(), 2);
        EXPECT_EQ(d.m_operatorBox.GetCurSel(), 1);
        TypePassword(d, "xyz");
        d.OpenSelected();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(MessageTexts(), std::vector<CString>{"操作员口令不正确！"});
        EXPECT_EQ(FocusId(), vxres::IDC_LOGIN_PASSWORD);
        // A refused open closes the database again; the steps below change the same file from
        // outside between the attempts.
        EXPECT_FALSE(d.GetYearFile().GetDatabase()->IsOpen());

        // A higher data version is refused without a question.
        prompts.messages.clear();
        SetVersion(path, "99  0", "新产品");
        TypePassword(d, "abc");
        d.OpenSelected();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(MessageTexts(), std::vector<CString>{"这是高版本软件“新产品”创建的数据文件,不能打开！"});
        // A lower one asks; No keeps the dialog open.
        prompts.messages.clear();
        SetVersion(path, "1   0", "旧产品");
        // The password is not typed again here or below, so a refusal or a No because of the
        // version leaves it in its field.
        prompts.messageAnswers.push_back(IDNO);
        d.OpenSelected();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(MessageTexts(), std::vector<CString>{"这是低版本软件“旧产品”创建的数据文件，要升级数据吗？"});
        // Without the version row the product is empty; Yes logs in.
        prompts.messages.clear();
        vxtest::ExecuteOn(path, {"Delete From SysCsTab Where CS=9133"});
        // A file without version rows counts as older than any version, so it gets the question
        // with an empty product name, and Yes completes the log-in.
        prompts.messageAnswers.push_back(IDYES);
        d.OpenSelected();
        EXPECT_EQ(MessageTexts(), std::vector<CString>{"这是低版本软件“”创建的数据文件，要升级数据吗？"});
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.GetYearFile().GetFilePath(), path);
    EXPECT_EQ(dlg.GetYearFile().GetOperatorNo(), "102");
    // The operator chosen in the list replaces the offered 105, and the database is closed again:
    // the dialog hands back a path and a number, not an open file.
    EXPECT_EQ(dlg.GetOperatorNo(), "102");
    EXPECT_FALSE(dlg.GetYearFile().GetDatabase()->IsOpen());
}

TEST_F(LogInWindowTest, SameOperatorNeedsNoPasswordAndAMissingOneIsRefused) {
    const CString path = vxtest::MakeYearFile(app, root, 2006);
    vxtest::MakeYearFile(app, root, 2007);
    CString stored;
    {
        CDaoDatabase db;
        ASSERT_TRUE(OpenDatabase(&db, path));
        ASSERT_TRUE(StoreOperatorPassword(&db, "102", "abc"));
        // Reads back the password as the file stores it. The previous operator has to carry this
        // stored form, not the typed abc.
        COperatorRecord record;
        ASSERT_TRUE(LoadOperator("102", record, &db));
        stored = record.m_strPassword;
    }
    {
        CLogInDlg dlg("102", path, root, nullptr);
        // The name differs from the one in the file on purpose: the number and the stored password
        // are enough to recognise the operator, and the log-in passes with an empty password
        // field.
        dlg.SetPreviousOperator(COperatorRecord("102", "×××", stored));
        EXPECT_EQ(RunDialog<CLogInDlg>(dlg, [&](CLogInDlg& d) { d.OpenSelected(); }), IDOK);
        EXPECT_TRUE(prompts.messages.empty());
    }
    // The chosen operator vanished from the file after the list was read: the
    // open falls back to another operator, and the log-in is refused.
    prompts.messages.clear();
    CLogInDlg dlg("102", path, root, nullptr);
    RunDialog<CLogInDlg>(dlg, [&](CLogInDlg& d) {
        ASSERT_EQ(d.m_operatorBox.GetCurSel(), 1);
        // The list in the dialog still shows 102, so the missing operator is noticed when the file
        // is opened. The focus goes to the operator field, where a new choice has to be made.
        vxtest::ExecuteOn(path, {"Delete From OPR Where OPNO='102'"});
        d.OpenSelected();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusId(), vxres::IDC_LOGIN_OPERATOR);
        EXPECT_FALSE(d.GetYearFile().GetDatabase()->IsOpen());
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(LogInWindowTest, AnotherOperatorClearsThePasswordTheSameKeepsIt) {
    const CString path = vxtest::MakeYearFile(app, root, 2006);
    CLogInDlg dlg("102", path, root, nullptr);
    RunDialog<CLogInDlg>(dlg, [&](CLogInDlg& d) {
        TypePassword(d, "abc");
        // Choosing the operator who is already chosen still moves the focus to the password but
        // leaves abc in place.
        ChooseOperator(d, "102");
        EXPECT_EQ(d.m_passwordEdit.GetWindowText(), "abc");
        EXPECT_EQ(FocusId(), vxres::IDC_LOGIN_PASSWORD);
        // What was typed for 102 must not be tried for 101, so a real change empties the field.
        ChooseOperator(d, "101");
        EXPECT_EQ(d.m_passwordEdit.GetWindowText(), "");
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(LogInWindowTest, DeletesOnlyForTheLoggedInAdministrator) {
    const CString path = vxtest::MakeYearFile(app, root + "/甲", 2006);
    // Keeps 甲 in the tree after 2006 is deleted from it; a folder without a year file would vanish
    // and could not be selected.
    vxtest::MakeYearFile(app, root + "/甲", 2007);
    const CString open = vxtest::MakeYearFile(app, root + "/乙", 2006);
    CLogInDlg dlg("101", path, root, nullptr);
    RunDialog<CLogInDlg>(dlg, [&](CLogInDlg& d) {
        // Nobody logged in (the start-up log-in): refused even for "101".
        d.DeleteYearFile();
        // So there are two refusals: one for 101 without anybody logged in, and one for 102.
        ChooseOperator(d, "102");
        d.DeleteYearFile();
        const CString refusal = "请选择系统管理操作员“101”，并输入其口令！";
        EXPECT_EQ(MessageTexts(), (std::vector<CString>{refusal, refusal}));
        EXPECT_TRUE(vx::FileExists(path));

        // With "101" logged in: the other operator is still refused, "101" deletes.
        ASSERT_TRUE(LogIn(open, "101"));
        prompts.messages.clear();
        d.DeleteYearFile();
        EXPECT_EQ(MessageTexts(), std::vector<CString>{refusal});
        ChooseOperator(d, "101");
        prompts.messages.clear();
        // The first answer is for the question, the second for the message that reports the
        // deleted file.
        prompts.messageAnswers = {IDYES, IDOK};
        d.DeleteYearFile();
        ASSERT_EQ(MessageTexts().size(), 2u);
        EXPECT_EQ(MessageTexts()[1], "下列数据文件已被删除！\n\t" + path);
        EXPECT_FALSE(vx::FileExists(path));
        // Its folder is selected.
        HTREEITEM selected = d.m_tree.GetSelectedItem();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(d.m_tree.GetItemText(selected), "甲");

        // The open file is never deleted.
        d.SetPathToSelect(open);
        d.m_tree.Refill();
        ChooseOperator(d, "101");
        prompts.messages.clear();
        d.DeleteYearFile();
        // A single message: the file in use is refused before the question about deleting is
        // asked.
        EXPECT_EQ(MessageTexts(), std::vector<CString>{open + "\n是正在使用的年度数据文件，不能删除！"});
        EXPECT_TRUE(vx::FileExists(open));
        d.EndDialog(IDCANCEL);
    });
}

}  // namespace

#include "support/qt/QtTestUtil.h"

namespace {

using namespace vxres;

// The keyboard alone reaches every field of the log-in: Tab and Shift+Tab walk the
// fields in the order they stand, and the labels' Alt keys go to the field beside them.
TEST_F(LogInWindowTest, TheKeyboardReachesEachFieldBothWaysAndByTheLabelsKeys) {
    // A real year file is needed here, because its operators fill the list and bring the focus to
    // the password at the start.
    const CString path = vxtest::MakeYearFile(app, root + "/甲", 2006);
    CLogInDlg dlg("101", path, root + "/", nullptr);
    RunDialog<CLogInDlg>(dlg, [&](CLogInDlg& d) {
        // The offered file's operator is chosen: the password is what is typed first.
        EXPECT_EQ(FocusId(), IDC_LOGIN_PASSWORD);
        vxtest::PressKey(CWnd::GetFocus(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(FocusId(), IDC_LOGIN_OPERATOR);
        // The order of the fields for Tab. Both walks are compared with this one list, so a field
        // added to the dialog's Tab order has to be entered here at its place.
        const std::vector<int> order = {IDC_LOGIN_BROWSE, IDC_LOGIN_TREE, IDC_LOGIN_OPERATOR, IDC_LOGIN_PASSWORD,
                                        IDOK, IDCANCEL, IDC_LOGIN_SEARCH, IDC_LOGIN_NEW};
        d.GotoDlgCtrl(d.GetDlgItem(IDC_LOGIN_BROWSE));
        std::vector<int> forward = {FocusId()}, backward;
        // The start field is already in the list, so eight fields take seven steps.
        for (size_t i = 1; i < order.size(); ++i) {
            vxtest::PressKey(CWnd::GetFocus(), Qt::Key_Tab);
            forward.push_back(FocusId());
        }
        EXPECT_EQ(forward, order);
        for (size_t i = 1; i < order.size(); ++i) {
            vxtest::PressKey(CWnd::GetFocus(), Qt::Key_Backtab, Qt::ShiftModifier);
            // The walk starts at the last field and goes up. Putting each field in front turns it
            // round: first the search field, then cancel before it, and so on up to the browse
            // button. The start field is missing and is added after the loop.
            backward.insert(backward.begin(), FocusId());
        }
        backward.push_back(IDC_LOGIN_NEW);
        EXPECT_EQ(backward, order);

        // The focus stands on the browse button after the walk back, so it is the label's key and
        // not a neighbouring field that brings it to the operator.
        vxtest::PressKey(CWnd::GetFocus(), Qt::Key_C, Qt::AltModifier);  // &C.操作员
        EXPECT_EQ(FocusId(), IDC_LOGIN_OPERATOR);
        vxtest::PressKey(CWnd::GetFocus(), Qt::Key_K, Qt::AltModifier);  // &K.口令
        EXPECT_EQ(FocusId(), IDC_LOGIN_PASSWORD);
        d.EndDialog(IDCANCEL);
    });
}

}  // namespace
