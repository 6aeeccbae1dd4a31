// The caption button's looks and hover tracking, and the base child frame:
// always maximized, context help on the main window.
#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiSubWindow>
#include <QWidget>

#include "platform/win/DC.h"
#include "platform/win/DocTemplate.h"
#include "platform/win/Document.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Resources.h"
#include "platform/win/View.h"
#include "platform/win/WinApp.h"
#include "platform/win/WndBridge.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxButton.h"
#include "ui/QxChildFrm.h"

namespace {

constexpr UINT kRedIcon = 0x7E51;
// Red in the middle, transparent around it, as icons are.
QImage RedImage() {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 5; y < 11; ++y)
        for (int x = 5; x < 11; ++x) img.setPixel(x, y, qRgb(255, 0, 0));
    return img;
}

COLORREF PixelAt(const QImage& img, int x, int y) {
    QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

struct ButtonTest : ::testing::Test {
    CWnd parent;
    CQxButton a, b;
    void SetUp() override {
        vx::win::RegisterIcon(kRedIcon, &RedImage);
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "bar", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 200), nullptr, 0));
        ASSERT_TRUE(a.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 30, 30), &parent, 1));
        ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(30, 10, 50, 30), &parent, 2));
        a.SetIcon(vx::win::LoadIconResource(kRedIcon), 16, 16);
        b.SetIcon(vx::win::LoadIconResource(kRedIcon), 16, 16);
        QCursor::setPos(0, 0);
        a.OnTimer(1);  // leaves no hot flag from an earlier test
    }
    void CursorInto(CQxButton& btn, int x = 5, int y = 5) {
        CRect rc;
        btn.GetWindowRect(&rc);
        QCursor::setPos(rc.left + x, rc.top + y);
    }
    // What the button shows on screen: its owner draw.
    QImage Shown(CQxButton& btn) { return btn.GetWidget()->grab().toImage(); }
    // The top-left pixel of what was drawn on the button outside painting (the hover
    // look), the button face when nothing is drawn there.
    COLORREF HoverCorner(CQxButton& btn) {
        const QImage& surface = vx::win::BridgeOf(&btn)->surface;
        if (surface.isNull() || qAlpha(surface.pixel(0, 0)) == 0) return GetSysColor(COLOR_BTNFACE);
        return PixelAt(surface, 0, 0);
    }
    // The owner draw of the button on an image of its size.
    QImage Drawn(CQxButton& btn, UINT state) {
        QImage img(20, 20, QImage::Format_RGB32);
        CDC dc;
        dc.BeginImage(&img);
        DRAWITEMSTRUCT dis;
        dis.itemState = state;
        dis.hDC = &dc;
        dis.rcItem = CRect(0, 0, 20, 20);
        btn.DrawItem(&dis);
        dc.DeleteDC();
        return img;
    }
};

TEST_F(ButtonTest, OwnerDrawOfBothLooks) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
                   light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_3DDKSHADOW);
    // Outer top-left, outer bottom-right, inner top-left, inner bottom-right.
    const struct { BYTE flat; UINT state; COLORREF otl, obr, itl, ibr; } cases[] = {
        {1, 0, face, face, face, face},
        {1, ODS_SELECTED, shadow, light, face, face},
        {0, 0, light, dark, face, shadow},
        {0, ODS_SELECTED, dark, light, shadow, face},
    };
    for (const auto& c : cases) {
        a.m_bFlat = c.flat;
        QImage img = Drawn(a, c.state);
        SCOPED_TRACE(testing::Message() << "flat " << int(c.flat) << " state " << c.state);
        EXPECT_EQ(PixelAt(img, 0, 0), c.otl);
        EXPECT_EQ(PixelAt(img, 19, 19), c.obr);
        EXPECT_EQ(PixelAt(img, 1, 1), c.itl);
        EXPECT_EQ(PixelAt(img, 18, 18), c.ibr);
        EXPECT_EQ(PixelAt(img, 10, 10), RGB(255, 0, 0));  // the icon, stretched over the client area
        EXPECT_EQ(a.m_nState, c.state);
    }
    EXPECT_EQ(a.m_nIconWidth, 16);
    // Held down under the cursor the icon moves by (1, 1); held down elsewhere it stays.
    a.m_bPressed = 1;
    CursorInto(a);
    Drawn(a, ODS_SELECTED);
    EXPECT_EQ(a.m_rcIcon, CRect(1, 1, 21, 21));
    QCursor::setPos(0, 0);
    Drawn(a, ODS_SELECTED);
    EXPECT_EQ(a.m_rcIcon, CRect(0, 0, 20, 20));
}

