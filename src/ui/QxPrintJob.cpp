/*
 * Runs a print job outside a view and, by default, prints the fields of a form on one page. Print
 * prepares a CPrintInfo and hands it to the inherited Run, which drives the virtual printing
 * steps. Paper size and fields come from the rows of one group, row 0 being the paper. Positions
 * stay in tenths of a millimetre until PrintField scales them to the device.
 */
#include "ui/QxPrintJob.h"

#include <cmath>
#include <cstdio>

#include "core/db/SysCsTabRecord.h"
#include "core/util/PaperForm.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/Prompts.h"
#include "platform/win/WinApp.h"
#include "platform/win/Wnd.h"
#include "ui/QxPrinterSettings.h"

namespace {

constexpr int kPaperRow = 0;
constexpr double kFontSizeFactor = 2.5394735772853;
constexpr const char* kCannotStart = "无法启动打印作业。";

}  // namespace

CQxPrintJob::CQxPrintJob() = default;
CQxPrintJob::~CQxPrintJob() = default;

CQxPrinterSettings& CQxPrintJob::Printer() const { return CQxPrinterSettings::Current(); }

CString CQxPrintJob::DocumentName() {
    CWnd* main = AfxGetMainWnd();
    return vx::win::PrintDocumentName(main ? main->GetWindowText() : CString());
}

void CQxPrintJob::Print(UINT nCommand) {
    CPrintInfo info;
    CPrintDialog* pd = info.m_pPD.get();
    // A print-to printer, when one is set, gets its device context here; PreparePrintRun finds
    // that context and opens no dialog. Without such a name the application's current printer is
    // used.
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
    Run(info, DocumentName());
}

BOOL CQxPrintJob::DoPreparePrinting(CPrintInfo* pInfo) { return Printer().PreparePrintRun(pInfo); }

BOOL CQxPrintJob::OnPreparePrinting(CPrintInfo* pInfo) {
    PrinterPageRequest request = {m_nPaperWidth, m_nPaperLength, 0, 0, -1, -1, -1, -1, 0, 0};
    if (!Printer().PreparePrinter(request)) return FALSE;
    // The base job has one page. The limits must be set before DoPreparePrinting, which takes the
    // dialog's page range from them.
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
    // The row may hold a width alone: "2100" replaces the width and leaves the length as it was.
    if (std::sscanf(row.CsVal.GetString(), "%d%d", &w, &l) >= 1) m_nPaperWidth = w;
    if (std::sscanf(row.CsVal.GetString(), "%d%d", &w, &l) == 2) m_nPaperLength = l;
}

void CQxPrintJob::SavePaperSize(int nGroup, CDaoDatabase* pDatabase) {
    CSysCsTabRecord table(pDatabase);
    CSysCsTabRecord row;
    row.Set(nGroup, kPaperRow, "纸张尺寸", FormatString("%d %d", m_nPaperWidth, m_nPaperLength));
    // Delete and insert share one transaction, so that a failed insert does not leave the group
    // without its paper row.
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

// A device 2400 pixels and 200 mm wide gives 1.2 units for 0.1 mm, so a position of 100 lands on
// pixel 120.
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
    // Centres the lines on the field's position: three lines of height 40 at y 500 start at 460,
    // 500 and 540, while a single line starts at y itself.
    int top = y - ((n - 1) * h) / 2;
    for (int i = 0; i < n; ++i, top += h) pDC->TextOut(x, top, lines[i]);
    // The old font goes back before the local CFont is destroyed, because GDI must not delete a
    // font that is still selected.
    pDC->SelectObject(old);
}
