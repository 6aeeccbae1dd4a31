// The application's printer: a direct run into the PDF printer asks before it
// replaces the file it writes into.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/win/PrintDialog.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/WinDefs.h"
#include "PrintFixture.h"

namespace {

class DirectPrintTest : public uitest::PrintFixture {
protected:
    BOOL RunDirect() {
        CPrintInfo info;
        info.m_bDirect = TRUE;
        return printer.PreparePrintRun(&info);
    }
};

TEST_F(DirectPrintTest, ADirectRunAsksBeforeReplacingThePdfFileAndNoLetsTheDialogChooseAnother) {
    const std::string file = dir.file("print.pdf");
    PrinterPageRequest request = {2100, 2970, 0, 0, 100, 100, 100, 100, 0, 0};
    ASSERT_TRUE(printer.PreparePrinter(request));  // an A4 page on the PDF printer
    printer.SetPdfFile(file.c_str());

    // No file there yet: nothing to ask.
    std::remove(file.c_str());
    EXPECT_TRUE(RunDirect());
    EXPECT_TRUE(prompts.messages.empty());

    // The file of the last run is there: asked; Yes prints over it without the dialog.
    std::ofstream(file) << "%PDF-1.4 last run";
    prompts.messageAnswers.push_back(IDYES);
    EXPECT_TRUE(RunDirect());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "文件“" + CString(file.c_str()) + "”已存在，要替换它吗？");
    EXPECT_EQ(prompts.messages[0].type & (MB_YESNO | MB_ICONQUESTION), static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(printer.GetPdfFile(), CString(file.c_str()));

    // No: the print dialog opens and its file is the one written.
    const std::string other = dir.file("other.pdf");
    prompts.messageAnswers.push_back(IDNO);
    pdfPrinter.ChooseInPrintDialog(other);
    EXPECT_TRUE(RunDirect());
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(prompts.printAnswers.empty());
    EXPECT_EQ(printer.GetPdfFile(), CString(other.c_str()));

    // No, then the dialog cancelled: nothing is printed.
    std::ofstream(other) << "%PDF-1.4 other";
    prompts.messageAnswers.push_back(IDNO);
    prompts.printAnswers.push_back([](vx::win::PrintDialogRequest&) { return FALSE; });
    EXPECT_FALSE(RunDirect());
}

}  // namespace
