// Reports printed through the view's print command into a PDF file and read
// back with pdftotext: pages in both orders, the fixed bands on every page,
// strips when printing by row, page numbers, and the reports that print
// nothing.
#include <QElapsedTimer>
#include <QPoint>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <map>
#include <filesystem>
#include <functional>

#include "ReportDocFixture.h"
#include "platform/base/CodePage.h"
#include "platform/win/DC.h"
#include "platform/win/PreviewWnd.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/QtText.h"
#include "platform/win/ToolBar.h"
#include "platform/win/WndBridge.h"
#include "report/designer/BbEditCommands.h"
#include "report/designer/BbViewCommands.h"
#include "report/designer/ui/QxbbView.h"
#include "res/ModuleIds.h"
#include "support/qt/PdfPrinter.h"
#include "ui/QxPrinterSettings.h"

namespace {

using reporttest::ReportDocFixture;

// A word of a PDF page with its box in points from the page's top-left corner.
using PdfWord = vxtest::PdfWordBox;
using PdfPage = std::vector<PdfWord>;

std::vector<PdfPage> PdfWords(const std::string& path) { return vxtest::PdfWordBoxes(path); }

std::vector<const PdfWord*> FindAll(const PdfPage& page, const std::string& text) {
    std::vector<const PdfWord*> found;
    for (const PdfWord& w : page)
        if (w.text == text) found.push_back(&w);
    std::sort(found.begin(), found.end(), [](const PdfWord* a, const PdfWord* b) { return a->yMin < b->yMin; });
    return found;
}
bool Has(const PdfPage& page, const std::string& text) { return !FindAll(page, text).empty(); }

constexpr double kPointsPerMm = 72.0 / 25.4;

class QxbbViewPrintTest : public ReportDocFixture {
protected:
    // Column 0 (20 mm) and row 0 (10 mm) are fixed; body columns 1..4 are 70 mm
    // wide, body rows 1..18 40 mm high. Row 0 holds "h<column>" and the page
    // placeholders in column 0, column 0 "L<row>", the body "c<column>r<row>".
    // On A4 portrait with 20 mm margins that is 2 pages across and 3 down.
    CQxbbDoc* Report() {
        const int columns = 5, rows = 19;
        std::vector<CString> cells;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                if (r == 0) cells.push_back(c == 0 ? CString("P\x14/\x15") : FormatString("h%d", c));
                else cells.push_back(c == 0 ? FormatString("L%d", r) : FormatString("c%dr%d", c, r));
            }
        CQxbbDoc* doc = OpenA4Report(
            "p.KVR", columns, rows, cells, [](int c) { return c == 0 ? 200 : 700; },
            [](int r) { return r == 0 ? 100 : 400; });
        if (doc) doc->Grid().rectStatic = {1, 1, 0, 0};
        return doc;
    }
    // The cells (text cells, printed as written) as a report file, opened, with the
    // columns' widths and rows' heights given, on A4 with 20 mm margins, no fixed part.
    CQxbbDoc* OpenA4Report(const char* name, int columns, int rows, const std::vector<CString>& cells,
                           const std::function<int(int)>& width, const std::function<int(int)>& height) {
        vxtest::ReportFileContent content = Content(columns, rows, cells);
        content.numFormatFirst = -1;
        vxtest::WriteReportFile(dir.file(name), content);
        CQxbbDoc* doc = OpenFile(Path(name));
        if (!doc) return nullptr;
        CQxbbData& g = doc->Grid();
        for (int c = 0; c < columns; ++c) g.arColWidth[c] = width(c);
        for (int r = 0; r < rows; ++r) g.arRowHeight[r] = height(r);
        g.rectStatic = {0, 0, 0, 0};
        g.rectBound = {200, 200, 200, 200};
        g.sizePaper = {2100, 2970};
        g.nLpFact = 100;
        g.bIsRowFirst = 0;
        return doc;
    }
    static CQxbbView* ViewOf(CQxbbDoc* doc) { return dynamic_cast<CQxbbView*>(doc->GetViews().front()); }

