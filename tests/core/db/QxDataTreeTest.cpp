// The coded-record base: next child code, full names, subtree lists, paste and batch change.
#include "QxDataTestRecord.h"

#include <sqlite3.h>

#include "core/db/DbQueries.h"
#include "platform/base/CodePage.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/JetTranslator.h"

// Keeps the flag of 101 out of any batch change.
class CKeeps101 : public CTestAccount {
    // Needed for CreateSameClass, which throws for a subclass that lacks its own declaration.
    DECLARE_DYNCREATE(CKeeps101)
public:
    // GetCode reads the record this is called on, so the exception works only if that is the
    // record being changed. A mask entry of 0 leaves its column unwritten.
    void AdjustBatchMask(CDaoDatabase*, CQxData& mask, const CQxData&) override {
        if (GetCode() == "101") mask.m_Long[kFlag] = 0;
    }
};
IMPLEMENT_DYNCREATE(CKeeps101, CTestAccount)

namespace {

class QxDataTree : public QxDataFixture {
protected:
    // Joins one text column, given as an index into m_Text. The "|" between entries keeps leading
    // blanks visible, which the indented lists rely on.
    static CString Names(const CQxDataArray& list, int column = kNa) {
        CString out;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) out += (i ? "|" : "") + list[i].m_Text[column];
        return out;
    }
};

// The next number comes from the direct children's own segments compared as numbers. A count of
// the children would be wrong with gaps, and as text "101-2" would rank above "101-10".
TEST_F(QxDataTree, NextChildCodeIsTheHighestNumberPlusOne) {
    CTestAccount top("", "");
    EXPECT_EQ(top.GetNextChildCode(&db), CString("1"));  // an empty table
    // Children of 101 are 1, 2 and 10, so 11 follows; 101-2 has only 7, so 8 follows; 101-1 has
    // none and starts at 1. For the empty code the top-level codes 99 and 101 count, giving 102.
    for (const char* code : {"101", "101-1", "101-2", "101-10", "101-2-7", "99"}) Put(code, "n");
    struct Case {
        const char* code;
        const char* next;
    } cases[] = {{"101", "101-11"}, {"101-2", "101-2-8"}, {"101-1", "101-1-1"}, {"", "102"}};
    for (const Case& c : cases) {
        CTestAccount a(c.code, "");
        EXPECT_EQ(a.GetNextChildCode(&db), CString(c.next)) << c.code;
    }
}

TEST_F(QxDataTree, PrefixesAndFullNames) {
    CStringArray prefixes;
    EXPECT_EQ(SplitCodePrefixes(prefixes, "101-01-03", '-'), 3);
    EXPECT_EQ(prefixes[0] + " " + prefixes[1] + " " + prefixes[2], CString("101 101-01 101-01-03"));
    // An empty code has no prefixes, and the three left from the call before are removed.
    EXPECT_EQ(SplitCodePrefixes(prefixes, "", '-'), 0);
    EXPECT_EQ(prefixes.GetSize(), 0);

    Put("101", "现金");
    Put("101-01", "库存");
    Put("101-01-03", "人民币");
    Put("101-01-03-1", "零钱");
    // No row 102 is written, so this record has a code prefix without a record behind it.
    Put("102-1", "孤儿");
    CString full;
    CStringArray codes, names;
    CTestAccount leaf("101-01-03", "");
    EXPECT_EQ(leaf.GetFullName(&db, full, codes, names), 2);  // the record with its descendants
    EXPECT_EQ(full, CString("现金/库存/人民币"));
    // One entry for each prefix of the code, from the top down, with codes and names running in
    // parallel.
    EXPECT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[1], CString("库存"));
    EXPECT_EQ(codes[1], CString("101-01"));
    CTestAccount top("101", "");
    // Counts 101 and its three descendants, while the full name covers only the path down to the
    // record itself, here one name.
    EXPECT_EQ(top.GetFullName(&db, full, codes, names), 4);
    EXPECT_EQ(full, CString("现金"));
    CTestAccount orphan("102-1", "");  // its parent row is missing
    EXPECT_EQ(orphan.GetFullName(&db, full, codes, names), 1);
    // The missing parent keeps its place in names as an empty text but adds neither a name nor a
    // "/" to the full name.
    EXPECT_EQ(full, CString("孤儿"));
    EXPECT_EQ(names[0], CString());
    CTestAccount missing("109", "");
    EXPECT_EQ(missing.GetFullName(&db, full, codes, names), 0);
}

