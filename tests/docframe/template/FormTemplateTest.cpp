// The document template store: descriptors, titles, line counts and the
// template tables of a year file.
#include "core/db/DbQueries.h"
#include "core/util/TextHelpers.h"
#include "docframe/template/FormTemplate.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One descriptor text and the parts expected from it. The total has no part of its own between
// slashes: it is the first digit of the two-digit kind part, so "21" means total 2 and kind 1.
struct DescriptorCase {
    const char* text;
    const char* name;
    const char* type;
    const char* align;
    int kind;
    const char* formula;
    int scale;
    int total;
};

TEST(FormFormulaTest, ReadsDescriptors) {
    // In the first case the formula is everything after the fifth slash, so "#c1*2/3" keeps its
    // own slash. Without a kind part the total is 1 for the type NUMBER and 0 for the others.
    // "NUMBER 0 99" is not exactly NUMBER, so the 1 in its "12" is ignored. An absent type reads
    // as MDBSTRING and an absent alignment as LEFT.
    const DescriptorCase cases[] = {
        {"x/NUMBER/RIGHT/21/-2/#c1*2/3", "x", "NUMBER", "RIGHT", 1, "#c1*2/3", -2, 2},
        {"x/NUMBER 0 99/RIGHT/12/0/", "x", "NUMBER 0 99", "RIGHT", 2, "", 0, 0},
        {"a//RIGHT", "a", "MDBSTRING", "RIGHT", 0, "", 0, 0},
        {"借方金额/NUMBER/RIGHT", "借方金额", "NUMBER", "RIGHT", 0, "", 0, 1},
        {"科目名称/MDBSTRING/LEFT", "科目名称", "MDBSTRING", "LEFT", 0, "", 0, 0},
        {"only", "only", "MDBSTRING", "LEFT", 0, "", 0, 0},
        {"", "", "MDBSTRING", "LEFT", 0, "", 0, 0},
        // A kind part longer than two reads its last digit; blanks around digits are ignored.
        {"n/NUMBER/MID/9x2/ 3 /f", "n", "NUMBER", "MID", 2, "f", 3, 1},
        // Digits that are not a plain integer read as 0.
        {"n/NUMBER/LEFT/a1/x/", "n", "NUMBER", "LEFT", 1, "", 0, 0},
        {"//////", "", "MDBSTRING", "LEFT", 0, "/", 0, 0},
    };
    for (const DescriptorCase& c : cases) {
        // No case expects these starting values, so a part that ParseDescriptor leaves unset shows
        // up as a failure, even for the empty descriptor.
        CString name = "?", type = "?", align = "?", formula = "?";
        int kind = -1, scale = -1, total = -1;
        CFormFormula::ParseDescriptor(c.text, name, type, align, kind, formula, scale, total);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(name, CString(c.name));
        EXPECT_EQ(type, CString(c.type));
        EXPECT_EQ(align, CString(c.align));
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(formula, CString(c.formula));
        EXPECT_EQ(scale, c.scale);
        EXPECT_EQ(total, c.total);
    }
}

TEST(FormFormulaTest, WritesDescriptorsThatReadBack) {
    CFormFormula f;
    f.nType = 123;
    f.SetDescriptor("x", "", "", 5, "", 0, 1);
    // An empty type is written as STRING, although the reader's own default is MDBSTRING. The
    // requested total 1 becomes 0 because the type is not NUMBER.
    EXPECT_EQ(f.sFormula, CString("x/STRING/LEFT/00/0/"));
    EXPECT_EQ(f.nType, 123);  // kind 5 became fixed: the field code stays
    f.SetDescriptor("x", "NUMBER", "RIGHT", 2, "#c1+#c2/2", -3, 2);
    EXPECT_EQ(f.sFormula, CString("x/NUMBER/RIGHT/22/-3/#c1+#c2/2"));
    // Kind 2 takes its value from the formula, so the 23 in 123 goes and 100 remains.
    EXPECT_EQ(f.nType, 100);
    CString name, type, align, formula;
    int kind = 0, scale = 0, total = 0;
    // The kind part "22" must come apart again into total 2 and kind 2, and the slash inside the
    // formula must not be taken for a separator.
    CFormFormula::ParseDescriptor(f.sFormula, name, type, align, kind, formula, scale, total);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(scale, -3);
    EXPECT_EQ(formula, CString("#c1+#c2/2"));
    // A total survives only on the exact type NUMBER; one outside 0..2 is none.
    f.SetDescriptor("y", "NUMBER 0 9", "MID", 0, "", 0, 1);
    EXPECT_EQ(f.sFormula, CString("y/NUMBER 0 9/MID/00/0/"));
    f.SetDescriptor("y", "NUMBER", "MID", 0, "", 0, 7);
    EXPECT_EQ(f.sFormula, CString("y/NUMBER/MID/00/0/"));
}

