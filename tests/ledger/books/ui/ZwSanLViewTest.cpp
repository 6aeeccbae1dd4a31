// The account books view on a real year file, printing to PDF under the
// offscreen platform: the carried-forward rows at the page breaks of a
// detail book (and none in a monthly book), the red rules on paper, printing
// every account and column page in one run (also when damaged settings left
// no column page), the head fields, the context menu of each kind and
// ledger, the commands that step through accounts and column pages, and the
// column widths kept per shape of column page.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ledger/books/ui/BookDocFixture.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "ledger/books/ui/ZwSanLView.h"
#include "ledger/vouchers/ui/QxzwpzDoc.h"
#include "platform/base/CodePage.h"
#include "platform/base/File.h"
#include "platform/win/DC.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/Menu.h"
#include "platform/win/PreviewWnd.h"
#include "platform/win/PrintInfo.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "platform/win/Resources.h"
#include "support/qt/PdfPrinter.h"

using namespace booktest;

namespace {

// What one printed page showed: the book's account and column page, and the
// summary, debit, credit and balance cells of its lines.
struct PrintedPage {
    CString account;
    int columnPage = 0;
    Texts summaries, debits, credits, balances;
    std::vector<CString> recording;
};

// Pages of a chosen length; every printed page recorded.
class BookView : public CZwSanLView {
public:
    int printLines = 0;
    std::vector<PrintedPage> pages;

    int GetLinesPerPage(int printing) override {
        return printing && printLines ? printLines : CZwSanLView::GetLinesPerPage(printing);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        pDC->StartRecording();
        CZwSanLView::OnPrint(pDC, pInfo);
        CZwSanLDoc* doc = GetBookDoc();
        PrintedPage page;
        page.account = doc->AccountCode;
        page.columnPage = doc->ColumnPage;
        const int lines = GetLinesPerPage(1);
        const int first = (static_cast<int>(pInfo->m_nCurPage) - 1) * lines;
        for (int r = first; r < first + lines && r < doc->GetRowCount(); ++r) {
            page.summaries.push_back(doc->GetFieldCell(r, CZwSanLDoc::kSummaryField));
            page.debits.push_back(doc->GetFieldCell(r, CZwSanLDoc::kDebitField));
            page.credits.push_back(doc->GetFieldCell(r, CZwSanLDoc::kCreditField));
            page.balances.push_back(doc->GetFieldCell(r, CZwSanLDoc::kBalanceField));
        }
        page.recording = pDC->GetRecording();
        pages.push_back(page);
    }
};

std::string Voucher(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

std::string Day(int n) {
    char text[4];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

class ZwSanLViewTest : public BookDocFixture {
protected:
    void TearDown() override {
        if (view && view->GetSafeHwnd()) view->DestroyWindow();
        if (view && shown) shown->RemoveView(view.get());
        view.reset();
        if (host.GetSafeHwnd()) host.DestroyWindow();
        BookDocFixture::TearDown();
    }
    // The view on an opened book.
    BookView& Show(CZwSanLDoc& d) {
        shown = &d;
        view = std::make_unique<BookView>();
        host.CreateEx(0, nullptr, "book", WS_OVERLAPPED, CRect(0, 0, 1000, 700), nullptr, 0);
        CCreateContext context;
        context.m_pCurrentDoc = &d;
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &host, AFX_IDW_PANE_FIRST,
                     &context);
        host.ShowWindow(SW_SHOW);
        view->OnInitialUpdate();
        return *view;
    }
    // Prints through the command (the first print asks for the PDF file).
    void Print(UINT command = ID_FILE_PRINT) {
        pdf = dir.file("book.pdf");
        pdfPrinter.WriteInto("");  // no file yet: a direct print asks for one too
        pdfPrinter.ChooseInPrintDialog(pdf);
        view->SendMessage(WM_COMMAND, command, 0);
    }
    // The text of a PDF page with every blank and line end removed.
    std::string PdfPageText(int page) {
        const std::string out = dir.file("page.txt");
        const std::string command = "pdftotext -raw -enc UTF-8 -f " + std::to_string(page) + " -l " +
                                    std::to_string(page) + " '" + pdf + "' '" + out + "'";
        if (std::system(command.c_str()) != 0) return std::string();
        std::string text;
        if (FILE* f = std::fopen(out.c_str(), "rb")) {
            for (int c; (c = std::fgetc(f)) != EOF;)
                if (c != ' ' && c != '\n' && c != '\r' && c != '\f' && c != '\t') text += static_cast<char>(c);
            std::fclose(f);
        }
        return vx::Utf8ToGbk(text);
    }
    // Red pixels on a PDF page rendered at 50 dpi.
    int RedPixels(int page) {
        const std::string base = dir.file("red");
        const std::string command = "pdftoppm -r 50 -png -singlefile -f " + std::to_string(page) + " -l " +
                                    std::to_string(page) + " '" + pdf + "' '" + base + "'";
        if (std::system(command.c_str()) != 0) return -1;
        QImage image(QString::fromStdString(base + ".png"));
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 120 && c.blue() < 120) ++red;
            }
        return red;
    }
    // An opening row and `lines` detail lines in March: line k a debit of k
    // when k is odd, a credit of k when it is even.
    void MarchLines(const std::string& code, int lines, int from = 1) {
        Post(code, "01", "01", 500, "");
        for (int k = from; k < from + lines; ++k)
            Post(code, "03", Day(1 + (k - 1) / 2), k % 2 ? k : -k, Voucher(k));
    }
    void TouchNextYear() {
        CFile file;
        ASSERT_TRUE(file.Open(dir.file("2025.zpf").c_str(), CFile::modeCreate | CFile::modeWrite));
        file.Close();
    }
    static int RowOf(const CZwSanLDoc& d, const char* summary) {
        for (int r = 0; r < d.GetRowCount(); ++r)
            if (d.GetFieldCell(r, CZwSanLDoc::kSummaryField) == summary) return r;
        return -1;
    }
    // The menu items a context menu showed, "-" for a separator.
    std::vector<std::string> ContextMenu() {
        view->OnContextMenu(view.get(), CPoint(20, 20));
        std::vector<std::string> items;
        if (prompts.menus.empty()) return items;
        for (const vxtest::MenuItemSeen& item : prompts.menus.back()) {
            if (item.id == 0) items.push_back("-");
            else items.push_back(std::string(item.text.GetString()) + (item.checked ? "*" : "") +
                                 (item.grayed ? "~" : ""));
        }
        return items;
    }

