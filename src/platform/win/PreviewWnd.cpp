/*
 * Runs a view's print callbacks against a picture instead of the printer and shows the result as
 * scaled sheets. Open prepares the print info, lets the view begin, counts the pages and then
 * builds the window; painting calls RenderPage for each sheet shown, which replays the recorded
 * picture at the window's scale. Counting and rendering share the print info, so each sets the
 * current page and the continue flag before it calls the view. The buttons, Escape and the close
 * box all end in Close, which acts once and queues the window's deletion.
 */
#include "platform/win/PreviewWnd.h"

#include <QPainter>
#include <QPicture>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#include "platform/win/DC.h"
#include "platform/win/Lifetime.h"
#include "platform/win/PaintDC.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/View.h"
#include "platform/win/WinApp.h"

namespace {

constexpr int kPreviewBarHeight = 30;
constexpr int kPreviewGap = 12;
// Pages of a document whose length is unknown are counted up to this.
constexpr UINT kPreviewMostPages = 0xFFFE;

// A device that answers device questions as the printer does and draws on a picture.
struct PrinterPicture {
    explicit PrinterPicture(CDC* printer) : painter(&picture) {
        dc.AttachPainter(&painter);
        dc.SetAttribDC(printer);
        dc.SetPrinting(TRUE);
    }
    // The picture is whole once the painter has ended.
    const QPicture& End() {
        // Detached first, so that the device context does not keep a painter that has ended.
        dc.AttachPainter(nullptr);
        painter.end();
        return picture;
    }
    // Declared before the painter: members are built in this order and destroyed in reverse, so
    // the picture outlives the painter drawing on it.
    QPicture picture;
    QPainter painter;
    CDC dc;
};

// In the order of the ids kPrintButton to kCloseButton: Open gives button i the id kPrintButton +
// i, and UpdateControls finds a button at its id minus 1.
const char* const kPreviewButtonTexts[5] = {"打印(&P)...", "下一页(&N)", "上一页(&V)", "双页(&T)", "关闭(&C)"};

}  // namespace

CPreviewWnd::CPreviewWnd(CView* pView, std::unique_ptr<CPrintInfo> pInfo)
    : m_pView(pView), m_pInfo(std::move(pInfo)) {}

CPreviewWnd::~CPreviewWnd() {
    // The view may point to another preview by now; only a pointer to this one is cleared.
    if (m_pView && m_pView->m_pPreview == this) m_pView->m_pPreview = nullptr;
}

CPreviewWnd* CPreviewWnd::Open(CView* pView) {
    if (!pView) return nullptr;
    auto info = std::make_unique<CPrintInfo>();
    info->m_bPreview = TRUE;
    if (!pView->OnPreparePrinting(info.get())) return nullptr;
    CDC* printer = info->m_pPD->GetPrinterDC();
    if (!printer) return nullptr;
    printer->SetPrinting(TRUE);
    auto* preview = new CPreviewWnd(pView, std::move(info));
    pView->m_pPreview = preview;
    pView->OnBeginPrinting(printer, preview->m_pInfo.get());
    // Counted after OnBeginPrinting, so that a page range the view sets there is taken into
    // account.
    preview->CountPages();

    CWinApp* app = AfxGetApp();
    // A stored choice in the application wins over the print info; if both are 0, the clamp makes
    // it one page.
    UINT shown = app->m_nNumPreviewPages ? app->m_nNumPreviewPages : preview->m_pInfo->m_nNumPreviewPages;
    preview->m_nShown = std::clamp(shown, 1u, 2u);
    preview->m_nCurrent = 1;

    const CRect rect(0, 0, 800, 640);
    preview->CreateEx(0, nullptr, "打印预览", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, rect, nullptr, 0);
    const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    for (UINT i = 0; i < 5; ++i)
        preview->m_buttons[i].Create(kPreviewButtonTexts[i], buttonStyle, CRect(0, 0, 80, 24), preview, kPrintButton + i);
    preview->m_pageText.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 24), preview, kPageText);
    preview->Layout();
    preview->UpdateControls();
    // A main window that is already disabled is left alone and not remembered, so that closing the
    // preview does not enable what something else had locked.
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd() && main->IsWindowEnabled()) {
        main->EnableWindow(FALSE);
        preview->m_pLockedMain = main;
    }
    preview->ShowWindow(SW_SHOW);
    // Raised and activated: a window manager that prevents focus stealing would
    // otherwise stack it below the window it locks, where nobody can reach it.
    if (QWidget* widget = preview->GetWidget()) {
        widget->raise();
        widget->activateWindow();
    }
    return preview;
}

