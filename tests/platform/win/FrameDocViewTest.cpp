// Frames, MDI children, documents, views and templates: opening, command
// routing, closing and the document file round trip.
#include <gtest/gtest.h>

#include <iterator>

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DocTemplate.h"
#include "platform/win/Document.h"
#include "platform/win/MDIChildWnd.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Menu.h"
#include "platform/win/Resources.h"
#include "platform/win/StatusBar.h"
#include "platform/win/ToolBar.h"
#include "platform/win/View.h"
#include "platform/win/WinApp.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// The handlers below append their name here. A test clears the log, sends one command and expects
// one entry, which shows both who answered and that routing stopped there.
std::vector<CString> g_log;

// A document of one string. Its command ids overlap on purpose with those of the view (200), the
// child frame (201) and the main frame (update of 203), so a wrong routing order changes the log.
class NoteDoc : public CDocument {
    DECLARE_DYNCREATE(NoteDoc)
public:
    CString m_text;
    // Counts the living documents through constructor and destructor; the tests compare it with
    // what the template lists, and TearDown expects 0.
    static int s_alive;
    NoteDoc() { ++s_alive; }
    ~NoteDoc() override { --s_alive; }
    void DeleteContents() override { m_text.Empty(); }
    // Storing and loading must handle the same fields in the same order, since the file holds
    // nothing but what is written here.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) ar << m_text;
        else ar >> m_text;
    }
    void OnShared() { g_log.emplace_back("doc"); }
    void OnDocOnly() { g_log.emplace_back("doc only"); }
    // Disables the item as well as logging, where the main frame's handler for the same id 203
    // enables it.
    void OnUpdateShared(CCmdUI* ui) { ui->Enable(FALSE); g_log.emplace_back("doc update"); }
    DECLARE_MESSAGE_MAP()
};
int NoteDoc::s_alive = 0;
IMPLEMENT_DYNCREATE(NoteDoc, CDocument)
BEGIN_MESSAGE_MAP(NoteDoc, CDocument)
    ON_COMMAND(200, OnShared)
    ON_COMMAND(201, OnDocOnly)
    ON_UPDATE_COMMAND_UI(203, OnUpdateShared)
END_MESSAGE_MAP()

