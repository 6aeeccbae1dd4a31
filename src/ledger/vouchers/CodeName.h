#pragma once
// CCodeName: a code and its name (the ledger's voucher classes: CERCLS.CNO and
// CERCLS.NA). A new pair holds two empty texts; CCodeNameArray keeps copies in
// insertion order.

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CCodeName {
public:
    CCodeName() = default;
    CCodeName(const CString& codeText, const CString& nameText) : code(codeText), name(nameText) {}
    bool operator==(const CCodeName& other) const { return code == other.code && name == other.name; }
    bool operator!=(const CCodeName& other) const { return !(*this == other); }

    CString code;
    CString name;
};

class CCodeNameArray : public CArray<CCodeName, const CCodeName&> {};
