// The report view's geometry, layout pass and drawing, on a recording device
// context over an image, offscreen.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <functional>
#include <regex>
#include <string>

#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "platform/base/CodePage.h"
#include "platform/win/ClientDC.h"
#include "platform/win/DC.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/SplitterWnd.h"
#include "platform/win/System.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbView.h"
#include "support/ReportFiles.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// One text call as recorded: where, the colours and the text (UTF-8).
struct TextCall {
    int x = 0, y = 0;
    unsigned text = 0, bk = 0;
    std::string s;
    int left = 0, top = 0, right = 0, bottom = 0;
};

std::vector<TextCall> TextCalls(const std::vector<CString>& recording) {
    static const std::regex re(
        R"re(ExtTextOut (-?\d+) (-?\d+) opt=\d+ rect=(-?\d+),(-?\d+),(-?\d+),(-?\d+) text=(\d+) bk=(\d+) mode=\d+ "(.*)")re");
    std::vector<TextCall> calls;
    for (const CString& line : recording) {
        std::smatch m;
        const std::string s = line.GetString();
        if (!std::regex_match(s, m, re)) continue;
        TextCall c;
        c.x = std::stoi(m[1]);
        c.y = std::stoi(m[2]);
        c.left = std::stoi(m[3]);
        c.top = std::stoi(m[4]);
        c.right = std::stoi(m[5]);
        c.bottom = std::stoi(m[6]);
        c.text = static_cast<unsigned>(std::stoul(m[7]));
        c.bk = static_cast<unsigned>(std::stoul(m[8]));
        c.s = vx::Utf8ToGbk(m[9].str());  // the recording is UTF-8, the program's texts GBK
        calls.push_back(c);
    }
    return calls;
}

// The bounding box of the pixels in which two pictures differ (all of it when their sizes do).
QRect DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.rect() | b.rect();
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c)
            if (x.pixel(c, r) != y.pixel(c, r)) box |= QRect(c, r, 1, 1);
    return box;
}

class QxbbViewTest : public ::testing::Test {
protected:
    // A report of the size with every column 300 and every row 100 (0.1 mm) and thin lines everywhere.
    void Make(int columns, int rows) {
        vxtest::ReportFileContent content;
        content.columns = columns;
        content.rows = rows;
        const std::string file = dir.file("v.KVR");
        vxtest::WriteReportFile(file, content);
        ASSERT_TRUE(doc.Grid().LoadFile(CString(file.c_str()), FALSE));
        CQxbbData& g = doc.Grid();
        for (INT_PTR i = 0; i < g.arColWidth.GetSize(); ++i) g.arColWidth[i] = 300;
        for (INT_PTR i = 0; i < g.arRowHeight.GetSize(); ++i) g.arRowHeight[i] = 100;
        for (INT_PTR i = 0; i < g.arLineStyle.GetSize(); ++i) g.arLineStyle[i] = {1, 1};
        for (INT_PTR i = 0; i < g.arBackColor.GetSize(); ++i) g.arBackColor[i] = 0xFFFFFF;
        doc.m_bAutoDelete = FALSE;
    }
    void Show() { vxtest::ShowDocumentView(host, view, doc, CSize(800, 500)); }
    void SetText(int column, int row, const char* text) {
        doc.Grid().arCellText[static_cast<INT_PTR>(row) * doc.Grid().nColNum + column] = text;
    }
    void Span(int left, int top, int right, int bottom, int horizontal, int vertical) {
        CQxbbData& g = doc.Grid();
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) {
                const INT_PTR i = static_cast<INT_PTR>(r) * g.nColNum + c;
                g.arAlign[i] = {horizontal, vertical};
                g.arSpanStart[i] = {left, top};
                g.arSpanEnd[i] = {right, bottom};
            }
    }
    // Draws the view into an image, recording.
    std::vector<CString> Draw(std::function<void(CDC&)> work = nullptr) {
        image = QImage(800, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        dc.BeginImage(&image);
        dc.StartRecording();
        if (work) work(dc);
        else view.OnDraw(&dc);
        std::vector<CString> recording = dc.GetRecording();
        dc.DeleteDC();
        return recording;
    }
    void TearDown() override {
        if (view.GetSafeHwnd()) view.DestroyWindow();
        doc.RemoveView(&view);
        if (host.GetSafeHwnd()) host.DestroyWindow();
    }

    vxtest::TempDir dir;
    vxtest::TestPrompts prompts;
    CQxbbDoc doc;
    CWnd host;
    CQxbbView view;
    QImage image;
};

