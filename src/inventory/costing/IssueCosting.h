#pragma once
// The unit cost of an issue line under per-transaction costing, and the stock
// on hand, of one warehouse and goods up to the issue's date, from the goods'
// stock history kept while the file does not change (StockHistory.h). A document being edited leaves its own saved lines out; the
// view passes the quantity and amount of its other lines of the same goods
// and warehouse in their place.
//
//  1. Average price (method 0): the stock on hand's amount over its quantity,
//     rounded to the unit-price decimals (a quantity within 1e-7 of 0 is none); when that is 0 (no stock, or none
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
//  5. The layered methods cost an issue as the layers taken up to everything
//     issued in the year less what the year's earlier issues took: they are
//     sound only over issues costed by the same method. A change to first in
//     or last in (from the average, from the other layered method, or from
//     monthly costing) is refused once the year has issue lines, since the
//     whole difference between the earlier issues' costs and the new layers
//     would fall on the next issue; a change to the average is sound (it
//     prices the stock as it stands) and allowed.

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

// Invariant 5: the refusal's message for a change of the timing (parameter
// 11) and method (12) from what the file holds, read in the caller's
// transaction; empty when the change is allowed.
CString MethodChangeRefusal(int timing, int method, CDaoDatabase* pDatabase);

// The quantity and amount on hand; 0 and 0 without rows.
void GetStockOnHand(double& quantity, double& amount, int kind, const CString& number, const CString& date,
                    const CString& warehouse, const CString& goods, CDaoDatabase* pDatabase);

}  // namespace vx::inventory
