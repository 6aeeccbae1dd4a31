/*
 * Exercises CAstRecord against a ledger file: listing, loading, comparing, saving and deleting the
 * cards in table AST. Insert puts a record straight into the table, and ledger entries in P0
 * supply the cost and depreciation that Load works out when asked to. Save and DeleteShown are
 * given what was read earlier and compare it with the stored row before they write. The tests of
 * that comparison therefore keep an order: read, change the rows by SQL as another workstation
 * would, then save or delete.
 */
#include "ledger/accounts/AstRecord.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/db/QxData.h"
#include "LedgerFixture.h"

using ledgertest::Count;

namespace {

// The account names are formed from the codes, so the full names can be foretold. 171-03, 171-05
// and 171-09 have no account here, though cards may use such codes.
class AstRecordTest : public ledgertest::LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        for (const char* code : {"171", "171-01", "171-02", "171-02-1", "1711", "1712", "1712-1", "6602"}) {
            CString sql;
            sql.Format("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,K2,K3,K4) "
                       "Values('%s','名%s',%d,'0','0','','0',0,0,'','','','','')",
                       code, code, CQxData::CodeLevel(code));
            db.Execute(sql);
        }
    }
    // Builds the record in memory; nothing is stored before Insert or Save. The half in mmy and
    // the line break in bz show whether a value survives the table unchanged.
    CAstRecord Card(const char* code) {
        CAstRecord card;
        card.KNO = code;
        card.K = 2;
        card.uy = 10;
        card.nu = 1;
        card.mmy = 11000.5;
        card.Amy = 1000;
        card.zy = 500;
        card.zt = 1;
        card.my = 7;
        card.dw = "台";
        card.MO = "1712-1";
        card.ZO = "6602";
        card.BT = "202403";
        card.bz = "第一行\r\n第二行";
        return card;
    }
    // f is 1 or -1 for the side of the entry. Entries with mk 4 count in the balances, those with
    // 1 or 3 do not.
    void Post(const char* account, int f, double amount, const char* mk, const char* cer = "0001") {
        CString sql;
        sql.Format("Insert Into P0(T,CER,KNO,F,MY,NU,MK,TT) Values('20240310','%s','%s',%d,%f,0,'%s','03')", cer,
                   account, f, amount, mk);
        db.Execute(sql);
    }
};

TEST_F(AstRecordTest, ListCodesTakesTheGroupsDescendantsWithTheirNames) {
    for (const char* code : {"171", "171-01", "171-02-1", "1711", "1712-1"}) Card(code).Insert(&db);
    // A card whose code has no account: it is listed all the same, with an empty name.
    CAstRecord orphan = Card("171-09");
    orphan.Insert(&db);
    CStringArray codes, names;
    // 171 itself is not its own descendant, and 1711 and 1712-1 are not below it.
    ASSERT_EQ(CAstRecord::ListCodes("171", codes, names, &db), 3);
    EXPECT_EQ(codes[0], "171-01");
    EXPECT_EQ(codes[1], "171-02-1");
    EXPECT_EQ(codes[2], "171-09");
    EXPECT_EQ(names[0], "名171-01");
    EXPECT_EQ(names[1], "名171-02-1");
    EXPECT_EQ(names[2], "");
    // The empty group lists all six cards. The arrays are filled anew, since codes[0] changes from
    // 171-01 to 171.
    EXPECT_EQ(CAstRecord::ListCodes("", codes, names, &db), 6);
    EXPECT_EQ(codes[0], "171");
}

