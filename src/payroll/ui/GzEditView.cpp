/*
 * Draws and edits the pay sheet held by CGzEditDoc on top of the framework's grid view, which does
 * the layout, drawing and totalling that the overrides here adjust. The view keeps no cell data:
 * each method fetches the document through GetSheetDoc and reads its rows and column settings. A
 * shown column is first mapped through colIndex to its place in the template, where type,
 * alignment and decimals are kept. Body cells and totals pass through the same CellNumber, so a
 * column looks alike in both. Edits and formula runs end in RedrawTotals, which keeps the footer
 * in step with the cells.
 */
#include "payroll/ui/GzEditView.h"

#include <cstring>

#include "app/QxWinApp.h"
#include "core/util/NumberFormat.h"
#include "docframe/ui/grid/GridText.h"
#include "payroll/ui/GzEditDoc.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/Menu.h"
#include "res/ModuleIds.h"
#include "ui/QxSaveAsDlg.h"
#include "ui/QxWaitDlg.h"

using vx::grid::Eq;

namespace {

// Separators are removed twice: before the conversion, so that "1,234.50" is read as a whole
// number text, and again from the formatted result, so that none reaches the sheet.
CString CellNumber(const CString& text, int least, int most) {
    CString plain = text;
    plain.Remove(',');
    CString shown = FormatNumber(TextToDouble(plain), 0, least, most, false);
    shown.Remove(',');
    return shown;
}

}  // namespace

IMPLEMENT_DYNCREATE(CGzEditView, CForthView)

BEGIN_MESSAGE_MAP(CGzEditView, CForthView)
    ON_COMMAND(CGzEditView::kComputeCommand, OnComputeFormulas)
    ON_UPDATE_COMMAND_UI(CGzEditView::kComputeCommand, OnUpdateComputeFormulas)
    ON_COMMAND(vxres::ID_FILE_SAVE_AS, OnExportSheet)
END_MESSAGE_MAP()

CGzEditView::CGzEditView() = default;
CGzEditView::~CGzEditView() = default;

// Null when the view has no document or one of another class, which is why the callers test the
// result before using it.
CGzEditDoc* CGzEditView::GetSheetDoc() const { return dynamic_cast<CGzEditDoc*>(GetDocument()); }

// The total row count, Enter direction and starting region are set before the framework's
// InitLayout runs; what follows it needs the finished template and columns. The current column
// moves to 1 only when a second column exists.
void CGzEditView::InitLayout() {
    m_nTotalRows = 2;
    m_bEnterMovesDown = 1;
    std::strcpy(m_szCurRegion, "TEXT");
    CForthView::InitLayout();
    CGzEditDoc* doc = GetSheetDoc();
    if (!doc) return;
    if (doc->nColCount > 1) m_nCurCol = 1;
    // The code column showing names is headed so (invariant 3).
    const int code = doc->FindColumnOfField(CGzEditDoc::kCodeField);
    // The caption changes only when a code column is shown without a name column, the same
    // condition under which DrawCellCustom puts names into that column.
    if (code < 0 || doc->FindColumnOfField(CGzEditDoc::kNameField) >= 0) return;
    const CString caption = CFormFormula::DescriptorName(doc->formTemplate.formulas[doc->colIndex[code]].sFormula);
    for (INT_PTR i = 0; i < m_template.topWords.GetSize(); ++i) {
        CFormTopWord& block = m_template.topWords[i];
        // Header blocks count columns from 1 while the document counts from 0, so a code column at
        // index 0 is matched by a block with nCol1 = nCol2 = 1. A block spanning several columns
        // or carrying another text is left alone.
        if (block.nCol1 == code + 1 && block.nCol2 == code + 1 && block.sWords == caption) block.sWords = "姓名";
    }
}

int CGzEditView::CanEdit() { return 0; }

// The field code is the type's remainder by 100, so a type ending in 05 is an item and can be
// edited, while one ending in 98 is the name and cannot. The range test on the column must come
// before colIndex is read.
int CGzEditView::IsCellEditable(int, int column, LPCTSTR region) {
    CGzEditDoc* doc = GetSheetDoc();
    if (!doc || doc->bReadOnly || !Eq(region, "TEXT") || column < 0 || column >= doc->nColCount) return 0;
    return doc->formTemplate.formulas[doc->colIndex[column]].nType % 100 < CGzEditDoc::kCodeField ? 1 : 0;
}

