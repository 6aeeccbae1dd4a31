/*
 * Carries one month's cost sheet from opening to saving. QueryOpen settles the month, either the
 * one after the last costed month or one picked in CChBenListDlg, and NewData or LoadData then has
 * FillRows compute it into m_basis. ShowBasis copies m_basis into the grid, and SaveData sends the
 * marked rows back together with m_basis, so the store can compare the sheet with what it was
 * computed from. Columns are looked up by field code, the last two digits of a formula's type,
 * because a template may place or omit them differently.
 */
#include "inventory/costing/ui/QxchBenDoc.h"

#include <optional>
#include <vector>

#include "admin/login/OperatorRecord.h"
#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "app/Rights.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/NumberFormat.h"
#include "docframe/document/ColumnFormulas.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/costing/StockLedger.h"
#include "inventory/costing/ui/ChBenListDlg.h"
#include "inventory/costing/ui/QxchBenView.h"
#include "inventory/documents/ui/ChDocumentPrompts.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Prompts.h"
#include "platform/win/View.h"
#include "res/ModuleIds.h"
#include "res/ResourceIds.h"

namespace {

constexpr int kCostedMonths = 6;
constexpr int kBenLogModule = 7;
constexpr int kBenLogOperation = 14;
constexpr int kBusinessDocumentType = 150;
const char kOpenDocuments[] = "尚有开单事务正在工作，请关闭此类事务后才能计算成本!";

// A cell number: at most the decimals, zero empty, no separators.
CString BenNumber(double value, int decimals) {
    CString text = FormatNumber(value, 0, 0, decimals, false);
    text.Remove(',');
    text.Trim();
    return text;
}

}  // namespace

IMPLEMENT_DYNCREATE(CQxchBenDoc, CQxchDoc)

BEGIN_MESSAGE_MAP(CQxchBenDoc, CQxchDoc)
    ON_UPDATE_COMMAND_UI(vxres::ID_FILE_SAVE_AS, OnUpdateFileSaveAs)
END_MESSAGE_MAP()

CQxchBenDoc::CQxchBenDoc() = default;
CQxchBenDoc::~CQxchBenDoc() = default;

void CQxchBenDoc::OnUpdateFileSaveAs(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

bool CQxchBenDoc::BusinessDocumentsOpen() {
    // If no template is registered for the type, no business document counts as open.
    CQxDocTemplate* documents = vx::inventory::FindInventoryDocTemplate(kBusinessDocumentType);
    return documents && !documents->GetDocuments().empty();
}

bool CQxchBenDoc::HasModuleRight30() const { return HasModuleRight(7, "30") != FALSE; }

void CQxchBenDoc::SetMaker(const CString& number) {
    // The number is kept even when the operator record cannot be loaded. Then just the display
    // name stays empty, and IsReadOnly can still compare the number.
    m_strMakerNo = number;
    m_strMaker.Empty();
    COperatorRecord maker;
    if (!number.IsEmpty() && LoadOperator(number, maker, pDatabase))
        m_strMaker.Format("%s(%s)", maker.m_strName.GetString(), maker.m_strNumber.GetString());
}

void CQxchBenDoc::InitDocument() {
    CQxchDoc::InitDocument();
    // Reserves the cells at nColCount and nColCount + 1 behind the template's columns. ShowBasis
    // writes to both by index, so the count must not drop below 2.
    nExtraCells = 2;
    CStringArray& params = GetSettings();
    // The first setting is the month as text, as QueryOpen stores it. A missing one is added empty
    // so that params[0] can be read; a month that is not positive leaves m_strMonth empty.
    if (params.GetSize() < 1) params.Add(CString());
    m_nMonth = TextToInt(params[0]);
    m_strMonth = m_nMonth > 0 ? ZeroPadded(m_nMonth, 2) : CString();
    SetMaker(vx::inventory::SessionOperatorNo());
}

void CQxchBenDoc::BuildFromTemplate() {
    CQxchDoc::BuildFromTemplate();
    // Parameter 13 limits the decimals of quantities and parameter 14 those of prices, whatever
    // the template says. A price setting of 4 shows two to four decimals, a setting of 1 exactly
    // one. Amount columns keep what the base class built.
    const int quantity = GetChParam(13), price = GetChParam(14);
    for (INT_PTR i = 0; i < formTemplate.formulas.GetSize() && i < colMaxDecimals.GetSize(); ++i) {
        const int code = formTemplate.formulas[i].nType % 100;
        int most = -1, least = 0;
        if (code == 10 || code == 13) most = quantity;
        if (code == 11 || code == 14) {
            most = price;
            least = price < 2 ? price : 2;
        }
        if (most < 0) continue;
        colMaxDecimals[i] = most;
        colMinDecimals[i] = least > most ? most : least;
    }
}

void CQxchBenDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = docEntry.sTitle.IsEmpty() ? CString("出库成本计算表") : docEntry.sTitle;
    // MakeDefaultTopWords needs at least two caption lines to put a group title above its columns.
    form.nTopNum = 2;
    form.nOpen = 0;
}