    vxtest::PdfPrinter pdfPrinter{prompts};
    CWnd host;
    std::unique_ptr<BookView> view;
    CZwSanLDoc* shown = nullptr;
    std::string pdf;
};

// ---- carried-forward rows ----

TEST_F(ZwSanLViewTest, APageBreakInAMonthCarriesItsSumsForward) {
    Account("1001", "库存现金");
    MarchLines("1001", 40);
    CZwSanLDoc& d = OpenBook("1001");
    ASSERT_EQ(d.DetailOutput, 1);
    const int before = d.GetRowCount();
    ASSERT_EQ(d.GetFieldCell(0, CZwSanLDoc::kVoucherField), CString(""));  // the opening row
    ASSERT_EQ(d.GetExtraCell(1, CZwSanLDoc::kExtraVoucher), CString("0001"));
    BookView& v = Show(d);
    v.printLines = 30;
    v.m_printFormat.PageLength = 4200;  // room for the 30 lines on the sheet
    Print();

    ASSERT_GE(v.pages.size(), 2u);
    const PrintedPage& one = v.pages[0];
    const PrintedPage& two = v.pages[1];
    ASSERT_EQ(one.summaries.size(), 30u);
    // Lines 1..28 are the first 28 detail lines: debits 1+3+...+27, credits 2+4+...+28.
    EXPECT_EQ(one.summaries[29], CString(CZwSanLView::kCarryOutLabel));
    EXPECT_EQ(one.debits[29], CString("196"));
    EXPECT_EQ(one.credits[29], CString("210"));
    EXPECT_EQ(one.balances[29], one.balances[28]);
    EXPECT_FALSE(one.balances[28].IsEmpty());
    EXPECT_EQ(two.summaries[0], CString(CZwSanLView::kCarryInLabel));
    EXPECT_EQ(two.debits[0], CString("196"));
    EXPECT_EQ(two.credits[0], CString("210"));
    EXPECT_EQ(two.balances[0], one.balances[28]);
    // The 29th detail line opens page 2 after the carried-forward row.
    EXPECT_EQ(two.debits[1], CString("29"));
    // On paper as well: page 1 ends with the row carried out, page 2 starts with it carried in.
    EXPECT_EQ(vxtest::PdfPageSizes(pdf).size(), v.pages.size());
    EXPECT_NE(PdfPageText(1).find("过次页"), std::string::npos);
    EXPECT_EQ(PdfPageText(1).find("承前页"), std::string::npos);
    EXPECT_NE(PdfPageText(2).find("承前页"), std::string::npos);
    // The month's total on page 2 is ruled in red.
    EXPECT_GT(RedPixels(2), 0);

    // The rows exist only while printing.
    EXPECT_EQ(d.GetRowCount(), before);
    EXPECT_EQ(v.m_nRows, before);
    EXPECT_EQ(v.GetInsertedRows().GetSize(), 0);
    EXPECT_EQ(RowOf(d, CZwSanLView::kCarryOutLabel), -1);
}