    // Prints through the view's command into a PDF file; the pages read back.
    std::vector<PdfPage> Print(CQxbbDoc* doc, const std::string& name) {
        const std::string file = dir.file(name);
        vxtest::PdfPrinter pdf(prompts, app.GetPrinterSettings());
        pdf.AnswerPrintDialog(file);
        ViewOf(doc)->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
        pdf.Restore();
        m_sizes = std::filesystem::exists(file) ? vxtest::PdfPageSizes(file)
                                                : std::vector<std::pair<double, double>>{};
        return std::filesystem::exists(file) ? PdfWords(file) : std::vector<PdfPage>{};
    }

    // Page n as the view draws it for the printer, onto A4 at 10 pixels a millimetre: the
    // drawing calls. The margins stand where the last print put them.
    std::vector<CString> RecordPage(CQxbbDoc* doc, int n) {
        QImage paper(2100, 2970, QImage::Format_RGB32);
        paper.setDotsPerMeterX(10000);
        paper.setDotsPerMeterY(10000);
        paper.fill(Qt::white);
        CDC dc;
        dc.BeginImage(&paper);
        dc.SetPrinting(TRUE);
        CPrintInfo info;
        CQxbbView* view = ViewOf(doc);
        view->OnBeginPrinting(&dc, &info);
        info.m_nCurPage = static_cast<UINT>(n);
        dc.StartRecording();
        view->OnPrint(&dc, &info);
        std::vector<CString> recording = dc.GetRecording();
        view->OnEndPrinting(&dc, &info);
        dc.DeleteDC();
        return recording;
    }

    std::vector<std::pair<double, double>> m_sizes;
};

