/*
 * Builds the stock balance and turnover tables, by time or by class, as rows of text cells.
 * InitDocument restores the criteria from the settings, QueryOpen lets the user change them and
 * stores them again, and LoadData runs ComputeRows, which fetches computed rows and places each
 * value by field code. Those codes tie the parts together: DefaultColumns assigns them,
 * ComputeRows writes to them and MakeDefaultTopWords groups captions by them. They are compared
 * modulo 100, so a column type of 112 is field 12.
 */
#include "inventory/reports/ui/ChReportDoc.h"

#include <cmath>

#include "admin/BusinessMonths.h"
#include "core/util/NumberFormat.h"
#include "docframe/document/ColumnFormulas.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/reports/ChReportRows.h"
#include "inventory/reports/ui/ChReportQueryDlg.h"
#include "ledger/accounts/ZwSubt.h"

namespace {

constexpr int kReportAttributeGroup = 11;

// Commas are taken out so that the cell holds plain number text, which the remove-empty test in
// ComputeRows converts back to a double.
CString ReportValue(double value) {
    CString text = FormatNumber(value, 0, 0, 6, false);
    text.Remove(',');
    text.Trim();
    return text;
}

// Expects eight digits, year first: "20240305" becomes "2024年03月05日".
CString DateText(const CString& date) { return date.Left(4) + "年" + date.Mid(4, 2) + "月" + date.Mid(6, 2) + "日"; }

}  // namespace

IMPLEMENT_DYNCREATE(CChReportDoc, CQxDoc)

CChReportDoc::CChReportDoc() = default;
CChReportDoc::~CChReportDoc() = default;

void CChReportDoc::InitDocument() {
    CQxDoc::InitDocument();
    // Reserves the cell behind the visible columns that ComputeRows addresses as row[nColCount].
    nExtraCells = 1;
    const char* const names[] = {"", "购进", "销售", "内部调拨", "内部领用", "移库", "损溢"};
    // The names follow the order of the kind list in the query dialog, whose first entry stands
    // for kind -1, so a kind's name is at index kind + 1.
    for (int i = 0; i < 7; ++i) m_kindNames[i] = names[i];
    CStringArray& params = GetSettings();
    if (params.GetSize() != 8) {
        params.RemoveAll();
        params.Add("1");
        for (int i = 0; i < 3; ++i) params.Add(CString());
        params.Add(CBusinessMonths::GetMonthDateText(pDatabase, 1, 0));
        params.Add(CBusinessMonths::GetMonthDateText(pDatabase, 12, 1));
        params.Add("1");
        params.Add("0");
    }
    // The positions read here must match the order in which StoreCriteria adds the texts.
    m_nKind = TextToInt(params[0]);
    m_strWarehouse = params[1];
    m_strGoods = params[2];
    m_strCustomer = params[3];
    m_strStart = params[4];
    m_strEnd = params[5];
    m_nRemoveEmpty = TextToInt(params[6]);
    m_nMode = TextToInt(params[7]);
    m_attributeNames.RemoveAll();
    m_nAttributeCount = vx::inventory::GetFormatItemNames(kReportAttributeGroup, m_attributeNames, pDatabase);
    // Attribute columns take the codes 50 to 59, the range MakeDefaultTopWords scans, so at most
    // ten fit.
    if (m_nAttributeCount > 10) m_nAttributeCount = 10;
}

void CChReportDoc::StoreCriteria() {
    CStringArray& params = GetSettings();
    // The list is rebuilt from empty to exactly eight texts; with any other count InitDocument
    // would discard the criteria and take its defaults.
    params.RemoveAll();
    CString number;
    number.Format("%d", m_nKind);
    params.Add(number);
    for (const CString& text : {m_strWarehouse, m_strGoods, m_strCustomer, m_strStart, m_strEnd}) params.Add(text);
    number.Format("%d", m_nRemoveEmpty);
    params.Add(number);
    number.Format("%d", m_nMode);
    params.Add(number);
}

void CChReportDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "余额及发生额表";
    form.nTopNum = 2;
    form.nOpen = 0;
}

