// List, tree, tab, progress and spin controls of a dialog and their notifications.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "TestResources.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Dialog.h"
#include "platform/win/Button.h"
#include "platform/win/Edit.h"
#include "platform/win/ImageList.h"
#include "platform/win/ListBox.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/ProgressCtrl.h"
#include "platform/win/QtText.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/System.h"
#include "platform/win/TabCtrl.h"
#include "platform/win/TreeCtrl.h"
#include "support/qt/QtTestUtil.h"

using namespace wintest;

namespace {

// Writes the notifications of its list, tree and tab into log as short texts, so that a test can
// compare which ones came, for which row or item, and in what order. The answer fields let a test
// decide beforehand what a handler tells the control.
class ControlsDlg : public CDialog {
public:
    ControlsDlg() : CDialog(kDlgControls) {}
    std::vector<CString> log;
    CListCtrl m_list;
    CTreeCtrl m_tree;
    // Answer to the tree's expanding notification: nonzero keeps the item closed, 0 lets it open.
    LRESULT m_expandAnswer = 0;
    // Answer to a right click on the list: nonzero means handled and stops the context menu
    // message that would follow.
    LRESULT m_rightClickAnswer = 0;
    CPoint m_cursorAtRightClick;

    // Both numbers are passed to each format; one with a single placeholder leaves the second
    // unused, which is allowed for variable arguments.
    void Note(const char* fmt, int a, int b = 0) {
        CString s;
        s.Format(fmt, a, b);
        log.push_back(s);
    }
    void OnListClick(NMHDR* h, LRESULT*) { Note("click %d", reinterpret_cast<NMITEMACTIVATE*>(h)->iItem); }
    // The new state is noted in hex, so a selected row reads 2 and a ticked one 2000.
    void OnListChanged(NMHDR* h, LRESULT*) {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(h);
        Note("changed %d %x", nm->iItem, static_cast<int>(nm->uNewState));
    }
    // Refuses every change of a state image of the rows in m_refused.
    void OnListChanging(NMHDR* h, LRESULT* r) {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(h);
        // Noted before the answer is worked out, so a refused change still appears in the log,
        // without a "changed" entry after it.
        Note("changing %d %x", nm->iItem, static_cast<int>(nm->uNewState));
        *r = std::find(m_refused.begin(), m_refused.end(), nm->iItem) != m_refused.end();
    }
    // Row indexes whose changes are refused. Tests assign a new list, which drops the rows refused
    // before.
    std::vector<int> m_refused;
    // Items are identified by the number stored with SetItemData, so a test must set it before it
    // expects a notification about the item.
    void OnTreeSel(NMHDR* h, LRESULT*) {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(h);
        Note("sel %d", static_cast<int>(nm->itemNew.lParam));
    }
    void OnTreeExpanding(NMHDR* h, LRESULT* r) {
        Note("expanding %d", static_cast<int>(reinterpret_cast<NMTREEVIEW*>(h)->itemNew.lParam));
        *r = m_expandAnswer;
    }
    // The item being deleted is described in itemOld, while selecting and expanding fill itemNew.
    void OnTreeDelete(NMHDR* h, LRESULT*) { Note("deleted %d", static_cast<int>(reinterpret_cast<NMTREEVIEW*>(h)->itemOld.lParam)); }
    void OnTab(NMHDR*, LRESULT*) { Note("tab %d", 0); }
    void OnListRightClick(NMHDR* h, LRESULT* r) {
        Note("rclick %d", reinterpret_cast<NMITEMACTIVATE*>(h)->iItem);
        // Read inside the handler, because the test wants the cursor position as a program would
        // see it while the notification runs.
        GetCursorPos(&m_cursorAtRightClick);
        *r = m_rightClickAnswer;
    }
    // Takes a typed label unless it is m_refusedLabel; a cancel is noted as "-".
    void OnListLabel(NMHDR* h, LRESULT* r) {
        // pszText is null when the edit was cancelled, so it is tested before each use.
        auto* nm = reinterpret_cast<NMLVDISPINFO*>(h);
        m_labels.push_back(nm->item.pszText ? CString(nm->item.pszText) : CString("-"));
        *r = nm->item.pszText && m_refusedLabel != nm->item.pszText;
        // A message box telling why took the focus; on a real display the window
        // has not taken it back when the editor closes.
        if (!*r && nm->item.pszText)
            if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    }
    std::vector<CString> m_labels;
    CString m_refusedLabel;
    // This is a virtual override and needs no entry in the message map. A missing window is noted
    // as 0.
    void OnContextMenu(CWnd* pWnd, CPoint) override { Note("menu from %d", pWnd ? pWnd->GetDlgCtrlID() : 0); }

protected:
    // Ties m_list and m_tree to the controls of the template. This runs while the dialog is
    // created, so tests touch the two members only after Create has succeeded.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 1100, m_list);
        DDX_Control(pDX, 1101, m_tree);
    }
    DECLARE_MESSAGE_MAP()
};

