// The goods catalogue and the goods editor on real year files, driven through
// their own commands, buttons and fields: the rules of the three uses and of
// the rights, the opening balances with their layers, the name search, the
// period pick, the checks of the editor and what it writes, and pastes from
// another file.
#include <gtest/gtest.h>

#include "platform/win/ComboBox.h"
#include "support/qt/QtTestUtil.h"

#include <functional>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "EditorPlacement.h"
#include "core/db/DbQueries.h"
#include "core/db/ListRowRefusal.h"
#include "core/db/QxData.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/ChTables.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "inventory/catalogue/ui/ChCatalogDlg.h"
#include "inventory/catalogue/ui/ChGoodsDlg.h"
#include "ledger/accounts/ui/AccountDialogFixture.h"
#include "platform/win/Menu.h"
#include "res/InventoryDialogResources.h"
#include "res/ResourceIds.h"

using namespace ledgertest;

namespace {

// Passed to LogNotes to pick out the notes on catalogue changes: entries added, modified, deleted
// or pasted.
constexpr LONG kCatalogueLog = 701;  // module 7, operation 1
// Opening balances are logged under their own number, so a test can show that an edit touched the
// balance and not the catalogue entry, or the reverse.
constexpr LONG kOpeningLog = 702;    // module 7, operation 2

// Builds on the account dialogs' fixture, not on InventoryFixture, so it has to create the
// inventory tables and register an inventory session itself. The db member and the application's
// year file session both work on the same file, and rows written through db are what the dialogs
// then show.
class ChCatalogDlgTest : public AccountDialogFixture {
protected:
    // The order matters: tables come before the rows put into them, and the rights come before
    // LogIn, which reads them. The tree built here is group "1" with the goods "1-1" and "1-2",
    // and the empty group "2"; most row numbers in the tests rest on it.
    void SetUp() override {
        AccountDialogFixture::SetUp();
        MakeInventory(db);
        // The session registered before is kept so that TearDown can put it back.
        previous = vx::inventory::SetInventorySession(&inventory);
        // TestSession starts with operator "001"; it must name the same operator that LogIn opens
        // the year file with.
        inventory.operatorNo = "002";
        SetRight(db, "002", "0702");
        SetRight(db, "002", "0705");
        // The table is replaced as a whole, so the tests run with exactly these columns and the
        // single row of 2024 with MM 0.
        Exec("DROP TABLE SysTab");
        Exec("CREATE TABLE SysTab(PY LONG,MM LONG,NA CHAR(60),KJ CHAR(20),AN CHAR(20),T1 CHAR(20),T13 CHAR(20))");
        Exec("Insert Into SysTab(PY,MM,NA,KJ,AN,T1,T13) Values(2024,0,'','','','','')");
        Entry(db, "1", "原材料", false);
        // The fifth argument fills attribute 0. "1-2" is left without one, so the two goods can be
        // told apart in the attribute column.
        Entry(db, "1-1", "钢板", true, "规格A");
        Entry(db, "1-2", "铜线", true);
        Entry(db, "2", "产成品", false);
        // Comes last because it reads the operator's rights; rows set later need another
        // ReadRights, as in Rights.
        LogIn();
    }
    // The session is unregistered first because the registered pointer leads to a member of this
    // fixture, which is about to be destroyed. The application's hold on the year file ends before
    // the base fixture is torn down.
    void TearDown() override {
        vx::inventory::SetInventorySession(previous);
        app.GetYearFileSession().CloseDatabase();
        AccountDialogFixture::TearDown();
    }
    // Takes the database as an argument so that the paste test can build a second year file in the
    // same way.
    static void MakeInventory(CDaoDatabase& target) {
        CChTables::UpgradeDatabase(&target);
        CChTables::InitNewDatabase(&target, 2024);
    }
    void LogIn() {
        // A result other than 1 fails the test and leaves this helper before the rights are read.
        // The assertion returns from LogIn alone, not from its caller.
        ASSERT_EQ(app.GetYearFileSession().Open(path.c_str(), "002", FALSE, "zpf"), 1);
        app.GetYearFileSession().ReadRights();
    }
    // Writes both rights, granted or withdrawn, and has the logged-in session read them again.
    // Call it before Show, so that the dialog is built under the new rights.
    void Rights(bool setUp, bool opening) {
        SetRight(db, "002", "0702", setUp);
        SetRight(db, "002", "0705", opening);
        app.GetYearFileSession().ReadRights();
    }
    // Stores one catalogue entry through the record class, not by SQL. The code alone gives its
    // place in the tree: "1-1" lies below "1", so a parent is not passed. ISGOODS separates goods
    // from class groups.
    static void Entry(CDaoDatabase& target, const char* code, const char* name, bool goods, const char* nt0 = "") {
        CChSubt e;
        e.KNO() = code;
        e.NA() = name;
        e.ISGOODS() = goods ? "1" : "0";
        e.NT(0) = nt0;
        ASSERT_TRUE(e.Insert(&target, false)) << code;
    }
    // Adds one opening layer of a goods in warehouse "01". The empty YW and GNO are what mark a
    // row as opening, and rn numbers the layer. The price is worked out as my / nu, so nu must not
    // be zero: Layer("1-1", 2, 30, 2) stores a price of 15.
    void Layer(const char* goods, double nu, double my, int rn) {
        Exec(FormatString("Insert Into P3(YW,GNO,CNO,KNO,NU,MY,DJ,F,RN,TT) Values('','','01','%s',%f,%f,%f,1,%d,'01')",
                          goods, nu, my, my / nu, rn)
                 .GetString());
    }
    // Runs the catalogue; the work ends it unless it did.
    int Show(std::function<void(CChCatalogDlg&)> work, int mode = 0, BOOL opening = FALSE, const char* start = "",
             BOOL period = FALSE, const char* periodText = "") {
        // Must be queued before DoModal, which does not return until the dialog has ended.
        Next<CChCatalogDlg>(work);
        CChCatalogDlg dlg(&db, mode, start, "", period, opening, FALSE);
        // Set between construction and DoModal, so that the dialog finds the period when it
        // starts.
        dlg.m_strPeriod = periodText;
        const int result = static_cast<int>(dlg.DoModal());
        // The dialog is local to this call, so the chosen code is kept in a member for checks made
        // after Show returns.
        lastCode = dlg.GetCode();
        return result;
    }
    // Looks among the rows now shown, so a code on another level, or one hidden by the filter,
    // gives -1.
    static int RowOf(CChCatalogDlg& d, const char* code) {
        for (int i = 0; i < d.m_list.GetItemCount(); ++i)
            if (d.m_list.GetItemText(i, 0) == code) return i;
        return -1;
    }
    // Goes one level down the way a user does: select the group, then the list's own command. The
    // group must be on the level now shown, because RowOf finds its row there.
    static void OpenGroup(CChCatalogDlg& d, const char* code) {
        Select(d.m_list, {RowOf(d, code)});
        d.m_list.OnMoveDown();
    }
    static void SetField(CWnd& w, unsigned id, const char* text) { w.SetDlgItemText(static_cast<int>(id), text); }
    // Reads the whole tree straight from the file, groups and goods of all levels in code order,
    // so a test can check what was stored apart from what a list shows.
    Texts Codes() {
        Texts codes;
        CQxDataArray all;
        CChSubt().LoadList(&db, all, kQxWhereSubtree);
        for (INT_PTR i = 0; i < all.GetSize(); ++i) codes.push_back(all[i].m_Text[0]);
        return codes;
    }
    // The goods' opening quantity and amount, "%.2f/%.2f".
    CString Opening(const char* goods) {
        // The empty GNO keeps document rows out of the sum. F is multiplied in as the factor of
        // each row. Layers of 1/10, 3/45 and 4/80 with F 1 give "8.00/135.00".
        const std::string where = std::string(" From P3 Where GNO='' And KNO='") + goods + "'";
        return FormatString("%.2f/%.2f", QueryDouble(&db, ("Select Sum(F*NU)" + where).c_str()),
                            QueryDouble(&db, ("Select Sum(F*MY)" + where).c_str()));
    }

