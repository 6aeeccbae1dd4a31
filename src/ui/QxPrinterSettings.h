#pragma once
// The application's printer: the printer chosen once for the whole run, its
// setting (paper and orientation) and its left and top unprintable margins.
// Whoever prints hands a page request to PreparePrinter; the print jobs then
// make their device context with the kept setting and turn page positions into
// device coordinates by subtracting the kept margins.
//
// The application object owns one and installs it with SetCurrent for the
// whole run (and installs none again at shut-down); without one installed a
// holder of this module serves, so that lists print in any window.
//
//  1. No printer is held until the first PreparePrinter (or SelectPrinter):
//     then the default printer is taken without a dialog (the desktop's default
//     queue, else the first queue, else the PDF printer).
//  2. PreparePrinter builds the setting with ApplyPrinterPaper; on success the
//     setting replaces the held one and entries 4 and 5 of the measured request
//     become the margins. On failure (its messages are shown) nothing changes.
//  3. SelectPrinter takes the printer the print dialog chose; when it is
//     another printer the last request is prepared again for it.
//  4. The PDF printer writes the file the print dialog chose (kept here and
//     given to the print spooler before a device context is made). Before a
//     file is chosen, the page is measured on a file in the temporary folder
//     that nothing is written to.
//  5. PreparePrintRun makes the device context of a print run with the held
//     setting: a direct run takes the held printer (the print dialog asks when
//     there is none, or only the PDF printer without a file); a preview takes
//     it without asking (the PDF printer measures on the temporary file); any
//     other run shows the print dialog, whose choice becomes the held printer.
//     A run whose print dialog holds a device context already (a later run of
//     a print batch) uses it as it is. All pages are printed unless the dialog
//     chose others.
//  6. A direct run into the PDF printer whose file exists asks first
//     ("文件“…”已存在，要替换它吗？", through the message-box hook): Yes prints
//     over it, No opens the print dialog to choose another file. The print
//     dialog asks the same itself for a file chosen in it.

#include <memory>
#include <optional>

#include "core/util/PaperForm.h"
#include "platform/base/PrintSpooler.h"
#include "platform/base/String.h"

class CPrintInfo;

class CQxPrinterSettings {
public:
    CQxPrinterSettings();
    ~CQxPrinterSettings();
    CQxPrinterSettings(const CQxPrinterSettings&) = delete;
    CQxPrinterSettings& operator=(const CQxPrinterSettings&) = delete;

    // The application's printer set-up. With pDC given, the device context made
    // for the measurement is handed to it. TRUE when a setting was built; the
    // request then holds the measured page.
    BOOL PreparePrinter(PrinterPageRequest& request, std::unique_ptr<vx::PrinterDeviceContext>* pDC = nullptr);

    // The device context of a print run in the run's print dialog (invariant 5);
    // FALSE when cancelled or when none can be made.
    BOOL PreparePrintRun(CPrintInfo* pInfo);

    // Whether a printer is held, and which (empty: the PDF printer).
    BOOL HasPrinter() const { return m_hasPrinter; }
    const CString& GetPrinterName() const { return m_printer; }
    // Takes a printer (the print dialog's choice): FALSE when the last request
    // could not be prepared for it.
    BOOL SelectPrinter(const CString& name);
    // The default printer, held from now on; FALSE when there is none.
    BOOL TakeDefaultPrinter();

    // The setting built by the last successful PreparePrinter; null before.
    const vx::PrinterDevMode* GetDevMode() const { return m_devMode.get(); }
    // The printer's left and top unprintable margins, 0.1 mm.
    int GetMarginLeft() const { return m_marginLeft; }
    int GetMarginTop() const { return m_marginTop; }

    // The file the PDF printer writes.
    const CString& GetPdfFile() const { return m_pdfFile; }
    void SetPdfFile(const CString& path);

    // The printer the command line names for printing (the shell's print-to); empty: none.
    const CString& GetPrintToPrinter() const { return m_printTo; }
    void SetPrintToPrinter(const CString& name) { m_printTo = name; }

    // The one installed (or this module's own when none is).
    static CQxPrinterSettings& Current();
    // Installs the application's holder (null: none); returns the previous one.
    static CQxPrinterSettings* SetCurrent(CQxPrinterSettings* settings);

private:
    // Invariant 6: TRUE unless the PDF printer's file exists and the user will not replace it.
    BOOL MayWritePdfFile() const;
    bool m_hasPrinter = false;
    CString m_printer;
    CString m_pdfFile;
    CString m_printTo;
    std::unique_ptr<vx::PrinterDevMode> m_devMode;
    std::optional<PrinterPageRequest> m_lastRequest;  // as given, before the measurement
    int m_marginLeft = 0;
    int m_marginTop = 0;
};
