// The operators and rights dialog on a real year file: the rights list of the
// administrator and of ordinary operators, rights written at once and logged,
// and the operator editor adding, renumbering, renaming and deleting.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

#include "AdminFixture.h"
#include "admin/OperatorChanges.h"
#include "admin/ui/OperatorEditDlg.h"
#include "admin/ui/OperatorsDlg.h"
#include "app/OperationLog.h"
#include "app/QxDataType.h"
#include "core/db/DbQueries.h"
#include "res/AdminResources.h"
#include "res/ResourceIds.h"
#include "support/qt/QtTestUtil.h"

namespace {

// The ledger as far as operators go: two right items and a table of vouchers
// that holds the operator who made each.
class LedgerModule : public CQxDataType {
public:
    // This label is the text the dialog shows on its second tab; the first test compares it with
    // GetItemText(1).
    LedgerModule() { m_strTabLabel = "账务"; }
    void Register() override {
        m_nModule = 1;
        RegisterDocTemplate(nullptr);
        CQxDataType::Register();
    }
    // OPNO has the three characters of an operator number such as 102. The set-up puts one voucher
    // in this table, and one test drops it to make a renumbering fail.
    void UpgradeDatabase(CDaoDatabase* db) override { db->Execute("CREATE TABLE CERDIR(NO LONG,OPNO CHAR(3))"); }
    // The two arrays run in parallel: the code at an index belongs to the name at the same index.
    // The names become the rows of the 账务 tab, in the order they are added here.
    void GetRightItems(CStringArray& codes, CStringArray& names) override {
        codes.Add("14");
        names.Add("凭证录入");
        codes.Add("15");
        names.Add("凭证审核");
    }
    // For operators the pair CERDIR and OPNO is named, again at matching indexes. That is how a
    // renumbering from 102 to 108 reaches the voucher, and why 102 can't be deleted. Other kinds
    // of code get no entry, and the last array is left as it came.
    void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns, CStringArray&) override {
        if (kind != "OPR") return;
        tables.Add("CERDIR");
        columns.Add("OPNO");
    }
};