TEST_F(ZwSanLViewTest, ARecordAfterATotalOnTheLastLineOpensTheNextPage) {
    Account("1001", "库存现金");
    Post("1001", "01", "01", 500, "");
    for (int k = 1; k <= 3; ++k) Post("1001", "03", Day(k), k, Voucher(k));
    for (int k = 4; k <= 12; ++k) Post("1001", "04", Day(k), 10 * k, Voucher(k - 3));
    CZwSanLDoc& d = OpenBook("1001");
    // Rows: opening, three March lines, March total, then April.
    ASSERT_EQ(d.GetFieldCell(4, CZwSanLDoc::kSummaryField), CString("  本 月 合 计"));
    ASSERT_EQ(d.GetExtraCell(5, CZwSanLDoc::kExtraVoucher), CString("0001"));
    BookView& v = Show(d);
    v.printLines = 6;
    Print();
    ASSERT_GE(v.pages.size(), 3u);
    // The last line of page 1 is left blank and April's first line opens page 2.
    EXPECT_EQ(v.pages[0].summaries[4], CString("  本 月 合 计"));
    EXPECT_EQ(v.pages[0].summaries[5], CString(""));
    EXPECT_EQ(v.pages[0].debits[5], CString(""));
    EXPECT_EQ(v.pages[1].debits[0], CString("40"));
    // Page 2's carried-forward row sums April only: 40 + 50 + 60 + 70 + 80.
    EXPECT_EQ(v.pages[1].summaries[5], CString(CZwSanLView::kCarryOutLabel));
    EXPECT_EQ(v.pages[1].debits[5], CString("300"));
    EXPECT_EQ(v.pages[2].summaries[0], CString(CZwSanLView::kCarryInLabel));
    EXPECT_EQ(v.pages[2].debits[0], CString("300"));
}

TEST_F(ZwSanLViewTest, ThePreviewShowsTheCarriedRowsUntilItCloses) {
    Account("1001", "库存现金");
    MarchLines("1001", 12);
    CZwSanLDoc& d = OpenBook("1001");
    const int before = d.GetRowCount();
    BookView& v = Show(d);
    v.printLines = 5;
    v.SendMessage(WM_COMMAND, vxres::ID_FILE_PRINT_PREVIEW, 0);
    CPreviewWnd* preview = v.GetPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_GT(v.GetInsertedRows().GetSize(), 0);
    EXPECT_EQ(d.GetFieldCell(4, CZwSanLDoc::kSummaryField), CString(CZwSanLView::kCarryOutLabel));
    EXPECT_EQ(v.m_nRows, d.GetRowCount());
    preview->OnPreviewClose();
    vxtest::ProcessEvents();
    EXPECT_EQ(d.GetRowCount(), before);
    EXPECT_EQ(v.m_nRows, before);
    EXPECT_EQ(v.GetInsertedRows().GetSize(), 0);
}

TEST_F(ZwSanLViewTest, AMonthlyBookPrintsNeitherCarriedRowsNorRedRules) {
    Account("1002", "银行存款");
    Account("1002-01", "工行");
    MarchLines("1002-01", 40);
    CZwSanLDoc& d = OpenBook("1002");
    ASSERT_EQ(d.DetailOutput, 0);
    BookView& v = Show(d);
    v.printLines = 3;
    Print();
    ASSERT_GE(v.pages.size(), 1u);
    for (const PrintedPage& page : v.pages)
        for (const CString& s : page.summaries) {
            EXPECT_NE(s, CString(CZwSanLView::kCarryOutLabel));
            EXPECT_NE(s, CString(CZwSanLView::kCarryInLabel));
        }
    for (int p = 1; p <= static_cast<int>(v.pages.size()); ++p) EXPECT_EQ(RedPixels(p), 0) << p;
}

