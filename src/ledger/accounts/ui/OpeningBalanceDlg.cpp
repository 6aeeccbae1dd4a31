/*
 * Runs the entry of a new or changed ledger account together with its opening balance.
 * OnInitDialog loads the account and its balance into the members, derives the code limit, the
 * layout kind and the enabled state from them, and keeps a snapshot of what was read.
 * LayOutBalance then fits the window to the kind, while the focus handlers compute price or amount
 * as the user moves between fields. CanCloseOK checks the entry, compares the snapshot with the
 * stored account, and writes account and balance in one transaction. Messages raised inside that
 * transaction wait until it has ended.
 */
#include "ledger/accounts/ui/OpeningBalanceDlg.h"

#include <cmath>
#include <cstdio>

#include "app/OperationLog.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/AccountDirectory.h"
#include "ledger/accounts/OpeningBalance.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/AccountDialogResources.h"

using namespace vx::ledger;

namespace {

constexpr int kEntryMaxCodeLength = 25;
constexpr int kEntryNameLength = 30;
constexpr int kEntryNumberLength = 16;

// The number without thousands separators, with minDec to maxDec decimals.
CString PlainEntryNumber(double value, int minDec, int maxDec) {
    CString text = FormatNumber(value, 0, minDec, maxDec, true);
    text.Remove(',');
    text.Trim();
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(COpeningBalanceDlg, CQxEditDlg)
    ON_EN_SETFOCUS(vxres::IDC_OB_PRICE, OnEnterPrice)
    ON_EN_SETFOCUS(vxres::IDC_OB_AMOUNT, OnEnterAmount)
END_MESSAGE_MAP()

COpeningBalanceDlg::COpeningBalanceDlg(int nLedger, CDaoDatabase* pDatabase, const CString& parentCode,
                                       const CString& accountCode, BOOL bNew, CWnd* pParent)
    : CQxEditDlg((vxres::InstallAccountDialogResources(), vxres::IDD_OPENING_BALANCE), pParent),
      m_nLedger(nLedger),
      m_pDatabase(pDatabase),
      m_strParentCode(parentCode.IsEmpty() ? CString() : parentCode + "-"),
      m_strGivenCode(accountCode),
      m_bNew(bNew),
      m_account(nLedger) {}

// The controls are bound before the texts are exchanged. The text members carry the values both
// ways: OnInitDialog fills them, and CanCloseOK reads code, name, quantity and amount from them.
void COpeningBalanceDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_OB_CODE, m_codeEdit);
    DDX_Control(pDX, vxres::IDC_OB_NAME, m_nameEdit);
    DDX_Control(pDX, vxres::IDC_OB_QUANTITY, m_quantityEdit);
    DDX_Control(pDX, vxres::IDC_OB_PRICE, m_priceEdit);
    DDX_Control(pDX, vxres::IDC_OB_AMOUNT, m_amountEdit);
    DDX_Text(pDX, vxres::IDC_OB_CODE, m_strCode);
    DDX_Text(pDX, vxres::IDC_OB_NAME, m_strName);
    DDX_Text(pDX, vxres::IDC_OB_QUANTITY, m_strQuantity);
    DDX_Text(pDX, vxres::IDC_OB_PRICE, m_strPrice);
    DDX_Text(pDX, vxres::IDC_OB_AMOUNT, m_strAmount);
}