    // Tests change its parameters, ledger flag and operator directly. The dialogs reach the same
    // object through the registered pointer, so a change counts from the next dialog on.
    inventorytest::TestSession inventory;
    IInventorySession* previous = nullptr;
    CString lastCode;
};

TEST_F(ChCatalogDlgTest, TheTopLevelHoldsClassGroupsAndTheNameFilterChangesNothing) {
    Show([](CChCatalogDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("存货目录..."));
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"1", "2"}));
        EXPECT_FALSE(Visible(d, vxres::IDC_CATALOG_WAREHOUSE));
        EXPECT_FALSE(Visible(d, vxres::IDC_CATALOG_TOTAL));
        EXPECT_EQ(Field(d, vxres::IDC_CATALOG_CLOSE), CString("&X.关闭"));
        // Goods cannot stand at the top level, so there the command for a new goods is off while
        // the one for a class group is on.
        for (UINT id : {vxres::ID_NEW, vxres::ID_CATALOG_ADD_LAYER}) EXPECT_FALSE(d.IsCommandAllowed(id)) << id;
        EXPECT_TRUE(d.IsCommandAllowed(vxres::ID_CATALOG_ADD_CLASS));
        OpenGroup(d, "1");
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"1-1", "1-2"}));
        EXPECT_EQ(Column(d.m_list, 2), (Texts{"规格A", ""}));  // the goods attributes below the top level
        EXPECT_EQ(Field(d, vxres::IDC_CATALOG_PARENT), CString("1  原材料"));
        // One button serves two ends: on the top level it closes the catalogue, inside a group it
        // goes back up, and its caption follows the level.
        EXPECT_EQ(Field(d, vxres::IDC_CATALOG_CLOSE), CString("&X.后退"));
        EXPECT_TRUE(d.IsCommandAllowed(vxres::ID_NEW));

        // Typing a filter replaces the level's rows with the matches. The commands that would
        // change or copy the tree are then off, even with a match selected.
        d.SetDlgItemText(vxres::IDC_CATALOG_FILTER, "铜");
        EXPECT_EQ(Column(d.m_list, 0), Texts{"1-2"});
        Select(d.m_list, {0});
        for (UINT id : {vxres::ID_NEW, vxres::ID_MODIFY, vxres::ID_DELETE, vxres::ID_MOVE_UP, vxres::ID_MOVE_DOWN,
                        vxres::ID_CATALOG_ADD_CLASS, UINT(ID_EDIT_COPY), UINT(ID_EDIT_CUT), UINT(ID_EDIT_PASTE)})
            EXPECT_FALSE(d.IsCommandAllowed(id)) << id;
        // Enter on a found goods does nothing while setting up.
        d.SendMessage(WM_COMMAND, vxres::IDC_CATALOG_OPEN);
        EXPECT_FALSE(d.IsEnded());
    });
    // One dialog template in the whole test means the catalogue alone was run, so Enter on the
    // found goods opened no editor.
    EXPECT_EQ(prompts.modalTemplates.size(), 1u);
}

TEST_F(ChCatalogDlgTest, TheNameFilterFindsQuotesAndBracketsAsTyped) {
    // Names the editor refuses, yet older files hold them.
    Exec("Insert Into CH(KNO,NA,ISGOODS,CLAS) Values('1-3','O''Neil[A]','1',2)");
    // A decoy for "[A]": read as a Like pattern, the brackets would mean the single letter A and
    // this name would match too. The quote in "O'Neil" tests the other side, since unescaped it
    // would end the SQL string early.
    Entry(db, "1-4", "ONeilA", true);
    Show([](CChCatalogDlg& d) {
        for (const char* typed : {"O'Neil", "[A]"}) {
            d.SetDlgItemText(vxres::IDC_CATALOG_FILTER, typed);
            EXPECT_EQ(Column(d.m_list, 0), Texts{"1-3"}) << typed;
        }
    });
    EXPECT_TRUE(Asked().empty());
}

