// Print formats of grid documents: defaults from the modules, orientation, storage.
#include <gtest/gtest.h>

#include "core/db/DbQueries.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"
#include "ui/DefaultPrintFormatPort.h"
#include "ui/QxPrintFormat.h"

namespace {

// A module that owns document type 100: landscape A4 (in printing orientation), a bigger title, three columns.
class LedgerDefaults : public IDefaultPrintFormatSource {
public:
    // Both notes are taken before the type is tested, so a question about a foreign type counts
    // too. For such a type the format stays as it was handed in.
    void GetDefaultPrintFormat(int nFlag, const CString& key, CQxPrintFormat& format) override {
        ++asked;
        lastKey = key;
        if (nFlag != 100) return;
        // Despite its name this field carries the orientation: 0 goes with a width larger than the
        // length, and Save then swaps the two for storage.
        format.PageCopies = 0;
        format.PageWidth = 2970;
        format.PageLength = 2100;
        format.m_Font[0].lfHeight = -40;
        // The first argument is the number of widths that follow and has to match them.
        format.SetFieldWidths(3, 300, 500, 200);
    }
    int asked = 0;
    CString lastKey;
};

class QxPrintFormatTest : public ::testing::Test {
protected:
    // The tables must exist before a test loads or saves. The previous source is kept because the
    // setting is shared by the whole process.
    void SetUp() override {
        db.Create(dir.file("2024.zpf").c_str());
        CQxPrintFormat::CreatePageTables(&db);
        CQxPrintFormat::CreateFontTable(&db);
        previous = vx::ui::SetDefaultPrintFormatSource(&ledger);
    }
    // The ledger dies with the fixture, so the earlier source has to be back in place before that.
    void TearDown() override { vx::ui::SetDefaultPrintFormatSource(previous); }
    // Counts the rows of the whole table, whatever their type or key, so a stray set under another
    // key is noticed as well.
    int Count(const char* table) {
        CString sql;
        sql.Format("Select Count(*) From %s", table);
        return QueryLong(&db, sql);
    }