TEST_F(QxbbViewTest, ColumnsAndRowsArePixelsAtTheFixedScale) {
    Make(3, 2);
    doc.Grid().arColWidth[1] = 2;  // less than a pixel: no room
    Show();
    EXPECT_EQ(doc.m_core.m_dScreenScaleX, 0.379147);
    EXPECT_EQ(view.ColumnPixels(0), 113);
    EXPECT_EQ(view.ColumnPixels(1), 0);
    EXPECT_EQ(view.RowPixels(0), 37);
    EXPECT_EQ(view.GetHeaderSize(), CSize(30, 20));
    EXPECT_EQ(view.GetCellOrigin(2, 1), CPoint(30 + 113, 20 + 37));
    EXPECT_EQ(view.GetCellRect(2, 1), CRect(143, 57, 256, 94));
    EXPECT_EQ(view.FindColumnAt(150), 2);
    doc.Grid().nScrFact = 50;
    EXPECT_EQ(view.ColumnPixels(0), 56);
    EXPECT_EQ(view.GetHeaderSize(), CSize(15, 10));
    // A grid of one cell, with arrays shorter than its counts: nothing beyond them is read.
    doc.Grid().arColWidth.SetSize(1);
    EXPECT_EQ(view.ColumnPixels(2), 0);
    EXPECT_EQ(doc.GetCellAttributes(5, 5).lineStyle[0], 0);
}

TEST_F(QxbbViewTest, OnlyTheFirstPaneRowAndColumnShowHeaders) {
    Make(2, 2);
    auto* frame = new CFrameWnd;  // frames delete themselves with their windows
    ASSERT_TRUE(frame->LoadFrame(0));
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(frame, 1, 2));
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(CQxbbView), CSize(300, 300), &context));
    ASSERT_TRUE(splitter.CreateView(0, 1, RUNTIME_CLASS(CQxbbView), CSize(300, 300), &context));
    auto* left = dynamic_cast<CQxbbView*>(splitter.GetPane(0, 0));
    auto* right = dynamic_cast<CQxbbView*>(splitter.GetPane(0, 1));
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->GetPaneIndex(), 0);
    EXPECT_EQ(right->GetPaneIndex(), 1);
    EXPECT_EQ(left->GetHeaderSize(), CSize(30, 20));
    EXPECT_EQ(right->GetHeaderSize(), CSize(0, 20));
    EXPECT_EQ(right->GetCellOrigin(1, 0), CPoint(113, 20));
    frame->DestroyWindow();
    vxtest::ProcessEvents();
}

TEST_F(QxbbViewTest, TheLayoutPassFollowsTheCodes) {
    Make(1, 1);
    Show();
    CClientDC dc(&view);
    CString codes = "\x1bG\x1bH";
    EXPECT_EQ(view.LayoutCellText(&dc, 0, 0, nullptr, nullptr, codes), CSize(0, 14));
    EXPECT_TRUE(codes.IsEmpty());
    // A size of 20 at 150 %: 30 high.
    doc.Grid().nScrFact = 150;
    CString sized = "\x1bP20\x1c" "AB";
    CellFont state;
    const CSize size = view.LayoutCellText(&dc, 0, 0, nullptr, nullptr, sized, 0, 0, -1, nullptr, nullptr, &state);
    EXPECT_EQ(state.font.lfHeight, 30);
    EXPECT_GT(size.cy, 14);
    EXPECT_EQ(sized, CString("AB"));
    // Broken codes and page marks read as the editing reads them, never beyond the text.
    doc.Grid().nScrFact = 100;
    for (const char* broken : {"\x1b", "A\x1bP12", "\x1bOlong-face-name-longer-than-thirty-one-bytes\x1c报", "\x14\x15",
                               "\x1bZx", "\xb1"}) {
        CString t = broken;
        const CSize s = view.LayoutCellText(&dc, 0, 0, nullptr, nullptr, t);
        EXPECT_GE(s.cy, 0) << broken;
    }
    // Hundreds of faces in one text: each run measured, the fonts kept few.
    CString faces;
    for (int i = 0; i < 300; ++i) faces += FormatString("\x1bOface%d\x1c" "A", i);
    EXPECT_GT(view.LayoutCellText(&dc, 0, 0, nullptr, nullptr, faces).cx, 0);
    EXPECT_EQ(faces, CString('A', 300));
    // The hit test answers the character under the x.
    CString hit = "ABCD";
    CString measure = "AB";
    const int twoWide = view.LayoutCellText(&dc, 0, 0, nullptr, nullptr, measure).cx;
    CPoint answer(twoWide + 1, 0);
    view.LayoutCellText(&dc, 0, 0, nullptr, nullptr, hit, 0, 0, -1, &answer);
    EXPECT_EQ(answer.y, 2);
}