void CQxchBenDoc::DefaultColumns(CFormTemplate& form) {
    // The last two digits of the type are the field code: 1 is the warehouse, 2 the goods code, 10
    // to 12 the quantity, price and amount of opening plus receipts, and 13 to 15 the same for
    // issues. ShowBasis and the captions rely on this order within each group of three.
    CFormFormulaArray& c = form.formulas;
    auto add = [&](int type, int fact, int less, int more, const CString& descriptor) {
        CFormFormula f;
        f.Set(type, fact, less, more, descriptor);
        c.Add(f);
    };
    const int p13 = GetChParam(13), p14 = GetChParam(14);
    const int priceLeast = p14 < 2 ? p14 : 2;
    add(1, 303, 0, 0, "仓\\库/MDBSTRING/MID");
    add(2, 1206, 0, 0, "代码/CLASSNOSTRING/LEFT");
    add(100, 3050, 0, 0, "货物/MDBSTRING/LEFT/1/0/#m0(#m1-#m2)");
    // Bounded by the number of names as well as the attribute count, so a shorter name list is not
    // read past its end.
    for (int i = 1; i <= m_nAttributeCount && i <= m_attributeNames.GetSize(); ++i) {
        CString d;
        d.Format("%s/MDBSTRING/LEFT/1/0/#m%d", m_attributeNames[i - 1].GetString(), i);
        add(0, 2050, 0, 0, d);
    }
    add(10, 814, 0, p13, "期初及本月购进数量/NUMBER/RIGHT");
    add(11, 1014, priceLeast, p14, "期初及本月购进单价/NUMBER/RIGHT");
    add(12, 1214, 2, 2, "期初及本月购进金额/NUMBER/RIGHT");
    add(13, 814, 0, p13, "本月出库数量/NUMBER/RIGHT");
    add(14, 1014, priceLeast, p14, "本月出库单价/NUMBER/RIGHT");
    add(15, 1214, 2, 2, "本月出库金额/NUMBER/RIGHT");
    CQxchDoc::DefaultColumns(form);
}

int CQxchBenDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    const int code = form.formulas[column].nType % 100;
    // Returns 1 for columns the sheet relies on, such as the goods code and issue price without
    // which SaveData refuses. The warehouse column gives 0 when a default warehouse takes its
    // place, and 2 marks columns this document has no rule for.
    if (code == 2 || (code >= 10 && code <= 15)) return 1;
    if (code == 1) return m_strDefaultWarehouse.IsEmpty() ? 1 : 0;
    return 2;
}

void CQxchBenDoc::DefaultHeadFootFields(CFormTemplate& form) {
    auto add = [&](int tail, int column, const CString& name, const CString& content) {
        CFormHeadNote note;
        note.Set(tail, 0, column, 1, 0, name, content);
        form.headNotes.Add(note);
    };
    // The names 时间 and 制表员 are the keys by which GetFieldValue in CQxchBenView puts in the month
    // and the maker. Renaming one here alone would leave its field without that value.
    add(0, 1042, "时间", "系统生成");
    add(1, 0, "主体名", "系统生成");
    add(1, 40, "主管前导", "主管：");
    add(1, 47, "主管名", "系统生成");
    add(1, 80, "制表员前导", "制表：");
    add(1, 87, "制表员", "系统生成");
}

