#pragma once
// The stock ledger's computations that belong to no one document: the rows of
// a month's issue-cost sheet (weighted average per warehouse and goods), the
// write-back of a month's unit price into its issue rows, the save of a
// month's sheet, the opening balances of goods, and the carry of the closing
// stock into the next year's file.
//
//  1. A month's average takes every row of earlier months, the opening rows,
//     and the month's receipts (purchases, moves in, gains and losses with
//     their sign); moves out are neither receipts nor issues of the month.
//     Only goods with a sale, transfer or issue for use in the month get a
//     sheet row.
//  2. The write-back gives every issue row of kinds 1..3 of the month the
//     unit price rounded to the price decimals, and amounts that add up to
//     the goods' issue amount to the cent: each row its quantity times the
//     price (unrounded), rounded once on their decimals, halves away from
//     zero (vx::RoundedProduct), and the issue row of the highest kind,
//     number and line the rest of the total as well. Amounts are written as
//     the literals of their texts (CDaoBoundWrite::Figure), never rounded in
//     SQL. The total is the amount the sheet showed (CMonthCost::issueAmount);
//     without one it is the price times the quantity issued, rounded once,
//     except that a goods that ends the month with no quantity issues what
//     its balance holds without the month's issues, so that no amount is
//     left over without stock.
//  3. Saving a month's sheet (its write-backs and the month's costed row),
//     saving the opening of a goods (its delete, its rows and the ledger's
//     opening of its stock account) and carrying a year's stock forward are
//     one transaction each: a failure leaves the file as it was. A question
//     is asked before the transaction; reports made inside it are shown when
//     it has ended.
//  4. Opening rows have an empty kind and number, month "01", the first day
//     of business month 1, direction +1 and the summary "期 初 余 额" (or
//     "上 年 结 转" when carried or when the previous year's file exists).
//     Layers of 0 and 0.00 are dropped.
//  5. No division by zero: a price over a quantity of 0 is the price brought
//     into the month, or 0.
//  6. A new sheet's issue amount (open flag 0) is the write-back's total of
//     invariant 2 for the sheet's own price: the amount brought in and received times the quantity
//     issued over the quantity, rounded once (so from the unrounded price),
//     or what the balance holds when the goods ends the month with no
//     quantity. The sheet thus shows before its save what the save stores,
//     and after it what a sheet opened on the month shows (open flag 1: the
//     issue rows' amounts added up).

#include <optional>
#include <vector>

#include "core/db/QxDataArray.h"
#include "inventory/documents/P3Record.h"
#include "platform/base/String.h"

class CCopyStatusSink;
class CDaoDatabase;

namespace vx::inventory {

// One row of a month's issue-cost sheet: goods, quantity, unit price and
// amount of the opening plus receipts ("%.4lf", "%lf", "%.2lf"), quantity,
// unit price and amount issued (the same formats), warehouse.
struct CCostSheetRow {
    CString text[8];
};

// The month's edited price of one warehouse and goods, for the save.
struct CMonthCost {
    CMonthCost() = default;
    CMonthCost(const CString& warehouseCode, const CString& goodsCode, double price,
               std::optional<double> amount = std::nullopt)
        : warehouse(warehouseCode), goods(goodsCode), unitPrice(price), issueAmount(amount) {}

