// Every command of every menu the program registers (the frames' menu bars,
// the modules' settings popups and the context menus), against the text its
// command is given. One row per menu and command: a menu item without a row
// fails as a wrong text does, so an item added later is checked too.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/base/CodePage.h"
#include "platform/win/Menu.h"
#include "platform/win/Resources.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "res/ReportResources.h"
#include "res/ReportViewResources.h"

namespace {

// Checks menu texts in both directions. The install functions register the menus, the row table
// becomes a map keyed by menu and command, and the ids found registered are compared with the ids
// that have rows. Each registered menu is then loaded and flattened by a recursive walk into a map
// from command to text. That map is compared with the rows, and the rows are compared with it, so
// an extra, a missing and a changed item each give a failure of their own. Texts pass through one
// GBK to UTF-8 conversion on both sides, which also keeps the failure messages readable.
std::string Utf8(const CString& gbk) { return vx::GbkToUtf8(std::string_view(gbk.GetString(), gbk.GetLength())); }

// One expected item. The text holds the whole menu string, with the & of the access key and the
// tab before the shortcut, because the comparison is exact. It goes through the same GBK
// conversion as the loaded text, so the literal has to reach the test as GBK bytes.
struct Row {
    UINT menu;
    UINT command;
    const char* text;
};

// Menus: 128 main frame, 303 its context menu, 301 dialogs, 320 phrase boxes,
// 300 lists, 302 trees, 306 grids, 307 table documents (file, edit, window),
// 308 operation log, 309 ledger, 310 cashier book, 311 interest table, 313
// payroll, 314 inventory, 304 report frame, 305 report view.
const Row kRows[] = {
    {128, 57600, "新建(&N)\tCtrl+N"},
    {128, 57601, "打开(&O)...\tCtrl+O"},
    {128, 57606, "打印设置(&R)..."},
    {128, 57665, "退出(&X)"},
    {128, 43100, "操作环境注册 ...\tAlt+1"},
    {128, 43104, "操作员及操作权限 ..."},
    {128, 43105, "设置或更改口令"},
    {128, 43107, "建立新年度数据文件 ..."},
    {128, 43108, "年度文件信息 ..."},
    {128, 43109, "年末转账..."},
    {128, 43110, "设置业务月 ..."},
    {128, 43117, "数据备份 ..."},
    {128, 43118, "数据恢复 ..."},
    {128, 43113, "整理当前年度数据文件"},
    {128, 43114, "整理当前年度日志文件"},
    {128, 43115, "查看日志 ..."},
    {128, 43123, "数据关系检测..."},
    {128, 43124, "特殊打印设置 ..."},
    {128, 43130, "SQL语言数据维护 ..."},
    {128, 43132, "导出标准接口数据 ..."},
    {128, 43120, "工具栏(&T)"},
    {128, 43121, "状态栏(&S)"},
    {128, 43101, "模板框(&G)\tAlt+2"},
    {128, 43122, "修改模块标签标题 ..."},
    {128, 43022, "改变框架背景图案..."},
    {128, 43002, "计算器(D)...\tF12"},
    {128, 57670, "帮助主题(&H)\tF1"},
    {128, 57669, "敏感帮助"},
    {128, 57664, "关于本软件(&A)..."},
    {303, 43100, "操作环境注册 ...\tAlt+1"},
    {303, 43120, "工具栏(&T)"},
    {303, 43121, "状态栏(&S)"},
    {303, 43101, "模板框(&G)\tAlt+2"},
    {303, 57670, "帮助(&H)\tF1"},
    {303, 43002, "计算器(D)...\tF12"},
    {303, 43022, "改变框架背景图案..."},
    {301, 57670, "帮助(&H)\tF1"},
    {301, 43002, "计算器\tF12"},
    {301, 43022, "改变背景图案..."},
    {320, 43023, "保存词语"},
    {320, 43024, "删除词条"},
    {300, 43004, "新增(&N)...\tCtrl+N"},
    {300, 43005, "打开(&O)...\tCtrl+O"},
    {300, 43006, "修改(&S)...\tCtrl+M"},
    {300, 43007, "删除(&R)\tDelete"},
    {300, 57635, "剪切(&T)\tCtrl+X"},
    {300, 57634, "复制(&C)\tCtrl+C"},
    {300, 57637, "粘贴(&P)\tCtrl+V"},
    {300, 57642, "全选(&A)\tCtrl+A"},
    {300, 43025, "反向选择(&F)\tCtrl+R"},
    {300, 57636, "查找(&F)\tCtrl+F"},
    {300, 57640, "查找下一个(&E)\tF3"},
    {300, 57670, "帮助(&H)\tF1"},
    {300, 43002, "计算器(&B)\tF12"},
    {300, 57607, "打印 ...\tCtrl+P"},
    {300, 57605, "打印页面设置 ..."},
    {300, 57606, "打印机设置 ..."},
    {300, 43008, "大图标(&G)"},
    {300, 43009, "小图标(&M)"},
    {300, 43010, "列表(&L)"},
    {300, 43011, "详细资料(&D)"},
    {302, 43004, "新增(&N)...\tCtrl+N"},
    {302, 43005, "打开(&O)...\tCtrl+O"},
    {302, 43006, "修改(&S)...\tCtrl+M"},
    {302, 43007, "删除(&R)\tDelete"},
    {302, 57635, "剪切(&T)\tCtrl+X"},
    {302, 57634, "复制(&C)\tCtrl+C"},
    {302, 57637, "粘贴(&P)\tCtrl+V"},
    {302, 57670, "帮助(&H)\tF1"},
    {302, 43002, "计算器(&B)\tF12"},
    {306, 57600, "新建(&N)\tCtrl+N"},
    {306, 57603, "保存(&S)\tCtrl+S"},
    {306, 57635, "剪切(&T)\tCtrl+X"},
    {306, 57634, "复制(&C)\tCtrl+C"},
    {306, 57637, "粘贴(&P)\tCtrl+V"},
    {307, 43100, "操作环境注册 ...\tAlt+1"},
    {307, 43105, "设置或更改口令"},
    {307, 57600, "新建(&N)\tCtrl+N"},
    {307, 57601, "打开(&O)...\tCtrl+O"},
    {307, 57603, "保存(&S)\tCtrl+S"},
    {307, 57604, "另存为(&L)"},
    {307, 43414, "从文本文档中载入 ..."},
    {307, 57602, "关闭(&C)\tCtrl+F4"},
    {307, 43002, "计算器(D)...\tF12"},
    {307, 43123, "数据关系检测..."},
    {307, 43400, "套打(&T)\tCtrl+T"},
    {307, 43408, "套打预览"},
    {307, 57607, "打印(&P)...\tCtrl+P"},
    {307, 57609, "打印预览(&V)"},
    {307, 57606, "打印设置(&R)..."},
    {307, 43124, "特殊打印设置 ..."},
    {307, 57605, "打印页面设置 ..."},
    {307, 43405, "文档属性(&B)..."},
    {307, 57665, "退出(&X)"},
    {307, 57643, "撤消(&U)\tCtrl+Z"},
    {307, 57644, "恢复撤消(&R)\tCtrl+Y"},
    {307, 57634, "复制(&C)\tCtrl+C"},
    {307, 57635, "剪切(&T)\tCtrl+X"},
    {307, 57637, "粘贴(&P)\tCtrl+V"},
    {307, 43401, "在多个单元格内粘贴(&B)\tCtrl+B"},
    {307, 43402, "将此单元格内容在整栏粘贴\tCtrl+L"},
    {307, 43403, "在当前行处加一空行\tShift+Enter"},
    {307, 43404, "在当前行后加一空行\tCtrl+Enter"},
    {307, 43007, "删除(D)\tDelete"},
    {307, 57642, "全选(&L)\tCtrl+A"},
    {307, 57636, "查找(&F)...\tCtrl+F"},
    {307, 57640, "查找下一个(&I)\tF3"},
    {307, 57641, "替换(&E)\tCtrl+H"},
    {307, 57648, "新建窗口(&N)"},
    {307, 57650, "层叠(&C)"},
    {307, 57651, "平铺(&T)"},
    {307, 57649, "排列图标(&A)"},
    {308, 43115, "查看日志 ..."},
    {309, 43502, "会计科目(&S)..."},
    {309, 43503, "年初科目余额..."},
    {309, 43501, "外币科目设置..."},
    {309, 43504, "凭证分类设置..."},
    {309, 43505, "分录模板..."},
    {309, 43119, "分录模板变量表..."},
    {309, 43701, "凭证复核登账"},
    {309, 43702, "取消凭证复核"},
    {309, 43202, "产生最大凭证号"},
    {309, 43704, "产生连续凭证号"},
    {309, 43706, "结转汇兑损益"},
    {309, 43714, "计提固定资产折旧..."},
    {309, 43506, "结账..."},
    {310, 43507, "设置账户..."},
    {310, 43508, "年初账户余额..."},
    {310, 43501, "外币账户设置..."},
    {311, 43507, "设置账户..."},
    {311, 43519, "记账"},
    {313, 44102, "格式和项目 ..."},
    {313, 44103, "部门和员工 ..."},
    {313, 44101, "员工代码长度..."},
    {313, 44106, "复制往月工资信息"},
    {314, 44201, "仓库..."},
    {314, 44202, "存货目录设置..."},
    {314, 44207, "存货年初余额..."},
    {314, 44203, "会计科目..."},
    {314, 44208, "数据格式..."},
    {314, 44210, "核算方法..."},
    {304, 57600, "新建(&N)\tCtrl+N"},
    {304, 57601, "打开(&O)...\tCtrl+O"},
    {304, 57603, "保存(&S)\tCtrl+S"},
    {304, 57604, "另存为(&A)..."},
    {304, 43349, "表保存格式：文件"},
    {304, 32850, "表保存格式：数据库"},
    {304, 57605, "打印页面设置 ..."},
    {304, 57609, "打印预览(&V)"},
    {304, 57607, "打印 ...\tCtrl+P"},
    {304, 57665, "退出(&X)"},
    {304, 57643, "撤消(&U)\tCtrl+Z"},
    {304, 57644, "恢复撤消(&R)\tCtrl+Y"},
    {304, 57635, "剪切(&T)\tCtrl+X"},
    {304, 57634, "复制(&C)\tCtrl+C"},
    {304, 57637, "粘贴(&P)\tCtrl+V"},
    {304, 33359, "单元格文本编辑 ...\tCtrl+Enter"},
    {304, 43302, "增加行、栏 ..."},
    {304, 43317, "删除行、栏 ..."},
    {304, 43305, "设置行高、栏宽 ..."},
    {304, 43313, "母表正文编辑状态\tF2"},
    {304, 43314, "子表正文编辑状态\tF3"},
    {304, 43316, "取数公式编辑状态\tF4"},
    {304, 43315, "审核公式编辑状态"},
    {304, 43325, "逐行打印状态(&H)"},
    {304, 43326, "逐栏打印状态(&L)"},
    {304, 43306, "对话栏(&D)"},
    {304, 43301, "字体 ..."},
    {304, 32787, "字体加粗\tCtrl+B"},
    {304, 43308, "斜体字\tCtrl+I"},
    {304, 43309, "加下划线\tCtrl+U"},
    {304, 43304, "单元格版面 ..."},
    {304, 43318, "单元格数值格式..."},
    {304, 43310, "居左"},
    {304, 43311, "居中"},
    {304, 43312, "居右"},
    {304, 43327, "分散居中"},
    {304, 43328, "跨栏居左"},
    {304, 43329, "跨栏居中"},
    {304, 43330, "跨栏居右"},
    {304, 43331, "跨栏分散居中"},
    {304, 43332, "跨行靠上"},
    {304, 43334, "垂直居中"},
    {304, 43333, "跨行靠下"},
    {304, 43335, "跨行居中"},
    {304, 43303, "表线、背景色 ..."},
    {304, 43336, "框粗网细"},
    {304, 43337, "框粗网无"},
    {304, 43338, "框网皆细"},
    {304, 43339, "框粗"},
    {304, 43340, "框细"},
    {304, 43341, "网粗"},
    {304, 43342, "网细"},
    {304, 43343, "去掉网格线"},
    {304, 33354, "去掉边框线"},
    {304, 43319, "报表计算(&R)...\tF5"},
    {304, 43320, "报表审核(&S)...\tF7"},
    {304, 43323, "报表汇总(&H)...\tF8"},
    {304, 43324, "报表加密..."},
    {304, 43119, "变量表..."},
    {304, 43002, "计算器(D)...\tF12"},
    {304, 57670, "帮助主题(&H)\tF1"},
    {304, 57669, "敏感帮助\tShift+F1"},
    {304, 57664, "关于本软件(&A)..."},
    {305, 57643, "撤消(&U)\tCtrl+Z"},
    {305, 57644, "恢复撤消(&R)\tCtrl+Y"},
    {305, 57635, "剪切(&T)\tCtrl+X"},
    {305, 57634, "复制(&C)\tCtrl+C"},
    {305, 57637, "粘贴(&P)\tCtrl+V"},
    {305, 43319, "报表计算...\tF5"},
    {305, 33359, "单元格文本编辑 ...\tCtrl+Enter"},
    {305, 43301, "字体 ..."},
    {305, 43303, "表线、背景色 ..."},
    {305, 43304, "单元格版面 ..."},
    {305, 43318, "单元格数值格式..."},
};

// The command items of a menu and its popups: command -> text.
void Collect(CMenu* menu, std::map<UINT, CString>& items) {
    // Positions, not command ids, drive the walk, because popups and separators have no command to
    // be asked for by.
    for (UINT pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
        // A popup is entered and its own title is not stored, so this test does not check the
        // titles of popups. The recursion fills the same map, which makes the result flat whatever
        // the nesting depth.
        if (CMenu* popup = menu->GetSubMenu(static_cast<int>(pos))) {
            Collect(popup, items);
            continue;
        }
        const UINT id = menu->GetMenuItemID(static_cast<int>(pos));
        if (id == 0) continue;  // a separator
        CString text;
        // MF_BYPOSITION makes pos an index. Without it the number would be taken for a command id,
        // and position 0 would look for command 0.
        menu->GetMenuString(pos, text, MF_BYPOSITION);
        // The map is shared by all popups of one menu, so a command that stands in two of them
        // fails here too. emplace keeps the first text and the walk goes on. The same command in
        // different menus is no duplicate, since the caller hands in a new map for each menu.
        EXPECT_TRUE(items.emplace(id, text).second) << "command " << id << " twice in one menu";
    }
}

TEST(MenuTexts, EveryCommandOfEveryMenuReadsAsItsCommandIsNamed) {
    // Registration has to come before the search for templates below, which finds only what is
    // already registered. A new module with menus needs its install call here, or its menus may go
    // unchecked.
    vxres::InstallResources();
    vxres::InstallDocFrameResources();
    vxres::InstallLedgerResources();
    vxres::InstallCashbookResources();
    vxres::InstallPayrollResources();
    vxres::InstallInventoryResources();
    vxres::InstallReportResources();
    vxres::InstallReportViewResources();

    // The key needs the menu as well as the command, because one command may read differently by
    // menu: 43002 is "计算器\tF12" in menu 301 but "计算器(&B)\tF12" in menu 300.
    std::map<std::pair<UINT, UINT>, const char*> expected;
    // A second row for the same pair is reported rather than silently dropped. The first row stays
    // the expected text.
    for (const Row& row : kRows)
        EXPECT_TRUE(expected.emplace(std::make_pair(row.menu, row.command), row.text).second)
            << row.menu << "/" << row.command << " has two rows";
    // A set folds the many rows of a menu into one id, so that it can be compared directly with
    // the set of registered ids.
    std::set<UINT> menusWithRows;
    for (const Row& row : kRows) menusWithRows.insert(row.menu);

    // The program's menus have resource numbers below 1000 (this suite's own tables stand higher).
    std::set<UINT> registered;
    // Probing 1 to 999 finds menus without relying on the row table. A menu given an id of 1000 or
    // more would not be found, and its rows would fail the comparison below as not registered.
    for (UINT id = 1; id < 1000; ++id)
        if (vx::win::FindMenuTemplate(id)) registered.insert(id);
    // A failure here does not end the test. A registered menu without rows is still walked below
    // and has its commands reported one by one, while rows of an unregistered menu are reported
    // only here.
    EXPECT_EQ(registered, menusWithRows) << "a registered menu without rows, or rows of a menu not registered";

    for (UINT id : registered) {
        // Adds the menu id to failures raised inside Collect, whose own message names just the
        // command.
        SCOPED_TRACE(id);
        CMenu menu;
        // A menu that cannot be loaded ends the whole test, so the menus with higher ids are not
        // checked in that run.
        ASSERT_TRUE(menu.LoadMenu(id));
        std::map<UINT, CString> items;
        Collect(&menu, items);
        // First direction, from the loaded menu to the rows: it finds items that have no row and
        // items whose text differs.
        for (const auto& [command, text] : items) {
            const auto it = expected.find(std::make_pair(id, command));
            if (it == expected.end()) {
                ADD_FAILURE() << "menu " << id << " command " << command << " \"" << Utf8(text) << "\" has no row";
                // There is no row to compare with, and the end iterator must not be dereferenced
                // below.
                continue;
            }
            EXPECT_EQ(Utf8(text), Utf8(it->second)) << "menu " << id << " command " << command;
        }
        // Second direction, from the rows to the loaded menu. The loop above sees only items that
        // exist, so a removed one would pass it. If menu 308 lost its command 43115, items would
        // not hold that number and this loop would report it.
        for (const Row& row : kRows)
            if (row.menu == id && !items.count(row.command))
                ADD_FAILURE() << "menu " << id << " lacks command " << row.command << " \"" << Utf8(row.text) << "\"";
    }
}

}  // namespace
