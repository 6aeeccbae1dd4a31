// The program's whole run in a process of its own, as main runs it (its Qt
// application, the start, the event loop and the end): 文件→退出 chosen from the
// menu with a report window paged through and a voucher window open. Every window
// is deleted before the program's own end, and the run ends with status 0; under
// the debug preset's sanitizers the process's end also finds nothing leaked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "admin/ui/login/LogInDlg.h"
#include "app/QxMainFrm.h"
#include "app/YearFileFixture.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "main/QxvdApp.h"
#include "main/SessionBus.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/SqlText.h"
#include "platform/win/MDIChildWnd.h"
#include "platform/win/QtText.h"
#include "platform/win/WinApp.h"
#include "report/designer/BbEditCommands.h"
#include "report/designer/ui/BbDataType.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbView.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

constexpr int kLedger = 1;
// The tabs in registration order: inventory, ledger, cashier book, reports, payroll.
constexpr int kLedgerTab = 1, kReportTab = 3;
constexpr int kVoucherDocType = 100;

// The product, with its program file in the test's folder, opening a voucher and a
// report once it has started and then quitting from the menu as the user does.
class QuittingApp : public CQxvdApp {
public:
    CString exePath;
    vxtest::TestPrompts* prompts = nullptr;
    // What the run saw: the document windows open before the exit, the widgets
    // left when the program's own end began, and whether 退出 was chosen.
    int documentWindows = 0;
    int widgetsAtEnd = -1;
    bool quitChosen = false;

    CString GetExePath() const override { return exePath; }
    BOOL InitInstance() override {
        if (!CQxvdApp::InitInstance()) return FALSE;
        QTimer::singleShot(0, [this] { OpenAndQuit(); });
        return TRUE;
    }
    int ExitInstance() override {
        widgetsAtEnd = static_cast<int>(QApplication::allWidgets().size());
        return CQxvdApp::ExitInstance();
    }

private:
    void OpenAndQuit() {
        if (auto* main = dynamic_cast<CQxMainFrm*>(m_pMainWnd)) {
            OpenDocuments(*main);
            documentWindows = static_cast<int>(main->ListedChildren().size());
            // The changed report is not saved.
            prompts->messageAnswers = {IDNO, IDNO, IDNO};
            quitChosen = vxtest::ChooseMenuCommand(main, ID_APP_EXIT);
        }
        // A program that did not end is ended, with a status of its own.
        if (m_pMainWnd) QCoreApplication::exit(3);
    }
    void OpenDocuments(CQxMainFrm& main) {
        // A new voucher from the ledger's tab.
        main.GetTemplateBox().SelectModule(kLedgerTab);
        vxtest::ProcessEvents();
        for (int i = 0; i < GetDocTemplateCount(); ++i)
            if (auto* t = dynamic_cast<CQxDocTemplate*>(GetDocTemplateAt(i));
                t && t->m_nModule == kLedger && t->m_nDocType == kVoucherDocType && t->m_entries.GetSize() > 0)
                t->OpenTableDocument(t->m_entries[0], 0, TRUE, 0);
        vxtest::ProcessEvents();
        // A new report from the report tab, as 新建 makes it, of 8 columns and 200 rows,
        // paged through.
        main.GetTemplateBox().SelectModule(kReportTab);
        vxtest::ProcessEvents();
        CQxbbDoc* report = CBbDataType::OpenReport(nullptr, TRUE, -1, CString(), FALSE);
        vxtest::ProcessEvents();
        CMDIChildWnd* child = main.MDIGetActive();
        auto* view = child ? dynamic_cast<CQxbbView*>(child->GetActiveView()) : nullptr;
        if (!report || !view) return;
        CBbEditCommands::InsertRowsColumns(report->m_core, 1, 1, 8, 200);
        view->RefreshAllPanes(TRUE);
        for (int i = 0; i < 5; ++i) {
            vxtest::PressKey(view, Qt::Key_PageDown);
            vxtest::ProcessEvents();
        }
    }
};

TEST(ProgramExit, QuittingWithAReportAndAVoucherOpenDeletesEveryWindow) {
    vxtest::TempDir dir;
    const CString root(dir.path().c_str());
    const CString programFolder = root + "/程序";
    vx::CreateFolderTree(programFolder);
    CString yearPath;
    {
        // The year file, made by a product with its modules.
        CQxvdApp maker;
        maker.SetProductNames();
        maker.ComposeVersionTexts();
        maker.RegisterModules();
        yearPath = vxtest::MakeYearFile(maker, root + "/账套", 2006);
        // The administrator holds every right, so that every document opens.
        CStringArray codes, names;
        maker.GetRightItems(codes, names);
        CDaoDatabase db;
        ASSERT_TRUE(OpenDatabase(&db, yearPath));
        db.Execute("DELETE FROM PWR WHERE OPNO='101'");
        for (INT_PTR i = 0; i < codes.GetSize(); ++i)
            db.Execute("INSERT INTO PWR(OPNO,PWR) VALUES('101'," + SqlQuote(codes[i]) + ")");
        db.Close();
    }
    ASSERT_FALSE(yearPath.IsEmpty());
    vxtest::TestPrompts prompts;
    // The log-in as the administrator; every other dialog is cancelled.
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& dlg = dynamic_cast<CLogInDlg&>(d);
        dlg.GetYearFile().SetFile(yearPath, "101");
        dlg.EndDialog(IDOK);
    });
    const CString startFolder = vx::GetCurrentFolder();
    int code = -1;
    {
        QuittingApp app;
        app.exePath = programFolder + "/vexlor.exe";
        app.prompts = &prompts;
        vx::app::AvoidSessionBusAutolaunch();
        std::vector<char*> argv{const_cast<char*>("vexlor"), nullptr};
        code = AfxWinMain(1, argv.data());
        EXPECT_TRUE(app.quitChosen);
        EXPECT_EQ(app.documentWindows, 2);
        for (const vxtest::AskedMessage& m : prompts.messages)
            if (m.text != "新建报表存盘吗？") ADD_FAILURE() << "asked: " << vx::win::ToQString(m.text).toStdString();
        // Nothing of any window was left when the program's own end began.
        EXPECT_EQ(app.widgetsAtEnd, 0);
        if (app.m_logDatabase.IsOpen()) app.m_logDatabase.Close();
        if (app.m_paramDatabase.IsOpen()) app.m_paramDatabase.Close();
    }
    EXPECT_EQ(code, 0);
    SetCurrentDirectory(startFolder);
}

}  // namespace

int main(int argc, char** argv) {
    // The program makes its own Qt application; on the offscreen platform unless told.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
