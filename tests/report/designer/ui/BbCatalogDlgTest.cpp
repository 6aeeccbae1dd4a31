// The report password prompt and the table-number dialog, driven offscreen
// through their own operations with the message boxes answered by the test.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/Dialog.h"
#include "report/designer/BbCatalogEntry.h"
#include "report/designer/ui/BbPasswordDlg.h"
#include "report/designer/ui/BbSaveTableDlg.h"
#include "report/grid/QxbbData.h"
#include "res/ReportResources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// Runs the password prompt and the table-number dialog against a fresh year database in a
// temporary directory. Report fills the catalog with a mother table and its children, Run queues
// the steps for the next modal dialog and opens it, and the message boxes raised on the way are
// recorded in prompts for Messages to return. The tests then compare those messages, the entry
// held by the dialog and, for renames, what can be loaded from the database. The recorded messages
// add up over all dialogs of one test, so a list checked at the end covers each of them.
class CatalogDlgTest : public ::testing::Test {
protected:
    CatalogDlgTest() {
        // The file has to exist before the statements below can create tables in it.
        db.Create(dir.file("2025.cwd").c_str());
        db.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
        CQxbbData::CreateTables(&db);
    }
    // The steps are queued first because DoModal blocks until they end the dialog. The
    // dynamic_cast to a reference throws if a dialog of another type opens instead. Callers name
    // Dlg explicitly, as the compiler cannot deduce it from a lambda passed for a std::function.
    template <typename Dlg>
    INT_PTR Run(Dlg& dlg, std::function<void(Dlg&)> work) {
        prompts.modalDrivers.push_back([work](CDialog& d) { work(dynamic_cast<Dlg&>(d)); });
        return dlg.DoModal();
    }
    void Report(int no, const char* name, std::initializer_list<const char*> children = {}) {
        CQxbbData g;
        g.sNa = name;
        // Two digits with a leading zero: table 3 gets the upload number "03", which differs from
        // its table number as text.
        g.srptNo = FormatString("%02d", no);
        g.SaveToDatabase(no, CString(), TRUE, &db);
        for (const char* child : children) {
            g.sTitle = FormatString("表%s", child);
            // The same grid object is reused for the children, so the mother's upload number is
            // cleared or it would be written with them.
            g.srptNo.Empty();
            g.WriteChildEntry(no, child, &db);
        }
    }
    std::vector<CString> Messages() const {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    // Gives 0 when no window has the focus, so a comparison fails instead of reading through a
    // null pointer.
    static int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
    static CString Text(CDialog& d, int id) { return d.GetDlgItem(id)->GetWindowText(); }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    // Members are destroyed in reverse order, so the database object goes before the directory
    // that holds its file.
    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    CDaoDatabase db;
};

TEST_F(CatalogDlgTest, ThePasswordPromptOpensOnlyOnTheExactPassword) {
    CBbPasswordDlg dlg("利润表", "AB12");
    EXPECT_EQ(Run<CBbPasswordDlg>(dlg, [](CBbPasswordDlg& d) {
                  EXPECT_EQ(d.GetWindowText(), CString("密码"));
                  EXPECT_EQ(Text(d, vxres::IDC_REPORT_PASSWORD_PROMPT), CString("“利润表”有密码保护"));
                  // Only letters and digits, at most 20 of them.
                  EXPECT_FALSE(d.m_passwordEdit.IsCharAllowed('-'));
                  EXPECT_FALSE(d.m_passwordEdit.IsCharAllowed(' '));
                  EXPECT_TRUE(d.m_passwordEdit.IsCharAllowed('z'));
                  EXPECT_EQ(d.m_passwordEdit.GetLimitText(), 20u);
                  // An empty entry, the right letters in the wrong case, and a prefix of the
                  // password: each is refused and puts the focus back in the field.
                  for (const char* typed : {"", "ab12", "AB1"}) {
                      d.SetDlgItemText(vxres::IDC_REPORT_PASSWORD, typed);
                      d.SendMessage(WM_COMMAND, IDOK);
                      EXPECT_FALSE(d.IsEnded()) << typed;
                      EXPECT_EQ(FocusId(), vxres::IDC_REPORT_PASSWORD) << typed;
                  }
                  d.SetDlgItemText(vxres::IDC_REPORT_PASSWORD, "AB12");
                  d.SendMessage(WM_COMMAND, IDOK);
              }),
              IDOK);
    const CString wrong = "输入的密码不正确。密码应区分大小写字母。";
    // The empty entry has a message of its own; the other two attempts share one.
    EXPECT_EQ(Messages(), (std::vector<CString>{"请输入密码以进行验证。密码应区分大小写字母。", wrong, wrong}));
    EXPECT_EQ(prompts.messages[0].caption, CString("Vexlor软件"));
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));

    // An empty stored password is never matched by an empty entry; cancel needs nothing.
    CBbPasswordDlg open("x", "");
    EXPECT_EQ(Run<CBbPasswordDlg>(open, [](CBbPasswordDlg& d) {
                  // Nothing is typed, so entry and stored password are equal here, and still OK
                  // must not end the dialog.
                  d.SendMessage(WM_COMMAND, IDOK);
                  EXPECT_FALSE(d.IsEnded());
                  d.SendMessage(WM_COMMAND, IDCANCEL);
              }),
              IDCANCEL);
}

