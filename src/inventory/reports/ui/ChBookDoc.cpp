/*
 * Lists the stock lines of a range of months as a table whose columns depend on the kind.
 * QueryOpen asks for the limits and calls SetKind, which picks the template keys and the names of
 * the extra columns; DefaultColumns builds the standard layout from them. LoadData fills cells by
 * field code, not by position, so columns may be moved or left out. The chosen limits travel
 * through six settings texts that QueryOpen writes and InitDocument reads in the same order.
 */
#include "inventory/reports/ui/ChBookDoc.h"

#include <ctime>

#include "core/util/NumberFormat.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/documents/P3Record.h"
#include "inventory/reports/ui/ChBookQueryDlg.h"
#include "ledger/accounts/ZwSubt.h"

namespace {

// The kind is added to both bases, so kind 3 reads groups 53 and 63; a kind of 10 or more would
// run from the number groups into the text groups.
constexpr int kBookNumberGroup = 50;
constexpr int kBookTextGroup = 60;

// Takes out the grouping commas and the padding, so the cell holds a bare number: 1,234.50 becomes
// 1234.50.
CString BookNumber(double value, int minDecimals, int maxDecimals) {
    CString text = FormatNumber(value, 0, minDecimals, maxDecimals, false);
    text.Remove(',');
    text.Trim();
    return text;
}

// Two digits, such as 03, the same form as the default start month 01.
CString CurrentMonth() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[4] = {};
    std::strftime(text, sizeof text, "%m", &local);
    return text;
}

}  // namespace

IMPLEMENT_DYNCREATE(CChBookDoc, CQxchDoc)

CChBookDoc::CChBookDoc() = default;
CChBookDoc::~CChBookDoc() = default;

// Kind, template keys and name lists have to change together, because DefaultColumns reads the
// kind and both lists. The lists are emptied first so that no names of the previous kind remain.
void CChBookDoc::SetKind(int kind) {
    m_nKind = kind;
    docEntry.nNumber = kind;
    formTemplate.SetKeys(pDatabase, nFlag, kind);
    m_numberColumnNames.RemoveAll();
    m_textColumnNames.RemoveAll();
    m_nNumberColumnCount = vx::inventory::GetFormatItemNames(kBookNumberGroup + kind, m_numberColumnNames, pDatabase);
    m_nTextColumnCount = vx::inventory::GetFormatItemNames(kBookTextGroup + kind, m_textColumnNames, pDatabase);
}

void CChBookDoc::InitDocument() {
    CQxchDoc::InitDocument();
    nExtraCells = 1;
    CStringArray& params = GetSettings();
    // Anything but exactly six texts is replaced by defaults: January to the current month, kind
    // 1, no warehouse, goods or customer.
    if (params.GetSize() != 6) {
        params.RemoveAll();
        params.Add("01");
        params.Add(CurrentMonth());
        params.Add("1");
        for (int i = 0; i < 3; ++i) params.Add(CString());
    }
    m_strFrom = params[0];
    m_strTo = params[1];
    // Sets only the member, as the dialog's starting value; template and column names follow when
    // QueryOpen calls SetKind.
    m_nKind = TextToInt(params[2]);
    m_strWarehouse = params[3];
    m_strGoods = params[4];
    m_strCustomer = params[5];
}

void CChBookDoc::BuildFromTemplate() {
    CQxchDoc::BuildFromTemplate();
    const int quantity = GetChParam(13), price = GetChParam(14);
    // Bounded by both arrays, since formulas and column settings are indexed in step.
    for (INT_PTR i = 0; i < formTemplate.formulas.GetSize() && i < colMaxDecimals.GetSize(); ++i) {
        const int type = formTemplate.formulas[i].nType;
        // The last two digits are the field code, the hundred above it marks a shown column: 114
        // is field 14, shown. Types below 100 are passed over.
        const int code = type % 100;
        if (type < 100) continue;
        int decimals = -1;
        if (code == 10) decimals = quantity;
        if (code == 14 || code == 23 || code == 24 || (code >= 70 && code <= 74)) decimals = price;
        if (decimals < 0) continue;
        colMaxDecimals[i] = decimals;
        // The minimum may not exceed the new maximum: with a parameter of 1, a column of 2 to 4
        // decimals becomes 1 to 1.
        if (colMinDecimals[i] > decimals) colMinDecimals[i] = decimals;
    }
}

void CChBookDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "存货业务账";
    form.nTopNum = 1;
    form.nOpen = 0;
}

// Adds the columns from left to right. The codes must agree with those LoadData fills and
// BuildFromTemplate sets decimals for.
void CChBookDoc::DefaultColumns(CFormTemplate& form) {
    auto add = [&](int type, int width, int less, int more, const CString& descriptor) {
        CFormFormula f;
        f.Set(type, width, less, more, descriptor);
        form.formulas.Add(f);
    };
    // At least two decimals for prices unless the parameter allows fewer: 4 gives 2, 1 gives 1.
    const int k = m_nKind, p13 = GetChParam(13), p14 = GetChParam(14), least = p14 < 2 ? p14 : 2;
    const bool listPrice = GetChParam(1) != 0;
    add(101, 202, 0, 0, "月/STRING/MID");
    add(102, 202, 0, 0, "日/STRING/MID");
    add(103, 404, 0, 0, "单号/STRING/RIGHT");
    add(4, 402, 0, 0, "仓库/STRING DIGIT/MID");
    add(5, 1206, 0, 0, "存货代码/CLASSNOSTRING/LEFT");
    add(100, 3050, 0, 0, "存货名称/MDBSTRING/LEFT/1/0/#m0(#m1-#m2)");
    // The summary is the same field 6 for every kind, but shown from the start only for kind 5.
    add(k == 5 ? 106 : 6, 3050, 0, 0, "摘  要/MDBSTRING/LEFT");
    for (int i = 1; i <= m_nAttributeCount && i <= m_attributeNames.GetSize(); ++i) {
        CString d;
        d.Format("%s/MDBSTRING/LEFT/1/0/#m%d", m_attributeNames[i - 1].GetString(), i);
        add(0, 2050, 0, 0, d);
    }
    if (k <= 3) {
        const CString party = k == 0 ? "供货方" : "收货方";
        add(7, 1206, 0, 0, party + "码/CLASSNOSTRING/LEFT");
        add(108, 3050, 0, 0, party + "/MDBSTRING/LEFT");
    }
    if (k == 1 || k == 2)
        for (int i = 0; i < m_nPriceKindCount && i < 5 && i < m_priceKindNames.GetSize(); ++i)
            add(70 + i, 1014, 2, 4, m_priceKindNames[i] + "/NUMBER/RIGHT/00/0");
    add(110, 814, 0, p13, "数量/NUMBER/RIGHT/00/0");
    int price = 14, amount = 18;
    bool amountShown = true;
    // Fields 14 and 18 serve as price and amount unless the kind says otherwise. Kinds 1 and 2
    // show 14 and 18 further on as cost, so their own price and amount come from other fields.
    // Kind 1 without list prices takes 24 and a hidden 20, then adds the discount and the net
    // amount 25.
    if (k == 1 && listPrice) price = 23, amount = 25;
    if (k == 1 && !listPrice) price = 24, amount = 20, amountShown = false;
    if (k == 2) price = 23, amount = 25;
    add(100 + price, 1014, least, p14, "单价/NUMBER/RIGHT/00/0");
    add((amountShown ? 100 : 0) + amount, 1214, 2, 2, "金额/NUMBER/RIGHT");
    if (k == 1 && !listPrice) {
        add(119, 403, 0, 4, "扣率/NUMBER 1 100/RIGHT/00/0");
        add(125, 1214, 2, 2, "净价/NUMBER/RIGHT");
    }
    if (k == 0 || k == 1) add(22, 1014, 2, 2, "税款/NUMBER/RIGHT");
    if (k == 1 || k == 2) {
        add(14, 1014, least, p14, "成本单价/NUMBER/RIGHT/00/0");
        add(18, 1214, 2, 2, "成本金额/NUMBER/RIGHT");
    }
    // Stops at five because LoadData fills just five fields of each sort: 75 to 79 for numbers and
    // 80 to 84 for texts.
    for (int j = 0; j < m_nNumberColumnCount && j < 5 && j < m_numberColumnNames.GetSize(); ++j)
        add(175 + j, 1014, 2, 4, m_numberColumnNames[j] + "/NUMBER/RIGHT/00/0");
    for (int j = 0; j < m_nTextColumnCount && j < 5 && j < m_textColumnNames.GetSize(); ++j)
        add(180 + j, 3050, 0, 0, m_textColumnNames[j] + "/MDBSTRING/LEFT");
    CQxchDoc::DefaultColumns(form);
}

