// Which journal a file runs with: files several workstations share never run in
// write-ahead-log mode, wherever they are opened; a shared file an earlier build
// left in that mode is switched at its first lone open with every row; the two
// sides of a firm's usual set-up (one workstation opening the year file from its
// own disk, another over the network) save in turn without losing a row.
#include "platform/base/CodePage.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DbConnection.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using vx::dao::DbConnection;

std::string JournalMode(CDaoDatabase& db) {
    sqlite3_stmt* st = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db.RequireConnection().Handle(), "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return mode;
}

long Count(CDaoDatabase& db, const std::string& sql) {
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, sql.c_str());
    return rs.IsEOF() ? -1 : static_cast<long>(rs.GetFieldValue(0).lValue);
}

void MakeYearFile(const std::string& path, bool ownUser) {
    CDaoWorkspace session;
    CDaoDatabase db(&session);
    db.SetOwnUserFile(ownUser);
    db.Create(path.c_str());
    db.Execute("Create Table PZ(K LONG,WHO CHAR(10),NA CHAR(20))");
    db.Execute("Create Index PZ On PZ(K)");
    db.Execute("Create Table NUM(N LONG)");
    db.Execute("Insert Into NUM(N) Values(0)");
}

// A file an earlier build left in write-ahead-log mode, its last `rows` rows only in its log
// (the build was killed before any checkpoint).
void MakeOldLogFile(const std::string& path, int rows) {
    MakeYearFile(path, true);
    pid_t child = fork();
    if (child == 0) {
        CDaoDatabase db;
        db.SetOwnUserFile();
        db.Open(path.c_str());
        {
            CDaoTransaction t(&db);
            for (int i = 0; i < rows; ++i) db.Execute(("Insert Into PZ(K,WHO) Values(" + std::to_string(i) + ",'old')").c_str());
            t.Commit();
        }
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

TEST(SharedJournal, TheOpenersDeclarationDecidesAndSharedIsTheDefault) {
    vxtest::TempDir dir;
    std::filesystem::create_directory(dir.file("net"));
    DbConnection::CountFolderAsNetworkForTest(dir.file("net"));
    struct Case {
        const char* file;
        bool ownUser;
        const char* mode;
    } const cases[] = {
        {"2024.QXD", false, "delete"},      // a year file on this workstation's own disk
        {"net/2024.QXD", false, "delete"},  // the same over the network
        {"vexlor.PST", true, "wal"},        // the user's own parameter database
        {"net/vexlor.PST", true, "delete"}, // a home folder on a network file system
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.file(c.file);
        MakeYearFile(path, c.ownUser);
        CDaoDatabase db;
        db.SetOwnUserFile(c.ownUser);
        db.Open(path.c_str());
        EXPECT_EQ(JournalMode(db), c.mode);
        EXPECT_EQ(db.RequireConnection().IsWal(), std::string(c.mode) == "wal");
        db.Execute("Insert Into PZ(K) Values(1)");
        db.Close();
        if (!c.ownUser) {
            EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
        }
    }
    // A file nobody declared: shared.
    CDaoDatabase plain;
    plain.Create(dir.file("2025.QXD").c_str());
    EXPECT_EQ(JournalMode(plain), "delete");
}

TEST(SharedJournal, AnOldLogFileIsSwitchedAtItsFirstLoneOpenWithEveryRow) {
    vxtest::TempDir dir;
    std::filesystem::create_directory(dir.file("books"));
    std::filesystem::create_directory_symlink(dir.file("books"), dir.file("net"));
    DbConnection::CountFolderAsNetworkForTest(dir.file("net"));
    for (const char* file : {"2023.QXD", "2022.QXD"}) {
        SCOPED_TRACE(file);
        const std::string made = dir.file(std::string("books/") + file);
        // The first opened on the workstation whose disk holds it, the second over the network.
        const std::string path = dir.file(std::string(file == std::string("2023.QXD") ? "books/" : "net/") + file);
        MakeOldLogFile(made, 300);
        ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);  // the rows lie in the log
        CDaoDatabase db;
        db.Open(path.c_str());
        EXPECT_EQ(JournalMode(db), "delete");
        EXPECT_FALSE(std::filesystem::exists(path + "-wal"));  // applied to the file, then removed
        EXPECT_EQ(Count(db, "Select Count(*) From PZ Where WHO='old'"), 300);
        db.Close();
        // The file itself now holds every row: a copy of its bytes reads them all.
        std::filesystem::copy_file(path, path + ".bytes");
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2((path + ".bytes").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT count(*) FROM PZ", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 300);
        sqlite3_finalize(st);
        sqlite3_close(raw);
    }
}

// While another connection holds a shared file in write-ahead-log mode (an earlier build
// on the workstation whose disk holds it), a network open is refused in Chinese, naming
// the file; a local open goes on beside it; the next lone open switches the file.
TEST(SharedJournal, AFileHeldInLogModeIsRefusedOverTheNetworkAndSwitchedByTheNextLoneOpen) {
    vxtest::TempDir dir;
    std::filesystem::create_directory(dir.file("books"));
    std::filesystem::create_directory_symlink(dir.file("books"), dir.file("net"));
    DbConnection::CountFolderAsNetworkForTest(dir.file("net"));
    const std::string local = dir.file("books/2024.QXD"), network = dir.file("net/2024.QXD");
    MakeYearFile(local, true);
    {
        CDaoWorkspace olderBuild;
        CDaoDatabase holder(&olderBuild);
        holder.SetOwnUserFile();  // as an earlier build opened every local file
        holder.Open(local.c_str());
        ASSERT_EQ(JournalMode(holder), "wal");

        CDaoWorkspace remote;
        CDaoDatabase refused(&remote);
        try {
            refused.Open(network.c_str());
            ADD_FAILURE() << "opened over the network beside a log-mode holder";
        } catch (CDaoException& e) {
            EXPECT_EQ(e.GetErrorCode(), kJetFileInUse);
            const std::string text = vx::GbkToUtf8(e.GetDescription().GetString());
            EXPECT_NE(text.find(network), std::string::npos) << text;
            EXPECT_NE(text.find(reinterpret_cast<const char*>(u8"关闭一次")), std::string::npos) << text;
        }
        EXPECT_FALSE(refused.IsOpen());

        CDaoWorkspace here;
        CDaoDatabase beside(&here);
        beside.Open(local.c_str());
        EXPECT_EQ(JournalMode(beside), "wal");  // the engine keeps the file's mode; nothing is lost
        beside.Execute("Insert Into PZ(K,WHO) Values(7,'beside')");
        EXPECT_EQ(Count(holder, "Select Count(*) From PZ Where WHO='beside'"), 1);
        holder.Execute("Insert Into PZ(K,WHO) Values(8,'holder')");
        EXPECT_EQ(Count(beside, "Select Count(*) From PZ"), 2);
    }
    CDaoDatabase lone;
    lone.Open(network.c_str());
    EXPECT_EQ(JournalMode(lone), "delete");
    EXPECT_EQ(Count(lone, "Select Count(*) From PZ"), 2);
    EXPECT_FALSE(std::filesystem::exists(local + "-wal"));
}

// One side of the two-workstation run: saves on its turns (a row and the counter, in one
// transaction), and before each checks that it sees every row saved so far by either side.
// Returns the number of faults seen (a wrong mode, a missing row, an error).
int SaveInTurnsOrThrow(const std::string& path, const char* who, int first, int rounds, int turnIn, int turnOut,
                       bool opensFirst) {
    char token = 0;
    int faults = 0;
    if (!opensFirst && read(turnIn, &token, 1) != 1) return 1000;
    CDaoWorkspace session;
    CDaoDatabase db(&session);
    db.Open(path.c_str());
    if (JournalMode(db) != "delete") ++faults;
    if (opensFirst && write(turnOut, &token, 1) != 1) return 1000;
    if (!opensFirst) {
        if (write(turnOut, &token, 1) != 1) return 1000;
    } else if (read(turnIn, &token, 1) != 1) {
        return 1000;
    }
    // Both are open now; side 0 starts.
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 != first) continue;
        if (round > 0 && read(turnIn, &token, 1) != 1) return faults + 1000;
        try {
            if (Count(db, "Select Count(*) From PZ") != round) ++faults;
            if (Count(db, "Select N From NUM") != round) ++faults;
            CDaoTransaction t(&db);
            db.Execute(("Insert Into PZ(K,WHO) Values(" + std::to_string(round) + ",'" + who + "')").c_str());
            db.Execute("Update NUM Set N=N+1");
            t.Commit();
        } catch (CDaoException&) {
            ++faults;
        }
        if (JournalMode(db) != "delete") ++faults;
        if (write(turnOut, &token, 1) != 1) return faults + 1000;
    }
    if (first == 0 && rounds % 2 == 0 && read(turnIn, &token, 1) != 1) return faults + 1000;
    if (first == 1 && rounds % 2 == 1 && read(turnIn, &token, 1) != 1) return faults + 1000;
    if (Count(db, "Select Count(*) From PZ") != rounds) ++faults;
    return faults;
}