TEST_F(CatalogDlgTest, ANewChildIsProposedAfterItsSiblings) {
    // The children are chosen so that order by text and by number differ: as text "2" comes last
    // and would lead to 3, as numbers 10 is the highest and leads to 11.
    Report(3, "利润表", {"1", "2", "10"});
    CBbSaveTableDlg dlg(CBbSaveTableDlg::kNewChild, 3, "", nullptr, &db);
    Run<CBbSaveTableDlg>(dlg, [](CBbSaveTableDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("新增子表"));
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_MOTHER_NO), CString("3"));
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_MOTHER_NAME), CString("利润表"));
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_MOTHER_UPLOAD), CString("03"));
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CHILD_NO), CString("11"));
        // The proposed name is the title Report stored for child 2, not one made from the new
        // number 11.
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CHILD_NAME), CString("表2"));
        // The loop relies on the ids from the mother's number to its upload number being
        // consecutive.
        for (int id = vxres::IDC_REPORT_MOTHER_NO; id <= vxres::IDC_REPORT_MOTHER_UPLOAD; ++id)
            EXPECT_FALSE(Enabled(d, id)) << id;
        EXPECT_TRUE(Enabled(d, vxres::IDC_REPORT_CHILD_NO));
        d.SendMessage(WM_COMMAND, IDOK);
    });
    // OK on the untouched proposals puts them in m_child, with an empty upload number.
    EXPECT_EQ(dlg.m_child, CBbCatalogEntry(3, "11", "表2", ""));

    // With a child given, the new table goes one level below it. The backslash separates the
    // levels, so the first child of 2 is 2\1.
    CBbSaveTableDlg under(CBbSaveTableDlg::kNewChild, 3, "2", nullptr, &db);
    Run<CBbSaveTableDlg>(under, [](CBbSaveTableDlg& d) {
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CHILD_NO), CString("2\\1"));
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_CHILD_NAME), CString("月"));
        // One case for each check: no number, a part with a leading zero, and a path whose parent
        // 4 is not among the stored children 1, 2 and 10. In the second case the parent 1 is
        // stored, so the refusal concerns the number itself.
        struct Case {
            const char* child;
            const char* message;
        } refused[] = {{"", "子表号不能为空！"}, {"1\\02", "子表号不正确！"}, {"4\\1", "该子表无父级！"}};
        for (const Case& c : refused) {
            d.SetDlgItemText(vxres::IDC_REPORT_CHILD_NO, c.child);
            d.SendMessage(WM_COMMAND, IDOK);
            EXPECT_FALSE(d.IsEnded()) << c.child;
            EXPECT_EQ(FocusId(), vxres::IDC_REPORT_CHILD_NO) << c.child;
        }
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    // Three messages in all, so the first dialog accepted its proposal without raising one.
    EXPECT_EQ(Messages(), (std::vector<CString>{"子表号不能为空！", "子表号不正确！", "该子表无父级！"}));
}

