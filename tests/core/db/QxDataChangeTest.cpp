// The coded-record base: insert, modify, delete and the reference tests.
#include "QxDataTestRecord.h"

#include "core/db/DbQueries.h"

// A reference move that fails in the engine.
class CFailingMove : public CTestAccount {
    DECLARE_DYNCREATE(CFailingMove)
public:
    using CTestAccount::CTestAccount;
    void UpdateReferences(CDaoDatabase* db, const CQxData&) override { db->Execute("Update NOSUCH Set X=1"); }
};
IMPLEMENT_DYNCREATE(CFailingMove, CTestAccount)

// Refuses the code 102.
class CRefusesParent : public CTestAccount {
    DECLARE_DYNCREATE(CRefusesParent)
public:
    using CTestAccount::CTestAccount;
    bool ValidateField(CQxFieldDesc& d) override { return d.m_strValue != "102"; }
};
IMPLEMENT_DYNCREATE(CRefusesParent, CTestAccount)

namespace {

class QxDataChange : public QxDataFixture {};

TEST_F(QxDataChange, InsertRefusesDuplicatesAndMovesReferencesToAFirstSubRecord) {
    CTestAccount a("101", "现金");
    ASSERT_TRUE(a.Insert(&db, true));
    EXPECT_EQ(a.updates, 0);  // a top-level code moves nothing
    Use("101");

    CTestAccount dup("101", "重复", 1);
    EXPECT_FALSE(dup.Insert(&db, true));
    EXPECT_EQ(messages.Last(), CString("产生重码，不能插入！"));
    EXPECT_EQ(Codes(), CString("101:1"));
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From ACC Where NA='重复'"), 0);

    CTestAccount first("101-01", "库存现金");
    ASSERT_TRUE(first.Insert(&db, true));
    EXPECT_EQ(first.m_Long[kClas], 2);
    EXPECT_EQ(UseCodes(), CString("101-01"));  // what used 101 now uses its first sub-record
    CTestAccount second("101-02", "备用金");
    ASSERT_TRUE(second.Insert(&db, true));
    EXPECT_EQ(second.updates, 0);
    EXPECT_EQ(UseCodes(), CString("101-01"));
    EXPECT_EQ(Codes(), CString("101:1 101-01:2 101-02:2"));

    // Validation ends the insert before anything is written.
    messages.Reset();
    CTestAccount invalid("103", "");
    EXPECT_FALSE(invalid.Insert(&db, false));
    EXPECT_EQ(messages.Count(), 0u);
    // A text longer than its column: the engine refuses the row, the insert answers
    // with its message and writes nothing (it used to raise 3163 to the caller).
    CTestAccount tooLong("104", "现金");
    tooLong.m_Text[kNote] = "a note longer than twenty bytes";
    EXPECT_FALSE(tooLong.Insert(&db, true));
    EXPECT_EQ(messages.Last(), CString("插入失败，可能是某些字段不合要求！"));
    EXPECT_EQ(Codes(), CString("101:1 101-01:2 101-02:2"));
    // ... and so does a change to such a text: the old row stays.
    CTestAccount longer("101-02", "备用金");
    longer.m_Text[kNote] = tooLong.m_Text[kNote];
    EXPECT_FALSE(longer.Rename(&db, second, true));
    EXPECT_EQ(messages.Last(), CString("修改失败，可能是某些字段不合要求！"));
    EXPECT_EQ(Codes(), CString("101:1 101-01:2 101-02:2"));
    CTestAccount after("105", "现金");
    EXPECT_TRUE(after.Insert(&db, true));
}

TEST_F(QxDataChange, InsertTakesNoHalfStepWhenTheReferenceMoveFails) {
    Put("101", "现金");
    CFailingMove child("101-01", "库存现金");
    EXPECT_THROW(child.Insert(&db, true), CDaoException);
    EXPECT_EQ(Codes(), CString("101:1"));  // the insert went back with the failed move
}

TEST_F(QxDataChange, RenameMovesTheSubtreeAndTheReferencesOrRefuses) {
    for (const char* code : {"101", "101-01", "101-01-01", "102", "1011"}) Put(code, "n");
    Use("101-01-01");
    Use("1011");

    // A name only: no subtree or reference move.
    CTestAccount old("101", ""), renamed("101", "现金");
    ASSERT_TRUE(renamed.Rename(&db, old, true));
    EXPECT_EQ(renamed.updates, 0);
    EXPECT_EQ(QueryText(&db, "Select Rtrim(NA) From ACC Where KNO='101'"), CString("现金"));

    struct Case {
        const char* from;
        const char* to;
        bool ok;
        const char* codes;
        const char* message;
    } cases[] = {
        {"101", "102", false, "101:1 101-01:2 101-01-01:3 1011:1 102:1", "目标代码“102”产生重码，不能修改！"},
        {"109", "108", false, "101:1 101-01:2 101-01-01:3 1011:1 102:1", "源对象“109”已不存在，不能修改！"},
        {"101", "101-05", false, "101:1 101-01:2 101-01-01:3 1011:1 102:1", "源对象“101”不能修改成其下级代码“101-05”！"},
        {"101", "10-1", true, "10-1:2 10-1-01:3 10-1-01-01:4 1011:1 102:1", ""},
        {"10-1", "103", true, "1011:1 102:1 103:1 103-01:2 103-01-01:3", ""},
        // The longest code below would become 26 bytes.
        {"103", "1234567890123456789012", false, "1011:1 102:1 103:1 103-01:2 103-01-01:3",
         "源对象“103”修改成“1234567890123456789012”后代码超长，不能修改！"},
    };
    for (const Case& c : cases) {
        messages.Reset();
        CTestAccount from(c.from, ""), to(c.to, "n");
        EXPECT_EQ(to.Rename(&db, from, true), c.ok) << c.from << " > " << c.to;
        EXPECT_EQ(Codes(), CString(c.codes)) << c.from << " > " << c.to;
        EXPECT_EQ(messages.Last(), CString(c.message)) << c.from << " > " << c.to;
    }
    EXPECT_EQ(UseCodes(), CString("1011 103-01-01"));  // 1011 is no descendant of 101

    // A stray row without a code takes a code without moving the rest of the table.
    Put("", "空");
    CTestAccount blank("", ""), coded("105", "空");
    EXPECT_TRUE(coded.Rename(&db, blank, true));
    EXPECT_EQ(Codes(), CString("1011:1 102:1 103:1 103-01:2 103-01-01:3 105:1"));
}

TEST_F(QxDataChange, RenameIsOneUnitWithItsSubtreeAndReferenceMoves) {
    for (const char* code : {"101", "101-01"}) Put(code, "n");
    CFailingMove from("101", ""), to("105", "n");
    EXPECT_THROW(to.Rename(&db, from, true), CDaoException);
    EXPECT_EQ(Codes(), CString("101:1 101-01:2"));
}

TEST_F(QxDataChange, RemoveDeletesMergesOrRefuses) {
    for (const char* code : {"101", "101-01", "101-01-01", "101-02", "101-03", "102", "102-01", "102-01-05", "103", "103-1"})
        Put(code, code, 4);
    CTestAccount onlyChild("102-01", "");
    ASSERT_EQ(onlyChild.Load(&db, 0, false), 1);
    onlyChild.m_Long[kFlag] = 9;
    ASSERT_TRUE(onlyChild.Rename(&db, CTestAccount("102-01", ""), false));
    Use("101-01");
    Use("102-01-05");
    Use("103-1");

    // Unused: the record goes with its descendants.
    CTestAccount unused("101-02", "");
    EXPECT_TRUE(unused.Remove(&db, true));
    // Used with a sibling left: refused.
    CTestAccount used("101-01", "");
    EXPECT_FALSE(used.Remove(&db, true));
    EXPECT_EQ(messages.Last(), CString("“101-01”已被引用，不能删除！"));
    // Used and its parent's only sub-record: the parent takes its values, with its own code and name.
    CTestAccount merge("102-01", "");
    EXPECT_TRUE(merge.Remove(&db, false));
    EXPECT_EQ(Codes(), CString("101:1 101-01:2 101-01-01:3 101-03:2 102:1 102-05:2 103:1 103-1:2"));
    EXPECT_EQ(QueryText(&db, "Select Rtrim(NA) From ACC Where KNO='102'"), CString("102"));
    EXPECT_EQ(QueryLong(&db, "Select FLAG+0 From ACC Where KNO='102'"), 9);
    EXPECT_EQ(UseCodes(), CString("101-01 102-05 103-1"));
    // Excluding the one table that uses a code.
    CStringArray excluded;
    excluded.Add("use");
    CTestAccount u("101-01", "");
    EXPECT_TRUE(u.IsReferencedAnywhere(&db));
    EXPECT_FALSE(u.IsReferenced(&db, excluded));

    // A used only top-level record, a missing record and an empty code are refused.
    db.Execute("Delete From ACC Where KNO Like '101*' Or KNO Like '102*'");
    messages.Reset();
    CTestAccount top("103", "");
    EXPECT_FALSE(top.Remove(&db, true));
    EXPECT_EQ(messages.Last(), CString("“103”已被引用，不能删除！"));
    CTestAccount gone("101-01", "");
    EXPECT_FALSE(gone.Remove(&db, true));
    EXPECT_EQ(messages.Last(), CString("“101-01”已不存在！"));
    CTestAccount blank("", "");
    EXPECT_FALSE(blank.Remove(&db, false));
    EXPECT_EQ(Codes(), CString("103:1 103-1:2"));
}

TEST_F(QxDataChange, AFailedMergeKeepsTheParentRow) {
    Put("102", "父");
    Put("102-01", "子");
    Use("102-01");
    // The merged record is refused by the subclass's check.
    // Its message comes only when the caller asked for messages, after the rollback.
    CRefusesParent child("102-01", "");
    messages.Reset();
    EXPECT_FALSE(child.Remove(&db, false));
    EXPECT_EQ(MessageLog::Texts(), std::vector<CString>{});
    CRefusesParent again("102-01", "");
    EXPECT_FALSE(again.Remove(&db, true));
    EXPECT_EQ(MessageLog::Texts(), std::vector<CString>{"代码 ：“102”不合适！"});
    EXPECT_EQ(Codes(), CString("102:1 102-01:2"));
    EXPECT_EQ(QueryText(&db, "Select Rtrim(NA) From ACC Where KNO='102'"), CString("父"));
}

}  // namespace
