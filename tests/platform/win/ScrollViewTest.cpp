// The scrolling view, the viewport origin of device contexts, the mouse wheel
// and cursors.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QThread>
#include <QThreadPool>
#include <QWheelEvent>
#include <QWidget>

#include "platform/win/Cursor.h"
#include "platform/win/DC.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/ScrollView.h"
#include "support/qt/QtTestUtil.h"

namespace {

class ProbeView : public CScrollView {
public:
    int wheelDelta = 0;
    int wheelCalls = 0;
    std::vector<CPoint> origins;
    int prints = 0;
    void OnDraw(CDC* pDC) override { origins.push_back(pDC->GetViewportOrg()); }
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point) override {
        ++wheelCalls;
        wheelDelta = zDelta;
        return CScrollView::OnMouseWheel(nFlags, zDelta, point);
    }
    void OnMouseMove(UINT, CPoint) override { SetCursor(AfxLoadStandardCursor(IDC_IBEAM)); }
};

struct Hosted {
    CWnd host;
    ProbeView view;
    Hosted(int w, int h) {
        host.CreateEx(0, nullptr, "host", WS_OVERLAPPED, CRect(0, 0, w, h), nullptr, 0);
        view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, w, h), &host, 1);
        host.ShowWindow(SW_SHOW);
    }
};

void Wheel(CWnd& wnd, int delta) {
    QWidget* w = wnd.GetWidget();
    QWheelEvent ev(QPointF(10, 10), QPointF(w->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, delta), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &ev);
}

}  // namespace

TEST(DeviceContext, ViewportOriginMovesDrawingButNotTheRecording) {
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    CDC dc;
    dc.BeginImage(&img);
    dc.StartRecording();
    EXPECT_EQ(dc.SetViewportOrg(-10, 5), CPoint(0, 0));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-10, 5));
    dc.FillSolidRect(20, 0, 2, 2, RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(10, 5), RGB(255, 0, 0));  // device = logical + origin
    EXPECT_EQ(dc.GetPixel(20, 0), RGB(255, 255, 255));
    const int saved = dc.SaveDC();
    dc.OffsetViewportOrg(10, 0);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 5));
    dc.RestoreDC(saved);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-10, 5));
    CPoint p(0, 0);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(-10, 5));
    dc.DPtoLP(&p);
    EXPECT_EQ(p, CPoint(0, 0));
    ASSERT_EQ(dc.GetRecording().size(), 3u);
    EXPECT_EQ(dc.GetRecording()[1], CString("FillSolidRect 20 0 22 2 255"));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
}

TEST(ScrollView, SizesBarsPositionAndOrigin) {
    Hosted h(300, 200);
    CScrollView& v = h.view;
    CSize size, bars;
    ASSERT_TRUE(v.GetTrueClientSize(size, bars));
    EXPECT_EQ(size, CSize(300, 200));
    const int sb = CScrollView::GetScrollBarExtent();
    v.SetScrollSizes(MM_TEXT, CSize(250, 180));
    EXPECT_FALSE(v.IsScrollBarShown(SB_VERT));
    EXPECT_FALSE(v.IsScrollBarShown(SB_HORZ));
    EXPECT_EQ(v.GetScrollLimit(SB_VERT), 0);
    v.SetScrollSizes(MM_TEXT, CSize(250, 500), CSize(50, 40), CSize(10, 1));
    EXPECT_TRUE(v.IsScrollBarShown(SB_VERT));
    EXPECT_FALSE(v.IsScrollBarShown(SB_HORZ));  // 250 still fits beside the bar
    CRect client;
    v.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 300 - sb);
    EXPECT_EQ(v.GetScrollLimit(SB_VERT), 300);
    v.ScrollToPosition(CPoint(0, 1000));
    EXPECT_EQ(v.GetScrollPosition(), CPoint(0, 300));  // clamped
    v.OnVScroll(SB_PAGEUP, 0, nullptr);
    EXPECT_EQ(v.GetScrollPosition().y, 260);
    v.OnVScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(v.GetScrollPosition().y, 261);
    v.OnVScroll(SB_THUMBPOSITION, 7, nullptr);
    EXPECT_EQ(v.GetScrollPosition().y, 7);
    v.OnVScroll(SB_TOP, 0, nullptr);
    EXPECT_EQ(v.GetScrollPosition().y, 0);
    v.SetScrollPos(SB_VERT, 42);
    CDC dc;
    v.OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, -42));
    // A printing device context keeps its origin: the view's pages place themselves.
    CDC printer;
    printer.SetPrinting(TRUE);
    CPrintInfo info;
    v.OnPrepareDC(&printer, &info);
    EXPECT_EQ(printer.GetViewportOrg(), CPoint(0, 0));
    // The window shrinking keeps the position inside the new limit.
    v.MoveWindow(0, 0, 300, 400);
    EXPECT_EQ(v.GetScrollLimit(SB_VERT), 100);
    EXPECT_EQ(v.GetScrollPosition().y, 42);
    v.MoveWindow(0, 0, 300, 480);
    EXPECT_EQ(v.GetScrollPosition().y, 20);
}

