// The stored fields and paper of a special print item: numbering of user
// fields, replacing a field in one transaction, deleting, paper texts.
#include <gtest/gtest.h>

#include <vector>

#include "admin/SpecialPrintFields.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

namespace {

// Checks the rows of table SYSCSTAB that describe the fields of one print item, and the reading
// and writing of paper sizes as text. The fixture puts rows in directly, then calls
// CSpecialPrintFields on the same database and reads the rows back by number. Numbers from 1000 on
// belong to user fields, which may be deleted; lower ones are kept. Storing and deleting can also
// be given the row as a list read it, and are refused if the table has changed since. The paper
// test uses static functions only and needs no database.
constexpr LONG kItem = 9100;

class SpecialPrintFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("2008.zpf").c_str());
        db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\tCSNA CHAR(200),CSVAL CHAR(200))");
    }
    // Inserts the row without the checks of Store, so a test can also place fields below 1000.
    void Add(LONG number, const char* name) {
        CSysCsTabRecord row;
        row.Set(kItem, number, name, "0 0 14 400 0 0 宋体");
        CSysCsTabRecord(&db).Insert(row);
    }
    CString NameOf(LONG number) {
        CSysCsTabRecord row;
        return CSysCsTabRecord(&db).Select(kItem, number, row) == 1 ? row.CsNa : CString("<none>");
    }
    // The item is left 0, yet a stored row is later found under kItem: Store files it under the
    // item of fields. The value differs from the one Add writes, so a test can tell which of the
    // two is in the table.
    static CSysCsTabRecord Row(LONG number, const char* name) {
        CSysCsTabRecord row;
        row.Set(0, number, name, "10 20 14 400 0 0 黑体");
        return row;
    }

    vxtest::TempDir dir;
    CDaoDatabase db;
    // Keeps to the order of declaration: db must exist before its address is passed here.
    CSpecialPrintFields fields{&db, kItem};
};

TEST_F(SpecialPrintFieldsTest, NewUserFieldsNumberFrom1000) {
    EXPECT_EQ(fields.GetNextUserNumber(), 1000);
    Add(0, "纸张尺寸");
    Add(12, "金额");
    // Fields 0 and 12 lie below the user range and do not count.
    EXPECT_EQ(fields.GetNextUserNumber(), 1000);
    Add(1003, "备注");
    // One above the highest user number: 1003 gives 1004, and the free numbers 1000 to 1002 are
    // not filled.
    EXPECT_EQ(fields.GetNextUserNumber(), 1004);
    EXPECT_EQ(CSpecialPrintFields(&db, kItem + 1).GetNextUserNumber(), 1000);  // per item
}

TEST_F(SpecialPrintFieldsTest, StoreReplacesInOneStepAndRefusesANumberInUse) {
    Add(12, "金额");
    Add(1000, "备注");
    // TRUE adds a field, so there is no old number to give; FALSE replaces the field with the
    // number in the second argument.
    EXPECT_EQ(fields.Store(TRUE, 0, Row(1000, "新")), CSpecialPrintFields::kNumberInUse);
    // Field 1000 may not move to 12, which another field holds. Keeping its own number, as in the
    // next call that stores, is no clash.
    EXPECT_EQ(fields.Store(FALSE, 1000, Row(12, "备注")), CSpecialPrintFields::kNumberInUse);
    EXPECT_EQ(NameOf(1000), CString("备注"));
    // The quote in the name must reach the table as text and not end the SQL literal.
    EXPECT_EQ(fields.Store(FALSE, 1000, Row(1000, "备注'改")), CSpecialPrintFields::kStored);
    EXPECT_EQ(fields.Store(FALSE, 1000, Row(1005, "移动")), CSpecialPrintFields::kStored);
    EXPECT_EQ(NameOf(1000), CString("<none>"));
    EXPECT_EQ(NameOf(1005), CString("移动"));
    CString wide;
    // 101 characters of two bytes each in code page 936 make 202 bytes, over the 200 of CSNA.
    for (int i = 0; i < 101; ++i) wide += "名";
    EXPECT_EQ(fields.Store(FALSE, 1005, Row(1006, wide)), CSpecialPrintFields::kTooLong);
    // A refused replacement must leave the old row in place, under its old number.
    EXPECT_EQ(NameOf(1005), CString("移动"));
    EXPECT_EQ(fields.Store(TRUE, 0, Row(1001, "新")), CSpecialPrintFields::kStored);
    CSysCsTabRecord stored;
    ASSERT_EQ(CSysCsTabRecord(&db).Select(kItem, 1001, stored), 1);
    EXPECT_EQ(stored.CsVal, CString("10 20 14 400 0 0 黑体"));
}

TEST_F(SpecialPrintFieldsTest, OnlyUserFieldsAreDeleted) {
    Add(12, "金额");
    Add(1000, "备注");
    CSysCsTabRecordArray shown;
    CSysCsTabRecord(&db).SelectList(kItem, shown);
    // Filled beforehand to show that Delete empties it: a field below 1000 is refused without a
    // text.
    CString refusal = "x";
    EXPECT_FALSE(fields.Delete(shown[0], &refusal));
    EXPECT_TRUE(refusal.IsEmpty());
    EXPECT_EQ(NameOf(12), CString("金额"));
    EXPECT_TRUE(fields.Delete(shown[1]));
    EXPECT_EQ(NameOf(1000), CString("<none>"));
}

