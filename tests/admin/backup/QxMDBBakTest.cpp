// The backup set: its bytes, its read modes and questions, the round trip of
// values, and sets that are empty, cut short or foreign.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "admin/backup/QxMDBBak.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/base/Time.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "support/DamagedFile.h"
#include "support/TempDir.h"

namespace {

// Drives CQxMDBBak over real database files in a temporary folder: Backup writes a set, Restore
// reads it in one of four modes and may replace the open file. Sets come from Backup through
// MakeSet, from HandSet when the table record has to be wrong, or from WriteBytes as raw bytes.
// The message boxes and the clock are process-wide hooks, which SetUp replaces and TearDown puts
// back; g_asked, g_answers and g_now are shared by the tests and reset before each one.
const std::string kSignature = "\x02\x03\x06\x04\x08\x1B\x15\x10\x07";

// Message boxes of the logic layer: recorded, answered from a queue (default: the default button).
struct Asked {
    CString text;
    UINT type;
};
std::vector<Asked> g_asked;
std::deque<int> g_answers;
// Records the box before answering, so a box answered by default is counted too. Queued answers
// are used once each, from the front.
int Answer(const CString& text, UINT type) {
    g_asked.push_back({text, type});
    if (g_answers.empty()) return vx::DefaultMessageBoxAnswer(type);
    const int a = g_answers.front();
    g_answers.pop_front();
    return a;
}

std::time_t g_now = 0;

// The tables of a year file as far as these tests need them: SYSTAB and
// SysCsTab as the application makes them, the rows creation writes, and T.
void CreateTables(CDaoDatabase* db) {
    db->Execute("CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),AN CHAR(10),PY LONG,MM LONG,JT CHAR(3),T1 CHAR(8),T13 CHAR(8))");
    db->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    db->Execute("INSERT INTO SysCsTab(CS,CSN,CSNA,CSVAL) VALUES(9133,1,'0','1   1')");
    // The column order differs from that of a set, where longs come first, then doubles, then
    // texts; this table travels as T(A,S,B,C).
    db->Execute("CREATE TABLE T(B DOUBLE,C CHAR(40),A LONG,S SHORT)");
}

class QxMDBBakTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_asked.clear();
        g_answers.clear();
        m_previousHandler = vx::SetMessageBoxHandler(&Answer);
        g_now = CTime(2006, 3, 14, 9, 30, 0).GetTime();
        m_previousClock = vx::SetClockSource([] { return g_now; });
        folder = CString(dir.path().c_str());
        path = folder + "/2006.zpf";
        ASSERT_TRUE(CreateDatabase(&db, path));
        CreateTables(&db);
        db.Execute("INSERT INTO SYSTAB(NA,KJ,AN,PY,MM,JT,T1,T13) VALUES('甲公司','×××','A01',2006,0,'031','×××','')");
        db.Execute("INSERT INTO T(B,C,A,S) VALUES(1.5,'中文',7,3)");
        // Leaves B, C and S NULL, for the check of how missing values travel.
        db.Execute("INSERT INTO T(A) VALUES(8)");
        facts.nProductCode = 25;
        facts.nYear = 2006;
        facts.strEntityName = "甲公司";
        facts.strBacker = "管理员(101)";
        // A restore builds its new file through this function, so the row 9133 that CreateTables
        // writes is there besides the rows of the set.
        facts.createYearTables = &CreateTables;
    }
    void TearDown() override {
        if (db.IsOpen()) db.Close();
        vx::SetMessageBoxHandler(m_previousHandler);
        vx::SetClockSource(m_previousClock);
    }
    std::string Bytes(const CString& file) {
        std::ifstream in(vx::NativePath(file), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteBytes(const CString& file, const std::string& bytes) {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete when the caller reads it. Earlier contents are replaced.
        std::ofstream(vx::NativePath(file), std::ios::binary) << bytes;
    }
    // The set of the bound database, written with the facts.
    CString MakeSet(const char* name = "set.bak") {
        const CString target = folder + "/" + name;
        CQxMDBBak set(&db, facts);
        // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning void.
        EXPECT_TRUE(set.Backup(target));
        return target;
    }
    // A set of one table record written by hand: the head R1, the counts and
    // the rows the writer adds.
    CString HandSet(const CString& head, int nLong, int nDouble, int nText, int nRows,
                    const std::function<void(CArchive&)>& rows) {
        const CString target = folder + "/hand.bak";
        CFile file(target, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        // The code of the open file goes into the head, so the codes agree. After a restore of
        // such a set SYSTAB has no rows, and the iif then gives the empty text instead of NULL.
        const CString code = QueryText(&db, "Select iif(Count(*)>0,max(AN),'') From SysTab");
        ar << CString(kSignature.c_str()) + "/" + code << path << 25 << 2006 << CString("甲公司") << CString("x")
           << CString("t") << 1;
        // Added as unsigned because some test counts overflow an int, which is undefined for
        // signed values. 0x40000000 twice and 0x7FFFFFFF make 0xFFFFFFFF, stored as -1.
        const int fields = static_cast<int>(static_cast<unsigned>(nLong) + static_cast<unsigned>(nDouble) +
                                            static_cast<unsigned>(nText));
        ar << head << fields << nLong << nDouble << nText << nRows;
        rows(ar);
        // The archive buffers its output, so it has to be closed before the file under it.
        ar.Close();
        file.Close();
        return target;
    }
    // Reads one text column through QX_Dbset. Rows come in the order of the statement, so a caller
    // that compares several needs an Order By.
    std::vector<CString> Texts(const char* column, const char* sql) {
        std::vector<CString> out;
        QX_Dbset rs(0, 0, 1, &db);
        rs.m_TextName[0] = column;
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
        for (; !rs.IsEOF(); rs.MoveNext()) out.push_back(rs.m_Text[0]);
        return out;
    }

    vxtest::TempDir dir;
    CString folder, path;
    CDaoDatabase db;
    CBackupSetFacts facts;
    vx::MessageBoxHandler m_previousHandler = nullptr;
    vx::ClockSource m_previousClock = nullptr;
};

TEST_F(QxMDBBakTest, WritesTheHeaderAndTablesInTheirByteLayout) {
    // The constructor already gathers signature, file name, time and code, which is why they can
    // be checked before Backup runs.
    CQxMDBBak set(&db, facts);
    EXPECT_EQ(set.m_strSignature, CString(kSignature.c_str()));
    EXPECT_EQ(set.m_strDatabaseName, path);
    EXPECT_EQ(set.m_strTime, "2006年03月14日09时30分");
    EXPECT_EQ(set.m_strCurrentCode, "A01");
    const CString target = folder + "/2006.zpf.bak";
    ASSERT_TRUE(set.Backup(target));
    EXPECT_TRUE(g_asked.empty());
    EXPECT_FALSE(vx::FileExists(target + ".vxpart"));

    const std::string bytes = Bytes(target);
    ASSERT_GT(bytes.size(), 14u);
    EXPECT_EQ(bytes[0], 13);  // H1's one length byte: signature, "/", "A01"
    EXPECT_EQ(bytes.substr(1, 13), kSignature + "/A01");

    CFile file(target, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CString text, name, entity, backer, time;
    int product = 0, year = 0, count = 0;
    // The reads must follow the written order and types exactly, as a value starts where the one
    // before it ended.
    ar >> text >> name >> product >> year >> entity >> backer >> time >> count;
    EXPECT_EQ(name, path);
    EXPECT_EQ(product, 25);
    EXPECT_EQ(year, 2006);
    EXPECT_EQ(entity, "甲公司");
    EXPECT_EQ(backer, "管理员(101)");
    EXPECT_EQ(time, "2006年03月14日09时30分");
    ASSERT_EQ(count, 3);

    CString head;
    int fields = 0, nLong = 0, nDouble = 0, nText = 0, rows = 0;
    ar >> head >> fields >> nLong >> nDouble >> nText >> rows;
    EXPECT_EQ(head, "SysTab(PY,MM,NA,KJ,AN,JT,T1,T13)");  // longs before texts, spelt so
    EXPECT_EQ(fields, 8);
    EXPECT_EQ(nLong, 2);
    EXPECT_EQ(nText, 6);
    ASSERT_EQ(rows, 1);
    int py = 0, mm = -1;
    ar >> py >> mm;
    EXPECT_EQ(py, 2006);
    EXPECT_EQ(mm, 0);
    // The order of the head's text columns: NA, KJ, AN, JT, T1, T13.
    for (const char* expected : {"甲公司", "×××", "A01", "031", "×××", ""}) {
        ar >> text;
        EXPECT_EQ(text, expected);
    }
    ar >> head >> fields >> nLong >> nDouble >> nText >> rows;
    EXPECT_EQ(head, "SysCsTab(CS,CSN,CSNA,CSVAL)");
    // These rows are not checked, but two longs and two texts per row have to be consumed to reach
    // the record of T.
    for (int i = 0; i < rows; ++i) ar >> py >> mm >> text >> text;

    ar >> head >> fields >> nLong >> nDouble >> nText >> rows;
    EXPECT_EQ(head, "T(A,S,B,C)");
    ASSERT_EQ(rows, 2);
    int a = 0, s = 0;
    double b = 0;
    ar >> a >> s >> b >> text;
    EXPECT_EQ(a, 7);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(b, 1.5);
    EXPECT_EQ(text, "中文");
    ar >> a >> s >> b >> text;  // NULLs travel as the markers and the empty text
    EXPECT_EQ(a, 8);
    EXPECT_EQ(s, CQxMDBBak::kNullLong);
    EXPECT_EQ(b, CQxMDBBak::kNullDouble);
    EXPECT_EQ(text, "");
    EXPECT_EQ(ar.GetRemaining(), 0u);
}

TEST_F(QxMDBBakTest, AnEmptySysTabWritesAndReadsAnEmptyCode) {
    db.Execute("DELETE FROM SYSTAB");
    const CString target = MakeSet();
    // Nine signature bytes and the slash make a length of 10, 0x0A, and no code follows the slash.
    EXPECT_EQ(Bytes(target).substr(0, 11), "\x0A" + kSignature + "/");
    CQxMDBBak set(&db, facts);
    set.m_strSetCode = "x";
    EXPECT_TRUE(set.Restore(target, CQxMDBBak::kHeaderOnly));
    EXPECT_EQ(set.m_strSetCode, "");
}

TEST_F(QxMDBBakTest, ModeZeroLooksForTheSignatureInTheFirstFifteenBytes) {
    // The nine bytes may start at offset 6 at the latest: 6 + 9 = 15 passes, 7 + 9 = 16 does not.
    // In a written set they start at offset 1, behind the length byte. A file shorter than 15
    // bytes is no obstacle, as the signature alone shows.
    const struct {
        std::string bytes;
        bool passes;
    } cases[] = {
        {"", true},  // an empty file passes every mode
        {"\x01", false},
        {kSignature.substr(0, 8), false},
        {kSignature, true},
        {"abcdef" + kSignature, true},             // ends at byte 15
        {"abcdefg" + kSignature + "xyz", false},   // reaches beyond the first 15 bytes
        {"\x0D" + kSignature + "/A01", true},
        {std::string(20, 'x'), false},
    };
    for (const auto& c : cases) {
        const CString file = folder + "/probe.bak";
        WriteBytes(file, c.bytes);
        CQxMDBBak set(&db, facts);
        EXPECT_EQ(set.Restore(file, CQxMDBBak::kSignatureOnly), c.passes ? TRUE : FALSE) << c.bytes.size();
    }
    EXPECT_TRUE(g_asked.empty());
}

TEST_F(QxMDBBakTest, AnotherProductOrYearFailsModesOneAndTwoSilentlyAndPassesModeThree) {
    for (int which = 0; which < 2; ++which) {
        // One fact differs in each round: product 26 in the first, year 2007 in the second.
        CBackupSetFacts other = facts;
        (which == 0 ? other.nProductCode : other.nYear) += 1;
        const CString target = folder + "/other.bak";
        {
            CQxMDBBak writer(&db, other);
            ASSERT_TRUE(writer.Backup(target));
        }
        CQxMDBBak set(&db, facts);
        EXPECT_FALSE(set.Restore(target, CQxMDBBak::kHeaderOnly));
        EXPECT_FALSE(set.Restore(target, CQxMDBBak::kRestore));
        EXPECT_TRUE(g_asked.empty());
        // Touched tells whether the open file was replaced; a refused set has to leave it false.
        EXPECT_FALSE(set.Touched());
        EXPECT_TRUE(set.Restore(target, CQxMDBBak::kRestoreAnySource));
        EXPECT_TRUE(set.Touched());
        EXPECT_TRUE(g_asked.empty());
        // After the replacement the same CDaoDatabase object must be open again.
        EXPECT_TRUE(db.IsOpen());
    }
}

TEST_F(QxMDBBakTest, ADifferingTableCountAsksInModeTwoOnly) {
    const CString target = MakeSet();
    // Added after the set was written, so the set has three tables and the file four.
    db.Execute("CREATE TABLE More(X LONG)");
    g_answers = {vx::kIdNo};
    CQxMDBBak set(&db, facts);
    EXPECT_FALSE(set.Restore(target, CQxMDBBak::kRestore));
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0].text, "备份集中的表数目与当前数据文件中的表数目不一致，还要恢复吗？");
    EXPECT_EQ(g_asked[0].type, vx::kMbYesNo | vx::kMbIconQuestion);
    EXPECT_TRUE(TableExists(&db, "More"));  // untouched

    g_asked.clear();
    EXPECT_TRUE(set.Restore(target, CQxMDBBak::kRestoreAnySource));
    EXPECT_TRUE(g_asked.empty());
    EXPECT_FALSE(TableExists(&db, "More"));  // rebuilt from the set
}

TEST_F(QxMDBBakTest, DifferingCodesAskBeforeAnythingIsReplaced) {
    // The set is written under code B and the file then changed to A, so only the codes differ.
    db.Execute("UPDATE SYSTAB SET AN='B'");
    const CString target = MakeSet();
    db.Execute("UPDATE SYSTAB SET AN='A'");
    g_answers = {vx::kIdNo};
    CQxMDBBak set(&db, facts);
    EXPECT_FALSE(set.Restore(target, CQxMDBBak::kRestore));
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0].text,
              "当前数据文件的标识码为：“A”，\n备份件的标识码为：“B”，\n两者不一致！\n用备份件替换当前数据文件吗？");
    // The second button, No, is the default here, so plain confirmation keeps the current file.
    EXPECT_EQ(g_asked[0].type, vx::kMbYesNo | vx::kMbIconQuestion | vx::kMbDefButton2);
    EXPECT_EQ(QueryText(&db, "Select Max(AN) From SYSTAB"), "A");

    g_answers = {vx::kIdYes};
    EXPECT_TRUE(set.Restore(target, CQxMDBBak::kRestore));
    EXPECT_EQ(QueryText(&db, "Select Max(AN) From SYSTAB"), "B");
}

