// The report view on a report of 200 or 2,000 rows and 50 columns with spans
// across three columns, rich texts (bold, a size, a colour), numbers and
// lines, shown in a 1280 x 800 pane on the offscreen platform:
//  - BM_ReportViewFullDraw: a full repaint into an image;
//  - BM_ReportViewPageDown: a page down until the screen shows the new page
//    (200 rows: from the top; 2,000 rows: from row 1,000), the pane put back
//    and repainted outside the timing;
//  - BM_ReportViewLineDown: one row down (a wheel step) likewise;
//  - BM_ReportViewPageThrough: paging down through 2,000 or 20,000 rows, each
//    step showing rows not shown before, whose texts no cache holds, beside
//    BM_HandQPainterPageThrough, the same new page drawn by hand;
//  - BM_ReportLayoutPass: the layout pass measuring one rich cell text, the
//    unit a repaint spends per cell, beside BM_HandTextExtent, the same
//    text's plain characters measured with one font by hand;
//  - BM_HandQPainterFullDraw: the same repaint written by hand for QPainter;
//  - BM_ReportCurrentCellMove: the current cell moved (old and new cell
//    drawn again, the caret placed).
//
// Instructions a page down (valgrind --tool=callgrind, --toggle-collect on
// CQxbbView::OnVScroll or the hand twin's draw, divided by the calls):
//                                       paging through    same page   hand twin
//   each new text shaped twice, every
//   clipped run clipped by the painter      59.7M             43.1M      61.6M
//   one shaping a text, a page repainted
//   whole, clipped runs drawn on a copy
//   of their rectangle, no second run
//   table in the view                   47.7M (48.4M at     36.8M      63.0M
//                                       20,000 rows)
//   texts of characters and neighbour
//   pairs the font showed unshaped laid
//   out from them, plain cell texts
//   measured by the device context, the
//   cell font kept at hand, the row
//   edges checked once a paint, one
//   look-up of a run's text             36.1M (36.1M at     34.8M      56.1M
//                                       20,000 rows)                   (57.1M)
// Paging through is then 0.64x the hand twin's instructions (0.76x before,
// 0.97x before that), flat in the report's size: the edges had been compared
// with all the row heights dozens of times a page (80 KB each at 20,000 rows).
// Shaping is left to a few texts of the first pages of a font: its digits,
// separators and characters are learnt in them (a kerned pair, as AV in the
// sans face, never is and stays shaped).
// Processor time, medians of 3 to 5, the before and after binaries taken in
// turn on the shared machine (8 cores, load average 4 to 10, so that the same
// binary moves by a third between runs):
//   before: paging through 6.7-9.7 ms (2,000 rows) and 6.9-9.9 ms (20,000)
//           beside the hand twin's 5.3-8.0 ms;
//   after:  3.9-6.1 ms and 4.1-6.1 ms beside 5.2-5.9 ms (0.75-1.1x); in the
//           quietest run (load 4.3) 3.88 / 4.36 ms beside 5.19 / 5.53 ms.
// The wall times sit closer to the hand twin's than the instructions do: what
// is left of ours is allocation and table look-ups (a kept run per new text,
// its glyph run, the texts' table starting again every 13 pages), which run
// slower an instruction than the twin's shaping and blending.
// What is left is Qt's: blending the glyphs (about 14M a page), the fills
// (about 6M) and shaping each new text once in the first pages of a font.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdio>

#include "platform/base/PagesAhead.h"
#include "platform/win/ClientDC.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/QtText.h"
#include "platform/win/Wnd.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbView.h"
#include "platform/win/WinApp.h"

