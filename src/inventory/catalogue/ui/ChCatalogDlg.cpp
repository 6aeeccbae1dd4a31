/*
 * Runs the catalogue window, which lists one level of class groups and goods at a time and serves
 * three uses: plain picking, picking with a month range and warehouse, and opening balances of one
 * warehouse. GetRowTexts rebuilds columns and rows from m_strCode, m_strFilter and m_strWarehouse,
 * so a change of these shows only after it runs. Commands pass from buttons and menu through
 * m_list, whose work comes back to this class in OnNewOrModify, CanDelete, DeleteCodes and
 * MoveOrCopyCodes. m_nEditMode holds the rights as bits, and m_bAddGoods and m_bAddLayer carry the
 * kind of entry wanted into OnNewOrModify.
 */
#include "inventory/catalogue/ui/ChCatalogDlg.h"

#include <cmath>

#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "app/Rights.h"
#include "core/db/AfterTransaction.h"
#include "core/util/NumberFormat.h"
#include "core/util/PathHelpers.h"
#include "core/util/TextHelpers.h"
#include "docframe/ui/QxTemplateList.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "inventory/catalogue/ui/ChGoodsDlg.h"
#include "inventory/costing/StockLedger.h"
#include "inventory/documents/P3Record.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Edit.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/InventoryDialogResources.h"
#include "res/ResourceIds.h"
#include "res/SetupDialogResources.h"

namespace {

constexpr int kGoodsAttributeGroup = 11;
// Index for GetChParam. A non-zero value makes the opening view show the price layers of goods and
// offer the command that adds one.
constexpr int kCostingMethodParam = 12;
// The order matches ZNO[0] to ZNO[4] of CZwChRecord, because GetRowTexts fills these columns by
// index.
const char* const kLinkCaptions[5] = {"库存科目", "销售收入科目", "销售成本科目", "进项税科目", "销项税科目"};

// Text positions of a catalogue row (CChSubt's text columns).
constexpr int kCodeText = 0, kNameText = 1, kGoodsText = 2, kFirstAttributeText = 3;

CString ListNumber(double value, int minDec, int maxDec) { return FormatNumber(value, 0, minDec, maxDec, false); }

void ReportCatalogError(CDaoDatabase* pDatabase, const CString& description) {
    ShowAfterTransaction(pDatabase, "存货目录操作未能完成：\n" + description, MB_OK | MB_ICONERROR);
}

// Bit 1 is the catalogue right and bit 2 the opening balance right, so an operator with both gets
// 3. With 0 OnNewOrModify refuses at once; adding and deleting test bit 1 alone.
int EditModeOfRights() {
    int mode = 0;
    if (HasModuleRight(7, "02")) mode |= 1;
    if (HasModuleRight(7, "05")) mode |= 2;
    return mode;
}

// The text before the first "_" (a warehouse item's code), the whole text without one.
CString LeftOfChar(const CString& text, char ch) {
    const int at = text.Find(ch);
    return at < 0 ? text : text.Left(at);
}

// Accepts "3", "03" and " 3 " as 3; refuses blank text, signs, letters, "0" and "13". The month
// may be written even when the answer is false, so callers use it only after true.
bool IsMonth(const CString& text, int& month) {
    CString t = text;
    t.Trim();
    if (t.IsEmpty() || !ContainsOnly(t, "0123456789")) return false;
    month = TextToInt(t);
    return month >= 1 && month <= 12;
}

}  // namespace

BEGIN_MESSAGE_MAP(CChCatalogDlg, CQxCodePickDlg)
    ON_EN_CHANGE(vxres::IDC_CATALOG_FILTER, OnFilterChanged)
    ON_CBN_CLOSEUP(vxres::IDC_CATALOG_WAREHOUSE, OnWarehouseCloseUp)
    ON_BN_CLICKED(vxres::IDC_CATALOG_ADD_GOODS, OnAddGoodsButton)
    ON_BN_CLICKED(vxres::IDC_CATALOG_ADD_CLASS, OnAddClassButton)
    ON_BN_CLICKED(vxres::IDC_CATALOG_MODIFY, OnModifyButton)
    ON_BN_CLICKED(vxres::IDC_CATALOG_DELETE, OnDeleteButton)
    ON_BN_CLICKED(vxres::IDC_CATALOG_ENTER, OnEnterButton)
    ON_BN_CLICKED(vxres::IDC_CATALOG_OPEN, OnOpenButton)
    ON_BN_CLICKED(vxres::IDC_CATALOG_CLOSE, OnCloseButton)
    ON_COMMAND(vxres::ID_CATALOG_ADD_CLASS, AddClassGroup)
    ON_COMMAND(vxres::ID_CATALOG_ADD_LAYER, AddOpeningLayer)
