#pragma once
// CGzSheetView: draws the pay slips of CGzSheetDoc, several across and down a
// page, one page at a time on screen and page by page on the printer. It is
// a plain scroll view: no grid cell is ever selected or edited, and the
// grid's editing, finding and overprinting commands are disabled.
//
//  1. Lengths of the print format are tenths of a millimetre; the scale is
//     0.38 across and 0.305 down on screen, the printer's resolution times
//     0.003937824 when printing; the printer's unprintable offsets (kept by
//     the application's printer) come off the paper and the margins.
//  2. A slip is W = k P + c wide, P = (N + A + 2) c for k item pairs per line,
//     name and amount cells of N and A characters and c the width of "T" in
//     the body font, and wider when its title or its widest code and name
//     line need it: every text lies at least c inside its slip's sides (the
//     items, the title centred, the code from the left, the name to the
//     right, c apart at least), so neighbouring slips' texts never touch and
//     nothing is clipped at the default fonts; the frame keeps c/2 inside
//     both sides. The room such a wider slip has beyond k P + c is shared out
//     to the amount cells (the last one takes what the division leaves), so the
//     cells and the lines between them fill the frame: no empty strip stays
//     inside it, and a long text item is cut only at the frame. A slip is H = hX (R + 1) + hH + hT + (R + 2) g high for R
//     item rows, the heights of body, head and title (each the font's height,
//     or the height its characters take when drawn if that is more, so the
//     last row stays inside the slip) and the line gap g, and then the room
//     the frame takes below the last row (its bottom line g/2 + 1 lower, in a
//     pen 2 wide): the next slip down never covers the frame. Slips across
//     and down are the usable page over W and H; the first and last touch the
//     margins and the rest are spread evenly.
//  3. A slip or a page that does not fit gives no pages: an empty screen and
//     the refusal to print ("纸张太小，或无打印内容！").
//  4. 43012 and 43013 turn the screen's page; page setup (57605) stores the
//     print format for the format's slips and logs it (code 16).
//  5. Every text is clipped to its cell; one wider than its cell shows its
//     beginning, whatever its alignment (a long text item under the
//     right-aligned amounts), on screen and on paper.

#include "docframe/ui/grid/ForthView.h"

class CGzSheetDoc;

class CGzSheetView : public CForthView {
    DECLARE_DYNCREATE(CGzSheetView)
public:
    // The geometry of one device (invariant 2), in its units.
    struct Layout {
        int left = 0, top = 0, usableWidth = 0, usableHeight = 0, pageWidth = 0, pageHeight = 0;
        int c = 0, pairWidth = 0, amountWidth = 0, slipWidth = 0, slipHeight = 0, itemRows = 0, gap = 0;
        int topicHeight = 0, headHeight = 0, textHeight = 0;
        int across = 0, down = 0, pages = 0;
    };

    CGzSheetView();
    ~CGzSheetView() override;

    CGzSheetDoc* GetSheetDoc() const;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    // The geometry for the screen (0) or the printer (1) as the view now stands.
    Layout ComputeLayout(int printing);
    // The room the frame takes below the last item row (invariant 2).
    static int FrameBelowText(int gap);
    // The slip's title ("2024年01月工资单").
    CString SlipTitle() const;
    // The top-left corner of slip s (0-based within its page).
    static CPoint SlipOrigin(const Layout& layout, int slip);
    // Recomputes the screen layout and the scroll size, and redraws.
    void Relayout();
    // Draws the slips of the page (0-based) with the layout.
    void DrawPage(CDC* pDC, int page, const Layout& layout, int printing);

    void OnPreviousPage();
    void OnNextPage();
    void OnSheetPageSetup();

    int GetCurrentPage() const { return m_nPage; }
    const Layout& GetScreenLayout() const { return m_screen; }

    // The parts a plain scroll view keeps: no grid cell, no editing.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

protected:
    void OnUpdatePreviousPage(CCmdUI* pCmdUI);
    void OnUpdateNextPage(CCmdUI* pCmdUI);
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void DrawSlip(CDC* pDC, int employee, CPoint origin, const Layout& layout, int printing);
    void DrawText(CDC* pDC, const CString& text, const CRect& cell, const CString& align, LPCTSTR region,
                  int printing);

    double m_screenX = 0.38;
    double m_screenY = 0.305;
    Layout m_screen;
    int m_nPage = 0;
};
