// The program's start and end on a program folder of its own: the parameter
// database, the command line, the updater, the log-in (answered by the test),
// the module tab of the last run and the order of the shut-down.
#include <gtest/gtest.h>

#include <QWidget>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "admin/ui/login/LogInDlg.h"
#include "app/ModuleTabsPort.h"
#include "app/QxMainFrm.h"
#include "app/QxTemplateBox.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/FileNames.h"
#include "core/util/TextHelpers.h"
#include "res/AdminResources.h"
#include "main/QxvdApp.h"
#include "platform/dao/DaoException.h"
#include "platform/win/RecentFileList.h"
#include "platform/win/WinApp.h"
#include "platform/win/Wnd.h"
#include "support/ReadOnlyPath.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxSaveAsDlg.h"
#include "ui/WindowPosPort.h"

namespace {

// The product, with its program file in a folder the test chose.
class ProductApp : public CQxvdApp {
public:
    CString GetExePath() const override { return exePath; }
    void ExitProgram(int nCode) override { exitCodes.push_back(nCode); }
    // A new parameter database whose index cannot be made.
    void CreateParamTables(CDaoDatabase* pDatabase) override {
        if (!failIndex) return CQxvdApp::CreateParamTables(pDatabase);
        pDatabase->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))", dbFailOnError);
        pDatabase->Execute("CREATE Index SYSCSTAB On NoSuchTable(CS)", dbFailOnError);
    }
    bool failIndex = false;
    CString exePath;
    std::vector<int> exitCodes;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        startFolder = vx::GetCurrentFolder();
        root = CString(dir.path().c_str());
        installFolder = root + "/安装";
        programFolder = installFolder + "/程序";
        vx::CreateFolderTree(programFolder);
        paramPath = programFolder + "/vexlor.PST";
        for (const char* key : {"Software\\DaVediv\\Qxvd", "Software\\ZuDoro\\25",
                                "Software\\Local AppWizard-Generated Applications"})
            CRegistryKey().DeleteTree(HKEY_CURRENT_USER, key);
        {
            // The year file, made by a product with its modules.
            CQxvdApp maker;
            maker.SetProductNames();
            maker.ComposeVersionTexts();
            maker.RegisterModules();
            yearPath = vxtest::MakeYearFile(maker, root + "/账套", 2006);
        }
        vx::win::SetCommandLineArguments({});
        NewApp();
    }
    void TearDown() override {
        EndApp();
        vx::win::SetCommandLineArguments({});
        SetCurrentDirectory(startFolder);
    }
    // A fresh application object, as a new run of the program.
    void NewApp() {
        EndApp();
        app = std::make_unique<ProductApp>();
        app->exePath = programFolder + "/vexlor.exe";
    }
    void EndApp() {
        if (!app) return;
        if (CWnd* main = app->m_pMainWnd) {
            main->DestroyWindow();
            app->m_pMainWnd = nullptr;
        }
        vxtest::ProcessEvents();
        if (app->m_logDatabase.IsOpen()) app->m_logDatabase.Close();
        app->GetYearFileSession().CloseDatabase();
        if (app->m_paramDatabase.IsOpen()) app->m_paramDatabase.Close();
        app.reset();
        SetCurrentDirectory(startFolder);
    }
    // Answers the log-in dialog with the year file and operator 101, or cancels it.
    void AnswerLogIn(bool ok = true) {
        prompts.modalDrivers.push_back([this, ok](CDialog& d) {
            auto& dlg = dynamic_cast<CLogInDlg&>(d);
            offeredFiles.push_back(dlg.GetYearFile().GetFilePath());
            if (!ok) return dlg.EndDialog(IDCANCEL);
            dlg.GetYearFile().SetFile(yearPath, "101");
            dlg.EndDialog(IDOK);
        });
    }
    // A parameter database with the rows, as an earlier run left it.
    void StoreParameters(std::initializer_list<std::pair<LONG, const char*>> rows, LONG csN = 0) {
        CDaoDatabase db;
        ASSERT_TRUE(vx::FileExists(paramPath) ? OpenDatabase(&db, paramPath) : CreateDatabase(&db, paramPath));
        if (!TableExists(&db, "SysCsTab"))
            db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))", dbFailOnError);
        CSysCsTabRecord table(&db);
        for (const auto& [cs, value] : rows) {
            table.Delete(cs, csN);
            CSysCsTabRecord row;
            row.Set(cs, csN, CString(), value);
            table.Insert(row, &db, dbFailOnError);
        }
        db.Close();
    }
    CString StoredValue(LONG cs, LONG csN) {
        CSysCsTabRecord row;
        return CSysCsTabRecord().Select(cs, csN, row, &app->m_paramDatabase) == 1 ? row.CsVal : CString("(none)");
    }

    vxtest::TempDir dir;
    vxtest::TestPrompts prompts;
    std::unique_ptr<ProductApp> app;
    CString startFolder, root, installFolder, programFolder, paramPath, yearPath;
    std::vector<CString> offeredFiles;
};

