// Database files: passwords, shared and exclusive opens, transactions, damaged files, compaction.
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/SqlText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// Gives the row count as text, so callers compare it with strings such as "2". A new recordset
// runs the query at each call, which lets one connection be asked again after every change. The
// table name goes into the SQL unquoted, so it must be a plain identifier.
std::string Count(CDaoDatabase& db, const char* table) {
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, (std::string("Select Count(*) From ") + table).c_str());
    return rs.GetFieldValue(0).strValue.GetString();
}

// Turns an open attempt into a number: 0 when it succeeded, otherwise the code of the exception.
// The database object is local, so a successful open ends with the call and does not stand in the
// way of a later exclusive open.
long OpenError(const std::string& path, const char* connect, BOOL exclusive = FALSE) {
    CDaoDatabase db;
    try {
        db.Open(path.c_str(), exclusive, FALSE, connect);
    } catch (CDaoException& e) {
        // A refused open must leave the object closed, whatever the reason for the refusal.
        EXPECT_FALSE(db.IsOpen());
        return e.GetErrorCode();
    }
    return 0;
}

TEST(DaoDatabase, PasswordIsCheckedAtEveryOpen) {
    vxtest::TempDir dir;
    std::string path = dir.file("2024.QXD");
    {
        CDaoDatabase db;
        db.Create(path.c_str());
        db.NewPassword("", "ab.CDE.fg");
        db.Execute("Create Table T(K LONG)");
    }
    EXPECT_EQ(OpenError(path, ""), kJetBadPassword);
    EXPECT_EQ(OpenError(path, ";pwd=wrong"), kJetBadPassword);
    // The keyword is accepted in upper and lower case; the password itself is passed exactly as it
    // was set.
    EXPECT_EQ(OpenError(path, ";PWD=ab.CDE.fg"), 0);
    // The password is stored only as a salted hash.
    std::ifstream in(path, std::ios::binary);
    // The whole file is read as raw bytes, so the password would be found wherever in the file it
    // stood.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("ab.CDE.fg"), std::string::npos);

    CDaoDatabase db;
    db.Open(path.c_str(), FALSE, FALSE, ";pwd=ab.CDE.fg");
    // A wrong old password must also leave the stored one unchanged: the next call still succeeds
    // with the old value.
    EXPECT_THROW(db.NewPassword("wrong", "x"), CDaoException);
    // An empty new password removes the protection.
    db.NewPassword("ab.CDE.fg", "");
    db.Close();
    EXPECT_EQ(OpenError(path, ";pwd=anything"), 0);  // a file without password opens with any
}

TEST(DaoDatabase, ExclusiveOpenDeleteAndReplaceWaitForEveryUser) {
    vxtest::TempDir dir;
    std::string path = dir.file("2024.QXD"), other = dir.file("2023.QXD");
    {
        // The replacement file is created and closed first, so the refusal to replace further down
        // can only come from the target being in use.
        CDaoDatabase db;
        db.Create(other.c_str());
    }
    CDaoDatabase shared;
    shared.Create(path.c_str());
    // The holder is in this same process, so the check has to see other connections here as well
    // as other processes. None of the refused calls may harm the file, which is opened again right
    // after them.
    EXPECT_EQ(OpenError(path, "", TRUE), kJetFileInUse);
    EXPECT_TRUE(DaoIsDatabaseInUse(path.c_str()));
    EXPECT_FALSE(DaoDeleteDatabaseFile(path.c_str()));
    EXPECT_FALSE(DaoReplaceDatabaseFile(other.c_str(), path.c_str()));
    EXPECT_EQ(OpenError(path, ""), 0);  // a second shared open is fine
    shared.Close();

    CDaoDatabase exclusive;
    exclusive.Open(path.c_str(), TRUE);
    EXPECT_EQ(OpenError(path, ""), kJetOpenedExclusively);
    exclusive.Close();

    // Another process holding the file open until told to go.
    int ready[2], go[2];
    // The child reports over "ready" that it has the file open, and the parent releases it over
    // "go". This fixes the order of the two processes without any sleeping.
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t child = fork();
    if (child == 0) {
        CDaoDatabase db;
        db.Open(path.c_str());
        char c = 1;
        // Written only after Open has returned, so the byte tells the parent that the file is
        // really held.
        if (write(ready[1], &c, 1) != 1) _exit(1);
        if (read(go[0], &c, 1) != 1) _exit(1);
        // _exit skips destructors and the test framework's shutdown. A normal return would let the
        // child remove the temporary directory the parent is still using. The database is
        // therefore never closed explicitly; the end of the process is what releases it.
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(OpenError(path, "", TRUE), kJetFileInUse);
    EXPECT_FALSE(DaoDeleteDatabaseFile(path.c_str()));
    ASSERT_EQ(write(go[1], &c, 1), 1);
    int status = 0;
    // The child's hold is certain to be gone only once the process has ended, so the replace and
    // the delete must come after this wait.
    waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
    EXPECT_TRUE(DaoReplaceDatabaseFile(other.c_str(), path.c_str()));
    EXPECT_TRUE(DaoDeleteDatabaseFile(path.c_str()));
    EXPECT_FALSE(DaoIsDatabaseInUse(path.c_str()));
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    // The lock file beside the database has to disappear together with it.
    EXPECT_NE(access((path + ".lck").c_str(), F_OK), 0);
}

TEST(DaoDatabase, WorkspaceTransactions) {
    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("t.mdb").c_str());
    db.Execute("Create Table T(K LONG)");
    db.m_pWorkspace->BeginTrans();
    db.Execute("Insert Into T(K) Values(1)");
    // The nested level can be undone alone: its rollback drops the 2, the outer commit keeps the
    // 1, and one row remains.
    db.m_pWorkspace->BeginTrans();
    db.Execute("Insert Into T(K) Values(2)");
    db.m_pWorkspace->Rollback();
    db.m_pWorkspace->CommitTrans();
    EXPECT_EQ(Count(db, "T"), "1");
    db.m_pWorkspace->BeginTrans();
    db.Execute("Delete From T");
    db.m_pWorkspace->Rollback();
    EXPECT_EQ(Count(db, "T"), "1");
    // Both levels are finished by now, so there is nothing to commit and the call has to raise.
    EXPECT_THROW(db.m_pWorkspace->CommitTrans(), CDaoException);
}

