#pragma once
// CGzSheetFormulas: the computation of a pay sheet's formula items. Each item
// of the sheet's format that carries a formula (FLA) is computed for every
// row with the accounting evaluator, from the row's other items (#cN), the
// sheet's totals (#sN), the month (#y), the year (#n), the row's department
// (#dw) and anything else the formula language reaches (gzb, gzz...). The
// pay sheet document hands it its shown columns and its rows through Cells.
//
//  1. Every item of the format must have a shown column, else nothing is
//     computed ("当前工资表的栏不完整，不能生成计算栏！").
//  2. All formulas are prepared (comments, note and line label taken out,
//     "#c05" read as "#c5", ranges #cA:#cB or #cA:B, and #sA:#sB or #sA:B,
//     written out as sums)
//     before any cell changes: a formula that cannot be read changes nothing.
//  3. Formulas run in ascending label order (no label counts as 0), so a
//     formula sees the items of lower labels already computed in its row.
//  4. The totals #sN are taken once, from the cells before the computation,
//     and are the same in every row.
//  5. The variable table holds #c1..#cL then #s1..#sL (L the format's last
//     item number), type 4 (a number) with an empty value; a text item's #cN
//     is its text in double quotes, of type 100 (anything).
//  6. The first evaluation error is shown with the evaluator's message and
//     ends the computation: the rows and formulas computed before it keep
//     their new values, the rest stay as they were.
//  7. A number column receives the result with at most its decimals, no
//     separators and zero as the empty text; a text column the result as it is.

#include <vector>

#include "payroll/GzColRecord.h"
#include "platform/base/String.h"

class CDaoDatabase;

class CGzSheetFormulas {
public:
    // One shown column of the sheet, in display order.
    struct Column {
        int field = 0;         // the item number (the column's code modulo 100)
        bool numeric = false;  // its type begins with "NUMBER"
        int maxDecimals = 0;   // nMore
    };

    // The sheet's body rows.
    class Cells {
    public:
        virtual ~Cells() = default;
        virtual int RowCount() const = 0;
        virtual CString Get(int row, int column) const = 0;
        virtual void Set(int row, int column, const CString& text) = 0;
        // The department code of the row.
        virtual CString Department(int row) const = 0;
    };

    // Whether a sheet of the document type computes its formulas (the editable types).
    static bool ComputesFormulas(int docType) { return docType == 145 || docType >= 177; }

    // The database the evaluator's functions default to, the sheet's month ("05") and the year.
    CGzSheetFormulas(CDaoDatabase* pDatabase, const CString& month, int year)
        : m_pDatabase(pDatabase), m_month(month), m_year(year) {}

    // Computes the formula items of every row (invariants 1 to 7); false when
    // a message stopped it.
    bool Compute(const CGzColRecordArray& items, const std::vector<Column>& columns, Cells& cells) const;

    // The formula as the evaluator reads it (invariant 2); false when its
    // comments or quotes cannot be read.
    static bool PrepareFormula(CString& formula, int& label);

private:
    CDaoDatabase* m_pDatabase;
    CString m_month;
    int m_year;
};