// Handlers are bound by notification code and control id together. The progress, up-down and edit
// controls have no entry, so nothing they send reaches the log.
BEGIN_MESSAGE_MAP(ControlsDlg, CDialog)
    ON_NOTIFY(NM_CLICK, 1100, OnListClick)
    ON_NOTIFY(NM_RCLICK, 1100, OnListRightClick)
    ON_NOTIFY(LVN_ITEMCHANGED, 1100, OnListChanged)
    ON_NOTIFY(LVN_ITEMCHANGING, 1100, OnListChanging)
    ON_NOTIFY(LVN_ENDLABELEDIT, 1100, OnListLabel)
    ON_NOTIFY(TVN_SELCHANGED, 1101, OnTreeSel)
    ON_NOTIFY(TVN_ITEMEXPANDING, 1101, OnTreeExpanding)
    ON_NOTIFY(TVN_DELETEITEM, 1101, OnTreeDelete)
    ON_NOTIFY(TCN_SELCHANGE, 1102, OnTab)
END_MESSAGE_MAP()

}  // namespace

TEST(Controls, ListColumnsRowsSelectionAndChecks) {
    // Comes before Create, which looks the template up by its id.
    RegisterTestResources();
    ControlsDlg dlg;
    ASSERT_TRUE(dlg.Create(kDlgControls));
    dlg.ShowWindow(SW_SHOW);
    CListCtrl& list = dlg.m_list;
    EXPECT_EQ(list.InsertColumn(0, "代码", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(list.InsertColumn(1, "金额", LVCFMT_RIGHT, 120), 1);
    for (int i = 0; i < 3; ++i) {
        CString code;
        code.Format("10%d", i);
        EXPECT_EQ(list.InsertItem(i, code), i);
        list.SetItemText(i, 1, "现金");
        // The rows carry 100, 101 and 102, numbers that cannot be mistaken for row indexes.
        list.SetItemData(i, 100 + i);
    }
    // Columns are read in order until the list has no further one.
    std::vector<int> widths, formats;
    char caption[256];
    LVCOLUMN col;
    col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    col.pszText = caption;
    // The limit counts characters; sizeof is right because caption is an array of char, and would
    // not be for a pointer.
    col.cchTextMax = sizeof caption;
    // GetColumn answers FALSE for index 2, which ends the loop. The buffer is shared by the calls,
    // so afterwards it holds the caption of the last column read.
    for (int c = 0; list.GetColumn(c, &col); ++c) {
        widths.push_back(col.cx);
        formats.push_back(col.fmt);
    }
    EXPECT_EQ(widths, (std::vector<int>{80, 120}));
    EXPECT_EQ(formats, (std::vector<int>{LVCFMT_LEFT, LVCFMT_RIGHT}));
    EXPECT_EQ(CString(caption), CString("金额"));
    EXPECT_EQ(list.GetItemText(1, 1), CString("现金"));
    EXPECT_EQ(list.GetItemData(2), 102u);

    // Drops what filling the list may have logged, so that only the two state changes below are
    // compared.
    dlg.log.clear();
    // The second argument holds the new bits and the third says which bits to touch; a bit missing
    // from the mask would stay as it is.
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    std::vector<int> sel;
    // GetNextSelectedItem moves pos on itself and sets it to null after the last selected row, so
    // the loop has no step of its own.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;) sel.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ(sel, (std::vector<int>{0, 2}));
    // -1 starts the search before the first row, so row 0 is included.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 0);
    // Each row is reported once, with LVIS_SELECTED (2); the focus given to row 0 in the same call
    // is not part of the noted state. No "changing" entry appears: a selection is not put to the
    // parent for approval here.
    EXPECT_EQ(dlg.log, (std::vector<CString>{"changed 0 2", "changed 2 2"}));

    EXPECT_FALSE(list.GetCheck(1));
    list.SetCheck(1, TRUE);
    EXPECT_TRUE(list.GetCheck(1));
    // The check box is kept as a state image: index 1 is the empty box, index 2 the ticked one.
    EXPECT_EQ(list.GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));

    // A click on a row selects it and tells the parent which row.
    CRect r;
    ASSERT_TRUE(list.GetItemRect(1, &r, LVIR_BOUNDS));
    dlg.log.clear();
    vxtest::LeftClick(&list, CPoint(r.left + 5, r.top + 2));
    EXPECT_FALSE(dlg.log.empty());

    // A right click tells the parent, which finds the cursor where the click was; only an
    // unhandled one goes on to ask for the context menu. The keyboard always asks.
    const CPoint at(r.left + 5, r.top + 2);
    // ClientToScreen converts the point in place, so it works on a copy; the click still needs the
    // client coordinates.
    CPoint screen = at;
    list.ClientToScreen(&screen);
    for (LRESULT answer : {0, 1}) {
        dlg.log.clear();
        dlg.m_rightClickAnswer = answer;
        dlg.m_cursorAtRightClick = CPoint();
        vxtest::RightClick(&list, at);
        EXPECT_EQ(dlg.m_cursorAtRightClick, screen);
        std::vector<CString> want{"rclick 1"};
        // With answer 0 the log holds the click and then the menu request, in that order; with
        // answer 1 it holds the click alone.
        if (!answer) want.push_back("menu from 1100");
        EXPECT_EQ(dlg.log, want);
    }
    dlg.log.clear();
    // The position -1, -1 marks a context menu asked for by the keyboard. No mouse button is
    // involved, so no "rclick" entry comes first.
    list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(&list), MAKELPARAM(-1, -1));
    EXPECT_EQ(dlg.log, (std::vector<CString>{"menu from 1100"}));
    list.DeleteItem(0);
    EXPECT_EQ(list.GetItemCount(), 2);
    // The rows below move up: "101", which was row 1, is now row 0.
    EXPECT_EQ(list.GetItemText(0, 0), CString("101"));
    dlg.DestroyWindow();
}

