// The open year data file: the file and name rules, the SYSTAB facts, the
// operators and rights, and the remembered settings, on real files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "app/YearFileSession.h"
#include "app/YearFileFixture.h"
#include "core/db/DbFiles.h"
#include "core/util/FileNames.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "support/DamagedFile.h"
#include "core/util/RegKey.h"
#include "support/TempDir.h"
#include "support/qt/TestPrompts.h"

namespace {

using vxtest::MakeYearFile;

// Runs CYearFileSession on real year files in a temporary folder. A typical test builds a file
// through the application object, opens it with the shared session, and then reads the session's
// facts, its error code or the messages that the prompts object recorded. The application's
// constructor clears two registry trees, so a test does not see settings stored by an earlier one.
// One session may serve several opens in a test, so the checks also cover what an earlier open
// leaves behind.
class YearFileSessionTest : public ::testing::Test {
protected:
    // Builds the path only; the folder exists on disk once MakeYearFile or WriteBytes has created
    // it.
    CString Folder(const char* name = "账套") const { return CString(dir.path().c_str()) + "/" + name; }
    // Puts raw bytes on disk, so the content need not be a database. The parent folder is made
    // first because an ofstream creates no folders, and the path must contain a slash.
    void WriteBytes(const CString& path, const std::string& bytes) {
        vx::CreateFolderTree(path.Left(path.ReverseFind('/')));
        std::ofstream(vx::NativePath(path), std::ios::binary) << bytes;
    }
    // The last message shown, or empty.
    CString LastMessage() const { return prompts.messages.empty() ? CString() : prompts.messages.back().text; }

    // Members are destroyed in reverse order, so the session goes first and the folder holding its
    // files last.
    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    CYearFileSession file;
};

TEST_F(YearFileSessionTest, CompletesTheExtensionFromTheFileNameOnly) {
    // The folder name holds a dot: searching the whole path for an extension would find one here
    // and leave "2006" without its "zpf".
    const CString folder = Folder("a.b");
    const CString path = MakeYearFile(app, folder, 2006);
    ASSERT_EQ(file.Open(folder + "/2006", "", TRUE, "zpf"), 1);
    EXPECT_EQ(file.GetFilePath(), path);
    EXPECT_EQ(file.GetFolder(), folder);
    EXPECT_EQ(file.GetDataExtension(), "zpf");
    EXPECT_EQ(file.GetYear(), 2006);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.GetDatabase()->IsOpen());
    // A name ending in a dot gets the extension too.
    EXPECT_EQ(file.Open(folder + "/2006.", "", TRUE, "zpf"), 1);
    // The dot is completed, not doubled: "2006." becomes "2006.zpf".
    EXPECT_EQ(file.GetFilePath(), path);

    // A name alone is a file of the current folder.
    const CString current = vx::GetCurrentFolder();
    ASSERT_TRUE(SetCurrentDirectory(folder));
    EXPECT_EQ(file.Open("2006", "", TRUE, "zpf"), 1);
    // The current folder belongs to the whole process. The open above uses EXPECT, which does not
    // leave the test, so this restore runs even when it fails. The path stays as it was given,
    // while the folder is the full one.
    SetCurrentDirectory(current);
    EXPECT_EQ(file.GetFilePath(), "2006.zpf");
    EXPECT_EQ(file.GetFolder(), folder);

    // An extension that is present wins over the default one passed to Open.
    MakeYearFile(app, folder, "2006.bak", 2006);
    ASSERT_EQ(file.Open(folder + "/2006.bak", "", TRUE, "zpf"), 1);
    EXPECT_EQ(file.GetDataExtension(), "bak");
    EXPECT_TRUE(prompts.messages.empty());
}

// The files must exist, or a missing file could be the answer instead. Their content is a single
// byte, so the bad-name code also shows that the name is judged before the database is opened.
// 9999999999 does not fit a 32-bit int.
TEST_F(YearFileSessionTest, ANameThatIsNoYearFailsWithItsMessage) {
    for (const char* name : {"1989.zpf", "06.zpf", "2006a.zpf", "9999999999.zpf"}) {
        SCOPED_TRACE(name);
        WriteBytes(Folder() + "/" + name, "x");
        EXPECT_EQ(file.Open(Folder() + "/" + name, "", TRUE, "zpf"), 0);
        EXPECT_EQ(file.GetLastOpenError(), CYearFileSession::kBadYearName);
        EXPECT_EQ(LastMessage(), "文件名不是由有效年度构成！");
        // MB_OK is 0, so equality also rules out icon flags and further buttons.
        EXPECT_EQ(prompts.messages.back().type, static_cast<UINT>(MB_OK));
    }
    // 19900 is a year by the name rules.
    MakeYearFile(app, Folder(), "19900.zpf", 19900);
    CString path = Folder() + "/19900";
    CString folder;
    int year = 0;
    // Validation can be called without opening. The path comes without its extension although the
    // file on disk is 19900.zpf, and the year comes back through the reference.
    EXPECT_EQ(file.ValidateFilePath(path, folder, year, TRUE), 1);
    EXPECT_EQ(year, 19900);
}