    // Declared before the database and therefore destroyed after it: the file is let go before its
    // folder is.
    vxtest::TempDir dir;
    CDaoDatabase db;
    LedgerDefaults ledger;
    IDefaultPrintFormatSource* previous = nullptr;
};

TEST_F(QxPrintFormatTest, NeverSavedGivesTheModulesDefaultsAndNoWidths) {
    CQxPrintFormat f;
    f.Load(&db, 100, "7");
    EXPECT_EQ(ledger.asked, 1);
    EXPECT_EQ(ledger.lastKey, CString("7"));
    EXPECT_EQ(f.m_Font[0].lfHeight, -40);
    // The module changed only the first font. The others keep the built-in defaults, so those are
    // filled in before the module is asked.
    EXPECT_STREQ(f.m_Font[1].lfFaceName, "楷体_GB2312");
    EXPECT_EQ(f.PageCopies, 0);
    EXPECT_EQ(f.PageWidth, 2970);
    EXPECT_EQ(f.PageLength, 2100);
    // The module did offer three widths, yet loading a format that was never saved leaves the list
    // empty.
    EXPECT_EQ(f.m_Widths.GetSize(), 0);
    EXPECT_EQ(f.m_strFieldMode, CString("7"));

    CQxPrintFormat other;
    // The ledger doesn't know type 200, so these are the plain built-in values.
    other.Load(&db, 200, "0");
    EXPECT_EQ(other.PageRow, 25);
    EXPECT_EQ(other.m_Font[0].lfHeight, -29);
    EXPECT_STREQ(other.m_Font[0].lfFaceName, "黑体");
    EXPECT_EQ(other.MaxPage, 5);
}

TEST_F(QxPrintFormatTest, LandscapeIsStoredInPortraitFormAndSavingTwiceKeepsOneSet) {
    CQxPrintFormat f;
    f.PageCopies = 0;
    f.PageWidth = 2970;
    f.PageLength = 2100;
    f.PageRow = 40;
    f.SetFieldWidths(4, 100, 200, 300, 400);
    f.Save(&db, 300, "0");
    // The second save must replace the first set; the three counts below would double if it only
    // added rows.
    f.Save(&db, 300, "0");
    // Max only serves to fetch a single number; the count of 1 below shows there is just one row
    // to choose from.
    EXPECT_EQ(QueryLong(&db, "Select Max(PageWidth) From QXPAGESET Where nFlag=300"), 2100);
    EXPECT_EQ(QueryLong(&db, "Select Max(PageLength) From QXPAGESET Where nFlag=300"), 2970);
    EXPECT_EQ(Count("QXPAGESET"), 1);
    EXPECT_EQ(Count("QXFONT"), 4);
    EXPECT_EQ(Count("FIELDWIDTH"), 4);

    CQxPrintFormat loaded;
    loaded.Load(&db, 300, "0");
    EXPECT_EQ(loaded.PageWidth, 2970);
    EXPECT_EQ(loaded.PageLength, 2100);
    EXPECT_EQ(loaded.PageRow, 40);
    // The class is compared through != here, so "equal" is written as "not different".
    EXPECT_FALSE(loaded != f);
    // A stored set was found, so the modules were not consulted at all.
    EXPECT_EQ(ledger.asked, 0);
}

TEST_F(QxPrintFormatTest, ComparisonWidthsAndKeysWithQuotes) {
    CQxPrintFormat a, b;
    a.m_strFieldMode = "1";
    b.m_strFieldMode = "2";
    EXPECT_FALSE(a != b);  // the key is not compared
    b.m_Font[2].lfItalic = 1;
    EXPECT_TRUE(a != b);
    // Copying a back over b undoes the last change, so that each comparison tests a single
    // difference.
    b = a;
    std::snprintf(b.m_Font[3].lfFaceName, LF_FACESIZE, "%s", "宋体");
    EXPECT_TRUE(a != b);
    b = a;
    EXPECT_EQ(b.SetFieldWidths(2, 10, 20), 2);
    EXPECT_TRUE(a != b);
    // A count of 0 changes nothing: the two widths set before are still there.
    EXPECT_EQ(b.SetFieldWidths(0), 0);
    EXPECT_EQ(b.m_Widths.GetSize(), 2);
    CQxPrintFormat copy(b);
    EXPECT_FALSE(copy != b);

    // A key with a quote stays a value.
    b.Save(&db, 5, "O'K");
    CQxPrintFormat loaded;
    loaded.Load(&db, 5, "O'K");
    // Two widths prove that the stored set was found, since a format that was never saved loads
    // with none.
    EXPECT_EQ(loaded.m_Widths.GetSize(), 2);
    EXPECT_EQ(Count("QXPAGESET"), 1);
}

TEST_F(QxPrintFormatTest, WriteDefaultPrintFormatsSavesEachTypeUnderKeyZero) {
    vx::ui::WriteDefaultPrintFormats(&db, 2, 100, 101);
    EXPECT_EQ(Count("QXPAGESET"), 2);
    // Four fonts are stored for each format, so two types give 8 rows.
    EXPECT_EQ(Count("QXFONT"), 8);
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From FIELDWIDTH Where NFLAG=100 And SFIELDMODE='0'"), 3);
    EXPECT_EQ(QueryLong(&db, "Select Max(PageWidth) From QXPAGESET Where nFlag=100"), 2100);
    CQxPrintFormat loaded;
    loaded.Load(&db, 100, "0");
    // Stored as 2100 x 2970 and turned back on loading, because the orientation is saved with the
    // size.
    EXPECT_EQ(loaded.PageWidth, 2970);
    EXPECT_EQ(loaded.m_Font[0].lfHeight, -40);
    vx::ui::WriteDefaultPrintFormats(&db, 0, 100);
    EXPECT_EQ(Count("QXPAGESET"), 2);
}

}  // namespace