END_MESSAGE_MAP()

CChCatalogDlg::CChCatalogDlg(CDaoDatabase* pDatabase, int nMode, const CString& startCode, const CString& warehouse,
                             BOOL bPeriod, BOOL bOpening, BOOL bAccounted, CWnd* pParent)
    : CQxCodePickDlg((vxres::InstallInventoryDialogResources(), vxres::IDD_CH_CATALOG), vxres::IDC_CATALOG_LIST,
                     pDatabase, nMode, pParent),
      m_strWarehouse(warehouse),
      m_bPeriod(bPeriod),
      m_bOpening(bPeriod ? FALSE : bOpening),
      m_bAccounted(bAccounted) {
    m_strCode = startCode;
    // A start code given as a parent prefix, such as "01-", is stored as "01", the form in which
    // KNO is looked up.
    if (!m_strCode.IsEmpty() && m_strCode[m_strCode.GetLength() - 1] == '-')
        m_strCode = m_strCode.Left(m_strCode.GetLength() - 1);
    m_nEditMode = EditModeOfRights();
    // Set after the base constructor has run, so that this value is the one that stays.
    m_bEnterMovesFocus = FALSE;
}

// The code is both the starting level and the result; it keeps its old value when the dialog is
// cancelled.
bool CChCatalogDlg::PickCode(CDaoDatabase* pDatabase, int nMode, CString& code, CWnd* pParent) {
    CChCatalogDlg dialog(pDatabase, nMode, code, CString(), FALSE, FALSE, FALSE, pParent);
    if (dialog.DoModal() != IDOK) return false;
    code = dialog.GetCode();
    return true;
}

void CChCatalogDlg::DoDataExchange(CDataExchange* pDX) {
    CQxCodePickDlg::DoDataExchange(pDX);
    DDX_Text(pDX, vxres::IDC_CATALOG_FILTER, m_strFilter);
    DDX_Text(pDX, vxres::IDC_CATALOG_FROM_MONTH, m_strFromMonth);
    DDX_Text(pDX, vxres::IDC_CATALOG_TO_MONTH, m_strToMonth);
    DDX_Text(pDX, vxres::IDC_CATALOG_TIME, m_strTime);
    DDX_Check(pDX, vxres::IDC_CATALOG_ACCOUNTED, m_bAccounted);
}

// Gives -1 for no selection and for several rows alike, so a caller needs only one test.
int CChCatalogDlg::SingleSelectedRow() {
    return m_list.GetSelectedCount() == 1 ? GetFirstSelectedItem(&m_list) : -1;
}

// ---- controls ----

