// The base tree: item paths on the clipboard, check boxes that carry over to
// the subtree, double click, right click and the enabling of the menu.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/win/Clipboard.h"
#include "platform/win/Resources.h"
#include "res/ResourceIds.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxDlg.h"
#include "ui/QxTreeCtrl.h"

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;

namespace {

constexpr UINT kDlg = 9580;
constexpr int kTree = 1100;

const DlgItemTemplate kItems[] = {
    {kTree, DlgKind::Tree, "", WS_TABSTOP | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES, 0, 0, 4, 4},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 4, 3, 1, 1},
};
const vx::win::DlgTemplate kTemplate = {kDlg, "报表目录", WS_POPUP | WS_CAPTION, 300, 240, kItems, std::size(kItems)};

// Counts the commands instead of running them and gives a fixed database path, which shows up in
// the clipboard text.
class TestTree : public CQxTreeCtrl {
public:
    int opened = 0, created = 0;
    CString GetDatabasePath() override { return "/data/2024.zpf"; }
    void OnOpen() override { ++opened; }
    void OnNew() override { ++created; }
};

class QxTreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dialog is looked up by its number, so the template has to be registered before
        // Create.
        vx::win::RegisterDialog(&kTemplate);
        ASSERT_TRUE(dlg.Create(kDlg));
        // Ties the test's own tree object to the control the template made; without this the
        // clicks and keys would not reach its overrides.
        ASSERT_TRUE(tree.SubclassDlgItem(kTree, &dlg));
        dlg.ShowWindow(SW_SHOW);
        tree.InitTree();
        reports = tree.InsertItem("我的报表");
        profit = tree.InsertItem("利润表", reports);
        monthly = tree.InsertItem("月报", profit);
        balance = tree.InsertItem("资产负债表", reports);
        other = tree.InsertItem("其他");
        // The branches are opened so that the items further down are visible and have a rectangle
        // to click in.
        tree.Expand(reports, TVE_EXPAND);
        tree.Expand(profit, TVE_EXPAND);
        // The clipboard outlives a test. Emptying it keeps an earlier copy from enabling Paste or
        // being read here.
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
    // Returns the text up to the first zero byte, or a marker when the format isn't there, so
    // "nothing" and "empty text" stay different.
    static std::string Clipboard() {
        std::string bytes;
        if (!vx::win::GetClipboardBytes(512, bytes)) return "<none>";
        return bytes.substr(0, bytes.find('\0'));
    }
    // The check states of the report subtree: 我的报表, 利润表, 月报, 资产负债表.
    std::string Checks() {
        // One digit for each item in the order above: "0110" means that 利润表 and 月报 are checked and
        // the other two are not.
        std::string out;
        for (HTREEITEM h : {reports, profit, monthly, balance}) out += tree.GetCheck(h) ? '1' : '0';
        return out;
    }
    // Eight pixels into the label rectangle hits the check box, which is drawn at its start;
    // LabelOf goes 40 pixels in and so lands past the box.
    CPoint CheckBoxOf(HTREEITEM h) {
        CRect rc;
        tree.GetItemRect(h, &rc, TRUE);
        return CPoint(rc.left + 8, rc.top + rc.Height() / 2);
    }
    CPoint LabelOf(HTREEITEM h) {
        CRect rc;
        tree.GetItemRect(h, &rc, TRUE);
        return CPoint(rc.left + 40, rc.top + rc.Height() / 2);
    }

    vxtest::TestPrompts prompts;
    CQxDlg dlg;
    TestTree tree;
    HTREEITEM reports = nullptr, profit = nullptr, monthly = nullptr, balance = nullptr, other = nullptr;
};

}  // namespace

TEST_F(QxTreeCtrlTest, CopyWritesThePathFromTheRoot) {
    tree.SelectItem(profit);
    vxtest::PressKey(&tree, Qt::Key_C, Qt::ControlModifier);
    // The verb and the database path share the first line, then every item from the root down has
    // its own. The bytes are spelled out, so the check holds whatever encoding this source is
    // compiled with.
    EXPECT_EQ(Clipboard(), std::string("\xB8\xB4\xD6\xC6") + "/data/2024.zpf\n" + "\xCE\xD2\xB5\xC4\xB1\xA8\xB1\xED\n" +
                               "\xC0\xFB\xC8\xF3\xB1\xED\n");  // 复制, 我的报表, 利润表

    // A cut is read once; the path read is the writer's.
    tree.SelectItem(monthly);
    vxtest::PressKey(&tree, Qt::Key_X, Qt::ControlModifier);
    CStringArray texts;
    BOOL cut = FALSE;
    ASSERT_TRUE(tree.IsCommandEnabled(ID_EDIT_PASTE));
    ASSERT_TRUE(tree.ReadClipboard(texts, &cut));
    EXPECT_TRUE(cut);
    // 月报 lies three levels deep, so there are three texts: the root first, the cut item last.
    ASSERT_EQ(texts.GetSize(), 3);
    EXPECT_EQ(texts[2], CString("月报"));
    EXPECT_EQ(tree.m_strSourceDatabasePath, CString("/data/2024.zpf"));
    // Reading a cut takes it off the clipboard, so the same item can't be pasted a second time.
    // The next read therefore fails.
    EXPECT_EQ(Clipboard(), "<none>");
    EXPECT_FALSE(tree.ReadClipboard(texts, &cut));
}

