/*
 * Turns the rows of a stock and ledger comparison for one month into grid cells. InitDocument
 * restores the month, QueryOpen lets the user choose month and mode, and LoadData runs the
 * comparison with both. The mode also steers which columns show, which names are looked up and how
 * the time text ends, so it is changed through SetMode alone.
 */
#include "inventory/reports/ui/ChZwDoc.h"

#include <vector>

#include "core/util/NumberFormat.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/costing/ui/ChBenListDlg.h"
#include "inventory/reports/StockLedgerComparison.h"
#include "ledger/accounts/ZwSubt.h"

IMPLEMENT_DYNCREATE(CChZwDoc, CQxDoc)

CChZwDoc::CChZwDoc() = default;
CChZwDoc::~CChZwDoc() = default;

// Keeps the mode, the entry number and the template keys in step; setting m_nMode by itself would
// leave the layout of the other mode selected.
void CChZwDoc::SetMode(int mode) {
    m_nMode = mode;
    docEntry.nNumber = mode;
    formTemplate.SetKeys(pDatabase, nFlag, mode);
}

void CChZwDoc::InitDocument() {
    CQxDoc::InitDocument();
    nExtraCells = 0;
    CStringArray& params = GetSettings();
    if (params.GetSize() != 1) {
        params.RemoveAll();
        params.Add("1");
    }
    m_nMonth = TextToInt(params[0]);
    // A stored text outside 1 to 12, such as 13, falls back to January.
    if (m_nMonth < 1 || m_nMonth > 12) m_nMonth = 1;
    m_strDefaultWarehouse = vx::inventory::GetDefaultWarehouse(pDatabase);
}

void CChZwDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "存货余额对照表";
    form.nTopNum = 3;
    form.nOpen = 0;
}

void CChZwDoc::DefaultColumns(CFormTemplate& form) {
    const struct {
        int code, width, less, more;
        const char* descriptor;
    } columns[] = {
        {1, 808, 0, 0, "会计\\凭证/STRING DIGIT/MID"},    {5, 808, 0, 0, "是否\\一致/STRING/MID"},
        {2, 808, 0, 0, "会计科\\目代码/STRING DIGIT/LEFT"}, {3, 1818, 0, 0, "会计科\\目名称/STRING/LEFT"},
        {4, 1313, 2, 2, "会计账\\簿余额/NUMBER/RIGHT"},     {11, 303, 0, 0, "仓\\库/STRING DIGIT/MID"},
        {12, 606, 0, 0, "存货\\组码/STRING DIGIT/LEFT"},    {13, 1818, 0, 0, "存货\\组名/STRING/LEFT"},
        {14, 1313, 2, 2, "存货账\\簿余额/NUMBER/RIGHT"},    {120, 1313, 2, 2, "差  额/NUMBER/RIGHT"},
    };
    // The columns are appended before the base method runs. A type of 120 is addressed as 20
    // elsewhere, since the hundreds are dropped by the remainder of 100.
    for (const auto& c : columns) {
        CFormFormula f;
        f.Set(c.code, c.width, c.less, c.more, c.descriptor);
        form.formulas.Add(f);
    }
    CQxDoc::DefaultColumns(form);
}

// The answer 2 covers both an index outside the formulas and a code without a case, such as the
// difference column (20). The warehouse column is hidden when a default warehouse is set, as the
// comparison is then given that one.
int CChZwDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    const bool vouchers = m_nMode == 1;
    switch (form.formulas[column].nType % 100) {
        case 1:
        case 5: return vouchers ? 1 : 0;
        case 2:
        case 3:
        case 12:
        case 13: return vouchers ? 0 : 1;
        case 11: return vouchers || !m_strDefaultWarehouse.IsEmpty() ? 0 : 1;
        case 4:
        case 14: return 1;
        default: return 2;
    }
}

