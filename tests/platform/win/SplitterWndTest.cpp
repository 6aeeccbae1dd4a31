// A document window split into two panes by a static splitter: the panes'
// places, ids and first sizes, the frame's initial update and active view
// reaching them, moving between them, and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWidget>

#include "platform/win/DocTemplate.h"
#include "platform/win/Document.h"
#include "platform/win/MDIChildWnd.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Prompts.h"
#include "platform/win/SplitterWnd.h"
#include "platform/win/View.h"
#include "platform/win/WinApp.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

class PaneDoc : public CDocument {
    DECLARE_DYNCREATE(PaneDoc)
};
IMPLEMENT_DYNCREATE(PaneDoc, CDocument)

class LeftView : public CView {
    DECLARE_DYNCREATE(LeftView)
public:
    int m_initial = 0;
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { ++m_initial; }
};
IMPLEMENT_DYNCREATE(LeftView, CView)

class RightView : public LeftView {
    DECLARE_DYNCREATE(RightView)
};
IMPLEMENT_DYNCREATE(RightView, LeftView)

// Made right pane first: the panes still stand in the order of their places.
class SplitChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(SplitChild)
public:
    BOOL OnCreateClient(CCreateContext* pContext) override {
        return m_splitter.CreateStatic(this, 1, 2) &&
               m_splitter.CreateView(0, 1, RUNTIME_CLASS(RightView), CSize(300, 100), pContext) &&
               m_splitter.CreateView(0, 0, RUNTIME_CLASS(LeftView), CSize(120, 100), pContext);
    }
    CSplitterWnd m_splitter;
};
IMPLEMENT_DYNCREATE(SplitChild, CMDIChildWnd)

struct SplitterWndTest : ::testing::Test {
    vxtest::TestPrompts prompts;
    CMDIFrameWnd* main = new CMDIFrameWnd;
    CMultiDocTemplate tmpl{0, RUNTIME_CLASS(PaneDoc), RUNTIME_CLASS(SplitChild), RUNTIME_CLASS(LeftView)};
    void SetUp() override {
        ASSERT_TRUE(main->LoadFrame(0));
        AfxGetApp()->m_pMainWnd = main;
        main->MoveWindow(0, 0, 900, 600);
        main->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        tmpl.CloseAllDocuments();
        AfxGetApp()->m_pMainWnd = nullptr;
        main->DestroyWindow();
        vxtest::ProcessEvents();
    }
};

TEST_F(SplitterWndTest, PanesAreTheFramesViewsSideBySide) {
    CDocument* doc = tmpl.OpenDocumentFile(nullptr);
    ASSERT_TRUE(doc);
    vxtest::ProcessEvents();
    auto* frame = dynamic_cast<SplitChild*>(main->MDIGetActive());
    ASSERT_TRUE(frame);
    frame->MDIMaximize();
    vxtest::ProcessEvents();
    CSplitterWnd& splitter = frame->m_splitter;
    auto* left = dynamic_cast<LeftView*>(splitter.GetPane(0, 0));
    auto* right = dynamic_cast<RightView*>(splitter.GetPane(0, 1));
    ASSERT_TRUE(left && right);
    EXPECT_EQ(splitter.GetPane(0, 2), nullptr);
    EXPECT_EQ(splitter.GetPane(1, 0), nullptr);
    EXPECT_EQ(left->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(right->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST) + 1);
    EXPECT_EQ(left->GetParent(), &splitter);
    EXPECT_EQ(left->GetParentFrame(), frame);
    EXPECT_EQ(doc->GetViews().size(), 2u);
    EXPECT_EQ(left->m_initial + right->m_initial, 2);
    // The first pane made is the active view.
    EXPECT_EQ(frame->GetActiveView(), right);
    int width = 0, minimum = -1;
    splitter.GetColumnInfo(0, width, minimum);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(minimum, 0);
    EXPECT_LT(left->GetWidget()->geometry().right(), right->GetWidget()->geometry().left());
    EXPECT_GT(right->GetWidget()->width(), 300) << "the last pane takes the rest";

    // Moving between the panes, round the end; the focus taken by a pane makes it active.
    splitter.ActivateNext();
    EXPECT_EQ(frame->GetActiveView(), left);
    splitter.ActivateNext();
    EXPECT_EQ(frame->GetActiveView(), right);
    splitter.ActivateNext(TRUE);
    EXPECT_EQ(frame->GetActiveView(), left);
    // A window the window manager has not activated takes no application focus and
    // announces no change: the test announces it as an activated window would.
    right->SetFocus();
    vxtest::ProcessEvents();
    if (QApplication::focusWidget() != right->GetWidget()) {
        Q_EMIT qApp->focusChanged(left->GetWidget(), right->GetWidget());
    }
    EXPECT_EQ(frame->GetActiveView(), right);

    // A pane is made once; only one row or one column is made.
    EXPECT_FALSE(splitter.CreateView(0, 0, RUNTIME_CLASS(LeftView), CSize(10, 10), nullptr));
    CSplitterWnd grid;
    EXPECT_FALSE(grid.CreateStatic(frame, 2, 2));
    EXPECT_FALSE(grid.CreateStatic(frame, 1, 17));

    // Closing the frame takes both panes out of the document.
    static_cast<QMdiSubWindow*>(frame->GetWidget())->close();
    vxtest::ProcessEvents();
    EXPECT_TRUE(tmpl.GetDocuments().empty());
}