TEST_F(ChCatalogDlgTest, WithTheOpeningRightOnlyButtonsAreOffYetEnterEditsTheOpening) {
    Rights(false, true);
    Show([this](CChCatalogDlg& d) {
        // The buttons belong to the set-up right, which is withdrawn here; the opening right does
        // not switch them on even in opening mode.
        for (unsigned id : {vxres::IDC_CATALOG_ADD_CLASS, vxres::IDC_CATALOG_ADD_GOODS, vxres::IDC_CATALOG_MODIFY,
                            vxres::IDC_CATALOG_DELETE})
            EXPECT_FALSE(Enabled(d, id)) << id;
        OpenGroup(d, "1");
        // Queued before the command is sent, because sending it runs the editor modally and
        // returns after the editor has ended.
        Next<CChGoodsDlg>([](CChGoodsDlg& g) {
            EXPECT_EQ(g.GetWindowText(), CString("修改存货..."));
            // With the opening right alone the entry itself is locked, and just the balance can be
            // typed.
            EXPECT_FALSE(Enabled(g, vxres::IDC_GOODS_CODE));
            EXPECT_FALSE(Enabled(g, vxres::IDC_GOODS_NAME));
            EXPECT_TRUE(Enabled(g, vxres::IDC_GOODS_QUANTITY));
            SetField(g, vxres::IDC_GOODS_QUANTITY, "10");
            SetField(g, vxres::IDC_GOODS_PRICE, "2.5");
            SetField(g, vxres::IDC_GOODS_AMOUNT, "25");
            g.SendMessage(WM_COMMAND, IDOK);
            EXPECT_TRUE(g.IsEnded());
        });
        Select(d.m_list, {0});
        d.SendMessage(WM_COMMAND, vxres::IDC_CATALOG_OPEN);
        // The catalogue has read its rows again after the editor. A goods without an opening shows
        // an empty amount, not "0.00".
        EXPECT_EQ(Column(d.m_list, 4), (Texts{"25.00", ""}));
        EXPECT_EQ(Field(d, vxres::IDC_CATALOG_TOTAL), CString("合计: ") + FormatNumber(25, 17, 2, 2, true));
    }, 0, TRUE);
    EXPECT_EQ(Opening("1-1"), CString("10.00/25.00"));
    // The note joins warehouse and goods, here "01" and "1-1". It goes to the opening log because
    // the entry itself was not changed.
    EXPECT_EQ(LogNotes(kOpeningLog), Texts{"修改余额：01_1-1"});

    // Without either right no editor opens at all.
    Rights(false, false);
    // Both uses are tried with the four ways to an editor: open, modify, new goods and new class
    // group. None may get past the missing rights.
    for (BOOL opening : {FALSE, TRUE}) {
        Show([](CChCatalogDlg& d) {
            OpenGroup(d, "1");
            Select(d.m_list, {0});
            d.SendMessage(WM_COMMAND, vxres::IDC_CATALOG_OPEN);
            d.m_list.OnModify();
            d.m_list.OnNew();
            d.AddClassGroup();
        }, 0, opening);
    }
    EXPECT_EQ(prompts.modalTemplates.size(), 4u);  // three catalogues and the one editor
}

// The warehouse is chosen with a click in its open list; the opening typed next belongs to it.
TEST_F(ChCatalogDlgTest, AnOpeningTypedAfterChoosingTheSecondWarehouseIsStoredThere) {
    // The warehouses are replaced so that the order in the list is known: index 1 is "02".
    Exec("Delete From GdLib");
    Exec("Insert Into GdLib(KNO,NA) Values('01','原料库')");
    Exec("Insert Into GdLib(KNO,NA) Values('02','成品库')");
    Rights(false, true);
    Show([this](CChCatalogDlg& d) {
        auto* warehouses = dynamic_cast<CComboBox*>(d.GetDlgItem(static_cast<int>(vxres::IDC_CATALOG_WAREHOUSE)));
        ASSERT_TRUE(warehouses);
        // Goes through the open list, not a plain selection call, so the dialog gets the notice
        // that a user's choice would give it.
        ASSERT_TRUE(vxtest::ChooseInList(warehouses, 1));
        OpenGroup(d, "1");
        Next<CChGoodsDlg>([](CChGoodsDlg& g) {
            SetField(g, vxres::IDC_GOODS_QUANTITY, "4");
            SetField(g, vxres::IDC_GOODS_PRICE, "3");
            SetField(g, vxres::IDC_GOODS_AMOUNT, "12");
            g.SendMessage(WM_COMMAND, IDOK);
        });
        Select(d.m_list, {0});
        d.SendMessage(WM_COMMAND, vxres::IDC_CATALOG_OPEN);
    }, 0, TRUE);
    // Both halves are needed: one row in "02" shows that the choice took effect, none in "01"
    // shows that the first warehouse did not get the balance as well or instead.
    EXPECT_EQ(QueryDouble(&db, "Select Count(*) From P3 Where GNO='' And KNO='1-1' And CNO='02'"), 1.0);
    EXPECT_EQ(QueryDouble(&db, "Select Count(*) From P3 Where GNO='' And KNO='1-1' And CNO='01'"), 0.0);
    EXPECT_EQ(LogNotes(kOpeningLog), Texts{"修改余额：02_1-1"});
}

