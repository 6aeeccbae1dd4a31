#pragma once
// CVoucherDeletion: the checks in front of deleting one voucher chosen in the
// voucher list, and the deletion through the voucher store.
//
//  1. The checks run in a fixed order and the first that applies refuses:
//     the voucher is missing, its month is closed (not after the last closed
//     month, compared as text), it is reviewed, it is another operator's.
//     Then the store deletes it (its lines and the other modules'
//     references cleared in its one transaction); a refusal of the store is
//     the last message.
//  2. A refusal is the voucher's label (month + "月份 " + number + "号凭证")
//     followed by the reason; nothing is written then.

#include "platform/base/String.h"

class CDaoDatabase;

class CVoucherDeletion {
public:
    // closedMonth: the last closed month as two digits; the operator's number and name are the logged-in one's.
    CVoucherDeletion(const CString& closedMonth, const CString& operatorNo, const CString& operatorName,
                     CDaoDatabase* pDatabase);

    // True when the voucher of the key was deleted; else the message says why.
    bool Delete(const CString& key, CString& message) const;

private:
    CString m_closedMonth;
    CString m_operatorNo;
    CString m_operatorName;
    CDaoDatabase* m_pDatabase;
};
