// Database files with the program's passwords, their migration, table copy and existence tests.
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Tries exactly one password, past OpenDatabase and its list of candidates, and so shows which
// password a file really has. Any DAO error counts as a refusal, a missing file included. The
// local database is closed again on return.
bool PlainOpen(const std::string& path, const CString& password) {
    CDaoDatabase db;
    try {
        db.Open(path.c_str(), FALSE, FALSE, ";pwd=" + password);
        return true;
    } catch (CDaoException&) {
        return false;
    }
}

// Create leaves the file without a password, so the old password given to NewPassword is empty.
// With an empty argument the file stays unprotected.
void MakeFile(const std::string& path, const CString& password) {
    CDaoDatabase db;
    db.Create(path.c_str());
    if (!password.IsEmpty()) db.NewPassword("", password);
    db.Execute("Create Table T(K LONG)");
}

// The list is emptied before it is filled, so "stale" is gone and the count is 2. The order
// matters: the current password comes first, then the older one. The migration password is not a
// candidate.
TEST(DbFiles, PasswordsAndCandidates) {
    CStringArray c;
    c.Add("stale");
    EXPECT_EQ(GetPasswordCandidates(c), 2);
    EXPECT_EQ(c[0], GetCurrentPassword());
    EXPECT_EQ(c[1], GetOlderPassword());
    EXPECT_EQ(GetCurrentPassword().GetLength(), 9);
    EXPECT_EQ(GetOlderPassword().GetLength(), 13);
    EXPECT_EQ(GetMigrationPassword().GetLength(), 10);
}

// The built-in passwords have the program's forms, can be set through the
// environment, and never appear in what an open tells the caller.
TEST(DbFiles, PasswordsAreSettings) {
    // Values set in the tester's own environment would replace the built-in ones whose forms are
    // checked here.
    for (const char* v : {"VEXLOR_DB_PASSWORD", "VEXLOR_DB_PASSWORD_OLD", "VEXLOR_DB_PASSWORD_MIGRATION"}) unsetenv(v);
    // In a form, "a" stands for any lower-case letter and "A" for any upper-case one; other
    // characters must match exactly. "aa.AAA.aa" thus accepts "zz.ABC.zz". The length is compared
    // first, so the loop cannot run past the form.
    auto shaped = [](const CString& text, const char* form) {
        if (text.GetLength() != static_cast<int>(std::strlen(form))) return false;
        for (int i = 0; i < text.GetLength(); ++i) {
            char c = text[i];
            bool ok = form[i] == 'a' ? (c >= 'a' && c <= 'z') : form[i] == 'A' ? (c >= 'A' && c <= 'Z') : c == form[i];
            if (!ok) return false;
        }
        return true;
    };
    EXPECT_TRUE(shaped(GetCurrentPassword(), "aa.AAA.aa"));
    EXPECT_TRUE(shaped(GetOlderPassword(), "aa.AAAAAAA.aa"));
    EXPECT_TRUE(shaped(GetMigrationPassword(), "Aaaaaaaaaa"));

    vxtest::TempDir dir;
    std::string path = dir.file("2025.QXD");
    // The variable is changed several times within one process, so the passwords must be looked up
    // at each use and not kept from the first.
    setenv("VEXLOR_DB_PASSWORD", "zz.ABC.zz", 1);
    CDaoDatabase db;
    ASSERT_TRUE(CreateDatabase(&db, path.c_str()));
    db.Close();
    EXPECT_TRUE(PlainOpen(path, "zz.ABC.zz"));
    unsetenv("VEXLOR_DB_PASSWORD");
    // With the variable gone the candidates are the built-in passwords again, and none of them
    // fits the file.
    EXPECT_FALSE(OpenDatabase(&db, path.c_str()));
    try {
        db.Open(path.c_str(), FALSE, FALSE, ";pwd=" + GetCurrentPassword());
        ADD_FAILURE();
    } catch (CDaoException& e) {
        // 3031 is the DAO engine's error for a wrong password. Its description must not repeat the
        // password that was tried.
        EXPECT_EQ(e.m_pErrorInfo->m_lErrorCode, 3031);
        EXPECT_EQ(e.m_pErrorInfo->m_strDescription.Find(GetCurrentPassword()), -1);
    }
    setenv("VEXLOR_DB_PASSWORD", "zz.ABC.zz", 1);
    ASSERT_TRUE(OpenDatabase(&db, path.c_str()));
    // The connect string of an open database must not give the password away either.
    EXPECT_EQ(db.GetConnect().Find("zz.ABC.zz"), -1);
    // The environment belongs to the whole process, and later tests expect the built-in passwords.
    unsetenv("VEXLOR_DB_PASSWORD");
}

