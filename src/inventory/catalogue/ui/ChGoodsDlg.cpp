/*
 * Edits one catalogue entry, a goods or a class group, together with one opening layer of a goods
 * or, when IsTopOpening holds, the warehouse's tax rate and account links. OnInitDialog loads the
 * records into m_entry and keeps what it read in m_loaded, m_oldLink and m_shownLayers, which the
 * stores later get for comparison. CanCloseOK moves the fields back into m_entry, checks them and
 * calls Store, which writes entry, link and layer in one transaction. A refusal carries a text and
 * a field id back, so the dialog stays open with that field focused. While HasAccounts holds, the
 * first five attribute fields carry account codes instead of texts.
 */
#include "inventory/catalogue/ui/ChGoodsDlg.h"

#include <cmath>

#include "app/OperationLog.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/costing/StockLedger.h"
#include "inventory/documents/P3Record.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "platform/win/WinApp.h"
#include "res/InventoryDialogResources.h"

namespace {

constexpr int kMaxCode = 14;

// A number as the fields show it: up to maxDec decimals, none of the thousands separators.
CString FieldNumber(double value, int minDec, int maxDec) {
    CString text = FormatNumber(value, 0, minDec, maxDec, false);
    text.Remove(',');
    text.Trim();
    return text;
}

// Takes out thousands separators before converting, so "1,234.5" reads as 1234.5.
double FieldValue(CString text) {
    text.Remove(',');
    return TextToDouble(text);
}

void ReportGoodsError(const CString& description) {
    AfxMessageBox("存货目录未能修改：\n" + description, MB_OK | MB_ICONERROR);
}

}  // namespace

// Leaving quantity or amount recomputes the price, and leaving the price recomputes the amount.
// Enter goes to OnGoodsEnter first, so that an account field can open the picker before the normal
// Enter handling.
BEGIN_MESSAGE_MAP(CChGoodsDlg, CQxEditDlg)
    ON_COMMAND(CQxDlg::kEnterCommand, OnGoodsEnter)
    ON_EN_KILLFOCUS(vxres::IDC_GOODS_QUANTITY, OnQuantityOrAmountLeft)
    ON_EN_KILLFOCUS(vxres::IDC_GOODS_AMOUNT, OnQuantityOrAmountLeft)
    ON_EN_KILLFOCUS(vxres::IDC_GOODS_PRICE, OnPriceLeft)
    ON_BN_CLICKED(vxres::IDC_GOODS_ACCOUNT0, OnAccount0)
    ON_BN_CLICKED(vxres::IDC_GOODS_ACCOUNT0 + 1, OnAccount1)
    ON_BN_CLICKED(vxres::IDC_GOODS_ACCOUNT0 + 2, OnAccount2)
    ON_BN_CLICKED(vxres::IDC_GOODS_ACCOUNT0 + 3, OnAccount3)
    ON_BN_CLICKED(vxres::IDC_GOODS_ACCOUNT0 + 4, OnAccount4)
END_MESSAGE_MAP()

CChGoodsDlg::CChGoodsDlg(CDaoDatabase* pDatabase, int nEditMode, const CString& parentCode, const CString& code,
                         BOOL bNew, BOOL bGoods, BOOL bAddLayer, int nLayerOffset, CWnd* pParent)
    : CQxEditDlg((vxres::InstallInventoryDialogResources(), vxres::IDD_CH_GOODS), pParent),
      m_pDatabase(pDatabase),
      m_nEditMode(nEditMode),
      m_strParent(parentCode),
      m_strCode(code),
      m_bNew(bNew),
      m_bGoods(bGoods),
      m_bAddLayer(bAddLayer),
      m_nLayerOffset(nLayerOffset) {
    m_bSavePosOnCancel = FALSE;
}

// Decides what the first five attributes mean: account codes kept in the group link when true,
// plain texts of the entry when false. Field formats, Enter handling and Store must agree on this.
bool CChGoodsDlg::HasAccounts() const { return IsTopOpening() && HasLedgerModule(); }

void CChGoodsDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GOODS_CODE, m_codeEdit);
    DDX_Control(pDX, vxres::IDC_GOODS_NAME, m_nameEdit);
    DDX_Control(pDX, vxres::IDC_GOODS_TAX, m_taxEdit);
    DDX_Control(pDX, vxres::IDC_GOODS_QUANTITY, m_quantityEdit);
    DDX_Control(pDX, vxres::IDC_GOODS_PRICE, m_priceEdit);
    DDX_Control(pDX, vxres::IDC_GOODS_AMOUNT, m_amountEdit);
    DDX_Text(pDX, vxres::IDC_GOODS_CODE, m_strSegment);
    DDX_Text(pDX, vxres::IDC_GOODS_NAME, m_strName);
    DDX_Text(pDX, vxres::IDC_GOODS_TAX, m_strTax);
    DDX_Text(pDX, vxres::IDC_GOODS_QUANTITY, m_strQuantity);
    DDX_Text(pDX, vxres::IDC_GOODS_PRICE, m_strPrice);
    DDX_Text(pDX, vxres::IDC_GOODS_AMOUNT, m_strAmount);
    // Relies on the attribute controls having consecutive ids from IDC_GOODS_ATTRIBUTE0, as do the
    // caption and account button loops.
    for (int i = 0; i < kAttributes; ++i) {
        DDX_Control(pDX, static_cast<int>(vxres::IDC_GOODS_ATTRIBUTE0 + i), m_valueEdits[i]);
        DDX_Text(pDX, static_cast<int>(vxres::IDC_GOODS_ATTRIBUTE0 + i), m_strValues[i]);
    }
}

