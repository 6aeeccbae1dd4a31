// Item views: a list view whose window is a list control, its notifications
// reflected to the view through its frame; the keys that item views leave to
// the program (Ctrl+C, the space bar on a tree's check boxes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/String.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Document.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/ListView.h"
#include "platform/win/TreeCtrl.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// The view's and the document's handlers append to this one log, and the list test reads it back,
// so an entry's place shows the order of arrival. It is global because the frame creates the view
// from its runtime class, leaving the test no chance to hand it a log. It is cleared before each
// phase whose entries are counted.
std::vector<std::string> g_seen;

class RowsDoc : public CDocument {
    DECLARE_DYNCREATE(RowsDoc)
public:
    void OnDocCommand() { g_seen.emplace_back("doc"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RowsDoc, CDocument)
BEGIN_MESSAGE_MAP(RowsDoc, CDocument)
    ON_COMMAND(300, OnDocCommand)
END_MESSAGE_MAP()

class RowsView : public CListView {
    DECLARE_DYNCREATE(RowsView)
public:
    // Return carries a bare header with no item, so its entry is the word alone and the cast is
    // skipped; a click on row 1 gives "click 1".
    void Note(const char* what, NMHDR* h) {
        std::string s = what;
        if (h->code != NM_RETURN && h->code != LVN_ITEMCHANGED)
            s += " " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(h)->iItem);
        g_seen.push_back(s);
    }
    void OnClick(NMHDR* h, LRESULT*) { Note("click", h); }
    void OnDblClk(NMHDR* h, LRESULT*) { Note("dblclk", h); }
    void OnReturn(NMHDR* h, LRESULT*) { Note("return", h); }
    void OnChanged(NMHDR* h, LRESULT*) {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(h);
        // A row that loses the selection is reported through the same notification; testing the
        // new state logs only the row that gains it.
        if (nm->uNewState & LVIS_SELECTED) g_seen.push_back("selected " + std::to_string(nm->iItem));
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RowsView, CListView)
BEGIN_MESSAGE_MAP(RowsView, CListView)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
    ON_NOTIFY_REFLECT(NM_RETURN, OnReturn)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnChanged)
END_MESSAGE_MAP()

std::string Clipboard() {
    std::string bytes;
    if (!vx::win::GetClipboardBytes(512, bytes)) return "<none>";
    return bytes.substr(0, bytes.find('\0'));
}

// A failed ASSERT here leaves only this helper, and the calling test runs on.
void PutPrivateText(const char* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    vx::win::SetClipboardBytes(512, std::string(text) + '\0');
    CloseClipboard();
}

}  // namespace

TEST(ItemViews, TheViewIsTheListAndGetsItsNotificationsReflected) {
    vxtest::TestPrompts prompts;
    g_seen.clear();
    RowsDoc doc;
    // LoadFrame builds the view from this context, so both fields must be set before the call.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(RowsView);
    context.m_pCurrentDoc = &doc;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, &context));
    frame->InitialUpdateFrame(&doc, TRUE);
    auto* view = static_cast<RowsView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), &doc);
    EXPECT_EQ(view->GetClassName(), CString("SysListView32"));
    EXPECT_EQ(CWnd::FromWidget(view->GetWidget()), view);

    // The view's style is the list's.
    CListCtrl& list = view->GetListCtrl();
    view->ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    EXPECT_EQ(list.GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    list.InsertColumn(0, "代码", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "名称", LVCFMT_LEFT, 120);
    // The current count as index appends, so the codes become rows 0, 1 and 2.
    for (const char* code : {"101", "102", "103"}) list.InsertItem(list.GetItemCount(), code);
    frame->MoveWindow(0, 0, 400, 300);

    CRect rc;
    ASSERT_TRUE(list.GetItemRect(1, &rc, LVIR_BOUNDS));
    vxtest::LeftClick(view, rc.CenterPoint());
    vxtest::DoubleClick(view, rc.CenterPoint());
    vxtest::PressKey(view, Qt::Key_Return);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    // The size is checked before indexing. Selection and click have fixed places, but a double
    // click may log further clicks, so "dblclk 1" is searched for anywhere.
    ASSERT_GE(g_seen.size(), 4u);
    EXPECT_EQ(g_seen[0], "selected 1");
    EXPECT_EQ(g_seen[1], "click 1");
    EXPECT_EQ(g_seen.back(), "return");
    EXPECT_NE(std::find(g_seen.begin(), g_seen.end(), "dblclk 1"), g_seen.end());

    // Commands the view does not map go on to the document.
    g_seen.clear();
    view->SendMessage(WM_COMMAND, 300);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0], "doc");

    // Ctrl+C leaves the program's clipboard as it was.
    PutPrivateText("kept");
    // Row 1 is still selected, so a list doing Qt's usual copy would replace the private bytes and
    // Clipboard() would no longer give "kept".
    vxtest::PressKey(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "kept");
    // The frame goes down, and its pending events run, while the document on the stack still
    // exists.
    frame->DestroyWindow();
    vxtest::ProcessEvents();
}

TEST(ItemViews, ATreeSwitchesTheSelectedBoxOnTheSpaceBarAndCopiesNothing) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "树", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 300, 200),
                                nullptr, 0));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES, CRect(0, 0, 280, 180), &parent, 1));
    HTREEITEM a = tree.InsertItem("甲");
    HTREEITEM b = tree.InsertItem("乙");
    // The second item is selected so that a key acting on the first would show.
    tree.SelectItem(b);
    vxtest::PressKey(&tree, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_TRUE(tree.GetCheck(b));
    EXPECT_FALSE(tree.GetCheck(a));
    // A second press must clear the box, which tells switching from merely setting.
    vxtest::PressKey(&tree, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_FALSE(tree.GetCheck(b));

    PutPrivateText("kept");
    vxtest::PressKey(&tree, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "kept");
}
