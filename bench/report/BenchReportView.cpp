// The report view on a report of 200 rows and 50 columns with spans across
// three columns, rich texts (bold, a size, a colour), numbers and lines,
// shown in a 1280 x 800 pane on the offscreen platform:
//  - BM_ReportViewFullDraw: a full repaint into an image;
//  - BM_ReportViewPageDown: a page down (the pane repaints itself at once)
//    and back to the top;
//  - BM_ReportLayoutPass: the layout pass measuring one rich cell text, the
//    unit a repaint spends per cell, beside BM_HandTextExtent, the same
//    text's plain characters measured with one font by hand.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cstdio>

#include "platform/win/ClientDC.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/Wnd.h"
#include "report/module/ui/QxbbDoc.h"
#include "report/module/ui/QxbbView.h"

namespace {

constexpr int kRows = 200, kColumns = 50;
constexpr int kWidth = 1280, kHeight = 800;

void FillReport(CQxbbData& g) {
    g.nRowNum = kRows;
    g.nColNum = kColumns;
    const INT_PTR cells = static_cast<INT_PTR>(kRows) * kColumns;
    const INT_PTR points = static_cast<INT_PTR>(kRows + 1) * (kColumns + 1);
    g.arCellText.SetSize(cells);
    g.arBackColor.SetSize(cells);
    g.arAlign.SetSize(cells);
    g.arSpanStart.SetSize(cells);
    g.arSpanEnd.SetSize(cells);
    g.arNumFormat.SetSize(cells);
    g.arLineStyle.SetSize(points);
    g.arLineColor.SetSize(points);
    g.arColWidth.SetSize(kColumns);
    g.arRowHeight.SetSize(kRows);
    for (int c = 0; c < kColumns; ++c) g.arColWidth[c] = 200;
    for (int r = 0; r < kRows; ++r) g.arRowHeight[r] = 60;
    for (INT_PTR i = 0; i < points; ++i) g.arLineStyle[i] = {1, (i % 7 == 0) ? 2 : 1};
    char text[64];
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const INT_PTR i = static_cast<INT_PTR>(r) * kColumns + c;
            g.arBackColor[i] = 0xFFFFFF;
            g.arNumFormat[i] = {0, 2};
            if (c % 5 == 0) {
                std::snprintf(text, sizeof text, "\x1bG项目\x1bH%d\x1bP18\x1c行\x1bQ255\x1c红", r);
                g.arCellText[i] = text;
            } else {
                std::snprintf(text, sizeof text, "%d.%02d", r * 13 + c, c);
                g.arCellText[i] = text;
            }
            g.arAlign[i] = {1, 0};
        }
    // A span of three columns, right-aligned, in every fourth row.
    for (int r = 0; r < kRows; r += 4)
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
    Pane() {
        doc.m_bAutoDelete = FALSE;
        FillReport(doc.Grid());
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

void BM_ReportViewFullDraw(benchmark::State& state) {
    Pane pane;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        CDC dc;
        dc.BeginImage(&image);
        pane.view.OnDraw(&dc);
        dc.DeleteDC();
    }
}
BENCHMARK(BM_ReportViewFullDraw)->Unit(benchmark::kMillisecond);

void BM_ReportViewPageDown(benchmark::State& state) {
    Pane pane;
    for (auto _ : state) {
        pane.view.OnVScroll(SB_PAGEDOWN, 0, nullptr);
        state.PauseTiming();
        pane.view.m_nFirstRow = 0;
        pane.view.SetScrollPos(SB_VERT, 0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReportViewPageDown)->Unit(benchmark::kMillisecond);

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

}  // namespace

// The view needs the window layer: an application on the offscreen platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