TEST(DaoDatabase, DamagedTruncatedAndMissingFilesRaise) {
    vxtest::TempDir dir;
    std::string garbage = dir.file("garbage.mdb");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is opened as a database.
    std::ofstream(garbage) << std::string(5000, 'x');
    EXPECT_EQ(OpenError(garbage, ""), kJetUnrecognizedFormat);
    EXPECT_EQ(OpenError(dir.file("none.mdb"), ""), kJetFileNotFound);

    std::string path = dir.file("cut.mdb");
    {
        CDaoDatabase db;
        db.Create(path.c_str());
        db.Execute("Create Table T(K LONG,V CHAR(200))");
        // One transaction around the 2000 inserts makes them a single commit instead of 2000.
        db.m_pWorkspace->BeginTrans();
        for (int i = 0; i < 2000; ++i) db.Execute(("Insert Into T(K,V) Values(" + std::to_string(i) + ",'v')").c_str());
        db.m_pWorkspace->CommitTrans();
    }
    ASSERT_EQ(truncate(path.c_str(), 40000), 0);
    // The damage may show at the open or only at the query, and either is accepted as long as it
    // raises with a description. Sum(K) has to visit every row, so it cannot succeed on the part
    // that is left.
    try {
        CDaoDatabase db;
        db.Open(path.c_str());
        CDaoRecordset rs(&db);
        rs.Open(dbOpenDynaset, "Select Sum(K) From T");
        ADD_FAILURE() << "a truncated file read without error";
    } catch (CDaoException& e) {
        EXPECT_FALSE(e.GetDescription().IsEmpty());
    }
    CDaoDatabase created;
    EXPECT_THROW(created.Create(garbage.c_str()), CDaoException);  // never over an existing file
}

TEST(DaoDatabase, CompactionKeepsDataAndPassword) {
    vxtest::TempDir dir;
    std::string src = dir.file("a.mdb"), dst = dir.file("a.mdb_qxCopy");
    {
        CDaoDatabase db;
        db.Create(src.c_str());
        db.NewPassword("", "pw");
        db.Execute("Create Table T(K LONG,V CHAR(4))");
        // The index bears the name of its table, which SQLite itself refuses, so the layer has to
        // keep the two apart.
        db.Execute("Create Index T On T(K)");
        db.Execute("Insert Into T(K,V) Values(7,'ab')");
        // The source must not be in use.
        EXPECT_THROW(CDaoWorkspace::CompactDatabase(src.c_str(), dst.c_str(), dbLangGeneral, 0, ";pwd=pw"),
                     CDaoException);
    }
    // The failed attempt must not leave a target file behind, because the next call uses the same
    // target and an existing one is an error.
    EXPECT_THROW(CDaoWorkspace::CompactDatabase(src.c_str(), dst.c_str(), dbLangGeneral, 0, ";pwd=no"), CDaoException);
    CDaoWorkspace::CompactDatabase(src.c_str(), dst.c_str(), dbLangGeneral, 0, ";pwd=pw");
    // The copy asks for the password although none was set on it: compaction carried it over from
    // the source.
    EXPECT_EQ(OpenError(dst, ""), kJetBadPassword);
    CDaoDatabase db;
    db.Open(dst.c_str(), FALSE, FALSE, ";pwd=pw");
    EXPECT_EQ(Count(db, "T"), "1");
    EXPECT_THROW(CDaoWorkspace::CompactDatabase(src.c_str(), dst.c_str()), CDaoException);  // target exists
}