CString CQxchBenDoc::TimeText() const {
    CString text;
    text.Format("%d 年 %d 月", vx::inventory::SessionYear(), m_nMonth);
    return text;
}

void CQxchBenDoc::MakeDefaultTopWords(CFormTemplate& form) {
    const int h = form.nTopNum;
    int firstIn = -1, firstOut = -1;
    CLongArray in, out;
    // Both groups of three must be found and there must be more than one caption line; otherwise
    // the base class makes the captions.
    const bool together = h > 1 && LocateColumnGroup(form, firstIn, in, 3, 10, 11, 12) &&
                          LocateColumnGroup(form, firstOut, out, 3, 13, 14, 15);
    if (!together) {
        CQxDoc::MakeDefaultTopWords(form);
        return;
    }
    form.topWords.RemoveAll();
    CFormTopWord block;
    const struct {
        int first;
        const CLongArray* codes;
        const char* title;
    } groups[] = {{firstIn, &in, "期初余额及本月购进"}, {firstOut, &out, "本月出库"}};
    for (const auto& g : groups) {
        if (g.first < 0 || g.codes->IsEmpty()) continue;
        const int n = static_cast<int>(g.codes->GetSize());
        block.Set(g.first + 1, 1, g.first + n, h / 2, g.title);
        form.topWords.Add(block);
        for (int k = 0; k < n; ++k) {
            const int code = static_cast<int>((*g.codes)[k]) % 3;  // 10, 13 quantity; 11, 14 price; 12, 15 amount
            const char* caption = code == 1 ? "数量" : code == 2 ? "单价" : "金额";
            block.Set(g.first + 1 + k, h / 2 + 1, g.first + 1 + k, h, caption);
            form.topWords.Add(block);
        }
    }
    // With a name column, that column takes the caption 货物 and the code column becomes 货物码.
    // Without one, the view draws the name in the code column, which is then captioned 货物.
    const bool names = FindNameColumn(&form) >= 0;
    for (int code : {1, 2}) {
        const int d = FindColumnOfField(code, &form);
        if (d < 0) continue;
        block.Set(d + 1, 1, d + 1, h, code == 1 ? "仓\\库" : names ? "货物码" : "货物");
        form.topWords.Add(block);
    }
    const int nameColumn = FindNameColumn(&form);
    if (nameColumn >= 0) {
        block.Set(nameColumn + 1, 1, nameColumn + 1, h, "货物");
        form.topWords.Add(block);
    }
    // Every other shown column keeps its caption over both lines.
    for (int t = 0, shown = 0; t < form.formulas.GetSize(); ++t) {
        const int type = form.formulas[t].nType;
        if (type < 100) continue;
        // Captions go by position among the shown columns, not by formula index. For types 101, 0
        // and 110 the last has d = 1, as the hidden one is not counted. The counter advances
        // before the skip below, so captioned columns count too.
        const int code = type % 100, d = shown++;
        if (code == 1 || code == 2 || (code >= 10 && code <= 15) || d == nameColumn) continue;
        block.Set(d + 1, 1, d + 1, h, CFormFormula::DescriptorName(form.formulas[t].sFormula));
        form.topWords.Add(block);
    }
}

int CQxchBenDoc::IsReadOnly() {
    if (!HasModuleRight30() || GetChParam(11) == 0 || BusinessDocumentsOpen()) return 1;
    // A month without a recorded maker, or a sheet not yet saved, has no earlier save to protect.
    if (m_strMakerNo.IsEmpty() || m_bNew) return 0;
    CString message;
    // The month check runs here for the operator's own sheet. A sheet saved by somebody else stays
    // editable at this point, and the check inside the save decides.
    if (m_strMakerNo == vx::inventory::SessionOperatorNo() &&
        !vx::inventory::CheckCostMonth(m_nMonth, message, pDatabase))
        return 1;
    return 0;
}