// Each test begins with a new year file, the administrator 101 logged in, the operator 102 with
// all rights of the first tab, and one voucher made by 102. Further operators are added by the
// test itself, before the dialog opens, so that its list shows them.
class OperatorsDlgTest : public ::testing::Test, public admintest::AdminFixture {
protected:
    void SetUp() override {
        // The module goes in before the year file is made and opened, because CERDIR must exist by
        // the time the INSERT below runs.
        app.InitializeDataType(std::make_unique<LedgerModule>());
        path = vxtest::MakeYearFile(app, folder, 2006);
        // A failed ASSERT in SetUp keeps gtest from running the test body, so no test works with a
        // null db.
        ASSERT_TRUE(LogIn(path, "101"));
        db = app.GetCurrentDatabase();
        // This one voucher makes 102 the operator with records. 101 and the operators added by the
        // tests have none.
        db->Execute("INSERT INTO CERDIR VALUES(1,'102')");
        // Notes() reads the log by the task number in m_logTask, so the work is begun here, before
        // any dialog can write an entry.
        app.m_logTask.BeginWork("");
    }
    long Count(const CString& sql) { return QueryLong(db, sql); }
    // The notes of the log's operator entries, in order.
    std::vector<CString> Notes() {
        CLogEntryArray entries;
        // Entries come from the current task alone, and those with another nTaskID are passed over
        // below. An empty result therefore means that no operator entry was written, not that the
        // log is empty.
        COperationLog::ReadEntries(app.m_logTask.nTask, entries, &app.m_logDatabase);
        std::vector<CString> notes;
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            if (entries[i].nTaskID == kOperatorsLogOperation) notes.push_back(entries[i].sNote);
        return notes;
    }
    // Reads the texts as shown, from top to bottom. In the operator list column 0 is the number
    // and column 1 the name.
    static std::vector<CString> Rows(CListCtrl& list, int column = 0) {
        std::vector<CString> rows;
        for (int i = 0; i < list.GetItemCount(); ++i) rows.push_back(list.GetItemText(i, column));
        return rows;
    }
    static std::vector<bool> Ticks(CListCtrl& list) {
        std::vector<bool> ticks;
        for (int i = 0; i < list.GetItemCount(); ++i) ticks.push_back(list.GetCheck(i) != FALSE);
        return ticks;
    }
    // The index is set on the Qt tab bar itself, which then reports the change by its signal as it
    // does for a user's click. Qt sends no signal when the tab is already the current one.
    static void ChooseTab(COperatorsDlg& d, int tab) { qobject_cast<QTabBar*>(d.m_tabs.GetWidget())->setCurrentIndex(tab); }
    // Finds the row by the number it shows, so tests don't depend on row positions. The item -1
    // stands for all rows and clears the old selection first; a number not in the list leaves
    // nothing selected.
    static void SelectOperator(COperatorsDlg& d, const char* number) {
        CListCtrl& list = d.m_operatorList;
        list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == number) ShowAndSelectRow(&list, i);
    }
    // Replaces the selection instead of adding to it: all rows are cleared through -1, then the
    // given ones are marked.
    static void SelectRows(CListCtrl& list, std::initializer_list<int> rows) {
        list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Drives the next operator editor: sets number (unless null) and name and confirms.
    void NextEditor(std::function<void(COperatorEditDlg&)> work) {
        // Must be called before the command that opens the editor, because that command runs the
        // editor to its end before it returns. Several calls queue up, one for each editor opened,
        // in order. The cast to a reference throws if some other dialog opens instead.
        prompts.modalDrivers.push_back([work](CDialog& d) { work(dynamic_cast<COperatorEditDlg&>(d)); });
    }
    // Pressing OK may be refused, so callers check IsEnded() or the messages afterwards. A null
    // number is for the administrator, whose number field is disabled.
    static void Save(COperatorEditDlg& e, const char* number, const char* name) {
        if (number) e.SetDlgItemText(vxres::IDC_OPERATOR_NUMBER, number);
        e.SetDlgItemText(vxres::IDC_OPERATOR_NAME, name);
        e.SendMessage(WM_COMMAND, IDOK);
    }

    CString path;
    // Belongs to app and is not released here; null until SetUp has logged in.
    CDaoDatabase* db = nullptr;
};

// Three ways of taking the right away are tried on each visit to a tab: SetCheck, a click on the
// box and the menu command. The tick has to survive all of them, and the database and log must
// show no trace.
TEST_F(OperatorsDlgTest, TheAdministratorHoldsSystemAdministrationOnEveryTabAndNothingChanges) {
    COperatorsDlg dlg(db);
    EXPECT_EQ(RunDialog<COperatorsDlg>(dlg, [this](COperatorsDlg& d) {
                  EXPECT_EQ(d.GetWindowText(), CString("操作员及其操作权限表"));
                  EXPECT_EQ(d.m_tabs.GetItemCount(), 2);
                  EXPECT_EQ(d.m_tabs.GetItemText(1), CString("账务"));
                  EXPECT_EQ(Rows(d.m_operatorList), (std::vector<CString>{"101", "102"}));
                  // The year file starts with these two operators. Later tests rely on ××× as the
                  // name of 102.
                  EXPECT_EQ(Rows(d.m_operatorList, 1), (std::vector<CString>{"管理员", "×××"}));
                  EXPECT_EQ(d.GetDlgItem(vxres::IDC_RIGHTS_HEADING)->GetWindowText(), CString("101 管理员的操作权限："));
                  // The first tab comes up twice, so that the way back from the module's tab is
                  // tested as well.
                  for (int tab : {0, 1, 0}) {
                      ChooseTab(d, tab);
                      EXPECT_EQ(Rows(d.m_rightsList), std::vector<CString>{"系统管理"}) << tab;
                      EXPECT_EQ(Ticks(d.m_rightsList), std::vector<bool>{true}) << tab;
                      // SetCheck returns FALSE when the change is refused.
                      EXPECT_FALSE(d.m_rightsList.SetCheck(0, FALSE));
                      // A click on the box is refused the same way.
                      auto* tree = qobject_cast<QTreeWidget*>(d.m_rightsList.GetWidget());
                      // Setting the state on the tree item goes round SetCheck, so the box really
                      // changes for a moment and the tick has to be put back. GetCheck on the next
                      // line must read TRUE again.
                      tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
                      EXPECT_TRUE(d.m_rightsList.GetCheck(0));
                      SelectRows(d.m_rightsList, {0});
                      // 43116 is the command of the menu item 收授操作权, sent here without opening the
                      // menu. It works on the selected rows, hence the selection just before.
                      d.m_rightsList.SendMessage(WM_COMMAND, 43116);
                      EXPECT_TRUE(d.m_rightsList.GetCheck(0));
                  }
                  d.SendMessage(WM_COMMAND, vxres::IDC_OPERATORS_CLOSE);
              }),
              IDCANCEL);
    // One row before and after: the nine attempts, three on each of three visits, neither removed
    // the right nor wrote it twice.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR WHERE OPNO='101'"), 1);
    EXPECT_TRUE(Notes().empty());
    // The refusals are silent; no message box may appear.
    EXPECT_TRUE(prompts.messages.empty());
}