TEST(FormTemplateValueTest, TitlesLineCountsAndComparison) {
    CFormTemplate t;
    // The leading tab is how a stored title carries the page-total flag. SetStoredTitle takes it
    // off and GetStoredTitle puts it back, so sFna holds the bare title.
    t.SetStoredTitle("\t凭证");
    EXPECT_EQ(t.sFna, CString("凭证"));
    EXPECT_EQ(t.bPageTotal, 1);
    EXPECT_EQ(t.GetStoredTitle(), CString("\t凭证"));
    t.SetStoredTitle("凭证");
    // A title without the tab clears the flag, so an object used again does not keep the earlier
    // template's setting.
    EXPECT_EQ(t.bPageTotal, 0);

    CFormHeadNote n;
    n.Set(0, 0, 1010, 1, 1, "日期", "");
    t.headNotes.Add(n);
    n.Set(0, 2, 1050, 0, 0, "", "label");
    t.headNotes.Add(n);
    n.Set(1, 4, 1050, 0, 1, "制单", "");
    t.headNotes.Add(n);
    // The first argument picks the head (0) or the tail (1); the second says whether notes not in
    // use count too. The result is the highest zero-based row plus one: the unused head note in
    // row 2 raises the count from 1 to 3, and the tail's only note, in row 4, gives 5 or, left
    // out, 0.
    EXPECT_EQ(t.GetLineCount(0, 0), 1);
    EXPECT_EQ(t.GetLineCount(0, 1), 3);
    EXPECT_EQ(t.GetLineCount(1, 0), 0);
    EXPECT_EQ(t.GetLineCount(1, 1), 5);

    CFormTemplate copy(t);
    EXPECT_TRUE(copy.IsSameAs(t));
    // The copy must hold head notes of its own. Were they shared, this change would reach t as
    // well and the two would still compare equal.
    copy.headNotes[1].sWords = "other";
    EXPECT_FALSE(copy.IsSameAs(t));
    copy = t;
    copy.pDatabase = reinterpret_cast<CDaoDatabase*>(&copy);  // the database is not compared
    EXPECT_TRUE(copy.IsSameAs(t));
}