TEST_F(YearFileSessionTest, AYearThatDiffersFromTheNameSuggestsTheRightName) {
    // The name says 2006 and SYSTAB says 2007. SYSTAB decides: the suggested name and GetYear both
    // give 2007.
    const CString path = MakeYearFile(app, Folder(), "2006.zpf", 2007);
    EXPECT_EQ(file.Open(path, "", TRUE, "zpf"), 0);
    EXPECT_EQ(file.GetLastOpenError(), CYearFileSession::kYearMismatch);
    EXPECT_EQ(LastMessage(), "文件名中的年度与实际账务年度不相符！\n文件名应当改为：“2007.zpf”");
    EXPECT_EQ(file.GetYear(), 2007);
    // The database stays open, the file does not count as open.
    EXPECT_FALSE(file.IsOpen());
    // An open database is therefore no proof of an open file; callers have to ask the session's
    // IsOpen.
    EXPECT_TRUE(file.GetDatabase()->IsOpen());
}

TEST_F(YearFileSessionTest, BadFilesAnswerWithTheirCodeAndMessage) {
    const CString good = MakeYearFile(app, Folder(), 2006);
    // A folder with a data file's name. The case below asks for "2005", so the folder is met only
    // after the extension is completed.
    vx::CreateFolderTree(Folder() + "/2005.zpf");
    WriteBytes(Folder() + "/2004.zpf", "not a database at all, just some text that is long enough");
    WriteBytes(Folder() + "/.2003.zpf", "x");
    const CString readOnly = MakeYearFile(app, Folder(), 2002);
    chmod(vx::NativePath(readOnly).c_str(), 0444);
    // A database of another program: no SYSTAB, no OPR.
    {
        CDaoDatabase db;
        ASSERT_TRUE(CreateDatabase(&db, Folder() + "/2001.zpf"));
        db.Execute("CREATE TABLE Other(A LONG)");
    }
    const CString emptySysTab = MakeYearFile(app, Folder(), 2000);
    // The table stays but has no row; the case below expects the same code as for a missing
    // SYSTAB.
    vxtest::ExecuteOn(emptySysTab, {"DELETE FROM SYSTAB"});
    const CString emptyOpr = MakeYearFile(app, Folder(), 1999);
    vxtest::ExecuteOn(emptyOpr, {"DELETE FROM OPR"});
    // A year file cut off in the middle.
    std::string bytes;
    {
        std::ifstream in(vx::NativePath(good), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Keeps the first third of a real year file, so it begins like a database, unlike the plain
    // text in 2004.zpf. Both must end in the same code.
    WriteBytes(Folder() + "/1998.zpf", bytes.substr(0, bytes.size() / 3));

    struct Case {
        CString path;
        int code;
    };
    const Case cases[] = {
        {"", CYearFileSession::kEmptyName},
        {Folder() + "/1997.zpf", CYearFileSession::kNoFile},
        {Folder() + "/2005", CYearFileSession::kFolder},
        {Folder() + "/..", CYearFileSession::kNoFile},
        {readOnly, CYearFileSession::kReadOnly},
        {Folder() + "/.2003.zpf", CYearFileSession::kHiddenFile},
        {Folder() + "/2004.zpf", CYearFileSession::kCannotOpen},
        {Folder() + "/2001.zpf", CYearFileSession::kNoSysTab},
        {emptySysTab, CYearFileSession::kNoSysTab},
        {emptyOpr, CYearFileSession::kNoOperators},
        {Folder() + "/1998.zpf", CYearFileSession::kCannotOpen},
    };
    // One session goes through all the cases, so each failure has to replace the code of the one
    // before. Clearing the messages makes the count of one belong to this open alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.GetString());
        prompts.messages.clear();
        EXPECT_EQ(file.Open(c.path, "", TRUE, "zpf"), 0);
        EXPECT_EQ(file.GetLastOpenError(), c.code);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(LastMessage(), file.GetOpenErrorText(c.code));
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(file.GetOpenErrorText(CYearFileSession::kFolder), "Vexlor账务数据文件不能是文件夹！");
    EXPECT_EQ(file.GetOpenErrorText(CYearFileSession::kCannotOpen), "无法打开此文件！");
    // Without messages nothing is shown.
    prompts.messages.clear();
    // The third argument switches the messages off; the result is still 0.
    EXPECT_EQ(file.Open(Folder() + "/1997", "", FALSE, "zpf"), 0);
    EXPECT_TRUE(prompts.messages.empty());
    chmod(vx::NativePath(readOnly).c_str(), 0644);
}

TEST_F(YearFileSessionTest, AFileThatFailsValidationKeepsThePreviousDatabase) {
    const CString path = MakeYearFile(app, Folder(), 2006);
    ASSERT_EQ(file.Open(path, "101", FALSE, "zpf"), 1);
    // The missing file is refused before the database is touched, so the 2006 database stays open
    // under its own name. Only the session's open flag drops, and opening the same path again sets
    // it.
    EXPECT_EQ(file.Open(Folder() + "/1997", "101", FALSE, "zpf"), 0);
    EXPECT_TRUE(file.GetDatabase()->IsOpen());
    EXPECT_EQ(file.GetDatabase()->GetName(), path);
    EXPECT_FALSE(file.IsOpen());
    ASSERT_EQ(file.Open(path, "101", FALSE, "zpf"), 1);
    // Closes the database alone. After this the open flag says nothing about whether the database
    // can be used.
    file.CloseDatabase();
    EXPECT_FALSE(file.GetDatabase()->IsOpen());
    EXPECT_TRUE(file.IsOpen());  // the flag and texts stay
    EXPECT_EQ(file.GetOperatorName(), "管理员");
}

TEST_F(YearFileSessionTest, WhatAKilledRestoreLeftGoesAtTheNextOpen) {
    const CString path = MakeYearFile(app, Folder(), 2006);
    const CString work = RestoreWorkFileOf(path);
    // A restore killed half-way through its rebuild: the work file with its log and lock.
    const pid_t restore = fork();
    // The child ends itself with SIGKILL, so no destructor runs and nothing is closed or removed.
    // If it could not create the file, the existence check in the parent fails.
    if (restore == 0) {
        CDaoDatabase rebuilt;
        if (CreateDatabase(&rebuilt, work)) {
            rebuilt.Execute("CREATE TABLE T(A LONG)");
            rebuilt.Execute("INSERT INTO T(A) VALUES(1)");
        }
        ::kill(::getpid(), SIGKILL);
    }
    // The parent has to wait for the child's end: before that the work file may not exist yet, or
    // may still be held by a live process.
    int status = 0;
    ::waitpid(restore, &status, 0);
    ASSERT_TRUE(vx::FileExists(work));
    ASSERT_EQ(file.Open(path, "101", FALSE, "zpf"), 1);
    // The empty suffix stands for the work file itself, the others for the files beside it.
    for (const char* part : {"", "-wal", "-shm", ".lck"}) EXPECT_FALSE(vx::FileExists(work + part)) << part;
    EXPECT_TRUE(prompts.messages.empty());
    // A restore that still runs keeps its work file.
    CDaoWorkspace other;
    // Stays open in a workspace of its own during the next Open, which must tell this work file
    // from an abandoned one.
    CDaoDatabase running(&other);
    ASSERT_TRUE(CreateDatabase(&running, work));
    ASSERT_EQ(file.Open(path, "101", FALSE, "zpf"), 1);
    EXPECT_TRUE(vx::FileExists(work));
}

TEST_F(YearFileSessionTest, ADamagedYearFileIsNotCompacted) {
    const CString path = MakeYearFile(app, Folder(), 2006);
    {
        CDaoDatabase db;
        ASSERT_TRUE(OpenDatabase(&db, path));
        db.Execute("CREATE TABLE X(C CHAR(40))");
        CDaoTransaction transaction(&db);
        // Writes many rows with the same marker text, so the damage below finds data pages that
        // contain it.
        for (int i = 0; i < 400; ++i) db.Execute(FormatString("INSERT INTO X(C) VALUES('坏页第%d行')", i));
        transaction.Commit();
        db.Close();
    }
    // Without at least one flipped bit the file would be intact and the refusal below would prove
    // nothing.
    ASSERT_GT(vxtest::FlipBitsInDataPages(vx::NativePath(path), u8"坏页"), 0);
    std::ifstream before(vx::NativePath(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), {});
    CDaoDatabase db;
    // Opening still succeeds, because the damage sits in data pages; the compaction has to notice
    // it by itself.
    ASSERT_TRUE(OpenDatabase(&db, path));
    EXPECT_FALSE(app.CompactDatabaseFile(db, FALSE));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, DamagedDatabaseMessage(path, "压缩"));
    db.Close();
    std::ifstream after(vx::NativePath(path), std::ios::binary);
    // Compares inside EXPECT_TRUE so that a failure does not print two whole binary files. The
    // refused compaction must leave each byte as it was.
    EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(after)), {}) == bytes);
}

