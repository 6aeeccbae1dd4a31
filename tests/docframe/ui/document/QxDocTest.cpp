// The table document on a real year file: building from the stored template
// or the module's defaults, rows and cells, the save prompt, the settings
// list, computed columns and number formatting.
#include <gtest/gtest.h>

#include <vector>

#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "docframe/ui/document/GridEditState.h"
#include "docframe/ui/document/QxDoc.h"
#include "platform/win/View.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxPrintFormat.h"

namespace {

// These tests run CQxDoc on a year file and a parameter database made afresh in a temporary
// directory for each test. SheetDoc answers the document's virtual calls from plain members, so a
// test sets columns, fields and answers first, then calls Open, which binds the template and
// builds the sheet. Fill replaces the body rows, and the tests then read the document's arrays or
// query the QxForm tables. Templates are stored by nFlag, so within one test a second document
// with the same flag loads what the first one stored.
CFormFormula Column(int type, int fact, int more, const char* descriptor) {
    CFormFormula f;
    f.Set(type, fact, 0, more, descriptor);
    return f;
}

// A module document whose defaults, answers and save the test sets.
class SheetDoc : public CQxDoc {
public:
    // The documents live on the stack, so the framework must not delete them when they close or
    // lose their last view.
    SheetDoc() { m_bAutoDelete = FALSE; }
    std::vector<CFormFormula> columns;
    std::vector<CFormHeadNote> fields;
    int defaultsAsked = 0;
    int shownAnswer = 2;  // for field code 7
    int readOnly = 0;
    int changes = 0;
    // Left empty, the document asks its own standard question.
    CString prompt;
    // 0 stands for a failed save.
    int saveResult = 1;
    int saves = 0;

