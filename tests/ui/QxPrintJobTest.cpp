// Print fields and the print run of a print job, printed into PDF files.
#include <gtest/gtest.h>

#include <QImage>

#include <vector>

#include "PrintFixture.h"
#include "core/db/SysCsTabRecord.h"
#include "platform/win/DC.h"
#include "platform/win/WinApp.h"
#include "platform/win/Wnd.h"
#include "ui/QxPrintField.h"
#include "ui/QxPrintJob.h"

using uitest::PrintFixture;

namespace {

CQxPrintField Field(int number, const char* caption, const char* text, int perLine) {
    CQxPrintField f;
    f.m_nField = number;
    f.m_strCaption = caption;
    f.m_strText = text;
    f.m_nCharsPerLine = perLine;
    return f;
}

// Collects the pieces and checks that the returned count matches the array. EXPECT is needed here,
// as ASSERT can't be used in a function that returns a value.
std::vector<CString> Lines(const CQxPrintField& f) {
    CStringArray lines;
    const int n = f.SplitLines(lines);
    EXPECT_EQ(n, lines.GetSize());
    std::vector<CString> out;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) out.push_back(lines[i]);
    return out;
}

using V = std::vector<CString>;

TEST(QxPrintField, SplitsIntoLinesWithoutCuttingACharacter) {
    EXPECT_EQ(Lines(Field(1, "", "甲乙丙丁ABC", 0)), V{"甲乙丙丁ABC"});
    // The limit counts bytes, and a Chinese character takes two. A limit of 1 therefore works as
    // 2, or no such character would ever fit.
    EXPECT_EQ(Lines(Field(1, "", "ABCDE", 1)), (V{"AB", "CD", "E"}));
    // Three bytes would end in the middle of 中, so the line stops after AB and the character moves
    // down whole.
    EXPECT_EQ(Lines(Field(1, "", "AB中", 3)), (V{"AB", "中"}));
    EXPECT_EQ(Lines(Field(1, "", "中文字", 3)), (V{"中", "文", "字"}));
    // An empty text still gives one empty line, not an empty list.
    EXPECT_EQ(Lines(Field(1, "", "", 4)), V{""});
    // A user field prints its caption, never its text.
    EXPECT_EQ(Lines(Field(1000, "单位名称", "忽略", 0)), V{"单位名称"});
    // User fields start at number 1000; 999 still prints its text.
    EXPECT_EQ(Lines(Field(999, "单位名称", "数据", 0)), V{"数据"});
}

TEST(QxPrintField, StoredValueReadsAndWritesBack) {
    CSysCsTabRecord row;
    // The numbers are x, y, font size, weight and italic, then one that packs two values: 21 means
    // 2 per line (the tens) and underline 1 (the last digit). The face name comes last.
    row.Set(7, 3, "金额", "100 200 14 700 1 21 黑体");
    CQxPrintField f;
    f.FromRecord(row);
    EXPECT_EQ(f.m_nField, 3);
    EXPECT_EQ(f.m_strCaption, CString("金额"));
    EXPECT_EQ(f.m_nX, 100);
    EXPECT_EQ(f.m_nY, 200);
    EXPECT_EQ(f.m_nFontSize, 14);
    EXPECT_EQ(f.m_nWeight, 700);
    EXPECT_EQ(f.m_nItalic, 1);
    EXPECT_EQ(f.m_nUnderline, 1);
    EXPECT_EQ(f.m_nCharsPerLine, 2);
    EXPECT_EQ(f.m_strFace, CString("黑体"));
    CSysCsTabRecord back;
    f.ToRecord(back);
    // The string comes back unchanged, so writing packs the sixth number the same way as reading
    // unpacks it.
    EXPECT_EQ(back.CsVal, CString("100 200 14 700 1 21 黑体"));
    EXPECT_EQ(back.CsN, 3);

    // Fewer numbers keep the defaults; unreadable numbers read as 0; a long face is cut whole.
    row.Set(7, 4, "", "50 x 9");
    f.FromRecord(row);
    EXPECT_EQ(f.m_nX, 50);
    EXPECT_EQ(f.m_nY, 0);
    // The 9 that ends the string is not taken as the font size.
    EXPECT_EQ(f.m_nFontSize, 14);
    // The object held 黑体 from the row before. Getting 宋体 shows that reading starts from the
    // defaults and not from the old values.
    EXPECT_EQ(f.m_strFace, CString("宋体"));
    row.Set(7, 5, "", "1 2 3 4 0 0 AB一二三四五六七八九十一二三四五");
    f.FromRecord(row);
    // AB takes 2 bytes and the 14 characters after it 28. The next one would need bytes 31 and 32,
    // so it is dropped whole.
    EXPECT_EQ(f.m_strFace, CString("AB一二三四五六七八九十一二三四"));  // 30 bytes, not a lone lead byte
}

