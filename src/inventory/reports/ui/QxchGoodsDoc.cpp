/*
 * Builds the detail ledger of one goods from criteria held in m_criteria. InitDocument reads them
 * from the settings, QueryOpen or OpenWithParams may replace them, and LoadData writes them back
 * before it queries and fills the rows. Columns are found by code throughout, so a column missing
 * from the layout is skipped. GetChParam supplies the decimals of quantities and prices, both for
 * the default columns and for a template already stored.
 */
#include "inventory/reports/ui/QxchGoodsDoc.h"

#include "core/db/DbQueries.h"
#include "core/util/NumberFormat.h"
#include "docframe/document/ColumnFormulas.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/reports/ChLedgerRow.h"
#include "platform/dao/SqlText.h"

namespace {

constexpr int kGoodsAttributeGroup = 11;

// Gives plain number text: grouping commas and outer blanks are removed, so 1,250.5 becomes
// 1250.5.
CString LedgerNumber(double value, int minDecimals, int maxDecimals) {
    CString text = FormatNumber(value, 0, minDecimals, maxDecimals, false);
    text.Remove(',');
    text.Trim();
    return text;
}

}  // namespace

IMPLEMENT_DYNCREATE(CQxchGoodsDoc, CQxDoc)

CQxchGoodsDoc::CQxchGoodsDoc() = default;
CQxchGoodsDoc::~CQxchGoodsDoc() = default;

void CQxchGoodsDoc::InitDocument() {
    CQxDoc::InitDocument();
    CStringArray& params = GetSettings();
    // The order of the five texts here must match the order in which LoadData stores them.
    if (params.GetSize() != 5) {
        params.RemoveAll();
        for (const char* text : {"01", "12", "", "", ""}) params.Add(text);
    }
    m_criteria.from = params[0];
    m_criteria.to = params[1];
    m_criteria.warehouse = params[2];
    m_criteria.goods = params[3];
    m_criteria.option = TextToInt(params[4]);
    m_attributeNames.RemoveAll();
    m_nAttributeCount = vx::inventory::GetFormatItemNames(kGoodsAttributeGroup, m_attributeNames, pDatabase);
    // Both the default head fields and the view's attribute lookup stop at this count, so
    // attributes after the tenth are not offered.
    if (m_nAttributeCount > 10) m_nAttributeCount = 10;
}

// Runs after the base has set up the columns, because it overrides the decimals taken from the
// template with the current parameters.
void CQxchGoodsDoc::BuildFromTemplate() {
    CQxDoc::BuildFromTemplate();
    const int quantity = GetChParam(13), price = GetChParam(14);
    for (INT_PTR i = 0; i < formTemplate.formulas.GetSize() && i < colMaxDecimals.GetSize(); ++i) {
        const int code = formTemplate.formulas[i].nType % 100;
        int decimals = -1;
        if (code == 20 || code == 23 || code == 26) decimals = quantity;
        if (code == 21 || code == 24 || code == 27) decimals = price;
        if (decimals < 0) continue;
        colMaxDecimals[i] = decimals;
        // The minimum may not exceed the maximum: with a template minimum of 2 and a price
        // parameter of 1, both become 1.
        if (colMinDecimals[i] > decimals) colMinDecimals[i] = decimals;
    }
}

void CQxchGoodsDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "存货明细账";
    form.nTopNum = 2;
    form.nOpen = 0;
}