void CChReportDoc::DefaultColumns(CFormTemplate& form) {
    auto add = [&](int code, int width, int less, int more, const CString& descriptor) {
        CFormFormula f;
        f.Set(code, width, less, more, descriptor);
        form.formulas.Add(f);
    };
    if (ByClass()) {
        add(102, 1206, 0, 0, "代码/CLASSNOSTRING/LEFT");
        add(3, 3030, 0, 0, "名称/MDBSTRING/LEFT");
        // The count and the name array are both checked, so an attribute without a name gets no
        // column.
        for (int i = 0; i < m_nAttributeCount && i < m_attributeNames.GetSize(); ++i)
            add(50 + i, 1414, 0, 0, m_attributeNames[i] + "/MDBSTRING/LEFT");
        add(10, 1214, 0, 6, "期初数量/NUMBER/RIGHT");
        add(11, 1214, 2, 6, "期初单价/NUMBER/RIGHT");
        add(112, 1214, 2, 2, "期初金额/NUMBER/RIGHT");
    } else {
        add(102, 1206, 0, 0, "时间/STRING/MID");
    }
    const char* const groups[] = {"入库", "出库", "销售", "期末"};
    for (int g = 0; g < 4; ++g) {
        // Each group takes three consecutive fields from here: quantity, price, amount. Group 1
        // starts at 16, so its price is 17 and its cost is field 18, stored as type 118.
        const int code = 13 + 3 * g;
        const CString name = groups[g];
        add(code, 1214, 0, 6, name + "数量/NUMBER/RIGHT");
        add(code + 1, 1214, 2, 6, name + "单价/NUMBER/RIGHT");
        const CString amount = g == 1 ? "出库成本" : g == 2 ? "销售收入" : name + "金额";
        // Sales revenue is the one amount added without the extra hundred, as type 21 instead of
        // 121; the field number modulo 100 is 21 either way.
        add(g == 2 ? code + 2 : code + 102, 1214, 2, 2, amount + "/NUMBER/RIGHT");
    }
    CQxDoc::DefaultColumns(form);
}

int CChReportDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    return form.formulas[column].nType % 100 == 2 ? 1 : 2;
}

void CChReportDoc::DefaultHeadFootFields(CFormTemplate& form) {
    // Each entry gives tail, line and column before the name and content, so {0, 1, 34} is a head
    // field on the second line at column 34.
    const struct {
        int tail, line, column;
        const char *name, *content;
    } fields[] = {
        {0, 0, 0, "仓库前导", "仓库："},   {0, 0, 8, "仓库类别", "系统生成"},  {0, 1, 0, "货物前导", "货物："},
        {0, 1, 8, "货物类别", "系统生成"}, {0, 0, 75, "客户前导", "客户："},   {0, 0, 83, "客户类别", "系统生成"},
        {0, 1, 75, "业务前导", "业务："},  {0, 1, 83, "业务类别", "系统生成"}, {0, 1, 34, "起始时间", "系统生成"},
        {0, 1, 49, "至", "至"},            {0, 1, 52, "终止时间", "系统生成"}, {1, 0, 0, "主体名", "系统生成"},
        {1, 0, 30, "主管前导", "主管："},  {1, 0, 37, "主管名", "系统生成"},   {1, 0, 50, "制表员前导", "制表："},
        {1, 0, 57, "操作员(制表)", "系统生成"}, {1, 0, 293, "页码", "第 #pp 页"}, {1, 0, 294, "套打页码", "#pp"},
    };
    for (const auto& f : fields) {
        CFormHeadNote note;
        note.Set(f.tail, f.line, f.column, 1, 0, f.name, f.content);
        form.headNotes.Add(note);
    }
}

int CChReportDoc::OpenWithParams(CStringArrayEx) { return 0; }