void CChZwDoc::DefaultHeadFootFields(CFormTemplate& form) {
    const struct {
        int tail, column;
        const char *name, *content;
    } fields[] = {{0, 40, "时间", "系统生成"},     {1, 0, "主体名", "系统生成"},   {1, 50, "主管前导", "主管："},
                  {1, 57, "主管名", "系统生成"},   {1, 80, "操作前导", "操作："},  {1, 87, "操作员", "系统生成"}};
    for (const auto& f : fields) {
        CFormHeadNote note;
        note.Set(f.tail, 0, f.column, 1, 0, f.name, f.content);
        form.headNotes.Add(note);
    }
}

int CChZwDoc::QueryOpen(int) {
    CChBenListDlg dlg(m_nMonth, docEntry.sTitle, static_cast<UINT>(docEntry.nIconId), pDatabase, TRUE);
    // Cancelling leaves month, mode and settings as they were.
    if (dlg.DoModal() != IDOK) return 0;
    SetMode(dlg.m_nCloseMode);
    m_nMonth = dlg.m_nMonth;
    CStringArray& params = GetSettings();
    params.RemoveAll();
    CString month;
    month.Format("%d", m_nMonth);
    params.Add(month);
    return 1;
}

void CChZwDoc::LoadData() {
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    std::vector<vx::inventory::CStockLedgerRow> result;
    {
        // The inner block ends the wait scope as soon as the comparison returns, before the rows
        // are built.
        vx::inventory::CWaitScope wait;
        vx::inventory::CompareStockWithLedger(m_nMode, m_nMonth, m_strDefaultWarehouse, result, pDatabase);
    }
    // A column that FindColumnOfField does not find is skipped, so the loop can offer cells for
    // either mode.
    auto put = [&](CStringArrayEx& row, int code, const CString& text) {
        const int c = FindColumnOfField(code);
        if (c >= 0 && c < row.GetSize()) row[c] = text;
    };
    // Gives two decimals without grouping commas: 1,234.50 is stored as 1234.50.
    auto amount = [](double value) {
        CString text = FormatNumber(value, 0, 2, 2, false);
        text.Remove(',');
        text.Trim();
        return text;
    };
    for (const vx::inventory::CStockLedgerRow& r : result) {
        CStringArrayEx row;
        CString flags;
        MakeEmptyRow(row, flags);
        if (!r.text[0].IsEmpty()) {
            CString voucher;
            // A voucher of the chosen month shows its number alone, one of another month gets the
            // month in front: with month 5, the texts 04 and 0012 give 04_0012.
            if (TextToInt(r.text[0]) == m_nMonth)
                voucher = r.text[1];
            else
                voucher.Format("%s_%s", r.text[0].GetString(), r.text[1].GetString());
            put(row, 1, voucher);
            put(row, 2, r.text[0]);
            CZwSubt account(1);
            account.KNO() = r.text[0];
            // The mode is tested first, so no account is loaded in voucher mode, where this text
            // is a month. An account that is not found leaves the name cell empty.
            if (m_nMode == 0 && account.Load(pDatabase, kQxWhereRecord, false) == 1) put(row, 3, account.NA());
        }
        put(row, 5, r.text[2]);
        if (!r.text[1].IsEmpty()) put(row, 11, r.text[1]);
        if (!r.text[2].IsEmpty() && m_nMode == 0) {
            put(row, 12, r.text[2]);
            CChSubt goods;
            goods.KNO() = r.text[2];
            if (goods.Load(pDatabase, kQxWhereRecord, false) == 1) put(row, 13, goods.NA());
        }
        put(row, 4, amount(r.number[0]));
        put(row, 14, amount(r.number[1]));
        put(row, 20, amount(r.number[2]));
        rows.Add(row);
        rowFlags.Add(flags);
    }
}

void CChZwDoc::OnCloseDocument() {
    // Template 0 holds the stored month, so its keys are put back before the base closes the
    // document.
    SetMode(0);
    CQxDoc::OnCloseDocument();
}

CString CChZwDoc::TimeText() const {
    CString text;
    text.Format("%d年 %d月", vx::inventory::SessionYear(), m_nMonth);
    if (m_nMode == 0) text += "末";
    return text;
}