TEST_F(YearFileSessionTest, ChoosesTheDefaultOperatorAndReportsAnUnknownOne) {
    const CString path = MakeYearFile(app, Folder(), 2006);
    ASSERT_EQ(file.Open(path, "", TRUE, "zpf"), 1);
    // With no operator given, 102 is chosen while it exists, although 101 is there too. Once 102
    // is deleted the answer is 101, and after 100 is added it is 100, so the lower number wins and
    // not the older row.
    EXPECT_EQ(file.GetOperatorNo(), "102");
    EXPECT_EQ(file.GetOperatorName(), "×××");

    ASSERT_EQ(file.Open(path, "101", TRUE, "zpf"), 1);
    EXPECT_EQ(file.GetOperatorNo(), "101");
    EXPECT_EQ(file.GetOperatorName(), "管理员");
    EXPECT_TRUE(prompts.messages.empty());

    // An operator the file lacks: its message, then the default operator.
    ASSERT_EQ(file.Open(path, "1'3", TRUE, "zpf"), 1);
    // The quote in "1'3" would end an SQL text early if it were pasted in as it is. The open still
    // succeeds, so only the message tells that another operator was taken.
    EXPECT_EQ(LastMessage(), "无此操作员！");
    EXPECT_EQ(file.GetOperatorNo(), "102");

    // ExecuteOn opens the file itself and expects it closed.
    file.CloseDatabase();
    vxtest::ExecuteOn(path, {"DELETE FROM OPR WHERE OPNO='102'"});
    ASSERT_EQ(file.Open(path, "", TRUE, "zpf"), 1);
    EXPECT_EQ(file.GetOperatorNo(), "101");

    file.CloseDatabase();
    vxtest::ExecuteOn(path, {"INSERT INTO OPR(OPNO,NA,PSD) VALUES('100','会计','')"});
    ASSERT_EQ(file.Open(path, "", TRUE, "zpf"), 1);
    EXPECT_EQ(file.GetOperatorNo(), "100");
    EXPECT_EQ(file.GetOperatorName(), "会计");
}

