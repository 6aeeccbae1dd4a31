// The operation log on real year files and log databases: switch, notes,
// tasks across operators and files, damaged and held logs, and the reads of
// the log viewer.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <memory>

#include "app/OperationLog.h"
#include "app/QxDataType.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/FileLock.h"
#include "support/TempDir.h"
#include "support/qt/TestPrompts.h"

namespace {

// A ledger-like module whose operation 1 has a name.
class LedgerLike : public CQxDataType {
public:
    // The module number is the upper part of an operation's log number: module 1 with operation 1
    // is logged as 101.
    void Register() override {
        m_nModule = 1;
        RegisterDocTemplate(nullptr);
    }
    // Operation names come from here when the log needs one: 101 finds the first entry, while 199
    // finds none because module 1 has no operation 99.
    void GetLogOperations(CLongArray& numbers, CStringArray& names) override {
        static const NumberedName kOperations[] = {{1, "会计科目年初余额"}, {2, "会计科目"}};
        AppendNumberedNames(kOperations, 2, numbers, names);
    }
};

class OperationLogTest : public ::testing::Test {
protected:
    // The year file is made in a subfolder of the temporary directory, and the log is later
    // expected beside it.
    void SetUp() override {
        app.InitializeDataType(std::make_unique<LedgerLike>());
        folder = CString(dir.path().c_str()) + "/账套";
        path = vxtest::MakeYearFile(app, folder, 2006);
    }
    void TearDown() override {
        // The log file lies in the temporary directory, so it is closed before the members are
        // destroyed. Tests that end the work themselves have closed it already, hence the check.
        if (app.m_logDatabase.IsOpen()) app.m_logDatabase.Close();
    }
    // Opens the year file for the operator and starts work as the log-in does.
    void LogIn(const char* operatorNo) {
        CYearFileSession& file = app.GetYearFileSession();
        // Read before Open, because afterwards the session belongs to the new operator. BeginWork
        // needs the old text to write the previous operator's end of work.
        const CString previous = COperationLog::GetCurrentOperatorText();
        // A later log-in reopens whichever file is open; the fixture's path counts only for the
        // first one. A failed assertion here leaves this helper but not the test that called it.
        ASSERT_EQ(file.Open(file.IsOpen() ? file.GetFilePath() : path, operatorNo, FALSE, "zpf"), 1);
        app.m_logTask.BeginWork(previous);
    }
    CDaoDatabase* Log() { return &app.m_logDatabase; }
    // Reads task 1 unless told otherwise, the number that the first task gets in a new log.
    CLogEntryArray Entries(LONG task = 1) {
        CLogEntryArray entries;
        COperationLog::ReadEntries(task, entries, Log());
        return entries;
    }
    // The log's name joins the year of the file and the last argument given to Open, here 2006 and
    // zpf.
    CString LogPath() const { return folder + "/2006_zpf.slg"; }

