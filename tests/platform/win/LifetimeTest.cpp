// When the window layer deletes what a handler took down: never while the menu,
// window or frame whose signal or event led to the handler is still on the stack,
// whatever the handler does meanwhile (a document window opened and the menu bar
// filled again, a window shown and painted, a modal loop), and all of it once the
// event loop has it back.
#include <gtest/gtest.h>

#include <iterator>

#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include "platform/win/DocTemplate.h"
#include "platform/win/Document.h"
#include "platform/win/Lifetime.h"
#include "platform/win/MDIChildWnd.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Menu.h"
#include "platform/win/Resources.h"
#include "platform/win/StatusBar.h"
#include "platform/win/View.h"
#include "platform/win/WinApp.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

constexpr UINT kMainMenu = 7990, kDocMenu = 7991;
constexpr UINT kCmdWork = 340, kCmdCloseAndTell = 341;

const vx::win::MenuItemTemplate kMainItems[] = {{0, MF_POPUP, 0, "系统(&X)"}, {1, 0, kCmdWork, "查看 ..."}};
const vx::win::MenuTemplate kMainMenuTemplate = {kMainMenu, kMainItems, std::size(kMainItems)};
const vx::win::MenuItemTemplate kDocItems[] = {{0, MF_POPUP, 0, "文件(&F)"}, {1, 0, kCmdCloseAndTell, "关闭(&C)"},
                                               {0, MF_POPUP, 0, "窗口(&W)"}, {1, 0, ID_WINDOW_CASCADE, "层叠(&C)"}};
const vx::win::MenuTemplate kDocMenuTemplate = {kDocMenu, kDocItems, std::size(kDocItems)};

