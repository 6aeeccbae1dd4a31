#pragma once
// COperationLog: the operation log. One object is at once a task record (one
// continuous period of logging by one running program: number, thread, start
// and end time, computer and user) and the entry writer: the application holds
// its current task (CQxWinApp::m_logTask), and any part of the program writes
// an entry by constructing a temporary COperationLog with a module number, an
// operation number and a note.
//
// The log lies in a database of its own beside the year file,
// "<folder>/<year>_<data extension>.slg", with the tables QxTask (tasks),
// QxLog (entries) and QxLogOp (every operator text that started work in it).
// Entries are written only while the application's log switch is on and its
// log database is open.
//
//  1. A change of operator on the same year file stays in the same task: an
//     end-of-work entry for the previous operator (code 1), then a
//     start-of-work entry for the new one (code 0). The same operator logging
//     in again writes nothing. A log-in to another year file ends the task in
//     the old log and continues it, same identity, in the new one.
//  2. A task is identified across workstations by (thread id, start time) and
//     numbered 1, 2, ... by Max + 1. The number is taken by insert-then-count
//     inside one transaction; when another workstation took the same number at
//     the same moment the insert is rolled back and the next number is tried.
//     Operator texts of QxLogOp are kept unique the same way.
//  3. Every text (notes, operator, computer and user names, times) reaches SQL
//     through SqlQuote, so an apostrophe in a note is stored as written. A note
//     longer than 230 bytes is cut at the last whole GBK character within 230
//     bytes and followed by "...".
//  4. A log file that exists but cannot be opened is replaced only when no
//     database object holds it (another workstation may have it open): the
//     damaged file is kept aside as "<log>.<time>.damaged" and a new log is
//     created. When the log can be neither opened nor created, BeginWork shows
//     a message and the program ends with exit code 1. A log that opens only
//     for reading (a read-only file, disk or share) counts as one that cannot
//     be opened, and the message names it read-only and says what to do.
//  5. The read operations and DeleteTask work on the log database the caller
//     passes (the log viewer's); the writing ones on the application's.

#include "app/LogEntry.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/Types.h"

class CDaoDatabase;
class COperationLog;
using COperationLogArray = CArray<COperationLog, const COperationLog&>;

class COperationLog {
public:
    // The longest note stored whole, in bytes.
    static constexpr int kMaxNoteBytes = 230;

    // An empty task record.
    COperationLog();
    // Writes one entry with the code for the current operator and task.
    COperationLog(int nCode, const CString& note);
    // Writes one entry with the code module * 100 + operation.
    COperationLog(int nModule, int nOperation, const CString& note);
    virtual ~COperationLog();
    COperationLog(const COperationLog&) = default;
    COperationLog& operator=(const COperationLog&) = default;

    // Starts or continues the task after a log-in (or when the switch is turned
    // on); the previous operator text is the one who worked before.
    void BeginWork(const CString& previousOperator);
    // Ends the task (an empty text: the current operator) and closes the log database.
    void EndWork(const CString& operatorText);

    // The log database path of the open year file.
    static CString GetLogFilePath();
    // Opens or creates the application's log database; TRUE on success.
    static BOOL OpenLogDatabase();
    static void CreateLogTables(CDaoDatabase* pDatabase);
    // The operation's name for an entry code; empty when none is known.
    static CString GetOperationName(int nCode);
    // The operator text of the open year file: name(number).
    static CString GetCurrentOperatorText();
    // The note as stored: empty becomes the operation's name, a long one is cut.
    static CString PrepareNote(int nCode, const CString& note);

    // Finds the task row (thread, start) or inserts it with the next free
    // number, which becomes the record's; FALSE when no number could be taken.
    static BOOL InsertTask(COperationLog& task, CDaoDatabase* pDatabase);
    // An entry of the current operator and task, now, into the application's log.
    static void WriteEntry(int nCode, const CString& note);
    static void InsertEntry(LONG nTask, const CString& operatorText, const CString& time, int nCode,
                            const CString& note, CDaoDatabase* pDatabase);

    // Reads of the log viewer (invariant 5).
    static BOOL ReadTask(LONG nTaskNo, COperationLog& task, CDaoDatabase* pDatabase);
    static int ReadTasks(const CString& filter, COperationLogArray& tasks, CDaoDatabase* pDatabase);
    static int ReadEntries(LONG nTaskNo, CLogEntryArray& entries, CDaoDatabase* pDatabase);
    // " %d " of the task of every entry the filter matches; -1 and "all" for an empty filter.
    static int ListTaskNumbers(const CString& filter, CString& numbers, CDaoDatabase* pDatabase);
    static int ReadOperators(CStringArray& operators, CDaoDatabase* pDatabase);
    static int ReadComputerNames(CStringArray& computers, CDaoDatabase* pDatabase);
    static void DeleteTask(LONG nTaskNo, CDaoDatabase* pDatabase);

    // Task record, in the order of the data model.
    LONG nTask = 0;
    LONG nThreadID = 0;
    CString sT1;
    CString sT2;
    CString sComputer;
    CString sUser;

private:
    // Adds the operator text to QxLogOp once.
    static void AddLogOperator(const CString& operatorText, CDaoDatabase* pDatabase);
};