    // Declared first and so destroyed last: the directory outlives the application that has files
    // in it.
    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    // Time moves only when a test moves it, so stored times can be compared exactly, starting from
    // 20060314093000.
    vxtest::FixedClock clock{CTime(2006, 3, 14, 9, 30, 0)};
    vxtest::TestPrompts prompts;
    CString folder, path;
};

TEST_F(OperationLogTest, WritesAndOpensNothingWhileTheSwitchIsOff) {
    app.m_bLogSwitch = FALSE;
    LogIn("101");
    // Constructing an entry is what writes it; with the switch off this must not even create the
    // file.
    COperationLog entry(1, 3, "凭证");
    EXPECT_FALSE(Log()->IsOpen());
    EXPECT_FALSE(vx::FileExists(LogPath()));
    EXPECT_FALSE(COperationLog::OpenLogDatabase());
}

TEST_F(OperationLogTest, StoresNotesAsWrittenAndCutsLongOnesAtACharacter) {
    LogIn("101");
    ASSERT_TRUE(Log()->IsOpen());
    EXPECT_EQ(Log()->GetName(), LogPath());
    // The limit is 230 bytes. 231 letters are cut to 230 plus three dots, 230 stay as they are,
    // and 229 letters with a multi-byte character are cut back to 229, since only part of the
    // character would fit.
    const CString note230(std::string(230, 'a'));
    const CString notes[] = {
        note230 + "b",
        note230,
        CString(std::string(229, 'a')) + "中",  // the character would be cut in half
        "O'Brien 的单位",
    };
    for (const CString& note : notes) {
        clock.AddSeconds(1);
        COperationLog(0, 2, note);
    }
    clock.AddSeconds(1);
    // An empty note is replaced by the operation's name, so this entry reads the same in sNote and
    // sName.
    COperationLog(101, "");
    clock.AddSeconds(1);
    app.LogExportDocument("");
    const CLogEntryArray entries = Entries();
    // One entry from the log-in, four notes, the entry for 101 and the export make seven.
    ASSERT_EQ(entries.GetSize(), 7);
    EXPECT_EQ(entries[0].sNote, "操作员：管理员(101) 开始工作");
    EXPECT_EQ(entries[0].nTaskID, 0);
    EXPECT_EQ(entries[0].sName, "操作员注册");
    EXPECT_EQ(entries[0].sT, "20060314093000");
    EXPECT_EQ(entries[1].sNote, note230 + "...");
    EXPECT_EQ(entries[1].sT, "20060314093001");
    EXPECT_EQ(entries[2].sNote, note230);
    EXPECT_EQ(entries[3].sNote, CString(std::string(229, 'a')) + "...");
    EXPECT_EQ(entries[4].sNote, "O'Brien 的单位");
    EXPECT_EQ(entries[5].sNote, "会计科目年初余额");
    EXPECT_EQ(entries[5].nTaskID, 101);
    EXPECT_EQ(entries[5].sName, "会计科目年初余额");
    EXPECT_EQ(entries[6].sNote, "导出文档");
    EXPECT_EQ(entries[6].nTaskID, 29);
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) EXPECT_EQ(entries[i].sOp, "管理员(101)");
    // Unknown numbers give an empty name: 199 has a module but no such operation, and 901 belongs
    // to a module that is not registered here.
    EXPECT_EQ(COperationLog::GetOperationName(199), "");
    EXPECT_EQ(COperationLog::GetOperationName(901), "");
}

TEST_F(OperationLogTest, AnOperatorChangeOnOneFileStaysInOneTask) {
    LogIn("101");
    clock.AddDays(1);
    LogIn("102");
    LogIn("102");  // the same operator again: nothing
    COperationLogArray tasks;
    // Still one task after the operator change, and its start time remains that of the first
    // log-in although a day has passed.
    ASSERT_EQ(COperationLog::ReadTasks("", tasks, Log()), 1);
    EXPECT_EQ(tasks[0].nTask, 1);
    EXPECT_EQ(tasks[0].sT1, "20060314093000");
    EXPECT_EQ(tasks[0].sComputer, GetLocalComputerName());
    EXPECT_EQ(tasks[0].sUser, GetLogonUserName());
    const CLogEntryArray entries = Entries();
    // Start of 101, end of 101 and start of 102. The repeated log-in of 102 adds nothing.
    ASSERT_EQ(entries.GetSize(), 3);
    EXPECT_EQ(entries[1].sNote, "操作员：管理员(101) 结束工作");
    EXPECT_EQ(entries[1].nTaskID, 1);
    // The end of work is stored under the operator who left, although the session already belongs
    // to 102 when it is written.
    EXPECT_EQ(entries[1].sOp, "管理员(101)");
    EXPECT_EQ(entries[2].sNote, "操作员：×××(102) 开始工作");
    EXPECT_EQ(entries[2].nTaskID, 0);
    EXPECT_EQ(entries[2].sOp, "×××(102)");
    CStringArray operators;
    ASSERT_EQ(COperationLog::ReadOperators(operators, Log()), 2);
    EXPECT_EQ(operators[0], "管理员(101)");
    EXPECT_EQ(operators[1], "×××(102)");

    // Shut-down ends the task.
    clock.AddDays(1);
    // EndWork also closes the log, so the checks below read the file through a connection of their
    // own.
    app.m_logTask.EndWork("");
    EXPECT_FALSE(Log()->IsOpen());
    CDaoDatabase log;
    ASSERT_TRUE(OpenDatabase(&log, LogPath()));
    COperationLog task;
    ASSERT_TRUE(COperationLog::ReadTask(1, task, &log));
    // The start on 14 March plus the two days added gives 16 March at the same time of day.
    EXPECT_EQ(task.sT2, "20060316093000");
    CLogEntryArray all;
    ASSERT_EQ(COperationLog::ReadEntries(1, all, &log), 4);
    EXPECT_EQ(all[3].sNote, "操作员：×××(102) 结束工作");
}

