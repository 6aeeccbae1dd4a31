#pragma once
// The operation-log viewer's window tests: a grid module, a year file of 2017
// opened by the administrator with its log started (task 1, the current one),
// further tasks and entries written straight into the log, an MDI main window
// for the log's documents, and answered prompts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/OperationLog.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/log/LogQueryDlg.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqlText.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/WinApp.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace logtest {

// The general ledger as far as the log sees it: number 1, operation 1 "凭证".
class LedgerLike : public CFormDataType {
public:
    void Register() override {
        m_nModule = 1;
        m_strTabLabel = "总账";
        RegisterDocTemplate(nullptr);
    }
    void GetLogOperations(CLongArray& numbers, CStringArray& names) override {
        static const NumberedName kOperations[] = {{1, "凭证"}, {2, "会计科目"}};
        AppendNumberedNames(kOperations, 2, numbers, names);
    }
};

class LogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app.GetParamDatabase()->Create(dir.file("vexlor.PST").c_str());
        app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        ledger = static_cast<LedgerLike*>(app.InitializeDataType(std::make_unique<LedgerLike>()));
        const CString path = vxtest::MakeYearFile(app, CString(dir.path().c_str()) + "/账套", 2017);
        ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
        app.m_logTask.BeginWork(CString());
        ASSERT_TRUE(app.m_logDatabase.IsOpen());
        ASSERT_EQ(app.m_logTask.nTask, 1);
    }
    void TearDown() override {
        if (main) {
            for (int i = 0; i < app.GetDocTemplateCount(); ++i) app.GetDocTemplateAt(i)->CloseAllDocuments();
            vxtest::ProcessEvents();
            main->DestroyWindow();
            vxtest::ProcessEvents();
            app.m_pMainWnd = nullptr;
            AfxGetApp()->m_pMainWnd = nullptr;
        }
        if (app.m_logDatabase.IsOpen()) app.m_logDatabase.Close();
    }
    // An MDI main window for the documents' frames.
    void MakeMainWindow() {
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(vxres::IDR_LOG, WS_OVERLAPPEDWINDOW));
        app.m_pMainWnd = main;
        // The framework's application may be another test's (its stand-in): it hosts the frames too.
        AfxGetApp()->m_pMainWnd = main;
    }

    CDaoDatabase* Log() { return &app.m_logDatabase; }
    // A task of the log with the next number; its number.
    LONG AddTask(LONG thread, const char* start, const char* end, const char* computer = "财务室",
                 const char* user = "kuaiji") {
        COperationLog task;
        task.nThreadID = thread;
        task.sT1 = start;
        task.sT2 = end;
        task.sComputer = computer;
        task.sUser = user;
        EXPECT_TRUE(COperationLog::InsertTask(task, Log()));
        return task.nTask;
    }
    // An entry of the task; its operator text joins the log's operators once.
    void AddEntry(LONG task, const char* op, const char* time, int code, const char* note) {
        COperationLog::InsertEntry(task, op, time, code, note, Log());
        if (QueryLong(Log(), "Select Count(*) From QxLogOp Where sOp=" + SqlQuote(op)) == 0)
            Log()->Execute("Insert Into QxLogOp(sOp) Values(" + SqlQuote(op) + ")", dbFailOnError);
    }
    std::vector<CString> MessageTexts() const {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    // Queues the driver of the next log query dialog.
    void DriveQuery(std::function<void(CLogQueryDlg&)> work) {
        prompts.modalDrivers.push_back([work](CDialog& d) { work(dynamic_cast<CLogQueryDlg&>(d)); });
    }
    // Chooses the text in the combo box as the user does.
    static void Choose(CComboBox& combo, const CString& text) {
        ASSERT_NE(combo.FindStringExact(-1, text), CB_ERR) << text;
        ASSERT_TRUE(vxtest::ChooseInList(&combo, combo.FindStringExact(-1, text)));
    }
    static CString Selected(CComboBox& combo) {
        CString text;
        if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), text);
        return text;
    }
    // The first column of the list's rows.
    static std::vector<CString> Rows(CListCtrl& list) {
        std::vector<CString> rows;
        for (int i = 0; i < list.GetItemCount(); ++i) rows.push_back(list.GetItemText(i, 0));
        return rows;
    }
    static std::vector<CString> SelectedRows(CListCtrl& list) {
        std::vector<CString> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemState(i, LVIS_SELECTED)) rows.push_back(list.GetItemText(i, 0));
        return rows;
    }

    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::FixedClock clock{CTime(2017, 3, 5, 9, 0, 0)};
    vxtest::TestPrompts prompts;
    LedgerLike* ledger = nullptr;
    CMDIFrameWnd* main = nullptr;
};

}  // namespace logtest
