// Random stock histories costed per transaction through the entry view's
// logic, by each method: after every step the stock read back equals the
// receipts less the issues; by first in or last in the issued amounts equal
// the cost of the receipt layers up to everything issued so far (taken from
// the first receipt on, or from the last one back), up to the latest issue's
// rounding;
// an issue that empties the stock leaves 0 and 0.00; an issue beyond the
// stock is flagged and only then does the stock turn negative; the report
// functions read the same stock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <map>
#include <random>
#include <utility>

#include "core/util/NumberFormat.h"
#include "formula/FormulaHostPort.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/costing/IssueCosting.h"
#include "inventory/costing/StockLedger.h"
#include "inventory/documents/P3Record.h"
#include "ledger/accounts/LedgerVariables.h"
#include "platform/dao/SqlText.h"

using namespace inventorytest;
using namespace vx::inventory;

namespace {

struct Layer {
    double quantity;
    double amount;
};

class CostingPropertyTest : public InventoryFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        MakeInventory();
        Exec("Insert Into GdLib(KNO,NA) Values('02','二库')");
        host.db = &db;
        host.path = CString(path);
        previousHost = vx::formula::GetFormulaHost();
        vx::formula::SetFormulaHost(&host);
        vx::ledger::AppendDefaultVariables(calc.m_varTable);
        calc.m_currentSnapshot.m_nYear = 2024;
        calc.m_currentSnapshot.m_nMonth = 12;
        calc.m_currentSnapshot.m_nDay = 31;
    }
    void TearDown() override {
        vx::formula::SetFormulaHost(previousHost);
        InventoryFixture::TearDown();
    }
    // A formula's value as a number (the empty text is 0).
    double Evaluate(const CString& formula) {
        CString result;
        int type = 0;
        EXPECT_TRUE(calc.Evaluate(formula, result, type)) << formula;
        return atof(result.GetString());
    }
    // Writes one line of a document of its own.
    void Write(int kind, int f, const CString& warehouse, const CString& goods, double quantity, double amount) {
        CGdDirRecord header;
        header.YW.Format("%d", kind);
        header.GNO.Format("%06d", ++number);
        header.PTT = date.Mid(4, 2);
        header.PT = date;
        CP3Record line;
        line.CNO = warehouse;
        line.KNO = goods;
        line.F = f;
        line.NU = quantity;
        line.MY = amount;
        CP3Array lines;
        lines.Add(line);
        InsertP3Rows(header, lines, &db);
        Position& p = positions[{warehouse.str(), goods.str()}];
        p.quantity += f * quantity;
        p.amount += f * RoundDouble(amount, 2);
    }
    // An issue costed as the entry view costs it; returns its amount.
    double Issue(int kind, const CString& warehouse, const CString& goods, double quantity, bool& beyond) {
        CIssueLine line;
        line.kind = kind;
        line.date = date;
        line.warehouse = warehouse;
        line.goods = goods;
        line.quantity = quantity;
        const double unit = atof(IssueUnitCostText(line, &db).GetString());
        double amount = RoundDouble(unit * quantity, 2);
        const CStockCheck check = CheckStockAndLastIssue(line, &db);
        if (check.takesRest) amount = check.costAmount;
        beyond = check.beyondStock;
        Write(kind, -1, warehouse, goods, quantity, amount);
        return amount;
    }
    struct Position {
        double quantity = 0;
        double amount = 0;
    };
    std::map<std::pair<std::string, std::string>, Position> positions;
    InventoryFormulaHost host;
    IFormulaHost* previousHost = nullptr;
    CCaculateChild calc;
    CString date = "20240101";
    int number = 0;
};