void CQxchGoodsDoc::DefaultColumns(CFormTemplate& form) {
    // Unit prices show at least two decimals unless the parameter allows fewer: 4 gives 2 to 4
    // decimals, 1 gives exactly 1.
    const int p13 = GetChParam(13), p14 = GetChParam(14), least = p14 < 2 ? p14 : 2;
    const struct {
        int code, width, less, more;
        const char* descriptor;
    } columns[] = {
        {2, 202, 0, 0, "开单年/STRING DIGIT/LEFT"},       {103, 202, 0, 0, "开单月/STRING DIGIT/LEFT"},
        {104, 202, 0, 0, "开单日/STRING DIGIT/LEFT"},     {5, 404, 0, 0, "开单月日/STRING DIGIT/LEFT"},
        {6, 505, 0, 0, "开单年月日/STRING DIGIT/LEFT"},   {107, 606, 0, 0, "单号/STRING DIGIT/LEFT"},
        {8, 202, 0, 0, "会计月/STRING DIGIT/LEFT"},       {9, 202, 0, 0, "会计日/STRING DIGIT/LEFT"},
        {10, 404, 0, 0, "会计月日/STRING DIGIT/LEFT"},    {11, 303, 0, 0, "凭证号/STRING DIGIT/LEFT"},
        {12, 202, 0, 0, "仓库/STRING DIGIT/LEFT"},        {13, 303, 0, 0, "客户/STRING DIGIT/LEFT"},
        {114, 2010, 0, 0, "摘     要/STRING/LEFT"},       {15, 303, 0, 0, "开单人/STRING DIGIT/LEFT"},
        {16, 303, 0, 0, "仓管员/STRING DIGIT/LEFT"},      {120, 808, 0, p13, "借方数量/NUMBER/RIGHT"},
        {121, 909, least, p14, "借方单价/NUMBER/RIGHT"},  {122, 1010, 2, 2, "借方金额/NUMBER/RIGHT"},
        {123, 808, 0, p13, "贷方数量/NUMBER/RIGHT"},      {124, 909, least, p14, "贷方单价/NUMBER/RIGHT"},
        {125, 1010, 2, 2, "贷方金额/NUMBER/RIGHT"},       {126, 808, 0, p13, "数量余额/NUMBER/RIGHT"},
        {127, 909, least, p14, "平均单价/NUMBER/RIGHT"},  {128, 1010, 2, 2, "金额余额/NUMBER/RIGHT"},
        {30, 1010, 2, 2, "收  入/NUMBER/RIGHT"},          {31, 1010, 2, 2, "税  金/NUMBER/RIGHT"},
    };
    for (const auto& c : columns) {
        CFormFormula f;
        f.Set(c.code, c.width, c.less, c.more, c.descriptor);
        form.formulas.Add(f);
    }
    CQxDoc::DefaultColumns(form);
}

void CQxchGoodsDoc::DefaultHeadFootFields(CFormTemplate& form) {
    auto add = [&](int tail, int line, int column, const CString& name, const CString& content) {
        CFormHeadNote note;
        note.Set(tail, line, column, 1, 0, name, content);
        form.headNotes.Add(note);
    };
    const int n = m_nAttributeCount;
    add(0, 0, 0, "存货前导", "系统生成");
    add(0, n % 2 ? (n + 1) / 2 : 0, 44, "时间", "系统生成");
    for (int i = 1; i <= n && i <= m_attributeNames.GetSize(); ++i)
        add(0, (i + 1) / 2, i % 2 ? 0 : 50, m_attributeNames[i - 1], "系统生成");
    add(1, 0, 0, "主体名", "系统生成");
    add(1, 0, 50, "主管前导", "主管：");
    add(1, 0, 57, "主管名", "系统生成");
    add(1, 0, 93, "页码", "第 #pp 页");
    add(1, 0, 94, "套打页码", "#pp");
}

int CQxchGoodsDoc::OpenWithParams(CStringArrayEx params) {
    const INT_PTR n = params.GetSize();
    if (n < 1 || n > 4) return 0;
    const CString goods = params[0];
    // Counts the code itself and the codes below it: 0101 together with 0101-01 gives 2 and is
    // refused, an unknown code gives 0. The criteria are assigned after this test, so a refusal
    // leaves them unchanged.
    if (QueryLong(pDatabase, "Select Count(*) From Ch Where KNo=" + SqlQuote(goods) + " Or KNo Like " +
                                 SqlQuote(SqlLikeLiteral(goods) + "-*")) != 1)
        return 0;
    m_criteria.goods = goods;
    m_criteria.warehouse = n >= 2 ? CString(params[1]) : CString();
    // Omitted months mean the whole year. The option is not among the parameters and keeps the
    // value it had.
    m_criteria.from = n >= 3 ? CString(params[2]) : CString("01");
    m_criteria.to = n >= 4 ? CString(params[3]) : CString("12");
    return 1;
}