TEST_F(ChCatalogDlgTest, FirstInLayersShowBelowTheirGoodsAndTheSecondRowEditsTheSecondLayer) {
    // Parameter 12 selects the costing method: 1 keeps the opening in layers, 0 is the average
    // method used further down.
    inventory.parameters.Set(12, 1);
    Layer("1-1", 1, 10, 1);
    Layer("1-1", 2, 30, 2);
    Layer("1-1", 4, 80, 3);
    Show([this](CChCatalogDlg& d) {
        OpenGroup(d, "1");
        // The goods row comes first and carries the sums, 1+2+4 = 7 and 10+30+80 = 120, with its
        // layers below. Row 2 is therefore the second layer, not the second goods. The grand total
        // counts the goods row once, without adding the layers again.
        EXPECT_EQ(Column(d.m_list, 1), (Texts{"钢板", "    单价1：", "    单价2：", "    单价3：", "铜线"}));
        EXPECT_EQ(Column(d.m_list, 2), (Texts{"7", "1", "2", "4", ""}));
        EXPECT_EQ(Column(d.m_list, 4), (Texts{"120.00", "10.00", "30.00", "80.00", ""}));
        EXPECT_EQ(Field(d, vxres::IDC_CATALOG_TOTAL), CString("合计: ") + FormatNumber(120, 17, 2, 2, true));
        // Layer rows are neither deleted nor copied.
        Select(d.m_list, {2});
        EXPECT_FALSE(d.IsCommandAllowed(vxres::ID_DELETE));
        EXPECT_FALSE(d.IsCommandAllowed(ID_EDIT_COPY));
        Next<CChGoodsDlg>([](CChGoodsDlg& g) {
            EXPECT_EQ(Field(g, vxres::IDC_GOODS_QUANTITY), CString("2"));
            EXPECT_EQ(Field(g, vxres::IDC_GOODS_AMOUNT), CString("30.00"));
            SetField(g, vxres::IDC_GOODS_QUANTITY, "3");
            // The old price is cleared because quantity and amount both change; what is stored is
            // judged below by 3 and 45.
            SetField(g, vxres::IDC_GOODS_PRICE, "");
            SetField(g, vxres::IDC_GOODS_AMOUNT, "45");
            g.SendMessage(WM_COMMAND, IDOK);
        });
        d.SendMessage(WM_COMMAND, vxres::IDC_CATALOG_OPEN);
        // The edit shows in the layer and in the sum of its goods: 10+45+80 = 135, while the other
        // two layers stay as they were.
        EXPECT_EQ(Column(d.m_list, 4), (Texts{"135.00", "10.00", "45.00", "80.00", ""}));
        // "增存货年初余额" appends a layer.
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, vxres::ID_NEW, "new");
        menu.AppendMenu(MF_STRING, vxres::ID_OPEN, "open");
        d.AddMenuItems(&menu);
        // The menu already held two items, so position 2 is the first one that AddMenuItems put
        // in.
        EXPECT_EQ(menu.GetMenuItemID(2), vxres::ID_CATALOG_ADD_LAYER);
    }, 0, TRUE);
    EXPECT_EQ(Opening("1-1"), CString("8.00/135.00"));
    // NU and MY are floating-point columns, hence the tolerance in place of an equality test.
    // Together with the total above, this shows that the second layer was rewritten and no fourth
    // one added.
    EXPECT_EQ(Count(db, "Select Count(*) From P3 Where KNO='1-1' And GNO='' And Abs(NU-3)<0.0001 And Abs(MY-45)<0.001"), 1);

    // Under the average method the layer command is absent.
    inventory.parameters.Set(12, 0);
    Show([](CChCatalogDlg& d) {
        OpenGroup(d, "1");
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"1-1", "1-2"}));
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, vxres::ID_NEW, "new");
        menu.AppendMenu(MF_STRING, vxres::ID_OPEN, "open");
        d.AddMenuItems(&menu);
        // Walks the whole menu, since an item in any position would break the rule.
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
            EXPECT_NE(menu.GetMenuItemID(static_cast<int>(i)), vxres::ID_CATALOG_ADD_LAYER);
        EXPECT_FALSE(d.IsCommandAllowed(vxres::ID_CATALOG_ADD_LAYER));
    }, 0, TRUE);
}

// While the editor is open on a layer row, or on the goods row, of 1-1, another workstation changes
// that layer, or renames the goods: 确定 stores nothing, names the goods and keeps the editor open
// with what was typed; closed, it lets the catalogue read its rows again.
TEST_F(ChCatalogDlgTest, AnEditorOfAnEntryChangedElsewhereStoresNothingAndKeepsWhatWasTyped) {
    inventory.parameters.Set(12, 1);
    Layer("1-1", 1, 10, 1);
    Layer("1-1", 2, 30, 2);
    CDaoDatabase other;  // another workstation on the same year file
    other.Open(path.c_str());
    // Built with the same helper and arguments as the expected text, so the test follows the
    // wording wherever it is changed.
    const CString refusal = ListRowRefusal("存货1-1", EListRowChange::kChanged, "保存");
    Show([&](CChCatalogDlg& d) {
        OpenGroup(d, "1");
        Next<CChGoodsDlg>([&](CChGoodsDlg& g) {
            EXPECT_EQ(Field(g, vxres::IDC_GOODS_AMOUNT), CString("30.00"));
            // Changed after the editor has read the layer and before the button is clicked, so the
            // editor's copy is out of date when it tries to store.
            other.Execute("Update P3 Set MY=33 Where KNO='1-1' And RN=2");
            SetField(g, vxres::IDC_GOODS_QUANTITY, "3");
            SetField(g, vxres::IDC_GOODS_AMOUNT, "45");
            vxtest::ClickButton(&g, IDOK);
            EXPECT_FALSE(g.IsEnded());
            EXPECT_EQ(Field(g, vxres::IDC_GOODS_QUANTITY), CString("3"));
            EXPECT_EQ(Asked(), Texts{refusal});
        });
        Select(d.m_list, {2});
        vxtest::ClickButton(&d, vxres::IDC_CATALOG_OPEN);
        // Shows the other workstation's 33 in the layer and 10+33 = 43 in the goods row; the typed
        // 45 is nowhere.
        EXPECT_EQ(Column(d.m_list, 4), (Texts{"43.00", "10.00", "33.00", ""}));

        // Cleared so that the second round can demand exactly one refusal of its own.
        prompts.messages.clear();
        Next<CChGoodsDlg>([&](CChGoodsDlg& g) {
            other.Execute("Update Ch Set NA='热轧钢板' Where KNO='1-1'");
            SetField(g, vxres::IDC_GOODS_NAME, "冷轧钢板");
            vxtest::ClickButton(&g, IDOK);
            EXPECT_FALSE(g.IsEnded());
            EXPECT_EQ(Field(g, vxres::IDC_GOODS_NAME), CString("冷轧钢板"));
            EXPECT_EQ(Asked(), Texts{refusal});
        });
        Select(d.m_list, {0});
        vxtest::ClickButton(&d, vxres::IDC_CATALOG_OPEN);
        // The other workstation's name stands, not the one typed here.
        EXPECT_EQ(Column(d.m_list, 1)[0], CString("热轧钢板"));
    }, 0, TRUE);
    other.Close();
    // Quantity 1+2 = 3 and amount 10+33 = 43: the stored layers with the other workstation's
    // change and nothing from this editor. Both logs stay empty too, as a refused save leaves no
    // note.
    EXPECT_EQ(Opening("1-1"), CString("3.00/43.00"));
    EXPECT_TRUE(LogNotes(kCatalogueLog).empty());
    EXPECT_TRUE(LogNotes(kOpeningLog).empty());
}