TEST_F(QxDataTree, SubtreesComeDepthFirstInTheChildrensNumberOrder) {
    // Names equal codes so the lists show the order directly. As text 1-10 would come before 1-2,
    // and 11 begins with "1" without lying below it.
    for (const char* code : {"1", "1-1", "1-1-1", "1-2", "1-10", "1-10-2", "1-10-1", "2", "2-1", "11"}) Put(code, code);
    CQxDataArray list;
    CTestAccount one("1", "");
    one.ListSubtree(&db, list);
    // The record itself is not listed. Each name is indented by two blanks for each level below
    // the top: 1-1 is level 2 and gets two, 1-1-1 gets four.
    EXPECT_EQ(Names(list), CString("  1-1|    1-1-1|  1-2|  1-10|    1-10-1|    1-10-2"));
    EXPECT_EQ(one.m_Text[kKno], CString("1-10"));  // the last child of the record

    list.RemoveAll();
    // A new record is needed because the call above left the first one holding 1-10.
    CTestAccount again("1", "");
    again.LoadSubtree(&db, list);
    EXPECT_EQ(Names(list), CString("1-1|1-1-1|1-2|1-10|1-10-1|1-10-2"));
    EXPECT_EQ(again.m_Text[kKno], CString("1-10-2"));  // the last record visited

    list.RemoveAll();
    // An empty code stands for the whole table. The top level is also ordered by number, so 11
    // comes after 2.
    CTestAccount all("", "");
    all.ListSubtree(&db, list);
    EXPECT_EQ(Names(list), CString("1|  1-1|    1-1-1|  1-2|  1-10|    1-10-1|    1-10-2|2|  2-1|11"));

    list.RemoveAll();
    CTestAccount leaf("1-1-1", "leaf");
    // Without children nothing is loaded, so the record keeps the values it had.
    leaf.LoadSubtree(&db, list);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(leaf.m_Text[kNa], CString("leaf"));
}

