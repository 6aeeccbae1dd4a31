/*
 * Edits one inventory document, a header with its goods lines, as a grid page of the form
 * framework. QueryOpen decides whether the page may open, LoadData or NewData fills m_core and the
 * rows, and SaveData turns the rows back into lines before m_core stores them. m_core.m_current is
 * the header being edited; m_core.m_loaded is the state last loaded or stored, against which
 * ownership, costing and number changes are judged. InitDocument has to set the kind first, since
 * layout and reads depend on it. After a save, other pages showing the same stored document are
 * brought in step.
 */
#include "inventory/documents/ui/QxchDjDoc.h"

#include <ctime>

#include "admin/login/OperatorRecord.h"
#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "core/util/NumberFormat.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/documents/ui/ChDocumentPrompts.h"
#include "inventory/documents/ui/ChVoucherDlg.h"
#include "inventory/documents/ui/QxchDjView.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/Prompts.h"
#include "platform/win/View.h"

namespace {

// The kind is added to each of these three bases: kind 2 reads its header items from group 42, its
// number columns from 52 and its text columns from 62.
constexpr int kHeaderItemGroup = 40;
constexpr int kNumberColumnGroup = 50;
constexpr int kTextColumnGroup = 60;
constexpr int kLogModule = 7;
// The kind is added here as well, so a save of kind 3 is logged under 12.
constexpr int kLogSave = 9;
constexpr UINT kCmdFileClose = 57602;
// The settings in order: the chosen numbers joined together, month, issuer, party, voucher option,
// cost window flag. InitDocument, QueryOpen and SaveData rebuild an array of any other size before
// they index it.
constexpr int kParamCount = 6;

CString DjMonthDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[8] = {};
    std::strftime(text, sizeof text, "%m%d", &local);
    return text;
}

// A number for a cell: the column's decimals at most, trailing zeros dropped, zero empty, no separators.
CString DjCellNumber(double value, int decimals) {
    CString text = FormatNumber(value, 0, 0, decimals, false);
    text.Remove(',');
    text.Trim();
    return text;
}

}  // namespace

IMPLEMENT_DYNCREATE(CQxchDjDoc, CQxchDoc)

CQxchDjDoc::CQxchDjDoc() = default;
CQxchDjDoc::~CQxchDjDoc() = default;

// The index is the kind used throughout: 0 purchase, 1 sale, 2 internal transfer, 3 goods issue, 4
// move between warehouses, 5 loss or gain. Any other kind gives an empty title.
CString CQxchDjDoc::KindTitle(int kind) {
    static const char* const titles[] = {"购货清单", "销货清单", "内部调拨单", "存货领用清单", "存货移库单", "存货损溢单"};
    return kind >= 0 && kind < 6 ? titles[kind] : "";
}

bool CQxchDjDoc::HasAppRight(const CString& code) const {
    CQxWinApp* app = GetTheApp();
    // Without an application object every right counts as missing.
    return app && app->HasRight(code);
}

void CQxchDjDoc::OnCloseDocument() {
    CStringArray& params = GetSettings();
    // InitDocument reads this element back into m_bCostWindow, so it is written before the base
    // closes the document.
    if (params.GetSize() == kParamCount) params[5].Format("%d", m_bCostWindow);
    CQxchDoc::OnCloseDocument();
}

void CQxchDjDoc::ResetParameters() {
    CStringArray& params = GetSettings();
    params.RemoveAll();
    CString date;
    // The year is the session's while month and day are today's: session year 2023 on 5 March
    // gives 20230305.
    date.Format("%d%s", vx::inventory::SessionYear(), DjMonthDay().GetString());
    const int month = CChDjCore::GetBusinessMonth(date, pDatabase);
    params.Add(CString());
    // A month outside 2 to 12 becomes 01, so results 0 and 1 both propose January.
    params.Add(month >= 2 && month <= 12 ? ZeroPadded(month, 2) : CString("01"));
    params.Add(CString());
    params.Add(CString());
    params.Add("0");
    params.Add("1");
}

void CQxchDjDoc::InitDocument() {
    CQxchDoc::InitDocument();
    m_nLastCosted = vx::inventory::GetLastCostedMonth(pDatabase);
    vx::inventory::ReadRootAccounts(m_roots, pDatabase);
    m_strTemplateNumber.Format("%d", docEntry.nNumber);
    m_nKind = docEntry.nNumber;
    // Binding and the three format groups below depend on the kind, so they come after m_nKind is
    // set.
    m_core.Bind(m_nKind, pDatabase);
    m_headerItemNames.RemoveAll();
    m_numberColumnNames.RemoveAll();
    m_textColumnNames.RemoveAll();
    m_nHeaderItemCount = vx::inventory::GetFormatItemNames(kHeaderItemGroup + m_nKind, m_headerItemNames, pDatabase);
    m_nNumberColumnCount =
        vx::inventory::GetFormatItemNames(kNumberColumnGroup + m_nKind, m_numberColumnNames, pDatabase);
    m_nTextColumnCount = vx::inventory::GetFormatItemNames(kTextColumnGroup + m_nKind, m_textColumnNames, pDatabase);
    // Three cells follow the visible columns of each row. FillRows puts the goods name in the
    // first when there is no name column, the unit price DJ in the second and the amount MY in the
    // third.
    nExtraCells = 3;
    if (GetSettings().GetSize() != kParamCount) ResetParameters();
    m_bCostWindow = TextToInt(GetSettings()[5]);
    m_nPosition = 0;
}