TEST_F(ZwSanLViewTest, RedRulesUnderMonthEndsTotalsAndTheYearsLastRows) {
    Account("1001", "库存现金");
    Post("1001", "01", "01", 500, "");
    Post("1001", "03", "05", 10, "0001");
    Post("1001", "04", "06", 20, "0001");
    Post("1001", "04", "07", 30, "0002");
    Post("1001", "05", "08", 40, "0001");
    Post("1001", "05", "09", 50, "0002");
    TouchNextYear();
    CZwSanLDoc& d = OpenBook("1001");
    BookView& v = Show(d);
    v.printLines = 40;
    // The rows: opening, March's one line (no total), April's two lines, April total, year
    // to date, May's two lines, May total, year to date, carry.
    const Texts summaries = Column(d, CZwSanLDoc::kSummaryField);
    ASSERT_EQ(summaries.size(), 11u);
    ASSERT_EQ(summaries[4], CString("  本 月 合 计"));
    ASSERT_EQ(summaries[5], CString("  本 年 累 计"));
    ASSERT_EQ(summaries[10], CString("  结 转 下 年"));
    QImage image(2400, 3400, QImage::Format_ARGB32_Premultiplied);
    CDC dc;
    dc.BeginImage(&image);
    dc.SetPrinting(TRUE);
    CPrintInfo info;
    info.m_nCurPage = 1;
    v.OnPrepareDC(&dc, &info);
    dc.StartRecording();
    v.DrawRedRules(&dc);
    std::vector<int> ys;
    for (const CString& line : dc.GetRecording()) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (std::sscanf(line.GetString(), "LineTo %d %d %d %d", &x0, &y0, &x1, &y1) == 4) ys.push_back(y0);
    }
    const int quarter = v.GetLineHeight(1) / 4;
    auto under = [&](int row) { return v.GetLineTop(row + 1, &dc, "TEXT") - quarter; };
    // March's line (April follows), April's last line and total, the year to date (single:
    // not among the last two rows), May's last line and total, the last year to date and the
    // carry row (double).
    EXPECT_EQ(ys, (std::vector<int>{under(1), under(3), under(4), under(5), under(7), under(8), under(9),
                                    under(9) - quarter, under(10), under(10) - quarter}));
}

// The year-to-date lines of a quantity book and a foreign-currency book, as the
// screen draws them: their turnover with its prices or rates, and no balance at
// all (no direction, amount, figure or price), which the detail line above them
// shows.
TEST_F(ZwSanLViewTest, YearToDateLinesDrawNoBalanceInQuantityAndCurrencyBooks) {
    db->Execute("Insert Into WBT(WNO,NA,HO) Values('01','美元','')");
    Account("1403", "原材料", "1", "吨");
    Account("1102", "美元户", "2", "01");
    for (const char* code : {"1403", "1102"}) {
        Post(code, "03", "10", 30000, "0001", "4", 10);
        Post(code, "03", "11", 50000, "0002", "4", 10);
        Post(code, "04", "05", -9000, "0001", "4", 3);
    }
    // The texts one paint of the screen draws on the line of the text `at`, and on the line above it.
    auto drawnLines = [](const std::vector<CString>& recording, const CString& at) {
        std::map<int, Texts> lines;
        int y = -1;
        for (const CString& call : recording) {
            int x = 0, top = 0;
            const int open = call.Find('"');
            if (std::sscanf(call.GetString(), "ExtTextOut %d %d", &x, &top) != 2 || open < 0) continue;
            // The record holds the text as drawn, in UTF-8.
            const CString drawn = call.Mid(open + 1, call.GetLength() - open - 2);
            const CString text = vx::Utf8ToGbk(std::string_view(drawn.GetString(), drawn.GetLength())).c_str();
            if (text.IsEmpty()) continue;
            lines[top].push_back(text);
            if (text == at) y = top;
        }
        const auto line = lines.find(y);
        return std::make_pair(line == lines.end() || line == lines.begin() ? Texts() : std::prev(line)->second,
                              line == lines.end() ? Texts() : line->second);
    };
    for (const char* code : {"1403", "1102"}) {
        SCOPED_TRACE(code);
        CZwSanLDoc& d = OpenBook(code);
        ASSERT_EQ(d.GetKind(), std::string(code) == "1403" ? CZwSanLDoc::kQuantity : CZwSanLDoc::kForeignCurrency);
        BookView& v = Show(d);
        CDC* dc = v.GetDC();
        v.OnPrepareDC(dc);
        dc->StartRecording();
        v.OnDraw(dc);
        const auto [above, year] = drawnLines(dc->GetRecording(), "  本 年 累 计");
        v.ReleaseDC(dc);
        EXPECT_EQ(above, (Texts{"04", "05", "0001", "摘要", "3", "3,000.00", "9,000.00", "借", "17", "4,176.4706",
                                "71,000.00"}));
        EXPECT_EQ(year, (Texts{"04", "30", "  本 年 累 计", "20", "4,000.00", "80,000.00", "3", "3,000.00",
                               "9,000.00"}));
        view->DestroyWindow();
        d.RemoveView(view.get());
        view.reset();
        host.DestroyWindow();
    }
}

