// The page settings of a card in the parameter table: what a save leaves,
// the printed page after a load, fonts, strict reading and whole saves.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "docframe/card/CardPageSettings.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "support/TempDir.h"

namespace {

class CardPageSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("param.PST").c_str());
        // The width of 200 for CSVAL matters: the test of the failed save uses a title that does
        // not fit.
        db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    }
    // The stored items of the key as "item=value", in item order.
    std::vector<CString> Stored(int key) {
        QX_Dbset rs(0, 0, 2, &db);
        rs.m_TextName[0] = "CsNa";
        rs.m_TextName[1] = "CsVal";
        // CsNa is a text column, and as text "100" would sort before "20". Val makes the order
        // numeric.
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                FormatString("Select CsNa,CsVal From SysCsTab Where Cs=9003 And CsN=%d Order By Val(CsNa)", key));
        std::vector<CString> out;
        for (; !rs.IsEOF(); rs.MoveNext()) out.push_back(rs.m_Text[0] + "=" + rs.m_Text[1]);
        return out;
    }
    // Starts from a new object, so a value that has no stored row shows its default. The key must
    // be set before Load, because it selects the rows.
    CCardPageSettings Loaded(int key) {
        CCardPageSettings s;
        s.m_nKey = key;
        s.Load(&db);
        return s;
    }

    // Declared before db on purpose of order: members are destroyed in reverse, so the database
    // goes away while its directory object still exists.
    vxtest::TempDir dir;
    CDaoDatabase db;
};

using V = std::vector<CString>;

TEST_F(CardPageSettingsTest, DefaultsLeaveTheTitleAndTheScreenSize) {
    CCardPageSettings s;
    s.m_nKey = 1230;
    s.Save(&db);
    // Values equal to their defaults get no row. The title (10) and the screen size (60 and 61)
    // are written even when empty or 0.
    EXPECT_EQ(Stored(1230), (V{"10=", "60=0", "61=0"}));
    // A second save replaces the rows of its key only.
    s.m_strTitle = "固定资产卡片";
    s.m_nScreenWidth = 800;
    // The default is 200, so 150 is a change and appears as item 20.
    s.m_nLeft = 150;
    s.Save(&db);
    CCardPageSettings other;
    other.m_nKey = 1231;
    other.Save(&db);
    EXPECT_EQ(Stored(1230), (V{"10=固定资产卡片", "20=150", "60=800", "61=0"}));
    EXPECT_EQ(Stored(1231).size(), 3u);
}

TEST_F(CardPageSettingsTest, ALandscapeCardLoadsAsThePrintedPage) {
    CCardPageSettings s;
    s.m_nKey = 7;
    s.m_nOrientation = 1;  // the page setup stores the paper upright
    s.m_nPaperWidth = 2100;
    s.m_nPaperHeight = 2970;
    s.Save(&db);
    // With orientation 1 Load swaps the two sizes, so the object holds the page as it is printed,
    // 2970 by 2100, while the table keeps 2100 by 2970.
    const CCardPageSettings loaded = Loaded(7);
    EXPECT_EQ(loaded.m_nOrientation, 1);
    EXPECT_EQ(loaded.m_nPaperWidth, 2970);
    EXPECT_EQ(loaded.m_nPaperHeight, 2100);
    // Portrait stays as stored.
    s.m_nKey = 8;
    s.m_nOrientation = 0;
    s.Save(&db);
    EXPECT_EQ(Loaded(8).m_nPaperWidth, 2100);
}

