#include "ui/QxPrintJob.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>

#include "core/db/SysCsTabRecord.h"
#include "core/util/PaperForm.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/DC.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Font.h"
#include "platform/win/Prompts.h"
#include "platform/win/QtPrintSpooler.h"
#include "platform/win/WinApp.h"
#include "platform/win/Wnd.h"
#include "ui/QxPrinterSettings.h"

namespace {

constexpr int kPaperRow = 0;
constexpr double kFontSizeFactor = 2.5394735772853;
constexpr int kDocNameBytes = 31;
constexpr const char* kCannotStart = "无法启动打印作业。";

// Keeps the main window disabled while a document prints, enabled again on every way out.
class MainWindowLock {
public:
    MainWindowLock() : m_wnd(AfxGetMainWnd()) {
        if (m_wnd && m_wnd->GetSafeHwnd()) m_wnd->EnableWindow(FALSE);
        else m_wnd = nullptr;
    }
    ~MainWindowLock() { Release(); }
    void Release() {
        if (m_wnd) m_wnd->EnableWindow(TRUE);
        m_wnd = nullptr;
    }

private:
    CWnd* m_wnd;
};

}  // namespace

CQxPrintJob::CQxPrintJob() = default;
CQxPrintJob::~CQxPrintJob() = default;

CQxPrinterSettings& CQxPrintJob::Printer() const { return CQxPrinterSettings::Current(); }

CString CQxPrintJob::DocumentName() {
    CWnd* main = AfxGetMainWnd();
    CString caption = main ? main->GetWindowText() : CString();
    return DropBrokenTrailByte(caption.Left(kDocNameBytes));
}