// Header blocks made for the columns a template showed when it was stored follow
// the columns a setting shows or hides now: each keeps its columns, one left
// with none goes, and a column come into view gets its name under the blocks
// over it.
TEST(FormTemplateValueTest, HeaderBlocksFollowTheColumnsShownNow) {
    // Corners of a header block, both ends included and counted from 1. The column numbers run
    // over the shown columns only, so hiding or showing a column shifts the numbers of those after
    // it.
    struct Block {
        int c1, r1, c2, r2;
        const char* words;
    };
    struct Case {
        // An nType of 100 or more marks a shown column: 104 is column d shown, 4 the same column
        // hidden. The fitted blocks are listed in the expected order, the kept ones first and the
        // captions of newly shown columns last.
        const char* what;
        std::vector<int> before, now;  // nType of the columns a..e when stored, and as marked
        std::vector<Block> blocks, fitted;
    };
    // In the third case hiding b renumbers c and d from 3 and 4 to 2 and 3, so "bcd" shrinks from
    // columns 2-4 to 2-3 and the block "b" goes. In the fourth, c appears between b and d: "bd"
    // widens to 2-4, d moves to 4, and c gets only row 2 because the group already covers row 1.
    const Case cases[] = {
        {"a column shown at the end gets its caption over both rows",
         {101, 102, 103, 4},
         {101, 102, 103, 104},
         {{1, 1, 1, 2, "a"}, {2, 1, 2, 2, "b"}, {3, 1, 3, 2, "c"}},
         {{1, 1, 1, 2, "a"}, {2, 1, 2, 2, "b"}, {3, 1, 3, 2, "c"}, {4, 1, 4, 2, "d"}}},
        {"one shown at the front moves the others on",
         {1, 102, 103},
         {101, 102, 103},
         {{1, 1, 2, 1, "bc"}, {1, 2, 1, 2, "b"}, {2, 2, 2, 2, "c"}},
         {{2, 1, 3, 1, "bc"}, {2, 2, 2, 2, "b"}, {3, 2, 3, 2, "c"}, {1, 1, 1, 2, "a"}}},
        {"a hidden column's block goes, a group keeps the columns left",
         {101, 102, 103, 104},
         {101, 2, 103, 104},
         {{1, 1, 1, 2, "a"}, {2, 1, 4, 1, "bcd"}, {2, 2, 2, 2, "b"}, {3, 2, 3, 2, "c"}, {4, 2, 4, 2, "d"}},
         {{1, 1, 1, 2, "a"}, {2, 1, 3, 1, "bcd"}, {2, 2, 2, 2, "c"}, {3, 2, 3, 2, "d"}}},
        {"a column shown inside a group takes the rows under the group",
         {101, 102, 3, 104},
         {101, 102, 103, 104},
         {{1, 1, 1, 2, "a"}, {2, 1, 3, 1, "bd"}, {2, 2, 2, 2, "b"}, {3, 2, 3, 2, "d"}},
         {{1, 1, 1, 2, "a"}, {2, 1, 4, 1, "bd"}, {2, 2, 2, 2, "b"}, {4, 2, 4, 2, "d"}, {3, 2, 3, 2, "c"}}},
        {"the same columns shown: the blocks stay as stored",
         {101, 2, 103},
         {101, 2, 103},
         {{1, 1, 2, 2, "ac"}},
         {{1, 1, 2, 2, "ac"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFormTemplate t;
        // Two header rows: a caption for a new column with no block above it runs from row 1 to
        // row 2.
        t.nTopNum = 2;
        const char* const names[] = {"a", "b", "c", "d", "e"};
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            CFormFormula f;
            // The name part of the descriptor is what a newly shown column gets as its caption.
            f.Set(c.before[i], 1010, 0, 0, FormatString("%s/NUMBER/RIGHT", names[i]));
            t.formulas.Add(f);
        }
        for (const Block& b : c.blocks) {
            CFormTopWord w;
            w.Set(b.c1, b.r1, b.c2, b.r2, b.words);
            t.topWords.Add(w);
        }
        // Must be read before nType changes. The blocks are numbered by the old set of shown
        // columns, and FitTopWordsToShownColumns needs that set to tell which column each number
        // meant.
        const std::vector<bool> stored = t.ShownColumns();
        for (std::size_t i = 0; i < c.now.size(); ++i) t.formulas[static_cast<INT_PTR>(i)].nType = c.now[i];
        t.FitTopWordsToShownColumns(stored);
        // Stops here on a wrong count, since the loop below indexes topWords by the expected
        // blocks.
        ASSERT_EQ(t.topWords.GetSize(), static_cast<INT_PTR>(c.fitted.size()));
        for (std::size_t i = 0; i < c.fitted.size(); ++i) {
            const CFormTopWord& w = t.topWords[static_cast<INT_PTR>(i)];
            const Block& b = c.fitted[i];
            EXPECT_EQ(std::vector<int>({w.nCol1, w.nRow1, w.nCol2, w.nRow2}), std::vector<int>({b.c1, b.r1, b.c2, b.r2}))
                << b.words;
            EXPECT_EQ(w.sWords, CString(b.words));
        }
    }
}

// A year file with the template tables and simplified print-setting tables.
class TemplateStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("2026.zpf").c_str());
        // The tables have no unique keys, so the database itself would accept two rows for one
        // template. Keeping one row per number is up to the template code.
        db.Execute("CREATE TABLE QxFormList(nFlag Long,nForm Long,\t\tsFna Char(200),nOpen Long,nTopNum Long)");
        // The width of sFormula, 200 characters, is what makes the over-long descriptor fail in
        // FailedStoreLeavesTheStoredTemplate; sNote with its 20 does the same for the head note.
        db.Execute("CREATE TABLE QxFormFormula(nFlag Long,nForm Long,\t\tnCol Long,nType Long,nFact Long,nLess "
                   "Long,nMore Long,\t\tsFormula Char(200))");
        db.Execute("CREATE TABLE QxFormTopWord(nFlag Long,nForm Long,\t\tnCol1 Long,nRow1 Long,nCol2 Long,nRow2 "
                   "Long,sWords Char(100))");
        db.Execute("CREATE TABLE QxFormHeadNote(nFlag Long,nForm Long,bIsTail Long,\t\tnRow Long,nColPecent "
                   "Long,bIsUse Long,bIsSystem Long,sNote Char(20),sWords Char(200))");
        // The print tables hold the template number as text in sFieldMode, while the template
        // tables hold it as a Long in nForm. Renumbering has to change both forms.
        db.Execute("CREATE TABLE QXPAGESET(nFlag LONG,sFieldMode CHAR(20),PageWidth LONG)");
        db.Execute("CREATE TABLE QXFONT(nFlag LONG,sFieldMode CHAR(20),nOrd LONG,lfHeight LONG)");
        db.Execute("CREATE TABLE FIELDWIDTH(NFLAG LONG,SFIELDMODE CHAR(20),NFIELD LONG,NWIDTH LONG)");
    }
    // Template `form` of type 7: one column and one field, all marked with the number.
    CFormTemplate Make(int form) {
        // Nothing is written until Store is called, and nOpen is not set here, so a test that
        // needs an open template sets it first. The returned template points to the fixture's
        // database.
        CFormTemplate t;
        t.SetKeys(&db, 7, form);
        t.sFna.Format("模板%d", form);
        t.nTopNum = 1;
        CFormFormula f;
        f.Set(101, 1210, 0, 2, FormatString("c%d/NUMBER/RIGHT", form));
        t.formulas.Add(f);
        CFormTopWord w;
        w.Set(1, 1, 1, 1, FormatString("w%d", form));
        t.topWords.Add(w);
        CFormHeadNote n;
        n.Set(0, 0, 1010, 1, 1, FormatString("n%d", form), "");
        t.headNotes.Add(n);
        return t;
    }
    // Each value is the template number plus a fixed offset, so after renumbering a row still
    // tells which template it came from: PageWidth 1002 belonged to template 2.
    void PutPrintSettings(int form) {
        db.Execute(FormatString("INSERT INTO QXPAGESET VALUES(7,'%d',%d)", form, 1000 + form));
        db.Execute(FormatString("INSERT INTO QXFONT VALUES(7,'%d',0,%d)", form, 20 + form));
        db.Execute(FormatString("INSERT INTO FIELDWIDTH VALUES(7,'%d',0,%d)", form, 10 + form));
    }
    int Count(const char* sql) { return QueryLong(&db, sql); }

    // Declared before db, so the database object is destroyed first and the folder with its file
    // afterwards.
    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(TemplateStoreTest, StoresAndLoadsEveryPartWithQuotesAndTabs) {
    CFormTemplate t = Make(0);
    t.bPageTotal = 1;
    t.sFna = "O'Neil 的账";
    t.formulas[0].sFormula = "it's/STRING/LEFT";
    t.headNotes[0].sWords = "a'b";
    CFormHeadNote foot;
    foot.Set(1, 1, 530, 0, 0, "", "foot");
    t.headNotes.Add(foot);
    t.Store();

    // A new object with only its keys set: whatever compares equal below was read from the file.
    // Each load returns the number of rows it found.
    CFormTemplate back;
    back.SetKeys(&db, 7, 0);
    EXPECT_EQ(back.LoadListRow(), 1);
    EXPECT_EQ(back.LoadFormulas(), 1);
    EXPECT_EQ(back.LoadTopWords(), 1);
    EXPECT_EQ(back.LoadHeadNotes(), 2);
    EXPECT_TRUE(back.IsSameAs(t));
    EXPECT_EQ(back.sFna, CString("O'Neil 的账"));
    EXPECT_EQ(back.bPageTotal, 1);

    // The same object is pointed at a template that is not stored. LoadListRow must clear the
    // title and the page-total flag, or those of template 0 would seem to belong to number 5.
    back.SetKeys(&db, 7, 5);
    EXPECT_EQ(back.LoadListRow(), 0);
    EXPECT_TRUE(back.sFna.IsEmpty());
    EXPECT_EQ(back.bPageTotal, 0);
}