// Operator 103 starts without rights. Three are granted through the menu and one is taken back by
// its box, which leaves two rows in PWR and four log entries.
TEST_F(OperatorsDlgTest, TogglingThreeRowsWritesThreeRightsAndThreeLogEntries) {
    AddOperator(db, "103", "王五");
    COperatorsDlg dlg(db);
    // The answer to the popup menu is queued before the dialog runs, since the menu opens in the
    // middle of WM_CONTEXTMENU. The function gets the items shown and returns the command to
    // choose.
    prompts.menuChoices.push_back([](const std::vector<vxtest::MenuItemSeen>&) { return 43116u; });
    EXPECT_EQ(RunDialog<COperatorsDlg>(dlg, [this](COperatorsDlg& d) {
                  // An ordinary operator is never offered 系统管理.
                  SelectOperator(d, "102");
                  // Once an operator is selected from the list, number and name stand in quotation
                  // marks without a space, unlike the heading the first test finds when the dialog
                  // opens.
                  EXPECT_EQ(d.GetDlgItem(vxres::IDC_RIGHTS_HEADING)->GetWindowText(),
                            CString("“102×××”的操作权限："));
                  EXPECT_EQ(Rows(d.m_rightsList), (std::vector<CString>{"数据备份", "数据关系检测", "数据关系主题操纵",
                                                                      "特殊打印设置", "SQL语言数据维护", "导出文档"}));
                  // 102 holds all six rights from the start, while 103, added by the test, holds
                  // none; both states of the boxes are covered this way.
                  EXPECT_EQ(Ticks(d.m_rightsList), std::vector<bool>(6, true));
                  ChooseTab(d, 1);
                  EXPECT_EQ(Rows(d.m_rightsList), (std::vector<CString>{"凭证录入", "凭证审核"}));

                  // Choosing another operator keeps the current tab: the rows are still those of
                  // 账务, with the ticks now read for 103.
                  SelectOperator(d, "103");
                  EXPECT_EQ(Rows(d.m_rightsList), (std::vector<CString>{"凭证录入", "凭证审核"}));
                  EXPECT_EQ(Ticks(d.m_rightsList), (std::vector<bool>{false, false}));
                  ChooseTab(d, 0);
                  EXPECT_EQ(Ticks(d.m_rightsList), std::vector<bool>(6, false));
                  // 收授操作权 from the context menu over three selected rows.
                  SelectRows(d.m_rightsList, {0, 2, 5});
                  // The position (-1,-1) is how Windows reports a context menu asked for by
                  // keyboard, with no mouse point to go by.
                  d.m_rightsList.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(&d.m_rightsList),
                                             MAKELPARAM(-1, -1));
                  // Each selected row is turned over: 0, 2 and 5 were clear and are now ticked,
                  // while 1, 3 and 4 keep their state.
                  EXPECT_EQ(Ticks(d.m_rightsList), (std::vector<bool>{true, false, true, false, false, true}));
                  // A click on a box writes at once too.
                  d.m_rightsList.SetCheck(0, FALSE);
                  d.SendMessage(WM_COMMAND, IDCANCEL);
              }),
              IDCANCEL);
    ASSERT_EQ(prompts.menus.size(), 1u);
    const auto& menu = prompts.menus[0];
    EXPECT_EQ(menu.front().id, 43116u);
    EXPECT_EQ(menu.front().text, CString("收授操作权"));
    // Commands for records and the clipboard have no place in the rights list, so none may be left
    // in its menu. The casts give the braced list a single element type, without which it would
    // not compile.
    for (UINT removed : {vxres::ID_NEW, vxres::ID_OPEN, vxres::ID_MODIFY, vxres::ID_DELETE,
                         static_cast<unsigned>(ID_EDIT_CUT), static_cast<unsigned>(ID_EDIT_COPY),
                         static_cast<unsigned>(ID_EDIT_PASTE)})
        EXPECT_TRUE(std::none_of(menu.begin(), menu.end(), [&](const auto& item) { return item.id == removed; }))
            << removed;
    // Three rights granted less one withdrawn makes two rows.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR WHERE OPNO='103'"), 2);
    // As two rows remain, these codes are the rights of the two rows still ticked, 2 and 5.
    EXPECT_EQ(OperatorHasRight("103", "0004", db), 1);
    EXPECT_EQ(OperatorHasRight("103", "0012", db), 1);
    // The grants are logged one entry a right in row order, then the withdrawal with its own
    // wording.
    EXPECT_EQ(Notes(), (std::vector<CString>{"为操作员(103)授权：数据备份", "为操作员(103)授权：数据关系主题操纵",
                                             "为操作员(103)授权：导出文档", "取消操作员(103)的操作权：数据备份"}));
}