BOOL COpeningBalanceDlg::OnInitDialog() {
    using namespace vxres;
    // The stored prefix ends in "-", which is cut off here: "1001-" gives the parent code "1001"
    // that ProposeAccountCode is called with.
    const CString parent = m_strParentCode.IsEmpty() ? CString() : m_strParentCode.Left(m_strParentCode.GetLength() - 1);
    m_account.KNO() = m_strGivenCode;
    int rows = 0;
    try {
        // Loads the account together with its subtree, so the row count also tells whether there
        // are sub-accounts: one row is the account alone, more than one means it has children.
        if (!m_strGivenCode.IsEmpty()) rows = m_account.Load(m_pDatabase, kQxWhereSubtree, true);
        if (m_bNew) {
            // The prefix uses up part of the 25 characters: below "1001-" a new code may have 20.
            m_nCodeLimit = kEntryMaxCodeLength - m_strParentCode.GetLength();
            m_strCode = ProposeAccountCode(m_nLedger, parent, m_nCodeLimit, m_pDatabase);
            // A new account starts with the name of the account it was called with, if that one
            // was found, and otherwise with an empty name.
            m_strName = rows > 0 ? m_account.NA() : CString();
        } else {
            m_bHasChildren = rows > 1;
            const int longest = rows > 0 ? m_account.GetMaxCodeLength(m_pDatabase) : m_strGivenCode.GetLength();
            // The longest code in the subtree sets the limit, because a longer code here lengthens
            // the sub-accounts' codes too. For "1001-02" with a sub-account "1001-02-001" the
            // limit is 25 - 11 + 7 - 5 = 16: a 16-digit part makes this code 21 long and the
            // sub-account's 25.
            m_nCodeLimit = kEntryMaxCodeLength - longest + m_strGivenCode.GetLength() - m_strParentCode.GetLength();
            m_strName = m_account.NA();
            m_strOldName = m_account.NA();
            m_strCode = m_strGivenCode.Mid(m_strParentCode.GetLength());
        }
        // Without a loaded row the flags get the plain values, so that the tests on OP and FZ
        // below treat the account as one holding an amount only.
        if (rows < 1) {
            m_account.OP() = "0";
            m_account.FZ() = "0";
        }
        // A value of FZ other than "1" or "2" falls back to the amount-only layout.
        m_strKind = m_account.FZ() == "1" || m_account.FZ() == "2" ? m_account.FZ() : CString("0");

        // The balance: shown while balances may be edited, enabled when this account may hold one.
        m_bBalanceShown = m_bEditBalance && (m_bNew || !m_bHasChildren);
        const CString op = m_account.OP();
        // An OP other than "0" or "1" disables the balance. The inventory parameters are looked up
        // only for OP "1", since the test before them ends the expression for other accounts.
        m_bBalanceEnabled = m_bBalanceShown && (op == "0" || op == "1") &&
                            !(op == "1" && InventoryParametersEqual(m_pDatabase)) && (m_bNew || !m_bHasChildren);
        // What the save compares with the file (AccountDirectory.h invariant 5).
        m_shown = CShownAccount(m_nLedger);
        // The snapshot is taken from the record as loaded, before the user can type, because
        // CanCloseOK passes it to ShownAccountRefusal to find out whether the account has changed
        // since. Its balance part is filled only when the balance is shown.
        if (rows > 0) m_shown.record.Assign(m_account);
        m_shown.record.KNO() = m_strGivenCode;
        m_shown.subAccounts = m_bHasChildren != FALSE;
        m_shown.withBalance = m_bBalanceShown != FALSE;
        if (m_bBalanceShown) {
            COpeningBalance balance(m_nLedger);
            // The object is also passed as the target, so its own quantity and amount hold the
            // result; the return value is the direction, with 0 meaning there is none to take
            // over.
            const int direction = balance.Read(m_strGivenCode, m_account.FZ(), balance, m_pDatabase);
            m_shown.direction = direction;
            m_shown.quantity = balance.m_dQuantity;
            m_shown.amount = balance.m_dAmount;
            m_dOldQuantity = balance.m_dQuantity;
            m_dOldAmount = balance.m_dAmount;
            m_nOldDirection = direction;
            m_strAmount = PlainEntryNumber(balance.m_dAmount, 2, 2);
            const double q = balance.m_dQuantity;
            // A price is shown only when quantity and amount are both nonzero and have the same
            // sign, which keeps the division valid and the price positive. Quantity 4 and amount
            // 10 give "2.50".
            m_strPrice = std::fabs(q) > 0.00001 && q * balance.m_dAmount > 0.00001
                             ? PlainEntryNumber(balance.m_dAmount / q, 2, 4)
                             : CString();
            m_strQuantity = PlainEntryNumber(q, 2, 4);
            // With direction 0 the caller's proposal in m_nDirection stays.
            if (direction != 0) m_nDirection = direction;
        }
    } catch (const CDaoException& e) {
        // The dialog still opens after a failed read, with the members as far as they were filled.
        AfxMessageBox("账户未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    // Where no direction was read, the proposed one counts as the old one, so leaving the radio
    // buttons alone is not taken for a change of direction when saving.
    if (m_nOldDirection == 0) m_nOldDirection = m_nDirection;

    // Has to come after the members are filled and before the edits are used: the base call runs
    // the data exchange, which binds the edit members to their controls and puts the texts into
    // them.
    CQxEditDlg::OnInitDialog();
    m_nameEdit.SetInputFormat("MDBSTRING", -1, -1);
    m_nameEdit.LimitText(kEntryNameLength);
    m_amountEdit.SetInputFormat("NUMBER", kEntryNumberLength, 2);
    m_amountEdit.LimitText(kEntryNumberLength);
    m_priceEdit.SetInputFormat("NUMBER", kEntryNumberLength, 6);
    m_priceEdit.LimitText(kEntryNumberLength);
    m_quantityEdit.SetInputFormat("NUMBER", kEntryNumberLength, 4);
    m_quantityEdit.LimitText(kEntryNumberLength);
    m_codeEdit.SetInputFormat("STRING DIGIT", m_nCodeLimit, -1);
    // The limit is kept at 1 or more, because an edit control takes a limit of 0 as no practical
    // limit, and a negative number would turn into a huge one in the cast.
    m_codeEdit.LimitText(static_cast<UINT>(m_nCodeLimit > 0 ? m_nCodeLimit : 1));
    SetDlgItemText(IDC_OB_PARENT, m_strParentCode);
    CheckRadioButton(IDC_OB_DEBIT, IDC_OB_CREDIT, m_nDirection == 1 ? IDC_OB_DEBIT : IDC_OB_CREDIT);
    for (unsigned id : {IDC_OB_DEBIT, IDC_OB_CREDIT, IDC_OB_QUANTITY, IDC_OB_PRICE, IDC_OB_AMOUNT})
        GetDlgItem(static_cast<int>(id))->EnableWindow(m_bBalanceEnabled);
    LayOutBalance();

    if (m_bNew) SetWindowText("增加新账户...");
    else if (m_bBalanceShown) SetWindowText("修改账户代码、名称和期初数...");
    else SetWindowText("修改账户代码和名称...");
    // FALSE tells the dialog manager that the focus has been set here. An editable balance gets it
    // at its first field, which for kind "0" is the amount; in the other cases TRUE leaves the
    // default focus.
    if (!m_bNew && m_bBalanceEnabled) {
        GotoDlgCtrl(GetDlgItem(m_strKind == "0" ? IDC_OB_AMOUNT : IDC_OB_QUANTITY));
        return FALSE;
    }
    return TRUE;
}

// Adapts the one template to the account: without a balance the whole block goes, kind "0" keeps a
// single amount row, and the other kinds keep all rows with their own labels. It relies on
// m_bBalanceShown and m_strKind being set and on the controls existing.
void COpeningBalanceDlg::LayOutBalance() {
    using namespace vxres;
    const auto rectOf = [this](unsigned id) {
        CRect r;
        GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
        // MoveWindow takes a child's position in client coordinates of the dialog, while
        // GetWindowRect gives screen coordinates.
        ScreenToClient(&r);
        return r;
    };
    const auto hide = [this](unsigned id) { GetDlgItem(static_cast<int>(id))->ShowWindow(SW_HIDE); };
    // Moves the buttons up by the height taken away and shrinks the dialog by it.
    const auto shrink = [this, &rectOf](int by) {
        for (unsigned id : {static_cast<unsigned>(IDOK), static_cast<unsigned>(IDCANCEL)}) {
            const CRect r = rectOf(id);
            GetDlgItem(static_cast<int>(id))->MoveWindow(r.left, r.top - by, r.Width(), r.Height());
        }
        CRect window;
        GetWindowRect(&window);
        // Only the height changes; SWP_NOMOVE makes the two zeros for the position meaningless.
        // Buttons and bottom edge go up by the same amount, so the margin below the buttons stays.
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - by, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    if (!m_bBalanceShown) {
        for (unsigned id : {IDC_OB_DIRECTION_LABEL, IDC_OB_DEBIT, IDC_OB_CREDIT, IDC_OB_LABEL1, IDC_OB_QUANTITY,
                            IDC_OB_UNIT, IDC_OB_LABEL2, IDC_OB_PRICE, IDC_OB_LABEL3, IDC_OB_AMOUNT})
            hide(id);
        // The buttons take the place of the direction row: with OK at 180 and the label at 80,
        // everything goes up by 100.
        shrink(rectOf(IDOK).top - rectOf(IDC_OB_DIRECTION_LABEL).top);
        return;
    }
    if (m_strKind == "0") {
        const CRect first = rectOf(IDC_OB_QUANTITY);
        // Measured before the amount field is moved, since afterwards both tops are equal and the
        // difference would be 0.
        const int by = rectOf(IDC_OB_AMOUNT).top - first.top;
        GetDlgItem(IDC_OB_AMOUNT)->MoveWindow(first.left, first.top, first.Width(), first.Height());
        SetDlgItemText(IDC_OB_LABEL1, "金    额：");
        // The first label stays visible because it now names the amount field, which has moved
        // into the quantity's place.
        for (unsigned id : {IDC_OB_QUANTITY, IDC_OB_UNIT, IDC_OB_LABEL2, IDC_OB_PRICE, IDC_OB_LABEL3}) hide(id);
        shrink(by);
    } else if (m_strKind == "1") {
        SetDlgItemText(IDC_OB_LABEL1, "数    量：");
        SetDlgItemText(IDC_OB_LABEL2, "单    价：");
        SetDlgItemText(IDC_OB_LABEL3, "金    额：");
        SetDlgItemText(IDC_OB_UNIT, m_account.FZN());
    } else {
        SetDlgItemText(IDC_OB_LABEL1, "外 币 数：");
        SetDlgItemText(IDC_OB_LABEL2, "汇    率：");
        SetDlgItemText(IDC_OB_LABEL3, "本 位 币：");
        SetDlgItemText(IDC_OB_UNIT, GetCurrencyName(m_account.FZN(), m_pDatabase));
    }
}

// Reads the control itself and not the text member, so a value typed since the last data exchange
// is seen.
double COpeningBalanceDlg::FieldValue(unsigned id) const {
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    return TextToDouble(text);
}

// Recomputes the price each time its field gets the focus, replacing a price already there. It
// needs both other fields filled.
void COpeningBalanceDlg::OnEnterPrice() {
    using namespace vxres;
    CString quantityText, amountText;
    GetDlgItemText(IDC_OB_QUANTITY, quantityText);
    GetDlgItemText(IDC_OB_AMOUNT, amountText);
    quantityText.Trim();
    amountText.Trim();
    if (quantityText.IsEmpty() || amountText.IsEmpty()) return;
    const double q = FieldValue(IDC_OB_QUANTITY);
    const double a = FieldValue(IDC_OB_AMOUNT);
    // Equal signs and nonzero values are required, as in OnInitDialog, but up to six decimals are
    // kept here: amount 10 and quantity 3 give 3.333333.
    if (std::fabs(q) > 1e-7 && q * a > 1e-6) SetDlgItemText(IDC_OB_PRICE, PlainEntryNumber(a / q, 0, 6));
}

// Unlike the price, an amount already entered is never replaced; only an empty field is filled,
// and only when price and quantity are both there.
void COpeningBalanceDlg::OnEnterAmount() {
    using namespace vxres;
    CString amountText, priceText, quantityText;
    GetDlgItemText(IDC_OB_AMOUNT, amountText);
    GetDlgItemText(IDC_OB_PRICE, priceText);
    GetDlgItemText(IDC_OB_QUANTITY, quantityText);
    amountText.Trim();
    priceText.Trim();
    quantityText.Trim();
    if (!amountText.IsEmpty() || priceText.IsEmpty() || quantityText.IsEmpty()) return;
    const double price = FieldValue(IDC_OB_PRICE);
    // Price 2.5 and quantity 4 give "10.00". Only the price must be positive, so a negative
    // quantity gives a negative amount.
    if (price > 1e-7) SetDlgItemText(IDC_OB_AMOUNT, PlainEntryNumber(price * FieldValue(IDC_OB_QUANTITY), 2, 2));
}

namespace {

// Shown once the transaction has ended: a message box must not hold the
// year file's write lock while the user reads it.
void TellAfterTransaction(CDaoDatabase* pDatabase, const CString& text) {
    // The text is captured by value because the message may run after the caller's string is gone.
    pDatabase->m_pWorkspace->RunAfterTransaction([text] { AfxMessageBox(text); });
}

}  // namespace

// Returns FALSE so that a check can report, move the focus and keep the dialog open in a single
// return statement.
BOOL COpeningBalanceDlg::Refuse(const char* text, unsigned id) {
    AfxMessageBox(text, MB_OK);
    GotoDlgCtrl(GetDlgItem(static_cast<int>(id)));
    return FALSE;
}

// Validates first, then does all the writing inside one transaction, and sets the results for the
// caller after the commit. Every FALSE keeps the dialog open; the returns before Commit leave the
// transaction uncommitted.
BOOL COpeningBalanceDlg::CanCloseOK() {
    using namespace vxres;
    // 1. The code as a number; leading zeros drop.
    CString trimmed = m_strCode;
    trimmed.Trim();
    int number = 0;
    if (trimmed.IsEmpty() || std::sscanf(trimmed.GetString(), "%d", &number) != 1 || number <= 0)
        return Refuse("账户代码不能为空值或小于1！", IDC_OB_CODE);
    // The normalised code goes back into member and field, so that the user sees the code being
    // stored even if a later step refuses it.
    m_strCode.Format("%d", number);
    SetDlgItemText(IDC_OB_CODE, m_strCode);

    // 2. The full code and the direction.
    const CString full = m_strParentCode + m_strCode;
    const int direction = IsDlgButtonChecked(IDC_OB_DEBIT) ? 1 : -1;
    // The quantity field is hidden for kind "0", so its text is not used.
    const double quantity = m_strKind == "0" ? 0.0 : TextToDouble(m_strQuantity);
    const double amount = TextToDouble(m_strAmount);
    const CString amountText = FixedText(amount, 2);

    try {
        CDaoTransaction transaction(m_pDatabase);
        COpeningBalance balance(m_nLedger);
        if (m_bNew) {
            // 3. A new account.
            CZwSubt account(m_nLedger);
            // The level is derived from the full code, so it must be computed with the parent's
            // prefix included.
            account.CLAS() = CQxData::CodeLevel(full);
            account.DLF() = 0;
            account.DLW() = 0;
            account.KNO() = full;
            account.NA() = m_strName;
            account.OP() = "0";
            account.FZ() = "0";
            account.FZN().Empty();
            account.DL() = "0";
            for (int i = 0; i < 5; ++i) account.K(i).Empty();
            if (!account.Insert(m_pDatabase, true)) return FALSE;
            COperationLog(LogModule(), 0, "增加科目：" + m_strName + "(" + full + ")");
            // Set as soon as the row is inserted; a balance refused below does not take it back,
            // because the account is still committed.
            m_bResult = TRUE;
            // An amount of practically zero writes no balance at all, so a new account can be
            // added without one.
            if (IsBalanceEditable() && std::fabs(amount) > 0.0001) {
                // The quantity is 0 because the account was just created with FZ "0", amount only.
                // A return of 0 means that the balance was not stored; the message is deferred and
                // the account is committed all the same.
                if (balance.Write(full, direction, 0, amount, m_pDatabase) == 0)
                    TellAfterTransaction(m_pDatabase, "请先设置业务月，否则不能保存期初余额。");
                else
                    COperationLog(LogModule(), 1, "录入科目" + m_strName + "(" + full + ")的期初余额：" + amountText);
            }
        } else {
            // 4. A changed account, only while it is stored as the dialog read it; else the
            // dialog keeps what was typed and the directory reads its rows again once it ends.
            const CString stale = ShownAccountRefusal(m_nLedger, m_shown, m_pDatabase);
            // Checked before anything is written. m_bStale stays set even if the user then
            // cancels, so that the caller can learn of it through IsStale.
            if (!stale.IsEmpty()) {
                m_bStale = TRUE;
                TellAfterTransaction(m_pDatabase, stale);
                return FALSE;
            }
            CZwSubt stored(m_nLedger);
            stored.KNO() = m_strGivenCode;
            if (stored.Load(m_pDatabase, kQxWhereRecord, false) < 1) {
                TellAfterTransaction(m_pDatabase, "源对象“" + m_strGivenCode + "”已不存在，不能修改！");
                return FALSE;
            }
            // Code and name are handled together: a change of either one goes through Rename.
            const bool renamed = full != stored.KNO() || m_strName != stored.NA();
            if (renamed) {
                // Starting from a copy carries over the fields this dialog does not edit, while
                // the stored record remains available as the source of the rename and for the log
                // text.
                CZwSubt changed(stored);
                changed.KNO() = full;
                changed.NA() = m_strName;
                if (!changed.Rename(m_pDatabase, stored, true)) return FALSE;
                COperationLog(LogModule(), 0,
                              "修改科目：" + stored.NA() + "(" + stored.KNO() + ")成" + m_strName + "(" + full + ")");
            }
            // Amounts are compared with a tolerance because they come back from text as
            // floating-point numbers. A balance that cannot be edited counts as unchanged.
            const bool balanceSame = !IsBalanceEditable() || (std::fabs(quantity - m_dOldQuantity) < 0.00001 &&
                                                               std::fabs(amount - m_dOldAmount) < 0.00001 &&
                                                               direction == m_nOldDirection);
            m_bResult = !renamed && balanceSame;
            if (m_bEditBalance && IsBalanceEditable()) {
                // Comes after the rename so that the balance goes to the code the account has by
                // now. It is written even when it equals the old one.
                if (balance.Write(full, direction, quantity, amount, m_pDatabase) == 0)
                    TellAfterTransaction(m_pDatabase, "请先设置业务月，否则不能保存期初余额。");
                else
                    COperationLog(LogModule(), 1, "将(" + full + ")的期初余额修改成：" + amountText);
            }
        }
        // The deferred messages wait for the transaction to end, so none of them appears before
        // this point.
        transaction.Commit();
    } catch (const CDaoException& e) {
        // The transaction object has already been destroyed when the handler runs, so this box can
        // be shown directly.
        AfxMessageBox("账户未能保存：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        // The flag may have been set before the exception came, for instance by an insert followed
        // by a failed balance.
        m_bResult = FALSE;
        return FALSE;
    }
    // Assigned only after the commit, so a refused attempt leaves the caller's proposed direction
    // as it was.
    m_strAccountCode = full;
    m_nDirection = direction;
    return TRUE;
}
