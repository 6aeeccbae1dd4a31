/*
 * Fits a print request to a printer. ApplyPrinterPaper looks up the port, has FindPrinterPaper
 * turn the size into a paper code, takes the printer's setting from the spooler and lets
 * ApplyPaperToDevMode merge the code into it and measure the resulting page. The setting is
 * returned only if that page passes the size and margin checks. The request array carries data
 * both ways, so its inputs must be read before the measurement overwrites them. When no listed
 * paper suits and user forms are supported, a form is added and the list scanned again.
 */
#include "core/util/PaperForm.h"

#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "core/util/TextHelpers.h"
#include "platform/base/MessageBoxPort.h"

// AddCustomPaperForm deletes and adds under this one name, so a new size replaces the form of an
// earlier call.
const char* const kCustomPaperFormName = "Vexlor自定义纸";

namespace {

// A size counts as the same paper when it differs by less than 1 mm.
constexpr int kSizeTolerance = 10;
// A paper name holds at most 64 bytes.
constexpr int kPaperNameBytes = 64;

void ShowError(const CString& text) { vx::ShowMessageBox(text, vx::kMbOk | vx::kMbIconError); }

// The bound is strict: 2109 matches 2100, 2110 does not. The long long parameters keep the
// subtraction from overflowing for int sizes.
bool Near(long long a, long long b) { return std::llabs(a - b) < kSizeTolerance; }

// Scans the printer's papers for the size: a paper with code 256 or one within
// the tolerance ends the scan with its code.
bool ScanPapers(LPCTSTR printerName, LPCTSTR port, int width, int length, WORD& code) {
    // Width and length are compared in the given order only, so a paper listed as 2970 by 2100
    // does not match a request for 2100 by 2970. Without a match, code stays untouched.
    CStringArray names;
    CWordArray codes;
    CPaperSizeArray sizes;
    const int count = ListPrinterPapers(printerName, port, names, codes, sizes);
    for (int i = 0; i < count; ++i) {
        // The driver's order decides: a user-size entry ahead of a matching paper wins, and the
        // caller then has to pass the size itself.
        if (codes[i] == vx::kPaperUser) {
            code = vx::kPaperUser;
            return true;
        }
        if (Near(sizes[i].width, width) && Near(sizes[i].length, length)) {
            code = codes[i];
            return true;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<vx::PrinterDevMode> ApplyPrinterPaper(LPCTSTR printerName, PrinterPageRequest& request,
                                                      std::unique_ptr<vx::PrinterDeviceContext>* pDC) {
    // Copied now because the measurement puts the unprintable margins into these same entries.
    const std::int32_t wanted[4] = {request[4], request[5], request[6], request[7]};
    CString port;
    if (!GetPrinterPort(printerName, port)) return nullptr;
    // Entry 8 must be read here; later it holds the horizontal resolution.
    const short orientation = request[8] ? vx::kOrientLandscape : vx::kOrientPortrait;
    const int width = request[0];
    const int length = request[1];
    if (width == -1 && length == -1) {
        ShowPrinterPapers(printerName, port);
        return nullptr;
    }
    WORD code = 0;
    if (!FindPrinterPaper(printerName, port, width, length, code)) return nullptr;

    vx::PrintSpooler* spooler = vx::GetPrintSpooler();
    std::unique_ptr<vx::PrinterDevMode> mode = spooler ? spooler->GetPrinterSetting(printerName) : nullptr;
    if (!mode) {
        ShowError(FormatString("测试打印机“%s”失败！", printerName ? printerName : ""));
        return nullptr;
    }
    // From here on the request holds measured values, even if a check below returns null, so a
    // caller that tries again must refill it.
    if (!ApplyPaperToDevMode(printerName, code, width, length, orientation, *mode, request, pDC)) return nullptr;

    // The page must have the wanted size, within 1 mm, in either orientation.
    long long w = width, l = length;
    if (orientation == vx::kOrientLandscape) std::swap(w, l);
    const long long measuredW = request[0], measuredL = request[1];
    const bool fits = (Near(w, measuredW) && Near(l, measuredL)) || (Near(w, measuredL) && Near(l, measuredW));
    if (!fits) {
        ShowError("打印机不支持这种规格的纸张！");
        return nullptr;
    }

    const bool checkMargins = !(wanted[0] == -1 && wanted[1] == -1 && wanted[2] == -1 && wanted[3] == -1);
    if (checkMargins) {
        static const char* const kSides[4] = {"左", "上", "右", "下"};
        for (int i = 0; i < 4; ++i) {
            // The wanted margin must be larger than the unprintable one: with 42 unprintable, 43
            // passes and 42 is refused. The first side that fails ends the check.
            if (request[4 + i] >= wanted[i]) {
                ShowError(FormatString("%s边距太小！", kSides[i]));
                return nullptr;
            }
        }
    }
    return mode;
}

BOOL GetPrinterPort(LPCTSTR printerName, CString& port) {
    port.Empty();
    vx::PrintSpooler* spooler = vx::GetPrintSpooler();
    std::vector<vx::LocalPrinter> printers;
    // FALSE means only that the listing failed; an unknown printer name still gives TRUE with an
    // empty port.
    if (!spooler || !spooler->EnumLocalPrinters(printers)) return FALSE;
    const CString name = printerName ? printerName : "";
    for (const vx::LocalPrinter& printer : printers) {
        if (printer.name.Compare(name) == 0) {
            port = printer.port;
            break;
        }
    }
    return TRUE;
}

int ListPrinterPapers(LPCTSTR printerName, LPCTSTR port, CStringArray& names, CWordArray& codes,
                      CPaperSizeArray& sizes) {
    vx::PrintSpooler* spooler = vx::GetPrintSpooler();
    if (!spooler) return 0;
    const CString printer = printerName ? printerName : "";
    const CString portText = port ? port : "";
    std::vector<vx::PaperSize> paperSizes;
    // The number of sizes sets the number of papers. Shorter name or code lists are filled up
    // below, so that one index fits all three arrays.
    const int count = spooler->GetPaperSizes(printer, portText, paperSizes);
    if (count <= 0) return 0;
    std::vector<CString> paperNames;
    std::vector<WORD> paperCodes;
    spooler->GetPaperNames(printer, portText, paperNames);
    spooler->GetPaperCodes(printer, portText, paperCodes);
    for (int i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(i);
        const CString name = at < paperNames.size() ? paperNames[at] : CString();
        // The cut at 64 bytes can split a double-byte character, whose leftover half is then
        // dropped.
        names.Add(DropBrokenTrailByte(name.Left(kPaperNameBytes)));
        codes.Add(at < paperCodes.size() ? paperCodes[at] : WORD(0));
        sizes.Add(at < paperSizes.size() ? paperSizes[at] : vx::PaperSize());
    }
    return count;
}

int ShowPrinterPapers(LPCTSTR printerName, LPCTSTR port) {
    CStringArray names;
    CWordArray codes;
    CPaperSizeArray sizes;
    const int count = ListPrinterPapers(printerName, port, names, codes, sizes);
    CString text = "宽×长(mm)\t名称\n";
    // Sizes are in 0.1 mm, so 2100 is shown as 210.0.
    for (int i = 0; i < count; ++i)
        text.AppendFormat("%.1lf×%.1lf\t%s\n", sizes[i].width / 10.0, sizes[i].length / 10.0, names[i].GetString());
    vx::ShowMessageBox(text, vx::kMbOk | vx::kMbIconInformation);
    return count;
}

BOOL FindPrinterPaper(LPCTSTR printerName, LPCTSTR port, int width, int length, WORD& code) {
    if (ScanPapers(printerName, port, width, length, code)) return TRUE;
    vx::PrintSpooler* spooler = vx::GetPrintSpooler();
    if (!spooler || !spooler->SupportsUserForms()) {
        // Without user forms the size itself is given to the printer.
        code = vx::kPaperUser;
        return TRUE;
    }
    // A failed add has already shown its message, so none is added here.
    if (!AddCustomPaperForm(printerName, width, length)) return FALSE;
    // The paper code of the new form is not returned by the add; it is found by listing the papers
    // again.
    if (ScanPapers(printerName, port, width, length, code)) return TRUE;
    ShowError("该打印机不支持这种规格的纸张！");
    return FALSE;
}

BOOL AddCustomPaperForm(LPCTSTR printerName, int width, int length) {
    const CString printer = printerName ? printerName : "";
    vx::PrintSpooler* spooler = vx::GetPrintSpooler();
    std::unique_ptr<vx::PrinterFormAccess> access = spooler ? spooler->OpenPrinterForms(printer) : nullptr;
    if (!access) {
        ShowError(FormatString("打开打印机“%s”失败！", printer.GetString()));
        return FALSE;
    }
    access->DeleteForm(kCustomPaperFormName);
    // Micrometres, with the imageable area 0.1 mm inside every edge.
    const long long widthUm = static_cast<long long>(width) * 100;
    const long long lengthUm = static_cast<long long>(length) * 100;
    BOOL added = FALSE;
    // The products are formed in long long, so a large size cannot overflow before this test. One
    // that does not fit a LONG skips the add and ends in the same message as a refused form.
    if (widthUm <= std::numeric_limits<LONG>::max() && lengthUm <= std::numeric_limits<LONG>::max()) {
        vx::PaperFormInfo form;
        form.name = kCustomPaperFormName;
        form.width = static_cast<LONG>(widthUm);
        form.length = static_cast<LONG>(lengthUm);
        // For a width of 2100 the form is 210000 wide and its imageable area runs from 100 to
        // 209900.
        form.imageLeft = 100;
        form.imageTop = 100;
        form.imageRight = static_cast<LONG>(widthUm - 100);
        form.imageBottom = static_cast<LONG>(lengthUm - 100);
        added = access->AddForm(form);
    }
    if (!added) ShowError("设置纸张格式失败！");
    access.reset();  // closes the printer
    return added;
}

BOOL ApplyPaperToDevMode(LPCTSTR printerName, WORD code, int width, int length, short orientation,
                         vx::PrinterDevMode& mode, PrinterPageRequest& request,
                         std::unique_ptr<vx::PrinterDeviceContext>* pDC) {
    vx::PrintSpooler* spooler = vx::GetPrintSpooler();
    if (!spooler) return FALSE;
    const CString printer = printerName ? printerName : "";
    mode.paperSize = code;
    mode.paperWidth = width;
    mode.paperLength = length;
    mode.orientation = orientation;
    // Assigned, not added, so flags set earlier are dropped. Width and length are stored in any
    // case but flagged only for the user size; otherwise the code alone names the paper.
    mode.fields = vx::kDmPaperSize | vx::kDmOrientation;
    if (code == vx::kPaperUser) mode.fields |= vx::kDmPaperWidth | vx::kDmPaperLength;
    // Must come before the device context is made, since that is created from the merged setting.
    spooler->MergePrinterSetting(printer, mode);

    std::unique_ptr<vx::PrinterDeviceContext> local;
    // With pDC the caller's pointer is assigned directly: a context it held is released, and a
    // failed creation leaves it null.
    std::unique_ptr<vx::PrinterDeviceContext>& dc = pDC ? *pDC : local;
    dc = spooler->CreatePrinterDC(printer, mode);
    if (!dc) return FALSE;

    LONG horz[4], vert[4];
    MeasurePrinterPage(*dc, horz, vert);
    // Horizontal values go to the even entries and vertical ones to the odd, which yields the
    // margin order left, top, right, bottom in 4 to 7. Dividing by 100 turns micrometres into 0.1
    // mm, dropping the rest: 210016 becomes 2100.
    for (int i = 0; i < 4; ++i) {
        request[2 * i] = horz[i] / 100;
        request[2 * i + 1] = vert[i] / 100;
    }
    request[8] = dc->GetDeviceCaps(vx::kCapsLogPixelsX);
    request[9] = dc->GetDeviceCaps(vx::kCapsLogPixelsY);
    return TRUE;
}

void MeasurePageFromCaps(int pixelsPerInch, int physicalPixels, int printableMm, int offsetPixels, LONG values[4]) {
    // Pixels per micrometre times 1000: the resolution over 25.4 mm, as the
    // single-precision factor of inches per millimetre gives it.
    const double perMm = pixelsPerInch * 0.0393699996901581;
    // At 600 dots per inch, 4961 pixels give 210016 micrometres. A resolution of zero gives 0
    // instead of a division by zero.
    const LONG physical = perMm > 0 ? static_cast<LONG>(physicalPixels * 1000.0 / perMm) : 0;
    const LONG printable = printableMm * 1000;
    const LONG nearMargin = perMm > 0 ? static_cast<LONG>(offsetPixels * 1000.0 / perMm) : 0;
    // The far margin is what remains: 210016 less a near margin of 4233 (100 pixels) and 203000
    // printable leaves 2783. Since the printable size comes in whole millimetres, the remainder
    // can fall below zero and is then stored as 0.
    const LONG farMargin = physical - nearMargin - printable;
    values[0] = physical;
    values[1] = printable;
    values[2] = nearMargin;
    values[3] = farMargin > 0 ? farMargin : 0;
}
