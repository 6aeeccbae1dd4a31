/*
 * Shows and saves the accounting kind and the multi-column settings of one account or of several
 * at once. OnInitDialog reads the first account, then either fills the boxes from it or, for two
 * or more codes, from the values all of them share, and builds m_mask, which says which fields a
 * save may touch. The click handlers keep the two kinds exclusive and the dependent fields enabled
 * or disabled. CanCloseOK reads the controls back, narrows a copy of the mask to what was decided
 * and passes mask and values to ModifyAccounts.
 */
#include "ledger/accounts/ui/AccountAttributesDlg.h"

#include "app/OperationLog.h"
#include "core/db/QxDataArray.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/AccountDirectory.h"
#include "ledger/accounts/Currencies.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "platform/win/SpinButtonCtrl.h"
#include "res/AccountDialogResources.h"

using namespace vx::ledger;

namespace {
constexpr int kAttrUnitLength = 10;
// Upper end of the spin's range only; CanCloseOK reads the width from the text field, not from the
// spin.
constexpr int kAttrMaxWidth = 50;
}  // namespace

BEGIN_MESSAGE_MAP(CAccountAttributesDlg, CQxEditDlg)
    ON_BN_CLICKED(vxres::IDC_ATTR_QUANTITY, OnQuantityClicked)
    ON_BN_CLICKED(vxres::IDC_ATTR_FOREIGN, OnForeignClicked)
    ON_BN_CLICKED(vxres::IDC_ATTR_MULTI_COLUMN, OnMultiColumnClicked)
    ON_BN_CLICKED(vxres::IDC_ATTR_DEBIT_COLUMN, OnDebitColumnClicked)
END_MESSAGE_MAP()

CAccountAttributesDlg::CAccountAttributesDlg(int nLedger, CDaoDatabase* pDatabase, const CString& firstCode,
                                             const CStringArray& codes, CWnd* pParent)
    : CQxEditDlg((vxres::InstallAccountDialogResources(), vxres::IDD_ACCOUNT_ATTRIBUTES), pParent),
      m_nLedger(nLedger),
      m_pDatabase(pDatabase),
      m_strFirstCode(firstCode),
      m_mask(nLedger) {
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) m_codes.Add(codes[i]);
}

void CAccountAttributesDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    // OnInitDialog sets format and length on m_unitEdit, so this binding has to happen before
    // that, in the base class's OnInitDialog.
    DDX_Control(pDX, vxres::IDC_ATTR_UNIT, m_unitEdit);
}

int CAccountAttributesDlg::GetCheck(unsigned id) const {
    // A control that is absent or no button reads as unticked, so callers need no null test.
    const auto* box = dynamic_cast<const CButton*>(GetDlgItem(static_cast<int>(id)));
    return box ? box->GetCheck() : BST_UNCHECKED;
}

void CAccountAttributesDlg::SetCheck(unsigned id, int nCheck) {
    if (auto* box = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(id)))) box->SetCheck(nCheck);
}

void CAccountAttributesDlg::Enable(unsigned id, bool enable) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->EnableWindow(enable ? TRUE : FALSE);
}

void CAccountAttributesDlg::MakeTwoState(unsigned id) {
    auto* box = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(id)));
    if (!box) return;
    // From here on clicks only switch between ticked and unticked, so a box once decided cannot
    // become undecided again.
    box->SetButtonStyle(BS_AUTOCHECKBOX);
    if (box->GetCheck() == BST_INDETERMINATE) box->SetCheck(BST_CHECKED);
}

void CAccountAttributesDlg::SelectCurrency(const CString& code) {
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(vxres::IDC_ATTR_CURRENCY));
    if (!list) return;
    // The index found may belong to another code, so the record there is compared before it is
    // used; -1 clears the selection. The index serves both m_currencies and the list, so the list
    // must stay in array order.
    const int at = FindCurrencyIndex(code, m_currencies);
    list->SetCurSel(at >= 0 && at < m_currencies.GetSize() && m_currencies[at].WNO == code ? at : -1);
}

void CAccountAttributesDlg::EnableKindFields() {
    // Works from the present ticks, so call it after the boxes are set. With neither kind ticked
    // both fields are disabled.
    Enable(vxres::IDC_ATTR_UNIT, GetCheck(vxres::IDC_ATTR_QUANTITY) == BST_CHECKED);
    Enable(vxres::IDC_ATTR_CURRENCY, GetCheck(vxres::IDC_ATTR_FOREIGN) == BST_CHECKED);
}

