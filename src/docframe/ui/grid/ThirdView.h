#pragma once
// CThirdView: the third grid layer, the view every table document's view
// stands on (through CForthView). It takes the template it shows from
// GetTemplate, turns the template's system head/foot fields into editable
// items of the head and foot lines and draws the other fields as labels after
// filling the built-in prompts ("页码", "套打页码", "主体名", "主管名",
// "操作员", "当前时间"). It prints only the odd or only the even pages when
// asked (43412, 43413), binds the editing keys (Ctrl+F, Ctrl+H, F3, ...),
// runs OnActivateCell on a double click and on 43201, and shows the context
// menu that module views extend through AddContextMenuItems and
// IsContextCommandEnabled. It loads rows from a text file (43414) and saves
// the table as a text file or a spreadsheet workbook (57604).
//
// Design notes:
//  1. The view state is built in OnInitialUpdate, not when the window is made:
//     until the first initial update m_bInitialUpdateDone is 0 and a resize
//     leaves the scroll sizes alone. The second layer's after-update hooks
//     are not run by this layer.
//  2. A field is either an item or a label: a system field (bIsSystem) is an
//     editable item of its line whose value the document holds and is never
//     drawn as a label; any other field is drawn as text at its per-cent
//     position, after SubstituteFieldText and GetFieldValue on a copy, so the
//     template copy keeps its placeholders.
//  3. A prompt is recognised only at the start of sNote ("第页码" is no page
//     field). Page numbers exist only on paper: on the screen a page field is
//     empty; overprinting numbers only "套打页码" fields, ordinary printing
//     only "页码" fields; an empty content prints "#pp" when overprinting and
//     "第 #pp 页" otherwise.
//  4. Odd/even mode (0 all, 1 odd, 2 even) maps the print loop's n-th page of
//     the chosen range onto the n-th page of the wanted parity and stops the
//     loop when that passes the range; the page shown and its page numbers are
//     the real page's. The mode is 0 after every initial update.
//  5. Every context-menu item is enabled by one rule per command and then by
//     the module's IsContextCommandEnabled; the keys and the menu send the
//     same commands through the view's message map as the menu bar. The keys
//     the menus show beside the block paste, column paste and blank-row items
//     (Ctrl+B, Ctrl+L, Shift+Enter, Ctrl+Enter) send their command only when
//     the update handlers leave it enabled, as the menu item would be.
//  6. Text files (43414 in, 57604 out) hold one body row per line and its
//     shown columns' texts separated by tabs, GBK, no header. The export
//     writes "\r\n" between rows and none after the last; the import reads
//     a last line with or without a line end, so what was exported comes back
//     whole. Fields beyond the columns are dropped; a value a cell's type
//     refuses leaves the new cell empty. The import's folder is remembered in
//     the year file's SysCsTab (9139, 1) and offered as the dialog's folder;
//     the process's current folder is never changed.
//  7. An export either writes its whole file or leaves none: the text goes to
//     a temporary file that replaces the target when complete, the workbook
//     is saved the same way by the workbook writer. A failure is reported
//     ("保存文件“…”失败！" and the reason) and the export is logged only
//     when its file was written. The workbook is built by
//     CGridWorkbookExport (GridWorkbookExport.h).

#include "docframe/template/FormHeadNote.h"
#include "docframe/template/FormTemplate.h"
#include "docframe/ui/grid/SecondView.h"

class CMenu;

class CThirdView : public CSecondView {
    DECLARE_DYNCREATE(CThirdView)
public:
    // Commands of this layer.
    static constexpr UINT ID_PRINT_ODD_PAGES = 43412;
    static constexpr UINT ID_PRINT_EVEN_PAGES = 43413;
    static constexpr UINT ID_ACTIVATE_CELL = 43201;

    CThirdView();
    ~CThirdView() override;

    // ---- the framework ----
    // Makes the window without building the view state (note 1).
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    void OnInitialUpdate() override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    // ---- overridden operations of the layers below ----
    void InitViewState() override;
    void InitLayout() override;
    void DrawExtras(CDC* pDC) override;
    void DrawFixedParts(CDC* pDC) override;

    // ---- new virtual operations, in this order ----
    virtual void OutputCellText(int row, CDC* pDC, CString text, CString alignment, LPCTSTR region);
    virtual void OutputItemText(int line, int item, CDC* pDC, CString text, CString placement, LPCTSTR region,
                                int yOffset);
    virtual void AddContextMenuItems(CMenu* pPopup);
    virtual BOOL IsContextCommandEnabled(UINT nID);
    virtual CFormTemplate* GetTemplate();
    virtual BOOL OnEnterKey();
    virtual void SubstituteFieldText(CDC* pDC, CFormHeadNote& field);
    virtual void FormatPageNumber(CDC* pDC, CFormHeadNote& field);
    virtual void DrawHeadFootFields(CDC* pDC);
    virtual void OnActivateCell();
    // The texts of the total line over all body rows, one per shown column,
    // as the total rows compute it (for the workbook export); none at this layer.
    virtual void GetTotalLineTexts(CStringArray& texts);
    // The text a body cell gives the workbook export, which comes in as the
    // document's text; a view that draws a cell with another text gives that.
    virtual void GetExportCellText(int row, int column, CString& text);

    // ---- messages ----
    void OnSize(UINT nType, int cx, int cy) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // ---- operation for module views ----
    // Fills an empty current cell from the nearest text of its column (upward
    // first); always 0.
    int CopyNearestValue();

    // ---- list forms of the grid engine's setters ----
    using CQxFormView::SetColumnWidths;
    using CQxFormView::SetLineItems;
    void SetColumnWidths(CArray<int, int>& widths);
    void SetLineItems(LPCTSTR region, int line, const CFormLineItemArray& items);

    // ---- commands ----
    void OnPrintOddPages();
    void OnPrintEvenPages();
    // 57607: the standard print, then the window repainted at once.
    void OnPrintAndRepaint();
    void ImportTextFile();
    void OnFileSaveAs();
    // Write the table to the file (note 7); TRUE when it was written.
    BOOL ExportTextFile(const CString& path);
    BOOL ExportToSpreadsheet(const CString& path);
    void OnUpdateTextImport(CCmdUI* pCmdUI);
    void OnUpdateFileSaveAs(CCmdUI* pCmdUI);
    // For a module's own commands: enabled as IsContextCommandEnabled says.
    void OnUpdateContextCommand(CCmdUI* pCmdUI);

    // The page a print loop's page stands for in odd/even mode; 0 when the
    // loop has passed the range (note 4).
    static UINT MapOddEvenPage(int mode, UINT minPage, UINT maxPage, UINT fromPage, UINT toPage, UINT curPage);

    // ---- state (members in their order) ----
    int m_nOddEven = 0;
    int m_bInitialUpdateDone = 0;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The context menu's popup completed with this layer's items.
    void CompleteContextMenu();
    // The enabling rule of a context-menu command (before the module's say).
    BOOL IsContextRuleMet(UINT nID);
    // Sends a command through the view's own message map.
    void SendCommand(UINT nID);
    void SendCommandIfEnabled(UINT nID);
};
