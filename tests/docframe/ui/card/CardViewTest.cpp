// The card views: the card's screen size with scroll bars, the page setup
// updating the view, printing one page into a PDF file, overprinting, and
// controls placed onto cells of a card form.
#include <gtest/gtest.h>

#include <QWidget>

#include <iterator>
#include <string>
#include <vector>

#include "CardFixture.h"
#include "docframe/ui/card/QxCardDoc.h"
#include "docframe/ui/card/QxCardFrmView.h"
#include "docframe/ui/card/QxCardView.h"
#include "platform/win/Dialog.h"
#include "platform/win/DC.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/PreviewWnd.h"
#include "platform/win/Resources.h"
#include "res/CardResources.h"
#include "res/ModuleIds.h"
#include "support/qt/QtTestUtil.h"

namespace {

constexpr UINT kCardForm = 9402;
const vx::win::DlgItemTemplate kCardFormItems[] = {
    {1001, vx::win::DlgKind::Edit, "", WS_TABSTOP, 0, 0, 1, 1, {10, 10, 40, 12}},
};
const vx::win::DlgTemplate kCardFormTemplate = {kCardForm, "", WS_CHILD, 100, 60, kCardFormItems,
                                                std::size(kCardFormItems)};

// Two cells side by side, 200 and 570 units wide: one unit is one pixel across on the screen.
class TwoCellDoc : public CQxCardDoc {
public:
    TwoCellDoc() {
        m_bAutoDelete = FALSE;
        nFlag = 123;
        docEntry = CDocEntry(0, "资产卡片", "", 0, "0001", 0, 0);
        CCardCell a, b;
        a.Set("左", 0, 0, 200, 100, 1, 1, 0, 0, 1, 1, 1, 6, 0, 2, 2, 1);
        b.Set("右", 200, 0, 770, 100, 1, 1, 1, 1, 0, 1, 1, 6, 0, 2, 2, 1);
        m_layout.m_cells.Add(a);
        m_layout.m_cells.Add(b);
    }
    int menus = 0;
    void OnCardContextMenu(CWnd*, CPoint) override { ++menus; }
};

class PlacingView : public CQxCardFrmView {
public:
    PlacingView() : CQxCardFrmView(kCardForm) {}
    std::vector<std::string> printed;  // what the last printed or previewed page drew
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        pDC->StartRecording();
        CQxCardFrmView::OnPrint(pDC, pInfo);
        printed.clear();
        for (const CString& line : pDC->GetRecording()) printed.emplace_back(static_cast<const char*>(line));
    }
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override {
        CQxCardFrmView::OnUpdate(pSender, lHint, pHint);
        PlaceControl(GetDlgItem(1001), 0, 10, TRUE);
    }
};

class CardViewTest : public cardtest::CardFixture {
protected:
    void SetUp() override {
        CardFixture::SetUp();
        if (!vx::win::FindDialogTemplate(kCardForm)) vx::win::RegisterDialog(&kCardFormTemplate);
        host.CreateEx(0, nullptr, "card", WS_OVERLAPPED, CRect(0, 0, 300, 200), nullptr, 0);
    }
    void TearDown() override {
        for (CView* v : {static_cast<CView*>(&grid), static_cast<CView*>(&form)}) {
            if (v->GetSafeHwnd()) v->DestroyWindow();
            doc.RemoveView(v);
        }
        if (host.GetSafeHwnd()) host.DestroyWindow();
        CardFixture::TearDown();
    }
    void Show(CView& view) {
        vxtest::ShowDocumentView(host, view, doc, CSize(300, 200));
    }
    // Page setup (57605) choosing a screen size and the orientation; OK.
    void SetUpPage(CView& view, const char* width, const char* height, bool landscape) {
        prompts.modalDrivers.push_back([=](CDialog& d) {
            d.SetDlgItemText(vxres::IDC_CPS_SCREEN_WIDTH, width);
            d.SetDlgItemText(vxres::IDC_CPS_SCREEN_HEIGHT, height);
            if (landscape) d.CheckRadioButton(vxres::IDC_CPS_PORTRAIT, vxres::IDC_CPS_LANDSCAPE, vxres::IDC_CPS_LANDSCAPE);
            d.SendMessage(WM_COMMAND, vxres::IDC_CPS_APPLY);
        });
        view.SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP);
    }

    TwoCellDoc doc;
    CWnd host;
    CQxCardView grid;
    PlacingView form;
};

