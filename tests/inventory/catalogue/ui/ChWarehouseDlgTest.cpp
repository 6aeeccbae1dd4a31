// The warehouse list and editor on real year files, driven through their own
// commands: the code checks of the editor, the proposed next code, deletion of
// used and unused warehouses, paste and cut between year files, the pick mode
// and the rights that every changing command needs.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "EditorPlacement.h"
#include "core/db/ListRowRefusal.h"
#include "inventory/catalogue/ChTables.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/catalogue/InventoryFixture.h"
#include "inventory/catalogue/ui/ChWarehouseListDlg.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/ui/AccountDialogFixture.h"
#include "res/InventoryDialogResources.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

using namespace ledgertest;

namespace {

constexpr LONG kWarehouseLog = 700;  // module 7, operation 0

class ChWarehouseDlgTest : public AccountDialogFixture {
protected:
    void SetUp() override {
        AccountDialogFixture::SetUp();
        MakeInventory(db);
        previous = vx::inventory::SetInventorySession(&inventory);
        inventory.operatorNo = "002";
        SetRight(db, "002", "0701");
        // The year facts the log-in reads.
        Exec("DROP TABLE SysTab");
        Exec("CREATE TABLE SysTab(PY LONG,MM LONG,NA CHAR(60),KJ CHAR(20),AN CHAR(20),T1 CHAR(20),T13 CHAR(20))");
        Exec("Insert Into SysTab(PY,MM,NA,KJ,AN,T1,T13) Values(2024,0,'','','','','')");
        LogIn();
    }
    void TearDown() override {
        vx::inventory::SetInventorySession(previous);
        app.GetYearFileSession().CloseDatabase();
        AccountDialogFixture::TearDown();
    }
    static void MakeInventory(CDaoDatabase& target) {
        CChTables::UpgradeDatabase(&target);
        CChTables::InitNewDatabase(&target, 2024);
    }
    void LogIn() {
        ASSERT_EQ(app.GetYearFileSession().Open(path.c_str(), "002", FALSE, "zpf"), 1);
        app.GetYearFileSession().ReadRights();
    }
    static void Warehouse(CDaoDatabase& target, const char* code, const char* name) {
        target.Execute(CString("Insert Into GdLib(KNO,NA) Values('") + code + "','" + name + "')");
    }
    void StockLine(const char* warehouse) {
        Exec(std::string("Insert Into P3(YW,GNO,CNO,KNO,NU,F) Values('1','000001','") + warehouse + "','01',1,1)");
    }
    // Runs the list dialog on the database; the work ends it unless it did.
    int Show(CDaoDatabase* pDatabase, std::function<void(CChWarehouseListDlg&)> work, const char* code = "",
             BOOL bPick = FALSE, CString* chosen = nullptr) {
        Next<CChWarehouseListDlg>(work);
        CChWarehouseListDlg dlg(pDatabase, code, bPick);
        const int result = static_cast<int>(dlg.DoModal());
        if (chosen) *chosen = dlg.GetCode();
        return result;
    }
    static void Fields(CChWarehouseDlg& e, const char* code, const char* name) {
        e.SetDlgItemText(vxres::IDC_WAREHOUSE_CODE, code);
        e.SetDlgItemText(vxres::IDC_WAREHOUSE_NAME, name);
        e.SendMessage(WM_COMMAND, IDOK);
    }
    Texts Codes() {
        Texts codes;
        CGdLibArray all;
        vx::inventory::ReadWarehouses(all, &db);
        for (INT_PTR i = 0; i < all.GetSize(); ++i) codes.push_back(all[i].KNO);
        return codes;
    }
    // The notes as the log keeps them (without trailing blanks).
    Texts LogNotes() { return AccountDialogFixture::LogNotes(kWarehouseLog); }

    inventorytest::TestSession inventory;
    IInventorySession* previous = nullptr;
};

TEST_F(ChWarehouseDlgTest, TheListShowsTheAttributeColumnsAndSelectsTheGivenCode) {
    Warehouse(db, "02", "二号库");
    Show(&db, [](CChWarehouseListDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("存货存放仓库目录"));
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"01", "02"}));
        EXPECT_EQ(Column(d.m_list, 1), (Texts{"仓库一", "二号库"}));
        EXPECT_EQ(d.m_list.GetColumnCount(), 5);
        EXPECT_EQ(GetFirstSelectedItem(&d.m_list), 1);
    }, "02");
}

