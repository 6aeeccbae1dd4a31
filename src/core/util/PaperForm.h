#pragma once
// Printer paper forms: puts the paper size and orientation a document asks for
// on a printer, defines the program's own paper form on the printer when it
// offers no paper of that size, measures the printer's page and checks it
// against the request. Works through the print spooler of the platform layer
// (vx::GetPrintSpooler); its messages go through vx::ShowMessageBox.
//
// Print geometry is in 0.1 mm; a paper is given in portrait form with the
// landscape flag beside it.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/base/Array.h"
#include "platform/base/PrintSpooler.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/Types.h"

// Ten ints filled by the caller and overwritten with the measured page on success:
//   0, 1  in: paper width and length (portrait form), both -1 to show the paper list;
//         out: physical page width and length in the orientation set
//   2, 3  in: not read; out: printable width and length
//   4..7  in: wanted margins left, top, right, bottom, all four -1 for no check;
//         out: unprintable margins left, top, right, bottom
//   8     in: landscape flag (non-zero: landscape); out: horizontal dots per inch
//   9     in: not read; out: vertical dots per inch
using PrinterPageRequest = std::array<std::int32_t, 10>;

// The name of the program's own paper form.
extern const char* const kCustomPaperFormName;

using CPaperSizeArray = CArray<vx::PaperSize, const vx::PaperSize&>;

// Prepares the printer's setting for the request: nothing (null) on failure or
// after showing the paper list. With pDC given, the printer device context made
// for the measurement is handed to it; otherwise it is deleted.
std::unique_ptr<vx::PrinterDevMode> ApplyPrinterPaper(LPCTSTR printerName, PrinterPageRequest& request,
                                                      std::unique_ptr<vx::PrinterDeviceContext>* pDC = nullptr);

// TRUE when the local printers could be listed; port is that of the local
// printer of exactly that name, empty when there is none.
BOOL GetPrinterPort(LPCTSTR printerName, CString& port);

// Appends each paper of the printer to the three arrays, in the driver's order;
// the answer is the number of papers.
int ListPrinterPapers(LPCTSTR printerName, LPCTSTR port, CStringArray& names, CWordArray& codes,
                      CPaperSizeArray& sizes);

// Shows the printer's paper list; the answer is the number of papers.
int ShowPrinterPapers(LPCTSTR printerName, LPCTSTR port);

// TRUE with the paper code to use for a paper of that size (portrait form).
BOOL FindPrinterPaper(LPCTSTR printerName, LPCTSTR port, int width, int length, WORD& code);

// TRUE when the program's paper form of that size was defined on the printer.
BOOL AddCustomPaperForm(LPCTSTR printerName, int width, int length);

// Sets paper and orientation in the setting, lets the driver merge it, makes a
// device context with it and measures the page into entries 0 to 9 of the request.
BOOL ApplyPaperToDevMode(LPCTSTR printerName, WORD code, int width, int length, short orientation,
                         vx::PrinterDevMode& mode, PrinterPageRequest& request,
                         std::unique_ptr<vx::PrinterDeviceContext>* pDC = nullptr);

// Four values per direction in micrometres: physical length, printable length,
// near unprintable margin, far unprintable margin.
void MeasurePageFromCaps(int pixelsPerInch, int physicalPixels, int printableMm, int offsetPixels, LONG values[4]);

// The page of a device context (anything with GetDeviceCaps(int) const).
template <class DC>
void MeasurePrinterPage(const DC& dc, LONG horz[4], LONG vert[4]) {
    MeasurePageFromCaps(dc.GetDeviceCaps(vx::kCapsLogPixelsX), dc.GetDeviceCaps(vx::kCapsPhysicalWidth),
                        dc.GetDeviceCaps(vx::kCapsHorzSize), dc.GetDeviceCaps(vx::kCapsPhysicalOffsetX), horz);
    MeasurePageFromCaps(dc.GetDeviceCaps(vx::kCapsLogPixelsY), dc.GetDeviceCaps(vx::kCapsPhysicalHeight),
                        dc.GetDeviceCaps(vx::kCapsVertSize), dc.GetDeviceCaps(vx::kCapsPhysicalOffsetY), vert);
}