// ---- printing every account and column page ----

TEST_F(ZwSanLViewTest, PrintingEveryAccountStartsWithTheCurrentAndEndsOnIt) {
    for (const char* code : {"1001", "1002", "1003"}) {
        Account(code, std::string("账户") + code);
        Post(code, "03", "10", 10, "0001");
    }
    CZwSanLDoc& d = OpenBook("1001");
    d.AccountList.RemoveAll();
    for (const char* code : {"1001", "1002", "1003"}) d.AccountList.Add(code);
    d.AccountIndex = 1;
    d.Reload();
    BookView& v = Show(d);
    ASSERT_EQ(d.AccountCode, CString("1002"));
    Print();
    ASSERT_EQ(v.pages.size(), 3u);
    EXPECT_EQ(v.pages[0].account, CString("1002"));
    EXPECT_EQ(v.pages[1].account, CString("1003"));
    EXPECT_EQ(v.pages[2].account, CString("1001"));
    EXPECT_EQ(prompts.printRequests.size(), 1u);  // one dialog for the run
    // One job into one file, the accounts' pages in the order printed, nothing asked.
    EXPECT_NE(PdfPageText(1).find("1002"), std::string::npos);
    EXPECT_NE(PdfPageText(2).find("1003"), std::string::npos);
    EXPECT_NE(PdfPageText(3).find("1001"), std::string::npos);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(d.AccountIndex, 1);
    EXPECT_EQ(d.AccountCode, CString("1002"));
    EXPECT_EQ(v.m_bPrintDirect, 0);

    // A cancelled dialog prints nothing and leaves the book where it was.
    v.pages.clear();
    prompts.printAnswers.push_back([](vx::win::PrintDialogRequest&) { return FALSE; });
    v.SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    EXPECT_TRUE(v.pages.empty());
    EXPECT_EQ(d.AccountCode, CString("1002"));
    EXPECT_EQ(v.m_bPrintDirect, 0);
}

TEST_F(ZwSanLViewTest, AMultiColumnBookPrintsEveryColumnPageOfEveryAccount) {
    for (const char* parent : {"6601", "6602"}) {
        Account(parent, "费用");
        for (int i = 1; i <= 12; ++i) {
            const std::string code = std::string(parent) + "-" + Day(i);
            Account(code, "费用" + std::to_string(i), "0", "", 1, 5);
            Post(code, "03", "10", 10 * i, Voucher(i));
        }
    }
    settings.SetSize(CZwSanLDoc::kConditionCount);
    CZwSanLDoc& d = OpenBook("6601", 1);
    d.RepeatFixedColumns = 1;
    d.AccountList.RemoveAll();
    d.AccountList.Add("6601");
    d.AccountList.Add("6602");
    d.ColumnPage = 1;
    d.Reload();
    ASSERT_EQ(d.ColumnPageCount, 3);
    BookView& v = Show(d);
    Print(vxres::ID_OVERPRINT);
    std::vector<std::string> printed;
    for (const PrintedPage& p : v.pages)
        printed.push_back(std::string(p.account.GetString()) + "/" + std::to_string(p.columnPage));
    // The first account from its current page round to it; the next from page 1.
    EXPECT_EQ(printed, (std::vector<std::string>{"6601/1", "6601/2", "6601/0", "6602/0", "6602/1", "6602/2"}));
    EXPECT_EQ(d.AccountCode, CString("6601"));
    EXPECT_EQ(d.ColumnPage, 0);
    EXPECT_EQ(v.m_bOverprint, 0);
}