TEST_F(ChCatalogDlgTest, ThePeriodPickRefusesBadMonthsAndGivesTheChoice) {
    // Months run from 1 to 12. The first three cases fail on the first month itself: too small,
    // too large, empty. In the last both months are valid, but 5 comes after 3, and the focus goes
    // to the second month instead.
    const struct {
        const char *from, *to;
        unsigned focus;
    } refused[] = {
        {"0", "3", vxres::IDC_CATALOG_FROM_MONTH},
        {"13", "3", vxres::IDC_CATALOG_FROM_MONTH},
        {"", "3", vxres::IDC_CATALOG_FROM_MONTH},
        {"5", "3", vxres::IDC_CATALOG_TO_MONTH},
    };
    for (const auto& c : refused) {
        prompts.messages.clear();
        // A refused pick leaves the dialog open, so it is ended from outside and the result is
        // IDCANCEL.
        EXPECT_EQ(Show([&](CChCatalogDlg& d) {
            EXPECT_EQ(Field(d, vxres::IDC_CATALOG_TIME), CString("时间：2024 年"));
            SetField(d, vxres::IDC_CATALOG_FROM_MONTH, c.from);
            SetField(d, vxres::IDC_CATALOG_TO_MONTH, c.to);
            d.SendMessage(WM_COMMAND, vxres::IDC_CATALOG_OPEN);
            EXPECT_FALSE(d.IsEnded());
            EXPECT_EQ(FocusId(), static_cast<int>(c.focus)) << c.from << c.to;
        }, 1, FALSE, "1-1", TRUE, "20240112"), IDCANCEL);
        EXPECT_EQ(Asked(), Texts{"无效月份！重输。"}) << c.from << c.to;
    }
    // The single digit "2" comes back as "02". The second month is left alone and stays "12", as
    // in the period text "20240112".
    EXPECT_EQ(Show([](CChCatalogDlg& d) {
        SetField(d, vxres::IDC_CATALOG_FROM_MONTH, "2");
        d.SendMessage(WM_COMMAND, vxres::IDC_CATALOG_OPEN);
        EXPECT_TRUE(d.IsEnded());
        EXPECT_EQ(d.m_strFromMonth, CString("02"));
        EXPECT_EQ(d.m_strToMonth, CString("12"));
        EXPECT_TRUE(d.m_strWarehouse.IsEmpty());
    }, 1, FALSE, "1-1", TRUE, "20240112"), IDOK);
    // No row was selected by the test, so the start code handed to the dialog is also the choice.
    EXPECT_EQ(lastCode, CString("1-1"));
}

TEST_F(ChCatalogDlgTest, PickModesEnterClassGroupsOrChooseThem) {
    CString code = "1";
    // PickCode runs its own modal catalogue, so the steps are queued ahead of the call. Its code
    // argument goes both ways: the start code in, the chosen code out.
    Next<CChCatalogDlg>([](CChCatalogDlg& d) {
        // Mode 1 opens inside the group and chooses a goods.
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"1-1", "1-2"}));
        Select(d.m_list, {1});
        d.SendMessage(WM_COMMAND, vxres::IDC_CATALOG_OPEN);
    });
    EXPECT_TRUE(CChCatalogDlg::PickCode(&db, 1, code));
    EXPECT_EQ(code, CString("1-2"));
    // Mode 2 opens at the start code's level with it selected and chooses a group too.
    code = "1-2";
    Next<CChCatalogDlg>([](CChCatalogDlg& d) {
        // Row 1 of the level is "1-2", the start code.
        EXPECT_EQ(GetFirstSelectedItem(&d.m_list), 1);
        d.SendMessage(WM_COMMAND, vxres::IDC_CATALOG_CLOSE);  // back to the top level, "1" selected
        EXPECT_EQ(GetFirstSelectedItem(&d.m_list), 0);
        d.SendMessage(WM_COMMAND, vxres::IDC_CATALOG_OPEN);
    });
    EXPECT_TRUE(CChCatalogDlg::PickCode(&db, 2, code));
    EXPECT_EQ(code, CString("1"));
}

TEST_F(ChCatalogDlgTest, DeleteRefusesAUsedGoodsAndLogsTheOthers) {
    // A document row, as its GNO is filled; it makes "1-1" a goods in use while "1-2" stays free.
    Exec("Insert Into P3(YW,GNO,CNO,KNO,NU,MY,F) Values('1','000001','01','1-1',1,1,1)");
    Show([](CChCatalogDlg& d) {
        OpenGroup(d, "1");
        // Both are selected in one deletion: the refusal of the one must not stop or undo the
        // deletion of the other.
        Select(d.m_list, {0, 1});
        d.SendMessage(WM_COMMAND, vxres::IDC_CATALOG_DELETE);
        EXPECT_EQ(Column(d.m_list, 0), Texts{"1-1"});
    });
    // The refusal is shown once the delete's transaction has ended (through the prompt hook or the message port).
    Texts shown = Asked();
    // Prompts are put first and port messages after them, so the comparison holds whichever of the
    // two ways the refusal took.
    shown.insert(shown.end(), Messages().begin(), Messages().end());
    EXPECT_EQ(shown, (Texts{"真的要删除吗？", "“1-1”已被引用，不能删除！"}));
    EXPECT_EQ(Codes(), (Texts{"1", "1-1", "2"}));
    EXPECT_EQ(LogNotes(kCatalogueLog), Texts{"删除：1-2"});
}