// One ID_NEW command runs both editors. The first is refused three times and then saves 106; the
// second is cancelled, which ends the series.
TEST_F(OperatorsDlgTest, NewProposesTheNextNumberAndReopensUntilCancelled) {
    // 105 leaves a gap at 103 and 104. The number proposed is 106, one above the highest, not the
    // first free one.
    AddOperator(db, "105", "赵六");
    COperatorsDlg dlg(db);
    RunDialog<COperatorsDlg>(dlg, [this](COperatorsDlg& d) {
        NextEditor([this](COperatorEditDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("增加操作员..."));
            EXPECT_EQ(e.GetDlgItem(vxres::IDC_OPERATOR_NUMBER)->GetWindowText(), CString("106"));
            EXPECT_EQ(e.GetDlgItem(vxres::IDC_OPERATOR_NAME)->GetWindowText(), CString("管理员"));  // the selected one's
            // 099 lies below 101, the lowest number allowed. The editor stays open and puts the
            // focus on the field at fault.
            Save(e, "099", "王五");
            EXPECT_FALSE(e.IsEnded());
            EXPECT_EQ(FocusId(), vxres::IDC_OPERATOR_NUMBER);
            // Five Chinese characters of two bytes each make 10 bytes, over the limit of 8; the
            // limit counts bytes, not characters.
            Save(e, "106", "欧阳王小五");  // 10 bytes
            EXPECT_FALSE(e.IsEnded());
            EXPECT_EQ(FocusId(), vxres::IDC_OPERATOR_NAME);
            // 105 was added above, so the number is taken. This is the third and last refusal.
            Save(e, "105", "王五");
            EXPECT_FALSE(e.IsEnded());
            Save(e, "106", "王五");
        });
        // With 106 just saved the proposal moves on to 107.
        NextEditor([](COperatorEditDlg& e) {
            EXPECT_EQ(e.GetDlgItem(vxres::IDC_OPERATOR_NUMBER)->GetWindowText(), CString("107"));
            EXPECT_EQ(e.GetDlgItem(vxres::IDC_OPERATOR_NAME)->GetWindowText(), CString("王五"));  // the last one's
            e.SendMessage(WM_COMMAND, IDCANCEL);
        });
        // Returns after the second editor is cancelled, so the list can be checked at once.
        d.m_operatorList.SendMessage(WM_COMMAND, vxres::ID_NEW);
        EXPECT_EQ(Rows(d.m_operatorList), (std::vector<CString>{"101", "102", "105", "106"}));
        // The new operator is selected: 106 stands at index 3 of 101, 102, 105, 106.
        EXPECT_EQ(GetFirstSelectedItem(&d.m_operatorList), 3);
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[0].text, CString("代码应不小于101，请重输！"));
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));
    EXPECT_EQ(prompts.messages[1].text, CString("姓名不能超过8个字节（4个汉字），请重输！"));
    EXPECT_EQ(prompts.messages[2].text, CString("该代码已存在，请重输！"));
    COperatorRecord record;
    ASSERT_TRUE(LoadOperator("106", record, db));
    EXPECT_EQ(record.m_strName, CString("王五"));
    // The name was proposed from the selected operator, but neither password nor rights come
    // along: the password text is empty and PWR has no row for 106.
    EXPECT_EQ(record.m_strPassword, CString());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR WHERE OPNO='106'"), 0);
    // Refused entries and the cancelled editor leave nothing in the log.
    EXPECT_EQ(Notes(), std::vector<CString>{"增加操作员：王五(106)"});
}