TEST(QxPrintField, ThreeLinesAreCentredOnThePosition) {
    QImage page(800, 1000, QImage::Format_RGB32);
    CDC dc;
    ASSERT_TRUE(dc.BeginImage(&page));
    // From here the context notes its calls as text, and the positions are read from those notes
    // instead of from pixels.
    dc.StartRecording();
    CQxPrintField f = Field(1, "", "AAAAAA", 2);
    f.m_nX = 300;
    f.m_nY = 900;
    CQxPrintJob::PrintField(&dc, f);
    // Field positions are in tenths of a millimetre, while HORZSIZE and VERTSIZE are in
    // millimetres, hence the factor 0.1. An x of 300 lies 30 mm from the left.
    const double kx = dc.GetDeviceCaps(HORZRES) * 0.1 / dc.GetDeviceCaps(HORZSIZE);
    const double ky = dc.GetDeviceCaps(VERTRES) * 0.1 / dc.GetDeviceCaps(VERTSIZE);
    // The cut to whole pixels must match the one made in printing, or the exact comparisons below
    // could be off by one.
    const int x = static_cast<int>(300 * kx), y = static_cast<int>(900 * ky);
    std::vector<CString> outs;
    for (const CString& r : dc.GetRecording())
        if (r.Find("TextOut") == 0) outs.push_back(r);
    // ASSERT, because the three entries are indexed right after this.
    ASSERT_EQ(outs.size(), 3u);
    int x0 = 0, y0 = 0, y1 = 0, y2 = 0;
    std::sscanf(outs[0].GetString(), "TextOut %d %d", &x0, &y0);
    std::sscanf(outs[1].GetString(), "TextOut %*d %d", &y1);
    std::sscanf(outs[2].GetString(), "TextOut %*d %d", &y2);
    const int h = y1 - y0;
    EXPECT_GT(h, 0);
    EXPECT_EQ(x0, x);
    // The middle line sits on the position itself: with three lines the first starts one line
    // height above y and the last one below it.
    EXPECT_EQ(y0, y - h);
    EXPECT_EQ(y2 - y1, h);
}

class QxPrintJobTest : public PrintFixture {};

