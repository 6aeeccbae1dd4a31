// The formula variable table: the variable editor's checks, delete, defaults,
// copy and paste in the private format 523, and the copy handed back on OK.
#include <gtest/gtest.h>

#include "AdminFixture.h"
#include "admin/VariableEntries.h"
#include "admin/ui/VariableEditDlg.h"
#include "admin/ui/VariableTableDlg.h"
#include "core/util/ClipboardText.h"
#include "res/AdminResources.h"
#include "res/ResourceIds.h"

namespace {

// Command number of the list's defaults entry. The tests drive the table dialog and the editor
// nested in it, and judge the result by GetTable, a copy that leaves the table passed in
// unchanged. An editor opens inside the New or Modify command, so NextEditor must queue its script
// first. The type numbers seen here are 4 for 数值, 5 for 字符 and 100 for 自动. Checks on typed names
// and lengths apply to pasted variables as well.
constexpr UINT kDefaults = 43204;

class VariableTableDlgTest : public ::testing::Test, public admintest::AdminFixture {
protected:
    void SetUp() override {
        path = vxtest::MakeYearFile(app, folder, 2006);
        ASSERT_TRUE(LogIn(path, "101"));
    }
    // Keeps the given order, which the row numbers in the tests rely on.
    static CFormulaVarTable Table(std::initializer_list<CFormulaVar> vars) {
        CFormulaVarTable t;
        for (const CFormulaVar& v : vars) t.Add(v);
        return t;
    }
    static std::vector<CString> Names(const CFormulaVarTable& t) {
        std::vector<CString> names;
        for (int i = 0; i < t.GetSize(); ++i) names.push_back(t.GetAt(i).m_strName);
        return names;
    }
    static std::vector<CString> Column(CListCtrl& list, int column) {
        std::vector<CString> texts;
        for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, column));
        return texts;
    }
    static void Select(CListCtrl& list, std::initializer_list<int> rows) {
        // Clears the selection of all rows first, so exactly the given rows end up selected.
        list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    void NextEditor(std::function<void(CVariableEditDlg&)> work) {
        // The reference cast throws if the next dialog is not the variable editor.
        prompts.modalDrivers.push_back([work](CDialog& d) { work(dynamic_cast<CVariableEditDlg&>(d)); });
    }
    // Does not check whether the editor closed, because callers use it for refused names too.
    static void Confirm(CVariableEditDlg& e, const CString& name) {
        e.SetDlgItemText(vxres::IDC_VARIABLE_NAME, name);
        e.SendMessage(WM_COMMAND, vxres::IDC_VARIABLE_CONFIRM);
    }
    std::vector<CString> Messages() {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }

    CString path;
    // Row 0 is a text variable and row 1 a number; the dialogs are built from this constant table.
    const CFormulaVarTable start = Table({CFormulaVar("#a", "zw()", 5, "文件"), CFormulaVar("#b", "pzt(1)", 4, "月")});
};

