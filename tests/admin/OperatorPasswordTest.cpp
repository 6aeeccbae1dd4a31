// Operator passwords: the comparison with stored texts of every form, and the
// protection of a year file's clear passwords by salted hashes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "admin/login/OperatorPassword.h"
#include "app/OperatorPasswordWidth.h"
#include "core/db/DbFiles.h"
#include "core/db/QxDbset.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTableDef.h"
#include "support/TempDir.h"

namespace {

// Checks the comparison of a typed password with stored texts that are bare, marked by a leading
// "\b" or hashed, and the turning of clear texts in table OPR into hashes. The first test needs no
// database. The others work on a year file made anew for each test, where the test creates its own
// OPR table with a PSD column of the old width 10. They read the table back after each call and
// pass the stored texts to CheckOperatorPassword, since a salted hash cannot be compared with a
// fixed text.
TEST(OperatorPassword, AcceptsThePasswordProperOfEveryStoredForm) {
    const CString hashed = HashOperatorPassword("abc123");
    ASSERT_TRUE(IsOperatorPasswordHash(hashed));
    EXPECT_NE(HashOperatorPassword("abc123"), hashed);  // salted
    // A hash has to fit into PSD once that column is widened to this width.
    EXPECT_LT(hashed.GetLength(), kOperatorPasswordWidth);
    struct Case {
        CString stored, typed;
        BOOL accepted;
    };
    // A lone "\b" is an empty password with its mark, so typing nothing is accepted and "x" is
    // refused.
    const Case cases[] = {
        {"abc123", "abc123", TRUE},        // bare
        {"\babc123", "abc123", TRUE},      // marked
        {hashed, "abc123", TRUE},          // hashed
        {"abc123", "ABC123", FALSE},       // letter case counts
        {"\babc123", "ABC123", FALSE},
        {hashed, "ABC123", FALSE},
        {hashed, "abc12", FALSE},
        {"a\bbc", "abc", FALSE},           // a mark elsewhere is no mark
        {"a\bbc", "bc", FALSE},
        {"abc", "abc", TRUE},
        {"", "", TRUE},
        {"\b", "", TRUE},
        {"\b", "x", FALSE},
        {HashOperatorPassword(""), "", TRUE},
        {"密码", "密码", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.GetString());
        EXPECT_EQ(CheckOperatorPassword(c.stored, c.typed), c.accepted) << c.typed.GetString();
    }
    EXPECT_FALSE(IsOperatorPasswordHash("abc"));
}

class ProtectPasswordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDatabase(&db, CString(dir.path().c_str()) + "/2006.zpf"));
    }
    // Gives one pair per operator, "number:name" and the stored password. RTrim takes off trailing
    // blanks, and the order by Opno lets the tests address rows by index.
    std::vector<std::pair<CString, CString>> Operators() {
        QX_Dbset rs(0, 0, 3, &db);
        // The engine itself names select expressions without an alias, counting from Expr1000; the
        // plain column NA keeps its name.
        rs.m_TextName[0] = "Expr1000";
        rs.m_TextName[1] = "Expr1001";
        rs.m_TextName[2] = "NA";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT RTrim(Opno),RTrim(Psd),NA FROM Opr ORDER BY Opno");
        std::vector<std::pair<CString, CString>> rows;
        for (; !rs.IsEOF(); rs.MoveNext()) rows.emplace_back(rs.m_Text[0] + ":" + rs.m_Text[2], rs.m_Text[1]);
        return rows;
    }
    // Reads the width from the table definition, so it shows the column itself and not the length
    // of a stored text.
    long PasswordWidth() {
        CDaoTableDef table(&db);
        table.Open("OPR");
        CDaoFieldInfo field;
        table.GetFieldInfo("PSD", field);
        return field.m_lSize;
    }

    vxtest::TempDir dir;
    // Declared after dir and so destroyed before it, while the folder object still exists.
    CDaoDatabase db;
};

TEST_F(ProtectPasswordsTest, WidensAnOldColumnAndHashesEveryClearText) {
    db.Execute("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))");
    db.Execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('101','管理员','')");
    db.Execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('102','张三','s3cret')");
    db.Execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('103','李四','" "\b" "pw9')");
    // PSD is left null here; the operator must end up with the hash of an empty password.
    db.Execute("INSERT INTO OPR(OPNO,NA) VALUES('104','王五')");
    ProtectOperatorPasswords(&db);
    EXPECT_EQ(PasswordWidth(), kOperatorPasswordWidth);
    const auto rows = Operators();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].first, "101:管理员");
    EXPECT_EQ(rows[1].first, "102:张三");
    // In the order of Opno: the mark of 103 is not part of the password, and the null of 104
    // counts as "".
    const char* const passwords[] = {"", "s3cret", "pw9", ""};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(IsOperatorPasswordHash(rows[i].second)) << "no password stays in the clear";
        EXPECT_TRUE(CheckOperatorPassword(rows[i].second, passwords[i]));
        EXPECT_FALSE(CheckOperatorPassword(rows[i].second, "wrong"));
    }
    // Hashes are kept as they are.
    ProtectOperatorPasswords(&db);
    // Hashing again would draw another salt and change the texts, so equal rows prove that hashes
    // were skipped.
    EXPECT_EQ(Operators(), rows);
}

TEST_F(ProtectPasswordsTest, AStoredPasswordIsItsHashAnEmptyOneTheMarkAlone) {
    db.Execute("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))");
    db.Execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('101','管理员','old')");
    db.Execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('102','张三','x')");
    ASSERT_TRUE(StoreOperatorPassword(&db, "101", "new9pass"));
    EXPECT_EQ(PasswordWidth(), kOperatorPasswordWidth);  // an old narrow column is widened first
    auto rows = Operators();
    ASSERT_TRUE(IsOperatorPasswordHash(rows[0].second));
    EXPECT_TRUE(CheckOperatorPassword(rows[0].second, "new9pass"));
    EXPECT_FALSE(CheckOperatorPassword(rows[0].second, "old"));
    EXPECT_EQ(rows[1].second, CString("x"));  // only that operator

    // Here the empty password becomes the bare mark, whereas ProtectOperatorPasswords turns an
    // empty PSD into a hash. Both forms accept an empty typed text.
    ASSERT_TRUE(StoreOperatorPassword(&db, "101", ""));
    rows = Operators();
    EXPECT_EQ(rows[0].second, CString("\b"));
    EXPECT_TRUE(CheckOperatorPassword(rows[0].second, ""));
}

}  // namespace