void CPreviewWnd::CountPages() {
    CPrintInfo& info = *m_pInfo;
    const UINT first = info.GetMinPage();
    if (info.GetMaxPage() != 0xFFFF) {
        // Both ends count: pages 3 to 7 give 5. A maximum below the minimum gives 0 and avoids the
        // unsigned wrap.
        m_nPages = info.GetMaxPage() >= first ? info.GetMaxPage() - first + 1 : 0;
        return;
    }
    // Length unknown: ask page after page, on the device a page is drawn on.
    PrinterPicture device(info.m_pPD->GetPrinterDC());
    m_nPages = 0;
    for (UINT page = first; m_nPages < kPreviewMostPages; ++page) {
        info.m_nCurPage = page;
        info.m_bContinuePrinting = TRUE;
        if (m_pView) m_pView->OnPrepareDC(&device.dc, &info);
        // The page that clears the flag is not counted: if page 4 is refused after a start at 1,
        // there are 3 pages.
        if (!info.m_bContinuePrinting) break;
        ++m_nPages;
    }
    // The probe that found the end left the flag FALSE; the run is set back to going on.
    info.m_bContinuePrinting = TRUE;
}

QImage CPreviewWnd::RenderPage(UINT nPage, int width) {
    CDC* printer = m_pInfo->m_pPD->GetPrinterDC();
    if (!printer || !m_pView || nPage < 1 || nPage > m_nPages || width <= 0) return QImage();
    const int paperW = std::max(1, printer->GetDeviceCaps(PHYSICALWIDTH));
    const int paperH = std::max(1, printer->GetDeviceCaps(PHYSICALHEIGHT));
    const int pageW = printer->GetDeviceCaps(HORZRES), pageH = printer->GetDeviceCaps(VERTRES);
    PrinterPicture device(printer);
    CPrintInfo& info = *m_pInfo;
    // nPage counts from 1, the view's pages from the minimum page: with a minimum of 3, nPage 2 is
    // page 4.
    info.m_nCurPage = info.GetMinPage() + nPage - 1;
    info.m_bContinuePrinting = TRUE;
    info.m_rectDraw.SetRect(0, 0, pageW, pageH);
    m_pView->OnPrepareDC(&device.dc, &info);
    m_pView->OnPrint(&device.dc, &info);
    const QPicture& picture = device.End();
    // Multiplied as long long, since width times paper height could overflow an int. Width 400 on
    // paper of 4960 by 7016 gives 565; the height is at least 1.
    const int height = std::max(1, static_cast<int>(static_cast<long long>(width) * paperH / paperW));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter out(&image);
    out.setRenderHint(QPainter::Antialiasing);
    out.setRenderHint(QPainter::TextAntialiasing);
    // From here on the painter works in printer pixels of the whole sheet. The shift by the
    // physical offsets then puts the picture's origin at the corner of the printable area, and the
    // clip cuts off what runs into the margins.
    out.scale(static_cast<double>(width) / paperW, static_cast<double>(height) / paperH);
    out.translate(printer->GetDeviceCaps(PHYSICALOFFSETX), printer->GetDeviceCaps(PHYSICALOFFSETY));
    out.setClipRect(0, 0, pageW, pageH);
    out.drawPicture(0, 0, picture);
    return image;
}

void CPreviewWnd::SetNumPages(UINT nPages) {
    m_nShown = std::clamp(nPages, 1u, 2u);
    AfxGetApp()->m_nNumPreviewPages = m_nShown;
    UpdateControls();
    Invalidate();
}

void CPreviewWnd::OnToggleNumPages() { SetNumPages(m_nShown == 1 ? 2 : 1); }

BOOL CPreviewWnd::NextPage() {
    // The sum is the last page in view. With 5 pages, two shown and page 4 current, it is 5 and
    // paging stops. Paging moves by one page even when two are shown.
    if (m_nCurrent + m_nShown - 1 >= m_nPages) return FALSE;
    ++m_nCurrent;
    UpdateControls();
    Invalidate();
    return TRUE;
}

BOOL CPreviewWnd::PrevPage() {
    if (m_nCurrent <= 1) return FALSE;
    --m_nCurrent;
    UpdateControls();
    Invalidate();
    return TRUE;
}

void CPreviewWnd::UpdateControls() {
    if (!GetSafeHwnd()) return;
    m_buttons[kNextButton - 1].EnableWindow(m_nCurrent + m_nShown - 1 < m_nPages);
    m_buttons[kPrevButton - 1].EnableWindow(m_nCurrent > 1);
    // The caption names the layout a click switches to, not the present one.
    m_buttons[kNumPagesButton - 1].SetWindowText(m_nShown == 1 ? "双页(&T)" : "单页(&O)");
    // The description holds the one-page form, a line break, then the two-page form.
    const CString& desc = m_pInfo->m_strPageDesc;
    const int cut = desc.Find('\n');
    CString text;
    if (!desc.IsEmpty()) {
        const CString one = cut >= 0 ? desc.Left(cut) : desc;
        CString two = cut >= 0 ? desc.Mid(cut + 1) : desc;
        // Drops further line breaks, such as one closing the description, which would otherwise
        // land in the label.
        two.Remove('\n');
        const UINT last = std::min(m_nCurrent + 1, m_nPages);
        // With two pages chosen but the last one current, only one sheet is shown: on page 5 of 5,
        // last is min(6, 5) = 5, so the one-page form is used.
        if (m_nShown == 2 && last > m_nCurrent) text.Format(two.GetString(), m_nCurrent, last);
        else text.Format(one.GetString(), m_nCurrent);
    } else {
        text.Format("%u / %u", m_nCurrent, m_nPages);
    }
    m_pageText.SetWindowText(text);
}