void CChCatalogDlg::InitControls() {
    // The opening view takes no filter: its balances are read for the level in m_strCode, while
    // filter hits come from a search by name.
    GetDlgItem(vxres::IDC_CATALOG_FILTER)->EnableWindow(!m_bOpening);
    CWnd* accounted = GetDlgItem(vxres::IDC_CATALOG_ACCOUNTED);
    const bool showAccounted = m_bPeriod && HasLedgerModule();
    accounted->ShowWindow(showAccounted ? SW_SHOW : SW_HIDE);
    accounted->EnableWindow(showAccounted);
    GetDlgItem(vxres::IDC_CATALOG_TOTAL)->ShowWindow(m_bOpening ? SW_SHOW : SW_HIDE);
    static_cast<CEdit*>(GetDlgItem(vxres::IDC_CATALOG_FROM_MONTH))->LimitText(2);
    static_cast<CEdit*>(GetDlgItem(vxres::IDC_CATALOG_TO_MONTH))->LimitText(2);
    auto* combo = static_cast<CComboBox*>(GetDlgItem(vxres::IDC_CATALOG_WAREHOUSE));
    if (m_bPeriod) {
        // The period text is year, first month and optional last month: "20240106" gives 2024,
        // "01" and "06", while "202401" leaves the last month blank for the user to fill in.
        // m_strPeriod must be set before the controls are initialised.
        m_nYear = TextToInt(m_strPeriod.Left(4));
        m_strFromMonth = m_strPeriod.Mid(4, 2);
        m_strToMonth = m_strPeriod.GetLength() >= 8 ? m_strPeriod.Right(2) : CString();
        m_strTime = FormatString("时间：%d 年", m_nYear);
    }
    if (m_bOpening) {
        for (unsigned id : {vxres::IDC_CATALOG_FROM_MONTH, vxres::IDC_CATALOG_TO_MONTH})
            GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
        for (unsigned id : {vxres::IDC_CATALOG_TIME, vxres::IDC_CATALOG_FROM_MONTH, vxres::IDC_CATALOG_TO_MONTH,
                            vxres::IDC_CATALOG_MONTH_TO})
            GetDlgItem(static_cast<int>(id))->ShowWindow(SW_HIDE);
        SetDlgItemText(vxres::IDC_CATALOG_WAREHOUSE_LABEL, "  仓库：");
    }
    if (m_bPeriod || m_bOpening) {
        combo->SetExtendedUI(TRUE);
        combo->ResetContent();
        // This entry takes index 0 in the period view only, so there index 0 means no particular
        // warehouse, while in the opening view it is the first real one.
        if (m_bPeriod) combo->AddString("全部");
        try {
            CGdLibArray warehouses;
            vx::inventory::ReadWarehouses(warehouses, m_pDatabase);
            for (INT_PTR i = 0; i < warehouses.GetSize(); ++i) combo->AddString(warehouses[i].KNO + "_" + warehouses[i].NA);
        } catch (const CDaoException& e) {
            ReportCatalogError(m_pDatabase, e.GetDescription());
        }
        int chosen = 0;
        if (!m_strWarehouse.IsEmpty()) {
            for (int i = 0; i < combo->GetCount(); ++i) {
                CString text;
                combo->GetLBText(i, text);
                // The items read "code_name", so the wanted code is compared with the start of the
                // text. Without a match the first item stays chosen.
                if (text.Left(m_strWarehouse.GetLength()) == m_strWarehouse) {
                    chosen = i;
                    break;
                }
            }
        }
        combo->SetCurSel(chosen);
        // Opening balances belong to a single warehouse, so with none given the first in the list
        // is taken before any rows are read.
        if (m_bOpening && m_strWarehouse.IsEmpty() && combo->GetCount() > 0) {
            CString text;
            combo->GetLBText(0, text);
            m_strWarehouse = LeftOfChar(text, '_');
        }
    } else {
        for (unsigned id : {vxres::IDC_CATALOG_FROM_MONTH, vxres::IDC_CATALOG_TO_MONTH})
            GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
        combo->EnableWindow(FALSE);
        combo->ShowWindow(SW_HIDE);
        // The bottom row is cut off: the dialog ends under the list.
        CRect list, window, client;
        m_list.GetWindowRect(&list);
        GetWindowRect(&window);
        GetClientRect(&client);
        // The list's rectangle is in screen coordinates, so the client area must be converted
        // before the two are compared.
        ClientToScreen(&client);
        // Leaves a margin of 7 pixels under the list: with the client area ending at 600 and the
        // list at 540, the window becomes 53 lower in height.
        const int cut = client.bottom - list.bottom - 7;
        if (cut > 0) MoveWindow(window.left, window.top, window.Width(), window.Height() - cut);
    }
    // Only the buttons that change the catalogue depend on bit 1. An operator with the opening
    // right alone still reaches the editor by opening a goods row.
    if (!(m_nEditMode & 1))
        for (unsigned id : {vxres::IDC_CATALOG_ADD_CLASS, vxres::IDC_CATALOG_ADD_GOODS, vxres::IDC_CATALOG_MODIFY,
                            vxres::IDC_CATALOG_DELETE})
            GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
}

void CChCatalogDlg::AfterInit() {}

void CChCatalogDlg::OnWarehouseCloseUp() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(vxres::IDC_CATALOG_WAREHOUSE));
    const int item = combo->GetCurSel();
    CString text;
    if (item >= 0) combo->GetLBText(item, text);
    // The opening view reads its rows again because the balances depend on the warehouse; choosing
    // the same one again does nothing. The period view only stores the choice, since its rows are
    // the same for all warehouses.
    if (m_bOpening) {
        const CString code = LeftOfChar(text, '_');
        if (item < 0 || code == m_strWarehouse) return;
        m_strWarehouse = code;
        GetRowTexts();
        m_list.SelectFirstRow();
    } else if (m_bPeriod) {
        m_strWarehouse = item <= 0 ? CString() : LeftOfChar(text, '_');
    }
}

// ---- the list ----

