// The colour and font dialogs through the prompt hook, the up-down control's
// steps, the command being handled and the beep of a refused input.
#include <gtest/gtest.h>

#include <cstring>

#include "TestResources.h"
#include "platform/win/ColorDialog.h"
#include "platform/win/Dialog.h"
#include "platform/win/FontDialog.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/System.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

using namespace wintest;

namespace {

// TestPrompts stands in for the user: it records what each dialog asks to open with and plays back
// the queued answers in order. Both dialogs run against the same instance, so their requests
// collect in one list.
TEST(ColorDialog, OpensOnTheGivenColourOnlyWithRgbInit) {
    vxtest::TestPrompts prompts;
    CColorDialog plain;
    plain.m_cc.rgbResult = RGB(10, 20, 30);  // without CC_RGBINIT the dialog opens on black
    // No answer is queued yet, so the run is cancelled, and a cancel leaves the colour in m_cc as
    // the caller set it.
    EXPECT_EQ(plain.DoModal(), IDCANCEL);
    EXPECT_EQ(plain.GetColor(), RGB(10, 20, 30));

    CColorDialog dlg;
    dlg.m_cc.Flags |= CC_RGBINIT;
    dlg.m_cc.rgbResult = RGB(10, 20, 30);
    // The answer receives the opening colour by reference; what it writes there reaches GetColor
    // because it returns TRUE.
    prompts.colorAnswers.push_back([](COLORREF& c) {
        c = RGB(200, 0, 0);
        return TRUE;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), RGB(200, 0, 0));
    // The first request is black although rgbResult held 10, 20, 30; only the second run had
    // CC_RGBINIT.
    EXPECT_EQ(prompts.colorRequests, (std::vector<COLORREF>{RGB(0, 0, 0), RGB(10, 20, 30)}));

    CColorDialog given(RGB(1, 2, 3));
    EXPECT_TRUE(given.m_cc.Flags & CC_RGBINIT);
}

TEST(FontDialog, GivesTheWholeFontAndWithEffectsTheColour) {
    vxtest::TestPrompts prompts;
    LOGFONT lf;
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "宋体");
    CFontDialog dlg(nullptr, CF_SCREENFONTS | CF_EFFECTS);
    // This assignment replaces the flags given to the constructor, so CF_EFFECTS has to be named
    // again for the colour to be offered and returned.
    dlg.m_cf.Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    dlg.m_lf = lf;
    dlg.m_cf.rgbColors = RGB(0, 0, 128);
    prompts.fontAnswers.push_back([](LOGFONT& f, COLORREF& c) {
        std::strcpy(f.lfFaceName, "黑体");
        f.lfHeight = -32;
        f.lfWeight = FW_BOLD;
        f.lfUnderline = 1;
        c = RGB(1, 2, 3);
        return TRUE;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(prompts.fontRequests.size(), 1u);
    EXPECT_STREQ(prompts.fontRequests[0].font.lfFaceName, "宋体");
    EXPECT_EQ(prompts.fontRequests[0].color, RGB(0, 0, 128));
    EXPECT_EQ(prompts.fontRequests[0].flags, CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS);
    EXPECT_EQ(dlg.GetFaceName(), CString("黑体"));
    EXPECT_TRUE(dlg.IsBold());
    EXPECT_TRUE(dlg.IsUnderline());
    EXPECT_EQ(dlg.m_lf.lfHeight, -32);
    // GetSize counts in tenths of a point: at 96 pixels to the inch, 32 * 72 / 96 = 24 points,
    // which gives 240.
    EXPECT_EQ(dlg.GetSize(), 240);  // 32 pixels are 24 points
    EXPECT_EQ(dlg.GetColor(), RGB(1, 2, 3));

    // Without CF_INITTOLOGFONTSTRUCT the dialog opens on the default font; without
    // CF_EFFECTS it neither offers nor returns a colour.
    CFontDialog bare(nullptr, CF_SCREENFONTS);
    bare.m_lf = lf;
    bare.m_lf.lfHeight = -77;
    bare.m_cf.rgbColors = RGB(9, 9, 9);
    prompts.fontAnswers.push_back([](LOGFONT&, COLORREF& c) {
        c = RGB(5, 5, 5);
        return TRUE;
    });
    ASSERT_EQ(bare.DoModal(), IDOK);
    // Requests of both dialogs pile up in the same list, so index 1 belongs to the second dialog.
    EXPECT_NE(prompts.fontRequests[1].font.lfHeight, -77);
    EXPECT_EQ(prompts.fontRequests[1].color, RGB(0, 0, 0));
    EXPECT_EQ(bare.GetColor(), RGB(9, 9, 9));
    EXPECT_EQ(bare.DoModal(), IDCANCEL);  // no answer: cancel
}

// Keeps the step of each notification from the up-down control and answers it with refuse; a
// nonzero answer leaves the position where it was.
class SpinDlg : public CDialog {
public:
    SpinDlg() : CDialog(kDlgControls) {}
    std::vector<int> deltas;
    bool refuse = false;
    void OnDelta(NMHDR* hdr, LRESULT* result) {
        deltas.push_back(reinterpret_cast<NMUPDOWN*>(hdr)->iDelta);
        *result = refuse;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SpinDlg, CDialog)
    ON_NOTIFY(UDN_DELTAPOS, 1104, OnDelta)
END_MESSAGE_MAP()

TEST(SpinButtonCtrl, TheUpArrowStepsTowardTheUpperEndAndEveryClickNotifies) {
    RegisterTestResources();
    SpinDlg dlg;
    ASSERT_TRUE(dlg.Create(kDlgControls));
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(1104));
    ASSERT_NE(spin, nullptr);
    int lower = 0, upper = 0;
    spin->GetRange(lower, upper);
    // No SetRange has run yet, and the range is 100 down to 0. The upper end is the smaller
    // number, which is why the up arrow steps by -1 below.
    EXPECT_EQ(lower, 100);
    EXPECT_EQ(upper, 0);
    spin->ClickArrow(TRUE);  // at the upper end already: notified, stays
    spin->ClickArrow(FALSE);
    EXPECT_EQ(dlg.deltas, (std::vector<int>{-1, 1}));
    // From 0 the up arrow asks for -1, which is outside the range, so the position stays 0; the
    // down arrow then takes it to 1.
    EXPECT_EQ(spin->GetPos(), 1);
    // The arrows on the screen: the top one is up, the bottom one down.
    CRect rc;
    spin->GetClientRect(&rc);
    // The same pair of steps with the mouse: up takes 1 to 0, down takes 0 back to 1.
    vxtest::LeftClick(spin, CPoint(rc.Width() / 2, 2));
    vxtest::LeftClick(spin, CPoint(rc.Width() / 2, rc.Height() - 3));
    EXPECT_EQ(dlg.deltas, (std::vector<int>{-1, 1, -1, 1}));
    EXPECT_EQ(spin->GetPos(), 1);
    dlg.refuse = true;
    spin->ClickArrow(FALSE);
    EXPECT_EQ(spin->GetPos(), 1);
    // With the upper end now above the lower one the direction turns round: the up arrow steps by
    // +1 and takes 1 to 2.
    spin->SetRange(0, 10);
    dlg.refuse = false;
    spin->ClickArrow(TRUE);
    EXPECT_EQ(dlg.deltas.back(), 1);
    EXPECT_EQ(spin->GetPos(), 2);
    dlg.DestroyWindow();
}

// Two command ids share one handler, which can tell them apart only by asking AfxGetCurrentCommand
// while it runs.
class CommandWnd : public CWnd {
public:
    UINT seen = 0;
    void OnEither() { seen = AfxGetCurrentCommand(); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CommandWnd, CWnd)
    ON_COMMAND(701, OnEither)
    ON_COMMAND(702, OnEither)
END_MESSAGE_MAP()

TEST(CurrentCommand, AHandlerOfSeveralCommandsKnowsWhichOneRuns) {
    CommandWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // SendMessage returns after the handler has run, so seen can be checked at once.
    wnd.SendMessage(WM_COMMAND, 702);
    EXPECT_EQ(wnd.seen, 702u);
    wnd.SendMessage(WM_COMMAND, 701);
    EXPECT_EQ(wnd.seen, 701u);
    // The current command lasts only as long as its handler; outside of one the answer is 0.
    EXPECT_EQ(AfxGetCurrentCommand(), 0u);
    // Only the difference is checked, so beeps counted earlier in the same process do not matter.
    const int before = vx::win::MessageBeepCount();
    MessageBeep(static_cast<UINT>(-1));
    EXPECT_EQ(vx::win::MessageBeepCount(), before + 1);
}

}  // namespace