TEST(DbFiles, CreateOpenAndReopen) {
    vxtest::TempDir dir;
    std::string path = dir.file("2024.QXD");
    CDaoDatabase db;
    ASSERT_TRUE(CreateDatabase(&db, path.c_str()));
    db.Close();
    EXPECT_FALSE(PlainOpen(path, ""));  // a created file refuses an open without password
    EXPECT_TRUE(PlainOpen(path, GetCurrentPassword()));
    ASSERT_TRUE(OpenDatabase(&db, path.c_str()));
    // Already open: true, and the object stays on its file.
    EXPECT_TRUE(OpenDatabase(&db, dir.file("other.QXD").c_str()));
    EXPECT_STREQ(db.GetName(), path.c_str());
    EXPECT_TRUE(ReopenDatabase(&db));
    EXPECT_TRUE(db.IsOpen());
    CDaoDatabase closed;
    // There is no open file to return to, so the answer is false and not an exception.
    EXPECT_FALSE(ReopenDatabase(&closed));
    EXPECT_FALSE(CreateDatabase(&closed, path.c_str()));  // the file exists

    std::string older = dir.file("2023.QXD"), stranger = dir.file("2022.QXD");
    MakeFile(older, GetOlderPassword());
    MakeFile(stranger, "ab.XYZ.cd");
    CDaoDatabase o, s;
    // The current password fails on this file and the older one, second in the list, opens it. The
    // stranger's password is in neither place, and the object must be left closed.
    EXPECT_TRUE(OpenDatabase(&o, older.c_str()));
    EXPECT_FALSE(OpenDatabase(&s, stranger.c_str()));
    EXPECT_FALSE(s.IsOpen());
    // The old password given must be the file's own; a wrong one answers false. So does a database
    // that is not open.
    EXPECT_FALSE(ChangeDatabasePassword(&o, "wrong", "x"));
    EXPECT_FALSE(ChangeDatabasePassword(&closed, "", "x"));
}

TEST(DbFiles, PasswordMigration) {
    vxtest::TempDir dir;
    std::string older = dir.file("2023.QXD"), none = dir.file("2021.QXD");
    MakeFile(older, GetOlderPassword());
    MakeFile(none, "");

    CDaoDatabase db;
    ASSERT_TRUE(OpenDatabase(&db, older.c_str()));
    // Changing the password needs the file exclusively. Afterwards the object must be open again
    // in shared mode, so that other workstations can get in.
    EXPECT_TRUE(UpgradeDatabasePassword(&db));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_FALSE(db.IsExclusive());
    EXPECT_TRUE(PlainOpen(older, GetCurrentPassword()));
    EXPECT_FALSE(PlainOpen(older, GetOlderPassword()));
    EXPECT_TRUE(UpgradeDatabasePassword(&db));  // the second finds the current password at once
    db.Close();

    CDaoDatabase n;
    // A file without any password opens as well, and the upgrade gives it the current one.
    ASSERT_TRUE(OpenDatabase(&n, none.c_str()));
    EXPECT_TRUE(UpgradeDatabasePassword(&n));
    n.Close();
    EXPECT_FALSE(PlainOpen(none, ""));
    EXPECT_TRUE(PlainOpen(none, GetCurrentPassword()));
    EXPECT_FALSE(UpgradeDatabasePassword(&n));  // not open

    // Another workstation holds the file: no exclusive open, a shared open with the current password only.
    std::string held = dir.file("2020.QXD");
    MakeFile(held, GetOlderPassword());
    // The child process plays the other workstation. It sends one byte through the pipe once it
    // has the file open, so the parent cannot start its upgrade too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        CDaoDatabase other;
        other.Open(held.c_str(), FALSE, FALSE, ";pwd=" + GetOlderPassword());
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(1);
        // Holds the file for half a second; the parent's open and its upgrade attempt have to fall
        // within that time.
        usleep(500000);
        // _exit skips the destructors and exit handlers the child inherited by fork, which would
        // otherwise act on the parent's test directory and gtest state.
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    CDaoDatabase h;
    ASSERT_TRUE(OpenDatabase(&h, held.c_str()));
    // The exclusive open is refused, and the shared open with the current password fails because
    // the file still has the older one. The object therefore ends closed.
    EXPECT_FALSE(UpgradeDatabasePassword(&h));
    EXPECT_FALSE(h.IsOpen());
    int status = 0;
    // Waits until the child is gone, and with it its hold on the file, before the unchanged
    // password is checked.
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(PlainOpen(held, GetOlderPassword()));
}

