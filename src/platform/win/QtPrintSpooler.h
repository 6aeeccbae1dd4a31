#pragma once
// The print spooler of the logic layers (platform/base/PrintSpooler.h) over
// Qt's print support.
//
// The local printers are the print queues Qt knows, each printing to a port of
// its own name, and the PDF printer: the printer with the empty name (as the
// print dialog and CDC::CreatePrinterDC name it), port "FILE:", writing the PDF
// file set with SetPdfOutputFile. A queue offers the page sizes it reports, and
// a "size given by width and length" (code 256) when it takes custom sizes; the
// PDF printer offers every standard page size Qt knows and no free size. Codes
// are the usual paper codes where a size has one (A4 9, Letter 1 ...); other
// sizes of a printer get codes from 0x4000 on.
//
// The desktop's print system keeps no paper forms: user forms live in this
// object, per printer, for as long as the program runs, and each is offered as
// one more paper of its printer (codes from 0x6000 on) and printed as a custom
// page size of that size.

#include <map>
#include <memory>
#include <vector>

#include "platform/base/PrintSpooler.h"
#include "platform/base/String.h"

class CDC;

namespace vx::win {

class QtPrintSpooler : public vx::PrintSpooler {
public:
    // The file the PDF printer writes (GBK path); empty: none, and no device
    // context can be made for the PDF printer.
    void SetPdfOutputFile(const CString& path);
    const CString& GetPdfOutputFile() const { return m_pdfFile; }

    BOOL EnumLocalPrinters(std::vector<vx::LocalPrinter>& printers) override;
    int GetPaperSizes(const CString& printer, const CString& port, std::vector<vx::PaperSize>& sizes) override;
    int GetPaperNames(const CString& printer, const CString& port, std::vector<CString>& names) override;
    int GetPaperCodes(const CString& printer, const CString& port, std::vector<WORD>& codes) override;
    BOOL SupportsUserForms() const override { return TRUE; }
    std::unique_ptr<vx::PrinterFormAccess> OpenPrinterForms(const CString& printer) override;
    std::unique_ptr<vx::PrinterDevMode> GetPrinterSetting(const CString& printer) override;
    BOOL MergePrinterSetting(const CString& printer, vx::PrinterDevMode& mode) override;
    // The device context is a CDC drawing on that printer (GetPrinterCDC).
    std::unique_ptr<vx::PrinterDeviceContext> CreatePrinterDC(const CString& printer,
                                                              const vx::PrinterDevMode& mode) override;

    // The user forms of a printer, in the order they were added.
    std::vector<vx::PaperFormInfo>& FormsOf(const CString& printer) { return m_forms[printer]; }

private:
    CString m_pdfFile;
    std::map<CString, std::vector<vx::PaperFormInfo>> m_forms;
};

// The program's spooler.
QtPrintSpooler& ProgramPrintSpooler();
// Makes the program's spooler the one of the logic layers; part of InstallLogicLayerPorts.
void InstallPrintSpooler();
// The CDC of a device context this spooler made (null for any other): it draws
// on the printer with the paper and orientation of the setting.
CDC* GetPrinterCDC(vx::PrinterDeviceContext* dc);

}  // namespace vx::win
