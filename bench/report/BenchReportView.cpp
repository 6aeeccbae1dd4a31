// The report view on a report of 200 or 2,000 rows and 50 columns with spans
// across three columns, rich texts (bold, a size, a colour), numbers and
// lines, shown in a 1280 x 800 pane on the offscreen platform:
//  - BM_ReportViewFullDraw: a full repaint into an image;
//  - BM_ReportViewPageDown: a page down until the screen shows the new page
//    (200 rows: from the top; 2,000 rows: from row 1,000), the pane put back
//    and repainted outside the timing;
//  - BM_ReportViewLineDown: one row down (a wheel step) likewise;
//  - BM_ReportViewPageThrough: paging down through a firm's account report
//    of 2,000 or 20,000 rows and 12 columns (account codes and names of
//    firms, banks and people, amounts, summaries mixing Chinese and ASCII:
//    568 distinct characters; a bold title spanning eight columns under a
//    thick line and a subtotal spanning three in every 24 rows), each step
//    showing rows not shown before, whose texts no cache holds, beside
//    BM_HandQPainterPageThrough, the same page drawn by hand: the headers,
//    the cells, their lines, the spans and the texts clipped where they run
//    over (VEXLOR_BENCH_PAGE_PNG=<prefix> saves the last page of each, to set
//    side by side);
//  - BM_ReportLayoutPass: the layout pass measuring one rich cell text, the
//    unit a repaint spends per cell, beside BM_HandTextExtent, the same
//    text's plain characters measured with one font by hand;
//  - BM_HandQPainterFullDraw: the same repaint written by hand for QPainter;
//  - BM_ReportCurrentCellMove: the current cell moved (old and new cell
//    drawn again, the caret placed).
//
// The firm's report, paged through (2,000 rows; the twin draws the same
// cells, spans and headers). Instructions a page down (valgrind
// --tool=callgrind --toggle-collect='CQxbbView::OnVScroll*', or
// '*HandFirmPainter::Draw*' for the twin, divided by the calls): the view
// 22.0M (448 pages), the twin 40.7M (64 pages): 0.54x. A span's text
// written once a paint instead of once for each of its cells: 22.2M before
// (355 pages), 21.6M after (367 pages). Processor time,
// medians of 9 repetitions interleaved (--benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true), 2,000 / 20,000 rows, on the
// 8 shared cores, the load average from uptime before and after each run:
//   load 5.7-9.5 (other sessions' builds), two runs:
//               view 2.66 / 2.70 ms, twin 4.17 / 3.91 ms (0.64x / 0.69x);
//               view 3.19 / 4.15 ms, twin 4.47 / 5.60 ms (0.71x / 0.74x);
//   load 10-13.7, 12 other processes painting (this bench's full draws),
//   three runs: 0.63x / 0.60x, 0.60x / 0.71x, 0.64x / 0.64x
//               (view 3.11-3.56 ms, twin 4.97-5.31 ms);
//   load 15-17.9, 17 of them, two runs: 0.61x / 0.70x, 0.65x / 0.70x
//               (view 3.04-3.49 ms, twin 4.89-5.09 ms);
//   load 1.8, three runs: 0.64x / 0.63x, 0.64x / 0.59x, 0.72x / 0.77x;
//   load 0.9-4, after the view's part (below), two runs: 0.83x / 0.63x,
//               0.77x / 0.49x (view 2.22-3.20 ms, twin 3.51-5.08 ms).
// Taken in turn with the same runs, the binary before the changes below was
// 0.84x-1.11x (its view 4.9-5.8 ms beside the same twin): about even, as it
// had been for some time. What it spent more than its instructions say was
// memory and shaping: a page of new texts allocated and freed their runs
// (a converted text, a list of glyph runs, each with its own lists), and the
// runs' table was emptied whole when full (a walk freeing thousands of
// blocks, malloc_consolidate, then fresh pages as it filled again); the copy
// clipped texts are drawn on, and its paint engine, were made in each paint;
// every text made a pen (and its brush) and every line another; and every
// text holding a space was shaped anew, the space never being learnt. Now
// the texts live in two generations, each an open table with its keys and
// glyphs in an arena that keeps its blocks (a full newer generation turns,
// the older is emptied in one step and a text found in it moves over), the
// glyphs are drawn through one QGlyphRun on raw data, the copy and the pens
// are kept, spaces are learnt like the other characters, and the view lays
// out a cell's text uncopied. A page down makes 6,500 allocations (13,000
// before, the twin 8,200; the times above were taken at 7,600, before the
// view's part), shapes 14 new texts (54 before) and lays out the rest from
// what was learnt. Its pages come out the same to the pixel (all the pages
// of both sizes that a run of each binary saved, compared file by file).
// Page faults in the timed page downs of a 10-second run (perf record -e
// page-faults, those under CQxbbView::ScrollPanes): 2,444 over some 6,100
// pages, 3,230 over some 2,850 before; what is left is tables filling for
// the first time (the bold titles' font, one new title in 24 rows, fills a
// generation in some 2,900 pages), which stops once they are full, and Qt's.
// What is left is mostly Qt's: blending the glyphs (about 10M instructions a
// page) and the fills, well over half of the processor time.
// Threads: a timed page down starts none and waits on none (gdb, a break on
// QThreadPool::start between the page downs); it repaints the bars' thumbs
// only. Qt's thread pool got work from the bars painted whole, when the pane
// is first shown and when the bench puts it back at the top (outside the
// timing): the Fusion style's groove of the vertical bar, a gradient of some
// 760 rows, which the raster engine fills in a dozen parts on the global pool
// and waits for; that is where the 9 threads and the 1,700 futex calls that
// strace -f -c counted over a run came from. The vertical bar is now drawn in
// bands of 32 rows (CViewScrollBar, platform/win/ScrollView.cpp), which hands
// nothing to the pool: a short run's pool tasks went from 200 to 64. Those
// left are the horizontal bar's whole repaints (the style's lines and
// outlines along it, a span a pixel), at the same untimed moments: still 8
// threads and some 1,000 futex calls a run, against the twin's 1 thread (the
// heap's pages) and 7.
//
// The earlier page-through, texts of 15 distinct characters (the learnt-glyph
// path at its best) and no spans or headers in the twin. Instructions a page
// down (callgrind as above):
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
// The wall times sat closer to the hand twin's than the instructions did: what
// was left of ours then was allocation and table look-ups (a kept run per new
// text, its glyph run, the texts' table starting again every 13 pages, since
// cut as above), which run slower an instruction than the twin's shaping and
// blending.
// What is left is Qt's: blending the glyphs (about 14M a page), the fills
// (about 6M) and shaping each new text once in the first pages of a font.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "BenchFiles.h"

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