TEST(Controls, ALabelEditedInPlaceIsKeptOnlyWhenTheParentTakesIt) {
    RegisterTestResources();
    ControlsDlg dlg;
    ASSERT_TRUE(dlg.Create(kDlgControls));
    dlg.ShowWindow(SW_SHOW);
    CListCtrl& list = dlg.m_list;
    list.InsertColumn(0, "参数值", LVCFMT_LEFT, 120);
    list.InsertItem(0, "参数 0");
    list.InsertItem(1, "参数 1");
    auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
    ASSERT_NE(tree, nullptr);
    // Typing, then Enter (accept), Enter with a refused text, Escape (cancel).
    auto edit = [&](int row, const QString& text, int key) {
        // Lets an editor left from the previous call finish closing. Deferred deletions are sent
        // explicitly on the next line, since otherwise findChild might still find the old editor
        // instead of the new one.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(list.EditLabel(row));
        auto* line = tree->findChild<QLineEdit*>();
        // A failed ASSERT leaves only this lambda; the test itself would carry on with the next
        // edit.
        ASSERT_NE(line, nullptr);
        line->setText(text);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(line, &press);
        // Runs whatever the key press left in the event queue, so that the label and its
        // notification are settled before the caller checks them.
        QApplication::processEvents();
    };
    edit(1, QString::fromUtf16(u"单价"), Qt::Key_Return);
    dlg.m_refusedLabel = "坏";
    edit(0, QString::fromUtf16(u"坏"), Qt::Key_Return);
    // After a refusal the list has the focus again, for the next key.
    EXPECT_EQ(tree->window()->focusWidget(), tree);
    edit(0, QString::fromUtf16(u"不要"), Qt::Key_Escape);
    // The handler was asked all three times, also for the cancelled edit; only the first text was
    // kept.
    EXPECT_EQ(dlg.m_labels, (std::vector<CString>{"单价", "坏", "-"}));
    EXPECT_EQ(list.GetItemText(1, 0), CString("单价"));
    EXPECT_EQ(list.GetItemText(0, 0), CString("参数 0"));
    // Without EditLabel neither a double click nor a key opens an editor.
    EXPECT_EQ(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The list has rows 0 and 1 only, so there is no label to edit at index 2.
    EXPECT_FALSE(list.EditLabel(2));
}

TEST(Controls, DeletedColumnsTakeTheirTextsAlongAndTheLastOneCanGo) {
    RegisterTestResources();
    ControlsDlg dlg;
    ASSERT_TRUE(dlg.Create(kDlgControls));
    CListCtrl& list = dlg.m_list;
    for (int c = 0; c < 3; ++c) list.InsertColumn(c, c == 0 ? "代码" : c == 1 ? "名称" : "数量", LVCFMT_LEFT, 60 + c);
    list.InsertItem(0, "01", 0);
    list.SetItemText(0, 1, "钢板");
    list.SetItemText(0, 2, "7");
    list.SetItemData(0, 42);
    // The columns to the right move down by one together with their texts and captions. The item
    // data belongs to the row and must survive, even though the row's first text is gone.
    EXPECT_TRUE(list.DeleteColumn(0));
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0), CString("钢板"));
    EXPECT_EQ(list.GetItemText(0, 1), CString("7"));
    EXPECT_EQ(list.GetItemData(0), 42u);
    char caption[16] = {};
    LVCOLUMN column;
    // Only the caption is asked for, so the width and format members need not be read afterwards.
    column.mask = LVCF_TEXT;
    column.pszText = caption;
    column.cchTextMax = sizeof caption;
    ASSERT_TRUE(list.GetColumn(0, &column));
    EXPECT_EQ(CString(caption), CString("名称"));
    // The higher index goes first, so that the second deletion can still use index 0.
    EXPECT_TRUE(list.DeleteColumn(1));
    EXPECT_TRUE(list.DeleteColumn(0));
    EXPECT_EQ(list.GetColumnCount(), 0);
    EXPECT_FALSE(list.DeleteColumn(0));
    // Columns come back on the emptied list.
    EXPECT_EQ(list.InsertColumn(0, "代码", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(list.GetColumnCount(), 1);
}

TEST(Controls, ACheckBoxChangesOnlyWhenTheParentAllowsIt) {
    RegisterTestResources();
    ControlsDlg dlg;
    ASSERT_TRUE(dlg.Create(kDlgControls));
    dlg.ShowWindow(SW_SHOW);
    CListCtrl& list = dlg.m_list;
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, "操作权限", LVCFMT_LEFT, 200);
    LVITEM ticked;
    ticked.mask = LVIF_TEXT | LVIF_STATE;
    ticked.iItem = 0;
    ticked.pszText = "系统管理";
    ticked.state = INDEXTOSTATEIMAGEMASK(2);
    // Limits the state to the check box image; the selection and focus bits of the new row are
    // left out.
    ticked.stateMask = LVIS_STATEIMAGEMASK;
    EXPECT_EQ(list.InsertItem(&ticked), 0);  // inserted ticked, nobody asked
    list.InsertItem(1, "数据备份");
    list.InsertItem(2, "导出文档");
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_TRUE(dlg.log.empty());

    // The program's change asks first; a refusal keeps the box and answers FALSE.
    dlg.m_refused = {1};
    // SetCheck reports whether the box now has the wanted state, so a refusal by the parent shows
    // as FALSE.
    EXPECT_FALSE(list.SetCheck(1, TRUE));
    EXPECT_FALSE(list.GetCheck(1));
    EXPECT_TRUE(list.SetCheck(2, TRUE));
    EXPECT_TRUE(list.GetCheck(2));
    EXPECT_TRUE(list.SetCheck(2, TRUE));  // no change, nothing asked
    // Row 1 was asked and refused, so nothing follows it; row 2 was asked and then reported. 2000
    // is state image 2 shifted left by 12 bits, the ticked box.
    EXPECT_EQ(dlg.log, (std::vector<CString>{"changing 1 2000", "changing 2 2000", "changed 2 2000"}));

    // The user's click on a box is asked the same way; a refused box shows its old state.
    auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
    ASSERT_NE(tree, nullptr);
    dlg.log.clear();
    dlg.m_refused = {0};
    // Setting the state on the Qt item takes the place of the click. Qt has already unticked the
    // box when the parent is asked, so a refusal has to put the tick back, not just keep its own
    // record.
    tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Checked);
    tree->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(list.GetCheck(1));
    // 1000 is state image 1, the empty box that row 0 was refused; row 1 went through and has both
    // entries.
    EXPECT_EQ(dlg.log, (std::vector<CString>{"changing 0 1000", "changing 1 2000", "changed 1 2000"}));
    dlg.DestroyWindow();
}