TEST_F(ZwSanLViewTest, ABookWithoutColumnPagesPrintsOnce) {
    Account("1002", "银行存款");
    Account("1002-01", "工行", "0", "", 1, 5);
    Post("1002-01", "03", "10", 100);
    settings.SetSize(CZwSanLDoc::kConditionCount);
    for (int i = 0; i < CZwSanLDoc::kConditionCount; ++i) settings[i] = "";
    settings[CZwSanLDoc::kStartMonthText] = "01";
    settings[CZwSanLDoc::kEndMonthText] = "12";
    settings[CZwSanLDoc::kFirstPageColumnsText] = "0";
    CZwSanLDoc& d = NewDoc();
    d.AccountList.RemoveAll();
    d.AccountList.Add("1002");
    d.MultiColumnOption = 1;
    BookDocFixture::Show(d);
    ASSERT_EQ(d.GetKind(), CZwSanLDoc::kMultiColumn);
    BookView& v = Show(d);
    // What damaged settings may leave: no column page at all.
    d.ColumnPageCount = 0;
    Print();
    ASSERT_EQ(v.pages.size(), 1u);
    EXPECT_EQ(v.pages[0].account, CString("1002"));
    EXPECT_EQ(d.ColumnPage, 0);

    // An empty account list prints the book as it stands, once.
    v.pages.clear();
    d.AccountList.RemoveAll();
    d.AccountCount = 0;
    Print();
    EXPECT_EQ(v.pages.size(), 1u);
}

// ---- head fields, menu, commands, widths ----

TEST_F(ZwSanLViewTest, HeadFieldsShowTheAccountThePeriodAndTheColumnPage) {
    Account("1403", "原材料");
    Account("1403-01", "钢材", "1", "吨");
    Post("1403-01", "03", "10", 100, "0001", "4", 2);
    CZwSanLDoc& d = OpenBook("1403-01");
    BookView& v = Show(d);
    auto value = [&](const char* prompt, const char* words) {
        CFormHeadNote field;
        field.sNote = prompt;
        field.sWords = words;
        v.GetFieldValue(field);
        return field.sWords;
    };
    EXPECT_EQ(value("账户代码", "系统生成"), CString("1403-01"));
    EXPECT_EQ(value("账户名称", "系统生成"), CString("原材料/钢材"));
    EXPECT_EQ(value("日期", "系统生成"), d.PeriodTitle);
    EXPECT_EQ(value("辅助核算", "系统生成"), CString("吨"));
    EXPECT_EQ(value("账户代码前导", "账户代码："), CString("账户代码："));
    EXPECT_EQ(value("页码", "第 #pc#pp 页"), CString("第 #pp 页"));
    d.ColumnPageCount = 2;
    d.ColumnPage = 1;
    EXPECT_EQ(value("套打页码", "#pc#pp"), CString("2-#pp"));
}

TEST_F(ZwSanLViewTest, TheContextMenuFollowsKindLedgerAndAccountList) {
    Account("1001", "库存现金");
    Account("1002", "银行存款");
    Post("1001", "03", "10", 10, "0001");
    CZwSanLDoc& d = OpenBook("1001");
    d.AccountList.Add("1002");
    d.Reload();
    BookView& v = Show(d);
    v.MoveCurrentCell(1, 0, 0, "TEXT", 0, 0, 0);
    const std::vector<std::string> items = ContextMenu();
    auto index = [&](const std::string& text) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].rfind(text, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    const int first = index("自动选择输出方式");
    ASSERT_GE(first, 0);
    std::vector<std::string> book(items.begin() + first, items.begin() + first + 10);
    // 查凭证 also needs the operator's right; its rule is tested with the voucher below.
    if (book[3].rfind("查凭证", 0) == 0) book[3] = "查凭证";
    EXPECT_EQ(book, (std::vector<std::string>{"自动选择输出方式~", "输出明细记录", "输出汇总记录", "查凭证", "-",
                                              "包含未核凭证*", "-", "上一个账户\tCtrl+PaUp~",
                                              "下一个账户\tCtrl+PaDn", "-"}));
    EXPECT_EQ(items[first + 10].rfind("剪切", 0), 0u);
    EXPECT_EQ(items[index("全选") - 1], "刷新");
    EXPECT_EQ(index("左栏页"), -1);

    // Toggling the flag reloads the book and takes the check mark away; the next
    // account is a step away and the menu is made anew, not doubled.
    v.SendMessage(WM_COMMAND, CZwSanLView::kIncludeCommand, 0);
    EXPECT_EQ(d.IncludeFlag, 0);
    v.SendMessage(WM_COMMAND, CZwSanLView::kNextAccountCommand, 0);
    EXPECT_EQ(d.AccountCode, CString("1002"));
    const std::vector<std::string> again = ContextMenu();
    EXPECT_EQ(again.size(), items.size());
    EXPECT_NE(std::find(again.begin(), again.end(), "包含未核凭证"), again.end());
    EXPECT_NE(std::find(again.begin(), again.end(), "下一个账户\tCtrl+PaDn~"), again.end());
}