// A span's text is written once a paint, laid out over the whole span, over
// the part of it that the pane shows (scrolled past its first column too);
// the block shows no inner lines, and a span partly selected shows each
// cell's own colours under the one text.
TEST_F(QxbbViewTest, ASpansTextIsWrittenOnceAPaintOverThePartShown) {
    struct Case {
        const char* what;
        const char* text;
        CQxbbData::Area span;
        int horizontal, vertical;
        int firstColumn;            // the pane scrolled to this column
        CQxbbData::Area selection;  // selected cells, none when left > right
    };
    const Case cases[] = {
        {"right across three columns", "右", {0, 0, 2, 0}, 5, 1, 0, {0, 0, -1, 0}},
        {"centred across two columns", "3,234.51", {1, 1, 2, 1}, 6, 0, 0, {0, 0, -1, 0}},
        {"centred across columns and rows", "3,234.51", {1, 1, 2, 2}, 6, 4, 0, {0, 0, -1, 0}},
        {"shown from its second column", "3,234.51", {0, 1, 2, 1}, 6, 0, 1, {0, 0, -1, 0}},
        {"its middle cell selected", "3,234.51", {0, 1, 2, 1}, 6, 0, 0, {1, 1, 1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Make(5, 4);
        Show();
        SetText(k.span.left, k.span.top, k.text);
        Span(k.span.left, k.span.top, k.span.right, k.span.bottom, k.horizontal, k.vertical);
        CQxbbData& g = doc.Grid();
        g.nCurCol = 4;  // the current cell's edit display stays out of the block
        g.nCurRow = 3;
        g.nSelMode = k.selection.left <= k.selection.right ? 2 : 0;
        g.rcSel = k.selection;
        g.arSelAreas.RemoveAll();
        if (k.firstColumn > 0) view.OnHScroll(SB_LINEDOWN, 0, nullptr);
        ASSERT_EQ(view.m_nFirstColumn, k.firstColumn);
        const CPoint scroll = view.GetScrollPosition();
        const std::vector<CString> recording = Draw([&](CDC& dc) {
            dc.SetViewportOrg(-scroll.x, -scroll.y);
            view.OnDraw(&dc);
        });
        std::vector<TextCall> calls;
        const CSize header = view.GetHeaderSize();
        for (const TextCall& c : TextCalls(recording))  // the cells' texts, not the headers'
            if (c.left >= scroll.x + header.cx - 1 && c.top >= scroll.y + header.cy - 1 && !c.s.empty())
                calls.push_back(c);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].s, k.text);
        // Laid out over the whole span, inside its rows.
        CClientDC dc(&view);
        CString measured = k.text;
        const int w = view.LayoutCellText(&dc, k.span.left, k.span.top, nullptr, nullptr, measured).cx;
        const int left = view.GetCellRect(k.span.left, k.span.top).left + 5;
        const int right = view.GetCellRect(k.span.right, k.span.top).right - 5;
        EXPECT_EQ(calls[0].x, k.horizontal == 5 ? right - w : left + (right - w - left) / 2);
        EXPECT_GT(calls[0].y, view.GetCellRect(0, k.span.top).top);
        EXPECT_LE(calls[0].y, view.GetCellRect(0, k.span.bottom).bottom);
        // No vertical line at the block's inner borders; the ones around it are there.
        const CRect row = view.GetCellRect(0, k.span.top);
        const auto verticalAt = [&](int x) {
            const CString wanted = FormatString("LineTo %d %d %d %d", x, row.top, x, row.bottom);
            for (const CString& line : recording)
                if (line == wanted) return true;
            return false;
        };
        for (int c = std::max(k.span.left, k.firstColumn); c <= k.span.right + 1; ++c)
            EXPECT_EQ(verticalAt(view.GetCellRect(c, 0).left), c == k.span.left || c == k.span.right + 1) << c;
        // Each cell's own background under the text: the selected one black, the others white.
        for (int c = std::max(k.span.left, k.firstColumn); c <= k.span.right; ++c) {
            const CRect cell = view.GetCellRect(c, k.span.top);
            const QRgb pixel = image.pixel(cell.left + 3 - scroll.x, cell.top + 3 - scroll.y);
            EXPECT_EQ(qGray(pixel) < 128, c >= k.selection.left && c <= k.selection.right) << c;
        }
        if (k.firstColumn > 0) view.OnHScroll(SB_LINEUP, 0, nullptr);  // the next case's pane starts unscrolled
        TearDown();
        doc.Grid() = CQxbbData();
    }
}