BOOL CChGoodsDlg::OnInitDialog() {
    // Clamped before anything else, so the code below can take the count as 0 to kAttributes, the
    // size of the field arrays.
    if (m_nAttributes > kAttributes) m_nAttributes = kAttributes;
    if (m_nAttributes < 0) m_nAttributes = 0;
    CQxEditDlg::OnInitDialog();
    try {
        // The entry itself, or on new the selected entry whose values become the defaults.
        m_dTax = 0;
        m_entry.KNO() = m_strCode;
        m_entry.Load(m_pDatabase, kQxWhereRecord, false);
        // Must be copied here, before link codes are laid over NT and before ISGOODS is set for a
        // new entry: Store passes it on as the entry as it was read.
        m_loaded = m_entry;
        m_strPrefix = m_strParent.IsEmpty() ? CString() : m_strParent + "-";
        // With parent "1-2" the prefix is "1-2-" and code "1-2-7" gives segment "7". A code that
        // doesn't begin with the prefix is shown whole.
        m_strSegment = m_strCode.Left(m_strPrefix.GetLength()) == m_strPrefix ? m_strCode.Mid(m_strPrefix.GetLength())
                                                                              : m_strCode;
        if (IsTopOpening()) {
            // Without a link the rate stays at the 0 set above. For a new group m_strCode is the
            // selected entry, so that entry's rate and accounts become the defaults.
            if (m_oldLink.Read(m_strWarehouse, m_entry.KNO(), m_pDatabase)) m_dTax = m_oldLink.TaxRate;
            if (HasLedgerModule())
                for (int i = 0; i < 5; ++i) m_entry.NT(i) = m_oldLink.ZNO[i];
        }
        if (!m_bNew) {
            // For an existing entry m_reference keeps the old code, which Store needs for a rename
            // and the log needs for its "old->new" text. For a new entry it holds the parent's
            // code instead.
            m_reference = m_entry;
            // Lets the segment grow only as far as the longest code that GetMaxCodeLength reports
            // still fits kMaxCode. With a two-digit segment and a longest code of 9 the limit is 2
            // - 9 + 14 = 7: five more digits bring 9 to 14.
            m_nCodeLimit = m_strSegment.GetLength() - m_entry.GetMaxCodeLength(m_pDatabase) + kMaxCode;
        } else {
            // The prefix counts too: "1-2-" takes 4 of the 14 characters and leaves 10 for the
            // segment.
            m_nCodeLimit = kMaxCode - m_strPrefix.GetLength();
            m_reference.KNO() = m_strParent;
            CString next = m_reference.GetNextChildCode(m_pDatabase);
            // The proposed code comes with the parent's prefix, which the dialog shows in a
            // control of its own.
            next = next.Mid(m_strPrefix.GetLength());
            if (m_nCodeLimit > 0 && next.GetLength() > m_nCodeLimit) next = next.Right(m_nCodeLimit);
            m_strSegment = next;
            // m_entry was loaded from the selected entry, which may be of the other kind, so the
            // caller's choice overrides its ISGOODS.
            m_entry.ISGOODS() = m_bGoods ? "1" : "0";
        }
        // Only an existing layer is shown; a new goods or an added layer starts with empty
        // quantity, price and amount.
        if (m_bOpeningGoods && !m_bNew && !m_bAddLayer) {
            CP3Array layers;
            vx::inventory::ReadOpeningLayers(m_strWarehouse, m_entry.KNO(), layers, m_pDatabase);
            m_shownLayers.Copy(layers);
            // The offset counts from 1 and the index from 0: offset 3 shows layers[2], while
            // offset 0 falls back to the first layer.
            m_nLayer = m_nLayerOffset > 0 ? m_nLayerOffset - 1 : 0;
            if (m_nLayer < layers.GetSize()) {
                const CP3Record& layer = layers[m_nLayer];
                m_strQuantity = FieldNumber(layer.NU, 0, 4);
                // The price is derived, and only when quantity and amount have the same sign and
                // aren't near zero: 4 units for 10 give 2.5. Otherwise the price field stays
                // empty.
                if (std::fabs(layer.NU) > 1e-5 && layer.MY * layer.NU > 1e-5)
                    m_strPrice = FieldNumber(layer.MY / layer.NU, 2, 4);
                m_strAmount = FieldNumber(layer.MY, 2, 2);
            }
        } else {
            m_nLayer = 0;
        }
    } catch (const CDaoException& e) {
        ReportGoodsError(e.GetDescription());
    }
    // The limit can fall below 1 when the prefix uses up the 14 characters. An edit control takes
    // a limit of 0 as its largest length, so at least 1 is kept.
    if (m_nCodeLimit < 1) m_nCodeLimit = 1;
    m_strName = m_entry.NA();
    for (int i = 0; i < kAttributes; ++i) m_strValues[i] = m_entry.NT(i);
    m_strTax = FieldNumber(m_dTax, 2, 2);
    SetDlgItemText(vxres::IDC_GOODS_PREFIX, m_strPrefix);

    for (int i = 0; i < kAttributes; ++i) {
        const bool shown = i < m_nAttributes;
        if (shown) SetDlgItemText(static_cast<int>(vxres::IDC_GOODS_CAPTION0 + i), i < m_captions.GetSize() ? m_captions[i] : CString());
        GetDlgItem(static_cast<int>(vxres::IDC_GOODS_CAPTION0 + i))->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        GetDlgItem(static_cast<int>(vxres::IDC_GOODS_ATTRIBUTE0 + i))->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        GetDlgItem(static_cast<int>(vxres::IDC_GOODS_ATTRIBUTE0 + i))->EnableWindow(shown);
    }
    for (unsigned id : {vxres::IDC_GOODS_TAX_LABEL, vxres::IDC_GOODS_TAX, vxres::IDC_GOODS_TAX_UNIT}) {
        GetDlgItem(static_cast<int>(id))->ShowWindow(IsTopOpening() ? SW_SHOW : SW_HIDE);
        GetDlgItem(static_cast<int>(id))->EnableWindow(IsTopOpening());
    }
    for (int i = 0; i < 5; ++i) {
        CWnd* button = GetDlgItem(static_cast<int>(vxres::IDC_GOODS_ACCOUNT0 + i));
        // An account button needs a visible attribute field beside it, so fewer than five
        // attributes also show fewer buttons.
        button->ShowWindow(HasAccounts() && i < m_nAttributes ? SW_SHOW : SW_HIDE);
        button->EnableWindow(HasAccounts());
    }
    // The layer's fields belong to a goods in the opening balances, changed with right 0705.
    const bool layerShown = m_bOpeningGoods != FALSE;
    const bool layerEditable = layerShown && (m_nEditMode & 2) && m_entry.ISGOODS() != "0";
    for (unsigned id : {vxres::IDC_GOODS_QUANTITY_LABEL, vxres::IDC_GOODS_QUANTITY, vxres::IDC_GOODS_PRICE_LABEL,
                        vxres::IDC_GOODS_PRICE, vxres::IDC_GOODS_AMOUNT_LABEL, vxres::IDC_GOODS_AMOUNT})
        GetDlgItem(static_cast<int>(id))->ShowWindow(layerShown ? SW_SHOW : SW_HIDE);
    for (unsigned id : {vxres::IDC_GOODS_QUANTITY, vxres::IDC_GOODS_PRICE, vxres::IDC_GOODS_AMOUNT})
        GetDlgItem(static_cast<int>(id))->EnableWindow(layerEditable);
    // Bit 1 of m_nEditMode governs code, name and attributes, bit 2 the layer fields. With bit 2
    // alone in the opening balances the user can change the layer and nothing else of the goods.
    if (m_bOpeningGoods && !(m_nEditMode & 1)) {
        GetDlgItem(vxres::IDC_GOODS_CODE)->EnableWindow(FALSE);
        GetDlgItem(vxres::IDC_GOODS_NAME)->EnableWindow(FALSE);
        for (int i = 0; i < kAttributes; ++i) GetDlgItem(static_cast<int>(vxres::IDC_GOODS_ATTRIBUTE0 + i))->EnableWindow(FALSE);
    }
    CompactLayout();
    if (m_bNew) SetWindowText(m_bGoods ? "新增存货..." : "新增类组...");
    else SetWindowText(m_entry.ISGOODS() == "1" ? "修改存货..." : "修改类组...");

    m_codeEdit.SetInputFormat("STRING DIGIT", m_nCodeLimit, -1);
    m_codeEdit.LimitText(static_cast<UINT>(m_nCodeLimit));
    m_nameEdit.SetInputFormat("STRING NOT |[]'", 50, -1);
    m_nameEdit.LimitText(50);
    for (int i = 0; i < kAttributes; ++i) {
        // These five take account codes, so they get a code format in place of the 50-character
        // text format.
        if (HasAccounts() && i < 5) {
            m_valueEdits[i].SetInputFormat("CLASSNOSTRING", 6, -1);
        } else {
            m_valueEdits[i].SetInputFormat("STRING NOT |[]'", 50, -1);
            m_valueEdits[i].LimitText(50);
        }
    }
    m_taxEdit.SetInputFormat("NUMBER", 8, 4);
    m_quantityEdit.SetInputFormat("NUMBER", 16, 4);
    m_priceEdit.SetInputFormat("NUMBER", 16, 4);
    m_amountEdit.SetInputFormat("NUMBER", 16, 2);
    UpdateData(FALSE);
    return TRUE;
}

