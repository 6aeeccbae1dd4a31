/*
 * Keeps the operation log in a database beside the open year file: QxTask holds the work periods,
 * QxLog their entries, QxLogOp the operator names. BeginWork opens the log, claims a task number
 * and writes the start entry; later entries carry that number until EndWork stamps the end time
 * and closes the database. An open log database therefore means that a work period is running, and
 * the code relies on this. The reading functions work on the database they are given and fill the
 * caller's arrays.
 */
#include "app/OperationLog.h"

#include <algorithm>

#include "app/QxDataType.h"
#include "app/QxWinApp.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileSystem.h"
#include "platform/base/ProcessInfo.h"
#include "platform/base/Time.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"
#include "platform/win/Prompts.h"

namespace {

// How many task numbers a log-in tries before it gives up (invariant 2).
constexpr int kTaskNumberAttempts = 100;

// Fourteen digits, the width of the Char(14) time columns; from year down to second, so sorting
// the text sorts by time.
CString Now() { return FormatNow("%Y%m%d%H%M%S"); }

// The application's log database, or none without an application.
CDaoDatabase* AppLog() {
    CQxWinApp* app = GetTheApp();
    return app ? &app->m_logDatabase : nullptr;
}

bool LogSwitchOn() {
    CQxWinApp* app = GetTheApp();
    return app && app->m_bLogSwitch;
}

// Creates the log database at the path with its tables; FALSE (and no file
// left behind) when either fails.
BOOL CreateLog(CDaoDatabase& db, const CString& path) {
    if (!CreateDatabase(&db, path)) {
        // A failed create may leave the database open, so it is closed before its file is deleted.
        if (db.IsOpen()) db.Close();
        DaoDeleteDatabaseFile(path);
        return FALSE;
    }
    try {
        COperationLog::CreateLogTables(&db);
    } catch (CDaoException&) {
        db.Close();
        DaoDeleteDatabaseFile(path);
        return FALSE;
    }
    return TRUE;
}

// The whole first row's text columns named Expr1000 and on.
void NameTextColumns(QX_Dbset& rs) {
    // The queries select RTrim(...) without an alias and put those columns first, so text i is
    // found by its position: four columns are Expr1000 to Expr1003.
    for (int i = 0; i < rs.m_nText; ++i) rs.m_TextName[i] = FormatString("Expr%d", 1000 + i);
}

// Whether the log file is there but the engine can only read it (a read-only
// file, disk or share).
bool LogIsReadOnly(const CString& path) {
    // A missing file is a different failure, and the caller shows the general message for it.
    if (!vx::FileExists(path)) return false;
    CDaoDatabase probe;
    if (!OpenDatabase(&probe, path)) return false;
    const bool readOnly = probe.CanUpdate() == FALSE;
    probe.Close();
    return readOnly;
}

// The message before the program ends because its log cannot be kept: which
// file, and what the user can do about a read-only one.
void EndForLogFailure(CQxWinApp* app) {
    // Works out the cause only now, with a probe of its own, because OpenLogDatabase reports no
    // more than FALSE.
    const CString path = COperationLog::GetLogFilePath();
    if (LogIsReadOnly(path))
        AfxMessageBox(FormatString("操作日志文件“%s”是只读的，不能写入！\n"
                                   "请去掉它的只读属性，或将它所在的磁盘、文件夹改为可以写入，再启动程序。\n"
                                   "程序将结束运行！",
                                   path.GetString()),
                      MB_ICONERROR);
    else
        AfxMessageBox(FormatString("无法打开或建立操作日志文件：\n%s\n程序将结束运行！", path.GetString()),
                      MB_ICONERROR);
    app->ExitProgram(1);
}

}  // namespace

COperationLog::COperationLog() = default;

// Creating an object this way just writes one entry; its own task fields are not filled, since
// WriteEntry uses the application's running task.
COperationLog::COperationLog(int nCode, const CString& note) { WriteEntry(nCode, note); }

COperationLog::COperationLog(int nModule, int nOperation, const CString& note) {
    // Module 12 with operation 3 becomes code 1203; GetOperationName takes it apart again, so
    // operation numbers must stay below 100.
    WriteEntry(nModule * 100 + nOperation, note);
}

COperationLog::~COperationLog() = default;