TEST_F(OperatorsDlgTest, RenumberingMovesRightsAndReferencesAndRenamingTheAdministratorRenamesTheOperator) {
    const long rights = Count("SELECT COUNT(*) FROM PWR WHERE OPNO='102'");
    // Without this check the comparison of the counts at the end could pass as 0 equals 0.
    ASSERT_GT(rights, 0);
    COperatorsDlg dlg(db);
    RunDialog<COperatorsDlg>(dlg, [this](COperatorsDlg& d) {
        SelectOperator(d, "102");
        NextEditor([](COperatorEditDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("修改操作员..."));
            EXPECT_TRUE(e.GetDlgItem(vxres::IDC_OPERATOR_NUMBER)->IsWindowEnabled());
            Save(e, "108", "张三");
        });
        // The editor runs within this message. OK on the dialog itself must not close it, as the
        // next line checks.
        d.SendMessage(WM_COMMAND, IDOK);  // Enter edits the selected operator
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Rows(d.m_operatorList), (std::vector<CString>{"101", "108"}));
        // The selection stays on the operator edited, now shown as 108 in row 1.
        EXPECT_EQ(GetFirstSelectedItem(&d.m_operatorList), 1);

        SelectOperator(d, "101");
        // The administrator's number is fixed, so the number field is disabled and the focus
        // starts on the name.
        NextEditor([this](COperatorEditDlg& e) {
            EXPECT_FALSE(e.GetDlgItem(vxres::IDC_OPERATOR_NUMBER)->IsWindowEnabled());
            EXPECT_EQ(FocusId(), vxres::IDC_OPERATOR_NAME);
            Save(e, nullptr, "总管");
        });
        d.m_operatorList.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        // The heading over the rights follows the new name.
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_RIGHTS_HEADING)->GetWindowText(), CString("“101总管”的操作权限："));
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR WHERE OPNO='102'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR WHERE OPNO='108'"), rights);
    // The voucher of 102 follows to 108 by way of the table and column that LedgerModule names.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CERDIR WHERE OPNO='108'"), 1);
    // 101 is the operator logged in, so the name held by the session has to change with the stored
    // one.
    EXPECT_EQ(app.GetYearFileSession().GetOperatorName(), CString("总管"));
    // An entry gives the old number first, then the new name and number. For a mere renaming both
    // numbers are the same.
    EXPECT_EQ(Notes(), (std::vector<CString>{"修改操作员(102)为：张三(108)", "修改操作员(101)为：总管(101)"}));
}