// 删除 leaves the entries another workstation renamed or deleted since the
// catalogue read them, told once the deletion has ended; the others go.
TEST_F(ChCatalogDlgTest, DeleteLeavesEntriesChangedElsewhere) {
    Entry(db, "1-3", "铝锭", true);
    CDaoDatabase other;  // another workstation on the same year file
    other.Open(path.c_str());
    Show([&](CChCatalogDlg& d) {
        OpenGroup(d, "1");
        ASSERT_EQ(Column(d.m_list, 1), (Texts{"钢板", "铜线", "铝锭"}));
        // Both changes come after the catalogue has read its rows, so the list still shows three
        // entries under their old names when they are selected.
        other.Execute("Update Ch Set NA='紫铜线' Where KNO='1-2'");
        other.Execute("Delete From Ch Where KNO='1-3'");
        Select(d.m_list, {0, 1, 2});
        vxtest::ClickButton(&d, vxres::IDC_CATALOG_DELETE);
        EXPECT_EQ(Column(d.m_list, 1), Texts{"紫铜线"});
    });
    other.Close();
    Texts shown = Asked();
    shown.insert(shown.end(), Messages().begin(), Messages().end());
    // The refusals differ by cause: "1-3" is gone, "1-2" has another name. They are expected in
    // this order, the lower row first.
    EXPECT_EQ(shown, (Texts{"真的要删除吗？", ListRowRefusal("存货1-3", EListRowChange::kDeleted),
                            ListRowRefusal("存货1-2", EListRowChange::kChanged)}));
    EXPECT_EQ(Codes(), (Texts{"1", "1-2", "2"}));
    EXPECT_EQ(LogNotes(kCatalogueLog), Texts{"删除：1-1"});
}

TEST_F(ChCatalogDlgTest, PasteCopiesOnlyFromAnotherYearDataFile) {
    CDaoDatabase other;
    // The two sources get the same content and differ in name alone, so it is the name that
    // decides whether the paste is accepted.
    for (const char* name : {"2025.zpf", "notes.txt"}) {
        const std::string otherPath = dir.file(name);
        other.Create(otherPath.c_str());
        MakeSystemTables(other);
        MakeInventory(other);
        Entry(other, "3", "外购件", false);
        Entry(other, "3-1", "螺丝", true);
        Entry(other, "4", "产成品", false);
        other.Close();
        other.Open(otherPath.c_str());
        // Copy both groups there, paste them here at the top level.
        Next<CChCatalogDlg>([](CChCatalogDlg& d) {
            Select(d.m_list, {0, 1});
            d.m_list.OnCopy();
        });
        CChCatalogDlg(&other, 0, "", "", FALSE, FALSE, FALSE).DoModal();
        // The source is closed before the paste. What was copied leads back to the source file,
        // which the paste opens again by its path, as the failure message shows.
        other.Close();
        prompts.messages.clear();
        Show([](CChCatalogDlg& d) { d.m_list.OnPaste(); });
        if (std::string(name) == "2025.zpf") {
            // Two groups were copied, yet "3-1" arrives as well: a group brings its descendants
            // along.
            EXPECT_EQ(Codes(), (Texts{"1", "1-1", "1-2", "2", "3", "3-1", "4"}));
            EXPECT_TRUE(Asked().empty());
        } else {
            EXPECT_EQ(Asked(), Texts{CString("打开源数据库：") + otherPath.c_str() + " 失败！"});
            // The same codes as after the first pass, so the refused paste added nothing.
            EXPECT_EQ(Codes(), (Texts{"1", "1-1", "1-2", "2", "3", "3-1", "4"}));
        }
    }
    const Texts notes = LogNotes(kCatalogueLog);
    // Two notes for three pasted entries: one for each copied group, none for "3-1" below it, and
    // none from the refused file.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], CString("复制：2025 3->2024 3"));
}

// ---- the goods editor ----

class ChGoodsDlgTest : public ChCatalogDlgTest {
protected:
    // Runs the editor from the catalogue's level (opening mode when given) on the row.
    void Edit(const char* level, int row, bool isNew, std::function<void(CChGoodsDlg&)> work, BOOL opening = FALSE) {
        // The work runs inside two nested dialogs, the catalogue and the editor over it. An empty
        // level stays at the top, where the rows are class groups. The editor's steps are queued
        // before the command that opens it.
        Show([&](CChCatalogDlg& d) {
            if (*level) OpenGroup(d, level);
            Select(d.m_list, {row});
            Next<CChGoodsDlg>(work);
            if (isNew) d.SendMessage(WM_COMMAND, vxres::IDC_CATALOG_ADD_GOODS);
            else d.m_list.OnModify();
        }, 0, opening);
    }
};

TEST_F(ChGoodsDlgTest, ANewGoodsStartsFromTheSelectedRowAndStoresItsSegmentAsANumber) {
    Edit("1", 0, true, [](CChGoodsDlg& g) {
        EXPECT_EQ(g.GetWindowText(), CString("新增存货..."));
        EXPECT_EQ(Field(g, vxres::IDC_GOODS_PREFIX), CString("1-"));
        // The proposed segment follows the last one in use, "1-2". Name and attribute are taken
        // over from the selected row 0, so a similar goods needs few changes.
        EXPECT_EQ(Field(g, vxres::IDC_GOODS_CODE), CString("3"));
        EXPECT_EQ(Field(g, vxres::IDC_GOODS_NAME), CString("钢板"));
        EXPECT_EQ(Field(g, vxres::IDC_GOODS_ATTRIBUTE0), CString("规格A"));
        EXPECT_FALSE(Visible(g, vxres::IDC_GOODS_TAX));
        EXPECT_FALSE(Visible(g, vxres::IDC_GOODS_QUANTITY));
        // Leading zeros are dropped when the segment is stored: "007" gives the code "1-7".
        SetField(g, vxres::IDC_GOODS_CODE, "007");
        SetField(g, vxres::IDC_GOODS_NAME, "钢管");
        g.SendMessage(WM_COMMAND, IDOK);
        EXPECT_TRUE(g.IsEnded());
    });
    EXPECT_EQ(Codes(), (Texts{"1", "1-1", "1-2", "1-7", "2"}));
    EXPECT_EQ(LogNotes(kCatalogueLog), Texts{"增加：1-7"});
}

