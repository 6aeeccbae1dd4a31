// The product's menus chosen as the user chooses them, from the menu bar of the
// main frame and of its document windows: the operation log opened through its
// query dialog, and every command of every frame's menus run once, the program
// living on whatever a command does (a document window opened over the menu that
// emitted it, the menu bar filled again, a window painted at once, a modal dialog).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <map>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cashbook/ui/XmDataType.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/log/LogQueryDlg.h"
#include "docframe/ui/log/QxLogDoc.h"
#include "main/CommandsFixture.h"
#include "platform/win/DocTemplate.h"
#include "platform/win/Document.h"
#include "platform/win/Menu.h"
#include "platform/win/QtText.h"
#include "report/designer/BbEditCommands.h"
#include "report/designer/ui/BbDataType.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbView.h"
#include "res/ResourceIds.h"

namespace {

using vxtest::CommandsFixture;

constexpr int kInventoryTab = 0, kLedgerTab = 1, kCashbookTab = 2, kReportTab = 3, kPayrollTab = 4;
constexpr int kCashbook = 2;
constexpr int kInterestDocType = 128;

// Dialogs run their own modal loop here, as in the program; a live driver works its
// dialog from inside that loop as the user does, and must end it.
class LiveModalPrompts : public vxtest::TestPrompts {
public:
    std::deque<std::function<void(CDialog&)>> liveDrivers;
    INT_PTR RunModal(CDialog& dialog, const std::function<INT_PTR()>& run) override {
        if (liveDrivers.empty()) return TestPrompts::RunModal(dialog, run);
        modalTemplates.push_back(dialog.GetTemplateID());
        auto driver = std::move(liveDrivers.front());
        liveDrivers.pop_front();
        Driving driving;
        QTimer::singleShot(0, dialog.GetWidget(), [&dialog, driver] {
            driver(dialog);
            if (!dialog.IsEnded()) {
                ADD_FAILURE() << "the test left dialog " << dialog.GetTemplateID() << " open";
                dialog.EndDialog(IDABORT);
            }
        });
        return run();
    }
};

struct MenuCommandsTest : CommandsFixture {
    // The administrator holds every right of every module, so that every document opens.
    void SetUp() override {
        CommandsFixture::SetUp();
        CStringArray codes, names;
        app.GetRightItems(codes, names);
        Db()->Execute("DELETE FROM PWR WHERE OPNO='101'");
        for (INT_PTR i = 0; i < codes.GetSize(); ++i)
            Db()->Execute("INSERT INTO PWR(OPNO,PWR) VALUES('101'," + SqlQuote(codes[i]) + ")");
        // A cash account with a reviewed record, for the interest table.
        Db()->Execute("Insert Into XM(KNO,NA,CLAS,FZ) Values('101','现金',1,'0')");
        Db()->Execute("Insert Into PX(T,CER,RN,DZ,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values('20060105','1',1,'','提现',"
                      "'101',1,100.00,0.0000,'4','01','101','0','0')");
        LogInAs("101");
    }
    void TearDown() override {
        CloseDocumentsBut({});
        CommandsFixture::TearDown();
    }
    LONG CurrentTask() const { return app.m_logTask.nTask; }
    // The query dialog's answer: the row of the current task clicked, then 打开(S).
    void ChooseCurrentTask(CDialog& d) {
        auto& query = dynamic_cast<CLogQueryDlg&>(d);
        const int row = query.m_list.FindRow(FormatString("%d", static_cast<int>(CurrentTask())), FALSE);
        if (row < 0) {
            ADD_FAILURE() << "the current task is not listed";
            return query.EndDialog(IDCANCEL);
        }
        vxtest::ClickListItem(&query.m_list, row);
        vxtest::ClickButton(&query, IDOK);
    }
    CQxLogDoc* ActiveLog() {
        CMDIChildWnd* active = frame->MDIGetActive();
        return active ? dynamic_cast<CQxLogDoc*>(active->GetActiveDocument()) : nullptr;
    }
    std::vector<CDocument*> Documents() {
        std::vector<CDocument*> docs;
        for (int i = 0; i < app.GetDocTemplateCount(); ++i)
            for (CDocument* d : app.GetDocTemplateAt(i)->GetDocuments()) docs.push_back(d);
        return docs;
    }
    // Closes every document but those kept, unchanged, as the user would after a "否".
    void CloseDocumentsBut(const std::set<CDocument*>& keep) {
        for (CDocument* d : Documents())
            if (!keep.count(d)) {
                d->SetModifiedFlag(FALSE);
                d->OnCloseDocument();
            }
        vxtest::ProcessEvents();
    }
    // Closes what a command left on the screen besides the frame: a modeless window
    // (a find dialog), a popup.
    void CloseOtherWindows() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != frame->GetWidget() && w->isVisible()) w->close();
        vxtest::ProcessEvents();
    }
    // The program lives: the frame is the main window with its window, the year file is open.
    bool Alive() {
        return app.m_pMainWnd == frame && frame->GetWidget() && frame->GetWidget()->isVisible() && Db() &&
               Db()->IsOpen() && app.exitCodes.empty();
    }
    // The command ids of the frame's menu bar, in order.
    static void CollectCommands(CMenu* menu, std::vector<UINT>& ids) {
        if (!menu) return;
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            const UINT id = menu->GetMenuItemID(static_cast<int>(i));
            if (id == static_cast<UINT>(-1)) CollectCommands(menu->GetSubMenu(static_cast<int>(i)), ids);
            else if (id != 0 && (id < ID_FIRST_MDICHILD || id > ID_LAST_MDICHILD) &&
                     std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
    }
    CString ItemText(UINT id) {
        CString text;
        std::function<bool(CMenu*)> find = [&](CMenu* m) {
            if (!m) return false;
            for (UINT i = 0; i < m->GetMenuItemCount(); ++i) {
                if (m->GetMenuItemID(static_cast<int>(i)) == id) {
                    m->GetMenuString(i, text, MF_BYPOSITION);
                    return true;
                }
                if (find(m->GetSubMenu(static_cast<int>(i)))) return true;
            }
            return false;
        };
        find(frame->GetMenu());
        return text;
    }
};