// Every table of a report of the given size, its values to be filled.
void SizeReport(CQxbbData& g, int rows, int columns) {
    g.nRowNum = rows;
    g.nColNum = columns;
    const INT_PTR cells = static_cast<INT_PTR>(rows) * columns;
    const INT_PTR points = static_cast<INT_PTR>(rows + 1) * (columns + 1);
    g.arCellText.SetSize(cells);
    g.arBackColor.SetSize(cells);
    g.arAlign.SetSize(cells);
    g.arSpanStart.SetSize(cells);
    g.arSpanEnd.SetSize(cells);
    g.arNumFormat.SetSize(cells);
    g.arLineStyle.SetSize(points);
    g.arLineColor.SetSize(points);
    g.arColWidth.SetSize(columns);
    g.arRowHeight.SetSize(rows);
}

void FillReport(CQxbbData& g, int rows) {
    SizeReport(g, rows, kColumns);
    const INT_PTR cells = static_cast<INT_PTR>(rows) * kColumns;
    const INT_PTR points = static_cast<INT_PTR>(rows + 1) * (kColumns + 1);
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

// ---- a firm's account report, paged through ----
//
// Columns: code, account name, currency, opening, debit, credit, direction,
// closing, summary, handler, date, voucher. Groups of 24 rows: a bold title
// spanning the first eight columns under a thick line ("1122 应收账款
// Accounts receivable"), 22 accounts, and a subtotal whose caption spans the
// first three columns. Names of firms, banks and people, summaries that mix
// Chinese and ASCII: some 600 distinct characters (the "characters" counter).

constexpr int kFirmColumns = 12;
constexpr int kFirmWidths[kFirmColumns] = {260, 800, 130, 340, 340, 340, 100, 340, 700, 220, 300, 300};
// Horizontal alignment of the columns: 0 left, 1 right, 2 centred.
constexpr int kFirmAlign[kFirmColumns] = {0, 0, 2, 1, 1, 1, 2, 1, 0, 2, 1, 0};
constexpr int kGroupRows = 24, kTitleSpan = 8, kSubtotalSpan = 3;

const char* const kParents[][3] = {
    {"1001", "库存现金", "Cash on hand"}, {"1002", "银行存款", "Bank deposits"},
    {"1121", "应收票据", "Notes receivable"}, {"1122", "应收账款", "Accounts receivable"},
    {"1123", "预付账款", "Prepayments"}, {"1221", "其他应收款", "Other receivables"},
    {"1403", "原材料", "Raw materials"}, {"1405", "库存商品", "Finished goods"},
    {"1601", "固定资产", "Fixed assets"}, {"2001", "短期借款", "Short-term loans"},
    {"2202", "应付账款", "Accounts payable"}, {"2203", "预收账款", "Advances from customers"},
    {"2211", "应付职工薪酬", "Payroll payable"}, {"2221", "应交税费", "Taxes payable"},
    {"2241", "其他应付款", "Other payables"}, {"6001", "主营业务收入", "Revenue"},
    {"6401", "主营业务成本", "Cost of sales"}, {"6601", "销售费用", "Selling expenses"},
    {"6602", "管理费用", "Administrative expenses"}, {"6603", "财务费用", "Finance costs"}};
const char* const kPlaces[] = {
    "北京", "上海", "天津", "重庆", "广州", "深圳", "杭州", "南京", "苏州", "无锡", "宁波", "温州", "厦门", "福州",
    "泉州", "青岛", "济南", "烟台", "大连", "沈阳", "长春", "哈尔滨", "石家庄", "太原", "郑州", "洛阳", "武汉",
    "长沙", "南昌", "合肥", "成都", "绵阳", "贵阳", "昆明", "南宁", "海口", "西安", "兰州", "西宁", "银川",
    "乌鲁木齐", "呼和浩特", "拉萨", "佛山", "东莞", "珠海", "中山", "惠州", "汕头", "常州", "徐州", "扬州", "绍兴",
    "嘉兴", "湖州", "金华", "台州", "义乌", "昆山", "江阴", "保定", "唐山", "廊坊", "邯郸", "临沂", "潍坊", "淄博",
    "威海", "芜湖", "蚌埠", "九江", "赣州", "株洲", "岳阳", "襄阳", "宜昌", "柳州", "桂林", "遵义", "曲靖", "宝鸡",
    "咸阳", "天水", "秦皇岛", "张家口", "鄂尔多斯", "齐齐哈尔", "牡丹江", "锦州", "鞍山", "抚顺", "丹东"};
const char* const kTrades[] = {
    "科技", "电子", "贸易", "机械", "化工", "纺织", "食品", "建材", "物流", "实业", "商贸", "医药", "服饰", "农业",
    "能源", "环保", "印刷", "包装", "五金", "塑料", "橡胶", "钢铁", "有色金属", "汽车配件", "家具", "陶瓷", "玻璃",
    "通信", "软件", "网络", "信息", "数码", "光电", "仪器仪表", "设备", "工程", "建筑", "装饰", "园林", "酒店",
    "餐饮", "旅游", "文化", "传媒", "广告", "教育", "咨询", "投资", "置业", "水产", "茶叶", "粮油", "果蔬", "酿酒",
    "乳业", "制药", "生物", "新材料", "精密", "模具", "轴承", "阀门", "泵业", "电器", "照明", "电缆", "皮革", "鞋业",
    "玩具", "文具", "体育用品", "眼镜", "钟表", "珠宝", "工艺品", "化妆品", "日用品", "冷链", "航运", "港务"};
const char* const kSuffixes[] = {"有限公司", "股份有限公司", "有限责任公司", "商行", "经营部",
                                 "分公司", "厂", "集团公司", "合作社", "工作室", "(集团)有限公司"};
const char* const kBanks[] = {"中国工商银行", "中国农业银行", "中国银行", "中国建设银行", "交通银行",
                              "招商银行", "浦发银行", "民生银行", "兴业银行", "中信银行",
                              "光大银行", "华夏银行", "平安银行", "邮储银行", "农村商业银行"};
const char* const kSurnames[] = {
    "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林",
    "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹", "彭", "曾", "肖", "田", "董", "袁", "潘", "于",
    "蒋", "蔡", "余", "杜", "叶", "程", "苏", "魏", "吕", "丁", "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭", "陆",
    "汪", "范", "金", "石", "廖", "贾", "夏", "韦", "付", "方", "白", "邹", "孟", "熊", "秦", "邱", "江", "尹", "薛",
    "闫", "段", "雷", "侯", "龙", "史", "陶", "黎", "贺", "顾", "毛", "郝", "龚", "邵", "万", "钱", "严", "覃", "武",
    "戴", "莫", "孔", "向", "汤", "欧阳", "司马", "诸葛"};
const char* const kGiven[] = {
    "伟", "芳", "娜", "秀", "英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛", "明", "超",
    "霞", "平", "刚", "桂", "兰", "飞", "华", "辉", "鹏", "玲", "红", "建", "国", "文", "斌", "波", "宇", "浩", "凯",
    "健", "俊", "帆", "帅", "旭", "宁", "亮", "成", "峰", "雪", "梅", "琳", "晶", "婷", "倩", "颖", "丹", "萍", "燕",
    "佳", "嘉", "欣", "怡", "思", "雨", "晨", "阳", "鑫", "森", "博", "志", "新", "海", "春", "东", "永", "庆", "祥",
    "荣", "福", "生", "发", "德", "胜", "安", "光", "月", "秋", "冬", "玉", "珍", "琪", "璐", "瑶", "蕾", "薇", "莉",
    "翔", "轩", "睿", "哲", "瀚", "煜", "昊", "彬", "琦", "骏", "铭", "锋", "毅", "钧", "韬", "曦", "馨", "悦", "蓉"};
const char* const kCurrencies[] = {"人民币", "人民币", "人民币", "USD", "HKD", "EUR"};

template <class T, size_t N>
const char* Pick(const T (&pool)[N], unsigned long long& seed) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return pool[(seed >> 33) % N];
}