// ---- Paths, names and texts ----

CString COperationLog::GetLogFilePath() {
    CQxWinApp* app = GetTheApp();
    if (!app) return CString();
    CYearFileSession& file = app->GetYearFileSession();
    // Year 2024 with the extension "abc" gives "/2024_abc.slg" after the folder, so each year and
    // product extension has its own log.
    return file.GetFolder() +
           FormatString("/%d_%s.slg", file.GetYear(), app->m_strDataExtension.GetString());
}

CString COperationLog::GetCurrentOperatorText() {
    CQxWinApp* app = GetTheApp();
    if (!app) return "()";
    CYearFileSession& file = app->GetYearFileSession();
    return file.GetOperatorName() + "(" + file.GetOperatorNo() + ")";
}

CString COperationLog::GetOperationName(int nCode) {
    CQxWinApp* app = GetTheApp();
    if (!app) return CString();
    // Code 1203 is operation 3 of module 12. Codes below 100 have module 0 and are named by the
    // application itself.
    const int module = nCode / 100;
    const int operation = nCode % 100;
    CLongArray numbers;
    CStringArray names;
    if (module == 0) {
        app->GetLogOperations(numbers, names);
    } else {
        CQxDataType* p = app->FindDataType(module);
        if (!p) return CString();
        p->GetLogOperations(numbers, names);
    }
    // The two arrays run in parallel; the shorter one sets the limit, and an unknown operation
    // ends with an empty name.
    for (INT_PTR i = 0; i < numbers.GetSize() && i < names.GetSize(); ++i) {
        if (numbers[i] == operation) return names[i];
    }
    return CString();
}

CString COperationLog::PrepareNote(int nCode, const CString& note) {
    // An entry without a note gets the operation's name as its text.
    if (note.IsEmpty()) return GetOperationName(nCode);
    if (note.GetLength() <= kMaxNoteBytes) return note;
    // Never keep the lead byte of a character whose trail byte is cut off.
    int keep = kMaxNoteBytes;
    if (GetByteKind(note, keep - 1) == 1) --keep;
    // The dots come on top of the limit, so the result can be kMaxNoteBytes + 3 bytes long; a
    // larger limit must leave room for them in sNote.
    return note.Left(keep) + "...";
}

// ---- The log database ----

BOOL COperationLog::OpenLogDatabase() {
    if (!LogSwitchOn()) return FALSE;
    // AppLog cannot be null here: the switch test above succeeds only when there is an
    // application.
    CDaoDatabase& db = *AppLog();
    if (db.IsOpen()) db.Close();
    const CString path = GetLogFilePath();
    if (!vx::FileExists(path)) return CreateLog(db, path);
    if (OpenDatabase(&db, path)) {
        // A log the engine can only read would refuse the first entry: it is no log to work with.
        if (db.CanUpdate()) return TRUE;
        // It must not stay open, because BeginWork takes an open database for a running work
        // period.
        db.Close();
        return FALSE;
    }
    // Held by another program (another workstation's log-in): not ours to replace.
    if (DaoIsDatabaseInUse(path)) return FALSE;
    // The unreadable log is kept under a new name with the time in it. If the rename fails, no new
    // log is made over the old file.
    const CString aside = path + "." + Now() + ".damaged";
    if (!::MoveFile(path, aside)) return FALSE;
    return CreateLog(db, path);
}

void COperationLog::CreateLogTables(CDaoDatabase* pDatabase) {
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute(
        "Create Table QxTask(nTask Long,nThreadID Long,\t\tsT1 Char(14),sT2 Char(14),sComputer Char(240),sUser "
        "Char(240))",
        dbFailOnError);
    pDatabase->Execute("Create Table QxLog(nTask Long,\t\tsOp Char(20),sT Char(14),nTaskID Long,sNote Char(240))",
                       dbFailOnError);
    pDatabase->Execute("Create Table QxLogOp(sOp Char(20))", dbFailOnError);
    // The three tables appear together; an error before this point leaves the transaction
    // uncommitted, and CreateLog then deletes the file.
    transaction.Commit();
}

// ---- Work periods ----

