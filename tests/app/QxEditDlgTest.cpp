// The position-remembering dialog base with the application's window position store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

#include "app/WindowPosStore.h"
#include "platform/win/Button.h"
#include "platform/win/Resources.h"
#include "platform/win/System.h"
#include "platform/win/WinApp.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxEditDlg.h"

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;

namespace {

// The template number is also the key under which the store keeps the dialog's position.
constexpr UINT kDlg = 9520;

// The edit field 1000 is there to receive the Escape key in the cancel tests.
const DlgItemTemplate kItems[] = {
    {1000, DlgKind::Edit, "", WS_TABSTOP, 0, 0, 1, 2},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 1, 0, 1, 1},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 1, 1, 1, 1},
};
const vx::win::DlgTemplate kTemplate = {kDlg, "编辑", WS_POPUP | WS_CAPTION, 160, 60, kItems, std::size(kItems)};

// A dialog whose confirmation a test can refuse, even while it is shown, by changing m_allowClose.
class EditDlg : public CQxEditDlg {
public:
    EditDlg() : CQxEditDlg(kDlg) {}
    BOOL m_allowClose = TRUE;

protected:
    BOOL CanCloseOK() override { return m_allowClose; }
};

CRect RectOf(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

// A dialog is placed before it is shown, when the frame the platform draws around it is not
// known yet: once shown, its window rectangle has grown by the frame to the right and below.
CSize FrameGrowth(CWnd& w) {
    CRect client;
    w.GetClientRect(&client);
    return CSize(RectOf(w).Width() - client.Width(), RectOf(w).Height() - client.Height());
}

// SWP_NOSIZE makes the two zeros for the size irrelevant; only the corner moves.
void MoveTo(CWnd& w, int x, int y) { w.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }

CRect WorkArea() {
    CRect work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

class QxEditDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The template must be registered before a dialog of this number is shown.
        vx::win::RegisterDialog(&kTemplate);
        vx::ui::SetWindowPosStore(&store);
    }
    // The store is a member of the fixture, so the global pointer to it is cleared before the
    // store is destroyed.
    void TearDown() override { vx::ui::SetWindowPosStore(nullptr); }
    // Shows a dialog; `work` sees it shown and ends it.
    INT_PTR Show(EditDlg& dlg, std::function<void(EditDlg&)> work) {
        // Queued before DoModal, which does not return until the dialog has ended. The work has to
        // end it, or the test would hang.
        prompts.modalDrivers.push_back([&dlg, work](CDialog&) { work(dlg); });
        return dlg.DoModal();
    }
    // A missing entry is reported as (-1, -1), a corner that no test here uses as a real position.
    CPoint Remembered() {
        CRect r;
        return store.Find(kDlg, &r) >= 0 ? r.TopLeft() : CPoint(-1, -1);
    }
    CWindowPosStore store;
    vxtest::TestPrompts prompts;
};

// Clicks the button instead of ending the dialog, so that the confirmation passes through
// CanCloseOK.
void Ok(CDialog& d) { static_cast<CButton*>(d.GetDlgItem(IDOK))->Click(); }

}  // namespace

TEST_F(QxEditDlgTest, AConfirmedPositionIsWhereTheNextDialogOfTheTemplateOpens) {
    EditDlg first;
    CSize size;
    EXPECT_EQ(Show(first,
                   [&](EditDlg& d) {
                       const CRect r = RectOf(d);
                       EXPECT_TRUE(WorkArea().PtInRect(r.CenterPoint()));
                       // Kept to show that the second dialog takes over the corner while its size
                       // stays that of the template.
                       size = r.Size();
                       MoveTo(d, 120, 80);
                       Ok(d);
                   }),
              IDOK);
    // The position is in the store as soon as the dialog is confirmed; the second dialog is a new
    // object and can know it only from there.
    EXPECT_EQ(Remembered(), CPoint(120, 80));

    EditDlg second;
    CRect shown;
    Show(second, [&](EditDlg& d) {
        shown = RectOf(d);
        Ok(d);
    });
    EXPECT_EQ(shown.TopLeft(), CPoint(120, 80));
    EXPECT_EQ(shown.Size(), size);
}

