#include "inventory/costing/IssueCosting.h"

#include <cmath>

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/documents/P3Record.h"
#include "platform/dao/SqlText.h"

namespace vx::inventory {

namespace {

// The rows of the warehouse and goods up to the date, without the document's own.
CString StockCondition(int kind, const CString& number, const CString& date, const CString& warehouse,
                       const CString& goods) {
    CString condition = "Where CNO=" + SqlQuote(warehouse) + " And KNO=" + SqlQuote(goods) + " And PT<=" + SqlQuote(date);
    if (!number.IsEmpty()) {
        CString kindText;
        kindText.Format("%d", kind);
        condition += " And (Yw<>" + SqlQuote(kindText) + " Or GNO<>" + SqlQuote(number) + ")";
    }
    return condition;
}

const char kAverage[] = "Select iif(Count(*)>0 And sum(f*nu)>0,sum(f*my)/sum(f*nu),0) From P3 \t\t";
const char kAverageReceipts[] = " And (Yw='' Or Yw='0' Or (Yw='4' And F=1) Or Yw='5')";
const char kLayerReceipts[] = " And (Yw='' Or Yw='0' Or (Yw='4' And F=1))";
const char kLayerIssues[] = " And (Yw='1' Or Yw='2' Or Yw='3' Or (Yw='4' And F=-1))";
constexpr double kTiny = 1e-7;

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
    const CString sql = kAverage + StockCondition(kind, number, date, warehouse, goods);
    const int decimals = GetChParam(14);
    unitCost = RoundDouble(QueryDouble(pDatabase, sql), decimals);
    if (std::fabs(unitCost) <= kTiny) unitCost = RoundDouble(QueryDouble(pDatabase, sql + kAverageReceipts), decimals);
    return 1;
}

int GetLayeredUnitCost(double issueQuantity, double& unitCost, const double& otherQuantity, double otherAmount,
                       int kind, const CString& number, const CString& date, const CString& warehouse,
                       const CString& goods, CDaoDatabase* pDatabase) {
    const CString condition = StockCondition(kind, number, date, warehouse, goods);
    CP3Array receipts, issues;
    ReadP3RowsOf(condition + kLayerReceipts, "Order By PT,GNO,RN", receipts, pDatabase);
    unitCost = 0;
    if (receipts.GetSize() == 0) return 0;
    ReadP3RowsOf(condition + kLayerIssues, "Order By PT,GNO,RN", issues, pDatabase);
    double target = otherQuantity + issueQuantity, issued = otherAmount;
    for (INT_PTR i = 0; i < issues.GetSize(); ++i) {
        target += issues[i].NU;
        issued += issues[i].MY;
    }
    const bool firstIn = GetChParam(12) == 1;
    const INT_PTR count = receipts.GetSize();
    double q = 0, m = 0;
    INT_PTR last = firstIn ? count - 1 : 0;  // the layer that prices a shortage
    for (INT_PTR step = 0; step < count; ++step) {
        const CP3Record& layer = receipts[firstIn ? step : count - 1 - step];
        q += layer.NU;
        m += layer.MY;
        const double d = q - target;
        if (d < -kTiny) continue;
        if (d >= kTiny && std::fabs(layer.NU) >= kTiny) {
            m -= d * layer.MY / layer.NU;
            q = target;
        }
        break;
    }
    if (q - target < -kTiny) {
        const CP3Record& layer = receipts[last];
        if (std::fabs(layer.NU) > kTiny) m += (target - q) * layer.MY / layer.NU;
    }
    unitCost = std::fabs(issueQuantity) > kTiny ? (m - issued) / issueQuantity : 0.0;
    return 1;
}

void GetStockOnHand(double& quantity, double& amount, int kind, const CString& number, const CString& date,
                    const CString& warehouse, const CString& goods, CDaoDatabase* pDatabase) {
    quantity = amount = 0;
    QX_Dbset rs(1, 2, 0, pDatabase);
    rs.m_LongName[0] = "Expr1000";
    rs.m_DoubleName[0] = "Expr1001";
    rs.m_DoubleName[1] = "Expr1002";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Count(*),sum(f*nu),sum(f*my) From P3 \t\t" +
                                          StockCondition(kind, number, date, warehouse, goods));
    if (!rs.IsEOF() && rs.m_Long[0] != 0) {
        quantity = rs.m_Double[0];
        amount = rs.m_Double[1];
    }
    rs.Close();
}

CStockCheck CheckStockAndLastIssue(const CIssueLine& line, CDaoDatabase* pDatabase) {
    CStockCheck check;
    double stock = 0, amount = 0;
    GetStockOnHand(stock, amount, line.kind, line.number, line.date, line.warehouse, line.goods, pDatabase);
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
    GetIssueUnitCost(line.quantity, unitCost, line.otherQuantity, line.otherAmount, line.kind, line.number, line.date,
                     line.warehouse, line.goods, pDatabase);
    CString text = FormatNumber(unitCost, 0, 2, 4, false);
    text.Remove(',');
    return text;
}

}  // namespace vx::inventory