TEST_F(QxMDBBakTest, ATableWithADateOrMemoColumnStopsTheBackupAndKeepsTheEarlierSet) {
    const CString target = folder + "/old.bak";
    for (const char* type : {"DATETIME", "MEMO"}) {
        WriteBytes(target, "the earlier set");
        g_asked.clear();
        CDaoDatabase other;
        const CString otherPath = folder + "/" + type + ".mdb";
        ASSERT_TRUE(CreateDatabase(&other, otherPath));
        // N alone could be stored, so a single column of the wrong type has to fail the whole
        // backup.
        other.Execute(FormatString("CREATE TABLE Notes(N LONG,D %s)", type));
        CQxMDBBak set(&other, facts);
        EXPECT_FALSE(set.Backup(target));
        ASSERT_EQ(g_asked.size(), 1u);
        EXPECT_EQ(g_asked[0].text, "Notes表中有无效的栏，备份失败！");
        EXPECT_EQ(g_asked[0].type, vx::kMbIconError);
        EXPECT_EQ(Bytes(target), "the earlier set");
        EXPECT_FALSE(vx::FileExists(target + ".vxpart"));
        other.Close();
    }
    g_asked.clear();
    CQxMDBBak set(&db, facts);
    // The folder does not exist, so the failure comes from creating the file and not from a table.
    EXPECT_FALSE(set.Backup(folder + "/没有/x.bak"));
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0].text, "无效的文件名。");
}

