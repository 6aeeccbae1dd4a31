// A purchase saved into a month while another workstation saves that month's
// cost sheet, the two released together: exactly one of them is stored. A
// month whose sheet is saved takes no new document, and a sheet whose month
// took a document after the sheet was shown is refused, whether the document's
// goods are on the sheet or not.
#include <gtest/gtest.h>

#include <vector>

#include "core/db/DbQueries.h"
#include "core/util/NumberFormat.h"
#include "inventory/costing/StockLedger.h"
#include "inventory/documents/BusinessDocumentFixture.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TwoWorkstations.h"

using namespace inventorytest;
using namespace vx::inventory;

namespace {

class CostingRaceTest : public BusinessDocumentFixture {
protected:
    // A new purchase 000009 of March 10th: 100 lines of one unit of the goods for 10 each.
    static bool SavePurchase(CDaoDatabase& on, const char* goods) {
        CChDjCore core;
        core.Bind(0, &on);
        core.m_current.InitNew(0, &on);
        core.m_current.GNO = "000009";
        core.m_current.PT = "20240310";
        core.m_current.FNO = "2121-01";
        if (!core.ValidateHeader().IsEmpty()) return false;
        Grid g({1, 3, 10, 14, 18}, {});
        for (int i = 0; i < 100; ++i) {
            CStringArrayEx row;
            row.SetSize(8);
            const char* cells[] = {"01", goods, "1", "", "10"};
            for (int c = 0; c < 5; ++c) row[c] = cells[c];
            g.rows.Add(row);
        }
        CP3Array lines;
        CString message;
        return core.CollectLines(g.grid, "2121-01", "", lines) == 0 && core.Save(lines, message) == CChDjCore::kSaved;
    }
};

TEST_F(CostingRaceTest, APurchaseAndTheMonthsSheetSavedTogetherNeverBothLand) {
    MakeFile(false);
    Param(11, 1);  // costed month by month
    Param(12, 0);  // at the weighted average
    // 100 of 1-01 and of 1-02 brought in for 1,000 each; 40 of 1-01 sold in March, none of 1-02.
    for (const char* goods : {"1-01", "1-02"})
        Exec(std::string("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO,DJ) "
                         "Values('','','01','20240101',1,1,100,1000,'01','") + goods + "',0)");
    Exec("Insert Into GdDir(Yw,GNo,PTT,PT,TT,T,Cer,STT,ST,SCer,FNo,Op0,Op1,Op2) "
         "Values('1','000001','03','20240305','','','','','','','1131-01','001','','')");
    Exec("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO,DJ) "
         "Values('1','000001','03','20240305',1,-1,40,0,'01','1-01',0)");
    db.Close();
    int both = 0, none = 0;
    for (int round = 0; round < 200; ++round) {
        // Half the rounds buy goods the sheet lists, half goods it does not.
        const char* goods = round % 8 < 4 ? "1-01" : "1-02";
        db.Open(path.c_str());
        Exec("Delete From SysCsTab Where Cs=6");
        Exec("Delete From P3 Where YW='0'");
        Exec("Delete From GdDir Where YW='0'");
        db.Close();
        // The sheet as its window shows it before the user saves it.
        CCostSheetBasis sheet;
        std::vector<CMonthCost> costs;
        const vxtest::Workstation costing{
            [&](CDaoDatabase& on) {
                ComputeCostSheet("03", 0, sheet, &on);
                for (const CCostSheetRow& row : sheet.rows)
                    costs.push_back({row.text[7], row.text[0], TextToDouble(row.text[2])});
            },
            [&](CDaoDatabase& on) { return SaveCheckedMonthCosts("03", costs, "001", &on, sheet).IsEmpty(); }};
        const vxtest::Workstation purchase{nullptr, [&](CDaoDatabase& on) { return SavePurchase(on, goods); }};
        const auto codes =
            vxtest::RunTwoWorkstations(path, round, costing, purchase, vxtest::RaceLeadOfRound(round), 20000);
        both += codes[0] == 0 && codes[1] == 0;
        none += codes[0] != 0 && codes[1] != 0;
        // The file holds the one that was told it is done.
        db.Open(path.c_str());
        EXPECT_EQ(QueryLong(&db, "Select Count(*) From SysCsTab Where Cs=6 And CsN=3"), codes[0] == 0 ? 1 : 0) << round;
        EXPECT_EQ(QueryLong(&db, "Select Count(*) From P3 Where YW='0'"), codes[1] == 0 ? 100 : 0) << round;
        db.Close();
    }
    db.Open(path.c_str());
    EXPECT_EQ(both, 0);
    EXPECT_EQ(none, 0);
}

}  // namespace
