// The window layer and the event loop: errors leaving handlers, idle-time
// command updates of the frame's bars, the frame's menu bar, device contexts
// that outlive what they draw with, and windows shown while work runs.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "TestResources.h"
#include "platform/base/Exception.h"
#include "platform/win/Bitmap.h"
#include "platform/win/Brush.h"
#include "platform/win/PaintDC.h"
#include "platform/win/Pen.h"
#include "platform/win/QtText.h"
#include "platform/win/Resources.h"
#include "platform/win/Button.h"
#include "platform/win/CmdUI.h"
#include "platform/win/ControlBar.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/WinApp.h"
#include "platform/win/WndBridge.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

using namespace wintest;

namespace {

constexpr UINT kCmdNew = 100, kCmdDelete = 101, kCmdUnhandled = 103, kCmdThrow = 300;

class ThrowingWnd : public CWnd {
public:
    int afterwards = 0;
    void OnThrow() { throw CException(CString("凭证已被他人修改，请重新读取。")); }
    void OnTimer(UINT_PTR) override {
        KillTimer(1);
        throw std::runtime_error("timer failed");
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ThrowingWnd, CWnd)
    ON_BN_CLICKED(kCmdThrow, OnThrow)
END_MESSAGE_MAP()

class UpdatingFrame : public CFrameWnd {
public:
    UpdatingFrame() { m_bAutoDelete = FALSE; }
    BOOL m_canDelete = FALSE;
    int m_updates = 0;
    void OnNew() {}
    void OnDelete() {}
    void OnUpdateNew(CCmdUI* ui) {
        ++m_updates;
        ui->Enable(TRUE);
        ui->SetCheck(1);
    }
    void OnUpdateDelete(CCmdUI* ui) { ui->Enable(m_canDelete); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(UpdatingFrame, CFrameWnd)
    ON_COMMAND(kCmdNew, OnNew)
    ON_COMMAND(kCmdDelete, OnDelete)
    ON_UPDATE_COMMAND_UI(kCmdNew, OnUpdateNew)
    ON_UPDATE_COMMAND_UI(kCmdDelete, OnUpdateDelete)
END_MESSAGE_MAP()

// A plain bar with two command buttons, as a tool bar holds them.
class ButtonStrip : public CControlBar {
public:
    CButton newButton, deleteButton;
    BOOL Make(CFrameWnd* frame) {
        if (!CreateBarWindow(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800, nullptr)) return FALSE;
        return newButton.Create("新增", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), this, kCmdNew) &&
               deleteButton.Create("删除", WS_CHILD | WS_VISIBLE, CRect(40, 0, 80, 20), this, kCmdDelete);
    }
};

// Runs the event loop for a while, letting it wait (and so reach idle time).
void RunLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct EventLoopTest : ::testing::Test {
    void SetUp() override { RegisterTestResources(); }
    vxtest::TestPrompts prompts;
};

}  // namespace

TEST_F(EventLoopTest, AnExceptionLeavingAHandlerIsReportedAndTheProgramGoesOn) {
    ThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "窗口", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    CButton button;
    ASSERT_TRUE(button.Create("抛出", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 24), &wnd, kCmdThrow));
    // A click whose command handler throws: a message box with the exception's text.
    static_cast<QPushButton*>(button.GetWidget())->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("凭证已被他人修改，请重新读取。"));
    EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    // Any exception, from a timer too; the window is still there and answers.
    wnd.SetTimer(1, 1);
    QElapsedTimer clock;
    clock.start();
    while (prompts.messages.size() < 2 && clock.elapsed() < 10000) vxtest::ProcessEvents();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, CString("timer failed"));
    EXPECT_TRUE(wnd.GetSafeHwnd());
    static_cast<QPushButton*>(button.GetWidget())->click();
    EXPECT_EQ(prompts.messages.size(), 3u);
}

