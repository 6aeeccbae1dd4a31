#pragma once
// A ledger year file for the account and currency dialogs: the application
// with its operation log, the prompt hook answering, and the helpers that
// drive a modal dialog and read its lists, fields and the log.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/win/Dialog.h"
#include "platform/win/ListCtrl.h"
#include "support/qt/ListDriving.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace ledgertest {

// Rows chosen and list commands as the user gives them (ListDriving.h).
using vxtest::ChooseFromMenu;
using vxtest::Select;

using Texts = std::vector<CString>;

class AccountDialogFixture : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        CZwSubt().CreateTable("XM", &db);
        app.m_bLogSwitch = TRUE;
        app.m_logDatabase.Create(dir.file("log.slg").c_str());
        COperationLog::CreateLogTables(&app.m_logDatabase);
        app.m_logTask.nTask = 1;
    }
    void TearDown() override {
        app.m_logDatabase.Close();
        LedgerFixture::TearDown();
    }
    // The next modal dialog of that class gets the work; ended by cancel unless the work ended it.
    template <typename Dlg>
    void Next(std::function<void(Dlg&)> work) {
        prompts.modalDrivers.push_back([work](CDialog& d) {
            auto& dlg = dynamic_cast<Dlg&>(d);
            work(dlg);
            if (!dlg.IsEnded()) dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }
    static Texts Column(CListCtrl& list, int column) {
        Texts texts;
        for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, column));
        return texts;
    }
    static CString Field(CWnd& w, unsigned id) {
        CString text;
        w.GetDlgItemText(static_cast<int>(id), text);
        return text;
    }
    static bool Enabled(CDialog& d, unsigned id) { return d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }
    static bool Visible(CDialog& d, unsigned id) { return d.GetDlgItem(static_cast<int>(id))->IsWindowVisible() != FALSE; }
    Texts Asked() const {
        Texts texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    // The notes of the log entries with that code (module * 100 + operation).
    Texts LogNotes(LONG code) {
        CLogEntryArray entries;
        COperationLog::ReadEntries(1, entries, &app.m_logDatabase);
        Texts notes;
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            if (entries[i].nTaskID == code) notes.push_back(entries[i].sNote);
        return notes;
    }
    static int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }

    CQxWinApp app;
    vxtest::TestPrompts prompts;
};

}  // namespace ledgertest
