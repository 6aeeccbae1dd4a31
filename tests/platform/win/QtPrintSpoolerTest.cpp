// The print spooler over Qt: printers, papers, user forms and printer device
// contexts, on the PDF printer only (no real printer is used).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/win/DC.h"
#include "platform/win/QtPrintSpooler.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"

namespace {

// Draws one page on a device context the spooler made.
void PrintOnePage(vx::PrinterDeviceContext* dc) {
    CDC* cdc = vx::win::GetPrinterCDC(dc);
    ASSERT_NE(cdc, nullptr);
    // No file is named here, so the page goes to the file set on the spooler. A failed ASSERT
    // leaves only this helper; the caller then notices the wrong page count.
    ASSERT_GT(cdc->StartDoc("纸张"), 0);
    cdc->StartPage();
    cdc->TextOut(100, 100, "第一页");
    cdc->EndPage();
    cdc->EndDoc();
}

// The vectors run in parallel: index i means the same paper in sizes, names and codes.
struct Listed {
    std::vector<vx::PaperSize> sizes;
    std::vector<CString> names;
    std::vector<WORD> codes;
    int count = 0;
};

// The three queries must return the same count, or an index into one list would not fit the
// others.
Listed ListOf(vx::win::QtPrintSpooler& spooler, const CString& printer) {
    Listed l;
    l.count = spooler.GetPaperSizes(printer, "FILE:", l.sizes);
    EXPECT_EQ(spooler.GetPaperNames(printer, "FILE:", l.names), l.count);
    EXPECT_EQ(spooler.GetPaperCodes(printer, "FILE:", l.codes), l.count);
    return l;
}

// Returns the first match, or -1 if there is none; the checks for duplicate codes rely on its
// being the first.
int IndexOfCode(const Listed& l, WORD code) {
    for (size_t i = 0; i < l.codes.size(); ++i)
        if (l.codes[i] == code) return static_cast<int>(i);
    return -1;
}

// Measures are in micrometres, with a margin of 100 (0.1 mm) on each side: 150000 by 100000 gives
// an imageable area from 100, 100 to 149900, 99900.
vx::PaperFormInfo Form(const char* name, LONG widthUm, LONG lengthUm) {
    return {name, widthUm, lengthUm, 100, 100, widthUm - 100, lengthUm - 100};
}

TEST(QtPrintSpooler, PdfPrinterAndItsPapers) {
    vx::win::QtPrintSpooler spooler;
    std::vector<vx::LocalPrinter> printers;
    ASSERT_TRUE(spooler.EnumLocalPrinters(printers));
    ASSERT_FALSE(printers.empty());
    // The PDF printer comes last, after any printers the machine has, so it is looked for at the
    // back and not at a fixed index.
    EXPECT_EQ(printers.back().name, CString(""));
    EXPECT_EQ(printers.back().port, CString("FILE:"));

    const Listed l = ListOf(spooler, "");
    ASSERT_GT(l.count, 50);
    const int a4 = IndexOfCode(l, 9);
    ASSERT_GE(a4, 0);
    EXPECT_EQ(l.names[a4], CString("A4"));
    // Paper sizes are in tenths of a millimetre: 2100 by 2970 is 210 by 297 mm.
    EXPECT_EQ(l.sizes[a4].width, 2100);
    EXPECT_EQ(l.sizes[a4].length, 2970);
    const int letter = IndexOfCode(l, 1);
    ASSERT_GE(letter, 0);
    EXPECT_EQ(l.sizes[letter].width, 2159);
    EXPECT_EQ(l.sizes[letter].length, 2794);
    // Every code names one paper, and the PDF printer has no free size.
    EXPECT_EQ(IndexOfCode(l, vx::kPaperUser), -1);
    // IndexOfCode finds the first match, so a code used at both 2 and 5 would give 2 for index 5
    // and fail.
    for (size_t i = 0; i < l.codes.size(); ++i) EXPECT_EQ(IndexOfCode(l, l.codes[i]), static_cast<int>(i));

    // A printer that does not exist.
    std::vector<vx::PaperSize> sizes;
    // An unknown printer gives -1, which keeps it apart from a printer with an empty list; the
    // calls that return objects give null.
    EXPECT_EQ(spooler.GetPaperSizes("没有这台打印机", "", sizes), -1);
    EXPECT_FALSE(spooler.GetPrinterSetting("没有这台打印机"));
    EXPECT_FALSE(spooler.OpenPrinterForms("没有这台打印机"));
}

TEST(QtPrintSpooler, UserFormsAreOfferedAsPapers) {
    vx::win::QtPrintSpooler spooler;
    // Counted before any form is added, as the number of standard papers is not fixed here.
    const int standard = ListOf(spooler, "").count;
    auto forms = spooler.OpenPrinterForms("");
    ASSERT_TRUE(forms);
    EXPECT_FALSE(forms->DeleteForm("票据"));  // none yet
    EXPECT_TRUE(forms->AddForm(Form("票据", 150000, 100000)));
    // The name alone decides, even with another size. The first form stays as it was, which the
    // width of 1500 below confirms.
    EXPECT_FALSE(forms->AddForm(Form("票据", 120000, 100000)));  // one form per name
    // Forms without a size or with their imageable area outside the paper.
    EXPECT_FALSE(forms->AddForm(Form("零", 0, 100000)));
    // The right edge at 100100 passes the paper's width of 100000, while the bottom edge at 99900
    // would fit.
    EXPECT_FALSE(forms->AddForm({"外", 100000, 100000, 100, 100, 100100, 99900}));
    EXPECT_FALSE(forms->AddForm(Form("", 100000, 100000)));

    Listed l = ListOf(spooler, "");
    ASSERT_EQ(l.count, standard + 1);
    EXPECT_EQ(l.names.back(), CString("票据"));
    // Form sizes are converted from micrometres to tenths of a millimetre: 150000 / 100 = 1500.
    EXPECT_EQ(l.sizes.back().width, 1500);
    EXPECT_EQ(l.sizes.back().length, 1000);
    // A form gets a code of its own, so a setting can name it by code without carrying its size.
    EXPECT_NE(l.codes.back(), vx::kPaperUser);
    EXPECT_EQ(IndexOfCode(l, l.codes.back()), l.count - 1);

    EXPECT_TRUE(forms->DeleteForm("票据"));
    EXPECT_EQ(ListOf(spooler, "").count, standard);
    EXPECT_TRUE(spooler.FormsOf("").empty());
}

// Merging repairs a setting instead of refusing it: what the printer cannot do is replaced by its
// own default.
TEST(QtPrintSpooler, SettingsMergeToPapersThePrinterHas) {
    vx::win::QtPrintSpooler spooler;
    auto mode = spooler.GetPrinterSetting("");
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->paperSize, 9);  // A4
    EXPECT_EQ(mode->orientation, vx::kOrientPortrait);

