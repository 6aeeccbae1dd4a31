// The grid view's layout, geometry, painting, scrolling and printing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <functional>
#include <string>

#include "GridViewFixture.h"
#include "platform/win/PrintInfo.h"
#include "support/TempDir.h"
#include "support/qt/PdfPrinter.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

using gridtest::GridFixture;
using gridtest::GridView;

namespace {

// The horizontal body lines a recording holds: "LineTo x0 y x1 y" across the grid.
int HorizontalLines(const std::vector<CString>& rec, int x0, int x1, std::vector<int>* ys = nullptr) {
    // A record counts only if sscanf reads all four numbers and both ends match exactly, so a line
    // that stops short of x1 is ignored. Two lines at the same height count twice.
    int n = 0;
    for (const CString& line : rec) {
        int a, b, c, d;
        if (std::sscanf(line, "LineTo %d %d %d %d", &a, &b, &c, &d) == 4 && a == x0 && c == x1 && b == d) {
            ++n;
            if (ys) ys->push_back(b);
        }
    }
    return n;
}

}  // namespace

TEST(QxFormViewLayout, SettersKeepTheirInvariants) {
    GridView v;
    v.InitViewState();
    EXPECT_EQ(v.m_nCols, 3);
    // A count of 0 is refused with a return of 0, and the column count and widths stay as they
    // were.
    EXPECT_EQ(v.SetColumnWidths(0), 0);
    EXPECT_EQ(v.m_nCols, 3);
    EXPECT_EQ(v.m_colWidths[0], 8);
    // Counts below their minimum are raised: 0 rows become 1, and -1 column head rows become 0.
    v.SetLineCounts(0, -1, 2, 0, 0);
    EXPECT_EQ(v.m_nRows, 1);
    EXPECT_EQ(v.m_nColHeadRows, 0);
    EXPECT_EQ(v.m_nTotalRows, 2);
    EXPECT_EQ(v.m_headItemCounts.GetSize(), 0);
    v.SetLineCounts(5, 1, 1, 2, 1);
    // After the line and item counts come pairs of position and width: here two items, at 200 and
    // 300. The count is read back as "FOOT", so both names reach the same items.
    v.SetLineItems("TAIL", 0, 2, 200, 4, 300, 20);
    EXPECT_EQ(v.GetItemCount(0, "FOOT"), 2);
    v.SetLineItems("HEAD", 2, 1, 500, 4);  // no such line
    v.SetLineItems("HEAD", 1, 1, 500, 4);
    EXPECT_EQ(v.GetItemCount(1, "HEAD"), 1);
    EXPECT_EQ(v.GetItemCount(0, "HEAD"), 0);
    EXPECT_EQ(v.GetMaxItemCount("HEAD"), 1);
    // GetLineY does not take "TAIL" as a region name. It answers 0, as it does for an unknown
    // name.
    EXPECT_EQ(v.GetLineY(0, nullptr, "TAIL"), 0);
    EXPECT_EQ(v.GetLineY(0, nullptr, "ELSEWHERE"), 0);
    LOGFONT tail = v.GetRegionFont("TAIL", 0);
    EXPECT_EQ(tail.lfHeight, std::abs(v.m_printFormat.m_Font[3].lfHeight));

    // The stored width list: a wrong count is rewritten from the grid; a 0 becomes 14.
    v.SetColumnWidths(6, 10, 11, 12, 13, 14, 15);
    // Five stored widths cannot serve six columns, so the list is replaced by the grid's: entry 5
    // becomes 15, and column 0 keeps 10 instead of taking the stored 1.
    v.m_printFormat.SetFieldWidths(5, 1, 2, 3, 4, 5);
    v.SyncColumnWidths();
    ASSERT_EQ(v.m_printFormat.m_Widths.GetSize(), 6);
    EXPECT_EQ(v.m_printFormat.m_Widths[5], 15);
    EXPECT_EQ(v.m_colWidths[0], 10);
    // With a matching count the stored list wins over the grid. A negative width is replaced by 14
    // just like a 0.
    v.m_printFormat.SetFieldWidths(6, 7, 0, 9, -3, 9, 9);
    v.SyncColumnWidths();
    EXPECT_EQ(v.m_colWidths[0], 7);
    EXPECT_EQ(v.m_colWidths[1], 14);
    EXPECT_EQ(v.m_colWidths[3], 14);
    // A bare view reads the placeholder of every cell.
    CQxFormView bare;
    CString text, type;
    int w = 0, d = 0;
    bare.GetCell(0, 0, "TEXT", text, type, w, d, 0);
    EXPECT_EQ(text, CString("派生类无值提供"));
    EXPECT_EQ(type, CString("STRING"));
    EXPECT_EQ(w, 20);
}