int CChReportDoc::QueryOpen(int) {
    CChReportQueryDlg dlg(pDatabase, m_strStart, m_strEnd, m_strGoods, m_strCustomer, m_strWarehouse,
                          ByClass() ? 1 : 0);
    // These three are not constructor arguments and must be set before DoModal, because
    // OnInitDialog builds the selections from them.
    dlg.m_nKind = m_nKind;
    dlg.m_nMode = m_nMode;
    dlg.m_nRemoveEmpty = m_nRemoveEmpty;
    // Cancelling returns before anything is copied, so the criteria and the stored settings stay
    // as they were.
    if (dlg.DoModal() != IDOK) return 0;
    m_nKind = dlg.m_nKind;
    m_strWarehouse = dlg.m_strWarehouse;
    m_strGoods = dlg.m_strGoods;
    m_strCustomer = dlg.m_strCustomer;
    m_strStart = dlg.m_strStart;
    m_strEnd = dlg.m_strEnd;
    m_nRemoveEmpty = dlg.m_nRemoveEmpty;
    m_nMode = dlg.m_nMode;
    StoreCriteria();
    return 1;
}

void CChReportDoc::LoadData() { ComputeRows(); }

void CChReportDoc::ComputeRows() {
    vx::inventory::CWaitScope wait;
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    // 1. The labels of the head.
    m_strWarehouseLabel.Empty();
    // Labels are emptied first so that a dropped or unknown code does not leave the text of an
    // earlier load.
    m_strGoodsLabel.Empty();
    m_strCustomerLabel.Empty();
    CGdLibRecord warehouse;
    if (!m_strWarehouse.IsEmpty() && vx::inventory::ReadWarehouse(m_strWarehouse, warehouse, pDatabase)) {
        CString name = warehouse.NA;
        name.Trim();
        m_strWarehouseLabel = "(" + m_strWarehouse + ")" + name;
    }
    CChSubt goods;
    goods.KNO() = m_strGoods;
    if (!m_strGoods.IsEmpty() && goods.Load(pDatabase, kQxWhereRecord, false) == 1)
        m_strGoodsLabel = "(" + m_strGoods + ")" + goods.NA();
    CZwSubt customer(1);
    customer.KNO() = m_strCustomer;
    // With kind -1, all kinds together, no customer label is made.
    if (!m_strCustomer.IsEmpty() && m_nKind >= 0 && customer.Load(pDatabase, kQxWhereRecord, false) == 1)
        m_strCustomerLabel = "(" + m_strCustomer + ")" + customer.NA();
    m_strStartText = DateText(m_strStart);
    m_strEndText = DateText(m_strEnd);
    // 2. and 3.
    auto keep = [&](CStringArrayEx& row, CString& flags) {
        if (m_nRemoveEmpty) {
            bool any = false;
            // Only columns in the current layout are tested, so a row whose sole nonzero number
            // belongs to a hidden column is dropped as well.
            for (int c = 0; c < nColCount && c < colIndex.GetSize() && !any; ++c) {
                const int code = formTemplate.formulas[colIndex[c]].nType % 100;
                // Fields 10 to 24 are the numeric ones; codes, names and attributes do not keep a
                // row alive. The tolerance treats tiny remainders as zero.
                if (code >= 10 && code <= 24) any = std::fabs(TextToDouble(CString(row[c]))) > 0.000001;
            }
            if (!any) return;
        }
        rows.Add(row);
        rowFlags.Add(flags);
    };
    // A field missing from the layout is skipped silently, so the callers below can write every
    // field without asking which columns are shown.
    auto put = [&](CStringArrayEx& row, int code, const CString& text) {
        const int c = FindColumnOfField(code);
        if (c >= 0 && c < row.GetSize()) row[c] = text;
    };
    if (!ByClass()) {
        CChTimeRowArray result;
        vx::inventory::BuildTimeRows(pDatabase, m_nKind, m_strWarehouse, m_strGoods, m_strCustomer, m_nMode,
                                     m_strStart, m_strEnd, result);
        for (INT_PTR i = 0; i < result.GetSize(); ++i) {
            CStringArrayEx row;
            CString flags;
            // The row needs its cells before put is called, since put ignores a column beyond the
            // row's size.
            MakeEmptyRow(row, flags);
            put(row, 2, result[i].label);
            row[nColCount] = result[i].label;
            // Time rows carry no opening balance, so their twelve values start at field 13:
            // value[8] goes to field 21, the sales revenue.
            for (int k = 0; k < 12; ++k) put(row, 13 + k, ReportValue(result[i].value[k]));
            keep(row, flags);
        }
    } else {
        CChClassRowArray result;
        CQxDataArray records;
        vx::inventory::BuildClassRows(pDatabase, m_nKind, m_strWarehouse, m_strGoods, m_strCustomer,
                                      m_nRemoveEmpty, m_nMode, m_strStart, m_strEnd, result, records);
        const bool nameShown = FindColumnOfField(3) >= 0;
        for (INT_PTR i = 0; i < result.GetSize(); ++i) {
            CStringArrayEx row;
            CString flags;
            MakeEmptyRow(row, flags);
            put(row, 2, result[i].code);
            // records runs parallel to result by index; where it is shorter, the name stays empty
            // and the attribute loop below does not run.
            const CString name = i < records.GetSize() ? records[i].m_Text[1] : CString();
            // The name goes to exactly one place: its own column, or the extra cell when that
            // column is not shown.
            if (nameShown)
                put(row, 3, name);
            else
                row[nColCount] = name;
            for (int a = 0; a < m_nAttributeCount && i < records.GetSize() && 3 + a < records[i].m_Text.GetSize(); ++a)
                put(row, 50 + a, records[i].m_Text[3 + a]);
            // Class rows have three opening values in front, so the fifteen values start at field
            // 10 and value[11] is the sales revenue here.
            for (int k = 0; k < 15; ++k) put(row, 10 + k, ReportValue(result[i].value[k]));
            keep(row, flags);
        }
    }
    // An empty result still leaves one blank row in the table.
    if (rows.GetSize() == 0) AppendEmptyRow();
}