TEST_F(YearFileSessionTest, BuildsTheRightsStringOfTheOperator) {
    const CString path = MakeYearFile(app, Folder(), 2006);
    vxtest::ExecuteOn(path, {"INSERT INTO OPR(OPNO,NA,PSD) VALUES('103','出纳','')"});
    EXPECT_FALSE(file.ReadRights());  // nothing open
    ASSERT_EQ(file.Open(path, "101", FALSE, "zpf"), 1);
    EXPECT_TRUE(file.ReadRights());
    // The code keeps its trailing space, which comparisons with this string must allow for.
    EXPECT_EQ(file.GetRights(), "0001 ");
    ASSERT_EQ(file.Open(path, "103", FALSE, "zpf"), 1);
    // Operator 103 has no rights. The string must be emptied too, or the rights of 101 read before
    // would remain.
    EXPECT_FALSE(file.ReadRights());
    EXPECT_EQ(file.GetRights(), "");
}

TEST_F(YearFileSessionTest, KeepsTheSysTabFactsAndRereadsThemOnRequest) {
    const CString path = MakeYearFile(app, Folder(), 2006);
    ASSERT_EQ(file.Open(path, "101", FALSE, "zpf"), 1);
    EXPECT_EQ(file.GetEntityName(), "××单位");
    EXPECT_EQ(file.GetSupervisor(), "×××");
    EXPECT_EQ(file.GetSysTabT1(), "×××");
    EXPECT_EQ(file.GetSysTabT13(), "");
    EXPECT_EQ(file.GetMonth(), 0);
    // Changes the table behind the session's back: the plain getter still gives the old name, and
    // TRUE makes it read again. The month 7 is then shown with two digits, as "07".
    file.GetDatabase()->Execute("UPDATE SYSTAB SET NA='新单位',MM=7,AN='A01'");
    EXPECT_EQ(file.GetEntityName(), "××单位");
    EXPECT_EQ(file.GetEntityName(TRUE), "新单位");
    EXPECT_EQ(file.GetIdentificationCode(), "A01");
    EXPECT_EQ(file.GetMonthText(), "07");
    file.SetSysTabTexts("甲", "乙", "丙", "丁");
    EXPECT_EQ(file.GetEntityName(), "甲");
    EXPECT_EQ(file.GetSysTabT13(), "丁");
}