TEST_F(QxbbViewTest, AVerticalSpanStacksItsTextsWithEqualGaps) {
    Make(1, 3);
    for (INT_PTR i = 0; i < 3; ++i) doc.Grid().arRowHeight[i] = 200;
    Show();
    SetText(0, 0, "一");
    SetText(0, 1, "二");
    SetText(0, 2, "三");
    Span(0, 0, 0, 2, 0, 4);
    const std::vector<CString> recording = Draw([&](CDC& dc) { view.DrawCell(&dc, 0, 0); });
    std::vector<int> ys;
    for (const TextCall& c : TextCalls(recording))
        if (!c.s.empty()) ys.push_back(c.y);
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_EQ(ys[1] - ys[0], ys[2] - ys[1]);
    EXPECT_GT(ys[1], ys[0]);
}

TEST_F(QxbbViewTest, ASelectedWhiteCellDrawsBlackWithWhiteText) {
    Make(2, 1);
    Show();
    SetText(0, 0, "甲");
    SetText(1, 0, "乙");
    doc.Grid().nSelMode = 2;
    doc.Grid().rcSel = {0, 0, 0, 0};
    int seen = 0;
    for (const TextCall& c : TextCalls(Draw())) {
        if (c.s == "甲" || c.s == "乙") ++seen;
        if (c.s == "甲") {
            EXPECT_EQ(c.bk, 0u);
            EXPECT_EQ(c.text, 0xFFFFFFu);
        } else if (c.s == "乙") {
            EXPECT_EQ(c.bk, 0xFFFFFFu);
            EXPECT_EQ(c.text, 0u);
        }
    }
    EXPECT_EQ(seen, 3);  // the current cell's edit display draws 甲 once more, in the same colours
}

TEST_F(QxbbViewTest, AThickLineIsThreeUnitsWideAndMovesTheTextByOnePixel) {
    Make(3, 3);
    Show();
    CQxbbData& g = doc.Grid();
    const INT_PTR point = 1 + 1 * (g.nColNum + 1);  // top-left corner of B2
    g.arLineStyle[point] = {2, 1};
    for (INT_PTR i = 0; i < g.arLineStyle.GetSize(); ++i)
        if (i != point) g.arLineStyle[i] = {0, 0};
    SetText(1, 1, "字");
    const CRect cell = view.GetCellRect(1, 1);
    const std::vector<CString> recording = Draw();
    // Dark pixels across the left edge, half-way down the cell.
    const int y = (cell.top + cell.bottom) / 2;
    int dark = 0;
    for (int x = cell.left - 4; x <= cell.left + 4; ++x)
        if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_EQ(dark, 3);
    // The background fill starts one pixel right of the cell's left.
    const CString fill = FormatString("FillSolidRect %d %d %d %d ", static_cast<int>(cell.left + 1),
                                      static_cast<int>(cell.top), static_cast<int>(cell.right),
                                      static_cast<int>(cell.bottom));
    bool moved = false;
    for (const CString& line : recording)
        if (line.Left(fill.GetLength()) == fill) moved = true;
    EXPECT_TRUE(moved);
}