void CChCatalogDlg::SetupColumns() {
    m_list.DeleteAllItems();
    // Columns go from the last to the first. The loop also ends when a deletion fails, which would
    // otherwise repeat for ever.
    while (m_list.GetColumnCount() > 0 && m_list.DeleteColumn(m_list.GetColumnCount() - 1)) {
    }
    CUIntArray widths;
    CStringArray captions;
    auto add = [&](const char* caption, UINT width) {
        captions.Add(caption);
        widths.Add(width);
    };
    add("代码", 90);
    // m_captions holds just the variable columns: account names at the top level of the opening
    // view, attribute names below the top level. OnNewOrModify hands the same list to the editor.
    m_captions.RemoveAll();
    if (m_bOpening) {
        add("名称", 180);
        add("数  量", 90);
        add("单  价", 90);
        add("余  额", 120);
        if (IsTopLevel()) {
            add("税率％", 90);
            // Without the ledger no account captions are added, so m_nExtra is 0 and the rows
            // carry the tax rate but no accounts.
            if (HasLedgerModule())
                for (const char* caption : kLinkCaptions) m_captions.Add(caption);
        }
    } else {
        add("名称", IsTopLevel() ? 400 : 210);
    }
    if (!IsTopLevel()) {
        try {
            vx::inventory::GetFormatItemNames(kGoodsAttributeGroup, m_captions, m_pDatabase);
        } catch (const CDaoException& e) {
            ReportCatalogError(m_pDatabase, e.GetDescription());
        }
    }
    // Taken from the captions really read, so a failed read gives 0 extra columns and the rows
    // stay in step with the header.
    m_nExtra = static_cast<int>(m_captions.GetSize());
    for (INT_PTR i = 0; i < m_captions.GetSize(); ++i) {
        captions.Add(m_captions[i]);
        widths.Add(90);
    }
    m_list.InsertColumns(widths, captions);
}

// Reads the level or the filter hits and fills the list. Each inserted row must have its entry in
// m_rowGoods, which is indexed by list row. After a database error the message is shown and the
// rows inserted so far remain.
void CChCatalogDlg::GetRowTexts() {
    SetupColumns();
    m_list.DeleteAllItems();
    m_rowGoods.RemoveAll();
    try {
        if (!HasFilter()) {
            CChSubt current;
            current.KNO() = m_strCode;
            if (!IsTopLevel()) current.Load(m_pDatabase, kQxWhereRecord, false);
            SetDlgItemText(vxres::IDC_CATALOG_PARENT, IsTopLevel() ? CString() : current.KNO() + "  " + current.NA());
        } else {
            SetDlgItemText(vxres::IDC_CATALOG_PARENT, CString());
        }
        SetDlgItemText(vxres::IDC_CATALOG_CLOSE, IsTopLevel() ? "&X.关闭" : "&X.后退");

        CQxDataArray entries;
        CChSubt reader;
        if (HasFilter()) {
            // The typed text is found as it is, brackets and quotes included.
            const CString pattern = "*" + SqlLikeLiteral(m_strFilter) + "*";
            reader.LoadList(m_pDatabase, entries, kQxWhereSubtree,
                            "Where NA Like " + SqlQuote(pattern) + " And ISGOODS='1'", "Order By KNO");
        } else {
            reader.KNO() = m_strCode;
            reader.LoadList(m_pDatabase, entries, kQxWhereChildren);
        }
        CP3Array balances;
        double total = 0;
        if (m_bOpening) {
            vx::inventory::ReadOpeningBalances(m_strWarehouse, m_strCode, entries, balances, m_pDatabase);
            // Only the balances of the listed entries are summed. The layer rows added below are
            // parts of these amounts and would count twice.
            for (INT_PTR i = 0; i < balances.GetSize(); ++i) total += balances[i].MY;
        }
        const bool layered = m_bOpening && GetChParam(kCostingMethodParam) != 0;
        for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
            const CQxData& entry = entries[i];
            const bool goods = entry.m_Text[kGoodsText] == "1";
            CStringArray texts;
            texts.Add(entry.m_Text[kCodeText]);
            texts.Add(entry.m_Text[kNameText]);
            if (m_bOpening) {
                // balances runs parallel to entries: element i belongs to entry i.
                const double quantity = balances[i].NU;
                const double amount = balances[i].MY;
                // The price is derived, not stored: quantity 4 and amount 10 show 2.5. A quantity
                // below 1e-7 in size counts as zero and shows price 0, which avoids the division
                // even when an amount is left.
                const double price = std::fabs(quantity) >= 1e-7 ? amount / quantity : 0;
                texts.Add(ListNumber(quantity, 0, 4));
                texts.Add(ListNumber(price, 0, 4));
                texts.Add(ListNumber(amount, 2, 2));
            }
            if (m_bOpening && IsTopLevel() && !HasFilter()) {
                CZwChRecord link;
                // The result may be ignored: without a link the fresh record gives rate 0 and
                // empty accounts, so the row still has a text for each column.
                link.Read(m_strWarehouse, entry.m_Text[kCodeText], m_pDatabase);
                texts.Add(ListNumber(link.TaxRate, 0, 4));
                for (int k = 0; k < m_nExtra && k < 5; ++k) texts.Add(link.ZNO[k]);
            } else if (!IsTopLevel() || HasFilter()) {
                // The second bound covers an entry that holds fewer texts than there are captions;
                // its last cells stay blank.
                for (int k = 0; k < m_nExtra && kFirstAttributeText + k < entry.m_Text.GetSize(); ++k)
                    texts.Add(entry.m_Text[kFirstAttributeText + k]);
            }
            // The image number follows the order in GetIcons: 0 is the class group, 1 the goods.
            m_list.InsertRow(texts, goods ? 1 : 0);
            m_rowGoods.Add(goods ? 1 : 0);
            if (!layered || !goods) continue;
            CP3Array layers;
            vx::inventory::ReadOpeningLayers(m_strWarehouse, entry.m_Text[kCodeText], layers, m_pDatabase);
            // A single layer would only repeat the goods row, so layers are listed from two
            // upwards.
            if (layers.GetSize() <= 1) continue;
            for (INT_PTR k = 0; k < layers.GetSize(); ++k) {
                CStringArray row;
                // The empty code marks a layer row. OnNewOrModify relies on it to find the goods
                // above, and IsCommandAllowed to refuse delete, copy and cut on it.
                row.Add(CString());
                row.Add(FormatString("    单价%d：", static_cast<int>(k + 1)));
                row.Add(ListNumber(layers[k].NU, 0, 4));
                row.Add(ListNumber(layers[k].DJ, 0, 4));
                row.Add(ListNumber(layers[k].MY, 2, 2));
                m_list.InsertRow(row, -1);
                // A layer row counts as goods, so opening it starts the editor.
                m_rowGoods.Add(1);
            }
        }
        if (m_bOpening) SetDlgItemText(vxres::IDC_CATALOG_TOTAL, "合计: " + FormatNumber(total, 17, 2, 2, true));
    } catch (const CDaoException& e) {
        ReportCatalogError(m_pDatabase, e.GetDescription());
    }
    // With a filter the focus stays where it is, so the user can go on typing while the list is
    // refilled.
    if (!HasFilter()) m_list.SetFocus();
}