namespace {

constexpr int kRows = 200, kColumns = 50;
constexpr int kWidth = 1280, kHeight = 800;

// The number a row's texts carry: each generation of texts is new to every cache.
int RowLabel(int row, int generation, int rows) { return row + generation * rows; }

// The cell texts: a rich text (bold, a size, a colour) in every fifth column, numbers elsewhere.
void FillTexts(CQxbbData& g, int generation) {
    const int rows = g.nRowNum;
    char text[64];
    for (int r = 0; r < rows; ++r) {
        const int label = RowLabel(r, generation, rows);
        for (int c = 0; c < kColumns; ++c) {
            const INT_PTR i = static_cast<INT_PTR>(r) * kColumns + c;
            if (c % 5 == 0)
                std::snprintf(text, sizeof text, "\x1bG项目\x1bH%d\x1bP18\x1c行\x1bQ255\x1c红", label);
            else
                std::snprintf(text, sizeof text, "%d.%02d", label * 13 + c, c);
            g.arCellText[i] = text;
        }
    }
}

void FillReport(CQxbbData& g, int rows) {
    g.nRowNum = rows;
    g.nColNum = kColumns;
    const INT_PTR cells = static_cast<INT_PTR>(rows) * kColumns;
    const INT_PTR points = static_cast<INT_PTR>(rows + 1) * (kColumns + 1);
    g.arCellText.SetSize(cells);
    g.arBackColor.SetSize(cells);
    g.arAlign.SetSize(cells);
    g.arSpanStart.SetSize(cells);
    g.arSpanEnd.SetSize(cells);
    g.arNumFormat.SetSize(cells);
    g.arLineStyle.SetSize(points);
    g.arLineColor.SetSize(points);
    g.arColWidth.SetSize(kColumns);
    g.arRowHeight.SetSize(rows);
    for (int c = 0; c < kColumns; ++c) g.arColWidth[c] = 200;
    for (int r = 0; r < rows; ++r) g.arRowHeight[r] = 60;
    for (INT_PTR i = 0; i < points; ++i) g.arLineStyle[i] = {1, (i % 7 == 0) ? 2 : 1};
    for (INT_PTR i = 0; i < cells; ++i) {
        g.arBackColor[i] = 0xFFFFFF;
        g.arNumFormat[i] = {0, 2};
        g.arAlign[i] = {1, 0};
    }
    FillTexts(g, 0);
    // A span of three columns, right-aligned, in every fourth row.
    for (int r = 0; r < rows; r += 4)
        for (int c = 1; c <= 3; ++c) {
            const INT_PTR i = static_cast<INT_PTR>(r) * kColumns + c;
            g.arAlign[i] = {5, 0};
            g.arSpanStart[i] = {1, r};
            g.arSpanEnd[i] = {3, r};
        }
}

struct Pane {
    CQxbbDoc doc;
    CWnd host;
    CQxbbView view;
    explicit Pane(int rows = kRows) {
        doc.m_bAutoDelete = FALSE;
        FillReport(doc.Grid(), rows);
        const CRect rect(0, 0, kWidth, kHeight);
        host.CreateEx(0, nullptr, "report", WS_OVERLAPPED, rect, nullptr, 0);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, &host, AFX_IDW_PANE_FIRST, &context);
        host.ShowWindow(SW_SHOW);
        view.OnInitialUpdate();
    }
    ~Pane() {
        view.DestroyWindow();
        doc.RemoveView(&view);
        host.DestroyWindow();
    }
};

// Where the scrolling benches start: deep inside a long report.
int StartRow(int rows) { return rows > 1000 ? 1000 : 0; }

void BM_ReportViewFullDraw(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Pane pane(rows);
    pane.view.m_nFirstRow = StartRow(rows);
    pane.view.SetScrollPos(SB_VERT, pane.view.GetCellOrigin(0, StartRow(rows)).y - pane.view.GetHeaderSize().cy);
    const CPoint scroll = pane.view.GetScrollPosition();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        CDC dc;
        dc.BeginImage(&image);
        dc.SetViewportOrg(-scroll.x, -scroll.y);
        pane.view.OnDraw(&dc);
        dc.DeleteDC();
    }
}
BENCHMARK(BM_ReportViewFullDraw)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The pane at its start row, its screen showing that page.
void PutBack(Pane& pane, int row) {
    pane.view.m_nFirstRow = row;
    pane.view.SetScrollPos(SB_VERT, pane.view.GetCellOrigin(0, row).y - pane.view.GetHeaderSize().cy);
    pane.view.Invalidate();
    pane.view.UpdateWindow();
}

void Scroll(benchmark::State& state, UINT code) {
    const int rows = static_cast<int>(state.range(0));
    const int start = StartRow(rows);
    Pane pane(rows);
    PutBack(pane, start);
    for (auto _ : state) {
        pane.view.OnVScroll(code, 0, nullptr);
        state.PauseTiming();
        if (pane.view.m_nFirstRow == start) state.SkipWithError("no scroll");
        PutBack(pane, start);
        state.ResumeTiming();
    }
}

void BM_ReportViewPageDown(benchmark::State& state) { Scroll(state, SB_PAGEDOWN); }
BENCHMARK(BM_ReportViewPageDown)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ReportViewLineDown(benchmark::State& state) { Scroll(state, SB_LINEDOWN); }
BENCHMARK(BM_ReportViewLineDown)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ReportLayoutPass(benchmark::State& state) {
    Pane pane;
    CClientDC dc(&pane.view);
    for (auto _ : state) {
        CString text = pane.doc.Grid().arCellText[0];
        benchmark::DoNotOptimize(pane.view.LayoutCellText(&dc, 0, 0, nullptr, nullptr, text));
    }
}
BENCHMARK(BM_ReportLayoutPass)->Unit(benchmark::kMicrosecond);

void BM_HandTextExtent(benchmark::State& state) {
    Pane pane;
    CClientDC dc(&pane.view);
    LOGFONT lf = CQxbbDocCore::DefaultFont().font;
    for (auto _ : state) {
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = dc.SelectObject(&font);
        benchmark::DoNotOptimize(dc.GetTextExtent("项目0行红"));
        dc.SelectObject(old);
    }
}
BENCHMARK(BM_HandTextExtent)->Unit(benchmark::kMicrosecond);