TEST_F(QxMDBBakTest, ValuesComeBackExactly) {
    db.Execute("DELETE FROM T");
    db.Execute("INSERT INTO T(B,C,A,S) VALUES(0.1234567891,'O''Brien的账',-5,1)");
    // Once SQL has undoubled it, the text is a''b with two quotes, which the restore must quote
    // anew for its own Insert. The number is the largest a 32-bit long holds.
    db.Execute("INSERT INTO T(B,C,A,S) VALUES(1.5e20,'a''''b',2147483647,2)");
    db.Execute("INSERT INTO T(S) VALUES(3)");
    const CString target = MakeSet();
    db.Execute("DELETE FROM T");
    CQxMDBBak set(&db, facts);
    ASSERT_TRUE(set.Restore(target, CQxMDBBak::kRestore));
    EXPECT_TRUE(g_asked.empty());
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From T"), 3);
    EXPECT_EQ(QueryDouble(&db, "Select Max(B) From T Where S=1"), 0.1234567891);
    EXPECT_EQ(QueryDouble(&db, "Select Max(B) From T Where S=2"), 1.5e20);
    EXPECT_EQ(QueryLong(&db, "Select Max(A) From T Where S=1"), -5);
    EXPECT_EQ(QueryLong(&db, "Select Max(A) From T Where S=2"), 2147483647);
    EXPECT_EQ(Texts("C", "Select C From T Where S<3 Order By S"), (std::vector<CString>{"O'Brien的账", "a''b"}));
    // The markers that stand for NULL in the set must turn back into NULL and not arrive as
    // numbers.
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From T Where S=3 And A Is Null And B Is Null"), 1);
    // The row that creation writes stands beside the set's own.
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From SysCsTab Where CS=9133"), 2);
    EXPECT_FALSE(vx::FileExists(path + ".vxrestore"));
}