TEST(QxFormViewLayout, PrinterColumnsAreWholeCellsAndEndAtTheRightMargin) {
    GridView v;
    v.widths = {20, 10, 6, 12, 18, 7};
    v.InitViewState();
    // The scales are set directly, so no printer is needed. The factor is about 2.3627, so a sheet
    // width of 2100 would become 4961 device units.
    v.m_dScaleX = v.m_dScaleY = 600 * 0.003937824;
    v.m_dFontScale = 6;
    const int tw = v.GetCharWidth("TEXT", 1);
    // With a character width of 1 the remainder check below would pass for every width, and 0
    // would divide by zero.
    ASSERT_GT(tw, 1);
    int l, t, r, b;
    v.GetMargins(1, l, t, r, b);
    const int page = static_cast<int>(v.m_printFormat.PageWidth * v.m_dScaleX);
    // Column 6 does not exist in a grid of six columns; its x is the right edge of column 5.
    EXPECT_EQ(v.GetColumnX(6, 1, "TEXT", 0, 1), page - r);
    // The last column is left out: its right edge is tied to the margin, so its width is not held
    // to whole characters here.
    for (int c = 0; c < 5; ++c) {
        const int width = v.GetColumnX(c + 1, 1, "TEXT", 0, 1) - v.GetColumnX(c, 1, "TEXT", 0, 1);
        EXPECT_EQ(width % tw, 0) << c;
        EXPECT_GT(width, 0);
    }
    // The first column starts one character inside the left margin.
    EXPECT_EQ(v.GetColumnX(0, 1, "TEXT", 0, 1), l + tw);
    // Head items: position 500 starts in the middle of the usable width; without items the column is the position.
    v.SetLineItems("HEAD", 0, 1, 500, 4);
    // Positions are thousandths of the width between the margins: 500 gives usable / 2 and 250
    // gives usable / 4.
    const int usable = v.GetGridSize(1).cx - r - l;
    EXPECT_EQ(v.GetColumnX(0, 1, "HEAD", 0, 1), l + usable / 2);
    EXPECT_EQ(v.GetColumnX(250, 1, "HEAD", 0, 0), l + usable / 4);
}

TEST_F(GridFixture, ScreenRulesEverySlotAndTotalsStandUnderTheLastOne) {
    Make(10, 25);
    // Ten rows fit in 25 lines, so there is nothing to scroll.
    EXPECT_EQ(view.GetScrollLimit(SB_VERT), 0);
    EXPECT_EQ(view.GetPageCount(0), 1);
    CDC dc;
    view.OnPrepareDC(&dc);
    dc.StartRecording();
    view.OnDraw(&dc);
    const int x0 = view.GetColumnLineX(0, 0, "TEXT", 0), x1 = view.GetColumnLineX(3, 0, "TEXT", 0);
    std::vector<int> ys;
    // Closing 25 slots takes 26 lines, though only ten slots hold rows.
    EXPECT_EQ(HorizontalLines(dc.GetRecording(), x0, x1, &ys), 26 + 1);  // 26 slot lines and the foot line
    // The foot starts where a row 25 would, after the last slot, not straight after row 9.
    EXPECT_EQ(view.GetLineY(0, &dc, "FORMFOOT"), view.GetLineY(25, &dc, "TEXT"));
    // Ten rows drawn, nothing below them but ruled slots.
    EXPECT_EQ(view.drawn.size(), 30u);
    // On a wider screen the columns share the extra width; the last edge takes the rest.
    CRect client;
    view.GetClientRect(&client);
    CSize size, bars;
    view.GetTrueClientSize(size, bars);
    EXPECT_EQ(view.GetColumnX(3, 0, "TEXT", 0, 1) + view.m_nMarginRight, size.cx - bars.cx);
}

