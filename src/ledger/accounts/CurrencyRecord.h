#pragma once
// CCurrencyRecord: one currency of WBT (code WNO, name NA, gain and loss
// account HO); equal when all three texts are equal byte for byte.
// CCurrencyRecordArray holds copies.

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CCurrencyRecord {
public:
    void Clear();
    bool operator==(const CCurrencyRecord& other) const;
    bool operator!=(const CCurrencyRecord& other) const { return !(*this == other); }

    CString WNO;
    CString NA;
    CString HO;
};

class CCurrencyRecordArray : public CArray<CCurrencyRecord, const CCurrencyRecord&> {};