// Each page shows its own block of body cells with the fixed row and column
// beside it, and its number out of the count where the placeholders stand.
TEST_F(QxbbViewPrintTest, PagesFollowTheOrderWithTheFixedBandsOnEveryPage) {
    struct Case {
        int flags;
        int pages;
        std::vector<std::pair<int, int>> firstCells;  // (column, row) of each page's first body cell
        bool landscape;
    };
    const Case cases[] = {
        // "先行后栏": down the first column of pages first.
        {0, 6, {{1, 1}, {1, 7}, {1, 13}, {3, 1}, {3, 7}, {3, 13}}, false},
        // "先栏后行": along the first row of pages first.
        {1, 6, {{1, 1}, {3, 1}, {1, 7}, {3, 7}, {1, 13}, {3, 13}}, false},
        // Landscape, rows first: three body columns and four body rows a page, still down first.
        {2, 10, {{1, 1}, {1, 5}, {1, 9}, {1, 13}, {1, 17}, {4, 1}, {4, 5}, {4, 9}, {4, 13}, {4, 17}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CQxbbDoc* doc = Report();
        ASSERT_NE(doc, nullptr);
        doc->Grid().bIsRowFirst = c.flags;
        if (c.landscape) doc->Grid().rectBound.top = 150;  // four body rows fit with room to spare
        const std::vector<PdfPage> pages = Print(doc, FormatString("order%d.pdf", c.flags).GetString());
        ASSERT_EQ(pages.size(), static_cast<size_t>(c.pages));
        ASSERT_EQ(m_sizes.size(), pages.size());
        EXPECT_EQ(m_sizes[0].first > m_sizes[0].second, c.landscape);
        for (size_t n = 0; n < pages.size(); ++n) {
            SCOPED_TRACE(n + 1);
            const auto [column, row] = c.firstCells[n];
            EXPECT_TRUE(Has(pages[n], FormatString("c%dr%d", column, row).GetString()));
            EXPECT_TRUE(Has(pages[n], FormatString("h%d", column).GetString()));
            EXPECT_TRUE(Has(pages[n], FormatString("L%d", row).GetString()));
            EXPECT_TRUE(Has(pages[n], FormatString("P%d/%d", int(n) + 1, c.pages).GetString()));
            // Only this page's block: the cell before its first column is on another page.
            if (column > 1) {
                EXPECT_FALSE(Has(pages[n], FormatString("c%dr%d", column - 1, row).GetString()));
            }
        }
        // The first page starts at the margins: the placeholder cell's text at the top left.
        const std::vector<const PdfWord*> corner = FindAll(pages[0], "P1/" + std::to_string(c.pages));
        ASSERT_EQ(corner.size(), 1u);
        EXPECT_GE(corner[0]->xMin, 20 * kPointsPerMm);
        EXPECT_LT(corner[0]->xMax, 40 * kPointsPerMm);
        const double top = doc->Grid().rectBound.top / 10.0;
        EXPECT_GE(corner[0]->yMin, top * kPointsPerMm);
        EXPECT_LT(corner[0]->yMax, (top + 10) * kPointsPerMm);
        ASSERT_TRUE(Close(doc));
    }
}

// A grid whose fixed rows fill it, and margins wider than the paper, print no
// page: the print dialog is not even shown.
TEST_F(QxbbViewPrintTest, NoBodyOrNoRoomPrintsNothing) {
    const std::function<void(CQxbbData&)> cases[] = {
        [](CQxbbData& g) { g.rectStatic = {1, g.nRowNum, 0, 0}; },
        [](CQxbbData& g) { g.rectStatic = {g.nColNum, 1, 0, 0}; },
        [](CQxbbData& g) { g.rectBound = {1200, 200, 1000, 200}; },
        [](CQxbbData& g) { g.rectBound = {200, 1500, 200, 1500}; },
    };
    int n = 0;
    for (const auto& change : cases) {
        SCOPED_TRACE(n);
        CQxbbDoc* doc = Report();
        ASSERT_NE(doc, nullptr);
        change(doc->Grid());
        prompts.printRequests.clear();
        const std::vector<PdfPage> pages = Print(doc, FormatString("none%d.pdf", n++).GetString());
        EXPECT_TRUE(pages.empty());
        EXPECT_TRUE(prompts.printRequests.empty());
        prompts.printAnswers.clear();
        ASSERT_TRUE(Close(doc));
    }
}

// Printing by row: every body row of the page comes with its own copy of the
// fixed top and bottom rows (a figure joined across two of the top row's
// columns whole in each), the strips one below the other without overlap.
// Printing by column likewise puts the fixed columns around each body column.
TEST_F(QxbbViewPrintTest, PrintStatesPrintStripsWithTheirOwnFixedLines) {
    CQxbbDoc* doc = Report();
    ASSERT_NE(doc, nullptr);
    CQxbbData& g = doc->Grid();
    g.rectStatic = {1, 1, 0, 1};  // row 18 is a fixed bottom row
    for (int r = 1; r < g.nRowNum; ++r) g.arRowHeight[r] = 150;
    g.arCellText[1] = "3,234.51";
    for (int c = 1; c <= 2; ++c) {
        g.arAlign[c] = {6, 0};  // 跨栏居中 over columns 1 and 2 of the fixed top row
        g.arSpanStart[c] = {1, 0};
        g.arSpanEnd[c] = {2, 0};
    }
    CQxbbView* view = ViewOf(doc);
    view->SendMessage(WM_COMMAND, CBbViewCommands::kPrintByRow, 0);
    ASSERT_TRUE(doc->m_core.m_bPrintByRow);
    std::vector<PdfPage> pages = Print(doc, "rows.pdf");
    ASSERT_FALSE(pages.empty());
    const PdfPage& first = pages[0];
    const auto heads = FindAll(first, "3,234.51");
    const auto feet = FindAll(first, "c1r18");
    ASSERT_GE(heads.size(), 3u);
    ASSERT_EQ(heads.size(), feet.size());
    for (size_t i = 0; i < heads.size(); ++i) {
        SCOPED_TRACE(i);
        const auto body = FindAll(first, FormatString("c1r%d", int(i) + 1).GetString());
        ASSERT_EQ(body.size(), 1u);
        EXPECT_LT(heads[i]->yMax, body[0]->yMin);
        EXPECT_LT(body[0]->yMax, feet[i]->yMin);
        if (i > 0) {
            EXPECT_LT(feet[i - 1]->yMax, heads[i]->yMin);
        }
    }
    // The fixed left column repeats beside every strip too.
    EXPECT_EQ(FindAll(first, "P1/" + std::to_string(pages.size())).size(), heads.size());

    // Strips of a 20 mm fixed and a 50 mm body column: two of them fit across.
    for (int c = 1; c < g.nColNum; ++c) g.arColWidth[c] = 500;
    view->SendMessage(WM_COMMAND, CBbViewCommands::kPrintByColumn, 0);
    ASSERT_FALSE(doc->m_core.m_bPrintByRow);
    pages = Print(doc, "columns.pdf");
    ASSERT_FALSE(pages.empty());
    const auto labels = FindAll(pages[0], "L1");
    ASSERT_EQ(labels.size(), 2u);  // two body columns on the page, each with the fixed column before it
    const auto c1 = FindAll(pages[0], "c1r1"), c2 = FindAll(pages[0], "c2r1");
    ASSERT_EQ(c1.size(), 1u);
    ASSERT_EQ(c2.size(), 1u);
    std::vector<double> xs = {labels[0]->xMin, labels[1]->xMin};
    std::sort(xs.begin(), xs.end());
    EXPECT_LT(xs[0], c1[0]->xMin);
    EXPECT_LT(c1[0]->xMax, xs[1]);
    EXPECT_LT(xs[1], c2[0]->xMin);
    ASSERT_TRUE(Close(doc));
}

// The preview shows the same pages as the printer, numbered as printed.
TEST_F(QxbbViewPrintTest, ThePreviewCountsThePrintedPages) {
    CQxbbDoc* doc = Report();
    ASSERT_NE(doc, nullptr);
    app.GetPrinterSettings().SelectPrinter("");
    CQxbbView* view = ViewOf(doc);
    // The frame's format toolbar (43306) makes room while the preview shows.
    CFrameWnd* frame = view->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    // The report frame has its own; a plain frame gets one for the test.
    CControlBar* formatBar = frame->GetControlBar(43306);
    if (!formatBar) {
        auto* bar = new CToolBar;
        bar->m_bAutoDelete = TRUE;
        ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 43306));
        formatBar = bar;
    }
    ASSERT_TRUE(formatBar->IsVisible());
    view->SendMessage(WM_COMMAND, vxres::ID_FILE_PRINT_PREVIEW, 0);
    CPreviewWnd* preview = view->GetPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(formatBar->IsVisible());
    if (vxtest::OnRealDisplay()) {
        // On a real display the preview is looked at as the user sees it.
        QWidget* window = preview->GetWidget() ? preview->GetWidget()->window() : nullptr;
        ASSERT_NE(window, nullptr);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000 && !vx::win::WaitUntilExposed(window, 100)) vxtest::ProcessEvents();
        vxtest::ProcessEvents();
        EXPECT_TRUE(vxtest::IsViewableOnServer(window));
        // It opens above the window it locks: the screen shows the preview's own picture.
        const QImage shown = vxtest::GrabFromScreen(window);
        const QImage own = window->grab().toImage();
        int differing = 0;
        const QPoint frame = window->geometry().topLeft() - window->frameGeometry().topLeft();
        for (int y = 60; y < own.height() && y + frame.y() < shown.height(); y += 16)
            for (int x = 0; x < own.width() && x + frame.x() < shown.width(); x += 16)
                differing += shown.pixel(x + frame.x(), y + frame.y()) != own.pixel(x, y);
        EXPECT_LT(differing, 20);
        vxtest::SaveScreenshot(shown, "report-preview.png");
    }
    EXPECT_EQ(view->m_nPageCount, 6);
    EXPECT_EQ(preview->GetPageCount(), 6u);
    const QImage page = preview->RenderPage(2, 1200);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(view->m_nPage, 2);
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500);
    preview->OnPreviewClose();
    vxtest::ProcessEvents();
    EXPECT_TRUE(formatBar->IsVisible());
    ASSERT_TRUE(Close(doc));
}