TEST_F(CardPageSettingsTest, FontsAndColoursSurviveASaveAndALoad) {
    const CCardPageSettings defaults;
    EXPECT_EQ(defaults.m_TitleFont.lfHeight, 24);
    EXPECT_STREQ(defaults.m_TitleFont.lfFaceName, "黑体");
    EXPECT_EQ(defaults.m_BodyFont.lfHeight, 12);
    EXPECT_STREQ(defaults.m_BodyFont.lfFaceName, "宋体");
    EXPECT_EQ(defaults.m_BodyFont.lfCharSet, 134);

    CCardPageSettings s;
    s.m_nKey = 3;
    s.m_TitleFont.lfHeight = 16;
    std::strcpy(s.m_TitleFont.lfFaceName, "宋体");
    s.m_TitleFont.lfItalic = 1;
    std::strcpy(s.m_BodyFont.lfFaceName, "黑体");
    s.m_BodyFont.lfWeight = 700;
    s.m_TitleColor = 0x0000FF;
    s.m_BodyColor = 0xFF8000;
    s.Save(&db);
    // Items from 100 belong to the title font and from 200 to the body font, with the same last
    // two digits for the same field: 13 is the face name in both. Only changed fields are stored.
    // Colours are written as decimal numbers: 0xFF8000 is 16744448.
    EXPECT_EQ(Stored(3), (V{"10=", "40=255", "41=16744448", "60=0", "61=0", "100=16", "105=1", "113=宋体", "204=700",
                           "213=黑体"}));
    const CCardPageSettings loaded = Loaded(3);
    EXPECT_EQ(loaded.m_TitleFont.lfHeight, 16);
    EXPECT_EQ(loaded.m_TitleFont.lfItalic, 1);
    EXPECT_STREQ(loaded.m_TitleFont.lfFaceName, "宋体");
    EXPECT_STREQ(loaded.m_BodyFont.lfFaceName, "黑体");
    EXPECT_EQ(loaded.m_BodyFont.lfWeight, 700);
    // The body height was never stored, so this 12 comes from the defaults of the new object.
    EXPECT_EQ(loaded.m_BodyFont.lfHeight, 12);
    EXPECT_EQ(loaded.m_TitleColor, 0x0000FFu);
    EXPECT_EQ(loaded.m_BodyColor, 0xFF8000u);
}

TEST_F(CardPageSettingsTest, StoredItemsAreReadStrictly) {
    for (const char* sql : {"Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9003,5,'21','12abc')",
                            "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9003,5,'3','旧标题')",
                            "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9003,5,'55','1')",
                            "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9003,5,'99','7')",
                            "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9003,5,'213','AB一二三四五六七八九十一二三四五')",
                            "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9003,6,'60','640')"})
        db.Execute(sql);
    // '12abc' must not be read as 12, and the row with item 99 must not stop the others from
    // loading.
    const CCardPageSettings s = Loaded(5);
    EXPECT_EQ(s.m_nTop, 0);                // not a number
    EXPECT_EQ(s.m_strTitle, CString("旧标题"));  // any item below 20
    EXPECT_EQ(s.m_nOrientation, 1);        // any item 50 to 59
    EXPECT_EQ(s.m_nPaperWidth, 2970);      // ... and the page turns
    EXPECT_EQ(s.m_nScreenWidth, 0);        // another key's row
    // 31 bytes hold "AB" and 14 characters whole; the 15th would be split.
    EXPECT_STREQ(s.m_BodyFont.lfFaceName, "AB一二三四五六七八九十一二三四");
    // Nothing stored and no database: the values stay.
    EXPECT_EQ(Loaded(77).m_nLeft, 200);
    CCardPageSettings none;
    // A null database is accepted and leaves the object as constructed.
    none.Load(nullptr);
    EXPECT_EQ(none.m_nPaperHeight, 2970);
}

TEST_F(CardPageSettingsTest, AFailedSaveKeepsTheOldRowsAndQuotesSurvive) {
    CCardPageSettings s;
    s.m_nKey = 4;
    // The single quote also delimits texts in SQL, so the title comes back whole only if Save
    // handles it.
    s.m_strTitle = "O'Brien's 卡片";
    s.Save(&db);
    EXPECT_EQ(Loaded(4).m_strTitle, s.m_strTitle);
    CCardPageSettings tooLong = s;
    tooLong.m_nLeft = 300;
    tooLong.m_strTitle = CString('x', 250);  // longer than the column's 200 bytes
    // A save replaces the rows of its key, so a failure must also bring back the rows already
    // removed. The title and the left margin are both checked below, because a half-finished save
    // could leave the new 300 beside the old title.
    EXPECT_THROW(tooLong.Save(&db), CDaoException);
    const CCardPageSettings again = Loaded(4);
    EXPECT_EQ(again.m_strTitle, s.m_strTitle);
    // The first save stored no row for the default 200, so a leftover row with 300 would show
    // here.
    EXPECT_EQ(again.m_nLeft, 200);
}

}  // namespace