class NoteView : public CView {
    DECLARE_DYNCREATE(NoteView)
public:
    int m_initial = 0, m_updates = 0;
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { ++m_initial; CView::OnInitialUpdate(); }
    // Counts the calls and passes them on to the base class. The base initial update leads here
    // too, so a newly opened view already stands at 1.
    void OnUpdate(CView* s, LPARAM h, CObject* o) override { ++m_updates; CView::OnUpdate(s, h, o); }
    void OnShared() { g_log.emplace_back("view"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(NoteView, CView)
BEGIN_MESSAGE_MAP(NoteView, CView)
    ON_COMMAND(200, OnShared)
END_MESSAGE_MAP()

class NoteChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(NoteChild)
public:
    void OnChild() { g_log.emplace_back("child"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(NoteChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(NoteChild, CMDIChildWnd)
    ON_COMMAND(201, OnChild)
    ON_COMMAND(202, OnChild)
END_MESSAGE_MAP()

class MainFrame : public CMDIFrameWnd {
public:
    void OnMain() { g_log.emplace_back("main"); }
    void OnUpdateMain(CCmdUI* ui) { ui->Enable(TRUE); g_log.emplace_back("main update"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MainFrame, CMDIFrameWnd)
    ON_COMMAND(202, OnMain)
    ON_COMMAND(204, OnMain)
    ON_UPDATE_COMMAND_UI(203, OnUpdateMain)
END_MESSAGE_MAP()

struct FrameDocViewTest : ::testing::Test {
    // Records the message boxes in messages and answers them from messageAnswers, so that no test
    // waits for a user.
    vxtest::TestPrompts prompts;
    vxtest::TempDir dir;
    // Made with new for each test and ended through DestroyWindow; the fixture holds a plain
    // pointer and does not delete it.
    MainFrame* main = new MainFrame;
    // The classes are given in the order document, frame, view. Resource id 0 leaves the child
    // windows without a menu or an accelerator table of their own.
    CMultiDocTemplate tmpl{0, RUNTIME_CLASS(NoteDoc), RUNTIME_CLASS(NoteChild), RUNTIME_CLASS(NoteView)};
    void SetUp() override {
        // A plain 16 by 16 picture under id 128, in a colour that the icon check can tell from a
        // default window icon.
        vx::win::RegisterIcon(128, [] {
            QImage img(16, 16, QImage::Format_ARGB32);
            img.fill(QColor(0, 100, 0));
            return img;
        });
        g_log.clear();
        ASSERT_TRUE(main->LoadFrame(0));
        AfxGetApp()->m_pMainWnd = main;
    }
    void TearDown() override {
        // Documents close first, while their frames still have a main window. The application's
        // pointer is cleared before that window goes, and the event loop must run before the
        // count, because windows and documents may be deleted only there.
        tmpl.CloseAllDocuments();
        AfxGetApp()->m_pMainWnd = nullptr;
        main->DestroyWindow();
        vxtest::ProcessEvents();
        EXPECT_EQ(NoteDoc::s_alive, 0);
    }
    CString Path(const char* name) { return CString(dir.file(name).c_str()); }
};

TEST_F(FrameDocViewTest, OpensDocumentsInChildFramesAndRoutesCommandsViewDocumentFrameApp) {
    // A null path asks for a new, untitled document instead of reading a file.
    CDocument* doc = tmpl.OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), CString("无标题"));
    ASSERT_EQ(doc->GetViews().size(), 1u);
    auto* view = static_cast<NoteView*>(doc->GetViews()[0]);
    EXPECT_EQ(view->m_initial, 1);
    EXPECT_EQ(view->GetDocument(), doc);
    CMDIChildWnd* child = main->MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetActiveView(), view);
    // The document window shows the program's icon (128; its resource has none), never Qt's.
    ASSERT_NE(vx::win::LoadIconResource(128), nullptr);
    EXPECT_EQ(child->GetIcon(TRUE), vx::win::LoadIconResource(128));
    // Compares a pixel from the middle of the picture, so the test covers what the Qt window
    // really shows and not just the icon handle.
    EXPECT_EQ(child->GetWidget()->windowIcon().pixmap(16).toImage().pixelColor(8, 8),
              vx::win::IconImage(vx::win::LoadIconResource(128))->pixelColor(8, 8));
    EXPECT_EQ(view->GetParentFrame(), child);
    EXPECT_EQ(child->GetParent(), main->GetMDIClient());
    EXPECT_EQ(main->GetActiveDocument(), doc);

    // The first target along view, document, child frame, main frame wins.
    const struct { UINT id; const char* who; } cases[] = {
        {200, "view"}, {201, "doc only"}, {202, "child"}, {204, "main"}};
    // 200 is handled by view and document, 201 by document and child frame, 202 by child and main
    // frame, 204 by the main frame alone. Each neighbouring pair on the route is thus tested once,
    // and the expected name is the nearer of the two.
    for (const auto& c : cases) {
        g_log.clear();
        main->SendMessage(WM_COMMAND, c.id);
        ASSERT_EQ(g_log.size(), 1u) << c.id;
        EXPECT_EQ(g_log[0], CString(c.who)) << c.id;
    }
    // Updates follow the same order: the document answers before the main frame.
    g_log.clear();
    // Id 203 has update handlers in the document and the main frame. A single log entry shows that
    // the main frame was not asked once the document had answered.
    CCmdUI ui;
    ui.m_nID = 203;
    ui.DoUpdate(main, TRUE);
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0], CString("doc update"));
    // The question is put to the main frame, yet 201 is handled only by the document and the child
    // frame, so the search must follow the active window's route. No map here has 299.
    EXPECT_TRUE(main->HasCommandHandler(201));
    EXPECT_FALSE(main->HasCommandHandler(299));

    // UpdateAllViews skips the sender.
    doc->UpdateAllViews(nullptr);
    // One update came with the initial update and one from this call with no sender. The next call
    // names the view itself as sender, so the count stays at 2.
    EXPECT_EQ(view->m_updates, 2);
    doc->UpdateAllViews(view);
    EXPECT_EQ(view->m_updates, 2);
}

// A key pressed in a document window: the active child frame's accelerators
// first, then the main frame's; the command takes the main frame's route.
TEST_F(FrameDocViewTest, KeysUseTheActiveChildsAcceleratorsBeforeTheMainFrames) {
    // Ctrl+P stands in both tables with different commands, 200 here and 204 in the main frame's,
    // so the log tells which table was used. The tables are registered by address, and static
    // storage keeps them valid after the test returns.
    static const vx::win::AccelTemplate childKeys[] = {{vx::win::FCONTROL, 'P', 200}, {0, VK_F2, 201}};
    static const vx::win::AccelTableTemplate childTable = {9310, childKeys, std::size(childKeys)};
    static const vx::win::AccelTemplate mainKeys[] = {{vx::win::FCONTROL, 'P', 204}, {vx::win::FCONTROL, 'S', 204}};
    static const vx::win::AccelTableTemplate mainTable = {9311, mainKeys, std::size(mainKeys)};
    vx::win::RegisterAccelerators(&childTable);
    vx::win::RegisterAccelerators(&mainTable);
    ASSERT_TRUE(main->LoadAccelTable(9311));
    // The template's resource id equals that of childTable; this is what gives its child frames
    // these accelerators.
    CMultiDocTemplate keyed{9310, RUNTIME_CLASS(NoteDoc), RUNTIME_CLASS(NoteChild), RUNTIME_CLASS(NoteView)};
    CDocument* doc = keyed.OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    CView* view = doc->GetViews()[0];
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* who;
    } cases[] = {{Qt::Key_P, Qt::ControlModifier, "view"},
                 {Qt::Key_F2, Qt::NoModifier, "doc only"},
                 {Qt::Key_S, Qt::ControlModifier, "main"}};
    for (const auto& c : cases) {
        g_log.clear();
        // Ctrl+P gives 200 and ends at the view, F2 gives 201 and ends at the document, and Ctrl+S
        // is missing from the child's table, so the main frame's 204 answers.
        vxtest::PressKey(view, c.key, c.modifiers);
        ASSERT_EQ(g_log.size(), 1u) << c.who;
        EXPECT_EQ(g_log[0], CString(c.who));
    }
    // TearDown closes only the documents of tmpl, so this template's must be closed here. The
    // check that follows also needs the child window gone.
    keyed.CloseAllDocuments();
    // Without a document window the main frame's own table answers.
    g_log.clear();
    vxtest::PressKey(main, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(g_log, (std::vector<CString>{"main"}));
}

// The window menu's commands: a second window on the active document, cascade
// and tile; none of them without a document window.
TEST_F(FrameDocViewTest, WindowCommandsActOnTheDocumentWindows) {
    // Keeps the last state given to Enable. The start value -1 means that Enable was not called at
    // all, which neither expected value, 0 or 1, would hide.
    struct StateUI : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override {
            enabled = on ? 1 : 0;
            CCmdUI::Enable(on);
        }
    };
    auto enabled = [&](UINT id) {
        StateUI ui;
        ui.m_nID = id;
        ui.DoUpdate(main, TRUE);
        return ui.enabled;
    };
    for (UINT id : {ID_WINDOW_NEW, ID_WINDOW_ARRANGE, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ}) EXPECT_EQ(enabled(id), 0);
    // Gives the document area a real size before the windows are arranged; the tile and cascade
    // checks compare geometry.
    main->GetWidget()->resize(800, 600);
    main->ShowWindow(SW_SHOW);
    CDocument* doc = tmpl.OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    for (UINT id : {ID_WINDOW_NEW, ID_WINDOW_ARRANGE, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ}) EXPECT_EQ(enabled(id), 1);

    main->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    ASSERT_EQ(doc->GetViews().size(), 2u);
    // Both views belong to the same document but must sit in different frames, and the new frame
    // becomes the active one.
    CFrameWnd* first = doc->GetViews()[0]->GetParentFrame();
    CFrameWnd* second = doc->GetViews()[1]->GetParentFrame();
    ASSERT_NE(first, second);
    EXPECT_EQ(main->MDIGetActive(), second);

    main->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
    // Tiled windows may not overlap at all, whereas for cascaded ones it is enough that their top
    // left corners differ.
    EXPECT_FALSE(first->GetWidget()->geometry().intersects(second->GetWidget()->geometry()));
    main->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE);
    EXPECT_NE(first->GetWidget()->geometry().topLeft(), second->GetWidget()->geometry().topLeft());

    // Closing one of the two windows keeps the document in the other.
    second->SendMessage(WM_CLOSE);
    vxtest::ProcessEvents();
    EXPECT_EQ(doc->GetViews().size(), 1u);
    EXPECT_EQ(NoteDoc::s_alive, 1);
}

TEST_F(FrameDocViewTest, SavesAndOpensThroughSerializeAndReportsUnopenableFiles) {
    auto* doc = static_cast<NoteDoc*>(tmpl.OpenDocumentFile(nullptr));
    doc->m_text = "凭证";
    // Set by hand, because writing to m_text directly does not mark the document; otherwise the
    // later check that saving clears the flag would prove nothing.
    doc->SetModifiedFlag();
    CString path = Path("a.note");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    EXPECT_FALSE(doc->IsModified());

    // The first document stays open, so the text can only have come from the file, and the
    // template then lists two documents.
    auto* again = static_cast<NoteDoc*>(tmpl.OpenDocumentFile(path));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_text, CString("凭证"));
    EXPECT_EQ(again->GetPathName(), path);
    EXPECT_EQ(again->GetTitle(), CString("a.note"));
    EXPECT_EQ(tmpl.GetDocuments().size(), 2u);

