// The pay slips on a real year file, opened as their template does (one
// department chosen in dialog 910) and drawn by their view: the refusals of
// the opening, the value texts, the geometry of the slips, paging on screen,
// and the refusal to print a page too small.
#include <gtest/gtest.h>


#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "app/YearFileFixture.h"
#include "docframe/ui/grid/FormPageSetupDlg.h"
#include "payroll/PayrollTables.h"
#include "payroll/ui/GzSelectDeptMonthDlg.h"
#include "payroll/ui/GzSheetDoc.h"
#include "payroll/ui/GzSheetView.h"
#include "payroll/ui/PayrollDocFixture.h"
#include "platform/base/CodePage.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/PrintInfo.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "support/TempDir.h"
#include "support/qt/PdfPrinter.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxPrinterSettings.h"

namespace {

using Texts = std::vector<std::string>;

// A word of a PDF page with its box in points from the page's top-left corner, its text in GBK.
using PdfWord = vxtest::PdfWordBox;

// The words of each page of a PDF file (pdftotext -bbox).
std::vector<std::vector<PdfWord>> PdfWords(const std::string& path) {
    std::vector<std::vector<PdfWord>> pages = vxtest::PdfWordBoxes(path);
    for (std::vector<PdfWord>& page : pages)
        for (PdfWord& w : page) w.text = vx::Utf8ToGbk(w.text);
    return pages;
}

const PdfWord* FindWord(const std::vector<PdfWord>& page, const std::string& text) {
    for (const PdfWord& w : page)
        if (w.text == text) return &w;
    return nullptr;
}

class GzSheetViewTest : public payrolltest::PayrollDocFixture<CGzSheetDoc, CGzSheetView> {
protected:
    void SetUp() override {
        PayrollDocFixture::SetUp();
        if (HasFatalFailure()) return;
        Exec("Insert Into GzFmt(KNO,Na) Values('1','管理')");
        Exec("Insert Into GzFmt(KNO,Na) Values('2','空')");
        Exec("Insert Into gzDw(KNO,NA) Values('01','办公室')");
        Exec("Insert Into gzDw(KNO,NA) Values('02','车间')");
        for (int i = 1; i <= 13; ++i) {
            char code[3];
            std::snprintf(code, sizeof code, "%02d", i);
            Exec(std::string("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','") + code + "','项" + code +
                 "','0','" + (i == 4 ? "1" : "0") + "','')");
        }
        for (int i = 1; i <= 10; ++i) {
            char code[3];
            std::snprintf(code, sizeof code, "%02d", i);
            Exec(std::string("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('03','") + code + "','01','1','人" +
                 code + "','')");
        }
        Value("01", "01", 1234.5, "");
        Value("01", "02", 1200, "");
        Value("01", "03", 0, "");
        Value("01", "04", 0, "现金");
        Exec("Update QxFormList Set nTopNum=2");
    }
    void Value(const char* code, const char* col, double my, const char* sy) {
        Exec(std::string("Insert Into GzVal(TT,KNO,DW,FMT,COL,My,SY) Values('03','") + code + "','01','1','" + col +
             "'," + std::to_string(my) + ",'" + sy + "')");
    }
    // Chooses month 03, the format row and the department rows; false when the opening was refused.
    bool Open(int formatRow, std::initializer_list<int> deptRows, bool show = true) {
        BindEntry(148, CDocEntry(0, "工资发放单", "工资发放单", 1, "0608", 626, 0));
        prompts.modalDrivers.push_back([=](CDialog& d) {
            auto& select = dynamic_cast<CGzSelectDeptMonthDlg&>(d);
            ASSERT_TRUE(vxtest::ChooseByKeys(&select.m_monthCombo, 2));
            ASSERT_EQ(select.m_monthCombo.GetCurSel(), 2);
            ASSERT_TRUE(vxtest::ChooseByKeys(&select.m_formatCombo, formatRow));
            ASSERT_EQ(select.m_formatCombo.GetCurSel(), formatRow);
            for (int i = 0; i < select.m_deptList.GetItemCount(); ++i) select.m_deptList.SetItemState(i, 0, LVIS_SELECTED);
            for (int row : deptRows) select.m_deptList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            select.SendMessage(WM_COMMAND, IDOK);
            if (!select.IsEnded()) select.SendMessage(WM_COMMAND, IDCANCEL);
        });
        if (!doc.QueryOpen(1)) return false;
        doc.BuildFromTemplate();
        // The slips' layout of two pairs per line, as the template properties store it.
        doc.formTemplate.nTopNum = 2;
        doc.LoadData();
        if (show) vxtest::ShowDocumentView(host, view, doc, CSize(1000, 800));
        return true;
    }
    // Sets the page (0.1 mm) so that exactly `across` by `down` slips fit on screen.
    void FitSlips(int across, int down) {
        const CGzSheetView::Layout l = view.GetScreenLayout();
        CQxPrintFormat& f = view.m_printFormat;
        f.PageLeft = f.PageTop = f.PageRight = f.PageBottom = 0;
        f.PageWidth = static_cast<int>(std::ceil((across + 0.5) * l.slipWidth / 0.38));
        f.PageLength = static_cast<int>(std::ceil((down + 0.5) * l.slipHeight / 0.305));
        view.Relayout();
    }
    // The calls of one whole paint of the screen.
    std::vector<CString> ScreenDrawing() {
        CDC* dc = view.GetDC();
        view.OnPrepareDC(dc);
        dc->StartRecording();
        view.OnDraw(dc);
        std::vector<CString> recording = dc->GetRecording();
        view.ReleaseDC(dc);
        return recording;
    }
    Texts ScreenTexts() { return vxtest::DrawnTexts(ScreenDrawing()); }
    static bool Has(const Texts& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(GzSheetViewTest, TheOpeningNeedsOneDepartmentWithEmployeesAndAFormatWithItems) {
    EXPECT_FALSE(Open(0, {0, 1}, false));
    EXPECT_FALSE(Open(1, {1}, false));
    // Format 2 has an employee in department 02 but no items.
    Exec("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('03','11','02','2','某','')");
    EXPECT_FALSE(Open(1, {1}, false));
    Texts asked;
    for (const auto& m : prompts.messages) asked.push_back(m.text.GetString());
    EXPECT_EQ(asked, (Texts{"只能选择一个部门!", "被选部门无此格式的工资表！", "请先定义工资项目！"}));
    ASSERT_TRUE(Open(0, {0}, false));
    EXPECT_EQ(doc.GetEmployeeCount(), 10);
    EXPECT_EQ(doc.m_department.NA, CString("办公室"));
    EXPECT_EQ(doc.GetSettings()[1], CString("01"));
}

TEST_F(GzSheetViewTest, ValuesShowAsTheSlipWritesThem) {
    ASSERT_TRUE(Open(0, {0}));
    const CStringArray& texts = doc.GetSlipTexts(0);
    ASSERT_EQ(texts.GetSize(), 13);
    EXPECT_EQ(texts[0], CString("1234.5"));
    EXPECT_EQ(texts[1], CString("1200"));
    EXPECT_EQ(texts[2], CString(""));
    EXPECT_EQ(texts[3], CString("现金"));
    EXPECT_EQ(doc.m_strNameCaption, CString("项目"));
    EXPECT_EQ(doc.m_nAmountWidth, 20);
    // The amount column gone from the stored layout: 6 characters, no caption.
    Exec("Delete From QxFormFormula Where nFlag=148 And nType In (2,102)");
    doc.BuildFromTemplate();
    doc.LoadData();
    EXPECT_EQ(doc.m_nAmountWidth, 6);
    EXPECT_EQ(doc.m_strAmountCaption, CString(""));
}

TEST_F(GzSheetViewTest, ThirteenItemsInTwoPairsAndTenSlipsTwoByTwoMakeThreePages) {
    ASSERT_TRUE(Open(0, {0}));
    EXPECT_EQ(view.GetScreenLayout().itemRows, 7);
    FitSlips(2, 2);
    const CGzSheetView::Layout l = view.GetScreenLayout();
    EXPECT_EQ(l.across, 2);
    EXPECT_EQ(l.down, 2);
    EXPECT_EQ(l.pages, 3);
    // The first slip touches the left and top margins, the last of a row and column the others.
    EXPECT_EQ(CGzSheetView::SlipOrigin(l, 0), CPoint(l.left, l.top));
    const CPoint last = CGzSheetView::SlipOrigin(l, 3);
    EXPECT_LE(l.left + l.usableWidth - (last.x + l.slipWidth), 1);
    EXPECT_LE(l.top + l.usableHeight - (last.y + l.slipHeight), 1);

    Texts page = ScreenTexts();
    EXPECT_TRUE(Has(page, "2024年03月工资单"));
    EXPECT_TRUE(Has(page, "代码：01"));
    EXPECT_TRUE(Has(page, "姓名：人04"));
    EXPECT_TRUE(Has(page, "1234.5"));
    EXPECT_FALSE(Has(page, "代码：05"));
    EXPECT_FALSE(Enabled(vxres::ID_MOVE_UP));
    EXPECT_TRUE(Enabled(vxres::ID_MOVE_DOWN));
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
    view.OnNextPage();
    view.OnNextPage();
    EXPECT_EQ(view.GetCurrentPage(), 2);
    EXPECT_FALSE(Enabled(vxres::ID_MOVE_DOWN));
    EXPECT_TRUE(Enabled(vxres::ID_MOVE_UP));
    page = ScreenTexts();
    EXPECT_TRUE(Has(page, "代码：09"));
    EXPECT_TRUE(Has(page, "代码：10"));
    EXPECT_FALSE(Has(page, "代码：08"));
}

// A text item longer than its cell shows its beginning, on screen and on paper,
// though the amount column it shares is aligned to the right.
TEST_F(GzSheetViewTest, ATextItemWiderThanItsCellShowsItsBeginning) {
    const std::string remark = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    Exec("Update GzVal Set SY='" + remark + "' Where KNO='01' And COL='04'");
    ASSERT_TRUE(Open(0, {0}));
    ASSERT_EQ(doc.m_strAmountAlign, CString("RIGHT"));
    ASSERT_EQ(doc.GetSlipTexts(0)[3], CString(remark.c_str()));
    // On screen: drawn from the left edge of its cell.
    const std::vector<CString> recording = ScreenDrawing();
    int drawn = 0;
    for (const CString& call : recording) {
        if (call.Find(("\"" + remark + "\"").c_str()) < 0) continue;
        int x = 0, y = 0, left = 0, top = 0, right = 0, bottom = 0;
        unsigned options = 0;
        ASSERT_EQ(std::sscanf(call.GetString(), "ExtTextOut %d %d opt=%u rect=%d,%d,%d,%d", &x, &y, &options, &left,
                              &top, &right, &bottom),
                  7)
            << call.GetString();
        EXPECT_EQ(x, left) << "the text starts where its cell starts";
        ++drawn;
    }
    EXPECT_EQ(drawn, 1);

    // On paper: the text's first letter stands right of the item's name, inside the amount cell.
    vxtest::PdfPrinter pdf(prompts);
    const std::string file = dir.file("remark.pdf");
    pdf.AnswerPrintDialog(file);
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    pdf.Restore();
    const std::vector<std::vector<PdfWord>> pages = PdfWords(file);
    ASSERT_FALSE(pages.empty());
    const PdfWord* name = FindWord(pages[0], "项04");
    const PdfWord* text = FindWord(pages[0], remark);
    ASSERT_TRUE(name && text);
    EXPECT_GT(text->xMin, name->xMax);
    // The first letters are inked there (a text shown by its end leaves the cell's start blank).
    const QImage paper = vxtest::PdfPageImage(file, 1, 144);
    ASSERT_FALSE(paper.isNull());
    const double scale = 144.0 / 72;
    int ink = 0;
    const double letter = (text->xMax - text->xMin) / static_cast<double>(remark.size());
    for (int y = static_cast<int>(text->yMin * scale); y < text->yMax * scale; ++y)
        for (int x = static_cast<int>(text->xMin * scale); x < (text->xMin + 3 * letter) * scale; ++x)
            ink += qGray(paper.pixel(x, y)) < 128;
    EXPECT_GT(ink, 10) << "the beginning of the text is not printed";
}

// A slip made wider than its cells by its title (a large title font) gives
// that room to its amount cells: the cells reach the frame, so no empty strip
// stays inside it, and a 40-letter text item in an amount column 20
// characters wide shows whole where the frame holds it, on screen and on paper.
TEST_F(GzSheetViewTest, AWiderSlipsAmountCellsReachItsFrame) {
    const std::string remark = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    Exec("Update GzVal Set SY='" + remark + "' Where KNO='01' And COL='04'");
    ASSERT_TRUE(Open(0, {0}));
    doc.formTemplate.nTopNum = 1;  // one pair a line
    doc.LoadData();
    view.m_printFormat.m_Font[0].lfHeight = 60;  // the title's region
    view.Relayout();
    ASSERT_EQ(doc.m_nAmountWidth, 20);
    const CGzSheetView::Layout l = view.GetScreenLayout();
    const int cells = (doc.m_nNameWidth + doc.m_nAmountWidth + 2) * l.c + l.c;
    ASSERT_GT(l.slipWidth, cells + view.GetTextWidth(remark.c_str(), "TEXT", 0) - doc.m_nAmountWidth * l.c)
        << "the title makes the slip wide enough for the whole text";

    // On screen: the text's cell ends where the frame does (its right line within c), and holds the text.
    const std::vector<CString> recording = ScreenDrawing();
    const CPoint o = CGzSheetView::SlipOrigin(l, 0);
    int frameRight = 0;
    for (const CString& call : recording) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (std::sscanf(call.GetString(), "LineTo %d %d %d %d", &x0, &y0, &x1, &y1) == 4 && x1 < o.x + l.slipWidth)
            frameRight = std::max(frameRight, x1);
    }
    int drawn = 0;
    for (const CString& call : recording) {
        if (call.Find(("\"" + remark + "\"").c_str()) < 0) continue;
        int x = 0, y = 0, left = 0, top = 0, right = 0, bottom = 0;
        unsigned options = 0;
        ASSERT_EQ(std::sscanf(call.GetString(), "ExtTextOut %d %d opt=%u rect=%d,%d,%d,%d", &x, &y, &options, &left,
                              &top, &right, &bottom),
                  7);
        EXPECT_LE(frameRight - right, l.c) << "an empty strip between the cell and the frame";
        EXPECT_GE(right - x, view.GetTextWidth(remark.c_str(), "TEXT", 0)) << "the text is cut";
        ++drawn;
    }
    EXPECT_EQ(drawn, 1);

    // On paper: its last letters are inked (a text cut at a cell 20 characters wide shows 20 of them).
    vxtest::PdfPrinter pdf(prompts);
    const std::string file = dir.file("wide.pdf");
    pdf.AnswerPrintDialog(file);
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    pdf.Restore();
    const std::vector<std::vector<PdfWord>> pages = PdfWords(file);
    ASSERT_FALSE(pages.empty());
    const PdfWord* text = FindWord(pages[0], remark);
    ASSERT_TRUE(text);
    const QImage paper = vxtest::PdfPageImage(file, 1, 144);
    ASSERT_FALSE(paper.isNull());
    const double scale = 144.0 / 72;
    const double letter = (text->xMax - text->xMin) / static_cast<double>(remark.size());
    int ink = 0;
    for (int y = static_cast<int>(text->yMin * scale); y < text->yMax * scale; ++y)
        for (int x = static_cast<int>((text->xMax - 3 * letter) * scale); x < text->xMax * scale; ++x)
            ink += qGray(paper.pixel(x, y)) < 128;
    EXPECT_GT(ink, 10) << "the end of the text is not printed";
}

// On screen every line of a slip's frame, with its pen, lies inside the
// height reserved for the slip: the title of the slip below never covers it.
TEST_F(GzSheetViewTest, EachFrameOnScreenStaysInsideItsSlip) {
    ASSERT_TRUE(Open(0, {0}));
    FitSlips(2, 2);
    const CGzSheetView::Layout l = view.GetScreenLayout();
    ASSERT_EQ(l.across * l.down, 4);
    const std::vector<CString> recording = ScreenDrawing();
    int lines = 0;
    for (const CString& call : recording) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (std::sscanf(call.GetString(), "LineTo %d %d %d %d", &x0, &y0, &x1, &y1) != 4) continue;
        ++lines;
        int in = 0;
        for (int s = 0; s < 4; ++s) {
            const CPoint o = CGzSheetView::SlipOrigin(l, s);
            auto inside = [&](int x, int y) {
                return x - 1 >= o.x && x + 1 < o.x + l.slipWidth && y - 1 >= o.y && y + 1 < o.y + l.slipHeight;
            };
            in += inside(x0, y0) && inside(x1, y1);
        }
        EXPECT_EQ(in, 1) << call.GetString();
    }
    EXPECT_GT(lines, 4 * 4);
}

TEST_F(GzSheetViewTest, APageTooSmallForASlipShowsNothingAndRefusesToPrint) {
    ASSERT_TRUE(Open(0, {0}));
    CQxPrintFormat& f = view.m_printFormat;
    f.PageWidth = 300;
    view.Relayout();
    EXPECT_EQ(view.GetScreenLayout().pages, 0);
    EXPECT_TRUE(ScreenTexts().empty());
    CPrintInfo info;
    EXPECT_FALSE(view.OnPreparePrinting(&info));
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back().text, CString("纸张太小，或无打印内容！"));
}

