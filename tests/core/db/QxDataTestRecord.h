/*
 * Gives the record tests a concrete coded record, a capture of message boxes and a fresh database
 * for each test. The record fills its layout, value arrays and field descriptions by position, so
 * these must agree. A test writes rows with Put and Use, runs record methods on db, and reads the
 * outcome back through Codes, UseCodes and the message log. The log's storage is static and
 * outlives a test, so SetUp empties it first.
 */
#pragma once
// An account-like coded record for the tests: table ACC with the level CLAS,
// a flag, an amount, the code KNO ("-"), the name NA and a note; rows of the
// table USE refer to account codes.

#include <vector>

#include "core/db/QxData.h"
#include "core/db/QxDataArray.h"
#include "core/db/QxDbset.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqlText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// Indexes within the array of one kind, not column numbers: KNO is m_Text[0] but column 3, after
// two longs and one double.
enum { kClas = 0, kFlag = 1 };
enum { kAmt = 0 };
enum { kKno = 0, kNa = 1, kNote = 2 };

class CTestAccount : public CQxData {
    DECLARE_DYNCREATE(CTestAccount)
public:
    CTestAccount() { AllocateValues(); }
    // The arrays get their sizes before they are indexed. The level is not derived from the code
    // here.
    CTestAccount(const char* code, const char* name, long flag = 0, double amount = 0) {
        AllocateValues();
        m_Text[kKno] = code;
        m_Text[kNa] = name;
        m_Long[kFlag] = flag;
        m_Double[kAmt] = amount;
    }
    void GetLayout(CString& table, CStringArray& names) override {
        table = "ACC";
        // Columns run longs, doubles, texts, like the value arrays. "|" marks the level, "#-#" a
        // key with separator "-", "?" the name; the blanks around KNO are there to be trimmed.
        const char* all[] = {"|CLAS", "FLAG", "AMT", " #-#KNO ", "?NA", "NOTE"};
        for (int i = 0; i < 6; ++i) names[i] = all[i];
    }
    void AllocateValues() override {
        m_Long.SetSize(2);
        m_Double.SetSize(1);
        m_Text.SetSize(3);
    }
    // Indexed by column number; CLAS (0) and NOTE (5) are given no description.
    void GetFieldDescriptions(CQxFieldDescArray& d) override {
        d[1].Set("标志", "NUMBER 1 13", 3, 0);
        d[2].Set("金额", "DOUBLE", 13, 2);
        d[3].Set("代码", "STRING 0123456789-", 25, 25, 0);
        d[4].Set("名称", "MDBSTRING", 0, 50, 0);
    }
    void GetReferenceConditions(CStringArray& conditions) override {
        conditions.Add("USE Where " + CodeSelection("KNO", m_Text[kKno]));
    }
    void UpdateReferences(CDaoDatabase* db, const CQxData& old) override {
        const CString& oldCode = old.m_Text[kKno];
        CString sql;
        // Mid counts from 1, so length + 1 starts right after the old code: moving 101 to 102
        // turns "101-1" into '102' + "-1".
        sql.Format("Update USE Set KNO=%s+Mid(KNO,%d) Where ", SqlQuote(m_Text[kKno]).GetString(),
                   oldCode.GetLength() + 1);
        // Selects by the old code, which the rows still hold.
        db->Execute(sql + CodeSelection("KNO", oldCode));
        ++updates;
    }
    bool ValidateField(CQxFieldDesc& desc) override { return desc.m_strValue != "禁用"; }
    // Counts calls of UpdateReferences, not rows changed.
    int updates = 0;
};

// Collects the messages shown while it lives.
class MessageLog {
public:
    MessageLog() { vx::SetMessageBoxHandler(&Record); }
    // Clears the handler whoever set it, so only one log should live at a time.
    ~MessageLog() { vx::SetMessageBoxHandler(nullptr); }
    static int Record(const CString& text, UINT type) {
        Texts().push_back(text);
        Types().push_back(type);
        // Answers as the default button would, so the tested code runs on without a dialog.
        return vx::DefaultMessageBoxAnswer(type);
    }
    static std::vector<CString>& Texts() {
        static std::vector<CString> texts;
        return texts;
    }
    static std::vector<UINT>& Types() {
        static std::vector<UINT> types;
        return types;
    }
    void Reset() {
        Texts().clear();
        Types().clear();
    }
    // An empty result also stands for no message at all.
    CString Last() const { return Texts().empty() ? CString() : Texts().back(); }
    size_t Count() const { return Texts().size(); }
};

class QxDataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        messages.Reset();
        db.Create(dir.file("year.mdb").c_str());
        db.Execute("CREATE TABLE ACC(CLAS LONG,FLAG LONG,AMT DOUBLE,KNO CHAR(25),NA CHAR(50),NOTE CHAR(20))");
        // Not unique: tests store the same code twice.
        db.Execute("CREATE INDEX ACC ON ACC(KNO)");
        db.Execute("CREATE INDEX ACC1 ON ACC(CLAS,KNO)");
        db.Execute("CREATE TABLE USE(KNO CHAR(25),MY DOUBLE)");
        db.Execute("CREATE INDEX USE ON USE(KNO)");
    }
    // Rows written directly, with the level of their code.
    void Put(const char* code, const char* name, long flag = 0, double amount = 0) {
        CString sql;
        // Code and name go in unescaped, so neither may contain a quote. NOTE is left out and
        // stays Null.
        sql.Format("Insert Into ACC(CLAS,FLAG,AMT,KNO,NA) Values (%d,%ld,%.2f,'%s','%s')", CQxData::CodeLevel(code),
                   flag, amount, code, name);
        db.Execute(sql);
    }
    // A row of USE referring to the code.
    void Use(const char* code) {
        CString sql;
        sql.Format("Insert Into USE(KNO,MY) Values('%s',1)", code);
        db.Execute(sql);
    }
    // The codes of ACC in code order, each with its level ("101:1 101-01:2").
    CString Codes() {
        CQxDataArray list;
        CTestAccount all;
        // With an empty code, mode 1 has no Where clause and lists the whole table by code.
        all.LoadList(&db, list, 1);
        CString out;
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            out.AppendFormat("%s%s:%d", i ? " " : "", list[i].m_Text[kKno].GetString(), int(list[i].m_Long[kClas]));
        return out;
    }
    // The codes of the rows of USE in code order.
    CString UseCodes() {
        QX_Dbset rs(0, 0, 1, &db);
        // Rtrim(KNO) is an unnamed expression, which the engine calls Expr1000.
        rs.m_TextName[0] = "Expr1000";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Rtrim(KNO) From USE Order By KNO");
        CString out;
        for (; !rs.IsEOF(); rs.MoveNext()) out += (out.IsEmpty() ? "" : " ") + rs.m_Text[0];
        return out;
    }
    // Declared before db, so db is destroyed before the directory that holds its file.
    vxtest::TempDir dir;
    CDaoDatabase db;
    MessageLog messages;
};