void CChCatalogDlg::OnFilterChanged() {
    // Keeps a change notice that arrives while the list is being filled from starting a second
    // fill inside the first.
    if (m_bFilling) return;
    m_bFilling = true;
    CString text;
    GetDlgItemText(vxres::IDC_CATALOG_FILTER, text);
    m_strFilter = text;
    GetRowTexts();
    m_list.SelectFirstRow();
    m_bFilling = false;
}

// ---- menu, enabling and the pre-command hook ----

void CChCatalogDlg::AddMenuItems(CMenu* pPopup) {
    auto position = [pPopup](UINT id) {
        for (UINT i = 0; i < pPopup->GetMenuItemCount(); ++i)
            if (pPopup->GetMenuItemID(static_cast<int>(i)) == id) return static_cast<int>(i);
        return -1;
    };
    const int add = position(vxres::ID_NEW);
    if (add >= 0) {
        // The existing item is renamed before the new one is inserted at the same position. In the
        // other order the rename would hit the inserted class group item.
        pPopup->ModifyMenu(static_cast<UINT>(add), MF_BYPOSITION | MF_STRING, vxres::ID_NEW, "增存货(&Z)\tCtrl+N");
        pPopup->InsertMenu(static_cast<UINT>(add), MF_BYPOSITION | MF_STRING, vxres::ID_CATALOG_ADD_CLASS, "增类组(&Z)");
    }
    if (m_bOpening && GetChParam(kCostingMethodParam) != 0) {
        // Looked up only now, because the insertion above may have moved this item down by one.
        const int open = position(vxres::ID_OPEN);
        if (open >= 0)
            pPopup->InsertMenu(static_cast<UINT>(open), MF_BYPOSITION | MF_STRING, vxres::ID_CATALOG_ADD_LAYER,
                               "增存货年初余额");
    }
}

// Tells whether a command may run, without running it; IsCommandEnabled below also carries
// commands out.
BOOL CChCatalogDlg::IsCommandAllowed(UINT nID) {
    const bool changes = nID == vxres::ID_NEW || nID == vxres::ID_MODIFY || nID == vxres::ID_DELETE ||
                         nID == vxres::ID_CATALOG_ADD_CLASS || nID == vxres::ID_CATALOG_ADD_LAYER ||
                         nID == ID_EDIT_CUT || nID == ID_EDIT_PASTE;
    // Filter hits can come from different class groups, so there is no single level to add to,
    // paste into or move from.
    if (HasFilter() && (changes || nID == vxres::ID_MOVE_UP || nID == vxres::ID_MOVE_DOWN || nID == ID_EDIT_COPY))
        return FALSE;
    if ((nID == vxres::ID_DELETE || nID == ID_EDIT_COPY || nID == ID_EDIT_CUT) && m_list.GetSelectedCount() == 1 &&
        m_list.GetSelectedCode().IsEmpty())
        return FALSE;
    // Goods and their layers live inside a class group, so neither can be added at the top level;
    // a class group can.
    if ((nID == vxres::ID_NEW || nID == vxres::ID_CATALOG_ADD_LAYER) && IsTopLevel()) return FALSE;
    if (nID == vxres::ID_CATALOG_ADD_LAYER && (!m_bOpening || GetChParam(kCostingMethodParam) == 0)) return FALSE;
    // Opening is not among the changes, which leaves it to an operator who has the opening right
    // alone.
    if (!(m_nEditMode & 1) && changes) return FALSE;
    if ((nID == vxres::ID_OPEN || nID == vxres::ID_MODIFY) && m_list.GetSelectedCount() != 1) return FALSE;
    return TRUE;
}