    // A missing file and a damaged one: one prompt each, no document, no frame left behind.
    CFile bad(Path("bad.note"), CFile::modeCreate | CFile::modeWrite);
    // Two bytes that do not load as a string: the file opens, but reading it in Serialize fails.
    // The missing file fails earlier, on opening, so the loop covers both stages.
    bad.Write("\xFF\xFF", 2);
    bad.Close();
    for (const char* name : {"missing.note", "bad.note"}) {
        // Cleared for each name so that the size check counts the prompts of one attempt only.
        prompts.messages.clear();
        EXPECT_EQ(tmpl.OpenDocumentFile(Path(name)), nullptr) << name;
        ASSERT_EQ(prompts.messages.size(), 1u) << name;
        EXPECT_EQ(prompts.messages[0].text, CString("打开文档失败。"));
    }
    // Lets pending deletions run before counting. The two documents opened earlier must be the
    // only ones left in the template, in memory and as sub-windows.
    vxtest::ProcessEvents();
    EXPECT_EQ(tmpl.GetDocuments().size(), 2u);
    EXPECT_EQ(NoteDoc::s_alive, 2);
    EXPECT_EQ(main->GetMDIClient()->Area()->subWindowList().size(), 2);
}

TEST_F(FrameDocViewTest, ClosingTheOnlyFrameClosesTheDocument) {
    CDocument* a = tmpl.OpenDocumentFile(nullptr);
    CDocument* b = tmpl.OpenDocumentFile(nullptr);
    ASSERT_TRUE(a && b);
    // The frame is reached through the view, since the document knows its views and not its
    // windows. The document opened last has the active frame.
    auto* frameB = b->GetViews()[0]->GetParentFrame();
    EXPECT_EQ(main->MDIGetActive(), frameB);
    // The sub-window's close box.
    static_cast<QMdiSubWindow*>(frameB->GetWidget())->close();
    vxtest::ProcessEvents();
    EXPECT_EQ(NoteDoc::s_alive, 1);
    ASSERT_EQ(tmpl.GetDocuments().size(), 1u);
    EXPECT_EQ(tmpl.GetDocuments()[0], a);
    EXPECT_EQ(main->MDIGetActive(), a->GetViews()[0]->GetParentFrame());

    // Closing the main window takes the remaining document window with it.
    main->DestroyWindow();
    // Destroying the main window also clears the application's pointer to it.
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr);
    // The document is still listed by the template but has lost its views; TearDown closes it
    // through CloseAllDocuments.
    EXPECT_EQ(tmpl.GetDocuments()[0]->GetViews().size(), 0u);
}

}  // namespace

