#pragma once
// What the card tests share: an application with a parameter database, its
// printer set to the PDF printer, prompts answered by the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/YearFileFixture.h"
#include "platform/win/QtPrintSpooler.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxPrinterSettings.h"

namespace cardtest {

class CardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        param = app.GetParamDatabase();
        param->Create(dir.file("vexlor.PST").c_str());
        param->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        // The application's printer serves the layout and the print runs alike.
        printer.SelectPrinter("");  // the PDF printer, never a real one
    }
    void TearDown() override { vx::win::ProgramPrintSpooler().SetPdfOutputFile(""); }
    // The next print dialog chooses the PDF printer writing `file`.
    void AnswerPrintDialog(const std::string& file) {
        prompts.printAnswers.push_back([file](vx::win::PrintDialogRequest& r) {
            r.printerName = "";
            r.outputFile = file.c_str();
            return TRUE;
        });
    }
    void Store(int key, int item, const char* value) {
        param->Execute(FormatString("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9003,%d,'%d','%s')", key, item,
                                    value));
    }

    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    CDaoDatabase* param = nullptr;
    vxtest::TestPrompts prompts;
    CQxPrinterSettings& printer = app.GetPrinterSettings();
};

}  // namespace cardtest