TEST(ScrollView, PaintDrawsAtTheScrollOrigin) {
    Hosted h(200, 100);
    h.view.SetScrollSizes(MM_TEXT, CSize(200, 400), CSize(10, 10), CSize(1, 1));
    h.view.SetScrollPos(SB_VERT, 30);
    h.view.GetWidget()->grab();
    ASSERT_FALSE(h.view.origins.empty());
    EXPECT_EQ(h.view.origins.back(), CPoint(0, -30));
}

// Scrolling repaints the vertical bar's thumb, where it was and where it goes (and
// its arrows at the ends), and what the bar shows then is what a whole repaint
// draws; the view painting itself whole does not paint its bars.
TEST(ScrollView, AScrollRepaintsTheBarsThumbOnlyAndTheBarLooksAsWhollyRepainted) {
    Hosted h(300, 600);
    h.view.SetScrollSizes(MM_TEXT, CSize(280, 12000), CSize(100, 580), CSize(10, 20));
    QWidget* top = h.host.GetWidget();
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : h.view.GetWidget()->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical) bar = b;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    struct PaintSpy : QObject {
        std::vector<QRegion> regions;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
            return false;
        }
    } spy;
    bar->installEventFilter(&spy);
    std::vector<QRegion>& painted = spy.regions;
    h.view.SetScrollPos(SB_VERT, 1000);
    h.view.UpdateWindow();
    top->repaint();
    // On a real display the server exposes the new window (again) a moment after it
    // is mapped: those whole repaints come before the steps.
    for (int quiet = 0, rounds = 0; quiet < 5 && rounds < 200; ++rounds) {
        const size_t before = painted.size();
        QCoreApplication::processEvents();
        QThread::msleep(10);
        quiet = painted.size() == before ? quiet + 1 : 0;
    }
    const auto screenBar = [&] {
        return vxtest::GrabFromScreen(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()))
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto wholeBar = [&] { return bar->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(screenBar(), wholeBar());
    // Each step repaints less than half the bar, to the ends and back.
    for (const UINT code : {SB_PAGEDOWN, SB_PAGEDOWN, SB_LINEDOWN, SB_PAGEUP, SB_BOTTOM, SB_PAGEUP, SB_PAGEUP, SB_TOP,
                            SB_PAGEDOWN}) {
        painted.clear();
        h.view.OnVScroll(code, 0, nullptr);
        h.view.UpdateWindow();
        QCoreApplication::processEvents();
        ASSERT_FALSE(painted.empty()) << code;
        QRegion all;
        for (const QRegion& r : painted) all += r;
        qint64 area = 0;
        for (const QRect& r : all) area += static_cast<qint64>(r.width()) * r.height();
        EXPECT_LT(area, static_cast<qint64>(bar->width()) * bar->height() / 2) << code;
        EXPECT_EQ(screenBar(), wholeBar()) << code;
    }
    // The view painted whole leaves its bars as they are.
    painted.clear();
    h.view.Invalidate();
    h.view.UpdateWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(painted.empty());
    EXPECT_EQ(screenBar(), wholeBar());
}