// With fewer than eight attribute rows the buttons (and a shown layer row) come
// up under the last attribute line shown, and the dialog shrinks by as much.
void CChGoodsDlg::CompactLayout() {
    if (m_nAttributes >= 8) return;
    // Two attributes share a line, so 5 attributes make 3 lines and the anchor is field 4, the
    // first of the third line. With no attributes the name field is the anchor.
    const int lines = (m_nAttributes + 1) / 2;
    const unsigned below = lines > 0 ? vxres::IDC_GOODS_ATTRIBUTE0 + static_cast<unsigned>(2 * (lines - 1))
                                     : vxres::IDC_GOODS_NAME;
    CRect anchor, first;
    GetDlgItem(static_cast<int>(below))->GetWindowRect(&anchor);
    const bool layer = m_bOpeningGoods != FALSE;
    GetDlgItem(static_cast<int>(layer ? vxres::IDC_GOODS_QUANTITY : IDOK))->GetWindowRect(&first);
    const int gap = layer ? 4 : 8;
    // Both rectangles are in screen coordinates, so their difference holds for child windows too.
    // An anchor bottom of 200, a gap of 8 and a first control at 260 give a shift of 52.
    const int shift = first.top - (anchor.bottom + gap);
    if (shift <= 0) return;
    // Layer controls and buttons move by the same shift even when the layer is hidden, which keeps
    // their distances to each other.
    for (unsigned id : {vxres::IDC_GOODS_QUANTITY_LABEL, vxres::IDC_GOODS_QUANTITY, vxres::IDC_GOODS_PRICE_LABEL,
                        vxres::IDC_GOODS_PRICE, vxres::IDC_GOODS_AMOUNT_LABEL, vxres::IDC_GOODS_AMOUNT,
                        unsigned(IDOK), unsigned(IDCANCEL)}) {
        CWnd* control = GetDlgItem(static_cast<int>(id));
        CRect r;
        control->GetWindowRect(&r);
        // MoveWindow places a child by its parent's client coordinates, so the screen rectangle
        // must be converted. The dialog itself is moved below in screen coordinates.
        ScreenToClient(&r);
        control->MoveWindow(r.left, r.top - shift, r.Width(), r.Height());
    }
    CRect window;
    GetWindowRect(&window);
    MoveWindow(window.left, window.top, window.Width(), window.Height() - shift);
}