TEST_F(GzSheetViewTest, PageSetupKeepsTheFormatOfTheSlipsAndIsLogged) {
    app.m_bLogSwitch = TRUE;
    app.m_logDatabase.Create(dir.file("log.slg").c_str());
    COperationLog::CreateLogTables(&app.m_logDatabase);
    app.m_logTask.nTask = 1;
    ASSERT_TRUE(Open(0, {0}));
    bool shown = false;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        shown = dynamic_cast<CFormPageSetupDlg*>(&d) != nullptr;
        d.EndDialog(IDOK);
    });
    view.SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP, 0);
    EXPECT_TRUE(shown);
    CLogEntryArray entries;
    COperationLog::ReadEntries(1, entries, &app.m_logDatabase);
    ASSERT_EQ(entries.GetSize(), 1);
    EXPECT_EQ(entries[0].nTaskID, 16);
    EXPECT_EQ(entries[0].sNote, CString("设置了“工资发放单”的页面属性"));
    app.m_logDatabase.Close();
}

// The slips printed into a PDF file: one page of the file per page of slips,
// and each slip where the page's margins put it: the first column starts at
// the left margin, the last ends at the right one, the first row starts at the
// top margin, and the slips between are spread evenly, across first.
TEST_F(GzSheetViewTest, PrintedSlipsSitBetweenTheMarginsOfThePdfPage) {
    vxtest::PdfPrinter pdf(prompts);
    ASSERT_TRUE(Open(0, {0}));
    doc.formTemplate.nTopNum = 1;  // one pair a line: two slips across a portrait page
    doc.LoadData();
    CQxPrintFormat& f = view.m_printFormat;
    f.PageWidth = 2100;
    f.PageLength = 2970;
    f.PageLeft = 150;
    f.PageRight = 100;
    f.PageTop = 200;
    f.PageBottom = 100;
    const std::string file = dir.file("slips.pdf");
    pdf.AnswerPrintDialog(file);
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    const int ox = pdf.Printer().GetMarginLeft();
    pdf.Restore();

    const CGzSheetView::Layout printed = view.ComputeLayout(1);
    // The code and the name lie c inside the slip's sides.
    const double c = printed.c / (static_cast<double>(printed.pageWidth) / (f.PageWidth - 2 * ox)) * 72.0 / 254;
    ASSERT_GE(printed.across, 2);
    ASSERT_GE(printed.down, 2);
    const int perPage = printed.across * printed.down;
    ASSERT_EQ(printed.pages, (10 - 1) / perPage + 1);
    const auto sizes = vxtest::PdfPageSizes(file);
    ASSERT_EQ(sizes.size(), static_cast<size_t>(printed.pages));
    const std::vector<std::vector<PdfWord>> pages = PdfWords(file);
    ASSERT_EQ(pages.size(), sizes.size());

    const double mm = 72.0 / 25.4;  // points per millimetre
    const double tolerance = 1.5 * mm;
    const double paperWidth = sizes[0].first, paperLength = sizes[0].second;
    EXPECT_NEAR(paperWidth, 210 * mm, 1);
    EXPECT_NEAR(paperLength, 297 * mm, 1);
    // Where each employee's slip is: the left of its code, the right of its name, the top of its title.
    struct Place {
        double left, right, top;
    };
    std::vector<Place> places;
    for (int e = 1; e <= 10; ++e) {
        char code[8], name[8];
        std::snprintf(code, sizeof code, "%02d", e);
        std::snprintf(name, sizeof name, "%02d", e);
        const auto& page = pages[static_cast<size_t>((e - 1) / perPage)];
        const PdfWord* head = FindWord(page, std::string("代码：") + code);
        const PdfWord* person = FindWord(page, std::string("姓名：人") + name);
        ASSERT_TRUE(head && person) << e;
        places.push_back({head->xMin - c, person->xMax + c, head->yMin});
    }
    std::vector<const PdfWord*> titles;
    for (const PdfWord& w : pages[0])
        if (w.text == "2024年03月工资单") titles.push_back(&w);
    ASSERT_EQ(titles.size(), static_cast<size_t>(perPage));
    // The last page holds what is left; every slip's title is centred over its code and name.
    size_t lastTitles = 0;
    for (const PdfWord& w : pages.back()) lastTitles += w.text == "2024年03月工资单";
    EXPECT_EQ(lastTitles, static_cast<size_t>(10 - (printed.pages - 1) * perPage));
    for (int s = 0; s < perPage; ++s) {
        const Place& p = places[static_cast<size_t>(s)];
        const double middle = (titles[static_cast<size_t>(s)]->xMin + titles[static_cast<size_t>(s)]->xMax) / 2;
        EXPECT_NEAR(middle, (p.left + p.right) / 2, tolerance) << s;
        EXPECT_LT(titles[static_cast<size_t>(s)]->yMax, p.top) << s;
    }
    // The first slip touches the left and top margins, the last of the first row the right margin.
    const double slipWidth = places[0].right - places[0].left;
    EXPECT_NEAR(places[0].left, 15 * mm, tolerance);
    EXPECT_NEAR(titles[0]->yMin, 20 * mm, tolerance);
    const int last = printed.across - 1;
    EXPECT_NEAR(places[static_cast<size_t>(last)].right, paperWidth - 10 * mm, tolerance);
    // Across first, evenly spread, every slip of the same width; rows share their tops.
    const double stepAcross = (paperWidth - 25 * mm - slipWidth) / last;
    for (int s = 0; s < perPage; ++s) {
        const Place& p = places[static_cast<size_t>(s)];
        EXPECT_NEAR(p.left, places[0].left + (s % printed.across) * stepAcross, tolerance) << s;
        EXPECT_NEAR(p.right - p.left, slipWidth, tolerance) << s;
        EXPECT_NEAR(p.top, places[static_cast<size_t>(s / printed.across * printed.across)].top, 0.5) << s;
    }
    // The rows are spread evenly, the last row's slips ending at the bottom margin.
    const double stepDown = places[static_cast<size_t>(printed.across)].top - places[0].top;
    for (int r = 1; r < printed.down; ++r)
        EXPECT_NEAR(places[static_cast<size_t>(r * printed.across)].top, places[0].top + r * stepDown, tolerance) << r;
    double lowest = 0;
    for (const PdfWord& w : pages[0]) lowest = std::max(lowest, w.yMax);
    EXPECT_NEAR(lowest, paperLength - 10 * mm, tolerance);
}

