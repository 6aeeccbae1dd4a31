// Formula variable tables on a real year file's QXVAR table.
#include <gtest/gtest.h>

#include "core/db/DbQueries.h"
#include "formula/FormulaVarDefaults.h"
#include "formula/FormulaVarTable.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

namespace {

// Gives each test its own QXVAR table in a temporary folder. A list is keyed by nSoft and nNo, and
// the column widths of 10, 200 and 60 are the limits that the length test below probes.
class FormulaVarTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("2007.zpf").c_str());
        db.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
        db.Execute("Create Index QXVAR On QXVAR(nSoft,nNo)");
    }
    static CFormulaVarTable Table(int soft, int no) {
        CFormulaVarTable t;
        t.nSoft = soft;
        t.nNo = no;
        return t;
    }
    // Reads into a new table object because Load appends to what is held; the result then shows
    // just what the database has.
    CFormulaVarTable Stored(int soft, int no) {
        CFormulaVarTable t = Table(soft, no);
        t.Load(&db);
        return t;
    }
    static std::vector<CString> Names(const CFormulaVarTable& t) {
        std::vector<CString> names;
        for (int i = 0; i < t.GetSize(); ++i) names.push_back(t.GetAt(i).m_strName);
        return names;
    }

    vxtest::TempDir dir;
    CDaoDatabase db;
};

// Rows go in as #y1, #z, #y to show that the order comes from the names and not from insertion.
// The row with nNo 1 has to stay out of list 0.
TEST_F(FormulaVarTableTest, LoadsTheListInNameOrderAndOnlyItsOwnRows) {
    db.Execute("INSERT INTO QXVAR VALUES(3,0,'#y1','\"1:\"+dirt()','第一期至当期',5)");
    db.Execute("INSERT INTO QXVAR VALUES(3,0,'#z','zw()','当前年度文件名',5)");
    db.Execute("INSERT INTO QXVAR VALUES(3,0,'#y','dirn()','当前月',4)");
    db.Execute("INSERT INTO QXVAR VALUES(3,1,'#a','1','其他表',4)");
    CFormulaVarTable t = Stored(3, 0);
    EXPECT_EQ(Names(t), (std::vector<CString>{"#y", "#y1", "#z"}));
    EXPECT_EQ(t.GetAt(1).m_strExpression, CString("\"1:\"+dirt()"));
    EXPECT_EQ(t.GetAt(1).m_strNote, CString("第一期至当期"));
    EXPECT_EQ(t.GetAt(0).m_nType, 4);

    // Load appends: a second load holds every row twice.
    t.Load(&db);
    EXPECT_EQ(t.GetSize(), 6);
}

TEST_F(FormulaVarTableTest, LookupIsExactAndEqualityComparesVariablesInOrder) {
    CFormulaVarTable a = Table(0, 0);
    a.Add("#y", "pzt(1)", 4, "当前业务月");
    a.Add("#z", "zw()", 5, "当前账务数据文件名");
    CFormulaVar found;
    EXPECT_TRUE(a.Lookup("#z", found));
    EXPECT_EQ(found.m_strExpression, CString("zw()"));
    // Case matters, and a mere prefix is no match.
    EXPECT_FALSE(a.Lookup("#Z", found));
    EXPECT_FALSE(a.Lookup("#", found));

    CFormulaVarTable same = Table(7, 3);  // numbers are not compared
    same.Add("#y", "pzt(1)", 4, "当前业务月");
    same.Add("#z", "zw()", 5, "当前账务数据文件名");
    EXPECT_TRUE(a == same);
    CFormulaVarTable swapped = Table(0, 0);
    swapped.Add("#z", "zw()", 5, "当前账务数据文件名");
    swapped.Add("#y", "pzt(1)", 4, "当前业务月");
    EXPECT_FALSE(a == swapped);
    // The copy starts with nSoft 7, so the zero after RemoveAll shows that it resets this number
    // too, unlike RemoveVariables.
    CFormulaVarTable noteDiffers = same;
    noteDiffers.RemoveAll();
    EXPECT_EQ(noteDiffers.nSoft, 0);
    noteDiffers.Add("#y", "pzt(1)", 4, "当前业务月");
    noteDiffers.Add("#z", "zw()", 5, "当前账务数据文件");
    EXPECT_FALSE(a == noteDiffers);
}

TEST_F(FormulaVarTableTest, VariablesAreReplacedAndRemovedWhileTheNumbersStay) {
    CFormulaVarTable t = Table(6, 2);
    t.Add("#a", "1", 4, "");
    t.Add("#b", "2", 4, "");
    t.Add("#c", "3", 4, "");
    t.SetAt(1, CFormulaVar("#b", "\"乙\"", 5, "改"));
    // Removal closes the gap: #b moves from index 1 to 0 and #c from 2 to 1.
    t.RemoveAt(0);
    ASSERT_EQ(t.GetSize(), 2);
    EXPECT_EQ(t.GetAt(0), CFormulaVar("#b", "\"乙\"", 5, "改"));
    EXPECT_EQ(t.GetAt(1).m_strName, CString("#c"));
    t.RemoveVariables();
    EXPECT_EQ(t.GetSize(), 0);
    EXPECT_EQ(t.nSoft, 6);
    EXPECT_EQ(t.nNo, 2);
}

