// The program's whole run in a process of its own, as main runs it (its Qt
// application, the start, the event loop and the end), quit by 文件→退出 from the
// menu.
//
// 1. With a report window paged through and a voucher window open: every window
//    is deleted before the program's own end, and the run ends with status 0;
//    under the debug preset's sanitizers the process's end also finds nothing
//    leaked.
// 2. From every kind of frame, with bars dragged loose by the mouse (the module
//    pane, the frame's tool bars), and with the pane left floating at one quit and
//    floating again at the next start: the program ends, its operation log says
//    "结束工作" and no lock file is left beside the year file, the log or the
//    parameter file. Each run is the test binary started again as the program (a
//    run that does not end is ended by the test after a while).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "admin/ui/login/LogInDlg.h"
#include "app/QxMainFrm.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/QxDoc.h"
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
#include "report/designer/ui/QxbbChildFrm.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbView.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLedger = 1;
// The tabs in registration order: inventory, ledger, cashier book, reports, payroll.
constexpr int kInventoryTab = 0, kLedgerTab = 1, kCashierTab = 2, kReportTab = 3, kPayrollTab = 4;
constexpr int kInventory = 7, kCashier = 2, kPayroll = 6;
// A voucher, a purchase document, the first pay sheet, the cashier book's entry by account.
constexpr int kVoucherDocType = 100, kPurchaseDocType = 150, kPaySheetDocType = 145, kCashierPageDocType = 120;
constexpr const char* kRunFlag = "--program-run";

// A year file of 2006 in the folder, made by a product with its modules, whose administrator
// holds every right, so that every document opens.
CString MakeYearFileWithEveryRight(const CString& root) {
    CQxvdApp maker;
    maker.SetProductNames();
    maker.ComposeVersionTexts();
    maker.RegisterModules();
    const CString yearPath = vxtest::MakeYearFile(maker, root + "/账套", 2006);
    CStringArray codes, names;
    maker.GetRightItems(codes, names);
    CDaoDatabase db;
    if (yearPath.IsEmpty() || !OpenDatabase(&db, yearPath)) return CString();
    db.Execute("DELETE FROM PWR WHERE OPNO='101'");
    for (INT_PTR i = 0; i < codes.GetSize(); ++i)
        db.Execute("INSERT INTO PWR(OPNO,PWR) VALUES('101'," + SqlQuote(codes[i]) + ")");
    db.Close();
    return yearPath;
}

// The log-in as the administrator; every other dialog is cancelled unless a driver follows.
void LogInAsAdministrator(vxtest::TestPrompts& prompts, const CString& yearPath) {
    prompts.modalDrivers.push_back([yearPath](CDialog& d) {
        auto& dlg = dynamic_cast<CLogInDlg&>(d);
        dlg.GetYearFile().SetFile(yearPath, "101");
        dlg.EndDialog(IDOK);
    });
}

// The product, with its program file in the test's folder, doing its work once it has
// started and then quitting from the menu as the user does.
class QuittingApp : public CQxvdApp {
public:
    CString exePath;
    vxtest::TestPrompts* prompts = nullptr;
    // What the run does before 文件→退出, and what it is told once 退出 was chosen.
    std::function<void(CQxMainFrm&)> work;
    std::function<void()> quitChosenNow;
    // What the run saw: the document windows open before the exit, the widgets left
    // when the program's own end began, and whether 退出 was chosen.
    int documentWindows = 0;
    int widgetsAtEnd = -1;
    bool quitChosen = false;

    CString GetExePath() const override { return exePath; }
    BOOL InitInstance() override {
        if (!CQxvdApp::InitInstance()) return FALSE;
        QTimer::singleShot(0, [this] { WorkAndQuit(); });
        return TRUE;
    }
    int ExitInstance() override {
        widgetsAtEnd = static_cast<int>(QApplication::allWidgets().size());
        return CQxvdApp::ExitInstance();
    }

private:
    void WorkAndQuit() {
        if (auto* main = dynamic_cast<CQxMainFrm*>(m_pMainWnd)) {
            if (work) work(*main);
            documentWindows = static_cast<int>(main->ListedChildren().size());
            // A changed report is not saved.
            prompts->messageAnswers = {IDNO, IDNO, IDNO};
            quitChosen = vxtest::ChooseMenuCommand(main, ID_APP_EXIT);
            if (quitChosen && quitChosenNow) quitChosenNow();
        }
        // A program that did not end is ended, with a status of its own.
        if (m_pMainWnd) QCoreApplication::exit(3);
    }
};

