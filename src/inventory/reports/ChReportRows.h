#pragma once
// The rows of the inventory's balance and turnover tables and their builders
// over the stock lines P3: the chronological table (by day or by month) and
// the by-class table (by goods or by the sub-classes of a class).
//
//  1. Opening lines (no kind, no document) and lines before the start date
//     make the opening balance; opening lines dated inside the range never
//     count as receipts.
//  2. Receipts and issues count every document line by its direction, moves
//     and gains and losses included: without a warehouse filter a move counts
//     both ways. Sales are the lines of sales and internal transfers with
//     their sales amounts.
//  3. A chosen kind limits every figure, the opening included (opening lines
//     have no kind and drop out). The customer filter applies to kinds 0..3
//     only.
//  4. Every code reaches SQL through SqlQuote, a code's sub-codes through
//     SqlLikeLiteral: a code holding a quote or a pattern character selects
//     only itself and its sub-codes.
//  5. No division by zero: a unit price over a quantity of magnitude up to
//     0.000001 is 0.
//  6. By-class rows follow the catalogue's order; a code of the lines missing
//     from the catalogue comes after them named "未定义".

#include "core/db/QxDataArray.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"

class CDaoDatabase;

// A row of the chronological table: receipts, issues, sales and closing, each
// as quantity, unit price and amount.
class CChTimeRow {
public:
    CString label;
    double value[12] = {};
    enum : int { kReceipt = 0, kIssue = 3, kSales = 6, kClosing = 9 };
};

// A row of the by-class table: the opening group, then the twelve of CChTimeRow.
class CChClassRow {
public:
    CString code;
    double value[15] = {};
    enum : int { kOpening = 0, kReceipt = 3, kIssue = 6, kSales = 9, kClosing = 12 };
};

using CChTimeRowArray = CArray<CChTimeRow, const CChTimeRow&>;
using CChClassRowArray = CArray<CChClassRow, const CChClassRow&>;

namespace vx::inventory {

// The condition appended to a P3 statement: kind (-1 all), warehouse, goods
// with its sub-codes, customer with its sub-accounts (kinds 0..3).
CString BuildP3Filter(int kind, const CString& warehouse, const CString& goods, const CString& customer);
// Appends the "期初" row when there is an opening balance before the start date; 1 when appended.
int ReadOpeningRow(CDaoDatabase* pDatabase, int kind, const CString& warehouse, const CString& goods,
                   const CString& customer, const CString& start, CChTimeRowArray& rows);
// The chronological rows, the opening row first; the rows' count.
int BuildTimeRows(CDaoDatabase* pDatabase, int kind, const CString& warehouse, const CString& goods,
                  const CString& customer, int byDay, const CString& start, const CString& end, CChTimeRowArray& rows);
// The by-class rows with the catalogue record of each row (parallel); the rows' count.
int BuildClassRows(CDaoDatabase* pDatabase, int kind, const CString& warehouse, const CString& code,
                   const CString& customer, int removeEmpty, int goodsMode, const CString& start, const CString& end,
                   CChClassRowArray& rows, CQxDataArray& records);

}  // namespace vx::inventory
