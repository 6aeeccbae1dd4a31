#pragma once
// The product application with its main frame and a year file logged in to,
// for the tests of the system and set-up commands: commands are sent to the
// application object as the frame routes them, enabling rules read through a
// recording command-UI object, rights set per operator, and a document window
// opened and closed on the frame.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "admin/ui/login/LogInDlg.h"
#include "app/QxDataType.h"
#include "app/QxMainFrm.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "main/QxvdApp.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"
#include "platform/win/CmdUI.h"
#include "platform/win/MDIChildWnd.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace vxtest {

// A module that shows where it was asked to export, after the product's five.
class ExportProbeModule : public CQxDataType {
public:
    void Register() override {
        m_nModule = 99;
        m_strTabLabel = "探测";
        RegisterDocTemplate(nullptr);
    }
    BOOL CreatePane(CWnd*) override { return TRUE; }
    CString GetExportFormat() override { return "探测格式\r\n"; }
    void ExportData() override { exportFolders.push_back(vx::GetCurrentFolder()); }
    inline static std::vector<CString> exportFolders;
};

class CommandsApp : public CQxvdApp {
public:
    CommandsApp() {
        CRegistryKey().DeleteTree(HKEY_CURRENT_USER, "Software\\DaVediv\\Qxvd");
        SetProductNames();
        ComposeVersionTexts();
        RegisterModules();
        InitializeDataType(std::make_unique<ExportProbeModule>());
    }
    void ExitProgram(int nCode) override { exitCodes.push_back(nCode); }
    std::vector<int> exitCodes;
};

// Records the last enabling the handlers gave.
class EnableRecorder : public CCmdUI {
public:
    void Enable(BOOL bOn) override {
        enabled = bOn != FALSE;
        CCmdUI::Enable(bOn);
    }
    bool enabled = false;
};

struct CommandsFixture : ::testing::Test {
    TempDir dir;
    CommandsApp app;
    TestPrompts prompts;
    CQxMainFrm* frame = new CQxMainFrm;
    CMDIChildWnd* child = nullptr;
    CString path;

    void SetUp() override {
        ExportProbeModule::exportFolders.clear();
        ASSERT_TRUE(CreateDatabase(&app.m_paramDatabase, CString(dir.path().c_str()) + "/vexlor.PST"));
        app.m_paramDatabase.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
        ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        app.m_pMainWnd = frame;
        frame->GetWidget()->resize(1000, 700);
        frame->ShowWindow(SW_SHOW);
        ProcessEvents();
        path = MakeYearFile(app, CString(dir.path().c_str()) + "/甲公司", 2006);
        ASSERT_FALSE(path.IsEmpty());
        LogInAs("101");
    }
    void TearDown() override {
        CloseDocument();
        app.GetYearFileSession().CloseDatabase();
        if (app.m_logDatabase.IsOpen()) app.m_logDatabase.Close();
        if (frame) frame->DestroyWindow();
        ProcessEvents();
        app.m_pMainWnd = nullptr;
        if (app.m_paramDatabase.IsOpen()) app.m_paramDatabase.Close();
    }

    void LogInAs(const CString& operatorNo) {
        prompts.modalDrivers.push_back([this, operatorNo](CDialog& d) {
            auto& dlg = dynamic_cast<CLogInDlg&>(d);
            dlg.GetYearFile().SetFile(path, operatorNo);
            dlg.EndDialog(IDOK);
        });
        ASSERT_TRUE(app.LogIn(""));
        ASSERT_EQ(app.GetOperatorNumber(), operatorNo);
    }
    CDaoDatabase* Db() { return app.GetCurrentDatabase(); }
    // The logged-in operator holds every right code of every module.
    void GrantEveryRight() {
        const CString op = app.GetOperatorNumber();
        CDaoTransaction transaction(Db());
        Db()->Execute("DELETE FROM PWR WHERE OPNO=" + SqlQuote(op));
        for (int module = 0; module < 10; ++module)
            for (int item = 0; item < 100; ++item)
                Db()->Execute("INSERT INTO PWR(OPNO,PWR) VALUES(" + SqlQuote(op) + "," +
                              SqlQuote(FormatString("%02d%02d", module, item)) + ")");
        transaction.Commit();
        app.GetYearFileSession().ReadRights();
    }
    // The operator's rights become exactly these codes.
    void SetRights(const CString& operatorNo, std::initializer_list<const char*> codes) {
        Db()->Execute("DELETE FROM PWR WHERE OPNO=" + SqlQuote(operatorNo));
        for (const char* code : codes)
            Db()->Execute("INSERT INTO PWR(OPNO,PWR) VALUES(" + SqlQuote(operatorNo) + "," + SqlQuote(code) + ")");
        app.GetYearFileSession().ReadRights();
    }
    bool Enabled(UINT id) {
        EnableRecorder ui;
        ui.m_nID = id;
        ui.DoUpdate(&app, TRUE);
        return ui.enabled;
    }
    BOOL Command(UINT id) { return app.OnCmdMsg(id, CN_COMMAND, nullptr); }
    void OpenDocument() {
        child = new CMDIChildWnd;
        ASSERT_TRUE(child->LoadFrame(0, WS_OVERLAPPEDWINDOW, frame));
        child->ShowWindow(SW_SHOW);
        child->MDIActivate();
        ProcessEvents();
        ASSERT_TRUE(app.HasActiveChild());
    }
    void CloseDocument() {
        if (!child) return;
        child->DestroyWindow();
        child = nullptr;
        ProcessEvents();
    }
    // Entries of the log with the code.
    int LogEntries(int nCode) {
        return QueryLong(&app.m_logDatabase, FormatString("SELECT Count(*) FROM QxLog WHERE nTaskID=%d", nCode));
    }
};

}  // namespace vxtest