TEST(Controls, TreeItemsNotificationsAndLazyExpansion) {
    RegisterTestResources();
    ControlsDlg dlg;
    ASSERT_TRUE(dlg.Create(kDlgControls));
    CTreeCtrl& tree = dlg.m_tree;
    HTREEITEM root = tree.InsertItem("我的报表");
    tree.SetItemData(root, 1);
    HTREEITEM b = tree.InsertItem("利润表", root);
    tree.SetItemData(b, 3);
    // Inserted last but placed first by TVI_FIRST, so the order of the siblings differs from the
    // order of insertion.
    HTREEITEM a = tree.InsertItem("资产负债表", root, TVI_FIRST);
    tree.SetItemData(a, 2);
    EXPECT_EQ(tree.GetChildItem(root), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetParentItem(b), root);
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_EQ(tree.GetItemText(b), CString("利润表"));

    dlg.log.clear();
    // Selecting by program notifies the parent, unlike SetCurSel of the tab control.
    tree.SelectItem(b);
    EXPECT_EQ(tree.GetSelectedItem(), b);
    EXPECT_EQ(dlg.log, std::vector<CString>{"sel 3"});

    // The program's own Expand sends no expanding notification; the user's does, and may be refused.
    dlg.log.clear();
    tree.Expand(root, TVE_EXPAND);
    EXPECT_TRUE(dlg.log.empty());
    tree.Expand(root, TVE_COLLAPSE);
    HTREEITEM lazy = tree.InsertItem("空", TVI_ROOT);
    tree.SetItemData(lazy, 9);
    // Shows the expand button on an item without children, as a tree does that fills a branch only
    // when it is opened.
    tree.SetChildButton(lazy, TRUE);
    EXPECT_TRUE(tree.ItemHasChildren(lazy));
    EXPECT_FALSE(tree.GetItemState(lazy, TVIS_EXPANDEDONCE));
    dlg.m_expandAnswer = 1;
    // An HTREEITEM is the address of the QTreeWidgetItem, which the double cast gets back. Calling
    // setExpanded on it goes past the control's own Expand and so counts as the user's action.
    static_cast<QTreeWidgetItem*>(static_cast<void*>(lazy))->setExpanded(true);
    EXPECT_FALSE(tree.GetItemState(lazy, TVIS_EXPANDED));
    dlg.m_expandAnswer = 0;
    static_cast<QTreeWidgetItem*>(static_cast<void*>(lazy))->setExpanded(true);
    // Both bits are compared against the full mask, because a plain truth test would already pass
    // with one of them.
    EXPECT_TRUE(tree.GetItemState(lazy, TVIS_EXPANDED | TVIS_EXPANDEDONCE) == (TVIS_EXPANDED | TVIS_EXPANDEDONCE));
    // The refused attempt does not use up the notification: the parent is asked again at the next
    // one.
    EXPECT_EQ(dlg.log, (std::vector<CString>{"expanding 9", "expanding 9"}));

    tree.SetCheck(a, TRUE);
    EXPECT_TRUE(tree.GetCheck(a));
    EXPECT_FALSE(tree.GetCheck(b));

    dlg.log.clear();
    tree.DeleteItem(root);
    // Children are reported before their parent, siblings in their order in the tree, and each
    // item's number can still be read at that moment. The second root item is not touched.
    EXPECT_EQ(dlg.log, (std::vector<CString>{"deleted 2", "deleted 3", "deleted 1"}));
    dlg.DestroyWindow();
}