    void DefaultTemplateRow(CFormTemplate& form) override {
        form.sFna = "工资表";
        form.nOpen = 0;
        form.nTopNum = 2;
    }
    void DefaultColumns(CFormTemplate& form) override {
        ++defaultsAsked;
        for (const CFormFormula& f : columns) form.formulas.Add(f);
        // Called last, so the base finds the test's columns already in the form.
        CQxDoc::DefaultColumns(form);
    }
    void DefaultHeadFootFields(CFormTemplate& form) override {
        for (const CFormHeadNote& n : fields) form.headNotes.Add(n);
    }
    int IsColumnShown(CFormTemplate& form, int column) override {
        // The last two digits of the type are the field code: 107 gives 7 and takes shownAnswer,
        // while 101 to 103 get 2.
        return form.formulas[column].nType % 100 == 7 ? shownAnswer : 2;
    }
    int IsReadOnly() override { return readOnly; }
    int HasChanges(CString& text) override {
        text = prompt;
        return changes;
    }
    int SaveData(int) override {
        ++saves;
        return saveResult;
    }
};

// A view with the grid's edited flag.
class EditedView : public CView, public IGridEditState {
public:
    void OnDraw(CDC*) override {}
    BOOL IsEdited() const override { return edited; }
    void ClearEdited() override { edited = FALSE; }
    BOOL edited = FALSE;
};

class QxDocTest : public ::testing::Test {
protected:
    void SetUp() override {
        const CString path = vxtest::MakeYearFile(app, CString(dir.path().c_str()), 2026);
        // A fatal failure in SetUp keeps the test body from running, so no test works with a null
        // db.
        ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
        db = app.GetCurrentDatabase();
        app.GetParamDatabase()->Create(dir.file("vexlor.PST").c_str());
        // The settings table is created by hand, because the parameter database starts out empty.
        app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    }
    // The columns of an account sheet: date, summary, amount, note (field code 7).
    static void SheetColumns(SheetDoc& doc) {
        // A descriptor is split at its slashes into heading, cell type and alignment; computed
        // columns carry more parts, the last of them the formula.
        doc.columns = {Column(101, 1010, 0, "日期/STRING/LEFT"), Column(102, 3030, 0, "摘要/MDBSTRING/LEFT"),
                       Column(103, 1412, 2, "金额/NUMBER/RIGHT"), Column(107, 4040, 0, "备注/MDBSTRING/LEFT")};
    }
    static void Open(SheetDoc& doc, int flag = 50) {
        // The flag selects the stored template, so it has to be set before BindTemplate; building
        // comes last because it works on the bound template.
        doc.nFlag = flag;
        doc.docEntry = CDocEntry(0, "工资表", "", 0, "0001", 130, 0);
        doc.BindTemplate();
        doc.BuildFromTemplate();
    }
    // Needs an opened document, since AppendEmptyRow sizes each row from its columns. A row may
    // list fewer cells than it has, and the rest stay empty, but not more, as the index is not
    // checked here.
    static void Fill(SheetDoc& doc, std::initializer_list<std::initializer_list<const char*>> cells) {
        doc.rows.RemoveAll();
        // rowFlags runs parallel to rows, so both are emptied together.
        doc.rowFlags.RemoveAll();
        for (const auto& cellsOfRow : cells) {
            doc.AppendEmptyRow();
            int c = 0;
            for (const char* cell : cellsOfRow) doc.rows[doc.GetRowCount() - 1][c++] = cell;
        }
    }
    int Count(const CString& sql) { return QueryLong(db, sql); }

    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    CDaoDatabase* db = nullptr;
};

TEST_F(QxDocTest, FirstOpenStoresTheModuleDefaultsOnce) {
    SheetDoc first;
    SheetColumns(first);
    CFormHeadNote n;
    n.Set(0, 0, 1010, 1, 1, "日期", "");
    first.fields.push_back(n);
    n.Set(0, 0, 1050, 1, 0, "", "单位：元");  // a label shares the line
    first.fields.push_back(n);
    n.Set(0, 2, 630, 0, 1, "编号", "");
    first.fields.push_back(n);
    n.Set(1, 0, 820, 1, 1, "制单", "");
    first.fields.push_back(n);
    Open(first);

    EXPECT_EQ(first.defaultsAsked, 1);
    EXPECT_EQ(first.pDatabase, db);
    EXPECT_EQ(Count("Select Count(*) From QxFormList Where nFlag=50 And nForm=0"), 1);
    EXPECT_EQ(Count("Select Count(*) From QxFormFormula Where nFlag=50"), 4);
    // The label is stored along with the three fields, although headLineFields leaves it out
    // further down.
    EXPECT_EQ(Count("Select Count(*) From QxFormHeadNote Where nFlag=50"), 4);
    ASSERT_EQ(first.formTemplate.topWords.GetSize(), 4);
    EXPECT_EQ(first.formTemplate.topWords[1].sWords, CString("摘要"));
    // Heading cells count columns from 1, so the second column has nCol1 = 2. Its nRow2 of 2
    // reaches the last of the two heading rows set by nTopNum.
    EXPECT_EQ(first.formTemplate.topWords[1].nCol1, 2);
    EXPECT_EQ(first.formTemplate.topWords[1].nRow2, 2);
    EXPECT_EQ(Count("Select Count(*) From QxFormTopWord Where nFlag=50 And sWords='金额' And nCol1=3"), 1);

    EXPECT_EQ(first.nColCount, 4);
    EXPECT_EQ(first.colWidths[1], 30);
    EXPECT_EQ(first.colEditWidths[2], 12);
    EXPECT_EQ(first.colMaxDecimals[2], 2);
    EXPECT_EQ(first.colTypes[2], CString("NUMBER"));
    EXPECT_EQ(first.colTotals[2], 1);
    // Three head lines (line 1 without items), only system fields in them.
    ASSERT_EQ(first.headLineFields.GetSize(), 3);
    ASSERT_EQ(first.headLineFields[0].GetSize(), 1);
    // headLineFields holds indexes into formTemplate.headNotes, not the notes themselves, hence
    // the double lookup.
    EXPECT_EQ(first.formTemplate.headNotes[first.headLineFields[0][0]].sNote, CString("日期"));
    EXPECT_EQ(first.headLineFields[1].GetSize(), 0);
    EXPECT_EQ(first.headLineFields[2].GetSize(), 1);
    EXPECT_EQ(first.headLineFlags[0], CString("0"));
    ASSERT_EQ(first.footLineFields.GetSize(), 1);

    // Head fields are cells of their lines; a system field is found by its prompt.
    first.SetCell(2, 0, "HEAD", "0007");
    first.SetCell(0, 0, "FOOT", "张三");
    CString text, type;
    // The 9 is there to be overwritten: a string field has to report 0 decimals.
    int width = 0, decimals = 9;
    first.GetCell(2, 0, "HEAD", text, type, width, decimals, 0);
    EXPECT_EQ(text, CString("0007"));
    EXPECT_EQ(type, CString("STRING"));
    EXPECT_EQ(width, 6);
    EXPECT_EQ(decimals, 0);
    int line = 0, item = 0, foot = 0;
    ASSERT_EQ(first.FindHeadFootField("制单", line, item, foot), 1);
    EXPECT_EQ(foot, 1);
    EXPECT_EQ(first.GetHeadFootText("制单", text), 1);
    EXPECT_EQ(text, CString("张三"));
    // A label has no cell of its own, so asking for its text finds nothing.
    EXPECT_EQ(first.GetHeadFootText("单位：元", text), 0);

    // The second open loads what was stored; the title's tab is the page total.
    db->Execute("Update QxFormList Set sFna='\t工资表' Where nFlag=50");
    SheetDoc second;
    SheetColumns(second);
    Open(second);
    // second has default columns to offer, so 0 proves that the stored rows were used; the
    // unchanged counts below show that nothing was stored twice.
    EXPECT_EQ(second.defaultsAsked, 0);
    EXPECT_EQ(second.docEntry.bPageTotal, 1);
    EXPECT_EQ(second.nColCount, 4);
    EXPECT_EQ(Count("Select Count(*) From QxFormList Where nFlag=50"), 1);
    EXPECT_EQ(Count("Select Count(*) From QxFormFormula Where nFlag=50"), 4);

    // The module hides a column the stored template shows.
    SheetDoc third;
    // No default columns are set here: the four columns come from storage, and the answer 0 for
    // field code 7 drops the last one.
    third.shownAnswer = 0;
    Open(third);
    EXPECT_EQ(third.nColCount, 3);
    // This lookup counts only the columns shown, while the template lookup counts the hidden ones
    // too and still finds the field at index 3.
    EXPECT_EQ(third.FindColumnOfField(7), -1);
    EXPECT_EQ(third.FindTemplateColumnOfField(7), 3);
    EXPECT_EQ(third.FindColumnOfField(103), 2);
}

TEST_F(QxDocTest, BuildsOnlyWhatATemplateWithoutColumnsHas) {
    SheetDoc doc;
    Open(doc, 51);
    EXPECT_EQ(doc.nColCount, 0);
    EXPECT_EQ(doc.headLineFields.GetSize(), 0);
    // An empty template is not written, yet the flag is still entered in the application's list of
    // bound types.
    EXPECT_EQ(Count("Select Count(*) From QxFormList Where nFlag=51"), 0);
    EXPECT_EQ(app.m_strBoundTypes, CString(" 51 "));
}

TEST_F(QxDocTest, RowsCellsAndTitle) {
    SheetDoc doc;
    SheetColumns(doc);
    Open(doc);
    // Set before Fill, because a row gets its cells when it is appended: 4 columns and 1 extra
    // make the 5 checked below.
    doc.nExtraCells = 1;
    Fill(doc, {{"a"}, {"b"}, {"c"}});
    EXPECT_EQ(doc.rows[0].GetSize(), 5);
    EXPECT_EQ(doc.rowFlags[0], CString("0000"));
    // Taking 5 rows from 3 does not empty the body: one blank row remains, with its flag entry.
    doc.AppendRows(-5);
    ASSERT_EQ(doc.GetRowCount(), 1);
    EXPECT_TRUE(doc.rows[0][0].IsEmpty());
    ASSERT_EQ(doc.rowFlags.GetSize(), 1);

    doc.rows.RemoveAll();
    doc.rowFlags.RemoveAll();
    for (int r = 0; r < 12; ++r) {
        doc.AppendEmptyRow();
        doc.rows[r][0].Format("r%d", r);
    }
    // An empty row appears at index 3 and r8 drops out, so r3 to r7 move down by one while r9 to
    // r11 keep their places. The body stays at 12 rows.
    doc.InsertRows(10, 2, -1);
    ASSERT_EQ(doc.GetRowCount(), 12);
    EXPECT_EQ(doc.rowFlags.GetSize(), 12);
    const char* expected[] = {"r0", "r1", "r2", "", "r3", "r4", "r5", "r6", "r7", "r9", "r10", "r11"};
    for (int r = 0; r < 12; ++r) EXPECT_EQ(doc.rows[r][0], CString(expected[r])) << r;
    // r0 and r1 move from indexes 0 and 1 to 2 and 3, and r3 stays at index 4.
    doc.InsertRows(0, 1, 2);  // r2 and the empty row go, two empty rows lead
    EXPECT_EQ(doc.rows[0][0], CString(""));
    EXPECT_EQ(doc.rows[2][0], CString("r0"));
    EXPECT_EQ(doc.rows[4][0], CString("r3"));
    // Positions outside the body are clamped; the count stays.
    doc.InsertRows(100, 50, 3);
    doc.InsertRows(-4, -9, -2);
    EXPECT_EQ(doc.GetRowCount(), 12);
    EXPECT_EQ(doc.rowFlags.GetSize(), 12);

    // Cells outside the structure: an empty read, an ignored write.
    CString text = "x", type;
    int width = 0, decimals = 0;
    // A valid cell first, to show the type, width and decimals that an amount cell reports even
    // while it is empty.
    doc.GetCell(0, 2, "TEXT", text, type, width, decimals, 0);
    EXPECT_EQ(type, CString("NUMBER"));
    EXPECT_EQ(width, 12);
    EXPECT_EQ(decimals, 2);
    // This document has no head or foot fields, so each HEAD or FOOT position lies outside its
    // structure.
    for (auto [row, column, region] : {std::tuple{99, 0, "TEXT"}, std::tuple{0, 99, "TEXT"}, std::tuple{-1, 0, "TEXT"},
                                       std::tuple{5, 0, "HEAD"}, std::tuple{0, 3, "FOOT"}}) {
        doc.SetCell(row, column, region, "y");
        // Refilled each time, so that an empty text must come from GetCell and not from the round
        // before.
        text = "x";
        doc.GetCell(row, column, region, text, type, width, decimals, 0);
        EXPECT_TRUE(text.IsEmpty()) << row << "," << column << region;
    }

    // A 31-byte title whose 28th byte leads a character shows 27 bytes and "...".
    doc.docEntry.sTitle = CString("abcdefghijklmnopqrstuvwxyz0") + "中ab";
    // 27 single bytes, two for 中 and two for ab make 31. The check pins the two-byte encoding that
    // the example depends on: a cut after 28 bytes would split 中.
    ASSERT_EQ(doc.docEntry.sTitle.GetLength(), 31);
    doc.SetTitle("ignored");
    EXPECT_EQ(doc.GetTitle(), CString("abcdefghijklmnopqrstuvwxyz0..."));
    doc.docEntry.sTitle = "工资表";
    // The argument plays no part, not even when it is null: the shown title is built from
    // docEntry.sTitle.
    doc.SetTitle(nullptr);
    EXPECT_EQ(doc.GetTitle(), CString("工资表"));
    EXPECT_FALSE(doc.OnOpenDocument("/tmp/any"));
}

TEST_F(QxDocTest, SaveModifiedAsksOnlyAboutChangesOfAWritableDocument) {
    SheetDoc doc;
    Open(doc);
    // Changes alone are not enough: a read-only document closes without a question.
    doc.readOnly = 1;
    doc.changes = 1;
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(prompts.messages.empty());

    doc.readOnly = 0;
    // Used up in order by the next four questions: cancel keeps the document open, no closes it
    // unsaved, the first yes saves, and the second yes meets a failing save.
    prompts.messageAnswers = {IDCANCEL, IDNO, IDYES, IDYES};
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("当前文档已发生了变化，存盘吗？"));
    // The mask keeps the button bits and drops the icon bits.
    EXPECT_EQ(prompts.messages[0].type & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(doc.saves, 0);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(doc.saves, 1);
    doc.saveResult = 0;
    EXPECT_FALSE(doc.SaveModified());  // a failed save keeps the document open

    doc.prompt = "凭证已修改，保存吗？";
    prompts.messageAnswers = {IDNO};
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(prompts.messages.back().text, CString("凭证已修改，保存吗？"));
    doc.changes = 0;
    const size_t asked = prompts.messages.size();
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(prompts.messages.size(), asked);
}

TEST_F(QxDocTest, SavingClearsTheViewsEditedFlags) {
    SheetDoc doc;
    Open(doc);
    EditedView a, b;
    doc.AddView(&a);
    doc.AddView(&b);
    // One edited view out of two is enough for the document to count as having unsaved edits.
    b.edited = TRUE;
    doc.RefreshReadOnly();
    EXPECT_EQ(doc.HasUnsavedEdits(), 1);
    doc.saveResult = 0;
    EXPECT_FALSE(doc.DoFileSave());
    // A failed save must leave the flag set, or the edits would no longer count as unsaved.
    EXPECT_TRUE(b.edited);
    doc.saveResult = 1;
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_FALSE(b.edited);
    EXPECT_EQ(doc.HasUnsavedEdits(), 0);
    b.edited = TRUE;
    doc.readOnly = 1;
    // Called again after the answer changes; once read-only, the document reports no unsaved edits
    // although b is still marked as edited.
    doc.RefreshReadOnly();
    EXPECT_EQ(doc.HasUnsavedEdits(), 0);
    // The views are declared after doc and so are destroyed before it; they are detached while
    // both sides still exist.
    doc.RemoveView(&a);
    doc.RemoveView(&b);
}

TEST_F(QxDocTest, TheSettingsListIsReadAtBindingAndWrittenAtClosing) {
    CDaoDatabase* param = app.GetParamDatabase();
    CStringArray stored;
    stored.Add("11");
    // The apostrophe would end an SQL text literal early, so this entry shows that values survive
    // being stored and read back.
    stored.Add("它's");
    // Stored before Open, because binding is the moment the list is read; 50 is the flag that Open
    // uses by default.
    CSysCsTabRecord().PutTextList(9000, 50, 0, stored, param);
    SheetDoc doc;
    Open(doc);
    ASSERT_EQ(doc.GetSettings().GetSize(), 2);
    EXPECT_EQ(doc.GetSettings()[1], CString("它's"));
    // GetSettings gives access to the document's own list, so the new entry is there to be written
    // at closing.
    doc.GetSettings().Add("new");
    doc.OnCloseDocument();
    CStringArray back;
    EXPECT_EQ(CSysCsTabRecord().GetTextList(9000, 50, 0, back, param), 3);
    EXPECT_EQ(back[2], CString("new"));
}

TEST_F(QxDocTest, ComputedColumnsInLabelOrderWithValuesOnly) {
    SheetDoc doc;
    doc.columns = {Column(101, 1010, 2, "a/NUMBER/RIGHT"), Column(102, 1010, 2, "b/NUMBER/RIGHT"),
                   Column(100, 1010, 2, "c/NUMBER/RIGHT/02/0/#c1+#c2"), Column(103, 1010, 0, "t/STRING/LEFT"),
                   Column(100, 1010, 2, "d/STRING/LEFT/02/0/#c4")};
    Open(doc);
    Fill(doc, {{"1,234.5", "10", "", "say \"hi\"+1", ""}, {"x", "1", "7", "", ""}});
    doc.RecomputeAll();
    // #c1 is the first column, as formulas count from 1. The thousands separator is dropped:
    // 1234.5 + 10 = 1244.5.
    EXPECT_EQ(doc.rows[0][2], CString("1244.5"));
    // The cell's quotes and plus sign come through as plain text: a cell goes into a formula as a
    // value and is not evaluated as part of it.
    EXPECT_EQ(doc.rows[0][4], CString("say \"hi\"+1"));
    EXPECT_EQ(doc.rows[1][2], CString(""));  // a numeric cell that is no number fails its formula
    // A formula that fails on a row's values clears the cell without a message, unlike the
    // malformed formula at the end of this test.
    EXPECT_TRUE(prompts.messages.empty());

    // Labels order the computation: 1:#c1+1 (column 4) before 2:#c4*2 (column 3).
    SheetDoc ordered;
    ordered.columns = {Column(101, 1010, 2, "a/NUMBER/RIGHT"), Column(102, 1010, 2, "b/NUMBER/RIGHT"),
                       Column(100, 1010, 2, "c/NUMBER/RIGHT/02/0/2:#c4*2"),
                       Column(100, 1010, 2, "d/NUMBER/RIGHT/02/0/1:#c1+1")};
    // Flag 50 already has a stored template in this database, so these new defaults need a flag of
    // their own to be taken.
    Open(ordered, 52);
    Fill(ordered, {{"5", "", "", ""}});
    ordered.RecomputeAll();
    EXPECT_EQ(ordered.rows[0][3], CString("6"));
    // Label 1 gives 5 + 1 = 6, then label 2 gives 6 * 2 = 12. In column order #c4 would still have
    // been empty at this point.
    EXPECT_EQ(ordered.rows[0][2], CString("12"));

    // An unmatched quote: the message, and no cell changes.
    db->Execute("Update QxFormFormula Set sFormula='c/NUMBER/RIGHT/02/0/#c1+\"abc' Where nFlag=52 And nCol=2");
    SheetDoc broken;
    Open(broken, 52);
    Fill(broken, {{"5", "", "old", ""}});
    broken.RecomputeAll();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("栏公式：“#c1+\"abc”出错！"));
    EXPECT_EQ(broken.rows[0][2], CString("old"));
    // This column's own formula is sound and #c1 holds 5, yet it stays empty: one malformed
    // formula stops the whole run before a cell is written.
    EXPECT_EQ(broken.rows[0][3], CString(""));
}