// 系统→查看日志 chosen from the menu bar, the current task clicked in the query
// dialog, which runs its own modal loop, and 打开(S): the log's window opens with
// the task's entries, over the menu bar its opening filled again, and the program
// goes on.
TEST_F(MenuCommandsTest, TheOperationLogOpensFromTheMenuAndItsDialog) {
    // The task's entries as the log opens (its opening is logged after it).
    const int entries = QueryLong(&app.m_logDatabase, FormatString("SELECT Count(*) FROM QxLog WHERE nTask=%d",
                                                                   static_cast<int>(CurrentTask())));
    ASSERT_GT(entries, 0);
    LiveModalPrompts live;
    live.liveDrivers.push_back([this](CDialog& d) { ChooseCurrentTask(d); });
    ASSERT_TRUE(vxtest::ChooseMenuCommand(frame, vxres::ID_VIEW_LOG));
    vxtest::ProcessEvents();
    ASSERT_EQ(live.modalTemplates.size(), 1u);
    ASSERT_TRUE(Alive());
    CQxLogDoc* log = ActiveLog();
    ASSERT_TRUE(log);
    EXPECT_EQ(log->rows.GetSize(), entries);
    EXPECT_TRUE(frame->MDIGetActive()->GetWidget()->isVisible());
    // The menu bar is the log window's, and it works: 窗口→层叠 from it.
    EXPECT_EQ(vx::win::FromQString(static_cast<QMainWindow*>(frame->GetWidget())->menuBar()->actions()[0]->text()),
              CString("文件(&F)"));
    EXPECT_TRUE(vxtest::ChooseMenuCommand(frame, ID_WINDOW_CASCADE));
    EXPECT_TRUE(Alive());
}

