// The print dialog and print information: pages, printer choice, device context.
#include <gtest/gtest.h>

#include "platform/win/DC.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/QtPrintSpooler.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// SetMaxPage is read back through m_pPD->m_pd, so a limit set on the print information is the one
// its print dialog holds.
TEST(PrintInfo, OffersEveryPageFromTheFirst) {
    CPrintInfo info;
    EXPECT_EQ(info.GetMinPage(), 1u);
    EXPECT_EQ(info.GetMaxPage(), 0xFFFFu);
    EXPECT_EQ(info.m_nCurPage, 1u);
    EXPECT_TRUE(info.m_bContinuePrinting);
    EXPECT_FALSE(info.m_bDirect);
    info.SetMaxPage(3);
    EXPECT_EQ(info.m_pPD->m_pd.nMaxPage, 3);
}

// One dialog object runs twice: first with no answer queued, then with an answer that plays the
// user.
TEST(PrintDialog, TheAnswerGivesPrinterFilePagesAndPrintToFile) {
    vxtest::TestPrompts prompts;
    CPrintDialog pd(FALSE);
    pd.m_pd.nMinPage = 1;
    pd.m_pd.nMaxPage = 4;
    pd.m_pd.nFromPage = 1;
    pd.m_pd.nToPage = 4;
    pd.SetDeviceName("");
    EXPECT_EQ(pd.DoModal(), IDCANCEL);  // no answer: cancel
    ASSERT_EQ(prompts.printRequests.size(), 1u);
    // The request is recorded even though the dialog was cancelled, and its limits come from m_pd:
    // nMaxPage 4 arrives as maxPage 4.
    EXPECT_EQ(prompts.printRequests[0].maxPage, 4);

    // The answer edits the request in place, and its TRUE becomes IDOK. The range 3 to 2 runs
    // backwards and comes back unswapped, so a caller must be ready for a first page above the
    // last.
    prompts.printAnswers.push_back([](vx::win::PrintDialogRequest& r) {
        r.printerName = "";
        r.outputFile = "/tmp/x.pdf";
        r.fromPage = 3;
        r.toPage = 2;
        r.printToFile = TRUE;
        return TRUE;
    });
    EXPECT_EQ(pd.DoModal(), IDOK);
    EXPECT_EQ(pd.GetFromPage(), 3);
    EXPECT_EQ(pd.GetToPage(), 2);
    EXPECT_TRUE(pd.PrintToFile());
    EXPECT_EQ(pd.GetOutputFile(), CString("/tmp/x.pdf"));
    EXPECT_TRUE(pd.GetDeviceName().IsEmpty());
}

TEST(PrintDialog, DeviceContextOfThePdfPrinterWritesTheDocumentsFile) {
    vxtest::TempDir dir;
    auto& spooler = vx::win::ProgramPrintSpooler();
    spooler.SetPdfOutputFile(dir.file("printer.pdf").c_str());
    CPrintDialog pd(FALSE);
    pd.SetDeviceName("");
    std::unique_ptr<vx::PrinterDevMode> mode = spooler.GetPrinterSetting("");
    ASSERT_TRUE(mode);
    ASSERT_TRUE(pd.CreatePrinterDC(*mode));
    CDC* dc = pd.GetPrinterDC();
    ASSERT_NE(dc, nullptr);
    // Print to file: the document goes into the file named at its start.
    ASSERT_GT(dc->StartDoc("文档", dir.file("tofile.pdf").c_str()), 0);
    dc->StartPage();
    dc->TextOut(10, 10, "打印");
    dc->EndPage();
    dc->EndDoc();
    EXPECT_EQ(vxtest::PdfPageSizes(dir.file("tofile.pdf")).size(), 1u);
    // The name given to StartDoc wins over the spooler's own file, which gets no page.
    EXPECT_TRUE(vxtest::PdfPageSizes(dir.file("printer.pdf")).empty());
    pd.DeletePrinterDC();
    EXPECT_EQ(pd.GetPrinterDC(), nullptr);
    // The spooler is shared by the whole program, so its file name is cleared before the temporary
    // directory goes.
    spooler.SetPdfOutputFile("");
}

}  // namespace
