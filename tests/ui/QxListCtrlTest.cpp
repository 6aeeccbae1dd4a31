// The base list: clipboard text, find and type-ahead, the command protocol, printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QWidget>

#include <functional>
#include <iterator>
#include <string>

#include "PrintFixture.h"
#include "core/util/ClipboardText.h"
#include "core/util/RegKey.h"
#include "core/util/TextHelpers.h"
#include "platform/base/RegistryStore.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Resources.h"
#include "res/ListPrintResources.h"
#include "res/ResourceIds.h"
#include "ui/QxDlg.h"
#include "ui/QxFindDlg.h"
#include "ui/QxListCtrl.h"

using uitest::PrintFixture;
using vx::win::DlgItemTemplate;
using vx::win::DlgKind;

namespace {

// The fixture opens one dialog with two report lists, one for multiple selection and one for a
// single row, and the tests drive them through WM_COMMAND, keys and mouse clicks. Results are read
// back from the selection, the clipboard, the find state and the messages, menus and dialogs that
// prompts records. The database path comes from an override in TestList, and leaving it empty is
// how a test gets a list that cannot print or exchange rows. Tests that use the clipboard set the
// path first and then call InitList. The find history lives in the registry, so its test deletes
// the key before using it.
constexpr UINT kDlg = 9560;
constexpr int kList = 1100, kSingle = 1101;

const DlgItemTemplate kItems[] = {
    {kList, DlgKind::ListCtrl, "", WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 1, 2},
    {kSingle, DlgKind::ListCtrl, "", WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, 1, 0, 1, 2},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 2, 0, 1, 1},
};
// The caption is part of what is tested: the find history is stored under it and the printout
// takes it as its title.
const vx::win::DlgTemplate kTemplate = {kDlg, "操作员目录", WS_POPUP | WS_CAPTION, 300, 200, kItems, std::size(kItems)};

// Replaces the hooks that a concrete list supplies. The counters show how often a command got
// through, and path stays empty until a test sets it.
class TestList : public CQxListCtrl {
public:
    CString path;
    int movedDown = 0, opened = 0;
    CString GetDatabasePath() override { return path; }
    void OnMoveDown() override { ++movedDown; }
    void OnOpen() override { ++opened; }
};

class QxListCtrlTest : public PrintFixture {
protected:
    // The order matters: the template must be registered before Create can find it, the controls
    // must exist before they are subclassed, and the columns must be there before a test inserts
    // rows.
    void SetUp() override {
        PrintFixture::SetUp();
        vx::win::RegisterDialog(&kTemplate);
        ASSERT_TRUE(dlg.Create(kDlg));
        ASSERT_TRUE(list.SubclassDlgItem(kList, &dlg));
        ASSERT_TRUE(single.SubclassDlgItem(kSingle, &dlg));
        dlg.ShowWindow(SW_SHOW);
        CUIntArray widths;
        widths.Add(80);
        widths.Add(120);
        CStringArray captions;
        captions.Add("代码");
        captions.Add("名称");
        list.InsertColumns(widths, captions);
        single.InsertColumns(widths, captions);
    }
    // Each pair becomes one row, code first and name second. The tests count on row numbers
    // following the order of the pairs.
    void Rows(TestList& l, std::initializer_list<std::pair<const char*, const char*>> rows) {
        for (const auto& r : rows) {
            CStringArray texts;
            texts.Add(r.first);
            texts.Add(r.second);
            l.InsertRow(texts);
        }
    }
    // Index -1 addresses all the items, so the old selection is cleared first and an empty list of
    // rows leaves nothing selected. The mask holds only LVIS_SELECTED, so the focus is not
    // touched.
    void Select(TestList& l, std::initializer_list<int> rows) {
        l.SetItemState(-1, 0, LVIS_SELECTED);
        for (int r : rows) l.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }
    std::vector<int> Selected(TestList& l) {
        std::vector<int> out;
        for (int i = 0; i < l.GetItemCount(); ++i)
            if (l.GetItemState(i, LVIS_SELECTED)) out.push_back(i);
        return out;
    }
    static std::string Clipboard(UINT format = 512) {
        std::string bytes;
        if (!vx::win::GetClipboardBytes(format, bytes)) return "<none>";
        return bytes.substr(0, bytes.find('\0'));
    }

