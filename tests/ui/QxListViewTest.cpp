// The base list view: its default columns, open by double click and Enter,
// find next without pinyin, its shortened menu and its own print key.
#include <gtest/gtest.h>

#include <string>

#include "PrintFixture.h"
#include "platform/win/Menu.h"
#include "res/ListPrintResources.h"
#include "res/ResourceIds.h"
#include "ui/QxListView.h"

using uitest::PrintFixture;

namespace {

// Replaces the database path, the print key and the modify action with plain fields. A test sets
// path and printKey, calls InitList and looks at the commands; modified counts how often the view
// asked to open a row.
class TestView : public CQxListView {
public:
    CString path;
    int printKey = 0;
    int modified = 0;
    CString GetDatabasePath() override { return path; }
    BOOL GetPrintKey(int* pnPrintKey, CString* pstrTitle) override {
        *pnPrintKey = printKey;
        *pstrTitle = "卡片";
        // The key and title are filled in either way; the result alone says whether the view has a
        // print key, and 0 stands for none.
        return printKey != 0;
    }
    void OnModify() override { ++modified; }
};

class QxListViewTest : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "卡片列表", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 500, 300),
                                   nullptr, 0));
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 280), &frame, 0xE900));
    }
    // OnInitialUpdate comes first because it creates the columns that InsertRow fills. The rows
    // carry two texts, for code and name, and leave the address column without one.
    void Init() {
        view.OnInitialUpdate();
        for (auto row : {std::pair{"101", "张三"}, std::pair{"102", "李四"}, std::pair{"103", "王五"}}) {
            CStringArray texts;
            texts.Add(row.first);
            texts.Add(row.second);
            view.InsertRow(texts);
        }
    }
    std::vector<int> Selected() {
        std::vector<int> out;
        for (int i = 0; i < view.GetListCtrl().GetItemCount(); ++i)
            if (view.GetListCtrl().GetItemState(i, LVIS_SELECTED)) out.push_back(i);
        return out;
    }

    CWnd frame;
    // Declared after frame so that it is destroyed first; members go in reverse order, and the
    // view is a child window of frame.
    TestView view;
};

}  // namespace

TEST_F(QxListViewTest, WithoutOverridesThreeEmptyColumnsInDetails) {
    view.OnInitialUpdate();
    CListCtrl& list = view.GetListCtrl();
    // The mask keeps only the bits that choose the view type, since the style also holds unrelated
    // window bits.
    EXPECT_EQ(list.GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    ASSERT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(view.m_nColumnCount, 3);
    const char* captions[] = {"代码", "名称", "地址"};
    const int widths[] = {80, 150, 200};
    for (int c = 0; c < 3; ++c) {
        char text[32] = {};
        LVCOLUMN col;
        // GetColumn fills only what the mask names, and the text needs a buffer and its size from
        // the caller.
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = text;
        col.cchTextMax = sizeof text;
        ASSERT_TRUE(list.GetColumn(c, &col));
        EXPECT_EQ(CString(text), CString(captions[c]));
        EXPECT_EQ(col.cx, widths[c]);
    }
    EXPECT_EQ(list.GetItemCount(), 0);

    // The view styles change the list's.
    view.SendMessage(WM_COMMAND, vxres::ID_VIEW_LIST);
    EXPECT_EQ(list.GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_LIST));
}

TEST_F(QxListViewTest, DoubleClickAndEnterOpenWhichModifies) {
    Init();
    CRect rc;
    ASSERT_TRUE(view.GetListCtrl().GetItemRect(1, &rc, LVIR_BOUNDS));
    // The point lies in row 1, so the double click both selects that row and opens it. Enter then
    // takes the count from 1 to 2.
    vxtest::DoubleClick(&view, rc.CenterPoint());
    EXPECT_EQ(view.modified, 1);
    EXPECT_EQ(Selected(), std::vector<int>{1});
    vxtest::PressKey(&view, Qt::Key_Return);
    EXPECT_EQ(view.modified, 2);
}

TEST_F(QxListViewTest, FindNextComparesPlainTextsOnly) {
    Init();
    EXPECT_EQ(view.m_nFindColumn, 0);
    view.m_nFindColumn = 1;
    view.m_strFindText = "ZS";  // the initials of 张三 are not its text
    view.SendMessage(WM_COMMAND, ID_EDIT_REPEAT);
    // A search without a hit gives one message and selects nothing. The later search for 王 finds
    // 王五 in row 2 and leaves the message count at 1.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("没有查找到含 “ZS”的项！"));
    EXPECT_TRUE(Selected().empty());
    view.m_strFindText = "王";
    view.SendMessage(WM_COMMAND, ID_EDIT_REPEAT);
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_EQ(view.m_nFindRow, 2);

    // Typing letters searches nothing and keeps the find text.
    vxtest::TypeText(&view, "l");
    EXPECT_EQ(view.m_strFindText, CString("王"));
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(QxListViewTest, ItsMenuIsShorterAndPrintingNeedsItsOwnKey) {
    Init();
    struct Case {
        const char* path;
        int key;
        bool enabled;
    } cases[] = {{"", 0, false}, {"x.zpf", 0, false}, {"", 7, false}};
    for (const Case& c : cases) {
        view.path = c.path;
        view.printKey = c.key;
        // The view is initialised again after each change, before the state of its commands is
        // checked.
        view.InitList();
        EXPECT_EQ(view.IsCommandEnabled(ID_FILE_PRINT), c.enabled) << c.path << c.key;
        EXPECT_EQ(view.IsCommandEnabled(ID_FILE_PAGE_SETUP), c.enabled) << c.path << c.key;
        // The command is sent although it is disabled, and even then no dialog may open.
        view.SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP);
        EXPECT_TRUE(prompts.modalTemplates.empty());
    }

    CRect rc;
    ASSERT_TRUE(view.GetListCtrl().GetItemRect(0, &rc, LVIR_BOUNDS));
    vxtest::RightClick(&view, rc.CenterPoint());
    ASSERT_EQ(prompts.menus.size(), 1u);
    const auto& items = prompts.menus[0];
    ASSERT_EQ(items.size(), 17u);
    EXPECT_EQ(items[10].id, static_cast<UINT>(ID_EDIT_FIND));
    EXPECT_EQ(items[11].text, CString("打印机设置 ..."));
    EXPECT_EQ(items[12].id, 0u);
    EXPECT_EQ(items[16].text, CString("详细资料(&D)"));
    // The positions above check only a few entries, so this loop makes sure that print and find
    // next are nowhere in the menu.
    for (const auto& item : items) {
        EXPECT_NE(item.id, static_cast<UINT>(ID_FILE_PRINT));
        EXPECT_NE(item.id, static_cast<UINT>(ID_EDIT_REPEAT));
    }

    // With a path and a key of its own the view prints under that key.
    view.path = dir.file("list.zpf").c_str();
    view.printKey = 7;
    view.InitList();
    EXPECT_TRUE(view.IsCommandEnabled(ID_FILE_PRINT));
    pdfPrinter.ChooseInPrintDialog(dir.file("view.pdf"));
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(PdfPages(dir.file("view.pdf")), 1u);
    view.SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP);
    // The earlier attempts opened no dialog, so the single entry here comes from this command.
    ASSERT_EQ(prompts.modalTemplates.size(), 1u);
    EXPECT_EQ(prompts.modalTemplates[0], vxres::IDD_LIST_PAGE_SETUP);
}