std::string Person(unsigned long long& seed) {
    std::string name = Pick(kSurnames, seed);
    name += Pick(kGiven, seed);
    if (seed >> 62) name += Pick(kGiven, seed);
    return name;
}

std::string Money(long long cents) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lld", cents / 100);
    std::string grouped;
    const int n = static_cast<int>(std::strlen(digits));
    for (int k = 0; k < n; ++k) {
        if (k > 0 && (n - k) % 3 == 0) grouped += ',';
        grouped += digits[k];
    }
    char tail[8];
    std::snprintf(tail, sizeof tail, ".%02lld", cents % 100);
    return grouped + tail;
}

// The texts of every cell; each generation's texts are new to every cache.
void FillFirmTexts(CQxbbData& g, int generation) {
    const int rows = g.nRowNum;
    const auto set = [&](int r, int c, const std::string& text) {
        g.arCellText[static_cast<INT_PTR>(r) * kFirmColumns + c] = text.c_str();
    };
    char text[160];
    for (int r = 0; r < rows; ++r) {
        const int label = RowLabel(r, generation, rows);
        unsigned long long seed = 0x9E3779B97F4A7C15ULL * static_cast<unsigned long long>(label + 1);
        const auto& parent = kParents[(r / kGroupRows) % std::size(kParents)];
        for (int c = 0; c < kFirmColumns; ++c) set(r, c, "");
        const int place = r % kGroupRows;
        if (place == 0) {
            std::snprintf(text, sizeof text, "\x1bG%s %s %s (%d)", parent[0], parent[1], parent[2], label / kGroupRows);
            set(r, 0, text);
            continue;
        }
        const long long debit = 1000 + (label * 7919LL) % 9000000, credit = 500 + (label * 104729LL) % 8000000;
        const long long opening = (label * 15485863LL) % 50000000;
        if (place == kGroupRows - 1) {
            std::snprintf(text, sizeof text, "%s小计 Subtotal %d", parent[1], label);
            set(r, 0, text);
        } else {
            std::snprintf(text, sizeof text, "%s-%05d", parent[0], label % 100000);
            set(r, 0, text);
            std::string name = parent[1];
            name += "-";
            if (std::strcmp(parent[0], "1002") == 0) {
                name += Pick(kBanks, seed);
                name += Pick(kPlaces, seed);
                name += "支行";
            } else if (std::strcmp(parent[0], "2211") == 0 || std::strcmp(parent[0], "1221") == 0) {
                name += Person(seed);
            } else {
                name += Pick(kPlaces, seed);
                name += Pick(kTrades, seed);
                name += Pick(kSuffixes, seed);
            }
            set(r, 1, name);
            set(r, 2, Pick(kCurrencies, seed));
            std::snprintf(text, sizeof text, "%02d月 %s%s SKU-%c%04d 发票No.%08d", 1 + label % 12, Pick(kPlaces, seed),
                          Pick(kTrades, seed), 'A' + label % 26, label % 10000, label * 37 % 100000000);
            set(r, 8, text);
            set(r, 9, Person(seed));
            std::snprintf(text, sizeof text, "2024-%02d-%02d", 1 + label % 12, 1 + label % 28);
            set(r, 10, text);
            std::snprintf(text, sizeof text, "记-%04d", label % 10000);
            set(r, 11, text);
        }
        set(r, 3, Money(opening));
        set(r, 4, Money(debit));
        set(r, 5, Money(credit));
        const long long closing = opening + debit - credit;
        set(r, 6, closing > 0 ? "借" : closing < 0 ? "贷" : "平");
        set(r, 7, Money(closing < 0 ? -closing : closing));
    }
}

