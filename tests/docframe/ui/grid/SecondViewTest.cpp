// The second grid layer: commands over many cells, the layout caches, block
// and item texts, overprinting and printing without the dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <QImage>
#include <QWidget>

#include "GridViewFixture.h"
#include "core/util/ClipboardText.h"
#include "docframe/ui/grid/SecondView.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/PrintInfo.h"
#include "res/ModuleIds.h"
#include "support/TempDir.h"
#include "support/qt/PdfPrinter.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// The second layer over the test's table; counts what a printed page got.
class SecondGrid : public gridtest::BasicGridView<CSecondView> {
public:
    int printedGridLines = 0;
    int printedFixedParts = 0;
    int printedBodyCells = 0;
    void DrawGridLines(CDC* pDC) override {
        if (pDC->IsPrinting()) ++printedGridLines;
        CSecondView::DrawGridLines(pDC);
    }
    void DrawTitleAndTopWords(CDC* pDC) override {
        if (pDC->IsPrinting()) ++printedFixedParts;
        CSecondView::DrawTitleAndTopWords(pDC);
    }
    void DrawItem(CDC* pDC, int row, int column, LPCTSTR region) override {
        if (pDC->IsPrinting() && CString(region) == "TEXT") ++printedBodyCells;
        BasicGridView<CSecondView>::DrawItem(pDC, row, column, region);
    }
};

class Enabled : public CCmdUI {
public:
    BOOL on = FALSE;
    void Enable(BOOL bOn) override { on = bOn; }
};

using SecondFixture = gridtest::BasicGridFixture<SecondGrid>;

struct TextRecord {
    int x, y;
    std::string text;
};

// The texts written by ExtTextOut in a recording (empty texts left out).
std::vector<TextRecord> Texts(const std::vector<CString>& rec) {
    std::vector<TextRecord> out;
    for (const CString& line : rec) {
        int x = 0, y = 0;
        if (std::sscanf(line, "ExtTextOut %d %d", &x, &y) != 2) continue;
        const std::string s(static_cast<const char*>(line));
        const std::size_t q = s.find('"');
        const std::string text = s.substr(q + 1, s.size() - q - 2);
        if (!text.empty()) out.push_back({x, y, text});
    }
    return out;
}

}  // namespace

TEST_F(SecondFixture, PasteOneValueIntoABlock) {
    Make(4, 10);
    view.cells[1][1] = "#p";
    Edit();
    Select(0, 0, 2, 1);
    SetClipboardText("12.5\t3", 1, &view);
    view.OnPasteMany();
    EXPECT_EQ(view.Count("changed"), 0);
    EXPECT_EQ(view.cells[0][0], CString());
    Enabled ui;
    view.OnUpdatePasteMany(&ui);
    EXPECT_TRUE(ui.on);
    SetClipboardText("12.5", 1, &view);
    view.SendMessage(WM_COMMAND, MAKEWPARAM(vxres::ID_PASTE_OVER_CELLS, 0), 0);
    EXPECT_EQ(view.Count("changed"), 5);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(view.cells[r][c], CString(r == 1 && c == 1 ? "#p" : "12.5"));
    EXPECT_EQ(view.cells[3][0], CString());
    EXPECT_EQ(view.cells[0][2], CString());
    EXPECT_TRUE(view.IsEdited());
    // A value the column's type refuses is left out there only, and the user is told which
    // cells kept their figures.
    vxtest::TestPrompts prompts;
    view.types = {"NUMBER", "STRING", "STRING"};
    SetClipboardText("abc", 1, &view);
    view.OnPasteMany();
    EXPECT_EQ(view.cells[0][0], CString("12.5"));
    EXPECT_EQ(view.cells[0][1], CString("abc"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("粘贴的“abc”不合下列单元格的输入要求，这些单元格保持原样：\n"
                                                "第1行第1栏\n第2行第1栏\n第3行第1栏"));
    // Two lines are not one value.
    SetClipboardText("a\r\nb\r\n", 1, &view);
    view.OnPasteMany();
    EXPECT_EQ(view.cells[0][1], CString("abc"));
    view.m_bEditMode = 0;
    view.OnUpdatePasteMany(&ui);
    EXPECT_FALSE(ui.on);
}

TEST_F(SecondFixture, CopyTheCurrentValueDownItsColumn) {
    Make(5, 10);
    view.cells[0][0] = "a";
    view.cells[1][2] = "b";
    view.cells[2][0] = "c";
    view.cells[4][2] = "#d";
    view.cells[2][1] = "#keep";
    Edit();
    view.MoveCurrentCell(0, 1, 0, "TEXT", 0, 0, 1);
    view.cells[0][1] = "X";
    Enabled ui;
    view.OnUpdatePasteColumn(&ui);
    EXPECT_TRUE(ui.on);
    view.OnPasteColumn();
    EXPECT_EQ(view.cells[0][1], CString("X"));
    EXPECT_EQ(view.cells[1][1], CString("X"));
    EXPECT_EQ(view.cells[2][1], CString("#keep"));  // protected
    EXPECT_EQ(view.cells[3][1], CString());         // blank row stays blank
    EXPECT_EQ(view.cells[4][1], CString("X"));
    EXPECT_EQ(view.Count("changed"), 3);
}

TEST_F(SecondFixture, CopyDownIsDisabledOnAOneRowBody) {
    Make(1, 10);
    Edit();
    view.cells[0][0] = "X";
    Enabled ui;
    ui.on = TRUE;
    view.OnUpdatePasteColumn(&ui);
    EXPECT_FALSE(ui.on);
    view.OnPasteColumn();
    EXPECT_EQ(view.Count("changed"), 0);
    EXPECT_FALSE(view.IsEdited());
}

TEST_F(SecondFixture, BlankRowsAtAndAfterTheCurrentRow) {
    Make(3, 10);
    for (int r = 0; r < 3; ++r) view.cells[r][0] = CString("r") + CString(static_cast<char>('0' + r));
    Edit();
    view.MoveCurrentCell(2, 0, 0, "TEXT", 0, 0, 1);
    view.SendMessage(WM_COMMAND, MAKEWPARAM(vxres::ID_INSERT_LINE_AFTER, 0), 0);
    ASSERT_EQ(view.cells.size(), 4u);
    EXPECT_EQ(view.m_nRows, 4);
    EXPECT_EQ(view.m_nCurRow, 3);
    EXPECT_EQ(view.cells[2][0], CString("r2"));
    EXPECT_EQ(view.cells[3][0], CString());
    view.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 1);
    view.OnInsertLineBefore();
    ASSERT_EQ(view.cells.size(), 5u);
    EXPECT_EQ(view.m_nCurRow, 0);
    EXPECT_EQ(view.cells[0][0], CString());
    EXPECT_EQ(view.cells[1][0], CString("r0"));
    EXPECT_EQ(view.cells[3][0], CString("r2"));
    // Not without the right to edit.
    view.canEdit = 0;
    view.OnInsertLineBefore();
    EXPECT_EQ(view.m_nRows, 5);
}