TEST_F(OperationLogTest, ALogInToAnotherFileContinuesTheTaskInItsLog) {
    LogIn("101");
    // A copy taken before the change, to show that the thread number and start time carry over
    // into the other file's log.
    const COperationLog first = app.m_logTask;
    const CString other = vxtest::MakeYearFile(app, CString(dir.path().c_str()) + "/乙", 2007);
    const CString previous = COperationLog::GetCurrentOperatorText();
    clock.AddDays(1);
    // Opened directly, because LogIn would reopen the file that is already open.
    ASSERT_EQ(app.GetYearFileSession().Open(other, "102", FALSE, "zpf"), 1);
    app.m_logTask.BeginWork(previous);
    EXPECT_EQ(Log()->GetName(), CString(dir.path().c_str()) + "/乙/2007_zpf.slg");
    EXPECT_EQ(app.m_logTask.nThreadID, first.nThreadID);
    EXPECT_EQ(app.m_logTask.sT1, first.sT1);
    const CLogEntryArray entries = Entries();
    ASSERT_EQ(entries.GetSize(), 1);
    EXPECT_EQ(entries[0].sNote, "操作员：×××(102) 开始工作");
    // The old log: the task ended, with the previous operator's end of work.
    CDaoDatabase old;
    // The first file's log is no longer the application's open database, so it is opened
    // separately.
    ASSERT_TRUE(OpenDatabase(&old, LogPath()));
    COperationLog task;
    ASSERT_TRUE(COperationLog::ReadTask(1, task, &old));
    EXPECT_EQ(task.sT2, "20060315093000");
    CLogEntryArray oldEntries;
    ASSERT_EQ(COperationLog::ReadEntries(1, oldEntries, &old), 2);
    EXPECT_EQ(oldEntries[1].sNote, "操作员：管理员(101) 结束工作");
}

TEST_F(OperationLogTest, NumbersTasksByTheLargestNumberPlusOne) {
    LogIn("101");
    // Stands for a task of another workstation. The apostrophe in its computer name must survive
    // being written to the database and read back.
    COperationLog task;
    task.nThreadID = 77;
    task.sT1 = task.sT2 = "20060101000000";
    task.sComputer = "WS'2";
    task.sUser = "u";
    ASSERT_TRUE(COperationLog::InsertTask(task, Log()));
    EXPECT_EQ(task.nTask, 2);
    // The same task again finds its row.
    COperationLog again = task;
    // Clearing the number shows that it comes from the row found by the other fields, not from the
    // argument.
    again.nTask = 0;
    ASSERT_TRUE(COperationLog::InsertTask(again, Log()));
    EXPECT_EQ(again.nTask, 2);
    COperationLog::DeleteTask(1, Log());
    // A different start time makes it a new task. The largest number left is 2, so it gets 3,
    // although 1 has become free.
    task.sT1 = "20060102000000";
    ASSERT_TRUE(COperationLog::InsertTask(task, Log()));
    EXPECT_EQ(task.nTask, 3);
    COperationLogArray tasks;
    EXPECT_EQ(COperationLog::ReadTasks("nThreadID=77", tasks, Log()), 2);
    CStringArray computers;
    ASSERT_EQ(COperationLog::ReadComputerNames(computers, Log()), 1);  // task 1 went with its computer
    EXPECT_EQ(computers[0], "WS'2");
    CString numbers;
    // An empty condition means no restriction: the result is -1 and the text is the word all
    // instead of a list of numbers.
    EXPECT_EQ(COperationLog::ListTaskNumbers("", numbers, Log()), -1);
    EXPECT_EQ(numbers, "all");
    EXPECT_EQ(Entries(1).GetSize(), 0);  // deleted with its task
    COperationLog none;
    EXPECT_FALSE(COperationLog::ReadTask(1, none, Log()));
    // The application still works under task 1 although its row was deleted, so this entry is
    // stored with number 1 and the list below finds it.
    COperationLog(0, 2, "x");
    EXPECT_EQ(COperationLog::ListTaskNumbers("nTaskID=2", numbers, Log()), 1);
    EXPECT_EQ(numbers, " 1 ");
}