// The distinct characters of a report's texts (a character of two bytes and more counts once).
int DistinctCharacters(const CQxbbData& g) {
    std::set<std::string> seen;
    for (INT_PTR i = 0; i < g.arCellText.GetSize(); ++i) {
        const QString text = vx::win::ToQString(g.arCellText[i]);
        for (const QChar ch : text) seen.insert(QString(ch).toStdString());
    }
    return static_cast<int>(seen.size());
}

void FillFirmReport(CQxbbData& g, int rows) {
    SizeReport(g, rows, kFirmColumns);
    const INT_PTR points = static_cast<INT_PTR>(rows + 1) * (kFirmColumns + 1);
    for (int c = 0; c < kFirmColumns; ++c) g.arColWidth[c] = kFirmWidths[c];
    for (int r = 0; r < rows; ++r) g.arRowHeight[r] = 60;
    for (INT_PTR i = 0; i < points; ++i) {
        const bool title = (i / (kFirmColumns + 1)) % kGroupRows == 0;
        g.arLineStyle[i] = {1, title ? 2 : 1};
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kFirmColumns; ++c) {
            const INT_PTR i = static_cast<INT_PTR>(r) * kFirmColumns + c;
            g.arBackColor[i] = r % kGroupRows == 0 ? 0xF0E8E0 : 0xFFFFFF;
            g.arNumFormat[i] = {0, 2};
            g.arAlign[i] = {kFirmAlign[c], 0};
            const int place = r % kGroupRows;
            const int span = place == 0 ? kTitleSpan : place == kGroupRows - 1 ? kSubtotalSpan : 0;
            if (c < span) {
                g.arAlign[i] = {place == 0 ? 4 : 6, 0};  // a title from the left, a subtotal's caption centred
                g.arSpanStart[i] = {0, r};
                g.arSpanEnd[i] = {span - 1, r};
            }
        }
    FillFirmTexts(g, 0);
}