TEST(DaoDatabase, TextsAreStoredAsUtf8InWalMode) {
    vxtest::TempDir dir;
    std::string path = dir.file("u.mdb");
    {
        CDaoDatabase db;
        // Called before Create, so that the file is already in write-ahead-log mode when the
        // journal mode is asked for below.
        db.SetOwnUserFile();
        db.Create(path.c_str());
        db.Execute("Create Table T(V CHAR(10))");
        db.Execute("Insert Into T(V) Values('现金')");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db.RequireConnection().Handle(), "PRAGMA journal_mode", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
        // The statement must be finalized before the scope closes the database, since SQLite does
        // not close a connection with open statements cleanly.
        sqlite3_finalize(st);
    }
    sqlite3* raw = nullptr;
    // SQLite is used directly here, so the text compared is what the file holds, with no
    // conversion by the recordset classes in between.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // rtrim makes the comparison independent of any blanks that pad the CHAR(10) column.
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT rtrim(V) FROM T", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), "\xE7\x8E\xB0\xE9\x87\x91");  // UTF-8
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

// The row's columns read by position give what bound fields of the same type give.
struct BoundRow : CDaoRecordset {
    using CDaoRecordset::CDaoRecordset;
    // Column T is bound twice, once as it is and once without its trailing white space, to give a
    // counterpart to both ways of calling ReadText.
    void DoFieldExchange(CDaoFieldExchange* pFX) override {
        DFX_Long(pFX, "L", l);
        DFX_Double(pFX, "D", d);
        DFX_Text(pFX, "T", text);
        DFX_TextTrimRight(pFX, "T", trimmed);
    }
    LONG l = 0;
    double d = 0;
    CString text, trimmed;
};

TEST(DaoDatabase, ColumnsReadByPositionAsTheFieldExchangeReadsThem) {
    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("r.mdb").c_str());
    // L and D are text columns although they are read as numbers, so every numeric read below goes
    // through a conversion from text.
    db.Execute("Create Table R(N LONG,L CHAR(20),D CHAR(20),T CHAR(12))");
    // The rows cover trailing blanks, nulls, a number with blanks around it, text that is no
    // number, and a tab before the last blank. The fourth row holds 3000000000, above the Long
    // limit of 2147483647.
    db.Execute("Insert Into R(N,L,D,T) Values(1,'42','2.5','现金  ')");
    db.Execute("Insert Into R(N,L,D,T) Values(2,Null,Null,Null)");
    db.Execute("Insert Into R(N,L,D,T) Values(3,' 7 ','x','ab\t ')");
    db.Execute("Insert Into R(N,L,D,T) Values(4,'3000000000','1e3','')");
    const char* sql = "Select L,D,T,N From R Order By N";
    BoundRow bound(&db);
    bound.Open(dbOpenDynaset, sql);
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, sql);
    // Both recordsets start on the first row and move together. After the third row only rs moves
    // on, so it alone stands on the fourth row when the loop ends.
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rs.ReadLong(0), bound.l);
        EXPECT_EQ(rs.ReadDouble(1), bound.d);
        CString text;
        // FALSE keeps the trailing white space; without the argument, as in the next read, it is
        // trimmed.
        rs.ReadText(2, text, FALSE);
        EXPECT_EQ(text, bound.text);
        rs.ReadText(2, text);
        EXPECT_EQ(text, bound.trimmed);
        EXPECT_EQ(rs.IsNullAt(2) != FALSE, row == 2);
        if (row < 3) bound.MoveNext();  // the bound fields would overflow on the fourth row
        rs.MoveNext();
    }
    // A number beyond a Long is the overflow error, as for a bound field; a column beyond
    // the row is not found; past the last row there is no current row.
    try {
        rs.ReadLong(0);
        ADD_FAILURE() << "no overflow";
    } catch (CDaoException& e) {
        EXPECT_EQ(e.GetErrorCode(), kJetOverflow);
    }
    // The failed ReadLong leaves the row readable, and the text '1e3' is understood as 1000.
    EXPECT_EQ(rs.ReadDouble(1), 1000);
    try {
        // The query has four columns, at positions 0 to 3, so 4 is the first one beyond the row.
        rs.ReadDouble(4);
        ADD_FAILURE() << "column found";
    } catch (CDaoException& e) {
        EXPECT_EQ(e.GetErrorCode(), kJetItemNotFound);
    }
    rs.MoveNext();
    try {
        CString text;
        rs.ReadText(0, text);
        ADD_FAILURE() << "a current row";
    } catch (CDaoException& e) {
        EXPECT_EQ(e.GetErrorCode(), kJetNoCurrentRecord);
    }
}