TEST_F(TemplateStoreTest, FailedStoreLeavesTheStoredTemplate) {
    CFormTemplate t = Make(0);
    t.Store();
    CFormTemplate bad = Make(1);
    // Only this note is too long; the list row, the column and the header block would fit. Finding
    // none of their rows afterwards shows that Store writes the whole template or nothing.
    bad.headNotes[0].sNote = CString('x', 40);  // wider than its column
    EXPECT_THROW(bad.Store(), CDaoException);
    EXPECT_EQ(Count("Select Count(*) From QxFormList Where nForm=1"), 0);
    EXPECT_EQ(Count("Select Count(*) From QxFormFormula Where nForm=1"), 0);
    EXPECT_EQ(Count("Select Count(*) From QxFormTopWord Where nForm=1"), 0);

    // Saving the columns again fails on a long descriptor and keeps the old ones.
    t.formulas[0].sFormula = CString('y', 300);
    // SaveFormulas replaces rows that already exist, so a failure must also bring back the old
    // ones.
    EXPECT_THROW(t.SaveFormulas(), CDaoException);
    CFormTemplate back;
    back.SetKeys(&db, 7, 0);
    ASSERT_EQ(back.LoadFormulas(), 1);
    EXPECT_EQ(back.formulas[0].sFormula, CString("c0/NUMBER/RIGHT"));
}

