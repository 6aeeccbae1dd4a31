/*
 * Presents one task of the operation log as a table document. InitDocument restores the last query
 * from the settings, QueryOpen checks the log and lets RunQuery show the dialog, and LoadData
 * turns the entries of the task left in m_task into rows. The default tables here supply the
 * columns and the head and foot fields; the column table also drives LoadData, which looks up
 * where each of its field codes is shown.
 */
#include "docframe/ui/log/QxLogDoc.h"

#include <iterator>

#include "app/QxWinApp.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "docframe/log/LogTexts.h"
#include "docframe/ui/log/LogQueryDlg.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

namespace {

// Both numbers are packed. A remainder by 100 gives the field code back from nType, and 808 in
// nFact means a display width of 8 and an edit width of 8.
struct ColumnDefault {
    int nType;  // field code, + 100 when shown
    int nFact;  // display width * 100 + edit width
    const char* descriptor;
};

// The default columns: the time cut in ten ways, then the entry's texts.
const ColumnDefault kColumns[] = {
    {kLogYear, 404, "年/STRING/MID"},
    {kLogMonth, 202, "月/STRING/MID"},
    {kLogDay, 202, "日/STRING/MID"},
    {kLogDate, 1010, "年月日/STRING/MID"},
    {kLogMonthDay, 505, "月日/STRING/MID"},
    {kLogTime + 100, 808, "时分秒/STRING/MID"},
    {kLogHourMinute, 505, "时分/STRING/MID"},
    {kLogHour, 202, "时/STRING/MID"},
    {kLogMinute, 202, "分/STRING/MID"},
    {kLogSecond, 202, "秒/STRING/MID"},
    {kLogOperator + 100, 1111, "操作员/MDBSTRING/LEFT"},
    {kLogCode, 505, "操作模块号/MDBSTRING/MID"},
    {kLogOperation + 100, 1414, "操作模块/MDBSTRING/LEFT"},
    {kLogNote + 100, 5050, "操作内容/MDBSTRING/LEFT"},
};

// CQxLogView::GetFieldValue finds its fields by comparing sNote, so renaming such a text here
// without changing it there leaves the words of this table in place.
struct FieldDefault {
    int bIsTail, nRow, nColPecent, bIsUse;
    const char* sNote;
    const char* sWords;
};

// The default head and foot fields; the task's facts are the view's.
const FieldDefault kFields[] = {
    {0, 0, 0, 0, "任务号前导", "任务号："},
    {0, 0, 8, 1, "任务号", "系统生成"},
    {0, 1, 0, 0, "线程前导", "线程号："},
    {0, 1, 8, 1, "线程号", "系统生成"},
    {0, 0, 70, 0, "机器名前导", "机器名："},
    {0, 0, 78, 1, "机器名", "系统生成"},
    {0, 1, 70, 0, "用户名前导", "用户名："},
    {0, 1, 78, 1, "用户名", "系统生成"},
    {0, 0, 48, 1, "页码", "第 #pp 页"},
    {0, 0, 49, 1, "套打页码", "#pp"},
    {0, 1, 35, 1, "操作时间", "系统生成"},
    {1, 0, 0, 0, "主体名", "系统生成"},
    {1, 0, 60, 0, "主管前导", "主管："},
    {1, 0, 66, 1, "主管名", "系统生成"},
    {1, 0, 80, 1, "制表员前导", "制表："},
    {1, 0, 86, 1, "操作员(制表)", ""},
};

void ShowDatabaseError(const CDaoException& e) { AfxMessageBox(e.GetDescription(), MB_OK | MB_ICONERROR); }

}  // namespace

IMPLEMENT_DYNCREATE(CQxLogDoc, CQxDoc)

CQxLogDoc::CQxLogDoc() = default;
CQxLogDoc::~CQxLogDoc() = default;

// Asked afresh by each user instead of being kept, since the result depends on the database being
// open at that moment.
CDaoDatabase* CQxLogDoc::GetLogDatabase() {
    CQxWinApp* app = GetTheApp();
    return app && app->m_logDatabase.IsOpen() ? &app->m_logDatabase : nullptr;
}

void CQxLogDoc::InitDocument() {
    CQxDoc::InitDocument();
    CStringArray& query = GetSettings();
    // A list of any other length cannot be read by the fixed indexes below, so it is rebuilt whole
    // rather than patched.
    if (query.GetSize() != kQueryTexts) {
        query.RemoveAll();
        // Two blanks fill the place of the day, giving for example "202405  " for the whole of May
        // 2024.
        query.Add(CQxWinApp::FormatNow("%Y%m") + "  ");
        for (int i = 1; i < kQueryTexts; ++i) query.Add(CString());
    }
    m_strDate = query[kDateText];
    m_strMachine = query[kMachineText];
    m_strOperator = query[kOperatorText];
    m_strOperation = query[kOperationText];
    m_task.nTask = TextToInt(query[kTaskText]);
}

void CQxLogDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "操作日志";
    form.nOpen = 0;
    form.nTopNum = 1;
}

void CQxLogDoc::DefaultColumns(CFormTemplate& form) {
    for (const ColumnDefault& c : kColumns) {
        CFormFormula column;
        column.Set(c.nType, c.nFact, 0, 0, c.descriptor);
        form.formulas.Add(column);
    }
    // The log's own columns are added before the base class gets the form.
    CQxDoc::DefaultColumns(form);
}

void CQxLogDoc::DefaultHeadFootFields(CFormTemplate& form) {
    for (const FieldDefault& f : kFields) {
        CFormHeadNote field;
        field.Set(f.bIsTail, f.nRow, f.nColPecent, f.bIsUse, 0, f.sNote, f.sWords);
        form.headNotes.Add(field);
    }
}

// The checks run from the log switch to the database to the dialog, so the user is not asked for a
// query that could not be answered. The open mode plays no part.
int CQxLogDoc::QueryOpen(int) {
    CQxWinApp* app = GetTheApp();
    if (!app || !app->m_bLogSwitch) {
        AfxMessageBox("日志开关未打开！", MB_OK | MB_ICONERROR);
        return 0;
    }
    if (!GetLogDatabase()) {
        AfxMessageBox("无法打开操作日志文件：\n" + COperationLog::GetLogFilePath(), MB_OK | MB_ICONERROR);
        return 0;
    }
    try {
        return RunQuery();
    } catch (const CDaoException& e) {
        ShowDatabaseError(e);
        return 0;
    }
}

// Returns 1 only after the dialog was confirmed and the task was read. Members and settings are
// written after both steps, so a cancelled dialog, a vanished task or an exception leaves the
// previous query untouched.
int CQxLogDoc::RunQuery() {
    CLogQueryDlg dlg(m_task, m_strDate, m_strMachine, m_strOperator, m_strOperation);
    if (dlg.DoModal() != IDOK) return 0;
    COperationLog task;
    // Read into a local first, because the dialog's task is certain only in its number.
    if (!COperationLog::ReadTask(dlg.GetTask().nTask, task, GetLogDatabase())) return 0;
    m_task = task;
    const CLogTaskFilter& filter = dlg.GetFilter();
    m_strDate = filter.m_strDate;
    m_strMachine = filter.m_strMachine;
    m_strOperator = filter.m_strOperator;
    m_strOperation = filter.m_strOperation;
    CStringArray& query = GetSettings();
    // The size is set before the indexed writes, which need all five places to exist.
    query.SetSize(kQueryTexts);
    query[kDateText] = m_strDate;
    query[kMachineText] = m_strMachine;
    query[kOperatorText] = m_strOperator;
    query[kOperationText] = m_strOperation;
    query[kTaskText] = FormatString("%d", static_cast<int>(m_task.nTask));
    return 1;
}

void CQxLogDoc::LoadData() {
    CQxWaitDlg wait;
    NoteRowsChanged(0);
    // The old rows go before the database is checked, so a closed log or a failed read leaves an
    // empty table and not the rows of an earlier task.
    rows.RemoveAll();
    rowFlags.RemoveAll();
    CDaoDatabase* log = GetLogDatabase();
    if (!log) return;
    CLogEntryArray entries;
    try {
        COperationLog::ReadEntries(m_task.nTask, entries, log);
    } catch (const CDaoException& e) {
        // The wait window is hidden first so that it does not stay up beside the message.
        wait.Hide();
        ShowDatabaseError(e);
        return;
    }
    // Invariant 3: the shown column of every field code, once.
    struct Target {
        int field, column;
    };
    // One place for each default column is enough, as the loop below adds at most one target per
    // table row.
    Target targets[std::size(kColumns)];
    int count = 0;
    for (const ColumnDefault& c : kColumns) {
        const int column = FindColumnOfField(c.nType % 100);
        // A negative column means that the field is not shown. Such fields get no target and cost
        // nothing per entry.
        if (column >= 0) targets[count++] = {c.nType % 100, column};
    }
    for (const CLogEntry& entry : entries) {
        CStringArrayEx row;
        CString flags;
        MakeEmptyRow(row, flags);
        for (int i = 0; i < count; ++i) {
            // Guards the write against a shown column that lies beyond the row as it was made.
            if (targets[i].column >= row.GetSize()) continue;
            row[targets[i].column] =
                LogEntryText(targets[i].field, entry.sT, entry.sOp, entry.nTaskID, entry.sName, entry.sNote);
        }
        rows.Add(row);
        // Texts and flags are added together, so one index serves both arrays.
        rowFlags.Add(flags);
    }
}
