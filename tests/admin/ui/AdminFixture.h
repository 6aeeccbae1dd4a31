#pragma once
// The window tests of system administration: an application with the
// administration services, year files in a temporary folder, answered prompts.

#include <functional>

#include "admin/ui/AdminServices.h"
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

    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    CAdminServices services;
    vxtest::TestPrompts prompts;
    CString folder;
};

}  // namespace admintest