TEST_F(QxEditDlgTest, APositionOffTheWorkAreaGivesACentredDialog) {
    const CRect work = WorkArea();
    // The notes on the points hold for the probe of 100 by 50. The third one, for instance, starts
    // 5 above the bottom edge, so its centre lies 20 below that edge.
    const CPoint offScreen[] = {
        {work.right + 40, work.top + 20},      // all of it beyond the right edge
        {work.left - 30, work.top + 100},      // top-left outside, centre inside
        {work.left + 10, work.bottom - 5},     // centre below the work area
    };
    for (CPoint p : offScreen) {
        // Each pass starts empty, so that no position from the pass before can take part.
        store.RemoveAll();
        CWnd probe;
        ASSERT_TRUE(probe.CreateEx(0, nullptr, "p", WS_POPUP, CRect(p.x, p.y, p.x + 100, p.y + 50), nullptr, 0));
        // Saving a plain window under the dialog's key plants the position without having to show
        // a dialog there first.
        store.SaveWindowPos(kDlg, &probe);
        EditDlg dlg;
        CRect shown;
        CSize growth;
        Show(dlg, [&](EditDlg& d) {
            shown = RectOf(d);
            growth = FrameGrowth(d);
            d.EndDialog(IDCANCEL);
        });
        // The frame adds to the right and bottom only, which shifts the centre by half the growth.
        // With a growth of 8 the centre moves by 4 and the limit is 5, the last pixel being for
        // rounding.
        EXPECT_LE(std::abs(shown.CenterPoint().x - work.CenterPoint().x), growth.cx / 2 + 1) << p.x << "," << p.y;
        EXPECT_LE(std::abs(shown.CenterPoint().y - work.CenterPoint().y), growth.cy / 2 + 1) << p.x << "," << p.y;
    }
}

TEST_F(QxEditDlgTest, ARefusedConfirmRemembersNothing) {
    EditDlg dlg;
    dlg.m_allowClose = FALSE;
    EXPECT_EQ(Show(dlg,
                   [&](EditDlg& d) {
                       MoveTo(d, 50, 60);
                       Ok(d);
                       // The refused click must leave the dialog open and the store untouched. The
                       // same dialog is then allowed to close, and only the later position counts.
                       EXPECT_FALSE(d.IsEnded());
                       EXPECT_EQ(Remembered(), CPoint(-1, -1));
                       d.m_allowClose = TRUE;
                       MoveTo(d, 70, 90);
                       Ok(d);
                   }),
              IDOK);
    EXPECT_EQ(Remembered(), CPoint(70, 90));
}

TEST_F(QxEditDlgTest, CancelRemembersThePositionUnlessTheSubclassSaysNo) {
    EditDlg first;
    EXPECT_EQ(Show(first,
                   [](EditDlg& d) {
                       MoveTo(d, 40, 30);
                       // Escape is pressed in the edit field, not on the button, and still cancels
                       // the dialog. By default a cancelled dialog remembers its position too.
                       vxtest::PressKey(d.GetDlgItem(1000), Qt::Key_Escape);
                   }),
              IDCANCEL);
    EXPECT_EQ(Remembered(), CPoint(40, 30));

    EditDlg second;
    // With the flag off the dialog still opens at the remembered place, but where it is moved to
    // afterwards is dropped.
    second.m_bSavePosOnCancel = FALSE;
    Show(second, [](EditDlg& d) {
        EXPECT_EQ(RectOf(d).TopLeft(), CPoint(40, 30));
        MoveTo(d, 90, 95);
        vxtest::PressKey(d.GetDlgItem(1000), Qt::Key_Escape);
    });
    EXPECT_EQ(Remembered(), CPoint(40, 30));
}

TEST_F(QxEditDlgTest, WhileNothingIsRememberedTheDialogStandsCentredOverItsOwner) {
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(20, 20, 820, 620), nullptr, 0));
    CWinApp* app = AfxGetApp();
    CWnd* previous = app->m_pMainWnd;
    // The application's main window serves as the owner. It is a local object, so the previous
    // pointer is put back at the end of the test.
    app->m_pMainWnd = &main;
    const CPoint centre = RectOf(main).CenterPoint();

    EditDlg placed;
    Show(placed, [&](EditDlg& d) {
        // Placed before the frame around it was known: off by at most that frame, and
        // by the pixel that halving an odd difference rounds away.
        const CSize growth = FrameGrowth(d);
        const CPoint at = RectOf(d).CenterPoint();
        EXPECT_LE(std::abs(at.x - centre.x), growth.cx + 1);
        EXPECT_LE(std::abs(at.y - centre.y), growth.cy + 1);
        MoveTo(d, 60, 70);
        Ok(d);
    });
    // The main window is still there, yet the position remembered from the first dialog now wins
    // over centring.
    EditDlg again;
    Show(again, [](EditDlg& d) {
        EXPECT_EQ(RectOf(d).TopLeft(), CPoint(60, 70));
        Ok(d);
    });
    app->m_pMainWnd = previous;
}

TEST_F(QxEditDlgTest, WithoutAStoreNothingIsRemembered) {
    // Detaches the store but keeps the object, so that its count can prove that nothing was
    // written to it.
    vx::ui::SetWindowPosStore(nullptr);
    EditDlg dlg;
    EXPECT_EQ(Show(dlg,
                   [](EditDlg& d) {
                       MoveTo(d, 70, 90);
                       Ok(d);
                   }),
              IDOK);
    EXPECT_EQ(store.GetCount(), 0);
}
