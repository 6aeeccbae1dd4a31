// Cells and layouts of card documents on the recording device context:
// borders and text areas, bands, wrapping, stored settings, overprinting,
// the printed page of a landscape card, and a card without cells.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "CardFixture.h"
#include "docframe/ui/card/CardLayout.h"
#include "docframe/ui/card/ListPrintSetupDlg.h"
#include "platform/base/CodePage.h"
#include "platform/win/DC.h"
#include "platform/win/Dialog.h"
#include "res/CardResources.h"

namespace {

std::vector<std::string> Lines(const CDC& dc, const char* kind) {
    std::vector<std::string> out;
    for (const CString& line : dc.GetRecording()) {
        const std::string s(static_cast<const char*>(line));
        if (s.rfind(kind, 0) == 0) out.push_back(s);
    }
    return out;
}

// The texts an ExtTextOut recording drew (the recording holds UTF-8), in code page 936.
std::vector<std::string> Texts(const CDC& dc) {
    std::vector<std::string> out;
    for (const std::string& s : Lines(dc, "ExtTextOut")) {
        const std::size_t q = s.find('"');
        out.push_back(vx::Utf8ToGbk(s.substr(q + 1, s.size() - q - 2)));
    }
    return out;
}

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class Canvas {
public:
    explicit Canvas(bool printing = false) : image(2000, 2000, QImage::Format_ARGB32_Premultiplied) {
        dc.BeginImage(&image);
        dc.SetPrinting(printing ? TRUE : FALSE);
        dc.StartRecording();
    }
    QImage image;
    CDC dc;
};

CCardCell Cell(const char* text, int l, int t, int r, int b, int bl = 1, int bt = 1, int br = 0, int bb = 0,
               int printed = 1, int align = 6, int whole = 1) {
    CCardCell c;
    c.Set(text, l, t, r, b, bl, bt, br, bb, printed, 1, 1, align, 0, 2, 2, whole);
    return c;
}

using CardDrawTest = cardtest::CardFixture;

TEST_F(CardDrawTest, DoubleLeftBorderAndTheTextArea) {
    Canvas c;
    Cell("甲", 10, 20, 110, 50, 2, 1, 0, 0, 1, 0).Draw(&c.dc, GetDefaultLogFont(), 0, FALSE);
    EXPECT_EQ(Lines(c.dc, "LineTo"),
              (std::vector<std::string>{"LineTo 10 20 10 50", "LineTo 11 20 11 50", "LineTo 10 20 110 20"}));
    // Area from (12, 21): left aligned text at 12 + 2w + 3, clipped from 12 + 2w - 2.
    const std::vector<std::string> text = Lines(c.dc, "ExtTextOut");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].rfind("ExtTextOut 17 ", 0), 0u) << text[0];
    EXPECT_TRUE(Contains(text, "rect=12,21,110,50")) << text[0];
    // Right and bottom lines reach w further; doubles stand w outside.
    Canvas all;
    Cell("", 0, 0, 50, 40, 0, 0, 2, 2).Draw(&all.dc, GetDefaultLogFont(), 0, FALSE);
    EXPECT_EQ(Lines(all.dc, "LineTo"), (std::vector<std::string>{"LineTo 50 0 50 41", "LineTo 51 0 51 41",
                                                                  "LineTo 0 40 51 40", "LineTo 0 41 51 41"}));
}

TEST_F(CardDrawTest, LinesShareTheTextAreaInBands) {
    Canvas c;
    LOGFONT font = GetDefaultLogFont();
    font.lfHeight = 6;
    Cell("一\\二\\三", 0, 0, 100, 30, 0, 0).Draw(&c.dc, font, RGB(255, 0, 0), FALSE);
    const std::vector<std::string> text = Lines(c.dc, "ExtTextOut");
    ASSERT_EQ(text.size(), 3u);
    EXPECT_TRUE(Contains(text, "ExtTextOut 50 2 opt=6 rect=0,0,100,10")) << text[0];
    EXPECT_TRUE(Contains(text, "ExtTextOut 50 12 opt=6 rect=0,10,100,20")) << text[1];
    EXPECT_TRUE(Contains(text, "ExtTextOut 50 22 opt=6 rect=0,20,100,30")) << text[2];
    EXPECT_EQ(Texts(c.dc), (std::vector<std::string>{"一", "二", "三"}));
}