TEST_F(StartupTest, AFirstStartCreatesTheParameterDatabaseAndLogsIn) {
    ASSERT_FALSE(vx::FileExists(paramPath));
    AnswerLogIn();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_TRUE(prompts.messages.empty());

    // The parameter database beside the program, with its table and its index.
    ASSERT_TRUE(vx::FileExists(paramPath));
    CDaoDatabase* param = app->GetParamDatabase();
    ASSERT_TRUE(param->IsOpen());
    EXPECT_TRUE(TableExists(param, "SysCsTab"));
    EXPECT_THROW(param->Execute("CREATE Index SYSCSTAB On SysCsTab(CS)", dbFailOnError), CDaoException);
    EXPECT_EQ(vx::ui::GetWindowPosStore(), &app->m_windowPosStore);
    // No switch row: the log is on, and the log-in started a task in the year file's log.
    EXPECT_TRUE(app->m_bLogSwitch);
    EXPECT_EQ(app->m_nUpdateOption, 3);
    EXPECT_TRUE(app->m_logDatabase.IsOpen());
    EXPECT_EQ(QueryLong(&app->m_logDatabase, "Select Count(*) From QxLog Where nTaskID=0"), 1);

    // Names and versions, the main window, the program's folder current.
    EXPECT_EQ(app->m_strEditionLabel, CString("A4.6企业"));
    EXPECT_EQ(app->m_strFullVersion, CString("A4.6.42企业"));
    EXPECT_EQ(GetExportSettingsKey(), CString("Software\\ZuDoro\\25\\A4.6企业"));
    ASSERT_NE(app->m_pMainWnd, nullptr);
    EXPECT_TRUE(app->m_pMainWnd->IsWindowVisible());
    EXPECT_TRUE(app->m_pMainWnd->GetWidget()->isMaximized());
    EXPECT_EQ(vx::GetCurrentFolder(), programFolder);
    // The shell type of the year files, the engine's test database, the log-in, the first tab.
    CString type;
    EXPECT_TRUE(CRegistryKey().ReadValue(HKEY_CLASSES_ROOT, ".zpf", "", type));
    EXPECT_EQ(type, CString("zpfFile"));
    // The engine's test database stays in the program's own folder.
    EXPECT_TRUE(vx::FileExists(programFolder + "/DaoJet.MDB"));
    EXPECT_FALSE(vx::FileExists(installFolder + "/DaoJet.MDB"));
    EXPECT_EQ(prompts.modalTemplates, std::vector<UINT>{CLogInDlg::kTemplateId});
    EXPECT_EQ(app->GetYearFileSession().GetFilePath(), yearPath);
    ASSERT_NE(app->GetModuleTabs(), nullptr);
    EXPECT_EQ(app->GetModuleTabs()->GetSelectedModuleTab(), 0);
    EXPECT_TRUE(prompts.shellRequests.empty());
    EXPECT_EQ(app->m_pRecentFileList ? app->m_pRecentFileList->GetSize() : 0, 4);
}

