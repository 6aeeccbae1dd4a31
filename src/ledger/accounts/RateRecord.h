#pragma once
// CRateRecord: one dated rate of a currency (WBR without its currency): the
// date T from which it holds, MY1 foreign and MY2 home amount; the rate is
// MY2 / MY1 and is never stored. Equal when the dates are equal and both
// amounts differ by less than 0.00001. CRateRecordArray holds copies.

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CRateRecord {
public:
    void Clear();
    bool operator==(const CRateRecord& other) const;
    bool operator!=(const CRateRecord& other) const { return !(*this == other); }

    CString T;
    double MY1 = 0;
    double MY2 = 0;
};

class CRateRecordArray : public CArray<CRateRecord, const CRateRecord&> {};