TEST_F(OperatorsDlgTest, ARenumberingAModuleCannotFollowLeavesEverythingAsItWas) {
    const long rights = Count("SELECT COUNT(*) FROM PWR WHERE OPNO='102'");
    // LedgerModule still names CERDIR as a place that holds operator numbers, so moving 102 to 108
    // fails when that table is reached.
    db->Execute("DROP TABLE CERDIR");
    COperatorsDlg dlg(db);
    RunDialog<COperatorsDlg>(dlg, [this](COperatorsDlg& d) {
        SelectOperator(d, "102");
        NextEditor([](COperatorEditDlg& e) {
            Save(e, "108", "张三");
            // A save that fails keeps the editor open, which is why the driver has to cancel it;
            // otherwise ID_MODIFY would not return.
            EXPECT_FALSE(e.IsEnded());
            e.SendMessage(WM_COMMAND, IDCANCEL);
        });
        d.m_operatorList.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    ASSERT_EQ(prompts.messages.size(), 1u);
    // Left counts bytes: the eight characters of the opening, colon included, take two bytes each,
    // which makes 16. What follows them is not compared.
    EXPECT_EQ(prompts.messages[0].text.Left(16), CString("操作员未能保存："));
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));
    // The rights must still stand under 102 and the name must be unchanged: the renumbering takes
    // effect as a whole or not at all.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR WHERE OPNO='102'"), rights);
    COperatorRecord record;
    EXPECT_TRUE(LoadOperator("102", record, db));
    EXPECT_EQ(record.m_strName, CString("×××"));
    EXPECT_TRUE(Notes().empty());
}

TEST_F(OperatorsDlgTest, AnOperatorWithRecordsStaysOthersGoAtOnceWithTheirRights) {
    AddOperator(db, "103", "王五");
    // Gives 103 a right, so that the final count of 0 shows that deleting the operator removed it.
    GrantOperatorRight(db, "103", "0006");
    COperatorsDlg dlg(db);
    RunDialog<COperatorsDlg>(dlg, [this](COperatorsDlg& d) {
        SelectOperator(d, "101");
        // For the administrator the command is disabled, and sending it all the same does nothing.
        // No message comes either; the one message expected below belongs to 102.
        EXPECT_FALSE(d.m_operatorList.IsCommandEnabled(vxres::ID_DELETE));
        d.m_operatorList.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        SelectOperator(d, "102");
        // Refused because of the voucher the set-up stored under 102.
        d.m_operatorList.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(Rows(d.m_operatorList), (std::vector<CString>{"101", "102", "103"}));
        SelectOperator(d, "103");
        // 103 has no records and goes without a question, since a confirmation would show up among
        // the messages.
        d.m_operatorList.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        EXPECT_EQ(Rows(d.m_operatorList), (std::vector<CString>{"101", "102"}));
        EXPECT_EQ(GetFirstSelectedItem(&d.m_operatorList), 1);  // the last row, fewer remaining
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("该操作员已有操作记录，不能删除！"));
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));
    COperatorRecord record;
    EXPECT_TRUE(LoadOperator("101", record, db));
    EXPECT_TRUE(LoadOperator("102", record, db));
    EXPECT_FALSE(LoadOperator("103", record, db));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PWR WHERE OPNO='103'"), 0);
    EXPECT_EQ(Notes(), std::vector<CString>{"删除操作员：王五(103)"});
}