TEST_F(QxMDBBakTest, AnEmptyFilePassesEveryModeUntouched) {
    const CString target = folder + "/empty.bak";
    WriteBytes(target, "");
    CQxMDBBak set(&db, facts);
    for (int mode = 0; mode <= 3; ++mode) EXPECT_TRUE(set.Restore(target, mode)) << mode;
    // TRUE alone does not mean that the file was replaced: an empty set succeeds without doing
    // anything, and Touched tells the two apart.
    EXPECT_FALSE(set.Touched());
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From T"), 2);
    EXPECT_TRUE(g_asked.empty());
}

TEST_F(QxMDBBakTest, ASetCutShortFailsAndLeavesTheFileAsItWas) {
    const std::string bytes = Bytes(MakeSet());
    const CString cut = folder + "/cut.bak";
    // The cuts fall inside the signature, inside the database name, in the middle and just before
    // the last byte. With the last one nearly the whole set is readable, yet the open file must
    // not have been replaced by the time the end is found missing.
    for (size_t length : {size_t{5}, size_t{20}, bytes.size() / 2, bytes.size() - 1}) {
        WriteBytes(cut, bytes.substr(0, length));
        g_asked.clear();
        CQxMDBBak set(&db, facts);
        EXPECT_FALSE(set.Restore(cut, CQxMDBBak::kRestore)) << length;
        ASSERT_EQ(g_asked.size(), 1u) << length;
        EXPECT_EQ(g_asked[0].text, "非预期的文件格式。");
        EXPECT_FALSE(set.Touched());
        ASSERT_TRUE(db.IsOpen());
        EXPECT_EQ(QueryLong(&db, "Select Count(*) From T"), 2);
        EXPECT_FALSE(vx::FileExists(path + ".vxrestore"));
    }
}

