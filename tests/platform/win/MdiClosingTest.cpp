// Closing document windows of a main frame whose document windows show maximised:
// every way of closing one, and the main frame's bars around them.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>

#include "platform/win/DocTemplate.h"
#include "platform/win/Document.h"
#include "platform/win/MDIChildWnd.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Menu.h"
#include "platform/win/QtText.h"
#include "platform/win/Resources.h"
#include "platform/win/StatusBar.h"
#include "platform/win/View.h"
#include "platform/win/WinApp.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

constexpr UINT kCmdClose = 330;
const vx::win::MenuItemTemplate kFileItems[] = {{0, MF_POPUP, 0, "文件"},      {1, 0, kCmdClose, "关闭"},
                                                 {0, MF_POPUP, 0, "窗口(&W)"}, {1, 0, ID_WINDOW_CASCADE, "层叠(&C)"},
                                                 {1, 0, ID_WINDOW_TILE_HORZ, "平铺(&T)"}};
const vx::win::MenuTemplate kFileMenu = {7980, kFileItems, std::size(kFileItems)};

class PlainDoc : public CDocument {
    DECLARE_DYNCREATE(PlainDoc)
public:
    static int s_alive;
    PlainDoc() { ++s_alive; }
    ~PlainDoc() override { --s_alive; }
    void OnFileClose() {
        if (SaveModified()) OnCloseDocument();
    }
    DECLARE_MESSAGE_MAP()
};
int PlainDoc::s_alive = 0;
IMPLEMENT_DYNCREATE(PlainDoc, CDocument)
BEGIN_MESSAGE_MAP(PlainDoc, CDocument)
    ON_COMMAND(kCmdClose, OnFileClose)
END_MESSAGE_MAP()

