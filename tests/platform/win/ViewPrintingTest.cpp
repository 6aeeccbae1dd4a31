// A view's print run as the framework runs it: direct and through the print
// dialog onto a PDF file, the page range, stopping, and the print preview.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "platform/win/DC.h"
#include "platform/win/Lifetime.h"
#include "platform/win/PreviewWnd.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/View.h"
#include "platform/win/WinApp.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// A view of a given number of pages (0xFFFF: unknown, it stops itself after `stopAfter`).
class PagesView : public CView {
public:
    UINT m_pages = 3;
    UINT m_stopAfter = 0;
    std::vector<CString> m_log;
    BOOL m_sawDirect = FALSE;
    BOOL m_sawPreview = FALSE;

    void OnDraw(CDC* pDC) override {
        CString text;
        text.Format("第%u页", m_current);
        pDC->TextOut(100, 100, text);
        pDC->FillSolidRect(50, 50, 2000, 2000, RGB(0, 0, 0));
    }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        m_sawDirect = pInfo->m_bDirect;
        m_sawPreview = pInfo->m_bPreview;
        pInfo->SetMaxPage(m_pages);
        m_log.emplace_back("prepare printing");
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override {
        m_log.emplace_back(pDC && pDC->IsPrinting() ? "begin" : "begin without printer");
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override {
        CView::OnPrepareDC(pDC, pInfo);
        if (!pInfo) return;
        if (m_stopAfter && pInfo->m_nCurPage > m_stopAfter) pInfo->m_bContinuePrinting = FALSE;
        else if (m_stopAfter) pInfo->m_bContinuePrinting = TRUE;
        CString line;
        line.Format("dc %u", pInfo->m_nCurPage);
        m_log.push_back(line);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        m_current = pInfo->m_nCurPage;
        CString line;
        line.Format("print %u %s", pInfo->m_nCurPage,
                    pInfo->m_rectDraw.Width() == pDC->GetDeviceCaps(HORZRES) ? "page" : "no page");
        m_log.push_back(line);
        CView::OnPrint(pDC, pInfo);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { m_log.emplace_back("end"); }
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewWnd* pPreview) override {
        m_log.emplace_back(pPreview && pPreview == GetPreview() ? "end preview (still open)" : "end preview");
        CView::OnEndPrintPreview(pDC, pInfo, point, pPreview);
    }

private:
    UINT m_current = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PagesView, CView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(57609, OnFilePrintPreview)
END_MESSAGE_MAP()

struct ViewPrintingTest : ::testing::Test {
    vxtest::TestPrompts prompts;
    vxtest::TempDir dir;
    CWnd frame;
    PagesView view;
    void SetUp() override {
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 400, 300), &frame, AFX_IDW_PANE_FIRST));
        AfxGetApp()->SelectPrinter("", Path("direct.pdf"));
    }
    void TearDown() override {
        AfxGetApp()->SelectPrinter("", "");
        AfxGetApp()->m_nNumPreviewPages = 0;
        vxtest::ProcessEvents();
    }
    CString Path(const char* name) { return CString(dir.file(name).c_str()); }
    size_t PdfPages(const char* name) { return vxtest::PdfPageSizes(dir.file(name)).size(); }
};

TEST_F(ViewPrintingTest, DirectPrintGivesEveryPageInOrderWithoutADialog) {
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(view.m_sawDirect);
    EXPECT_TRUE(prompts.printRequests.empty());
    EXPECT_EQ(PdfPages("direct.pdf"), 3u);
    const std::vector<CString> expected = {"prepare printing", "begin", "dc 1", "dc 1", "print 1 page", "dc 2",
                                           "dc 2", "print 2 page", "dc 3", "dc 3", "print 3 page", "end"};
    EXPECT_EQ(view.m_log, expected);
    EXPECT_EQ(AfxGetCurrentCommand(), 0u);
}

TEST_F(ViewPrintingTest, ThePrintDialogChoosesTheFileAndThePages) {
    view.m_pages = 5;
    prompts.printAnswers.push_back([this](vx::win::PrintDialogRequest& r) {
        EXPECT_EQ(r.maxPage, 5);
        EXPECT_EQ(r.fromPage, 1);
        EXPECT_EQ(r.toPage, 5);
        r.printerName = "";
        r.outputFile = Path("chosen.pdf");
        r.fromPage = 2;
        r.toPage = 4;
        return TRUE;
    });
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_FALSE(view.m_sawDirect);
    ASSERT_EQ(prompts.printRequests.size(), 1u);
    EXPECT_EQ(PdfPages("chosen.pdf"), 3u);
    EXPECT_EQ(view.m_log[2], CString("dc 2"));

    // Cancelling the dialog prints nothing and begins nothing.
    view.m_log.clear();
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(view.m_log, std::vector<CString>{"prepare printing"});
}

TEST_F(ViewPrintingTest, ClearingContinuePrintingStopsTheRun) {
    view.m_pages = 0xFFFF;
    view.m_stopAfter = 2;
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(PdfPages("direct.pdf"), 2u);
    EXPECT_EQ(view.m_log.back(), CString("end"));

    // A view that does not stop itself prints one page of an unknown length.
    view.m_stopAfter = 0;
    AfxGetApp()->SelectPrinter("", Path("one.pdf"));
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(PdfPages("one.pdf"), 1u);
}