    // Declared before the lists, so it is destroyed after them.
    CQxDlg dlg;
    TestList list;
    TestList single;
};

TEST_F(QxListCtrlTest, CopyPutsTheTagThePathAndEachTextUnderTheListsFormat) {
    list.path = "/data/2024.zpf";
    list.InitList();
    EXPECT_EQ(list.m_nClipboardFormat, 512u);
    Rows(list, {{"101", "张三"}, {"102", "李四"}, {"103", "王五"}, {"104", "赵六"}});
    Select(list, {0, 2, 3});
    list.SendMessage(WM_COMMAND, ID_EDIT_COPY);
    // The text is the four tag bytes, the path and a line feed, then the first column of each
    // selected row with a line feed. Rows 0, 2 and 3 give 101, 103 and 104; the names are not
    // copied.
    EXPECT_EQ(Clipboard(), std::string("\xB8\xB4\xD6\xC6") + "/data/2024.zpf\n101\n103\n104\n");

    CStringArray texts;
    // Starts as TRUE so that the check below proves ReadClipboard writes the flag for a copy too.
    BOOL cut = TRUE;
    EXPECT_EQ(list.ReadClipboard(texts, &cut), 3);
    EXPECT_FALSE(cut);
    // Reading splits the path off the row texts and keeps it here, which tells a paste which
    // database the rows came from.
    EXPECT_EQ(list.m_strSourceDatabasePath, CString("/data/2024.zpf"));
    EXPECT_EQ(texts[2], CString("104"));
    EXPECT_NE(Clipboard(), "<none>");  // a copy stays

    list.SendMessage(WM_COMMAND, ID_EDIT_CUT);
    EXPECT_EQ(list.GetItemCount(), 4);  // a cut only marks the rows
    EXPECT_EQ(list.ReadClipboard(texts, &cut), 3);
    EXPECT_TRUE(cut);
    // A cut can therefore be read only once. A caller has to keep the texts it got, because a
    // second read finds nothing.
    EXPECT_EQ(Clipboard(), "<none>");  // reading a cut empties the clipboard
    EXPECT_FALSE(list.IsCommandEnabled(ID_EDIT_PASTE));
}

TEST_F(QxListCtrlTest, WithoutAPathTheTextCannotBeRead) {
    list.InitList();
    Rows(list, {{"101", "张三"}});
    Select(list, {0});
    list.SendMessage(WM_COMMAND, ID_EDIT_COPY);
    // With an empty path the line feed follows the tag directly.
    EXPECT_EQ(Clipboard(), std::string("\xB8\xB4\xD6\xC6\n101\n"));
    // Paste is enabled although the read below returns 0, so the enabled state does not promise
    // that the text can be used.
    EXPECT_TRUE(list.IsCommandEnabled(ID_EDIT_PASTE));
    CStringArray texts;
    // The cut flag is optional; a null pointer is accepted.
    EXPECT_EQ(list.ReadClipboard(texts, nullptr), 0);
    // Another tag is refused too.
    SetClipboardText("移动/x.zpf\n101\n", 512, &list);
    EXPECT_EQ(list.ReadClipboard(texts, nullptr), 0);
}