    struct Case {
        WORD code;
        DWORD fields;
        LONG width, length;
        WORD mergedCode;
        LONG mergedWidth, mergedLength;
    } cases[] = {
        {1, vx::kDmPaperSize, 0, 0, 1, 2159, 2794},                    // Letter, its size filled in
        {0x3FFF, vx::kDmPaperSize, 0, 0, 9, 2100, 2970},               // no such paper: the printer's own
        {vx::kPaperUser, vx::kDmPaperSize | vx::kDmPaperWidth | vx::kDmPaperLength, 1234, 567,
         vx::kPaperUser, 1234, 567},                                     // a free size
        {vx::kPaperUser, vx::kDmPaperSize, 1234, 567, 9, 2100, 2970},  // a free size without its size
    };
    for (const Case& c : cases) {
        vx::PrinterDevMode m;
        m.paperSize = c.code;
        // The fields bits say which members count. In the last case 1234 by 567 is filled in but
        // not flagged, so the free size is dropped and A4 is used.
        m.fields = c.fields | vx::kDmOrientation;
        m.paperWidth = c.width;
        m.paperLength = c.length;
        // 7 is neither portrait nor landscape, so every case must come back with the printer's
        // portrait.
        m.orientation = 7;
        ASSERT_TRUE(spooler.MergePrinterSetting("", m));
        EXPECT_EQ(m.paperSize, c.mergedCode) << c.code;
        EXPECT_EQ(m.paperWidth, c.mergedWidth) << c.code;
        EXPECT_EQ(m.paperLength, c.mergedLength) << c.code;
        EXPECT_EQ(m.orientation, vx::kOrientPortrait) << c.code;
    }
}