void CChGoodsDlg::OnQuantityOrAmountLeft() {
    UpdateData(TRUE);
    const double quantity = FieldValue(m_strQuantity);
    const double amount = FieldValue(m_strAmount);
    // Needs quantity and amount of the same sign: 4 and 10 give 2.5, while a zero quantity empties
    // the price. GetChParam(14) limits the decimals here and rounds the price again in Store.
    if (std::fabs(quantity) > 1e-6 && amount * quantity > 1e-6) m_strPrice = FieldNumber(amount / quantity, 0, GetChParam(14));
    else m_strPrice.Empty();
    SetDlgItemText(vxres::IDC_GOODS_PRICE, m_strPrice);
}

void CChGoodsDlg::OnPriceLeft() {
    UpdateData(TRUE);
    // An empty price must not touch the amount: with quantity 0 and amount 50 the price is empty,
    // and merely passing through the field would otherwise turn the 50 into 0.
    if (m_strPrice.IsEmpty()) return;
    m_strAmount = FieldNumber(FieldValue(m_strQuantity) * FieldValue(m_strPrice), 0, 2);
    SetDlgItemText(vxres::IDC_GOODS_AMOUNT, m_strAmount);
}

// Reads the fields before the picker opens, because the later UpdateData(FALSE) rewrites them and
// would lose unsaved typing. Cancelling the picker changes nothing.
void CChGoodsDlg::PickAccount(int i) {
    if (i < 0 || i >= 5) return;
    UpdateData(TRUE);
    CAccountDirDlg picker(1, m_pDatabase, 1, m_strValues[i], FALSE, FALSE, 0, 1, FALSE, FALSE, FALSE, 5, FALSE, this);
    if (picker.DoModal() != IDOK) return;
    m_strValues[i] = picker.m_strCode;
    UpdateData(FALSE);
    GotoDlgCtrl(GetDlgItem(static_cast<int>(vxres::IDC_GOODS_ATTRIBUTE0 + i)));
}

void CChGoodsDlg::OnAccount0() { PickAccount(0); }
void CChGoodsDlg::OnAccount1() { PickAccount(1); }
void CChGoodsDlg::OnAccount2() { PickAccount(2); }
void CChGoodsDlg::OnAccount3() { PickAccount(3); }
void CChGoodsDlg::OnAccount4() { PickAccount(4); }

// Inside one of the five account fields, Enter goes on only when the code loads exactly one row of
// its subtree, the same test Store applies. An empty code, or one that loads none or several,
// opens the picker instead.
void CChGoodsDlg::OnGoodsEnter() {
    CWnd* focus = GetFocus();
    // Without a focused child window the id is 0, which lies outside the account range, so the
    // normal Enter handling follows.
    const int id = focus && IsChild(focus) ? focus->GetDlgCtrlID() : 0;
    const int first = static_cast<int>(vxres::IDC_GOODS_ATTRIBUTE0);
    if (HasAccounts() && id >= first && id < first + 5) {
        CString code;
        GetDlgItemText(id, code);
        code.Trim();
        bool single = false;
        try {
            CZwSubt account(1);
            account.KNO() = code;
            single = !code.IsEmpty() && account.Load(m_pDatabase, kQxWhereSubtree, false) == 1;
        } catch (const CDaoException& e) {
            ReportGoodsError(e.GetDescription());
            return;
        }
        if (!single) {
            PickAccount(id - first);
            return;
        }
    }
    OnEnterKey();
}

// Answers FALSE so that CanCloseOK can return it directly and keep the dialog open.
BOOL CChGoodsDlg::Refuse(const CString& text, unsigned nField) {
    AfxMessageBox(text);
    GotoDlgCtrl(GetDlgItem(static_cast<int>(nField)));
    return FALSE;
}