TEST(Controls, TabsProgressAndSpinWithBuddy) {
    RegisterTestResources();
    ControlsDlg dlg;
    ASSERT_TRUE(dlg.Create(kDlgControls));
    auto* tab = dynamic_cast<CTabCtrl*>(dlg.GetDlgItem(1102));
    ASSERT_NE(tab, nullptr);
    tab->InsertItem(0, "复式账");
    tab->InsertItem(1, "出纳账");
    EXPECT_EQ(tab->GetItemCount(), 2);
    // SetCurSel returns the previous selection: the first tab was already current, hence 0.
    EXPECT_EQ(tab->SetCurSel(1), 0);
    EXPECT_EQ(tab->GetItemText(1), CString("出纳账"));
    EXPECT_TRUE(dlg.log.empty());  // only the user's choice notifies

    auto* bar = dynamic_cast<CProgressCtrl*>(dlg.GetDlgItem(1103));
    ASSERT_NE(bar, nullptr);
    bar->SetRange32(0, 30);
    bar->SetStep(10);
    bar->StepIt();
    bar->StepIt();
    // Two steps of 10 from the lower end 0.
    EXPECT_EQ(bar->GetPos(), 20);

    auto* spin = dynamic_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(1104));
    ASSERT_NE(spin, nullptr);
    // The buddy shows the position as its text, so setting the position below also changes control
    // 1105.
    spin->SetBuddy(dlg.GetDlgItem(1105));
    spin->SetRange(1, 12);
    spin->SetPos(15);
    // 15 lies above the upper end and is cut to 12, in the control and in its buddy alike.
    EXPECT_EQ(spin->GetPos(), 12);
    EXPECT_EQ(dlg.GetDlgItem(1105)->GetWindowText(), CString("12"));
    dlg.DestroyWindow();
}