namespace {

TEST_F(FrameDocViewTest, SaveModifiedAsksOnlyForAModifiedDocument) {
    auto* doc = static_cast<NoteDoc*>(tmpl.OpenDocumentFile(nullptr));
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(prompts.messages.empty());

    doc->SetModifiedFlag();
    doc->SetTitle("笔记");
    // The answers are used in order by the three SaveModified calls below: Cancel refuses the
    // close, No allows it without saving, and Yes tries to save. The unmodified document above
    // asked nothing and used none.
    prompts.messageAnswers = {IDCANCEL, IDNO, IDYES};
    EXPECT_FALSE(doc->SaveModified());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("是否保存对 笔记 的更改？"));
    // The low four bits hold the set of buttons; the mask drops the icon and other flags.
    EXPECT_EQ(prompts.messages[0].type & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_TRUE(doc->SaveModified());
    // Yes without a path cannot save: the close is refused.
    EXPECT_FALSE(doc->SaveModified());

    doc->m_text = "存";
    doc->SetPathName(Path("n.note"));
    // With a path set, saving goes through, clears the flag and leaves the file that GetStatus
    // then finds.
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_FALSE(doc->IsModified());
    CFileStatus status;
    EXPECT_TRUE(CFile::GetStatus(Path("n.note"), status));
}

}  // namespace