// Some commands are carried out here, and FALSE then tells the caller that nothing is left to do.
// TRUE leaves the command to the caller.
BOOL CChCatalogDlg::IsCommandEnabled(UINT nID) {
    if (HasFilter() && (nID == vxres::ID_NEW || nID == vxres::ID_MODIFY || nID == vxres::ID_DELETE ||
                        nID == vxres::ID_CATALOG_ADD_CLASS || nID == vxres::ID_CATALOG_ADD_LAYER ||
                        nID == ID_EDIT_COPY || nID == ID_EDIT_CUT || nID == ID_EDIT_PASTE))
        return FALSE;
    switch (nID) {
    case vxres::ID_CATALOG_ADD_CLASS: AddClassGroup(); return FALSE;
    case vxres::ID_CATALOG_ADD_LAYER: AddOpeningLayer(); return FALSE;
    case vxres::ID_NEW: OnAddGoodsButton(); return FALSE;
    case vxres::ID_OPEN: {
        const int row = SingleSelectedRow();
        if (row < 0) return FALSE;
        // With a mode other than 0 a single selected row is left to the caller, goods included;
        // only mode 0 turns opening a goods row into editing it.
        if (m_nMode != 0) return TRUE;
        const bool goodsRow = row < m_rowGoods.GetSize() && m_rowGoods[row] != 0;
        if (goodsRow && !HasFilter()) {
            // A goods or a layer row opens its editor, also with the opening right only.
            m_list.OnModify();
            return FALSE;
        }
        return TRUE;
    }
    default: return TRUE;
    }
}

void CChCatalogDlg::GetIcons(CUIntArray& icons) {
    icons.Add(vxres::IDI_CH_CLASS);
    icons.Add(vxres::IDI_CH_GOODS);
}

int CChCatalogDlg::GetColumnFormat(int nColumn) {
    return (m_bOpening && nColumn > 1) || nColumn == 3 ? LVCFMT_RIGHT : LVCFMT_LEFT;
}

UINT CChCatalogDlg::GetClipboardFormat() { return kClipboardFormat; }

// ---- codes ----

BOOL CChCatalogDlg::CodeExists(const CString& code) {
    CChSubt entry;
    entry.KNO() = code;
    // Load answers the number of records found, so 0 means that the code does not exist.
    return entry.Load(m_pDatabase, kQxWhereRecord, false) > 0;
}

BOOL CChCatalogDlg::IsCodeUsed(const CString& code) {
    CChSubt entry;
    entry.KNO() = code;
    return entry.IsReferenced(m_pDatabase, CStringArray());
}

// True for goods only. An unknown code is neither a leaf here nor a group in CanOpenCode, so the
// two answers are not opposites.
BOOL CChCatalogDlg::IsLeafCode(const CString& code) {
    CChSubt entry;
    entry.KNO() = code;
    return entry.Load(m_pDatabase, kQxWhereRecord, false) > 0 && entry.ISGOODS() == "1";
}

BOOL CChCatalogDlg::CanOpenCode(const CString& code) {
    // The length is tested before the database is asked: a code of 12 characters can still be
    // opened, one of 13 cannot.
    if (code.IsEmpty() || code.GetLength() >= 13) return FALSE;
    CChSubt entry;
    entry.KNO() = code;
    return entry.Load(m_pDatabase, kQxWhereRecord, false) > 0 && entry.ISGOODS() == "0";
}

// ---- new and modify ----

