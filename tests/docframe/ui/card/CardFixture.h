#pragma once
// What the card tests share: an application with a parameter database, its
// printer set to the PDF printer (pdfPrinter answers the print dialogs),
// prompts answered by the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/YearFileFixture.h"
#include "support/TempDir.h"
#include "support/qt/PdfPrinter.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxPrinterSettings.h"

namespace cardtest {

class CardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::MakeParamDatabase(app, CString(dir.path().c_str()));
        param = app.GetParamDatabase();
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
    // The application's printer, the PDF printer, serves the layout and the print runs alike.
    vxtest::PdfPrinter pdfPrinter{prompts, printer};
};

}  // namespace cardtest