namespace {

// The first number of an item is its depth: the popup stands at 0 and its command at 1, so this
// menu bar has one top-level entry.
const vx::win::MenuItemTemplate kMainItems[] = {{0, MF_POPUP, 0, "主"}, {1, 0, 300, "甲"}};
const vx::win::MenuTemplate kMainMenu = {7970, kMainItems, std::size(kMainItems)};
const vx::win::MenuItemTemplate kDocItems[] = {{0, MF_POPUP, 0, "文档"}, {1, 0, 301, "乙"}};
const vx::win::MenuTemplate kDocMenu = {7971, kDocItems, std::size(kDocItems)};

// A child frame with the framework's standard status bar.
class BarChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(BarChild)
public:
    int OnCreate(LPCREATESTRUCT cs) override {
        // The base class creates the window first, since the bar needs it as parent. Returning -1
        // makes the creation of the frame fail.
        if (CMDIChildWnd::OnCreate(cs) == -1 || !m_status.Create(this)) return -1;
        return 0;
    }
    CStatusBar m_status;
};
IMPLEMENT_DYNCREATE(BarChild, CMDIChildWnd)

TEST(SharedMenuTest, TheActiveChildsTemplateMenuIsTheMenuBarAndTheStandardBarsToggle) {
    vxtest::TestPrompts prompts;
    vx::win::RegisterMenu(&kMainMenu);
    vx::win::RegisterMenu(&kDocMenu);
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(7970));
    AfxGetApp()->m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
    // The two templates differ only in their resource id: 7971 has a registered menu, while 0 has
    // none and so no shared menu.
    CMultiDocTemplate withMenu{7971, RUNTIME_CLASS(NoteDoc), RUNTIME_CLASS(BarChild), RUNTIME_CLASS(NoteView)};
    CMultiDocTemplate without{0, RUNTIME_CLASS(NoteDoc), RUNTIME_CLASS(BarChild), RUNTIME_CLASS(NoteView)};
    CMenu* mainMenu = main->GetMenu();
    ASSERT_TRUE(mainMenu);
    ASSERT_TRUE(withMenu.GetSharedMenu());
    EXPECT_FALSE(without.GetSharedMenu());

    CDocument* a = withMenu.OpenDocumentFile(nullptr);
    ASSERT_TRUE(a);
    vxtest::ProcessEvents();
    // The bar is the template's own menu object and not a copy, which is why the item appended
    // below is still there later.
    EXPECT_EQ(main->GetMenu(), withMenu.GetSharedMenu());
    // Changes to the bar stay with the template.
    main->GetMenu()->AppendMenu(0, 302, "丙");
    CDocument* b = without.OpenDocumentFile(nullptr);
    ASSERT_TRUE(b);
    vxtest::ProcessEvents();
    // The window now active has no menu of its own, so the main frame's menu returns although the
    // first document is still open.
    EXPECT_EQ(main->GetMenu(), mainMenu);
    auto* child = static_cast<BarChild*>(main->MDIGetActive());
    ASSERT_TRUE(child && child->m_status.IsVisible());
    // Sent to the main frame but carried out by the active child, whose bar it hides; the second
    // send shows it again.
    main->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_FALSE(child->m_status.IsVisible());
    main->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_TRUE(child->m_status.IsVisible());
    // The view stays the frame's client beside its bar.
    EXPECT_TRUE(b->GetViews()[0]->GetWidget()->isVisible());

    // Closing this document makes the other one active again, and its menu comes back with two
    // top-level entries: the popup from the template and item 302 appended earlier.
    b->OnCloseDocument();
    vxtest::ProcessEvents();
    EXPECT_EQ(main->GetMenu(), withMenu.GetSharedMenu());
    EXPECT_EQ(main->GetMenu()->GetMenuItemCount(), 2u);
    a->OnCloseDocument();
    vxtest::ProcessEvents();
    EXPECT_EQ(main->GetMenu(), mainMenu);
    // This test has no fixture, so it clears the application's pointer and destroys the window
    // itself, in the same order as TearDown above.
    AfxGetApp()->m_pMainWnd = nullptr;
    main->DestroyWindow();
    vxtest::ProcessEvents();
}

}  // namespace