TEST_F(QxMDBBakTest, ARecordThatNamesNoTableOrColumnOfTheFileAsksOnceAndIsNeverExecuted) {
    const CString heads[] = {
        "Missing(A)",                                      // a table the new file lacks
        "T(A,Z)",                                          // a column it lacks
        "T(A,A)",                                          // a column twice
        "T(A) Values(1);Drop Table SYSTAB;Insert Into T(A)",  // statement text
    };
    for (const CString& head : heads) {
        // Counts the columns by the comma in the head. The last head has no comma and is declared
        // with one column.
        const int columns = head == "T(A)" ? 1 : (head.Find(",") > 0 ? 2 : 1);
        const CString set = HandSet(head, columns, 0, 0, 2, [&](CArchive& ar) {
            // Values from 100 up do not occur in T otherwise, so the count at the end of the loop
            // finds any row that got in.
            for (int i = 0; i < 2 * columns; ++i) ar << 100 + i;
        });
        for (int answer : {vx::kIdNo, vx::kIdYes}) {
            g_asked.clear();
            g_answers = {answer};
            CQxMDBBak restore(&db, facts);
            // Yes gives up the table's rows and completes the restore, No fails it.
            EXPECT_EQ(restore.Restore(set, CQxMDBBak::kRestoreAnySource), answer == vx::kIdYes ? TRUE : FALSE)
                << head.GetString();
            ASSERT_EQ(g_asked.size(), 1u) << head.GetString();
            EXPECT_EQ(g_asked[0].text.Find("执行下列语句出错：\nInsert Into "), 0);
            // The one question says what goes with the table: both its rows.
            const CString table = head.Left(head.Find('('));
            const CString tail = "\n备份件中" + table + "表的2行数据都将不能恢复！\n\t继续吗？";
            EXPECT_EQ(g_asked[0].text.Right(tail.GetLength()), tail);
            EXPECT_EQ(g_asked[0].type, vx::kMbYesNo | vx::kMbIconQuestion);
            if (answer == vx::kIdYes) {
                ASSERT_EQ(restore.GetLostRows().size(), 1u);
                EXPECT_EQ(restore.GetLostRows()[0].table, table);
                EXPECT_EQ(restore.GetLostRows()[0].rows, 2);
            }
            ASSERT_TRUE(db.IsOpen());
            // Had the last head been run as SQL, SYSTAB would be gone.
            EXPECT_TRUE(TableExists(&db, "SYSTAB"));
            EXPECT_EQ(QueryLong(&db, "Select Count(*) From T Where A>=100"), 0);
        }
    }
}