TEST_F(ChWarehouseDlgTest, TheEditorRefusesBadCodesAndNamesWithItsFocusAndStoresTwoDigits) {
    const struct {
        const char *code, *name, *message;
        unsigned focus;
    } refused[] = {
        {"0", "二号库", "代码的范围应在01至99之间，请重新给定代码！", vxres::IDC_WAREHOUSE_CODE},
        {"00", "二号库", "代码的范围应在01至99之间，请重新给定代码！", vxres::IDC_WAREHOUSE_CODE},
        {"", "二号库", "代码的范围应在01至99之间，请重新给定代码！", vxres::IDC_WAREHOUSE_CODE},
        {"5", "", "名称不能为空，请重新录入名称！", vxres::IDC_WAREHOUSE_NAME},
        {"1", "二号库", "该代码对应的仓库已存在，请重新给定代码！", vxres::IDC_WAREHOUSE_CODE},
    };
    for (const auto& c : refused) {
        prompts.messages.clear();
        Show(&db, [&](CChWarehouseListDlg& d) {
            Next<CChWarehouseDlg>([&](CChWarehouseDlg& e) {
                EXPECT_EQ(e.GetWindowText(), CString("新增仓库"));
                EXPECT_EQ(Field(e, vxres::IDC_WAREHOUSE_CODE), CString("02"));
                // The new warehouse starts from the selected one's name.
                EXPECT_EQ(Field(e, vxres::IDC_WAREHOUSE_NAME), CString("仓库一"));
                EXPECT_EQ(Field(e, vxres::IDC_WAREHOUSE_ATTRIBUTE_LABEL0 + 4), CString("仓管员"));
                EXPECT_TRUE(Visible(e, vxres::IDC_WAREHOUSE_ATTRIBUTE0 + 4));
                EXPECT_FALSE(Visible(e, vxres::IDC_WAREHOUSE_ATTRIBUTE0 + 6));
                Fields(e, c.code, c.name);
                EXPECT_FALSE(e.IsEnded()) << c.message;
                EXPECT_EQ(FocusId(), static_cast<int>(c.focus)) << c.message;
            });
            Select(d.m_list, {0});
            d.m_list.OnNew();
        });
        EXPECT_EQ(Asked(), Texts{c.message});
        EXPECT_EQ(Codes(), Texts{"01"});
    }
    EXPECT_TRUE(LogNotes().empty());

    Show(&db, [&](CChWarehouseListDlg& d) {
        Next<CChWarehouseDlg>([](CChWarehouseDlg& e) { Fields(e, "5", "五号库"); });
        d.m_list.OnNew();
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"01", "05"}));
        EXPECT_EQ(GetFirstSelectedItem(&d.m_list), 1);
        // Modify carries the changed code; the log names both.
        Next<CChWarehouseDlg>([](CChWarehouseDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("修改仓库属性"));
            Fields(e, "7", "七号库");
        });
        d.m_list.OnModify();
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"01", "07"}));
    });
    EXPECT_EQ(LogNotes(), (Texts{"增加：05", "修改：05->07"}));
}