TEST_F(TemplateStoreTest, DeleteTemplateRenumbersEveryTableToExactKeys) {
    for (int form = 0; form < 4; ++form) {
        Make(form).Store();
        PutPrintSettings(form);
    }
    CFormTemplate t = Make(0);
    // The argument names the template to delete. The object supplies only the type and the
    // database, its own number being 0.
    t.DeleteTemplate(1);
    EXPECT_EQ(Count("Select Count(*) From QxFormList Where nFlag=7"), 3);
    for (int form = 0; form < 3; ++form) {
        // The number this template had before the deletion. Number 0 stays, and the later ones
        // move down by one: 1 holds the former 2, and 2 the former 3.
        const int was = form == 0 ? 0 : form + 1;
        CFormTemplate back;
        back.SetKeys(&db, 7, form);
        SCOPED_TRACE(form);
        ASSERT_EQ(back.LoadListRow(), 1);
        EXPECT_EQ(back.sFna, FormatString("模板%d", was));
        ASSERT_EQ(back.LoadFormulas(), 1);
        EXPECT_EQ(back.formulas[0].sFormula, FormatString("c%d/NUMBER/RIGHT", was));
        ASSERT_EQ(back.LoadTopWords(), 1);
        EXPECT_EQ(back.topWords[0].sWords, FormatString("w%d", was));
        ASSERT_EQ(back.LoadHeadNotes(), 1);
        EXPECT_EQ(back.headNotes[0].sNote, FormatString("n%d", was));
        // Exact keys: a plain comparison finds them, as the print format reads them.
        EXPECT_EQ(Count(FormatString("Select Max(PageWidth) From QXPAGESET Where nFlag=7 And sFieldMode='%d'", form)),
                  1000 + was);
        EXPECT_EQ(Count(FormatString("Select Max(lfHeight) From QXFONT Where nFlag=7 And sFieldMode='%d'", form)),
                  20 + was);
        EXPECT_EQ(Count(FormatString("Select Max(NWIDTH) From FIELDWIDTH Where NFLAG=7 And SFIELDMODE='%d'", form)),
                  10 + was);
        // Looks the other way round, from the value to the key: the width 12 of former template 2
        // must now carry the text "1", without a blank in front.
        EXPECT_EQ(QueryText(&db, FormatString("Select RTrim(SFIELDMODE) From FIELDWIDTH Where NFLAG=7 And "
                                              "NWIDTH=%d",
                                              10 + was)),
                  FormatString("%d", form));
    }
    // Three rows in each table: the deleted template's settings went with it, and renumbering left
    // no second copy behind.
    EXPECT_EQ(Count("Select Count(*) From QXPAGESET"), 3);
    EXPECT_EQ(Count("Select Count(*) From QXFONT"), 3);
    EXPECT_EQ(Count("Select Count(*) From FIELDWIDTH"), 3);
}

