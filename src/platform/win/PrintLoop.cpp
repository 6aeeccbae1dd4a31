#include "platform/win/PrintLoop.h"

#include <QCoreApplication>

#include "platform/win/DC.h"
#include "platform/win/FileDialog.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/Prompts.h"
#include "platform/win/WinApp.h"
#include "platform/win/Wnd.h"

namespace vx::win {

namespace {

constexpr int kPrintDocNameBytes = 31;
constexpr const char* kPrintCannotStart = "无法启动打印作业。";

// Keeps the main window disabled while a document prints, enabled again on every way out.
class MainWindowLock {
public:
    MainWindowLock() : m_wnd(AfxGetMainWnd()) {
        if (m_wnd && m_wnd->GetSafeHwnd()) m_wnd->EnableWindow(FALSE);
        else m_wnd = nullptr;
    }
    ~MainWindowLock() { Release(); }
    MainWindowLock(const MainWindowLock&) = delete;
    MainWindowLock& operator=(const MainWindowLock&) = delete;
    void Release() {
        if (m_wnd) m_wnd->EnableWindow(TRUE);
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
        if (next > kPrintDocNameBytes) break;
        end = next;
    }
    return name.Left(end);
}

BOOL PrintLoop::ContinuePrinting() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return !QCoreApplication::closingDown();
}

void PrintLoop::Run(CPrintInfo& info, const CString& docName) {
    CPrintDialog* pd = info.m_pPD.get();
    CString outputFile;
    if (pd->PrintToFile()) {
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
    if (pDC->StartDoc(PrintDocumentName(docName), outputFile.IsEmpty() ? nullptr : outputFile.GetString()) <= 0) {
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
    if (!error) pDC->EndDoc();
    else pDC->AbortDoc();
    lock.Release();
    OnEndPrinting(pDC, &info);
    pd->DeletePrinterDC();
}

}  // namespace vx::win