void CPreviewWnd::Layout() {
    CRect client;
    GetClientRect(&client);
    int x = 6;
    for (CButton& button : m_buttons) {
        button.MoveWindow(x, 3, 88, 24);
        x += 92;
    }
    m_pageText.MoveWindow(x + 8, 7, std::max(60, static_cast<int>(client.Width()) - x - 14), 20);
}

void CPreviewWnd::OnSize(UINT, int, int) {
    // A size message can come while the window is being created, before its buttons exist.
    if (m_buttons[0].GetSafeHwnd()) Layout();
    Invalidate();
}

void CPreviewWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect area(client.left, client.top + kPreviewBarHeight, client.right, client.bottom);
    dc.FillSolidRect(&area, RGB(128, 128, 128));
    CDC* printer = m_pInfo->m_pPD->GetPrinterDC();
    if (!printer || m_nPages == 0 || m_bClosed) return;
    // Fewer sheets than chosen remain at the end: on page 5 of 5 with two chosen, min(2, 1) gives
    // one.
    const UINT shown = std::min(m_nShown, m_nPages - m_nCurrent + 1);
    const double paperW = std::max(1, printer->GetDeviceCaps(PHYSICALWIDTH));
    const double paperH = std::max(1, printer->GetDeviceCaps(PHYSICALHEIGHT));
    // n columns have n + 1 gaps: an area 800 wide with two pages gives (800 - 36) / 2 = 382 each.
    // The chosen number counts here, not the sheets left, so a lone last page keeps its size and
    // column.
    const int availW = (area.Width() - kPreviewGap * static_cast<int>(m_nShown + 1)) / static_cast<int>(m_nShown);
    const int availH = area.Height() - 2 * kPreviewGap;
    if (availW <= 0 || availH <= 0) return;
    // The largest width at which the sheet fits both the column and the height, keeping the
    // paper's proportions.
    const int width = static_cast<int>(std::min<double>(availW, availH * paperW / paperH));
    for (UINT i = 0; i < shown; ++i) {
        const QImage page = RenderPage(m_nCurrent + i, width);
        if (page.isNull()) continue;
        const int left = area.left + kPreviewGap + static_cast<int>(i) * (availW + kPreviewGap) + (availW - width) / 2;
        const CRect target(left, area.top + kPreviewGap, left + page.width(), area.top + kPreviewGap + page.height());
        dc.DrawImage(target, page, CRect(0, 0, page.width(), page.height()));
    }
}

BOOL CPreviewWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kPrintButton: OnPreviewPrint(); return TRUE;
    case kNextButton: NextPage(); return TRUE;
    case kPrevButton: PrevPage(); return TRUE;
    case kNumPagesButton: OnToggleNumPages(); return TRUE;
    case kCloseButton: OnPreviewClose(); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
    }
}

void CPreviewWnd::OnClose() { OnPreviewClose(); }

BOOL CPreviewWnd::OnDialogKey(UINT nChar) {
    if (nChar != VK_ESCAPE) return FALSE;
    OnPreviewClose();
    return TRUE;
}

void CPreviewWnd::OnPreviewClose() { Close(false); }

void CPreviewWnd::OnPreviewPrint() { Close(true); }

void CPreviewWnd::ViewGone() {
    // Cleared before Close, which then makes no callback into the view being destroyed.
    m_pView = nullptr;
    Close(false);
}

void CPreviewWnd::Close(bool print) {
    // The object lives on until the queued deletion runs, so a second close can still arrive; it
    // must not end the printing or queue the deletion twice.
    if (m_bClosed) return;
    m_bClosed = true;
    CView* view = m_pView;
    if (view) {
        view->m_pPreview = nullptr;
        view->OnEndPrintPreview(m_pInfo->m_pPD->GetPrinterDC(), m_pInfo.get(), POINT{0, 0}, this);
    }
    // Only after OnEndPrintPreview, which is still handed the printer's device context.
    m_pInfo->m_pPD->DeletePrinterDC();
    if (m_pLockedMain) m_pLockedMain->EnableWindow(TRUE);
    m_pLockedMain = nullptr;
    ShowWindow(SW_HIDE);
    m_pView = nullptr;
    // The window goes, and the print command comes, once the message that closed it is handled.
    vx::win::DeleteLater([this] { delete this; });
    if (print && view) view->PostMessage(WM_COMMAND, ID_FILE_PRINT);
}
