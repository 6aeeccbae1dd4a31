/*
 * Builds a year file in a temporary folder, opens it as operator 002 and hands derived tests the
 * live database, the inventory type and its document template. SetUp seeds the operators over a
 * short-lived connection of its own and writes the rest through the session's database. Tests then
 * add rows with Exec and Stored, open windows with Open or OpenNumber, and read the outcome from
 * cells, queries or recorded prompts. The ledger session and the document chooser are swapped for
 * the length of a test, and TearDown puts them back after the windows are closed.
 */
#pragma once
// Business document windows on a real year file of 2024, opened through the
// inventory descriptor's document type 150 in an MDI main window: operator
// "002" (李四) with every operate right of the documents and the ledger's
// voucher right, "003" (王五) with rights to open only; two warehouses (01 A,
// 02 B) or one; goods 1-01 and 1-02 under class 1 with links at 13 %;
// accounts; with or without a registered ledger.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "admin/BusinessMonths.h"
#include "app/QxWinApp.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "inventory/catalogue/ChParameters.h"
#include "inventory/documents/P3Record.h"
#include "inventory/documents/ui/ChDocumentPrompts.h"
#include "inventory/documents/ui/QxchDjDoc.h"
#include "inventory/module/ui/ChDataType.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/accounts/LedgerTables.h"
#include "ledger/accounts/ui/AppLedgerSession.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/MDIFrameWnd.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace chdoctest {

// The general ledger as far as the inventory asks: registered as module 1.
class LedgerStandIn : public CQxDataType {
public:
    void Register() override {
        m_nModule = 1;
        RegisterDocTemplate(nullptr);
    }
};