TEST_F(AstRecordTest, LoadReadsTheRowTheFullNamesAndThePostedBalancesOnly) {
    const CAstRecord stored = Card("171-02-1");
    stored.Insert(&db);
    Post("171-02-1", 1, 12000, "4");
    Post("171-02-1", 1, 500, "1", "0002");      // unreviewed: not counted
    Post("1712-1", -1, 300, "4");
    Post("1712-1", -1, 40, "3", "0003");       // unreviewed
    // An opening entry counts as well, so the depreciation comes to 300 + 100 = 400; the
    // unreviewed 40 stays out.
    db.Execute("Insert Into P0(T,CER,KNO,F,MY,NU,MK,TT) Values('20240101','','1712-1',-1,100,0,'4','01')");

    CAstRecord card;
    ASSERT_TRUE(card.Load(true, "171-02-1", &db));
    EXPECT_EQ(card.K, 2);
    EXPECT_DOUBLE_EQ(card.mmy, 11000.5);
    EXPECT_DOUBLE_EQ(card.my, 7);
    EXPECT_EQ(card.bz, "第一行\r\n第二行");
    EXPECT_EQ(card.BT, "202403");
    EXPECT_EQ(card.fullNameKNO, "名171/名171-02/名171-02-1");
    EXPECT_EQ(card.fullNameMO, "名1712/名1712-1");
    EXPECT_EQ(card.fullNameZO, "名6602");
    EXPECT_DOUBLE_EQ(card.cost, 12000);
    EXPECT_DOUBLE_EQ(card.depreciationTaken, 400);

    CAstRecord plain;
    // With false the full names and balances are not filled in, so the result equals the record
    // that was inserted.
    ASSERT_TRUE(plain.Load(false, "171-02-1", &db));
    EXPECT_EQ(plain, stored);

    CAstRecord empty = Card("171-01");
    empty.MO.Empty();
    empty.Insert(&db);
    // The same record is loaded again, so the 12000, the 400 and the full name of MO from the
    // first load have to be replaced. Without an account in MO there is no depreciation to sum.
    ASSERT_TRUE(card.Load(true, "171-01", &db));
    EXPECT_EQ(card.cost, 0);
    EXPECT_EQ(card.depreciationTaken, 0);
    EXPECT_EQ(card.fullNameMO, "");

    // A load that finds no row also resets the record, leaving nothing of 171-01 behind.
    EXPECT_FALSE(card.Load(true, "171-05", &db));
    EXPECT_EQ(card, CAstRecord());
}

TEST_F(AstRecordTest, CardsCompareWithinAMillionth) {
    CAstRecord base;  // doubles at 0, where a millionth is exact enough to sit on the bound
    base.KNO = "171-01";
    // Pointers to members let one loop cover the doubles, the two worked out from the ledger
    // included.
    double CAstRecord::*doubles[] = {&CAstRecord::uy,  &CAstRecord::nu, &CAstRecord::mmy,
                                     &CAstRecord::Amy, &CAstRecord::zy, &CAstRecord::zt,
                                     &CAstRecord::my,  &CAstRecord::cost, &CAstRecord::depreciationTaken};
    for (auto field : doubles) {
        CAstRecord near = base;
        // Half a millionth still counts as equal; a full millionth, the bound itself, is a
        // difference.
        near.*field += 0.0000005;
        EXPECT_TRUE(near == base);
        CAstRecord far = base;
        far.*field += 0.000001;
        EXPECT_TRUE(far != base);
    }
    CAstRecord other = base;
    other.fullNameZO = "x";
    EXPECT_NE(other, base);
    other = base;
    other.K = 3;
    EXPECT_NE(other, base);
}

TEST_F(AstRecordTest, SaveWritesOnlyChangesAndKeepsTheCardOfAnOldCode) {
    const CAstRecord saved = Card("171-01");
    // An empty record as the state read before means that the card is new.
    EXPECT_TRUE(saved.Save(CAstRecord(), &db));
    EXPECT_FALSE(saved.Save(saved, &db));
    // Marks the row behind the record's back: a needless rewrite would put the old text over it.
    db.Execute("Update AST Set ggtz='外部' Where KNO='171-01'");
    EXPECT_FALSE(saved.Save(saved, &db));  // unchanged: the row is not rewritten
    EXPECT_EQ(ledgertest::Text(db, "Select Trim(ggtz) From AST Where KNO='171-01'"), "外部");

    CAstRecord moved = saved;
    moved.KNO = "171-02";
    EXPECT_TRUE(moved.Save(saved, &db));
    EXPECT_EQ(Count(db, "Select Count(*) From AST"), 2);

    CAstRecord quoted = moved;
    quoted.bz = "O'Brien 的 '备注'";
    quoted.ggtz = "5'";
    EXPECT_TRUE(quoted.Save(moved, &db));
    CAstRecord back;
    ASSERT_TRUE(back.Load(false, "171-02", &db));
    EXPECT_EQ(back, quoted);
    EXPECT_EQ(Count(db, "Select Count(*) From AST Where KNO='171-02'"), 1);

    CAstRecord::Delete("171-02", &db);
    EXPECT_EQ(Count(db, "Select Count(*) From AST"), 1);
}