void CQxchDjDoc::BuildFromTemplate() {
    CQxchDoc::BuildFromTemplate();
    const int quantity = GetChParam(13), price = GetChParam(14);
    for (INT_PTR i = 0; i < formTemplate.formulas.GetSize() && i < colMaxDecimals.GetSize(); ++i) {
        // Types are compared modulo 100, so variants such as 110 and 10 follow the same setting.
        // Quantity takes parameter 13; the unit price and the price kinds 70 to 74 take parameter
        // 14; other columns keep their template decimals.
        const int code = formTemplate.formulas[i].nType % 100;
        int decimals = -1;
        if (code == 10) decimals = quantity;
        if (code == 14 || (code >= 70 && code <= 74)) decimals = price;
        if (decimals < 0) continue;
        colMaxDecimals[i] = decimals;
        // Keeps the minimum from exceeding the maximum: a template minimum of 2 with a setting of
        // 1 becomes 1.
        if (colMinDecimals[i] > decimals) colMinDecimals[i] = decimals;
    }
}

void CQxchDjDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = KindTitle(m_nKind);
    form.nTopNum = 1;
    form.nOpen = 0;
}

void CQxchDjDoc::DefaultColumns(CFormTemplate& form) {
    CFormFormulaArray& c = form.formulas;
    auto add = [&](int type, int fact, int less, int more, const CString& descriptor) {
        CFormFormula f;
        f.Set(type, fact, less, more, descriptor);
        c.Add(f);
    };
    const bool sale = m_nKind == 1, listPrice = GetChParam(1) != 0;
    const int p13 = GetChParam(13), p14 = GetChParam(14);
    if (m_nKind == 4) {
        add(1, 402, 0, 0, "源库/STRING DIGIT/MID");
        add(2, 602, 0, 1, "目标库/STRING DIGIT/MID");
    } else {
        add(1, 402, 0, 0, "仓库/STRING DIGIT/MID");
    }
    add(3, 1206, 0, 0, "存货代码/CLASSNOSTRING/LEFT");
    add(100, 3050, 0, 0, "存货名称/MDBSTRING/LEFT/1/0/#m0(#m1-#m2)");
    // Type 105 is still field 5 modulo 100, the code under which FillRows puts the line's text.
    add(m_nKind == 5 ? 105 : 5, 3050, 0, 0, "摘  要/MDBSTRING/LEFT");
    // Attributes count from 1 in the #m descriptor but from 0 in the name array, so #m1 is headed
    // by m_attributeNames[0].
    for (int n = 1; n <= m_nAttributeCount && n <= m_attributeNames.GetSize(); ++n) {
        CString d;
        d.Format("%s/MDBSTRING/LEFT/1/0/#m%d", m_attributeNames[n - 1].GetString(), n);
        add(0, 2050, 0, 0, d);
    }
    // At most five price kinds fit, since their types 70 to 74 are the range BuildFromTemplate
    // treats as prices.
    if (m_nKind == 1 || m_nKind == 2)
        for (int i = 0; i < m_nPriceKindCount && i < 5 && i < m_priceKindNames.GetSize(); ++i)
            add(70 + i, 1014, 2, 4, m_priceKindNames[i] + "/NUMBER/RIGHT/00/0");
    add(10, 814, 0, p13, "数量/NUMBER/RIGHT/00/0");
    // The lower decimals never exceed the upper: a setting of 4 gives 2 and 4, a setting of 1
    // gives 1 and 1.
    add(14, 1014, p14 < 2 ? p14 : 2, p14, "单价/NUMBER/RIGHT/00/0");
    // A sale with a discount shows its gross amount beside the discount and the net amount.
    add(sale && !listPrice ? 120 : 18, 1214, 2, 2, "金额/NUMBER/RIGHT");
    if (sale && !listPrice) {
        add(19, 403, 0, 4, "扣率/NUMBER 1 100/RIGHT/00/0");
        add(118, 1214, 2, 2, "净价/NUMBER/RIGHT");
    }
    if (m_nKind == 0 || m_nKind == 1) add(22, 1014, 2, 2, "税款/NUMBER/RIGHT");
    // Modulo 100, types 175 to 179 and 180 to 184 are the codes 75 to 79 and 80 to 84 that
    // FillRows fills from mv and mc. Each group therefore stops at five columns, or the codes
    // would run into the next group.
    for (int j = 0; j < m_nNumberColumnCount && j < 5 && j < m_numberColumnNames.GetSize(); ++j)
        add(175 + j, 1014, 2, 4, m_numberColumnNames[j] + "/NUMBER/RIGHT/00/0");
    for (int j = 0; j < m_nTextColumnCount && j < 5 && j < m_textColumnNames.GetSize(); ++j)
        add(180 + j, 3050, 0, 0, m_textColumnNames[j] + "/MDBSTRING/LEFT");
    CQxchDoc::DefaultColumns(form);
}

int CQxchDjDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    // Parameter 1 at zero means that a sale carries a discount; DefaultColumns uses the same test
    // to add the discount and net columns, so the two have to agree.
    const bool salesDiscount = m_nKind == 1 && GetChParam(1) == 0;
    switch (form.formulas[column].nType % 100) {
        case 1:
        // With a default warehouse set, the warehouse columns give 0, since CollectLines is handed
        // that warehouse by its callers.
        case 2: return m_strDefaultWarehouse.IsEmpty() ? 1 : 0;
        case 3:
        case 10:
        case 14:
        case 18: return 1;
        case 19: return salesDiscount ? 1 : 0;
        case 20: return salesDiscount ? 2 : 0;
        case 22:
            // The tax column hangs on a separate parameter for purchases and for sales; other
            // kinds give 0.
            if (m_nKind == 0) return GetChParam(4) ? 1 : 0;
            if (m_nKind == 1) return GetChParam(5) ? 1 : 0;
            return 0;
        default: return 2;
    }
}

void CQxchDjDoc::DefaultHeadFootFields(CFormTemplate& form) {
    CFormHeadNoteArray& n = form.headNotes;
    auto add = [&](int tail, int row, int column, int system, const CString& name, const CString& content) {
        CFormHeadNote note;
        note.Set(tail, row, column, 1, system, name, content);
        n.Add(note);
    };
    if (m_nKind == 0) {
        add(0, 0, 0, 0, "供货方前导", "供货方：");
        add(0, 0, 2209, 1, "供货方名称", "用户录入");
    } else if (m_nKind <= 3) {
        add(0, 0, 0, 0, "收货方前导", "收货方：");
        add(0, 0, 2209, 1, "收货方名称", "用户录入");
    }
    add(0, 0, 440, 1, "开单年", "用户录入");
    add(0, 0, 46, 0, "开单年后缀", "年");
    add(0, 0, 249, 1, "开单月", "用户录入");
    add(0, 0, 52, 0, "开单月后缀", "月");
    add(0, 0, 255, 1, "开单日", "用户录入");
    add(0, 0, 58, 0, "开单日后缀", "日");
    add(0, 0, 82, 0, "流水号前导", "流水号：");
    add(0, 0, 692, 1, "流水号", "用户录入");
    for (int i = 0; i < m_nHeaderItemCount && i < m_headerItemNames.GetSize(); ++i) {
        // Header items run two to a row, the slot's half giving the row and its remainder the
        // column. Kinds 0 to 3 start at slot 3, so their first item sits in row 1 at column 50 and
        // the second in row 2 at column 0; the other kinds start at slot 2, row 1 at column 0.
        const int p = i + (m_nKind <= 3 ? 3 : 2);
        const CString& name = m_headerItemNames[i];
        add(0, p / 2, 50 * (p % 2), 0, name + "前导", name + "：");
        add(0, p / 2, 2012 + 50 * (p % 2), 1, name, name + "用户录入");
    }
    add(1, 0, 0, 0, "主体名", "系统生成");
    add(1, 0, 40, 0, "主管前导", "主管：");
    add(1, 0, 47, 0, "主管名", "系统生成");
    add(1, 0, 60, 0, "仓管员前导", "仓库：");
    add(1, 0, 67, 0, "仓管员", "");
    add(1, 0, 80, 0, "开单员前导", "开单：");
    add(1, 0, 87, 0, "开单员", "系统生成");
}

int CQxchDjDoc::IsReadOnly() {
    if (!HasAppRight(m_core.OperateRight())) return 1;
    // The remaining tests look at the stored state, so a new document is editable once the kind's
    // right is held.
    if (!m_core.m_bStored) return 0;
    // The tests use m_loaded and not m_current, so typing another date or number in the head
    // cannot change the answer. A document of another operator or of a costed month is read-only.
    if (vx::inventory::SessionOperatorNo() != m_core.m_loaded.OP0) return 1;
    if (CGdDirRecord::InCostedMonth(m_core.m_loaded.PTT, pDatabase)) return 1;
    if (!HasLedgerModule()) return 0;
    // With a ledger module, a document that has a voucher reference can be edited only by someone
    // who may also make vouchers, since saving can remove its voucher.
    if (m_core.m_loaded.CER.IsEmpty() && m_core.m_loaded.SCER.IsEmpty()) return 0;
    return HasAppRight(CVoucherHeader::kMakeRight) ? 0 : 1;
}

