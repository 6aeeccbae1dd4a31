#pragma once
// The archive form of the payroll record arrays (CGzFmtRecordArray and its
// four siblings): the element count (CArchive::WriteCount), then each record
// field by field in the order of its table's columns, texts as the archive
// writes a CString, numbers in their archive widths. A record never goes
// into an archive as its memory: its texts are handles, which would be read
// back as dangling pointers.
//
//  1. Loading replaces the array's contents. A count larger than the rest of
//     the archive can hold (each record takes at least minBytes) throws
//     CArchiveException before anything is allocated, and so does a record
//     cut short; the array is then left empty.

#include "platform/base/Archive.h"

namespace vx::payroll {

// Serialises the array's records with their Fields(ar, record) (storing or
// loading each field in turn).
template <class A, class Fields>
void SerializeRecords(A& records, CArchive& ar, ULONGLONG minBytes, Fields fields) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(records.GetSize()));
        for (INT_PTR i = 0; i < records.GetSize(); ++i) fields(ar, records[i]);
        return;
    }
    records.RemoveAll();
    const DWORD n = ar.ReadCount();
    ar.CheckAvailable(static_cast<ULONGLONG>(n) * minBytes);
    try {
        records.SetSize(n);
        for (DWORD i = 0; i < n; ++i) fields(ar, records[i]);
    } catch (...) {
        records.RemoveAll();
        throw;
    }
}

// One text field: stored or loaded as the archive is.
inline void TextField(CArchive& ar, CString& text) {
    if (ar.IsStoring())
        ar << text;
    else
        ar >> text;
}

template <class T>
void NumberField(CArchive& ar, T& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

}  // namespace vx::payroll