// A new report's fixed lines (one column at each side, two rows on top, one
// below) print on every page once; every other cell prints exactly once, its
// columns in order from page to page. A report whose columns fill the page's
// width exactly prints on one page.
// A title centred across eight columns of a report two pages wide: each page
// prints the part of the title that lies on it, inside the paper, and the two
// parts make the whole title (a character cut by the page's edge shows its
// part on both).
TEST_F(QxbbViewPrintTest, ASpanAcrossTwoPagesPrintsItsPartOnEach) {
    const int columns = 8, rows = 4;
    const CString title = "货物进销存月份汇总报表";
    std::vector<CString> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            cells.push_back(r == 0 ? (c == 0 ? title : CString())
                                   : FormatString("c%dr%d", c, r));
    CQxbbDoc* doc = OpenA4Report(
        "span.KVR", columns, rows, cells, [](int) { return 400; },  // four columns a page
        [](int r) { return r == 0 ? 150 : 80; });
    ASSERT_NE(doc, nullptr);
    CQxbbData& g = doc->Grid();
    g.nSelMode = 2;
    g.rcSel = {0, 0, columns - 1, 0};
    ViewOf(doc)->SendMessage(WM_COMMAND, CBbEditCommands::kAcrossCentre, 0);
    ASSERT_EQ(g.arSpanEnd[0], (CQxbbData::Pair{columns - 1, 0}));
    const std::vector<PdfPage> pages = Print(doc, "span.pdf");
    ASSERT_EQ(pages.size(), 2u);
    const QString whole = vx::win::ToQString(title);
    QString parts[2];
    for (size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(n + 1);
        std::vector<const PdfWord*> words;
        for (const PdfWord& w : pages[n])
            if (w.text[0] != 'c') words.push_back(&w);
        std::sort(words.begin(), words.end(), [](const PdfWord* a, const PdfWord* b) { return a->xMin < b->xMin; });
        for (const PdfWord* w : words) {
            parts[n] += QString::fromStdString(w->text);
            // Inside the paper, within the title's row.
            EXPECT_GE(w->xMin, 0);
            EXPECT_LE(w->xMax, m_sizes[n].first);
            EXPECT_GE(w->yMin, 20 * kPointsPerMm - 1);
            EXPECT_LE(w->yMax, 35 * kPointsPerMm + 1);
        }
    }
    EXPECT_FALSE(parts[0].isEmpty());
    EXPECT_FALSE(parts[1].isEmpty());
    EXPECT_TRUE(whole.startsWith(parts[0])) << parts[0].toStdString();
    EXPECT_TRUE(whole.endsWith(parts[1])) << parts[1].toStdString();
    const qsizetype shown = parts[0].size() + parts[1].size();
    EXPECT_GE(shown, whole.size());
    EXPECT_LE(shown, whole.size() + 1);
    // The body cells still print once each.
    EXPECT_TRUE(Has(pages[0], "c0r1") && Has(pages[0], "c3r3") && !Has(pages[0], "c4r1"));
    EXPECT_TRUE(Has(pages[1], "c4r1") && Has(pages[1], "c7r3") && !Has(pages[1], "c3r1"));
}