TEST_F(VariableTableDlgTest, NewVariablesNeedAWellFormedUnusedName) {
    CVariableTableDlg dlg(start);
    EXPECT_EQ(RunDialog<CVariableTableDlg>(dlg, [this](CVariableTableDlg& d) {
                  EXPECT_EQ(d.GetWindowText(), CString("变量的增加、修改及删除"));
                  EXPECT_EQ(Column(d.m_list, 2), (std::vector<CString>{"字符", "数值"}));
                  // Modify and Delete need a selected row, and none is selected at the start.
                  EXPECT_FALSE(d.GetDlgItem(vxres::IDC_VARIABLE_MODIFY)->IsWindowEnabled());
                  EXPECT_FALSE(d.GetDlgItem(vxres::IDC_VARIABLE_DELETE)->IsWindowEnabled());
                  // The selected row serves as the model for a new variable: its formula and note
                  // are proposed, but the name starts again with just "#".
                  Select(d.m_list, {1});
                  NextEditor([this](CVariableEditDlg& e) {
                      EXPECT_EQ(e.GetWindowText(), CString("新增变量"));
                      EXPECT_EQ(e.GetDlgItem(vxres::IDC_VARIABLE_NAME)->GetWindowText(), CString("#"));
                      EXPECT_EQ(e.GetDlgItem(vxres::IDC_VARIABLE_FORMULA)->GetWindowText(), CString("pzt(1)"));
                      EXPECT_EQ(e.GetDlgItem(vxres::IDC_VARIABLE_NOTE)->GetWindowText(), CString("月"));
                      EXPECT_EQ(e.m_nNumber, 1);
                      // In order: nothing after the "#", no "#" in front, a second "#", a name in
                      // use, and 11 characters where 10 are allowed. After each one the editor
                      // stays open with the focus on the name.
                      for (const char* bad : {"#", "a1", "#a#1", "#b", "#abcdefghij"}) {
                          Confirm(e, bad);
                          EXPECT_FALSE(e.IsEnded()) << bad;
                          EXPECT_EQ(FocusId(), vxres::IDC_VARIABLE_NAME) << bad;
                      }
                      // Changes the type from the model's 4 to 5, which the final table confirms.
                      e.SendMessage(WM_COMMAND, vxres::IDC_VARIABLE_TEXT);
                      Confirm(e, "#a1");
                  });
                  d.SendMessage(WM_COMMAND, vxres::IDC_VARIABLE_NEW);
                  // The new variable is appended after the two old ones and selected, and this in
                  // turn enables Modify.
                  EXPECT_EQ(GetFirstSelectedItem(&d.m_list), 2);
                  EXPECT_TRUE(d.GetDlgItem(vxres::IDC_VARIABLE_MODIFY)->IsWindowEnabled());
                  d.SendMessage(WM_COMMAND, IDOK);
              }),
              IDOK);
    const CString rule = "变量名必须是以“#”开始且由“数字、字母”构\r\r成的非空字符串！“#”必须在第一位。";
    EXPECT_EQ(Messages(), (std::vector<CString>{rule, rule, rule, "变量名“#b”已被使用！", "变量名不能超过10个字符！"}));
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));
    ASSERT_EQ(dlg.GetTable().GetSize(), 3);
    EXPECT_EQ(dlg.GetTable().GetAt(2), CFormulaVar("#a1", "pzt(1)", 5, "月"));
}

