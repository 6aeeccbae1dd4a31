#pragma once
// The print preview of a view: a window of its own that shows one or two
// pages side by side as they will print, with buttons to print, to page
// forward and back, to switch between one and two pages, and to close.
//
//  1. Open runs the view's preparation as a preview (CPrintInfo::m_bPreview:
//     the application's printer, no dialog) and OnBeginPrinting on the
//     printer's device context; a refused preparation opens nothing.
//  2. The pages are the print info's minimum to maximum page; with the maximum
//     unknown (0xFFFF) they run until OnPrepareDC clears m_bContinuePrinting.
//  3. A page is drawn as on paper: OnPrepareDC then OnPrint on a device that
//     answers the printer's device questions (its resolution, page size and
//     margins) and draws on a picture, scaled down to the window.
//  4. Two pages side by side when the application's m_nNumPreviewPages (else
//     the print info's) is 2; switching stores the choice in the application.
//  5. While the preview is open the main window is disabled; closing (the
//     button, Escape wherever the focus is in it, the close box, or Print, which
//     then posts ID_FILE_PRINT to the view) runs OnEndPrinting, enables the main
//     window, takes the preview off the screen at once and deletes it from the
//     window layer's queue once the key or click is handled (Lifetime.h).

#include <memory>

#include <QImage>

#include "platform/base/String.h"
#include "platform/win/Button.h"
#include "platform/win/Static.h"
#include "platform/win/Wnd.h"

class CView;
class CPrintInfo;

class CPreviewWnd : public CWnd {
public:
    ~CPreviewWnd() override;

    // The preview of the view's pages (invariant 1); null when the view refuses.
    static CPreviewWnd* Open(CView* pView);

    UINT GetPageCount() const { return m_nPages; }
    // The first page shown (from 1).
    UINT GetCurrentPage() const { return m_nCurrent; }
    // Pages shown side by side, 1 or 2.
    UINT GetNumPages() const { return m_nShown; }
    void SetNumPages(UINT nPages);
    // FALSE when there is no next (previous) page.
    BOOL NextPage();
    BOOL PrevPage();
    // The whole sheet of a page (1 = the first page) as an image of that width.
    QImage RenderPage(UINT nPage, int width);
    CPrintInfo* GetPrintInfo() const { return m_pInfo.get(); }

    // The buttons' commands.
    void OnPreviewPrint();
    void OnPreviewClose();
    void OnToggleNumPages();

    // The view is being destroyed: the preview closes without it.
    void ViewGone();

    static constexpr UINT kPrintButton = 1, kNextButton = 2, kPrevButton = 3, kNumPagesButton = 4,
                          kCloseButton = 5, kPageText = 6;

protected:
    CPreviewWnd(CView* pView, std::unique_ptr<CPrintInfo> pInfo);
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnClose() override;
    // Escape closes the preview, as it closes a dialog.
    BOOL OnDialogKey(UINT nChar) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void CountPages();
    void Layout();
    void UpdateControls();
    // Ends the preview; with print the view's print command follows.
    void Close(bool print);

    CView* m_pView;
    std::unique_ptr<CPrintInfo> m_pInfo;
    UINT m_nPages = 0;
    UINT m_nCurrent = 1;
    UINT m_nShown = 1;
    bool m_bClosed = false;
    CWnd* m_pLockedMain = nullptr;
    CButton m_buttons[5];
    CStatic m_pageText;
};