TEST_F(QxbbViewTest, TheCaretLivesWithTheFocusOfAWritableReport) {
    Make(2, 2);
    Show();
    view.OnSetFocus(nullptr);
    EXPECT_TRUE(view.IsCaretVisible());
    EXPECT_EQ(view.GetCaretPos(), CPoint(-100, -100));
    view.SetCaretPos(CPoint(40, 30));
    view.OnKillFocus(nullptr);
    EXPECT_FALSE(view.IsCaretVisible());
    view.OnSetFocus(nullptr);
    EXPECT_EQ(view.GetCaretPos(), CPoint(40, 30));
    view.OnKillFocus(nullptr);
    doc.m_core.m_bReadOnly = TRUE;
    view.OnSetFocus(nullptr);
    EXPECT_FALSE(view.IsCaretVisible());
}

TEST_F(QxbbViewTest, ScrollingMovesByWholeColumnsAndRows) {
    Make(20, 40);
    Show();
    view.OnVScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(view.m_nFirstRow, 1);
    EXPECT_EQ(view.GetScrollPosition().y, 37);
    view.OnHScroll(SB_PAGERIGHT, 0, nullptr);
    EXPECT_GT(view.m_nFirstColumn, 1);
    EXPECT_EQ(view.GetScrollPosition().x, view.GetCellOrigin(view.m_nFirstColumn, 0).x - 30);
    view.OnVScroll(SB_BOTTOM, 0, nullptr);
    EXPECT_EQ(view.m_nFirstRow, 39);
    view.OnMouseWheel(0, 120, CPoint());
    EXPECT_EQ(view.m_nFirstRow, 38);
    view.OnHScroll(SB_THUMBPOSITION, 113 * 3, nullptr);
    EXPECT_EQ(view.m_nFirstColumn, 2);
    // A grid without rows scrolls nowhere.
    doc.Grid().nRowNum = 0;
    view.OnVScroll(SB_LINEUP, 0, nullptr);
    EXPECT_EQ(view.m_nFirstRow, 38);
}

// A pane that has drawn before keeps what it measured; after every kind of
// change it must still draw exactly what a pane drawing for the first time
// draws: texts, sizes, faces, zoom, widths and the selection.
TEST_F(QxbbViewTest, ARepaintDrawsWhatAFreshPaneDraws) {
    Make(6, 8);
    SetText(0, 0, "\x1bG标题\x1bH一\x1bP18\x1c大\x1bQ255\x1c红");
    SetText(1, 1, "12.50");
    SetText(2, 2, "\x1b" "A斜\x1b" "C线");
    SetText(1, 3, "跨三栏");
    Span(1, 3, 3, 3, 5, 0);
    SetText(4, 4, "上");
    SetText(4, 5, "下");
    Span(4, 4, 4, 5, 1, 4);
    doc.Grid().arLineStyle[9] = {1, 2};
    Show();
    const auto render = [](CQxbbView& pane) {
        QImage out(800, 500, QImage::Format_RGB32);
        out.fill(Qt::white);
        CDC dc;
        dc.BeginImage(&out);
        pane.OnDraw(&dc);
        dc.DeleteDC();
        return out;
    };
    const auto fresh = [&] {
        CWnd otherHost;
        CQxbbView other;
        vxtest::ShowDocumentView(otherHost, other, doc, CSize(800, 500));
        QImage out = render(other);
        other.DestroyWindow();
        doc.RemoveView(&other);
        otherHost.DestroyWindow();
        return out;
    };
    const QImage first = render(view);
    EXPECT_EQ(render(view), first);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"same length, other characters", [&] { SetText(1, 1, "98.76"); }},
        {"another size code", [&] { SetText(0, 0, "\x1bG标题\x1bH一\x1bP30\x1c大\x1bQ255\x1c红"); }},
        {"bold dropped", [&] { SetText(0, 0, "标题一\x1bP30\x1c大"); }},
        {"a face", [&] { SetText(2, 2, "\x1bO黑体\x1c斜线"); }},
        {"span anchor text", [&] { SetText(1, 3, "跨三栏加长"); }},
        {"stacked text", [&] { SetText(4, 5, "下面"); }},
        {"a narrower column", [&] { doc.Grid().arColWidth[1] = 120; }},
        {"zoom 150", [&] { doc.Grid().nScrFact = 150; }},
        {"zoom 50", [&] { doc.Grid().nScrFact = 50; }},
        {"a selected range", [&] {
             doc.Grid().nSelMode = 2;
             doc.Grid().rcSel = {0, 0, 1, 1};
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        view.UpdateScrollSizes();
        EXPECT_TRUE(render(view) == fresh()) << what;
    }
}