// Source and target start with the same empty table, and only the source gets rows. These hold
// what a copy through SQL text could spoil: seven decimals, a very small number, quotes, Chinese
// text and Nulls in numbers and text. The directory is declared before the databases, so they are
// closed before it goes.
class CopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDatabase(&src, dir.file("src.QXD").c_str()));
        ASSERT_TRUE(CreateDatabase(&dst, dir.file("dst.QXD").c_str()));
        for (CDaoDatabase* d : {&src, &dst}) d->Execute("Create Table Subt(KNO CHAR(14),CLAS SHORT,MY DOUBLE,NA CHAR(20))");
        src.Execute("Insert Into Subt(KNO,CLAS,MY,NA) Values('1001',1,0.1234567,'现金')");
        src.Execute("Insert Into Subt(KNO,CLAS,MY,NA) Values('1002',2,Null,'O''Brien''s')");
        src.Execute("Insert Into Subt(KNO,CLAS,MY,NA) Values('1003',Null,1e-300,Null)");
    }
    vxtest::TempDir dir;
    CDaoDatabase src, dst;
};

// Says it has a parent so that the copy sends it timer ticks. Only the last text is kept.
struct Recorder : CCopyStatusSink {
    int timers = 0;
    CString last;
    bool HasParent() const override { return true; }
    void SendParentTimer() override { ++timers; }
    void SetText(const CString& t) override { last = t; }
};

TEST_F(CopyTest, RowsCopyExactlyWithNullsAndQuotes) {
    ASSERT_TRUE(CopyTableRows(&src, &dst, "SUBT", nullptr, 0));
    EXPECT_EQ(QueryLong(&dst, "Select Count(*) From Subt"), 3);
    // Written with six decimals the value would arrive as 0.123457 and the comparison would find
    // no row.
    EXPECT_EQ(QueryLong(&dst, "Select Count(*) From Subt Where MY=0.1234567"), 1);  // not six decimals
    EXPECT_EQ(QueryLong(&dst, "Select Count(*) From Subt Where MY=1e-300"), 1);
    EXPECT_EQ(QueryLong(&dst, "Select Count(*) From Subt Where MY Is Null"), 1);
    EXPECT_EQ(QueryLong(&dst, "Select Count(*) From Subt Where CLAS Is Null And NA Is Null"), 1);
    EXPECT_EQ(QueryText(&dst, "Select Rtrim(NA) From Subt Where KNO='1002'"), CString("O'Brien's"));
    EXPECT_EQ(QueryText(&dst, "Select Rtrim(NA) From Subt Where KNO='1001'"), CString("现金"));
}

TEST_F(CopyTest, KeyedCopySkipsExistingKeys) {
    dst.Execute("Insert Into Subt(KNO,CLAS,MY,NA) Values('1001',9,9,'kept')");
    Recorder status;
    // The 1 is the number of key columns that follow. 1001 is already in the target and is
    // skipped; 1002 and 1003 are added, which makes 3.
    ASSERT_TRUE(CopyTableRows(&src, &dst, "Subt", &status, 1, "kno"));
    EXPECT_EQ(QueryLong(&dst, "Select Count(*) From Subt"), 3);
    EXPECT_EQ(QueryText(&dst, "Select Rtrim(NA) From Subt Where KNO='1001'"), CString("kept"));
    // One tick for each source row, the skipped 1001 included. The text shows the key as a quoted
    // SQL value.
    EXPECT_EQ(status.timers, 3);
    EXPECT_EQ(status.last, CString("'1003'  "));
}

TEST_F(CopyTest, AKeyThatIsNoColumnFailsTheKeyQuery) {
    // The key query's error is not the copy's to catch; nothing is written.
    EXPECT_THROW(CopyTableRows(&src, &dst, "Subt", nullptr, 1, "NOPE"), CDaoException);
    EXPECT_EQ(QueryLong(&dst, "Select Count(*) From Subt"), 0);
    ASSERT_TRUE(CopyTableRows(&src, &dst, "Subt", nullptr, 2, "CLAS", "KNO"));  // two keys, one a Null
    // The second run must add nothing. Row 1003 has a Null in CLAS, and a plain "=" is never true
    // for Null in SQL, so the key test has to treat Null separately or 1003 would come in twice.
    ASSERT_TRUE(CopyTableRows(&src, &dst, "Subt", nullptr, 2, "CLAS", "KNO"));
    EXPECT_EQ(QueryLong(&dst, "Select Count(*) From Subt"), 3);
}

