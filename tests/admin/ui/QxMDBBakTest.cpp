// The backup set, read back byte by byte as its restore reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "admin/ui/backup/QxMDBBak.h"
#include "app/YearFileFixture.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "support/TempDir.h"
#include "support/qt/TestPrompts.h"

namespace {

// Builds a 2006 year file with one extra table, opens it through the app's session and binds
// CQxMDBBak to a database. What the constructor captured is compared first; then Backup writes a
// file that is checked as raw bytes and decoded through CArchive in the order header, table count,
// tables. CArchive reads forward only, so a wrong count or type in one table would shift whatever
// follows it. The fixed clock makes the recorded time predictable, and the recorded prompts show
// whether a backup failed with a message.
class QxMDBBakTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = CString(dir.path().c_str()) + "/账套";
        path = vxtest::MakeYearFile(app, folder, 2006);
        // These run before the session opens the file, so the set finds the code A01 and the table
        // Extra. Extra declares its columns as B, C, A, S, mixing the types, which makes the
        // regrouping in the backup header visible. Its second row fills only A and leaves B, C and
        // S NULL.
        vxtest::ExecuteOn(path, {"UPDATE SYSTAB SET AN='A01',NA='甲公司'",
                                 "CREATE TABLE Extra(B DOUBLE,C CHAR(20),A LONG,S SHORT)",
                                 "INSERT INTO Extra(B,C,A,S) VALUES(1.5,'中文',7,3)",
                                 "INSERT INTO Extra(A) VALUES(8)"});
        // The database pointer exists only once the session has opened the file. If this assertion
        // fails, gtest skips the test body, so no test runs with db still null.
        ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
        db = app.GetCurrentDatabase();
    }
    // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string,
    // which is why callers check the size before indexing.
    std::string Bytes(const CString& file) {
        std::ifstream in(vx::NativePath(file), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Members are destroyed in reverse order, so the directory declared first outlives the app
    // that holds a file open in it.
    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::FixedClock clock{CTime(2006, 3, 14, 9, 30, 0)};
    vxtest::TestPrompts prompts;
    CString folder, path;
    // Borrowed from app, so the fixture does not delete it.
    CDaoDatabase* db = nullptr;
};

TEST_F(QxMDBBakTest, RecordsTheOpenYearFileAndTheDatabasesCode) {
    CQxMDBBak set(db);
    EXPECT_EQ(set.m_strSignature, "\x02\x03\x06\x04\x08\x1B\x15\x10\x07");
    EXPECT_EQ(set.m_strReadIdentifier, set.m_strSignature);
    EXPECT_EQ(set.m_strDatabaseName, path);
    EXPECT_EQ(set.m_nProductCode, 25);
    EXPECT_EQ(set.m_nYear, 2006);
    EXPECT_EQ(set.GetEntityName(), "甲公司");
    EXPECT_EQ(set.m_strBacker, "管理员(101)");
    EXPECT_EQ(set.m_strTime, "2006年03月14日09时30分");
    EXPECT_EQ(set.m_strCurrentCode, "A01");
    EXPECT_EQ(set.m_strSetCode, "A01");
    CStringArray tables;
    set.ListTables(tables);
    ASSERT_GE(tables.GetSize(), 3);
    EXPECT_EQ(tables[0], "SysTab");
    EXPECT_EQ(tables[1], "SysCsTab");
    // The Access engine names its system tables with the prefix MSys. The comparison ignores case,
    // so a differently spelled one would be caught too.
    for (INT_PTR i = 0; i < tables.GetSize(); ++i) EXPECT_NE(tables[i].Left(4).CompareNoCase("MSys"), 0);
}

TEST_F(QxMDBBakTest, WritesTheSetInItsByteLayout) {
    const CString target = folder + "/2006.zpf.bak";
    CQxMDBBak set(db);
    ASSERT_TRUE(set.Backup(target));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(vx::FileExists(target + ".vxpart"));

    const std::string bytes = Bytes(target);
    ASSERT_GT(bytes.size(), 14u);
    // The string is stored as one length byte and then its text: 9 signature bytes, 1 slash and 3
    // bytes of code make 13.
    EXPECT_EQ(bytes[0], 13);  // the length of H1: signature, "/", "A01"
    EXPECT_EQ(bytes.substr(1, 13), "\x02\x03\x06\x04\x08\x1B\x15\x10\x07/A01");

    CStringArray tables;
    set.ListTables(tables);
    CFile file(target, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CString text;
    int number = 0;
    ar >> text;
    // The first string was already checked as raw bytes, so this read simply overwrites it and
    // moves on to the path.
    ar >> text;
    EXPECT_EQ(text, path);
    ar >> number;
    EXPECT_EQ(number, 25);
    ar >> number;
    EXPECT_EQ(number, 2006);
    ar >> text;
    EXPECT_EQ(text, "甲公司");
    ar >> text;
    EXPECT_EQ(text, "管理员(101)");
    ar >> text;
    EXPECT_EQ(text, "2006年03月14日09时30分");
    int count = 0;
    ar >> count;
    ASSERT_EQ(count, tables.GetSize());

    bool sawExtra = false;
    for (int t = 0; t < count; ++t) {
        CString header;
        int fields = 0, nLong = 0, nDouble = 0, nText = 0, rows = 0;
        // Each table starts with its name and column list, then five counts. The three type counts
        // tell how many values to read per row and must add up to the field count.
        ar >> header >> fields >> nLong >> nDouble >> nText >> rows;
        EXPECT_EQ(fields, nLong + nDouble + nText) << header.GetString();
        if (t == 0) {
            EXPECT_EQ(header, "SysTab(PY,MM,NA,KJ,AN,JT,T1,T13)");
            ASSERT_EQ(rows, 1);
            int py = 0, mm = -1;
            ar >> py >> mm;
            EXPECT_EQ(py, 2006);
            EXPECT_EQ(mm, 0);
            // The six text columns in header order: NA, KJ, AN, JT, T1, T13. The two numbers PY
            // and MM come before them because a row is grouped by type.
            const char* const expected[] = {"甲公司", "×××", "A01", "031", "×××", ""};
            for (const char* e : expected) {
                ar >> text;
                EXPECT_EQ(text, e);
            }
            // The single row has been read by hand; falling into the loop below would read a
            // second one.
            continue;
        }
        if (t == 1) {
            EXPECT_EQ(header, "SysCsTab(CS,CSN,CSNA,CSVAL)");
        }
        // Whole numbers come first, then doubles, then texts, so B, C, A, S is written as A, S, B,
        // C. The SHORT column S counts as a long, giving 2 + 1 + 1 = 4 fields.
        if (header == "Extra(A,S,B,C)") {
            sawExtra = true;
            EXPECT_EQ(nLong, 2);
            EXPECT_EQ(nDouble, 1);
            EXPECT_EQ(nText, 1);
            ASSERT_EQ(rows, 2);
            int a = 0, s = 0;
            double b = 0;
            ar >> a >> s >> b >> text;
            EXPECT_EQ(a, 7);
            EXPECT_EQ(s, 3);
            EXPECT_EQ(b, 1.5);
            EXPECT_EQ(text, "中文");
            ar >> a >> s >> b >> text;  // NULLs travel as 0 and the empty text
            EXPECT_EQ(a, 8);
            EXPECT_EQ(s, 0);
            EXPECT_EQ(b, 0.0);
            EXPECT_EQ(text, "");
            continue;
        }
        // Rows whose values are not checked still have to be consumed in the same type order, or
        // the next table's header would be read from the wrong place.
        for (int r = 0; r < rows; ++r) {
            for (int i = 0; i < nLong; ++i) ar >> number;
            double d;
            for (int i = 0; i < nDouble; ++i) ar >> d;
            for (int i = 0; i < nText; ++i) ar >> text;
        }
    }
    EXPECT_TRUE(sawExtra);
    // Nothing may follow the last table, which also confirms that the counts matched the data.
    EXPECT_EQ(ar.GetRemaining(), 0u);
}

TEST_F(QxMDBBakTest, AFailedBackupLeavesNoPartialSet) {
    const CString target = folder + "/old.bak";
    {
        std::ofstream(vx::NativePath(target), std::ios::binary) << "the earlier set";
    }
    // A MEMO column makes Backup refuse the table by name; the earlier file must survive the
    // refusal.
    db->Execute("CREATE TABLE Notes(N MEMO)");
    CQxMDBBak set(db);
    EXPECT_FALSE(set.Backup(target));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Notes表中有无效的栏，备份失败！");
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(Bytes(target), "the earlier set");
    EXPECT_FALSE(vx::FileExists(target + ".vxpart"));

    // Cleared so that the count of one belongs to the second failure, a target in a folder that
    // was not created.
    prompts.messages.clear();
    EXPECT_FALSE(set.Backup(folder + "/没有/x.bak"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "无效的文件名。");
}

TEST_F(QxMDBBakTest, ADatabaseWithoutSysTabWritesAnEmptyCode) {
    CDaoDatabase other;
    ASSERT_TRUE(CreateDatabase(&other, folder + "/work.tmp"));
    other.Execute("CREATE TABLE T(A LONG)");
    CQxMDBBak set(&other);
    EXPECT_EQ(set.m_strCurrentCode, "");
    EXPECT_EQ(set.m_nYear, 2006);  // the open year file's, whatever is bound
    ASSERT_TRUE(set.Backup(folder + "/work.bak"));
    const std::string bytes = Bytes(folder + "/work.bak");
    // With an empty code the header is 9 signature bytes and the slash, so the length byte is 10
    // and 11 bytes are compared.
    EXPECT_EQ(bytes.substr(0, 11), "\x0A\x02\x03\x06\x04\x08\x1B\x15\x10\x07/");
}

}  // namespace