// A text wider and taller than its cell (a large size, many characters) is
// cut at the cell's edges: beside the same report with that cell empty, every
// pixel that differs lies inside the cell.
TEST_F(QxbbViewTest, ATextRunningPastItsCellIsClippedToIt) {
    Make(4, 4);
    Show();
    Draw();
    const QImage empty = image;
    const CRect cell = view.GetCellRect(1, 1);
    const QRect inside(cell.left, cell.top, cell.Width(), cell.Height());
    for (const char* text : {"\x1bP40\x1c很长很长的一段文字超出格子", "1234567890123456789012345678901234567890",
                             "\x1bG粗体\x1bH\x1bP30\x1c大字\x1bQ255\x1c红色的字超出格子"}) {
        SetText(1, 1, text);
        Draw();
        const QRect differ = DifferingPixels(image, empty);
        EXPECT_FALSE(differ.isNull()) << text;
        EXPECT_TRUE(inside.contains(differ)) << text;
        EXPECT_GT(differ.right(), inside.left() + inside.width() * 3 / 4) << text;  // drawn up to the cut
    }
}

// Scrolled to a later column and row, over columns of different widths (one
// of no room), each cell's text is drawn inside that cell's own rectangle.
TEST_F(QxbbViewTest, AScrolledRepaintDrawsEachTextInItsOwnCell) {
    Make(12, 30);
    CQxbbData& g = doc.Grid();
    for (int c = 0; c < g.nColNum; ++c) g.arColWidth[c] = 150 + 40 * (c % 4);
    g.arColWidth[5] = 1;
    for (int r = 0; r < g.nRowNum; ++r) g.arRowHeight[r] = 60 + 15 * (r % 3);
    for (int r = 0; r < g.nRowNum; ++r)
        for (int c = 0; c < g.nColNum; ++c) SetText(c, r, FormatString("%d:%d", c, r).GetString());
    Show();
    view.OnVScroll(SB_LINEDOWN, 0, nullptr);
    view.OnVScroll(SB_LINEDOWN, 0, nullptr);
    view.OnHScroll(SB_LINEDOWN, 0, nullptr);
    ASSERT_EQ(view.m_nFirstRow, 2);
    ASSERT_EQ(view.m_nFirstColumn, 1);
    const CPoint scroll = view.GetScrollPosition();
    const std::vector<CString> recording = Draw([&](CDC& dc) {
        dc.SetViewportOrg(-scroll.x, -scroll.y);
        view.OnDraw(&dc);
    });
    int checked = 0;
    for (const TextCall& call : TextCalls(recording)) {
        int c = -1, r = -1;
        if (std::sscanf(call.s.c_str(), "%d:%d", &c, &r) != 2) continue;
        EXPECT_GE(c, 1);
        EXPECT_GE(r, 2);
        EXPECT_NE(c, 5);  // no room, no text
        const CRect cell = view.GetCellRect(c, r);
        EXPECT_TRUE(call.left >= cell.left && call.right <= cell.right && call.top >= cell.top &&
                    call.bottom <= cell.bottom)
            << call.s;
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

// A scroll moves the pixels that stay and paints only what it uncovered: the
// screen must then show exactly what a full repaint shows, with thick lines
// that a first row or column draws thin, spans, rich texts, a selection, the
// current cell and the caret, after every kind of step either way, and on
// every page of a paging through texts never drawn before.
TEST_F(QxbbViewTest, AScrolledPaneShowsWhatAFullRepaintShows) {
    Make(14, 90);
    CQxbbData& g = doc.Grid();
    for (int c = 0; c < g.nColNum; ++c) g.arColWidth[c] = 150 + 40 * (c % 4);
    for (int r = 0; r < g.nRowNum; ++r) g.arRowHeight[r] = 60 + 15 * (r % 3);
    for (INT_PTR i = 0; i < g.arLineStyle.GetSize(); ++i)
        g.arLineStyle[i] = {i % 3 == 0 ? 2 : 1, i % 5 == 0 ? 2 : 1};
    for (int r = 0; r < g.nRowNum; ++r)
        for (int c = 0; c < g.nColNum; ++c)
            SetText(c, r, (c % 4 == 0 ? FormatString("\x1bG%d\x1bH\x1bP18\x1c行\x1bQ255\x1c%d", r, c)
                                      : FormatString("%d.%02d", r * 7 + c, c)).GetString());
    Span(1, 4, 3, 4, 5, 0);
    Span(5, 6, 5, 9, 1, 4);
    g.nSelMode = 2;
    g.rcSel = {2, 3, 4, 12};
    g.nCurCol = 3;
    g.nCurRow = 5;
    Show();
    view.OnSetFocus(nullptr);
    // The pane's pixels as the screen shows them.
    QWidget* pane = view.GetWidget();
    const auto screen = [&] { return vxtest::GrabFromScreen(QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size())); };
    const auto repainted = [&] {
        view.Invalidate();
        view.UpdateWindow();
        return screen();
    };
    ASSERT_FALSE(repainted().isNull());
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"a row down", [&] { view.OnVScroll(SB_LINEDOWN, 0, nullptr); }},
        {"another row down", [&] { view.OnVScroll(SB_LINEDOWN, 0, nullptr); }},
        {"a page down", [&] { view.OnVScroll(SB_PAGEDOWN, 0, nullptr); }},
        {"a row up", [&] { view.OnVScroll(SB_LINEUP, 0, nullptr); }},
        {"the wheel down", [&] { view.OnMouseWheel(0, -120, CPoint()); }},
        {"a column right", [&] { view.OnHScroll(SB_LINEDOWN, 0, nullptr); }},
        {"a page right", [&] { view.OnHScroll(SB_PAGEDOWN, 0, nullptr); }},
        {"a column left", [&] { view.OnHScroll(SB_LINEUP, 0, nullptr); }},
        {"a page up", [&] { view.OnVScroll(SB_PAGEUP, 0, nullptr); }},
        {"to the top", [&] { view.OnVScroll(SB_TOP, 0, nullptr); }},
    };
    int moved = 0;
    for (const auto& [what, step] : steps) {
        const CPoint before = view.GetScrollPosition();
        step();
        moved += view.GetScrollPosition() != before;
        const QImage shown = screen();
        const QImage full = repainted();
        EXPECT_EQ(DifferingPixels(shown, full), QRect()) << what;
    }
    EXPECT_EQ(moved, static_cast<int>(steps.size()));

    // Texts no pane has drawn yet (digits, bold and large runs, a span), paged through to the end.
    for (int r = 0; r < g.nRowNum; ++r)
        for (int c = 0; c < g.nColNum; ++c)
            SetText(c, r, (c % 4 == 0 ? FormatString("\x1bG%d\x1bH\x1bP18\x1c页\x1bQ255\x1c%d", r + 500, c)
                                      : FormatString("%d.%02d", r * 7 + c + 90000, c)).GetString());
    view.RefreshAllPanes(FALSE);
    int pages = 0;
    while (view.m_nFirstRow < g.nRowNum - 1) {
        const int before = view.m_nFirstRow;
        view.OnVScroll(SB_PAGEDOWN, 0, nullptr);
        ASSERT_GT(view.m_nFirstRow, before);
        ++pages;
        const QImage shown = screen();
        EXPECT_EQ(DifferingPixels(shown, repainted()), QRect()) << "page " << pages;
    }
    EXPECT_GE(pages, 4);
}

}  // namespace