class PlainView : public CView {
    DECLARE_DYNCREATE(PlainView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(PlainView, CView)

// A document window that always shows maximised, with a status bar of its own.
class MaxChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(MaxChild)
public:
    CStatusBar m_status;
    int OnCreate(LPCREATESTRUCT cs) override {
        if (CMDIChildWnd::OnCreate(cs) == -1 || !m_status.Create(this)) return -1;
        return 0;
    }
    void ActivateFrame(int nCmdShow) override {
        MDIMaximize();
        CMDIChildWnd::ActivateFrame(nCmdShow);
    }
};
IMPLEMENT_DYNCREATE(MaxChild, CMDIChildWnd)

struct MdiClosingTest : ::testing::Test {
    vxtest::TestPrompts prompts;
    CMDIFrameWnd* main = new CMDIFrameWnd;
    CStatusBar status;
    CMultiDocTemplate tmpl{0, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(MaxChild), RUNTIME_CLASS(PlainView)};
    const UINT indicators[2] = {ID_SEPARATOR, ID_SEPARATOR};
    void SetUp() override {
        vx::win::RegisterMenu(&kFileMenu);
        ASSERT_TRUE(main->LoadFrame(7980));
        AfxGetApp()->m_pMainWnd = main;
        main->GetWidget()->resize(800, 600);
        ASSERT_TRUE(status.Create(main));
        ASSERT_TRUE(status.SetIndicators(indicators, 2));
        main->ShowWindow(SW_SHOW);
        main->RecalcLayout();
        vxtest::ProcessEvents();
    }
    void TearDown() override {
        tmpl.CloseAllDocuments();
        if (AfxGetApp()->m_pMainWnd == main) {
            AfxGetApp()->m_pMainWnd = nullptr;
            main->DestroyWindow();
        }
        vxtest::ProcessEvents();
        EXPECT_EQ(PlainDoc::s_alive, 0);
    }
    CString Title() const { return main->GetWindowText(); }
    // The main frame's status bar is shown along the bottom of its window.
    void ExpectMainBars(const char* when) {
        SCOPED_TRACE(when);
        QWidget* bar = status.GetWidget();
        ASSERT_TRUE(bar);
        EXPECT_TRUE(bar->isVisible());
        const QRect inMain(bar->mapTo(main->GetWidget(), QPoint(0, 0)), bar->size());
        EXPECT_GT(inMain.height(), 0);
        EXPECT_EQ(inMain.bottom(), main->GetWidget()->rect().bottom());
        QWidget* area = main->GetMDIClient()->GetWidget();
        const QRect areaInMain(area->mapTo(main->GetWidget(), QPoint(0, 0)), area->size());
        EXPECT_LE(areaInMain.bottom(), inMain.top());
    }
};

// Runs `work` from the event loop, as a click or a key reaches the program.
void FromEventLoop(std::function<void()> work) {
    QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
    vxtest::ProcessEvents();
    vxtest::ProcessEvents();
}

// A left click at a point of a widget that is not a window of the program.
void ClickWidget(QWidget* w, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent ev(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                       type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    }
}

// Each way of closing the active document window while another one stays open,
// both shown maximised: the closed document goes, the other one stays maximised
// and active with its bars, and nothing of the closed window is used after it.
TEST_F(MdiClosingTest, EveryWayOfClosingTheActiveDocumentWindow) {
    enum Way { kCloseBox, kFileClose, kCtrlF4 };
    for (Way way : {kCloseBox, kFileClose, kCtrlF4}) {
        SCOPED_TRACE(way == kCloseBox ? "close box" : way == kFileClose ? "文件→关闭" : "Ctrl+F4");
        CDocument* stays = tmpl.OpenDocumentFile(nullptr);
        CDocument* goes = tmpl.OpenDocumentFile(nullptr);
        ASSERT_TRUE(stays && goes);
        vxtest::ProcessEvents();
        auto* goingFrame = static_cast<MaxChild*>(main->MDIGetActive());
        ASSERT_EQ(goingFrame, goes->GetViews()[0]->GetParentFrame());
        ASSERT_TRUE(goingFrame->IsMaximized());
        QPointer<QWidget> goingWidget(goingFrame->GetWidget());
        // A changed document is asked about, once, whatever the way.
        goes->SetModifiedFlag();
        prompts.messages.clear();
        prompts.messageAnswers = {IDNO};
        switch (way) {
        case kCloseBox: {
            // A maximised window's boxes sit in the main window's menu bar.
            QMenuBar* bar = static_cast<QMainWindow*>(main->GetWidget())->menuBar();
            QWidget* boxes = bar->cornerWidget(Qt::TopRightCorner);
            ASSERT_TRUE(boxes);
            QStyleOptionComplex opt;
            opt.initFrom(boxes);
            opt.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
            const QRect close = boxes->style()->subControlRect(QStyle::CC_MdiControls, &opt, QStyle::SC_MdiCloseButton, boxes);
            ASSERT_FALSE(close.isEmpty());
            QPointer<QWidget> box(boxes);
            FromEventLoop([&] { ClickWidget(box, close.center()); });
            break;
        }
        case kFileClose: {
            QMenu* file = static_cast<QMainWindow*>(main->GetWidget())->menuBar()->actions()[0]->menu();
            ASSERT_TRUE(file);
            emit file->aboutToShow();
            QAction* item = file->actions().value(0);
            ASSERT_TRUE(item);
            FromEventLoop([item] { item->trigger(); });
            break;
        }
        case kCtrlF4:
            FromEventLoop([&] { vxtest::PressKey(goes->GetViews()[0], Qt::Key_F4, Qt::ControlModifier); });
            break;
        }
        vxtest::ProcessEvents();
        EXPECT_EQ(prompts.messages.size(), 1u);
        EXPECT_TRUE(goingWidget.isNull());
        ASSERT_EQ(tmpl.GetDocuments().size(), 1u);
        EXPECT_EQ(tmpl.GetDocuments()[0], stays);
        auto* stayingFrame = static_cast<MaxChild*>(main->MDIGetActive());
        ASSERT_EQ(stayingFrame, stays->GetViews()[0]->GetParentFrame());
        EXPECT_TRUE(stayingFrame->IsMaximized());
        EXPECT_TRUE(stayingFrame->GetWidget()->isVisible());
        EXPECT_TRUE(stayingFrame->m_status.GetWidget()->isVisible());
        ExpectMainBars("after the close");
        EXPECT_EQ(Title(), main->GetTitle() + " - [" + stayingFrame->GetWindowText() + "]");
        tmpl.CloseAllDocuments();
        vxtest::ProcessEvents();
        // Nothing of the closed windows stays in the caption.
        EXPECT_EQ(Title(), main->GetTitle());
    }
}

// Closing the main window with documents open: a changed one is asked about (a
// cancel keeps everything open), then every document closes with its windows.
TEST_F(MdiClosingTest, ClosingTheMainWindowWithDocumentsOpen) {
    ASSERT_TRUE(tmpl.OpenDocumentFile(nullptr));
    CDocument* changed = tmpl.OpenDocumentFile(nullptr);
    ASSERT_TRUE(changed);
    changed->SetModifiedFlag();
    vxtest::ProcessEvents();
    QPointer<QWidget> window(main->GetWidget());
    prompts.messageAnswers = {IDCANCEL, IDNO};
    FromEventLoop([&] { window->close(); });
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_FALSE(window.isNull());
    EXPECT_EQ(tmpl.GetDocuments().size(), 2u);
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, main);

    FromEventLoop([&] { window->close(); });
    vxtest::ProcessEvents();
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr);
    EXPECT_TRUE(tmpl.GetDocuments().empty());
    EXPECT_EQ(PlainDoc::s_alive, 0);
}