void CGzEditView::OnCellChanged(const CString&, int, int, LPCTSTR) { RedrawTotals(); }

// The framework fills the field first; only the two notes known here are then overwritten, so
// other head fields keep the framework's text. Without an application object the year shows as 0.
void CGzEditView::GetFieldValue(CFormHeadNote& field) {
    CForthView::GetFieldValue(field);
    const CGzEditDoc* doc = GetSheetDoc();
    if (!doc) return;
    if (field.sNote == "部门") {
        field.sWords = doc->m_strDeptName;
    } else if (field.sNote == "工资时间") {
        CQxWinApp* app = GetTheApp();
        field.sWords.Format("%d年%s月", app ? app->GetYearFileSession().GetYear() : 0, doc->m_strMonth.GetString());
    }
}

void CGzEditView::AddContextMenuItems(CMenu* pPopup) {
    const CGzEditDoc* doc = GetSheetDoc();
    if (!pPopup || !doc || !doc->IsEditType()) return;
    // Both entries are inserted directly before Cut, so the second lands between the first and
    // Cut: command, separator, Cut. Swapping the two calls would put the separator on top.
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kComputeCommand, "生成工资表计算栏\tF5");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
}

BOOL CGzEditView::IsContextCommandEnabled(UINT nID) {
    if (nID != kComputeCommand) return CForthView::IsContextCommandEnabled(nID);
    const CGzEditDoc* doc = GetSheetDoc();
    return doc && doc->IsEditType() ? TRUE : FALSE;
}

// Asks the same test as the context menu, so the command's state cannot differ between the two.
void CGzEditView::OnUpdateComputeFormulas(CCmdUI* pCmdUI) { pCmdUI->Enable(IsContextCommandEnabled(kComputeCommand)); }

void CGzEditView::OnComputeFormulas() {
    CGzEditDoc* doc = GetSheetDoc();
    if (!doc || !doc->IsEditType()) return;
    {
        // The wait window lives only inside this block and is gone before the totals and the grid
        // are redrawn.
        CQxWaitDlg wait;
        doc->GenerateFormulaColumns();
    }
    // Set after every run, whether or not a cell changed its value.
    m_bModified = 1;
    RedrawTotals();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// For a sheet named "A:\X.Y_03月.TXT" the drive goes first, leaving "X.Y_03月.TXT", then the text
// from the last dot on, leaving "X.Y_03月". Searching from the end keeps a dot inside the
// department name.
CString CGzEditView::ProposedExportName() const {
    const CGzEditDoc* doc = GetSheetDoc();
    if (!doc) return CString();
    CString name = doc->GetExportFileName();
    if (name.Left(3).CompareNoCase("A:\\") == 0) name = name.Mid(3);
    const int dot = name.ReverseFind('.');
    if (dot >= 0) name = name.Left(dot);
    return name;
}

void CGzEditView::OnExportSheet() {
    CString path = ProposedExportName();
    int selectedType = 0, type = 0;
    // A cancelled dialog ends here, before the wait window appears. Type 0 writes text, every
    // other type a spreadsheet, and only a written file is logged.
    if (!AskExportFile(path, selectedType, type, 2, 0, 1)) return;
    CQxWaitDlg wait;
    const BOOL written = type == 0 ? ExportTextFile(path) : ExportToSpreadsheet(path);
    if (written)
        if (CQxWinApp* app = GetTheApp())
            app->LogExportDocument("“" + m_template.sFna + "”导出：“" + path + "”");
}

// Returns 1 when the cell was drawn here and 0 to leave it to the framework. Cells are indexed by
// the shown column (item), but alignment, type and decimals by the template column (t); mixing the
// two goes wrong as soon as the layout hides or reorders a column.
int CGzEditView::DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) {
    CGzEditDoc* doc = GetSheetDoc();
    if (!doc || !pDC || !Eq(region, "TEXT") || line < 0 || line >= doc->GetRowCount() || item < 0 ||
        item >= doc->nColCount)
        return 0;
    const int t = doc->colIndex[item];
    const int field = doc->formTemplate.formulas[t].nType % 100;
    if (field == CGzEditDoc::kCodeField && doc->FindColumnOfField(CGzEditDoc::kNameField) < 0) {
        OutputItemText(line, item, pDC, doc->GetExtra(line, CGzEditDoc::kNameExtra), doc->colAligns[t], region, 0);
        return 1;
    }
    if (!CFormFormula::IsNumericType(doc->colTypes[t])) return 0;
    OutputItemText(line, item, pDC, CellNumber(doc->rows[line][item], doc->colMinDecimals[t], doc->colMaxDecimals[t]),
                   doc->colAligns[t], region, 0);
    return 1;
}