namespace {

// A document window with a tool bar of its own: its buttons follow the update handlers of the
// commands' route at idle time, the view first, then the main frame.
constexpr UINT kChildBar = 7975;
// The 0 is a separator. It has no picture but does take an index, so 205, 206 and 207 are buttons
// 0, 2 and 3, and the bitmap is 3 x 16 = 48 pixels wide.
const UINT kChildButtons[] = {205, 0, 206, 207};
const vx::win::ToolBarTemplate kChildTools = {kChildBar, 16, 15, kChildButtons, std::size(kChildButtons)};

class ToolView : public CView {
    DECLARE_DYNCREATE(ToolView)
public:
    BOOL m_enable = FALSE;
    void OnDraw(CDC*) override {}
    // Empty, but it gives 205 a command handler, so that the button's state depends on
    // OnUpdatePost and not on a missing handler.
    void OnPost() {}
    void OnUpdatePost(CCmdUI* ui) { ui->Enable(m_enable); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(ToolView, CView)
BEGIN_MESSAGE_MAP(ToolView, CView)
    ON_COMMAND(205, OnPost)
    ON_UPDATE_COMMAND_UI(205, OnUpdatePost)
END_MESSAGE_MAP()

class ToolChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(ToolChild)
public:
    int OnCreate(LPCREATESTRUCT cs) override {
        // The bar must exist and have its buttons before it is docked, and both the bar and the
        // frame must allow docking before DockControlBar is called.
        if (CMDIChildWnd::OnCreate(cs) == -1 || !m_tools.CreateEx(this) || !m_tools.LoadToolBar(kChildBar)) return -1;
        m_tools.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_tools);
        return 0;
    }
    CToolBar m_tools;
};
IMPLEMENT_DYNCREATE(ToolChild, CMDIChildWnd)

class ToolMain : public CMDIFrameWnd {
public:
    // 206 has a command handler and no update handler; that alone is enough to keep its button
    // enabled.
    void OnMainCommand() {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ToolMain, CMDIFrameWnd)
    ON_COMMAND(206, OnMainCommand)
END_MESSAGE_MAP()

TEST(ChildToolBarTest, TheActiveDocumentWindowsBarFollowsItsCommandsAtIdleTime) {
    vxtest::TestPrompts prompts;
    vx::win::RegisterToolBar(&kChildTools);
    vx::win::RegisterBitmap(kChildBar, [] {
        QImage img(48, 15, QImage::Format_RGB32);
        img.fill(QColor(192, 192, 192));
        return img;
    });
    auto* main = new ToolMain;
    ASSERT_TRUE(main->LoadFrame(0));
    AfxGetApp()->m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
    CMultiDocTemplate tmpl{0, RUNTIME_CLASS(NoteDoc), RUNTIME_CLASS(ToolChild), RUNTIME_CLASS(ToolView)};
    CDocument* doc = tmpl.OpenDocumentFile(nullptr);
    ASSERT_TRUE(doc);
    vxtest::ProcessEvents();
    auto* child = dynamic_cast<ToolChild*>(main->MDIGetActive());
    ASSERT_TRUE(child);
    auto* view = static_cast<ToolView*>(doc->GetViews()[0]);
    // Button states are refreshed at idle time, so the test calls OnIdle itself, and again after
    // changing m_enable; setting the field alone does not touch the button.
    AfxGetApp()->OnIdle(0);
    EXPECT_TRUE(child->m_tools.GetButtonStyle(0) & TBBS_DISABLED) << "the view's update handler disables it";
    EXPECT_FALSE(child->m_tools.GetButtonStyle(2) & TBBS_DISABLED) << "the main frame handles it";
    EXPECT_TRUE(child->m_tools.GetButtonStyle(3) & TBBS_DISABLED) << "nothing handles it";
    view->m_enable = TRUE;
    AfxGetApp()->OnIdle(0);
    EXPECT_FALSE(child->m_tools.GetButtonStyle(0) & TBBS_DISABLED);
    doc->OnCloseDocument();
    AfxGetApp()->m_pMainWnd = nullptr;
    main->DestroyWindow();
    vxtest::ProcessEvents();
}

// The menu and the accelerator table share id 7972, so the one LoadFrame call gives the window
// both ways to the command 310.
const vx::win::MenuItemTemplate kQuitItems[] = {{0, MF_POPUP, 0, "文件"}, {1, 0, 310, "退出"}};
const vx::win::MenuTemplate kQuitMenu = {7972, kQuitItems, std::size(kQuitItems)};
const vx::win::AccelTemplate kQuitKeys[] = {{vx::win::FALT, 'X', 310}};
const vx::win::AccelTableTemplate kQuitAccel = {7972, kQuitKeys, std::size(kQuitKeys)};

// A main window whose command closes it, as 文件→退出 does.
class QuittingFrame : public CMDIFrameWnd {
public:
    // SendMessage returns only after the close has been handled, so the window is destroyed while
    // its own menu or key event is still being processed.
    void OnQuit() { SendMessage(WM_CLOSE); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(QuittingFrame, CMDIFrameWnd)
    ON_COMMAND(310, OnQuit)
END_MESSAGE_MAP()

// A command that destroys the main window, reached from its menu or its keys: the
// menu or the window whose signal or event is being handled is still there when the
// handler returns, hidden, and is gone once the event loop has run.
TEST(CommandSourceTest, AMenuOrKeyThatClosesTheMainWindowOutlivesItsCommand) {
    vxtest::TestPrompts prompts;
    vx::win::RegisterMenu(&kQuitMenu);
    vx::win::RegisterAccelerators(&kQuitAccel);
    CMultiDocTemplate tmpl{0, RUNTIME_CLASS(NoteDoc), RUNTIME_CLASS(NoteChild), RUNTIME_CLASS(NoteView)};
    for (const bool byMenu : {true, false}) {
        SCOPED_TRACE(byMenu ? "menu" : "key");
        auto* main = new QuittingFrame;
        ASSERT_TRUE(main->LoadFrame(7972));
        AfxGetApp()->m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        ASSERT_TRUE(tmpl.OpenDocumentFile(nullptr));
        auto* mw = qobject_cast<QMainWindow*>(main->GetWidget());
        ASSERT_TRUE(mw);
        // A QPointer turns null when its object is deleted, so it can be asked about the window
        // afterwards without touching freed memory.
        QPointer<QMainWindow> window(mw);
        bool sourceAliveAfter = false, windowHiddenAfter = false;
        if (byMenu) {
            QMenu* file = mw->menuBar()->actions().value(0) ? mw->menuBar()->actions()[0]->menu() : nullptr;
            ASSERT_TRUE(file);
            // Emitted by hand, since the menu is not really opened; the item is looked for only
            // after the menu has been told that it is about to show.
            emit file->aboutToShow();
            ASSERT_EQ(file->actions().size(), 1);
            QPointer<QMenu> menu(file);
            // Connected after the menu's own handler: it runs once that one has returned.
            QObject::connect(file, &QMenu::triggered, [&](QAction*) {
                sourceAliveAfter = !menu.isNull();
                windowHiddenAfter = window && !window->isVisible();
            });
            // Chosen from the event loop, as a click on the item is.
            QAction* quit = file->actions()[0];
            QMetaObject::invokeMethod(file, [quit] { quit->trigger(); }, Qt::QueuedConnection);
            vxtest::ProcessEvents();
        } else {
            CView* view = tmpl.GetDocuments()[0]->GetViews()[0];
            // The key is sent to the view's widget, so this is the object that has to survive
            // until PressKey returns.
            QPointer<QWidget> target(view->GetWidget());
            vxtest::PressKey(view, Qt::Key_X, Qt::AltModifier);
            sourceAliveAfter = !target.isNull();
            windowHiddenAfter = window && !window->isVisible();
        }
        EXPECT_TRUE(sourceAliveAfter);
        EXPECT_TRUE(windowHiddenAfter);
        EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr);
        // Running the event loop carries out the deferred deletion, so the window must be gone
        // right after it.
        vxtest::ProcessEvents();
        EXPECT_TRUE(window.isNull());
        // The document has outlived its window, so it is closed here before the next round opens a
        // new one.
        tmpl.CloseAllDocuments();
    }
}

}  // namespace