TEST_F(VariableTableDlgTest, ARenameMayKeepItsOwnNameButNotTakeAnother) {
    CVariableTableDlg dlg(start);
    RunDialog<CVariableTableDlg>(dlg, [this](CVariableTableDlg& d) {
        Select(d.m_list, {1});
        NextEditor([](CVariableEditDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("修改变量"));
            EXPECT_EQ(e.GetDlgItem(vxres::IDC_VARIABLE_FORMULA)->GetWindowText(), CString("pzt(1)"));
            // "#a" belongs to the other row and is refused. "#b" is the variable's own name, so
            // the check must leave out the row being edited.
            Confirm(e, "#a");
            EXPECT_FALSE(e.IsEnded());
            e.SetDlgItemText(vxres::IDC_VARIABLE_FORMULA, "pzt(2)");
            e.SendMessage(WM_COMMAND, vxres::IDC_VARIABLE_AUTOMATIC);
            Confirm(e, "#b");
        });
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        EXPECT_EQ(GetFirstSelectedItem(&d.m_list), 1);
        // The automatic choice is stored as type 100.
        EXPECT_EQ(d.m_list.GetItemText(1, 2), CString("自动"));
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(Messages(), std::vector<CString>{"变量名“#a”已被使用！"});
    EXPECT_EQ(dlg.GetTable().GetAt(1), CFormulaVar("#b", "pzt(2)", 100, "月"));
}

TEST_F(VariableTableDlgTest, TextsLongerThanTheirColumnsAreRefusedAndWhatPassesIsSaved) {
    CVariableTableDlg dlg(start);
    // 198 digits and "+1" make exactly 200 bytes, the longest formula accepted; one more digit
    // gives 201.
    const CString formula200 = CString('1', 198) + "+1";
    // A Chinese character counts as two bytes, so 4 + 56 = 60. Adding 甲 makes 62 and is refused.
    const CString note60 = CString("说明") + CString('x', 56);  // 60 bytes
    RunDialog<CVariableTableDlg>(dlg, [&](CVariableTableDlg& d) {
        NextEditor([&](CVariableEditDlg& e) {
            e.SetDlgItemText(vxres::IDC_VARIABLE_FORMULA, formula200 + "1");
            Confirm(e, "#c");
            // The focus goes to the text that was too long, which also shows that the name had
            // already passed.
            EXPECT_EQ(FocusId(), vxres::IDC_VARIABLE_FORMULA);
            e.SetDlgItemText(vxres::IDC_VARIABLE_FORMULA, formula200);
            e.SetDlgItemText(vxres::IDC_VARIABLE_NOTE, note60 + "甲");
            Confirm(e, "#c");
            EXPECT_EQ(FocusId(), vxres::IDC_VARIABLE_NOTE);
            e.SetDlgItemText(vxres::IDC_VARIABLE_NOTE, note60);
            Confirm(e, "#c");
        });
        d.SendMessage(WM_COMMAND, vxres::IDC_VARIABLE_NEW);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(Messages(), (std::vector<CString>{"变量值不能超过200个字节（100个汉字）！", "说明不能超过60个字节（30个汉字）！"}));
    CFormulaVarTable edited = dlg.GetTable();
    // The table is saved and loaded under the same nSoft, so the second object finds what the
    // first one wrote.
    edited.nSoft = 1;
    edited.Save(app.GetCurrentDatabase());
    CFormulaVarTable reread;
    reread.nSoft = 1;
    reread.Load(app.GetCurrentDatabase());
    CFormulaVar c;
    ASSERT_TRUE(reread.Lookup("#c", c));
    // Both texts at their full length come back whole, so the editor's limits fit what the
    // database stores.
    EXPECT_EQ(c.m_strExpression, formula200);
    EXPECT_EQ(c.m_strNote, note60);
}

TEST_F(VariableTableDlgTest, DeleteTakesEverySelectedRowWithoutAQuestion) {
    CVariableTableDlg dlg(Table({CFormulaVar("#a", "1", 4, ""), CFormulaVar("#b", "2", 4, ""),
                                 CFormulaVar("#c", "3", 4, ""), CFormulaVar("#d", "4", 4, "")}));
    RunDialog<CVariableTableDlg>(dlg, [this](CVariableTableDlg& d) {
        // Removes several rows with one command; the rows behind a deleted one move up, so the
        // indexes must not be applied one after another from the front.
        Select(d.m_list, {1, 2, 3});
        d.SendMessage(WM_COMMAND, vxres::IDC_VARIABLE_DELETE);
        EXPECT_EQ(Column(d.m_list, 0), std::vector<CString>{"#a"});
        EXPECT_EQ(GetFirstSelectedItem(&d.m_list), 0);  // the last row, the first removed one is gone
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Names(dlg.GetTable()), std::vector<CString>{"#a"});
}

TEST_F(VariableTableDlgTest, DefaultsReplaceTheVariablesAskingOnlyWhenThereAreAny) {
    // The extra parentheses are needed: without them C++ would read this line as the declaration
    // of a function.
    CVariableTableDlg empty((CFormulaVarTable()));
    RunDialog<CVariableTableDlg>(empty, [](CVariableTableDlg& d) {
        d.m_list.SendMessage(WM_COMMAND, kDefaults);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Names(empty.GetTable()), (std::vector<CString>{"#z", "#y", "#y1"}));

    CVariableTableDlg held(start);
    // The first request is refused and leaves the two variables alone; the second clears them
    // before adding the defaults.
    prompts.messageAnswers = {IDNO, IDYES};
    RunDialog<CVariableTableDlg>(held, [this](CVariableTableDlg& d) {
        d.m_list.SendMessage(WM_COMMAND, kDefaults);
        EXPECT_EQ(Column(d.m_list, 0), (std::vector<CString>{"#a", "#b"}));
        d.m_list.SendMessage(WM_COMMAND, kDefaults);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    // Both requests ask the same question, so two equal texts are expected.
    EXPECT_EQ(Messages(), (std::vector<CString>(2, "取默认值时将先清除当前变量表，继续吗？")));
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(Names(held.GetTable()), (std::vector<CString>{"#z", "#y", "#y1"}));
}

TEST_F(VariableTableDlgTest, CopiedVariablesArePastedOverwritingOnlyOnYes) {
    CVariableTableDlg source(start);
    RunDialog<CVariableTableDlg>(source, [](CVariableTableDlg& d) {
        d.m_list.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
        EXPECT_TRUE(d.GetDlgItem(vxres::IDC_VARIABLE_DELETE)->IsWindowEnabled());
        d.m_list.SendMessage(WM_COMMAND, ID_EDIT_COPY);
        // The source dialog is cancelled; the copied text stays on the clipboard for the dialogs
        // that follow.
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    CString text;
    ASSERT_TRUE(GetClipboardText(text, 523, nullptr));
    // Four lines per variable: name, formula, type number and note, each ended by a line feed.
    EXPECT_EQ(text, CString("#a\nzw()\n5\n文件\n#b\npzt(1)\n4\n月\n"));

    CVariableTableDlg target(Table({CFormulaVar("#a", "1", 4, "旧"), CFormulaVar("#b", "2", 4, "旧")}));
    // The question comes once for each name already present: Yes for "#a", No for "#b".
    prompts.messageAnswers = {IDYES, IDNO};
    RunDialog<CVariableTableDlg>(target, [](CVariableTableDlg& d) {
        EXPECT_TRUE(d.m_list.IsCommandEnabled(ID_EDIT_PASTE));
        d.m_list.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, CString("变量“#a”已存在，覆盖它吗？"));
    EXPECT_EQ(prompts.messages[0].caption, CString("黄牌警告："));
    // The second button, No, is the default, so pressing Enter by habit overwrites nothing.
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
    ASSERT_EQ(target.GetTable().GetSize(), 2);
    // The overwritten variable keeps its place in the table instead of moving to the end.
    EXPECT_EQ(target.GetTable().GetAt(0), CFormulaVar("#a", "zw()", 5, "文件"));
    EXPECT_EQ(target.GetTable().GetAt(1), CFormulaVar("#b", "2", 4, "旧"));

    // Into another module's table both are appended in order.
    CFormulaVarTable other;
    other.nSoft = 6;
    other.Add("#g", "1", 4, "");
    CVariableTableDlg appended(other);
    RunDialog<CVariableTableDlg>(appended, [](CVariableTableDlg& d) {
        d.m_list.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        // The two pasted variables take rows 1 and 2, and the last one is selected.
        EXPECT_EQ(GetFirstSelectedItem(&d.m_list), 2);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(Names(appended.GetTable()), (std::vector<CString>{"#g", "#a", "#b"}));
    // Pasting brings in the variables but not the source's module number.
    EXPECT_EQ(appended.GetTable().nSoft, 6);
}

TEST_F(VariableTableDlgTest, AClipboardTextThatCannotBeSavedPastesNothing) {
    // Each text starts with a valid "#c" followed by a bad variable: one cut off after two of its
    // four lines, one with a formula of 201 digits, one whose name lacks the "#". The good one
    // must not be pasted either, so the whole text has to be checked before anything is added.
    const struct {
        CString text;
        CString message;
    } cases[] = {
        {"#c\n1\n4\n\n#d\n1\n", "剪贴板中的内容不是变量，不能粘贴！"},
        {"#c\n1\n4\n\n#d\n" + CString('9', 201) + "\n4\n\n",
         "剪贴板中的变量“#d”不能粘贴：\n变量值不能超过200个字节（100个汉字）！"},
        {"#c\n1\n4\n\nd'1\n1\n4\n\n",
         "剪贴板中的变量“d'1”不能粘贴：\n变量名必须是以“#”开始且由“数字、字母”构\r\r成的非空字符串！“#”必须在第一位。"},
    };
    for (const auto& c : cases) {
        // Messages pile up in the fixture, so they are cleared for each case.
        prompts.messages.clear();
        ASSERT_TRUE(SetClipboardText(c.text, 523, nullptr));
        CVariableTableDlg dlg(start);
        RunDialog<CVariableTableDlg>(dlg, [](CVariableTableDlg& d) {
            d.m_list.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
            d.SendMessage(WM_COMMAND, IDOK);
        });
        EXPECT_EQ(Messages(), std::vector<CString>{c.message}) << c.text.GetString();
        EXPECT_EQ(Names(dlg.GetTable()), (std::vector<CString>{"#a", "#b"}));
    }
}

}  // namespace

namespace {

TEST_F(VariableTableDlgTest, TheServiceHandsBackTheEditedTableOnlyAfterOk) {
    // A copy, because the service changes the table it is given and start is constant.
    CFormulaVarTable table = start;
    prompts.modalDrivers.push_back([](CDialog& d) { d.EndDialog(IDCANCEL); });
    EXPECT_FALSE(services.RunVariableTableDialog(table, nullptr));
    EXPECT_EQ(Names(table), (std::vector<CString>{"#a", "#b"}));
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& v = dynamic_cast<CVariableTableDlg&>(d);
        // Empties the dialog's own table; the caller's table follows only because the dialog then
        // ends with IDOK.
        v.GetTable().RemoveVariables();
        v.EndDialog(IDOK);
    });
    EXPECT_TRUE(services.RunVariableTableDialog(table, nullptr));
    EXPECT_EQ(table.GetSize(), 0);
}

}  // namespace