// Rows a page down moves past in the bench's pane: 764 pixels of rows of 22
// between the column headers and the horizontal scroll bar.
constexpr int kPageRows = 34;

// Paging through a firm's report: each page down shows rows never shown
// before, whose texts no cache holds. Near the report's end every text is
// renumbered (a new generation) and the pane put back at the top, outside the
// timing.
void BM_ReportViewPageThrough(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    CQxbbDoc doc;
    doc.m_bAutoDelete = FALSE;
    FillFirmReport(doc.Grid(), rows);
    state.counters["characters"] = DistinctCharacters(doc.Grid());
    const CRect rect(0, 0, kWidth, kHeight);
    CWnd host;
    host.CreateEx(0, nullptr, "report", WS_OVERLAPPED, rect, nullptr, 0);
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    CQxbbView view;
    view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, &host, AFX_IDW_PANE_FIRST, &context);
    host.ShowWindow(SW_SHOW);
    view.OnInitialUpdate();
    const auto putBack = [&] {
        view.m_nFirstRow = 0;
        view.SetScrollPos(SB_VERT, 0);
        view.Invalidate();
        view.UpdateWindow();
    };
    putBack();
    int generation = 0;
    for (auto _ : state) {
        const int before = view.m_nFirstRow;
        view.OnVScroll(SB_PAGEDOWN, 0, nullptr);
        state.PauseTiming();
        if (view.m_nFirstRow != before + kPageRows) {
            state.SkipWithError("not a page down");
            break;
        }
        if (view.m_nFirstRow + 2 * kPageRows >= rows) {
            FillFirmTexts(doc.Grid(), ++generation);
            putBack();
        }
        state.ResumeTiming();
    }
    // The last page as the view shows it, to set beside the twin's (VEXLOR_BENCH_PAGE_PNG=<prefix>).
    if (const char* out = std::getenv("VEXLOR_BENCH_PAGE_PNG"); out && *out)
        view.GetWidget()->grab().save(QString(out) + "-view.png");
    view.DestroyWindow();
    doc.RemoveView(&view);
    host.DestroyWindow();
}
BENCHMARK(BM_ReportViewPageThrough)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Its hand twin: the same page of the same report drawn by hand for QPainter
// into an image the pane's size: the headers (the corner, the column letters
// and the row numbers, raised, in their bold font), each cell's background,
// its left and top lines (thick above a title) and its text in the cell's
// alignment, clipped to the cell when it runs over; a span's text once across
// its cells, with no line between them. Each font is made once.
struct HandFirmPainter {
    QFont normal = CDC::MakeQFont(CQxbbDocCore::DefaultFont().font);
    QFont bold, header;
    QFontMetrics normalMetrics{normal}, boldMetrics{normal}, headerMetrics{normal};
    const QPen thin{Qt::black, 1}, thick{Qt::black, 3};
    QColor face, ink, light;
    int widths[kFirmColumns] = {};
    int rowHeight = 0, headerWidth = 0, headerHeight = 0;