BOOL CChCatalogDlg::OnNewOrModify(CString& code, BOOL bNew) {
    if (m_nEditMode == 0) return FALSE;
    int offset = 0;
    if (m_bOpening && code.IsEmpty() && (!bNew || m_bAddLayer)) {
        // A layer row: its goods is the first row above it with a code.
        int row = GetFirstSelectedItem(&m_list);
        // Counts the steps up to the goods row. With goods in row 3 and its layers in rows 4 and
        // 5, selecting row 5 gives offset 2 and the code of row 3. A selected goods row has a
        // code, so its offset stays 0.
        while (row >= 0 && m_list.GetItemText(row, 0).IsEmpty()) {
            --row;
            ++offset;
        }
        if (row < 0) return FALSE;
        code = m_list.GetItemText(row, 0);
    }
    // The flag decides for a new entry only; for an existing one the stored ISGOODS replaces it
    // below.
    BOOL goods = m_bAddGoods;
    try {
        if (!bNew) {
            CChSubt entry;
            entry.KNO() = code;
            // The entry may have been deleted since the list was filled; then no editor opens.
            if (entry.Load(m_pDatabase, kQxWhereRecord, false) == 0) return FALSE;
            if (entry.ISGOODS() != "1" && m_bAddLayer) return FALSE;
            goods = entry.ISGOODS() == "1";
        } else if (code.IsEmpty()) {
            // Nothing selected: a code of the top level that does not exist, no template.
            CChSubt top;
            code = top.GetNextChildCode(m_pDatabase);
        }
    } catch (const CDaoException& e) {
        ReportCatalogError(m_pDatabase, e.GetDescription());
        return FALSE;
    }
    CChGoodsDlg dialog(m_pDatabase, m_nEditMode, m_strCode, code, bNew, goods, m_bAddLayer, offset, this);
    // Goods get the attribute captions as fields and a top-level group the accounts if the ledger
    // is present. Lower groups have no extra fields, hence 0.
    dialog.m_nAttributes = goods || (IsTopLevel() && HasLedgerModule()) ? m_nExtra : 0;
    dialog.m_bOpeningGoods = goods ? m_bOpening : FALSE;
    dialog.m_bOpening = m_bOpening;
    dialog.m_captions.Copy(m_captions);
    dialog.m_strWarehouse = m_strWarehouse;
    if (dialog.DoModal() == IDOK) {
        code = dialog.GetFullCode();
        return TRUE;
    }
    m_bAddGoods = TRUE;
    // A change refused (another workstation changed the entry meanwhile): the rows are read again.
    return !bNew && dialog.SaveRefused();
}

void CChCatalogDlg::AddClassGroup() {
    if (HasFilter() || !(m_nEditMode & 1)) return;
    // OnNewOrModify reads this flag while OnNew runs, so it is set before the call and put back to
    // goods after it.
    m_bAddGoods = FALSE;
    m_list.OnNew();
    m_bAddGoods = TRUE;
}

void CChCatalogDlg::AddOpeningLayer() {
    if (!m_list.IsCommandEnabled(vxres::ID_CATALOG_ADD_LAYER)) return;
    m_bAddLayer = TRUE;
    // Goes through OnModify, not OnNew, because the goods already exists and only gains a layer.
    // The flag must be reset afterwards, or the next plain change would add one too.
    m_list.OnModify();
    m_bAddLayer = FALSE;
}

// ---- delete ----

BOOL CChCatalogDlg::CanDelete(const CString& code, const CString& shownName) {
    if (!(m_nEditMode & 1) || code.IsEmpty()) return FALSE;
    CChSubt entry;
    entry.KNO() = code;
    // Compares the stored entry with the name the user saw, so a row changed in the meantime is
    // refused before its use is checked.
    CString message = entry.ShownRowRefusal(m_pDatabase, "存货" + code, shownName);
    if (!message.IsEmpty()) {
        ShowAfterTransaction(m_pDatabase, message);
        return FALSE;
    }
    // A used goods is never merged into its class group: its stock rows would then name a group.
    const int verdict = entry.CanDelete(m_pDatabase, message);
    // Verdict 1 allows the delete. Verdict 2 gets the text built here; any other shows what
    // CanDelete put in message, or nothing if that is empty.
    if (verdict == 1) return TRUE;
    if (verdict == 2) message = "“" + code + "”已被引用，不能删除！";
    if (!message.IsEmpty()) ShowAfterTransaction(m_pDatabase, message);
    return FALSE;
}

void CChCatalogDlg::DeleteCodes(const CString& code) {
    if (code.IsEmpty()) return;
    try {
        CString refusal;
        // The entry can still be refused here after CanDelete allowed it. The log line is written
        // only when the removal succeeded.
        if (!vx::inventory::RemoveCatalogueEntry(code, m_pDatabase, refusal)) {
            if (!refusal.IsEmpty()) ShowAfterTransaction(m_pDatabase, refusal);
            return;
        }
    } catch (const CDaoException& e) {
        ReportCatalogError(m_pDatabase, code + "：" + e.GetDescription());
        return;
    }
    COperationLog(kLogModule, kCatalogueLog, "删除：" + code);
}

// ---- paste ----

