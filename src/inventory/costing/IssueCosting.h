#pragma once
// The unit cost of an issue line under per-transaction costing, and the stock
// on hand, read from the stock ledger P3 of one warehouse and goods up to the
// issue's date. A document being edited leaves its own saved lines out; the
// view passes the quantity and amount of its other lines of the same goods
// and warehouse in their place.
//
//  1. Average price (method 0): the stock on hand's amount over its quantity,
//     rounded to the unit-price decimals; when that is 0 (no stock, or none
//     left), the average of the receipts (opening rows, purchases, moves in,
//     gains and losses).
//  2. First in, first out (1) and last in, first out (2): the receipt layers
//     (opening rows, purchases, moves in; by date, number and line) are taken
//     in order up to the quantity issued so far including this line; the
//     issue's cost is what that takes beyond what earlier issues and the
//     other lines took. A shortage is priced at the last layer walked. Gains
//     and losses count in neither layers nor issues. Not rounded.
//  3. Codes reach SQL quoted: a code holding a quote selects nothing. No
//     division by zero: a quantity of 0 gives a unit cost of 0.
//  4. The entry view's stock check of an issue line: under per-transaction
//     costing the issue that empties the stock (with the document's other
//     lines of the goods) takes exactly the remaining amount; an issue beyond
//     the stock is marked invalid and still let pass.

#include "platform/base/String.h"

class CDaoDatabase;

namespace vx::inventory {

// Parameter 12 chooses the method; the result of the method's function.
int GetIssueUnitCost(double issueQuantity, double& unitCost, const double& otherQuantity, double otherAmount,
                     int kind, const CString& number, const CString& date, const CString& warehouse,
                     const CString& goods, CDaoDatabase* pDatabase);
// Invariant 1; 1.
int GetAverageUnitCost(double& unitCost, int kind, const CString& number, const CString& date,
                       const CString& warehouse, const CString& goods, CDaoDatabase* pDatabase);
// Invariant 2; 0 (unit cost 0) without a receipt, else 1.
int GetLayeredUnitCost(double issueQuantity, double& unitCost, const double& otherQuantity, double otherAmount,
                       int kind, const CString& number, const CString& date, const CString& warehouse,
                       const CString& goods, CDaoDatabase* pDatabase);
// An issue line of the open document and what its other lines of the same
// warehouse and goods issue.
struct CIssueLine {
    int kind = 1;
    CString number;  // empty for a document not yet saved
    CString date;
    CString warehouse;
    CString goods;
    double quantity = 0;
    double otherQuantity = 0;
    double otherAmount = 0;
};

// What the stock check decides for the line (invariant 4).
struct CStockCheck {
    bool beyondStock = false;  // the quantity is marked invalid
    bool takesRest = false;    // the line's cost amount becomes costAmount
    double costAmount = 0;     // rounded to cents
};

CStockCheck CheckStockAndLastIssue(const CIssueLine& line, CDaoDatabase* pDatabase);
// The unit cost the entry view writes into an empty cost cell: 2 to 4
// decimals; empty under monthly costing or for a quantity of 0.
CString IssueUnitCostText(const CIssueLine& line, CDaoDatabase* pDatabase);

// The quantity and amount on hand; 0 and 0 without rows.
void GetStockOnHand(double& quantity, double& amount, int kind, const CString& number, const CString& date,
                    const CString& warehouse, const CString& goods, CDaoDatabase* pDatabase);

}  // namespace vx::inventory
