// Random stock histories costed per transaction through the entry view's
// logic, by each method: after every step the stock read back equals the
// receipts less the issues; by first in or last in the issued amounts equal
// the cost of the receipt layers up to everything issued so far (taken from
// the first receipt on, or from the last one back), up to the latest issue's
// rounding;
// an issue that empties the stock leaves 0 and 0.00; an issue beyond the
// stock is flagged and only then does the stock turn negative.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <map>
#include <random>
#include <utility>

#include "core/util/NumberFormat.h"
#include "inventory/documents/InventoryFixture.h"
#include "inventory/documents/IssueCosting.h"
#include "inventory/documents/P3Record.h"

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
            if (std::fabs(p.quantity) < 1e-7) EXPECT_NEAR(p.amount, 0.0, 1e-6) << step;  // emptied: 0.00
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
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, CostingPropertyTest, ::testing::Values(0, 1, 2));

}  // namespace