TEST_F(QxTreeCtrlTest, ACheckBoxCarriesItsStateToTheSubtree) {
    vxtest::LeftClick(&tree, CheckBoxOf(reports));
    EXPECT_EQ(Checks(), "1111");
    // 其他 is a second root, outside the clicked subtree.
    EXPECT_FALSE(tree.GetCheck(other));
    vxtest::LeftClick(&tree, CheckBoxOf(reports));
    EXPECT_EQ(Checks(), "0000");

    // A click on the label leaves the boxes alone.
    vxtest::LeftClick(&tree, LabelOf(profit));
    EXPECT_EQ(Checks(), "0000");

    // The space bar switches the selected item's box, with its subtree.
    tree.SelectItem(profit);
    vxtest::PressKey(&tree, Qt::Key_Space, Qt::NoModifier, " ");
    // The state goes down and not up: 月报 follows 利润表, while the parent 我的报表 and the sibling stay
    // unchecked.
    EXPECT_EQ(Checks(), "0110");
    vxtest::PressKey(&tree, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(Checks(), "0000");
}

TEST_F(QxTreeCtrlTest, DoubleClickOpensOnlyAnItemWithoutChildren) {
    // SetUp left this branch open. It is closed first so that the double click has something
    // visible to do.
    tree.Expand(profit, TVE_COLLAPSE);
    vxtest::DoubleClick(&tree, LabelOf(profit));
    EXPECT_EQ(tree.opened, 0);
    // On an item with children the double click only unfolds the branch; OnOpen isn't called.
    EXPECT_TRUE(tree.GetItemState(profit, TVIS_EXPANDED));
    vxtest::DoubleClick(&tree, LabelOf(other));
    EXPECT_EQ(tree.opened, 1);
}

TEST_F(QxTreeCtrlTest, RightClickSelectsTheItemBeforeTheMenu) {
    // Another item is selected first, so the selection below can only come from the right click.
    tree.SelectItem(other);
    vxtest::RightClick(&tree, LabelOf(balance));
    EXPECT_EQ(tree.GetSelectedItem(), balance);
    ASSERT_EQ(prompts.menus.size(), 1u);  // no second menu follows the click
    const auto& items = prompts.menus[0];
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[1].text, CString("打开(&O)...\tCtrl+O"));
    // Open needs a selected item. It is available because the click selects the item before the
    // menu's states are worked out.
    EXPECT_FALSE(items[1].grayed);
    EXPECT_EQ(items[10].text, CString("计算器(&B)\tF12"));
}

TEST_F(QxTreeCtrlTest, WithoutASelectedItemOnlyNewAndTheOthersAreOffered) {
    // The menu is then asked for by message, because a right click on an item would select it
    // again.
    tree.SelectItem(nullptr);
    ASSERT_EQ(tree.GetSelectedItem(), nullptr);
    tree.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(20, 20));
    ASSERT_EQ(prompts.menus.size(), 1u);
    for (const auto& item : prompts.menus[0]) {
        const bool needsItem = item.id == vxres::ID_OPEN || item.id == vxres::ID_MODIFY ||
                               item.id == vxres::ID_DELETE || item.id == ID_EDIT_CUT || item.id == ID_EDIT_COPY;
        // Paste is grey for a different reason than the others: it depends on the clipboard, which
        // SetUp emptied.
        const bool paste = item.id == ID_EDIT_PASTE;
        // Compared in both directions, so a command that is grey without need fails just like one
        // that is wrongly offered.
        EXPECT_EQ(item.grayed, needsItem || paste) << item.id;
    }
    // Keys ask the same test: Ctrl+N runs, Ctrl+O and Delete do nothing.
    vxtest::PressKey(&tree, Qt::Key_N, Qt::ControlModifier);
    vxtest::PressKey(&tree, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(tree.created, 1);
    EXPECT_EQ(tree.opened, 0);
}
