// The grid modules' descriptor base: the pane style kept in the parameter
// database and the settings menu copied from the module's menu resource.
#include <gtest/gtest.h>

#include <iterator>

#include "app/QxWinApp.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/ModuleView.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/Menu.h"
#include "platform/win/Resources.h"
#include "support/TempDir.h"

namespace {

// A small grid module with number 2. Its document template is registered before the base class's
// Register runs, which puts it at index 0, ahead of the operation log's type.
class GridModule : public CFormDataType {
public:
    void Register() override {
        m_nModule = 2;
        m_nMenuId = 7950;
        RegisterDocTemplate(CModuleView::MakeTemplate(m_nMenuId));
        CFormDataType::Register();
    }
};

// The first value is the depth: 0 for the popup, 1 for its items and 2 for what lies inside "更多".
// Each popup is followed directly by its own items.
const vx::win::MenuItemTemplate kItems[] = {
    {0, MF_POPUP, 0, "设置(&S)"}, {1, 0, 43507, "设置账户..."}, {1, MF_SEPARATOR, 0, ""},
    {1, MF_POPUP, 0, "更多"},     {2, 0, 43508, "年初账户余额..."},
};
const vx::win::MenuTemplate kMenu = {7950, kItems, std::size(kItems)};

class FormDataTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        vx::win::RegisterMenu(&kMenu);
        app.GetParamDatabase()->Create(dir.file("vexlor.PST").c_str());
        app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        // The application takes over the module through the unique_ptr; this pointer is only
        // borrowed and is valid as long as app lives.
        module = static_cast<GridModule*>(app.InitializeDataType(std::make_unique<GridModule>()));
    }
    vxtest::TempDir dir;
    CQxWinApp app;
    GridModule* module = nullptr;
};

TEST_F(FormDataTypeTest, ThePaneStyleReplacesTheEarlierRow) {
    CDaoDatabase* db = app.GetParamDatabase();
    module->SavePaneStyle();  // no pane yet: nothing is stored
    EXPECT_EQ(QueryLong(db, "SELECT COUNT(*) FROM SysCsTab"), 0);

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "bar", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
    CListCtrl pane;
    ASSERT_TRUE(pane.Create(WS_CHILD | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 100, 100), &parent, 1));
    module->m_pPane = &pane;
    module->SavePaneStyle();
    // The stored value is the list's view type alone, under the module's number 2: LVS_REPORT is 1
    // and LVS_LIST is 3. LVS_SHOWSELALWAYS must be masked out first.
    EXPECT_EQ(CSysCsTabRecord(db).GetValue(CFormDataType::kPaneStyleGroup, 2), CString("1"));
    pane.ModifyStyle(LVS_TYPEMASK, LVS_LIST);
    module->SavePaneStyle();
    EXPECT_EQ(CSysCsTabRecord(db).GetValue(CFormDataType::kPaneStyleGroup, 2), CString("3"));
    EXPECT_EQ(QueryLong(db, "SELECT COUNT(*) FROM SysCsTab"), 1);
    // The pane is a local object, so the module must let go of it before the test ends.
    module->m_pPane = nullptr;
}

TEST_F(FormDataTypeTest, TheSettingsMenuIsANewCopyOfTheFirstPopup) {
    std::unique_ptr<CMenu> menu = module->GetSettingsMenu();
    ASSERT_TRUE(menu);
    // The copy starts with the popup's children, without its caption "设置(&S)": a command, a
    // separator whose number is 0, and a submenu.
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    EXPECT_EQ(menu->GetMenuItemID(0), 43507u);
    EXPECT_EQ(menu->GetMenuItemID(1), 0u);
    CString text;
    menu->GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString("更多"));
    ASSERT_TRUE(menu->GetSubMenu(2));
    EXPECT_EQ(menu->GetSubMenu(2)->GetMenuItemID(0), 43508u);
    // The first copy is still held here, so two different addresses do prove two menus.
    EXPECT_NE(module->GetSettingsMenu().get(), menu.get());

    module->m_nMenuId = 7951;  // no such resource
    EXPECT_FALSE(module->GetSettingsMenu());
}

TEST_F(FormDataTypeTest, TheMainTemplateIsThePlainDocumentUnderTheModulesNumber) {
    // The module's main template, then the operation log's type that the first grid module registers.
    ASSERT_EQ(app.GetDocTemplateCount(), 2);
    EXPECT_EQ(app.GetDocTemplateAt(1)->m_nIDResource, 308u);
    CDocTemplate* t = app.GetDocTemplateAt(0);
    EXPECT_EQ(t->m_nIDResource, 7950u);
    EXPECT_TRUE(t->m_pViewClass == RUNTIME_CLASS(CModuleView));
    EXPECT_EQ(app.GetDataTypeAt(0), module);
}

}  // namespace