// DrawTotalLabels and ComputeTotals share this test, so the framework's labels are left out just
// where the head count takes their place.
bool CGzEditView::ShowsCodeAndName() const {
    const CGzEditDoc* doc = GetSheetDoc();
    return doc && doc->FindColumnOfField(CGzEditDoc::kCodeField) >= 0 &&
           doc->FindColumnOfField(CGzEditDoc::kNameField) >= 0;
}

void CGzEditView::DrawTotalLabels(CDC* pDC) {
    if (ShowsCodeAndName()) return;
    CForthView::DrawTotalLabels(pDC);
}

void CGzEditView::ComputeTotals(CDC* pDC) {
    CForthView::ComputeTotals(pDC);
    // Emptied before the early return, so a redraw without the head count leaves no texts from an
    // earlier one.
    m_footerTexts.RemoveAll();
    CGzEditDoc* doc = GetSheetDoc();
    if (!doc || !pDC || !ShowsCodeAndName()) return;
    const int code = doc->FindColumnOfField(CGzEditDoc::kCodeField);
    const int name = doc->FindColumnOfField(CGzEditDoc::kNameField);
    const int count = doc->GetRowCount();
    const int perPage = GetLinesPerPage(1);
    CString people;
    // Page and running counts are drawn only when printing a sheet longer than one page. With 45
    // employees and 20 lines a page, the third page has first = 40 and end = 45, giving "5人" in
    // the upper footer row and "45人" in the lower.
    if (pDC->IsPrinting() && perPage > 0 && count > perPage) {
        const int first = GetFirstVisibleLine(pDC);
        const int end = first + perPage < count ? first + perPage : count;
        people.Format("%d人", end - first);
        DrawSpanText(pDC, "合计", code, 0, code, 0, "FORMFOOT", "MID");
        DrawSpanText(pDC, people, name, 0, name, 0, "FORMFOOT", "MID");
        m_footerTexts.Add("合计");
        m_footerTexts.Add(people);
        people.Format("%d人", end);
        DrawSpanText(pDC, "累计", code, 1, code, 1, "FORMFOOT", "MID");
        DrawSpanText(pDC, people, name, 1, name, 1, "FORMFOOT", "MID");
        m_footerTexts.Add("累计");
        m_footerTexts.Add(people);
        return;
    }
    people.Format("%d人", count);
    // With a single count, label and number each span all the total rows instead of leaving the
    // second one blank.
    DrawSpanText(pDC, "合计", code, 0, code, m_nTotalRows - 1, "FORMFOOT", "MID");
    DrawSpanText(pDC, people, name, 0, name, m_nTotalRows - 1, "FORMFOOT", "MID");
    m_footerTexts.Add("合计");
    m_footerTexts.Add(people);
}

void CGzEditView::DrawTotalValues(int firstLine, int lastLine, CStringArray& texts, CDC* pDC) {
    CGzEditDoc* doc = GetSheetDoc();
    if (!doc) return;
    // The texts come one per shown column; the loop stops at the shorter of the two counts, so a
    // short array is not read past its end.
    for (int i = 0; i < doc->nColCount && i < texts.GetSize(); ++i) {
        if (!IsTotalledColumn(i)) continue;
        const int t = doc->colIndex[i];
        DrawSpanText(pDC, CellNumber(texts[i], doc->colMinDecimals[t], doc->colMaxDecimals[t]), i, firstLine, i,
                     lastLine, "FORMFOOT", "RIGHT");
    }
}
