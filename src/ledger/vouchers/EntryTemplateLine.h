#pragma once
// CEntryTemplateLine: one line of an entry template, a row of AUTCER without
// its template number: line number (a whole number 1..999, kept as the text
// written with "%d"), summary, account or account pattern, direction, the
// amount and quantity (or foreign amount) formulas, and the five switches of
// AUTCER.usingsub that restrict the account to the sub-items in use (sub-items
// 1 to 4, then the unit).
//
//  1. A new or cleared line has empty texts, direction 1 (debit) and all
//     switches 0. Lines are equal when all their fields are.
//  2. The switches travel as the five-character text of usingsub: switch i is
//     1 exactly when character i exists and is '1'; writing gives each switch
//     as one digit.

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CEntryTemplateLine {
public:
    static constexpr int kSwitches = 5;

    void Clear() { *this = CEntryTemplateLine(); }
    bool operator==(const CEntryTemplateLine& other) const;
    bool operator!=(const CEntryTemplateLine& other) const { return !(*this == other); }

    // Invariant 2.
    void SetSwitches(const CString& usingsub);
    CString GetSwitches() const;

    CString RN;   // line number
    CString MRY;  // summary
    CString KNO;  // account or pattern
    int F = 1;    // direction
    int usingsub[kSwitches] = {0, 0, 0, 0, 0};
    CString FML;    // amount formula
    CString FMLNU;  // quantity or foreign-amount formula
};

class CEntryTemplateLineArray : public CArray<CEntryTemplateLine, const CEntryTemplateLine&> {};