TEST_F(QxDataTree, PasteCopiesASubtreeOrADuplicateBesideIt) {
    // Each row has its own flag and name, and the top one an amount, so the copies can be told
    // from an empty record.
    Put("101", "现金", 1, 5);
    Put("101-1", "库存", 2);
    Put("101-1-3", "人民币", 3);
    Put("102", "银行");

    // To a new code: the descendants follow with their names.
    CTestAccount to("205", "");
    // The target database comes first, then the source database and source record. The last
    // argument asks for messages on refusal.
    ASSERT_TRUE(to.PasteSubtree(&db, &db, CTestAccount("101", ""), true));
    EXPECT_EQ(to.m_Text[kKno], CString("205"));
    EXPECT_EQ(Codes(), CString("101:1 101-1:2 101-1-3:3 102:1 205:1 205-1:2 205-1-3:3"));
    EXPECT_EQ(QueryText(&db, "Select Rtrim(NA) From ACC Where KNO='205-1-3'"), CString("人民币"));
    // The "+0" makes the column an expression; the single-value queries read their result under
    // the name Expr1000, which a plain column does not get.
    EXPECT_DOUBLE_EQ(QueryDouble(&db, "Select AMT+0 From ACC Where KNO='205'"), 5);

    // Onto itself: a sibling with the next top-level code and the copy prefix, only once.
    CTestAccount self("101", "");
    ASSERT_TRUE(self.PasteSubtree(&db, &db, CTestAccount("101", ""), true));
    // The top-level codes are now 101, 102 and 205, so the sibling becomes 206, and the record
    // takes that code. The prefix goes on the copied top record only; 206-1 keeps its name.
    EXPECT_EQ(self.m_Text[kKno], CString("206"));
    EXPECT_EQ(QueryText(&db, "Select Rtrim(NA) From ACC Where KNO='206'"), CString("复件：现金"));
    EXPECT_EQ(QueryText(&db, "Select Rtrim(NA) From ACC Where KNO='206-1'"), CString("库存"));
    CTestAccount copy("206", "");
    ASSERT_TRUE(copy.PasteSubtree(&db, &db, CTestAccount("206", ""), true));
    // The name of 206 already starts with the prefix, so 207 gets the same name.
    EXPECT_EQ(QueryText(&db, "Select Rtrim(NA) From ACC Where KNO='207'"), CString("复件：现金"));
    // A sub-record onto itself goes beside it under the same parent.
    CTestAccount sub("101-1", "");
    ASSERT_TRUE(sub.PasteSubtree(&db, &db, CTestAccount("101-1", ""), true));
    // 101 has the single child 1, so the copy becomes 101-2 and its descendant 101-1-3 becomes
    // 101-2-3.
    EXPECT_EQ(QueryText(&db, "Select Rtrim(NA) From ACC Where KNO='101-2'"), CString("复件：库存"));
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From ACC Where KNO='101-2-3'"), 1);

    // Onto another existing code, or from another file onto the same code: refused, nothing written.
    const CString before = Codes();
    CTestAccount onto("102", "");
    // Only a source with the same code in the same database counts as pasting onto itself; 102 is
    // another record, so it is not overwritten.
    EXPECT_FALSE(onto.PasteSubtree(&db, &db, CTestAccount("101", ""), true));
    EXPECT_EQ(messages.Last(), CString("目标对象“102”已存在，不能覆盖！"));
    CDaoDatabase other;
    other.Create(dir.file("other.mdb").c_str());
    other.Execute("CREATE TABLE ACC(CLAS LONG,FLAG LONG,AMT DOUBLE,KNO CHAR(25),NA CHAR(50),NOTE CHAR(20))");
    // The same code 101 in a second file, under another name.
    other.Execute("Insert Into ACC(CLAS,FLAG,AMT,KNO,NA) Values (1,0,0,'101','别处')");
    CTestAccount same("101", "");
    messages.Reset();
    // The code matches but the database differs, so no sibling is made. The false argument keeps
    // this refusal silent.
    EXPECT_FALSE(same.PasteSubtree(&db, &other, CTestAccount("101", ""), false));
    EXPECT_EQ(messages.Count(), 0u);
    // A vanished source is reported whatever the caller asked.
    CTestAccount fresh("300", "");
    EXPECT_FALSE(fresh.PasteSubtree(&db, &other, CTestAccount("109", ""), false));
    EXPECT_EQ(messages.Last(), CString("源对象“109”已不存在，不能粘贴！"));
    EXPECT_EQ(Codes(), before);
    // From another file to a free code.
    CTestAccount imported("300", "");
    EXPECT_TRUE(imported.PasteSubtree(&db, &other, CTestAccount("101", ""), true));
    EXPECT_EQ(QueryText(&db, "Select Rtrim(NA) From ACC Where KNO='300'"), CString("别处"));
}