TEST_F(YearFileSessionTest, FindsTheAdjacentYearFileOnlyWhenItExists) {
    const CString path = MakeYearFile(app, Folder(), 2006);
    ASSERT_EQ(file.Open(path, "101", FALSE, "zpf"), 1);
    EXPECT_EQ(file.GetAdjacentYearFile(TRUE), "");
    // Created after the open, and found by the next call, so the search is made on each request
    // and not once at opening.
    const CString previous = MakeYearFile(app, Folder(), 2005);
    EXPECT_EQ(file.GetAdjacentYearFile(TRUE), previous);
    EXPECT_EQ(file.GetAdjacentYearFile(FALSE), "");
}

TEST_F(YearFileSessionTest, RemembersTheLogInSettings) {
    // Start values that no stored setting equals, so a value that was written by mistake shows up.
    CString dataFile = "x", operatorNo = "x", root = "unchanged";
    int mode = 7, style = 8;
    // No key yet: nothing is read and nothing changes.
    EXPECT_FALSE(file.LoadLoginSettings(dataFile, operatorNo, "Qxvd", "A4.6企业", root, mode, style));
    EXPECT_EQ(root, "unchanged");
    EXPECT_EQ(mode, 7);

    ASSERT_TRUE(file.SaveLoginSettings(Folder() + "/2006.zpf", "102", "Qxvd", "A4.6企业", Folder(), 1, 2));
    EXPECT_TRUE(file.LoadLoginSettings(dataFile, operatorNo, "Qxvd", "A4.6企业", root, mode, style));
    EXPECT_EQ(dataFile, Folder() + "/2006.zpf");
    EXPECT_EQ(operatorNo, "102");
    EXPECT_EQ(root, Folder());
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(style, 2);

    // A missing value: an empty text, the number kept, the result FALSE.
    CRegistryKey().DeleteValue(HKEY_CURRENT_USER, "Software\\DaVediv\\Qxvd\\A4.6企业", "Opno");
    CRegistryKey().DeleteValue(HKEY_CURRENT_USER, "Software\\DaVediv\\Qxvd\\A4.6企业", "ListStyle");
    // The load above left 2 here; 9 is neither stored nor loaded, so finding it afterwards proves
    // the number was not touched.
    style = 9;
    EXPECT_FALSE(file.LoadLoginSettings(dataFile, operatorNo, "Qxvd", "A4.6企业", root, mode, style));
    EXPECT_EQ(operatorNo, "");
    EXPECT_EQ(style, 9);
}

TEST_F(YearFileSessionTest, StoresOnlyBackupSettingsThatDifferFromTheDefaults) {
    const char kKey[] = "Software\\ZuDoro\\25\\A4.6企业";
    int mode = -1, period = -1;
    CString folder;
    file.LoadBackupSettings(mode, period, folder);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(period, 1);
    EXPECT_EQ(folder, GetDefaultDataFolder() + "/备份");

    // The blank before and the tab after the folder are trimmed on the way.
    file.SaveBackupSettings(0, 2, " " + Folder() + "/备份\t");
    file.LoadBackupSettings(mode, period, folder);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(period, 2);
    EXPECT_EQ(folder, Folder() + "/备份");

    // The defaults, the folder with a trailing separator: no value at all.
    file.SaveBackupSettings(1, 1, GetDefaultDataFolder() + "/备份/");
    CStringArray names, texts;
    CRegistryKey().EnumValues(HKEY_CURRENT_USER, kKey, names, texts, CRegistryKey::kNoSort);
    // The values 0 and 2 saved before were in this key. Saving the defaults must delete them, not
    // merely skip writing, or the next load would bring them back.
    EXPECT_EQ(names.GetSize(), 0);
}

TEST_F(YearFileSessionTest, MakesAnEntityNameASafePartOfAFileName) {
    // Only the separators are replaced; the dots stay, as without a separator they no longer lead
    // to another folder.
    EXPECT_EQ(CYearFileSession::SafeNamePart("../../etc/x"), ".._.._etc_x");
    // Each forbidden character gives one underscore, so the six after D become six. The tab counts
    // as forbidden too.
    EXPECT_EQ(CYearFileSession::SafeNamePart("A\\B:C*D?\"<>|\t"), "A_B_C_D______");
    // A trail byte 0x5C (淺) is part of its character, not a separator.
    EXPECT_EQ(CYearFileSession::SafeNamePart("淺水公司"), "淺水公司");
    EXPECT_TRUE(CFileNameCheck::IsValidName(CYearFileSession::SafeNamePart("a/../b") + "20060101_2006_zpf.bak"));
}

}  // namespace
