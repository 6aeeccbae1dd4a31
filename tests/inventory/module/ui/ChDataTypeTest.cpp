// The inventory's descriptor in an application: its document types and
// entries, the session it installs (parameters, the ledger's presence), the
// goods ledger's print format and the answers it forwards.
#include <gtest/gtest.h>

#include <vector>

#include "app/QxWinApp.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "formula/CaculateChild.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/module/ui/ChDataType.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"
#include "ui/QxPrintFormat.h"

namespace {

// Registering under module number 1 with a null template is all it takes for HasLedgerModule to
// answer true.
class LedgerStandIn : public CQxDataType {
public:
    void Register() override {
        m_nModule = 1;
        RegisterDocTemplate(nullptr);
    }
};

class ChDataTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        inventory = static_cast<CChDataType*>(app.InitializeDataType(std::make_unique<CChDataType>()));
    }
    // Templates that are not CQxDocTemplate come back null from the cast and are skipped, as are
    // those of modules other than 7. The application's order is kept, which lets the tests address
    // types by index.
    std::vector<CQxDocTemplate*> InventoryTemplates() {
        std::vector<CQxDocTemplate*> found;
        for (int i = 0; i < app.GetDocTemplateCount(); ++i) {
            auto* t = dynamic_cast<CQxDocTemplate*>(app.GetDocTemplateAt(i));
            if (t && t->m_nModule == 7) found.push_back(t);
        }
        return found;
    }
    CQxWinApp app;
    CChDataType* inventory = nullptr;
};

TEST_F(ChDataTypeTest, DocumentTypesAndEntriesInRegistrationOrder) {
    EXPECT_EQ(inventory->m_nModule, 7);
    EXPECT_EQ(inventory->m_nMenuId, 314u);
    EXPECT_EQ(inventory->m_strTabLabel, CString("存货"));
    EXPECT_EQ(GetChDataType(), inventory);
    const std::vector<CQxDocTemplate*> types = InventoryTemplates();
    // Registration order is not numeric: 157 comes third, between 151 and 152. The two arrays run
    // in parallel with the templates found.
    const int expected[] = {150, 151, 157, 152, 153, 154, 155};
    const int multi[] = {0, 1, 0, 1, 1, 1, 0};
    ASSERT_EQ(types.size(), 7u);
    for (size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(types[i]->m_nDocType, expected[i]);
        EXPECT_EQ(types[i]->m_bMultiTemplate, multi[i]);
        EXPECT_EQ(types[i]->m_nIDResource, 314u);
        // Only the first type carries several entries, so m_entries[5] further down is its last
        // one.
        EXPECT_EQ(types[i]->m_entries.GetSize(), i == 0 ? 6 : 1);
    }
    const CDocEntry& transfer = types[0]->m_entries[2];
    EXPECT_EQ(transfer.sTitle, CString("内部调拨单"));
    EXPECT_EQ(transfer.sMenuText, CString("内部调拨业务(进价核算转售价核算)"));
    // The right is the module number 07 followed by a two-digit item code. In the same way "0731"
    // ends in the code 31 that the rights list gains with the ledger.
    EXPECT_EQ(transfer.sRight, CString("0715"));
    EXPECT_EQ(transfer.nIconId, 647);
    const CDocEntry& comparison = types[6]->m_entries[0];
    EXPECT_EQ(comparison.sMenuText, CString("余额对照表"));  // an empty menu text shows the title
    EXPECT_EQ(comparison.sRight, CString("0731"));
    EXPECT_NE(comparison.bNoNew, 0);
    EXPECT_EQ(types[0]->m_entries[5].bNoNew, 0);
    EXPECT_EQ(inventory->FindDocTemplate(155), types[6]);
}

TEST_F(ChDataTypeTest, SessionTellsTheLedgerAndHoldsTheParameters) {
    EXPECT_EQ(vx::inventory::GetInventorySession(), inventory);
    EXPECT_FALSE(HasLedgerModule());
    CStringArray codes, names;
    inventory->GetRightItems(codes, names);
    EXPECT_EQ(codes.GetSize(), 23);
    // The same descriptor is asked before and after this registration, so the presence of the
    // ledger is looked up afresh and not fixed when the inventory was installed.
    app.InitializeDataType(std::make_unique<LedgerStandIn>());
    EXPECT_TRUE(HasLedgerModule());
    // Emptying the arrays makes the last element belong to the second answer, whether or not the
    // call clears them itself.
    codes.RemoveAll();
    names.RemoveAll();
    inventory->GetRightItems(codes, names);
    EXPECT_EQ(codes[codes.GetSize() - 1], CString("31"));

    vxtest::TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file("2024.zpf").c_str());
    db.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
    db.Execute("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(1,12,'','2')");
    // Until a database has been read, the parameters hold built-in values, which need not be zero:
    // 13 starts at 3.
    EXPECT_EQ(GetChParam(12), 0);
    EXPECT_EQ(GetChParam(13), 3);
    // This call also loads the parameters. The row with CsN 12 holds the text "2", which is
    // returned as the number 2, while 17 has no row and reads as 0.
    inventory->UpgradeDatabase(&db);
    EXPECT_EQ(GetChParam(12), 2);
    EXPECT_EQ(GetChParam(17), 0);
    db.Close();
}

TEST_F(ChDataTypeTest, OnlyTheGoodsLedgerHasAPrintFormat) {
    CQxPrintFormat goods;
    inventory->GetDefaultPrintFormat(152, "0", goods);
    EXPECT_EQ(goods.PageRow, 22);
    EXPECT_EQ(goods.PageWidth, 2100);
    EXPECT_EQ(goods.PageLength, 2970);
    EXPECT_EQ(goods.PageBottom, 150);
    // A negative lfHeight asks GDI for a character height instead of a cell height, so the sign
    // matters.
    EXPECT_EQ(goods.m_Font[1].lfHeight, -12);
    EXPECT_EQ(goods.m_Font[2].lfHeight, -10);
    EXPECT_EQ(goods.m_Font[3].lfHeight, -12);
    ASSERT_EQ(goods.m_Widths.GetSize(), 14);
    EXPECT_EQ(goods.m_Widths[3], 36);
    // The second object is never passed on. Equality with it shows that the call for type 150 left
    // its format exactly as constructed.
    CQxPrintFormat other, untouched;
    inventory->GetDefaultPrintFormat(150, "0", other);
    EXPECT_TRUE(other == untouched);
}

// A return of 0 means the name was not handled here, so another module may still answer it. The
// last call passes a CCaculate that is not a CCaculateChild, and it is declined too.
TEST_F(ChDataTypeTest, FormulaNamesOfOtherModulesPassOn) {
    CCaculateChild calc;
    CString result;
    int type = 0;
    EXPECT_EQ(inventory->CallFunction(&calc, "yjm", "1001,1", result, type), 0);
    EXPECT_EQ(inventory->CallFunction(&calc, "chYJM0", "\"\",1", result, type), 0);
    CCaculate plain;
    EXPECT_EQ(inventory->CallFunction(&plain, "chfj", "\"\",1", result, type), 0);
}

}  // namespace