// The dialog compares the operator as the list read it with the one now stored. If they differ,
// nothing is written, a message says so and the list is read again.
TEST_F(OperatorsDlgTest, DeleteAndModifyLeaveAnOperatorChangedSinceTheListReadItAndSaySo) {
    AddOperator(db, "103", "王五");
    AddOperator(db, "104", "赵六");
    COperatorsDlg dlg(db);
    RunDialog<COperatorsDlg>(dlg, [this](COperatorsDlg& d) {
        // Another workstation renames 103 and deletes 104 after the list was filled.
        db->Execute("UPDATE OPR SET NA='王小五' WHERE OPNO='103'");
        // The list still shows 104 at this point; it disappears when the refusal for 103 reads the
        // rows again.
        db->Execute("DELETE FROM OPR WHERE OPNO='104'");
        // The row still says 王五 while the table already holds 王小五, so the deletion is refused.
        SelectOperator(d, "103");
        d.m_operatorList.SendMessage(WM_COMMAND, vxres::ID_DELETE);
        // Read again.
        EXPECT_EQ(Rows(d.m_operatorList), (std::vector<CString>{"101", "102", "103"}));
        EXPECT_EQ(d.m_operatorList.GetItemText(2, 1), CString("王小五"));
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_RIGHTS_HEADING)->GetWindowText(), CString("“103王小五”的操作权限："));

        // A change from the list is refused the same way: the editor ends and the list reads its rows again.
        db->Execute("UPDATE OPR SET NA='王五' WHERE OPNO='103'");
        // The list had just read 王小五 and the table is back at 王五, so the row is out of date a
        // second time.
        SelectOperator(d, "103");
        NextEditor([](COperatorEditDlg& e) {
            Save(e, "106", "王五五");
            // Unlike a failed save, which keeps the editor open, this refusal ends it, so no
            // cancel is needed.
            EXPECT_TRUE(e.IsEnded());
        });
        d.m_operatorList.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        EXPECT_EQ(d.m_operatorList.GetItemText(2, 1), CString("王五"));
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_RIGHTS_HEADING)->GetWindowText(), CString("“103王五”的操作权限："));
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    ASSERT_EQ(prompts.messages.size(), 2u);
    // Each message names the operator as the list had read it, not as now stored: 王五 here, 王小五 in
    // the next one.
    EXPECT_EQ(prompts.messages[0].text, CString("操作员王五(103)在目录读出之后已被修改，没有删除，请刷新目录！"));
    EXPECT_EQ(prompts.messages[1].text, CString("操作员王小五(103)在目录读出之后已被修改，没有保存，请刷新目录！"));
    // The refused change may not have left a second operator under 106.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OPR WHERE OPNO='106'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OPR WHERE OPNO='103'"), 1);
    EXPECT_TRUE(Notes().empty());
}

// Home and End move the current row of the rights list to its first and last row, the
// selection with it, so that Space then turns the right of that row.
TEST_F(OperatorsDlgTest, HomeAndEndMoveTheCurrentRightToTheFirstAndLastRow) {
    // Without rights all boxes of 103 start clear, so one press of Space must give a tick.
    AddOperator(db, "103", "王五");
    COperatorsDlg dlg(db);
    RunDialog<COperatorsDlg>(dlg, [](COperatorsDlg& d) {
        SelectOperator(d, "103");
        CListCtrl& list = d.m_rightsList;
        ASSERT_EQ(list.GetItemCount(), 6);
        // The keyboard's way into the list: Tab from the tab bar.
        d.m_tabs.SetFocus();
        vxtest::PressKey(&d.m_tabs, Qt::Key_Tab);
        ASSERT_EQ(CWnd::GetFocus(), &list);
        // Both read the list anew at each call. The search from -1 starts at the top and returns
        // the first match, or -1 if there is none, so 5 from selected() also shows that no earlier
        // row is still selected.
        auto current = [&list] { return list.GetNextItem(-1, LVNI_FOCUSED); };
        auto selected = [&list] { return list.GetNextItem(-1, LVNI_SELECTED); };
        // With six rows the last index is 5.
        vxtest::PressKey(&list, Qt::Key_End);
        EXPECT_EQ(current(), 5);
        EXPECT_EQ(selected(), 5);
        vxtest::PressKey(&list, Qt::Key_Home);
        EXPECT_EQ(current(), 0);
        EXPECT_EQ(selected(), 0);
        // The row turned is the one Home has just made current, without any click or SelectRows.
        vxtest::PressKey(&list, Qt::Key_Space, Qt::NoModifier, " ");
        EXPECT_TRUE(list.GetCheck(0));
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
}

}  // namespace