// Only the warehouse column, as type 4 or 104, answers 0, and only while a default warehouse is
// set. An index out of range gets the same 2 as an ordinary column.
int CChBookDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    if (form.formulas[column].nType % 100 == 4 && !m_strDefaultWarehouse.IsEmpty()) return 0;
    return 2;
}

void CChBookDoc::DefaultHeadFootFields(CFormTemplate& form) {
    const struct {
        int tail, line, column;
        const char *name, *content;
    } fields[] = {
        {0, 1, 1, "限制1", "系统生成"},     {0, 0, 1, "限制2", "系统生成"},     {0, 0, 70, "限制3", "系统生成"},
        {0, 1, 45, "报告期", "系统生成"},   {0, 1, 90, "页码", "第 #pp 页"},    {0, 1, 91, "套打页码", "#pp"},
        {1, 0, 0, "主管前导", "主管："},    {1, 0, 10, "主管名", "系统生成"},   {1, 0, 80, "制表员前导", "制表："},
        {1, 0, 88, "操作员(制表)", "系统生成"},
    };
    for (const auto& f : fields) {
        CFormHeadNote note;
        note.Set(f.tail, f.line, f.column, 1, 0, f.name, f.content);
        form.headNotes.Add(note);
    }
}

int CChBookDoc::QueryOpen(int) {
    if (!CQxchDoc::QueryOpen(1)) return 0;
    CChBookQueryDlg dlg(m_nKind, m_strFrom, m_strTo, m_strWarehouse, m_strGoods, m_strCustomer, pDatabase);
    // Cancelling leaves before any member is touched, so the previous limits stay in force.
    if (dlg.DoModal() != IDOK) return 0;
    SetKind(dlg.m_nKind);
    m_strFrom = dlg.m_strFrom;
    m_strTo = dlg.m_strTo;
    m_strWarehouse = dlg.m_strWarehouse;
    m_strGoods = dlg.m_strGoods;
    m_strCustomer = dlg.m_strCustomer;
    for (int i = 0; i < 3; ++i) m_limits[i] = dlg.m_limits[i];
    CStringArray& params = GetSettings();
    params.RemoveAll();
    CString kind;
    kind.Format("%d", m_nKind);
    // InitDocument reads these by position and falls back to its defaults if there are not six, so
    // a new entry has to be added in both places.
    for (const CString& text : {m_strFrom, m_strTo, kind, m_strWarehouse, m_strGoods, m_strCustomer}) params.Add(text);
    return 1;
}

CString CChBookDoc::PeriodText() const {
    CString text;
    if (m_strFrom != m_strTo)
        text.Format("%d年 %s月～%s月", vx::inventory::SessionYear(), m_strFrom.GetString(), m_strTo.GetString());
    else
        text.Format("%d年 %s月", vx::inventory::SessionYear(), m_strFrom.GetString());
    return text;
}