TEST_F(QxDataTree, BatchChangeWritesTheSharedColumnsOnly) {
    Put("101", "现金", 1, 2);
    Put("102", "银行", 1, 2);
    Put("103", "应收", 1, 3);
    // Listed below but deleted before the common values are read.
    Put("104", "删掉", 1, 2);
    Use("101");
    CQxDataArray list;
    for (const char* code : {"101", "102", "103", "104"}) list.Add(CTestAccount(code, ""));
    db.Execute("Delete From ACC Where KNO='104'");

    CTestAccount worker, mask, values;
    worker.GetCommonValues(&db, mask, values, list);
    EXPECT_EQ(list.GetSize(), 3);  // a record gone from the table leaves the list
    EXPECT_EQ(list[1].m_Text[kNa], CString("银行"));
    // Numeric mask entries are 1 or 0, text entries "1" or "0". A column is marked when all
    // remaining records agree on it: the flag is 1 in each, while the amounts are 2, 2 and 3.
    EXPECT_EQ(mask.m_Text[kNa], CString("0"));
    EXPECT_EQ(mask.m_Text[kKno], CString("0"));
    // Put never writes NOTE, so it is equally empty in all the records and counts as shared.
    EXPECT_EQ(mask.m_Text[kNote], CString("1"));
    EXPECT_EQ(mask.m_Long[kFlag], 1);
    EXPECT_EQ(mask.m_Double[kAmt], 0.0);
    // values holds the first record's data even where the mask says the column differs.
    EXPECT_EQ(values.m_Text[kNa], CString("现金"));

    // Only the flag: every record gets it and keeps its code.
    mask.Clear();
    mask.m_Long[kFlag] = 1;
    values.m_Long[kFlag] = 8;
    worker.ModifyRecords(&db, mask, values, list);
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From ACC Where FLAG=8"), 3);
    EXPECT_EQ(Codes(), CString("101:1 102:1 103:1"));
    // No code changed, so the rows referring to 101 were not touched.
    EXPECT_EQ(worker.updates, 0);
    EXPECT_EQ(QueryText(&db, "Select Rtrim(NA) From ACC Where KNO='103'"), CString("应收"));

    // The subclass adjusts a fresh copy of the mask for each record.
    values.m_Long[kFlag] = 6;
    CKeeps101 keeper;
    keeper.ModifyRecords(&db, mask, values, list);
    // 101 is first in the list. Had its cleared entry stayed in the mask, 102 and 103 would have
    // missed the 6 as well.
    EXPECT_EQ(QueryLong(&db, "Select FLAG+0 From ACC Where KNO='101'"), 8);
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From ACC Where FLAG=6"), 2);
}

TEST_F(QxDataTree, StatementsOnLargeTreesUseTheCodeIndex) {
    // The prefix is added after translation because EXPLAIN QUERY PLAN is SQLite's syntax, not
    // Jet's. If preparing fails, the statement stays null, the loop ends at once and the empty
    // plan also fails the INDEX check.
    auto plan = [&](const CString& jet) {
        vx::dao::Translation tr = vx::dao::TranslateJetSql(vx::GbkToUtf8(jet.str()), db.RequireConnection());
        sqlite3_stmt* st = nullptr;
        const std::string sql = "EXPLAIN QUERY PLAN " + tr.sql;
        EXPECT_EQ(sqlite3_prepare_v2(db.RequireConnection().Handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        std::string out;
        while (sqlite3_step(st) == SQLITE_ROW) out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + ";";
        sqlite3_finalize(st);
        return out;
    };
    CTestAccount a("101", "n"), b("102", "n");
    CQxDataLayout l;
    a.ParseLayout(l);
    // Built by the record's own methods, so a change in their wording that loses the index shows
    // up here. They cover a subtree load, the next child code, a move from 101 to 102 and a
    // reference count.
    const CString statements[] = {
        "Select CLAS,FLAG,AMT,KNO,NA,NOTE From ACC " + a.GetWhereClause(l, 1) + " " + a.GetOrderBy(l, 1),
        "Select iif(Count(*)>0,Max(val(Mid(Trim(KNO),5))),0) From ACC " + a.GetWhereClause(l, 2),
        "Update ACC " + b.GetSetClause(a, l, l.m_KeyFlags) + " " + a.GetWhereClause(l, 1),
        "Select Count(*) From USE Where " + CQxData::CodeSelection("KNO", "101"),
    };
    for (const CString& s : statements) {
        const std::string p = plan(s);
        EXPECT_NE(p.find("INDEX"), std::string::npos) << s << "\n" << p;
        // Naming an index is not enough: "SCAN ACC USING INDEX" still walks every entry, while a
        // "SEARCH" goes straight to the matching ones.
        EXPECT_EQ(p.find("SCAN ACC"), std::string::npos) << s << "\n" << p;
    }
}

}  // namespace
