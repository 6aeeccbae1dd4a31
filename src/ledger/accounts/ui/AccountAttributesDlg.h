#pragma once
// CAccountAttributesDlg: the accounting kind and the multi-column book
// settings of one account or of several at once (template 862), for the
// ledger's accounts (flag 1) or the cashier book's (0).
//
//  1. With several accounts the dialog shows only what all of them share:
//     the kind boxes are enabled only when all have the same kind, the unit
//     or currency shows only when it is common, 需要 and 借方栏 start in the
//     third (undecided) state when the accounts differ. Clicking an
//     undecided box makes it a plain two-state box.
//  2. The change runs through the batch change of the account record with a
//     mask: only what the user decided is written; an empty unit, an
//     undecided box or a width of 0 keeps each account's own value. With one
//     account every setting is written.
//  3. Quantity (数量金额) and foreign currency (外币核算) exclude each other;
//     the unit field is enabled only while 数量金额 is ticked, the currency
//     list only while 外币核算 is. An account with sub-accounts keeps its kind.
//  4. OK refuses quantity accounting without a unit and foreign currency
//     without a currency (focus on the field), and cancels with its message
//     when the first account has vanished. The change is one transaction and
//     is written to the operation log.

#include "ledger/accounts/CurrencyRecord.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/base/StringArray.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CDaoDatabase;

class CAccountAttributesDlg : public CQxEditDlg {
public:
    CAccountAttributesDlg(int nLedger, CDaoDatabase* pDatabase, const CString& firstCode, const CStringArray& codes,
                          CWnd* pParent = nullptr);

    // The change mask built so far: FZ, FZN, DL "1" change, "0" keep; DLF, DLW 1 change, 0 keep.
    CZwSubt GetMask() const { return m_mask; }

    int m_nLedger;
    CDaoDatabase* m_pDatabase;
    CString m_strFirstCode;
    CStringArray m_codes;
    CQxEdit m_unitEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnQuantityClicked();
    void OnForeignClicked();
    void OnMultiColumnClicked();
    void OnDebitColumnClicked();
    DECLARE_MESSAGE_MAP()

private:
    void EnableKindFields();
    // Makes the box two-state; an undecided state left by the click becomes ticked.
    void MakeTwoState(unsigned id);
    int GetCheck(unsigned id) const;
    void SetCheck(unsigned id, int nCheck);
    void Enable(unsigned id, bool enable);
    // Selects the currency of that code in the list.
    void SelectCurrency(const CString& code);
    BOOL Refuse(const char* text, unsigned id);
    int LogModule() const { return m_nLedger ? 1 : 2; }

    CZwSubt m_mask;
    CCurrencyRecordArray m_currencies;
};