TEST_P(CostingPropertyTest, RandomHistoriesKeepTheStockWhole) {
    const int method = GetParam();
    inventory.parameters.Set(12, method);
    const bool layered = method != 0;
    std::mt19937 random(7 + method);
    const char* warehouses[] = {"01", "02"};
    const char* goods[] = {"1-01", "1-02"};
    std::map<std::pair<std::string, std::string>, std::vector<Layer>> layers;
    std::map<std::pair<std::string, std::string>, double> issuedQuantity, issued;
    for (int step = 0; step < 160; ++step) {
        date.Format("2024%02d%02d", 1 + step / 28, 1 + step % 28);
        const CString w = warehouses[random() % 2], g = goods[random() % 2];
        const auto key = std::make_pair(w.str(), g.str());
        Position& p = positions[key];
        const double quantity = 1 + random() % 7 + (random() % 2 ? 0.5 : 0);
        const int what = random() % 10;
        if (what < 4 || p.quantity < 1) {  // a purchase
            const double amount = RoundDouble(quantity * (3 + random() % 900 / 100.0), 2);
            Write(0, 1, w, g, quantity, amount);
            layers[key].push_back({quantity, amount});
        } else if (what == 9 && !layered) {  // a gain or a loss at the average price
            const bool gain = random() % 2;
            double unit = 0;
            GetAverageUnitCost(unit, 5, "", date, w, g, &db);
            const double q = gain ? quantity : std::min(quantity, p.quantity);
            Write(5, gain ? 1 : -1, w, g, q, RoundDouble(unit * q, 2));
        } else {
            // A sale, transfer, use or move out; beyond the stock only in the average runs.
            const double q = layered ? std::min(quantity, p.quantity) : quantity;
            const int kind = 1 + static_cast<int>(random() % 4);
            const double before = p.quantity;
            bool beyond = false;
            const double amount = Issue(kind, w, g, q, beyond);
            EXPECT_EQ(beyond, q > before + 1e-7) << step;
            if (layered) {
                // The cost of the receipt layers up to all issued so far, taken
                // from the first receipt on or from the last one back.
                issuedQuantity[key] += q;
                issued[key] += amount;
                const std::vector<Layer>& all = layers[key];
                double left = issuedQuantity[key], cost = 0;
                for (size_t i = 0; i < all.size() && left > 1e-9; ++i) {
                    const Layer& l = method == 1 ? all[i] : all[all.size() - 1 - i];
                    const double take = std::min(left, l.quantity);
                    cost += l.amount * take / l.quantity;
                    left -= take;
                }
                EXPECT_NEAR(issued[key], cost, 0.005 + q * 0.0001) << step;
            }
            if (std::fabs(p.quantity) < 1e-7) {
                EXPECT_NEAR(p.amount, 0.0, 1e-6) << step;  // emptied: 0.00
            }
            if (kind == 4) {  // the move's other half
                const CString other = w == "01" ? "02" : "01";
                Write(4, 1, other, g, q, amount);
                layers[{other.str(), g.str()}].push_back({q, amount});
            }
        }
        for (const auto& [k, expected] : positions) {
            double quantityRead = 0, amountRead = 0;
            GetStockOnHand(quantityRead, amountRead, 0, "", "20241231", k.first.c_str(), k.second.c_str(), &db);
            ASSERT_NEAR(quantityRead, expected.quantity, 1e-6) << step;
            ASSERT_NEAR(amountRead, expected.amount, 1e-6) << step;
            if (step % 20 != 19) continue;  // and as a report reads it, now and then
            const CString selector = CString(k.second.c_str()) + "\\" + k.first.c_str();
            EXPECT_NEAR(Evaluate("chyjm(" + selector + ",12)"), expected.amount, 1e-6) << step;
            EXPECT_NEAR(Evaluate("chYJM(" + selector + ",12)"), expected.quantity, 1e-6) << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, CostingPropertyTest, ::testing::Values(0, 1, 2));

}  // namespace

namespace {

// Random months costed by the month's sheet: each month's sheet saved at its
// own prices, then reopened; it shows the amounts the write-back stored, and
// a goods the month empties ends at 0 and 0.00.
TEST_F(CostingPropertyTest, RandomMonthsCostedBySheet) {
    inventory.parameters.Set(11, 1);
    std::mt19937 random(11);
    const char* warehouses[] = {"01", "02"};
    const char* goods[] = {"1-01", "1-02", "1-03"};
    for (int month = 1; month <= 6; ++month) {
        for (int day = 1; day <= 20; ++day) {
            date.Format("2024%02d%02d", month, day);
            const CString w = warehouses[random() % 2], g = goods[random() % 3];
            Position& p = positions[{w.str(), g.str()}];
            const double quantity = 1 + random() % 5;
            const int what = random() % 10;
            if (what < 4 || p.quantity < 1) {
                Write(0, 1, w, g, quantity, RoundDouble(quantity * (2 + random() % 500 / 100.0), 2));
            } else if (what == 9) {
                Write(5, 1, w, g, 1, 1.5);  // a gain
            } else {
                // A sale, transfer or use, at most the stock; its cost comes with the sheet.
                const double q = what == 8 ? p.quantity : std::min(quantity, p.quantity);
                Write(1 + static_cast<int>(random() % 3), -1, w, g, q, 0);
            }
        }
        CString m;
        m.Format("%02d", month);
        std::vector<CCostSheetRow> rows;
        ComputeCostSheetRows(m, 0, rows, &db);
        std::vector<CMonthCost> costs;
        for (const CCostSheetRow& r : rows) costs.push_back({r.text[7], r.text[0], atof(r.text[2].GetString())});
        SaveMonthCosts(m, costs, "001", &db);
        EXPECT_EQ(GetLastCostedMonth(&db), month);

        std::vector<CCostSheetRow> saved;
        ASSERT_EQ(ComputeCostSheetRows(m, 1, saved, &db), static_cast<int>(rows.size()));
        for (const CCostSheetRow& r : saved) {
            const double stored = QueryDouble(&db, "Select Sum(MY) From P3 Where PTT=" + SqlQuote(m) + " And CNO=" +
                                                       SqlQuote(r.text[7]) + " And KNO=" + SqlQuote(r.text[0]) +
                                                       " And YW>'0' And YW<'4'");
            CString expected;
            expected.Format("%.2lf", stored);
            EXPECT_EQ(r.text[6], expected) << month << r.text[0];
            double quantity = 0, amount = 0;
            GetStockOnHand(quantity, amount, 0, "", "20241231", r.text[7], r.text[0], &db);
            EXPECT_GE(quantity, -1e-7);
            if (std::fabs(quantity) < 1e-7) {
                EXPECT_NEAR(amount, 0.0, 1e-6) << month << r.text[0];
            }
        }
    }
}

}  // namespace
