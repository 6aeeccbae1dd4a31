#pragma once
// The voucher window on a real year file of 2024: operator "002" (李四) with
// the ledger's voucher rights, "003" (王五) with only the right to open; a few
// accounts (ordinary, with sub-accounts, quantity, foreign currency, kept by
// inventory); a test module whose documents hold voucher references; the
// operation log; message boxes and print dialogs answered.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/BusinessMonths.h"
#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "app/YearFileFixture.h"
#include "core/db/CodeReferencePort.h"
#include "core/db/DbQueries.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/accounts/LedgerTables.h"
#include "ledger/accounts/ui/AppLedgerSession.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "ledger/vouchers/ui/QxzwpzDoc.h"
#include "ledger/vouchers/ui/QxzwpzView.h"
#include "platform/base/CodePage.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/DC.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/PrintInfo.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace vouchertest {

using AppSession = ledgertest::AppLedgerSession;

// A module whose documents REF hold the month, number, date and maker of their
// voucher; onRenumber runs when a renumbering asks for them.
class TestModuleReferences : public ICodeReferenceSource {
public:
    void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                           CStringArray& conditions) override {
        if (kind != "CERDIR_UPDATE_CER") return;
        if (onRenumber) {
            auto run = std::move(onRenumber);
            onRenumber = nullptr;
            run();
        }
        tables.Add("REF");
        columns.Add("TT,CER,T,OPP");
        conditions.Add(CString());
    }
    std::function<void()> onRenumber;
};

// The view with printed pages of a chosen length and the texts of every printed page.
class TestView : public CQxzwpzView {
public:
    int printLines = 0;
    std::vector<std::vector<std::string>> pages;
    int GetLinesPerPage(int printing) override {
        return printing && printLines ? printLines : CQxzwpzView::GetLinesPerPage(printing);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        pDC->StartRecording();
        CQxzwpzView::OnPrint(pDC, pInfo);
        pages.push_back(vxtest::DrawnTexts(pDC->GetRecording()));
    }
};

class VoucherEntryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const CString folder(dir.path().c_str());
        const CString path = vxtest::MakeYearFile(app, folder, 2024);
        {
            CDaoDatabase setup;
            ASSERT_TRUE(OpenDatabase(&setup, path));
            setup.Execute("Insert Into OPR(OPNO,NA,PSD) Values('002','李四','')");
            setup.Execute("Insert Into OPR(OPNO,NA,PSD) Values('003','王五','')");
            for (const char* right : {"0114", "0116", "0117", "0118", "0101"})
                setup.Execute(CString("Insert Into PWR(OPNO,PWR) Values('002','") + right + "')");
            setup.Execute("Insert Into PWR(OPNO,PWR) Values('003','0114')");
            setup.Close();
        }
        ASSERT_EQ(app.GetYearFileSession().Open(path, "002", FALSE, "zpf"), 1);
        app.GetYearFileSession().ReadRights();
        db = app.GetCurrentDatabase();
        CLedgerTables::UpgradeDatabase(db);
        CBusinessMonths::Reset(db, 2024);
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1001','现金',1,'0','0')");
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1002','银行存款',1,'0','0')");
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1002-01','工行',2,'0','0')");
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1243','库存商品',1,'0','1')");
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('1003','美元户',1,'0','2','01')");
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('1244','代管物资',1,'1','0')");
        Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ) Values('5101','财务费用',1,'0','0')");
        Exec("CREATE TABLE REF(ID LONG,TT CHAR(2),CER CHAR(4),T CHAR(8),OPP CHAR(3))");
        app.GetParamDatabase()->Create(dir.file("vexlor.PST").c_str());
        app.GetParamDatabase()->Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
        app.m_bLogSwitch = TRUE;
        app.m_logDatabase.Create(dir.file("log.slg").c_str());
        COperationLog::CreateLogTables(&app.m_logDatabase);
        app.m_logTask.nTask = 1;
        previousSession = vx::ledger::SetLedgerSession(&session);
        previousSource = vx::db::SetCodeReferenceSource(&references);
    }
    void TearDown() override {
        for (auto& w : windows) Close(w);
        windows.clear();
        vx::db::SetCodeReferenceSource(previousSource);
        vx::ledger::SetLedgerSession(previousSession);
        app.GetYearFileSession().CloseDatabase();
        if (app.m_logDatabase.IsOpen()) app.m_logDatabase.Close();
        if (app.GetParamDatabase()->IsOpen()) app.GetParamDatabase()->Close();
    }

    struct Window {
        std::unique_ptr<CQxzwpzDoc> doc;
        std::unique_ptr<CWnd> host;
        std::unique_ptr<TestView> view;
    };
    void Close(Window& w) {
        if (w.view && w.view->GetSafeHwnd()) w.view->DestroyWindow();
        if (w.doc && w.view) w.doc->RemoveView(w.view.get());
        if (w.host && w.host->GetSafeHwnd()) w.host->DestroyWindow();
        w.view.reset();
        w.host.reset();
        w.doc.reset();
    }

    // Opens the document as the framework does: new (0), open through the
    // voucher list (1), or with one voucher key; from an entry of that
    // template number. Null when it refused.
    CQxzwpzDoc* Open(int mode, const char* key = nullptr, int entryNumber = 0) {
        Window w;
        w.doc = std::make_unique<CQxzwpzDoc>();
        CQxzwpzDoc& d = *w.doc;
        d.m_bAutoDelete = FALSE;
        d.nModule = 1;
        d.docEntry = CDocEntry(entryNumber, "记账凭证", "记账凭证", 0, "0114", 636, 0);
        d.nFlag = 100;
        d.bOpened = key ? 1 : mode;
        d.SetSettingsList(&settings);
        d.BindTemplate();
        CStringArrayEx params;
        if (key) params.Add(key);
        const int ok = key ? d.OpenWithParams(params) : d.QueryOpen(mode);
        if (!ok) return nullptr;
        d.BuildFromTemplate();
        if (d.bOpened)
            d.LoadData();
        else
            d.NewData();
        if (d.GetRowCount() == 0) d.AppendEmptyRow();
        w.host = std::make_unique<CWnd>();
        w.host->CreateEx(0, nullptr, "voucher", WS_OVERLAPPED, CRect(0, 0, 1000, 700), nullptr, 0);
        w.view = std::make_unique<TestView>();
        CCreateContext context;
        context.m_pCurrentDoc = &d;
        w.view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), w.host.get(),
                       AFX_IDW_PANE_FIRST, &context);
        w.host->ShowWindow(SW_SHOW);
        w.view->OnInitialUpdate();
        windows.push_back(std::move(w));
        return &d;
    }
    TestView& View() { return *windows.back().view; }
    CQxzwpzDoc& Doc() { return *windows.back().doc; }
    int Col(int field) { return Doc().FindColumnOfField(field); }
    CString Cell(int row, int field) {
        const int c = Col(field);
        return c < 0 || row >= Doc().GetRowCount() ? CString() : Doc().rows[row][c];
    }

    // Types a text into a body cell as the user does: the caret enters the
    // cell, the text replaces it, the caret moves on to the summary of the
    // next row (or of the row itself). False when the cell is protected.
    bool Type(int row, int field, const char* text) {
        TestView& v = View();
        const int c = Col(field);
        while (row >= Doc().GetRowCount()) {
            v.AppendRows(1);
            v.m_nRows = Doc().GetRowCount();
        }
        v.m_nRows = Doc().GetRowCount();
        v.MoveCurrentCell(row, c, 0, "TEXT", 0, 0, 1);
        if (!v.IsCellEditable(row, c, "TEXT")) return false;
        v.SetCell(row, c, "TEXT", text);
        v.m_bModified = 1;
        v.MoveCurrentCell(row, Col(field) == Col(1) ? Col(2) : Col(1), 0, "TEXT", 0, 0, 1);
        return true;
    }
    // A row of summary, account, debit and credit.
    void Line(int row, const char* summary, const char* account, const char* debit, const char* credit) {
        Type(row, 1, summary);
        Type(row, 2, account);
        if (*debit) Type(row, 20, debit);
        if (*credit) Type(row, 22, credit);
    }
    // Sets a head field by its prompt as the user types it.
    void SetHead(const char* prompt, const char* text) {
        int line = 0, item = 0, foot = 0;
        ASSERT_TRUE(Doc().FindHeadFootField(prompt, line, item, foot));
        Doc().SetCell(line, item, foot ? "FOOT" : "HEAD", text);
    }
    CString HeadText(const char* prompt) {
        CString text;
        Doc().GetHeadFootText(prompt, text);
        return text;
    }
    int Save() { return Doc().DoFileSave(); }

    // A stored voucher of the maker with its lines: (account, direction, amount).
    void Stored(const char* month, const char* number, const char* maker = "002", const char* reviewer = "") {
        Exec(std::string("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('2024") + month + "10','" + month +
             "','" + number + "','" + maker + "','" + reviewer + "',1,'0','" + (*reviewer ? "4" : "0") + "','0')");
        for (int rn = 1; rn <= 2; ++rn)
            Exec(std::string("Insert Into P0(T,TT,CER,RN,MRY,KNO,F,MY,NU,MK,OPNO) Values('2024") + month + "10','" +
                 month + "','" + number + "'," + std::to_string(rn) + ",'付款','" + (rn == 1 ? "5101" : "1001") +
                 "'," + (rn == 1 ? "1" : "-1") + ",50,0,'" + (*reviewer ? "4" : "0") + "','" + maker + "')");
    }
    void Exec(const std::string& sql) { db->Execute(sql.c_str()); }
    long Count(const std::string& sql) { return QueryLong(db, sql.c_str()); }
    CString Text(const std::string& sql) { return QueryText(db, sql.c_str()); }
    std::vector<CString> LogNotes() {
        CLogEntryArray entries;
        COperationLog::ReadEntries(1, entries, &app.m_logDatabase);
        std::vector<CString> notes;
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            if (entries[i].nTaskID == 105) notes.push_back(entries[i].sNote);
        return notes;
    }
    std::vector<CString> Messages() const {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }

    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    AppSession session{app};
    TestModuleReferences references;
    CStringArray settings;
    CDaoDatabase* db = nullptr;
    std::vector<Window> windows;
    ILedgerSession* previousSession = nullptr;
    ICodeReferenceSource* previousSource = nullptr;
};

}  // namespace vouchertest