TEST_F(StartupTest, TheLogSwitchIsOffOnlyForTheTextZero) {
    const struct {
        const char* value;
        BOOL on;
    } cases[] = {{"0", FALSE}, {"1", TRUE}, {"00", TRUE}, {"", TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        NewApp();
        StoreParameters({{0, c.value}});
        ASSERT_TRUE(app->OpenParamDatabase());
        EXPECT_EQ(app->m_bLogSwitch, c.on);
    }
    // The update option comes from its row; a text that is no number gives 0.
    NewApp();
    StoreParameters({{9142, "2"}}, 1);
    ASSERT_TRUE(app->OpenParamDatabase());
    EXPECT_EQ(app->m_nUpdateOption, 2);
    NewApp();
    StoreParameters({{9142, "每周"}}, 1);
    ASSERT_TRUE(app->OpenParamDatabase());
    EXPECT_EQ(app->m_nUpdateOption, 0);
}

TEST_F(StartupTest, AStoredTabOutsideTheTabsSelectsTheFirst) {
    const struct {
        const char* stored;
        int selected;
    } cases[] = {{"7", 0}, {"-1", 0}, {"3", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        NewApp();
        StoreParameters({{1201, c.stored}}, -2);
        AnswerLogIn();
        ASSERT_TRUE(app->InitInstance());
        ASSERT_NE(app->GetModuleTabs(), nullptr);
        EXPECT_EQ(app->GetModuleTabs()->GetSelectedModuleTab(), c.selected);
    }
}

TEST_F(StartupTest, APrintRequestEndsTheStartWithoutTheLogIn) {
    for (std::vector<std::string> args : {std::vector<std::string>{"-p", vx::NativePath(yearPath)},
                                          std::vector<std::string>{"/p", vx::NativePath(yearPath)},
                                          std::vector<std::string>{"-dde"}}) {
        SCOPED_TRACE(args[0]);
        NewApp();
        vx::win::SetCommandLineArguments(args);
        EXPECT_FALSE(app->InitInstance());
        EXPECT_TRUE(prompts.modalTemplates.empty());
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_FALSE(app->GetYearFileSession().GetDatabase()->IsOpen());
    }
}

TEST_F(StartupTest, AFileOnTheCommandLineIsTakenFromTheFolderTheProgramStartedIn) {
    // A relative name, given while the year file's folder is current.
    SetCurrentDirectory(root + "/账套");
    vx::win::SetCommandLineArguments({"2006.zpf"});
    AnswerLogIn();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(offeredFiles.size(), 1u);
    EXPECT_EQ(offeredFiles[0], yearPath);
    // A log-in cancelled at start ends the start.
    NewApp();
    AnswerLogIn(false);
    EXPECT_FALSE(app->InitInstance());
}

// The bytes of a file, to show that nothing wrote it.
std::string Bytes(const CString& path) {
    std::ifstream in(vx::NativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(StartupTest, AYearFileOnAReadOnlyDiskIsRefusedOnceNamingTheFile) {
    // A session made the operation log beside the year file; then the folder
    // became read-only (a disc, a share mounted read-only).
    AnswerLogIn();
    ASSERT_TRUE(app->InitInstance());
    NewApp();
    const CString folder = root + "/账套";
    const CString logPath = folder + "/2006_zpf.slg";
    ASSERT_TRUE(vx::FileExists(logPath));
    const std::string yearBytes = Bytes(yearPath), logBytes = Bytes(logPath);
    vxtest::ReadOnlyPath readOnly(vx::NativePath(folder));
    if (!readOnly.Usable()) GTEST_SKIP() << readOnly.Why();
    const CString refusal = "年度数据文件“" + yearPath +
                            "”所在的磁盘或文件夹是只读的，不能写入！\n"
                            "请将它所在的文件夹改为可以写入，或将它复制到可以写入的文件夹后再打开。";

    // Started with the file: refused before the log-in dialog, once, and the start ends.
    prompts.messages.clear();
    prompts.modalTemplates.clear();
    vx::win::SetCommandLineArguments({vx::NativePath(yearPath)});
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(app->ExitInstance(), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, refusal);
    EXPECT_TRUE(prompts.modalTemplates.empty());

    // Chosen in the log-in dialog, which lists it: refused there, once, and the
    // dialog stays for another choice.
    NewApp();
    prompts.messages.clear();
    vx::win::SetCommandLineArguments({});
    std::vector<bool> okEnds;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& dlg = dynamic_cast<CLogInDlg&>(d);
        dlg.SelectFolderAndYear(folder, "2006");
        dlg.SendMessage(WM_COMMAND, IDOK);
        okEnds.push_back(dlg.IsEnded() != FALSE);
        if (!dlg.IsEnded()) dlg.EndDialog(IDCANCEL);
    });
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_EQ(okEnds, std::vector<bool>{false});
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, refusal);

    EXPECT_TRUE(app->exitCodes.empty());
    EXPECT_EQ(Bytes(yearPath), yearBytes);
    EXPECT_EQ(Bytes(logPath), logBytes);
}

TEST_F(StartupTest, AReadOnlyOperationLogEndsTheStartOnceNamingIt) {
    // The year file can be written, its operation log cannot.
    AnswerLogIn();
    ASSERT_TRUE(app->InitInstance());
    NewApp();
    const CString logPath = root + "/账套/2006_zpf.slg";
    const std::string logBytes = Bytes(logPath);
    vxtest::ReadOnlyPath readOnly(vx::NativePath(logPath));
    if (!readOnly.Usable()) GTEST_SKIP() << readOnly.Why();
    prompts.messages.clear();
    AnswerLogIn();
    app->InitInstance();  // the program itself ends at the message's OK
    EXPECT_EQ(app->exitCodes, std::vector<int>{1});
    EXPECT_EQ(app->ExitInstance(), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "操作日志文件“" + logPath +
                  "”是只读的，不能写入！\n"
                  "请去掉它的只读属性，或将它所在的磁盘、文件夹改为可以写入，再启动程序。\n"
                  "程序将结束运行！");
    EXPECT_EQ(Bytes(logPath), logBytes);
}

TEST_F(StartupTest, TheUpdaterStartsOnlyWhenItLiesInTheParentFolder) {
    AnswerLogIn();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_TRUE(prompts.shellRequests.empty());

    std::ofstream(vx::NativePath(installFolder + "/KvrUp.exe")) << "#!/bin/sh\n";
    NewApp();
    AnswerLogIn();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(prompts.shellRequests.size(), 1u);
    const vxtest::ShellRequest& r = prompts.shellRequests[0];
    EXPECT_EQ(r.verb, CString("open"));
    EXPECT_EQ(r.file, CString("KvrUp.exe"));
    EXPECT_EQ(r.directory, installFolder);
    // A line feed first, then eight lines.
    EXPECT_EQ(r.parameters, "\n" + programFolder + "\nQxvd\nVexlor财务软件\nA\n4.6\nA4.6企业\n42\n3");
    EXPECT_EQ(r.parameters.Left(1), CString("\n"));
    CStringArray lines;
    for (int start = 1, end; start <= r.parameters.GetLength(); start = end + 1) {
        end = r.parameters.Find('\n', start);
        if (end < 0) end = r.parameters.GetLength();
        lines.Add(r.parameters.Mid(start, end - start));
    }
    EXPECT_EQ(lines.GetSize(), 8);
}

// The shut-down's steps as the end-of-work entry sees them: the positions are
// stored already and the year database is still open.
struct ExitSeen {
    bool seen = false;
    CString storedPosition;
    bool yearOpen = false;
};
ExitSeen* g_exitSeen = nullptr;
ProductApp* g_exitApp = nullptr;

TEST_F(StartupTest, ExitSavesPositionsThenEndsTheLogThenClosesTheYearFile) {
    AnswerLogIn();
    ASSERT_TRUE(app->InitInstance());
    CDaoDatabase* year = app->GetCurrentDatabase();
    ASSERT_TRUE(year->IsOpen());
    CWnd* main = app->m_pMainWnd;
    main->MoveWindow(30, 40, 200, 100);
    app->m_windowPosStore.SaveWindowPos(810, main);
    main->DestroyWindow();
    app->m_pMainWnd = nullptr;

    // The log's writes are counted in its file's header (the engine's change counter).
    const std::string logFile = vx::NativePath(root + "/账套/2006_zpf.slg");
    const auto logWrites = [&logFile] {
        std::ifstream in(logFile, std::ios::binary);
        unsigned char header[28] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        return (header[24] << 24) | (header[25] << 16) | (header[26] << 8) | header[27];
    };
    const int writesBefore = logWrites();

    ExitSeen seen;
    g_exitSeen = &seen;
    g_exitApp = app.get();
    // The exit comes an hour after the log-in: the task's end time then changes
    // bytes of the log file, as a real session's end does. In the same second
    // as the log-in the update would rewrite the bytes already there, which the
    // engine does not count as a write, and a second write would go unseen.
    const vx::ClockSource previous = vx::SetClockSource([] {
        if (g_exitSeen && !g_exitSeen->seen) {
            g_exitSeen->seen = true;
            CSysCsTabRecord row;
            if (CSysCsTabRecord().Select(9001, 810, row, &g_exitApp->m_paramDatabase) == 1)
                g_exitSeen->storedPosition = row.CsVal;
            g_exitSeen->yearOpen = g_exitApp->GetCurrentDatabase()->IsOpen() != FALSE;
        }
        return std::time(nullptr) + 3600;
    });
    EXPECT_EQ(app->ExitInstance(), 0);
    vx::SetClockSource(previous);
    g_exitSeen = nullptr;
    g_exitApp = nullptr;

    ASSERT_TRUE(seen.seen);
    EXPECT_TRUE(seen.storedPosition.Find("30 40") == 0) << seen.storedPosition.GetString();
    EXPECT_TRUE(seen.yearOpen);
    EXPECT_FALSE(year->IsOpen());
    EXPECT_FALSE(app->m_logDatabase.IsOpen());
    EXPECT_EQ(vx::ui::GetWindowPosStore(), nullptr);
    // The task's end and its end-of-work entry are one write of the log file:
    // each write costs the end of the program its flushes to a shared folder.
    EXPECT_EQ(logWrites(), writesBefore + 1);
    // The end-of-work entry is in the log.
    CDaoDatabase log;
    ASSERT_TRUE(OpenDatabase(&log, root + "/账套/2006_zpf.slg"));
    EXPECT_EQ(QueryLong(&log, "Select Count(*) From QxLog Where nTaskID=1"), 1);
    // The task's end time is the exit's, an hour after its start.
    EXPECT_EQ(QueryLong(&log, "Select Count(*) From QxTask Where sT2>sT1"), 1);
    log.Close();
}

TEST_F(StartupTest, TheWholeStartShowsTheMainFrameUnderTheOperatorAndTheEndClosesIt) {
    // Log in as the ordinary operator of a new year file; until then the main
    // window bears the program's title, which also names its message boxes.
    CString titleAtLogIn;
    prompts.modalDrivers.push_back([this, &titleAtLogIn](CDialog& d) {
        titleAtLogIn = app->m_pMainWnd ? app->m_pMainWnd->GetWindowText() : CString("(none)");
        auto& dlg = dynamic_cast<CLogInDlg&>(d);
        dlg.GetYearFile().SetFile(yearPath, "102");
        dlg.EndDialog(IDOK);
    });
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CQxMainFrm*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    vxtest::ProcessEvents();

    EXPECT_EQ(titleAtLogIn, CString("Vexlor财务软件(A4.6企业版)"));
    EXPECT_EQ(app->m_pszAppName, CString("Vexlor财务软件(A4.6企业版)"));
    CYearFileSession& file = app->GetYearFileSession();
    EXPECT_EQ(file.GetEntityName(), CString("××单位"));
    EXPECT_EQ(frame->GetWindowText(), "Vexlor财务软件(A4.6企业版)：××单位(" + yearPath + ")");
    CQxTemplateBox& box = frame->GetTemplateBox();
    std::vector<CString> labels;
    for (int i = 0; i < box.m_TabCtrl.GetItemCount(); ++i) labels.push_back(box.m_TabCtrl.GetItemText(i));
    EXPECT_EQ(labels, (std::vector<CString>{"存货", "复式账", "单式账", "报表", "工资"}));
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(1), CString("操作：102,×××"));
    EXPECT_TRUE(box.IsVisible());
    // A picture of the started program, for a look; it stays in the test's own folder.
    EXPECT_TRUE(vxtest::SavePng(frame, vx::NativePath(root + "/started-program.png")));

    // The end: positions stored, the end-of-work entry written, the year file closed.
    frame->DestroyWindow();
    app->m_pMainWnd = nullptr;
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_FALSE(app->GetCurrentDatabase()->IsOpen());
    EXPECT_FALSE(app->m_logDatabase.IsOpen());
    CDaoDatabase log;
    ASSERT_TRUE(OpenDatabase(&log, root + "/账套/2006_zpf.slg"));
    EXPECT_EQ(QueryLong(&log, "Select Count(*) From QxLog Where nTaskID=1"), 1);
    log.Close();
}

