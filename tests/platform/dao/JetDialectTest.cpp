// The Jet dialect over SQLite: each statement form gives Jet's result.
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DaoTableDef.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/JetTranslator.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

class JetDialect : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("d.mdb").c_str());
        Exec("CREATE TABLE SUBT(KNO CHAR(14),NA CHAR(50),CLAS LONG,FZ CHAR(1))");
        Exec("CREATE INDEX SUBT ON SUBT(KNO)");  // an index named like its table
        const char* rows[] = {"'1001','现金',1,'0'", "'1001-01','人民币',1,'0'", "'1001-02','美元',1,'1'",
                              "'1002','bank',1,'0'", "'10011','x',1,'0'",     "'abc','Mixed',2,'0'",
                              "'2001',Null,3,'0'"};
        for (const char* r : rows) Exec(std::string("Insert Into SUBT(KNO,NA,CLAS,FZ) Values(") + r + ")");
        Exec("CREATE TABLE P0(TT CHAR(2),T CHAR(8),CER CHAR(4),RN LONG,KNO CHAR(14),F LONG,MY DOUBLE,NU DOUBLE,"
             "MRY CHAR(40),MK CHAR(1))");
        Exec("CREATE INDEX P01 ON P0(KNO,T)");
        Exec("Insert Into P0(TT,T,CER,RN,KNO,F,MY,NU,MRY,MK) Values('01','20240101','',0,'1001-01',1,100.5,0,'上年结转','4')");
        Exec("Insert Into P0(TT,T,CER,RN,KNO,F,MY,NU,MRY,MK) Values('01','20240105','0001',1,'1001-02',-1,20,0,'付款','4')");
        Exec("Insert Into P0(TT,T,CER,RN,KNO,F,MY,NU,MRY,MK) Values('02','20240203','0002',1,'1002',1,7.25,0,'收款','0')");
    }

    void Exec(const std::string& sql, int options = dbFailOnError) { db.Execute(sql.c_str(), options); }

    // The first column of the first row, as the engine turns it into text; "<none>" without a row.
    std::string First(const std::string& sql) {
        CDaoRecordset rs(&db);
        rs.Open(dbOpenDynaset, sql.c_str());
        if (rs.IsEOF()) return "<none>";
        CDaoFieldValue v = rs.GetFieldValue(0);
        return v.IsNull() ? "<null>" : std::string(v.strValue.GetString());
    }

    long Rows(const std::string& sql) {
        CDaoRecordset rs(&db);
        rs.Open(dbOpenDynaset, sql.c_str());
        if (rs.IsEOF()) return 0;
        rs.MoveLast();
        return rs.GetRecordCount();
    }

    long ErrorOf(const std::string& sql, int options = dbFailOnError) {
        try {
            if (sql.rfind("Select", 0) == 0) First(sql);
            else Exec(sql, options);
        } catch (CDaoException& e) {
            EXPECT_FALSE(e.GetDescription().IsEmpty());
            return e.GetErrorCode();
        }
        return 0;
    }

    // The engine's plan of the statement's translation, its steps joined by ";".
    std::string Plan(const std::string& jet) {
        vx::dao::Translation tr = vx::dao::TranslateJetSql(jet, db.RequireConnection());
        sqlite3_stmt* st = nullptr;
        const std::string sql = "EXPLAIN QUERY PLAN " + tr.sql;
        EXPECT_EQ(sqlite3_prepare_v2(db.RequireConnection().Handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        std::string plan;
        while (sqlite3_step(st) == SQLITE_ROW) plan += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + ";";
        sqlite3_finalize(st);
        return plan;
    }

    vxtest::TempDir dir;
    CDaoDatabase db;
};

struct Case {
    const char* sql;
    const char* expected;
};

TEST_F(JetDialect, StatementFormsGiveJetResults) {
    const Case cases[] = {
        // Like: * ? # [..] [!..], case and trailing blanks ignored, literal on the left
        {"Select Count(*) From SUBT Where KNO='1001' Or KNO Like '1001-*'", "3"},
        {"Select Count(*) From SUBT Where KNO Like '1001*'", "4"},
        {"Select Count(*) From SUBT Where KNO Like 'ABC'", "1"},
        {"Select Count(*) From SUBT Where KNO Like '100?'", "2"},
        {"Select Count(*) From SUBT Where KNO Like '100#-0#'", "2"},
        {"Select Count(*) From SUBT Where KNO Like '100[12]'", "2"},
        {"Select Count(*) From SUBT Where KNO Like '100[!1]'", "1"},
        {"Select Count(*) From SUBT Where KNO Like '[a-b]*'", "1"},
        {"Select Count(*) From SUBT Where KNO Like '1001[*]'", "0"},
        {"Select Count(*) From SUBT Where KNO Not Like '1*'", "2"},
        {"Select Count(*) From SUBT Where NA Like '现*'", "1"},
        {"Select Count(*) From SUBT Where '1001-01' Like Trim(KNO)+'*'", "2"},
        {"Select Count(*) From SUBT Where Trim(KNO) Like '1001' Or Trim(KNO) Like '1001-*'", "3"},
        // text comparison ignores ASCII case and trailing blanks, also on expressions
        {"Select Count(*) From SUBT Where KNO='ABC'", "1"},
        {"Select Count(*) From SUBT Where KNO='abc   '", "1"},
        {"Select Count(*) From SUBT Where RTrim(NA)='MIXED'", "1"},
        {"Select Count(*) From SUBT Where KNO>'1001' And KNO<'1002'", "3"},
        // the same past eight bytes, where a case difference precedes the first real one
        {"Select Count(*) From SUBT Where KNO='ABC' And 'abCdefghXy'='ABcDEFGHxY  '", "1"},
        {"Select Count(*) From SUBT Where KNO='ABC' And 'abCdefgh1'<'ABcDEFGH2'", "1"},
        {"Select Count(*) From SUBT Where KNO='ABC' And 'abcdefghijklmnoQ'>'ABCDEFGHIJKLMNOp'", "1"},
        {"Select Count(*) From SUBT Where KNO='ABC' And 'abcdefgh'<'ABCDEFGH0'", "1"},
        // = NULL and <> NULL
        {"Select Count(*) From SUBT Where NA=NULL", "1"},
        {"Select Count(*) From SUBT Where NA<>NULL", "6"},
        {"Select Count(*) From SUBT Where (NA='' Or NA=NULL) And KNO='2001'", "1"},
        // operators
        {"Select 'ab'+'cd'", "abcd"},
        {"Select Rtrim(KNO)+'-'+Rtrim(NA) From SUBT Where KNO='1002'", "1002-bank"},
        {"Select 'ab' & 12", "ab12"},
        {"Select 'ab' & Null", "ab"},
        {"Select 'ab'+Null", "<null>"},
        {"Select 1+'2'", "3"},
        {"Select CLAS+1 From SUBT Where KNO='abc'", "3"},
        {"Select 7 Mod 3", "1"},
        {"Select -7 Mod 3", "-1"},
        {"Select 7/2", "3.5"},
        {"Select 1/4", "0.25"},
        {"Select 7\\2", "3"},
        {"Select -1*RN From P0 Where CER='0001'", "-1"},
        {"Select Right(100+5,2)", "05"},
        // functions
        {"Select Str(12)", " 12"},
        {"Select Str(-3)", "-3"},
        {"Select Str(0.5)", " .5"},
        {"Select Trim(Str(2+Val('3')))", "5"},
        {"Select Len(Trim(Str(Max(Val(KNO))))) From SUBT", "5"},
        {"Select Val(' 12ab')", "12"},
        {"Select Val('abc')", "0"},
        {"Select Val('1 2.5')", "12.5"},
        {"Select Val('007')", "7"},
        {"Select Val(TT) From P0 Where CER='0002'", "2"},
        {"Select Val('123456789012345678')", "1.23456789012346E+17"},
        {"Select Mid('abcdef',2,3)", "bcd"},
        {"Select Mid('abcdef',3)", "cdef"},
        {"Select Mid('a现金',2,2)", "现"},
        {"Select Left('现金abc',4)", "现金"},
        {"Select Left('现金abc',3)", "现"},
        {"Select Right('abc现金',2)", "金"},
        {"Select Len('现金a')", "5"},
        {"Select Len('\x80" "a')", "2"},  // the euro sign is one byte of the code page
        {"Select Mid('\x80" "现金',2,2)", "现"},
        {"Select Len(NA) From SUBT Where KNO='1001'", "50"},
        {"Select Len(RTrim(NA)) From SUBT Where KNO='1001'", "4"},
        {"Select Instr('abcabc','c')", "3"},
        {"Select Instr(4,'abcabc','c',0)", "6"},
        {"Select Instr('现金abc','b')", "6"},
        {"Select Instr('ABC','b')", "2"},
        {"Select Instr(3,'abc','',1)", "3"},
        {"Select Instr(4,'abc','',1)", "0"},
        {"Select Instr(9,'abc','c',1)", "0"},
        {"Select Instr('','')", "0"},
        {"Select Instr(2,'现金','金',0)", "3"},  // a start inside a character searches from the next
        {"Select Instr(5,'现金','',1)", "0"},
        {"Select Instr(5,'现金a','',1)", "5"},
        {"Select Instr(2,123456,34,0)", "3"},  // numbers are searched as their texts
        {"Select Mid('现金abc',2,3)", "金"},
        {"Select Left('现金abc',0)", ""},
        {"Select Len(RTrim('a b' + Space(21)))", "3"},
        {"Select Val('&HFFFF')", "-1"},
        {"Select Val('&H8000')", "-32768"},
        {"Select Val('&H10000')", "65536"},
        {"Select Val('&o17')", "15"},
        {"Select Val('1.2.3')", "1.2"},
        {"Select Val('-  1e2x')", "-100"},
        {"Select 7 Mod -3", "1"},
        {"Select -7.5 Mod 2", "0"},
        {"Select 8.5 Mod 3", "2"},
        {"Select Int(-0.5)", "-1"},
        {"Select Str(-0.5)", "-.5"},
        {"Select Count(*) From SUBT Where KNO Like '[!0-9]*'", "1"},
        {"Select StrComp('a','A',0)", "1"},
        {"Select StrComp('a','A',1)", "0"},
        {"Select Count(*) From P0 Where strcomp(CER,'    ',0)=0", "1"},
        {"Select Count(*) From P0 Where Cer=''", "1"},
        {"Select Sgn(-5)", "-1"},
        {"Select Int(-2.5)", "-3"},
        {"Select Abs(-2)", "2"},
        {"Select UCase('aBc')", "ABC"},
        {"Select LCase('aBc')", "abc"},
        {"Select RTrim('  a  ')", "  a"},
        {"Select LTrim('  a  ')", "a  "},
        {"Select Trim('  a  ')", "a"},
        {"Select iif(1=1,'y',1/0)", "y"},
        {"Select iif(Count(*)>0,Max(CLAS),0) From SUBT Where KNO='none'", "0"},
        {"Select iif(Count(*)>0,Max(Val(Mid(Trim(KNO),6))),0) From SUBT Where KNO Like '1001-*'", "2"},
        {"Select iif(Count(*)>0,-sum(f*my),0) From P0 Where KNO='1001-01' And Mk='4'", "-100.5"},
        {"Select Sum(F*MY) From P0 Where KNO='1001' Or KNO Like '1001-*'", "80.5"},
        {"Select Max(Len(RTrim(KNO))) From SUBT", "7"},
        {"Select Max(RTrim(NA)) From SUBT Where CLAS>1", "Mixed"},
        // subqueries
        {"Select Count(*) From SUBT Where KNO In (Select KNO From P0)", "3"},
        {"Select Count(*) From SUBT Where 0=(Select Count(*) From P0 Where P0.KNO=SUBT.KNO)", "4"},
        {"Select sum(f*my) From P0 Where KNO In (Select KNO From SUBT Where FZ='1')", "-20"},
        // ordering, grouping and distinct ignore case and trailing blanks
        {"Select Count(*) From SUBT Where KNO Between '1001' And '1001-99'", "3"},
        {"Select RTrim(KNO) From SUBT Where CLAS=1 Order By KNO Desc", "1002"},
        {"Select TT From P0 Group By TT Order By TT", "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(First(c.sql), c.expected);
    }
}

TEST_F(JetDialect, DistinctGroupAndOrderFoldCase) {
    Exec("Insert Into SUBT(KNO,NA,CLAS,FZ) Values('ABC ','upper',2,'0')");
    Exec("Insert Into SUBT(KNO,NA,CLAS,FZ) Values('Abb','second',2,'0')");
    EXPECT_EQ(Rows("Select Distinct KNO From SUBT Where CLAS=2"), 2);
    EXPECT_EQ(Rows("Select Distinct rtrim(KNO) From SUBT Where CLAS=2"), 2);
    EXPECT_EQ(Rows("Select Distinct distinct FZ From SUBT"), 2);
    EXPECT_EQ(Rows("Select Count(*),KNO From SUBT Where CLAS=2 Group By KNO"), 2);
    EXPECT_EQ(First("Select KNO From SUBT Where CLAS=2 Order By KNO"), "Abb           ");
    EXPECT_EQ(First("Select UCase(Max(KNO)) From SUBT Where CLAS=2"), "ABC           ");
}

TEST_F(JetDialect, UnnamedColumnsAreNamedByPosition) {
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, "Select KNO,Rtrim(NA),Count(*) As N,CLAS+1,SUBT.FZ From SUBT Group By KNO,NA,CLAS,FZ");
    ASSERT_EQ(rs.GetFieldCount(), 5);
    EXPECT_STREQ(rs.GetFieldName(0), "KNO");
    EXPECT_STREQ(rs.GetFieldName(1), "Expr1001");
    EXPECT_STREQ(rs.GetFieldName(2), "N");
    EXPECT_STREQ(rs.GetFieldName(3), "Expr1003");
    EXPECT_STREQ(rs.GetFieldName(4), "FZ");
    EXPECT_EQ(rs.FindField("expr1001"), 1);
}

TEST_F(JetDialect, WritesAndDdl) {
    // A delete alias without As, a scalar subquery in an update, Insert ... Select.
    Exec("Delete From SUBT u Where u.KNO='abc'");
    EXPECT_EQ(First("Select Count(*) From SUBT Where KNO='abc'"), "0");
    Exec("Update SUBT Set FZ='9' Where KNO='1001' And 0=(Select Count(*) From P0 Where KNO='1001')");
    EXPECT_EQ(First("Select FZ From SUBT Where KNO='1001'"), "9");
    Exec("Create Table T2(K CHAR(14),N TEXT(10),M MEMO,C COUNTER)");
    Exec("Insert Into T2(K,N) Select KNO,Left(NA,10) From SUBT Where CLAS=1");
    EXPECT_EQ(First("Select Count(*) From T2"), "5");
    EXPECT_EQ(First("Select Max(C) From T2"), "5");
    // CHAR(n) pads to n and refuses more than n GBK bytes; TEXT(n) only refuses.
    EXPECT_EQ(First("Select Len(K) From T2 Where K='1002'"), "14");
    EXPECT_EQ(ErrorOf("Insert Into T2(K) Values('123456789012345')"), 3163);
    Exec("Insert Into T2(K) Values('一二三四五六七')");
    EXPECT_EQ(ErrorOf("Insert Into T2(K) Values('一二三四五六七八')"), 3163);
    EXPECT_EQ(ErrorOf("Update T2 Set N='12345678901'"), 3163);
    EXPECT_EQ(First("Select Count(*) From T2 Where N Is Null"), "1");  // the failed update changed nothing
    // Alter Table Add / Drop Column, indexes per table, Drop Table.
    Exec("Alter Table T2 Add K0 CHAR(1)");
    Exec("Update T2 Set K0='1'");
    Exec("CREATE INDEX T2 ON T2(K)");
    Exec("CREATE INDEX P0 ON T2(N)");  // the same index name on another table
    Exec("CREATE INDEX P0 ON P0(TT,CER)");
    Exec("Drop Index P0 On T2");
    Exec("Alter Table T2 Drop Column K0");
    EXPECT_EQ(ErrorOf("Select K0 From T2"), 3061);
    Exec("Drop Table T2");
    EXPECT_EQ(ErrorOf("Select Count(*) From T2"), 3078);
    EXPECT_EQ(First("Select Count(*) From P0 Where TT='01' And CER='0001'"), "1");
}

TEST_F(JetDialect, FieldTypesOfTheTableDefinition) {
    Exec("Create Table TY(A LONG,B SHORT,C INTEGER,D DOUBLE,E CHAR(5),F TEXT(7),G MEMO,H COUNTER,I DATETIME,J CURRENCY)");
    CDaoTableDef td(&db);
    td.Open("ty");
    EXPECT_STREQ(td.GetName(), "TY");
    const short types[] = {dbLong, dbInteger, dbLong, dbDouble, dbText, dbText, dbMemo, dbLong, dbDate, dbCurrency};
    ASSERT_EQ(td.GetFieldCount(), 10);
    for (int i = 0; i < 10; ++i) {
        CDaoFieldInfo f;
        td.GetFieldInfo(i, f);
        EXPECT_EQ(f.m_nType, types[i]) << i;
    }
    CDaoFieldInfo e;
    td.GetFieldInfo("e", e);
    EXPECT_EQ(e.m_lSize, 5);
    EXPECT_TRUE(e.m_lAttributes & dbFixedField);
    CDaoFieldInfo h;
    td.GetFieldInfo(7, h);
    EXPECT_TRUE(h.m_lAttributes & dbAutoIncrField);
    CDaoTableDef missing(&db);
    EXPECT_THROW(missing.Open("NOPE"), CDaoException);
}

TEST_F(JetDialect, IndexesOfTheTableDefinition) {
    Exec("Create Table IX(K LONG,V CHAR(5),W CHAR(5))");
    Exec("Create Table IX2(K LONG)");
    Exec("Create Index IX On IX(K)");
    Exec("Create Unique Index IX1 On IX(V,W)");
    Exec("Create Index IX On IX2(K)");  // another table's index of the same name
    CDaoTableDef td(&db);
    td.Open("ix");
    ASSERT_EQ(td.GetIndexCount(), 2);
    CDaoIndexInfo first, second;
    td.GetIndexInfo(0, first);
    td.GetIndexInfo(1, second);
    EXPECT_STREQ(first.m_strName, "IX");
    EXPECT_EQ(first.m_nFields, 1);
    EXPECT_FALSE(first.m_bUnique);
    EXPECT_STREQ(second.m_strName, "IX1");
    EXPECT_EQ(second.m_nFields, 2);
    EXPECT_TRUE(second.m_bUnique);
    EXPECT_THROW(td.GetIndexInfo(2, first), CDaoException);
    Exec("Drop Index IX1 On IX");
    td.Open("IX");
    EXPECT_EQ(td.GetIndexCount(), 1);
}

TEST_F(JetDialect, ExecuteOptions) {
    Exec("Create Table U(K LONG,V CHAR(5))");
    Exec("Create Unique Index U On U(K)");
    Exec("Insert Into U(K,V) Values(1,'a')");
    Exec("Create Table S(K LONG)");
    Exec("Insert Into S(K) Values(1)");
    Exec("Insert Into S(K) Values(2)");
    // 128: the statement fails whole and raises.
    EXPECT_EQ(ErrorOf("Insert Into U(K) Select K From S"), 3022);
    EXPECT_EQ(First("Select Count(*) From U"), "1");
    // 1: the rows the key refuses are skipped; the caller counts.
    Exec("Insert Into U(K) Select K From S", 1);
    EXPECT_EQ(db.GetRecordsAffected(), 1);
    EXPECT_EQ(First("Select Count(*) From U"), "2");
    // Exactly one statement per call: nothing of the call runs.
    EXPECT_EQ(ErrorOf("Delete From U; Delete From S"), 3142);
    EXPECT_EQ(First("Select Count(*) From U"), "2");
    Exec("Delete From U;");
    EXPECT_EQ(First("Select Count(*) From U"), "0");
}

TEST_F(JetDialect, BadStatementsRaiseTheEngineMessage) {
    EXPECT_EQ(ErrorOf("Select Count(*) From NOPE"), 3078);
    EXPECT_EQ(ErrorOf("Select NOPE From SUBT"), 3061);
    EXPECT_EQ(ErrorOf("Select Count(* From SUBT"), 3075);
    EXPECT_EQ(ErrorOf("Selec 1"), 3129);
    EXPECT_EQ(ErrorOf("Select Foo(1)"), 3085);
    EXPECT_EQ(ErrorOf("Select 1/0"), kJetDivisionByZero);
    EXPECT_EQ(ErrorOf("Select Count(*) From SUBT Where KNO='unterminated"), 3075);
    EXPECT_EQ(ErrorOf("Insert Into SUBT(CLAS) Values('abc')"), 3464);
    EXPECT_EQ(ErrorOf("Select " + std::string(5000, '(') + "1"), 3075);  // nesting is bounded
    EXPECT_EQ(ErrorOf("Select Top 99999999999999999999 KNO From SUBT"), 3075);
    EXPECT_EQ(ErrorOf("Select Count(*) From SUBT", dbFailOnError), 0);
    try {
        db.Execute("Select Count(*) From SUBT");
        ADD_FAILURE();
    } catch (CDaoException& e) {
        EXPECT_EQ(e.GetErrorCode(), 3065);
    }
    // A result column the exchange names but the statement lacks.
    struct OneLong : CDaoRecordset {
        using CDaoRecordset::CDaoRecordset;
        LONG v = 0;
        void DoFieldExchange(CDaoFieldExchange* fx) override {
            fx->SetFieldType(CDaoFieldExchange::outputColumn);
            DFX_Long(fx, "Expr1000", v);
        }
    } rs(&db);
    EXPECT_THROW(rs.Open(dbOpenDynaset, "Select CLAS From SUBT"), CDaoException);
    EXPECT_FALSE(rs.IsOpen());
}

TEST_F(JetDialect, LikePrefixUsesTheIndex) {
    auto plan = [&](const std::string& jet) { return Plan(jet); };
    std::string p = plan("Select Sum(F*MY) From P0 Where KNO='1001' Or KNO Like '1001-*'");
    EXPECT_NE(p.find("INDEX"), std::string::npos) << p;
    EXPECT_EQ(p.find("SCAN P0"), std::string::npos) << p;
    p = plan("Select Count(*) From SUBT Where KNO Like 'ab*'");
    EXPECT_NE(p.find("INDEX"), std::string::npos) << p;
    // A wildcard account list trims the code first: the range still serves.
    p = plan("Select Sum(F*MY) From P0 Where RTrim(KNO) Like '1001*' Or KNO Like '1001*-*'");
    EXPECT_EQ(p.find("SCAN P0"), std::string::npos) << p;
    p = plan("Select Sum(F*MY) From P0 Where Rtrim(KNO) Like '1001-01'");
    EXPECT_EQ(p.find("SCAN P0"), std::string::npos) << p;
    // The same rows as without the range: trailing blanks, case and longer codes.
    Exec("Insert Into P0(TT,T,CER,RN,KNO,F,MY,NU,MRY,MK) Values('02','20240201','0002',1,'1001-01  ',1,1,0,'x','4')");
    Exec("Insert Into P0(TT,T,CER,RN,KNO,F,MY,NU,MRY,MK) Values('02','20240201','0002',2,'1001-011',1,2,0,'x','4')");
    Exec("Insert Into P0(TT,T,CER,RN,KNO,F,MY,NU,MRY,MK) Values('02','20240201','0002',3,'A-1',1,4,0,'x','4')");
    EXPECT_EQ(Rows("Select KNO From P0 Where TT='02' And RTrim(KNO) Like '1001-01'"), 1);
    EXPECT_EQ(Rows("Select KNO From P0 Where TT='02' And RTrim(KNO) Like '1001-01*'"), 2);
    EXPECT_EQ(Rows("Select KNO From P0 Where TT='02' And RTrim(KNO) Like 'a-?'"), 1);
}

// A plain prefix and "*" is translated as the range alone, with no Like call per
// row: the rows are those of the Like itself (here the Like over an expression,
// which no range replaces) for case, trailing blanks, the characters around the
// bound and the letters the order folds; any other prefix keeps its Like.
TEST_F(JetDialect, APlainPrefixRangeIsTheLikeItself) {
    Exec("CREATE TABLE W(C CHAR(8),M MEMO)");
    Exec("CREATE INDEX W ON W(C)");
    const char* values[] = {"ab-x", "AB-", "ab", "ab.", "ab,", "abc", "AB-  ", "a`b", "`x", "`", "Z1", "z1",
                            "[1", "_1", "{", "@a", "A", "ab -", "ab - x"};
    for (const char* v : values) Exec(std::string("Insert Into W(C,M) Values('") + v + "','" + v + "')");
    Exec("Insert Into W(C,M) Values(Null,Null)");
    for (const char* pattern : {"ab-*", "AB-*", "`*", "z*", "Z*", "a`*", "@*", "_*", "ab*", "ab -*", "a*"}) {
        for (const char* column : {"C", "M"}) {
            SCOPED_TRACE(std::string(column) + " Like " + pattern);
            const std::string like = std::string(" Like '") + pattern + "'";
            const std::string ranged = std::string("Select Count(*) From W Where ") + column + like;
            EXPECT_EQ(vx::dao::TranslateJetSql(ranged, db.RequireConnection()).sql.find("jet_like"), std::string::npos);
            EXPECT_EQ(First(ranged), First(std::string("Select Count(*) From W Where (") + column + " & '')" + like));
        }
    }
    for (const char* pattern : {"ab *", "a?*", "ab*c*", "a[b]*", "*b"})
        EXPECT_NE(vx::dao::TranslateJetSql(std::string("Select C From W Where C Like '") + pattern + "'",
                                           db.RequireConnection()).sql.find("jet_like"),
                  std::string::npos) << pattern;
}

// An account book over a range of months: the code's prefix, not the month
// range, leads the plan, with or without the engine's statistics.
TEST_F(JetDialect, AnAccountBookReadsThroughTheCodeIndex) {
    Exec("CREATE INDEX P0 ON P0(TT,CER)");
    Exec("CREATE INDEX P02 ON P0(KNO,TT)");
    CDaoTransaction lines(&db);
    for (int i = 0; i < 600; ++i) {
        char sql[200];
        std::snprintf(sql, sizeof sql,
                      "Insert Into P0(TT,T,CER,RN,KNO,F,MY,NU,MRY,MK) Values('%02d','2024%02d01','%04d',1,'%d-%02d',1,1,0,'x','4')",
                      1 + i % 12, 1 + i % 12, i % 1000, 3001 + i % 30, i % 7);
        Exec(sql);
    }
    lines.Commit();
    const std::string book = "Select T,KNO,MY From P0 Where (KNO='3002' Or KNO Like '3002-*') And TT>='01' And TT<='12' "
                             "And CER<>'' Order By T,CER,RN";
    for (int analysed = 0; analysed < 2; ++analysed) {
        if (analysed) sqlite3_exec(db.RequireConnection().Handle(), "ANALYZE", nullptr, nullptr, nullptr);
        const std::string plan = Plan(book);
        EXPECT_NE(plan.find("(KNO>? AND KNO<?)"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("(TT>? AND TT<?)"), std::string::npos) << plan;
        EXPECT_EQ(Rows(book), 20);
    }
    // Such rows lie all over a year's file: a local file is read through a memory map.
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.RequireConnection().Handle(), "PRAGMA mmap_size", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_GE(sqlite3_column_int64(st, 0), 1LL << 30);
    sqlite3_finalize(st);
}

// A code prefix among several tables (the voucher summary's lines of the chosen
// vouchers): declared selective it would make the lines a loop of a row or two
// and read the other table once per line of the prefix, a hundred thousand
// times on a year's file. Without the declaration the chosen rows lead and each
// finds its lines through the voucher index; the rows are the same.
TEST_F(JetDialect, ACodePrefixAmongSeveralTablesLeavesTheJoinOrderToTheKeys) {
    Exec("CREATE INDEX P0 ON P0(TT,CER)");
    Exec("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    Exec("CREATE INDEX SYSCSTAB ON SysCsTab(CS)");
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(2000,0,'0001','01')");
    const std::string join =
        "Select RTrim(KNO),F,Sum(MY) From P0,SysCsTab Where KNO Like '1001-*' And TT=CsVal And CER=CsNa And Cs=2000 "
        "Group By RTrim(KNO),F";
    const std::string plan = Plan(join);
    EXPECT_LT(plan.find("SysCsTab"), plan.find("P0")) << plan;
    EXPECT_NE(plan.find("P0 USING INDEX P0/P0 (TT=? AND CER=?)"), std::string::npos) << plan;
    EXPECT_EQ(First(join), "1001-02");
    EXPECT_EQ(First("Select Sum(MY) From P0 Where KNO Like '1001-*' And CER In (Select CsNa From SysCsTab)"), "20");
    // Statements that write read their subqueries whole before they are printed.
    Exec("Update P0 Set MRY='付款2' Where KNO Like '1001-*' And CER In (Select CsNa From SysCsTab Where Cs=2000)");
    EXPECT_EQ(First("Select RTrim(MRY) From P0 Where CER='0001'"), "付款2");
    Exec("Delete From P0 Where KNO Like '1001-*' And Exists (Select * From SysCsTab Where CsNa=P0.CER)");
    EXPECT_EQ(Rows("Select * From P0 Where KNO Like '1001-*'"), 1);
}

// A balance over 2,000 accounts: Like patterns of one class share one translation
// (the pattern was part of the key, so no such statement ever hit the cache),
// and each still gets the bounds of its own prefix.
TEST_F(JetDialect, LikePatternsOfOneClassShareATranslation) {
    vx::dao::JetTranslationCache cache;
    for (int code = 1000; code < 3000; ++code) {
        const vx::dao::Translation& tr = cache.Translate(
            "Select Sum(F*MY) From P0 Where KNO Like '" + std::to_string(code) + "-*'", db.RequireConnection());
        std::vector<std::string> texts;
        for (const auto& p : tr.params)
            if (p.kind == vx::dao::SqlParam::Text) texts.push_back(p.text);
        ASSERT_EQ(texts.size(), 2u);  // a plain prefix: its range alone
        EXPECT_EQ(texts[0], std::to_string(code) + "-");
        EXPECT_EQ(texts[1], std::to_string(code) + ".");
    }
    EXPECT_EQ(cache.Hits(), 1999u);
    // Another class of pattern is another shape; its own values still hold.
    EXPECT_EQ(First("Select Count(*) From SUBT Where KNO Like '1001'"), "1");
    EXPECT_EQ(First("Select Count(*) From SUBT Where KNO Like '*01'"), "3");
    EXPECT_EQ(First("Select Count(*) From SUBT Where KNO Like '1002*'"), "1");
}

// Queries are also kept by their text: repeated in any order, each still gets its
// own values, also once the shapes they name were evicted or cleared.
TEST_F(JetDialect, RepeatedQueryTextsKeepTheirOwnValues) {
    vx::dao::JetTranslationCache cache;
    auto check = [&](int code, const std::string& top) {
        SCOPED_TRACE(code);
        const vx::dao::Translation& tr = cache.Translate("Select " + top + "KNO From SUBT Where KNO Like '" +
                                                             std::to_string(code) + "-*' And CLAS=" + std::to_string(code % 7),
                                                         db.RequireConnection());
        std::vector<std::string> texts;
        std::vector<long long> numbers;
        for (const auto& p : tr.params)
            if (p.kind == vx::dao::SqlParam::Text) texts.push_back(p.text);
            else numbers.push_back(p.i);
        EXPECT_EQ(texts, (std::vector<std::string>{std::to_string(code) + "-", std::to_string(code) + "."}));
        EXPECT_EQ(numbers, std::vector<long long>{code % 7});
    };
    for (int round = 0; round < 3; ++round)
        for (int code : {1001, 1002, 1001, 2001}) check(code, "");
    EXPECT_EQ(cache.Hits(), 11u);
    // Top counts shape the text: enough of them to evict the shapes used longest ago.
    for (int top = 1; top <= 1100; ++top) check(1000 + top % 5, "Top " + std::to_string(top) + " ");
    for (int code : {1001, 1002, 2001}) check(code, "");
    check(1003, "Top 1100 ");
    cache.Clear();
    const size_t hits = cache.Hits();
    check(1002, "");
    EXPECT_EQ(cache.Hits(), hits);
}

TEST_F(JetDialect, RecordsetMoves) {
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, "Select KNO From SUBT Where CLAS=1 Order By KNO");
    EXPECT_FALSE(rs.IsBOF());
    EXPECT_EQ(rs.GetRecordCount(), 1);
    rs.MoveNext();
    EXPECT_STREQ(rs.GetFieldValue("kno").strValue.TrimRight(), "1001-01");
    rs.MoveLast();
    EXPECT_EQ(rs.GetRecordCount(), 5);
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    rs.MovePrev();
    EXPECT_FALSE(rs.IsEOF());
    EXPECT_STREQ(rs.GetFieldValue(0).strValue.TrimRight(), "1002");
    rs.MoveLast();
    EXPECT_STREQ(rs.GetFieldValue(0).strValue.TrimRight(), "1002");
    rs.MovePrev();
    EXPECT_STREQ(rs.GetFieldValue(0).strValue.TrimRight(), "10011");
    rs.MoveFirst();
    EXPECT_STREQ(rs.GetFieldValue(0).strValue.TrimRight(), "1001");
    rs.MovePrev();
    EXPECT_TRUE(rs.IsBOF());
    CDaoRecordset empty(&db);
    empty.Open(dbOpenDynaset, "Select KNO From SUBT Where CLAS=99");
    EXPECT_TRUE(empty.IsEOF() && empty.IsBOF());
    EXPECT_EQ(empty.GetRecordCount(), 0);
    EXPECT_THROW(empty.MoveNext(), CDaoException);
}

}  // namespace

namespace {

// Statements of one shape share a translation: each still gets its own literals,
// a Like pattern or a Top count still shapes its own text, and a schema change
// is seen at once.
TEST_F(JetDialect, StatementsOfOneShapeKeepTheirOwnValues) {
    Exec("Create Table W(K CHAR(4),N SHORT,D DOUBLE,M MEMO)");
    for (int i = 0; i < 3; ++i) {
        const std::string k = "k" + std::to_string(i);
        Exec("Insert Into W(K,N,D,M) Values('" + k + "'," + std::to_string(i * 10) + "," + std::to_string(i) + ".5,'" +
             k + k + "')");
    }
    EXPECT_EQ(First("Select Sum(N) From W"), "30");
    EXPECT_EQ(First("Select Sum(D) From W"), "4.5");
    EXPECT_EQ(First("Select M From W Where K='k2'"), "k2k2");
    EXPECT_EQ(First("Select Len(K) From W Where K='k1'"), "4");
    // Literals fitted to their column, on first use and on reuse alike: blanks trimmed
    // to fit, a double rounded half to even into a SHORT.
    Exec("Insert Into W(K,N,D) Values('ab  ',2.5,3)");
    Exec("Insert Into W(K,N,D) Values('cd    ',3.5,4)");
    Exec("Insert Into W(K,N,D) Values('现金',-1,Null)");
    EXPECT_EQ(First("Select Count(*) From W Where K='ab' And N=2 And D=3"), "1");
    EXPECT_EQ(First("Select Count(*) From W Where K='cd' And N=4 And D=4"), "1");
    EXPECT_EQ(First("Select Count(*) From W Where K='现金' And N=-1 And D Is Null"), "1");
    EXPECT_EQ(First("Select Len(K) From W Where N=-1"), "4");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(ErrorOf("Insert Into W(K) Values('abcde')"), 3163);
        EXPECT_EQ(ErrorOf("Insert Into W(K) Values('现金a')"), 3163);
        EXPECT_EQ(ErrorOf("Insert Into W(N) Values(32768)"), 3349);
        EXPECT_EQ(ErrorOf("Update W Set N=-32769 Where K='ab'"), 3349);
        EXPECT_EQ(ErrorOf("Update W Set K='12345' Where K='ab'"), 3163);
    }
    EXPECT_EQ(First("Select Count(*) From W Where K='ab' And N=2"), "1");  // nothing of the failed ones stayed
    Exec("Update W Set K='zz' Where K='ab'");
    Exec("Update W Set K='yy' Where K='cd'");
    EXPECT_EQ(First("Select Count(*) From W Where K In ('zz','yy')"), "2");

    // Like patterns and Top counts of one shape; texts with quotes, numbers of either kind.
    const Case shaped[] = {
        {"Select 'it''s'", "it's"},
        {"Select ''''", "'"},
        {"Select 'x'", "x"},
        {"Select 1.5+1", "2.5"},
        {"Select .5+1", "1.5"},
        {"Select 2+1", "3"},
        {"Select 1e2+1", "101"},
        {"Select Count(*) From SUBT Where KNO Like '1001-*'", "2"},
        {"Select Count(*) From SUBT Where KNO Like '1002*'", "1"},
        {"Select Count(*) From SUBT Where KNO Like '1001'", "1"},
        {"Select Count(*) From SUBT Where KNO Like 'ABC'", "1"},
        {"Select Count(*) From SUBT Where KNO Like ('1001*')", "4"},
        {"Select Count(*) From SUBT Where KNO Like ('2*')", "1"},
        {"Select Count(*) From SUBT Where KNO Like '*1'", "4"},
    };
    for (const Case& c : shaped) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(First(c.sql), c.expected);
    }
    EXPECT_EQ(Rows("Select Top 2 KNO From SUBT Order By KNO"), 2);
    EXPECT_EQ(Rows("Select Top 3 KNO From SUBT Order By KNO"), 3);

    // The same statement after the table changed its columns.
    Exec("Drop Table W");
    Exec("Create Table W(K CHAR(6),N LONG,D DOUBLE,M MEMO)");
    Exec("Insert Into W(K) Values('abcde')");
    EXPECT_EQ(First("Select Len(K) From W"), "6");
    Exec("Insert Into W(N) Values(32768)");
    EXPECT_EQ(First("Select Max(N) From W"), "32768");

    // ... and after another connection changed it, before a statement or before a transaction.
    CDaoWorkspace elsewhere;  // a connection of its own
    CDaoDatabase other(&elsewhere);
    other.Open(dir.file("d.mdb").c_str());
    for (int width : {3, 5}) {
        SCOPED_TRACE(width);
        other.Execute("Drop Table W");
        other.Execute(("Create Table W(K CHAR(" + std::to_string(width) + "))").c_str());
        if (width == 5) db.m_pWorkspace->BeginTrans();
        Exec("Insert Into W(K) Values('ab')");
        if (width == 5) db.m_pWorkspace->CommitTrans();
        EXPECT_EQ(First("Select Len(K) From W"), std::to_string(width));
    }

    // A query of a known shape whose prepared statement waits idle, after another connection
    // changed the column types its translation went by ("+" adds numbers, joins texts), or
    // dropped the column it reads; also when a statement of another shape ran in between.
    other.Execute("Drop Table W");
    other.Execute("Create Table W(A LONG,B LONG)");
    other.Execute("Insert Into W(A,B) Values(1,2)");
    EXPECT_EQ(First("Select A+B From W"), "3");
    EXPECT_EQ(First("Select A+B From W"), "3");
    EXPECT_EQ(First("Select Count(*) From W"), "1");
    for (bool between : {false, true}) {
        SCOPED_TRACE(between);
        other.Execute("Drop Table W");
        other.Execute(between ? "Create Table W(A LONG,B LONG)" : "Create Table W(A TEXT(5),B TEXT(5))");
        other.Execute(between ? "Insert Into W(A,B) Values(1,2)" : "Insert Into W(A,B) Values('1','2')");
        if (between) {
            EXPECT_EQ(First("Select Count(*) From W"), "1");
        }
        EXPECT_EQ(First("Select A+B From W"), between ? "3" : "12");
    }
    other.Execute("Alter Table W Drop Column B");
    EXPECT_NE(ErrorOf("Select A+B From W"), 0);
    EXPECT_EQ(First("Select A From W"), "1");
}

}  // namespace