TEST_F(GridFixture, WheelMovesOneRowAndTheCurrentRowStandsThirdFromTheBottom) {
    Make(200, 20);
    // The limit is the highest first row that still fills the window: 200 rows less 20 lines.
    EXPECT_EQ(view.GetScrollLimit(SB_VERT), 180);
    QWidget* w = view.GetWidget();
    auto wheel = [&](int delta) {
        QWheelEvent ev(QPointF(10, 10), QPointF(w->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, delta),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &ev);
    };
    // Three notches in one event still move one row, and so do the six notches back below: the
    // sign of the delta counts, not its size.
    wheel(-360);
    EXPECT_EQ(view.GetScrollPosition().y, 1);
    wheel(-120);
    EXPECT_EQ(view.GetScrollPosition().y, 2);
    wheel(720);
    EXPECT_EQ(view.GetScrollPosition().y, 1);
    view.MoveCurrentCell(100, 0, 0, "TEXT", 0, 0, 1);
    view.EnsureCurrentVisible();
    // With 83 as the first row, 20 lines show rows 83 to 102, so row 100 has two rows below it.
    EXPECT_EQ(view.GetScrollPosition().y, 83);
    view.OnVScroll(SB_BOTTOM, 0, nullptr);
    EXPECT_EQ(view.GetScrollPosition().y, 180);
    // Paging down at the end stays at the limit.
    view.OnVScroll(SB_PAGEDOWN, 0, nullptr);
    EXPECT_EQ(view.GetScrollPosition().y, 180);
    // A scrolled screen draws the rows from the first visible one.
    CDC dc;
    view.OnPrepareDC(&dc);
    view.drawn.clear();
    view.OnDraw(&dc);
    ASSERT_FALSE(view.drawn.empty());
    EXPECT_EQ(view.drawn.front().first, 180);
    EXPECT_EQ(view.drawn.back().first, 199);
}