int CQxchGoodsDoc::QueryOpen(int openMode) {
    // With openMode 0 the criteria already held are used without asking.
    if (!openMode) return 1;
    CString period;
    // Year and both months are joined without separators: 2024 with 01 and 12 gives 20240112.
    period.Format("%4d%s%s", vx::inventory::SessionYear(), m_criteria.from.GetString(), m_criteria.to.GetString());
    return vx::inventory::AskGoodsLedgerCriteria(pDatabase, period, m_criteria) ? 1 : 0;
}

// Builds a header of two lines in which related columns share a title. It works in two passes,
// first testing all groups and then writing, so that a fallback to the base header happens before
// topWords is cleared.
void CQxchGoodsDoc::MakeDefaultTopWords(CFormTemplate& form) {
    const int h = form.nTopNum;
    if (h != 2) {
        CQxDoc::MakeDefaultTopWords(form);
        return;
    }
    const struct {
        int codes[3];
        int count;
        const char* title;
        const char* captions[3];
    } groups[] = {
        {{20, 21, 22}, 3, "入     库", {"数  量", "单  价", "金  额"}},
        {{23, 24, 25}, 3, "出     库", {"数  量", "单  价", "金  额"}},
        {{26, 27, 28}, 3, "余     额", {"数  量", "单  价", "金  额"}},
        {{30, 31, 0}, 2, "销  售", {"收入", "税金", ""}},
        {{15, 16, 0}, 2, "操  作", {"开单", "仓管", ""}},
    };
    // Every group must be one run of shown columns, else the default header.
    for (const auto& g : groups) {
        int first = -1;
        CLongArray found;
        const bool ok = g.count == 3 ? LocateColumnGroup(form, first, found, 3, g.codes[0], g.codes[1], g.codes[2])
                                     : LocateColumnGroup(form, first, found, 2, g.codes[0], g.codes[1]);
        if (!ok) {
            CQxDoc::MakeDefaultTopWords(form);
            return;
        }
    }
    form.topWords.RemoveAll();
    CFormTopWord block;
    for (const auto& g : groups) {
        int first = -1;
        CLongArray found;
        if (g.count == 3)
            LocateColumnGroup(form, first, found, 3, g.codes[0], g.codes[1], g.codes[2]);
        else
            LocateColumnGroup(form, first, found, 2, g.codes[0], g.codes[1]);
        const int n = static_cast<int>(found.GetSize());
        // A group with no column in the layout adds no block.
        if (n == 0 || first < 0) continue;
        if (n >= 2) {
            block.Set(first + 1, 1, first + n, 1, g.title);
            form.topWords.Add(block);
        }
        for (int k = 0; k < n; ++k) {
            // The captions are matched by code, not by position, so they stay right when the
            // columns of a group stand in another order.
            int index = 0;
            while (index < g.count && g.codes[index] != static_cast<int>(found[k])) ++index;
            // A group reduced to one column has no title line, so its caption covers both lines.
            block.Set(first + 1 + k, n >= 2 ? 2 : 1, first + 1 + k, 2, index < g.count ? g.captions[index] : "");
            form.topWords.Add(block);
        }
    }
    const struct {
        int code;
        const char* caption;
    } singles[] = {{2, "年"},  {3, "月"},          {4, "日"},          {5, "开单\\月日"},
                   {6, "开单\\年月日"}, {7, "单号"},  {8, "会计月"},      {9, "会计日"},
                   {10, "会计月日"},     {11, "会  计\\凭证号"}, {12, "仓库"}, {13, "客户"},
                   {14, "摘       要"}};
    // Columns outside the groups get one caption over both header lines; those not in the layout
    // are passed over.
    for (const auto& s : singles) {
        const int d = FindColumnOfField(s.code, &form);
        if (d < 0) continue;
        block.Set(d + 1, 1, d + 1, 2, s.caption);
        form.topWords.Add(block);
    }
}