// Every command of the menus of every frame of the program, chosen once from its
// menu bar: the main frame under each module's tab, the log's window under each
// module with a settings menu, the interest table's window and a report's window.
// Message boxes and file dialogs take their default answers, modal dialogs are
// closed, and what a command opened is closed again before the next; 退出 is left
// to the program's own run. The program must live through all of it.
TEST_F(MenuCommandsTest, EveryCommandOfEveryFramesMenusRunsFromItsMenu) {
    struct Frame {
        const char* name;
        const char* kind;  // frames of one kind run each command once
        std::function<bool()> open;
    };
    auto mainUnder = [this](int tab) {
        return [this, tab] {
            CloseDocumentsBut({});
            app.ShowTemplateBar(TRUE);
            frame->GetTemplateBox().SelectModule(tab);
            vxtest::ProcessEvents();
            return !app.HasActiveChild();
        };
    };
    auto logUnder = [this](int tab) {
        return [this, tab] {
            CloseDocumentsBut({});
            frame->GetTemplateBox().SelectModule(tab);
            vxtest::ProcessEvents();
            prompts.modalDrivers.push_back([this](CDialog& d) { ChooseCurrentTask(d); });
            return vxtest::ChooseMenuCommand(frame, vxres::ID_VIEW_LOG) && ActiveLog();
        };
    };
    auto interest = [this] {
        CloseDocumentsBut({});
        frame->GetTemplateBox().SelectModule(kCashbookTab);
        vxtest::ProcessEvents();
        auto* cashbook = dynamic_cast<CFormDataType*>(app.FindDataType(kCashbook));
        prompts.modalDrivers.push_back([](CDialog& d) { d.EndDialog(IDOK); });  // the interest conditions
        return cashbook && cashbook->OpenDocument(kInterestDocType, 0, CStringArrayEx()) && app.HasActiveChild();
    };
    auto report = [this] {
        CloseDocumentsBut({});
        app.ShowTemplateBar(TRUE);
        frame->GetTemplateBox().SelectModule(kReportTab);
        vxtest::ProcessEvents();
        // A new report, as 新建 makes it with no table chosen in the catalogue, given three rows
        // and three columns as 增加行、栏 gives them, its first cell current.
        CQxbbDoc* doc = CBbDataType::OpenReport(nullptr, TRUE, -1, CString(), FALSE);
        if (!doc || !app.HasActiveChild()) return false;
        CBbEditCommands::InsertRowsColumns(doc->m_core, 1, 1, 3, 3);
        if (auto* view = dynamic_cast<CQxbbView*>(frame->MDIGetActive()->GetActiveView())) view->RefreshAllPanes(TRUE);
        vxtest::ProcessEvents();
        return true;
    };
    const Frame frames[] = {
        {"主框架·存货", "main", mainUnder(kInventoryTab)}, {"主框架·总账", "main", mainUnder(kLedgerTab)},
        {"主框架·单式账", "main", mainUnder(kCashbookTab)}, {"主框架·报表", "main", mainUnder(kReportTab)},
        {"主框架·工资", "main", mainUnder(kPayrollTab)},   {"操作日志·存货", "log", logUnder(kInventoryTab)},
        {"操作日志·总账", "log", logUnder(kLedgerTab)},     {"操作日志·单式账", "log", logUnder(kCashbookTab)},
        {"操作日志·工资", "log", logUnder(kPayrollTab)},     {"利息表", "interest", interest},
        {"报表", "report", report},
    };
    std::map<std::string, std::set<UINT>> done;
    int run = 0;
    std::vector<std::string> greyed;
    for (const Frame& f : frames) {
        const std::string name = vx::win::ToQString(f.name).toStdString();
        SCOPED_TRACE(name);
        const std::size_t asked = prompts.messages.size();
        const bool opened = f.open();
        for (std::size_t i = asked; i < prompts.messages.size(); ++i)
            ADD_FAILURE() << name << " said: " << vx::win::ToQString(prompts.messages[i].text).toStdString();
        ASSERT_TRUE(opened) << name << " did not open";
        std::vector<UINT> ids;
        CollectCommands(frame->GetMenu(), ids);
        ASSERT_FALSE(ids.empty());
        std::vector<CDocument*> ownList = Documents();
        std::set<CDocument*> own(ownList.begin(), ownList.end());
        for (UINT id : ids) {
            if (id == ID_APP_EXIT || !done[f.kind].insert(id).second) continue;
            const std::string what = name + " " + vx::win::ToQString(ItemText(id)).toStdString() +
                                     " (" + std::to_string(id) + ")";
            SCOPED_TRACE(what);
            // The frame as the command expects it: reopened when the last command closed it.
            const std::vector<CDocument*> now = Documents();
            bool inPlace = !own.empty() || !app.HasActiveChild();
            for (CDocument* d : own) inPlace = inPlace && std::find(now.begin(), now.end(), d) != now.end();
            if (!inPlace) {
                ASSERT_TRUE(f.open()) << name << " did not open again";
                ownList = Documents();
                own = std::set<CDocument*>(ownList.begin(), ownList.end());
            }
            prompts.messageAnswers.clear();
            if (vxtest::ChooseMenuCommand(frame, id)) ++run;
            else greyed.push_back(what);
            vxtest::ProcessEvents();
            ASSERT_TRUE(Alive()) << "the program did not live through " << what;
            CloseOtherWindows();
            std::set<CDocument*> keep;
            for (CDocument* d : Documents())
                if (own.count(d)) keep.insert(d);
            CloseDocumentsBut(keep);
            ASSERT_TRUE(Alive()) << "the program did not live through closing what " << what << " opened";
        }
    }
    // Most commands are open to the administrator; those greyed are the ones a frame refuses
    // in its state (a read-only table, a report without a selection to copy).
    EXPECT_GT(run, 150);
    EXPECT_LT(greyed.size(), 60u);
}

}  // namespace