TEST_F(FormulaVarTableTest, SystemDefaultsFollowTheVariablesHeld) {
    // With nSoft 0, LoadDefaults appends #z, #y and #y1 behind the #a already held, and takes nNo
    // from 4 and nParam from 9 to 0.
    CFormulaVarTable t = Table(0, 4);
    t.nParam = 9;
    t.Add("#a", "1", 4, "");
    t.LoadDefaults();
    EXPECT_EQ(Names(t), (std::vector<CString>{"#a", "#z", "#y", "#y1"}));
    EXPECT_EQ(t.nNo, 0);
    EXPECT_EQ(t.nParam, 0);
    CFormulaVar y1;
    ASSERT_TRUE(t.Lookup("#y1", y1));
    EXPECT_EQ(y1.m_strExpression, CString("\"1:\"+str(pzt(1))"));
    EXPECT_EQ(y1.m_nType, 5);
    EXPECT_EQ(y1.m_strNote, CString("一月至当前业务月"));
}

// A module's defaults come through the installed port.
class OneModuleDefaults : public IFormulaVarDefaults {
public:
    bool AppendModuleDefaults(CFormulaVarTable& table) override {
        // A module without defaults here is answered with false and its table is left untouched.
        if (table.nSoft != 1) return false;
        table.Add("#n", "pzt(0)", 4, "凭证年");
        return true;
    }
};

TEST_F(FormulaVarTableTest, ModuleDefaultsComeFromThePort) {
    // The port is a global pointer and the one installed below is a local object, so the earlier
    // one is kept and put back before the local goes away. The check in between is an EXPECT,
    // which carries on after a failure and so does not skip the restore.
    IFormulaVarDefaults* before = vx::formula::GetFormulaVarDefaults();
    vx::formula::SetFormulaVarDefaults(nullptr);
    CFormulaVarTable none = Table(1, 0);
    none.LoadDefaults();
    EXPECT_EQ(none.GetSize(), 0);

    OneModuleDefaults port;
    vx::formula::SetFormulaVarDefaults(&port);
    CFormulaVarTable ledger = Table(1, 0);
    ledger.LoadDefaults();
    CFormulaVarTable payroll = Table(6, 0);
    payroll.LoadDefaults();
    vx::formula::SetFormulaVarDefaults(before);
    EXPECT_EQ(Names(ledger), (std::vector<CString>{"#n"}));
    EXPECT_EQ(payroll.GetSize(), 0);
}

TEST_F(FormulaVarTableTest, SaveReplacesTheListAndKeepsQuotesAsTyped) {
    // This list under nSoft 1 shows at the end that saving and emptying list 3 neither deletes nor
    // changes its neighbour.
    CFormulaVarTable other = Table(1, 0);
    other.Add("#q", "1", 4, "别的模块");
    other.Save(&db);

    CFormulaVarTable t = Table(3, 0);
    // Both kinds of quote occur, so text placed in an SQL literal without doubling its quotes
    // would break the insert or change the value.
    t.Add("#t", "get('A1')", 100, "客户's \"备注\"");
    t.Add("#a", "1+1", 4, "");
    t.Save(&db);
    t.Save(&db);  // saving again leaves one copy
    CFormulaVarTable back = Stored(3, 0);
    ASSERT_EQ(back.GetSize(), 2);
    CFormulaVar v;
    ASSERT_TRUE(back.Lookup("#t", v));
    EXPECT_EQ(v.m_strNote, CString("客户's \"备注\""));
    EXPECT_EQ(v.m_strExpression, CString("get('A1')"));
    EXPECT_EQ(v.m_nType, 100);

    // An empty table deletes the stored list, and only that list.
    Table(3, 0).Save(&db);
    EXPECT_EQ(Stored(3, 0).GetSize(), 0);
    EXPECT_TRUE(Stored(1, 0) == other);
}

TEST_F(FormulaVarTableTest, ATextTooLongForItsColumnLeavesTheStoredListAsItWas) {
    CFormulaVarTable t = Table(2, 0);
    t.Add("#a", "1", 4, "甲");
    t.Save(&db);

    struct Case {
        const char* what;
        CFormulaVar var;
    };
    // The limits count bytes, not characters: the Chinese name has only 7 characters with its #
    // but still exceeds 10 bytes.
    const Case cases[] = {
        {"name of 11 bytes", CFormulaVar("#abcdefghij", "1", 4, "")},
        {"name of 6 Chinese characters", CFormulaVar("#变量名称过长", "1", 4, "")},
        {"expression of 201 bytes", CFormulaVar("#b", CString(std::string(201, '1').c_str()), 4, "")},
        {"note of 61 bytes", CFormulaVar("#b", "1", 4, CString(std::string(61, 'x').c_str()))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFormulaVarTable changed = Table(2, 0);
        // A valid variable comes before the bad one. A Save that kept its deletion of the old
        // rows, or its insert of #c, after failing on the second would show up in the reload.
        changed.Add("#c", "2", 4, "乙");
        changed.Add(c.var);
        EXPECT_THROW(changed.Save(&db), CDaoException);
        CFormulaVarTable back = Stored(2, 0);
        back.nSoft = 2;
        EXPECT_TRUE(back == t);
    }
    // Texts that just fit are kept whole.
    CFormulaVarTable fits = Table(2, 0);
    // The name has 10 bytes and the expression 200; the note's 30 Chinese characters fill its 60
    // bytes at two bytes each.
    fits.Add("#abcdefghi", CString(std::string(200, '1').c_str()), 4, "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    fits.Save(&db);
    EXPECT_TRUE(Stored(2, 0) == fits);
}

}  // namespace