void COperationLog::BeginWork(const CString& previousOperator) {
    CQxWinApp* app = GetTheApp();
    if (!app || !app->m_bLogSwitch) return;
    const CString current = GetCurrentOperatorText();
    CDaoDatabase& db = app->m_logDatabase;
    // A closed database means the first log-in of this run: the thread number and start time set
    // here identify the task from now on, and sT2 equals sT1 until EndWork.
    if (!db.IsOpen()) {
        if (!OpenLogDatabase()) return EndForLogFailure(app);
        sComputer = GetLocalComputerName();
        sUser = GetLogonUserName();
        nThreadID = static_cast<LONG>(GetCurrentThreadId());
        sT1 = Now();
        sT2 = sT1;
    } else if (db.GetName() == GetLogFilePath()) {
        // The same operator on the same file simply carries on, without new entries.
        if (previousOperator == current) return;
        // Another operator on the same file: the task continues, and only the previous operator's
        // end is noted. InsertTask below then finds the existing row, because the thread number
        // and start time have not changed.
        InsertEntry(nTask, previousOperator, Now(), 1, "操作员：" + previousOperator + " 结束工作", &db);
    } else {
        // Another year file: the year session already names the new operator, so the previous one
        // has to be passed in. The thread number and start time are kept, so going back to the
        // first file later finds its row again.
        EndWork(previousOperator);
        if (!OpenLogDatabase()) return EndForLogFailure(app);
    }
    // Comes before WriteEntry, which stores the task number of the application's log task.
    InsertTask(*this, &db);
    WriteEntry(0, "操作员：" + current + " 开始工作");
    AddLogOperator(current, &db);
}

void COperationLog::EndWork(const CString& operatorText) {
    CDaoDatabase* db = AppLog();
    if (!db || !db->IsOpen()) return;
    const CString now = Now();
    const CString where = FormatString(" Where nThreadID=%d And sT1=", static_cast<int>(nThreadID)) + SqlQuote(sT1);
    // An empty text stands for the operator logged in now, as at program exit; a change of file
    // passes the earlier operator.
    const CString text = operatorText.IsEmpty() ? GetCurrentOperatorText() : operatorText;
    {
        // The task's end and its end-of-work entry in one write: the log file
        // often lies on a shared folder, where each write's flushes to the disk
        // are what the end of the program waits for.
        CDaoTransaction transaction(db);
        if (QueryLong(db, "Select Count(*) From QxTask" + where) > 0) {
            db->Execute("Update QxTask Set sT2=" + SqlQuote(now) + where, dbFailOnError);
        } else {
            db->Execute("Delete From QxTask" + where, dbFailOnError);
        }
        InsertEntry(nTask, text, now, 1, "操作员：" + text + " 结束工作", db);
        transaction.Commit();
    }
    // The inner block has ended, so the transaction object is gone before its database closes.
    db->Close();
}

// Gives the task its number in this log file. A row with the same thread number and start time is
// reused; otherwise a free number is claimed by inserting first and checking afterwards. FALSE
// after the last attempt, with task.nTask unchanged.
BOOL COperationLog::InsertTask(COperationLog& task, CDaoDatabase* pDatabase) {
    const CString identity =
        FormatString(" Where nThreadID=%d And sT1=", static_cast<int>(task.nThreadID)) + SqlQuote(task.sT1);
    // Numbers start at 1, so 0 can stand for "no such row".
    const LONG existing = QueryLong(pDatabase, "SELECT val(nTask) FROM QxTask" + identity);
    if (existing != 0) {
        task.nTask = existing;
        return TRUE;
    }
    auto nextFree = [&] {
        // An empty table has no maximum, so it is counted first. Rows 1, 2 and 5 give 6: gaps are
        // not filled.
        return QueryLong(pDatabase, "SELECT Count(*) FROM QxTask") == 0
                   ? 1
                   : QueryLong(pDatabase, "SELECT Max(nTask) FROM QxTask") + 1;
    };
    LONG number = nextFree();
    for (int attempt = 0; attempt < kTaskNumberAttempts; ++attempt) {
        {
            CDaoTransaction transaction(pDatabase);
            pDatabase->Execute(FormatString("Insert into QxTask(nTask,nThreadID,sT1,sT2,sComputer,sUser) "
                                            "\t\tValues(%d,%d,%s,%s,%s,%s)",
                                            static_cast<int>(number), static_cast<int>(task.nThreadID),
                                            SqlQuote(task.sT1).GetString(), SqlQuote(task.sT2).GetString(),
                                            SqlQuote(task.sComputer).GetString(), SqlQuote(task.sUser).GetString()),
                               dbDenyWrite | dbFailOnError);
            // Exactly one row with the number means that it is ours. With two, the block ends
            // without a commit, and the row just inserted is taken back.
            if (QueryLong(pDatabase, FormatString("Select Count(*) From QxTask Where nTask=%d",
                                                  static_cast<int>(number))) == 1) {
                transaction.Commit();
                task.nTask = number;
                return TRUE;
            }
        }
        // Another workstation took the number at the same moment: the next one.
        number = std::max<LONG>(number + 1, nextFree());
    }
    return FALSE;
}