// The same, an open refused or any other error counted as a fault: a side that stops closes
// its ends of the pipes, so the other side stops too instead of waiting.
int SaveInTurns(const std::string& path, const char* who, int first, int rounds, int turnIn, int turnOut,
                bool opensFirst) {
    int faults = 1000;
    try {
        faults = SaveInTurnsOrThrow(path, who, first, rounds, turnIn, turnOut, opensFirst);
    } catch (...) {
    }
    close(turnOut);
    return faults;
}

TEST(SharedJournal, ALocalAndANetworkWorkstationSaveInTurnsWithoutLosingARow) {
    constexpr int kRounds = 500;
    signal(SIGPIPE, SIG_IGN);  // a side that stopped early is a fault, not the end of the test process
    for (bool networkFirst : {false, true}) {
        SCOPED_TRACE(networkFirst ? "the network side opens first" : "the local side opens first");
        vxtest::TempDir dir;
        const std::string path = dir.file("2024.QXD");
        MakeYearFile(path, false);
        int toChild[2], toParent[2], result[2];
        ASSERT_EQ(pipe(toChild), 0);
        ASSERT_EQ(pipe(toParent), 0);
        ASSERT_EQ(pipe(result), 0);
        pid_t child = fork();
        if (child == 0) {
            // The network workstation: the same folder, reached over a network file system.
            for (int fd : {toChild[1], toParent[0], result[0]}) close(fd);
            DbConnection::CountFolderAsNetworkForTest(dir.path());
            int faults = SaveInTurns(path, "net", 1, kRounds, toChild[0], toParent[1], networkFirst);
            _exit(write(result[1], &faults, sizeof faults) == sizeof faults ? 0 : 2);
        }
        for (int fd : {toChild[0], toParent[1], result[1]}) close(fd);
        const int faults = SaveInTurns(path, "local", 0, kRounds, toParent[0], toChild[1], !networkFirst);
        int childFaults = -1;
        const ssize_t got = read(result[0], &childFaults, sizeof childFaults);
        int status = 0;
        waitpid(child, &status, 0);
        for (int fd : {toParent[0], result[0]}) close(fd);
        ASSERT_EQ(got, static_cast<ssize_t>(sizeof childFaults));
        EXPECT_EQ(faults, 0);
        EXPECT_EQ(childFaults, 0);
        CDaoDatabase db;
        db.Open(path.c_str());
        EXPECT_EQ(Count(db, "Select Count(*) From PZ Where WHO='local'"), kRounds / 2);
        EXPECT_EQ(Count(db, "Select Count(*) From PZ Where WHO='net'"), kRounds / 2);
        EXPECT_EQ(Count(db, "Select N From NUM"), kRounds);
        EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    }
}

}  // namespace