// A figure or a word centred across joined cells, straddling their inner
// border, is on the page once as one word, where the span centres it: what
// reads the page (a copy, a search) gets the figure as it stands in the cell.
// Row 1 holds the spans, rows 0 and 2 plain cells; every column is 15 mm wide.
TEST_F(QxbbViewPrintTest, ASpansTextIsOnThePageOnceAsOneWord) {
    struct Case {
        const char* text;
        int left, right;        // the columns joined, the text centred across them (跨栏居中)
        int vertical;           // 4: joined across rows 1 and 2 as well (跨行)
        CQxbbData::Area fixed;  // the fixed columns and rows: blocks of their own beside the body
    };
    const Case cases[] = {
        {"3,234.51", 1, 2, 0, {}}, {"7.00", 0, 1, 0, {}}, {"item", 2, 4, 0, {}},
        {"3,234.51", 1, 2, 4, {}},  // centred in the block of two rows too
        // Joined across the fixed column and the body, the fixed rows and the body, the body
        // and the fixed right column: printed blocks that lie side by side on the page.
        {"3,234.51", 0, 1, 0, {1, 0, 0, 0}}, {"7.00", 0, 1, 4, {1, 2, 0, 0}},
        {"item", 4, 5, 0, {0, 0, 1, 0}}, {"3,234.51", 1, 2, 4, {0, 2, 0, 0}},
    };
    constexpr double kColumnMm = 15, kMarginMm = 20, kRowMm[] = {8, 10, 10};
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.text) + (k.vertical == 4 ? " across rows" : ""));
        const int columns = 6, rows = 3;
        std::vector<CString> cells;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                cells.push_back(r == 1 ? (c == k.left ? CString(k.text) : CString()) : FormatString("c%dr%d", c, r));
        const std::string name = FormatString("once%d", n++).GetString();
        CQxbbDoc* doc = OpenA4Report(
            (name + ".KVR").c_str(), columns, rows, cells, [&](int) { return int(kColumnMm * 10); },
            [&](int r) { return int(kRowMm[r] * 10); });
        ASSERT_NE(doc, nullptr);
        CQxbbData& g = doc->Grid();
        const int bottom = k.vertical == 4 ? 2 : 1;
        if (k.vertical == 4)
            for (int c = k.left; c <= k.right; ++c) g.arCellText[2 * columns + c] = CString();
        g.nSelMode = 2;
        g.arSelAreas.RemoveAll();
        g.rcSel = {k.left, 1, k.right, bottom};
        ViewOf(doc)->SendMessage(WM_COMMAND, CBbEditCommands::kAcrossCentre, 0);
        if (k.vertical == 4) ViewOf(doc)->SendMessage(WM_COMMAND, CBbEditCommands::kVertAcrossRows, 0);
        ASSERT_EQ(g.arAlign[columns + k.left], (CQxbbData::Pair{6, k.vertical}));
        g.nSelMode = 0;
        g.rectStatic = k.fixed;
        const std::vector<PdfPage> pages = Print(doc, name + ".pdf");
        ASSERT_EQ(pages.size(), 1u);
        // Every word is a cell's whole text: no piece of the span's text, none of it twice.
        std::vector<const PdfWord*> spanWords;
        for (const PdfWord& w : pages[0]) {
            int c = -1, r = -1;
            if (std::sscanf(w.text.c_str(), "c%dr%d", &c, &r) == 2) continue;
            spanWords.push_back(&w);
        }
        std::string seen;
        for (const PdfWord* w : spanWords) seen += "\"" + w->text + "\" ";
        EXPECT_EQ(spanWords.size(), 1u) << seen;
        // What a reader merges (a character drawn twice at one place) the page's drawing shows:
        // the text is written by one call, whole.
        std::vector<std::string> written;
        for (const std::string& t : vxtest::DrawnTexts(RecordPage(doc, 1))) {
            int c = -1, r = -1;
            if (std::sscanf(t.c_str(), "c%dr%d", &c, &r) != 2) written.push_back(t);
        }
        EXPECT_EQ(written, std::vector<std::string>{k.text});
        if (spanWords.size() != 1u) {
            ASSERT_TRUE(Close(doc));
            continue;
        }
        const PdfWord& word = *spanWords.front();
        EXPECT_EQ(word.text, k.text);
        // Centred on the joined cells (the text box is inset alike on both sides), inside their rows.
        const double spanLeft = (kMarginMm + k.left * kColumnMm) * kPointsPerMm;
        const double spanRight = (kMarginMm + (k.right + 1) * kColumnMm) * kPointsPerMm;
        const double spanTop = (kMarginMm + kRowMm[0]) * kPointsPerMm;
        const double spanBottom = spanTop + (kRowMm[1] + (bottom == 2 ? kRowMm[2] : 0)) * kPointsPerMm;
        EXPECT_NEAR((word.xMin + word.xMax) / 2, (spanLeft + spanRight) / 2, 1.5);
        EXPECT_GT(word.xMin, spanLeft);
        EXPECT_LT(word.xMax, spanRight);
        EXPECT_GT(word.yMin, spanTop);
        EXPECT_LT(word.yMax, spanBottom);
        EXPECT_NEAR((word.yMin + word.yMax) / 2, (spanTop + spanBottom) / 2, 3);
        // The plain cells still print once each.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (r == 0 || (r == 2 && (bottom == 1 || c < k.left || c > k.right))) {
                    EXPECT_EQ(FindAll(pages[0], FormatString("c%dr%d", c, r).GetString()).size(), 1u) << c << r;
                }
        ASSERT_TRUE(Close(doc));
    }
}