// The list read field 1000 "备注" at (0,0); another workstation changed the
// item before the deletion: the field goes only as the list read it.
TEST_F(SpecialPrintFieldsTest, AFieldGoesOnlyAsTheListReadIt) {
    struct Case {
        const char* what;
        std::vector<const char*> meanwhile;
        const char* refusal;  // empty: deleted
    };
    const char* const kChanged = "字域1000在目录读出之后已被修改，没有删除，请刷新目录！";
    const Case cases[] = {
        {"unchanged", {}, ""},
        {"renamed", {"Update SysCsTab Set CsNa='附注' Where Cs=9100 And CsN=1000"}, kChanged},
        {"moved", {"Update SysCsTab Set CsVal='50 60 14 400 0 0 宋体' Where Cs=9100 And CsN=1000"}, kChanged},
        {"deleted", {"Delete From SysCsTab Where Cs=9100 And CsN=1000"}, "字域1000在目录读出之后已被删除，请刷新目录！"},
        {"made anew",
         {"Delete From SysCsTab Where Cs=9100 And CsN=1000", "Insert Into SysCsTab Values(9100,1000,'日期','0 0 9 400 0 0 黑体')"},
         kChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one database, so the rows of the case before must go first.
        db.Execute("Delete From SysCsTab Where Cs=9100");
        Add(1000, "备注");
        CSysCsTabRecordArray shown;
        CSysCsTabRecord(&db).SelectList(kItem, shown);
        for (const char* sql : c.meanwhile) db.Execute(sql);
        // Counted after the other workstation's changes: 0 for "deleted", otherwise 1. A refused
        // deletion must leave this count.
        const long before = QueryLong(&db, "Select Count(*) From SysCsTab Where Cs=9100");
        // A change from the field dialog that read field 1000 is refused the same way.
        CString refusal = "x";
        // The row as read is both the new content and the state expected in the table. In the
        // unchanged case this stores the same content again, so the deletion below still finds the
        // field as the list read it.
        EXPECT_EQ(fields.Store(FALSE, 1000, shown[0], &shown[0], &refusal),
                  *c.refusal ? CSpecialPrintFields::kStale : CSpecialPrintFields::kStored);
        CString saving = c.refusal;
        // The two refusals differ only in "not deleted" against "not saved". The text for a field
        // already gone has neither phrase and stays the same.
        saving.Replace("没有删除", "没有保存");
        EXPECT_EQ(refusal, saving);
        EXPECT_EQ(fields.Delete(shown[0], &refusal), *c.refusal ? FALSE : TRUE);
        EXPECT_EQ(refusal, CString(c.refusal));
        EXPECT_EQ(QueryLong(&db, "Select Count(*) From SysCsTab Where Cs=9100"), *c.refusal ? before : 0);
    }
}

TEST(SpecialPrintPaper, TextsReadAsSizes) {
    struct Case {
        const char* text;
        int result, width, length;
    };
    // The width must start the text, after blanks at most, with no plus sign or leading zero. Text
    // between the numbers is skipped. A length that is missing or out of range reads as 0 and so
    // is too small, while such a width counts as none. Both sides must be at least 500: 500 x 500
    // passes, 499 x 2970 does not.
    const Case cases[] = {
        {"2100 x 2970 A4纸", CSpecialPrintFields::kPaperRead, 2100, 2970},
        {"  3556 x 2794 宽行打印纸", CSpecialPrintFields::kPaperRead, 3556, 2794},
        {"2410x1400", CSpecialPrintFields::kPaperRead, 2410, 1400},
        {"2410 纸 1400 自定义", CSpecialPrintFields::kPaperRead, 2410, 1400},
        {"500 x 500", CSpecialPrintFields::kPaperRead, 500, 500},
        {"499 x 2970", CSpecialPrintFields::kPaperTooSmall, 499, 2970},
        {"2100 x 499", CSpecialPrintFields::kPaperTooSmall, 2100, 499},
        {"2100", CSpecialPrintFields::kPaperTooSmall, 2100, 0},
        {"-600 x 600", CSpecialPrintFields::kPaperTooSmall, -600, 600},
        {"", CSpecialPrintFields::kNoPaperWidth, 0, 0},
        {"A4纸", CSpecialPrintFields::kNoPaperWidth, 0, 0},
        {"+2100 x 2970", CSpecialPrintFields::kNoPaperWidth, 0, 0},
        {"02100 x 2970", CSpecialPrintFields::kNoPaperWidth, 0, 0},
        {"-", CSpecialPrintFields::kNoPaperWidth, 0, 0},
        {"99999999999 x 3000", CSpecialPrintFields::kNoPaperWidth, 0, 0},
        {"2100 x 99999999999", CSpecialPrintFields::kPaperTooSmall, 2100, 0},
    };
    for (const Case& c : cases) {
        int width = -1, length = -1;
        EXPECT_EQ(CSpecialPrintFields::ParsePaperText(c.text, width, length), c.result) << c.text;
        // Without a width the two outputs are not compared, so callers should not rely on them.
        if (c.result != CSpecialPrintFields::kNoPaperWidth) {
            EXPECT_EQ(width, c.width) << c.text;
            EXPECT_EQ(length, c.length) << c.text;
        }
    }
    CStringArray entries;
    CSpecialPrintFields::GetPaperEntries(entries);
    ASSERT_EQ(entries.GetSize(), 8);
    EXPECT_EQ(entries[1], CString("2100 x 2970 A4纸"));
    // A size among the entries is written without the paper name that its entry carries; the size
    // below gets the word for custom instead.
    EXPECT_EQ(CSpecialPrintFields::FormatPaperText(2100, 2970, entries), CString("2100 x 2970"));
    EXPECT_EQ(CSpecialPrintFields::FormatPaperText(2410, 1400, entries), CString("2410 x 1400 自定义"));
}

}  // namespace