// A vertical bar as tall as a maximised view, repainted whole, is drawn on this
// thread alone (the raster engine would hand its groove's fill to Qt's thread
// pool in parts, starting threads for them), and looks as Qt's own bar beside it.
TEST(ScrollView, ATallBarIsPaintedOnThisThreadAsQtPaintsIt) {
    Hosted h(300, 1000);
    h.view.SetScrollSizes(MM_TEXT, CSize(280, 12000), CSize(580, 580), CSize(20, 20));
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : h.view.GetWidget()->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical) bar = b;
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->height(), 900);
    bar->setValue(4000);
    QCoreApplication::processEvents();
    const auto threads = [] {
        std::set<std::string> ids;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ignored))
            ids.insert(entry.path().filename().string());
        return ids;
    };
    QThreadPool::globalInstance()->waitForDone();  // its idle threads end: a thread it starts shows
    const std::set<std::string> before = threads();
    bar->repaint();
    for (const std::string& id : threads()) EXPECT_TRUE(before.count(id)) << "thread " << id << " started";

    for (const int value : {0, 4000, bar->maximum()}) {
        bar->setValue(value);
        QScrollBar qts(Qt::Vertical, bar->parentWidget());
        qts.setRange(bar->minimum(), bar->maximum());
        qts.setPageStep(bar->pageStep());
        qts.setSingleStep(bar->singleStep());
        qts.setValue(value);
        qts.setGeometry(bar->geometry());
        EXPECT_EQ(bar->grab().toImage(), qts.grab().toImage()) << value;
    }
}

TEST(Wnd, MouseWheelReachesTheWindowOncePerTurn) {
    Hosted h(200, 100);
    h.view.SetScrollSizes(MM_TEXT, CSize(200, 1000), CSize(10, 50), CSize(1, 2));
    Wheel(h.view, -120);
    EXPECT_EQ(h.view.wheelCalls, 1);
    EXPECT_EQ(h.view.wheelDelta, -120);
    EXPECT_EQ(h.view.GetScrollPosition().y, 6);  // three lines of two
    Wheel(h.view, 240);
    EXPECT_EQ(h.view.wheelCalls, 2);
    EXPECT_EQ(h.view.wheelDelta, 240);
    EXPECT_EQ(h.view.GetScrollPosition().y, 0);
    // Through the message too.
    h.view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(h.view.wheelCalls, 3);
    EXPECT_EQ(h.view.wheelDelta, -120);
}

TEST(Cursor, StandardAndRegisteredCursorsAndTheWindowUnderTheMouse) {
    EXPECT_EQ(vx::win::ShapeOf(AfxLoadStandardCursor(IDC_SIZEWE)), vx::win::CursorShape::SizeWE);
    EXPECT_EQ(vx::win::ShapeOf(AfxLoadStandardCursor(12345)), vx::win::CursorShape::Arrow);
    // A cursor no resource registered is none (not the one registered below: the registry
    // lives as long as the process, which runs the tests again with --gtest_repeat).
    EXPECT_EQ(AfxLoadCursor(39998), nullptr);
    vx::win::RegisterCursor(39999, vx::win::CursorShape::RowArrow);
    EXPECT_EQ(vx::win::ShapeOf(AfxLoadCursor(39999)), vx::win::CursorShape::RowArrow);
    HCURSOR before = SetCursor(AfxLoadStandardCursor(IDC_ARROW));
    (void)before;
    EXPECT_EQ(GetCursor(), AfxLoadStandardCursor(IDC_ARROW));

    Hosted h(200, 100);
    h.view.GetWidget()->setMouseTracking(true);  // moves without a button reach the window
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(h.view.GetWidget(), &move);
    EXPECT_EQ(h.view.GetWidget()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(GetCursor(), AfxLoadStandardCursor(IDC_IBEAM));
}