TEST_F(StartupTest, AParameterDatabaseThatCannotBeUsedEndsTheStart) {
    // A file of that name that is no database: neither opened nor replaced.
    std::ofstream(vx::NativePath(paramPath)) << "not a database";
    EXPECT_FALSE(app->InitInstance());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("无法使用数据库，请重新安装软件！"));
    EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_TRUE(prompts.modalTemplates.empty());
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    std::ifstream in(vx::NativePath(paramPath));
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "not a database");

    // A database made part-way (the table, but not its index) is removed again,
    // so that the next start makes it whole.
    NewApp();
    std::filesystem::remove(vx::NativePath(paramPath));
    app->failIndex = true;
    EXPECT_FALSE(app->OpenParamDatabase());
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, CString("无法使用数据库，请重新安装软件！"));
    EXPECT_FALSE(app->GetParamDatabase()->IsOpen());
    EXPECT_FALSE(vx::FileExists(paramPath));
    NewApp();
    ASSERT_TRUE(app->OpenParamDatabase());
    EXPECT_TRUE(TableExists(app->GetParamDatabase(), "SysCsTab"));
    prompts.messages.clear();

    // A program path whose file name has no extension: no database, no message.
    NewApp();
    app->exePath = installFolder + ".d/vexlor";
    EXPECT_FALSE(app->OpenParamDatabase());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(vx::FileExists(installFolder + ".PST"));
}

}  // namespace

