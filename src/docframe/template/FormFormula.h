#pragma once
// CFormFormula: one column of a document template, and the reader and writer
// of its column descriptor "name/type/align/<total><kind>/<scale>/<formula>".
//
//  1. nType is the field code + 100 while the column is shown (field code 0
//     for formula and computed columns); nFact is display width x 100 + edit
//     width; nLess and nMore the least and most decimals shown.
//  2. ParseDescriptor reads any text: a part that is missing or empty keeps
//     its default (name "", type "MDBSTRING", align "LEFT", kind 0, formula
//     "", scale 0, total 1); the sixth part is the rest of the text, "/"
//     included; a total survives only for the exact type "NUMBER".
//  3. SetDescriptor always writes six parts with one digit each for total and
//     kind (a kind or total outside 0..2 becomes 0), so what it writes reads
//     back as written; a column that is not fixed keeps only its shown flag.

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CFormFormula {
public:
    CFormFormula() = default;
    CFormFormula(const CFormFormula&) = default;
    CFormFormula& operator=(const CFormFormula&) = default;
    virtual ~CFormFormula() = default;

    bool operator==(const CFormFormula& other) const;
    bool operator!=(const CFormFormula& other) const { return !(*this == other); }

    void Set(int type, int fact, int less, int more, const CString& descriptor);

    // Column kinds and totals of the descriptor.
    enum : int { kFixed = 0, kFormula = 1, kComputed = 2 };
    enum : int { kNoTotal = 0, kVerticalSum = 1, kAcrossRow = 2 };

    static void ParseDescriptor(const CString& descriptor, CString& name, CString& type, CString& align, int& kind,
                                CString& formula, int& scale, int& total);
    // Writes sFormula; a kind other than fixed drops the field code from nType.
    void SetDescriptor(const CString& name, const CString& type, const CString& align, int kind,
                       const CString& formula, int scale, int total);
    // The name part of a descriptor (up to its first "/").
    static CString DescriptorName(const CString& descriptor);
    // True when the type text starts with "NUMBER" (numeric for computing and formatting).
    static bool IsNumericType(const CString& type);

    int nType = 0;
    int nFact = 0;
    int nLess = 0;
    int nMore = 0;
    CString sFormula;
};

using CFormFormulaArray = CArray<CFormFormula, const CFormFormula&>;