int CQxchDjDoc::OpenWithParams(CStringArrayEx params) {
    // Expects exactly one parameter, the document number. It reads only the header into m_current;
    // LoadData fetches the lines later.
    if (params.GetSize() != 1) return 0;
    return m_core.m_current.Read(m_nKind, CString(params[0]), pDatabase) ? 1 : 0;
}

int CQxchDjDoc::QueryOpen(int openMode) {
    if (!CQxchDoc::QueryOpen(openMode)) return 0;
    // The year's first document asks for the costing method before it opens: the roots and the
    // costed months set there hold for it (its counterparty picker starts at the new root).
    m_nLastCosted = vx::inventory::GetLastCostedMonth(pDatabase);
    vx::inventory::ReadRootAccounts(m_roots, pDatabase);
    if (m_nKind == 4 && !m_strDefaultWarehouse.IsEmpty()) {
        AfxMessageBox("只有存在多个仓库时才能处理移库业务！", MB_OK | MB_ICONERROR);
        return 0;
    }
    if (openMode == 1) {
        CStringArray& params = GetSettings();
        CChDocumentChoice choice;
        // A cancel returns before any setting is written, so the previous choice stays in the
        // settings.
        if (!vx::inventory::ChooseDocuments(pDatabase, m_nKind, params, choice)) return 0;
        m_selected = choice.numbers;
        if (params.GetSize() != kParamCount) ResetParameters();
        params[0].Empty();
        // The numbers are joined without a separator: 000001 and 000002 become 000001000002.
        for (INT_PTR i = 0; i < m_selected.GetSize(); ++i) params[0] += m_selected[i];
        params[1] = choice.month;
        params[2] = choice.issuer;
        params[3] = choice.party;
        params[4] = choice.option == 1 ? "1" : choice.option == 2 ? "2" : "0";
        // The page starts at the first chosen document that can still be read. Unreadable ones
        // stay in m_selected and are dropped when ShowSelectedDocument comes to them; if none can
        // be read, the page does not open.
        for (INT_PTR i = 0; i < m_selected.GetSize(); ++i) {
            if (!m_core.m_current.Read(m_nKind, CString(m_selected[i]), pDatabase)) continue;
            m_nPosition = static_cast<int>(i);
            return 1;
        }
        return 0;
    }
    if (!HasAppRight(m_core.OperateRight())) {
        AfxMessageBox("你无操作此种存货单据的权限！", MB_OK | MB_ICONERROR);
        return 0;
    }
    // Only reached for a new document; stored ones can still be opened for viewing after month 12
    // is costed.
    if (GetChParam(11) == 1 && vx::inventory::GetLastCostedMonth(pDatabase) >= 12) {
        AfxMessageBox("12月份的成本计算表已生成，不能再处理存货单据！", MB_OK | MB_ICONERROR);
        return 0;
    }
    return 1;
}

void CQxchDjDoc::NewData() {
    rows.RemoveAll();
    rowFlags.RemoveAll();
    AppendEmptyRow();
    m_core.m_current.InitNew(m_nKind, pDatabase);
    // The loaded state starts equal to the new header, so values filled in by InitNew are not
    // taken for differences between the two.
    m_core.m_loaded = m_core.m_current;
    m_core.m_bStored = false;
    m_strCounterpartyName.Empty();
    UpdateHeadFootFields(1);
    CQxWinApp* app = GetTheApp();
    const CString name = app ? app->GetYearFileSession().GetOperatorName() : CString();
    m_strIssuer = name + "(" + m_core.m_current.OP0 + ")";
}

void CQxchDjDoc::LoadData() {
    // The header is read again after the note, so that header and lines are of one moment after it.
    m_core.NoteReading();
    CGdDirRecord header;
    // If the document can no longer be read, the header from the earlier read stays in m_current.
    if (header.Read(m_nKind, CString(m_core.m_current.GNO), pDatabase)) m_core.m_current = header;
    m_core.m_loaded = m_core.m_current;
    m_core.m_bStored = true;
    // What the page loaded: its save replaces exactly this or is refused.
    m_core.m_loadedLines.RemoveAll();
    CP3Record::ReadDocumentLines(m_nKind, m_core.m_current.GNO, m_core.m_loadedLines, pDatabase);
    ShowHeaderTexts();
    FillRows(m_core.m_loadedLines);
}

void CQxchDjDoc::ShowHeaderTexts() {
    m_strCounterpartyName.Empty();
    UpdateHeadFootFields(1);
    COperatorRecord issuer;
    // The issuer is looked up from the document's own OP0, unlike in NewData, where the session's
    // operator is shown. An unknown operator leaves the text empty.
    m_strIssuer = LoadOperator(m_core.m_current.OP0, issuer, pDatabase)
                      ? issuer.m_strName + "(" + issuer.m_strNumber + ")"
                      : CString();
    // Only kinds 0 to 3 have a counterparty. An account code that does not load as one record
    // leaves the name empty, but the code stays in the header.
    if (m_nKind <= 3 && !m_core.m_current.FNO.IsEmpty()) {
        CZwSubt account(1);
        account.KNO() = m_core.m_current.FNO;
        if (account.Load(pDatabase, kQxWhereRecord, false) == 1) m_strCounterpartyName = account.NA();
    }
}