TEST_F(EventLoopTest, IdleTimeEnablesAndChecksTheBarButtonsOfTheMainFrame) {
    UpdatingFrame frame;
    ASSERT_TRUE(frame.LoadFrame(kMenuFrame, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    frame.EnableDocking(CBRS_ALIGN_ANY);
    ButtonStrip strip;
    ASSERT_TRUE(strip.Make(&frame));
    AfxGetApp()->m_pMainWnd = &frame;
    RunLoopFor(30);
    EXPECT_GT(frame.m_updates, 0);
    EXPECT_TRUE(strip.newButton.IsWindowEnabled());
    EXPECT_EQ(strip.newButton.GetCheck(), BST_CHECKED);  // held in, as a checked tool bar button
    EXPECT_FALSE(strip.deleteButton.IsWindowEnabled());
    // A change of state shows after the next message.
    frame.m_canDelete = TRUE;
    frame.PostMessage(WM_NULL);
    RunLoopFor(30);
    EXPECT_TRUE(strip.deleteButton.IsWindowEnabled());
    // Without messages the loop rests: idle time does not wake it again and again
    // (a few window-system events may still come and each allows one update).
    const int before = frame.m_updates;
    RunLoopFor(50);
    EXPECT_LT(frame.m_updates, before + 5);
    AfxGetApp()->m_pMainWnd = nullptr;
}

TEST_F(EventLoopTest, TheFrameMenuIsItsMenuBarUpdatedAsAPopupOpens) {
    UpdatingFrame frame;
    ASSERT_TRUE(frame.LoadFrame(kMenuFrame, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    auto* mw = static_cast<QMainWindow*>(frame.GetWidget());
    QList<QAction*> bar = mw->menuBar()->actions();
    ASSERT_EQ(bar.size(), 1);
    EXPECT_EQ(bar[0]->text(), vx::win::ToQString("文件(&F)"));
    QMenu* file = bar[0]->menu();
    emit file->aboutToShow();  // as it opens
    QList<QAction*> items = file->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isEnabled());  // its handler says no
    EXPECT_FALSE(items[2]->isEnabled());  // nobody handles it
    frame.m_canDelete = TRUE;
    emit file->aboutToShow();
    EXPECT_TRUE(file->actions()[1]->isEnabled());
}

TEST_F(EventLoopTest, DocumentWindowsAndFramesShowTheProgramsIconNotQts) {
    UpdatingFrame frame;
    ASSERT_TRUE(frame.LoadFrame(9201, WS_OVERLAPPEDWINDOW));  // the resource's own icon
    EXPECT_EQ(frame.GetIcon(TRUE), vx::win::LoadIconResource(9201));
    EXPECT_FALSE(frame.GetWidget()->windowIcon().isNull());
}

TEST_F(EventLoopTest, SeveralDeviceContextsOfOneWindowDrawTogether) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "画", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 20), nullptr, 0));
    CDC* first = wnd.GetDC();
    CDC* second = wnd.GetDC();
    ASSERT_NE(first, second);
    first->FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
    second->FillSolidRect(20, 0, 10, 10, RGB(0, 0, 255));
    EXPECT_EQ(wnd.ReleaseDC(second), 1);
    first->FillSolidRect(0, 10, 10, 10, RGB(0, 128, 0));  // still usable
    EXPECT_EQ(wnd.ReleaseDC(first), 1);
    EXPECT_EQ(wnd.ReleaseDC(first), 0);
    const QImage& kept = vx::win::BridgeOf(&wnd)->surface;
    EXPECT_EQ(kept.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(kept.pixelColor(25, 5), QColor(0, 0, 255));
    EXPECT_EQ(kept.pixelColor(5, 15), QColor(0, 128, 0));
}