TEST_F(QxPrintJobTest, PaperAndFieldsInTheSettingsTable) {
    CQxPrintJob job;
    // Nothing is stored for type 12 yet, so this gives the default, A4 in tenths of a millimetre.
    job.LoadPaperSize(12, &db);
    EXPECT_EQ(job.m_nPaperWidth, 2100);
    EXPECT_EQ(job.m_nPaperLength, 2970);
    job.m_nPaperWidth = 2410;
    job.m_nPaperLength = 1400;
    job.SavePaperSize(12, &db);
    job.SavePaperSize(12, &db);
    CQxPrintJob other;
    other.LoadPaperSize(12, &db);
    EXPECT_EQ(other.m_nPaperWidth, 2410);
    EXPECT_EQ(other.m_nPaperLength, 1400);
    CSysCsTabRecord paper;
    // The paper size lives in the same table as the fields, as number 0 of its type. One row after
    // two saves shows that saving replaces.
    ASSERT_EQ(CSysCsTabRecord(&db).Select(12, 0, paper), 1);
    EXPECT_EQ(paper.CsNa, CString("纸张尺寸"));

    // Saved with number 2 first, so the order checked below comes from loading by number and not
    // from the order of saving.
    CQxPrintField b = Field(2, "日期", "", 0), a = Field(1, "户名", "", 8);
    b.Save(12, &db);
    a.Save(12, &db);
    CQxPrintFieldArray fields;
    // Two, not three: the paper row stored under the same type isn't taken for a field.
    EXPECT_EQ(CQxPrintJob::LoadFields(12, fields, &db), 2);
    EXPECT_EQ(fields[0].m_strCaption, CString("户名"));
    EXPECT_EQ(fields[0].m_nCharsPerLine, 8);
    EXPECT_EQ(fields[1].m_strCaption, CString("日期"));
    CQxPrintField one;
    EXPECT_EQ(one.Load(12, 2, &db), 1);
    EXPECT_EQ(one.m_strCaption, CString("日期"));
    EXPECT_EQ(one.Load(12, 9, &db), 0);
    // The object held field 2 from the load before; a miss must not leave those values looking
    // like a result.
    EXPECT_EQ(one.m_nField, 0);
    // The results are told apart: 1 for found, 0 for no such field, -1 for no database.
    EXPECT_EQ(one.Load(12, 1, nullptr), -1);
}

// A job of three pages that notes the pages it prints.
class PagesJob : public CQxPrintJob {
public:
    // The base class goes first and may refuse, for instance on cancel; the page count is only set
    // for a run that goes on.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        if (!CQxPrintJob::OnPreparePrinting(pInfo)) return FALSE;
        pInfo->SetMaxPage(3);
        return TRUE;
    }
    // Here the range is set before the base class does its part, so that the print dialog is
    // offered pages 1 to 3.
    BOOL DoPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->SetMaxPage(3);
        return CQxPrintJob::DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { ++begun; }
    // Notes the page number in the order of printing, then lets the base class print the fields.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        pages.push_back(static_cast<int>(pInfo->m_nCurPage));
        CQxPrintJob::OnPrint(pDC, pInfo);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override {
        ++ended;
        // Taken at this moment because a check after Print returns could not tell whether the
        // window was enabled before or after this call.
        mainEnabledAtEnd = AfxGetMainWnd() && AfxGetMainWnd()->IsWindowEnabled();
    }
    std::vector<int> pages;
    int begun = 0, ended = 0;
    bool mainEnabledAtEnd = false;
};

class MainWindowFixture : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        main.CreateEx(0, nullptr, "凭证打印", WS_OVERLAPPED | WS_CAPTION, CRect(0, 0, 200, 100), nullptr, 0);
        // The print run finds the window to disable, and the document name, through this pointer.
        AfxGetApp()->m_pMainWnd = &main;
    }
    void TearDown() override {
        // Cleared before the window member is destroyed, so the application never points to a dead
        // window.
        AfxGetApp()->m_pMainWnd = nullptr;
        PrintFixture::TearDown();
    }
    CWnd main;
};