BOOL CAccountAttributesDlg::OnInitDialog() {
    using namespace vxres;
    CQxEditDlg::OnInitDialog();
    m_unitEdit.SetInputFormat("STRING NOT |[]'\"", -1, -1);
    m_unitEdit.LimitText(kAttrUnitLength);

    // 1. The currencies, the spin, the mask.
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_ATTR_CURRENCY));
    // A failed read is told and the dialog still opens. If no currency was loaded, the foreign
    // currency kind is not preset below.
    try {
        LoadCurrencies(m_currencies, m_pDatabase);
    } catch (const CDaoException& e) {
        AfxMessageBox("外币科目未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    for (INT_PTR i = 0; i < m_currencies.GetSize(); ++i) {
        CString item;
        // CanCloseOK takes the code back as the text before the first blank: code "01" gives "01",
        // padding, a blank and the name, and Left(2) returns "01". A code must therefore hold no
        // blank.
        item.Format("%-4s %s", m_currencies[i].WNO.GetString(), m_currencies[i].NA.GetString());
        if (list) list->AddString(item);
    }
    const bool currencies = m_currencies.GetSize() > 0;
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_ATTR_WIDTH_SPIN))) {
        spin->SetBuddy(GetDlgItem(IDC_ATTR_WIDTH));
        spin->SetRange(0, kAttrMaxWidth);
    }
    SetDlgItemText(IDC_ATTR_WIDTH, "0");
    m_mask.Clear();
    // Sets both, as the arrows count on from the spin's position while saving reads the text.
    const auto setWidth = [this](long width) {
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(vxres::IDC_ATTR_WIDTH_SPIN)))
            spin->SetPos(static_cast<int>(width));
        SetDlgItemInt(vxres::IDC_ATTR_WIDTH, static_cast<UINT>(width));
    };

    // 2. The first account.
    CZwSubt first(m_nLedger);
    first.KNO() = m_strFirstCode;
    first.Load(m_pDatabase, kQxWhereRecord, false);
    // The first account alone decides whether debit column and width can be edited, and with
    // several accounts also whether they can be written at all.
    const bool multiColumn = first.DL() == "1";
    Enable(IDC_ATTR_DEBIT_COLUMN, multiColumn);
    Enable(IDC_ATTR_WIDTH, multiColumn);
    Enable(IDC_ATTR_WIDTH_SPIN, multiColumn);

    if (m_codes.GetSize() < 2) {
        // 3. One account.
        CZwSubt subtree(m_nLedger);
        subtree.KNO() = m_strFirstCode;
        // The subtree count includes the account itself, so less than 2 means no sub-accounts.
        // Such an account may change its kind but not the multi-column box; one with sub-accounts
        // has it the other way round.
        if (subtree.Load(m_pDatabase, kQxWhereSubtree, true) < 2) {
            if (first.FZ() == "1") {
                SetCheck(IDC_ATTR_QUANTITY, BST_CHECKED);
                SetDlgItemText(IDC_ATTR_UNIT, first.FZN());
            } else if (first.FZ() == "2" && currencies) {
                SetCheck(IDC_ATTR_FOREIGN, BST_CHECKED);
                SelectCurrency(first.FZN());
            }
            EnableKindFields();
            Enable(IDC_ATTR_MULTI_COLUMN, false);
        } else {
            for (unsigned id : {IDC_ATTR_QUANTITY, IDC_ATTR_FOREIGN, IDC_ATTR_UNIT, IDC_ATTR_CURRENCY})
                Enable(id, false);
            SetCheck(IDC_ATTR_MULTI_COLUMN, multiColumn ? BST_CHECKED : BST_UNCHECKED);
        }
        if (multiColumn) {
            // Only -1 counts as the credit side; any other stored value, 0 included, ticks the
            // debit box.
            SetCheck(IDC_ATTR_DEBIT_COLUMN, first.DLF() == -1 ? BST_UNCHECKED : BST_CHECKED);
            setWidth(first.DLW());
        }
    } else {
        // 4. Several accounts: what they share.
        CQxDataArray records;
        first.MakeRecords(m_codes, records);
        CZwSubt common(m_nLedger);
        CZwSubt values(m_nLedger);
        // After this call a "1" (or 1 for the longs) in common marks a field whose value is the
        // same in all records, and values holds that value.
        first.GetCommonValues(m_pDatabase, common, values, records);
        const bool fzCommon = common.FZ() == "1";
        const bool fznCommon = common.FZN() == "1";
        // The third state needs the three-state style, so the style is set before any box is made
        // indeterminate below.
        for (unsigned id : {IDC_ATTR_MULTI_COLUMN, IDC_ATTR_DEBIT_COLUMN})
            if (auto* box = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(id)))) box->SetButtonStyle(BS_AUTO3STATE);
        Enable(IDC_ATTR_QUANTITY, fzCommon);
        if (fzCommon && values.FZ() == "1") {
            SetCheck(IDC_ATTR_QUANTITY, BST_CHECKED);
            if (fznCommon) SetDlgItemText(IDC_ATTR_UNIT, values.FZN());
        }
        Enable(IDC_ATTR_FOREIGN, currencies && fzCommon);
        if (currencies && fzCommon && values.FZ() == "2") {
            SetCheck(IDC_ATTR_FOREIGN, BST_CHECKED);
            if (fznCommon) SelectCurrency(values.FZN());
        }
        // With quantity ticked the unit field is enabled even when the units differ. It then stays
        // empty, and an empty unit leaves each account's own.
        EnableKindFields();
        if (common.DL() != "1") {
            SetCheck(IDC_ATTR_MULTI_COLUMN, BST_INDETERMINATE);
        } else {
            SetCheck(IDC_ATTR_MULTI_COLUMN, values.DL() == "1" ? BST_CHECKED : BST_UNCHECKED);
            MakeTwoState(IDC_ATTR_MULTI_COLUMN);
        }
        if (multiColumn) {
            if (common.DLF() != 1) {
                SetCheck(IDC_ATTR_DEBIT_COLUMN, BST_INDETERMINATE);
            } else {
                SetCheck(IDC_ATTR_DEBIT_COLUMN, values.DLF() == 1 ? BST_CHECKED : BST_UNCHECKED);
                MakeTwoState(IDC_ATTR_DEBIT_COLUMN);
            }
            // Differing widths leave the "0" set above, which CanCloseOK takes as keep.
            if (common.DLW() == 1) setWidth(values.DLW());
        }
        // The kind may be written only when it is shared and can be shown. If all accounts have FZ
        // "2" but no currency was loaded, the foreign box stays unticked; kind is then false and
        // FZ "0" in the mask keeps the stored kind from being overwritten.
        const bool kind = fzCommon && !(values.FZ() == "2" && !currencies);
        m_mask.FZ() = kind ? "1" : "0";
        m_mask.FZN() = m_mask.FZ();
        // DL is open to change even when the accounts differ; CanCloseOK withdraws it if the box
        // is still undecided.
        m_mask.DL() = "1";
        m_mask.DLF() = multiColumn ? 1 : 0;
        m_mask.DLW() = multiColumn ? 1 : 0;
    }

    // 5. The title.
    SetWindowText("账户属性设置、修改");
    UpdateData(FALSE);
    return TRUE;
}

