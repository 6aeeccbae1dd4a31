// The log query dialog on a real log: the date, machine, operator, module and
// operation filters, choosing one task, and clearing tasks.
#include "LogFixture.h"

#include "res/LogViewResources.h"
#include "platform/win/Menu.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

namespace {

// Each test writes tasks into the log of the fixture, then hands Run a driver that works the open
// dialog and ends it. Task 1, begun at the fixture's fixed time on 5 March 2017, is already there,
// so added tasks number from 2 and a March query without other filters lists 1 first.
class LogQueryDlgTest : public logtest::LogFixture {
protected:
    // Runs the dialog on the query; the driver works it and must end it.
    INT_PTR Run(const char* date, std::function<void(CLogQueryDlg&)> work, const char* operation = "",
                const char* machine = "", const char* op = "") {
        // The dialog lives in a member so that a test can still read its filter and chosen task
        // after DoModal has returned. The next Run replaces it. The constructor takes machine,
        // operator, operation, while Run takes the operation first because tests set it most.
        dlg = std::make_unique<CLogQueryDlg>(app.m_logTask, date, machine, op, operation);
        // Queued before DoModal, which returns only once the dialog has ended, so nothing after it
        // could drive the dialog.
        DriveQuery(std::move(work));
        return dlg->DoModal();
    }
    // The items in list order, including the empty one that means no filter, so indexes and counts
    // are one higher than the real choices alone.
    static std::vector<CString> Texts(CComboBox& combo) {
        std::vector<CString> texts;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            texts.push_back(text);
        }
        return texts;
    }
    // The list's first column holds the task number as text, so expected rows are built the same
    // way.
    static CString Number(LONG task) { return FormatString("%d", static_cast<int>(task)); }
    // Two tasks of March: a voucher by 张三 at 财务室, an account by 李四 at 出纳室.
    struct Tasks {
        LONG posting, accounts;
    };
    // An entry's code is module times 100 plus operation: 101 is the ledger's operation 1, 102 its
    // operation 2. Each task also gets an entry of code 0, which belongs to module 0, so both
    // tasks appear under the system module as well as under the ledger.
    Tasks PostingAndAccounts(LONG firstThread) {
        const LONG posting = AddTask(firstThread, "20170305100000", "20170305110000", "财务室");
        AddEntry(posting, "张三(102)", "20170305100000", 0, "");
        AddEntry(posting, "张三(102)", "20170305100500", 101, "记-1");
        const LONG accounts = AddTask(firstThread + 1, "20170305120000", "20170305130000", "出纳室");
        AddEntry(accounts, "李四(103)", "20170305120000", 0, "");
        AddEntry(accounts, "李四(103)", "20170305120500", 102, "1001");
        return {posting, accounts};
    }
    std::unique_ptr<CLogQueryDlg> dlg;
};