// A client device context hands back only the part of the window it drew on;
// that part must hold every pixel each kind of drawing changed, including
// glyphs past their advance, thick pens, an unclipped wrapped text, a moved
// origin and drawing through the painter itself.
TEST_F(EventLoopTest, AClientDeviceContextHandsBackAllItDrew) {
    LOGFONT italic{};
    italic.lfHeight = -22;
    italic.lfItalic = 1;
    italic.lfUnderline = 1;
    CFont font;
    font.CreateFontIndirect(&italic);
    CPen thick(PS_SOLID, 5, RGB(0, 0, 200));
    const std::vector<std::pair<const char*, std::function<void(CDC&)>>> drawings = {
        {"italic text at the edge", [&](CDC& dc) {
             dc.SelectObject(&font);
             dc.SetBkMode(TRANSPARENT);
             dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
             dc.TextOut(118, 58, "fff字");
         }},
        {"thick line and shapes", [&](CDC& dc) {
             dc.SelectObject(&thick);
             dc.MoveTo(3, 50);
             dc.LineTo(100, 4);
             dc.Rectangle(60, 30, 90, 55);
             dc.Ellipse(10, 10, 40, 30);
         }},
        {"unclipped wrapped text", [&](CDC& dc) {
             CRect rc(2, 2, 30, 10);
             dc.DrawText("借方金额合计借方金额合计", &rc, DT_WORDBREAK | DT_NOCLIP);
         }},
        {"fills, inversion and pixels at a moved origin", [&](CDC& dc) {
             dc.SetViewportOrg(7, 5);
             dc.FillSolidRect(0, 0, 9, 9, RGB(255, 0, 0));
             CRect inv(20, 20, 40, 30);
             dc.InvertRect(&inv);
             dc.PatBlt(50, 0, 6, 40, DSTINVERT);
             dc.SetPixel(100, 50, RGB(0, 255, 0));
         }},
        {"the painter itself", [&](CDC& dc) {
             dc.GetPainter()->fillRect(QRect(80, 2, 30, 8), Qt::magenta);
         }},
    };
    for (const auto& [what, draw] : drawings) {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "画", WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 60), nullptr, 0));
        QImage& surface = vx::win::BridgeOf(&wnd)->Surface();
        surface.fill(QColor(230, 230, 230));
        const QImage blank = surface.copy();
        QImage expected = blank.copy();
        {
            CDC by;
            by.BeginImage(&expected);
            draw(by);
            by.DeleteDC();
        }
        CDC* dc = wnd.GetDC();
        draw(*dc);
        wnd.ReleaseDC(dc);
        EXPECT_EQ(vx::win::BridgeOf(&wnd)->surface, expected) << what;
        EXPECT_NE(expected, blank) << what << " drew nothing";
    }
}

namespace {

// Draws a mark through a client device context in its paint, on itself or on another window
// (as a dialog draws its picture with GetDC from OnPaint), and counts its paints.
class MarkingWnd : public CWnd {
public:
    CWnd* target = this;
    COLORREF mark = RGB(200, 0, 0);
    bool keep = false;  // keeps the device context past the paint
    CDC* kept = nullptr;
    int paints = 0;
    void OnPaint() override {
        ++paints;
        CPaintDC paint(this);
        CDC* dc = target->GetDC();
        dc->FillSolidRect(2, 2, 8, 8, mark);
        if (keep) kept = dc;
        else target->ReleaseDC(dc);
    }
};

// The windows' paints over a stretch of idle event processing.
int PaintsWhileIdle(std::initializer_list<const MarkingWnd*> windows, int ms = 400) {
    int before = 0, after = 0;
    for (const MarkingWnd* w : windows) before += w->paints;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    for (const MarkingWnd* w : windows) after += w->paints;
    return after - before;
}

}  // namespace

TEST_F(EventLoopTest, AClientDeviceContextInAPaintDrawsIntoItAndAsksForNoOtherPaint) {
    MarkingWnd self;
    ASSERT_TRUE(self.CreateEx(0, nullptr, "自画", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 20), nullptr, 0));
    ASSERT_TRUE(vxtest::WaitUntil([&] { return self.paints > 0; }));
    EXPECT_EQ(PaintsWhileIdle({&self}), 0);
    // The mark is in the picture the paint made, and nothing is kept of it outside painting.
    const QImage shown = self.GetWidget()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(200, 0, 0));
    EXPECT_TRUE(vx::win::BridgeOf(&self)->surface.isNull());

    // Two controls of a window drawing on each other in their paints show each other's marks and
    // rest too.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "双", WS_POPUP | WS_VISIBLE, CRect(50, 0, 150, 20), nullptr, 0));
    MarkingWnd left, right;
    ASSERT_TRUE(left.CreateEx(0, nullptr, "左", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), &parent, 1));
    ASSERT_TRUE(right.CreateEx(0, nullptr, "右", WS_CHILD | WS_VISIBLE, CRect(50, 0, 90, 20), &parent, 2));
    left.target = &right;
    right.target = &left;
    right.mark = RGB(0, 0, 200);
    ASSERT_TRUE(vxtest::WaitUntil([&] { return left.paints > 0 && right.paints > 0; }));
    PaintsWhileIdle({&left, &right});  // each shows what the other drew on it
    EXPECT_EQ(PaintsWhileIdle({&left, &right}), 0);
    EXPECT_EQ(left.GetWidget()->grab().toImage().pixelColor(5, 5), QColor(0, 0, 200));
    EXPECT_EQ(right.GetWidget()->grab().toImage().pixelColor(5, 5), QColor(200, 0, 0));

    // One kept past its paint draws nowhere, and its release asks for nothing.
    self.keep = true;
    self.Invalidate();
    ASSERT_TRUE(vxtest::WaitUntil([&] { return self.kept != nullptr; }));
    self.keep = false;
    self.kept->FillSolidRect(0, 0, 40, 20, RGB(0, 200, 0));
    EXPECT_EQ(self.ReleaseDC(self.kept), 1);
    EXPECT_EQ(PaintsWhileIdle({&self}), 0);
    EXPECT_NE(self.GetWidget()->grab().toImage().pixelColor(20, 15), QColor(0, 200, 0));
}