namespace {
class ChoicesDlg : public CDialog {
public:
    ChoicesDlg() : CDialog(kDlgChoices) {}
    // Position within the radio group that begins at 1201, counted from 0: 1 stands for button
    // 1202.
    int m_orientation = 1;
    CString m_password = "secret";

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        // The same calls work both ways: at creation they fill the controls from the members, and
        // UpdateData(TRUE) reads the controls back.
        DDX_Radio(pDX, 1201, m_orientation);
        DDX_Text(pDX, 1205, m_password);
    }
};
}  // namespace

TEST(Controls, ThreeStateCheckBoxesBecomeTwoStateByTheirStyle) {
    RegisterTestResources();
    ChoicesDlg dlg;
    ASSERT_TRUE(dlg.Create(kDlgChoices));
    CButton box;
    ASSERT_TRUE(box.Create("需要", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, CRect(0, 0, 60, 16), &dlg, 1299));
    box.SetCheck(BST_CHECKED);
    box.Click();
    box.Click();
    EXPECT_EQ(box.GetCheck(), BST_INDETERMINATE);  // a click on the way reaches the third state
    box.SetButtonStyle(BS_AUTOCHECKBOX);
    box.SetCheck(BST_CHECKED);
    // Starting from ticked, three clicks only switch between the two states and never stop at the
    // indeterminate one.
    for (int expected : {BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED}) {
        box.Click();
        EXPECT_EQ(box.GetCheck(), expected);
    }
    // The third state is accepted again once the style allows it.
    box.SetButtonStyle(BS_AUTO3STATE);
    box.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(box.GetCheck(), BST_INDETERMINATE);
}

TEST(Controls, RadioGroupsListBoxAndPasswordEdit) {
    RegisterTestResources();
    ChoicesDlg dlg;
    ASSERT_TRUE(dlg.Create(kDlgChoices));
    EXPECT_EQ(dlg.IsDlgButtonChecked(1202), 1u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1201), 0u);
    static_cast<CButton*>(dlg.GetDlgItem(1203))->SetCheck(1);  // another group: this one keeps its choice
    EXPECT_EQ(dlg.IsDlgButtonChecked(1202), 1u);
    // Clicking 1201 also releases 1202, its neighbour in the group. The member changes only with
    // UpdateData, which then stores index 0.
    static_cast<CButton*>(dlg.GetDlgItem(1201))->Click();
    dlg.UpdateData(TRUE);
    EXPECT_EQ(dlg.m_orientation, 0);
    // The program unchecks a radio button, also the checked one of its group, and a lone one.
    dlg.CheckDlgButton(1203, BST_UNCHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1203), 0u);
    // 0 is not a button of the range 1201 to 1202, so the call clears the whole group.
    dlg.CheckRadioButton(1201, 1202, 0);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1201), 0u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1202), 0u);
    dlg.CheckDlgButton(1202, BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1202), 1u);
    EXPECT_EQ(dlg.GetDlgItem(1205)->GetWindowText(), CString("secret"));
    // Password mode hides the text on the screen only; GetWindowText above still returns it in
    // plain form.
    EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.GetDlgItem(1205)->GetWidget())->echoMode(), QLineEdit::Password);

    auto* box = dynamic_cast<CListBox*>(dlg.GetDlgItem(1204));
    ASSERT_NE(box, nullptr);
    box->AddString("应付账款");
    box->AddString("Bank");
    box->AddString("apple");
    CString first;
    box->GetText(0, first);
    EXPECT_EQ(first, CString("apple"));  // sorted, ASCII case ignored
    // -1 searches from the first item. After sorting the order is "apple", "Bank", "应付账款", so
    // "BANK" is found at 1 with its case ignored.
    EXPECT_EQ(box->FindStringExact(-1, "BANK"), 1);
    EXPECT_EQ(box->SetCurSel(2), 2);
    EXPECT_EQ(box->GetCurSel(), 2);
    dlg.DestroyWindow();
}

