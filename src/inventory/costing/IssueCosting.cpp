/*
 * Prices an issue line from the stock history of its warehouse and goods, by average or by receipt
 * layers as parameter 12 says. The layered way takes receipts up to everything issued so far and
 * subtracts what the other issues cost. The stock check and the cost text for the entry view build
 * on the same figures, while the refusal of a method change queries the tables directly.
 */
#include "inventory/costing/IssueCosting.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/db/DbQueries.h"
#include "core/util/NumberFormat.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/costing/StockHistory.h"

namespace vx::inventory {

namespace {

// Sums of doubles carry noise (0.3 - 0.1 - 0.2 is not exactly 0), so quantities are compared with
// this margin.
constexpr double kTiny = 1e-7;

// The average of a set of rows: their amount over their quantity while the
// quantity is above 0 (a sum within rounding noise of 0 is none).
double AverageOf(const CStockHistory::Sums& sums) {
    return sums.count > 0 && sums.quantity > kTiny ? sums.amount / sums.quantity : 0.0;
}

// The walk of invariant 2 over layers in order (the document's own left out
// from the receipts): the quantity and amount taken up to target.
void WalkLayers(const std::vector<CStockHistory::Layer>& receipts, bool firstIn, double target, double& q,
                double& m) {
    const size_t count = receipts.size();
    q = m = 0;
    for (size_t step = 0; step < count; ++step) {
        const CStockHistory::Layer& layer = receipts[firstIn ? step : count - 1 - step];
        q += layer.quantity;
        m += layer.amount;
        const double d = q - target;
        if (d < -kTiny) continue;
        // The layer that passes the target is taken in part. With layers of 10 for 100 and 10 for
        // 120 and a target of 15, first in reaches 20 for 220 and gives back 5 * 12, leaving 160;
        // last in gives back 5 * 10, leaving 170.
        if (d >= kTiny && std::fabs(layer.quantity) >= kTiny) {
            m -= d * layer.amount / layer.quantity;
            q = target;
        }
        break;
    }
    // The layers ran out: the same two layers with a target of 25 give, first in, 220 + 5 * 12 =
    // 280.
    if (q - target < -kTiny) {
        const CStockHistory::Layer& layer = receipts[firstIn ? count - 1 : 0];
        if (std::fabs(layer.quantity) > kTiny) m += (target - q) * layer.amount / layer.quantity;
    }
}

// The same walk over the first `end` layers of the history, by its running
// sums: the layer that reaches the target is found by a search.
void TakeLayers(const CStockHistory& h, size_t end, bool firstIn, double target, double& q, double& m) {
    const CStockHistory::Layer* last = nullptr;  // the layer walked last
    bool reached = false;
    if (firstIn) {
        // Sum k covers the first k layers. Starting at 1 takes at least one layer, as the walk
        // does; end + 1 comes back when none reaches the target.
        const size_t k = h.FirstSumAtLeast(1, end + 1, target - kTiny);
        reached = k <= end;
        const size_t taken = reached ? k : end;
        q = h.LayerSumBefore(taken).quantity;
        m = h.LayerSumBefore(taken).amount;
        last = &h.LayerAt(taken - 1);
    } else {
        const CStockHistory::Layer& all = h.LayerSumBefore(end);
        // Last in takes the layers from j to the end, so the sum before j may be at most the total
        // less the target. For sums 0, 10, 20 and a target of 15 the limit is 5, which gives j =
        // 0.
        const size_t j = h.LastSumAtMost(0, end, all.quantity - target + kTiny);
        reached = j < end;
        const size_t from = reached ? j : 0;
        q = all.quantity - h.LayerSumBefore(from).quantity;
        m = all.amount - h.LayerSumBefore(from).amount;
        last = &h.LayerAt(from);
    }
    const double d = q - target;
    if (reached && d >= kTiny && std::fabs(last->quantity) >= kTiny) {
        m -= d * last->amount / last->quantity;
        q = target;
    }
    if (q - target < -kTiny && std::fabs(last->quantity) > kTiny) m += (target - q) * last->amount / last->quantity;
}

}  // namespace

int GetIssueUnitCost(double issueQuantity, double& unitCost, const double& otherQuantity, double otherAmount,
                     int kind, const CString& number, const CString& date, const CString& warehouse,
                     const CString& goods, CDaoDatabase* pDatabase) {
    if (GetChParam(12) == 0) return GetAverageUnitCost(unitCost, kind, number, date, warehouse, goods, pDatabase);
    return GetLayeredUnitCost(issueQuantity, unitCost, otherQuantity, otherAmount, kind, number, date, warehouse,
                              goods, pDatabase);
}

int GetAverageUnitCost(double& unitCost, int kind, const CString& number, const CString& date,
                       const CString& warehouse, const CString& goods, CDaoDatabase* pDatabase) {
    const auto history = CStockHistory::Find(pDatabase, warehouse, goods);
    const int decimals = GetChParam(14);
    unitCost = RoundDouble(AverageOf(history->OnHand(date, kind, number)), decimals);
    // Tested after rounding, so a price that rounds to 0, such as 0.004 at two decimals, also
    // falls back to the receipts.
    if (std::fabs(unitCost) <= kTiny)
        unitCost = RoundDouble(AverageOf(history->AverageReceipts(date, kind, number)), decimals);
    return 1;
}

int GetLayeredUnitCost(double issueQuantity, double& unitCost, const double& otherQuantity, double otherAmount,
                       int kind, const CString& number, const CString& date, const CString& warehouse,
                       const CString& goods, CDaoDatabase* pDatabase) {
    const auto history = CStockHistory::Find(pDatabase, warehouse, goods);
    const CStockHistory::LayerView view = history->Layers(date, kind, number);
    unitCost = 0;
    // No layer is left besides the document's own. Both walks index a layer unconditionally and
    // rely on this return.
    if (view.end == view.excluded.size()) return 0;
    // Earlier issues count in the target and their cost is subtracted at the end. With 10 issued
    // before for 100 and 5 issued now, the target is 15; the layers above give 160 first in, and
    // (160 - 100) / 5 = 12.
    const double target = otherQuantity + issueQuantity + view.issuedQuantity;
    const double issued = otherAmount + view.issuedAmount;
    const bool firstIn = GetChParam(12) == 1;
    double q = 0, m = 0;
    if (view.excluded.empty()) {
        TakeLayers(*history, view.end, firstIn, target, q, m);
    } else {
        // The document's own receipts among the layers (a move within the
        // warehouse): walked over the layers without them.
        std::vector<CStockHistory::Layer> receipts;
        receipts.reserve(view.end);
        // One cursor is enough because Layers lists the excluded indexes in ascending order.
        size_t next = 0;
        for (size_t i = 0; i < view.end; ++i) {
            if (next < view.excluded.size() && view.excluded[next] == i) {
                ++next;
                continue;
            }
            receipts.push_back(history->LayerAt(i));
        }
        WalkLayers(receipts, firstIn, target, q, m);
    }
    unitCost = std::fabs(issueQuantity) > kTiny ? (m - issued) / issueQuantity : 0.0;
    return 1;
}

void GetStockOnHand(double& quantity, double& amount, int kind, const CString& number, const CString& date,
                    const CString& warehouse, const CString& goods, CDaoDatabase* pDatabase) {
    quantity = amount = 0;
    const CStockHistory::Sums sums = CStockHistory::Find(pDatabase, warehouse, goods)->OnHand(date, kind, number);
    // Once a document's own rows are subtracted, noise may remain in the sums; a count of 0 gives
    // exact zeros instead.
    if (sums.count != 0) {
        quantity = sums.quantity;
        amount = sums.amount;
    }
}

CString MethodChangeRefusal(int timing, int method, CDaoDatabase* pDatabase) {
    if (timing != 0 || method == 0) return CString();
    // Reads the stored parameters, so a caller must ask before it overwrites them.
    auto stored = [pDatabase](int index) {
        CString sql;
        sql.Format("Select Max(CsVal) From SysCsTab Where Cs=1 And CsN=%d", index);
        return atoi(QueryText(pDatabase, sql).GetString());
    };
    if (stored(11) == 0 && stored(12) == method) return CString();
    // These are the kinds the stock history counts as issues; of kind 4 only the outgoing side
    // does.
    if (QueryLong(pDatabase, "Select Count(*) From P3 Where Yw='1' Or Yw='2' Or Yw='3' Or (Yw='4' And F=-1)") == 0)
        return CString();
    return CString("本年已有出库单据按其他方法计价，计价方法不能改为") + (method == 1 ? "先进先出法" : "后进先出法") +
           "！";
}

CStockCheck CheckStockAndLastIssue(const CIssueLine& line, CDaoDatabase* pDatabase) {
    CStockCheck check;
    double stock = 0, amount = 0;
    GetStockOnHand(stock, amount, line.kind, line.number, line.date, line.warehouse, line.goods, pDatabase);
    // Taking the remaining amount leaves no cents on an empty stock: 3 pieces for 10.00 at 3.33
    // would leave 0.01. The test precedes the shortage test, so noise in an exact match is not
    // taken for a shortage here.
    if (std::fabs(stock - line.otherQuantity - line.quantity) < kTiny && GetChParam(11) == 0) {
        check.takesRest = true;
        check.costAmount = RoundDouble(amount - line.otherAmount, 2);
    } else if (line.otherQuantity + line.quantity > stock) {
        check.beyondStock = true;
    }
    return check;
}

CString IssueUnitCostText(const CIssueLine& line, CDaoDatabase* pDatabase) {
    if (GetChParam(11) != 0 || std::fabs(line.quantity) < kTiny) return CString();
    double unitCost = 0;
    // The result can be ignored: without a receipt the unit cost is set to 0.
    GetIssueUnitCost(line.quantity, unitCost, line.otherQuantity, line.otherAmount, line.kind, line.number, line.date,
                     line.warehouse, line.goods, pDatabase);
    CString text = FormatNumber(unitCost, 0, 2, 4, false);
    text.Remove(',');
    return text;
}

}  // namespace vx::inventory