// The caret as the window draws it: the pixels that change when it is hidden (the
// view shows it again in every paint while it has the focus).
static QRect DrawnCaret(CQxFormView& view) {
    const QImage with = view.GetWidget()->grab().toImage();
    view.m_bHasFocus = 0;
    view.HideCaret();
    const QImage without = view.GetWidget()->grab().toImage();
    view.ShowCaret();
    view.m_bHasFocus = 1;
    QRect box;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// A blank row put in at or after the current row takes the caret: it is drawn at the
// start of the new row's cell, where typing then goes, also when the row lies below
// the window until then.
TEST_F(SecondFixture, TheCaretIsDrawnInTheBlankRow) {
    Make(6, 4);
    for (int r = 0; r < 6; ++r) view.cells[static_cast<std::size_t>(r)][1] = "abcdef";
    Edit();
    ASSERT_TRUE(vxtest::WaitUntilActive(host.GetWidget()));
    view.SetFocus();
    ASSERT_TRUE(vxtest::WaitUntil([&] { return view.m_bHasFocus != 0; }));
    const struct {
        int row;
        UINT command;
        int newRow;
    } cases[] = {
        {1, vxres::ID_INSERT_LINE_AFTER, 2},
        {1, vxres::ID_INSERT_LINE_BEFORE, 1},
        {3, vxres::ID_INSERT_LINE_AFTER, 4},  // the last row shown: the new one is below the window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " command " << c.command);
        view.ScrollToPosition(CPoint(0, 0));
        view.MoveCurrentCell(c.row, 1, 6, "TEXT", 0, 0, 1);
        vxtest::ProcessEvents();
        const QRect old = DrawnCaret(view);
        ASSERT_FALSE(old.isEmpty());
        view.SendMessage(WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
        vxtest::ProcessEvents();
        ASSERT_EQ(view.m_nCurRow, c.newRow);
        ASSERT_EQ(view.cells[static_cast<std::size_t>(c.newRow)][1], CString());
        const CPoint scroll = view.GetScrollPosition();
        const int top = view.GetLineTop(c.newRow, nullptr, "TEXT") - scroll.y;
        const int bottom = view.GetLineTop(c.newRow + 1, nullptr, "TEXT") - scroll.y;
        const int left = view.GetColumnX(1, 0, "TEXT", c.newRow, 1) - scroll.x;
        const QRect caret = DrawnCaret(view);
        ASSERT_FALSE(caret.isEmpty()) << "no caret drawn";
        EXPECT_EQ(caret.left(), left);
        EXPECT_LE(caret.width(), 2);
        EXPECT_GE(caret.top(), top);
        EXPECT_LT(caret.bottom(), bottom);
        // What is typed goes where the caret is drawn, and the caret follows it.
        vxtest::TypeText(&view, "x");
        EXPECT_EQ(view.cells[static_cast<std::size_t>(c.newRow)][1], CString("x"));
        vxtest::ProcessEvents();
        const QRect after = DrawnCaret(view);
        EXPECT_EQ(after.left(), left + view.GetTextWidth("x", "TEXT", 0));
        EXPECT_EQ(after.top(), caret.top());
    }
}

TEST(SecondViewBlockText, BackslashesSplitLines) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\\b", {"a", "b"}},
        {"a\\\\b", {"a\\b"}},
        {"ab", {"ab"}},
        {"a\\\\\\b", {"a\\", "b"}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        CStringArray lines;
        CSecondView::SplitBlockText(c.text, lines);
        ASSERT_EQ(lines.GetSize(), static_cast<int>(c.lines.size())) << c.text;
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(std::string(static_cast<const char*>(lines[static_cast<int>(i)])), c.lines[i]) << c.text;
    }
}

TEST_F(SecondFixture, HeaderBlockTextsAndPlacedItems) {
    Make(3, 10);
    CFormTemplate form;
    CFormTopWord block;
    block.Set(1, 1, 2, 1, "a\\b");
    form.topWords.Add(block);
    block.Set(3, 1, 3, 1, "a\\\\b");
    form.topWords.Add(block);
    CDC* dc = view.GetDC();
    ASSERT_NE(dc, nullptr);
    view.OnPrepareDC(dc);
    dc->StartRecording();
    view.DrawHeaderBlocks(dc, form, "FORMHEAD", "MID");
    auto texts = Texts(dc->GetRecording());
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "a");
    EXPECT_EQ(texts[1].text, "b");
    EXPECT_EQ(texts[2].text, "a\\b");
    // Two lines share the block's height evenly, centred.
    const int top = view.GetLineTop(0, dc, "FORMHEAD"), bottom = view.GetLineTop(1, dc, "FORMHEAD");
    const int h = view.GetRegionFont("FORMHEAD", 0).lfHeight;
    const int g = (bottom - top - 2 * h) / 4;
    if (bottom - top >= 2 * h) {
        EXPECT_EQ(texts[0].y, top + g);
        EXPECT_EQ(texts[1].y, top + h + 3 * g);
    } else {
        EXPECT_EQ(texts[0].y, top);
        EXPECT_EQ(texts[1].y, top + h);
    }
    // A right-placed item ends half a unit before its cell's right edge.
    dc->StartRecording();
    view.DrawItemText(0, 1, dc, "ab", "RIGHT", "HEAD", 0);
    texts = Texts(dc->GetRecording());
    ASSERT_EQ(texts.size(), 1u);
    const CRect rc = view.GetCellRect(0, 1, "HEAD", dc);
    const int u = view.GetUnitWidth("HEAD", 0);
    const int textEnd = texts[0].x + view.GetTextWidth("ab", "HEAD", 0);
    EXPECT_EQ(textEnd, rc.right - u / 2);
    // Neither the clip of the text nor the cleared strip after it takes any
    // of the text's width (a last "0" cut by one pixel reads as "C").
    int clips = 0;
    for (const CString& line : dc->GetRecording()) {
        int x = 0, y = 0, left = 0, top = 0, right = 0, bottom = 0;
        unsigned opt = 0;
        if (std::sscanf(line, "ExtTextOut %d %d opt=%u rect=%d,%d,%d,%d", &x, &y, &opt, &left, &top, &right, &bottom) !=
            7)
            continue;
        ++clips;
        if (opt & ETO_CLIPPED) EXPECT_GE(right, textEnd) << line;
        else EXPECT_GE(left, textEnd) << line;
    }
    EXPECT_EQ(clips, 2);
    // A per-mille item starts at its position.
    dc->StartRecording();
    view.DrawItemText(0, 500, dc, "pp", "PERCENT", "HEAD", 0);
    bool found = false;
    for (const CString& line : dc->GetRecording()) {
        int x = 0, y = 0;
        if (std::sscanf(line, "TextOut %d %d", &x, &y) == 2) {
            found = true;
            EXPECT_EQ(x, view.GetColumnX(500, 0, "HEAD", 0, 0));
        }
    }
    EXPECT_TRUE(found);
    view.ReleaseDC(dc);
}