    explicit HandFirmPainter(const CQxbbView& view) {
        bold = normal;
        bold.setBold(true);
        boldMetrics = QFontMetrics(bold);
        normalMetrics = QFontMetrics(normal);
        LOGFONT lf = CQxbbDocCore::DefaultFont().font;
        lf.lfHeight = 20 - 4;
        lf.lfWeight = 600;
        lf.lfCharSet = GB2312_CHARSET;
        header = CDC::MakeQFont(lf);
        headerMetrics = QFontMetrics(header);
        const auto color = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
        face = color(GetSysColor(COLOR_BTNFACE));
        ink = color(GetSysColor(COLOR_WINDOWTEXT));
        light = color(GetSysColor(COLOR_WINDOW));
        for (int c = 0; c < kFirmColumns; ++c) widths[c] = view.ColumnPixels(c);
        rowHeight = view.RowPixels(0);
        const CSize size = view.GetHeaderSize();
        headerWidth = size.cx;
        headerHeight = size.cy;
    }

    void HeaderCell(QPainter& p, const QRect& cell, const QString& text) const {
        p.fillRect(cell.left(), cell.top(), 2, cell.height(), light);
        p.fillRect(cell.left(), cell.top(), cell.width(), 2, light);
        const QRect box(cell.left() + 2, cell.top() + 2, cell.width() - 3, cell.height() - 3);
        p.fillRect(box, face);
        if (!text.isEmpty()) {
            p.setFont(header);
            p.setPen(ink);
            p.drawText((box.left() + box.right() + 1 - headerMetrics.horizontalAdvance(text)) / 2,
                       box.bottom() + 1 - 3 - headerMetrics.descent(), text);
        }
        p.fillRect(cell.left(), cell.bottom(), cell.width(), 1, ink);
        p.fillRect(cell.right(), cell.top(), 1, cell.height(), ink);
    }

    // A text in the box at the cell's alignment (0 left, 1 right, 2 centred), clipped when it runs over.
    void Text(QPainter& p, const QRect& box, const QString& text, int align, bool strong) const {
        if (text.isEmpty()) return;
        const QFontMetrics& fm = strong ? boldMetrics : normalMetrics;
        const int width = fm.horizontalAdvance(text);
        int x = box.left();
        if (align == 1 && width < box.width()) x = box.left() + box.width() - width;
        else if (align == 2 && width < box.width()) x = box.left() + (box.width() - width) / 2;
        const int y = box.bottom() + 1 - (box.height() - fm.height()) / 2 - fm.descent();
        p.setFont(strong ? bold : normal);
        p.setPen(ink);
        const bool over = width > box.width();
        if (over) {
            p.save();
            p.setClipRect(box);
        }
        p.drawText(x, y, text);
        if (over) p.restore();
    }