// The editor opens over the list like every dialog, not in the (maximised) main
// window's bottom-right corner, and where it was last left once it was moved.
TEST_F(ChWarehouseDlgTest, TheEditorOpensOverTheListThenWhereItWasLeft) {
    inventorytest::ScreenMainWindow screen;
    Show(&db, [&](CChWarehouseListDlg& d) {
        Next<CChWarehouseDlg>([&](CChWarehouseDlg& e) {
            inventorytest::ScreenMainWindow::ExpectPlacedOverOwner(e);
            e.SetWindowPos(nullptr, 130, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        });
        d.m_list.OnNew();
        CPoint reopened;
        Next<CChWarehouseDlg>([&](CChWarehouseDlg& e) { reopened = screen.TopLeft(e); });
        Select(d.m_list, {0});
        d.m_list.OnModify();
        EXPECT_EQ(reopened, CPoint(130, 110));
    });
}

TEST_F(ChWarehouseDlgTest, AfterNinetyNineTheProposedCodeIsRefused) {
    Warehouse(db, "99", "末号库");
    Show(&db, [&](CChWarehouseListDlg& d) {
        Next<CChWarehouseDlg>([](CChWarehouseDlg& e) {
            EXPECT_EQ(Field(e, vxres::IDC_WAREHOUSE_CODE), CString("00"));
            e.SendMessage(WM_COMMAND, IDOK);
            EXPECT_FALSE(e.IsEnded());
        });
        d.m_list.OnNew();
    });
    EXPECT_EQ(Asked(), Texts{"代码的范围应在01至99之间，请重新给定代码！"});
    EXPECT_EQ(Codes(), (Texts{"01", "99"}));
}

TEST_F(ChWarehouseDlgTest, DeleteGoesOnPastAUsedWarehouseAndLogsTheOthersOnce) {
    Warehouse(db, "02", "二号库");
    Warehouse(db, "03", "三号库");
    StockLine("02");
    Show(&db, [](CChWarehouseListDlg& d) {
        Select(d.m_list, {0, 1, 2});
        d.m_list.OnDelete();
        EXPECT_EQ(Column(d.m_list, 0), Texts{"02"});
    });
    EXPECT_EQ(Asked(), Texts{"02：该代码对应的仓库本年度内已发生业务或有余额，不能删除！"});
    EXPECT_EQ(Codes(), Texts{"02"});
    EXPECT_EQ(LogNotes(), Texts{"删除：01 03"});
}

// 删除 from the menu, and the editor opened from the list, leave a warehouse
// another workstation changed or deleted since the list read it: each is
// named, the others go, and the list shows what is stored.
TEST_F(ChWarehouseDlgTest, AStaleWarehouseIsNeitherDeletedNorWrittenOver) {
    Warehouse(db, "02", "二号库");
    Warehouse(db, "03", "三号库");
    Warehouse(db, "04", "四号库");
    CDaoDatabase other;  // another workstation on the same year file
    other.Open(path.c_str());
    Show(&db, [&](CChWarehouseListDlg& d) {
        other.Execute("Update GdLib Set NA='贰号库' Where KNO='02'");
        other.Execute("Delete From GdLib Where KNO='03'");
        Select(d.m_list, {1, 2, 3});
        ChooseFromMenu(prompts, d.m_list, 1, vxres::ID_DELETE);
        EXPECT_EQ(Column(d.m_list, 1), (Texts{"仓库一", "贰号库"}));

        // The editor's OK meets the row changed elsewhere: it ends rather than refuse every OK alike.
        other.Execute("Update GdLib Set NA='总库' Where KNO='01'");
        Next<CChWarehouseDlg>([](CChWarehouseDlg& e) {
            Fields(e, "01", "主库");
            EXPECT_TRUE(e.IsEnded());
        });
        Select(d.m_list, {0});
        ChooseFromMenu(prompts, d.m_list, 0, vxres::ID_MODIFY);
        EXPECT_EQ(Column(d.m_list, 1), (Texts{"总库", "贰号库"}));
        // Opened again on the row as it is now, the editor stores.
        Next<CChWarehouseDlg>([](CChWarehouseDlg& e) {
            EXPECT_EQ(Field(e, vxres::IDC_WAREHOUSE_NAME), CString("总库"));
            Fields(e, "01", "主库");
            EXPECT_TRUE(e.IsEnded());
        });
        ChooseFromMenu(prompts, d.m_list, 0, vxres::ID_MODIFY);
        EXPECT_EQ(Column(d.m_list, 1), (Texts{"主库", "贰号库"}));
    });
    other.Close();
    EXPECT_EQ(Asked(), (Texts{ListRowRefusal("仓库02", EListRowChange::kChanged),
                              ListRowRefusal("仓库03", EListRowChange::kDeleted),
                              ListRowRefusal("仓库01", EListRowChange::kChanged, "保存")}));
    EXPECT_EQ(Codes(), (Texts{"01", "02"}));
    EXPECT_EQ(LogNotes(), (Texts{"删除：04", "修改：01->01"}));
}

TEST_F(ChWarehouseDlgTest, PasteNumbersAfterTheLastCodeAndACutKeepsAUsedSource) {
    CDaoDatabase other;
    const std::string otherPath = dir.file("2025.zpf");
    other.Create(otherPath.c_str());
    MakeSystemTables(other);
    MakeInventory(other);
    SetRight(other, "002", "0701");  // a cut deletes in the source file under its rights
    Warehouse(other, "04", "外四库");
    other.Execute("Insert Into P3(YW,GNO,CNO,KNO,NU,F) Values('1','000001','01','01',1,1)");
    // An empty target: the pasted rows are numbered from 01.
    Exec("Delete From GdLib");
    Show(&other, [](CChWarehouseListDlg& d) {
        Select(d.m_list, {0, 1});
        d.m_list.OnCut();
    });
    Show(&db, [](CChWarehouseListDlg& d) {
        d.m_list.OnPaste();
        EXPECT_EQ(Column(d.m_list, 0), (Texts{"01", "02"}));
        EXPECT_EQ(Column(d.m_list, 1), (Texts{"仓库一", "外四库"}));
        EXPECT_EQ(d.m_list.GetSelectedCount(), 2u);
    });
    // The used source warehouse stays beside its copy; the unused one moved.
    EXPECT_EQ(Asked(), Texts{"01：该代码对应的仓库本年度内已发生业务或有余额，不能删除！"});
    EXPECT_EQ(Count(other, "Select Count(*) From GdLib"), 1);
    EXPECT_EQ(Text(other, "Select Trim(KNO) From GdLib"), CString("01"));
    EXPECT_EQ(LogNotes(), Texts{"移动：01 02"});
    other.Close();
}

TEST_F(ChWarehouseDlgTest, PasteReadsOnlyAnExistingYearDataFile) {
    // A copy from a file that is no year data file (or is gone) opens nothing there.
    for (const char* name : {"notes.txt", "2025.zpf"}) {
        prompts.messages.clear();
        CDaoDatabase other;
        const std::string otherPath = dir.file(name);
        other.Create(otherPath.c_str());
        MakeSystemTables(other);
        MakeInventory(other);
        Show(&other, [](CChWarehouseListDlg& d) {
            Select(d.m_list, {0});
            d.m_list.OnCut();
        });
        other.Close();
        if (std::string(name) == "2025.zpf") std::remove(otherPath.c_str());
        Show(&db, [](CChWarehouseListDlg& d) { d.m_list.OnPaste(); });
        EXPECT_EQ(Asked(), Texts{CString("不能打开复制仓库的数据文件：\n") + otherPath.c_str()}) << name;
        EXPECT_EQ(Codes(), Texts{"01"}) << name;
        if (std::string(name) == "notes.txt") {
            other.Open(otherPath.c_str());
            EXPECT_EQ(Count(other, "Select Count(*) From GdLib"), 1);
            other.Close();
        }
    }
    EXPECT_TRUE(LogNotes().empty());
}

TEST_F(ChWarehouseDlgTest, PickModeChoosesTheSelectedWarehouse) {
    Warehouse(db, "02", "二号库");
    CString chosen;
    EXPECT_EQ(Show(&db, [](CChWarehouseListDlg& d) {
        Select(d.m_list, {1});
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_TRUE(d.IsEnded());
    }, "01", TRUE, &chosen), IDOK);
    EXPECT_EQ(chosen, CString("02"));
    // Without the pick flag OK opens the selected warehouse for modifying.
    Show(&db, [this](CChWarehouseListDlg& d) {
        Next<CChWarehouseDlg>([](CChWarehouseDlg& e) { EXPECT_EQ(e.GetWindowText(), CString("修改仓库属性")); });
        Select(d.m_list, {1});
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
    });
    EXPECT_EQ(prompts.modalTemplates.back(), vxres::IDD_CH_WAREHOUSE);
}

TEST_F(ChWarehouseDlgTest, WithoutTheRightNoCommandChangesWarehouses) {
    Warehouse(db, "02", "二号库");
    SetRight(db, "002", "0701", false);
    app.GetYearFileSession().ReadRights();
    Show(&db, [](CChWarehouseListDlg& d) {
        Select(d.m_list, {0});
        d.m_list.OnCopy();
        for (UINT id : {vxres::ID_NEW, vxres::ID_OPEN, vxres::ID_MODIFY, vxres::ID_DELETE, UINT(ID_EDIT_CUT),
                        UINT(ID_EDIT_PASTE)}) {
            EXPECT_FALSE(d.m_list.IsCommandEnabled(id)) << id;
            d.m_list.SendMessage(WM_COMMAND, id);
        }
        d.m_list.OnNew();
        d.m_list.OnDelete();
        d.m_list.OnPaste();
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
    });
    EXPECT_EQ(prompts.modalTemplates.size(), 1u);  // the list itself
    EXPECT_EQ(Codes(), (Texts{"01", "02"}));
    EXPECT_TRUE(LogNotes().empty());
}

}  // namespace
