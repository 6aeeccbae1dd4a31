#pragma once
// What the print tests share: a settings database, the program's printer set
// to the PDF printer writing into a temporary folder, and print dialogs
// answered with that printer.

#include <gtest/gtest.h>

#include <string>

#include "platform/dao/DaoDatabase.h"
#include "platform/win/QtPrintSpooler.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxPrinterSettings.h"

namespace uitest {

class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("list.zpf").c_str());
        db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        previous = CQxPrinterSettings::SetCurrent(&printer);
        printer.SelectPrinter("");  // the PDF printer, never a real one
    }
    void TearDown() override {
        CQxPrinterSettings::SetCurrent(previous);
        vx::win::ProgramPrintSpooler().SetPdfOutputFile("");
    }
    // The next print dialog chooses the PDF printer writing `file`, with the pages given (0: as offered).
    void AnswerPrintDialog(const std::string& file, int from = 0, int to = 0) {
        prompts.printAnswers.push_back([file, from, to](vx::win::PrintDialogRequest& r) {
            r.printerName = "";
            r.outputFile = file.c_str();
            if (from) r.fromPage = from;
            if (to) r.toPage = to;
            return TRUE;
        });
    }
    size_t PdfPages(const std::string& file) { return vxtest::PdfPageSizes(file).size(); }

    vxtest::TempDir dir;
    CDaoDatabase db;
    vxtest::TestPrompts prompts;
    CQxPrinterSettings printer;
    CQxPrinterSettings* previous = nullptr;
};

}  // namespace uitest