TEST_F(QxMDBBakTest, AFailingRowAsksAndGoesOnOnYes) {
    // A text too long for C(40) fails its insert; the next row still comes in.
    const CString set = HandSet("T(A,C)", 1, 0, 1, 2, [](CArchive& ar) {
        ar << 1 << CString(std::string(60, 'x').c_str());
        ar << 2 << CString("ok");
    });
    g_answers = {vx::kIdYes};
    CQxMDBBak restore(&db, facts);
    EXPECT_TRUE(restore.Restore(set, CQxMDBBak::kRestoreAnySource));
    ASSERT_EQ(g_asked.size(), 1u);
    // The statement starts at 19 because the nine full-width characters of the first line count
    // two each, and the line break one: 9 * 2 + 1.
    EXPECT_EQ(g_asked[0].text.Find("Insert Into T(A,C) Values(1,'xxx"), 19);
    ASSERT_EQ(restore.GetLostRows().size(), 1u);
    EXPECT_EQ(restore.GetLostRows()[0].table, "T");
    // Table and columns are valid here, so only the failed row is lost, not all rows of the table
    // as with an unusable head.
    EXPECT_EQ(restore.GetLostRows()[0].rows, 1);
    // T starts empty in the rebuilt file, so the second row of the set is the only one.
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From T"), 1);
    EXPECT_EQ(QueryText(&db, "Select Max(C) From T"), "ok");
}