// The dialog opens on 31 January and the month is changed to February. Were the day kept, the
// filter would name a date that does not exist and February's task would not be listed.
TEST_F(LogQueryDlgTest, FebruaryAfterTheThirtyFirstDropsTheDay) {
    const LONG jan = AddTask(11, "20170131100000", "20170131110000");
    AddEntry(jan, "张三(102)", "20170131100000", 0, "");
    const LONG feb = AddTask(12, "20170214100000", "20170214110000");
    AddEntry(feb, "张三(102)", "20170214100000", 0, "");
    Run("20170131", [&](CLogQueryDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("操作日志"));
        EXPECT_EQ(Selected(d.m_dayCombo), CString("31"));
        // The 31 days of January and the empty item.
        EXPECT_EQ(d.m_dayCombo.GetCount(), 32);
        EXPECT_EQ(Rows(d.m_list), std::vector<CString>{Number(jan)});
        EXPECT_EQ(Texts(d.m_yearCombo).front(), CString("1997"));
        EXPECT_EQ(Texts(d.m_yearCombo).back(), CString("2026"));

        Choose(d.m_monthCombo, "02");
        // The dropped day leaves two blanks here, while choosing the empty day below gives the six
        // digits alone. Both forms stand for the whole month.
        EXPECT_EQ(d.GetFilter().m_strDate, CString("201702  "));
        EXPECT_EQ(d.m_dayCombo.GetCount(), 29);
        EXPECT_EQ(Selected(d.m_dayCombo), CString());
        EXPECT_EQ(Rows(d.m_list), std::vector<CString>{Number(feb)});
        // After a choice the keyboard focus is on the list, not on the combo box.
        EXPECT_EQ(CWnd::GetFocus(), &d.m_list);

        // One day, then the empty day for the whole month again.
        Choose(d.m_dayCombo, "13");
        // February's task is of the 14th, so the 13th lists nothing.
        EXPECT_TRUE(Rows(d.m_list).empty());
        Choose(d.m_dayCombo, "");
        EXPECT_EQ(d.GetFilter().m_strDate, CString("201702"));
        EXPECT_EQ(Rows(d.m_list), std::vector<CString>{Number(feb)});
        // The year moves the month along; a leap year offers the 29th.
        Choose(d.m_yearCombo, "2016");
        EXPECT_EQ(d.GetFilter().m_strDate, CString("201602"));
        // The 29 days of February 2016 and the empty item.
        EXPECT_EQ(d.m_dayCombo.GetCount(), 30);
        EXPECT_TRUE(Rows(d.m_list).empty());
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
}

// The query opens with operation 101, from which the dialog picks module 1 and its first
// operation.
TEST_F(LogQueryDlgTest, ChangingTheModuleEmptiesAnotherModulesOperation) {
    const auto [posting, accounts] = PostingAndAccounts(21);
    Run(
        "201703  ",
        [&](CLogQueryDlg& d) {
            EXPECT_EQ(Texts(d.m_moduleCombo), (std::vector<CString>{"0 公共事务", "1 总账"}));
            EXPECT_EQ(Selected(d.m_moduleCombo), CString("1 总账"));
            EXPECT_EQ(Texts(d.m_operationCombo), (std::vector<CString>{"", "101 凭证", "102 会计科目"}));
            EXPECT_EQ(Selected(d.m_operationCombo), CString("101 凭证"));
            EXPECT_EQ(Rows(d.m_list), std::vector<CString>{Number(posting)});

            Choose(d.m_operationCombo, "");
            // With the operation empty the module still filters: task 1 has no ledger entry and
            // stays out.
            EXPECT_EQ(Rows(d.m_list), (std::vector<CString>{Number(posting), Number(accounts)}));
            Choose(d.m_operationCombo, "102 会计科目");
            EXPECT_EQ(Rows(d.m_list), std::vector<CString>{Number(accounts)});

            // The system module: its operations, and every task that logged one.
            Choose(d.m_moduleCombo, "0 公共事务");
            // Operation 102 belongs to the ledger, so the move to module 0 must clear it from the
            // filter as well as from the box.
            EXPECT_EQ(d.GetFilter().m_strOperation, CString());
            EXPECT_EQ(Selected(d.m_operationCombo), CString());
            EXPECT_EQ(Texts(d.m_operationCombo)[12], CString("11 操作日志清理"));
            EXPECT_EQ(Rows(d.m_list), (std::vector<CString>{"1", Number(posting), Number(accounts)}));

            // The machine keeps the matching tasks; an operator asks again.
            Choose(d.m_machineCombo, "出纳室");
            EXPECT_EQ(Rows(d.m_list), std::vector<CString>{Number(accounts)});
            // The machine is cleared first, since the filters apply together: the task of 张三 ran
            // at 财务室 and would stay hidden under 出纳室.
            Choose(d.m_machineCombo, "");
            Choose(d.m_operatorCombo, "张三(102)");
            EXPECT_EQ(Rows(d.m_list), std::vector<CString>{Number(posting)});
            // An operator without entries of the module lists no task.
            Choose(d.m_moduleCombo, "1 总账");
            // The current operator is offered because the box covers the whole log, though none of
            // that operator's entries are of the ledger.
            Choose(d.m_operatorCombo, COperationLog::GetCurrentOperatorText());
            EXPECT_TRUE(Rows(d.m_list).empty());
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        },
        "101 凭证");
}

// The query opens with this workstation's last one, which may name what the
// current log or program does not have: the boxes show what filters the list.
TEST_F(LogQueryDlgTest, ARememberedFilterItsBoxCannotShowIsNotApplied) {
    const auto [posting, accounts] = PostingAndAccounts(61);
    const std::vector<CString> all = {"1", Number(posting), Number(accounts)};
    // Each case gives the remembered texts, then what the boxes must show, then the rows. For 701
    // there is no module 7, so the dialog falls back to module 0 without a filter. For 105 module
    // 1 exists but its operation 5 does not, so the module stays and both ledger tasks are listed.
    // The single character 张 matches the start of 张三(102), and the full text becomes the filter.
    const struct {
        const char* op;
        const char* machine;
        const char* operation;
        const char* shownOperator;
        const char* shownMachine;
        const char* shownModule;
        const char* shownOperation;
        std::vector<CString> rows;
    } cases[] = {
        {"王五(105)", "", "", "", "", "0 公共事务", "", all},               // an operator of another log
        {"", "旧电脑", "", "", "", "0 公共事务", "", all},                  // a machine of another log
        {"", "", "701 盘点", "", "", "0 公共事务", "", all},                // a module the program lacks
        {"", "", "105 结账", "", "", "1 总账", "", {Number(posting), Number(accounts)}},  // an operation it lacks
        {"张", "", "", "张三(102)", "", "0 公共事务", "", {Number(posting)}},  // shown by its beginning
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + c.machine + c.operation);
        Run(
            "201703  ",
            [&](CLogQueryDlg& d) {
                EXPECT_EQ(Selected(d.m_operatorCombo), CString(c.shownOperator));
                EXPECT_EQ(Selected(d.m_machineCombo), CString(c.shownMachine));
                EXPECT_EQ(Selected(d.m_moduleCombo), CString(c.shownModule));
                EXPECT_EQ(Selected(d.m_operationCombo), CString(c.shownOperation));
                EXPECT_EQ(Rows(d.m_list), c.rows);
                // Opened, the query kept for next time is the one shown.
                EXPECT_TRUE(vxtest::ClickListItem(&d.m_list, 0));
                vxtest::ClickButton(&d, IDOK);
                EXPECT_TRUE(d.IsEnded());
                // Ends the dialog if OK was refused, so that a failed case cannot leave DoModal
                // running.
                if (!d.IsEnded()) d.SendMessage(WM_COMMAND, IDCANCEL, 0);
            },
            c.operation, c.machine, c.op);
        // The filter must hold the texts shown, not those passed in: 张 has become 张三(102), and a
        // text without a match has become empty.
        EXPECT_EQ(dlg->GetFilter().m_strOperator, CString(c.shownOperator));
        EXPECT_EQ(dlg->GetFilter().m_strMachine, CString(c.shownMachine));
        EXPECT_EQ(dlg->GetFilter().m_strOperation, CString(c.shownOperation));
    }
}

