// The sizing control bar on a frame whose sides carry the program's dock bars:
// the sizing edge and its drag, the caption buttons, floating and docking, and
// the dock bar's rows with their overlap and wrap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include "platform/win/Button.h"
#include "platform/win/DC.h"
#include "platform/win/DockBar.h"
#include "platform/win/DockContext.h"
#include "platform/win/ImageList.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/MiniFrame.h"
#include "platform/win/Resources.h"
#include "platform/win/TabCtrl.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxBar.h"
#include "ui/QxDockBar.h"

namespace {

struct Side {
    UINT id;
    DWORD style;
};
constexpr Side kSides[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
                           {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
                           {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
                           {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT}};

// What the main frame does: the framework's dock bars, each replaced by the program's.
void UseQxDockBars(CFrameWnd* frame) {
    frame->EnableDocking(CBRS_ALIGN_ANY);
    for (const Side& side : kSides) {
        CControlBar* old = frame->GetControlBar(side.id);
        ASSERT_NE(old, nullptr);
        frame->RemoveControlBar(old);
        old->DestroyWindow();  // deletes itself
        auto* dock = new CQxDockBar;
        dock->m_bAutoDelete = TRUE;
        ASSERT_TRUE(dock->Create(frame, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | side.style, side.id));
    }
}

void Send(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
    QMouseEvent ev(type, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// Presses the bar window at a point (window coordinates), moves by (dx, dy) and releases: all
// three go where a real press lands, the deepest window at the point (the bar's own client
// window inside its client area), which keeps the mouse until the release.
void DragBarWindow(CControlBar* bar, CPoint from, int dx, int dy) {
    QWidget* w = bar->GetBarWidget();
    QPoint a(from.x, from.y), b(from.x + dx, from.y + dy);
    QWidget* target = w->childAt(a);
    if (!target) target = w;
    Send(target, QEvent::MouseButtonPress, target->mapFrom(w, a), Qt::LeftButton);
    Send(target, QEvent::MouseMove, target->mapFrom(w, b), Qt::LeftButton);
    Send(target, QEvent::MouseButtonRelease, target->mapFrom(w, b), Qt::NoButton);
}

QImage Solid(QColor c) {
    QImage img(13, 13, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

struct QxBarTest : ::testing::Test {
    vxtest::TestPrompts prompts;
    CMDIFrameWnd* frame = new CMDIFrameWnd;
    CImageList images;
    std::vector<std::shared_ptr<VxIcon>> icons;
    CQxBar* bar = new CQxBar;

    void SetUp() override {
        ASSERT_TRUE(frame->LoadFrame(0));
        frame->GetWidget()->resize(800, 600);
        frame->ShowWindow(SW_SHOW);
        UseQxDockBars(frame);
        images.Create(13, 13, ILC_COLOR32, 3, 1);
        for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
            icons.push_back(vx::win::MakeIcon(Solid(c)));
            images.Add(icons.back().get());
        }
        EXPECT_EQ(bar->SetButtonImages(&images), nullptr);
        ASSERT_TRUE(bar->Create(frame, 43101, "文档模板目录", 250, 200, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
        bar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
        frame->RecalcLayout();
    }
    void TearDown() override {
        delete bar;
        if (frame) frame->DestroyWindow();
        vxtest::ProcessEvents();
    }
    CRect FrameClient() const {
        CRect rc;
        frame->GetClientRect(&rc);
        return rc;
    }
    // The centre of the sizing edge, window coordinates.
    CPoint EdgeCentre() const { return bar->m_rcEdge.CenterPoint(); }
};

TEST_F(QxBarTest, CreationGivesSizesButtonsAndTips) {
    EXPECT_EQ(bar->m_szHorz, CSize(250, 200));
    EXPECT_EQ(bar->m_szVert, CSize(250, 200));
    EXPECT_EQ(bar->m_szFloat, CSize(250, 200));
    EXPECT_EQ(bar->GetWindowText(), CString("文档模板目录"));
    EXPECT_EQ(bar->m_btnHide.GetDlgCtrlID(), 43020);
    EXPECT_EQ(bar->m_btnMin.GetDlgCtrlID(), 43021);
    EXPECT_EQ(bar->m_btnHide.m_bFlat, 0);
    EXPECT_EQ(bar->m_btnHide.GetIcon(), images.ExtractIcon(0));
    EXPECT_EQ(bar->m_ToolTip.GetText(&bar->m_btnHide), CString("Hide Docked Window"));
    EXPECT_EQ(bar->m_ToolTip.GetText(&bar->m_btnMin), CString("Minimize Docked Window"));
    // The bar style keeps only bar bits; the window is a child of the left dock bar.
    EXPECT_EQ(bar->GetBarStyle() & ~CBRS_ALL, 0u);
    EXPECT_EQ(bar->m_nDockBarID, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_TRUE(bar->IsVertDocked());
    EXPECT_FALSE(bar->IsHorzDocked());
    EXPECT_FALSE(bar->IsFloating());
    // Docked at the left: as wide as its vertical size.
    EXPECT_EQ(bar->GetBarRect().Width(), 250);
}

TEST_F(QxBarTest, NonClientAreaFollowsTheSide) {
    struct Case {
        UINT id;
        CRect client;      // in window coordinates, for a window w x h
        CRect edge;
        CRect minButton;   // client coordinates
        int minImage;
    };
    for (const Case& c : {Case{AFX_IDW_DOCKBAR_TOP, {2, 2, -2, -7}, {1, -6, -1, -1}, {2, 17, 14, 29}, 2},
                          Case{AFX_IDW_DOCKBAR_BOTTOM, {2, 7, -2, -2}, {1, 1, -1, 6}, {2, 17, 14, 29}, 2},
                          Case{AFX_IDW_DOCKBAR_LEFT, {2, 2, -7, -6}, {-6, 1, -1, -1}, {-31, 3, -19, 15}, 1},
                          Case{AFX_IDW_DOCKBAR_RIGHT, {7, 2, -2, -6}, {1, 1, 6, -1}, {-31, 3, -19, 15}, 1}}) {
        SCOPED_TRACE(c.id);
        frame->DockControlBar(bar, c.id);
        frame->RecalcLayout();
        ASSERT_EQ(bar->m_nDockBarID, c.id);
        CRect win = bar->GetBarRect();
        const int w = win.Width(), h = win.Height();
        auto fit = [](CRect r, int W, int H) {
            return CRect(r.left < 0 ? W + r.left : r.left, r.top < 0 ? H + r.top : r.top,
                         r.right <= 0 ? W + r.right : r.right, r.bottom <= 0 ? H + r.bottom : r.bottom);
        };
        EXPECT_EQ(bar->GetClientInWindow(), fit(c.client, w, h));
        EXPECT_EQ(bar->m_rcEdge, fit(c.edge, w, h));
        CRect client;
        bar->GetClientRect(&client);
        CRect rcMin;
        bar->m_btnMin.GetWindowRect(&rcMin);
        bar->ScreenToClient(&rcMin);
        CRect wantMin = c.minImage == 1 ? CRect(client.Width() - 31, 3, client.Width() - 19, 15) : c.minButton;
        EXPECT_EQ(rcMin, wantMin);
        CRect rcHide;
        bar->m_btnHide.GetWindowRect(&rcHide);
        bar->ScreenToClient(&rcHide);
        CRect wantHide = wantMin;
        if (c.minImage == 1) wantHide.OffsetRect(14, 0);
        else wantHide.OffsetRect(0, -14);
        EXPECT_EQ(rcHide, wantHide);
        EXPECT_EQ(bar->m_btnMin.GetIcon(), images.ExtractIcon(c.minImage));
        // The border bit on the edge's side is gone; the other three are set.
        const DWORD cleared = c.id == AFX_IDW_DOCKBAR_TOP      ? CBRS_BORDER_BOTTOM
                              : c.id == AFX_IDW_DOCKBAR_BOTTOM ? CBRS_BORDER_TOP
                              : c.id == AFX_IDW_DOCKBAR_LEFT   ? CBRS_BORDER_RIGHT
                                                               : CBRS_BORDER_LEFT;
        EXPECT_EQ(bar->GetBarStyle() & CBRS_BORDER_ANY, CBRS_BORDER_ANY & ~cleared);
        // Docked at the top or bottom the thickness is the horizontal size's height.
        if (c.minImage == 2) EXPECT_EQ(h, 200);
        else EXPECT_EQ(w, 250);
    }
}

TEST_F(QxBarTest, HitTestFindsTheSizingEdgeOnlyWhenDocked) {
    CRect win = bar->GetBarScreenRect();
    CPoint edge = EdgeCentre();
    EXPECT_EQ(bar->OnNcHitTest(CPoint(win.left + edge.x, win.top + edge.y)), HTSIZE);
    EXPECT_EQ(bar->OnNcHitTest(CPoint(win.left + 1, win.top + 1)), HTCLIENT);  // a border counts as client
    EXPECT_EQ(bar->OnNcHitTest(CPoint(win.left + 50, win.top + 50)), HTCLIENT);
    EXPECT_TRUE(bar->OnSetCursor(HTSIZE));
    EXPECT_EQ(bar->GetBarWidget()->cursor().shape(), Qt::SizeHorCursor);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_TRUE(bar->OnSetCursor(HTSIZE));
    EXPECT_EQ(bar->GetBarWidget()->cursor().shape(), Qt::SizeVerCursor);
}

TEST_F(QxBarTest, DraggingTheEdgeSetsTheDockedSizeWithinItsLimits) {
    const int client = FrameClient().Width();
    struct Case {
        int dx;
        int want;
    } cases[] = {{40, 290}, {-100, 150}, {-1000, 32}, {5000, 250 + client}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        bar->m_szVert.cx = 250;
        frame->RecalcLayout();
        DragBarWindow(bar, EdgeCentre(), c.dx, 0);
        EXPECT_FALSE(bar->m_bTracking);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(bar->m_szVert.cx, c.want);
        EXPECT_EQ(bar->m_szHorz.cy, 200);  // the other side's size stays
        EXPECT_TRUE(frame->IsLayoutPending());
        frame->RecalcLayout();
        EXPECT_EQ(bar->GetBarRect().Width(), c.want);
    }
}

TEST_F(QxBarTest, DraggingTheEdgeOfABottomBarGrowsItUpwards) {
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_BOTTOM);
    frame->RecalcLayout();
    DragBarWindow(bar, EdgeCentre(), 0, -31);
    // The edge's centre is at y 3; the moved tracker's centre, (-30 + -25) / 2, is -27.
    EXPECT_EQ(bar->m_szHorz.cy, 230);
    EXPECT_EQ(bar->m_szVert.cx, 250);
}

TEST_F(QxBarTest, TrackerFollowsTheMouseAndALostCaptureCancels) {
    CPoint start = EdgeCentre();
    bar->OnNcLButtonDown(HTSIZE, CPoint());
    ASSERT_TRUE(bar->m_bTracking);
    EXPECT_EQ(CWnd::GetCapture(), bar);
    EXPECT_EQ(bar->m_ptOld, start);
    CRect shown = bar->TrackerShown();
    EXPECT_FALSE(shown.IsRectEmpty());
    // The tracker is the edge, 4 pixels shorter at the bottom, inside by 1.
    EXPECT_EQ(shown.Height(), bar->m_rcEdge.Height() - 4 - 2);
    // A client point 60 pixels right of the start, far beyond any limit: the tracker has none.
    bar->OnMouseMove(MK_LBUTTON, CPoint(start.x - 2 + 3000, start.y - 2));
    EXPECT_EQ(bar->m_rcTracker.CenterPoint().x, start.x + 3000);
    EXPECT_EQ(bar->TrackerShown().left, shown.left + 3000);
    // Another window takes the mouse: the drag ends and nothing changes.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "x", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    other.SetCapture();
    EXPECT_FALSE(bar->m_bTracking);
    EXPECT_TRUE(bar->TrackerShown().IsRectEmpty());
    EXPECT_EQ(bar->m_szVert.cx, 250);
    CWnd::ReleaseCapture();
}

TEST_F(QxBarTest, HideButtonHidesTheBar) {
    CControlBar* left = frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT);
    EXPECT_GT(left->GetBarRect().Width(), 0);
    vxtest::LeftClick(&bar->m_btnHide, CPoint(5, 5));
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_EQ(left->GetBarRect().Width(), 0);  // laid out at once, the side is empty
    frame->ShowControlBar(bar, TRUE, FALSE);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(left->GetBarRect().Width(), 248);
}

TEST_F(QxBarTest, MinimizeButtonFloatsAndADoubleClickDocksBack) {
    vxtest::LeftClick(&bar->m_btnMin, CPoint(5, 5));
    ASSERT_TRUE(bar->IsFloating());
    EXPECT_EQ(bar->m_nDockBarID, AFX_IDW_DOCKBAR_FLOAT);
    EXPECT_TRUE(bar->m_rcEdge.IsRectEmpty());
    EXPECT_EQ(bar->GetClientInWindow(), CRect(0, 0, 250, 200));  // no non-client area
    EXPECT_FALSE(bar->m_btnHide.IsWindowVisible());
    EXPECT_FALSE(bar->m_btnMin.IsWindowVisible());
    CWnd* mini = bar->GetParent()->GetParent();
    ASSERT_NE(dynamic_cast<CMiniDockFrameWnd*>(mini), nullptr);
    CRect rc;
    mini->GetClientRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(250, 200));  // the floating size
    EXPECT_EQ(bar->OnNcHitTest(bar->GetBarScreenRect().TopLeft()), HTCLIENT);
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT)->GetBarRect().Width(), 0);

    // A double click in the client area docks it where it was.
    QWidget* w = bar->GetWidget();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(20, 40), QPointF(w->mapToGlobal(QPoint(20, 40))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
    EXPECT_FALSE(bar->IsFloating());
    EXPECT_EQ(bar->m_nDockBarID, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_TRUE(bar->m_btnMin.IsWindowVisible());
    vxtest::ProcessEvents();  // the emptied floating frame is gone
    frame->RecalcLayout();
    EXPECT_EQ(bar->GetBarRect().Width(), 250);
}

TEST_F(QxBarTest, FloatingFrameResizesTheBarButNeverBelowItsMinimum) {
    frame->FloatControlBar(bar, CPoint(100, 100));
    auto* mini = dynamic_cast<CMiniDockFrameWnd*>(bar->GetParent()->GetParent());
    ASSERT_NE(mini, nullptr);
    struct Case {
        int cx, cy;
        CSize want;
    } cases[] = {{300, 150, {300, 150}}, {10, 5, {32, 32}}, {31, 400, {32, 400}}};
    for (const Case& c : cases) {
        mini->OnSize(0, c.cx, c.cy);
        EXPECT_EQ(bar->m_szFloat, c.want);
        EXPECT_EQ(bar->GetBarRect().Size(), c.want);
        CRect rc;
        mini->GetClientRect(&rc);
        EXPECT_EQ(rc.Size(), c.want);
    }
    // Docked sizes are not touched by floating.
    EXPECT_EQ(bar->m_szVert, CSize(250, 200));
}

TEST_F(QxBarTest, MovingFromLeftToTopSwitchesTheMinimizeImageAndButtonStrip) {
    EXPECT_EQ(bar->m_btnMin.GetIcon(), images.ExtractIcon(1));
    CRect before;
    bar->m_btnHide.GetWindowRect(&before);
    bar->ScreenToClient(&before);
    EXPECT_GT(before.left, 100);  // the top strip, at the right
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    EXPECT_EQ(bar->m_btnMin.GetIcon(), images.ExtractIcon(2));
    CRect after;
    bar->m_btnHide.GetWindowRect(&after);
    bar->ScreenToClient(&after);
    EXPECT_EQ(after, CRect(2, 3, 14, 15));  // the left strip
    // Horizontal: the bar spans the top dock bar plus 4.
    EXPECT_EQ(bar->GetBarRect().Width(), frame->GetControlBar(AFX_IDW_DOCKBAR_TOP)->GetBarRect().Width() + 4);
    EXPECT_EQ(bar->GetBarRect().Height(), 200);
}

TEST_F(QxBarTest, DraggingTheBarDocksItOnADockBarOrFloatsIt) {
    // Pressed in the client area and dropped on the top dock bar.
    CRect top = frame->GetControlBar(AFX_IDW_DOCKBAR_TOP)->GetBarScreenRect();
    CRect win = bar->GetBarScreenRect();
    CPoint press(win.left + 60, win.top + 60);
    CPoint local(press.x - win.left, press.y - win.top);
    DragBarWindow(bar, local, top.left + 300 - press.x, top.top - press.y);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(bar->m_nDockBarID, AFX_IDW_DOCKBAR_TOP);
    // Dropped in the middle of the frame: it floats there.
    frame->RecalcLayout();
    win = bar->GetBarScreenRect();
    CRect mdi;
    frame->GetMDIClient()->GetWindowRect(&mdi);
    CPoint grab(win.left + 100, win.top + 60);
    CPoint drop = mdi.CenterPoint();
    DragBarWindow(bar, CPoint(100, 60), drop.x - grab.x, drop.y - grab.y);
    EXPECT_TRUE(bar->IsFloating());
    // A drag that loses the mouse moves nothing.
    UINT before = bar->m_nDockBarID;
    bar->OnLButtonDown(MK_LBUTTON, CPoint(10, 10));
    ASSERT_TRUE(bar->m_pDockContext->IsDragging());
    CWnd::ReleaseCapture();
    EXPECT_FALSE(bar->m_pDockContext->IsDragging());
    EXPECT_EQ(bar->m_nDockBarID, before);
}

TEST_F(QxBarTest, TheFrameMayGoFirstWithTheBarFloating) {
    frame->FloatControlBar(bar, CPoint(50, 50));
    frame->DestroyWindow();
    vxtest::ProcessEvents();  // the frame object is deleted
    frame = nullptr;
    EXPECT_EQ(bar->m_pDockSite, nullptr);
    EXPECT_EQ(bar->m_pDockBar, nullptr);
    delete bar;
    bar = nullptr;
}

TEST_F(QxBarTest, NonClientPaintDrawsTheRaisedEdge) {
    QImage img = bar->GetBarWidget()->grab().toImage();
    auto at = [&](CPoint p) {
        QRgb c = img.pixel(p.x, p.y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    };
    CRect e = bar->m_rcEdge;
    EXPECT_EQ(at(CPoint(e.left, e.top + 10)), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(at(CPoint(e.right - 1, e.top + 10)), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(at(CPoint(e.left + 2, e.top + 10)), GetSysColor(COLOR_BTNFACE));

    // The gripper lines in the client area: docked at the left, across its top left of the buttons.
    img = bar->GetWidget()->grab().toImage();
    CRect client;
    bar->GetClientRect(&client);
    for (int y : {6, 10}) {
        EXPECT_EQ(at(CPoint(4, y)), GetSysColor(COLOR_BTNHIGHLIGHT)) << y;
        EXPECT_EQ(at(CPoint(client.Width() - 35, y + 2)), GetSysColor(COLOR_BTNSHADOW)) << y;
    }
    EXPECT_EQ(at(CPoint(client.Width() - 33, 6)), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(at(CPoint(50, 100)), GetSysColor(COLOR_BTNFACE));
}

TEST_F(QxBarTest, DynamicLayoutModes) {
    bar->m_szFloat = CSize(120, 90);
    EXPECT_EQ(bar->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH), CSize(120, 90));
    EXPECT_EQ(bar->CalcDynamicLayout(10, LM_HORZ), CSize(32, 90));  // not stored
    EXPECT_EQ(bar->m_szFloat, CSize(120, 90));
    EXPECT_EQ(bar->CalcDynamicLayout(10, LM_HORZ | LM_COMMIT), CSize(10, 90));
    EXPECT_EQ(bar->m_szFloat, CSize(10, 90));
    EXPECT_EQ(bar->CalcDynamicLayout(7, LM_HORZ | LM_LENGTHY), CSize(10, 32));
    EXPECT_EQ(bar->CalcDynamicLayout(140, LM_HORZ | LM_LENGTHY), CSize(10, 140));
    EXPECT_EQ(bar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK).cy, 200);
    EXPECT_TRUE(frame->IsLayoutPending());
    EXPECT_EQ(bar->CalcFixedLayout(TRUE, TRUE), CSize(32767, 200));
    EXPECT_EQ(bar->CalcFixedLayout(TRUE, FALSE), CSize(250, 32767));
    EXPECT_EQ(bar->CalcFixedLayout(FALSE, FALSE).cy,
              frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT)->GetBarRect().Height() + 4);
}

TEST_F(QxBarTest, CaptionButtonsAreAlwaysEnabled) {
    bar->m_btnHide.EnableWindow(FALSE);
    bar->m_btnMin.EnableWindow(FALSE);
    bar->OnUpdateCmdUI(frame, TRUE);
    EXPECT_TRUE(bar->m_btnHide.IsWindowEnabled());
    EXPECT_TRUE(bar->m_btnMin.IsWindowEnabled());
}

// Without an update handler only push buttons are greyed: the module tab bar's
// tab control must stay usable through every idle update.
TEST_F(QxBarTest, IdleUpdateGreysOnlyPushButtonsWithoutHandler) {
    CTabCtrl tabs;
    CButton push, check, radio;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), bar, 1300));
    ASSERT_TRUE(push.Create("push", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 20, 40, 40), bar, 1301));
    ASSERT_TRUE(check.Create("check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 40, 40, 60), bar, 1302));
    ASSERT_TRUE(radio.Create("radio", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(0, 60, 40, 80), bar, 1303));
    for (int round = 0; round < 2; ++round) {
        bar->OnUpdateCmdUI(frame, TRUE);
        EXPECT_TRUE(tabs.IsWindowEnabled());
        EXPECT_FALSE(push.IsWindowEnabled());
        EXPECT_TRUE(check.IsWindowEnabled());
        EXPECT_TRUE(radio.IsWindowEnabled());
    }
}

TEST_F(QxBarTest, ContextMenuOnlyWithAMenuId) {
    bar->OnContextMenu(bar, CPoint(-1, -1));
    EXPECT_TRUE(prompts.menus.empty());
    static const vx::win::MenuItemTemplate items[] = {{0, MF_POPUP, 0, "查看(&V)"}, {1, 0, 43120, "工具栏(&T)"}};
    static const vx::win::MenuTemplate menu{7301, items, 2};
    vx::win::RegisterMenu(&menu);
    bar->m_nMenuID = 7301;
    bar->OnContextMenu(bar, CPoint(-1, -1));
    ASSERT_EQ(prompts.menus.size(), 1u);
    CRect rc;
    bar->GetClientRect(&rc);
    bar->ClientToScreen(&rc);
    EXPECT_EQ(prompts.menuPoints[0], CPoint(rc.left + 5, rc.top + 5));
}

// A bar of a fixed size for the dock bar's layout.
class BoxBar : public CControlBar {
public:
    BoxBar(CSize size, bool tool) : m_size(size), m_tool(tool) {}
    BOOL Make(CFrameWnd* frame, UINT id) {
        m_dwStyle = CBRS_TOP;
        return CreateBarWindow(frame, WS_CHILD | WS_VISIBLE, id, "box");
    }
    CSize CalcFixedLayout(BOOL, BOOL) override { return m_size; }
    BOOL IsToolBarKind() const override { return m_tool; }
    CSize m_size;
    bool m_tool;
};

struct DockLayoutTest : ::testing::Test {
    vxtest::TestPrompts prompts;
    CMDIFrameWnd* frame = new CMDIFrameWnd;
    CQxDockBar* top = nullptr;
    std::vector<std::unique_ptr<BoxBar>> bars;
    void SetUp() override {
        ASSERT_TRUE(frame->LoadFrame(0));
        frame->GetWidget()->resize(800, 600);
        frame->ShowWindow(SW_SHOW);
        UseQxDockBars(frame);
        top = dynamic_cast<CQxDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
        ASSERT_NE(top, nullptr);
    }
    void TearDown() override {
        bars.clear();
        frame->DestroyWindow();
        vxtest::ProcessEvents();
    }
    BoxBar* Add(CSize size, bool tool, BoxBar* rowOf = nullptr) {
        bars.push_back(std::make_unique<BoxBar>(size, tool));
        BoxBar* b = bars.back().get();
        EXPECT_TRUE(b->Make(frame, 500 + static_cast<UINT>(bars.size())));
        if (rowOf) {
            // Dropped on the right part of the other bar: the same row.
            CRect rc = rowOf->GetBarScreenRect();
            CRect at(rc.right - 10, rc.top, rc.right - 10 + size.cx, rc.top + size.cy);
            frame->DockControlBar(b, top, &at);
        } else {
            frame->DockControlBar(b, top);
        }
        return b;
    }
    CRect At(BoxBar* b) { return top->BarRectInClient(b); }
};

TEST_F(DockLayoutTest, BarsInOneRowOverlapByTwoAndToolBarsByNone) {
    BoxBar* a = Add({100, 30}, false);
    BoxBar* b = Add({120, 40}, false, a);
    top->CalcFixedLayout(TRUE, TRUE);
    EXPECT_EQ(At(a), CRect(-2, -2, 98, 28));
    EXPECT_EQ(At(b), CRect(96, -2, 216, 38));
    ASSERT_EQ(top->m_arrBars.size(), 4u);  // break, a, b, break

    BoxBar* t = Add({50, 20}, true);   // a tool bar in a row of its own
    BoxBar* c = Add({60, 20}, false, t);
    CSize fixed = top->CalcFixedLayout(TRUE, TRUE);
    EXPECT_EQ(At(t), CRect(-2, 36, 48, 56));
    EXPECT_EQ(At(c), CRect(48, 36, 108, 56));  // after the tool bar, no overlap
    // Rows: 40 high (less 2), then 20 (less 2), from -2; plus the bottom border.
    EXPECT_EQ(fixed, CSize(32767, -2 + 38 + 18 + 2));
}

TEST_F(DockLayoutTest, ABarThatWouldStartBeyondTheWidthWrapsIntoANewRow) {
    top->m_rectLayout = CRect(0, 0, 190, 100);
    BoxBar* a = Add({100, 30}, false);
    BoxBar* b = Add({100, 30}, false, a);
    BoxBar* c = Add({100, 30}, false, b);  // docking lays the frame out
    CSize fixed = top->CalcFixedLayout(TRUE, TRUE);
    EXPECT_EQ(At(a), CRect(-2, -2, 98, 28));
    // The second ends past the width; pulled back it could not start before the first ends.
    EXPECT_EQ(At(b), CRect(96, -2, 196, 28));
    EXPECT_EQ(At(c), CRect(-2, 26, 98, 56));
    ASSERT_EQ(top->m_arrBars.size(), 6u);  // a break went in before the third
    EXPECT_EQ(top->m_arrBars[3], nullptr);
    EXPECT_EQ(fixed.cy, 54 + 2);
}

TEST_F(DockLayoutTest, ABarKeepsItsPlaceRightOfTheRowButEndsWithinTheWidth) {
    top->m_rectLayout = CRect(0, 0, 190, 100);
    BoxBar* a = Add({100, 30}, false);
    BoxBar* b = Add({50, 30}, false, a);
    b->SetBarRect(CRect(170, -2, 220, 28));
    top->CalcFixedLayout(TRUE, TRUE);
    EXPECT_EQ(At(b), CRect(142, -2, 192, 28));  // ends at the width less its overlap
    b->SetBarRect(CRect(120, -2, 170, 28));
    top->CalcFixedLayout(TRUE, TRUE);
    EXPECT_EQ(At(b), CRect(120, -2, 170, 28));  // fits where it is
}

TEST_F(DockLayoutTest, AHiddenBarTakesNoPlaceAndADelayedShowWaitsForTheLayout) {
    BoxBar* a = Add({100, 30}, false);
    BoxBar* b = Add({100, 30}, false, a);
    frame->ShowControlBar(a, FALSE, TRUE);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(a->IsWindowVisible());  // not yet
    top->CalcFixedLayout(TRUE, TRUE);
    EXPECT_FALSE(a->IsWindowVisible());
    EXPECT_EQ(At(b).left, 96);  // keeps its place: right of where it would start
    b->SetBarRect(CRect(CPoint(-2, -2), b->GetBarRect().Size()));
    top->CalcFixedLayout(TRUE, TRUE);
    EXPECT_EQ(At(b), CRect(-2, -2, 98, 28));
}

}  // namespace