TEST_F(OperationLogTest, TakesTheNextNumberWhenAnotherWorkstationTookIt) {
    CDaoDatabase log;
    ASSERT_TRUE(CreateDatabase(&log, LogPath()));
    // The tables must exist before the trigger can be attached. The trigger answers an insert of
    // number 1 with a competing row and leaves other numbers alone, so the next number can
    // succeed.
    COperationLog::CreateLogTables(&log);
    // Another workstation inserts the same number 1 at the same moment.
    ASSERT_EQ(sqlite3_exec(log.Connection()->Handle(),
                           "CREATE TRIGGER other AFTER INSERT ON QxTask WHEN NEW.nTask=1 AND NEW.nThreadID<>999 "
                           "BEGIN INSERT INTO QxTask(nTask,nThreadID,sT1,sT2,sComputer,sUser) "
                           "VALUES(1,999,'20060101000000','20060101000000','B','b'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    COperationLog task;
    task.nThreadID = 5;
    task.sT1 = task.sT2 = "20060314093000";
    ASSERT_TRUE(COperationLog::InsertTask(task, &log));
    EXPECT_EQ(task.nTask, 2);
    // One row in all: the failed attempt with number 1 leaves neither its own row nor the
    // trigger's behind.
    EXPECT_EQ(QueryLong(&log, "SELECT Count(*) FROM QxTask"), 1);
}

TEST_F(OperationLogTest, ReplacesADamagedLogAndKeepsItAside) {
    vx::CreateFolderTree(folder);
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the log-in opens the file.
    std::ofstream(vx::NativePath(LogPath()), std::ios::binary) << "garbage, not a database";
    LogIn("101");
    ASSERT_TRUE(Log()->IsOpen());
    // The new log starts with the log-in entry alone; the damaged file was renamed with the
    // current time in its name.
    EXPECT_EQ(Entries().GetSize(), 1);
    EXPECT_TRUE(vx::FileExists(LogPath() + ".20060314093000.damaged"));
    EXPECT_TRUE(app.exitCodes.empty());
}

TEST_F(OperationLogTest, ALogHeldElsewhereIsLeftAloneAndEndsTheProgram) {
    vx::CreateFolderTree(folder);
    // This content is no database either, as in the damaged case. Only the lock taken below makes
    // the difference between replacing the file and leaving it alone.
    std::ofstream(vx::NativePath(LogPath()), std::ios::binary) << "held by another workstation";
    vx::dao::FileLock other;
    ASSERT_TRUE(other.Acquire(vx::NativePath(LogPath()), false));
    LogIn("101");
    EXPECT_FALSE(Log()->IsOpen());
    // Failure to open ends the program with code 1 after a single message naming the log file.
    ASSERT_EQ(app.exitCodes.size(), 1u);
    EXPECT_EQ(app.exitCodes[0], 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "无法打开或建立操作日志文件：\n" + LogPath() + "\n程序将结束运行！");
    std::ifstream in(vx::NativePath(LogPath()));
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "held by another workstation");
}

}  // namespace