// A new user's first start with the real log-in window, worked through its
// controls: New makes this year's file in the default data folder, the user
// logs in as 102; the next start offers the same file and operator.
TEST_F(StartupTest, ANewUserCreatesAYearFileFromTheLogInAndIsOfferedItNextTime) {
    const CString year = FormatString("%d", CTime::GetCurrentTime().GetYear());
    const CString dataFolder = GetDefaultDataFolder();
    const CString created = dataFolder + "/" + year + ".zpf";
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& dlg = dynamic_cast<CLogInDlg&>(d);
        EXPECT_EQ(dlg.GetRootFolder(), dataFolder);
        EXPECT_EQ(dlg.m_operatorBox.GetCount(), 0);
        // New: the year files dialog makes the file and is closed.
        prompts.modalDrivers.push_back([&](CDialog& y) {
            y.GetDlgItem(vxres::IDC_YEAR_FOLDER)->SetWindowText(dataFolder);
            y.GetDlgItem(vxres::IDC_YEAR_YEAR)->SetWindowText(year);
            y.SendMessage(WM_COMMAND, IDOK, 0);
            y.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        vxtest::ClickButton(&dlg, vxres::IDC_LOGIN_NEW);
        CString selected;
        ASSERT_TRUE(dlg.m_tree.GetSelectedFilePath(selected));
        EXPECT_EQ(selected, created);
        ASSERT_EQ(dlg.m_operatorBox.GetCount(), 2);
        ASSERT_TRUE(vxtest::ChooseInList(&dlg.m_operatorBox, 1));
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(app->GetYearFileSession().GetFilePath(), created);
    EXPECT_EQ(app->GetYearFileSession().GetOperatorNo(), "102");
    ASSERT_NE(app->m_pMainWnd, nullptr);
    EXPECT_TRUE(app->m_pMainWnd->IsWindowVisible());
    ASSERT_NE(app->GetModuleTabs(), nullptr);
    EXPECT_EQ(app->GetModuleTabs()->GetModuleTabCount(), 5);

    // The next start: the same file and operator are offered.
    NewApp();
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& dlg = dynamic_cast<CLogInDlg&>(d);
        CString selected;
        EXPECT_TRUE(dlg.m_tree.GetSelectedFilePath(selected));
        EXPECT_EQ(selected, created);
        ASSERT_GE(dlg.m_operatorBox.GetCurSel(), 0);
        CString item;
        dlg.m_operatorBox.GetLBText(dlg.m_operatorBox.GetCurSel(), item);
        EXPECT_EQ(item.Left(4), "102 ");
        dlg.EndDialog(IDCANCEL);
    });
    app->InitInstance();
}
