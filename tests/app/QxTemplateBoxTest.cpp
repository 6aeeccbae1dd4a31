// The module tab bar on the main frame with modules of the test's own: a
// refused pane fails the frame, a module without a pane keeps its tab, the
// layout table by the bar's place, and the tab port while the bar exists.
#include <gtest/gtest.h>

#include "app/QxDataType.h"
#include "app/QxMainFrm.h"
#include "app/QxWinApp.h"
#include "core/util/TextHelpers.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

class PlainModule : public CQxDataType {
public:
    PlainModule(int number, BOOL makePane) : m_number(number), m_bMakePane(makePane) {}
    void Register() override {
        m_nModule = m_number;
        m_strTabLabel = FormatString("模块%d", m_number);
        RegisterDocTemplate(nullptr);
    }
    BOOL CreatePane(CWnd*) override { return m_bMakePane; }

private:
    int m_number;
    BOOL m_bMakePane;
};

struct TemplateBoxTest : ::testing::Test {
    vxtest::TestPrompts prompts;
    CQxWinApp app;
    void Add(int number, BOOL makePane) { app.InitializeDataType(std::make_unique<PlainModule>(number, makePane)); }
};

TEST_F(TemplateBoxTest, ARefusedPaneFailsTheFrame) {
    Add(1, TRUE);
    Add(2, FALSE);
    auto* frame = new CQxMainFrm;
    EXPECT_FALSE(frame->LoadFrame(128));
    vxtest::ProcessEvents();
    EXPECT_EQ(app.GetCurrentDataType(), nullptr);
}

TEST_F(TemplateBoxTest, ModulesWithoutPanesKeepTheirTabsAndThePortLivesWithTheBar) {
    Add(1, TRUE);
    Add(2, TRUE);
    auto* frame = new CQxMainFrm;
    ASSERT_TRUE(frame->LoadFrame(128));
    frame->GetWidget()->resize(800, 600);
    frame->ShowWindow(SW_SHOW);
    CQxTemplateBox& box = frame->GetTemplateBox();
    ASSERT_EQ(box.GetModuleTabCount(), 2);
    EXPECT_EQ(box.m_TabCtrl.GetItemText(1), CString("模块2"));
    EXPECT_EQ(app.GetCurrentDataType(), app.GetDataTypeAt(0));
    box.SelectModuleTab(1);
    EXPECT_EQ(app.GetCurrentDataType(), app.GetDataTypeAt(1));
    EXPECT_EQ(box.m_nSelected, 1);

    // The layout table: left, top, floating.
    struct Case {
        UINT dock;
        CRect tabs, pane;  // as offsets from the window size: (x, y, cx - a, cy - b)
    };
    const Case cases[] = {{AFX_IDW_DOCKBAR_LEFT, CRect(5, 20, 17, 31), CRect(8, 23, 23, 58)},
                          {AFX_IDW_DOCKBAR_TOP, CRect(17, 5, 25, 17), CRect(20, 8, 31, 44)},
                          {0, CRect(5, 5, 10, 7), CRect(8, 8, 16, 34)}};
    for (const Case& c : cases) {
        if (c.dock) frame->DockControlBar(&box, c.dock);
        else frame->FloatControlBar(&box, CPoint(300, 300));
        frame->RecalcLayout();
        vxtest::ProcessEvents();
        const CRect w = box.GetBarRect();
        const CRect tabs = box.TabAreaRect(), pane = box.PaneRect();
        SCOPED_TRACE(c.dock);
        EXPECT_EQ(tabs, CRect(CPoint(c.tabs.left, c.tabs.top), CSize(w.Width() - c.tabs.right, w.Height() - c.tabs.bottom)));
        EXPECT_EQ(pane, CRect(CPoint(c.pane.left, c.pane.top), CSize(w.Width() - c.pane.right, w.Height() - c.pane.bottom)));
        // The tabs lie in the bottom strip of their frame, below the panes.
        CRect tabWindow;
        box.m_TabCtrl.GetWindowRect(&tabWindow);
        box.ScreenToClient(&tabWindow);
        EXPECT_EQ(tabWindow.bottom, tabs.bottom);
        EXPECT_GE(tabWindow.top, pane.bottom - 1);
    }
    frame->DestroyWindow();
    vxtest::ProcessEvents();
    EXPECT_EQ(app.GetCurrentDataType(), nullptr);
}

}  // namespace