void CChBookDoc::LoadData() {
    vx::inventory::CWaitScope wait;
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    CGdDirArray headers;
    CP3Array lines;
    vx::inventory::ReadLinesInRange(m_nKind, m_strFrom, m_strTo, m_strWarehouse, m_strGoods, m_strCustomer, headers,
                                    lines, pDatabase);
    const int numberColumn = FindColumnOfField(3);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CP3Record& l = lines[i];
        // Headers run parallel to the lines; a line beyond the last header goes without date and
        // number.
        const CGdDirRecord* h = i < headers.GetSize() ? &headers[i] : nullptr;
        // For kind 5 the figures take the sign of F: NU 10 with F -1 shows as -10. Other kinds
        // show them as stored.
        const double sign = m_nKind == 5 ? l.F : 1;
        CStringArrayEx row;
        CString flags;
        MakeEmptyRow(row, flags);
        rows.Add(row);
        rowFlags.Add(flags);
        const int at = static_cast<int>(rows.GetSize()) - 1;
        // Refers to the stored row, not the local copy, and stays good because nothing is added to
        // rows until the next line.
        CStringArrayEx& cells = rows[at];
        // A field without a column is dropped silently, so every field can be offered below
        // whatever the kind or template.
        auto put = [&](int code, const CString& text) {
            const int c = FindColumnOfField(code);
            if (c >= 0 && c < cells.GetSize()) cells[c] = text;
        };
        if (h) {
            // Mid counts from 0 here, so these are characters 5-6 and 7-8 of PT, which the SQL of
            // the time table reads as Mid(PT,5,2) and Mid(PT,7).
            put(1, h->PT.Mid(4, 2));
            put(2, h->PT.Mid(6, 2));
            CString number;
            // Going through a number drops leading zeros: 00012 shows as 12.
            number.Format("%d", TextToInt(h->GNO));
            put(3, number);
        }
        put(4, l.CNO);
        put(5, l.KNO);
        put(6, l.MRY);
        put(7, l.FNO);
        CChSubt goods;
        goods.KNO() = l.KNO;
        // The name cells are composed only when exactly one record loads; otherwise the row still
        // shows the bare code.
        if (!l.KNO.IsEmpty() && goods.Load(pDatabase, kQxWhereRecord, false) == 1) ComposeGoodsNameCells(at, goods);
        CZwSubt account(1);
        account.KNO() = l.FNO;
        if (!l.FNO.IsEmpty() && account.Load(pDatabase, kQxWhereRecord, false) == 1) put(8, account.NA());
        put(10, BookNumber(l.NU * sign, 0, 6));
        put(14, BookNumber(l.DJ, 2, 4));
        put(18, BookNumber(l.MY * sign, 2, 2));
        put(23, BookNumber(l.DJS * sign, 2, 4));
        put(25, BookNumber(l.MYS * sign, 2, 2));
        put(24, BookNumber(l.DJM * sign, 2, 4));
        put(20, BookNumber(l.MYM * sign, 2, 2));
        put(19, BookNumber(l.MYPERCENT * sign, 0, 1));
        put(22, BookNumber(l.TAX * sign, 2, 2));
        for (int j = 0; j < 5; ++j) {
            put(75 + j, BookNumber(l.mv[j], 0, 6));
            put(80 + j, l.mc[j]);
        }
    }
    // A document's date and number on its first line only.
    if (numberColumn >= 0) {
        const int month = FindColumnOfField(1), day = FindColumnOfField(2);
        // From the bottom up, each row meets the number above it before that is emptied. Of three
        // lines numbered 12, the third and second are cleared and the first keeps it; from the
        // top, the third would be compared with an empty cell and stay.
        for (INT_PTR r = rows.GetSize() - 1; r >= 1; --r) {
            if (rows[r][numberColumn] != rows[r - 1][numberColumn]) continue;
            for (int c : {numberColumn, month, day})
                if (c >= 0) rows[r][c].Empty();
        }
    }
    // Keeps the table at one row at least when no line matches.
    if (rows.GetSize() == 0) AppendEmptyRow();
}

// Takes back what SetKind put into docEntry and formTemplate, before the base class closes the
// document.
void CChBookDoc::OnCloseDocument() {
    docEntry.nNumber = 0;
    formTemplate.SetKeys(pDatabase, nFlag, 0);
    CQxchDoc::OnCloseDocument();
}