TEST_F(CardDrawTest, WrappingIndentsOnceAndNeverSplitsACharacter) {
    CStringArray lines;
    // "T" 10 wide: an area of 130 holds 13 - 4 = 9 bytes a line.
    Cell("一二三四五六", 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0).SplitLines(130, 10, lines);
    ASSERT_EQ(lines.GetSize(), 2);
    EXPECT_EQ(lines[0], CString("    一二"));
    EXPECT_EQ(lines[1], CString("三四五六"));
    // An odd limit stops before a character that would cross it.
    Cell("    a一二三四五六", 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0).SplitLines(120, 10, lines);  // limit 8
    ASSERT_EQ(lines.GetSize(), 3);
    EXPECT_EQ(lines[0], CString("    a一"));  // already indented: no second indent
    EXPECT_EQ(lines[1], CString("二三四五"));
    EXPECT_EQ(lines[2], CString("六"));
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) EXPECT_EQ(DropBrokenTrailByte(lines[i]), lines[i]);
    // A whole-line cell is never wrapped; a tiny area still holds 2 bytes.
    Cell("一二三四五六", 0, 0, 0, 0).SplitLines(10, 10, lines);
    EXPECT_EQ(lines.GetSize(), 1);
    Cell("ab", 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0).SplitLines(0, 0, lines);
    ASSERT_EQ(lines.GetSize(), 5);  // "    ab": one byte at a time until the rest fits in 2
    EXPECT_EQ(lines[4], CString("ab"));
}

TEST_F(CardDrawTest, StoredSettingsLoadWithTheirFallbacks) {
    CCardLayout layout;
    layout.Load(1230, 40, "卡片");
    EXPECT_EQ(layout.m_titleCell.m_strText, CString("卡片"));
    EXPECT_EQ(layout.GetTitleHeight(), 40);
    EXPECT_EQ(layout.m_nScreenWidth, 790);

    Store(1230, 10, "固定资产卡片");
    Store(1230, 60, "0");
    Store(1230, 61, "0");
    layout.Load(1230, 30, "卡片");
    EXPECT_EQ(layout.m_titleCell.m_strText, CString("固定资产卡片"));  // the stored title wins
    EXPECT_EQ(layout.m_nScreenWidth, 790);                          // 0 x 0 keeps the screen size
    EXPECT_EQ(layout.m_nScreenHeight, 470);
    EXPECT_EQ(layout.m_titleCell.m_nBorderLeft, 0);
    EXPECT_EQ(layout.m_titleCell.m_nPrintOverprint, 0);

    Store(1231, 60, "640");
    Store(1231, 61, "400");
    Store(1231, 50, "1");
    layout.Load(1231, 30, "卡片");
    EXPECT_EQ(layout.m_nScreenWidth, 640);
    EXPECT_EQ(layout.m_nScreenHeight, 400);
    EXPECT_EQ(layout.m_nPaperWidth, 2970);  // the printed page of a landscape card
    EXPECT_EQ(layout.m_nPaperHeight, 2100);
}

// Two cells side by side, 200 and 570 units wide: at 790 x 470 one unit is one pixel across.
void TwoCells(CCardLayout& layout) {
    layout.m_cells.RemoveAll();
    layout.m_cells.Add(Cell("左", 0, 0, 200, 100));
    layout.m_cells.Add(Cell("右", 200, 0, 770, 100, 1, 1, 1, 1, 0));
    layout.m_titleCell.SetTitle(30, "卡片标题");
}

TEST_F(CardDrawTest, ScreenScaleAndCellRectangles) {
    CCardLayout layout;
    TwoCells(layout);
    layout.ComputeScreenScale();
    EXPECT_DOUBLE_EQ(layout.m_dScreenScaleX, 1.0);
    EXPECT_DOUBLE_EQ(layout.m_dScreenScaleY, 450.0 / 130.0);
    EXPECT_EQ(layout.GetCellRect(0, TRUE), CRect(10, 10, 780, 113));
    EXPECT_EQ(layout.GetCellRect(0, FALSE), CRect(10, 113, 210, 459));
    EXPECT_EQ(layout.GetCellRect(1, FALSE), CRect(210, 113, 780, 459));
    EXPECT_EQ(layout.GetCellRect(2, FALSE), CRect(0, 0, 0, 0));
    Canvas c;
    layout.Draw(&c.dc, FALSE);
    EXPECT_EQ(Texts(c.dc), (std::vector<std::string>{"卡片标题", "左", "右"}));
    EXPECT_TRUE(Contains(Lines(c.dc, "LineTo"), "LineTo 10 113 10 459"));
}

