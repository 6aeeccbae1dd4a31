/*
 * Turns the name patterns kept in a grid template into goods names and cell text, and decides
 * whether a document may open. InitDocument loads the item names and the attribute count that
 * ExpandNamePattern passes on, so it has to run before names are composed. PatternOf supplies a
 * column's pattern and ExpandNamePattern fills it in for one goods; a row is filled by doing this
 * for its name-pattern columns.
 */
#include "inventory/documents/ui/QxchDoc.h"

#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/catalogue/GoodsNames.h"
#include "inventory/documents/GdDirRecord.h"
#include "inventory/documents/ui/ChDocumentPrompts.h"
#include "platform/win/Prompts.h"

namespace {

constexpr int kAttributeGroup = 11;
constexpr int kPriceKindGroup = 12;
constexpr int kNamePatternColumn = 100;

}  // namespace

IMPLEMENT_DYNCREATE(CQxchDoc, CQxDoc)

CQxchDoc::CQxchDoc() = default;
CQxchDoc::~CQxchDoc() = default;

void CQxchDoc::InitDocument() {
    CQxDoc::InitDocument();
    m_attributeNames.RemoveAll();
    m_priceKindNames.RemoveAll();
    m_nAttributeCount = vx::inventory::GetFormatItemNames(kAttributeGroup, m_attributeNames, pDatabase);
    // Only the count is capped: with 12 names loaded the count is 10 while m_attributeNames still
    // holds 12, so loops over attributes must go by the count.
    if (m_nAttributeCount > 10) m_nAttributeCount = 10;
    m_strDefaultWarehouse = vx::inventory::GetDefaultWarehouse(pDatabase);
    m_nPriceKindCount = vx::inventory::GetFormatItemNames(kPriceKindGroup, m_priceKindNames, pDatabase);
}

int CQxchDoc::QueryOpen(int openMode) {
    if (vx::inventory::HasDocuments(pDatabase) > 0) return 1;
    if (openMode == 1) {
        AfxMessageBox("    本年还没有单据！", MB_OK | MB_ICONERROR);
        return 0;
    }
    return vx::inventory::ConfirmCostingMethod(pDatabase) ? 1 : 0;
}

CString CQxchDoc::PatternOf(const CFormTemplate& form, int i) const {
    // The template is recognised by address, not by content: a copy of formTemplate, or a column
    // beyond colFormulas, has its descriptor parsed again below.
    if (&form == &formTemplate && i < colFormulas.GetSize()) return colFormulas[i];
    CString name, type, align, formula;
    int kind = 0, scale = 0, total = 0;
    CFormFormula::ParseDescriptor(form.formulas[i].sFormula, name, type, align, kind, formula, scale, total);
    return formula;
}

CString CQxchDoc::GetNamePattern() const {
    for (INT_PTR i = 0; i < formTemplate.formulas.GetSize(); ++i) {
        if (formTemplate.formulas[i].nType != kNamePatternColumn) continue;
        const CString pattern = PatternOf(formTemplate, static_cast<int>(i));
        if (pattern.Find("#m0") >= 0) return pattern;
    }
    return "#m0(#m1)";
}

CString CQxchDoc::ExpandNamePattern(const CString& pattern, CChSubt& goods) const {
    return vx::inventory::ExpandNamePattern(pattern, m_nAttributeCount, goods);
}

CString CQxchDoc::ComposeGoodsName(CChSubt& goods) const { return ExpandNamePattern(GetNamePattern(), goods); }

int CQxchDoc::FindNameColumn(const CFormTemplate* pForm) const {
    const CFormTemplate& form = pForm ? *pForm : formTemplate;
    // The document's parsed patterns serve only a template of the document's shape.
    const CFormTemplate& patterns =
        form.formulas.GetSize() == formTemplate.formulas.GetSize() ? formTemplate : form;
    // Counts the columns of code 100 and above passed so far, which is the display position. Codes
    // 101, 50, 100 give 1 when the third holds "#m0"; a name-pattern column without it is counted
    // like other shown columns.
    int shown = 0;
    for (INT_PTR i = 0; i < form.formulas.GetSize(); ++i) {
        const int type = form.formulas[i].nType;
        if (type == kNamePatternColumn && PatternOf(patterns, static_cast<int>(i)).Find("#m0") >= 0) return shown;
        if (type >= 100) ++shown;
    }
    return -1;
}

CString CQxchDoc::ComposeColumnText(int position, CChSubt& goods) const {
    if (position < 0 || position >= colIndex.GetSize()) return CString();
    return ExpandNamePattern(PatternOf(formTemplate, colIndex[position]), goods);
}

void CQxchDoc::ComposeGoodsNameCells(int row, CChSubt& goods) {
    if (row < 0 || row >= GetRowCount()) return;
    // c is a display position and colIndex turns it into the template column. A row may hold fewer
    // cells than there are columns, hence the separate size check before writing.
    for (int c = 0; c < nColCount && c < colIndex.GetSize(); ++c) {
        if (formTemplate.formulas[colIndex[c]].nType != kNamePatternColumn) continue;
        if (c < rows[row].GetSize()) rows[row][c] = ComposeColumnText(c, goods);
    }
    NoteRowChanged(row);
}
