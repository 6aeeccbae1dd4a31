/*
 * Drives the page loop of a print run and lets several runs share one document. Run takes the
 * device context from the print info's dialog, calls the virtual steps around each page, and at
 * the end deletes it or hands it to the current batch. A single global pointer names the active
 * batch. The started document moves by ownership between batch and dialog: JoinRun lends it out,
 * LeaveRun or Keep brings it back, and the batch's destructor ends it.
 */
#include "platform/win/PrintLoop.h"

#include <QCoreApplication>

#include "platform/base/PrintSpooler.h"

#include "platform/win/DC.h"
#include "platform/win/FileDialog.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/Prompts.h"
#include "platform/win/QtPrintSpooler.h"
#include "platform/win/WinApp.h"
#include "platform/win/Wnd.h"

namespace vx::win {

namespace {

constexpr int kPrintDocNameBytes = 31;
constexpr const char* kPrintCannotStart = "无法启动打印作业。";

PrintBatch* g_batch = nullptr;

// Keeps the main window disabled while a document prints, enabled again on every way out.
class MainWindowLock {
public:
    MainWindowLock() : m_wnd(AfxGetMainWnd()) {
        // Without a real window nothing is locked, and Release has nothing to undo.
        if (m_wnd && m_wnd->GetSafeHwnd()) m_wnd->EnableWindow(FALSE);
        else m_wnd = nullptr;
    }
    ~MainWindowLock() { Release(); }
    MainWindowLock(const MainWindowLock&) = delete;
    MainWindowLock& operator=(const MainWindowLock&) = delete;
    void Release() {
        if (m_wnd) m_wnd->EnableWindow(TRUE);
        // Cleared so that the destructor does not enable the window a second time after an early
        // Release.
        m_wnd = nullptr;
    }

private:
    CWnd* m_wnd;
};

}  // namespace

CString PrintDocumentName(const CString& name) {
    int end = 0;
    while (end < name.GetLength()) {
        const int next = end + name.CharLengthAt(end);
        // Stops before a character that would cross the limit: after 30 bytes a two-byte character
        // would reach 32, so 30 are kept.
        if (next > kPrintDocNameBytes) break;
        end = next;
    }
    return name.Left(end);
}

PrintBatch::PrintBatch() {
    // A nested batch stays inactive: the outer one remains current, and this one's destructor
    // leaves it untouched.
    if (g_batch) return;
    g_batch = this;
    m_active = true;
}

PrintBatch::~PrintBatch() {
    if (!m_active) return;
    g_batch = nullptr;
    if (m_dc) {
        // The document must be ended while its device context still exists.
        if (CDC* dc = GetPrinterCDC(m_dc.get())) dc->EndDoc();
        m_dc.reset();
    }
}

PrintBatch* PrintBatch::Current() { return g_batch; }

BOOL PrintBatch::JoinRun(CPrintInfo& info) {
    PrintBatch* batch = Current();
    if (!batch) return TRUE;
    if (batch->m_aborted) return FALSE;
    if (batch->m_dc) info.m_pPD->AttachPrinterDC(std::move(batch->m_dc));
    return TRUE;
}

void PrintBatch::LeaveRun(CPrintInfo& info) {
    PrintBatch* batch = Current();
    // After an abort nothing is taken back, and a device context the batch already holds is not
    // replaced.
    if (!batch || batch->m_aborted || batch->m_dc) return;
    // Only a device context with a started document belongs to the job.
    if (CDC* dc = info.m_pPD->GetPrinterDC(); dc && dc->GetPainter())
        batch->m_dc = info.m_pPD->DetachPrinterDC();
}

void PrintBatch::Keep(std::unique_ptr<vx::PrinterDeviceContext> dc) { m_dc = std::move(dc); }

void PrintBatch::Abort() {
    m_aborted = true;
    m_dc.reset();
}

BOOL PrintLoop::ContinuePrinting() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return !QCoreApplication::closingDown();
}

void PrintLoop::Run(CPrintInfo& info, const CString& docName) {
    CPrintDialog* pd = info.m_pPD.get();
    PrintBatch* batch = PrintBatch::Current();
    // A run joined to a batch's job: its document is started already.
    const bool joined = batch && pd->GetPrinterDC() && pd->GetPrinterDC()->GetPainter();
    CString outputFile;
    if (!joined && pd->PrintToFile()) {
        CFileDialog dlg(FALSE, "prn", "Output.prn", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "打印机文件 (*.prn)|*.prn|所有文件 (*.*)|*.*||", AfxGetMainWnd());
        dlg.SetTitle("印出到文件");
        if (dlg.DoModal() != IDOK) {
            pd->DeletePrinterDC();
            return;
        }
        outputFile = dlg.GetPathName();
    }

    CDC* pDC = pd->GetPrinterDC();
    if (!pDC) {
        AfxMessageBox(kPrintCannotStart);
        return;
    }
    pDC->SetPrinting(TRUE);
    OnBeginPrinting(pDC, &info);
    MainWindowLock lock;
    // A joined run skips StartDoc, so its document name is not used and its pages follow in the
    // open document.
    if (!joined && pDC->StartDoc(PrintDocumentName(docName), outputFile.IsEmpty() ? nullptr : outputFile.GetString()) <= 0) {
        // Enabled before the message box, so that the main window is not left locked while the
        // message shows.
        lock.Release();
        OnEndPrinting(pDC, &info);
        pd->DeletePrinterDC();
        AfxMessageBox(kPrintCannotStart);
        return;
    }

    const UINT minPage = info.GetMinPage(), maxPage = info.GetMaxPage();
    auto clamp = [&](UINT page) { return page < minPage ? minPage : page > maxPage ? maxPage : page; };
    const UINT from = clamp(info.GetFromPage());
    const UINT to = clamp(info.GetToPage());
    const int step = to >= from ? 1 : -1;
    // The end is one step past the last page: 2 to 4 ends at 5, and 4 to 2 ends at 1. An
    // open-ended range stops before page 0xFFFF itself.
    const UINT end = to == 0xFFFF ? 0xFFFF : static_cast<UINT>(static_cast<int>(to) + step);
    auto next = [step](UINT page) { return static_cast<UINT>(static_cast<int>(page) + step); };

    bool error = false;
    for (info.m_nCurPage = from; info.m_nCurPage != end; info.m_nCurPage = next(info.m_nCurPage)) {
        OnPrepareDC(pDC, &info);
        if (!info.m_bContinuePrinting) break;
        info.m_rectDraw.SetRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
        if (pDC->StartPage() < 0) {
            error = true;
            break;
        }
        OnPrepareDC(pDC, &info);
        OnPrint(pDC, &info);
        if (pDC->EndPage() < 0 || !ContinuePrinting()) {
            error = true;
            break;
        }
    }
    if (error) {
        pDC->AbortDoc();
        // Marks the whole job as failed, so that JoinRun refuses the batch's later runs.
        if (batch) batch->Abort();
    } else if (!batch) {
        pDC->EndDoc();
    }
    lock.Release();
    // Called while the dialog still owns the device context, before it is kept by the batch or
    // deleted.
    OnEndPrinting(pDC, &info);
    // In a batch the job goes on with the next run's pages.
    if (batch && !error) batch->Keep(pd->DetachPrinterDC());
    pd->DeletePrinterDC();
}

}  // namespace vx::win
