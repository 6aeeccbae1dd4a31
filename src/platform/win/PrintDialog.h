#pragma once
// The print dialog: the printer (a print queue, or the PDF printer with the
// empty name writing the file the user chose), the page range and the
// print-to-file choice, asked through the prompt hook; and the printer device
// context made for the chosen printer with a printer setting.
//
// 1. DoModal asks the hook with the from/to and min/max pages of m_pd and the
//    printer preset with SetDeviceName; on IDOK the answer's printer, output
//    file, pages and print-to-file flag are kept (PD_PRINTTOFILE in m_pd.Flags).
//    A dialog made for the print set-up (bPrintSetupOnly) asks for the printer
//    alone, to print nothing.
// 2. GetDefaults takes the desktop's default queue, else the first queue, else
//    the PDF printer, without showing anything.
// 3. CreatePrinterDC makes the device context through the print spooler of the
//    logic layers; the dialog owns it until it dies or makes another.

#include <memory>

#include "platform/base/PrintSpooler.h"
#include "platform/base/String.h"
#include "platform/win/WinDefs.h"

class CWnd;
class CDC;

constexpr DWORD PD_ALLPAGES = 0x0, PD_SELECTION = 0x1, PD_PAGENUMS = 0x2, PD_NOSELECTION = 0x4,
                PD_NOPAGENUMS = 0x8, PD_PRINTTOFILE = 0x20, PD_RETURNDC = 0x100, PD_RETURNDEFAULT = 0x400,
                PD_USEDEVMODECOPIES = 0x40000, PD_HIDEPRINTTOFILE = 0x100000;

struct PRINTDLG {
    DWORD Flags = 0;
    WORD nFromPage = 1;
    WORD nToPage = 1;
    WORD nMinPage = 1;
    WORD nMaxPage = 1;
    WORD nCopies = 1;
};

class CPrintDialog {
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog();
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    PRINTDLG m_pd;

    // IDOK or IDCANCEL.
    INT_PTR DoModal();
    // The default printer without a dialog; FALSE when there is none.
    BOOL GetDefaults();

    // The printer chosen (empty: the PDF printer) and the file the PDF printer writes.
    const CString& GetDeviceName() const { return m_device; }
    void SetDeviceName(const CString& name) { m_device = name; }
    const CString& GetOutputFile() const { return m_outputFile; }
    void SetOutputFile(const CString& path) { m_outputFile = path; }
    BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }

    // A device context for the chosen printer with the setting; FALSE when it cannot be made.
    BOOL CreatePrinterDC(const vx::PrinterDevMode& mode);
    // Takes a device context made elsewhere (the measurement of the page set-up).
    void AttachPrinterDC(std::unique_ptr<vx::PrinterDeviceContext> dc);
    // The drawing side of the device context, null while there is none.
    CDC* GetPrinterDC() const;
    BOOL HasPrinterDC() const { return m_dc != nullptr; }
    void DeletePrinterDC() { m_dc.reset(); }
    // Gives the device context away (to the print batch whose job it holds).
    std::unique_ptr<vx::PrinterDeviceContext> DetachPrinterDC() { return std::move(m_dc); }

private:
    CWnd* m_pParentWnd;
    BOOL m_bSetupOnly;
    CString m_device;
    CString m_outputFile;
    std::unique_ptr<vx::PrinterDeviceContext> m_dc;
};