// The same on the printed pages' pixels: a title 跨栏居中 over the eight 30 mm
// columns of a report with thin lines, with its last column fixed (pages of
// A..D and E..G, each with H beside them) and without (A..E and F..H). Each
// character of the title that lies wholly on a page shows ink there, inside
// the title's row and the title cell's part on that page, and the line under
// the title runs unbroken across each page's printed columns.
TEST_F(QxbbViewPrintTest, ASpansPrintedPartsShowTheirGlyphsAndLeaveTheLinesWhole) {
    struct Case {
        CQxbbData::Area fixed;
        std::vector<double> printedMm;  // the width of each page's printed columns
    };
    const Case cases[] = {{{0, 0, 1, 0}, {150, 120}}, {{0, 0, 0, 0}, {150, 90}}};
    const int columns = 8, rows = 4;
    const CString title = "货币资金及损益月报";
    const double top = 20, titleBottom = 35;  // mm from the paper's top edge
    const int dpi = 150;
    const double pxPerMm = dpi / 25.4;
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(n);
        std::vector<CString> cells;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) cells.push_back(r == 0 ? (c == 0 ? title : CString()) : CString());
        const std::string name = FormatString("title%d", n++).GetString();
        CQxbbDoc* doc = OpenA4Report(
            (name + ".KVR").c_str(), columns, rows, cells, [](int) { return 300; },
            [](int r) { return r == 0 ? 150 : 80; });
        ASSERT_NE(doc, nullptr);
        CQxbbData& g = doc->Grid();
        CQxbbView* view = ViewOf(doc);
        g.nSelMode = 2;
        g.arSelAreas.RemoveAll();
        g.rcSel = {0, 0, columns - 1, rows - 1};
        view->SendMessage(WM_COMMAND, 43338, 0);  // 框网皆细
        g.rcSel = {0, 0, columns - 1, 0};
        view->SendMessage(WM_COMMAND, CBbEditCommands::kAcrossCentre, 0);
        ASSERT_EQ(g.arSpanEnd[0], (CQxbbData::Pair{columns - 1, 0}));
        g.nSelMode = 0;
        g.rectStatic = k.fixed;
        const std::string file = dir.file(name + ".pdf");
        const std::vector<PdfPage> pages = Print(doc, name + ".pdf");
        ASSERT_EQ(pages.size(), k.printedMm.size());
        const QString whole = vx::win::ToQString(title);
        int shownCharacters = 0;
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const QImage page = vxtest::PdfPageImage(file, static_cast<int>(p) + 1, dpi);
            ASSERT_FALSE(page.isNull());
            vxtest::SaveScreenshot(page, name + FormatString("-page%d.png", int(p) + 1).GetString());
            const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
            const double left = 20, right = 20 + k.printedMm[p];
            // The title's characters, where the PDF says they stand.
            for (const PdfWord& w : pages[p]) {
                const QString text = QString::fromStdString(w.text);
                if (!whole.contains(text)) continue;
                EXPECT_GE(w.yMin, top * kPointsPerMm - 1) << w.text;
                EXPECT_LE(w.yMax, titleBottom * kPointsPerMm + 1) << w.text;
                const double step = (w.xMax - w.xMin) / text.size();
                for (qsizetype i = 0; i < text.size(); ++i) {
                    const double x0 = (w.xMin + step * i) / kPointsPerMm, x1 = x0 + step / kPointsPerMm;
                    if (x0 < left || x1 > right) continue;  // cut by the page's edge
                    ++shownCharacters;
                    int ink = 0;
                    for (int y = int(w.yMin / kPointsPerMm * pxPerMm); y < int(w.yMax / kPointsPerMm * pxPerMm); ++y)
                        for (int x = int(x0 * pxPerMm) + 1; x < int(x1 * pxPerMm) - 1; ++x) ink += dark(x, y);
                    EXPECT_GT(ink, 5) << text.mid(i, 1).toStdString() << " at " << x0 << " mm";
                }
            }
            // The line under the title, from the first printed column's left to the last's right.
            const int lineY = int(titleBottom * pxPerMm);
            int gaps = 0;
            for (int x = int(left * pxPerMm) + 2; x < int(right * pxPerMm) - 2; ++x) {
                bool line = false;
                for (int y = lineY - 3; y <= lineY + 3 && !line; ++y) line = dark(x, y);
                if (!line) {
                    if (gaps++ < 3) ADD_FAILURE() << "no line under the title at " << x / pxPerMm << " mm";
                }
            }
            EXPECT_EQ(gaps, 0);
        }
        // Every character shows whole on one page, but for one cut by a page's edge.
        EXPECT_GE(shownCharacters, whole.size() - 1);
        ASSERT_TRUE(Close(doc));
    }
}