TEST_F(QxDocTest, FormulasIncludeOtherColumnsFormulas) {
    SheetDoc doc;
    doc.columns = {Column(101, 1010, 2, "a/NUMBER/RIGHT"), Column(100, 1010, 2, "b/NUMBER/RIGHT/02/0/#c1*2"),
                   Column(100, 1010, 2, "c/NUMBER/RIGHT/02/0/@02+1"),
                   Column(100, 1010, 2, "d/NUMBER/RIGHT/02/0/@03@03@03@04")};
    Open(doc);
    // @02 is replaced by the text of column 2's formula, without brackets around it; with 4 in the
    // first column, 4 * 2 + 1 gives the 9 below.
    EXPECT_EQ(doc.colFormulas[2], CString("#c1*2+1"));
    Fill(doc, {{"4", "", "", "9"}});
    doc.RecomputeAll();
    EXPECT_EQ(doc.rows[0][2], CString("9"));
    // A formula that includes itself over and over stops growing; the engine refuses it.
    EXPECT_LE(doc.colFormulas[3].GetLength(), CCaculate::kMaxFormulaLength);
    // The 9 that Fill put there is cleared, as for other formulas that fail.
    EXPECT_EQ(doc.rows[0][3], CString(""));
}

TEST_F(QxDocTest, NumbersAreScaledAndTheLabelColumnIsTheWidestLeadingText) {
    SheetDoc doc;
    SheetColumns(doc);
    // sFormula holds the whole descriptor at this point, and it must be replaced before Open
    // stores the defaults.
    doc.columns[2].sFormula = "金额/NUMBER/RIGHT/10/2/";
    Open(doc);
    Fill(doc, {{"", "", "12.5", ""}, {"", "", "0.00001", ""}, {"", "", "1,000", ""}});
    EXPECT_EQ(doc.FormatNumbers(), 1);
    // The added 10/2 scales by 100: 12.5 becomes 1250. In the next row 0.00001 becomes 0.001,
    // which is zero at two decimals and is shown as an empty cell.
    EXPECT_EQ(doc.rows[0][2], CString("1250"));
    EXPECT_EQ(doc.rows[1][2], CString(""));
    EXPECT_EQ(doc.rows[2][2], CString("100000"));
    // The last column is set up wider than the summary (4040 against 3030), but it stands after
    // the amount column and so does not count as leading.
    EXPECT_EQ(doc.GetTotalLabelColumn(), 1);
    // No computed column: nothing changes.
    doc.RecomputeAll();
    // Recomputing must not scale again, which would turn 1250 into 125000.
    EXPECT_EQ(doc.rows[0][2], CString("1250"));
}