// Adding a class group or a goods opens the editor over the catalogue like every
// dialog, not in the (maximised) main window's bottom-right corner; a remembered
// place comes first.
TEST_F(ChGoodsDlgTest, TheEditorOpensOverTheCatalogueUnlessAPlaceIsRemembered) {
    inventorytest::ScreenMainWindow screen;
    const struct {
        const char* level;
        unsigned command;
        const char* caption;
    } adds[] = {{"", vxres::IDC_CATALOG_ADD_CLASS, "新增类组..."},
                {"1", vxres::IDC_CATALOG_ADD_GOODS, "新增存货..."}};
    for (const auto& a : adds) {
        SCOPED_TRACE(a.caption);
        // The checks sit inside the queued work and would be passed over silently if no editor
        // opened; this flag makes that case fail.
        bool opened = false;
        Show([&](CChCatalogDlg& d) {
            if (*a.level) OpenGroup(d, a.level);
            Select(d.m_list, {0});
            Next<CChGoodsDlg>([&](CChGoodsDlg& g) {
                opened = true;
                EXPECT_EQ(g.GetWindowText(), CString(a.caption));
                inventorytest::ScreenMainWindow::ExpectPlacedOverOwner(g);
            });
            d.SendMessage(WM_COMMAND, a.command);
        });
        EXPECT_TRUE(opened);
    }
    // A window is created at a known place and its position saved under the editor's dialog id, as
    // if the editor had last been closed there. The next editor must start at the same top-left
    // corner, 130, 110.
    CWnd probe;
    ASSERT_TRUE(probe.CreateEx(0, nullptr, "p", WS_POPUP, CRect(130, 110, 230, 160), nullptr, 0));
    screen.store.SaveWindowPos(vxres::IDD_CH_GOODS, &probe);
    CPoint shown;
    Edit("1", 0, true, [&](CChGoodsDlg& g) { shown = screen.TopLeft(g); });
    EXPECT_EQ(shown, CPoint(130, 110));
}

TEST_F(ChGoodsDlgTest, TheSegmentOfAGroupIsLimitedByItsLongestDescendant) {
    // Changing a group's segment changes the start of the codes below it. This code has 11
    // characters after the "1", so the limit of 3 lets it grow to 14 at most.
    Entry(db, "1-1234567890", "深层", false);  // 12 characters below group "1"
    Edit("", 0, false, [](CChGoodsDlg& g) {
        EXPECT_EQ(g.GetWindowText(), CString("修改类组..."));
        EXPECT_EQ(g.m_nCodeLimit, 3);
    });
}

TEST_F(ChGoodsDlgTest, TaxRatesAndAccountsOfATopGroupAreCheckedWithTheLedger) {
    // The account fields of a top group are shown only with the ledger; without it the tax rate
    // stands alone.
    inventory.ledger = true;
    Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('1403','原材料',1,'0','0','')");
    Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('1601','固定资产',1,'0','0','')");
    Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('1405','库存商品',1,'0','0','')");
    // An AST row for 1601 makes this account taken elsewhere, although it exists in Subt like the
    // others.
    Exec("Insert Into AST(KNO,MO,ZO) Values('1601','','')");
    // An opening row below group "2". No entry "2-1" is in the catalogue, so the group's stock is
    // found by the code in P3.
    Exec("Insert Into P3(YW,GNO,CNO,KNO,NU,MY,F) Values('','','01','2-1',1,1,1)");
    // The first two rates lie just above 100 and below 0. Then 17 is a valid rate, so the check
    // gets as far as the account: 9999 does not exist, 1601 is already taken.
    const struct {
        const char *tax, *account;
        const char* message;
        unsigned focus;
    } refused[] = {
        {"100.01", "", "税率不合理！", vxres::IDC_GOODS_TAX},
        {"-1", "", "税率不合理！", vxres::IDC_GOODS_TAX},
        {"17", "9999", "库存科目不合适！", vxres::IDC_GOODS_ATTRIBUTE0},
        {"17", "1601", "库存科目已作他用！", vxres::IDC_GOODS_ATTRIBUTE0},
    };
    for (const auto& c : refused) {
        prompts.messages.clear();
        Edit("", 0, false, [&](CChGoodsDlg& g) {
            EXPECT_TRUE(Visible(g, vxres::IDC_GOODS_TAX));
            EXPECT_TRUE(Visible(g, vxres::IDC_GOODS_ACCOUNT0 + 4));
            EXPECT_EQ(Field(g, vxres::IDC_GOODS_CAPTION0), CString("库存科目"));
            SetField(g, vxres::IDC_GOODS_TAX, c.tax);
            SetField(g, vxres::IDC_GOODS_ATTRIBUTE0, c.account);
            g.SendMessage(WM_COMMAND, IDOK);
            EXPECT_FALSE(g.IsEnded()) << c.message;
            EXPECT_EQ(FocusId(), static_cast<int>(c.focus)) << c.message;
        }, TRUE);
        EXPECT_EQ(Asked(), Texts{c.message});
    }
    // Group "2" has stock rows: its stock account cannot change.
    prompts.messages.clear();
    // Account 1405 exists and is free, so the refusal comes from the group's stock rows and not
    // from the account checks above.
    Edit("", 1, false, [](CChGoodsDlg& g) {
        SetField(g, vxres::IDC_GOODS_ATTRIBUTE0, "1405");
        g.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(g.IsEnded());
    }, TRUE);
    EXPECT_EQ(Asked(), Texts{"该类组存货有余额或发生额，不能修改！"});
    // None of the five refused attempts has left a link behind.
    EXPECT_EQ(Count(db, "Select Count(*) From ZwCh"), 0);

    // Exactly 100 is a rate; the account is linked and marked in use.
    Edit("", 0, false, [](CChGoodsDlg& g) {
        SetField(g, vxres::IDC_GOODS_TAX, "100");
        SetField(g, vxres::IDC_GOODS_ATTRIBUTE0, "1403");
        g.SendMessage(WM_COMMAND, IDOK);
        EXPECT_TRUE(g.IsEnded());
    }, TRUE);
    CZwChRecord link;
    ASSERT_TRUE(link.Read("01", "1", &db));
    EXPECT_DOUBLE_EQ(link.TaxRate, 100);
    EXPECT_EQ(link.ZNO[0], CString("1403"));
    // The account was inserted with OP '0'; linking it sets the mark to '1'.
    EXPECT_EQ(Text(db, "Select RTrim(OP) From Subt Where KNO='1403'"), CString("1"));
    EXPECT_EQ(LogNotes(kCatalogueLog), Texts{"修改：1->1"});
}

