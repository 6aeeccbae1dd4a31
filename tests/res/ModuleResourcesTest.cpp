// Resources are registered per module; a second table under a taken id fails loudly.
#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/win/Menu.h"
#include "platform/win/Resources.h"
#include "res/ModuleIds.h"
#include "res/ModuleResources.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"

namespace {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;
using vx::win::DlgTemplate;
using vx::win::MenuItemTemplate;
using vx::win::MenuTemplate;

// Offers made-up menus, dialogs and strings to the registry under ids that are already taken, and
// checks that the newcomer is refused with std::logic_error while the first table can still be
// found. The last test installs the program's real modules twice. No test here takes a table out
// again, so each uses ids of its own, 7901 to 7904. The registry hands back the address it was
// given, so the tables have static lifetime and are compared by pointer.
const MenuItemTemplate kFirstItems[] = {{0, MF_POPUP, 0, "甲"}, {1, 0, 101, "一"}};
const MenuItemTemplate kSecondItems[] = {{0, MF_POPUP, 0, "乙"}, {1, 0, 202, "二"}};
const MenuTemplate kFirst = {7901, kFirstItems, std::size(kFirstItems)};
const MenuTemplate kSecond = {7901, kSecondItems, std::size(kSecondItems)};

// Shared by the dialogs below, which leaves the dialog id as the cause of a clash.
const DlgItemTemplate kItems[] = {{IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1}};
const DlgTemplate kOutside = {7902, "外来", WS_POPUP, 100, 50, kItems, std::size(kItems)};
const DlgTemplate kClash = {7902, "冲突", WS_POPUP, 100, 50, kItems, std::size(kItems)};

TEST(ModuleResources, ADuplicateIdFailsAndKeepsTheFirstTable) {
    vxres::ModuleResources("first").Menu(&kFirst);
    vxres::ModuleResources("first").Menu(&kFirst);  // the same table again changes nothing
    try {
        // A separate object under another module name is refused, so the taken id is remembered
        // beyond the object that registered it.
        vxres::ModuleResources("second").Menu(&kSecond);
        FAIL() << "a second menu 7901 was accepted";
    } catch (const std::logic_error& e) {
        std::string message = e.what();
        // The message must name the id, the module refused and the module holding the id, so that
        // a clash can be traced to both sides.
        EXPECT_NE(message.find("menu 7901"), std::string::npos) << message;
        EXPECT_NE(message.find("second"), std::string::npos) << message;
        EXPECT_NE(message.find("first"), std::string::npos) << message;
    }
    EXPECT_EQ(vx::win::FindMenuTemplate(7901), &kFirst);
}

TEST(ModuleResources, EveryKindRefusesASecondTable) {
    static const DlgTemplate first = {7903, "一", WS_POPUP, 100, 50, kItems, std::size(kItems)};
    static const DlgTemplate second = {7903, "二", WS_POPUP, 100, 50, kItems, std::size(kItems)};
    vxres::ModuleResources a("ledger");
    vxres::ModuleResources b("payroll");
    a.Dialog(&first);
    EXPECT_THROW(b.Dialog(&second), std::logic_error);
    EXPECT_EQ(vx::win::FindDialogTemplate(7903), &first);
    // Strings are read back by value, since LoadStringResource fills a CString instead of
    // returning a table.
    a.String(7904, "甲");
    EXPECT_THROW(b.String(7904, "乙"), std::logic_error);
    CString text;
    ASSERT_TRUE(vx::win::LoadStringResource(7904, text));
    EXPECT_EQ(text, CString("甲"));
}

TEST(ModuleResources, ATableRegisteredOutsideTheModulesCountsAsTaken) {
    // Goes straight to the platform's registration, so no module name is recorded for 7902.
    vx::win::RegisterDialog(&kOutside);
    EXPECT_THROW(vxres::ModuleResources("clash").Dialog(&kClash), std::logic_error);
    EXPECT_EQ(vx::win::FindDialogTemplate(7902), &kOutside);
}

TEST(ModuleResources, TheProgramsModulesShareNoIdAndInstallTwice) {
    // The second round offers the same tables again, which must be accepted as a repeat and not
    // treated as a clash.
    for (int round = 0; round < 2; ++round) {
        EXPECT_NO_THROW(vxres::InstallResources());
        EXPECT_NO_THROW(vxres::InstallLedgerResources());
        EXPECT_NO_THROW(vxres::InstallCashbookResources());
        EXPECT_NO_THROW(vxres::InstallPayrollResources());
        EXPECT_NO_THROW(vxres::InstallInventoryResources());
    }
    for (unsigned id : {vxres::IDR_LEDGER, vxres::IDR_CASHBOOK, vxres::IDR_PAYROLL, vxres::IDR_INVENTORY}) {
        SCOPED_TRACE(id);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(id));
        // Each module menu has a single top-level entry, so position 0 below is its title.
        ASSERT_EQ(menu.GetMenuItemCount(), 1u);
        CString title;
        menu.GetMenuString(0, title, MF_BYPOSITION);
        EXPECT_EQ(title, CString("设置(&S)"));
    }
}

}  // namespace