TEST_F(ButtonTest, HoverFrameIsSharedAndFollowsTheCursorByTimer) {
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
    Shown(a);  // one owner draw, which keeps the icon rectangle
    // On a real X server the window manager places the window first: only then are the
    // buttons' screen rectangles final.
    vx::win::WaitUntilExposed(parent.GetWidget());
    CursorInto(a);
    a.OnMouseMove(0, CPoint(5, 5));
    b.OnMouseMove(0, CPoint(5, 5));
    // The ticks in the order the event loop may deliver them, so that the outcome
    // depends on neither the machine's load nor the timers' phase: b's tick finds
    // the cursor outside b (its timer stops), a's tick draws the shared hover frame.
    b.OnTimer(1);
    a.OnTimer(1);
    EXPECT_TRUE(CQxButton::IsHot());
    EXPECT_EQ(HoverCorner(a), light);
    EXPECT_EQ(HoverCorner(b), face);

    // Straight from a to b: b is drawn hot once a has seen the cursor leave.
    CursorInto(b);
    b.OnMouseMove(0, CPoint(5, 5));
    b.OnTimer(1);
    EXPECT_EQ(HoverCorner(b), face);  // the flag is still a's
    a.OnTimer(1);                     // a sees the cursor gone: its frame goes, the flag is free
    EXPECT_FALSE(CQxButton::IsHot());
    b.OnTimer(1);
    EXPECT_TRUE(CQxButton::IsHot());
    EXPECT_EQ(HoverCorner(a), face);  // the repaint after leaving restored the owner-drawn look
    EXPECT_EQ(HoverCorner(b), light);

    // The ticks come from a timer of the event loop: with the cursor gone, b's own
    // timer takes the frame away (waited for by its outcome, not by a time).
    QCursor::setPos(0, 0);
    b.OnMouseMove(0, CPoint(5, 5));
    QElapsedTimer clock;
    clock.start();
    while (CQxButton::IsHot() && clock.elapsed() < 20000) vxtest::ProcessEvents();
    EXPECT_FALSE(CQxButton::IsHot());
    EXPECT_EQ(HoverCorner(b), face);

    // Pressing removes the hover frame; while selected the frame is sunken.
    CursorInto(b);
    b.OnTimer(1);
    ASSERT_TRUE(CQxButton::IsHot());
    b.OnLButtonDown(0, CPoint(5, 5));
    b.OnTimer(1);
    EXPECT_FALSE(CQxButton::IsHot());
    EXPECT_EQ(HoverCorner(b), face);
    b.SetState(TRUE);
    EXPECT_EQ(PixelAt(Shown(b), 0, 0), GetSysColor(COLOR_BTNSHADOW));
    b.SetState(FALSE);
    b.OnLButtonUp(0, CPoint(5, 5));
    EXPECT_EQ(b.m_bPressed, 0);

    // A raised button never shows the hover frame.
    a.m_bFlat = 0;
    CursorInto(a);
    a.OnTimer(1);
    EXPECT_FALSE(CQxButton::IsHot());
}

class PlainDoc : public CDocument {
    DECLARE_DYNCREATE(PlainDoc)
};
IMPLEMENT_DYNCREATE(PlainDoc, CDocument)
class PlainView : public CView {
    DECLARE_DYNCREATE(PlainView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(PlainView, CView)

struct ChildFrmTest : ::testing::Test {
    vxtest::TestPrompts prompts;
    CMDIFrameWnd* main = new CMDIFrameWnd;
    CMultiDocTemplate tmpl{0, RUNTIME_CLASS(PlainDoc), RUNTIME_CLASS(CQxChildFrm), RUNTIME_CLASS(PlainView)};
    void SetUp() override {
        ASSERT_TRUE(main->LoadFrame(0));
        main->ShowWindow(SW_SHOW);
        AfxGetApp()->m_pMainWnd = main;
    }
    void TearDown() override {
        tmpl.CloseAllDocuments();
        AfxGetApp()->m_pMainWnd = nullptr;
        main->DestroyWindow();
        vxtest::ProcessEvents();
    }
    static CQxChildFrm* FrameOf(CDocument* d) { return static_cast<CQxChildFrm*>(d->GetViews()[0]->GetParentFrame()); }
};

TEST_F(ChildFrmTest, EveryActivationShowsTheChildMaximized) {
    CDocument* first = tmpl.OpenDocumentFile(nullptr);
    ASSERT_NE(first, nullptr);
    CQxChildFrm* f1 = FrameOf(first);
    EXPECT_EQ(f1->m_nResourceID, 0u);
    EXPECT_TRUE(f1->IsMaximized());
    CDocument* second = tmpl.OpenDocumentFile(nullptr);
    CQxChildFrm* f2 = FrameOf(second);
    EXPECT_EQ(main->MDIGetActive(), f2);
    EXPECT_TRUE(f2->IsMaximized());
    // Restored (as by the system menu), then activated again: maximized again.
    f1->ActivateFrame();
    f1->MDIRestore();
    EXPECT_FALSE(f1->IsMaximized());
    f1->ActivateFrame();
    EXPECT_TRUE(f1->IsMaximized());
    EXPECT_EQ(main->MDIGetActive(), f1);
    f2->ActivateFrame();
    EXPECT_TRUE(f2->IsMaximized());
}

TEST_F(ChildFrmTest, ContextHelpPutsTheMainWindowInHelpModeAndHelpGoesToTheApplication) {
    CQxChildFrm* child = FrameOf(tmpl.OpenDocumentFile(nullptr));
    child->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    EXPECT_TRUE(main->IsInHelpMode());
    EXPECT_FALSE(child->IsInHelpMode());
    main->ExitHelpMode();
    // Through the main frame's routing too (menu or accelerator of the main window).
    main->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    EXPECT_TRUE(main->IsInHelpMode());
    main->ExitHelpMode();

    for (UINT id : {ID_HELP_INDEX, ID_HELP_FINDER}) {
        AfxGetApp()->m_lastHelpCommand = 0;
        child->SendMessage(WM_COMMAND, id);
        EXPECT_EQ(AfxGetApp()->m_lastHelpCommand, HELP_FINDER) << id;
    }
    AfxGetApp()->m_lastHelpCommand = 0;
    child->SendMessage(WM_COMMAND, ID_HELP);
    EXPECT_EQ(AfxGetApp()->m_lastHelpCommand, HELP_CONTEXT);
}

}  // namespace