TEST_F(TemplateStoreTest, PickOpenTemplate) {
    // No template: the one in memory becomes template 0, open.
    CFormTemplate t = Make(3);
    // Template 3 exists only in memory. With no row of type 7 in the file it is stored under
    // number 0, and its own nForm changes to match.
    t.PickOpenTemplate();
    EXPECT_EQ(t.nForm, 0);
    EXPECT_EQ(Count("Select Max(nOpen) From QxFormList Where nFlag=7 And nForm=0"), 1);
    EXPECT_EQ(Count("Select Count(*) From QxFormFormula Where nFlag=7 And nForm=0"), 1);

    // Several open: the first one read stays open.
    for (int form = 1; form < 3; ++form) {
        CFormTemplate more = Make(form);
        more.nOpen = 1;
        more.Store();
    }
    // Closes template 0, which was opened above, so that 1 and 2 are the open ones and 1 is read
    // first.
    db.Execute("Update QxFormList Set nOpen=0 Where nForm=0");
    CFormTemplate pick = Make(0);
    // The object was made as template 0, but LoadList turns it into the open template it picked.
    // The extra open mark on template 2 is removed in the file.
    EXPECT_EQ(pick.LoadList(), 1);
    EXPECT_EQ(pick.nForm, 1);
    EXPECT_EQ(pick.sFna, CString("模板1"));
    EXPECT_EQ(Count("Select Count(*) From QxFormList Where nFlag=7 And nOpen=1"), 1);

    // None open: template 0 is opened.
    db.Execute("Update QxFormList Set nOpen=0");
    // The object still holds template 1 from the step before; with nothing open it must move to
    // number 0 instead of opening the one it holds.
    pick.PickOpenTemplate();
    EXPECT_EQ(pick.nForm, 0);
    EXPECT_EQ(Count("Select Max(nOpen) From QxFormList Where nFlag=7 And nForm=0"), 1);
}

}  // namespace