TEST_F(ViewPrintingTest, PreviewShowsThePagesAndPagesThroughThem) {
    view.SendMessage(WM_COMMAND, 57609);
    CPreviewWnd* preview = view.GetPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(view.m_sawPreview);
    EXPECT_TRUE(prompts.printRequests.empty());
    EXPECT_EQ(preview->GetPageCount(), 3u);
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    EXPECT_EQ(preview->GetNumPages(), 1u);
    EXPECT_FALSE(preview->PrevPage());
    EXPECT_TRUE(preview->NextPage());
    EXPECT_TRUE(preview->NextPage());
    EXPECT_FALSE(preview->NextPage());
    EXPECT_EQ(preview->GetCurrentPage(), 3u);

    view.m_log.clear();
    const QImage page = preview->RenderPage(2, 210);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), 210);
    EXPECT_NEAR(page.height(), 297, 2);  // the A4 sheet of the PDF printer
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 0);
    EXPECT_EQ(view.m_log, (std::vector<CString>{"dc 2", "print 2 page"}));
    EXPECT_TRUE(preview->RenderPage(4, 210).isNull());

    preview->SetNumPages(2);
    EXPECT_EQ(AfxGetApp()->m_nNumPreviewPages, 2u);
    EXPECT_EQ(preview->GetNumPages(), 2u);
    vxtest::ProcessEvents();  // paints both pages

    view.m_log.clear();
    preview->OnPreviewClose();
    EXPECT_EQ(view.m_log, (std::vector<CString>{"end preview", "end"}));
    EXPECT_EQ(view.GetPreview(), nullptr);
    vxtest::ProcessEvents();
    EXPECT_EQ(PdfPages("direct.pdf"), 0u);  // a preview prints nothing
}

TEST_F(ViewPrintingTest, PreviewOpensOnTwoPagesAndPrintsFromItsButton) {
    AfxGetApp()->m_nNumPreviewPages = 2;
    view.m_pages = 0xFFFF;
    view.m_stopAfter = 4;
    view.SendMessage(WM_COMMAND, 57609);
    CPreviewWnd* preview = view.GetPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPageCount(), 4u);
    EXPECT_EQ(preview->GetNumPages(), 2u);
    EXPECT_TRUE(preview->NextPage());
    EXPECT_TRUE(preview->NextPage());
    EXPECT_FALSE(preview->NextPage());  // pages 3 and 4 are the last two

    prompts.printAnswers.push_back([this](vx::win::PrintDialogRequest& r) {
        r.printerName = "";
        r.outputFile = Path("from-preview.pdf");
        return TRUE;
    });
    preview->SendMessage(WM_COMMAND, CPreviewWnd::kPrintButton);
    EXPECT_EQ(view.GetPreview(), nullptr);
    vxtest::ProcessEvents();  // the print command comes once the preview has closed
    ASSERT_EQ(prompts.printRequests.size(), 1u);
    EXPECT_EQ(PdfPages("from-preview.pdf"), 4u);
}

// Escape closes the preview as it closes a dialog, whichever of its buttons has the focus (or
// none): the preview leaves the screen at once and the main window is enabled again; the
// window itself waits in the window layer's queue until the key is handled.
TEST_F(ViewPrintingTest, EscapeClosesThePreviewWhereverTheFocusIsInIt) {
    AfxGetApp()->m_pMainWnd = &frame;
    const int focused[] = {CPreviewWnd::kPrintButton, CPreviewWnd::kNextButton, CPreviewWnd::kPrevButton,
                           CPreviewWnd::kNumPagesButton, CPreviewWnd::kCloseButton, 0};
    for (int id : focused) {
        SCOPED_TRACE(id);
        view.SendMessage(WM_COMMAND, 57609);
        CPreviewWnd* preview = view.GetPreview();
        ASSERT_NE(preview, nullptr);
        QPointer<QWidget> window = preview->GetWidget();
        vxtest::SettleOnScreen(window);
        EXPECT_FALSE(frame.IsWindowEnabled());
        // The next page's button is enabled, the previous page's only on a later page.
        if (id == CPreviewWnd::kPrevButton) preview->NextPage();
        CWnd* focus = id ? preview->GetDlgItem(id) : preview;
        ASSERT_NE(focus, nullptr);
        ASSERT_TRUE(vxtest::WaitUntilActive(window));
        focus->SetFocus();
        ASSERT_TRUE(vxtest::WaitUntil([&] { return focus->GetWidget()->hasFocus(); }));
        const std::size_t queued = vx::win::QueuedDeletionCount();
        view.m_log.clear();
        vxtest::KeyAsTyped(focus->GetWidget(), Qt::Key_Escape, Qt::NoModifier, "Escape");
        EXPECT_EQ(view.GetPreview(), nullptr);
        // (A paint of the page may come first while the key comes from the X server.)
        ASSERT_GE(view.m_log.size(), 2u);
        EXPECT_EQ(std::vector<CString>(view.m_log.end() - 2, view.m_log.end()), (std::vector<CString>{"end preview", "end"}));
        EXPECT_TRUE(!window || !window->isVisible());
        EXPECT_TRUE(frame.IsWindowEnabled());
        // A key given here has been handled on return, with no event loop run since: the
        // preview waits in the queue. (From the X server the wait for the key runs the loop.)
        if (!vxtest::OnRealDisplay()) {
            EXPECT_TRUE(window);
            EXPECT_GT(vx::win::QueuedDeletionCount(), queued);
        }
        EXPECT_TRUE(vxtest::WaitUntil([&] { return !window; }));
    }
    AfxGetApp()->m_pMainWnd = nullptr;
}

}  // namespace
