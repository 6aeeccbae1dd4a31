#pragma once
// CStringArray: a growable array of CString (see CArray for the index checks).

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CStringArray : public CArray<CString, const CString&> {
public:
    using CArray<CString, const CString&>::CArray;
        DECLARE_SERIAL(CStringArray)
    // Writes the count (WriteCount) and every text.
    void Serialize(CArchive& ar) override;
};