TEST_F(QxListCtrlTest, FindNextWrapsAndTypingSearchesByInitials) {
    Rows(list, {{"1", "王五"}, {"2", "张三"}, {"3", "李四"}, {"4", "中国"}, {"5", "张家口"}});
    // F3 from the last row goes on at row 0.
    list.m_bPinyinSearch = FALSE;
    list.m_strFindText = "王";
    list.m_nFindRow = 4;
    list.FindNext();
    // The search begins on the row after m_nFindRow and wraps past the end, so from row 4 it
    // reaches row 0 first.
    EXPECT_EQ(list.m_nFindRow, 0);
    EXPECT_EQ(Selected(list), std::vector<int>{0});
    list.FindNext();  // the only match is the row itself: found again
    EXPECT_EQ(list.m_nFindRow, 0);

    // Typing Z finds 张三 after the row of the last hit, then G finds 中国 after it.
    list.m_strFindText.Empty();
    // Letters match by initials although m_bPinyinSearch was cleared above, and they are stored in
    // upper case. The last hit was row 0, so Z stops at row 1.
    vxtest::TypeText(&list, "z");
    EXPECT_EQ(list.m_strFindText, CString("Z"));
    EXPECT_EQ(Selected(list), std::vector<int>{1});
    vxtest::TypeText(&list, "g");
    // The second letter extends the find text instead of replacing it. ZG needs both initials, so
    // the search passes 李四 and stops at row 3.
    EXPECT_EQ(list.m_strFindText, CString("ZG"));
    EXPECT_EQ(Selected(list), std::vector<int>{3});
    EXPECT_TRUE(prompts.messages.empty());

    // A fruitless search says so and changes nothing.
    list.m_strFindText = "QQ";
    list.FindNext();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("没有查找到含 “QQ”的项！"));
    // The last hit survives a failed search, so the next one still starts from a sensible row.
    EXPECT_EQ(list.m_nFindRow, 3);
    EXPECT_EQ(Selected(list), std::vector<int>{3});
    // Any other character empties the find text.
    vxtest::TypeText(&list, "1");
    EXPECT_TRUE(list.m_strFindText.IsEmpty());
}

TEST_F(QxListCtrlTest, FindDialogSearchesItsColumnAndKeepsAHistoryOfFifty) {
    Rows(list, {{"1", "王五"}, {"2", "张三"}, {"3", "李四"}});
    const CString key = CQxFindDlg::HistoryKey("操作员目录");
    // Entries left by an earlier run would spoil the counts below.
    CRegistryKey().DeleteTree(HKEY_CURRENT_USER, key);
    auto find = [&](const char* text) {
        // The driver runs while the find dialog is open, so it is queued before the command is
        // sent. It also checks the note that names the searched column, the one holding the names.
        prompts.modalDrivers.push_back([text](CDialog& d) {
            CString note;
            d.GetDlgItemText(vxres::IDC_FIND_NOTE, note);
            EXPECT_EQ(note, CString("注：在第 2 栏中查找"));
            d.SetDlgItemText(vxres::IDC_FIND_TEXT, text);
            d.SendMessage(WM_COMMAND, IDOK);
        });
        list.SendMessage(WM_COMMAND, ID_EDIT_FIND);
    };
    find("李");
    EXPECT_EQ(Selected(list), std::vector<int>{2});
    EXPECT_FALSE(list.m_bPinyinSearch);
    CStringArray history;
    CQxFindDlg::ReadHistory(key, history);
    ASSERT_EQ(history.GetSize(), 1);
    EXPECT_EQ(history[0], CString("李"));

    // Value 1 already holds the first search, so writing 2 to 50 fills the history to exactly
    // fifty entries.
    for (int i = 2; i <= 50; ++i) CRegistryKey().WriteValue(HKEY_CURRENT_USER, key, FormatString("%d", i), FormatString("旧%d", i));
    find("张");
    EXPECT_EQ(Selected(list), std::vector<int>{1});
    CQxFindDlg::ReadHistory(key, history);
    EXPECT_EQ(history.GetSize(), 50);
    // With fifty entries stored, the new text is searched for but not added, and no old entry
    // gives way to it.
    for (INT_PTR i = 0; i < history.GetSize(); ++i) EXPECT_NE(history[i], CString("张"));
}