void CQxchDjDoc::FillRows(const CP3Array& lines) {
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    const int nameColumn = FindNameColumn();
    // A move between warehouses is stored as two lines per row: the first gives the source
    // warehouse, the second the target and all other values. Four stored lines thus make two rows,
    // and the loop bound keeps the second index inside the array.
    const int step = m_nKind == 4 ? 2 : 1;
    for (INT_PTR i = 0; i + step - 1 < lines.GetSize(); i += step) {
        const CP3Record& first = lines[i];
        const CP3Record& l = lines[i + step - 1];
        CStringArrayEx row;
        CString flags;
        MakeEmptyRow(row, flags);
        // A field without a column in the current template is passed over, so a user's layout may
        // leave any of them out.
        auto put = [&](int code, const CString& text) {
            const int c = FindColumnOfField(code);
            if (c >= 0 && c < row.GetSize()) row[c] = text;
        };
        put(1, first.CNO);
        if (m_nKind == 4) put(2, l.CNO);
        put(3, l.KNO);
        CChSubt goods;
        goods.KNO() = l.KNO;
        // A code counts as an article only if it loads and is marked as goods. For others no name
        // is composed and the goods cell is flagged with 1 instead.
        const bool article = goods.Load(pDatabase, kQxWhereRecord, false) == 1 && goods.ISGOODS() != "0";
        const int goodsColumn = FindColumnOfField(3);
        if (article) {
            for (int c = 0; c < nColCount; ++c)
                if (formTemplate.formulas[colIndex[c]].nType == 100) row[c] = ComposeColumnText(c, goods);
        } else if (goodsColumn >= 0 && goodsColumn < flags.GetLength()) {
            flags.SetAt(goodsColumn, '1');
        }
        if (nameColumn < 0 && article) row[nColCount] = ComposeGoodsName(goods);
        put(5, l.MRY);
        // In a loss or gain document the factor F gives the amounts their sign: F of -1 with a
        // quantity of 3 shows -3. Other kinds show the stored values unchanged.
        const double s = m_nKind == 5 ? l.F : 1;
        put(10, DjCellNumber(s * l.NU, 6));
        put(18, DjCellNumber(s * (m_nKind == 1 || m_nKind == 2 ? l.MYS : l.MY), 2));
        // The amount MY is kept beside the visible one, because kinds 1 and 2 show MYS in the
        // amount column.
        row[nColCount + 2] = DjCellNumber(s * l.MY, 2);
        put(19, DjCellNumber(l.MYPERCENT, 4));
        put(20, DjCellNumber(s * l.MYM, 2));
        double price = l.DJ;
        // A sale shows DJS when parameter 1 is set and DJM when it is not, matching the gross
        // amount that a discount layout shows. Kind 2 shows DJS, and the rest show DJ, which is
        // also kept in the extra cell below.
        if (m_nKind == 1) price = GetChParam(1) ? l.DJS : l.DJM;
        if (m_nKind == 2) price = l.DJS;
        put(14, DjCellNumber(price, 6));
        row[nColCount + 1] = DjCellNumber(l.DJ, 6);
        put(22, DjCellNumber(l.TAX, 2));
        for (int j = 0; j < 5; ++j) {
            put(75 + j, DjCellNumber(l.mv[j], 6));
            put(80 + j, l.mc[j]);
        }
        rows.Add(row);
        rowFlags.Add(flags);
    }
}

void CQxchDjDoc::OnHeadFootField(int field, CString& text, int mode) {
    if (field < 0 || field >= formTemplate.headNotes.GetSize()) return;
    const CString name = formTemplate.headNotes[field].sNote;
    CGdDirRecord& h = m_core.m_current;
    if (name.GetLength() > 2 && name.Mid(2) == "货方名称") {
        // A nonzero mode passes the header's value to the page, zero takes the page's text into
        // the header. This field carries the account code FNO; the readable name is looked up
        // separately in ShowHeaderTexts.
        if (mode)
            text = h.FNO;
        else
            h.FNO = text;
        return;
    }
    if (name == "流水号") {
        if (mode) {
            text = h.GNO;
        } else {
            h.GNO = text;
            // The typed number is brought to six places, the form in which it is compared with
            // stored numbers on saving.
            RepadNumberText(h.GNO, 6, false);
        }
        return;
    }
    const char* const parts[] = {"开单年", "开单月", "开单日"};
    const int starts[] = {0, 4, 6}, widths[] = {4, 2, 2};
    for (int k = 0; k < 3; ++k) {
        if (name != parts[k]) continue;
        if (mode) {
            text = h.PT.Mid(starts[k], widths[k]);
        } else {
            CString value = text;
            RepadNumberText(value, widths[k], true);
            // The three date fields share one text of eight characters, so a text of another
            // length is first replaced by blanks to make the fixed offsets valid. With 20240315
            // and a month value of 07, the parts 2024, 07 and 15 give 20240715.
            if (h.PT.GetLength() != 8) h.PT = "        ";
            h.PT = h.PT.Left(starts[k]) + value.Left(widths[k]) + h.PT.Mid(starts[k] + widths[k]);
        }
        return;
    }
    // Header items are matched by their configured name, and the name's position is also the
    // position of the value in NT.
    for (int i = 0; i < m_headerItemNames.GetSize() && i < h.NT.GetSize(); ++i) {
        if (name != m_headerItemNames[i]) continue;
        if (mode)
            text = h.NT[i];
        else
            h.NT[i] = text;
        return;
    }
}