// The pane that keeps the focus while its frame is taken down must not become the
// main window's active view: the main window would route its next command to a
// deleted view.
TEST_F(SplitterWndTest, ClosingTheFrameLeavesTheMainWindowNoPaneOfIt) {
    for (int focused : {0, 1}) {
        SCOPED_TRACE(focused);
        ASSERT_TRUE(tmpl.OpenDocumentFile(nullptr));
        vxtest::ProcessEvents();
        auto* frame = dynamic_cast<SplitChild*>(main->MDIGetActive());
        ASSERT_TRUE(frame);
        frame->MDIMaximize();
        QApplication::setActiveWindow(main->GetWidget());
        // Both panes take the focus by Tab, as the grid views do.
        for (int i : {0, 1}) frame->m_splitter.GetPane(0, i)->GetWidget()->setFocusPolicy(Qt::StrongFocus);
        CWnd* pane = frame->m_splitter.GetPane(0, focused);
        pane->SetFocus();
        vxtest::ProcessEvents();
        if (QApplication::focusWidget() != pane->GetWidget()) GTEST_SKIP() << "the main window takes no focus here";
        {
            // 文件 → 关闭 from the menu: the frame goes inside the menu's handler, so its
            // window is hidden first and the focus moves on while the panes still stand.
            vx::win::HandlerScope menuCommand;
            frame->GetActiveDocument()->OnCloseDocument();
        }
        vxtest::ProcessEvents();
        EXPECT_TRUE(tmpl.GetDocuments().empty());
        EXPECT_EQ(main->GetActiveView(), nullptr);
    }
}

}  // namespace

// ---- the dynamic splitter ----

namespace {

class DynamicChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(DynamicChild)
public:
    BOOL OnCreateClient(CCreateContext* pContext) override {
        return m_splitter.CreateDynamic(this, 2, 2, CSize(10, 10), pContext);
    }
    CSplitterWnd m_splitter;
};
IMPLEMENT_DYNCREATE(DynamicChild, CMDIChildWnd)

// Drags a handle of the splitter's window with the mouse, from its middle to the point.
void Drag(QWidget* handle, QPoint toInArea) {
    const QPoint from(handle->width() / 2, handle->height() / 2);
    const QPoint to = toInArea - handle->pos();
    QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    const QPoint at = toInArea - handle->pos();  // the handle has followed the mouse
    QMouseEvent release(QEvent::MouseButtonRelease, at, handle->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}

}  // namespace

TEST_F(SplitterWndTest, TheDynamicSplitterGrowsByItsSplitBoxesAndShrinksByItsBars) {
    CMultiDocTemplate dynamicTemplate{0, RUNTIME_CLASS(PaneDoc), RUNTIME_CLASS(DynamicChild), RUNTIME_CLASS(LeftView)};
    CDocument* doc = dynamicTemplate.OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<DynamicChild*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    frame->MDIMaximize();
    vxtest::ProcessEvents();
    CSplitterWnd& s = frame->m_splitter;
    QWidget* area = s.GetWidget();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(s.GetRowCount(), 1);
    EXPECT_EQ(doc->GetViews().size(), 1u);
    // The split boxes are the small handles at the far ends.
    QWidget* columnBox = nullptr;
    QWidget* rowBox = nullptr;
    for (QWidget* w : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isHidden() || CWnd::FromWidget(w)) continue;
        if (w->x() > area->width() / 2) columnBox = w;
        else if (w->y() > area->height() / 2) rowBox = w;
    }
    ASSERT_TRUE(columnBox && rowBox) << area->width() << "x" << area->height();
    Drag(columnBox, QPoint(200, 40));
    Drag(rowBox, QPoint(40, 120));
    ASSERT_EQ(s.GetColumnCount(), 2);
    ASSERT_EQ(s.GetRowCount(), 2);
    EXPECT_TRUE(columnBox->isHidden());
    ASSERT_EQ(doc->GetViews().size(), 4u);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            auto* pane = dynamic_cast<LeftView*>(s.GetPane(r, c));
            ASSERT_NE(pane, nullptr);
            EXPECT_EQ(pane->GetDlgCtrlID(), s.IdFromRowCol(r, c));
            EXPECT_EQ(pane->GetDocument(), doc);
            if (r + c > 0) {
                EXPECT_EQ(pane->m_initial, 1);  // each new pane gets its initial update
            }
        }
    EXPECT_EQ(s.GetPane(0, 0)->GetWidget()->width(), 200);
    EXPECT_EQ(s.GetPane(0, 0)->GetWidget()->height(), 120);
    EXPECT_EQ(s.GetPane(1, 1)->GetWidget()->x(), 205);
    // The column bar dragged past the right edge drops the right column.
    QWidget* columnBar = nullptr;
    for (QWidget* w : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && !CWnd::FromWidget(w) && w->x() == 200) columnBar = w;
    ASSERT_NE(columnBar, nullptr);
    CWnd* keep = s.GetPane(1, 0);
    Drag(columnBar, QPoint(area->width() - 2, 40));
    EXPECT_EQ(s.GetColumnCount(), 1);
    EXPECT_EQ(s.GetPane(1, 0), keep);
    EXPECT_EQ(doc->GetViews().size(), 2u);
    EXPECT_EQ(keep->GetWidget()->width(), area->width());
    // Dropping the top row moves the bottom one up.
    s.OnBarReleased(FALSE, 0);
    EXPECT_EQ(s.GetRowCount(), 1);
    EXPECT_EQ(s.GetPane(0, 0), keep);
    EXPECT_EQ(keep->GetDlgCtrlID(), s.IdFromRowCol(0, 0));
    dynamicTemplate.CloseAllDocuments();
}