TEST_F(GridFixture, TheScrollBarCountsRowsAndAWholeRepaintShowsTheScrolledRows) {
    // A grid a little narrower than the window but wider than the room beside the vertical bar:
    // the horizontal bar takes room under the rows.
    Make(200, 20, {40, 40, 40});
    CRect rc;
    view.GetWindowRect(&rc);
    // The window is narrowed before the grid is measured, because on a wide one the columns share
    // the extra width.
    host.MoveWindow(0, 0, 300, rc.Height());
    view.MoveWindow(0, 0, 300, rc.Height());
    // The grid alone would fit with half a bar's extent to spare. The vertical bar takes a whole
    // extent, which leaves the grid half an extent short and brings up the horizontal bar.
    const int width = view.GetGridSize(0).cx + CScrollView::GetScrollBarExtent() / 2;
    host.MoveWindow(0, 0, width, rc.Height());
    view.MoveWindow(0, 0, width, rc.Height());
    ASSERT_TRUE(view.IsScrollBarShown(SB_HORZ));
    // Read after the resizing, because the horizontal bar takes height from the rows and the
    // expected limits depend on this count.
    const int lines = view.GetLinesPerPage(0);
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : view.GetWidget()->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical) bar = b;
    ASSERT_TRUE(bar && bar->isVisible());
    // This copies what the screen shows now, while wholeBar paints the bar afresh, so a part left
    // unpainted after a scroll makes the two differ. Both use one pixel format so that the images
    // can be compared.
    const auto screenBar = [&] {
        return vxtest::GrabFromScreen(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()))
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto wholeBar = [&] { return bar->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // Several rounds of events let paints queued by other paints reach the screen before it is
    // copied.
    const auto settle = [&] {
        view.UpdateWindow();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    };
    // The rows a whole repaint draws.
    const auto repainted = [&] {
        CDC dc;
        view.OnPrepareDC(&dc);
        view.drawn.clear();
        view.OnDraw(&dc);
        // -1 stands for nothing drawn and can never equal an expected first row.
        return view.drawn.empty() ? -1 : view.drawn.front().first;
    };
    EXPECT_EQ(view.GetScrollLimit(SB_VERT), 200 - lines);
    EXPECT_EQ(bar->maximum(), 200 - lines);
    EXPECT_EQ(bar->pageStep(), lines);
    view.SetFocus();
    // Ctrl+End, a click on the bar's upper arrow, Ctrl+Home: the thumb follows the first row
    // shown, the bar on the screen is the bar painted whole, a whole repaint shows those rows.
    const QPoint upArrow(bar->width() / 2, 3);
    // The steps build on each other: the arrow click expects one row above the end that Ctrl+End
    // reached, so their order matters.
    const struct Step {
        const char* what;
        std::function<void()> act;
        int first;
    } steps[] = {
        {"Ctrl+End", [&] { vxtest::PressKey(&view, Qt::Key_End, Qt::ControlModifier); }, 200 - lines},
        {"up arrow",
         [&] {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(upArrow), QPointF(bar->mapToGlobal(upArrow)),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(bar, &press);
             // The release must follow the press, or the bar would go on repeating the arrow's
             // step.
             QMouseEvent release(QEvent::MouseButtonRelease, QPointF(upArrow), QPointF(bar->mapToGlobal(upArrow)),
                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
             QCoreApplication::sendEvent(bar, &release);
         },
         200 - lines - 1},
        {"Ctrl+Home", [&] { vxtest::PressKey(&view, Qt::Key_Home, Qt::ControlModifier); }, 0},
    };
    for (const Step& step : steps) {
        step.act();
        settle();
        EXPECT_EQ(view.GetScrollPosition().y, step.first) << step.what;
        EXPECT_EQ(bar->value(), step.first) << step.what;
        EXPECT_EQ(screenBar(), wholeBar()) << step.what;
        EXPECT_EQ(repainted(), step.first) << step.what;
    }
}

TEST_F(GridFixture, TooSmallAWindowDrawsAndTakesNothing) {
    Make(10, 3);
    host.MoveWindow(0, 0, 400, 40);
    view.MoveWindow(0, 0, 400, 40);
    ASSERT_EQ(view.GetLinesPerPage(0), 0);
    CDC dc;
    view.OnPrepareDC(&dc);
    dc.StartRecording();
    view.OnDraw(&dc);
    EXPECT_TRUE(dc.GetRecording().empty());
    // In edit mode a typed character could reach the cell, so the empty cell below shows that the
    // window's size stops it.
    view.m_bEditMode = 1;
    view.OnChar('x', 1, 0);
    view.OnKeyDown(VK_DOWN, 1, 0);
    view.OnLButtonDown(0, CPoint(20, 20));
    EXPECT_EQ(view.cells[0][0], CString());
    EXPECT_EQ(view.m_nCurRow, 0);
    // -1 reports that no line fits, as distinct from the 1 given when everything fits.
    EXPECT_EQ(view.GetPageCount(0), -1);
}

namespace {

class PrintGridTest : public GridFixture {
protected:
    // The pages of a run, each drawn through the view's own print operations.
    std::vector<std::vector<std::pair<int, int>>> PrintAll(CPrintInfo& info, const std::string& file,
                                                          std::vector<std::vector<CString>>* records) {
        std::vector<std::vector<std::pair<int, int>>> pages;
        CPrintDialog* pd = info.m_pPD.get();
        pdf.WriteInto(file);
        EXPECT_TRUE(pd->CreatePrinterDC(*pdf.Printer().GetDevMode()));
        CDC* dc = pd->GetPrinterDC();
        // Without a printer DC the result is empty, so callers check the page count before they
        // index the pages.
        if (!dc) return pages;
        dc->SetPrinting(TRUE);
        view.OnBeginPrinting(dc, &info);
        EXPECT_GT(dc->StartDoc("grid"), 0);
        for (UINT p = info.GetMinPage(); p <= info.GetMaxPage(); ++p) {
            // The page number has to be set before OnPrepareDC and OnPrint, which work on the
            // current page in info.
            info.m_nCurPage = p;
            view.OnPrepareDC(dc, &info);
            dc->StartPage();
            dc->StartRecording();
            // Cleared for each page, so that an entry in pages holds that page's cells alone.
            view.drawn.clear();
            view.OnPrint(dc, &info);
            pages.push_back(view.drawn);
            if (records) records->push_back(dc->GetRecording());
            dc->EndPage();
        }
        dc->EndDoc();
        // The view ends printing while the DC still exists; the DC is deleted afterwards.
        view.OnEndPrinting(dc, &info);
        pd->DeletePrinterDC();
        return pages;
    }
    vxtest::TempDir dir;
    vxtest::TestPrompts prompts;
    // Declared after prompts because it is built from them; it is also destroyed before them.
    vxtest::PdfPrinter pdf{prompts};
};

}  // namespace

TEST_F(PrintGridTest, SixtyRowsAtTwentyFiveLinesPrintThreePages) {
    Make(60, 10);
    // Measure once, then bring the bottom margin to where 25 lines fit a page.
    prompts.printAnswers.push_back([](vx::win::PrintDialogRequest&) { return FALSE; });
    // The queued answer cancels this dialog. The run serves to give the view its printer measures,
    // which GetLinesPerPage(1) needs.
    CPrintInfo probe;
    view.OnPreparePrinting(&probe);
    // A larger bottom margin leaves room for fewer lines, so the margin grows while more than 25
    // fit and shrinks otherwise. The cap on the rounds ends the search if 25 is never met.
    for (int i = 0; i < 2000 && view.GetLinesPerPage(1) != 25; ++i)
        view.m_printFormat.PageBottom += view.GetLinesPerPage(1) > 25 ? 5 : -5;
    ASSERT_EQ(view.GetLinesPerPage(1), 25);
    const std::string file = dir.file("grid.pdf");
    pdf.ChooseInPrintDialog(file);
    CPrintInfo info;
    ASSERT_TRUE(view.OnPreparePrinting(&info));
    // Sixty rows at 25 a page fill two pages and leave rows 50 to 59 for a third: 10 rows of 3
    // columns, or 30 cells.
    EXPECT_EQ(info.GetMaxPage(), 3u);
    std::vector<std::vector<CString>> records;
    const auto pages = PrintAll(info, file, &records);
    ASSERT_EQ(pages.size(), 3u);
    ASSERT_FALSE(pages[2].empty());
    EXPECT_EQ(pages[2].front().first, 50);
    EXPECT_EQ(pages[2].back().first, 59);
    EXPECT_EQ(pages[2].size(), 30u);
    EXPECT_EQ(pages[0].front().first, 0);
    const int x0 = view.GetColumnLineX(0, 1, "TEXT", 0), x1 = view.GetColumnLineX(3, 1, "TEXT", 0);
    EXPECT_EQ(HorizontalLines(records[2], x0, x1), 26 + 1);  // 25 ruled slots (15 empty) and the foot line
    // The written file is counted too, since the pages gathered above only show how often the loop
    // ran.
    EXPECT_EQ(vxtest::PdfPageSizes(file).size(), 3u);
}

TEST_F(PrintGridTest, NoLineOnThePagePrintsNothing) {
    Make(60, 10);
    // A row height of 20000 is more than the sheet can hold, so no line fits.
    view.m_printFormat.PageRow = 20000;
    CPrintInfo info;
    EXPECT_FALSE(view.OnPreparePrinting(&info));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("行距太大，或纸张太小！"));
    EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, MB_ICONERROR);
    // The refusal comes before the print dialog is asked for.
    EXPECT_TRUE(prompts.printRequests.empty());
}

TEST_F(PrintGridTest, LandscapeSendsThePortraitSheetWithTheFlag) {
    Make(5, 5);
    view.m_printFormat.PageCopies = 0;
    // Width greater than length is what makes the format landscape.
    view.m_printFormat.PageWidth = 2970;
    view.m_printFormat.PageLength = 2100;
    prompts.printAnswers.push_back([](vx::win::PrintDialogRequest&) { return FALSE; });
    CPrintInfo info;
    view.OnPreparePrinting(&info);
    ASSERT_NE(pdf.Printer().GetDevMode(), nullptr);
    // The orientation is already in the printer's settings although the dialog was cancelled.
    EXPECT_EQ(pdf.Printer().GetDevMode()->orientation, vx::kOrientLandscape);
    // The grid is laid out on the turned sheet.
    int l, t, r, b;
    view.GetMargins(1, l, t, r, b);
    // The right edge is measured from the long side, 2970, not from 2100.
    EXPECT_EQ(view.GetColumnX(3, 1, "TEXT", 0, 1), static_cast<int>(2970 * view.m_dScaleX) - r);
}
