#pragma once
// What the tests of the two cashier entry pages share: a year file of 2024
// opened by operator 101 with the cashier's tables, a parameter database, the
// ledger's session over the application's file, the operation log switched
// on, the page's document and view, and the figures of the page's total line.

#include <gtest/gtest.h>

#include <string>

#include "admin/BusinessMonths.h"
#include "app/OperationLog.h"
#include "app/YearFileFixture.h"
#include "cashbook/CashbookModule.h"
#include "cashbook/ui/CashEntryDoc.h"
#include "cashbook/ui/CashEntryView.h"
#include "core/db/DbQueries.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/accounts/ui/AppLedgerSession.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace cashtest {

// The total line's debit and credit figures as "debit|credit".
inline std::string DebitAndCreditTotals(const CCashEntryDoc& doc, CCashEntryView& view) {
    CStringArray texts;
    view.GetTotalLineTexts(texts);
    return std::string(texts[doc.FindColumnOfField(CCashEntryDoc::kDebit)].GetString()) + "|" +
           texts[doc.FindColumnOfField(CCashEntryDoc::kCredit)].GetString();
}

template <class Doc, class View>
class CashEntryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        db = vxtest::OpenNewYearFile(app, CString(dir.path().c_str()), 2024, "101");
        ASSERT_NE(db, nullptr);
        CCashbookModule::UpgradeDatabase(db);
        CBusinessMonths::Reset(db, 2024);
        previous = vx::ledger::SetLedgerSession(&session);
        app.m_bLogSwitch = TRUE;
        app.m_logDatabase.Create(dir.file("log.slg").c_str());
        COperationLog::CreateLogTables(&app.m_logDatabase);
        app.m_logTask.nTask = 1;
    }
    void TearDown() override {
        if (view.GetSafeHwnd()) view.DestroyWindow();
        doc.RemoveView(&view);
        if (host.GetSafeHwnd()) host.DestroyWindow();
        vx::ledger::SetLedgerSession(previous);
        app.m_logDatabase.Close();
    }
    // The document on the page's template, as the module's menu entry opens it.
    void BindEntry(const CDocEntry& entry) {
        doc.m_bAutoDelete = FALSE;
        doc.nModule = 2;
        doc.nFlag = Doc::kDocType;
        doc.bOpened = 1;
        doc.docEntry = entry;
        doc.BindTemplate();
    }
    void Exec(const std::string& sql) { db->Execute(sql.c_str()); }
    long Count(const std::string& sql) { return QueryLong(db, sql.c_str()); }
    std::string Cell(int row, int code) { return doc.GetFieldCell(row, code).GetString(); }
    // Types the text into the cell of the field as the grid's edit hands it over.
    void Type(int row, int code, const char* text) {
        const int column = doc.FindColumnOfField(code);
        view.SetCell(row, column, "TEXT", text);
        view.OnCellChanged(text, row, column, "TEXT");
    }

    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    ledgertest::AppLedgerSession session{app};
    ILedgerSession* previous = nullptr;
    CDaoDatabase* db = nullptr;
    Doc doc;
    CWnd host;
    View view;
};

}  // namespace cashtest