namespace {
// Answers the keys its list box offers: Delete is taken, "2" selects item 0.
class KeyedChoicesDlg : public ChoicesDlg {
public:
    std::vector<std::pair<UINT, UINT>> offered;  // key, caret index
    // The return value decides what the list box does: -2 means the key is dealt with, -1 leaves
    // it to the list box, and an index from 0 up is the item to select.
    int OnVKeyToItem(UINT nKey, CListBox* pListBox, UINT nIndex) override {
        offered.emplace_back(nKey, nIndex);
        // The list box passed in must be the same object that GetDlgItem returns, so the handler
        // may compare the pointers.
        EXPECT_EQ(pListBox, GetDlgItem(1204));
        if (nKey == VK_DELETE) return -2;
        if (nKey == '2') return 0;
        return -1;
    }
};
}  // namespace

TEST(Controls, AListBoxThatWantsKeysOffersThemToItsParentFirst) {
    RegisterTestResources();
    KeyedChoicesDlg dlg;
    ASSERT_TRUE(dlg.Create(kDlgChoices));
    auto* box = dynamic_cast<CListBox*>(dlg.GetDlgItem(1204));
    ASSERT_NE(box, nullptr);
    for (const char* text : {"2004", "2005", "2006"}) box->AddString(text);
    box->SetCurSel(1);
    EXPECT_EQ(box->GetCaretIndex(), 1);

    box->SendMessage(WM_KEYDOWN, VK_DELETE);
    EXPECT_TRUE(dlg.offered.empty()) << "only with LBS_WANTKEYBOARDINPUT";
    box->ModifyStyle(0, LBS_WANTKEYBOARDINPUT);
    box->SendMessage(WM_KEYDOWN, VK_DELETE);
    box->SendMessage(WM_KEYDOWN, '2');
    ASSERT_EQ(dlg.offered.size(), 2u);
    // The caret was still on item 1, set by SetCurSel, when Delete was offered.
    EXPECT_EQ(dlg.offered[0], std::make_pair(UINT(VK_DELETE), 1u));
    EXPECT_EQ(box->GetCurSel(), 0);  // the index the parent answered
    box->SendMessage(WM_KEYDOWN, VK_DOWN);  // -1: the list box's own handling
    // The parent is asked about this key too, although it leaves the handling to the list box.
    EXPECT_EQ(dlg.offered.size(), 3u);
    dlg.DestroyWindow();
}