TEST_F(EventLoopTest, AnObjectDestroyedWhileSelectedIsNoLongerDrawnWith) {
    QImage img(20, 20, QImage::Format_RGB32);
    CDC dc;
    dc.BeginImage(&img);
    {
        CFont big;
        LOGFONT lf;
        lf.lfHeight = -40;
        big.CreateFontIndirect(&lf);
        CBrush red;
        red.CreateSolidBrush(RGB(255, 0, 0));
        dc.SelectObject(&big);
        dc.SelectObject(&red);
    }
    // The default font and brush stand in; nothing freed is read (the sanitizer run checks).
    EXPECT_EQ(dc.GetCurrentFont(), CFont::GetDefaultGuiFont());
    EXPECT_EQ(dc.SelectObject(static_cast<CBrush*>(nullptr)), nullptr);
    dc.TextOut(0, 0, "字");
    dc.Rectangle(0, 0, 10, 10);
    dc.DeleteDC();

    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    auto bitmap = std::make_unique<CBitmap>();
    bitmap->CreateBitmap(8, 8, 1, 32, nullptr);
    memory.SelectObject(bitmap.get());
    bitmap.reset();  // destroyed while selected
    memory.FillSolidRect(0, 0, 8, 8, RGB(0, 0, 255));
    EXPECT_EQ(memory.SelectObject(static_cast<CBitmap*>(nullptr)), nullptr);
}

namespace {

// Counts the WM_USER + 1 messages it is sent or posted.
struct MessageCounter : CWnd {
    int* n = nullptr;
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override {
        if (message == WM_USER + 1) ++*n;
        return CWnd::WindowProc(message, w, l);
    }
};

}  // namespace

TEST_F(EventLoopTest, PostedMessagesWaitWhileAWindowIsBeingShownDuringWork) {
    CWnd target, shown;
    ASSERT_TRUE(target.CreateEx(0, nullptr, "目标", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    int handled = 0;
    MessageCounter counter;
    counter.n = &handled;
    ASSERT_TRUE(counter.CreateEx(0, nullptr, "计数", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    counter.PostMessage(WM_USER + 1);
    ASSERT_TRUE(shown.CreateEx(0, nullptr, "请稍候", WS_POPUP | WS_CAPTION, CRect(100, 100, 300, 200), nullptr, 0));
    shown.ShowWindow(SW_SHOW);
    shown.UpdateWindow();  // the work goes on: the caller's message is not run inside it
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(shown.GetWidget()->windowHandle()->isExposed());
    vxtest::ProcessEvents();
    EXPECT_EQ(handled, 1);
}

// A window that never comes on screen: the wait for its exposure sleeps until its
// limit and gives up then, neither sooner nor much later, and the program's posted
// messages still wait for the work.
TEST_F(EventLoopTest, TheWaitForAnExposureThatNeverComesEndsAtItsLimit) {
    int handled = 0;
    MessageCounter counter;
    counter.n = &handled;
    ASSERT_TRUE(counter.CreateEx(0, nullptr, "计数", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    QWidget hidden;
    hidden.setAttribute(Qt::WA_DontShowOnScreen);
    hidden.show();
    counter.PostMessage(WM_USER + 1);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(vx::win::WaitUntilExposed(&hidden, 300));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(handled, 0);
    vxtest::ProcessEvents();
    EXPECT_EQ(handled, 1);
}
