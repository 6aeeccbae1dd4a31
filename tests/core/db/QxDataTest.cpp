// The coded-record base: layout, statement texts, loading and validation.
#include "QxDataTestRecord.h"

namespace {

// A layout without a level column (goods-like), and one without markers at all.
class CNoLevel : public CQxData {
public:
    CNoLevel() { AllocateValues(); }
    void GetLayout(CString& table, CStringArray& names) override {
        table = "G";
        names[0] = "#-#KNO";
        names[1] = "?NA";
    }
    void AllocateValues() override { m_Text.SetSize(2); }
};

TEST(QxDataLayout, MarkersNameKeyCodeNameAndLevelColumns) {
    CTestAccount a;
    CQxDataLayout l;
    a.ParseLayout(l);
    EXPECT_EQ(l.m_strTable, CString("ACC"));
    EXPECT_EQ(l.m_nLong, 2);
    EXPECT_EQ(l.m_nDouble, 1);
    EXPECT_EQ(l.m_nText, 3);
    EXPECT_EQ(CQxData::JoinColumnNames(l.m_Names), CString("CLAS,FLAG,AMT,KNO,NA,NOTE"));  // trimmed, unmarked
    for (int i = 0; i < 6; ++i) EXPECT_EQ(l.m_KeyFlags[i], i == 3 ? 1 : 0) << i;
    EXPECT_EQ(l.m_nCodeColumn, 0);
    EXPECT_EQ(l.m_strSeparator, CString("-"));
    EXPECT_EQ(l.m_nNameColumn, 1);
    EXPECT_EQ(l.m_nLevelColumn, 0);

    // Markers on columns of the wrong kind name no special column.
    class CWrongKinds : public CQxData {
    public:
        void GetLayout(CString& table, CStringArray& names) override {
            table = "W";
            names[0] = "?N";      // a long cannot be the name
            names[1] = "#/#K";    // a long key: no code column
            names[2] = "|L";      // a text cannot be the level
            names[3] = "#.#KNO";  // the code column is the first text key with a separator
        }
        void AllocateValues() override {
            m_Long.SetSize(2);
            m_Text.SetSize(2);
        }
    } w;
    w.ParseLayout(l);
    EXPECT_EQ(CQxData::JoinColumnNames(l.m_Names), CString("N,K,L,KNO"));
    EXPECT_EQ(l.m_nNameColumn, -1);
    EXPECT_EQ(l.m_nLevelColumn, -1);
    EXPECT_EQ(l.m_nCodeColumn, 1);
    EXPECT_EQ(l.m_strSeparator, CString("."));
    EXPECT_EQ(l.m_KeyFlags[1], 1);
}

TEST(QxDataLayout, WhereClausesOfTheThreeModes) {
    struct Case {
        const char* code;
        int mode;
        const char* withLevel;
        const char* withoutLevel;
    } cases[] = {
        {"101", 0, "Where KNO='101'", "Where KNO='101'"},
        {"101", 1, "Where (KNO='101' Or KNO Like '101-*')", "Where (KNO='101' Or KNO Like '101-*')"},
        {"101", 2, "Where KNO Like '101-*' And  CLAS=2", "Where KNO Like '101-*' And KNO Not Like '101-*-*'"},
        {"101-01", 2, "Where KNO Like '101-01-*' And  CLAS=3", "Where KNO Like '101-01-*' And KNO Not Like '101-01-*-*'"},
        {"", 1, "", ""},
        {"", 2, "Where CLAS=1", "Where KNO Not Like '*-*'"},
        // Texts are quoted and a code is literal inside a pattern.
        {"1'*", 0, "Where KNO='1''*'", "Where KNO='1''*'"},
        {"1'*", 1, "Where (KNO='1''*' Or KNO Like '1''[*]-*')", "Where (KNO='1''*' Or KNO Like '1''[*]-*')"},
    };
    for (const Case& c : cases) {
        CTestAccount a(c.code, "x");
        CNoLevel g;
        g.m_Text[0] = c.code;
        CQxDataLayout la, lg;
        a.ParseLayout(la);
        g.ParseLayout(lg);
        EXPECT_EQ(a.GetWhereClause(la, c.mode), CString(c.withLevel)) << c.code << " " << c.mode;
        EXPECT_EQ(g.GetWhereClause(lg, c.mode), CString(c.withoutLevel)) << c.code << " " << c.mode;
    }
}

TEST(QxDataLayout, OrderSetAndValueTexts) {
    CTestAccount a("101", "现金", 7, 2.5);
    CQxDataLayout l;
    a.ParseLayout(l);
    EXPECT_EQ(a.GetOrderBy(l, 0), CString());
    EXPECT_EQ(a.GetOrderBy(l, 1), CString("Order By KNO"));
    EXPECT_EQ(a.GetOrderBy(l, 2),
              CString("Order By Val(Rtrim(Mid(Mid(KNO,5),1,iif(Instr(1,Mid(KNO,5),'-',0)>0,Instr(1,Mid(KNO,5),'-',0),1000)-1)))"));
    CTestAccount top("", "");
    EXPECT_EQ(top.GetOrderBy(l, 2),
              CString("Order By Val(Rtrim(Mid(Mid(KNO,1),1,iif(Instr(1,Mid(KNO,1),'-',0)>0,Instr(1,Mid(KNO,1),'-',0),1000)-1)))"));

    a.m_Text[kNote] = "it's";
    EXPECT_EQ(a.GetValueList(), CString("0,7,2.5,'101','现金','it''s'"));

    CTestAccount moved("102", "现金"), old("101", "现金");
    EXPECT_EQ(moved.GetSetClause(old, l, l.m_KeyFlags), CString("Set CLAS=CLAS+(0),KNO='102'+Mid(KNO,4)"));
    CTestAccount deeper("10-1", "现金");
    EXPECT_EQ(deeper.GetSetClause(old, l, l.m_KeyFlags), CString("Set CLAS=CLAS+(1),KNO='10-1'+Mid(KNO,4)"));
    // Every column marked: the level still shifts only; an empty code is not written.
    CArray<int, int> all;
    for (int i = 0; i < 6; ++i) all.Add(1);
    CTestAccount blank("", "名");
    EXPECT_EQ(blank.GetSetClause(old, l, all), CString("Set CLAS=CLAS+(0),FLAG=0,AMT=0,NA='名',NOTE=''"));
}

class QxDataLoad : public QxDataFixture {};

TEST_F(QxDataLoad, LoadsOneRecordOrAListInTheModesOrder) {
    for (const char* code : {"101", "101-2", "101-10", "101-1", "101-1-1", "102"}) Put(code, "n");
    Put("101-1", "dup", 3);

    CTestAccount a("101-1", "");
    EXPECT_EQ(a.Load(&db, 0, true), 2);  // no unique key: both rows count, the first is held
    EXPECT_EQ(a.m_Text[kNa], CString("n"));
    EXPECT_EQ(a.m_Text[kKno], CString("101-1"));  // right-trimmed though stored padded
    EXPECT_EQ(a.m_Long[kClas], 2);

    CTestAccount missing("109", "keep", 5);
    EXPECT_EQ(missing.Load(&db, 0, true), 0);
    EXPECT_EQ(missing.m_Text[kNa], CString("keep"));
    EXPECT_EQ(missing.m_Long[kFlag], 5);

    auto codes = [](const CQxDataArray& list) {
        CString out;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) out += (i ? " " : "") + list[i].m_Text[kKno];
        return out;
    };
    CTestAccount root("101", "");
    CQxDataArray children, subtree, tops;
    EXPECT_EQ(root.LoadList(&db, children, 2), 4);
    EXPECT_EQ(codes(children), CString("101-1 101-1 101-2 101-10"));  // by the number of the own segment
    EXPECT_EQ(root.m_Text[kKno], CString("101-10"));                  // the last row stays in the record
    root.m_Text[kKno] = "101";
    EXPECT_EQ(root.LoadList(&db, subtree, 1), 6);
    EXPECT_EQ(codes(subtree), CString("101 101-1 101-1 101-1-1 101-10 101-2"));  // by the code text
    CTestAccount top("", "");
    EXPECT_EQ(top.LoadList(&db, tops, 2), 2);
    EXPECT_EQ(codes(tops), CString("101 102"));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(QxDataLoad, EngineErrorsAreShownWithTheStatement) {
    class CNoTable : public CTestAccount {
    public:
        void GetLayout(CString& table, CStringArray& names) override {
            CTestAccount::GetLayout(table, names);
            table = "NOSUCH";
        }
    } a;
    a.m_Text[kKno] = "101";
    CQxDataArray list;
    EXPECT_EQ(a.Load(&db, 0, true), 0);
    EXPECT_EQ(messages.Last(), CString("错误1：\nSelect CLAS,FLAG,AMT,KNO,NA,NOTE From NOSUCH Where KNO='101' "));
    EXPECT_EQ(MessageLog::Types().back(), vx::kMbIconError);
    EXPECT_EQ(a.LoadList(&db, list, 1), 0);
    EXPECT_EQ(messages.Last(),
              CString("错误2：\nSelect CLAS,FLAG,AMT,KNO,NA,NOTE From NOSUCH Where (KNO='101' Or KNO Like '101-*') Order By KNO"));
    EXPECT_EQ(list.GetSize(), 0);
}

// The code typed as a hierarchical code (groups after a separator may not start with 0).
class CClassNoAccount : public CTestAccount {
public:
    using CTestAccount::CTestAccount;
    void GetFieldDescriptions(CQxFieldDescArray& d) override {
        CTestAccount::GetFieldDescriptions(d);
        d[3].Set("代码", "CLASSNOSTRING", 5, 25, 0);
    }
};

TEST_F(QxDataLoad, ValidationNamesTheColumnAndItsValue) {
    struct Case {
        const char* code;
        const char* name;
        long flag;
        double amount;
        const char* message;  // empty: valid
    } cases[] = {
        {"101-1", "现金", 0, 0, ""},            // a long 0 is the empty text and passes "NUMBER 1 13"
        {"101-1", "现金", 12, 1234567.25, ""},  // an amount fits its width
        {"101", "", 0, 0, "“名称”不能为空！"},
        {"", "现金", 0, 0, "“代码”不能为空！"},
        {"101", "现金", 14, 0, "标志 ：“14”不合适！"},
        {"101", "现金", 1234, 0, "标志 ：“1234”不合适！"},
        {"101", "现金", -1, 0, "标志 ：“-1”不合适！"},
        {"101-0", "现金", 0, 0, "代码 ：“101-0”不合适！"},
        {"101-", "现金", 0, 0, "代码 ：“101-”不合适！"},  // a code may not end with its separator
        {"101", "a|b", 0, 0, "名称 ：“a|b”不合适！"},
        {"101", "禁用", 0, 0, "名称 ：“禁用”不合适！"},  // refused by the subclass
    };
    for (const Case& c : cases) {
        CClassNoAccount a(c.code, c.name, c.flag, c.amount);
        messages.Reset();
        EXPECT_EQ(a.Validate(true), *c.message == 0) << c.code << " " << c.name;
        EXPECT_EQ(messages.Last(), CString(c.message)) << c.code << " " << c.name;
        messages.Reset();
        EXPECT_EQ(a.Validate(false), *c.message == 0);
        EXPECT_EQ(messages.Count(), 0u);
    }
}

TEST(QxDataRecord, KeysCopiesAndClassOfARecord) {
    CTestAccount a("101", "现金", 1, 2), b("101", "银行", 3, 4), c("102", "现金", 1, 2);
    EXPECT_TRUE(a.IsSameKey(b));
    EXPECT_FALSE(a.IsSameKey(c));

    a.m_Param.Add(7);
    CQxData plain(a);  // a list element: values and parameters, the base's behaviour
    EXPECT_EQ(plain.m_Text[kNa], CString("现金"));
    EXPECT_EQ(plain.m_Param[0], 7);
    b.Assign(plain);
    EXPECT_EQ(b.m_Double[kAmt], 2);
    EXPECT_EQ(b.m_Param.GetSize(), 1);

    std::unique_ptr<CQxData> same = a.CreateSameClass();
    EXPECT_NE(dynamic_cast<CTestAccount*>(same.get()), nullptr);
    class CNotCreatable : public CTestAccount {
    } n;
    EXPECT_THROW(n.CreateSameClass(), CInvalidArgException);

    a.Clear();
    EXPECT_EQ(a.m_Long[kFlag], 0);
    EXPECT_EQ(a.m_Text[kKno], CString());
    EXPECT_EQ(a.m_Param[0], 7);
}

}  // namespace
