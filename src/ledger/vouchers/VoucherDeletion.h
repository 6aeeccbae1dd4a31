#pragma once
// CVoucherDeletion: the checks in front of deleting one voucher chosen in the
// voucher list, and the deletion through the voucher store.
//
//  1. The list deletes only what it showed. The voucher is read again inside
//     the deletion's transaction and compared with the header and the digest
//     of the lines the list read when it was filled (CShownVoucher, a list
//     row): one deleted, changed or reviewed since (or another voucher stored
//     under its number meanwhile, whatever its header) is left as it is, and
//     the refusal is the lists' text for such a row.
//  2. Then the checks run in a fixed order and the first that applies
//     refuses: its month is closed (not after the last closed month,
//     compared as text), it is reviewed, it is another operator's. Then the
//     store deletes it (its lines and the other modules' references cleared),
//     in the same transaction; a refusal of the store is the last message.
//  3. A refusal of note 2 is the voucher's label (month + "月份 " + number +
//     "号凭证") followed by the reason; nothing is written on any refusal, and
//     the caller shows the message after the transaction ended.

#include "ledger/vouchers/VoucherHeader.h"

class CDaoDatabase;
class CShownVoucher;

class CVoucherDeletion {
public:
    enum Result { kDeleted, kRefused, kStale };

    // closedMonth: the last closed month as two digits; the operator's number and name are the logged-in one's.
    CVoucherDeletion(const CString& closedMonth, const CString& operatorNo, const CString& operatorName,
                     CDaoDatabase* pDatabase);

    // Deletes the voucher the list showed as the row; kStale (note 1) or kRefused (note 2) with the message.
    Result Delete(const CShownVoucher& row, CString& message) const;

private:
    CString m_closedMonth;
    CString m_operatorNo;
    CString m_operatorName;
    CDaoDatabase* m_pDatabase;
};