// Answers true only after Commit; each earlier return leaves the transaction uncommitted. On
// false, refusal holds the text to show and field the control to focus, but refusal may be empty
// when the message has been shown elsewhere.
bool CChGoodsDlg::Store(CString& refusal, unsigned& field) {
    const unsigned firstField = vxres::IDC_GOODS_ATTRIBUTE0;
    CDaoTransaction transaction(m_pDatabase);
    bool stockInUse = false;
    if (IsTopOpening()) {
        // Built afresh on each call, because OK can be pressed again after a refusal.
        m_newLink.Clear();
        m_newLink.CNO = m_strWarehouse;
        m_newLink.TaxRate = m_dTax;
        if (HasLedgerModule()) {
            for (int i = 0; i < 5; ++i) {
                CString code = m_strValues[i];
                code.Trim();
                const CString caption = i < m_captions.GetSize() ? m_captions[i] : CString();
                // An empty code is accepted and stored as no account; a filled one must load
                // exactly one row and not be used by assets.
                if (!code.IsEmpty()) {
                    CZwSubt account(1);
                    account.KNO() = code;
                    if (account.Load(m_pDatabase, kQxWhereSubtree, false) != 1) {
                        refusal = caption + "不合适！";
                        field = firstField + static_cast<unsigned>(i);
                        return false;
                    }
                    if (vx::inventory::IsAccountUsedByAssets(code, m_pDatabase)) {
                        refusal = caption + "已作他用！";
                        field = firstField + static_cast<unsigned>(i);
                        return false;
                    }
                    // Taken from the first account alone: "1" in its OP lets a changed account
                    // pass the voucher check below.
                    if (i == 0) stockInUse = account.OP() == "1";
                }
                m_newLink.ZNO[i] = code;
                // The codes go into the link record, so the entry's own first five attributes are
                // written empty.
                m_entry.NT(i).Empty();
            }
            // The usage checks run only when the first account changes; other accounts and the tax
            // rate can be changed while the group is in use.
            if (m_newLink.ZNO[0] != m_oldLink.ZNO[0]) {
                // A new group has no stock rows of its own code yet; the group changed is the one loaded.
                const CString group = m_bNew ? m_entry.KNO() : m_reference.KNO();
                if (vx::inventory::IsGoodsUsed(m_strWarehouse, group, m_pDatabase)) {
                    refusal = "该类组存货有余额或发生额，不能修改！";
                    field = firstField;
                    return false;
                }
                if (!stockInUse && vx::inventory::IsAccountUsedByVouchers(m_newLink.ZNO[0], m_pDatabase)) {
                    refusal = "目标存货会计科目已有发生额，不能修改！";
                    field = firstField;
                    return false;
                }
            }
        }
    }
    // The stores ask their rights under this transaction's lock: the entry
    // and the link the catalogue right, the opening layer the opening right.
    // Insert and Rename show their own refusals once the transaction has ended.
    // Each store compares what this dialog read (note 6).
    if (!vx::inventory::WriteCatalogueEntry(m_entry, m_reference, m_bNew != FALSE, m_pDatabase, refusal,
                                            m_bNew ? nullptr : &m_loaded)) {
        field = vxres::IDC_GOODS_CODE;
        return false;
    }
    if (IsTopOpening()) {
        // Set after the entry has been written, so that the link carries the entry's new code; the
        // old code, empty for a new group, is passed beside it.
        m_newLink.KNO = m_entry.KNO();
        if (!vx::inventory::ReplaceGroupLink(m_strWarehouse, m_bNew ? CString() : m_reference.KNO(), m_newLink,
                                             m_oldLink.ZNO[0], m_pDatabase, refusal,
                                             m_bNew ? nullptr : &m_oldLink)) {
            field = firstField;
            return false;
        }
    }
    if (m_bOpeningGoods && (m_nEditMode & 2) && m_entry.ISGOODS() == "1") {
        CP3Record row;
        row.NU = RoundDouble(FieldValue(m_strQuantity), GetChParam(13));
        row.MY = FieldValue(m_strAmount);
        row.DJ = FieldValue(m_strPrice);
        // The amount wins over the price. Quantity 3, price 3.33 and amount 10 differ by 0.01, so
        // the price becomes 10 / 3 before rounding. With a quantity near zero the typed price is
        // kept.
        if (std::fabs(row.MY - row.DJ * row.NU) > 0.001 && std::fabs(row.NU) > 1e-6) row.DJ = row.MY / row.NU;
        row.DJ = RoundDouble(row.DJ, GetChParam(14));
        CP3Array layers;
        // SaveGoodsOpening takes the whole list, so the layers are read again inside the
        // transaction and one is replaced or added. The new code is used because the entry has
        // already been written under it.
        if (!m_bNew) vx::inventory::ReadOpeningLayers(m_strWarehouse, m_entry.KNO(), layers, m_pDatabase);
        if (!m_bNew && !m_bAddLayer && m_nLayer < layers.GetSize()) layers[m_nLayer] = row;
        else layers.Add(row);
        // Only an edited layer has a shown state to compare with; a new goods or an added layer
        // passes null.
        const bool shown = !m_bNew && !m_bAddLayer;
        refusal = vx::inventory::SaveGoodsOpening(m_strWarehouse, m_entry.KNO(), layers, m_pDatabase,
                                                  shown ? &m_shownLayers : nullptr, m_reference.KNO());
        if (!refusal.IsEmpty()) {
            field = vxres::IDC_GOODS_QUANTITY;
            return false;
        }
    }
    transaction.Commit();
    return true;
}

