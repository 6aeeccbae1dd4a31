// The grid view over a table of 1,000 or 100,000 rows by 12 columns in a
// 1280 x 800 window drawing on an offscreen image: a page down, a move of the
// current cell by one row, and a full paint.
#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdio>
#include <memory>

#include "docframe/ui/grid/QxFormView.h"
#include "platform/win/DC.h"

namespace {

constexpr int kColumns = 12;
constexpr int kWidth = 1280, kHeight = 800;

// The cells are made from their place, as a loaded document would answer them.
class BenchView : public CQxFormView {
public:
    // Has to be set before the window is created and OnInitialUpdate runs, because InitLayout
    // takes the row count from it.
    int rowsWanted = 1000;
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    void InitLayout() override {
        CQxFormView::InitLayout();
        SetLineCounts(rowsWanted, 1, 1, 1, 1);
        const int widths[kColumns] = {8, 12, 10, 6, 10, 10, 10, 8, 12, 6, 8, 8};
        SetColumnWidthArray(kColumns, widths, kColumns);
    }
    // No row is stored, so 100,000 rows cost no more memory here than 1,000. Row 10, column 3
    // gives 10 * 7 + 3 = 73 and the text "73.03".
    void GetCell(int row, int column, LPCTSTR, CString& text, CString& type, int& editWidth, int& maxDecimals,
                 int) override {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d.%02d", row * 7 + column, column);
        text = buf;
        type = column == 1 ? "STRING" : "NUMBER";
        editWidth = 12;
        maxDecimals = 2;
    }
    // The text is made again for each cell drawn, so the paint figures include the snprintf and
    // the CString copies of GetCell.
    void DrawItem(CDC* pDC, int row, int column, LPCTSTR region) override {
        CString text, type;
        int w, d;
        GetCell(row, column, region, text, type, w, d, 0);
        pDC->TextOut(GetColumnX(column, pDC->IsPrinting(), region, row, 1), GetLineY(row, pDC, region), text);
    }

protected:
    // The caller owns the returned DC until it hands it to CloseWindowDC, which deletes it. The
    // image is a member, so it outlives each DC drawing on it.
    CDC* OpenWindowDC() override {
        auto* dc = new CDC;
        dc->BeginImage(&image);
        OnPrepareDC(dc);
        return dc;
    }
    void CloseWindowDC(CDC* pDC) override { delete pDC; }
};

// The host is declared before the view, so the view, its child window, is destroyed first.
struct Grid {
    CWnd host;
    BenchView view;
    explicit Grid(int rows) {
        view.rowsWanted = rows;
        host.CreateEx(0, nullptr, "bench", WS_OVERLAPPED, CRect(0, 0, kWidth, kHeight), nullptr, 0);
        view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &host, 1);
        view.OnInitialUpdate();
    }
};

void BM_GridPageDown(benchmark::State& state) {
    Grid g(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // On the last row a page down has nowhere to go, so the current cell is put back on row 0
        // with the clock stopped.
        if (g.view.m_nCurRow >= g.view.m_nRows - 1) {
            state.PauseTiming();
            g.view.OnKeyDown(VK_HOME, 1, 0);
            g.view.OnVScroll(SB_TOP, 0, nullptr);
            g.view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
            state.ResumeTiming();
        }
        g.view.OnKeyDown(VK_NEXT, 1, 0);
    }
    state.counters["lines"] = g.view.GetLinesPerPage(0);
}
BENCHMARK(BM_GridPageDown)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GridMoveOneRow(benchmark::State& state) {
    Grid g(static_cast<int>(state.range(0)));
    // Starting at the middle row, 500 of 1,000, leaves room both ways: the keys alternate down and
    // up, so the cell does not drift to an end however many iterations run.
    g.view.MoveCurrentCell(g.view.m_nRows / 2, 3, 0, "TEXT", 0, 0, 1);
    g.view.EnsureCurrentVisible();
    int step = VK_DOWN;
    for (auto _ : state) {
        g.view.OnKeyDown(static_cast<UINT>(step), 1, 0);
        step = step == VK_DOWN ? VK_UP : VK_DOWN;
    }
}
BENCHMARK(BM_GridMoveOneRow)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_GridFullDraw(benchmark::State& state) {
    Grid g(static_cast<int>(state.range(0)));
    g.view.OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(g.view.m_nRows / 2), nullptr);
    for (auto _ : state) {
        // The DC is made anew in each iteration, so its setup counts in the time of a paint.
        CDC dc;
        dc.BeginImage(&g.view.image);
        g.view.OnPrepareDC(&dc);
        g.view.OnDraw(&dc);
    }
}
BENCHMARK(BM_GridFullDraw)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