TEST_F(AstRecordTest, SaveNeedsTheRightToEditCardsInTheYearFile) {
    const CAstRecord saved = Card("171-01");
    ASSERT_TRUE(saved.Save(CAstRecord(), &db));
    ledgertest::SetRight(db, "001", CAstRecord::kEditRight, false);
    CAstRecord changed = saved;
    changed.ggtz = "新";
    CString refusal;
    // False alone could also mean that nothing had changed, so the refusal text is needed to tell
    // the two apart.
    EXPECT_FALSE(changed.Save(saved, &db, &refusal));
    EXPECT_EQ(refusal, CString("您无固定资产卡片编辑权！"));
    EXPECT_FALSE(Card("171-09").Save(CAstRecord(), &db));
    EXPECT_EQ(Count(db, "Select Count(*) From AST"), 1);
    EXPECT_NE(ledgertest::Text(db, "Select Trim(ggtz) From AST Where KNO='171-01'"), CString("新"));
}

// The list read cards 171-01 and 171-02-1; another workstation changed the
// file before the deletion of both: only a card still stored as the list read
// it goes, the other of the selection goes on.
TEST_F(AstRecordTest, ADeletionTakesOnlyTheCardsTheListRead) {
    struct Case {
        const char* what;
        std::vector<const char*> meanwhile;
        const char* refusal;  // for 171-02-1; empty: deleted
    };
    const char* const kChanged = "固定资产卡片171-02-1在目录读出之后已被修改，没有删除，请刷新目录！";
    const Case cases[] = {
        {"unchanged", {}, ""},
        {"a text changed", {"Update AST Set cfdd='二车间' Where KNO='171-02-1'"}, kChanged},
        {"a figure changed", {"Update AST Set mmy=11000.51 Where KNO='171-02-1'"}, kChanged},
        {"deleted", {"Delete From AST Where KNO='171-02-1'"}, "固定资产卡片171-02-1在目录读出之后已被删除，请刷新目录！"},
        {"made anew", {"Delete From AST Where KNO='171-02-1'", "Insert Into AST(KNO,K,ggtz) Values('171-02-1','0','新卡')"},
         kChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.Execute("Delete From AST");
        for (const char* code : {"171-01", "171-02-1"}) Card(code).Insert(&db);
        CStringArray codes, names;
        std::vector<CAstRecord> shown;
        ASSERT_EQ(CAstRecord::ListCodes("171", codes, names, &db, &shown), 2);
        for (const char* sql : c.meanwhile) db.Execute(sql);
        // Counted after the other workstation's statements, so the deleted case starts from 1 and
        // the others from 2.
        const long cards = Count(db, "Select Count(*) From AST");
        CStringArray refusals, deleted;
        EXPECT_EQ(CAstRecord::DeleteShown(shown, &db, refusals, &deleted), *c.refusal ? 1 : 2);
        EXPECT_EQ(deleted[0], CString("171-01"));
        ASSERT_EQ(refusals.GetSize(), *c.refusal ? 1 : 0);
        if (*c.refusal) {
            EXPECT_EQ(refusals[0], CString(c.refusal));
        }
        // 171-01 goes in all cases, hence one less than before; with no refusal 171-02-1 goes too
        // and the table is empty.
        EXPECT_EQ(Count(db, "Select Count(*) From AST"), *c.refusal ? cards - 1 : 0);
    }
    // Without the right to edit cards nothing goes.
    db.Execute("Delete From AST");
    Card("171-01").Insert(&db);
    CStringArray codes, names, refusals;
    std::vector<CAstRecord> shown;
    CAstRecord::ListCodes("171", codes, names, &db, &shown);
    // Taken away after the list was read: the right that counts is the one held at deletion.
    ledgertest::SetRight(db, "001", CAstRecord::kEditRight, false);
    EXPECT_EQ(CAstRecord::DeleteShown(shown, &db, refusals), 0);
    EXPECT_EQ(refusals[0], CString("您无固定资产卡片编辑权！"));
    EXPECT_EQ(Count(db, "Select Count(*) From AST"), 1);
}

// A card page read 171-01 (or, for 171-05, no card); another workstation changed the file before
// the page's save. The save writes only over what the page read; a refused one writes nothing.
TEST_F(AstRecordTest, ASaveWritesOnlyOverTheCardThePageRead) {
    const char* const kChanged = "固定资产卡片171-01在本页读出之后已被修改，本页没有存盘，请重新打开该卡片！";
    const struct {
        const char* what;
        const char* page;  // the page's code
        const char* code;  // the code typed on it
        std::vector<const char*> meanwhile;
        const char* refusal;  // empty: saved
    } cases[] = {
        {"unchanged", "171-01", "171-01", {}, ""},
        {"a text changed", "171-01", "171-01", {"Update AST Set cfdd='二车间' Where KNO='171-01'"}, kChanged},
        {"a figure changed", "171-01", "171-01", {"Update AST Set mmy=11000.51 Where KNO='171-01'"}, kChanged},
        {"deleted", "171-01", "171-01", {"Delete From AST Where KNO='171-01'"},
         "固定资产卡片171-01在本页读出之后已被删除，本页没有存盘，请重新打开该卡片！"},
        {"made anew", "171-01", "171-01",
         {"Delete From AST Where KNO='171-01'", "Insert Into AST(KNO,K,ggtz) Values('171-01','0','新卡')"}, kChanged},
        {"a new card made elsewhere too", "171-05", "171-05",
         {"Insert Into AST(KNO,K,ggtz) Values('171-05','0','新卡')"},
         "固定资产卡片171-05在本页读出之后已被修改，本页没有存盘，请重新打开该卡片！"},
        {"moved to a free code", "171-01", "171-03", {}, ""},
        {"moved onto a card", "171-01", "171-02-1", {}, "目标代码“171-02-1”产生重码，不能修改！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.Execute("Delete From AST");
        for (const char* code : {"171-01", "171-02-1"}) Card(code).Insert(&db);
        CShownCard shown;
        // For 171-05 the load fails: stored is then false and the card is empty, which is why its
        // code is filled in below.
        shown.stored = shown.card.Load(true, c.page, &db);
        // Drops the full names and balances, which a row does not hold.
        shown.card = shown.card.StoredPart();
        shown.card.KNO = c.page;
        CAstRecord saved = shown.card;
        CAstRecord typed = saved;
        typed.KNO = c.code;
        typed.ggtz = "页上改";
        for (const char* sql : c.meanwhile) db.Execute(sql);
        const long cards = Count(db, "Select Count(*) From AST");
        CString refusal;
        EXPECT_EQ(typed.Save(saved, &db, &refusal, &shown), !*c.refusal);
        EXPECT_EQ(refusal, CString(c.refusal));
        EXPECT_EQ(Count(db, "Select Count(*) From AST Where ggtz='页上改'"), *c.refusal ? 0 : 1);
        // A save that moves to a free code adds a row: 171-03 makes 2 into 3. The codes are
        // compared as strings, not as pointers.
        EXPECT_EQ(Count(db, "Select Count(*) From AST"), cards + (*c.refusal || c.page == std::string(c.code) ? 0 : 1));
    }
}

// Save deletes the old row and then inserts the new one. When the insert throws, the deletion has
// to be undone too, or the card would be lost.
TEST_F(AstRecordTest, AnInsertThatFailsAfterTheDeleteLeavesTheCardAsItWas) {
    // A table without the column my: the delete works, the insert fails.
    db.Execute("Drop Table AST");
    db.Execute("CREATE TABLE AST(KNO Char(25),ggtz Char(60),cfdd Char(60),sybm Char(30),uy Double,nu Double,"
               "dw Char(10),mmy Double,Amy Double,zy Double,MO Char(25),ZO Char(25),BT Char(6),K Char(1),"
               "gb Char(10),bz Char(250),zt Double)");
    db.Execute("Insert Into AST(KNO,ggtz) Values('171-01','旧')");
    CAstRecord changed = Card("171-01");
    EXPECT_ANY_THROW(changed.Save(CAstRecord(), &db));
    EXPECT_EQ(ledgertest::Text(db, "Select Trim(ggtz) From AST Where KNO='171-01'"), "旧");
}

}  // namespace
