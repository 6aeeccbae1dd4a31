#pragma once
// A payroll year file for the set-up dialogs: the application with its
// operation log and the data extension of year files, the prompt hook
// answering, the store's refusals reaching that hook, and the helpers that
// drive a modal dialog and read its lists, fields and the log.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "payroll/PayrollFixture.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/ListCtrl.h"
#include "support/qt/ListDriving.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace payrolltest {

// Rows chosen and list commands as the user gives them (ListDriving.h).
using vxtest::ChooseFromMenu;
using vxtest::Select;

using Texts = std::vector<CString>;

class PayrollDialogFixture : public PayrollFixture {
protected:
    void SetUp() override {
        PayrollFixture::SetUp();
        vx::SetMessageBoxHandler([](const CString& text, UINT type) { return AfxMessageBox(text, type); });
        MakePayroll();
        app.m_strDataExtension = "zpf";
        app.m_bLogSwitch = TRUE;
        app.m_logDatabase.Create(dir.file("log.slg").c_str());
        COperationLog::CreateLogTables(&app.m_logDatabase);
        app.m_logTask.nTask = 1;
    }
    void TearDown() override {
        app.m_logDatabase.Close();
        PayrollFixture::TearDown();
    }
    // Another year file with the payroll tables and operator 001's rights.
    void MakeOtherYear(CDaoDatabase& other, const std::string& name) {
        other.Create(dir.file(name).c_str());
        MakeSystemTables(other);
        CPayrollTables::UpgradeDatabase(&other);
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
    // Runs the dialog on the database; the work ends it unless it did.
    template <typename Dlg>
    INT_PTR Show(CDaoDatabase* pDatabase, std::function<void(Dlg&)> work) {
        Next<Dlg>(work);
        return Dlg(pDatabase).DoModal();
    }
    static Texts Column(CListCtrl& list, int column) {
        Texts texts;
        for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, column));
        return texts;
    }
    static Texts SelectedTexts(CListCtrl& list) {
        Texts texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemState(i, LVIS_SELECTED)) texts.push_back(list.GetItemText(i, 0));
        return texts;
    }
    static CString Field(CWnd& w, unsigned id) {
        CString text;
        w.GetDlgItemText(static_cast<int>(id), text);
        return text;
    }
    static Texts Entries(CComboBox& combo) {
        Texts texts;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            texts.push_back(text);
        }
        return texts;
    }
    static CString Chosen(CComboBox& combo) {
        CString text;
        if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), text);
        return text;
    }
    static int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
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
    long CountIn(CDaoDatabase& target, const std::string& sql) { return QueryLong(&target, sql.c_str()); }

    CQxWinApp app;
    vxtest::TestPrompts prompts;
};

}  // namespace payrolltest