TEST_F(QxDocTest, DeletingATemplateKeepsEachLaterTemplatesPrintSettings) {
    for (int form = 0; form < 4; ++form) {
        CFormTemplate t;
        t.SetKeys(db, 50, form);
        t.sFna.Format("模板%d", form);
        t.Store();
        CQxPrintFormat format;
        format.PageWidth = 2000 + form;
        format.m_Font[0].lfHeight = 10 + form;
        format.m_Widths.Add(5 + form);
        // Print settings are kept under the template's number as text, so when templates are
        // renumbered their settings have to move along. The values differ by form to show which
        // set ended up where.
        format.Save(db, 50, FormatString("%d", form));
    }
    CFormTemplate t;
    t.SetKeys(db, 50, 0);
    t.DeleteTemplate(1);
    for (int form = 0; form < 3; ++form) {
        // With template 1 gone, 0 keeps its number, the old 2 becomes 1 and the old 3 becomes 2.
        const int was = form == 0 ? 0 : form + 1;
        CQxPrintFormat format;
        format.Load(db, 50, FormatString("%d", form));
        SCOPED_TRACE(form);
        EXPECT_EQ(format.PageWidth, 2000 + was);
        EXPECT_EQ(format.m_Font[0].lfHeight, 10 + was);
        ASSERT_EQ(format.m_Widths.GetSize(), 1);
        EXPECT_EQ(format.m_Widths[0], 5 + was);
    }
}

}  // namespace