void CQxPrintJob::Print(UINT nCommand) {
    CPrintInfo info;
    CPrintDialog* pd = info.m_pPD.get();
    if (nCommand == ID_FILE_PRINT_DIRECT) {
        const CString printTo = Printer().GetPrintToPrinter();
        if (!printTo.IsEmpty()) {
            vx::PrintSpooler* spooler = vx::GetPrintSpooler();
            std::unique_ptr<vx::PrinterDevMode> mode = spooler ? spooler->GetPrinterSetting(printTo) : nullptr;
            pd->SetDeviceName(printTo);
            if (!mode || !pd->CreatePrinterDC(*mode)) {
                AfxMessageBox(kCannotStart);
                return;
            }
        }
        info.m_bDirect = TRUE;
    }
    if (!OnPreparePrinting(&info)) return;

    CString outputFile;
    if (pd->PrintToFile()) {
        CFileDialog dlg(FALSE, "prn", "Output.prn", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "打印机文件 (*.prn)|*.prn|所有文件 (*.*)|*.*||", AfxGetMainWnd());
        dlg.SetTitle("印出到文件");
        if (dlg.DoModal() != IDOK) return;
        outputFile = dlg.GetPathName();
    }
    const CString docName = DocumentName();

    CDC* pDC = pd->GetPrinterDC();
    if (!pDC) {
        AfxMessageBox(kCannotStart);
        return;
    }
    pDC->SetPrinting(TRUE);
    OnBeginPrinting(pDC, &info);
    MainWindowLock lock;
    if (pDC->StartDoc(docName, outputFile.IsEmpty() ? nullptr : outputFile.GetString()) <= 0) {
        lock.Release();
        OnEndPrinting(pDC, &info);
        pd->DeletePrinterDC();
        AfxMessageBox(kCannotStart);
        return;
    }

    const UINT minPage = info.GetMinPage(), maxPage = info.GetMaxPage();
    auto clamp = [&](UINT page) { return page < minPage ? minPage : page > maxPage ? maxPage : page; };
    const UINT from = clamp(info.GetFromPage());
    const UINT to = clamp(info.GetToPage());
    const int step = to >= from ? 1 : -1;
    const UINT end = to == 0xFFFF ? 0xFFFF : static_cast<UINT>(static_cast<int>(to) + step);

    bool error = false;
    for (info.m_nCurPage = from; info.m_nCurPage != end; info.m_nCurPage = static_cast<UINT>(static_cast<int>(info.m_nCurPage) + step)) {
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

BOOL CQxPrintJob::ContinuePrinting() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return !QCoreApplication::closingDown();
}

BOOL CQxPrintJob::DoPreparePrinting(CPrintInfo* pInfo) {
    CPrintDialog* pd = pInfo->m_pPD.get();
    if (pd->m_pd.nMaxPage < pd->m_pd.nMinPage) pd->m_pd.nMaxPage = pd->m_pd.nMinPage;
    CQxPrinterSettings& printer = Printer();
    auto takeChoice = [&]() -> BOOL {
        if (pd->GetDeviceName().IsEmpty()) printer.SetPdfFile(pd->GetOutputFile());
        return printer.SelectPrinter(pd->GetDeviceName());
    };
    auto makeDC = [&]() -> BOOL {
        const vx::PrinterDevMode* mode = printer.GetDevMode();
        if (!mode) return FALSE;
        pd->SetDeviceName(printer.GetPrinterName());
        if (printer.GetPrinterName().IsEmpty()) {
            if (printer.GetPdfFile().IsEmpty()) return FALSE;
            vx::win::ProgramPrintSpooler().SetPdfOutputFile(printer.GetPdfFile());
        }
        return pd->CreatePrinterDC(*mode);
    };
    if (pInfo->m_bDirect) {
        if (!pd->HasPrinterDC()) {
            // The PDF printer without a file counts as no printer: the dialog asks for one.
            const bool usable = printer.HasPrinter() &&
                                (!printer.GetPrinterName().IsEmpty() || !printer.GetPdfFile().IsEmpty());
            if (!usable) {
                pd->SetDeviceName(printer.GetPrinterName());
                if (pd->DoModal() != IDOK || !takeChoice()) return FALSE;
            }
            if (!pd->HasPrinterDC() && !makeDC()) return FALSE;
        }
        pd->m_pd.nFromPage = pd->m_pd.nMinPage;
        pd->m_pd.nToPage = pd->m_pd.nMaxPage;
    } else {
        pd->m_pd.nFromPage = pd->m_pd.nMinPage;
        pd->m_pd.nToPage = pd->m_pd.nMaxPage;
        pd->SetDeviceName(printer.GetPrinterName());
        pd->SetOutputFile(printer.GetPdfFile());
        if (pd->DoModal() != IDOK) return FALSE;
        if (!takeChoice() || !makeDC()) return FALSE;
    }
    if (!pd->HasPrinterDC()) return FALSE;
    pInfo->m_nNumPreviewPages = 1;
    pInfo->m_strPageDesc = "第 %u 页 \n第 %u 页-第 %u 页 \n";
    return TRUE;
}

BOOL CQxPrintJob::OnPreparePrinting(CPrintInfo* pInfo) {
    PrinterPageRequest request = {m_nPaperWidth, m_nPaperLength, 0, 0, -1, -1, -1, -1, 0, 0};
    if (!Printer().PreparePrinter(request)) return FALSE;
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(1);
    return DoPreparePrinting(pInfo);
}

void CQxPrintJob::OnPrepareDC(CDC*, CPrintInfo*) {}
void CQxPrintJob::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CQxPrintJob::OnEndPrinting(CDC*, CPrintInfo*) {}

void CQxPrintJob::OnPrint(CDC* pDC, CPrintInfo*) {
    for (INT_PTR i = 0; i < m_Fields.GetSize(); ++i) PrintField(pDC, m_Fields[i]);
}

void CQxPrintJob::LoadPaperSize(int nGroup, CDaoDatabase* pDatabase) {
    CSysCsTabRecord row;
    if (CSysCsTabRecord(pDatabase).Select(nGroup, kPaperRow, row, pDatabase) != 1) return;
    int w = 0, l = 0;
    if (std::sscanf(row.CsVal.GetString(), "%d%d", &w, &l) >= 1) m_nPaperWidth = w;
    if (std::sscanf(row.CsVal.GetString(), "%d%d", &w, &l) == 2) m_nPaperLength = l;
}

void CQxPrintJob::SavePaperSize(int nGroup, CDaoDatabase* pDatabase) {
    CSysCsTabRecord table(pDatabase);
    CSysCsTabRecord row;
    row.Set(nGroup, kPaperRow, "纸张尺寸", FormatString("%d %d", m_nPaperWidth, m_nPaperLength));
    CDaoTransaction guard(pDatabase);
    table.Delete(nGroup, kPaperRow, pDatabase);
    table.Insert(row, pDatabase);
    guard.Commit();
}

int CQxPrintJob::LoadFields(int nGroup, CQxPrintFieldArray& fields, CDaoDatabase* pDatabase) {
    CSysCsTabRecordArray rows;
    CSysCsTabRecord(pDatabase).SelectList(nGroup, rows, pDatabase);
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        if (rows[i].CsN < 1) continue;
        CQxPrintField field;
        field.FromRecord(rows[i]);
        fields.Add(field);
    }
    return static_cast<int>(fields.GetSize());
}

double CQxPrintJob::DeviceUnitsPerTenthMm(CDC* pDC, BOOL bVertical) {
    const int mm = pDC->GetDeviceCaps(bVertical ? VERTSIZE : HORZSIZE);
    return mm > 0 ? pDC->GetDeviceCaps(bVertical ? VERTRES : HORZRES) * 0.1 / mm : 0.0;
}

void CQxPrintJob::PrintField(CDC* pDC, const CQxPrintField& field) {
    const double kx = DeviceUnitsPerTenthMm(pDC, FALSE);
    const double ky = DeviceUnitsPerTenthMm(pDC, TRUE);
    LOGFONT lf = GetDefaultLogFont();
    lf.lfHeight = static_cast<LONG>(field.m_nFontSize * ky * kFontSizeFactor);
    lf.lfItalic = static_cast<BYTE>(field.m_nItalic);
    lf.lfUnderline = static_cast<BYTE>(field.m_nUnderline);
    lf.lfWeight = field.m_nWeight;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", DropBrokenTrailByte(field.m_strFace.Left(31)).GetString());
    const int x = static_cast<int>(field.m_nX * kx);
    const int y = static_cast<int>(field.m_nY * ky);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&font);
    const int h = pDC->GetTextExtent("A").cy;
    CStringArray lines;
    const int n = field.SplitLines(lines);
    int top = y - ((n - 1) * h) / 2;
    for (int i = 0; i < n; ++i, top += h) pDC->TextOut(x, top, lines[i]);
    pDC->SelectObject(old);
}