// An apostrophe ends a text literal in SQL, so a machine or operator name holding one finds its
// task only if it is quoted for the query.
TEST_F(LogQueryDlgTest, NamesWithQuotesAreLookedForAsWritten) {
    const LONG task = AddTask(31, "20170305100000", "20170305110000", "O'Hara-PC");
    AddEntry(task, "O'Neil(104)", "20170305100000", 0, "");
    Run("201703  ", [&](CLogQueryDlg& d) {
        Choose(d.m_machineCombo, "O'Hara-PC");
        EXPECT_EQ(Rows(d.m_list), std::vector<CString>{Number(task)});
        Choose(d.m_operatorCombo, "O'Neil(104)");
        EXPECT_EQ(Rows(d.m_list), std::vector<CString>{Number(task)});
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LogQueryDlgTest, OpenNeedsExactlyOneRow) {
    const LONG task = AddTask(41, "20170305100000", "20170305110000");
    AddEntry(task, "张三(102)", "20170305100000", 0, "");
    const INT_PTR result = Run("201703  ", [&](CLogQueryDlg& d) {
        EXPECT_EQ(SelectedRows(d.m_list), std::vector<CString>{"1"});  // the query's task
        EXPECT_TRUE(d.m_list.IsCommandAllowed(vxres::ID_OPEN));
        d.m_list.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
        // Two rows are selected now, the current task and the added one: too many to open, but
        // enough to delete.
        EXPECT_FALSE(d.m_list.IsCommandAllowed(vxres::ID_OPEN));
        EXPECT_TRUE(d.m_list.IsCommandAllowed(vxres::ID_DELETE));
        // Sent straight to the dialog, the command must still be refused while two rows are
        // selected.
        d.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_FALSE(d.IsEnded());
        ShowAndSelectRow(&d.m_list, 1);
        // Select all had marked row 0 too; clearing it leaves row 1 as the only selection.
        d.m_list.SetItemState(0, 0, LVIS_SELECTED);
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_OPEN, 0);  // the list's 打开 is the dialog's
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(result, IDOK);
    // The chosen task replaces the current one that the dialog was opened with.
    EXPECT_EQ(dlg->GetTask().nTask, task);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LogQueryDlgTest, ClearingTheCurrentTaskWithOthersClearsOnlyTheOthers) {
    const LONG second = AddTask(51, "20170305100000", "20170305110000");
    AddEntry(second, "张三(102)", "20170305100000", 0, "");
    const LONG third = AddTask(52, "20170305120000", "20170305130000");
    AddEntry(third, "张三(102)", "20170305120000", 0, "");
    // An entry of the ledger, so the clearing is checked to reach beyond the module on show.
    AddEntry(third, "张三(102)", "20170305120100", 101, "记-2");
    // Counted before the clearing, because the operators' names must outlast the entries that
    // brought them in.
    const int operators = QueryLong(Log(), "Select Count(*) From QxLogOp");
    Run("201703  ", [&](CLogQueryDlg& d) {
        ASSERT_EQ(Rows(d.m_list), (std::vector<CString>{"1", Number(second), Number(third)}));
        d.m_list.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE, 0);
        EXPECT_EQ(Rows(d.m_list), std::vector<CString>{"1"});
        EXPECT_EQ(SelectedRows(d.m_list), std::vector<CString>{"1"});
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    // One prompt for the whole selection; the current task is skipped and the others are still
    // cleared.
    ASSERT_EQ(MessageTexts(), std::vector<CString>{"不能删除当前任务！"});
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK));
    EXPECT_EQ(QueryLong(Log(), "Select Count(*) From QxTask"), 1);
    // The entries go with their tasks, leaving only those of task 1.
    EXPECT_EQ(QueryLong(Log(), "Select Count(*) From QxLog Where nTask<>1"), 0);
    EXPECT_EQ(QueryLong(Log(), "Select Count(*) From QxLogOp"), operators);
    CLogEntryArray entries;
    COperationLog::ReadEntries(1, entries, Log());
    std::vector<CString> notes;
    // Here nTaskID is the operation code, not the task's number: 11 is 操作日志清理 of module 0. The
    // clearing is logged in the current task as one entry naming both cleared tasks.
    for (const CLogEntry& e : entries)
        if (e.nTaskID == 11) notes.push_back(e.sNote);
    // Written "清除任务：2 3 ", read back right-trimmed.
    EXPECT_EQ(notes, std::vector<CString>{"清除任务：" + Number(second) + " " + Number(third)});
}

TEST_F(LogQueryDlgTest, ClearingOnlyTheCurrentTaskLogsNothing) {
    Run("201703  ", [&](CLogQueryDlg& d) {
        ASSERT_EQ(SelectedRows(d.m_list), std::vector<CString>{"1"});
        d.m_list.ClearTasks();
        EXPECT_EQ(Rows(d.m_list), std::vector<CString>{"1"});
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(MessageTexts(), std::vector<CString>{"不能删除当前任务！"});
    // Nothing was cleared, so no entry of operation 11 may be written.
    EXPECT_EQ(QueryLong(Log(), "Select Count(*) From QxLog Where nTaskID=11"), 0);
}

TEST_F(LogQueryDlgTest, TheListsMenuOffersNeitherNewNorModifyNorTheClipboard) {
    Run("201703  ", [&](CLogQueryDlg& d) {
        CMenu menu;
        menu.CreatePopupMenu();
        for (UINT id : {vxres::ID_NEW, vxres::ID_OPEN, vxres::ID_MODIFY, vxres::ID_DELETE,
                        static_cast<UINT>(ID_EDIT_CUT), static_cast<UINT>(ID_EDIT_COPY),
                        static_cast<UINT>(ID_EDIT_PASTE), static_cast<UINT>(ID_EDIT_SELECT_ALL)})
            menu.AppendMenu(MF_STRING, id, "x");
        // The call takes away what the list does not support: eight items go in and three stay,
        // with open before delete.
        d.m_list.AddMenuItems(&menu);
        ASSERT_EQ(menu.GetMenuItemCount(), 3u);
        EXPECT_EQ(menu.GetMenuItemID(0), vxres::ID_OPEN);
        EXPECT_EQ(menu.GetMenuItemID(1), vxres::ID_DELETE);
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
}

}  // namespace