void CAccountAttributesDlg::OnQuantityClicked() {
    // Unticking does not tick the other box: both may be off, which is saved as FZ "0".
    if (GetCheck(vxres::IDC_ATTR_QUANTITY) == BST_CHECKED) SetCheck(vxres::IDC_ATTR_FOREIGN, BST_UNCHECKED);
    EnableKindFields();
}

void CAccountAttributesDlg::OnForeignClicked() {
    if (GetCheck(vxres::IDC_ATTR_FOREIGN) == BST_CHECKED) SetCheck(vxres::IDC_ATTR_QUANTITY, BST_UNCHECKED);
    EnableKindFields();
}

void CAccountAttributesDlg::OnMultiColumnClicked() { MakeTwoState(vxres::IDC_ATTR_MULTI_COLUMN); }

void CAccountAttributesDlg::OnDebitColumnClicked() { MakeTwoState(vxres::IDC_ATTR_DEBIT_COLUMN); }

BOOL CAccountAttributesDlg::Refuse(const char* text, unsigned id) {
    AfxMessageBox(text, MB_OK);
    GotoDlgCtrl(GetDlgItem(static_cast<int>(id)));
    return FALSE;
}

BOOL CAccountAttributesDlg::CanCloseOK() {
    using namespace vxres;
    try {
        // 1. The first account must still exist.
        CZwSubt loaded(m_nLedger);
        loaded.KNO() = m_strFirstCode;
        if (loaded.Load(m_pDatabase, kQxWhereRecord, false) < 1) {
            AfxMessageBox("被选择对象已被删除，无法更新设置！", MB_OK);
            // The dialog ends itself with cancel here, and FALSE keeps the OK handling from going
            // on.
            EndDialog(IDCANCEL);
            return FALSE;
        }

        // 2. The values.
        const bool quantity = GetCheck(IDC_ATTR_QUANTITY) == BST_CHECKED;
        const bool foreign = GetCheck(IDC_ATTR_FOREIGN) == BST_CHECKED;
        CZwSubt values(m_nLedger);
        values.Clear();
        CString widthText;
        GetDlgItemText(IDC_ATTR_WIDTH, widthText);
        values.DLW() = TextToInt(widthText.Trim());
        values.FZ() = quantity ? "1" : foreign ? "2" : "0";
        // The stored unit counts only while the kind stays the same. Going from FZ "1" to "2"
        // empties it, so step 3 asks for a currency even with several accounts.
        CString loadedUnit = loaded.FZN();
        if (values.FZ() != loaded.FZ()) loadedUnit.Empty();

        // 3. A kind needs its unit or currency.
        CString unit;
        GetDlgItemText(IDC_ATTR_UNIT, unit);
        auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_ATTR_CURRENCY));
        const int selected = list ? list->GetCurSel() : -1;
        const bool several = m_codes.GetSize() >= 2;
        // Several accounts that keep their kind may leave the field empty, meaning each keeps its
        // own; one account must always name its unit or currency.
        if (!several || loadedUnit.IsEmpty()) {
            if (quantity && unit.IsEmpty()) return Refuse("你已设置了数量金额式核算，请确定计量单位。", IDC_ATTR_UNIT);
            if (foreign && selected < 0) return Refuse("你已设置了外币核算，请选择币种。", IDC_ATTR_CURRENCY);
        }

        // 4, 5. Unit or currency, the multi-column settings.
        if (quantity) {
            values.FZN() = unit;
        } else if (foreign && selected >= 0) {
            CString item;
            list->GetLBText(selected, item);
            const int blank = item.Find(' ');
            values.FZN() = blank >= 0 ? item.Left(blank) : item;
        }
        const int debitState = GetCheck(IDC_ATTR_DEBIT_COLUMN);
        // 2 only marks undecided and is no value to store; step 6 takes DLF out of the mask for
        // it.
        values.DLF() = debitState == BST_CHECKED ? 1 : debitState == BST_INDETERMINATE ? 2 : -1;
        const int dlState = GetCheck(IDC_ATTR_MULTI_COLUMN);
        // Unticked is 0 and ticked is 1, so the state itself is the text to store. Undecided
        // leaves DL empty, which step 6 reads as keep.
        if (dlState != BST_INDETERMINATE) values.DL().Format("%d", dlState);

        // 6. The mask and the note.
        CZwSubt mask(m_mask);
        CString note = "修改科目：" + m_strFirstCode;
        if (several) {
            if (mask.FZN() == "1" && (values.FZ() == "0" || values.FZN().IsEmpty())) mask.FZN() = "0";
            if (mask.DL() == "1" && values.DL().IsEmpty()) mask.DL() = "0";
            if (values.DLF() == 2) mask.DLF() = 0;
            if (values.DLW() == 0) mask.DLW() = 0;
            note += "、" + m_codes[1] + "等";
        } else {
            // With one account nothing is kept back, so a width of 0 is stored as 0 here.
            mask.FZ() = "1";
            mask.FZN() = "1";
            mask.DL() = "1";
            mask.DLF() = 1;
            mask.DLW() = 1;
        }
        note += "的属性。";

        // 7. The change.
        CStringArray codes;
        // The caller may pass no codes at all; the first code then stands alone.
        if (m_codes.GetSize() == 0) codes.Add(m_strFirstCode);
        for (INT_PTR i = 0; i < m_codes.GetSize(); ++i) codes.Add(m_codes[i]);
        ModifyAccounts(m_nLedger, codes, mask, values, m_pDatabase);
        // Reached only when ModifyAccounts did not throw, so a failed change leaves no log entry
        // and the dialog stays open.
        COperationLog(LogModule(), 0, note);
    } catch (const CDaoException& e) {
        AfxMessageBox("账户属性未能保存：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}