// Rows of a marker text in a table of their own, filling several pages.
void FillPages(CDaoDatabase* db) {
    // A separate table keeps the marker rows away from SYSTAB, whose code a CQxMDBBak takes even
    // from the damaged file.
    db->Execute("CREATE TABLE X(C CHAR(40))");
    CDaoTransaction transaction(db);
    for (int i = 0; i < 400; ++i) db->Execute(FormatString("INSERT INTO X(C) VALUES('坏页第%d行')", i));
    transaction.Commit();
}

TEST_F(QxMDBBakTest, ADamagedFileGivesNoSetAndADamagedRebuildReplacesNothing) {
    const CString set = MakeSet();
    FillPages(&db);
    db.Close();
    ASSERT_GT(vxtest::FlipBitsInDataPages(vx::NativePath(path), u8"坏页"), 0);
    ASSERT_TRUE(OpenDatabase(&db, path));
    CQxMDBBak backup(&db, facts);
    EXPECT_FALSE(backup.Backup(folder + "/damaged.bak"));
    EXPECT_FALSE(vx::FileExists(folder + "/damaged.bak"));
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0].text, DamagedDatabaseMessage(path, "备份"));
    EXPECT_EQ(g_asked[0].type, UINT(vx::kMbIconError));

    // A sound year file again; the rebuild of a restore is damaged under it.
    db.Close();
    ASSERT_TRUE(DaoDeleteDatabaseFile(path));
    ASSERT_TRUE(CreateDatabase(&db, path));
    CreateTables(&db);
    // The same code as in the set but another entity name, which shows at the end which file is in
    // place.
    db.Execute("INSERT INTO SYSTAB(NA,KJ,AN,PY,MM,JT,T1,T13) VALUES('乙公司','','A01',2006,0,'','','')");
    const CString work = RestoreWorkFileOf(path);
    // Restore calls this for its new file. The damage is done between closing and reopening, and
    // the database is handed back open because the restore goes on working with it.
    facts.createYearTables = [&](CDaoDatabase* rebuilt) {
        CreateTables(rebuilt);
        FillPages(rebuilt);
        rebuilt->Close();
        ASSERT_GT(vxtest::FlipBitsInDataPages(vx::NativePath(work), u8"坏页"), 0);
        ASSERT_TRUE(OpenDatabase(rebuilt, work));
    };
    g_asked.clear();
    CQxMDBBak restore(&db, facts);
    EXPECT_FALSE(restore.Restore(set, CQxMDBBak::kRestoreAnySource));
    EXPECT_FALSE(restore.Touched());
    ASSERT_FALSE(g_asked.empty());
    EXPECT_EQ(g_asked.back().text, DamagedDatabaseMessage(work, "恢复"));
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(QueryText(&db, "Select Max(NA) From SYSTAB"), "乙公司");
    EXPECT_FALSE(vx::FileExists(work));
}

TEST_F(QxMDBBakTest, CountsBeyondTheFileAreRejectedBeforeAnyAllocation) {
    // Each set carries a single long of four bytes. A million rows of one long would need
    // 4,000,000, and negative counts or rows without columns fit no data at all. In the last case
    // 2131099648 + 16777216 = 2147876864 exceeds 2147483647, so the sum itself overflows an int.
    const struct {
        int nLong, nDouble, nText, nRows;
    } cases[] = {{1, 0, 0, 1000000}, {-1, 0, 0, 1}, {0, 0, 0, 5}, {0x40000000, 0x40000000, 0x7FFFFFFF, 2}, {1, 0, 0, -1},
                   {2131099648, 16777216, 0, 0}};  // more columns than an int counts (found by fuzzing)
    for (const auto& c : cases) {
        const CString set = HandSet("T(A)", c.nLong, c.nDouble, c.nText, c.nRows, [](CArchive& ar) { ar << 1; });
        g_asked.clear();
        CQxMDBBak restore(&db, facts);
        EXPECT_FALSE(restore.Restore(set, CQxMDBBak::kRestoreAnySource));
        ASSERT_EQ(g_asked.size(), 1u);
        EXPECT_EQ(g_asked[0].text, "非预期的文件格式。");
        EXPECT_EQ(QueryLong(&db, "Select Count(*) From T"), 2);
    }
}

}  // namespace