TEST_F(SecondFixture, TheLayoutPassCachesThePrintedColumnEdges) {
    Make(3, 10, {5, 9, 3});
    CDC* dc = view.GetDC();
    ASSERT_NE(dc, nullptr);
    view.OnPrepareDC(dc);
    view.PrepareLayout(dc);
    // On the screen the extra width is shared and the last edge takes the rest.
    int l, t, r, b;
    view.GetMargins(0, l, t, r, b);
    const int tw = view.GetTextWidth("T", "TEXT", 0);
    EXPECT_EQ(view.GetColumnX(0, 0, "TEXT", 0, 0), l + tw);
    const int share = view.GetColumnX(2, 0, "TEXT", 0, 0) - view.GetColumnX(1, 0, "TEXT", 0, 0) - 10 * tw;
    EXPECT_GE(share, 0);
    EXPECT_EQ(view.GetColumnX(1, 0, "TEXT", 0, 0) - view.GetColumnX(0, 0, "TEXT", 0, 0), 6 * tw + share);
    view.ReleaseDC(dc);
    // On paper each column but the last is whole Tw wide; the last edge is exact.
    const int ptw = view.GetTextWidth("T", "TEXT", 1);
    view.GetMargins(1, l, t, r, b);
    const int right = view.GetColumnX(3, 1, "TEXT", 0, 0);
    EXPECT_EQ(right, l + view.GetGridSize(1).cx - l - r);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ((view.GetColumnX(c + 1, 1, "TEXT", 0, 0) - view.GetColumnX(c, 1, "TEXT", 0, 0)) % ptw, 0);
    // A screen question after the printer's gets the screen's edge again.
    view.GetMargins(0, l, t, r, b);
    EXPECT_EQ(view.GetColumnX(0, 0, "TEXT", 0, 0), l + tw);
}