int CChCatalogDlg::ReadCodes(CStringArray& codes, BOOL* pbCut) {
    const int count = CQxCodePickDlg::ReadCodes(codes, pbCut);
    if (count <= 0) return count;
    const CString source = m_list.m_strSourceDatabasePath;
    // Codes from the open file itself need no further check.
    if (source == m_list.GetDatabasePath()) return count;
    // Codes of another file are read only from an existing year data file.
    CQxWinApp* app = GetTheApp();
    if (!app || !CQxTemplateList::IsYearDataFile(source, app->GetYearFileSession().GetDataExtension())) {
        AfxMessageBox("打开源数据库：" + source + " 失败！");
        // The codes are emptied together with the 0 answer, so a caller looking at either finds
        // nothing to paste.
        codes.RemoveAll();
        return 0;
    }
    return count;
}

BOOL CChCatalogDlg::MoveOrCopyCodes(CDaoDatabase* pSource, const CString& oldCode, const CString& newCode, BOOL bCut) {
    // An empty code is skipped and reported as done, whereas FALSE stands for a refusal or a
    // database error.
    if (oldCode.IsEmpty()) return TRUE;
    try {
        // A changeable copy is handed over, and the log below names the code it holds after the
        // call.
        CString code = newCode, refusal;
        if (!vx::inventory::PasteCatalogueEntry(pSource, oldCode, code, bCut != FALSE, m_pDatabase, refusal)) {
            if (!refusal.IsEmpty()) ShowAfterTransaction(m_pDatabase, refusal);
            return FALSE;
        }
        if (bCut) {
            COperationLog(kLogModule, kCatalogueLog, "移动：" + oldCode + "->" + code);
        } else {
            COperationLog(kLogModule, kCatalogueLog,
                          "复制：" + GetFileTitle(pSource->GetName()) + " " + oldCode + "->" +
                              GetFileTitle(m_pDatabase->GetName()) + " " + code);
        }
        return TRUE;
    } catch (const CDaoException& e) {
        ReportCatalogError(m_pDatabase, oldCode + "：" + e.GetDescription());
        return FALSE;
    }
}

// ---- closing ----

void CChCatalogDlg::CloseWithOK() {
    // The month range is checked before closing; a bad month keeps the dialog open with the focus
    // on its field.
    if (m_bPeriod) {
        UpdateData(TRUE);
        int from = 0, to = 0;
        if (!IsMonth(m_strFromMonth, from)) {
            AfxMessageBox("无效月份！重输。");
            GotoDlgCtrl(GetDlgItem(vxres::IDC_CATALOG_FROM_MONTH));
            return;
        }
        // A last month before the first is refused, so 3 to 2 fails while 3 to 3 is one month. A
        // blank last month fails as well.
        if (!IsMonth(m_strToMonth, to) || to < from) {
            AfxMessageBox("无效月份！重输。");
            GotoDlgCtrl(GetDlgItem(vxres::IDC_CATALOG_TO_MONTH));
            return;
        }
        // Months leave in two digits, "3" as "03", the same form in which the period text supplies
        // them.
        m_strFromMonth = FormatString("%02d", from);
        m_strToMonth = FormatString("%02d", to);
        UpdateData(FALSE);
        auto* combo = static_cast<CComboBox*>(GetDlgItem(vxres::IDC_CATALOG_WAREHOUSE));
        const int item = combo->GetCurSel();
        CString text;
        // Item 0 is the entry for all warehouses; its text is not read, which leaves
        // m_strWarehouse empty.
        if (item > 0) combo->GetLBText(item, text);
        m_strWarehouse = text.Left(2);
    }
    CQxCodePickDlg::CloseWithOK();
}

// ---- buttons ----

void CChCatalogDlg::OnAddGoodsButton() {
    // The button asks the list first, so it obeys the same conditions as the menu command.
    if (m_list.IsCommandEnabled(vxres::ID_NEW)) m_list.OnNew();
}

void CChCatalogDlg::OnAddClassButton() { AddClassGroup(); }

void CChCatalogDlg::OnModifyButton() {
    if (m_list.IsCommandEnabled(vxres::ID_MODIFY)) m_list.OnModify();
}

void CChCatalogDlg::OnDeleteButton() {
    if (m_list.IsCommandEnabled(vxres::ID_DELETE)) m_list.OnDelete();
}

void CChCatalogDlg::OnEnterButton() {
    if (m_list.IsCommandEnabled(vxres::ID_MOVE_DOWN)) m_list.OnMoveDown();
}

void CChCatalogDlg::OnOpenButton() { OnOK(); }

void CChCatalogDlg::OnCloseButton() {
    // Below the top level the button goes back one level. At the top, or while a filter is set, it
    // cancels the dialog.
    if (!IsTopLevel() && !HasFilter()) m_list.OnMoveUp();
    else OnCancel();
}