CChDjGrid CQxchDjDoc::MakeGrid() const {
    CChDjGrid grid;
    // The grid points at the document's own rows and does not copy them, so it must not outlive
    // the page or be kept across a change of rows.
    grid.rows = &rows;
    grid.nColCount = nColCount;
    for (int code = 1; code < CChDjGrid::kCodes; ++code) grid.column[code] = FindColumnOfField(code);
    for (int c = 0; c < nColCount && c < colIndex.GetSize(); ++c) {
        const int t = colIndex[c];
        // An invalid template index still adds an empty caption, so that captions and columns keep
        // the same numbering.
        grid.captions.Add(t >= 0 && t < formTemplate.formulas.GetSize()
                              ? CFormFormula::DescriptorName(formTemplate.formulas[t].sFormula)
                              : CString());
    }
    return grid;
}

CString CQxchDjDoc::CounterpartyText() const {
    CString text;
    if (m_nKind <= 3) GetHeadFootText(m_nKind == 0 ? "供货方名称" : "收货方名称", text);
    return text;
}

int CQxchDjDoc::SaveProcessKind() const {
    // Only the voucher dialog uses this kind. A sale with parameter 9 set and parameter 11 at zero
    // is processed as 7; otherwise the process kind equals the document kind.
    if (m_nKind == 1 && GetChParam(9) && GetChParam(11) == 0) return 7;
    return m_nKind;
}