int CQxchBenDoc::QueryOpen(int openMode) {
    if (!CQxchDoc::QueryOpen(openMode)) return 0;
    if (openMode == 0) {
        if (BusinessDocumentsOpen()) {
            AfxMessageBox(kOpenDocuments, MB_OK | MB_ICONERROR);
            return 0;
        }
        if (!HasModuleRight30()) {
            AfxMessageBox("你无权限操作“出库成本结转单”！", MB_OK | MB_ICONERROR);
            return 0;
        }
        if (GetChParam(11) != 1) {
            AfxMessageBox("逐笔计算成本不能执行“新增”功能!", MB_OK | MB_ICONERROR);
            return 0;
        }
        // The new month follows the last costed one, so 4 leads to 5 and no month is skipped;
        // after 12 the year is complete.
        const int last = vx::inventory::GetLastCostedMonth(pDatabase);
        if (last >= 12) {
            AfxMessageBox("本年度的成本已全部计算完毕!", MB_OK | MB_ICONERROR);
            return 0;
        }
        m_nMonth = last + 1;
        CString message;
        if (!vx::inventory::CheckCostMonth(m_nMonth, message, pDatabase)) {
            AfxMessageBox(message, MB_OK | MB_ICONERROR);
            return 0;
        }
        m_bNew = true;
    } else {
        // Any other mode opens an existing month through the list, and cancelling the list cancels
        // the opening.
        CChBenListDlg dlg(m_nMonth, docEntry.sTitle, static_cast<UINT>(docEntry.nIconId), pDatabase, FALSE);
        if (dlg.DoModal() != IDOK) return 0;
        m_nMonth = dlg.m_nMonth;
        m_bNew = false;
    }
    m_strMonth = ZeroPadded(m_nMonth, 2);
    CStringArray& params = GetSettings();
    // The month becomes the sole setting, in the place where InitDocument reads it.
    params.RemoveAll();
    params.Add(m_strMonth);
    CSysCsTabRecord row;
    // A month that has not been costed has no row, so the maker stays empty and IsReadOnly takes
    // the sheet as editable.
    SetMaker(row.Select(kCostedMonths, m_nMonth, row, pDatabase) == 1 ? row.CsVal.Trim() : CString());
    return 1;
}

void CQxchBenDoc::FillRows(int openFlag) {
    {
        // The inner block ends the wait scope before the grid is filled.
        vx::inventory::CWaitScope wait;
        vx::inventory::ComputeCostSheet(m_strMonth, openFlag, m_basis, pDatabase);
    }
    ShowBasis();
}

void CQxchBenDoc::ShowBasis() {
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    const int openFlag = m_basis.openFlag;
    const std::vector<vx::inventory::CCostSheetRow>& computed = m_basis.rows;
    const int warehouseColumn = FindColumnOfField(1);
    const int codeColumn = FindColumnOfField(2);
    const int nameColumn = FindNameColumn();
    for (const vx::inventory::CCostSheetRow& r : computed) {
        CStringArrayEx row;
        CString flags;
        MakeEmptyRow(row, flags);
        // A row and its flags are added together, because rows and rowFlags are matched by index.
        rows.Add(row);
        rowFlags.Add(flags);
        const int at = static_cast<int>(rows.GetSize()) - 1;
        CStringArrayEx& cells = rows[at];
        // A default warehouse can stand in for a missing column, as it does in SaveData. Without
        // either, or without a code column, a row could not be tied to its goods, so filling
        // stops.
        if (warehouseColumn >= 0)
            cells[warehouseColumn] = r.text[7];
        else if (m_strDefaultWarehouse.IsEmpty())
            break;
        if (codeColumn < 0) break;
        cells[codeColumn] = r.text[0];
        CChSubt goods;
        goods.KNO() = r.text[0];
        goods.Load(pDatabase, kQxWhereRecord, false);
        // Without a name column the name goes into the first spare cell, from which DrawCellCustom
        // in the view draws it.
        if (nameColumn >= 0)
            ComposeGoodsNameCells(at, goods);
        else
            cells[nColCount] = goods.NA();
        // text[1] to text[6] belong to field codes 10 to 15. For k = 4 that is text[5] in the
        // issue price column, kept to six decimals; k = 2 and k = 5 are amounts and keep two.
        for (int k = 0; k < 6; ++k) {
            const int c = FindColumnOfField(10 + k);
            if (c >= 0) cells[c] = BenNumber(TextToDouble(r.text[1 + k]), k % 3 == 2 ? 2 : 6);
        }
        cells[nColCount + 1] = openFlag ? "0" : "1";
    }
}