void CChReportDoc::MakeDefaultTopWords(CFormTemplate& form) {
    const int h = form.nTopNum;
    form.topWords.RemoveAll();
    CFormTopWord block;
    // Makes one caption over the full header height for a single field and does nothing when the
    // field has no column. Column positions count from 0, header blocks from 1, hence d + 1.
    auto full = [&](int code, const CString& caption) {
        const int d = FindColumnOfField(code, &form);
        if (d < 0) return;
        block.Set(d + 1, 1, d + 1, h, caption);
        form.topWords.Add(block);
    };
    auto captionOf = [&](int code) {
        const int t = FindTemplateColumnOfField(code, &form);
        return t < 0 ? CString() : CFormFormula::DescriptorName(form.formulas[t].sFormula);
    };
    // 1.
    if (ByClass() && FindColumnOfField(3, &form) < 0) {
        // With the name column hidden, the code column stands for the goods as a whole, so it gets
        // a general caption instead of its own.
        full(2, "存货");
    } else {
        full(2, captionOf(2));
        full(3, captionOf(3));
    }
    // 2.
    if (ByClass()) {
        for (int code : {4, 5}) full(code, captionOf(code));
        for (int code = 50; code <= 59; ++code) full(code, captionOf(code));
    }
    // 3.
    const struct {
        int first;
        const char* title;
    } groups[] = {{10, "期初余额"}, {13, "入库"}, {16, "出库"}, {19, "销售"}, {22, "期末余额"}};
    const char* const parts[] = {"数量", "单价", "金额"};
    for (const auto& g : groups) {
        int first = -1;
        CLongArray found;
        const bool together = LocateColumnGroup(form, first, found, 3, g.first, g.first + 1, g.first + 2);
        // A shared title needs columns standing together, at least two of them, and a header of
        // more than one line to split.
        if (together && h > 1 && found.GetSize() > 1) {
            const int n = static_cast<int>(found.GetSize());
            block.Set(first + 1, 1, first + n, h / 2, g.title);
            form.topWords.Add(block);
            for (int k = 0; k < n; ++k) {
                // Each group starts at 10 plus a multiple of 3, so the remainder picks the part:
                // field 18 gives (18 - 10) % 3 = 2, 金额.
                block.Set(first + 1 + k, h / 2 + 1, first + 1 + k, h, parts[(static_cast<int>(found[k]) - 10) % 3]);
                form.topWords.Add(block);
            }
        } else {
            // Without a shared title, each column shows its own descriptor name, which includes
            // the group, such as 入库数量.
            for (int code = g.first; code < g.first + 3; ++code) full(code, captionOf(code));
        }
    }
}