void COperationLog::AddLogOperator(const CString& operatorText, CDaoDatabase* pDatabase) {
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute("Insert Into QxLogOp(sOp) Values(" + SqlQuote(operatorText) + ")",
                       dbDenyWrite | dbFailOnError);
    // The count includes the row just inserted, so more than 1 means the name was there before;
    // leaving without a commit drops the duplicate.
    if (QueryLong(pDatabase, "Select Count(*) From QxLogOp Where sOp=" + SqlQuote(operatorText)) > 1) return;
    transaction.Commit();
}

// ---- Entries ----

void COperationLog::WriteEntry(int nCode, const CString& note) {
    CQxWinApp* app = GetTheApp();
    if (!app) return;
    // Takes the number from the application's log task, not from this object, so temporary objects
    // write into the running work period too.
    InsertEntry(app->m_logTask.nTask, GetCurrentOperatorText(), Now(), nCode, note, &app->m_logDatabase);
}

void COperationLog::InsertEntry(LONG nTaskNo, const CString& operatorText, const CString& time, int nCode,
                                const CString& note, CDaoDatabase* pDatabase) {
    // With the switch off or no open log the entry is dropped silently, so callers need no test of
    // their own.
    if (!LogSwitchOn() || !pDatabase || !pDatabase->IsOpen()) return;
    // PrepareNote shortens the note before SqlQuote quotes it; the other way round, the cut could
    // remove the closing quote.
    pDatabase->Execute(FormatString("Insert Into QxLog(nTask,sOp,sT,nTaskID,sNote) Values(%d,%s,%s,%d,%s)",
                                    static_cast<int>(nTaskNo), SqlQuote(operatorText).GetString(),
                                    SqlQuote(time).GetString(), nCode,
                                    SqlQuote(PrepareNote(nCode, note)).GetString()),
                       dbFailOnError);
}

// ---- Reads of the log viewer ----

BOOL COperationLog::ReadTask(LONG nTaskNo, COperationLog& task, CDaoDatabase* pDatabase) {
    QX_Dbset rs(1, 0, 4, pDatabase);
    rs.m_LongName[0] = "nThreadID";
    NameTextColumns(rs);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("SELECT RTrim(sT1),RTrim(sT2),RTrim(sComputer),\t\tRTrim(sUser),nThreadID From QxTask "
                         "Where nTask=%d",
                         static_cast<int>(nTaskNo)));
    // No such task: the caller's object keeps its old contents.
    if (rs.IsEOF()) return FALSE;
    task.nTask = nTaskNo;
    task.nThreadID = rs.m_Long[0];
    task.sT1 = rs.m_Text[0];
    task.sT2 = rs.m_Text[1];
    task.sComputer = rs.m_Text[2];
    task.sUser = rs.m_Text[3];
    return TRUE;
}

// The filter is an SQL condition without the word Where and goes into the query as it stands; an
// empty one reads every task.
int COperationLog::ReadTasks(const CString& filter, COperationLogArray& tasks, CDaoDatabase* pDatabase) {
    tasks.RemoveAll();
    QX_Dbset rs(2, 0, 4, pDatabase);
    rs.m_LongName[0] = "nThreadID";
    rs.m_LongName[1] = "nTask";
    NameTextColumns(rs);
    CString sql = "SELECT RTrim(sT1),RTrim(sT2),RTrim(sComputer),\t\tRTrim(sUser),nThreadID,nTask From QxTask";
    if (!filter.IsEmpty()) sql += " Where " + filter;
    sql += " Order By nTask";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    while (!rs.IsEOF()) {
        // The default constructor writes no log entry, so building objects here does not change
        // the log.
        COperationLog task;
        task.nThreadID = rs.m_Long[0];
        task.nTask = rs.m_Long[1];
        task.sT1 = rs.m_Text[0];
        task.sT2 = rs.m_Text[1];
        task.sComputer = rs.m_Text[2];
        task.sUser = rs.m_Text[3];
        tasks.Add(task);
        rs.MoveNext();
    }
    return static_cast<int>(tasks.GetSize());
}

