#pragma once
// CEntryTemplate: one entry template header, a row of AUTDIR: its number (a
// whole number 1..999, kept as the text written with "%d"), its name and its
// fetch flag 0..9, which the vouchers made from it take. A new or cleared
// record has two empty texts and flag 0; records are equal when all three are.

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CEntryTemplate {
public:
    void Clear() { *this = CEntryTemplate(); }
    bool operator==(const CEntryTemplate& other) const { return N == other.N && NA == other.NA && bz == other.bz; }
    bool operator!=(const CEntryTemplate& other) const { return !(*this == other); }

    CString N;   // number
    CString NA;  // name, at most 40 characters
    int bz = 0;  // fetch flag
};

class CEntryTemplateArray : public CArray<CEntryTemplate, const CEntryTemplate&> {};