TEST_F(CardViewTest, TheCardViewKeepsTheCardsScreenSizeWithScrollBars) {
    Show(grid);
    EXPECT_EQ(grid.GetTotalSize(), CSize(790, 470));
    EXPECT_TRUE(grid.IsScrollBarShown(SB_VERT));
    EXPECT_TRUE(grid.IsScrollBarShown(SB_HORZ));
    EXPECT_EQ(grid.m_pLayout, &doc.m_layout);
    EXPECT_EQ(doc.m_layout.m_titleCell.m_strText, CString("资产卡片"));
    EXPECT_EQ(doc.m_layout.m_nKey, 1230);
    // Clicks, keys and the context menu of a card touch no grid.
    vxtest::LeftClick(&grid, CPoint(50, 50));
    grid.SendMessage(WM_KEYDOWN, VK_DOWN);
    grid.SendMessage(WM_CHAR, 'a');
    vxtest::RightClick(&grid, CPoint(60, 60));
    EXPECT_EQ(doc.menus, 1);
    // The page setup's screen size shows at once.
    SetUpPage(grid, "600", "400", false);
    EXPECT_EQ(grid.GetTotalSize(), CSize(600, 400));
    EXPECT_DOUBLE_EQ(doc.m_layout.m_dScreenScaleX, 580.0 / 770);
}

TEST_F(CardViewTest, ALandscapeCardPrintsOnePageOnTurnedPaper) {
    Show(grid);
    SetUpPage(grid, "790", "470", true);
    const std::string pdf = dir.file("card.pdf");
    pdfPrinter.ChooseInPrintDialog(pdf);
    grid.SendMessage(WM_COMMAND, ID_FILE_PRINT);
    const auto pages = vxtest::PdfPageSizes(pdf);
    for (const auto& m : prompts.messages) ADD_FAILURE() << static_cast<const char*>(m.text);
    EXPECT_EQ(prompts.printRequests.size(), 1u);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GT(pages[0].first, pages[0].second);  // wider than long
}

TEST_F(CardViewTest, TheFormViewPlacesControlsOnCellsAndPrintsOverprints) {
    Show(form);
    CWnd* edit = form.GetDlgItem(1001);
    ASSERT_NE(edit, nullptr);
    CRect r;
    edit->GetWindowRect(&r);
    form.ScreenToClient(&r);
    EXPECT_EQ(r.Width(), 180);  // a 200-pixel cell less twice the margin
    EXPECT_EQ(r.left, 20);      // 10 inside the cell, which starts at the margin 10
    const CRect cell = doc.m_layout.GetCellRect(0, FALSE);
    EXPECT_EQ(r.top, cell.top + (cell.Height() - r.Height()) / 2);
    EXPECT_EQ(form.GetControlSize(edit), CRect(0, 0, 180, r.Height()));

    // Scrolled, the control still lands on its cell.
    form.OnScrollBy(CSize(0, 30));
    form.OnUpdate(nullptr, 0, nullptr);
    edit->GetWindowRect(&r);
    form.ScreenToClient(&r);
    EXPECT_EQ(r.top, cell.top - 30 + (cell.Height() - r.Height()) / 2);

    const std::string pdf = dir.file("overprint.pdf");
    pdfPrinter.ChooseInPrintDialog(pdf);
    form.SendMessage(WM_COMMAND, vxres::ID_OVERPRINT);
    EXPECT_EQ(vxtest::PdfPageSizes(pdf).size(), 1u);
    EXPECT_EQ(form.m_bOverprint, 0);
    // A cancelled print dialog prints nothing and leaves the flag off.
    form.SendMessage(WM_COMMAND, vxres::ID_OVERPRINT);
    EXPECT_EQ(form.m_bOverprint, 0);
}

TEST_F(CardViewTest, AnOverprintPreviewShowsOnlyMarkedTextsUntilItCloses) {
    Show(form);
    form.SendMessage(WM_COMMAND, vxres::ID_OVERPRINT_PREVIEW);
    CPreviewWnd* preview = form.GetPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(form.m_bOverprint, 1);
    preview->RenderPage(1, 300);
    int lines = 0, texts = 0;
    for (const std::string& s : form.printed) {
        lines += s.rfind("LineTo", 0) == 0;
        texts += s.rfind("ExtTextOut", 0) == 0;
    }
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(texts, 1);  // the left cell; neither the title nor the unmarked right cell
    preview->OnPreviewClose();
    EXPECT_EQ(form.m_bOverprint, 0);
    vxtest::ProcessEvents();
}

}  // namespace