// A new file with one table S(V), and a commit into it by another connection.
struct FileWithOneTable {
    FileWithOneTable() {
        db.Create(path.c_str());
        db.Execute("Create Table S(V LONG)");
    }
    // Commits through a separate SQLite connection that is closed again before returning.
    // ASSERT_EQ needs a function returning void, and its failure leaves only this function, not
    // the test that called it.
    void InsertByAnotherConnection(int value) {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const std::string sql = "INSERT INTO S(V) VALUES(" + std::to_string(value) + ")";
        EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
    // The order of these members matters. The directory must exist before the path is taken from
    // it, and since destruction runs backwards, the database is closed before the directory goes.
    vxtest::TempDir dir;
    const std::string path = dir.file("s.mdb");
    CDaoDatabase db;
};

// A stamp stays while nothing changes and moves with a write here, a commit of
// another connection and a schema change; reading it leaves no transaction open.
TEST(DaoDatabase, ChangeStampsSeeEveryWriteAndLeaveNoTransaction) {
    FileWithOneTable file;
    CDaoDatabase& db = file.db;
    vx::dao::DbConnection& c = db.RequireConnection();
    auto stamp = c.CurrentChangeStamp();
    EXPECT_FALSE(stamp.inTransaction);
    // A nonzero result means that no transaction is open on the connection, so taking the stamp
    // has ended whatever it began.
    EXPECT_NE(sqlite3_get_autocommit(c.Handle()), 0);
    EXPECT_TRUE(c.CurrentChangeStamp() == stamp);
    db.Execute("Insert Into S(V) Values(1)");
    EXPECT_FALSE(c.CurrentChangeStamp() == stamp);
    // The stamp is taken anew after each change, so that every comparison below answers for one
    // cause alone.
    stamp = c.CurrentChangeStamp();
    file.InsertByAnotherConnection(2);
    EXPECT_FALSE(c.CurrentChangeStamp() == stamp);
    stamp = c.CurrentChangeStamp();
    // No row changes here; the new index by itself has to move the stamp.
    db.Execute("Create Index S1 On S(V)");
    EXPECT_FALSE(c.CurrentChangeStamp() == stamp);
    // Inside a transaction the stamp says so, and the transaction goes on as before.
    db.m_pWorkspace->BeginTrans();
    db.Execute("Insert Into S(V) Values(3)");
    EXPECT_TRUE(c.CurrentChangeStamp().inTransaction);
    db.Execute("Insert Into S(V) Values(4)");
    db.m_pWorkspace->CommitTrans();
    EXPECT_FALSE(c.CurrentChangeStamp().inTransaction);
    EXPECT_NE(sqlite3_get_autocommit(c.Handle()), 0);
    EXPECT_EQ(Count(db, "S"), "4");
}

// Reads inside a read transaction see one committed state: with the rollback
// journal another connection's commit cannot land meanwhile (refused here, where
// it may not wait), in write-ahead-log mode it lands and the reads keep the state
// they began with. Inside a begun transaction it adds nothing: the write's own
// transaction opens and commits as before.
TEST(DaoDatabase, AReadTransactionReadsOneCommittedState) {
    for (const bool logMode : {false, true}) {
        vxtest::TempDir dir;
        const std::string path = dir.file("s.mdb");
        CDaoDatabase db;
        db.SetOwnUserFile(logMode);  // a local file of one user runs in write-ahead-log mode
        db.Create(path.c_str());
        db.Execute("Create Table S(V LONG)");
        vx::dao::DbConnection& c = db.RequireConnection();
        ASSERT_EQ(c.IsWal(), logMode);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const char* insert = "INSERT INTO S(V) VALUES(1)";
        {
            // The transaction lasts as long as this object, up to the closing brace. It needs a
            // name, because an unnamed temporary would end at once.
            const vx::dao::DbConnection::ReadTransaction one(c);
            EXPECT_EQ(Count(db, "S"), "0");
            // The second connection has no busy timeout set, so a refused insert returns
            // immediately instead of waiting for the reader.
            EXPECT_EQ(sqlite3_exec(other, insert, nullptr, nullptr, nullptr), logMode ? SQLITE_OK : SQLITE_BUSY);
            EXPECT_EQ(Count(db, "S"), "0") << logMode;
        }
        EXPECT_NE(sqlite3_get_autocommit(c.Handle()), 0);
        if (!logMode) {
            // Repeats the insert that was refused, now that the read has ended, so both modes go
            // on with exactly one row.
            EXPECT_EQ(sqlite3_exec(other, insert, nullptr, nullptr, nullptr), SQLITE_OK);
        }
        EXPECT_EQ(Count(db, "S"), "1");
        db.m_pWorkspace->BeginTrans();
        {
            // The end of this inner object must not end the surrounding transaction, which the
            // insert and CommitTrans below still need.
            const vx::dao::DbConnection::ReadTransaction one(c);
            EXPECT_EQ(Count(db, "S"), "1");
        }
        db.Execute("Insert Into S(V) Values(2)");
        db.m_pWorkspace->CommitTrans();
        EXPECT_NE(sqlite3_get_autocommit(c.Handle()), 0);
        sqlite3_close(other);
        EXPECT_EQ(Count(db, "S"), "2");
    }
}

// The version a statement read: kept while nobody commits, moved by a commit of
// this connection at once and by another's at the next read; a rollback moves it not.
TEST(DaoDatabase, SeenFileVersionIsTheVersionTheLastStatementRead) {
    FileWithOneTable file;
    CDaoDatabase& db = file.db;
    vx::dao::DbConnection& c = db.RequireConnection();
    const auto read = [&] { return Count(db, "S"); };
    // A first read, so that there is a version to compare with.
    read();
    unsigned seen = c.SeenFileVersion();
    read();
    EXPECT_EQ(c.SeenFileVersion(), seen);
    db.Execute("Insert Into S(V) Values(1)");
    // No read comes in between: the connection's own commit is enough to move the version.
    EXPECT_NE(c.SeenFileVersion(), seen);
    seen = c.SeenFileVersion();
    file.InsertByAnotherConnection(2);
    // This read is needed before the check, since the connection notices another's commit only
    // when it reads the file again.
    EXPECT_EQ(read(), "2");
    EXPECT_NE(c.SeenFileVersion(), seen);
    seen = c.SeenFileVersion();
    db.m_pWorkspace->BeginTrans();
    db.Execute("Insert Into S(V) Values(3)");
    db.m_pWorkspace->Rollback();
    EXPECT_EQ(read(), "2");
    EXPECT_EQ(c.SeenFileVersion(), seen);
}

TEST(SqlText, QuoteAndLikeLiteral) {
    EXPECT_STREQ(SqlQuote("it's"), "'it''s'");
    EXPECT_STREQ(SqlQuote(""), "''");
    EXPECT_STREQ(SqlQuote("现金'"), "'现金'''");
    // Each pattern character is put in brackets and so stands for itself: * becomes [*], and [
    // becomes [[].
    EXPECT_STREQ(SqlLikeLiteral("a*b?c#d[e"), "a[*]b[?]c[#]d[[]e");
    EXPECT_STREQ(SqlDouble(0.1234567), "0.1234567");
    EXPECT_STREQ(SqlDouble(0.1), "0.1");
    // The number is written with as many digits as are needed to read the same double back: 0.1
    // stays short, while 0.1 + 0.2 takes seventeen digits.
    EXPECT_STREQ(SqlDouble(0.1 + 0.2), "0.30000000000000004");
    EXPECT_STREQ(SqlDouble(-1e300), "-1e+300");

    // A quoted value stays a value: it cannot end the text or add a statement.
    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("q.mdb").c_str());
    db.Execute("Create Table T(V CHAR(40))");
    CString evil = "x'); Delete From T; --";
    db.Execute("Insert Into T(V) Values(" + SqlQuote("keep") + ")");
    db.Execute("Insert Into T(V) Values(" + SqlQuote(evil) + ")");
    // Two rows show that both inserts went in and that the Delete inside the text never ran.
    EXPECT_EQ(Count(db, "T"), "2");
    CDaoRecordset rs(&db);
    // The order of the steps counts: the prefix is escaped first, then the * is added as a real
    // wildcard, and the whole is quoted last. Both conditions hold for the second row only, so the
    // count is 1.
    rs.Open(dbOpenDynaset, "Select Count(*) From T Where V=" + SqlQuote(evil) + " And V Like " +
                               SqlQuote(SqlLikeLiteral("x'); ") + "*"));
    EXPECT_STREQ(rs.GetFieldValue(0).strValue, "1");
}

}  // namespace