TEST_F(CatalogDlgTest, SavingAMotherTableProposesTheNextNumberAndChecksIt) {
    Report(3, "利润表");
    // There is no table to start from, hence -1 and an empty child. The proposal is one above the
    // highest stored mother number, 3 + 1 = 4.
    CBbSaveTableDlg dlg(CBbSaveTableDlg::kSaveMother, -1, "", nullptr, &db);
    Run<CBbSaveTableDlg>(dlg, [](CBbSaveTableDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("保存母表"));
        EXPECT_EQ(Text(d, vxres::IDC_REPORT_MOTHER_NO), CString("4"));
        EXPECT_FALSE(Enabled(d, vxres::IDC_REPORT_CHILD_NO));
        // Each case has a single wrong field, so both the message and the field that gets the
        // focus can be told apart. The first two have a usable name, the third a usable number.
        struct Case {
            const char* no;
            const char* name;
            int focus;
        } refused[] = {{"", "x", vxres::IDC_REPORT_MOTHER_NO},
                       {"0", "x", vxres::IDC_REPORT_MOTHER_NO},
                       {"5", "", vxres::IDC_REPORT_MOTHER_NAME}};
        for (const Case& c : refused) {
            d.SetDlgItemText(vxres::IDC_REPORT_MOTHER_NO, c.no);
            d.SetDlgItemText(vxres::IDC_REPORT_MOTHER_NAME, c.name);
            d.SendMessage(WM_COMMAND, IDOK);
            EXPECT_FALSE(d.IsEnded()) << c.no;
            EXPECT_EQ(FocusId(), c.focus) << c.no;
        }
        // Both fields are set again, because the last refused case left the name empty.
        d.SetDlgItemText(vxres::IDC_REPORT_MOTHER_NO, "5");
        d.SetDlgItemText(vxres::IDC_REPORT_MOTHER_NAME, "资产表");
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(Messages(), (std::vector<CString>{"母表号不能为空！", "母表号应为大于 0 的数！", "母表名不能为空！"}));
    // The dialog hands back number and name; child and upload number stay empty.
    EXPECT_EQ(dlg.m_mother, CBbCatalogEntry(5, "", "资产表", ""));
}

TEST_F(CatalogDlgTest, ModifyingRenamesAndClosesOnlyWhenTheRenameSucceeds) {
    // Children 5 and 6 are used further down, after their mother has been renumbered.
    Report(3, "利润表", {"5", "6"});
    Report(4, "资产表");
    CBbSaveTableDlg mother(CBbSaveTableDlg::kModifyMother, 3, "", nullptr, &db);
    EXPECT_EQ(Run<CBbSaveTableDlg>(mother, [](CBbSaveTableDlg& d) {
                  EXPECT_EQ(d.GetWindowText(), CString("修改母表"));
                  EXPECT_EQ(Text(d, vxres::IDC_REPORT_MOTHER_NO), CString("3"));
                  // Number 4 belongs to the second report, so the rename fails and the dialog must
                  // stay open for another number.
                  d.SetDlgItemText(vxres::IDC_REPORT_MOTHER_NO, "4");
                  d.SendMessage(WM_COMMAND, IDOK);
                  EXPECT_FALSE(d.IsEnded());
                  d.SetDlgItemText(vxres::IDC_REPORT_MOTHER_NO, "9");
                  d.SetDlgItemText(vxres::IDC_REPORT_MOTHER_NAME, "损益表");
                  d.SendMessage(WM_COMMAND, IDOK);
              }),
              IDOK);
    EXPECT_EQ(Messages(), std::vector<CString>{"该报表已存在！"});
    CBbCatalogEntry e;
    // Loaded afresh from the database, so this shows that the dialog wrote the rename itself. The
    // upload number is still "03": it does not follow the table number from 3 to 9.
    ASSERT_TRUE(e.Load(9, "", &db));
    EXPECT_EQ(e.sNa, CString("损益表"));
    EXPECT_EQ(e.srptNo, CString("03"));

    // The child is looked up under 9, so this also depends on the children having moved along with
    // their mother.
    CBbSaveTableDlg child(CBbSaveTableDlg::kModifyChild, 9, "5", nullptr, &db);
    EXPECT_EQ(Run<CBbSaveTableDlg>(child, [](CBbSaveTableDlg& d) {
                  EXPECT_EQ(Text(d, vxres::IDC_REPORT_CHILD_NO), CString("5"));
                  EXPECT_EQ(Text(d, vxres::IDC_REPORT_CHILD_NAME), CString("表5"));
                  EXPECT_FALSE(Enabled(d, vxres::IDC_REPORT_MOTHER_NAME));
                  // Number 6 is taken by the other child of the same mother.
                  d.SetDlgItemText(vxres::IDC_REPORT_CHILD_NO, "6");
                  d.SendMessage(WM_COMMAND, IDOK);
                  EXPECT_FALSE(d.IsEnded());
                  d.SetDlgItemText(vxres::IDC_REPORT_CHILD_NO, "7");
                  d.SendMessage(WM_COMMAND, IDOK);
              }),
              IDOK);
    EXPECT_EQ(Messages().back(), CString("该子表已存在！"));
    // The entry can be found under the new number and no longer under the old one: it was moved,
    // not copied.
    EXPECT_TRUE(e.Load(9, "7", &db));
    EXPECT_FALSE(e.Load(9, "5", &db));
}

}  // namespace