// Documents in windows that open as they are, beside the maximised ones.
struct MdiTitleTest : MdiClosingTest {
    CMultiDocTemplate plain{0, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(PlainView)};
    void TearDown() override {
        plain.CloseAllDocuments();
        MdiClosingTest::TearDown();
    }
    CDocument* Open(CMultiDocTemplate& t, const char* title) {
        CDocument* doc = t.OpenDocumentFile(nullptr);
        if (doc) doc->SetTitle(title);
        vxtest::ProcessEvents();
        return doc;
    }
    static CMDIChildWnd* FrameOf(CDocument* doc) {
        return static_cast<CMDIChildWnd*>(doc->GetViews()[0]->GetParentFrame());
    }
    // The window menu as it opens: the texts of its items, a check mark as "*".
    std::vector<std::string> WindowMenu() {
        QMenu* menu = static_cast<QMainWindow*>(main->GetWidget())->menuBar()->actions().value(1)->menu();
        EXPECT_TRUE(menu);
        if (!menu) return {};
        emit menu->aboutToShow();
        std::vector<std::string> items;
        for (QAction* a : menu->actions())
            items.push_back(a->isSeparator() ? "-" : (a->isChecked() ? "*" : "") + a->text().toStdString());
        return items;
    }
    void Choose(const QString& text) {
        QMenu* menu = static_cast<QMainWindow*>(main->GetWidget())->menuBar()->actions().value(1)->menu();
        ASSERT_TRUE(menu);
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->text() == text) {
                FromEventLoop([a] { a->trigger(); });
                return;
            }
        ADD_FAILURE() << "no item " << text.toStdString();
    }
};

// The caption names the active document, in brackets while its window is
// maximised, and drops it with its dash when no window is left.
TEST_F(MdiTitleTest, TheCaptionFollowsTheActiveDocumentWindow) {
    main->SetTitle("账套");
    main->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(Title(), "账套");
    CDocument* first = Open(plain, "凭证");
    ASSERT_TRUE(first);
    EXPECT_EQ(Title(), "账套 - 凭证");
    FrameOf(first)->MDIMaximize();
    vxtest::ProcessEvents();
    EXPECT_EQ(Title(), "账套 - [凭证]");
    // A maximised window's new title, and another document that opens maximised.
    first->SetTitle("凭证2");
    vxtest::ProcessEvents();
    EXPECT_EQ(Title(), "账套 - [凭证2]");
    CDocument* second = Open(tmpl, "总账");
    ASSERT_TRUE(second);
    EXPECT_EQ(Title(), "账套 - [总账]");
    // Restored, the document's title follows the frame's after a dash.
    FrameOf(second)->MDIRestore();
    vxtest::ProcessEvents();
    EXPECT_EQ(Title(), "账套 - 总账");
    // The frame's own title changing while a window is maximised.
    FrameOf(first)->MDIActivate();
    FrameOf(first)->MDIMaximize();
    vxtest::ProcessEvents();
    main->SetTitle("账套：公司");
    main->OnUpdateFrameTitle(TRUE);
    vxtest::ProcessEvents();
    EXPECT_EQ(Title(), "账套：公司 - [凭证2]");
    FromEventLoop([&] { tmpl.CloseAllDocuments(); });
    EXPECT_EQ(Title(), "账套：公司 - [凭证2]");
    FromEventLoop([&] { plain.CloseAllDocuments(); });
    EXPECT_EQ(Title(), "账套：公司");
}

// The window menu lists the shown document windows in the order they were
// made, numbered, the active one checked; choosing one activates it, and a
// minimised one comes back.
TEST_F(MdiTitleTest, TheWindowMenuListsTheDocumentWindows) {
    using Items = std::vector<std::string>;
    auto u8 = [](const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); };
    const Items own = {u8(u8"层叠(&C)"), u8(u8"平铺(&T)")};
    CDocument* a = Open(plain, "甲");
    CDocument* b = Open(plain, "乙");
    CDocument* c = Open(plain, "丙");
    ASSERT_TRUE(a && b && c);
    auto with = [&](Items list) {
        Items all = own;
        all.push_back("-");
        all.insert(all.end(), list.begin(), list.end());
        return all;
    };
    EXPECT_EQ(WindowMenu(), with({u8(u8"&1 甲"), u8(u8"&2 乙"), u8(u8"*&3 丙")}));
    FrameOf(a)->ShowWindow(SW_MINIMIZE);
    FrameOf(b)->MDIActivate();
    vxtest::ProcessEvents();
    Choose(QStringLiteral(u"&1 甲"));
    EXPECT_EQ(main->MDIGetActive(), FrameOf(a));
    EXPECT_FALSE(FrameOf(a)->IsIconic());
    // Opening again lists each window once.
    EXPECT_EQ(WindowMenu(), with({u8(u8"*&1 甲"), u8(u8"&2 乙"), u8(u8"&3 丙")}));
    FromEventLoop([&] { b->OnCloseDocument(); });
    EXPECT_EQ(WindowMenu(), with({u8(u8"*&1 甲"), u8(u8"&2 丙")}));
    FromEventLoop([&] { plain.CloseAllDocuments(); });
    EXPECT_EQ(WindowMenu(), own);
}

}  // namespace