void CQxchGoodsDoc::LoadData() {
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    CStringArray& params = GetSettings();
    // The criteria are stored on each load, so the next InitDocument starts from the ones last
    // used.
    params.RemoveAll();
    for (const CString& text : {m_criteria.from, m_criteria.to, m_criteria.warehouse, m_criteria.goods})
        params.Add(text);
    CString option;
    option.Format("%d", m_criteria.option);
    params.Add(option);
    m_strPeriod.Format("%4d 年", vx::inventory::SessionYear());
    m_strPeriod += m_criteria.from;
    // Equal months are named once: 05 to 05 in 2024 gives "2024 年05 月", 01 to 12 gives "2024 年01
    // 月至 12 月".
    m_strPeriod += m_criteria.from == m_criteria.to ? CString(" 月") : " 月至 " + m_criteria.to + " 月";
    // Unless parameter 11 is 1, the limit is 12 and no month of the year counts as uncosted.
    const int costed = GetChParam(11) == 1 ? vx::inventory::GetLastCostedMonth(pDatabase) : 12;
    CString lastCosted;
    // Padding to two digits keeps the later text comparison in month order: "10" sorts after "09"
    // but before "9".
    FormatZeroPadded(costed, lastCosted, 2, false);
    CChLedgerRowArray ledger;
    CChLedgerRow::QueryGoodsLedger(m_criteria.warehouse, m_criteria.goods, m_criteria.from, m_criteria.to,
                                   m_criteria.option, ledger, lastCosted, pDatabase);
    vx::inventory::CWaitScope wait;
    for (INT_PTR i = 0; i < ledger.GetSize(); ++i) {
        const CChLedgerRow& r = ledger[i];
        CStringArrayEx row;
        CString flags;
        MakeEmptyRow(row, flags);
        auto put = [&](int code, const CString& text) {
            const int c = FindColumnOfField(code);
            if (c >= 0 && c < row.GetSize()) row[c] = text;
        };
        // The date text is cut by position: 20240307 gives 2024, 03, 07, then 0307 for month and
        // day.
        put(2, r.PT.Left(4));
        put(3, r.PT.Mid(4, 2));
        put(4, r.PT.Mid(6));
        put(5, r.PT.Mid(4));
        put(6, r.PT);
        put(7, r.GNO);
        put(8, r.TT);
        put(9, r.T.Mid(6));
        put(10, r.T.Mid(4));
        put(11, r.CER);
        put(12, r.CNO);
        put(13, r.FNO);
        put(14, r.MRY);
        put(15, r.OP0);
        put(16, r.OP1);
        // An empty GNO tells opening and total rows from document lines, and decides the blank
        // prices and the marks below.
        const bool document = !r.GNO.IsEmpty();
        const bool uncosted = r.PTT > lastCosted;
        // Cells hold up to four decimals whatever the parameters say; the column decimals are set
        // separately in BuildFromTemplate.
        put(20, LedgerNumber(r.inQuantity, 0, 4));
        put(21, document ? LedgerNumber(r.inPrice, 2, 4) : CString());
        put(22, LedgerNumber(r.inAmount, 2, 2));
        put(23, LedgerNumber(r.outQuantity, 0, 4));
        put(24, document ? LedgerNumber(r.outPrice, 2, 4) : CString());
        put(25, LedgerNumber(r.outAmount, 2, 2));
        put(26, LedgerNumber(r.balanceQuantity, 0, 4));
        put(27, uncosted ? CString() : LedgerNumber(r.balancePrice, 2, 4));
        put(28, LedgerNumber(r.balanceAmount, 2, 2));
        put(30, LedgerNumber(r.salesAmount, 2, 2));
        put(31, LedgerNumber(r.tax, 2, 2));
        if (!document) {
            for (int code : {20, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31}) {
                const int c = FindColumnOfField(code);
                if (c >= 0 && c < flags.GetLength()) flags.SetAt(c, '1');
            }
        }
        // The two arrays run in parallel: each row needs its flags at the same index.
        rows.Add(row);
        rowFlags.Add(flags);
    }
    // An empty result still leaves one blank row in the grid.
    if (rows.GetSize() == 0) AppendEmptyRow();
}