int CQxchDjDoc::SaveData(int mode) {
    const int wasReadOnly = bReadOnly;
    if (RefreshReadOnly()) {
        // A page opened before its month's costing says so: opened again it would be read-only too.
        if (!wasReadOnly && m_core.m_bStored && CGdDirRecord::InCostedMonth(m_core.m_loaded.PTT, pDatabase))
            AfxMessageBox(CChDjCore::CostedMonthRefusal(m_core.m_loaded.PTT, false), MB_OK | MB_ICONERROR);
        else
            AfxMessageBox("该文档是只读的，不能存盘！", MB_OK);
        return 0;
    }
    // A nonzero mode stores the page as a new document of the session's operator. With m_bStored
    // off, the number check below refuses any number already in use.
    if (mode) {
        m_core.m_bStored = false;
        m_core.m_current.OP0 = vx::inventory::SessionOperatorNo();
        CQxWinApp* app = GetTheApp();
        m_strIssuer = (app ? app->GetYearFileSession().GetOperatorName() : CString()) + "(" +
                      m_core.m_current.OP0 + ")";
    }
    // Has to come before the header check, since it takes the typed head fields into
    // m_core.m_current.
    UpdateHeadFootFields(0);
    const CString refusal = m_core.ValidateHeader();
    if (!refusal.IsEmpty()) {
        AfxMessageBox(refusal + "\n\n不能存盘！", MB_OK);
        return 0;
    }
    CGdDirRecord existing;
    // An existing number is accepted only when the page is that stored document. A page loaded as
    // 000012 may be saved as 000012, but changing it to an existing 000015 is refused.
    if (existing.Read(m_nKind, CString(m_core.m_current.GNO), pDatabase) &&
        (!m_core.m_bStored || m_core.m_current.GNO != m_core.m_loaded.GNO)) {
        AfxMessageBox("该流水号已存在，不能存盘！", MB_OK);
        return 0;
    }
    const CChDjGrid grid = MakeGrid();
    // Cells that cannot be stored stop the save before the lines are collected from them.
    const CString unsound = CChDjCore::FindUnstorableCell(grid);
    if (!unsound.IsEmpty()) {
        AfxMessageBox(unsound, MB_OK | MB_ICONERROR);
        return 0;
    }
    CP3Array lines;
    CLongArray problems;
    CChDjCore::EmptyCells empty;
    m_core.CollectLines(grid, CounterpartyText(), m_strDefaultWarehouse, lines, &problems, &empty);
    // Empty cells refuse the save outright, whereas problem rows may be left out if the user
    // agrees. That question is asked only when at least one good line remains.
    if (!empty.empty()) {
        AfxMessageBox(CChDjCore::EmptyCellRefusal(grid, empty), MB_OK | MB_ICONERROR);
        return 0;
    }
    if (!problems.IsEmpty()) {
        const CString rowsNamed = CChDjCore::RowNames(problems);
        if (lines.IsEmpty()) {
            AfxMessageBox(rowsNamed + "的数据不完整或有误，没有可以存盘的行！", MB_OK | MB_ICONERROR);
            return 0;
        }
        if (AfxMessageBox(rowsNamed + "的数据不完整或有误，存盘时将不保存这些行。\n继续存盘吗？",
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
    }
    // A stored document emptied of every row goes only after the question the delete command asks,
    // and never while it has its voucher: that goes first, by the document list's deletion.
    const CString loadedNumber = m_core.m_loaded.GNO;
    if (lines.IsEmpty() && m_core.m_bStored) {
        if (HasLedgerModule() && CChDjCore::HasVoucher(m_core.m_loaded)) {
            AfxMessageBox(CChDjCore::VoucherFirstRefusal(m_core.m_loaded), MB_OK | MB_ICONERROR);
            return 0;
        }
        if (AfxMessageBox(CChDjCore::DeletionQuestion(CChDjCore::DocumentName(loadedNumber)), MB_YESNO) != IDYES)
            return 0;
    }
    CString message;
    CVoucherHeader removed;
    // Cleared first, so that a second save of the same page does not append the names again.
    m_core.m_headerItemNames.clear();
    for (INT_PTR i = 0; i < m_headerItemNames.GetSize(); ++i) m_core.m_headerItemNames.push_back(m_headerItemNames[i]);
    // Another window of the stored document follows what this one stores (note 6).
    CChDjOwnChange change;
    const bool others = m_core.m_bStored && IsOpenElsewhere(m_nKind, loadedNumber, this);
    if (others) {
        // The state before the change is noted ahead of Save, because m_loaded and m_loadedLines
        // are used further down as the state after it.
        change.kind = m_nKind;
        change.before = m_core.m_loaded;
        change.beforeLines = CP3Digest::Of(m_core.m_loadedLines);
    }
    const CChDjCore::SaveResult result = m_core.Save(lines, message, &removed);
    if (result == CChDjCore::kRefused) {
        AfxMessageBox(message, MB_OK | MB_ICONERROR);
        return 0;
    }
    if (result == CChDjCore::kDeleted) {
        // The other pages are told before NewData clears this one; the messages below use the
        // number copied earlier, since m_loaded no longer holds it by then.
        if (others) {
            change.stored = false;
            FollowOwnChange(change, this);
        }
        COperationLog(kLogModule, kLogSave + m_nKind, "删除 " + loadedNumber);
        // Nothing of the deleted document stays on the page as if it were stored.
        NewData();
        for (CView* view : GetViews())
            if (auto* pane = dynamic_cast<CQxchDjView*>(view); pane && !pane->IsCostPane()) pane->ShowDocumentInPanes();
        AfxMessageBox(CChDjCore::DocumentName(loadedNumber) + "已删除！", MB_OK | MB_ICONINFORMATION);
        return 1;
    }
    CStringArray& params = GetSettings();
    if (params.GetSize() != kParamCount) ResetParameters();
    // From here on the settings name just the stored document, in place of the numbers chosen at
    // opening.
    params[0] = m_core.m_current.GNO;
    // A voucher is offered only if the save removed none, parameter 8 asks for it and the operator
    // may make vouchers. A cancelled dialog does not undo the save.
    if (removed.CER.IsEmpty() && HasLedgerModule() && GetChParam(8) &&
        HasAppRight(CVoucherHeader::kMakeRight)) {
        CGdDirArray batch;
        batch.Add(m_core.m_loaded);
        CChVoucherDlg dlg(pDatabase, SaveProcessKind(), batch);
        if (dlg.DoModal() == IDOK) {
            // The dialog writes the voucher's references to the stored document, so the header is
            // read again to bring them into both copies.
            m_core.m_loaded.Read(m_nKind, CString(m_core.m_loaded.GNO), pDatabase);
            m_core.m_current = m_core.m_loaded;
        }
    }
    // Comes after the voucher dialog, so that the other pages also receive references made there.
    // afterLines points into this page's m_core and is valid for the length of the call.
    if (others) {
        change.after = m_core.m_loaded;
        change.afterLines = &m_core.m_loadedLines;
        FollowOwnChange(change, this);
    }
    // The voucher the save removed and did not make again is named, to be made again from the list.
    if (!removed.CER.IsEmpty() && !GetChParam(8)) {
        COperationLog(kLogModule, kLogSave + m_nKind, CChDjCore::RemovedVoucherLogNote(m_core.m_current.GNO, removed));
        AfxMessageBox(CChDjCore::RemovedVoucherNotice(m_core.m_current.GNO, removed), MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
    COperationLog(kLogModule, kLogSave + m_nKind, "操作 " + m_core.m_current.GNO);
    return 1;
}

// Runs f on every open page of this class, whatever template it belongs to, and returns how many
// times it answered true. The calling page is visited too, so callers that must leave it out
// compare addresses themselves. Without an application the result is 0.
template <class F>
int CQxchDjDoc::ForEachPage(F f) {
    CQxWinApp* app = GetTheApp();
    if (!app) return 0;
    int count = 0;
    for (int i = 0; i < app->GetDocTemplateCount(); ++i)
        for (CDocument* doc : app->GetDocTemplateAt(i)->GetDocuments())
            if (auto* page = dynamic_cast<CQxchDjDoc*>(doc); page && f(*page)) ++count;
    return count;
}

bool CQxchDjDoc::IsOpenElsewhere(int kind, const CString& number, const CQxchDjDoc* except) {
    // The comparison uses the loaded number, so a number merely typed into another page does not
    // make it a match.
    return ForEachPage([&](CQxchDjDoc& page) {
               return &page != except && page.m_core.m_bStored && page.m_nKind == kind &&
                      page.m_core.m_loaded.GNO == number;
           }) > 0;
}

template <class F>
bool CQxchDjDoc::Follow(F follow, bool linesMayChange) {
    // Noted before anything is updated, because it decides below whether the rows on the page may
    // be replaced.
    const bool edited = HasUnsavedEdits() != 0;
    UpdateHeadFootFields(0);  // the head as typed is what the header fields left as loaded are told from
    // False means that the change does not concern this page; its rows and views are then left
    // alone and it is not counted.
    if (!follow(m_core)) return false;
    ShowHeaderTexts();
    // A page without edits of its own shows the stored rows; one with edits keeps them.
    const bool reload = linesMayChange && !edited && m_core.m_bStored;
    if (reload) FillRows(m_core.m_loadedLines);
    // The new header state can change who may edit, for example when a voucher reference appears
    // or goes, so the read-only state is worked out again.
    RefreshReadOnly();
    for (CView* view : GetViews()) {
        auto* pane = dynamic_cast<CQxchDjView*>(view);
        if (reload && pane && !pane->IsCostPane()) pane->ShowDocumentInPanes();
        // A view without a window yet has nothing to repaint.
        if (view->GetSafeHwnd()) view->Invalidate(FALSE);
    }
    return true;
}

int CQxchDjDoc::FollowOwnChange(const CChDjOwnChange& change, const CQxchDjDoc* except) {
    return ForEachPage([&](CQxchDjDoc& page) {
        // The page's rows are reloaded only if the change carries lines; otherwise just the header
        // follows.
        return &page != except &&
               page.Follow([&](CChDjCore& core) { return core.FollowOwnChange(change); }, change.afterLines != nullptr);
    });
}

int CQxchDjDoc::FollowVoucherReferences(const CString& month, const CString& number, bool made) {
    return ForEachPage([&](CQxchDjDoc& page) {
        // Voucher references live in the header, so the rows are never reloaded here.
        return page.Follow([&](CChDjCore& core) { return core.FollowVoucherReferences(month, number, made); }, false);
    });
}

int CQxchDjDoc::HasChanges(CString& prompt) {
    prompt.Empty();
    RefreshReadOnly();
    // The framework's edit flag is the quick way out. Only when it is set are the lines collected
    // and compared, so an edit that was typed and then undone need not count as a change.
    if (!HasUnsavedEdits()) return 0;
    UpdateHeadFootFields(0);
    CP3Array lines;
    const int problems = m_core.CollectLines(MakeGrid(), CounterpartyText(), m_strDefaultWarehouse, lines);
    return m_core.DiffersFromStored(lines, problems) ? 1 : 0;
}

BOOL CQxchDjDoc::ShowSelectedDocument() {
    while (!m_selected.IsEmpty()) {
        const int count = static_cast<int>(m_selected.GetSize());
        // Wraps in both directions, also for a negative position: with three documents, -1 gives 2
        // and 3 gives 0.
        m_nPosition = ((m_nPosition % count) + count) % count;
        CGdDirRecord header;
        if (header.Read(m_nKind, CString(m_selected[m_nPosition]), pDatabase)) {
            // The framework asks to save changes first; a cancel or a failed save keeps the document.
            if (!SaveModified()) return FALSE;
            // m_current is replaced only after the save question, since saving the old document
            // still works on it.
            m_core.m_current = header;
            LoadData();
            return TRUE;
        }
        m_selected.RemoveAt(m_nPosition);
        // After a removal the same index already names the next document. Past the end it steps
        // back to the new last one: removing index 2 of three leaves position 1.
        if (m_nPosition >= m_selected.GetSize()) m_nPosition = static_cast<int>(m_selected.GetSize()) - 1;
        if (m_nPosition < 0) m_nPosition = 0;
    }
    POSITION pos = GetFirstViewPosition();
    CView* view = pos ? GetNextView(pos) : nullptr;
    // Nothing is left to show, so the frame is asked to close. The command is posted and not sent,
    // so that the document is not closed while this method is still running.
    if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr) frame->PostMessage(WM_COMMAND, kCmdFileClose);
    return FALSE;
}