// A nested event loop, as a modal dialog or a message box runs one.
void RunModalLoop() {
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

class WorkDoc : public CDocument {
    DECLARE_DYNCREATE(WorkDoc)
};
IMPLEMENT_DYNCREATE(WorkDoc, CDocument)

class WorkView : public CView {
    DECLARE_DYNCREATE(WorkView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(WorkView, CView)

// A document window with a status bar, whose 关闭 takes it down and then says so in a
// modal loop, as a command that closes its window and then shows a message does.
class TellingChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(TellingChild)
public:
    static inline int s_alive = 0;
    static inline bool s_deletedWhileHandling = false;
    bool m_handling = false;
    CStatusBar m_status;
    TellingChild() { ++s_alive; }
    // The bar's window shows the frame's host from inside the window's creation: the
    // window is activated, and the menu bar filled again, deep inside Qt's events.
    int OnCreate(LPCREATESTRUCT cs) override {
        if (CMDIChildWnd::OnCreate(cs) == -1 || !m_status.Create(this)) return -1;
        return 0;
    }
    ~TellingChild() override {
        --s_alive;
        if (m_handling) s_deletedWhileHandling = true;
    }
    void OnCloseAndTell() {
        m_handling = true;
        DestroyWindow();
        RunModalLoop();
        vxtest::WaitUntil([] { return false; }, 30);
        m_handling = false;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TellingChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(TellingChild, CMDIChildWnd)
    ON_COMMAND(kCmdCloseAndTell, OnCloseAndTell)
END_MESSAGE_MAP()

// The main frame's 查看 opens a document window (whose menu takes the menu bar),
// shows a notice and paints it at once, then runs a modal loop: the menu that emits
// the command must outlive all of it.
class WorkFrame : public CMDIFrameWnd {
public:
    CMultiDocTemplate* tmpl = nullptr;
    QPointer<QMenu> emitting;
    bool barFilledAgain = false;
    bool menuAliveAfterPaint = false;
    bool menuAliveAfterModalLoop = false;
    void OnWork() {
        tmpl->OpenDocumentFile(nullptr);
        auto* mw = static_cast<QMainWindow*>(GetWidget());
        barFilledAgain = !mw->menuBar()->actions().contains(emitting ? emitting->menuAction() : nullptr);
        CWnd notice;
        notice.CreateEx(0, nullptr, "正在处理，请稍候……", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 160), nullptr, 0);
        notice.UpdateWindow();
        menuAliveAfterPaint = !emitting.isNull();
        RunModalLoop();
        menuAliveAfterModalLoop = !emitting.isNull();
        notice.DestroyWindow();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(WorkFrame, CMDIFrameWnd)
    ON_COMMAND(kCmdWork, OnWork)
END_MESSAGE_MAP()

struct LifetimeTest : ::testing::Test {
    vxtest::TestPrompts prompts;
    WorkFrame* main = new WorkFrame;
    CMultiDocTemplate tmpl{kDocMenu, RUNTIME_CLASS(WorkDoc), RUNTIME_CLASS(TellingChild), RUNTIME_CLASS(WorkView)};
    void SetUp() override {
        vx::win::RegisterMenu(&kMainMenuTemplate);
        vx::win::RegisterMenu(&kDocMenuTemplate);
        TellingChild::s_alive = 0;
        TellingChild::s_deletedWhileHandling = false;
        main->tmpl = &tmpl;
        ASSERT_TRUE(main->LoadFrame(kMainMenu));
        AfxGetApp()->m_pMainWnd = main;
        main->GetWidget()->resize(800, 600);
        main->ShowWindow(SW_SHOW);
        vxtest::ProcessEvents();
    }
    void TearDown() override {
        tmpl.CloseAllDocuments();
        AfxGetApp()->m_pMainWnd = nullptr;
        main->DestroyWindow();
        vxtest::ProcessEvents();
        EXPECT_EQ(TellingChild::s_alive, 0);
        EXPECT_EQ(vx::win::QueuedDeletionCount(), 0u);
    }
    QMenuBar* Bar() const { return static_cast<QMainWindow*>(main->GetWidget())->menuBar(); }
};

// 系统→查看 opens a document window, which fills the menu bar with its own menu, then
// shows a notice painted at once and runs a modal loop: the 系统 menu, whose
// `triggered` is still being emitted, stays until the event loop has the command back;
// then it goes.
TEST_F(LifetimeTest, AMenuOutlivesTheCommandItEmitsWhateverTheCommandDoes) {
    QPointer<QMenu> system = Bar()->actions().value(0) ? Bar()->actions()[0]->menu() : nullptr;
    ASSERT_TRUE(system);
    main->emitting = system;
    ASSERT_TRUE(vxtest::ChooseMenuCommand(main, kCmdWork));
    EXPECT_TRUE(main->barFilledAgain);
    EXPECT_TRUE(main->menuAliveAfterPaint);
    EXPECT_TRUE(main->menuAliveAfterModalLoop);
    ASSERT_EQ(tmpl.GetDocuments().size(), 1u);
    vxtest::ProcessEvents();
    EXPECT_TRUE(system.isNull());  // nothing of the former menu bar is kept
    EXPECT_EQ(vx::win::QueuedDeletionCount(), 0u);
    // The document window's menu is the bar's now, and works.
    ASSERT_TRUE(vxtest::ChooseMenuCommand(main, kCmdCloseAndTell));
    vxtest::ProcessEvents();
    EXPECT_EQ(TellingChild::s_alive, 0);
}

// A document window's 关闭 takes its own frame down and then runs a modal loop (a
// message): the frame object is not deleted under its handler, and is deleted once
// the event loop has the command back.
TEST_F(LifetimeTest, AFrameIsNotDeletedUnderItsOwnHandler) {
    ASSERT_TRUE(tmpl.OpenDocumentFile(nullptr));
    vxtest::ProcessEvents();
    ASSERT_EQ(TellingChild::s_alive, 1);
    ASSERT_TRUE(vxtest::ChooseMenuCommand(main, kCmdCloseAndTell));
    EXPECT_FALSE(TellingChild::s_deletedWhileHandling);
    vxtest::ProcessEvents();
    EXPECT_EQ(TellingChild::s_alive, 0);
}

}  // namespace
