// The engine under DAO's contract, tried as a second workstation, a backup and
// a damaged disk would try it: file copies with every committed row, dynasets,
// locks, the default workspace, the lock-file race, read-only media, damaged
// and hostile files, and arithmetic that must not kill the process.
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/SqliteDialect.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Whether the helpers below declare their files this user's own (write-ahead-log
// mode on a local disk) rather than shared (rollback journal): the tests of what
// the log asks of copies, moves and cursors set it for their span.
bool g_ownUserFiles = false;
struct OwnUserFiles {
    OwnUserFiles() { g_ownUserFiles = true; }
    ~OwnUserFiles() { g_ownUserFiles = false; }
};

long Count(CDaoDatabase& db, const std::string& sql) {
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, sql.c_str());
    return rs.IsEOF() ? -1 : static_cast<long>(rs.GetFieldValue(0).lValue);
}

// The rows of T in a file, read through a database object of its own session.
long RowsIn(const std::string& path) {
    CDaoWorkspace session;
    CDaoDatabase db(&session);
    db.SetOwnUserFile(g_ownUserFiles);
    db.Open(path.c_str());
    return Count(db, "Select Count(*) From T");
}

std::string IntegrityOf(CDaoDatabase& db) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db.RequireConnection().Handle(), "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
        return "cannot check";
    while (sqlite3_step(st) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
}

long ErrorOf(CDaoDatabase& db, const std::string& sql, int options = dbFailOnError) {
    try {
        if (sql.rfind("Select", 0) == 0) Count(db, sql);
        else db.Execute(sql.c_str(), options);
    } catch (CDaoException& e) {
        return e.GetErrorCode();
    }
    return 0;
}

void MakeTable(const std::string& path) {
    CDaoWorkspace session;
    CDaoDatabase db(&session);
    db.SetOwnUserFile(g_ownUserFiles);
    db.Create(path.c_str());
    db.Execute("Create Table T(K LONG,V CHAR(20))");
    db.Execute("Create Index T On T(K)");
}

// A child process that inserts one row per transaction and writes the number of
// each committed row to `report`, until killed.
[[noreturn]] void InsertUntilKilled(const std::string& path, int report) {
    CDaoDatabase db;
    db.SetOwnUserFile(g_ownUserFiles);
    db.Open(path.c_str());
    for (int i = 0;; ++i) {
        CDaoTransaction t(&db);
        db.Execute(("Insert Into T(K,V) Values(" + std::to_string(i) + ",'row')").c_str());
        t.Commit();
        if (write(report, &i, sizeof i) != sizeof i) _exit(2);
    }
}

// A child running InsertUntilKilled on the file; `report` receives the read end of its reports.
pid_t StartWriter(const std::string& path, int& report) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        InsertUntilKilled(path, ends[1]);
    }
    close(ends[1]);
    report = ends[0];
    return child;
}

// The highest row number a child reported as committed (-1: none), reading what is there.
int LastReported(int fd, int last) {
    int v;
    while (read(fd, &v, sizeof v) == sizeof v) last = v;
    return last;
}

// ---------------------------------------------------------------- 1. copies