// Eight slips on a sheet at the default fonts, printed into a PDF file: every
// word of the page lies inside the slip it belongs to (the title whole, the
// code and name line of each employee in his own slip), so no text is cut at
// a slip's side and no slip's text runs into its neighbour's.
TEST_F(GzSheetViewTest, EveryTextOfEightPrintedSlipsLiesInsideItsSlip) {
    vxtest::PdfPrinter pdf(prompts);
    Exec("Delete From GzMen Where KNO In ('09','10')");
    Exec("Update GzMen Set NA='欧阳文华' Where KNO='02'");
    ASSERT_TRUE(Open(0, {0}));
    doc.formTemplate.nTopNum = 1;  // one pair a line
    doc.LoadData();
    ASSERT_EQ(doc.GetEmployeeCount(), 8);
    CQxPrintFormat& f = view.m_printFormat;
    f.PageWidth = 2970;  // a sheet that holds all eight: two across, four down
    f.PageLength = 8400;
    f.PageLeft = f.PageRight = f.PageTop = f.PageBottom = 100;
    const std::string file = dir.file("eight.pdf");
    pdf.AnswerPrintDialog(file);
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    const int ox = pdf.Printer().GetMarginLeft(), oy = pdf.Printer().GetMarginTop();
    pdf.Restore();

    const CGzSheetView::Layout l = view.ComputeLayout(1);
    ASSERT_GE(l.across, 2);
    ASSERT_GE(l.across * l.down, 8);
    const std::vector<std::vector<PdfWord>> pages = PdfWords(file);
    ASSERT_EQ(pages.size(), 1u);
    // Device units to points: the usable page is the paper less the printer's offsets.
    const double pt = 72.0 / 254;  // points per tenth of a millimetre
    const double sx = static_cast<double>(l.pageWidth) / (f.PageWidth - 2 * ox);
    const double sy = static_cast<double>(l.pageHeight) / (f.PageLength - 2 * oy);
    struct Box {
        double left, top, right, bottom;
    };
    std::vector<Box> slips;
    for (int e = 0; e < 8; ++e) {
        const CPoint o = CGzSheetView::SlipOrigin(l, e);
        slips.push_back({(o.x / sx + ox) * pt, (o.y / sy + oy) * pt, ((o.x + l.slipWidth) / sx + ox) * pt,
                         ((o.y + l.slipHeight) / sy + oy) * pt});
    }
    const double slack = 0.5;
    auto inside = [&](const PdfWord& w, const Box& b) {
        return w.xMin >= b.left - slack && w.xMax <= b.right + slack && w.yMin >= b.top - slack &&
               w.yMax <= b.bottom + slack;
    };
    int titles = 0;
    for (const PdfWord& w : pages[0]) {
        titles += w.text == "2024年03月工资单";
        int in = 0;
        for (const Box& b : slips) in += inside(w, b);
        EXPECT_EQ(in, 1) << w.text << " " << w.xMin << "," << w.yMin << " " << w.xMax << "," << w.yMax;
    }
    EXPECT_EQ(titles, 8);
    for (int e = 1; e <= 8; ++e) {
        char code[8];
        std::snprintf(code, sizeof code, "%02d", e);
        const PdfWord* head = FindWord(pages[0], std::string("代码：") + code);
        const PdfWord* person = FindWord(pages[0], std::string("姓名：") + (e == 2 ? "欧阳文华" : std::string("人") + code));
        ASSERT_TRUE(head && person) << e;
        EXPECT_TRUE(inside(*head, slips[static_cast<size_t>(e - 1)])) << e;
        EXPECT_TRUE(inside(*person, slips[static_cast<size_t>(e - 1)])) << e;
        EXPECT_LT(head->xMax, person->xMin) << e;
    }
}

}  // namespace
