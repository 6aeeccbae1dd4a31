// The settings table SysCsTab and its record.
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class SysCsTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("p.PST").c_str());
        db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\tCSNA CHAR(200),CSVAL CHAR(200))");
        // Not unique and on CS alone, so several rows may share the same CS and CSN.
        db.Execute("CREATE Index SYSCSTAB On SysCsTab(CS)");
    }
    void Put(LONG cs, LONG csn, const char* na, const char* val) {
        CSysCsTabRecord r;
        r.Set(cs, csn, na, val);
        // r only carries the values and has no database; rec supplies it.
        rec.Insert(r);
    }
    vxtest::TempDir dir;
    CDaoDatabase db;
    // Declared after db, whose address it takes.
    CSysCsTabRecord rec{&db};
};

TEST_F(SysCsTabTest, DuplicateKeysReadTheFirstAndDeleteBoth) {
    Put(7, 1, "a", "first");
    Put(7, 1, "b", "second");
    CSysCsTabRecord out;
    // Two rows match, yet the result is 1: it tells that a row was found, not how many. 0 means
    // none, -1 that the record has no database.
    EXPECT_EQ(rec.Select(7, 1, out), 1);
    EXPECT_EQ(out.CsVal, CString("first"));
    EXPECT_EQ(out.CsNa, CString("a"));
    EXPECT_EQ(rec.GetValue(7, 1), CString("first"));
    rec.UpdateValue(7, 1, "both");
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From SysCsTab Where CsVal='both'"), 2);
    rec.Delete(7, 1);
    EXPECT_EQ(rec.Select(7, 1, out), 0);
    // A miss also clears the output record, which still held the values of the earlier read.
    EXPECT_EQ(out.Cs, 0);
    EXPECT_TRUE(out.CsVal.IsEmpty());
    CSysCsTabRecord noDatabase;
    EXPECT_EQ(noDatabase.Select(7, 1, out), -1);
    CSysCsTabRecordArray list;
    EXPECT_EQ(noDatabase.SelectList(7, list), -1);
}

TEST_F(SysCsTabTest, NumbersListsAndQuotes) {
    Put(1, 1, "", "abc");
    Put(1, 2, "", " 2.5");
    Put(1, 3, "", "");
    // Text without a number reads as 0 and leading blanks are skipped, but an empty value and a
    // missing row both give -1.
    EXPECT_EQ(rec.GetDouble(1, 1), 0.0);
    EXPECT_EQ(rec.GetDouble(1, 2), 2.5);
    EXPECT_EQ(rec.GetDouble(1, 3), -1.0);
    EXPECT_EQ(rec.GetDouble(1, 9), -1.0);

    Put(2, 0, "2", "two");
    Put(2, 0, "10", "ten");
    Put(2, 0, "1", "one");
    CStringArray values;
    EXPECT_EQ(rec.GetValueList(2, 0, values), 3);
    EXPECT_EQ(values[0], CString("one"));
    // Ordered by the name as a number: 1, 2, 10. As text, "10" would put "ten" in the middle.
    EXPECT_EQ(values[2], CString("ten"));

    CSysCsTabRecordArray rows;
    EXPECT_EQ(rec.SelectList(2, rows), 3);
    // The list is appended to, not replaced: each call returns its own 3 rows, and 6 remain.
    EXPECT_EQ(rec.SelectList(2, rows), 3);
    EXPECT_EQ(rows.GetSize(), 6);
    EXPECT_EQ(rows[0].m_pDatabase, nullptr);

    // A value with a quote is stored as it is.
    Put(3, 0, "O'Brien", "it's");
    rec.UpdateValue(3, 0, "won't");
    EXPECT_EQ(rec.GetValue(3, 0), CString("won't"));
    rec.DeleteAll(2);
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From SysCsTab Where Cs=2"), 0);
}

TEST_F(SysCsTabTest, TextListKeepsItsOrder) {
    CStringArray texts;
    // The texts run downwards from "itemz", so sorting by value would reverse them, and twelve
    // entries take the positions past one digit.
    for (int i = 0; i < 12; ++i) {
        CString t;
        t.Format("item%c", 'z' - i);
        texts.Add(t);
    }
    // Writes nothing, although rec has a database of its own.
    rec.PutTextList(9000, 5, 3, texts, nullptr);  // needs a database given
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From SysCsTab"), 0);
    rec.PutTextList(9000, 5, 3, texts, &db);
    // Differs only in the third number, so it must survive the deletion of the first list.
    rec.PutTextList(9000, 5, 4, texts, &db);
    CStringArray back;
    back.Add("stale");
    EXPECT_EQ(rec.GetTextList(9000, 5, 3, back), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(back[i], texts[i]) << i;
    rec.DeleteTextList(9000, 5, 3);
    EXPECT_EQ(rec.GetTextList(9000, 5, 3, back), 0);
    EXPECT_EQ(rec.GetTextList(9000, 5, 4, back), 12);
}

TEST_F(SysCsTabTest, HistoryPushesNewestFirstAndFailsWhole) {
    Put(8, 0, "", "other group");
    // The last argument is the highest number kept, so 2 leaves three rows, 0 to 2. After t0 to t4
    // and "it's", the rows are "it's", t4 and t3.
    for (int i = 0; i < 5; ++i) rec.PushHistory(7, FormatString("t%d", i), 2);
    rec.PushHistory(7, "it's", 2);
    CSysCsTabRecordArray rows;
    ASSERT_EQ(rec.SelectList(7, rows), 3);
    const char* expected[] = {"it's", "t4", "t3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].CsN, i);
        EXPECT_EQ(rows[i].CsVal, CString(expected[i]));
        EXPECT_TRUE(rows[i].CsNa.IsEmpty());
    }
    // A text the column refuses: the shift and the trim are undone with it.
    EXPECT_THROW(rec.PushHistory(7, CString('x', 201), 1), CDaoException);
    // SelectList appends, so the old rows must go first. A trim to limit 1 would have left only
    // two.
    rows.RemoveAll();
    ASSERT_EQ(rec.SelectList(7, rows), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i].CsN, i);
    EXPECT_EQ(rec.GetValue(8, 0), CString("other group"));
}

TEST_F(SysCsTabTest, EngineErrorsReachTheCaller) {
    CSysCsTabRecord r;
    r.Set(1, 1, CString('x', 201), "");
    EXPECT_THROW(rec.Insert(r), CDaoException);  // longer than CHAR(200)
    db.Execute("Drop Table SysCsTab");
    // A missing table raises an exception, unlike a missing row, so the caller can tell the two
    // apart.
    EXPECT_THROW(rec.GetValue(1, 1), CDaoException);
}

}  // namespace