// Runs the program through AfxWinMain as main does, in the folder with the year file;
// its status.
int RunProgram(QuittingApp& app, const CString& root) {
    app.exePath = root + "/程序/vexlor.exe";
    vx::CreateFolderTree(root + "/程序");
    vx::app::AvoidSessionBusAutolaunch();
    std::vector<char*> argv{const_cast<char*>("vexlor"), nullptr};
    const int code = AfxWinMain(1, argv.data());
    if (app.m_logDatabase.IsOpen()) app.m_logDatabase.Close();
    if (app.m_paramDatabase.IsOpen()) app.m_paramDatabase.Close();
    return code;
}

TEST(ProgramExit, QuittingWithAReportAndAVoucherOpenDeletesEveryWindow) {
    vxtest::TempDir dir;
    const CString root(dir.path().c_str());
    const CString yearPath = MakeYearFileWithEveryRight(root);
    ASSERT_FALSE(yearPath.IsEmpty());
    vxtest::TestPrompts prompts;
    LogInAsAdministrator(prompts, yearPath);
    const CString startFolder = vx::GetCurrentFolder();
    int code = -1;
    {
        QuittingApp app;
        app.prompts = &prompts;
        app.work = [&](CQxMainFrm& main) {
            // A new voucher from the ledger's tab.
            main.GetTemplateBox().SelectModule(kLedgerTab);
            vxtest::ProcessEvents();
            for (int i = 0; i < app.GetDocTemplateCount(); ++i)
                if (auto* t = dynamic_cast<CQxDocTemplate*>(app.GetDocTemplateAt(i));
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
        };
        code = RunProgram(app, root);
        EXPECT_TRUE(app.quitChosen);
        EXPECT_EQ(app.documentWindows, 2);
        for (const vxtest::AskedMessage& m : prompts.messages)
            if (m.text != "新建报表存盘吗？") ADD_FAILURE() << "asked: " << vx::win::ToQString(m.text).toStdString();
        // Nothing of any window was left when the program's own end began.
        EXPECT_EQ(app.widgetsAtEnd, 0);
    }
    EXPECT_EQ(code, 0);
    SetCurrentDirectory(startFolder);
}

// ---- 退出 from every frame with its bars loose ----

// The window a run opens before 文件→退出 (none: the main frame alone).
enum class Frame { Main, Voucher, Report, InventoryDocument, PaySheet, CashierPage };

// One start of the program: the pane dragged loose first or not, the window opened, and
// its bars dragged loose (the main frame's tool bar; a document frame's tool bar; a
// report's format bar as well when both).
struct ProgramRun {
    Frame frame;
    bool dragPane;
    bool bothBars;
};

struct ExitCase {
    const char* name;
    // The starts in order, on one year file; each but the first after the one before ended.
    std::vector<ProgramRun> runs;
};

const ExitCase kExitCases[] = {
    {"MainFrame", {{Frame::Main, true, false}}},
    {"Voucher", {{Frame::Voucher, true, false}}},
    {"Report", {{Frame::Report, true, false}}},
    {"ReportWithBothBarsAndThePaneDocked", {{Frame::Report, false, true}}},
    {"InventoryDocument", {{Frame::InventoryDocument, true, false}}},
    {"PaySheet", {{Frame::PaySheet, true, false}}},
    {"CashierPage", {{Frame::CashierPage, true, false}}},
    // The pane floats at the next start as the last quit left it.
    {"ReportAfterAQuitWithThePaneFloating", {{Frame::Main, true, false}, {Frame::Report, false, false}}},
};

// The document window of the kind as a run notes it: its document's type, else its kind.
std::string WindowName(Frame frame) {
    switch (frame) {
    case Frame::Main: return "main frame";
    case Frame::Report: return "report";
    case Frame::Voucher: return std::to_string(kVoucherDocType);
    case Frame::InventoryDocument: return std::to_string(kPurchaseDocType);
    case Frame::PaySheet: return std::to_string(kPaySheetDocType);
    case Frame::CashierPage: return std::to_string(kCashierPageDocType);
    }
    return "?";
}

// A document of the module's type, new, in its own frame: its conditions taken as offered,
// or, where the new year file's empty books give none (a pay sheet without departments), its
// frame and view over a new document of the type without them. What the opening asked is
// no concern of the exit.
CFrameWnd* OpenNewDocument(CQxvdApp& app, CQxMainFrm& main, vxtest::TestPrompts& prompts, int tab, int module,
                           int docType) {
    main.GetTemplateBox().SelectModule(tab);
    vxtest::ProcessEvents();
    prompts.modalDrivers.assign(3, [](CDialog& d) {
        d.SendMessage(WM_COMMAND, IDOK);
        if (!d.IsEnded()) d.EndDialog(IDCANCEL);
    });
    CQxDocTemplate* type = nullptr;
    for (int i = 0; i < app.GetDocTemplateCount(); ++i)
        if (auto* t = dynamic_cast<CQxDocTemplate*>(app.GetDocTemplateAt(i));
            t && t->m_nModule == module && t->m_nDocType == docType && t->m_entries.GetSize() > 0)
            type = t;
    CDocument* doc = type ? type->OpenTableDocument(type->m_entries[0], 0, TRUE, 0) : nullptr;
    if (type && !doc) {
        if (auto* made = dynamic_cast<CQxDoc*>(type->CreateNewDocument())) {
            made->nModule = type->m_nModule;
            made->docEntry = type->m_entries[0];
            made->nFlag = type->m_nDocType;
            made->bOpened = 0;
            made->SetSettingsList(&type->m_settings);
            made->BindTemplate();
            made->BuildFromTemplate();
            type->ShowTableDocument(0, made, TRUE);
        }
    }
    prompts.modalDrivers.clear();
    prompts.messages.clear();
    vxtest::ProcessEvents();
    return main.MDIGetActive();
}

// Drags a docked bar by the point of its client area (its gripper) to a point of the screen
// and lets go, as the mouse does; on a real X server the pointer comes from the server.
// Whether the bar then floats.
bool DragLoose(CControlBar& bar, CPoint grip, QPoint to) {
    QWidget* w = bar.GetWidget();
    if (!w || !w->isVisible()) return false;
    const QPoint from = w->mapToGlobal(QPoint(grip.x, grip.y));
    if (vxtest::OnRealDisplay()) {
        vxtest::WaitUntilActive(w);
        const QPoint half = (from + to) / 2;
        QProcess::execute(QStringLiteral("xdotool"),
                          {"mousemove", QString::number(from.x()), QString::number(from.y()), "sleep", "0.2", "mousedown",
                           "1", "sleep", "0.2", "mousemove", QString::number(half.x()), QString::number(half.y()),
                           "sleep", "0.2", "mousemove", QString::number(to.x()), QString::number(to.y()), "sleep", "0.2",
                           "mouseup", "1"});
    } else {
        const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
            const QPointF local = w->mapFromGlobal(global);
            QMouseEvent ev(type, local, QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(w, &ev);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    return vxtest::WaitUntil([&] { return bar.IsFloating() != FALSE; });
}

// A tool bar's gripper, left of its buttons; the pane's, across its top.
CPoint ToolBarGrip(CControlBar& bar) {
    CRect rc;
    bar.GetClientRect(&rc);
    return CPoint(4, rc.Height() / 2);
}
CPoint PaneGrip(CControlBar& bar) {
    CRect rc;
    bar.GetClientRect(&rc);
    return CPoint(rc.Width() / 3, 7);
}

// What a run of the program writes for the test, a line at a time as it happens.
class RunNotes {
public:
    explicit RunNotes(const std::string& path) : m_out(path, std::ios::app) {}
    void Note(const std::string& line) { m_out << line << std::endl; }

private:
    std::ofstream m_out;
};

// The program's run in this process (the test binary started again): the case's run, its
// notes in the file.
int ProgramRunMain(const std::string& folder, const std::string& yearPath, int caseIndex, int runIndex,
                   const std::string& notesPath) {
    const ProgramRun& run = kExitCases[caseIndex].runs[static_cast<size_t>(runIndex)];
    RunNotes notes(notesPath);
    vxtest::TestPrompts prompts;
    LogInAsAdministrator(prompts, CString(yearPath.c_str()));
    QuittingApp app;
    app.prompts = &prompts;
    app.work = [&](CQxMainFrm& main) {
        CQxTemplateBox& pane = main.GetTemplateBox();
        if (pane.IsFloating()) notes.Note("pane floating at the start");
        CRect client;
        main.GetClientRect(&client);
        main.ClientToScreen(&client);
        const QPoint middle(client.CenterPoint().x, client.CenterPoint().y);
        int loose = 0;
        const auto drag = [&](CControlBar* bar, CPoint grip, const char* what) {
            if (bar && DragLoose(*bar, grip, middle + QPoint(-60, -60 + 60 * loose))) {
                ++loose;
                notes.Note(std::string("loose: ") + what);
            } else {
                notes.Note(std::string("not dragged loose: ") + what);
            }
        };
        if (run.dragPane) drag(&pane, PaneGrip(pane), "pane");
        CFrameWnd* frame = &main;
        switch (run.frame) {
        case Frame::Main: break;
        case Frame::Voucher: frame = OpenNewDocument(app, main, prompts, kLedgerTab, kLedger, kVoucherDocType); break;
        case Frame::InventoryDocument: frame = OpenNewDocument(app, main, prompts, kInventoryTab, kInventory, kPurchaseDocType); break;
        case Frame::PaySheet: frame = OpenNewDocument(app, main, prompts, kPayrollTab, kPayroll, kPaySheetDocType); break;
        case Frame::CashierPage: frame = OpenNewDocument(app, main, prompts, kCashierTab, kCashier, kCashierPageDocType); break;
        case Frame::Report:
            pane.SelectModule(kReportTab);
            vxtest::ProcessEvents();
            CBbDataType::OpenReport(nullptr, TRUE, -1, CString(), FALSE);
            vxtest::ProcessEvents();
            frame = main.MDIGetActive();
            break;
        }
        if (!frame) {
            notes.Note("no window opened");
            return;
        }
        auto* doc = dynamic_cast<CQxDoc*>(frame->GetActiveDocument());
        notes.Note("window: " + (frame == &main ? std::string("main frame")
                                 : dynamic_cast<CQxbbChildFrm*>(frame) ? std::string("report")
                                 : doc ? std::to_string(doc->nFlag) : std::string("?")));
        if (auto* report = dynamic_cast<CQxbbChildFrm*>(frame)) {
            drag(&report->m_wndToolBar, ToolBarGrip(report->m_wndToolBar), "report tool bar");
            if (run.bothBars) drag(report->m_pFormatBar.get(), ToolBarGrip(*report->m_pFormatBar), "format bar");
        } else if (auto* form = dynamic_cast<CFormChildFrm*>(frame)) {
            drag(&form->GetToolBar(), ToolBarGrip(form->GetToolBar()), "document tool bar");
        } else {
            drag(&main.GetToolBar(), ToolBarGrip(main.GetToolBar()), "main tool bar");
        }
        notes.Note("loose bars: " + std::to_string(loose));
    };
    app.quitChosenNow = [&] { notes.Note("quit chosen"); };
    const int code = RunProgram(app, CString(folder.c_str()));
    for (const vxtest::AskedMessage& m : prompts.messages)
        notes.Note("asked: " + vx::win::ToQString(m.text).toStdString());
    notes.Note("widgets at the end: " + std::to_string(app.widgetsAtEnd));
    notes.Note("status: " + std::to_string(code));
    return code;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Holds(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

std::vector<std::string> LockFiles(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".lck") found.push_back(it->path().string());
    return found;
}

// The rows of the operation logs in the folder whose note ends a task ("…结束工作").
long EndsOfWork(const fs::path& folder) {
    long count = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() != ".slg") continue;
        CDaoDatabase db;
        if (!OpenDatabase(&db, vx::FromNativePath(it->path().string()))) continue;
        count += QueryLong(&db, "SELECT COUNT(*) FROM QxLog WHERE sNote LIKE '*结束工作'");
        db.Close();
    }
    return count;
}

// How long a run may take to start, open its window and drag its bars (seconds, a loaded
// machine under the sanitizers), and how long it may run on after 退出 was chosen.
constexpr int kRunStartSeconds = 300;
constexpr int kRunEndSeconds = 60;

class ProgramExitFromEveryFrame : public ::testing::TestWithParam<int> {};

TEST_P(ProgramExitFromEveryFrame, TheProgramEndsWithItsLogEndedAndNoLockLeft) {
    const ExitCase& c = kExitCases[GetParam()];
    vxtest::TempDir dir;
    const fs::path root = dir.path();
    const CString yearPath = MakeYearFileWithEveryRight(CString(root.string().c_str()));
    ASSERT_FALSE(yearPath.IsEmpty());
    // The runs' own temporary folders (their homes) lie in the test's folder.
    const fs::path tmp = root / "tmp";
    fs::create_directories(tmp);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    for (size_t r = 0; r < c.runs.size(); ++r) {
        SCOPED_TRACE("start " + std::to_string(r + 1) + " of " + c.name);
        const fs::path notesPath = root / ("run" + std::to_string(r) + ".txt");
        const std::vector<std::string> args = {self,
                                               kRunFlag,
                                               root.string(),
                                               std::string(static_cast<LPCTSTR>(yearPath)),
                                               std::to_string(GetParam()),
                                               std::to_string(r),
                                               notesPath.string()};
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("TMPDIR", tmp.c_str(), 1);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(self.c_str(), argv.data());
            _exit(127);
        }
        using Clock = std::chrono::steady_clock;
        const auto started = Clock::now();
        auto quitAt = Clock::time_point::max();
        int status = 0;
        bool ended = false;
        for (;;) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            const auto now = Clock::now();
            if (quitAt == Clock::time_point::max() && Holds(ReadText(notesPath), "quit chosen")) quitAt = now;
            if (now - started > std::chrono::seconds(kRunStartSeconds) ||
                now - quitAt > std::chrono::seconds(kRunEndSeconds))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        const std::string notes = ReadText(notesPath);
        EXPECT_TRUE(Holds(notes, "quit chosen")) << notes;
        ASSERT_TRUE(ended) << "the program still ran " << kRunEndSeconds << " s after Exit was chosen from its File menu\n" << notes;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << notes;
        const ProgramRun& run = c.runs[r];
        EXPECT_TRUE(Holds(notes, "window: " + WindowName(run.frame))) << notes;
        const int wantLoose = (run.dragPane ? 1 : 0) + (run.bothBars ? 2 : 1);
        EXPECT_TRUE(Holds(notes, "loose bars: " + std::to_string(wantLoose))) << notes;
        // The pane floats again at the start after a quit that left it floating.
        EXPECT_EQ(Holds(notes, "pane floating at the start"), r > 0 && c.runs[r - 1].dragPane) << notes;
        EXPECT_TRUE(Holds(notes, "widgets at the end: 0")) << notes;
        EXPECT_EQ(notes.find("asked: "), std::string::npos) << notes;
        // The year file, the log and the parameter file are closed, the log ended.
        EXPECT_EQ(LockFiles(root), std::vector<std::string>{});
        EXPECT_EQ(EndsOfWork(root), static_cast<long>(r + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ProgramExitFromEveryFrame, ::testing::Range(0, static_cast<int>(std::size(kExitCases))),
                         [](const ::testing::TestParamInfo<int>& info) { return kExitCases[info.param].name; });

}  // namespace

int main(int argc, char** argv) {
    // The program makes its own Qt application; on the offscreen platform unless told.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 7 && std::string_view(argv[1]) == kRunFlag)
        return ProgramRunMain(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), argv[6]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