    void Draw(QImage& image, const CQxbbData& g, int firstRow) const {
        QPainter p(&image);
        p.fillRect(0, 0, kWidth, kHeight, light);
        HeaderCell(p, QRect(0, 0, headerWidth, headerHeight), QString());
        int lefts[kFirmColumns + 1];
        int shown = 0;
        for (int c = 0, x = headerWidth; c < kFirmColumns && x < kWidth; ++c) {
            lefts[c] = x;
            x += widths[c];
            lefts[c + 1] = x;
            shown = c + 1;
            HeaderCell(p, QRect(lefts[c], 0, widths[c], headerHeight), QString(QChar('A' + c)));
        }
        for (int k = 0, y = headerHeight; y < kHeight && firstRow + k < g.nRowNum; ++k, y += rowHeight) {
            const int r = firstRow + k;
            HeaderCell(p, QRect(0, y, headerWidth, rowHeight), QString::number(r + 1));
            const INT_PTR base = static_cast<INT_PTR>(r) * kFirmColumns;
            const int topStyle = g.arLineStyle[static_cast<INT_PTR>(r) * (kFirmColumns + 1)].second;
            const int span = g.arAlign[base].first > 3 ? g.arSpanEnd[base].first + 1 : 0;
            const COLORREF back = static_cast<COLORREF>(g.arBackColor[base]);
            const QColor fill(GetRValue(back), GetGValue(back), GetBValue(back));
            const int top = y + (topStyle == 2 && k > 0 ? 1 : 0);
            if (span > 0) {  // the span's background and text once across its cells
                const QRect cell(lefts[0], top, lefts[span] - lefts[0], y + rowHeight - top);
                p.fillRect(cell, fill);
                const CString& raw = g.arCellText[base];
                const bool strong = raw.GetLength() > 1 && raw[0] == '\x1b' && raw[1] == 'G';
                Text(p, cell.adjusted(5, 3, -5, -3), vx::win::ToQString(strong ? raw.Mid(2) : raw),
                     g.arAlign[base].first % 4, strong);
            }
            for (int c = span; c < shown; ++c) {
                const QRect cell(lefts[c], top, widths[c], y + rowHeight - top);
                p.fillRect(cell, fill);
                Text(p, cell.adjusted(5, 3, -5, -3), vx::win::ToQString(g.arCellText[base + c]), kFirmAlign[c], false);
            }
            p.setPen(topStyle == 2 && k > 0 ? thick : thin);
            p.drawLine(lefts[0], y, lefts[shown], y);
            p.setPen(thin);
            for (int c = span == 0 ? 0 : span; c < shown; ++c) p.drawLine(lefts[c], y, lefts[c], y + rowHeight);
            if (span > 0) p.drawLine(lefts[0], y, lefts[0], y + rowHeight);
        }
    }
};

void BM_HandQPainterPageThrough(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    CQxbbDoc doc;
    doc.m_bAutoDelete = FALSE;
    CQxbbData& g = doc.Grid();
    FillFirmReport(g, rows);
    // A view only to read the pixel sizes of the columns, rows and headers from.
    const CRect rect(0, 0, kWidth, kHeight);
    CWnd host;
    host.CreateEx(0, nullptr, "report", WS_OVERLAPPED, rect, nullptr, 0);
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    CQxbbView view;
    view.Create(nullptr, nullptr, WS_CHILD, rect, &host, AFX_IDW_PANE_FIRST, &context);
    const HandFirmPainter hand(view);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    hand.Draw(image, g, 0);
    int first = 0, generation = 0;
    for (auto _ : state) {
        first += kPageRows;
        hand.Draw(image, g, first);
        if (first + 2 * kPageRows >= rows) {
            state.PauseTiming();
            FillFirmTexts(g, ++generation);
            first = 0;
            hand.Draw(image, g, first);
            state.ResumeTiming();
        }
    }
    if (const char* out = std::getenv("VEXLOR_BENCH_PAGE_PNG"); out && *out) image.save(QString(out) + "-hand.png");
    view.DestroyWindow();
    doc.RemoveView(&view);
    host.DestroyWindow();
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
    vx::bench::QtRuntimeFolderInRun();
    QApplication app(argc, argv);
    const vx::CHeapPagesAhead heap(3 << 20);  // the allocator set as the program sets it
    vx::win::InstallDefaultGuiFont();  // windows in the program's font, as the program shows them
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