TEST_F(QxDocTest, TheBodyRecordsTheLowestRowEachChangeReaches) {
    SheetDoc doc;
    SheetColumns(doc);
    Open(doc);
    Fill(doc, {{"a"}, {"b"}, {"c"}, {"d"}});
    // A reader keeps this number and later asks for the first row it has to redo.
    int seen = doc.GetBodyRevision();
    EXPECT_EQ(doc.FirstRowChangedSince(seen), CQxDoc::kNoRowChanged);
    doc.SetCell(3, 0, "TEXT", "x");
    doc.SetCell(2, 0, "TEXT", "y");
    doc.SetCell(99, 0, "TEXT", "z");  // outside the body: nothing changes
    EXPECT_EQ(doc.FirstRowChangedSince(seen), 2);

    seen = doc.GetBodyRevision();
    doc.AppendRows(2);
    // Rows 0 to 3 are untouched, so the first new row, index 4, is the lowest change.
    EXPECT_EQ(doc.FirstRowChangedSince(seen), 4);
    doc.AppendRows(-3);
    // Six rows less three leaves rows 0 to 2. The removal starts at index 3, which is lower than
    // the 4 recorded before.
    EXPECT_EQ(doc.FirstRowChangedSince(seen), 3);
    doc.InsertRows(1, 2, 1);
    EXPECT_EQ(doc.FirstRowChangedSince(seen), 1);

    // The head is no part of the body.
    seen = doc.GetBodyRevision();
    doc.SetCell(0, 0, "FOOT", "v");
    EXPECT_EQ(doc.FirstRowChangedSince(seen), CQxDoc::kNoRowChanged);
    doc.FormatNumbers();
    // Formatting numbers may touch the whole body, so it counts as a change from row 0.
    EXPECT_EQ(doc.FirstRowChangedSince(seen), 0);

    // A reader further behind than the record reaches redoes everything.
    seen = doc.GetBodyRevision();
    for (int i = 0; i < 100; ++i) doc.SetCell(2, 0, "TEXT", "w");
    // Only row 2 was written, but 100 changes are more than the record keeps, so the answer falls
    // back to 0.
    EXPECT_EQ(doc.FirstRowChangedSince(seen), 0);
    // One step back is still on record and gives the exact row.
    EXPECT_EQ(doc.FirstRowChangedSince(doc.GetBodyRevision() - 1), 2);
    // A revision ahead of the current one matches no recorded state, so the reader is told to
    // start from row 0.
    EXPECT_EQ(doc.FirstRowChangedSince(doc.GetBodyRevision() + 5), 0);
}