    CString warehouse;
    CString goods;
    double unitPrice = 0;
    // The goods' issue amount as the sheet shows it, which its rows add up to;
    // without it, the total the write-back makes from the price (invariant 2).
    std::optional<double> issueAmount;
};

// What the file held of one warehouse and goods up to the month when a sheet was
// computed: its rows' count and the sums of their signed quantities and amounts.
// Every goods has one, on the sheet or not, so that a line stored since in any
// goods of the month, or of a month before it, is seen.
struct CCostSheetGroup {
    CString warehouse;
    CString goods;
    long count = 0;
    double quantity = 0;
    double amount = 0;
    bool operator==(const CCostSheetGroup&) const = default;
};

// Invariants 1 and 6; a saved sheet (open flag 1) shows the stored issue amounts. The rows' count.
// With pGroups, every warehouse and goods the month's lines hold, in the rows' order.
int ComputeCostSheetRows(const CString& month, int openFlag, std::vector<CCostSheetRow>& rows,
                         CDaoDatabase* pDatabase, std::vector<CCostSheetGroup>* pGroups = nullptr);
// What a month's sheet was computed from, as its page shows it: the mode
// (open flag 0 a new sheet, 1 a saved one), the computed rows, every goods'
// lines up to the month as they were then, and whether the month was costed
// then. The save compares it with the file (invariant 3).
struct CCostSheetBasis {
    int openFlag = 0;
    std::vector<CCostSheetRow> rows;
    std::vector<CCostSheetGroup> groups;
    bool costed = false;
};
// Computes the month's sheet in the mode into the basis.
void ComputeCostSheet(const CString& month, int openFlag, CCostSheetBasis& sheet, CDaoDatabase* pDatabase);
// The price of the balance brought into the month: of the positive part,
// else of the negative part, else 0.
double SumGoodsToMonth(const CString& month, const CString& warehouse, const CString& goods,
                       CDaoDatabase* pDatabase);
// Invariant 2, the total made from the price or, with issueAmount, the one given.
void WriteMonthIssueCost(const CString& month, const CString& warehouse, const CString& goods, double unitPrice,
                         CDaoDatabase* pDatabase);
void WriteMonthIssueCost(const CString& month, const CString& warehouse, const CString& goods, double unitPrice,
                         std::optional<double> issueAmount, CDaoDatabase* pDatabase);
// Invariant 3: the write-backs and the month's row (6, month) with the operator.
// SaveCheckedMonthCosts first checks, inside the same transaction, the
// operator's right to the sheets (0730), the month's chain (CheckCostMonth)
// and that the sheet is still what the file gives: computed again in the
// basis's mode, with the same rows, the same lines up to the month in every
// goods (on the sheet or not), and the month costed or not as it was (a
// document of the month or before saved, changed or deleted on another
// workstation since, or the month's sheet saved there, refuses naming the
// warehouse and goods or the month). Documents are kept out of a month while
// its sheet is being made, as they are while one of this program's document
// windows is open: whatever the sheet's save stores was computed from the
// month's documents as the file holds them at its commit.
// It writes nothing when one refuses; its message, empty when saved. After
// a save the basis is the saved sheet (open flag 1) as the file now gives it.
CString SaveCheckedMonthCosts(const CString& month, const std::vector<CMonthCost>& costs, const CString& operatorNo,
                              CDaoDatabase* pDatabase, CCostSheetBasis& basis);
void SaveMonthCosts(const CString& month, const std::vector<CMonthCost>& costs, const CString& operatorNo,
                    CDaoDatabase* pDatabase);
// Deletes the month's row (6, month) of the sheet the month list showed as
// saved by operatorNo, the operator deleting it; the costs the sheet wrote
// stay. One transaction reads the operator's right to the sheets (0730),
// the row itself (another operator's sheet saved there since, or the row
// deleted, is left as it is and named: "03月份成本计算单...", ListRowRefusal)
// and the month's chain (CheckCostMonth). Its message, empty when deleted.
CString DeleteCostedMonth(int month, const CString& operatorNo, CDaoDatabase* pDatabase);

// One row per catalogue entry with the opening quantity and amount under it
// (a class group's quantity 0), of codes under the filter when one is given.
void ReadOpeningBalances(const CString& warehouse, const CString& filter, const CQxDataArray& entries,
                         CP3Array& balances, CDaoDatabase* pDatabase);
// Appends the goods' opening layers (one summed layer under the average
// method); the array's size.
int ReadOpeningLayers(const CString& warehouse, const CString& goods, CP3Array& layers, CDaoDatabase* pDatabase);
// Invariants 3 and 4; the layers are completed and emptied ones removed.
// Asks the opening right (0705) first inside its transaction: without it
// nothing is written and the answer is its refusal; empty when saved. With
// pShown (the layers as an editor read them, ReadOpeningLayers) nothing is
// written either when the stored layers differ from them: the answer is then
// ListRowRefusal under "存货" + the code as shown (goods unless given), "保存".
CString SaveGoodsOpening(const CString& warehouse, const CString& goods, CP3Array& layers, CDaoDatabase* pDatabase,
                         const CP3Array* pShown = nullptr, const CString& shownCode = CString());
// Invariants 3 and 4: one row per warehouse and goods at its average price.
void CarryForwardStock(CDaoDatabase* pOld, CDaoDatabase* pNew, CCopyStatusSink* pStatus);

}  // namespace vx::inventory