namespace {

// A list showed template 3 of type 7, "模板3" (open, with a page-total tab
// when the case says); another workstation changed the file before the list
// deleted it or stored over it.
TEST_F(TemplateStoreTest, ListsDeleteAndReplaceOnlyWhatTheyShowed) {
    // What happens to the file between the list's reading and its action, with the refusal
    // expected for each action. A closed template is reported as deleted, since the list shows
    // open ones only.
    struct Case {
        const char* what;
        std::vector<const char*> meanwhile;
        const char* deleteRefusal;  // empty: deleted
        const char* shownRefusal;   // a store over the shown template; empty: stored
    };
    const Case cases[] = {
        {"unchanged", {}, "", ""},
        {"renamed", {"UPDATE QxFormList SET sFna='别名' WHERE nForm=3"},
         "文档模板〔模板3〕在目录读出之后已被修改，没有删除，请刷新目录！",
         "文档模板〔模板3〕在目录读出之后已被修改，没有覆盖，请刷新目录！"},
        {"page total set", {"UPDATE QxFormList SET sFna='\t模板3' WHERE nForm=3"},
         "文档模板〔模板3〕在目录读出之后已被修改，没有删除，请刷新目录！",
         "文档模板〔模板3〕在目录读出之后已被修改，没有覆盖，请刷新目录！"},
        {"closed", {"UPDATE QxFormList SET nOpen=0 WHERE nForm=3"}, "文档模板〔模板3〕在目录读出之后已被删除，请刷新目录！",
         "文档模板〔模板3〕在目录读出之后已被删除，请刷新目录！"},
        {"deleted", {"DELETE FROM QxFormList WHERE nForm=3"}, "文档模板〔模板3〕在目录读出之后已被删除，请刷新目录！",
         "文档模板〔模板3〕在目录读出之后已被删除，请刷新目录！"},
        {"made anew", {"DELETE FROM QxFormList WHERE nForm=3", "INSERT INTO QxFormList VALUES(7,3,'新模板',1,1)"},
         "文档模板〔模板3〕在目录读出之后已被修改，没有删除，请刷新目录！",
         "文档模板〔模板3〕在目录读出之后已被修改，没有覆盖，请刷新目录！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left, since refused deletions keep their rows. The print
        // settings must go too, or the count of one page-set row below would be two.
        for (int form : {3, 4}) CFormTemplate::DeleteEverywhere(7, form, &db);
        CFormTemplate t = Make(3);
        t.nOpen = 1;
        t.Store();
        PutPrintSettings(3);
        CString shown;
        // The title as stored, tab included. That is why setting the page total alone, which
        // changes only the tab, counts as a modification.
        ASSERT_TRUE(CFormTemplate::ReadListedTitle(7, 3, shown, &db));
        for (const char* sql : c.meanwhile) db.Execute(sql);
        // Counted after the other workstation's changes. Where only the list row was deleted, the
        // column row is still there, and a refused deletion must leave it.
        const int rows = Count("SELECT COUNT(*) FROM QxFormFormula WHERE nForm=3");

        CFormTemplate over = Make(3);
        // Starts as a text no case expects, so a granted claim has to clear it.
        CString refusal = "x";
        // The claim comes before the deletion, because a successful DeleteListed would remove the
        // row the claim is checked against.
        EXPECT_EQ(over.ClaimKey(CFormTemplate::EKey::kShown, shown, &refusal), *c.shownRefusal ? FALSE : TRUE);
        EXPECT_EQ(refusal, CString(c.shownRefusal));

        EXPECT_EQ(CFormTemplate::DeleteListed(7, 3, shown, &db, &refusal), *c.deleteRefusal ? FALSE : TRUE);
        EXPECT_EQ(refusal, CString(c.deleteRefusal));
        EXPECT_EQ(Count("SELECT COUNT(*) FROM QxFormFormula WHERE nForm=3"), *c.deleteRefusal ? rows : 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM QXPAGESET WHERE sFieldMode='3'"), *c.deleteRefusal ? 1 : 0);
    }
}

// The list proposed number 3 for a new copy, or showed number 3 free.
TEST_F(TemplateStoreTest, ANewCopyTakesAFreeNumberAndAFreeKeyMustStayFree) {
    CFormTemplate copy = Make(3);
    // A claim stores nothing: number 3 is still free afterwards, so the kFree claim below succeeds
    // as well.
    EXPECT_TRUE(copy.ClaimKey(CFormTemplate::EKey::kNewNumber, CString()));
    EXPECT_EQ(copy.nForm, 3);
    EXPECT_TRUE(copy.ClaimKey(CFormTemplate::EKey::kFree, CString()));
    // Another workstation stores templates 3 (open) and 4 (closed) meanwhile.
    CFormTemplate theirs = Make(3);
    theirs.sFna = "别人的";
    theirs.nOpen = 1;
    theirs.Store();
    Make(4).Store();
    EXPECT_TRUE(copy.ClaimKey(CFormTemplate::EKey::kNewNumber, CString()));
    // Number 4 is closed and not shown by a list, yet it is taken, so the search goes on to 5.
    EXPECT_EQ(copy.nForm, 5);
    CFormTemplate pasted = Make(3);
    CString refusal;
    // Unlike kNewNumber, kFree does not move to another number. It refuses, and the message names
    // the template that holds the key now.
    EXPECT_FALSE(pasted.ClaimKey(CFormTemplate::EKey::kFree, CString(), &refusal));
    EXPECT_EQ(refusal, CString("文档模板〔别人的〕在目录读出之后已被修改，没有覆盖，请刷新目录！"));
    // A key a list does not show is replaced whatever it holds.
    EXPECT_TRUE(pasted.ClaimKey(CFormTemplate::EKey::kAny, CString()));
}

}  // namespace