TEST_F(ZwSanLViewTest, TheCashierBookOffersBothRecordFlags) {
    Account("101", "现金", "0", "", 0, 0, "XM");
    CZwSanLDoc& d = OpenBook("101", 0, 2);
    Show(d);
    const std::vector<std::string> items = ContextMenu();
    EXPECT_NE(std::find(items.begin(), items.end(), "含本账户账簿记录*"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "含对方账户账簿记录*"), items.end());
    EXPECT_EQ(std::find(items.begin(), items.end(), "包含未核凭证*"), items.end());
    view->SendMessage(WM_COMMAND, CZwSanLView::kOwnBookCommand, 0);
    EXPECT_EQ(d.OwnBookFlag, 0);
}

TEST_F(ZwSanLViewTest, OutputModesAndTheVoucherOfARow) {
    Account("1002", "银行存款");
    Account("1002-01", "工行");
    Post("1002-01", "03", "10", 10, "0007");
    Post("1002-01", "03", "11", 5, "0008");
    CZwSanLDoc& d = OpenBook("1002");
    BookView& v = Show(d);
    ASSERT_EQ(d.DetailOutput, 0);
    EXPECT_FALSE(v.IsContextCommandEnabled(CZwSanLView::kAutoOutputCommand));
    v.SendMessage(WM_COMMAND, CZwSanLView::kDetailOutputCommand, 0);
    EXPECT_EQ(d.OutputMode, 1);
    EXPECT_EQ(d.DetailOutput, 1);
    EXPECT_EQ(settings[CZwSanLDoc::kOutputModeText], CString("1"));
    const int row = [&] {
        for (int r = 0; r < d.GetRowCount(); ++r)
            if (d.GetExtraCell(r, CZwSanLDoc::kExtraVoucher) == "0007") return r;
        return -1;
    }();
    ASSERT_GE(row, 0);
    EXPECT_EQ(v.m_nRows, d.GetRowCount());
    EXPECT_EQ(v.VoucherKey(row), CString("03_0007"));
    EXPECT_EQ(v.VoucherKey(RowOf(d, "  本 月 合 计")), CString(""));
    v.MoveCurrentCell(0, 0, 0, "TEXT", 0, 0, 0);
    EXPECT_FALSE(v.IsContextCommandEnabled(CZwSanLView::kViewVoucherCommand));
    v.SendMessage(WM_COMMAND, CZwSanLView::kViewVoucherCommand, 0);  // nothing to open
    v.SendMessage(WM_COMMAND, CZwSanLView::kSummaryOutputCommand, 0);
    EXPECT_EQ(d.DetailOutput, 0);
    EXPECT_EQ(settings[CZwSanLDoc::kDetailOutputText], CString("0"));
}