TEST_F(QxbbViewPrintTest, EveryCellPrintsOnceAndTheFixedLinesOncePerPage) {
    struct Case {
        int columns;
        int bodyWidth;  // 0.1 mm; the fixed columns are 300
        size_t pages;
    };
    // 20 mm margins leave 1700 across: 600 for the fixed columns, 1100 for the body.
    const Case cases[] = {{6, 275, 1}, {60, 300, 20}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.columns);
        const int rows = 24;
        std::vector<CString> cells;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < k.columns; ++c) cells.push_back(FormatString("c%dr%d", c, r));
        vxtest::ReportFileContent content = Content(k.columns, rows, cells);
        content.numFormatFirst = -1;
        const std::string name = FormatString("w%d.KVR", k.columns).GetString();
        vxtest::WriteReportFile(dir.file(name), content);
        CQxbbDoc* doc = OpenFile(Path(name));
        ASSERT_NE(doc, nullptr);
        CQxbbData& g = doc->Grid();
        for (int c = 0; c < k.columns; ++c) g.arColWidth[c] = c == 0 || c == k.columns - 1 ? 300 : k.bodyWidth;
        for (int r = 0; r < rows; ++r) g.arRowHeight[r] = 70;
        g.rectStatic = {1, 2, 1, 1};
        g.rectBound = {200, 250, 200, 200};
        g.sizePaper = {2100, 2970};
        g.nLpFact = 100;
        g.bIsRowFirst = 0;
        const std::vector<PdfPage> pages = Print(doc, FormatString("w%d.pdf", k.columns).GetString());
        ASSERT_EQ(pages.size(), k.pages);
        std::map<std::string, int> seen;
        int lastBodyColumn = 0;
        for (size_t n = 0; n < pages.size(); ++n) {
            SCOPED_TRACE(n + 1);
            int firstHere = k.columns, lastHere = 0;
            double lastX = -1;
            for (const PdfWord& w : pages[n]) {
                ++seen[w.text];
                int c = -1, r = -1;
                if (std::sscanf(w.text.c_str(), "c%dr%d", &c, &r) != 2) continue;
                if (c > 0 && c < k.columns - 1) {
                    firstHere = std::min(firstHere, c);
                    lastHere = std::max(lastHere, c);
                }
            }
            // The page's body columns follow the last page's, left to right on the paper.
            EXPECT_EQ(firstHere, lastBodyColumn + 1);
            for (int c = firstHere; c <= lastHere; ++c) {
                const auto at = FindAll(pages[n], FormatString("c%dr0", c).GetString());
                ASSERT_EQ(at.size(), 1u) << c;
                EXPECT_GT(at.front()->xMin, lastX);
                lastX = at.front()->xMin;
            }
            lastBodyColumn = lastHere;
        }
        EXPECT_EQ(lastBodyColumn, k.columns - 2);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < k.columns; ++c) {
                const bool fixed = c == 0 || c == k.columns - 1;
                EXPECT_EQ(seen[FormatString("c%dr%d", c, r).GetString()], fixed ? static_cast<int>(k.pages) : 1)
                    << c << " " << r;
            }
    }
}

}  // namespace