void CQxchBenDoc::NewData() { FillRows(0); }

void CQxchBenDoc::LoadData() { FillRows(1); }

int CQxchBenDoc::HasChanges(CString& prompt) {
    prompt.Empty();
    // A new sheet with rows counts as unsaved even if nobody has touched it, since its month is
    // not costed until it is saved.
    if (m_bNew) return rows.GetSize() > 0 ? 1 : 0;
    if (!HasUnsavedEdits()) return 0;
    // For a saved sheet the general edit flag is not enough: one row must also carry the edited
    // mark, as SaveData would otherwise have no cost to send.
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        if (nColCount + 1 < rows[i].GetSize() && rows[i][nColCount + 1] == "1") return 1;
    return 0;
}

int CQxchBenDoc::SaveData(int) {
    // Evaluated again at the time of saving, because rights, open documents or later months may
    // have changed since the sheet was opened.
    if (RefreshReadOnly()) {
        AfxMessageBox("该文档是只读的，不能存盘！", MB_OK);
        return 0;
    }
    if (BusinessDocumentsOpen()) {
        AfxMessageBox(kOpenDocuments, MB_OK);
        if (m_bNew) return 0;
    }
    // A cost is identified by warehouse and goods and carries a price, so these columns are
    // required. The amount column is optional.
    const int priceColumn = FindColumnOfField(14), codeColumn = FindColumnOfField(2);
    const int warehouseColumn = FindColumnOfField(1);
    if (priceColumn < 0 || codeColumn < 0 || (m_strDefaultWarehouse.IsEmpty() && warehouseColumn < 0)) {
        AfxMessageBox("无单价栏或无存货栏，不能存盘！", MB_OK);
        return 0;
    }
    const int amountColumn = FindColumnOfField(15);
    // If the first view's cursor stands on a price or amount, that row is marked here, so it is
    // sent even if OnCellChanged has not run for it.
    POSITION pos = GetFirstViewPosition();
    if (auto* view = pos ? dynamic_cast<CQxchBenView*>(GetNextView(pos)) : nullptr) {
        if (CString(view->m_szCurRegion) == "TEXT" &&
            (view->m_nCurCol == priceColumn || view->m_nCurCol == amountColumn) && view->m_nCurRow >= 0 &&
            view->m_nCurRow < rows.GetSize() && nColCount + 1 < rows[view->m_nCurRow].GetSize())
            rows[view->m_nCurRow][nColCount + 1] = "1";
    }
    std::vector<vx::inventory::CMonthCost> costs;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const CStringArrayEx& cells = rows[i];
        // The size test comes first, so a row without the mark cell is passed over rather than
        // read out of range.
        if (nColCount + 1 >= cells.GetSize() || cells[nColCount + 1] != "1") continue;
        vx::inventory::CMonthCost cost;
        cost.warehouse = warehouseColumn >= 0 ? CString(cells[warehouseColumn]) : m_strDefaultWarehouse;
        cost.goods = cells[codeColumn];
        cost.unitPrice = TextToDouble(CString(cells[priceColumn]));
        // The issue rows store the amount the row shows, to the cent.
        if (amountColumn >= 0) cost.issueAmount = TextToDouble(CString(cells[amountColumn]));
        costs.push_back(cost);
    }
    CString refusal;
    {
        vx::inventory::CWaitScope wait;
        refusal = vx::inventory::SaveCheckedMonthCosts(m_strMonth, costs, vx::inventory::SessionOperatorNo(),
                                                       pDatabase, m_basis);
    }
    // A refusal returns before anything is reset: the cells, the edited marks and m_bNew stay as
    // they were.
    if (!refusal.IsEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
        return 0;
    }
    // The page shows the saved sheet as the file now gives it, as when it is opened.
    ShowBasis();
    for (CView* view : GetViews())
        if (view->GetSafeHwnd()) view->Invalidate(FALSE);
    // Cleared only after a successful save, since HasChanges and IsReadOnly both treat a new sheet
    // differently.
    m_bNew = false;
    SetMaker(vx::inventory::SessionOperatorNo());
    CString note;
    note.Format("操作 %d 月份成本计算单。", m_nMonth);
    COperationLog(kBenLogModule, kBenLogOperation, note);
    return 1;
}