int COperationLog::ReadEntries(LONG nTaskNo, CLogEntryArray& entries, CDaoDatabase* pDatabase) {
    entries.RemoveAll();
    QX_Dbset rs(1, 0, 3, pDatabase);
    rs.m_LongName[0] = "nTaskID";
    NameTextColumns(rs);
    // Times are exact only to the second, so ties are ordered by falling code. When operators
    // change within one second, the end of work (code 1) comes before the next start (code 0).
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            FormatString("SELECT RTrim(sOp),RTrim(sT),RTrim(sNote),nTaskID From QxLog \t\tWhere nTask = %d Order "
                         "By sT,-1*nTaskID",
                         static_cast<int>(nTaskNo)));
    while (!rs.IsEOF()) {
        CLogEntry entry;
        entry.nTask = nTaskNo;
        entry.sOp = rs.m_Text[0];
        entry.sT = rs.m_Text[1];
        entry.sNote = rs.m_Text[2];
        entry.nTaskID = rs.m_Long[0];
        // The name is looked up among the operations known now; it stays empty when the module is
        // not registered.
        entry.sName = GetOperationName(entry.nTaskID);
        entries.Add(entry);
        rs.MoveNext();
    }
    return static_cast<int>(entries.GetSize());
}

int COperationLog::ListTaskNumbers(const CString& filter, CString& numbers, CDaoDatabase* pDatabase) {
    // Without a filter nothing is queried: the word "all" and -1 tell the caller that no task is
    // excluded.
    if (filter.IsEmpty()) {
        numbers = "all";
        return -1;
    }
    numbers.Empty();
    QX_Dbset rs(1, 0, 0, pDatabase);
    rs.m_LongName[0] = "nTask";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT nTask From QxLog Where " + filter);
    int count = 0;
    while (!rs.IsEOF()) {
        // One number per matching entry, so a task with two matches appears twice, as in " 3  3  7
        // ", and the count is 3. The spaces on both sides keep a search for " 3 " from hitting 13.
        numbers += FormatString(" %d ", static_cast<int>(rs.m_Long[0]));
        ++count;
        rs.MoveNext();
    }
    return count;
}

namespace {
int ReadTextColumn(const char* sql, CStringArray& out, CDaoDatabase* pDatabase) {
    out.RemoveAll();
    QX_Dbset rs(0, 0, 1, pDatabase);
    // The statement must return a single text expression without an alias, which the engine names
    // Expr1000.
    rs.m_TextName[0] = "Expr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    while (!rs.IsEOF()) {
        out.Add(rs.m_Text[0]);
        rs.MoveNext();
    }
    return static_cast<int>(out.GetSize());
}
}  // namespace

int COperationLog::ReadOperators(CStringArray& operators, CDaoDatabase* pDatabase) {
    // Needs no "distinct", because AddLogOperator keeps each name once.
    return ReadTextColumn("SELECT RTrim(sOp) From QxLogOp", operators, pDatabase);
}

int COperationLog::ReadComputerNames(CStringArray& computers, CDaoDatabase* pDatabase) {
    // A computer has a row for each of its work periods, hence "distinct".
    return ReadTextColumn("SELECT distinct RTrim(sComputer) From QxTask", computers, pDatabase);
}

void COperationLog::DeleteTask(LONG nTaskNo, CDaoDatabase* pDatabase) {
    // Task and entries go together, so a failure between the two deletes leaves no entries without
    // their task. The names in QxLogOp stay.
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute(FormatString("Delete From QxTask Where nTask=%d", static_cast<int>(nTaskNo)), dbFailOnError);
    pDatabase->Execute(FormatString("Delete From QxLog Where nTask=%d", static_cast<int>(nTaskNo)), dbFailOnError);
    transaction.Commit();
}
