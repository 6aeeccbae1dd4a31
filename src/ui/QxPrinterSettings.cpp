/*
 * Holds the printer, device mode, margins and PDF file that print runs share, and readies a
 * CPrintInfo for a run. An empty printer name stands for the PDF printer. PreparePrinter fits the
 * paper and remembers the request, so that SelectPrinter can repeat it on another printer.
 * PreparePrintRun then decides between preview, direct printing and the dialog, and succeeds only
 * with a device context in place.
 */
#include "ui/QxPrinterSettings.h"

#include <cstdlib>

#include "platform/base/FileSystem.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/Prompts.h"
#include "platform/win/QtPrintSpooler.h"

namespace {
CQxPrinterSettings* g_current = nullptr;

// A PDF file the page of the PDF printer is measured on; no page is ever drawn into it.
CString MeasureFile() {
    const char* tmp = std::getenv("TMPDIR");
    CString dir = tmp && *tmp ? CString(tmp) : CString("/tmp");
    return dir + "/vexlor-measure.pdf";
}
}  // namespace

CQxPrinterSettings::CQxPrinterSettings() = default;
CQxPrinterSettings::~CQxPrinterSettings() = default;

CQxPrinterSettings& CQxPrinterSettings::Current() {
    static CQxPrinterSettings own;
    return g_current ? *g_current : own;
}

// Returns the earlier pointer so that the caller can put it back; null returns to the built-in
// instance. The object is not owned and must outlive its use here.
CQxPrinterSettings* CQxPrinterSettings::SetCurrent(CQxPrinterSettings* settings) {
    CQxPrinterSettings* old = g_current;
    g_current = settings;
    return old;
}

BOOL CQxPrinterSettings::TakeDefaultPrinter() {
    CPrintDialog pd(FALSE, PD_RETURNDEFAULT | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE);
    if (!pd.GetDefaults()) return FALSE;
    m_printer = pd.GetDeviceName();
    m_hasPrinter = true;
    // The old device mode belongs to the earlier printer and must not be used with this one.
    m_devMode.reset();
    return TRUE;
}

void CQxPrinterSettings::SetPdfFile(const CString& path) {
    m_pdfFile = path;
    vx::win::ProgramPrintSpooler().SetPdfOutputFile(path);
}

BOOL CQxPrinterSettings::PreparePrinter(PrinterPageRequest& request,
                                        std::unique_ptr<vx::PrinterDeviceContext>* pDC) {
    if (!m_hasPrinter && !TakeDefaultPrinter()) return FALSE;
    // Copied first because ApplyPrinterPaper can write into the request; SelectPrinter needs the
    // sizes as they were asked for.
    const PrinterPageRequest asked = request;
    if (m_printer.IsEmpty())
        vx::win::ProgramPrintSpooler().SetPdfOutputFile(m_pdfFile.IsEmpty() ? MeasureFile() : m_pdfFile);
    std::unique_ptr<vx::PrinterDevMode> mode = ApplyPrinterPaper(m_printer, request, pDC);
    if (!mode) return FALSE;
    m_devMode = std::move(mode);
    m_lastRequest = asked;
    m_marginLeft = request[4];
    m_marginTop = request[5];
    return TRUE;
}

BOOL CQxPrinterSettings::SelectPrinter(const CString& name) {
    if (m_hasPrinter && name == m_printer) return TRUE;
    m_printer = name;
    m_hasPrinter = true;
    m_devMode.reset();
    if (!m_lastRequest) return TRUE;
    // Works on a copy, since PreparePrinter changes its argument and assigns m_lastRequest.
    PrinterPageRequest request = *m_lastRequest;
    return PreparePrinter(request);
}

BOOL CQxPrinterSettings::MayWritePdfFile() const {
    if (!m_printer.IsEmpty() || m_pdfFile.IsEmpty() || !vx::FileExists(m_pdfFile)) return TRUE;
    return AfxMessageBox("文件“" + m_pdfFile + "”已存在，要替换它吗？", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

BOOL CQxPrinterSettings::PreparePrintRun(CPrintInfo* pInfo) {
    CPrintDialog* pd = pInfo->m_pPD.get();
    if (pd->m_pd.nMaxPage < pd->m_pd.nMinPage) pd->m_pd.nMaxPage = pd->m_pd.nMinPage;
    // The file is set before the printer is selected, because selecting may prepare the PDF
    // printer at once and then uses m_pdfFile.
    auto takeChoice = [&]() -> BOOL {
        if (pd->GetDeviceName().IsEmpty()) SetPdfFile(pd->GetOutputFile());
        return SelectPrinter(pd->GetDeviceName());
    };
    auto makeDC = [&](const CString& pdfFile) -> BOOL {
        const vx::PrinterDevMode* mode = GetDevMode();
        if (!mode) return FALSE;
        pd->SetDeviceName(m_printer);
        if (m_printer.IsEmpty()) {
            if (pdfFile.IsEmpty()) return FALSE;
            vx::win::ProgramPrintSpooler().SetPdfOutputFile(pdfFile);
        }
        return pd->CreatePrinterDC(*mode);
    };
    // Follows the clamp above: limits of 1 and 0 become 1 and 1, and the range starts as all
    // pages.
    pd->m_pd.nFromPage = pd->m_pd.nMinPage;
    pd->m_pd.nToPage = pd->m_pd.nMaxPage;
    if (pInfo->m_bPreview) {
        if (!m_hasPrinter && !TakeDefaultPrinter()) return FALSE;
        // A preview without a chosen PDF file is measured on the temporary one, so the user is not
        // asked for a name.
        if (!pd->HasPrinterDC() && !makeDC(m_pdfFile.IsEmpty() ? MeasureFile() : m_pdfFile)) return FALSE;
    } else if (pInfo->m_bDirect || pd->HasPrinterDC()) {
        // A run that joins a print job already open (PrintLoop.h) is direct: its
        // printer, file and question were settled by the job's first run.
        if (!pd->HasPrinterDC()) {
            // The PDF printer without a file counts as no printer: the dialog asks for one.
            const bool usable = m_hasPrinter && (!m_printer.IsEmpty() || !m_pdfFile.IsEmpty());
            if (!usable || !MayWritePdfFile()) {
                pd->SetDeviceName(m_printer);
                if (pd->DoModal() != IDOK || !takeChoice()) return FALSE;
            }
            // The file name is read only now, after the dialog may have changed it.
            if (!pd->HasPrinterDC() && !makeDC(m_pdfFile)) return FALSE;
        }
    } else {
        pd->SetDeviceName(m_printer);
        pd->SetOutputFile(m_pdfFile);
        if (pd->DoModal() != IDOK) return FALSE;
        if (!takeChoice() || !makeDC(m_pdfFile)) return FALSE;
    }
    if (!pd->HasPrinterDC()) return FALSE;
    pInfo->m_nNumPreviewPages = 1;
    // Two formats parted by a line break: one for a single page, one for a first and last page.
    pInfo->m_strPageDesc = "第 %u 页 \n第 %u 页-第 %u 页 \n";
    return TRUE;
}
