// Document pages of March read before March's issue-cost sheet was saved on
// another workstation: a sale (whose lines the costing priced), a purchase
// (whose lines it left alone), each re-saved or emptied, and a new purchase
// whose date passed its check before. Each save is refused naming March's
// sheet, which opening the document again cannot undo, and writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "inventory/costing/StockLedger.h"
#include "inventory/documents/BusinessDocumentFixture.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoWorkspace.h"

using namespace inventorytest;
using namespace vx::inventory;

namespace {

class CostedMonthDocumentTest : public BusinessDocumentFixture {
protected:
    // Every header and line of the file's documents, as this connection reads them.
    std::string Contents() {
        std::string text;
        CGdDirArray headers;
        for (int kind : {0, 1}) ReadHeaders(kind, "", headers, &db);
        for (INT_PTR i = 0; i < headers.GetSize(); ++i) text += std::string(headers[i].GNO.GetString()) + " ";
        CP3Array lines;
        ReadP3RowsOf("Where GNO<>''", "Order By YW,GNO,RN", lines, &db);
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            text += FormatString("%s:%g:%.2f:%g ", lines[i].KNO.GetString(), lines[i].NU, lines[i].MY, lines[i].DJ)
                        .GetString();
        return text;
    }
};

TEST_F(CostedMonthDocumentTest, APageReadBeforeItsMonthWasCostedIsToldTheMonthsSheetIsMade) {
    MakeFile(false);
    Param(11, 1);  // costed month by month
    Param(12, 0);  // at the weighted average
    ledgertest::SetRight(db, "001", "0730");
    Exec("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO,DJ) Values('','','01','20240101',1,1,100,1000,'01','1-01',0)");
    for (const char* header : {"'1','000001','03','20240305','1131-01'", "'0','000002','03','20240306','2121-01'"})
        Exec(std::string("Insert Into GdDir(Yw,GNo,PTT,PT,FNo,TT,T,Cer,STT,ST,SCer,Op0,Op1,Op2) Values(") + header +
             ",'','','','','','','001','','')");
    Exec("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO,DJ,FNO) "
         "Values('1','000001','03','20240305',1,-1,40,0,'01','1-01',0,'1131-01')");
    Exec("Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,CNO,KNO,DJ,FNO) "
         "Values('0','000002','03','20240306',1,1,10,120,'01','1-01',12,'2121-01')");
    CChDjCore sale, purchase, fresh;
    sale.Bind(1, &db);
    ASSERT_TRUE(sale.Load("000001"));
    purchase.Bind(0, &db);
    ASSERT_TRUE(purchase.Load("000002"));
    fresh.Bind(0, &db);
    fresh.m_current.InitNew(0, &db);
    fresh.m_current.GNO = "000003";
    fresh.m_current.PT = "20240312";
    fresh.m_current.FNO = "2121-01";
    ASSERT_EQ(fresh.ValidateHeader(), CString());
    {
        CDaoWorkspace ws;
        CDaoDatabase other(&ws);
        other.Open(path.c_str());
        CCostSheetBasis sheet;
        ComputeCostSheet("03", 0, sheet, &other);
        std::vector<CMonthCost> costs;
        for (const CCostSheetRow& row : sheet.rows)
            costs.push_back({row.text[7], row.text[0], TextToDouble(row.text[2]), TextToDouble(row.text[6])});
        ASSERT_EQ(SaveCheckedMonthCosts("03", costs, "001", &other, sheet), CString());
        other.Close();
    }
    EXPECT_FALSE(sale.StoredLinesAreLoaded()) << "the costing priced the sale's line";
    EXPECT_TRUE(purchase.StoredLinesAreLoaded());
    const std::string before = Contents();
    const struct {
        const char* name;
        CChDjCore& page;
        bool emptied;
    } cases[] = {
        {"the sale re-saved", sale, false},   {"the sale emptied", sale, true},
        {"the purchase re-saved", purchase, false}, {"the purchase emptied", purchase, true},
        {"a new purchase", fresh, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CP3Array lines;  // the page's own lines as it read them (a new page's: the purchase's)
        if (!c.emptied) lines.Copy(&c.page == &sale ? sale.m_loadedLines : purchase.m_loadedLines);
        CString message;
        EXPECT_EQ(c.page.Save(lines, message), CChDjCore::kRefused);
        EXPECT_EQ(message, CString("3月的出库成本计算表已生成，不能再操作该月的单据，本单没有") +
                               (c.emptied ? "删除" : "存盘") + "！");
        EXPECT_EQ(Contents(), before);
    }
}

}  // namespace
