#pragma once
// The window tests of system administration: an application with the
// administration services, year files in a temporary folder, answered prompts.

#include <functional>
#include <vector>

#include "admin/ui/AdminServices.h"
#include "app/OperationLog.h"
#include "app/YearFileFixture.h"
#include "platform/base/FileSystem.h"
#include "platform/win/Dialog.h"
#include "support/TempDir.h"
#include "support/qt/TestPrompts.h"

namespace admintest {

class AdminFixture {
public:
    AdminFixture() {
        app.SetAdminServices(&services);
        folder = CString(dir.path().c_str()) + "/账套";
    }
    virtual ~AdminFixture() {
        if (app.m_logDatabase.IsOpen()) app.m_logDatabase.Close();
    }
    // Opens the year file as the operator (the application's own).
    bool LogIn(const CString& path, const char* operatorNo) {
        return app.GetYearFileSession().Open(path, operatorNo, FALSE, "zpf") == 1;
    }
    // Runs the dialog with the driver (it must end the dialog).
    template <typename Dlg>
    INT_PTR RunDialog(Dlg& dlg, std::function<void(Dlg&)> work) {
        prompts.modalDrivers.push_back([work](CDialog& d) { work(dynamic_cast<Dlg&>(d)); });
        return dlg.DoModal();
    }
    int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }
    // The texts of the message boxes shown so far.
    std::vector<CString> MessageTexts() const {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    // The notes of the current log task's entries of the system operation.
    std::vector<CString> LogNotes(int nOperation) {
        CLogEntryArray entries;
        COperationLog::ReadEntries(app.m_logTask.nTask, entries, &app.m_logDatabase);
        std::vector<CString> notes;
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            if (entries[i].nTaskID == nOperation) notes.push_back(entries[i].sNote);
        return notes;
    }

    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    CAdminServices services;
    vxtest::TestPrompts prompts;
    CString folder;
};

}  // namespace admintest
