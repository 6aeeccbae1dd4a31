// Paper forms on a real printer device: the PDF printer of the Qt print
// spooler, with its messages answered through the prompt hook.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "core/util/PaperForm.h"
#include "platform/win/DC.h"
#include "platform/win/QtPrintSpooler.h"
#include "platform/win/WinDefs.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// 72 points and 254 tenths of a millimetre both make one inch, so 2100 becomes about 595.3 points.
// The divisor must stay floating point: as integers, 72 / 254 would be 0.
constexpr double kPointsPerTenthMm = 72 / 254.0;

class PdfPrinterPaper : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests set up and inspect this spooler directly, so it must be the installed one. A
        // fatal failure here keeps the test body from running.
        ASSERT_EQ(vx::GetPrintSpooler(), &spooler);  // installed with the ports at start
        spooler.SetPdfOutputFile(m_dir.file("out.pdf").c_str());
        // Forms live in the program-wide spooler and outlast a test. Clearing them here and in
        // TearDown keeps the form counts below independent of test order.
        spooler.FormsOf("").clear();
    }
    void TearDown() override {
        spooler.SetPdfOutputFile("");
        spooler.FormsOf("").clear();
    }
    static PrinterPageRequest Request(int w, int l, bool landscape, int margin) {
        // Slots 0-1 are paper width and length in tenths of a millimetre, 2-3 the printable size,
        // 4-7 the margins with the left one first, and 8 the orientation on input.
        // ApplyPrinterPaper writes its results into the same array.
        return {w, l, 0, 0, margin, margin, margin, margin, landscape ? 1 : 0, 0};
    }
    // Prints one page on the device context and gives the page size of the file in points.
    std::pair<double, double> PrintedPage(vx::PrinterDeviceContext* dc) {
        CDC* cdc = vx::win::GetPrinterCDC(dc);
        EXPECT_NE(cdc, nullptr);
        // ASSERT macros cannot be used in a function that returns a value, so a failure returns a
        // zero size, which then fails the caller's size checks too.
        if (!cdc || cdc->StartDoc("纸张") <= 0) return {0, 0};
        cdc->StartPage();
        cdc->TextOut(0, 0, "左上角");
        cdc->EndPage();
        cdc->EndDoc();
        auto pages = vxtest::PdfPageSizes(m_dir.file("out.pdf"));
        // Holds for a second print within one test as well: the new job has to replace out.pdf,
        // not append to it.
        EXPECT_EQ(pages.size(), 1u);
        return pages.empty() ? std::pair<double, double>{0, 0} : pages[0];
    }

    vx::win::QtPrintSpooler& spooler = vx::win::ProgramPrintSpooler();
    vxtest::TestPrompts prompts;
    vxtest::TempDir m_dir;
};

TEST_F(PdfPrinterPaper, A4InBothOrientations) {
    PrinterPageRequest req = Request(2100, 2970, false, 100);
    std::unique_ptr<vx::PrinterDeviceContext> dc;
    auto mode = ApplyPrinterPaper("", req, &dc);
    ASSERT_TRUE(mode);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(mode->paperSize, 9);
    EXPECT_NEAR(req[0], 2100, 2);
    EXPECT_NEAR(req[1], 2970, 2);
    EXPECT_EQ(req[2], 2100);  // printable to the edges
    EXPECT_EQ(req[3], 2970);
    // The margins of 100 that were asked for have been overwritten with the device's own
    // unprintable margins, which are 0 here.
    for (int i = 4; i < 8; ++i) EXPECT_EQ(req[i], 0) << i;
    EXPECT_GT(req[8], 0);
    EXPECT_EQ(req[8], req[9]);
    auto page = PrintedPage(dc.get());
    EXPECT_NEAR(page.first, 2100 * kPointsPerTenthMm, 1);
    EXPECT_NEAR(page.second, 2970 * kPointsPerTenthMm, 1);

    // The request is built anew because the previous call overwrote its slots.
    req = Request(2100, 2970, true, 100);
    mode = ApplyPrinterPaper("", req, &dc);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->orientation, vx::kOrientLandscape);
    EXPECT_NEAR(req[0], 2970, 2);
    EXPECT_NEAR(req[1], 2100, 2);
    page = PrintedPage(dc.get());
    EXPECT_NEAR(page.first, 2970 * kPointsPerTenthMm, 1);
    EXPECT_NEAR(page.second, 2100 * kPointsPerTenthMm, 1);
    // A4 is matched by a standard paper in both orientations, so no custom form may be left
    // behind.
    EXPECT_TRUE(spooler.FormsOf("").empty());
}

TEST_F(PdfPrinterPaper, OddSizePrintsOnTheProgramsForm) {
    PrinterPageRequest req = Request(2410, 1400, false, -1);
    std::unique_ptr<vx::PrinterDeviceContext> dc;
    auto mode = ApplyPrinterPaper("", req, &dc);
    ASSERT_TRUE(mode);
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(spooler.FormsOf("").size(), 1u);
    EXPECT_EQ(spooler.FormsOf("")[0].name, CString("Vexlor自定义纸"));
    // Forms are measured in thousandths of a millimetre: 2410 tenths times 100 gives 241000.
    EXPECT_EQ(spooler.FormsOf("")[0].width, 241000);
    EXPECT_NEAR(req[0], 2410, 2);
    EXPECT_NEAR(req[1], 1400, 2);
    auto page = PrintedPage(dc.get());
    EXPECT_NEAR(page.first, 2410 * kPointsPerTenthMm, 1);
    EXPECT_NEAR(page.second, 1400 * kPointsPerTenthMm, 1);

    // The next odd size replaces the form.
    req = Request(1000, 1000, false, -1);
    ASSERT_TRUE(ApplyPrinterPaper("", req));
    ASSERT_EQ(spooler.FormsOf("").size(), 1u);
    EXPECT_EQ(spooler.FormsOf("")[0].width, 100000);
}

TEST_F(PdfPrinterPaper, MessagesGoThroughThePromptHook) {
    // The PDF page has no unprintable margin: a wanted margin of 0 is too small.
    PrinterPageRequest req = {2100, 2970, 0, 0, 0, 10, 10, 10, 0, 0};
    // Only slot 4, the left margin, is 0; the other three are 10 and pass, so the single message
    // names the left side.
    EXPECT_FALSE(ApplyPrinterPaper("", req));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("左边距太小！"));
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));

    // A size of -1 by -1 selects no paper: the call shows the list of forms and still returns
    // false.
    req = Request(-1, -1, false, -1);
    EXPECT_FALSE(ApplyPrinterPaper("", req));
    // Messages accumulate over the test, so each step checks the next index.
    ASSERT_EQ(prompts.messages.size(), 2u);
    const CString list = prompts.messages[1].text;
    EXPECT_EQ(prompts.messages[1].type, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(list.Find("宽×长(mm)\t名称\n"), 0);
    // The line breaks on both sides make this match a whole row, and a position above 0 puts it
    // after the header.
    EXPECT_GT(list.Find("\n210.0×297.0\tA4\n"), 0);

    // A printer that is not there cannot take the program's form.
    req = Request(2100, 2970, false, -1);
    EXPECT_FALSE(ApplyPrinterPaper("没有这台打印机", req));
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[2].text, CString("打开打印机“没有这台打印机”失败！"));
    EXPECT_EQ(prompts.messages[2].type, UINT(MB_OK | MB_ICONERROR));
}

}  // namespace
