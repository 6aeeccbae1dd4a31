#pragma once
// The account books document on a real year file (2024 unless a test asks
// for another year): the application with the ledger's descriptor and its
// resources, a parameter database for the remembered conditions, helpers
// that write accounts and entry lines, and an open that runs the document's
// steps as the framework's open protocol does, without a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "admin/BusinessMonths.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "ledger/accounts/LedgerTables.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/books/ui/ZwSanLDoc.h"
#include "ledger/module/ui/ZwDataType.h"
#include "platform/dao/SqlText.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace booktest {

using Texts = std::vector<CString>;

class BookDocFixture : public ::testing::Test {
protected:
    explicit BookDocFixture(int fileYear = 2024) : year(fileYear) {}

    void SetUp() override {
        const CString folder(dir.path().c_str());
        path = vxtest::MakeYearFile(app, folder, year);
        ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
        db = app.GetCurrentDatabase();
        CLedgerTables::UpgradeDatabase(db);
        CZwSubt::CreateOrUpgradeTable("XM", db);
        db->Execute("CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,DZ CHAR(4),MRY CHAR(40),KNO CHAR(25),F LONG,"
                    "MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY CHAR(1),bz CHAR(1))");
        CBusinessMonths::Reset(db, year);
        app.GetParamDatabase()->Create(dir.file("vexlor.PST").c_str());
        app.GetParamDatabase()->Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
        app.InitializeDataType(std::make_unique<CZwDataType>());
    }
    void TearDown() override {
        docs.clear();
        app.GetYearFileSession().CloseDatabase();
        if (app.GetParamDatabase()->IsOpen()) app.GetParamDatabase()->Close();
    }

    // An account of Subt (or XM), its level from the code.
    void Account(const std::string& kno, const std::string& name, const std::string& fz = "0",
                 const std::string& fzn = "", int dlf = 0, int dlw = 0, const std::string& table = "Subt") {
        const int level = 1 + static_cast<int>(std::count(kno.begin(), kno.end(), '-'));
        CString sql;
        sql.Format("Insert Into %s(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW) Values(%s,%s,%d,'0',%s,%s,'0',%d,%d)",
                   table.c_str(), SqlQuote(kno.c_str()).GetString(), SqlQuote(name.c_str()).GetString(), level,
                   SqlQuote(fz.c_str()).GetString(), SqlQuote(fzn.c_str()).GetString(), dlf, dlw);
        db->Execute(sql);
    }
    // An entry line: a debit for a positive amount, a credit for a negative
    // one; an empty voucher number writes an opening row; mk "0" is unreviewed.
    void Post(const std::string& kno, const std::string& tt, const std::string& day, double amount,
              const std::string& cer = "0001", const std::string& mk = "4", double figure = 0,
              const std::string& summary = "摘要", const std::string& table = "P0",
              const std::string& dz = "") {
        CString sql;
        sql.Format("Insert Into %s(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) "
                   "Values(%s,%s,%s,%s,1,%s,%s,%s,'101','0','0',%d,%s,%s)",
                   table.c_str(), SqlQuote((std::to_string(year) + tt + day).c_str()).GetString(),
                   SqlQuote(tt.c_str()).GetString(), SqlQuote(cer.c_str()).GetString(),
                   SqlQuote(mk.c_str()).GetString(), SqlQuote(dz.c_str()).GetString(),
                   SqlQuote(summary.c_str()).GetString(), SqlQuote(kno.c_str()).GetString(), amount < 0 ? -1 : 1,
                   SqlDouble(amount < 0 ? -amount : amount).GetString(),
                   SqlDouble(figure < 0 ? -figure : figure).GetString());
        db->Execute(sql);
    }

    // A bound document of the general ledger (module 1, type 102) or the
    // cashier book (module 2, type 122), as the framework binds it.
    CZwSanLDoc& NewDoc(int module = 1) {
        docs.push_back(std::make_unique<CZwSanLDoc>());
        CZwSanLDoc& d = *docs.back();
        d.m_bAutoDelete = FALSE;
        d.nModule = module;
        d.nFlag = module == 1 ? 102 : 122;
        d.bOpened = 1;
        d.docEntry = CDocEntry(0, "会计账簿", "", 1, module == 1 ? "0101" : "0201", 633, 0);
        d.SetSettingsList(&settings);
        d.BindTemplate();
        return d;
    }
    // The rest of the open: the layout of the open request's template, then the rows.
    static void Show(CZwSanLDoc& d) {
        d.BuildFromTemplate();
        d.LoadData();
        if (d.GetRowCount() == 0) d.AppendEmptyRow();
        d.RecomputeAll();
        d.FormatNumbers();
    }
    // Opens the book with parameter texts; null when it refused them.
    CZwSanLDoc* OpenWith(std::initializer_list<const char*> texts, int module = 1) {
        CZwSanLDoc& d = NewDoc(module);
        CStringArrayEx params;
        for (const char* t : texts) params.Add(t);
        if (!d.OpenWithParams(params)) return nullptr;
        Show(d);
        return &d;
    }
    // Opens the book of these conditions as the query dialog would leave them.
    CZwSanLDoc& OpenBook(const char* code, int multiColumn = 0, int module = 1) {
        CZwSanLDoc& d = NewDoc(module);
        d.AccountList.RemoveAll();
        d.AccountList.Add(code);
        d.AccountCode = code;
        d.IncludeFlag = 1;
        d.MultiColumnOption = multiColumn;
        Show(d);
        return d;
    }

    // A column by field code, every row.
    static Texts Column(const CZwSanLDoc& d, int code) {
        Texts texts;
        for (int r = 0; r < d.GetRowCount(); ++r) texts.push_back(d.GetFieldCell(r, code));
        return texts;
    }
    // The header blocks as "col1-col2/row1-row2:text".
    static Texts Blocks(const CFormTemplate& form) {
        Texts texts;
        for (const CFormTopWord& b : form.topWords) {
            CString t;
            t.Format("%d-%d/%d-%d:%s", b.nCol1, b.nCol2, b.nRow1, b.nRow2, b.sWords.GetString());
            texts.push_back(t);
        }
        return texts;
    }
    static bool HasBlock(const CFormTemplate& form, const char* text) {
        for (const CFormTopWord& b : form.topWords)
            if (b.sWords == text) return true;
        return false;
    }
    static CString HeadWords(const CFormTemplate& form, const char* prompt) {
        for (const CFormHeadNote& n : form.headNotes)
            if (n.sNote == prompt) return n.sWords;
        return "(none)";
    }
    long Count(const std::string& sql) { return QueryLong(db, sql.c_str()); }

    int year;
    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    CString path;
    CDaoDatabase* db = nullptr;
    CStringArray settings;
    std::vector<std::unique_ptr<CZwSanLDoc>> docs;
};

}  // namespace booktest
