#pragma once
// CSpecialPrintFields: the stored settings of one special print item, rows of
// the year file's SysCsTab under Cs = the item number: CsN 0 the paper
// ("纸张尺寸", "width length" in 0.1 mm), every CsN above 0 one print field
// (the row of CQxPrintField). Numbers below kFirstUserField belong to the
// module that supplies the item, the others to the user.
//
//  1. A field is stored by replacing the row of its old number in one
//     transaction; a number in use refuses a new field and a field moved to
//     it, and nothing is written then.
//  2. Only user fields are deleted, and only as the list showed them; a
//     field's change replaces only the row its dialog read: a field another
//     workstation changed or deleted since stays (ShownSettingRow.h).
//  3. A new user field is numbered max(kFirstUserField, largest number + 1).
//  4. A field name is at most kTextWidth bytes (the column); a longer one is
//     refused before anything is written.
//  5. A paper text is a width written as "%d" at its start (after blanks),
//     then anything, then the length as the first digits that follow; both
//     must be at least kSmallestPaper. Numbers of more than nine digits are
//     no numbers.
//  6. Texts reach SQL through SqlQuote (CSysCsTabRecord); engine errors reach
//     the caller as CDaoException after the transaction rolled back.

#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/Types.h"

class CDaoDatabase;
class CSysCsTabRecord;

class CSpecialPrintFields {
public:
    static constexpr LONG kFirstUserField = 1000;
    static constexpr int kTextWidth = 200;
    static constexpr int kSmallestPaper = 500;
    enum Result : int { kStored = 0, kNumberInUse = -1, kTooLong = -2, kStale = -3 };
    enum PaperResult : int { kPaperRead = 0, kNoPaperWidth = -1, kPaperTooSmall = -2 };

    CSpecialPrintFields(CDaoDatabase* pDatabase, LONG nItem) : m_pDatabase(pDatabase), m_nItem(nItem) {}

    // The number a new user field gets (invariant 3).
    LONG GetNextUserNumber() const;
    BOOL Exists(LONG nNumber) const;
    // Stores the row (its CsN the field number) as a new field (bNew) or in
    // place of field nOldNumber (invariants 1, 4): kStored, kNumberInUse or
    // kTooLong; with pShown (the old row as the dialog read it) kStale, the
    // refusal in *pRefusal when given, when it is no longer stored so (invariant 2).
    int Store(BOOL bNew, LONG nOldNumber, const CSysCsTabRecord& row, const CSysCsTabRecord* pShown = nullptr,
              CString* pRefusal = nullptr);
    // Deletes a user field as the list read its row (CsN, CsNa, CsVal;
    // invariant 2): FALSE for a module's field, and FALSE with the refusal
    // "字域N..." in *pRefusal (when given) for a field changed or deleted meanwhile.
    BOOL Delete(const CSysCsTabRecord& shown, CString* pRefusal = nullptr);

    // The entries of the paper box: "width x length name" each.
    static void GetPaperEntries(CStringArray& entries);
    // Reads a paper text (invariant 5): kPaperRead with the two numbers,
    // kNoPaperWidth or kPaperTooSmall.
    static int ParsePaperText(const CString& text, int& nWidth, int& nLength);
    // "%d x %d" of the size, followed by " 自定义" when no entry begins with it.
    static CString FormatPaperText(int nWidth, int nLength, const CStringArray& entries);

private:
    CDaoDatabase* m_pDatabase;
    LONG m_nItem;
};