TEST_F(QxListCtrlTest, CommandsAreEnabledByTheirConditions) {
    Rows(single, {{"1", "甲"}, {"2", "乙"}});
    Rows(list, {{"1", "甲"}, {"2", "乙"}});
    EXPECT_FALSE(single.IsCommandEnabled(ID_EDIT_SELECT_ALL));
    EXPECT_FALSE(single.IsCommandEnabled(vxres::ID_INVERT_SELECTION));
    EXPECT_TRUE(list.IsCommandEnabled(ID_EDIT_SELECT_ALL));
    // Nothing is selected yet, so there is nothing to copy. Find next is off because no find text
    // has been set, while printer setup needs neither a selection nor a path.
    EXPECT_FALSE(list.IsCommandEnabled(ID_EDIT_COPY));
    EXPECT_FALSE(list.IsCommandEnabled(ID_EDIT_REPEAT));
    EXPECT_TRUE(list.IsCommandEnabled(ID_FILE_PRINT_SETUP));

    vxtest::RightClick(&single, CPoint(10, 10));
    ASSERT_EQ(prompts.menus.size(), 1u);
    const auto& items = prompts.menus[0];
    ASSERT_EQ(items.size(), 24u);
    auto grayed = [&](UINT id) {
        for (const auto& i : items)
            if (i.id == id) return i.grayed;
        // ADD_FAILURE does not leave the lambda, so a value still has to be returned when the item
        // is missing.
        ADD_FAILURE() << "no item " << id;
        return false;
    };
    EXPECT_TRUE(grayed(ID_EDIT_SELECT_ALL));
    EXPECT_TRUE(grayed(vxres::ID_INVERT_SELECTION));
    EXPECT_TRUE(grayed(ID_FILE_PRINT));  // no database path, no print key
    EXPECT_FALSE(grayed(ID_EDIT_FIND));
    EXPECT_EQ(items[0].text, CString("新增(&N)...\tCtrl+N"));
    EXPECT_EQ(items[23].text, CString("详细资料(&D)"));

    // Select all, then invert.
    list.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
    EXPECT_EQ(Selected(list), (std::vector<int>{0, 1}));
    Select(list, {0});
    // Ctrl+R inverts the selection: of two rows with row 0 selected, row 1 remains.
    vxtest::PressKey(&list, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Selected(list), std::vector<int>{1});

    // Right arrow with one row selected moves it down; Enter opens.
    vxtest::PressKey(&list, Qt::Key_Right);
    EXPECT_EQ(list.movedDown, 1);
    Select(list, {0, 1});
    vxtest::PressKey(&list, Qt::Key_Right);
    // The count stays at 1 because two rows are selected; moving down wants exactly one.
    EXPECT_EQ(list.movedDown, 1);
    list.SendMessage(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(list.opened, 1);
}

// The Menu key (Shift+F10) asks for the menu without a point: it opens under the focused row,
// or at the list's top-left corner without one, and never at the corner of the screen.
TEST_F(QxListCtrlTest, TheMenuKeyOpensTheMenuUnderTheFocusedRow) {
    // Builds the event a keyboard request produces. The position it carries is only the list's
    // corner, so a menu under a row proves that the list worked out the point itself.
    auto menuKey = [&] {
        QContextMenuEvent ev(QContextMenuEvent::Keyboard, QPoint(0, 0), list.GetWidget()->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(list.GetWidget(), &ev);
    };
    menuKey();
    ASSERT_EQ(prompts.menuPoints.size(), 1u);
    CPoint corner(0, 0);
    list.ClientToScreen(&corner);
    EXPECT_EQ(prompts.menuPoints[0], corner) << "an empty list: its top-left corner";

    Rows(list, {{"1", "甲"}, {"2", "乙"}, {"3", "丙"}});
    Select(list, {1});
    // Focus is set separately because Select changes only the selection, and the menu follows the
    // focused row.
    list.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    menuKey();
    ASSERT_EQ(prompts.menuPoints.size(), 2u);
    CRect row;
    ASSERT_TRUE(list.GetItemRect(1, &row, LVIR_LABEL));
    CPoint under(row.left, row.bottom);
    list.ClientToScreen(&under);
    EXPECT_EQ(prompts.menuPoints[1], under);
    // (-1, -1) is what Windows passes with a context menu request from the keyboard; used as a
    // point, it would put the menu at the corner of the screen.
    EXPECT_NE(prompts.menuPoints[1], CPoint(-1, -1));
}

TEST_F(QxListCtrlTest, CtrlClickOnASelectedRowUnselectsIt) {
    Rows(list, {{"1", "甲"}, {"2", "乙"}, {"3", "丙"}});
    Select(list, {0, 2});
    CRect rc;
    ASSERT_TRUE(list.GetItemRect(2, &rc, LVIR_BOUNDS));
    vxtest::LeftClick(&list, rc.CenterPoint(), Qt::ControlModifier);
    EXPECT_EQ(Selected(list), std::vector<int>{0});
    // The text noted for a Ctrl+click must be gone when the click is over, or it could affect a
    // later one.
    EXPECT_TRUE(list.m_strCtrlClickSelection.IsEmpty());
}

TEST_F(QxListCtrlTest, SelectedIndexesComeInRowOrder) {
    CUIntArray indexes;
    // A leftover entry, to prove that the array is emptied even when no row is selected.
    indexes.Add(7);
    EXPECT_EQ(list.GetSelectedIndexes(indexes), 0);
    EXPECT_EQ(indexes.GetSize(), 0);
    Rows(list, {{"1", "甲"}, {"2", "乙"}, {"3", "丙"}, {"4", "丁"}});
    // Selected out of order on purpose: the result must be 0, 2, 3 and not 3, 0, 2.
    Select(list, {3, 0, 2});
    ASSERT_EQ(list.GetSelectedIndexes(indexes), 3);
    EXPECT_EQ(indexes[0], 0u);
    EXPECT_EQ(indexes[1], 2u);
    EXPECT_EQ(indexes[2], 3u);
}

TEST_F(QxListCtrlTest, RecordListsOpenOneRowCopyManyAndNeverCut) {
    Rows(list, {{"1", "甲"}, {"2", "乙"}});
    // A format number of its own, under which this test puts nothing on the clipboard, so paste is
    // refused.
    const UINT format = 777;
    const struct {
        std::initializer_list<int> rows;
        UINT id;
        // Opening and modifying want one row, deleting wants at least one, copying takes several,
        // and a new record needs none. Cut is refused even with a row selected.
        BOOL allowed;
    } cases[] = {{{0}, vxres::ID_OPEN, TRUE},      {{0, 1}, vxres::ID_MODIFY, FALSE}, {{}, vxres::ID_DELETE, FALSE},
                 {{0, 1}, ID_EDIT_COPY, TRUE},     {{0}, ID_EDIT_CUT, FALSE},        {{0}, ID_EDIT_PASTE, FALSE},
                 {{}, vxres::ID_NEW, TRUE}};
    for (const auto& c : cases) {
        Select(list, c.rows);
        EXPECT_EQ(RecordListCommandAllowed(&list, c.id, format), c.allowed) << c.id;
    }
}

TEST_F(QxListCtrlTest, PrintsUnderItsDialogsTemplateIdAndTitle) {
    list.path = dir.file("list.zpf").c_str();
    list.InitList();
    Rows(list, {{"101", "张三"}, {"102", "李四"}});
    int key = 0;
    CString title;
    // The list has no key of its own here; the key and the title come from the dialog around it,
    // its template id and its caption.
    ASSERT_TRUE(list.GetPrintKeyOrParent(&key, &title));
    EXPECT_EQ(key, static_cast<int>(kDlg));
    EXPECT_EQ(title, CString("操作员目录"));
    EXPECT_TRUE(list.IsCommandEnabled(ID_FILE_PRINT));
    // The answer to the print dialog is prepared first, because the key press below runs the whole
    // print job before it returns.
    pdfPrinter.ChooseInPrintDialog(dir.file("list.pdf"));
    vxtest::PressKey(&list, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(PdfPages(dir.file("list.pdf")), 1u);
    EXPECT_TRUE(prompts.messages.empty());

    // Page setup with the same key; cancel writes nothing.
    list.SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP);
    ASSERT_EQ(prompts.modalTemplates.size(), 1u);
    EXPECT_EQ(prompts.modalTemplates[0], vxres::IDD_LIST_PAGE_SETUP);

    // Without a path neither prints nor opens anything.
    single.SendMessage(WM_COMMAND, ID_FILE_PRINT);
    single.SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP);
    // Still the one request from Ctrl+P and the one page setup from above: the list without a path
    // added neither.
    EXPECT_EQ(prompts.printRequests.size(), 1u);
    EXPECT_EQ(prompts.modalTemplates.size(), 1u);
}

}  // namespace