// A page of the report drawn by hand for QPainter from its first row: the
// visible cells' backgrounds, thin and thick lines and texts, the rich texts
// drawn run by run in their fonts (bold, size 18, red), each font made once.
struct HandPainter {
    QFont normal = CDC::MakeQFont(CQxbbDocCore::DefaultFont().font);
    QFont bold, large;
    const QPen thin{Qt::black, 1}, thick{Qt::black, 3};
    HandPainter() {
        bold = normal;
        bold.setBold(true);
        large = normal;
        large.setPixelSize(18);
    }
    void Draw(QImage& image, const CQxbbData& g, int firstRow, int generation) const {
        const int cw = static_cast<int>(200 * CQxbbView::kScreenScale), rh = static_cast<int>(60 * CQxbbView::kScreenScale);
        QPainter p(&image);
        p.fillRect(0, 0, kWidth, kHeight, Qt::white);
        for (int k = 0; k * rh + 20 < kHeight && firstRow + k < g.nRowNum; ++k)
            for (int c = 0; c * cw + 30 < kWidth && c < kColumns; ++c) {
                const int r = firstRow + k;
                const QRect cell(30 + c * cw, 20 + k * rh, cw, rh);
                p.fillRect(cell, Qt::white);
                const INT_PTR i = static_cast<INT_PTR>(r) * kColumns + c;
                p.setPen(g.arLineStyle[i].second == 2 ? thick : thin);
                p.drawLine(cell.topLeft(), cell.topRight());
                p.drawLine(cell.topLeft(), cell.bottomLeft());
                p.setPen(Qt::black);
                if (c % 5 == 0) {
                    int x = cell.left() + 5;
                    const auto run = [&](const QFont& f, const QString& t, QColor color) {
                        p.setFont(f);
                        p.setPen(color);
                        const QFontMetrics fm(f);
                        p.drawText(x, cell.bottom() - 3, t);
                        x += fm.horizontalAdvance(t);
                    };
                    run(bold, vx::win::ToQString("项目"), Qt::black);
                    run(normal, QString::number(RowLabel(r, generation, g.nRowNum)), Qt::black);
                    run(large, vx::win::ToQString("行"), Qt::black);
                    run(large, vx::win::ToQString("红"), Qt::red);
                } else {
                    p.setFont(normal);
                    const QString t = vx::win::ToQString(g.arCellText[i]);
                    const QFontMetrics fm(normal);
                    p.drawText(cell.right() - 5 - fm.horizontalAdvance(t), cell.bottom() - 3, t);
                }
            }
    }
};

// The same full repaint written by hand.
void BM_HandQPainterFullDraw(benchmark::State& state) {
    Pane pane;
    const HandPainter hand;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) hand.Draw(image, pane.doc.Grid(), 0, 0);
}
BENCHMARK(BM_HandQPainterFullDraw)->Unit(benchmark::kMillisecond);

// Rows a page down moves past in the bench's pane (780 pixels of rows of 22).
constexpr int kPageRows = 35;

// Paging through: each page down shows rows never shown before, whose texts no
// cache holds. Near the report's end every text is renumbered (a new
// generation) and the pane put back at the top, outside the timing.
void BM_ReportViewPageThrough(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Pane pane(rows);
    PutBack(pane, 0);
    int generation = 0;
    for (auto _ : state) {
        const int before = pane.view.m_nFirstRow;
        pane.view.OnVScroll(SB_PAGEDOWN, 0, nullptr);
        state.PauseTiming();
        if (pane.view.m_nFirstRow <= before) state.SkipWithError("no scroll");
        if (pane.view.m_nFirstRow + 2 * kPageRows >= rows) {
            FillTexts(pane.doc.Grid(), ++generation);
            PutBack(pane, 0);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReportViewPageThrough)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Its hand twin: each step draws the next page of new texts by hand.
void BM_HandQPainterPageThrough(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    CQxbbDoc doc;
    doc.m_bAutoDelete = FALSE;
    CQxbbData& g = doc.Grid();
    FillReport(g, rows);
    const HandPainter hand;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    hand.Draw(image, g, 0, 0);
    int first = 0, generation = 0;
    for (auto _ : state) {
        first += kPageRows;
        hand.Draw(image, g, first, generation);
        if (first + 2 * kPageRows >= rows) {
            state.PauseTiming();
            FillTexts(g, ++generation);
            first = 0;
            hand.Draw(image, g, first, generation);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_HandQPainterPageThrough)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Moving the current cell one column on and back: both cells drawn again in every pane, the caret placed.
void BM_ReportCurrentCellMove(benchmark::State& state) {
    Pane pane;
    int column = 0;
    for (auto _ : state) {
        column = column == 0 ? 1 : 0;
        pane.view.SetCurrentCell(column, 2, FALSE, 0);
    }
}
BENCHMARK(BM_ReportCurrentCellMove)->Unit(benchmark::kMillisecond);

}  // namespace

// The view needs the window layer: an application on the offscreen platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const vx::CHeapPagesAhead heap(3 << 20);  // the allocator set as the program sets it
    vx::win::InstallDefaultGuiFont();  // windows in the program's font, as the program shows them
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