TEST(QtPrintSpooler, DeviceContextPrintsThePaperOfTheSetting) {
    vxtest::TempDir dir;
    vx::win::QtPrintSpooler spooler;
    vx::PrinterDevMode mode;
    mode.fields = vx::kDmPaperSize | vx::kDmOrientation;
    mode.paperSize = 9;
    mode.orientation = vx::kOrientLandscape;
    // The PDF printer needs its file.
    EXPECT_FALSE(spooler.CreatePrinterDC("", mode));

    // The file has to be set before the device context is made, as creation fails without one.
    spooler.SetPdfOutputFile(dir.file("landscape.pdf").c_str());
    auto dc = spooler.CreatePrinterDC("", mode);
    ASSERT_TRUE(dc);
    const int dpi = dc->GetDeviceCaps(vx::kCapsLogPixelsX);
    ASSERT_GT(dpi, 0);
    // Pixels / dpi * 25.4 gives millimetres. Landscape turns A4 round, so the width is 297; the
    // tolerance covers rounding to whole pixels.
    EXPECT_NEAR(dc->GetDeviceCaps(vx::kCapsPhysicalWidth) * 25.4 / dpi, 297, 0.5);
    EXPECT_NEAR(dc->GetDeviceCaps(vx::kCapsPhysicalHeight) * 25.4 / dpi, 210, 0.5);
    EXPECT_EQ(dc->GetDeviceCaps(vx::kCapsHorzSize), 297);  // a PDF page is printable to its edges
    EXPECT_EQ(dc->GetDeviceCaps(vx::kCapsPhysicalOffsetX), 0);
    PrintOnePage(dc.get());
    auto pages = vxtest::PdfPageSizes(dir.file("landscape.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    // PDF pages are measured in points, 72 to the inch: 297 / 25.4 * 72 is about 842, and 210 mm
    // gives about 595.
    EXPECT_NEAR(pages[0].first, 842, 1);
    EXPECT_NEAR(pages[0].second, 595, 1);

    // A user form prints at its own size.
    auto forms = spooler.OpenPrinterForms("");
    ASSERT_TRUE(forms->AddForm(Form("票据", 150000, 100000)));
    const Listed l = ListOf(spooler, "");
    // The form's code is given by the spooler, so it is read from the list, where the new form
    // stands last.
    mode.paperSize = l.codes.back();
    // Portrait leaves the form as defined, even though it is wider than long: about 425 by 283
    // points, not swapped.
    mode.orientation = vx::kOrientPortrait;
    spooler.SetPdfOutputFile(dir.file("form.pdf").c_str());
    dc = spooler.CreatePrinterDC("", mode);
    ASSERT_TRUE(dc);
    PrintOnePage(dc.get());
    pages = vxtest::PdfPageSizes(dir.file("form.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].first, 150 / 25.4 * 72, 1);
    EXPECT_NEAR(pages[0].second, 100 / 25.4 * 72, 1);

    // A code the printer does not have makes no device context.
    mode.paperSize = 0x3FFF;
    // Merging turns this same code into A4, but creation refuses it, so a setting of uncertain
    // origin should be merged first.
    EXPECT_FALSE(spooler.CreatePrinterDC("", mode));
    EXPECT_EQ(vx::win::GetPrinterCDC(nullptr), nullptr);
}

}  // namespace
