#pragma once
// CCashRecord: one journal row of the cashier table PX in memory, as the
// entry documents and the record store exchange it; CCashRecordArray is the
// list of them a document owns.
//
//  1. The record holds T, KNO, DZ, MRY, CER, OPNO, F, NU and MY; RN, MK, TT,
//     LY and bz are the store's to derive when it writes (CashRecordStore.h).
//  2. A new record is cleared: empty texts, F 0, NU and MY 0.
//  3. Two records are equal when their six texts are equal byte for byte, F
//     is equal, and NU and MY each differ by less than 1e-6.
//  4. PX holds NU at four decimals and MY at cents: StoredQuantity and
//     StoredAmount round a figure so (halves away from zero), and a figure
//     is none when it rounds to 0 there.

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CCashRecord {
public:
    CCashRecord() = default;
    CCashRecord(const CCashRecord&) = default;
    CCashRecord& operator=(const CCashRecord&) = default;
    virtual ~CCashRecord() = default;

    // A figure as PX stores it (invariant 4).
    static double StoredQuantity(double value);
    static double StoredAmount(double value);

    void Clear();
    bool IsEqual(const CCashRecord& other) const;
    bool operator==(const CCashRecord& other) const { return IsEqual(other); }
    bool operator!=(const CCashRecord& other) const { return !IsEqual(other); }

    CString T;     // date YYYYMMDD
    CString KNO;   // cashier account code
    CString DZ;    // number of the ledger voucher
    CString MRY;   // summary
    CString CER;   // reconciliation mark "0", "1", "2"
    CString OPNO;  // operator who entered the row
    int F = 0;     // 1 debit, -1 credit
    double NU = 0;  // quantity or foreign amount
    double MY = 0;  // amount
};

using CCashRecordArray = CArray<CCashRecord, const CCashRecord&>;
