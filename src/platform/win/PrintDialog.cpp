/*
 * Carries the print choices between the prompt hook and a printer device context. DoModal copies
 * the fields into a request and takes them back only on acceptance; CreatePrinterDC then uses the
 * device name that DoModal, GetDefaults or SetDeviceName left.
 */
#include "platform/win/PrintDialog.h"

#include <QPrinterInfo>

#include "platform/win/Prompts.h"
#include "platform/win/QtPrintSpooler.h"
#include "platform/win/QtText.h"

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : m_pParentWnd(pParentWnd), m_bSetupOnly(bPrintSetupOnly) {
    m_pd.Flags = dwFlags;
}

CPrintDialog::~CPrintDialog() = default;

INT_PTR CPrintDialog::DoModal() {
    vx::win::PrintDialogRequest req;
    req.setupOnly = m_bSetupOnly;
    req.fromPage = m_pd.nFromPage;
    req.toPage = m_pd.nToPage;
    req.minPage = m_pd.nMinPage;
    req.maxPage = m_pd.nMaxPage;
    req.printToFile = PrintToFile();
    req.printerName = m_device;
    req.outputFile = m_outputFile;
    // Cancelling returns before anything is written back, so the earlier printer, file and pages
    // stay.
    if (!vx::win::GetPromptHook().PrintDialog(m_pParentWnd, req)) return IDCANCEL;
    m_pd.nFromPage = static_cast<WORD>(req.fromPage);
    m_pd.nToPage = static_cast<WORD>(req.toPage);
    if (req.printToFile) m_pd.Flags |= PD_PRINTTOFILE;
    else m_pd.Flags &= ~PD_PRINTTOFILE;
    m_device = req.printerName;
    m_outputFile = req.outputFile;
    return IDOK;
}

BOOL CPrintDialog::GetDefaults() {
    QString name = QPrinterInfo::defaultPrinterName();
    // With no default queue the first available one is taken; with none at all the name stays
    // empty, which means the PDF printer.
    if (name.isEmpty()) {
        const QStringList all = QPrinterInfo::availablePrinterNames();
        if (!all.isEmpty()) name = all.front();
    }
    m_device = vx::win::FromQString(name);
    return TRUE;
}

BOOL CPrintDialog::CreatePrinterDC(const vx::PrinterDevMode& mode) {
    // The old device context goes first, so after a failure the dialog holds none and pointers
    // from GetPrinterDC are no longer valid.
    m_dc.reset();
    vx::PrintSpooler* spooler = vx::GetPrintSpooler();
    if (!spooler) return FALSE;
    m_dc = spooler->CreatePrinterDC(m_device, mode);
    return m_dc != nullptr;
}

void CPrintDialog::AttachPrinterDC(std::unique_ptr<vx::PrinterDeviceContext> dc) { m_dc = std::move(dc); }

CDC* CPrintDialog::GetPrinterDC() const { return m_dc ? vx::win::GetPrinterCDC(m_dc.get()) : nullptr; }