class BusinessDocFixture : public ::testing::Test {
protected:
    // The steps depend on each other: operators and rights go in before the session opens as 002,
    // both table upgrades run before goods and links are inserted, and the main window exists
    // before a test opens a document. A failed ASSERT returns from here at once and gtest still
    // calls TearDown, which may then meet null members.
    void SetUp() override {
        const CString folder(dir.path().c_str());
        const CString path = vxtest::MakeYearFile(app, folder, 2024);
        {
            // The block ends this connection before the session opens the same file.
            CDaoDatabase setup;
            ASSERT_TRUE(OpenDatabase(&setup, path));
            setup.Execute("Insert Into OPR(OPNO,NA,PSD) Values('002','李四','')");
            setup.Execute("Insert Into OPR(OPNO,NA,PSD) Values('003','王五','')");
            // 0116 is the right whose removal makes a document with a voucher read-only. 0708,
            // needed to set the costing method, is left out, and the test that needs it adds it.
            for (const char* right : {"0713", "0714", "0715", "0716", "0717", "0718", "0724", "0725", "0726",
                                      "0727", "0728", "0729", "0116", "0114"})
                setup.Execute(CString("Insert Into PWR(OPNO,PWR) Values('002','") + right + "')");
            for (const char* right : {"0713", "0714", "0718"})
                setup.Execute(CString("Insert Into PWR(OPNO,PWR) Values('003','") + right + "')");
            setup.Close();
        }
        ASSERT_EQ(app.GetYearFileSession().Open(path, "002", FALSE, "zpf"), 1);
        app.GetYearFileSession().ReadRights();
        db = app.GetCurrentDatabase();
        CBusinessMonths::Reset(db, 2024);
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        inventory = static_cast<CChDataType*>(app.InitializeDataType(std::make_unique<CChDataType>()));
        CLedgerTables::UpgradeDatabase(db);
        inventory->UpgradeDatabase(db);
        // Clears any rows already there, so that exactly 01 and 02 remain: the number of
        // warehouses decides whether moves are allowed and whether the warehouse column shows.
        Exec("Delete From GdLib");
        Exec("Insert Into GdLib(KNO,NA) Values('01','A')");
        Exec("Insert Into GdLib(KNO,NA) Values('02','B')");
        // Row 1 is a class (ISGOODS 0), so a document line naming it counts as a problem row. 1-01
        // alone has attributes, which give it the name 钢板(2mm-鞍山).
        Exec("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('1','原料','0',1)");
        Exec("Insert Into Ch(KNO,NA,ISGOODS,CLAS,NT0,NT1) Values('1-01','钢板','1',2,'2mm','鞍山')");
        Exec("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('1-02','铁丝','1',2)");
        for (const char* code : {"1243", "1131-1", "2121-1", "5101", "5401", "2171"})
            Exec(std::string("Insert Into SUBT(KNO,NA,CLAS,OP,FZ) Values('") + code + "','科目" + code + "',1,'0','0')");
        // The links stand at class 1, one for each warehouse; the goods 1-01 and 1-02 have no link
        // row of their own.
        for (const char* w : {"01", "02"})
            Exec(std::string("Insert Into ZWCH(CNO,KNO,ZNO0,ZNO1,ZNO2,ZNO3,ZNO4,TaxRate) Values('") + w +
                 "','1','1243','5101','5401','','2171',13)");
        // The setter hands back the session it replaces. It has to be restored in TearDown,
        // because ledgerSession dies with this fixture.
        previousSession = vx::ledger::SetLedgerSession(&ledgerSession);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(vxres::IDR_INVENTORY, WS_OVERLAPPEDWINDOW));
        app.m_pMainWnd = main;
        AfxGetApp()->m_pMainWnd = main;
        type = inventory->FindDocTemplate(150);
        ASSERT_TRUE(type);
        // Stored documents are paged through all; the browser's own tests take this away.
        previousChooser = vx::inventory::SetDocumentChooser(&vx::inventory::ChooseEveryDocument);
    }
    // Documents close while the main window and the database still exist, and pending events run
    // after each of the two closing steps, before the pointers and the file go away.
    void TearDown() override {
        // Every inventory window a test left open closes with its document.
        for (int number : {150, 151, 152, 153, 154, 155, 157})
            if (CQxDocTemplate* open = inventory ? inventory->FindDocTemplate(number) : nullptr)
                open->CloseAllDocuments();
        vxtest::ProcessEvents();
        if (main) main->DestroyWindow();
        vxtest::ProcessEvents();
        app.m_pMainWnd = nullptr;
        AfxGetApp()->m_pMainWnd = nullptr;
        vx::ledger::SetLedgerSession(previousSession);
        vx::inventory::SetDocumentChooser(previousChooser);
        app.GetYearFileSession().CloseDatabase();
    }
    // With dbFailOnError a failing statement raises an error instead of passing silently and
    // leaving the test to run on missing rows.
    void Exec(const std::string& sql) { db->Execute(sql.c_str(), dbFailOnError); }
    long Count(const std::string& sql) { return QueryLong(db, sql.c_str()); }
    CString Text(const std::string& sql) { return QueryText(db, sql.c_str()); }
    void WithLedger() { app.InitializeDataType(std::make_unique<LedgerStandIn>()); }
    void Param(int index, int value) { inventory->GetParameters().Set(index, value); }
    // The link rows of 02 stay in ZWCH; the warehouse list alone shrinks.
    void OneWarehouse() { Exec("Delete From GdLib Where KNO='02'"); }

    // A stored document with its lines (warehouse, goods, quantity, amount, direction, sales amount).
    struct L {
        const char* warehouse;
        const char* goods;
        double nu;
        double my;
        // -1 for sales, losses and the giving side of a move, 1 for purchases and the receiving
        // side. Quantity and amount are stored positive either way.
        int f;
        // The sale fields default to 0, so a purchase line can stop after f. In {"01", "1-01", 2,
        // 8, -1, 20, 12, 10} the cost is 8, the sales amount 20, the list price 12 and the sales
        // price 10.
        double mys = 0;
        double djm = 0;
        double djs = 0;
    };
    void Stored(int kind, const char* number, std::initializer_list<L> lines, const char* issuer = "002",
                const char* month = "03") {
        // Writes straight to the tables, past the checks of a save. The day is fixed at the 10th,
        // DJ at 2 whatever the amounts, and FNO and CER stay empty, so tests that need a
        // counterparty or a voucher update them afterwards.
        CString sql;
        sql.Format("Insert Into GdDir(YW,GNO,PTT,PT,TT,T,CER,STT,ST,SCER,FNO,OP0,OP1,OP2) Values('%d','%s','%s',"
                   "'2024%s10','','','','','','','','%s','','')",
                   kind, number, month, month, issuer);
        Exec(sql.GetString());
        int rn = 0;
        for (const L& l : lines) {
            sql.Format("Insert Into P3(YW,GNO,PTT,PT,RN,CNO,KNO,NU,MY,F,MYS,DJM,DJS,DJ,MRY,FNO,TT,T,CER,OP0) "
                       "Values('%d','%s','%s','2024%s10',%d,'%s','%s',%f,%f,%d,%f,%f,%f,2,'','','','','','%s')",
                       kind, number, month, month, ++rn, l.warehouse, l.goods, l.nu, l.my, l.f, l.mys, l.djm,
                       l.djs, issuer);
            Exec(sql.GetString());
        }
    }
    // Opens a document of the kind: new (0) or stored (1); null when refused.
    CQxchDjDoc* Open(int kind, int mode) {
        CQxDoc* doc = type->OpenTableDocument(type->m_entries[kind], mode, TRUE, 0);
        vxtest::ProcessEvents();
        // A null document stays null through the cast, so a refusal reaches the test as nullptr.
        return dynamic_cast<CQxchDjDoc*>(doc);
    }
    // The stored document of the kind with the number.
    CQxchDjDoc* OpenNumber(int kind, const char* number) {
        CStringArrayEx params;
        params.Add(number);
        CQxDoc* doc = type->OpenTableDocumentWith(type->m_entries[kind], params, TRUE);
        vxtest::ProcessEvents();
        return dynamic_cast<CQxchDjDoc*>(doc);
    }
    // The cell of the field code in the row, "?" without the column.
    static CString Cell(CQxchDjDoc* doc, int row, int code) {
        const int c = doc->FindColumnOfField(code);
        return c < 0 ? CString("?") : doc->rows[row][c];
    }
    // Puts the text into the row directly, without the checks of typing, which lets a test plant
    // "nan" in a number cell. A missing column fails the test, but the ASSERT leaves just this
    // helper and the caller goes on.
    static void SetCell(CQxchDjDoc* doc, int row, int code, const char* text) {
        const int c = doc->FindColumnOfField(code);
        ASSERT_GE(c, 0) << code;
        doc->rows[row][c] = text;
    }
    std::vector<CString> Asked() const {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }

    // Declared first and so destroyed last, after the app whose year file lies in it.
    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    CDaoDatabase* db = nullptr;
    CChDataType* inventory = nullptr;
    CQxDocTemplate* type = nullptr;
    CMDIFrameWnd* main = nullptr;
    // Built from app, so it has to be declared after it.
    ledgertest::AppLedgerSession ledgerSession{app};
    ILedgerSession* previousSession = nullptr;
    ChDocumentChooser previousChooser;
    vxtest::TestPrompts prompts;
};

}  // namespace chdoctest
