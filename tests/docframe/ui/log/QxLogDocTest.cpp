// The operation-log viewer on a real log: the switch, the query before the
// opening, the remembered query, the rows of a task's entries and the task's
// facts in the head lines, and logs without rows.
#include "LogFixture.h"

#include "core/db/SysCsTabRecord.h"
#include "docframe/log/LogTexts.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/log/QxLogDoc.h"
#include "docframe/ui/log/QxLogView.h"
#include "platform/base/RuntimeClass.h"
#include "res/LogViewResources.h"
#include "res/ResourceIds.h"

namespace {

// The log document with every column shown, to read every cell of a row.
class AllColumnsLogDoc : public CQxLogDoc {
    // The macro pair gives the class its own runtime class object, so a document template can be
    // built on it and create it by class instead of the stock log document.
    DECLARE_DYNCREATE(AllColumnsLogDoc)
public:
    // Answers yes for each column and ignores the template, so a test can index all 14 fields of a
    // row directly. The stock document lays out only four of them by default.
    int IsColumnShown(CFormTemplate&, int) override { return 1; }
};
IMPLEMENT_DYNCREATE(AllColumnsLogDoc, CQxLogDoc)

class QxLogDocTest : public logtest::LogFixture {
protected:
    // The base set-up runs first because the code below works on the app it prepares.
    void SetUp() override {
        LogFixture::SetUp();
        MakeMainWindow();
        // There is no break, so among several templates of module 0 the last one would be kept.
        // The cast skips templates of another class.
        for (int i = 0; i < app.GetDocTemplateCount(); ++i)
            if (auto* t = dynamic_cast<CQxDocTemplate*>(app.GetDocTemplateAt(i)); t && t->m_nModule == 0) type = t;
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use the pointer without checking it again.
        ASSERT_TRUE(type);
    }
    // Opens the log as its command does, choosing the task in the query.
    CQxLogDoc* OpenTask(LONG task, CQxDocTemplate* through = nullptr) {
        // The driver has to be queued before the document is opened, because the query is modal
        // and runs inside that call. The task is captured by value for the same reason.
        DriveQuery([task](CLogQueryDlg& d) {
            // FindRow also selects the row it finds, which the following OK depends on. A failed
            // ASSERT leaves only this lambda, not the test that called the helper.
            ASSERT_GE(d.m_list.FindRow(FormatString("%d", static_cast<int>(task)), FALSE), 0);
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        CQxDocTemplate* t = through ? through : type;
        // The cast yields null both when nothing was opened and when the document is of another
        // class, so callers assert the result.
        auto* doc = dynamic_cast<CQxLogDoc*>(t->OpenTableDocument(t->m_entries[0], 1, TRUE, 0));
        vxtest::ProcessEvents();
        return doc;
    }
    // Looks at the first view only and gives null when the document has no view or that view is
    // not the log view.
    CQxLogView* ViewOf(CQxDoc* doc) {
        POSITION pos = doc->GetFirstViewPosition();
        return pos ? dynamic_cast<CQxLogView*>(doc->GetNextView(pos)) : nullptr;
    }
    // Asks the view for a head field by its prompt. The words start as a marker that the view
    // replaces for prompts it knows, so getting the marker back means the field is not the view's.
    // The document must already have its log view.
    CString Field(CQxDoc* doc, const char* prompt) {
        CFormHeadNote field;
        field.sNote = prompt;
        field.sWords = "系统生成";
        ViewOf(doc)->GetFieldValue(field);
        return field.sWords;
    }
    // Borrowed from the app's template list in SetUp, so the fixture does not delete it.
    CQxDocTemplate* type = nullptr;
};

TEST_F(QxLogDocTest, WithTheSwitchOffNothingOpensAndNothingIsAsked) {
    app.m_bLogSwitch = FALSE;
    // A return of 1 does not mean that a document opened. The empty document list and the single
    // message show what happened.
    EXPECT_EQ(ledger->OpenLogView(), 1);
    vxtest::ProcessEvents();
    EXPECT_TRUE(type->GetDocuments().empty());
    ASSERT_EQ(MessageTexts(), std::vector<CString>{"日志开关未打开！"});
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));
    // No dialog was recorded, so the switch is tested before the query is shown.
    EXPECT_TRUE(prompts.modalTemplates.empty());
}

TEST_F(QxLogDocTest, TheLogTypeIsTheLogDocumentInTheLogView) {
    // Runtime class objects exist once per class, so comparing the pointers demands exactly this
    // class. A derived one would fail.
    EXPECT_TRUE(type->m_pDocClass == RUNTIME_CLASS(CQxLogDoc));
    EXPECT_TRUE(type->m_pViewClass == RUNTIME_CLASS(CQxLogView));
    EXPECT_EQ(type->m_nDocType, 990);
    EXPECT_EQ(type->m_entries[0].nIconId, int(vxres::IDI_OPERATION_LOG));
    EXPECT_TRUE(AfxGetApp()->LoadIcon(vxres::IDI_OPERATION_LOG));
    // The dialog and the icon take no id of the program's other modules.
    EXPECT_NO_THROW({
        vxres::InstallLedgerResources();
        vxres::InstallCashbookResources();
        vxres::InstallPayrollResources();
        vxres::InstallInventoryResources();
    });
}

TEST_F(QxLogDocTest, ARunningTaskShowsItsFactsAndEveryEntryIsOneRow) {
    // The empty third argument leaves the task without an end time, which makes it the running
    // task whose time line ends in a question mark below.
    const LONG task = AddTask(1234, "20170305140000", "", "财务室", "kuaiji");
    // Two entries share 14:30:05, so only their codes can order them: 101 comes before 0. The
    // entry with 199 stays last in spite of its larger code because it is from 15:00:00.
    AddEntry(task, "张三(102)", "20170305143005", 101, "记-1");
    AddEntry(task, "张三(102)", "20170305143005", 0, "操作员：张三(102) 开始工作");
    AddEntry(task, "张三(102)", "20170305150000", 199, "无名操作");

    // The first opening proposes the current month and the task of the log-in.
    DriveQuery([task](CLogQueryDlg& d) {
        // The date filter keeps eight places, and an unchosen part is blank: 2017, 03 and two
        // spaces for the day. The expected values depend on the fixture's current date lying in
        // March 2017.
        EXPECT_EQ(d.GetFilter().m_strDate, CString("201703  "));
        EXPECT_EQ(Selected(d.m_yearCombo), CString("2017"));
        EXPECT_EQ(Selected(d.m_monthCombo), CString("03"));
        EXPECT_EQ(Selected(d.m_dayCombo), CString());
        EXPECT_EQ(Selected(d.m_machineCombo), CString());
        EXPECT_EQ(Selected(d.m_operatorCombo), CString());
        EXPECT_EQ(Selected(d.m_moduleCombo), CString("0 公共事务"));
        EXPECT_EQ(Selected(d.m_operationCombo), CString());
        // The rows read as task numbers, so the added task is in row 1 of the list and its start,
        // machine and user are checked there.
        EXPECT_EQ(Rows(d.m_list), (std::vector<CString>{"1", "2"}));
        EXPECT_EQ(d.m_list.GetItemText(1, 1), CString("2017.03.05 14:00:00"));
        EXPECT_EQ(d.m_list.GetItemText(1, 2), CString("财务室"));
        EXPECT_EQ(d.m_list.GetItemText(1, 3), CString("kuaiji"));
        // Called for its selection, since OK does not close the query while no task is chosen.
        d.m_list.FindRow(FormatString("%d", static_cast<int>(task)), FALSE);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    // A second template with the type number and view class of the installed one, but with the
    // document class that shows all columns.
    auto made = std::make_unique<CQxDocTemplate>(vxres::IDR_LOG, RUNTIME_CLASS(AllColumnsLogDoc),
                                                 RUNTIME_CLASS(CFormChildFrm), RUNTIME_CLASS(CQxLogView), 990, 1);
    made->AddDocEntry(0, "操作日志", "操作日志查询", 1, "0001", 130, 0);
    // The plain pointer is taken before the move, which empties the unique_ptr. The app then owns
    // the template and keeps it alive.
    CQxDocTemplate* all = made.get();
    app.AddDocTemplate(std::move(made));
    auto* doc = dynamic_cast<CQxLogDoc*>(all->OpenTableDocument(all->m_entries[0], 1, TRUE, 0));
    vxtest::ProcessEvents();
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->IsReadOnly());

    // Ordered by time, and at the same time by code descending.
    ASSERT_EQ(doc->GetRowCount(), 3);
    ASSERT_EQ(doc->nColCount, 14);
    // The first ten cells are cut from the one stored time 20170305143005 in different forms.
    // Operator, code, operation name and content follow.
    const std::vector<CString> first = {"2017", "03", "05", "2017.03.05", "03.05", "14:30:05", "14:30",
                                        "14",   "30", "05", "张三(102)", "101",   "凭证",  "记-1"};
    for (int c = 0; c < 14; ++c) EXPECT_EQ(doc->rows[0][c], first[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(doc->rows[1][11], CString("0"));
    // The name comes from looking up code 0, not from the entry's text, which speaks of starting
    // work.
    EXPECT_EQ(doc->rows[1][12], CString("操作员注册"));
    // A code without a name in its module's list.
    EXPECT_EQ(doc->rows[2][11], CString("199"));
    EXPECT_EQ(doc->rows[2][12], CString());

    ASSERT_TRUE(ViewOf(doc));
    EXPECT_EQ(Field(doc, "任务号"), FormatString("%d", static_cast<int>(task)));
    EXPECT_EQ(Field(doc, "线程号"), CString("-1234"));
    EXPECT_EQ(Field(doc, "机器名"), CString("财务室"));
    EXPECT_EQ(Field(doc, "用户名"), CString("kuaiji"));
    EXPECT_EQ(Field(doc, "操作时间"), CString("2017年03月05日14:00:00至 ?"));
    EXPECT_EQ(Field(doc, "任务号前导"), CString("系统生成"));  // not the view's
}

TEST_F(QxLogDocTest, ByDefaultTimeOperatorOperationAndContentAreShown) {
    const LONG task = AddTask(77, "20170304080000", "20170304173015");
    AddEntry(task, "李四(103)", "20170304090102", 13, "打开文档：凭证");
    CQxLogDoc* doc = OpenTask(task);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->formTemplate.sFna, CString("操作日志"));
    EXPECT_EQ(doc->formTemplate.nTopNum, 1);
    // The template describes all 14 fields, while nColCount further down counts only the four that
    // are shown.
    ASSERT_EQ(doc->formTemplate.formulas.GetSize(), 14);
    ASSERT_EQ(doc->formTemplate.headNotes.GetSize(), 16);
    EXPECT_EQ(doc->formTemplate.headNotes[15].sNote, CString("操作员(制表)"));
    EXPECT_EQ(doc->formTemplate.headNotes[15].sWords, CString());
    ASSERT_EQ(doc->nColCount, 4);
    // Columns are numbered among the shown ones, so the content field sits in column 3 here but in
    // column 13 when everything is shown.
    EXPECT_EQ(doc->FindColumnOfField(kLogTime), 0);
    EXPECT_EQ(doc->FindColumnOfField(kLogNote), 3);
    ASSERT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(doc->rows[0][0], CString("09:01:02"));
    EXPECT_EQ(doc->rows[0][1], CString("李四(103)"));
    EXPECT_EQ(doc->rows[0][2], CString("打开文档"));
    EXPECT_EQ(doc->rows[0][3], CString("打开文档：凭证"));
    // Start and end fall on the same day, so the date is written once and the end gives only its
    // time.
    EXPECT_EQ(Field(doc, "操作时间"), CString("2017年03月04日08:00:00至17:30:15"));
    // The viewer logs its own opening in the current task.
    EXPECT_EQ(QueryLong(Log(), "Select Count(*) From QxLog Where nTask=1 And nTaskID=14 And "
                               "sNote='打开文档：操作日志'"),
              1);
}

TEST_F(QxLogDocTest, TheNextOpeningStartsFromTheLastQuery) {
    const LONG task = AddTask(5, "20170304080000", "20170304090000", "出纳室");
    AddEntry(task, "李四(103)", "20170304080000", 0, "");
    DriveQuery([task](CLogQueryDlg& d) {
        // Day and machine together narrow the list to the added task. The task of the log-in drops
        // out.
        Choose(d.m_dayCombo, "04");
        Choose(d.m_machineCombo, "出纳室");
        EXPECT_EQ(Rows(d.m_list), std::vector<CString>{FormatString("%d", static_cast<int>(task))});
        d.m_list.FindRow(FormatString("%d", static_cast<int>(task)), FALSE);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    CQxDoc* doc = type->OpenTableDocument(type->m_entries[0], 1, TRUE, 0);
    ASSERT_TRUE(doc);
    const CString number = FormatString("%d", static_cast<int>(task));
    // Slot 0 holds the eight-place date, slot 1 the machine and slot 4 the chosen task number as
    // text.
    ASSERT_EQ(type->m_settings.GetSize(), 5);
    EXPECT_EQ(type->m_settings[0], CString("20170304"));
    EXPECT_EQ(type->m_settings[1], CString("出纳室"));
    EXPECT_EQ(type->m_settings[4], number);
    doc->OnCloseDocument();
    vxtest::ProcessEvents();
    // Kept with the type's settings when the document closed.
    CStringArray stored;
    // Reads the parameter database instead of m_settings, so it proves the values were written and
    // not merely kept in memory.
    CSysCsTabRecord().GetTextList(9000, 990, 0, stored, app.GetParamDatabase());
    ASSERT_EQ(stored.GetSize(), 5);
    EXPECT_EQ(stored[1], CString("出纳室"));

    DriveQuery([number](CLogQueryDlg& d) {
        EXPECT_EQ(Selected(d.m_dayCombo), CString("04"));
        EXPECT_EQ(Selected(d.m_machineCombo), CString("出纳室"));
        // The remembered task is selected again in the list, not only the filters above it.
        EXPECT_EQ(SelectedRows(d.m_list), std::vector<CString>{number});
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(type->OpenTableDocument(type->m_entries[0], 1, TRUE, 0));
    // The last dialog shown was the query, so the null result comes from its cancelling and not
    // from a refusal before it.
    EXPECT_EQ(prompts.modalTemplates.back(), UINT(vxres::IDD_LOG_QUERY));
}

TEST_F(QxLogDocTest, ATaskClearedMeanwhileOpensNothingAndKeepsTheQuery) {
    const LONG task = AddTask(5, "20170304080000", "20170304090000");
    AddEntry(task, "李四(103)", "20170304080000", 0, "");
    DriveQuery([this, task](CLogQueryDlg& d) {
        Choose(d.m_dayCombo, "04");
        ASSERT_GE(d.m_list.FindRow(FormatString("%d", static_cast<int>(task)), FALSE), 0);
        // Deleting between the choice and OK leaves the dialog with a selected row whose task no
        // longer exists.
        COperationLog::DeleteTask(task, Log());
        d.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_FALSE(type->OpenTableDocument(type->m_entries[0], 1, TRUE, 0));
    vxtest::ProcessEvents();
    EXPECT_TRUE(type->GetDocuments().empty());
    EXPECT_TRUE(prompts.messages.empty());
    // The day is still blank although 04 was chosen, so a query is remembered only once its
    // document opens.
    EXPECT_EQ(type->m_settings[0], CString("201703  "));
}

TEST_F(QxLogDocTest, ALogWithoutRowsListsNothingAndOpensNothing) {
    // With dbFailOnError a failed delete raises an error instead of leaving rows behind unnoticed.
    for (const char* sql : {"Delete From QxTask", "Delete From QxLog", "Delete From QxLogOp"})
        Log()->Execute(sql, dbFailOnError);
    DriveQuery([](CLogQueryDlg& d) {
        EXPECT_EQ(d.m_list.GetItemCount(), 0);
        // The one item left in each box cannot come from the log, whose tables are empty.
        EXPECT_EQ(d.m_operatorCombo.GetCount(), 1);
        EXPECT_EQ(d.m_machineCombo.GetCount(), 1);
        d.SendMessage(WM_COMMAND, IDOK, 0);  // nothing chosen: the dialog stays
        EXPECT_FALSE(d.IsEnded());
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_DELETE, 0);
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(type->OpenTableDocument(type->m_entries[0], 1, TRUE, 0));
    EXPECT_TRUE(prompts.messages.empty());

    // A task whose entries are cleared while it is chosen opens with one empty row.
    const LONG task = AddTask(9, "20170305080000", "");
    AddEntry(task, "张三(102)", "20170305080000", 0, "");
    DriveQuery([this, task](CLogQueryDlg& d) {
        ASSERT_GE(d.m_list.FindRow(FormatString("%d", static_cast<int>(task)), FALSE), 0);
        // Only the entries go and the task row stays. That is the difference from a cleared task,
        // which opens nothing.
        Log()->Execute("Delete From QxLog", dbFailOnError);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    CQxDoc* doc = type->OpenTableDocument(type->m_entries[0], 1, TRUE, 0);
    ASSERT_TRUE(doc);
    // A row count of 1 therefore does not prove that the task has an entry. The empty cell below
    // tells the two apart.
    ASSERT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(doc->rows[0][0], CString());
}

TEST_F(QxLogDocTest, WithoutItsLogDatabaseTheViewerSaysWhichFileItMisses) {
    // Taken while the database is still open, because the expected message has to name this file.
    const CString path = Log()->GetName();
    Log()->Close();
    EXPECT_FALSE(type->OpenTableDocument(type->m_entries[0], 1, TRUE, 0));
    ASSERT_EQ(MessageTexts(), std::vector<CString>{"无法打开操作日志文件：\n" + path});
    EXPECT_TRUE(prompts.modalTemplates.empty());
}

TEST_F(QxLogDocTest, ADamagedLogEndsTheQueryWithTheEnginesMessage) {
    // The database itself stays open, so the check for a missing file passes and the failure comes
    // from reading the tasks.
    Log()->Execute("Drop Table QxTask", dbFailOnError);
    EXPECT_FALSE(type->OpenTableDocument(type->m_entries[0], 1, TRUE, 0));
    vxtest::ProcessEvents();
    EXPECT_TRUE(type->GetDocuments().empty());
    // The wording belongs to the database engine, so only the number of messages and their type
    // are checked.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));
}

}  // namespace
