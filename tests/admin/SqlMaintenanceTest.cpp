// SQL maintenance: who may run statements, one statement per run committed
// only on confirmation, and the SQL files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "admin/SqlMaintenance.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "platform/base/PromptGuard.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

namespace {

// Checks who may run SQL maintenance, how one statement is run and then kept or undone, and how
// SQL files are read and written. Run passes a statement to RunMaintenanceStatement with a
// callback that plays the user: it counts the questions and gives a fixed answer. The tests
// compare the result, the count and the message with the two rows of table SUBT. The file tests
// use the same temporary folder as the database.
class SqlMaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = dir.path().c_str();
        ASSERT_TRUE(CreateDatabase(&db, folder + "/2006.zpf"));
        db.Execute("CREATE TABLE SUBT(KNO CHAR(10),NA CHAR(8))");
        db.Execute("INSERT INTO SUBT VALUES('1001','现金')");
        db.Execute("INSERT INTO SUBT VALUES('1002','银行存款')");
    }
    long Count(const char* where) { return QueryLong(&db, CString("SELECT COUNT(*) FROM SUBT WHERE ") + where); }
    SqlRunResult Run(const CString& sql, bool answer) {
        // Reset for each run, so the count afterwards belongs to this statement alone.
        asked = 0;
        return RunMaintenanceStatement(
            &db, sql,
            [&] {
                ++asked;
                EXPECT_FALSE(vx::IsWriteLockHeld());  // the user is asked with no transaction open
                return answer;
            },
            message);
    }
    // Reads in binary, so that line ends and code page bytes are compared just as they lie on
    // disk.
    static std::string FileBytes(const CString& path) {
        std::ifstream in(vx::NativePath(path), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    vxtest::TempDir dir;
    CString folder;
    CDaoDatabase db;
    CString message;
    int asked = 0;
};

TEST_F(SqlMaintenanceTest, OnlyTheAdministratorOrTheRightRunsStatements) {
    // Number 101 needs no right; another number needs the flag, and an empty number is refused
    // like one without it.
    EXPECT_TRUE(MayRunSqlMaintenance("101", FALSE));
    EXPECT_TRUE(MayRunSqlMaintenance("102", TRUE));
    EXPECT_FALSE(MayRunSqlMaintenance("102", FALSE));
    EXPECT_FALSE(MayRunSqlMaintenance("", FALSE));
}

TEST_F(SqlMaintenanceTest, AStatementIsKeptOnlyWhenConfirmed) {
    // The new name takes 8 bytes in code page 936 and just fits NA, so only the answer decides the
    // outcome.
    EXPECT_EQ(Run("UPDATE SUBT SET NA='库存现金' WHERE KNO='1001'", false), SqlRunResult::kRolledBack);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Count("NA='现金'"), 1);
    EXPECT_EQ(Run("UPDATE SUBT SET NA='库存现金' WHERE KNO='1001'", true), SqlRunResult::kCommitted);
    EXPECT_EQ(Count("NA='库存现金'"), 1);
    EXPECT_TRUE(message.IsEmpty());
}

TEST_F(SqlMaintenanceTest, ARefusedTextIsRolledBackWholeWithTheEnginesMessage) {
    // Each half of the first text would run by itself, yet neither may take effect. The third name
    // has 7 characters, 14 bytes against the 8 of NA.
    for (const char* sql : {"UPDATE SUBT SET NA='甲';UPDATE SUBT SET NA='乙'",  // two statements
                            "",                                                  // nothing
                            "UPDATE SUBT SET NA='一个太长的名称'",               // too long for NA
                            "DELETE FROM NOSUCH"}) {
        // The answer would be yes, but a text that fails must not get as far as the question.
        EXPECT_EQ(Run(sql, true), SqlRunResult::kFailed) << sql;
        EXPECT_EQ(asked, 0) << sql;
        EXPECT_FALSE(message.IsEmpty()) << sql;
        // Both rows must still hold their first names, so a partial change would show here.
        EXPECT_EQ(Count("NA='现金' OR NA='银行存款'"), 2) << sql;
    }
}

TEST_F(SqlMaintenanceTest, SqlFilesAreCodePage936TextReadWhole) {
    const CString path = folder + "/单位.sql";
    {
        std::ofstream out(vx::NativePath(path), std::ios::binary);
        // The name is given as raw bytes, so the test fixes the encoding of the file independently
        // of the functions under test.
        out << "UPDATE SUBT\r\nSET NA='\xCF\xD6\xBD\xF0'\r\n";  // 现金 in code page 936
    }
    CString text = "old";
    ASSERT_TRUE(ReadSqlFile(path, text));
    // Each CR LF is read as a single line feed, and the old content of text is replaced.
    EXPECT_EQ(text, CString("UPDATE SUBT\nSET NA='现金'\n"));

    const CString saved = folder + "/另存.sql";
    ASSERT_TRUE(WriteSqlFile(saved, "DELETE FROM SUBT\r\nWHERE NA='现金'"));  // as an edit gives it
    // The text is written with the line ends it has: CR LF is not doubled, and no line end is
    // added after the last line.
    EXPECT_EQ(FileBytes(saved), std::string("DELETE FROM SUBT\r\nWHERE NA='\xCF\xD6\xBD\xF0'"));
    ASSERT_TRUE(ReadSqlFile(saved, text));
    EXPECT_EQ(text, CString("DELETE FROM SUBT\nWHERE NA='现金'"));

    // A folder or a missing file is neither read nor written.
    text = "kept";
    EXPECT_FALSE(ReadSqlFile(folder, text));
    EXPECT_FALSE(ReadSqlFile(folder + "/无.sql", text));
    // A failed read leaves the caller's text untouched.
    EXPECT_EQ(text, CString("kept"));
    EXPECT_FALSE(WriteSqlFile(folder, "x"));
    // The parent folder does not exist, and the write fails.
    EXPECT_FALSE(WriteSqlFile(folder + "/无此文件夹/a.sql", "x"));
}

}  // namespace