TEST(DaoContract, EveryPathOutOfTheProgramCarriesEveryCommittedRow) {
    OwnUserFiles own;  // files whose committed rows may lie in a log
    vxtest::TempDir dir;
    const std::string open = dir.file("2024.QXD");
    MakeTable(open);
    CDaoDatabase db;
    db.SetOwnUserFile();
    db.Open(open.c_str());
    {
        CDaoTransaction t(&db);
        for (int i = 0; i < 500; ++i) db.Execute(("Insert Into T(K,V) Values(" + std::to_string(i) + ",'x')").c_str());
        t.Commit();
    }
    ASSERT_GT(std::filesystem::file_size(open + "-wal"), 0u);  // the rows are in the log's tail
    // A copy of the open file (a backup copy, the safety copy before a restore).
    ASSERT_TRUE(DaoCopyDatabaseFile(open.c_str(), dir.file("copy.QXD").c_str()));
    EXPECT_EQ(RowsIn(dir.file("copy.QXD")), 500);  // a byte copy lacked even the table
    EXPECT_FALSE(DaoCopyDatabaseFile(dir.file("copy.QXD").c_str(), open.c_str()));  // never over an open file
    // The file system's plain copy hands database files to the engine.
    ASSERT_TRUE(CopyFile(open.c_str(), dir.file("plain.QXD").c_str(), TRUE));
    EXPECT_EQ(RowsIn(dir.file("plain.QXD")), 500);
    EXPECT_FALSE(CopyFile(open.c_str(), dir.file("plain.QXD").c_str(), TRUE));  // still refuses an existing target
    // Names in code page 936 reach the engine as they are, not as file-system names.
    ASSERT_TRUE(CreateDirectory(dir.file("账套").c_str()));
    const std::string named = dir.file("账套/2025.QXD");
    MakeTable(named);
    CDaoDatabase second;
    second.SetOwnUserFile();
    second.Open(named.c_str());
    {
        CDaoTransaction t(&second);
        for (int i = 0; i < 50; ++i) second.Execute(("Insert Into T(K,V) Values(" + std::to_string(i) + ",'x')").c_str());
        t.Commit();
    }
    ASSERT_TRUE(CopyFile(named.c_str(), dir.file("账套/副本.QXD").c_str(), TRUE));
    EXPECT_EQ(RowsIn(dir.file("账套/副本.QXD")), 50);
    second.Close();
    EXPECT_EQ(Count(db, "Select Count(*) From T"), 500);

    // A file left by a killed process: its last rows are only in its log.
    const std::string crashed = dir.file("2023.QXD");
    MakeTable(crashed);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    if (child == 0) {
        CDaoDatabase w;
        w.SetOwnUserFile();
        w.Open(crashed.c_str());
        {
            CDaoTransaction t(&w);
            for (int i = 0; i < 101; ++i) w.Execute(("Insert Into T(K,V) Values(" + std::to_string(i) + ",'x')").c_str());
            t.Commit();
        }
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    close(report[0]);
    close(report[1]);
    ASSERT_TRUE(std::filesystem::exists(crashed + "-wal"));
    ASSERT_TRUE(DaoCopyDatabaseFile(crashed.c_str(), dir.file("crash-copy.QXD").c_str()));
    EXPECT_EQ(RowsIn(dir.file("crash-copy.QXD")), 101);  // a byte copy held 1 of 101
    // Replacing a file with it.
    MakeTable(dir.file("target.QXD"));
    ASSERT_TRUE(DaoReplaceDatabaseFile(crashed.c_str(), dir.file("target.QXD").c_str()));
    EXPECT_EQ(RowsIn(dir.file("target.QXD")), 101);
    // Compacting it.
    CDaoWorkspace::CompactDatabase(crashed.c_str(), dir.file("compact.QXD").c_str());
    EXPECT_EQ(RowsIn(dir.file("compact.QXD")), 101);
    // Closing the last object leaves every row in the file itself.
    db.Close();
    EXPECT_FALSE(std::filesystem::exists(open + "-wal"));
    std::filesystem::copy_file(open, dir.file("bytes.QXD"));
    EXPECT_EQ(RowsIn(dir.file("bytes.QXD")), 500);
}

TEST(DaoContract, CopiesOfAnOpenFileSurviveAWriterKilledAtRandom) {
    vxtest::TempDir dir;
    std::mt19937 random(20240101);
    int short_copies = 0, damaged = 0;
    for (int loop = 0; loop < 50; ++loop) {
        SCOPED_TRACE(loop);
        const std::string path = dir.file("loop" + std::to_string(loop) + ".QXD");
        MakeTable(path);
        int report = -1;
        pid_t child = StartWriter(path, report);
        ASSERT_GT(child, 0);
        fcntl(report, F_SETFL, O_NONBLOCK);
        usleep(std::uniform_int_distribution<int>(2000, 20000)(random));
        // A copy while the writer runs holds at least every row reported before it began.
        int before = LastReported(report, -1);
        const std::string live = path + ".live";
        ASSERT_TRUE(DaoCopyDatabaseFile(path.c_str(), live.c_str()));
        usleep(std::uniform_int_distribution<int>(0, 15000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        fcntl(report, F_SETFL, 0);
        int after = LastReported(report, before);
        close(report);
        const std::string dead = path + ".dead";
        ASSERT_TRUE(DaoCopyDatabaseFile(path.c_str(), dead.c_str()));
        for (const auto& [copy, least] : {std::pair{live, before}, std::pair{dead, after}}) {
            CDaoWorkspace session;
            CDaoDatabase db(&session);
            db.Open(copy.c_str());
            long rows = Count(db, "Select Count(*) From T");
            // The rows are 0..n-1 without a gap; at most one committed but not yet reported.
            if (rows < least + 1) ++short_copies;
            EXPECT_GE(rows, least + 1);
            EXPECT_EQ(Count(db, "Select Count(*) From T Where K>=" + std::to_string(rows)), 0);
            if (IntegrityOf(db) != "ok") ++damaged;
        }
    }
    EXPECT_EQ(short_copies, 0);
    EXPECT_EQ(damaged, 0);
}

// The platform's move and deletion of a database file take its log along: a file
// moved aside after a writer was killed holds every row the writer committed.
TEST(DaoContract, MovingOrDeletingADatabaseFileTakesItsLogAlong) {
    OwnUserFiles own;  // files whose committed rows may lie in a log
    vxtest::TempDir dir;
    std::mt19937 random(20240315);
    CDaoDatabase installer;  // the first database object hands file operations to the engine
    int lost = 0;
    for (int loop = 0; loop < 12; ++loop) {
        SCOPED_TRACE(loop);
        const std::string path = dir.file("log" + std::to_string(loop) + ".QXD");
        MakeTable(path);
        int report = -1;
        pid_t child = StartWriter(path, report);
        ASSERT_GT(child, 0);
        int first = -1;
        ASSERT_EQ(read(report, &first, sizeof first), static_cast<ssize_t>(sizeof first));  // a row is committed
        usleep(std::uniform_int_distribution<int>(0, 20000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const int last = LastReported(report, first);
        close(report);
        ASSERT_TRUE(std::filesystem::exists(path + "-wal"));  // the committed rows lie in the log
        const std::string aside = path + ".damaged";
        ASSERT_TRUE(MoveFile(path.c_str(), aside.c_str()));
        for (const char* side : {"", "-wal", "-shm"}) EXPECT_FALSE(std::filesystem::exists(path + side)) << side;
        const long rows = RowsIn(aside);
        if (rows < last + 1) ++lost;  // a move by name alone kept 0 of them
        EXPECT_GE(rows, last + 1);
        ASSERT_TRUE(DeleteFile(aside.c_str()));
        for (const char* side : {"", "-wal", "-shm", ".lck"}) EXPECT_FALSE(std::filesystem::exists(aside + side)) << side;
    }
    EXPECT_EQ(lost, 0);
    // An open file is neither moved nor deleted; a file that is no database moves as it is.
    const std::string open = dir.file("open.QXD");
    MakeTable(open);
    CDaoDatabase db;
    db.SetOwnUserFile();
    db.Open(open.c_str());
    db.Execute("Insert Into T(K,V) Values(1,'x')");
    EXPECT_FALSE(MoveFile(open.c_str(), dir.file("moved.QXD").c_str()));
    EXPECT_FALSE(DeleteFile(open.c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.file("moved.QXD")));
    db.Close();
    ASSERT_TRUE(MoveFile(open.c_str(), dir.file("moved.QXD").c_str()));
    EXPECT_EQ(RowsIn(dir.file("moved.QXD")), 1);
    std::ofstream(dir.file("note.txt")) << "text";
    ASSERT_TRUE(MoveFile(dir.file("note.txt").c_str(), dir.file("note2.txt").c_str()));
    EXPECT_TRUE(std::filesystem::exists(dir.file("note2.txt")));
}

// ---------------------------------------------------------------- 2. dynasets

// In write-ahead-log mode (a file of this user's own), where a cursor reads its rows lazily.
class Dynaset : public ::testing::Test {
protected:
    void SetUp() override {
        db.SetOwnUserFile();
        db.Create(dir.file("d.QXD").c_str());
        db.Execute("Create Table ACC(KNO CHAR(20),NA CHAR(20))");
        db.Execute("Create Index ACC On ACC(KNO)");
        CDaoTransaction t(&db);
        for (int i = 1; i <= 50; ++i) db.Execute(("Insert Into ACC(KNO,NA) Values('" + std::to_string(100 + i) + "','n')").c_str());
        t.Commit();
    }
    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(Dynaset, ALoopThatChangesTheTableItReadsVisitsEachOriginalRowOnce) {
    struct Loop {
        const char* what;
        std::string (*write)(const std::string& kno);
    };
    const Loop loops[] = {
        {"code moved later in the order", [](const std::string& k) { return "Update ACC Set KNO='9" + k + "' Where KNO='" + k + "'"; }},
        {"child code inserted", [](const std::string& k) { return "Insert Into ACC(KNO,NA) Values('" + k + "-01','c')"; }},
        {"row deleted", [](const std::string& k) { return "Delete From ACC Where KNO='" + k + "'"; }},
    };
    for (const Loop& l : loops) {
        SCOPED_TRACE(l.what);
        CDaoRecordset rs(&db);
        rs.Open(dbOpenDynaset, "Select KNO From ACC Where KNO>'0' Order By KNO");
        int visits = 0;
        std::string previous;
        while (!rs.IsEOF() && visits < 500) {
            std::string kno = rs.GetFieldValue(0).strValue.TrimRight().GetString();
            EXPECT_LT(previous, kno);  // in order, none twice
            previous = kno;
            db.Execute(l.write(kno).c_str());
            ++visits;
            rs.MoveNext();
        }
        EXPECT_EQ(visits, 50) << "rows visited again or new rows visited";
        // The set stays the one of the open: back to its start, the first original row.
        rs.MoveFirst();
        EXPECT_FALSE(rs.IsEOF());
        rs.MoveLast();
        EXPECT_EQ(rs.GetRecordCount(), 50);
        rs.Close();
        db.Execute("Delete From ACC");
        CDaoTransaction t(&db);
        for (int i = 1; i <= 50; ++i) db.Execute(("Insert Into ACC(KNO,NA) Values('" + std::to_string(100 + i) + "','n')").c_str());
        t.Commit();
    }
}

// Inside a write transaction a write keeps only the rows it must: a cursor over a table
// the write does not touch goes on stepping its statement (before: every cursor read the
// rest of its set into memory, 310 MB for the voucher directory of a 1,000,000-line file).
TEST_F(Dynaset, AWriteInsideATransactionKeepsOnlyTheRowsItMustKeep) {
    db.Execute("Create Table LOG(K CHAR(20))");
    vx::dao::DbConnection& conn = db.RequireConnection();
    CDaoTransaction t(&db);
    db.Execute("Insert Into LOG(K) Values('start')");  // the transaction holds the file now
    auto loop = conn.Query("Select KNO From ACC Order By KNO");
    int visits = 0;
    for (long i = 0; loop->Fetch(i); ++i) {
        db.Execute(("Insert Into LOG(K) Values('" + std::string(loop->Value(i, 0).text) + "')").c_str());
        if (i == 0) {
            EXPECT_FALSE(loop->Complete()) << "drained by a write of another table";
            EXPECT_EQ(loop->KnownRows(), 1);
        }
        ++visits;
    }
    EXPECT_EQ(visits, 50);
    EXPECT_EQ(Count(db, "Select Count(*) From LOG"), 51);
    t.Commit();
    // The same rule for a write that commits alone, outside any transaction (before: every
    // write there drained every cursor).
    struct Case {
        const char* query;
        const char* write;
        bool drained;
    };
    const Case cases[] = {
        {"Select KNO From ACC", "Update ACC Set NA='m'", true},  // rows that must be kept
        {"Select KNO From ACC", "Delete From LOG Where K='x'", false},
        {"Select A.KNO From ACC A, LOG L Where A.KNO=L.K", "Insert Into LOG(K) Values('y')", true},
        {"Select K From LOG Where K In (Select KNO From ACC)", "Insert Into ACC(KNO,NA) Values('9','n')", true},
        {"Select K From LOG Where (Select Count(*) From ACC) > 0", "Delete From ACC Where KNO='9'", true},
        {"Select K From LOG", "Insert Into LOG(K) Select KNO From ACC Where KNO='101'", true},
        {"Select KNO From ACC", "Insert Into LOG(K) Select KNO From ACC Where KNO='101'", false},
    };
    for (bool inTransaction : {true, false}) {
        std::unique_ptr<CDaoTransaction> write;
        if (inTransaction) {
            write = std::make_unique<CDaoTransaction>(&db);
            db.Execute("Insert Into LOG(K) Values('start')");
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(inTransaction ? "in a transaction: " : "alone: ") + c.query + " / " + c.write);
            auto cursor = conn.Query(c.query);
            ASSERT_TRUE(cursor->Fetch(0));
            long rows = 0;
            for (auto all = conn.Query(c.query); all->Fetch(rows);) ++rows;
            db.Execute(c.write);
            EXPECT_EQ(cursor->Complete(), c.drained);
            long n = 0;
            while (cursor->Fetch(n)) ++n;
            EXPECT_EQ(n, rows);  // the rows of the open, drained or not
        }
        if (write) write->Commit();
    }
}

// A write that commits alone beside a cursor over another table, when the cursor's snapshot
// stands in its way: another session committed since the open, or holds the write lock. The
// write drains the cursor and goes through (waiting for the lock as any write does), and the
// cursor yields the rows of its open.
TEST_F(Dynaset, AWriteAloneBesideACursorGoesThroughWhenItsSnapshotIsStaleOrTheFileLocked) {
    db.Execute("Create Table LOG(K CHAR(20))");
    vx::dao::DbConnection& conn = db.RequireConnection();
    const std::string path = dir.file("d.QXD");
    auto rowsOf = [](vx::dao::DbCursor& c) {
        std::vector<std::string> rows;
        for (long i = 0; c.Fetch(i); ++i) rows.emplace_back(c.Value(i, 0).text);
        return rows;
    };
    std::vector<std::string> original = rowsOf(*conn.Query("Select KNO From ACC Order By KNO"));
    {
        auto cursor = conn.Query("Select KNO From ACC Order By KNO");
        ASSERT_TRUE(cursor->Fetch(1));
        CDaoWorkspace elsewhere;
        CDaoDatabase other(&elsewhere);
        other.Open(path.c_str());
        other.Execute("Insert Into ACC(KNO,NA) Values('0','other')");
        EXPECT_EQ(ErrorOf(db, "Insert Into LOG(K) Values('stale')"), 0);
        EXPECT_TRUE(cursor->Complete());
        EXPECT_EQ(rowsOf(*cursor), original);
    }
    original.insert(original.begin(), "0");
    {
        auto cursor = conn.Query("Select KNO From ACC Order By KNO");
        ASSERT_TRUE(cursor->Fetch(1));
        // Another process takes the write lock and keeps it a moment.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        if (child == 0) {
            sqlite3* h = nullptr;
            sqlite3_open(path.c_str(), &h);
            vx::dao::RegisterJetDialect(h);  // the file's collation
            int rc = sqlite3_exec(h, "BEGIN IMMEDIATE; INSERT INTO ACC(KNO,NA) VALUES('00','other')", nullptr, nullptr,
                                  nullptr);
            char c = rc == SQLITE_OK ? 'y' : 'n';
            if (write(ready[1], &c, 1) != 1) _exit(2);
            usleep(300 * 1000);
            _exit(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1);
        }
        close(ready[1]);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        ASSERT_EQ(c, 'y');
        EXPECT_EQ(ErrorOf(db, "Insert Into LOG(K) Values('locked')"), 0);  // before: 3260 at once
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(rowsOf(*cursor), original);
    }
    EXPECT_EQ(Count(db, "Select Count(*) From LOG"), 2);
    EXPECT_EQ(Count(db, "Select Count(*) From ACC"), 52);
}

// The rows a drain must keep, of a set far larger than what it keeps in memory: whatever the
// write (in a transaction or alone), the cursor holds little more than that memory and yields
// every row of its open, in any order of reading, also with no temporary folder to write to.
TEST_F(Dynaset, RowsKeptForAWriteCostBoundedMemoryAndReadBackAsTheyWere) {
    constexpr long kRows = 200000;  // about 12 MB of rows
    db.Execute("Create Table BIG(K LONG,S CHAR(40),V DOUBLE,N CHAR(10))");
    {
        sqlite3* h = db.RequireConnection().Handle();
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO BIG VALUES(?,?,?,?)", -1, &st, nullptr);
        for (long i = 0; i < kRows; ++i) {
            const std::string text = "row " + std::to_string(i) + std::string(static_cast<size_t>(i % 23), 'x') + "  ";
            sqlite3_bind_int64(st, 1, i);
            sqlite3_bind_text(st, 2, text.c_str(), -1, SQLITE_TRANSIENT);
            if (i % 7) sqlite3_bind_double(st, 3, i * 0.25);
            else sqlite3_bind_null(st, 3);
            sqlite3_bind_text(st, 4, i % 5 ? "" : "n", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    auto expectRow = [](vx::dao::DbCursor& c, long i) {
        SCOPED_TRACE(i);
        const vx::dao::DbValue k = c.Value(i, 0);
        ASSERT_EQ(k.kind, vx::dao::DbValue::Integer);
        EXPECT_EQ(k.i, i);
        std::vector<vx::dao::DbValue> row;
        c.Row(i, row);
        EXPECT_EQ(std::string(row[1].text), "row " + std::to_string(i) + std::string(static_cast<size_t>(i % 23), 'x'));
        EXPECT_EQ(row[1].blanks, 2u);
        if (i % 7) EXPECT_EQ(row[2].d, i * 0.25);
        else EXPECT_EQ(row[2].kind, vx::dao::DbValue::Null);
        EXPECT_EQ(std::string(row[3].text), i % 5 ? "" : "n");
    };
    vx::dao::DbConnection& conn = db.RequireConnection();
    const std::string unusable = dir.file("no-such-folder");
    const char* given = std::getenv("TMPDIR");
    const std::string tmp = given ? given : "";
    struct Case {
        const char* what;
        bool inTransaction, forwardOnly, noFolder;
    };
    const Case cases[] = {
        {"in a transaction", true, false, false},
        {"alone", false, false, false},
        {"forward-only, alone", false, true, false},
        {"no temporary folder", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.noFolder) setenv("TMPDIR", unusable.c_str(), 1);
        std::unique_ptr<CDaoTransaction> t;
        if (c.inTransaction) {
            t = std::make_unique<CDaoTransaction>(&db);
            db.Execute("Update ACC Set NA='t' Where KNO='101'");
        }
        auto cursor = conn.Query("Select K,S,V,N From BIG Order By K", c.forwardOnly);
        ASSERT_TRUE(cursor->Fetch(2));
        const size_t before = cursor->HeldBytes();
        db.Execute("Update BIG Set K=-K-1 Where K>=0");
        db.Execute("Insert Into BIG(K,S) Values(5000000,'new')");
        EXPECT_TRUE(cursor->Complete());
        if (c.noFolder) {
            EXPECT_EQ(cursor->SpilledRows(), 0);  // kept in memory, as before
        } else {
            EXPECT_GT(cursor->SpilledRows(), kRows / 2);
            EXPECT_LT(cursor->HeldBytes() - before, vx::dao::DbCursor::kKeptInMemory + 1024 * 1024);
        }
        EXPECT_EQ(cursor->KnownRows(), kRows);
        if (c.forwardOnly) {
            for (long i = 2; cursor->Fetch(i); ++i) expectRow(*cursor, i);
            EXPECT_LT(cursor->HeldBytes(), before + 1024 * 1024);  // the kept rows go as it passes them
            EXPECT_THROW(cursor->Fetch(2), CDaoException);
        } else {
            // Backwards through the file's parts and the blocks, then a value held across the
            // read of another row of its part.
            for (long i = kRows - 1; i >= 0; i -= 997) {
                ASSERT_TRUE(cursor->Fetch(i));
                expectRow(*cursor, i);
            }
            const vx::dao::DbValue last = cursor->Value(kRows - 1, 1);
            expectRow(*cursor, kRows - 2);
            EXPECT_EQ(std::string(last.text), "row " + std::to_string(kRows - 1) + std::string(size_t{(kRows - 1) % 23}, 'x'));
            for (long i = 0; i < kRows; ++i) expectRow(*cursor, i);
            EXPECT_FALSE(cursor->Fetch(kRows));
        }
        cursor.reset();
        if (t) {
            t->Rollback();
        } else {
            db.Execute("Delete From BIG Where K=5000000");
            db.Execute("Update BIG Set K=-K-1 Where K<0");
        }
        if (c.noFolder) {
            if (given) setenv("TMPDIR", tmp.c_str(), 1);
            else unsetenv("TMPDIR");
        }
    }
}

TEST_F(Dynaset, WritesSucceedWhileARecordsetIsOpenAfterAnotherSessionCommitted) {
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, "Select KNO From ACC Order By KNO");
    rs.MoveNext();
    // Another process commits (another session: its own connection and snapshot).
    CDaoWorkspace elsewhere;
    CDaoDatabase other(&elsewhere);
    other.Open(dir.file("d.QXD").c_str());
    other.Execute("Insert Into ACC(KNO,NA) Values('999','other')");
    // A write of this object: it failed at once with 3260, and every retry with it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ErrorOf(db, "Insert Into ACC(KNO,NA) Values('88" + std::to_string(i) + "','me')"), 0);
    CDaoTransaction t(&db);
    db.Execute("Update ACC Set NA='x' Where KNO='101'");
    t.Commit();
    // The recordset goes on over the rows of its open.
    long rows = 2;
    while (true) {
        rs.MoveNext();
        if (rs.IsEOF()) break;
        ++rows;
    }
    EXPECT_EQ(rows, 50);
    EXPECT_EQ(Count(db, "Select Count(*) From ACC"), 54);
}

// ---------------------------------------------------------------- 3. locks

TEST(DaoContract, ARealLockWaitsItsTimeoutThenFailsWith3260AndSaysSoInChinese) {
    vxtest::TempDir dir;
    const std::string path = dir.file("l.QXD");
    MakeTable(path);
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t child = fork();
    if (child == 0) {
        CDaoDatabase w;
        w.Open(path.c_str());
        CDaoTransaction t(&w);
        w.Execute("Insert Into T(K) Values(1)");
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(1);
        if (read(go[0], &c, 1) != 1) _exit(1);
        t.Commit();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    CDaoDatabase db;
    db.Open(path.c_str());
    db.SetQueryTimeout(1);
    auto start = std::chrono::steady_clock::now();
    try {
        db.Execute("Insert Into T(K) Values(2)");
        ADD_FAILURE() << "a write went through another writer's lock";
    } catch (CDaoException& e) {
        EXPECT_EQ(e.GetErrorCode(), kJetLocked);
        EXPECT_GE(e.GetDescription().Find("锁定"), 0) << e.what();  // in Chinese, not the engine's English
    }
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("seconds_waited_for_the_lock", std::to_string(waited));
    // A stale snapshot is no lock that waiting cures: never 3260.
    EXPECT_EQ(vx::dao::JetErrorCode(SQLITE_BUSY_SNAPSHOT, "database is locked"), kJetWriteConflict);
    ASSERT_EQ(write(go[1], &c, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(ErrorOf(db, "Insert Into T(K) Values(2)"), 0);  // the lock is gone: the same write goes through
    EXPECT_EQ(Count(db, "Select Count(*) From T"), 2);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

// ---------------------------------------------------------------- 4. default workspace

TEST(DaoContract, TwoObjectsOnOneFileShareTheDefaultWorkspace) {
    vxtest::TempDir dir;
    const std::string path = dir.file("w.QXD");
    MakeTable(path);
    CDaoDatabase first, second;
    first.Open(path.c_str());
    second.Open(path.c_str());
    EXPECT_EQ(first.m_pWorkspace, second.m_pWorkspace);
    {
        CDaoTransaction t(&first);
        first.Execute("Insert Into T(K) Values(1)");
        // It blocked for the whole query timeout (5 s) and failed with 3260.
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ErrorOf(second, "Insert Into T(K) Values(2)"), 0);
        RecordProperty("seconds_blocked", std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()));
        EXPECT_EQ(Count(second, "Select Count(*) From T"), 2);  // one session: each sees the other's rows
        // Rolled back together, as one workspace transaction.
    }
    EXPECT_EQ(Count(first, "Select Count(*) From T"), 0);
    second.Execute("Insert Into T(K) Values(3)");
    first.Close();
    EXPECT_EQ(Count(second, "Select Count(*) From T"), 1);  // closing one leaves the other open
    // A wrong password is refused also when the connection is shared.
    CDaoDatabase third;
    second.NewPassword("", "pw");
    EXPECT_THROW(third.Open(path.c_str(), FALSE, FALSE, ";pwd=no"), CDaoException);
    third.Open(path.c_str(), FALSE, FALSE, ";pwd=pw");
    EXPECT_EQ(Count(third, "Select Count(*) From T"), 1);
}

// ---------------------------------------------------------------- 5. lock-file race

TEST(DaoContract, SharedOpensNeverFailBecauseAnotherHolderIsClosing) {
    vxtest::TempDir dir;
    const std::string path = dir.file("race.QXD");
    MakeTable(path);
    int results[2];
    ASSERT_EQ(pipe(results), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        pid_t child = fork();
        if (child == 0) {
            int failed = 0;
            for (int i = 0; i < 2000; ++i) {
                CDaoDatabase db;
                try {
                    db.Open(path.c_str());
                } catch (CDaoException&) {
                    ++failed;
                }
            }
            if (write(results[1], &failed, sizeof failed) != sizeof failed) _exit(2);
            _exit(0);
        }
        children.push_back(child);
    }
    int failed = 0;
    for (pid_t child : children) {
        int n = 0;
        ASSERT_EQ(read(results[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
        failed += n;
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    close(results[0]);
    close(results[1]);
    EXPECT_EQ(failed, 0) << "of 4,000 shared opens (3.5% failed with 3356)";
}

// ---------------------------------------------------------------- 6. read-only media

// Runs `check` as a user who cannot write `folder` (under root: in a child that
// gives up root, whose test failures are printed there and counted here).
template <typename Check>
void AsUnprivilegedUser(const std::string& folder, Check check) {
    if (geteuid() != 0) {
        check();
        return;
    }
    chmod(folder.c_str(), 0755);  // the test's own folder; the ones above it are open to all
    pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        check();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the checks as another user failed";
}

TEST(DaoContract, ReadOnlyMediaOpenReadOnlyAndRefuseWritesAtOnce) {
    vxtest::TempDir dir;
    const std::string disc = dir.file("disc"), share = dir.file("share");
    std::filesystem::create_directory(disc);
    std::filesystem::create_directory(share);
    for (const std::string& folder : {disc, share}) {
        CDaoDatabase db;
        db.Create((folder + "/2024.QXD").c_str());
        db.NewPassword("", "pw");
        db.Execute("Create Table T(K LONG)");
        db.Execute("Insert Into T(K) Values(7)");
    }
    chmod(disc.c_str(), 0555);                   // a backup on a disc: the folder cannot be written
    chmod(share.c_str(), 0777);                  // a share whose folder can be written ...
    chmod((share + "/2024.QXD").c_str(), 0444);  // ... holding a read-only file
    auto sizeOf = [](const std::string& p) { return std::filesystem::file_size(p); };
    const auto before = sizeOf(disc + "/2024.QXD");
    AsUnprivilegedUser(dir.path(), [&] {
        for (const std::string& folder : {disc, share}) {
            SCOPED_TRACE(folder);
            CDaoDatabase db;
            try {
                db.Open((folder + "/2024.QXD").c_str(), FALSE, FALSE, ";pwd=pw");
            } catch (CDaoException& e) {
                ADD_FAILURE() << e.GetDescription().GetString();
                continue;
            }
            EXPECT_FALSE(db.CanUpdate());
            EXPECT_EQ(Count(db, "Select Sum(K) From T"), 7);
            EXPECT_EQ(ErrorOf(db, "Insert Into T(K) Values(8)"), kJetReadOnly);
            EXPECT_EQ(ErrorOf(db, "Create Table U(K LONG)"), kJetReadOnly);
            EXPECT_THROW(db.NewPassword("pw", "other"), CDaoException);
            EXPECT_EQ(Count(db, "Select Count(*) From T"), 1);
            CDaoDatabase wrong;
            EXPECT_THROW(wrong.Open((folder + "/2024.QXD").c_str(), FALSE, FALSE, ";pwd=no"), CDaoException);
        }
    });
    EXPECT_EQ(sizeOf(disc + "/2024.QXD"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disc), std::filesystem::directory_iterator()), 1);
    chmod(disc.c_str(), 0755);
    chmod((share + "/2024.QXD").c_str(), 0644);
}

// ---------------------------------------------------------------- 7. damaged files

TEST(DaoContract, AFileThatIsNoDatabaseFailsTheOpenAndStaysAsItWas) {
    vxtest::TempDir dir;
    const std::string empty = dir.file("empty.QXD"), text = dir.file("text.QXD");
    std::ofstream(empty).flush();
    std::ofstream(text) << "not a database at all, just some text that is long enough to have a header";
    for (const std::string& path : {empty, text}) {
        SCOPED_TRACE(path);
        const auto size = std::filesystem::file_size(path);
        CDaoDatabase db;
        try {
            db.Open(path.c_str());
            ADD_FAILURE() << "opened as a database";  // a 0-byte file opened as an empty one
        } catch (CDaoException& e) {
            EXPECT_EQ(e.GetErrorCode(), kJetUnrecognizedFormat);
            EXPECT_GE(e.GetDescription().Find("不可识别的数据库格式"), 0) << e.what();
        }
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(std::filesystem::file_size(path), size);
    }
    // Nothing was made beside them: no log, no index, no lock file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2);
}

// ---------------------------------------------------------------- 8. hostile files

TEST(DaoContract, HostileFilesCannotRaiseTheHashCostOrTouchTheLayersTable) {
    vxtest::TempDir dir;
    const std::string path = dir.file("h.QXD");
    {
        CDaoDatabase db;
        db.Create(path.c_str());
        db.NewPassword("", "pw");
        db.Execute("Create Table T(K LONG)");
        for (const char* sql : {"Delete From MSysVxMeta", "Drop Table MSysVxMeta", "Update msysvxmeta Set Value=''",
                                "Insert Into [MSysVxMeta](Name,Value) Values('pwd','x')",
                                "Alter Table MSysVxMeta Add X LONG", "Create Index I On MSysVxMeta(Name)",
                                "Delete From sqlite_master"}) {
            SCOPED_TRACE(sql);
            EXPECT_EQ(ErrorOf(db, sql), kJetReadOnly);
        }
    }
    CDaoDatabase check;
    EXPECT_THROW(check.Open(path.c_str()), CDaoException);  // still asks for its password
    // The stored cost raised in the file (it made one open take 12 s and 1 GB).
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "UPDATE MSysVxMeta SET Value=replace(replace(Value,'m=8,','m=1048576,'),'t=1,','t=20,') "
                           "WHERE Name='pwd'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    auto start = std::chrono::steady_clock::now();
    try {
        check.Open(path.c_str(), FALSE, FALSE, ";pwd=pw");
        ADD_FAILURE() << "a raised cost was accepted";
    } catch (CDaoException& e) {
        EXPECT_EQ(e.GetErrorCode(), kJetBadPassword);
    }
    RecordProperty("seconds_for_the_refused_open",
                   std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()));
}

// ---------------------------------------------------------------- 9. tools

std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

TEST(DaoContract, TheStockShellChecksAndRebuildsAYearFileWithTheExtension) {
    if (Shell("command -v sqlite3").empty()) GTEST_SKIP() << "the sqlite3 shell is not installed (Debian package sqlite3)";
    vxtest::TempDir dir;
    const std::string path = dir.file("2024.QXD");
    {
        CDaoDatabase db;
        db.Create(path.c_str());
        db.NewPassword("", "pw");
        db.Execute("Create Table SUBT(KNO CHAR(14),NA CHAR(50),CLAS LONG)");
        db.Execute("Create Index SUBT On SUBT(KNO)");
        CDaoTransaction t(&db);
        for (int i = 0; i < 300; ++i)
            db.Execute(("Insert Into SUBT(KNO,NA,CLAS) Values('" + std::string(i % 2 ? "a" : "B") + std::to_string(i) +
                        "','现金',1)").c_str());
        t.Commit();
    }
    const std::string shell = "sqlite3 -bail '" + path + "'";
    // The files' text columns carry the JET collation: the bare shell cannot even check them.
    EXPECT_NE(Shell(shell + " 'PRAGMA integrity_check'").find("no such collation sequence: JET"), std::string::npos);
    const std::string load = " -cmd '.load " + std::string(VX_SQLITE_EXTENSION) + "'";
    EXPECT_EQ(Shell(shell + load + " 'PRAGMA integrity_check'"), "ok\n");
    EXPECT_EQ(Shell(shell + load + " \"SELECT count(*) FROM SUBT WHERE KNO >= 'b' COLLATE JET\""), "150\n");
    EXPECT_EQ(Shell(shell + load + " \"SELECT jet_len(NA), jet_like('A1*', KNO) FROM SUBT WHERE KNO='a1'\""), "50|1\n");
    EXPECT_EQ(Shell(shell + load + " 'VACUUM' 'PRAGMA integrity_check'"), "ok\n");
    CDaoDatabase db;
    db.Open(path.c_str(), FALSE, FALSE, ";pwd=pw");
    EXPECT_EQ(Count(db, "Select Count(*) From SUBT Where KNO Like 'a1*'"), 56);
}

// ---------------------------------------------------------------- 10. arithmetic

TEST(DaoContract, OutOfRangeArithmeticIsTheOverflowErrorNotAKilledProcess) {
    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("a.QXD").c_str());
    db.Execute("Create Table T(K LONG)");
    db.Execute("Insert Into T(K) Values(1)");
    struct Case {
        const char* sql;
        long error;       // 0: the value below
        const char* value;
    };
    const Case cases[] = {
        {"Select 1e300 Mod -1 From T", kJetOverflow, ""},  // SIGFPE: the process died (exit 136)
        {"Select CLng(1e300) From T", kJetOverflow, ""},   // gave -9223372036854775808
        {"Select 1e300 \\ 1 From T", kJetOverflow, ""},    // gave -9223372036854775808
        {"Select CLng(2147483648) From T", kJetOverflow, ""},
        {"Select CLng(-2147483649) From T", kJetOverflow, ""},
        {"Select CInt(32768) From T", kJetOverflow, ""},
        {"Select Mid('abc',1,1e300) From T", kJetOverflow, ""},  // signed overflow in Mid
        {"Select Left('abc',-1e300) From T", kJetOverflow, ""},
        {"Select Space(1e10) From T", kJetOverflow, ""},
        {"Select Chr(1e300) From T", kJetInvalidCall, ""},
        {"Select CLng(2147483647) From T", 0, "2147483647"},
        {"Select CLng(-2147483648) From T", 0, "-2147483648"},
        {"Select -2147483648 Mod -1 From T", 0, "0"},
        {"Select -2147483648 \\ -1 From T", kJetOverflow, ""},
        {"Select Mid('abcdef',2,2147483647) From T", 0, "bcdef"},
        {"Select 1e300*1e300 From T", kJetOverflow, ""},  // gave inf
        {"Select 1e300/1e-300 From T", kJetOverflow, ""},
        {"Select 10^400 From T", kJetOverflow, ""},
        {"Select 1/0 From T", kJetDivisionByZero, ""},  // was 3071, a number Jet gives to complex expressions
        {"Select 1 \\ 0 From T", kJetDivisionByZero, ""},
        {"Select 1 Mod 0 From T", kJetDivisionByZero, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        CDaoRecordset rs(&db);
        try {
            rs.Open(dbOpenDynaset, c.sql);
            EXPECT_EQ(c.error, 0);
            EXPECT_STREQ(rs.GetFieldValue(0).strValue, c.value);
        } catch (CDaoException& e) {
            EXPECT_EQ(e.GetErrorCode(), c.error) << e.GetDescription().GetString();
        }
    }
    // A double beyond a Long read into a long field.
    struct OneLong : CDaoRecordset {
        using CDaoRecordset::CDaoRecordset;
        LONG v = 0;
        void DoFieldExchange(CDaoFieldExchange* fx) override {
            fx->SetFieldType(CDaoFieldExchange::outputColumn);
            DFX_Long(fx, "Expr1000", v);
        }
    } rs(&db);
    EXPECT_EQ([&] {
        try {
            rs.Open(dbOpenDynaset, "Select 1e300*K From T");
        } catch (CDaoException& e) {
            return e.GetErrorCode();
        }
        return 0L;
    }(), kJetOverflow);
    // A double field never receives an infinity: the statement fails whole and nothing changes.
    db.Execute("Alter Table T Add D DOUBLE");
    db.Execute("Update T Set D=2");
    for (const char* sql : {"Update T Set D=1e300*1e300", "Update T Set D=D*1e308*1e308",
                            "Insert Into T(K,D) Values(2,-1e300*1e300)", "Insert Into T(K,D) Select K,D*1e308*10 From T"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(ErrorOf(db, sql), kJetOverflow);
    }
    EXPECT_EQ(ErrorOf(db, "Update T Set D=1/(K-1)"), kJetDivisionByZero);
    EXPECT_EQ(Count(db, "Select Count(*) From T Where D=2"), 1);
    EXPECT_EQ(Count(db, "Select Count(*) From T"), 1);
}

// Every error the layer raises is described in Chinese; a text too long for its field
// names the field and its width; a text with a damaged character is refused, not stored
// with "?" in its place.
TEST(DaoContract, EngineErrorsSpeakChineseAndNameWhatTheyAreAbout) {
    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("a.QXD").c_str());
    db.Execute("Create Table T(K LONG,NA CHAR(4),NOTE TEXT(6))");
    db.Execute("Create Unique Index T On T(K)");
    db.Execute("Insert Into T(K,NA,NOTE) Values(1,'ab','x')");
    struct Case {
        std::string sql;
        long error;
        const char* named;  // a text the description holds
    };
    const Case cases[] = {
        {"Insert Into T(K,NA) Values(2,'abcde')", kJetFieldTooSmall, "“NA”"},   // "The field is too small..."
        {"Insert Into T(K,NA) Values(2,'中文字')", kJetFieldTooSmall, "4 字节"},  // widths are bytes of code page 936
        {"Update T Set NOTE=NOTE+'1234567'", kJetFieldTooSmall, "“NOTE”"},
        {"Update T Set NOTE=NOTE+'1234567'", kJetFieldTooSmall, "6 字节"},
        {"Insert Into T(K,NA) Values(1,'a')", kJetKeyViolation, "重复"},
        {"Select Count(*) From NOPE", kJetNoSuchTable, "NOPE"},
        {"Select NOPE From T", kJetNoSuchColumn, "NOPE"},
        {"Select Foo(1) From T", kJetUndefinedFunction, "Foo"},
        {"Select K From T Where", kJetSyntax, "语法错误"},
        {"Selec 1", kJetInvalidSql, "SQL"},
        {"Select 1/0 From T", kJetDivisionByZero, "除数为零"},
        {"Insert Into T(K,NA) Values(3,'a\xB0')", kJetInvalidText, "位于“a”之后"},  // stored as "a?" before
        {"Insert Into T(K,NA) Values(3,'中文\xB0')", kJetInvalidText, "位于“中文”之后"},  // the text, not the statement
        {"Insert Into T(K,NA) Values(3,'\xB0')", kJetInvalidText, "汉字编码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            if (c.sql.rfind("Select", 0) == 0) Count(db, c.sql);
            else db.Execute(c.sql.c_str());
            ADD_FAILURE() << "no error";
        } catch (CDaoException& e) {
            EXPECT_EQ(e.GetErrorCode(), c.error);
            const CString& text = e.GetDescription();
            EXPECT_GE(static_cast<unsigned char>(text.GetString()[0]), 0x80) << text.GetString();  // Chinese, first
            EXPECT_GE(text.Find(c.named), 0) << text.GetString();
            for (const char* english : {"field", "such", "error", "constraint", "Division", "Undefined", "Insert"})
                EXPECT_LT(text.Find(english), 0) << text.GetString();
        }
    }
    EXPECT_EQ(Count(db, "Select Count(*) From T"), 1);
    // A file that cannot be found, a lock that cannot be had.
    CDaoDatabase other;
    try {
        other.Open(dir.file("none.QXD").c_str());
        ADD_FAILURE();
    } catch (CDaoException& e) {
        EXPECT_EQ(e.GetErrorCode(), kJetFileNotFound);
        EXPECT_GE(e.GetDescription().Find("找不到文件"), 0) << e.what();
        EXPECT_GE(e.GetDescription().Find("none.QXD"), 0) << e.what();
    }
}

// A database opened while its workspace is in a transaction joins it, as DAO's do:
// its writes commit or roll back with the transaction.
TEST(DaoContract, ADatabaseOpenedInsideATransactionJoinsIt) {
    vxtest::TempDir dir;
    MakeTable(dir.file("a.QXD"));
    MakeTable(dir.file("b.QXD"));
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        CDaoWorkspace session;
        CDaoDatabase first(&session);
        first.Open(dir.file("a.QXD").c_str());
        {
            CDaoTransaction outer(&session);
            first.Execute("Insert Into T(K,V) Values(1,'a')");
            CDaoTransaction inner(&session);
            CDaoDatabase later(&session);
            later.Open(dir.file("b.QXD").c_str());
            later.Execute("Insert Into T(K,V) Values(1,'b')");
            inner.Commit();
            // Another workstation does not see the row before the commit: it is inside the transaction.
            EXPECT_EQ(RowsIn(dir.file("b.QXD")), 0);
            if (commit) outer.Commit();
        }
        EXPECT_EQ(RowsIn(dir.file("a.QXD")), commit ? 1 : 0);
        EXPECT_EQ(RowsIn(dir.file("b.QXD")), commit ? 1 : 0);  // the rolled-back row stayed
    }
}

// ---------------------------------------------------------------- 11. field exchange

// A recordset opened again binds each field by its name in the new result, whether the
// names, the columns or both changed; a whole number beyond a Long is the overflow error.
TEST(DaoContract, FieldsFollowTheirNamesFromOneOpenToTheNext) {
    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("a.QXD").c_str());
    db.Execute("Create Table T(A LONG,B LONG,C TEXT(10))");
    db.Execute("Insert Into T(A,B,C) Values(1,2,'c')");
    struct Named : CDaoRecordset {
        using CDaoRecordset::CDaoRecordset;
        const char* names[2] = {"A", "B"};
        LONG v[2] = {0, 0};
        void DoFieldExchange(CDaoFieldExchange* fx) override {
            fx->SetFieldType(CDaoFieldExchange::outputColumn);
            for (int i = 0; i < 2; ++i) DFX_Long(fx, names[i], v[i]);
        }
    } rs(&db);
    struct Case {
        const char* sql;
        const char* first;
        const char* second;
        long error;  // 0: the values below
        LONG v0, v1;
    };
    const Case cases[] = {
        {"Select A,B From T", "A", "B", 0, 1, 2},
        {"Select A,B From T", "A", "B", 0, 1, 2},
        {"Select A,B From T", "b", "a", 0, 2, 1},
        {"Select B,A From T", "A", "B", 0, 1, 2},
        {"Select B,A From T", "A", "C", kJetItemNotFound, 0, 0},
        {"Select B,A From T", "A", "B", 0, 1, 2},
        {"Select A,B,C From T", "B", "A", 0, 2, 1},
        {"Select 2147483648 As A,B From T", "A", "B", kJetOverflow, 0, 0},
        {"Select -2147483648 As A,B From T", "A", "B", 0, -2147483647 - 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " " + c.first + "," + c.second);
        rs.names[0] = c.first;
        rs.names[1] = c.second;
        try {
            rs.Open(dbOpenDynaset, c.sql);
            EXPECT_EQ(c.error, 0);
            EXPECT_EQ(rs.v[0], c.v0);
            EXPECT_EQ(rs.v[1], c.v1);
        } catch (CDaoException& e) {
            EXPECT_EQ(e.GetErrorCode(), c.error) << e.GetDescription().GetString();
        }
    }
}

// An open keeps its statement text and text fields from the last open: a recordset
// opened again on its own statement, a statement in Chinese, and a value shorter or
// of another kind than the one before read the same as on a fresh recordset.
TEST(DaoContract, ARecordsetOpenedAgainReadsAsAFreshOne) {
    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("r.QXD").c_str());
    db.Execute("Create Table T(K LONG,V CHAR(20))");
    db.Execute("Insert Into T(K,V) Values(1,'现金及银行存款')");
    db.Execute("Insert Into T(K,V) Values(2,'ab')");
    db.Execute("Insert Into T(K,V) Values(3,Null)");
    struct Text : CDaoRecordset {
        using CDaoRecordset::CDaoRecordset;
        CString v;
        void DoFieldExchange(CDaoFieldExchange* fx) override { DFX_TextTrimRight(fx, "V", v); }
    } rs(&db);
    rs.Open(dbOpenDynaset, "Select V From T Where K=1");
    EXPECT_EQ(rs.v, CString("现金及银行存款"));
    rs.Open(dbOpenDynaset, rs.m_strSQL);  // its own statement
    EXPECT_EQ(rs.v, CString("现金及银行存款"));
    EXPECT_EQ(rs.m_strSQL, CString("Select V From T Where K=1"));
    rs.Open(dbOpenDynaset, "Select V From T Where K=2");
    EXPECT_EQ(rs.v, CString("ab"));
    rs.Open(dbOpenDynaset, "Select V From T Where V='现金及银行存款'");
    EXPECT_EQ(rs.v, CString("现金及银行存款"));
    EXPECT_EQ(rs.m_strSQL, CString("Select V From T Where V='现金及银行存款'"));
    rs.Open(dbOpenDynaset, "Select V From T Where K=3");
    EXPECT_TRUE(rs.v.IsEmpty());
    rs.Open(dbOpenDynaset, "Select 12.5 As V From T Where K=2");
    EXPECT_EQ(rs.v, CString("12.5"));
    rs.Open(dbOpenDynaset, "T");  // a table's name alone
    EXPECT_EQ(rs.v, CString("现金及银行存款"));
    EXPECT_EQ(rs.m_strSQL, CString("T"));
}

// The trimming exchange leaves what TrimRight leaves after the plain one, for blanks
// on either side of an eight-byte word, other white space, two-byte characters and
// numbers read as text.
TEST(DaoContract, TrimmingTextExchangeLeavesWhatTrimRightLeaves) {
    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("a.QXD").c_str());
    db.Execute("Create Table T(N LONG,C MEMO)");
    const char* texts[] = {"",          " ",          "a",           "abc   ",         "abcdefg ",        "abcdefgh",
                           "abcdefgh ", "abcdefg         ", "abcdefghijklmn          ", "  lead", "a b    c",
                           "x\t \r\n",  "x \t        ", "现金   ",     "现金现金现金现金        ", "        "};
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i)
        db.Execute(("Insert Into T(N,C) Values(" + std::to_string(i) + ",'" + texts[i] + "')").c_str());
    struct Both : CDaoRecordset {
        using CDaoRecordset::CDaoRecordset;
        CString plain, trimmed;
        void DoFieldExchange(CDaoFieldExchange* fx) override {
            fx->SetFieldType(CDaoFieldExchange::outputColumn);
            DFX_Text(fx, "C", plain);
            DFX_TextTrimRight(fx, "D", trimmed);
        }
    };
    for (const char* sql : {"Select C,C As D From T Order By N", "Select C,1.5 As D From T Order By N"}) {
        SCOPED_TRACE(sql);
        Both rs(&db);
        rs.Open(dbOpenDynaset, sql);
        int rows = 0;
        for (; !rs.IsEOF(); rs.MoveNext(), ++rows) {
            if (std::string(sql).find("1.5") != std::string::npos) {
                EXPECT_STREQ(rs.trimmed, "1.5");
                continue;
            }
            SCOPED_TRACE(rows);
            CString expected = rs.plain;
            expected.TrimRight();
            EXPECT_STREQ(rs.trimmed, expected);
            EXPECT_EQ(rs.plain.GetLength(), static_cast<int>(std::strlen(texts[rows])));
        }
        EXPECT_EQ(rows, static_cast<int>(std::size(texts)));
    }
}

// A CHAR column's padding comes back whole wherever a row is read again (forward,
// backward, after a write drained the set): the plain exchange and GetFieldValue give
// every blank, the trimming one none, a padded number text reads as its number.
TEST(DaoContract, PaddedTextsComeBackWholeFromEveryRowRead) {
    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("a.QXD").c_str());
    db.Execute("Create Table T(N LONG,C CHAR(12),M MEMO)");
    struct Row {
        std::string c;  // put into C, which pads it to 12 bytes
        const char* m;  // put into the memo as it is
    } rows[] = {
        {"ab", "ab"}, {"现金", "  a  b  "}, {"", "            "}, {"12", "x\t  "},
        {"  x", "现金现金现金现金现金现金                  "}, {"abcdefghijkl", ""},
    };
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i)
        db.Execute(("Insert Into T(N,C,M) Values(" + std::to_string(i) + ",'" + rows[i].c + "','" + rows[i].m + "')")
                       .c_str());
    for (Row& row : rows) row.c.resize(12, ' ');
    struct Read : CDaoRecordset {
        using CDaoRecordset::CDaoRecordset;
        CString c, m, trimmed;
        LONG n = 0;
        void DoFieldExchange(CDaoFieldExchange* fx) override {
            fx->SetFieldType(CDaoFieldExchange::outputColumn);
            DFX_Text(fx, "C", c);
            DFX_Text(fx, "M", m);
            DFX_TextTrimRight(fx, "C", trimmed);
            DFX_Long(fx, "NC", n);
        }
    } rs(&db);
    const auto check = [&](int i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(rs.c, rows[i].c.c_str());
        EXPECT_STREQ(rs.m, rows[i].m);
        EXPECT_STREQ(rs.GetFieldValue(0).strValue, rows[i].c.c_str());
        EXPECT_STREQ(rs.GetFieldValue("M").strValue, rows[i].m);
        CString trimmed = rows[i].c.c_str();
        trimmed.TrimRight();
        EXPECT_STREQ(rs.trimmed, trimmed);
        EXPECT_EQ(rs.n, i == 3 ? 12 : 0);
    };
    rs.Open(dbOpenDynaset, "Select C,M,Iif(N=3,C,'') As NC From T Order By N");
    for (int i = 0; !rs.IsEOF(); rs.MoveNext(), ++i) check(i);
    rs.MovePrev();
    for (int i = static_cast<int>(std::size(rows)) - 1; !rs.IsBOF(); rs.MovePrev(), --i) check(i);
    // A write drains the rest of an open set into the cursor; its rows read the same.
    rs.Open(dbOpenDynaset, "Select C,M,Iif(N=3,C,'') As NC From T Order By N");
    db.Execute("Update T Set N=N+100 Where N=0");
    for (int i = 0; !rs.IsEOF(); rs.MoveNext(), ++i) check(i);
    rs.MoveFirst();
    check(0);
}

// Rows of every size read back the same forward, backward, through a forward-only
// recordset and through a recordset that writes into the memory an earlier one left:
// texts longer than 255 bytes or with more blanks, rows larger than a block, and
// enough rows to fill many blocks.
TEST(DaoContract, RowsOfEverySizeReadTheSameFromEveryCursor) {
    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("a.QXD").c_str());
    db.Execute("Create Table T(N LONG,C MEMO)");
    constexpr int kRows = 3000;
    const auto text = [](int i) {
        std::string t = i % 7 == 0 ? "现金" + std::to_string(i) : "row " + std::to_string(i);
        if (i == 10 || i == 2000) t += std::string(100000, 'x');  // a row larger than a block
        if (i % 50 == 0) t += std::string(300, 'y');
        return t + std::string(static_cast<size_t>(i % 400), ' ');
    };
    {
        CDaoTransaction t(&db);
        for (int i = 0; i < kRows; ++i)
            db.Execute(("Insert Into T(N,C) Values(" + std::to_string(i) + ",'" + text(i) + "')").c_str());
        t.Commit();
    }
    struct Read : CDaoRecordset {
        using CDaoRecordset::CDaoRecordset;
        CString c;
        LONG n = 0;
        void DoFieldExchange(CDaoFieldExchange* fx) override {
            fx->SetFieldType(CDaoFieldExchange::outputColumn);
            DFX_Long(fx, "N", n);
            DFX_Text(fx, "C", c);
        }
    };
    const char* sql = "Select N,C From T Order By N";
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Read rs(&db);
        rs.Open(dbOpenDynaset, sql);
        int i = 0;
        for (; !rs.IsEOF(); rs.MoveNext(), ++i) {
            ASSERT_EQ(rs.n, i);
            ASSERT_EQ(std::string(rs.c.GetString()), text(i));
        }
        EXPECT_EQ(i, kRows);
        for (rs.MovePrev(), --i; !rs.IsBOF(); rs.MovePrev(), --i) ASSERT_EQ(std::string(rs.c.GetString()), text(i));
        EXPECT_EQ(i, -1);
    }
    Read forward(&db);
    forward.Open(dbOpenDynaset, sql, dbForwardOnly);
    int i = 0;
    for (; !forward.IsEOF(); forward.MoveNext(), ++i) {
        ASSERT_EQ(forward.n, i);
        ASSERT_EQ(std::string(forward.GetFieldValue(1).strValue.GetString()), text(i));
    }
    EXPECT_EQ(i, kRows);
}

}  // namespace