TEST_F(ZwSanLViewTest, TheRegisteredBookOpensTheVoucherOfARow) {
    Account("1001", "库存现金");
    Post("1001", "03", "10", 100, "0001");
    Post("1001", "03", "12", -40, "0002");
    db->Execute("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20240312','03','0002','101','',0,'0','0','0')");
    vxres::InstallResources();
    vxres::InstallDocFrameResources();
    vxres::InstallLedgerResources();
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(vxres::IDR_LEDGER, WS_OVERLAPPEDWINDOW));
    app.m_pMainWnd = main;
    AfxGetApp()->m_pMainWnd = main;
    auto* ledger = dynamic_cast<CFormDataType*>(app.FindDataType(1));
    ASSERT_TRUE(ledger);
    CStringArrayEx params;
    for (const char* t : {"01", "12", "1001"}) params.Add(t);
    auto* book = dynamic_cast<CZwSanLDoc*>(ledger->OpenDocument(102, 0, params));
    ASSERT_TRUE(book);
    POSITION pos = book->GetFirstViewPosition();
    auto* bookView = dynamic_cast<CZwSanLView*>(book->GetNextView(pos));
    ASSERT_TRUE(bookView);
    int row = -1;
    for (int r = 0; r < book->GetRowCount(); ++r)
        if (book->GetExtraCell(r, CZwSanLDoc::kExtraVoucher) == "0002") row = r;
    ASSERT_GE(row, 0);
    bookView->MoveCurrentCell(row, 0, 0, "TEXT", 0, 0, 0);
    bookView->SendMessage(WM_COMMAND, CZwSanLView::kViewVoucherCommand, 0);
    vxtest::ProcessEvents();
    CQxDocTemplate* vouchers = ledger->FindDocTemplate(CZwSanLView::kVoucherDocType);
    ASSERT_TRUE(vouchers);
    ASSERT_EQ(vouchers->GetDocuments().size(), 1u);
    auto* voucher = dynamic_cast<CQxzwpzDoc*>(vouchers->GetDocuments()[0]);
    ASSERT_TRUE(voucher);
    EXPECT_EQ(voucher->selection, CString("03_0002"));
    vouchers->CloseAllDocuments();
    ledger->FindDocTemplate(102)->CloseAllDocuments();
    vxtest::ProcessEvents();
    main->DestroyWindow();
    vxtest::ProcessEvents();
    app.m_pMainWnd = nullptr;
    AfxGetApp()->m_pMainWnd = nullptr;
}

TEST_F(ZwSanLViewTest, ColumnPagesKeepTheWidthsOfTheirShape) {
    Account("6602", "管理费用");
    for (int i = 1; i <= 12; ++i) {
        const std::string code = "6602-" + Day(i);
        Account(code, "费用" + std::to_string(i), "0", "", 1, 5);
        Post(code, "03", "10", 10 * i, Voucher(i));
    }
    for (int i = 0; i < 8; ++i)
        db->Execute(("Insert Into FIELDWIDTH(NFLAG,SFIELDMODE,NFIELD,NWIDTH) Values(102,'308'," + std::to_string(i) +
                     "," + std::to_string(20 + i) + ")")
                        .c_str());
    CZwSanLDoc& d = OpenBook("6602", 1);
    BookView& v = Show(d);
    EXPECT_EQ(v.WidthKey(), CString("108"));  // page 0: four columns and the fixed ones
    EXPECT_FALSE(v.IsContextCommandEnabled(CZwSanLView::kPrevColumnPageCommand));
    ASSERT_TRUE(v.IsContextCommandEnabled(CZwSanLView::kNextColumnPageCommand));
    v.SendMessage(WM_COMMAND, CZwSanLView::kNextColumnPageCommand, 0);
    EXPECT_EQ(d.ColumnPage, 1);
    EXPECT_EQ(v.WidthKey(), CString("308"));
    ASSERT_EQ(v.m_nCols, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(v.m_colWidths[i], 20 + i) << i;
    EXPECT_FALSE(v.IsContextCommandEnabled(CZwSanLView::kNextColumnPageCommand));
    v.SendMessage(WM_COMMAND, CZwSanLView::kPrevColumnPageCommand, 0);
    EXPECT_EQ(d.ColumnPage, 0);
    EXPECT_EQ(v.m_nCols, 10);
    d.RepeatFixedColumns = 1;
    v.SendMessage(WM_COMMAND, CZwSanLView::kNextColumnPageCommand, 0);
    EXPECT_EQ(v.WidthKey(), CString("209"));  // five columns with the fixed ones repeated
}

TEST_F(ZwSanLViewTest, TheLedgerWindowsKeysStepAccountsAndColumnPages) {
    const vx::win::AccelTableTemplate* keys = vx::win::FindAccelerators(vxres::IDR_LEDGER);
    ASSERT_NE(keys, nullptr);
    std::vector<std::pair<UINT, UINT>> found;
    for (std::size_t i = 0; i < keys->count; ++i)
        if (keys->entries[i].modifiers == vx::win::FCONTROL) found.emplace_back(keys->entries[i].key, keys->entries[i].command);
    for (const auto& expected : std::vector<std::pair<UINT, UINT>>{{VK_PRIOR, CZwSanLView::kPrevAccountCommand},
                                                                    {VK_NEXT, CZwSanLView::kNextAccountCommand},
                                                                    {VK_LEFT, CZwSanLView::kPrevColumnPageCommand},
                                                                    {VK_RIGHT, CZwSanLView::kNextColumnPageCommand}})
        EXPECT_NE(std::find(found.begin(), found.end(), expected), found.end()) << expected.first;
}

}  // namespace
