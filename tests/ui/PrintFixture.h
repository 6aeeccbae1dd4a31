#pragma once
// What the print tests share: a settings database and the program's printer
// set to the PDF printer; pdfPrinter answers the print dialogs with it, writing
// into the temporary folder.

#include <gtest/gtest.h>

#include <string>

#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"
#include "support/qt/PdfPrinter.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxPrinterSettings.h"

namespace uitest {

class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("list.zpf").c_str());
        db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    }
    size_t PdfPages(const std::string& file) { return vxtest::PdfPageSizes(file).size(); }

    vxtest::TempDir dir;
    CDaoDatabase db;
    vxtest::TestPrompts prompts;
    vxtest::PdfPrinter pdfPrinter{prompts};  // the program's printer for the test's life
    CQxPrinterSettings& printer = pdfPrinter.Printer();
};

}  // namespace uitest