TEST(Controls, ImageListsCutBitmapsWithAMaskAndViewsSwitch) {
    RegisterTestResources();
    // Declared before the dialog, so it is destroyed after it; the list is handed the address of
    // this object further down.
    CImageList images;
    // 4 is the width of one image, so the bitmap is cut into pieces of 4 pixels, two in all.
    // Pixels in the given colour become transparent, as the pixel test on image 0 shows.
    ASSERT_TRUE(images.Create(9202, 4, 1, RGB(255, 0, 255)));
    ASSERT_EQ(images.GetImageCount(), 2);
    EXPECT_EQ(images.Image(0)->pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(images.Image(1)->pixelColor(1, 1), QColor(0, 128, 0));

    ControlsDlg dlg;
    ASSERT_TRUE(dlg.Create(kDlgControls));
    dlg.ShowWindow(SW_SHOW);
    CListCtrl& list = dlg.m_list;
    list.InsertColumn(0, "代码", LVCFMT_LEFT, 60);
    list.InsertColumn(1, "名称", LVCFMT_LEFT, 60);
    list.SetImageList(&images, LVSIL_SMALL);
    // The last argument is the image index; the icon check below depends on the image list having
    // been set.
    list.InsertItem(0, "101", 1);
    auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
    EXPECT_FALSE(tree->isHeaderHidden());
    EXPECT_FALSE(tree->topLevelItem(0)->icon(0).isNull());
    // The first argument clears the bits of the old view and the second sets the new one. List
    // view shows a single column without a header, so the second column is hidden but not deleted
    // and returns with the report view.
    list.ModifyStyle(LVS_TYPEMASK, LVS_LIST);
    EXPECT_TRUE(tree->isHeaderHidden());
    EXPECT_TRUE(tree->isColumnHidden(1));
    list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    EXPECT_FALSE(tree->isColumnHidden(1));
    EXPECT_TRUE(list.EnsureVisible(0, FALSE));

    // Hit tests tell the item under a point.
    HTREEITEM item = dlg.m_tree.InsertItem("现金");
    CRect r;
    // TRUE asks for the rectangle of the item's text rather than of the whole row.
    ASSERT_TRUE(dlg.m_tree.GetItemRect(item, &r, TRUE));
    UINT flags = 0;
    EXPECT_EQ(dlg.m_tree.HitTest(CPoint(r.left + 30, r.top + 2), &flags), item);
    EXPECT_TRUE(flags & TVHT_ONITEM);
    EXPECT_EQ(dlg.m_tree.HitTest(CPoint(r.left + 30, r.bottom + 200), &flags), nullptr);
    // Compared exactly: the flags of the hit before must be overwritten, not added to.
    EXPECT_EQ(flags, TVHT_NOWHERE);
    dlg.DestroyWindow();
}

// A shown report list keeps the widths it was given where its texts fit in
// them and the columns fit in the list; a column narrower than its caption or
// its widest text is widened, and overflowing columns give up their spare room.
TEST(Controls, ListColumnsFitTheirTextsInsideTheList) {
    RegisterTestResources();
    ControlsDlg dlg;
    ASSERT_TRUE(dlg.Create(kDlgControls));
    dlg.ShowWindow(SW_SHOW);
    CListCtrl& list = dlg.m_list;
    // The width of 300 decides the cases: 80 + 120 fits, while 200 + 200 is 100 too wide.
    list.MoveWindow(0, 0, 300, 150);
    auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
    ASSERT_TRUE(tree);
    const struct {
        std::vector<int> given;
        const char* wide;  // the second column's widest text
        std::vector<int> kept;  // the widths expected as given, or empty
    } cases[] = {
        {{80, 120}, "720", {80, 120}},
        {{80, 20}, "12,345,678.90", {}},
        {{200, 200}, "12,345,678.90", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wide);
        list.DeleteAllItems();
        // Runs until DeleteColumn answers FALSE, which it does once no column is left; each case
        // then starts from an empty list.
        while (list.DeleteColumn(0)) {}
        list.InsertColumn(0, "日期", LVCFMT_LEFT, c.given[0]);
        list.InsertColumn(1, "本位币数", LVCFMT_RIGHT, c.given[1]);
        // The short text goes in first and the wide one second, so the width has to follow the
        // widest row and not just the first.
        for (const char* text : {"1", c.wide}) {
            const int row = list.InsertItem(list.GetItemCount(), "20241231");
            list.SetItemText(row, 1, text);
        }
        // Pending events run before the widths are read, so that the columns have had their chance
        // to adjust.
        vxtest::ProcessEvents();
        const int widths[2] = {list.GetColumnWidth(0), list.GetColumnWidth(1)};
        if (!c.kept.empty()) {
            EXPECT_EQ(std::vector<int>(widths, widths + 2), c.kept);
            continue;
        }
        // Measured against the viewport, the area left for the columns inside the frame and beside
        // a scroll bar.
        EXPECT_LE(widths[0] + widths[1], tree->viewport()->width());
        const QFontMetrics metrics(tree->font());
        // Strictly greater, since a column needs some room beyond the bare text. The limits are
        // taken from the list's own font, so the test does not depend on fixed pixel widths.
        EXPECT_GT(widths[0], metrics.horizontalAdvance(QStringLiteral(u"20241231")));
        EXPECT_GT(widths[1], metrics.horizontalAdvance(vx::win::ToQString(c.wide)));
        EXPECT_GT(widths[1], metrics.horizontalAdvance(QStringLiteral(u"本位币数")));
    }
    // Rows that change just before the list goes leave nothing behind.
    list.InsertItem(0, "99,999,999,999.99");
}