BOOL CChGoodsDlg::CanCloseOK() {
    // Turns the segment into a plain number, so "007" becomes "7", and writes it back so that the
    // field shows the code being stored.
    m_strSegment = FormatString("%d", TextToInt(m_strSegment));
    SetDlgItemText(vxres::IDC_GOODS_CODE, m_strSegment);
    m_entry.KNO() = m_strPrefix + m_strSegment;
    m_entry.NA() = m_strName;
    // Values beyond the attribute count in use are cleared, so hidden fields never reach the
    // entry.
    for (int i = 0; i < kAttributes; ++i) m_entry.NT(i) = i < m_nAttributes ? m_strValues[i] : CString();
    if (IsTopOpening()) {
        m_dTax = FieldValue(m_strTax);
        // isfinite must be asked as well, since a NaN would pass both comparisons. The small
        // margins let rounding noise at 0 and 100 through.
        if (!std::isfinite(m_dTax) || m_dTax < -1e-6 || m_dTax > 100.001)
            return Refuse("税率不合理！", vxres::IDC_GOODS_TAX);
    }
    if (m_bOpeningGoods && (m_nEditMode & 2) && m_entry.ISGOODS() == "1") {
        // Checked before the transaction: a number the opening row's insert
        // cannot store exactly is named with its goods and field.
        const struct {
            const CString& text;
            const char* caption;
            unsigned field;
        } numbers[] = {{m_strQuantity, "数量", vxres::IDC_GOODS_QUANTITY},
                       {m_strPrice, "单价", vxres::IDC_GOODS_PRICE},
                       {m_strAmount, "金额", vxres::IDC_GOODS_AMOUNT}};
        for (const auto& n : numbers) {
            if (vx::inventory::IsStorableNumber(FieldValue(n.text))) continue;
            CString shown = n.text;
            shown.Trim();
            return Refuse(FormatString("存货%s期初“%s”的数值%s无效！", m_entry.KNO().GetString(), n.caption,
                                       shown.GetString()),
                          n.field);
        }
    }
    CString refusal;
    unsigned field = 0;
    bool stored = false;
    try {
        // An exception leaves Store before Commit; it is reported below and the dialog stays open
        // with the typed values.
        stored = Store(refusal, field);
    } catch (const CDaoException& e) {
        ReportGoodsError(e.GetDescription());
        return FALSE;
    }
    if (!stored) m_bSaveRefused = TRUE;
    // A refusal with a text is shown and its field focused. Without one the dialog just stays
    // open, so the user doesn't get a second message.
    if (!refusal.IsEmpty()) return Refuse(refusal, field);
    if (!stored) return FALSE;
    // Reached only after Commit, so the log names changes that are really in the file.
    COperationLog(kLogModule, kCatalogueLog,
                  m_bNew ? "增加：" + m_entry.KNO() : "修改：" + m_reference.KNO() + "->" + m_entry.KNO());
    if (m_bOpeningGoods && (m_nEditMode & 2) && m_entry.ISGOODS() == "1")
        COperationLog(kLogModule, kOpeningLog, "修改余额：" + m_strWarehouse + "_" + m_entry.KNO());
    // From here m_strPrefix holds the complete stored code, so it must no longer be put in front
    // of m_strSegment.
    m_strPrefix = m_entry.KNO();
    return TRUE;
}