TEST_F(MainWindowFixture, PagesPrintDescendingWhenToIsBelowFrom) {
    const std::string pdf = dir.file("pages.pdf");
    // From page 3 to page 1: the run keeps the user's order and counts down instead of swapping
    // the two.
    pdfPrinter.ChooseInPrintDialog(pdf, 3, 1);
    PagesJob job;
    job.m_Fields.Add(Field(1, "", "第一栏", 0));
    job.Print(ID_FILE_PRINT);
    ASSERT_EQ(prompts.printRequests.size(), 1u);
    EXPECT_EQ(prompts.printRequests[0].minPage, 1);
    EXPECT_EQ(prompts.printRequests[0].maxPage, 3);
    EXPECT_EQ(job.pages, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(PdfPages(pdf), 3u);
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_EQ(job.begun, 1);
    EXPECT_EQ(job.ended, 1);
    EXPECT_TRUE(prompts.messages.empty());

    // Pages beyond the range are clamped to it.
    pdfPrinter.ChooseInPrintDialog(pdf, 2, 9);
    PagesJob clamped;
    clamped.Print(ID_FILE_PRINT);
    // Page 9 is brought down to the last page, 3, so 2 to 9 prints 2 and 3.
    EXPECT_EQ(clamped.pages, (std::vector<int>{2, 3}));
}

TEST_F(MainWindowFixture, CancelAndFailuresEndTheRunWithTheWindowEnabled) {
    // Cancel in the print dialog: nothing begins, nothing is said.
    PagesJob cancelled;
    // No answer is waiting for the print dialog, which counts as cancel.
    cancelled.Print(ID_FILE_PRINT);
    EXPECT_EQ(cancelled.begun, 0);
    EXPECT_TRUE(prompts.messages.empty());

    // A document that cannot start: the message, the window enabled, the end still run.
    pdfPrinter.ChooseInPrintDialog(dir.file("no/such/folder/x.pdf"));
    PagesJob failed;
    failed.Print(ID_FILE_PRINT);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("无法启动打印作业。"));
    EXPECT_TRUE(failed.pages.empty());
    // OnEndPrinting still runs once although no page was printed, so whatever a job sets up in
    // OnBeginPrinting can be released there.
    EXPECT_EQ(failed.ended, 1);
    EXPECT_TRUE(failed.mainEnabledAtEnd);
    EXPECT_TRUE(main.IsWindowEnabled());

    // Print to file: the save dialog asks for the file, cancel there ends the run.
    prompts.printAnswers.push_back([&](vx::win::PrintDialogRequest& r) {
        // The answer names an output file already, yet the tick for printing to file still brings
        // up the save dialog with its own suggestion, Output.prn.
        r.printerName = "";
        r.outputFile = dir.file("direct.pdf").c_str();
        r.printToFile = TRUE;
        return TRUE;
    });
    PagesJob toFile;
    toFile.Print(ID_FILE_PRINT);
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].title, CString("印出到文件"));
    EXPECT_EQ(prompts.fileRequests[0].fileName, CString("Output.prn"));
    EXPECT_EQ(prompts.fileRequests[0].defExt, CString("prn"));
    EXPECT_EQ(prompts.fileRequests[0].filter, CString("打印机文件 (*.prn)|*.prn|所有文件 (*.*)|*.*||"));
    EXPECT_EQ(toFile.begun, 0);
}

TEST_F(MainWindowFixture, DirectPrintNeedsNoDialogOnceAFileIsChosen) {
    // The file is chosen beforehand and doesn't exist yet in the new folder, so there is nothing
    // to ask about.
    printer.SetPdfFile(dir.file("direct.pdf").c_str());
    PagesJob job;
    job.Print(ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(prompts.printRequests.empty());
    EXPECT_EQ(job.pages, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PdfPages(dir.file("direct.pdf")), 3u);
}

TEST(QxPrintJob, DocumentNameIsTheCaptionCutWhole) {
    CWnd main;
    main.CreateEx(0, nullptr, "一二三四五六七八九十一二三四五六", WS_OVERLAPPED | WS_CAPTION, CRect(0, 0, 100, 50), nullptr, 0);
    AfxGetApp()->m_pMainWnd = &main;
    // Of the 16 characters (32 bytes) 15 remain. A limit of 31 bytes would split the last one, so
    // it is left out whole.
    EXPECT_EQ(CQxPrintJob::DocumentName(), CString("一二三四五六七八九十一二三四五"));
    // The window is local to this test, so the pointer must be cleared before it goes out of
    // scope.
    AfxGetApp()->m_pMainWnd = nullptr;
}

}  // namespace