TEST_F(CopyTest, FailuresWriteNothing) {
    // 1003 is the last source row, so two rows are already inserted when the index refuses it.
    // That makes the rollback visible.
    dst.Execute("Create Unique Index Subt On Subt(KNO)");
    dst.Execute("Insert Into Subt(KNO) Values('1003')");
    EXPECT_FALSE(CopyTableRows(&src, &dst, "Subt", nullptr, 0));  // the unique index refuses 1003
    EXPECT_EQ(QueryLong(&dst, "Select Count(*) From Subt"), 1);   // 1001 and 1002 rolled back
    EXPECT_FALSE(CopyTableRows(&src, &dst, "Nope", nullptr, 0));
    for (CDaoDatabase* d : {&src, &dst}) d->Execute("Create Table D(K LONG,T DATETIME)");
    src.Execute("Insert Into D(K) Values(1)");
    // A table with a DATETIME column is refused as a whole, even though T is Null in its only row
    // and K alone could be copied.
    EXPECT_FALSE(CopyTableRows(&src, &dst, "D", nullptr, 0));
    EXPECT_EQ(QueryLong(&dst, "Select Count(*) From D"), 0);
}

TEST_F(CopyTest, ATargetLockedByAnotherWriterAnswersFalse) {
    CDaoWorkspace elsewhere;  // another session: its lock holds as another workstation's would
    CDaoDatabase holder(&elsewhere), target;
    ASSERT_TRUE(OpenDatabase(&holder, dir.file("dst.QXD").c_str()));
    // The open transaction with its insert keeps the write lock on the target file until the
    // rollback below.
    holder.m_pWorkspace->BeginTrans();
    holder.Execute("Insert Into Subt(KNO) Values('9')");
    target.SetQueryTimeout(0);
    ASSERT_TRUE(OpenDatabase(&target, dir.file("dst.QXD").c_str()));
    // The copy has to give up by itself: the rollback that frees the lock comes later in this same
    // thread, so a copy that waited for it would never return.
    EXPECT_FALSE(CopyTableRows(&src, &target, "Subt", nullptr, 0));
    holder.m_pWorkspace->Rollback();
    EXPECT_TRUE(CopyTableRows(&src, &target, "Subt", nullptr, 0));
    // The holder's row 9 went with its rollback, so only the three copied rows are left.
    EXPECT_EQ(QueryLong(&dst, "Select Count(*) From Subt"), 3);
}

TEST_F(CopyTest, WholeFileCopy) {
    src.Execute("Create Table Second(N LONG)");
    src.Execute("Insert Into Second(N) Values(5)");
    std::string s = dir.file("src.QXD"), t = dir.file("dst.QXD");
    src.Close();
    // The result is a message, empty on success. A missing target is reported as not existing, a
    // missing source as an open that failed.
    CString missing = CopyTableFromFile(s.c_str(), dir.file("none.QXD").c_str());
    EXPECT_EQ(missing, CString("“") + dir.file("none.QXD").c_str() + "” 不存在！");
    EXPECT_EQ(CopyTableFromFile(dir.file("none.QXD").c_str(), t.c_str()),
              CString("打开 “") + dir.file("none.QXD").c_str() + "” 失败！");
    EXPECT_EQ(CopyTableFromFile(s.c_str(), t.c_str()), CString("拷贝表 “Second” 失败！"));  // target lacks it
    dst.Execute("Create Table Second(N LONG)");
    // The next copy has no key to skip rows by. Rows the failed run may already have put into Subt
    // would be there twice and spoil the count of 3.
    dst.Execute("Delete From Subt");
    EXPECT_EQ(CopyTableFromFile(s.c_str(), t.c_str()), CString());
    EXPECT_EQ(QueryLong(&dst, "Select Count(*) From Subt"), 3);
    EXPECT_EQ(QueryLong(&dst, "Select Sum(N) From Second"), 5);
}

// Names are compared without regard to case, but as a whole: "subtx" is not Subt. A missing table
// is a plain false for TableExists, while FieldExists throws, so the table has to be known to
// exist before its fields are asked for.
TEST_F(CopyTest, TableAndFieldExistence) {
    EXPECT_TRUE(TableExists(&src, "subt"));
    EXPECT_FALSE(TableExists(&src, "subtx"));
    EXPECT_TRUE(FieldExists(&src, "Subt", "na"));
    EXPECT_FALSE(FieldExists(&src, "Subt", "NB"));
    EXPECT_THROW(FieldExists(&src, "Nope", "NA"), CDaoException);
}

}  // namespace