TEST_F(ChGoodsDlgTest, EnterInAnAccountFieldPicksUnlessItHoldsALowestLevelAccount) {
    inventory.ledger = true;
    Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('1403','原材料',1,'0','0','')");
    Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('1405','库存商品',1,'0','0','')");
    Exec("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN) Values('1405-01','甲',2,'0','0','')");
    // An empty field and 1405, which has 1405-01 below it, need a pick. 1403 has nothing below it
    // and can be used as typed.
    for (const char* typed : {"", "1405", "1403"}) {
        // The list of templates grows over all passes of the loop, so the difference is what
        // counts.
        const std::size_t before = prompts.modalTemplates.size();
        Edit("", 0, false, [&](CChGoodsDlg& g) {
            SetField(g, vxres::IDC_GOODS_ATTRIBUTE0, typed);
            // Enter acts on the field with the focus, so the focus must be in the account field
            // before the command is sent.
            g.GotoDlgCtrl(g.GetDlgItem(vxres::IDC_GOODS_ATTRIBUTE0));
            g.SendMessage(WM_COMMAND, CQxDlg::kEnterCommand);
            EXPECT_FALSE(g.IsEnded());
        }, TRUE);
        // The catalogue and the editor, and the account directory unless a lowest-level account was typed.
        EXPECT_EQ(prompts.modalTemplates.size() - before, std::string(typed) == "1403" ? 2u : 3u) << typed;
        EXPECT_EQ(prompts.modalTemplates.back() == 860u, std::string(typed) != "1403") << typed;
    }
}

TEST_F(ChGoodsDlgTest, ATaxRateAloneIsKeptWithoutTheLedger) {
    Edit("", 0, false, [](CChGoodsDlg& g) {
        EXPECT_FALSE(Visible(g, vxres::IDC_GOODS_ACCOUNT0));
        SetField(g, vxres::IDC_GOODS_TAX, "13");
        g.SendMessage(WM_COMMAND, IDOK);
        EXPECT_TRUE(g.IsEnded());
    }, TRUE);
    // The rate was typed for group "1" and is asked for goods "1-1", which takes it from its
    // group.
    EXPECT_DOUBLE_EQ(vx::inventory::GetGoodsTaxRate("01", "1-1", &db), 13);
    Show([](CChCatalogDlg& d) { EXPECT_EQ(Column(d.m_list, 5), (Texts{"13", ""})); }, 0, TRUE);
}

TEST_F(ChGoodsDlgTest, TheUnitPriceFollowsQuantityAndAmountOfTheSameSign) {
    // The price is amount divided by quantity: 10 / 4 and -10 / -4 both give 2.5. It stays empty
    // for a zero quantity, and for -4 with 10, where the price would be negative.
    const struct {
        const char *quantity, *amount, *price;
    } cases[] = {{"4", "10", "2.5"}, {"0", "10", ""}, {"-4", "10", ""}, {"-4", "-10", "2.5"}};
    for (const auto& c : cases) {
        Edit("1", 0, false, [&](CChGoodsDlg& g) {
            SetField(g, vxres::IDC_GOODS_QUANTITY, c.quantity);
            SetField(g, vxres::IDC_GOODS_AMOUNT, c.amount);
            // The amount typed, a click into the quantity leaves its field (in the active dialog:
            // on a real display the window manager activates it a moment later).
            g.GetWidget()->activateWindow();
            ASSERT_TRUE(vxtest::WaitUntilActive(g.GetWidget()));
            // The first click puts the focus into the amount, so that the second one really takes
            // it away; leaving the field is what sets the price.
            vxtest::UserClick(g.GetDlgItem(vxres::IDC_GOODS_AMOUNT), CPoint(4, 4));
            vxtest::UserClick(g.GetDlgItem(vxres::IDC_GOODS_QUANTITY), CPoint(4, 4));
            EXPECT_EQ(CWnd::GetFocus(), g.GetDlgItem(vxres::IDC_GOODS_QUANTITY));
            EXPECT_EQ(Field(g, vxres::IDC_GOODS_PRICE), CString(c.price)) << c.quantity << c.amount;
        }, TRUE);
    }
}

TEST_F(ChGoodsDlgTest, AnOpeningNumberTooLargeToStoreIsRefusedAtItsField) {
    // Counted before the attempt, to show below that the refusal came before any row was written.
    const long rows = QueryLong(&db, "Select Count(*) From P3");
    Edit("1", 0, false, [&](CChGoodsDlg& g) {
        SetField(g, vxres::IDC_GOODS_QUANTITY, "2");
        SetField(g, vxres::IDC_GOODS_PRICE, "");
        // The quantity is fine and the price empty, so the amount is the one value that can be
        // refused; the message and the focus must both point to it.
        SetField(g, vxres::IDC_GOODS_AMOUNT, "99999999999999");
        g.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(g.IsEnded());
        EXPECT_EQ(FocusId(), static_cast<int>(vxres::IDC_GOODS_AMOUNT));
        // Ended with cancel, so that nothing is stored on the way out.
        g.EndDialog(IDCANCEL);
    }, TRUE);
    EXPECT_EQ(Asked(), Texts{"存货1-1期初“金额”的数值99999999999999无效！"});
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From P3"), rows);
}

TEST_F(ChGoodsDlgTest, TheUnitPriceFollowsWhenTheFocusLeavesTheAmount) {
    // The user's way: Tab out of the amount; the focus leaves while the key is still being handled.
    Edit("1", 0, false, [&](CChGoodsDlg& g) {
        g.GetWidget()->activateWindow();
        ASSERT_TRUE(vxtest::WaitUntilActive(g.GetWidget()));
        // The quantity is filled first and the amount last, so the focus is in the amount when Tab
        // is pressed.
        g.GetDlgItem(vxres::IDC_GOODS_QUANTITY)->SetFocus();
        SetField(g, vxres::IDC_GOODS_QUANTITY, "4");
        g.GetDlgItem(vxres::IDC_GOODS_AMOUNT)->SetFocus();
        SetField(g, vxres::IDC_GOODS_AMOUNT, "10");
        QWidget* amount = g.GetDlgItem(vxres::IDC_GOODS_AMOUNT)->GetWidget();
        ASSERT_TRUE(amount->hasFocus());
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // sendEvent handles the key before it returns, so the focus has already moved and the
        // price can be checked at once, without waiting.
        QCoreApplication::sendEvent(amount, &tab);
        ASSERT_FALSE(amount->hasFocus());
        EXPECT_EQ(Field(g, vxres::IDC_GOODS_PRICE), CString("2.5"));
    }, TRUE);
}

}  // namespace