TEST_F(CardDrawTest, OverprintingPrintsOnlyMarkedCellTexts) {
    CCardLayout layout;
    TwoCells(layout);
    ASSERT_TRUE(layout.PreparePrint(nullptr));
    Canvas printed(true);
    layout.Draw(&printed.dc, TRUE);
    EXPECT_TRUE(Lines(printed.dc, "LineTo").empty());
    EXPECT_EQ(Texts(printed.dc), (std::vector<std::string>{"左"}));
    // On the screen the flag does not count.
    layout.ComputeScreenScale();
    Canvas screen;
    layout.Draw(&screen.dc, TRUE);
    EXPECT_EQ(Texts(screen.dc).size(), 3u);
    EXPECT_FALSE(Lines(screen.dc, "LineTo").empty());
}

TEST_F(CardDrawTest, ALandscapeCardPrintsOnItsTurnedPageAfterAPageSetup) {
    CCardLayout layout;
    TwoCells(layout);
    layout.Load(1300, 30, "卡片");
    prompts.modalDrivers.push_back([](CDialog& d) {
        d.CheckRadioButton(vxres::IDC_CPS_PORTRAIT, vxres::IDC_CPS_LANDSCAPE, vxres::IDC_CPS_LANDSCAPE);
        d.SetDlgItemText(vxres::IDC_CPS_PAPER, "2100 x 2970 A4纸");
        d.SendMessage(WM_COMMAND, vxres::IDC_CPS_APPLY);
    });
    ASSERT_TRUE(layout.PageSetup());
    EXPECT_EQ(layout.m_nPaperWidth, 2970);
    EXPECT_EQ(layout.m_nPaperHeight, 2100);
    ASSERT_TRUE(layout.PreparePrint(nullptr));
    const double afterSetup = layout.m_dPrintScaleX / layout.m_dPrintResX;
    EXPECT_DOUBLE_EQ(afterSetup, (2970.0 - 400) / 770);
    ASSERT_NE(printer.GetDevMode(), nullptr);
    EXPECT_EQ(printer.GetDevMode()->orientation, vx::kOrientLandscape);

    // The same card loaded from its stored settings prints the same.
    CCardLayout loaded;
    TwoCells(loaded);
    loaded.Load(1300, 30, "卡片");
    ASSERT_TRUE(loaded.PreparePrint(nullptr));
    EXPECT_DOUBLE_EQ(loaded.m_dPrintScaleX, layout.m_dPrintScaleX);
    EXPECT_DOUBLE_EQ(loaded.m_dPrintScaleY, layout.m_dPrintScaleY);
}

TEST_F(CardDrawTest, ACardWithoutCellsDrawsItsTitleBandCollapsed) {
    CCardLayout layout;
    layout.m_titleCell.SetTitle(30, "空卡片");
    layout.ComputeScreenScale();
    EXPECT_EQ(layout.m_dScreenScaleX, 0.0);
    EXPECT_DOUBLE_EQ(layout.m_dScreenScaleY, 450.0 / 30);
    EXPECT_EQ(layout.GetCellRect(0, FALSE), CRect(0, 0, 0, 0));
    Canvas c;
    layout.Draw(&c.dc, FALSE);
    EXPECT_EQ(Texts(c.dc), (std::vector<std::string>{"空卡片"}));
    ASSERT_TRUE(layout.PreparePrint(nullptr));
    EXPECT_EQ(layout.m_dPrintScaleX, 0.0);
    // Not even a title: every scale 0.
    CCardLayout empty;
    empty.ComputeScreenScale();
    Canvas e;
    empty.Draw(&e.dc, FALSE);
    EXPECT_EQ(empty.m_dScreenScaleY, 0.0);
}

}  // namespace