TEST_F(SecondFixture, EnterMovesDownWhenAModuleAsksForIt) {
    Make(3, 10);
    view.cells[2][0] = "v";
    Edit();
    view.MoveCurrentCell(2, 0, 0, "TEXT", 0, 0, 1);
    view.m_bEnterMovesDown = 1;
    view.OnKeyDown(VK_RETURN, 1, 0);
    EXPECT_EQ(view.m_nRows, 4);
    EXPECT_EQ(view.m_nCurRow, 3);
}

namespace {

class SecondPrintTest : public SecondFixture {
protected:
    void Fill() {
        view.m_template.sFna = "TITLE";
        CFormTopWord block;
        block.Set(1, 1, 3, 1, "BLK");
        view.m_template.topWords.Add(block);
        view.m_bTemplateLoaded = 1;
        for (int r = 0; r < view.m_nRows; ++r) view.cells[static_cast<std::size_t>(r)][0] = "v";
    }
    vxtest::TempDir dir;
    vxtest::TestPrompts prompts;
    vxtest::PdfPrinter pdf{prompts};
};

}  // namespace

TEST_F(SecondPrintTest, OverprintLeavesOutLinesTitleAndBlocks) {
    Make(4, 10);
    Fill();
    const std::string plain = dir.file("plain.pdf");
    pdf.AnswerPrintDialog(plain);
    view.OnFilePrint();
    EXPECT_TRUE(view.GetPrintResult());
    EXPECT_GT(view.printedGridLines, 0);
    EXPECT_EQ(view.printedFixedParts, 1);
    EXPECT_EQ(view.printedBodyCells, 12);
    EXPECT_EQ(vxtest::PdfPageSizes(plain).size(), 1u);

    view.printedGridLines = view.printedFixedParts = view.printedBodyCells = 0;
    Select(0, 0, 2, 2);  // a selection on the screen changes nothing on paper
    const std::string over = dir.file("over.pdf");
    pdf.AnswerPrintDialog(over);
    view.SendMessage(WM_COMMAND, MAKEWPARAM(vxres::ID_OVERPRINT, 0), 0);
    EXPECT_EQ(view.printedGridLines, 0);
    EXPECT_EQ(view.printedFixedParts, 0);
    EXPECT_EQ(view.printedBodyCells, 12);
    EXPECT_EQ(view.m_bOverprint, 0);
    EXPECT_EQ(vxtest::PdfPageSizes(over).size(), 1u);
}

TEST_F(SecondPrintTest, PrintDirectSkipsTheDialog) {
    Make(4, 10);
    Fill();
    const std::string file = dir.file("direct.pdf");
    pdf.WriteInto(file);
    view.SetPrintDirect(1);
    view.OnFilePrint();
    EXPECT_TRUE(prompts.printRequests.empty());
    EXPECT_TRUE(view.GetPrintResult());
    // Cancelling the dialog is the print result too.
    view.SetPrintDirect(0);
    prompts.printAnswers.push_back([](vx::win::PrintDialogRequest&) { return FALSE; });
    view.OnFilePrint();
    EXPECT_FALSE(view.GetPrintResult());
}
