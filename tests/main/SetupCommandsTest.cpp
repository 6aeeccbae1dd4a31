// The set-up commands of the modules' settings menus on the product with a
// logged-in year file: their enabling rules, the dialogs they open with the
// arguments each gets, and the entry-template variable table.
#include <gtest/gtest.h>

#include <functional>

#include "admin/ui/VariableTableDlg.h"
#include "formula/FormulaVarTable.h"
#include "inventory/catalogue/ui/ChCatalogDlg.h"
#include "inventory/catalogue/ui/ChWarehouseListDlg.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/accounts/ui/CurrencyDlg.h"
#include "ledger/vouchers/ui/DepreciationDlg.h"
#include "ledger/vouchers/ui/EntryTemplateDlg.h"
#include "main/CommandsFixture.h"
#include "platform/win/Menu.h"
#include "platform/win/Resources.h"

namespace {

using vxtest::CommandsFixture;

// Sends menu commands to the product with a year file open and looks at the dialogs from inside.
// Dialogs are modal, so a test queues a driver first and then issues the command; the driver runs
// while the dialog is open and must end it. Run wraps this for dialogs that are only inspected and
// then cancelled. Tests that need OK, or a change before the end, queue their own driver and call
// Command directly. The enabling test opens no dialog and only asks for each command's state under
// given rights.
struct SetupCommandsTest : CommandsFixture {
    // Runs the command; the driver sees the dialog it opened, which is then cancelled.
    void Run(UINT id, const std::function<void(CDialog&)>& check) {
        // Queued before the command is sent, because Command returns only after the modal dialog
        // has ended. The check is copied into the driver.
        prompts.modalDrivers.push_back([check](CDialog& d) {
            check(d);
            d.EndDialog(IDCANCEL);
        });
        EXPECT_TRUE(Command(id)) << id;
        // A driver still in the queue means that the command opened no dialog; it would be left
        // waiting for a later one.
        EXPECT_TRUE(prompts.modalDrivers.empty()) << id;
    }
};

TEST_F(SetupCommandsTest, RightsAndDocumentWindowsEnableTheCommands) {
    LogInAs("102");
    // These rights cover the commands expected to be enabled below, and none of those expected to
    // be grey.
    SetRights("102", {"0002", "0601", "0602", "0603", "0607", "0701", "0706"});
    EXPECT_FALSE(Enabled(43503));  // 年初科目余额... without "0112"
    EXPECT_TRUE(Enabled(43502));   // 会计科目(&S)... always
    for (UINT id : {43504u, 43505u, 43119u, 43506u, 43714u, 43508u, 44202u, 44207u}) EXPECT_FALSE(Enabled(id)) << id;
    for (UINT id : {43501u, 43507u, 44101u, 44102u, 44103u, 44106u, 44201u, 44203u, 44208u, 44210u})
        EXPECT_TRUE(Enabled(id)) << id;
    // Grants what the grey commands lacked: the same eight ids and 43503 now turn on.
    SetRights("102", {"0112", "0120", "0121", "0123", "0119", "0131", "0212", "0702", "0705"});
    for (UINT id : {43503u, 43504u, 43505u, 43119u, 43506u, 43714u, 43508u, 44202u, 44207u})
        EXPECT_TRUE(Enabled(id)) << id;

    // A document window greys the payroll set-up, the data formats and the
    // costing method whatever the rights; the others stay.
    SetRights("102", {"0002", "0601", "0602", "0603", "0607", "0701", "0706", "0112"});
    // The rights just set enabled every command checked below while no document was open (43503
    // through "0112"), so one that is grey now is grey because of the window alone.
    OpenDocument();
    for (UINT id : {44101u, 44102u, 44103u, 44106u, 44208u, 44210u}) EXPECT_FALSE(Enabled(id)) << id;
    for (UINT id : {43501u, 43502u, 43503u, 43507u, 44201u, 44203u}) EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(SetupCommandsTest, BothSettingsMenusOpenTheOneCurrencyDialog) {
    // 309 and 310 are the menus of the ledger and the cashier book, modules 1 and 2.
    for (UINT menuId : {309u, 310u}) {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(menuId));
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        bool found = false;
        // Separators and nested popups do not return a command's id, so they cannot match by
        // accident.
        for (UINT i = 0; i < popup->GetMenuItemCount(); ++i)
            found = found || popup->GetMenuItemID(static_cast<int>(i)) == 43501u;
        EXPECT_TRUE(found) << menuId;
    }
    // One run is enough for both menus, since both carry the same command id. The dialog must work
    // on the open year file's database.
    Run(43501, [this](CDialog& d) {
        auto& dlg = dynamic_cast<CCurrencyDlg&>(d);
        EXPECT_EQ(dlg.GetDatabase(), Db());
        EXPECT_EQ(d.GetTemplateID(), 863u);
        EXPECT_EQ(d.GetWindowText(), CString("外币币种设置..."));
        EXPECT_EQ(d.GetDlgItem(IDCANCEL)->GetWindowText(), CString("&X.关闭"));
    });
}

TEST_F(SetupCommandsTest, EachCommandOpensItsDialogWithItsArguments) {
    // Five commands share one account dialog and differ only in two arguments: which book's
    // accounts it shows and whether opening balances are edited. 43502 and 44203 pass the same
    // pair.
    struct AccountCase {
        UINT id;
        BOOL ledger;
        BOOL opening;
    };
    for (const AccountCase& c :
         {AccountCase{43502, TRUE, FALSE}, AccountCase{43503, TRUE, TRUE}, AccountCase{43507, FALSE, FALSE},
          AccountCase{43508, FALSE, TRUE}, AccountCase{44203, TRUE, FALSE}}) {
        // Capturing by reference is sound here, because Run returns only after the driver has
        // finished with the loop variable.
        Run(c.id, [&](CDialog& d) {
            // A cast to a reference throws if the command opened another kind of dialog, so the
            // cast also checks the type.
            auto& dlg = dynamic_cast<CAccountDirDlg&>(d);
            EXPECT_EQ(dlg.m_nLedger, c.ledger ? 1 : 0) << c.id;
            EXPECT_EQ(dlg.m_bOpening, c.opening) << c.id;
            EXPECT_EQ(dlg.m_pDatabase, Db());
            EXPECT_EQ(dlg.m_nMode, 0);
            EXPECT_FALSE(dlg.m_bQuery);
            EXPECT_TRUE(dlg.m_strCode.IsEmpty());
            EXPECT_EQ(d.GetTemplateID(), 860u);
            // The caption follows the opening argument alone; both books show the same two texts.
            EXPECT_EQ(d.GetWindowText(), CString(c.opening ? "设置修改账户、调整年初账户余额" : "设置或修改账户"));
            EXPECT_EQ(dlg.m_nThisBook, 1);
            EXPECT_EQ(dlg.m_nFirstPageColumns, 2);  // the index of "%2d栏" of 5 while it runs
        });
    }
    // Both commands open the same catalogue; only 44207 opens it for the opening figures.
    for (UINT id : {44202u, 44207u}) {
        Run(id, [&](CDialog& d) {
            auto& dlg = dynamic_cast<CChCatalogDlg&>(d);
            EXPECT_EQ(dlg.IsOpening(), id == 44207u);
            EXPECT_FALSE(dlg.IsPeriod());
            EXPECT_EQ(dlg.m_nMode, 0);
            EXPECT_FALSE(dlg.m_bAccounted);
        });
    }
    Run(44201, [&](CDialog& d) {
        auto& dlg = dynamic_cast<CChWarehouseListDlg&>(d);
        EXPECT_TRUE(dlg.GetCode().IsEmpty());
        EXPECT_FALSE(dlg.IsPick());
    });
    Run(43505, [&](CDialog& d) { EXPECT_FALSE(dynamic_cast<CEntryTemplateDlg&>(d).IsChooseMode()); });
    Run(43714, [&](CDialog& d) {
        // The voucher header starts with the current month as two digits, for example "03" in
        // March.
        EXPECT_EQ(dynamic_cast<CDepreciationDlg&>(d).m_header.TT, CQxWinApp::FormatNow("%m"));
        EXPECT_EQ(d.GetWindowText(), CString("生成会计记账凭证"));
    });
    // For these commands the dialog is recognised by its template number and caption alone,
    // without a cast to its class.
    struct TemplateCase {
        UINT id;
        UINT templ;
        const char* caption;
    };
    // The month copy opens only on a file with employees.
    Db()->Execute("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('03','01','01','1','张三','')");
    for (const TemplateCase& c :
         {TemplateCase{43504, 875, "设置凭证类别..."}, TemplateCase{43506, 879, "Vexlor软件"},
          TemplateCase{44102, 904, "工资表格式和工资项目"}, TemplateCase{44103, 905, "工资部门员工表"},
          TemplateCase{44101, 911, "设置员工代码长度"}, TemplateCase{44106, 912, "复制工资信息"},
          TemplateCase{44208, 921, "数据格式..."}, TemplateCase{44210, 923, "设置核算方法"}}) {
        Run(c.id, [&](CDialog& d) {
            EXPECT_EQ(d.GetTemplateID(), c.templ) << c.id;
            EXPECT_EQ(d.GetWindowText(), CString(c.caption)) << c.id;
        });
    }
}

TEST_F(SetupCommandsTest, TheVariableTableIsSavedAndLoggedOnlyWhenChanged) {
    // Saved under module 1 before any command runs, so the dialog must come up with exactly this
    // one variable.
    CFormulaVarTable stored;
    stored.nSoft = 1;
    stored.Add("#a", "1+1", 0, "甲");
    stored.Save(Db());
    // OK without a change: nothing saved, nothing logged.
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& dlg = dynamic_cast<CVariableTableDlg&>(d);
        EXPECT_EQ(dlg.GetTable().GetSize(), 1);
        EXPECT_EQ(d.GetWindowText(), CString("变量的增加、修改及删除"));
        d.EndDialog(IDOK);
    });
    // Sent without Run, whose driver cancels every dialog; this case has to end with OK.
    Command(43119);
    EXPECT_EQ(LogEntries(107), 0);
    // A change cancelled: nothing either.
    prompts.modalDrivers.push_back([](CDialog& d) {
        // Changes the dialog's own table; the cancel that follows must keep the change out of the
        // log.
        dynamic_cast<CVariableTableDlg&>(d).GetTable().Add("#b", "2", 0, "乙");
        d.EndDialog(IDCANCEL);
    });
    Command(43119);
    EXPECT_EQ(LogEntries(107), 0);
    // A change kept: module 1's list saved, entry 107 written.
    prompts.modalDrivers.push_back([](CDialog& d) {
        dynamic_cast<CVariableTableDlg&>(d).GetTable().Add("#b", "2", 0, "乙");
        d.EndDialog(IDOK);
    });
    Command(43119);
    // Read back from the database into a new table, which must hold #a from the set-up and the
    // added #b.
    CFormulaVarTable reread;
    reread.nSoft = 1;
    reread.Load(Db());
    ASSERT_EQ(reread.GetSize(), 2);
    CFormulaVar var;
    EXPECT_TRUE(reread.Lookup("#b", var));
    // The count covers all three runs, so 1 also confirms that the first two wrote nothing.
    EXPECT_EQ(LogEntries(107), 1);
    // Max serves only to fetch the text, since there is a single entry 107. The entry is in the
    // log database, not in the year file.
    EXPECT_EQ(QueryText(&app.m_logDatabase, "SELECT Max(sNote) FROM QxLog WHERE nTaskID=107"),
              CString("修改分录模板变量表"));
}

}  // namespace
