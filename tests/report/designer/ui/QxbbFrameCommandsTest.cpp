// What a user meets around the report view: the keys of the frame, its menu
// beside the bars (texts, keys, greying and check marks), the bars' tips,
// prompts and pictures, and the status text while a save carries a mother's
// rows into its child files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "ReportDocFixture.h"
#include "platform/win/ImageList.h"
#include "platform/win/Menu.h"
#include "platform/win/QtText.h"
#include "platform/win/StatusBar.h"
#include "platform/win/ToolBar.h"
#include "report/designer/ui/BbAuditDlg.h"
#include "report/designer/ui/BbCalculateDlg.h"
#include "report/designer/ui/BbConsolidateDlg.h"
#include "report/designer/ui/QxbbChildFrm.h"
#include "report/designer/ui/QxbbView.h"
#include "ui/QxCalcDlg.h"

namespace {

using reporttest::ReportDocFixture;

// The texts of the commands of the view, its bars and its tools: the menu
// shows these (a "prompt\ntip" text shows its prompt).
const std::map<UINT, const char*> kCommandTexts = {
    {43301, "字体 ..."}, {32787, "字体加粗\n字体加粗"}, {43308, "斜体字\n斜体字"}, {43309, "加下划线\n加下划线"},
    {43303, "表线、背景色 ..."}, {43336, "框粗网细\n框粗网细"}, {43337, "框粗网无\n框粗网无"},
    {43338, "框网皆细\n框网皆细"}, {43339, "框粗\n框粗"}, {43340, "框细\n框细"}, {43341, "网粗\n网粗"},
    {43342, "网细\n网细"}, {43343, "去掉网格线\n去掉网格线"}, {33354, "去掉边框线\n去掉边框线"},
    {43310, "居左\n居左"}, {43312, "居右\n居右"}, {43311, "居中\n居中"}, {43327, "分散居中\n分散居中"},
    {43328, "跨栏居左\n跨栏居左"}, {43330, "跨栏居右\n跨栏居右"}, {43329, "跨栏居中\n跨栏居中"},
    {43331, "跨栏分散居中\n跨栏分散居中"}, {43334, "垂直居中\n垂直居中"}, {43333, "跨行靠下\n跨行靠下"},
    {43332, "跨行靠上\n跨行靠上"}, {43335, "跨行居中\n跨行居中"}, {43304, "单元格版面 ..."},
    {43302, "增加行、栏 ..."}, {43317, "删除行、栏 ..."}, {43305, "设置行高、栏宽 ..."},
    {43318, "单元格数值格式..."}, {43313, "母表正文编辑状态\tF2"}, {43314, "子表正文编辑状态\tF3"},
    {43316, "取数公式编辑状态\tF4"}, {43315, "审核公式编辑状态"}, {43325, "逐行打印状态(&H)"},
    {43326, "逐栏打印状态(&L)"}, {43319, "报表计算(&R)...\tF5"}, {43320, "报表审核(&S)...\tF7"},
    {43323, "报表汇总(&H)...\tF8"}, {43324, "报表加密..."}, {43119, "变量表..."}, {57605, "打印页面设置 ..."},
    {43002, "计算器(D)...\tF12"}, {57607, "打印 ...\tCtrl+P"}, {57609, "打印预览(&V)"}, {43306, "对话栏(&D)"},
    {57643, "撤消(&U)\tCtrl+Z"}, {57644, "恢复撤消(&R)\tCtrl+Y"}, {57635, "剪切(&T)\tCtrl+X"},
    {57634, "复制(&C)\tCtrl+C"}, {57637, "粘贴(&P)\tCtrl+V"},
};

// A menu or button text without its mnemonic, dots and key: "报表计算(&R)...\tF5" is "报表计算".
CString Name(CString text) {
    if (int tab = text.Find('\t'); tab >= 0) text = text.Left(tab);
    if (int nl = text.Find('\n'); nl >= 0) text = text.Left(nl);
    if (int open = text.Find('('); open >= 0 && text.Mid(open).Find(')') <= 3)  // "(&R)" or "(D)"
        text = text.Left(open) + text.Mid(open + text.Mid(open).Find(')') + 1);
    text.Replace("...", "");
    text.TrimRight();
    return text;
}

class QxbbFrameCommandsTest : public ReportDocFixture {
protected:
    // A 4 x 5 report file and its child table "r.BSJ" beside it, opened in its frame.
    void Open(bool child = true) {
        std::vector<CString> cells;
        for (int i = 0; i < 20; ++i) cells.push_back(FormatString("%d", i));
        vxtest::WriteReportFile(dir.file("r.KVR"), Content(4, 5, cells));
        doc = OpenFile(Path(child ? "r.BSJ" : "r.KVR"));
        ASSERT_NE(doc, nullptr);
        view = dynamic_cast<CQxbbView*>(doc->GetViews().front());
        ASSERT_NE(view, nullptr);
        childFrame = dynamic_cast<CQxbbChildFrm*>(view->GetParentFrame());
        ASSERT_NE(childFrame, nullptr);
        vxtest::ProcessEvents();
        view->SetFocus();
    }
    // The menu item's text anywhere in the menu, with whether it was found.
    static bool FindItem(CMenu* menu, UINT id, CString& text) {
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            if (CMenu* sub = menu->GetSubMenu(static_cast<int>(i))) {
                if (FindItem(sub, id, text)) return true;
            } else if (menu->GetMenuItemID(static_cast<int>(i)) == id) {
                menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
                return true;
            }
        }
        return false;
    }
    static UINT StateOf(CMenu* menu, UINT id) {
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i)
            if (CMenu* sub = menu->GetSubMenu(static_cast<int>(i))) {
                const UINT s = StateOf(sub, id);
                if (s != static_cast<UINT>(-1)) return s;
            }
        return menu->GetMenuState(id, MF_BYCOMMAND);
    }
    // Every button of both bars: the menu item of its command, greyed and checked as the button.
    void ExpectMenuFollowsTheBars(const char* when) {
        SCOPED_TRACE(when);
        CMenu* menu = frame->GetMenu();
        ASSERT_NE(menu, nullptr);
        menu->UpdateCommandUI(frame, TRUE);
        for (CToolBar* bar : {static_cast<CToolBar*>(&childFrame->m_wndToolBar),
                              static_cast<CToolBar*>(childFrame->m_pFormatBar.get())}) {
            bar->OnUpdateCmdUI(childFrame, TRUE);
            for (int i = 0; i < bar->GetCount(); ++i) {
                UINT id = 0, style = 0;
                int image = 0;
                bar->GetButtonInfo(i, id, style, image);
                if (style & TBBS_SEPARATOR) continue;
                SCOPED_TRACE(id);
                const UINT state = StateOf(menu, id);
                ASSERT_NE(state, static_cast<UINT>(-1)) << "no menu item";
                EXPECT_EQ((state & MF_GRAYED) != 0, (style & TBBS_DISABLED) != 0);
                if (style & TBBS_CHECKBOX) {
                    EXPECT_EQ((state & MF_CHECKED) != 0, (style & TBBS_CHECKED) != 0);
                }
            }
        }
    }
    CToolBar& ReportBar() { return childFrame->m_wndToolBar; }
    CToolBar& FormatBar() { return *childFrame->m_pFormatBar; }

    CQxbbDoc* doc = nullptr;
    CQxbbView* view = nullptr;
    CQxbbChildFrm* childFrame = nullptr;
};

TEST_F(QxbbFrameCommandsTest, EachKeyReachesItsCommand) {
    Open();
    const auto press = [&](int key) {
        view->SetFocus();
        vxtest::PressKey(view, key);
        vxtest::ProcessEvents();
    };
    // F4, F2, F3: the edit states; F4 then typing writes the formula layer.
    EXPECT_EQ(doc->m_core.m_nEditState, 3);
    press(Qt::Key_F4);
    EXPECT_EQ(doc->m_core.m_nEditState, 1);
    press(Qt::Key_F2);
    EXPECT_EQ(doc->m_core.m_nEditState, 0);
    press(Qt::Key_F3);
    EXPECT_EQ(doc->m_core.m_nEditState, 3);
    // F5, F7, F8 open the calculation (834), audit (838) and consolidation (839) dialogs; F12 the calculator.
    struct Case {
        int key;
        std::function<bool(CDialog&)> is;
    };
    const Case cases[] = {
        {Qt::Key_F5, [](CDialog& d) { return dynamic_cast<CBbCalculateDlg*>(&d) != nullptr; }},
        {Qt::Key_F7, [](CDialog& d) { return dynamic_cast<CBbAuditDlg*>(&d) != nullptr; }},
        {Qt::Key_F8, [](CDialog& d) { return dynamic_cast<CBbConsolidateDlg*>(&d) != nullptr; }},
        {Qt::Key_F12, [](CDialog& d) { return dynamic_cast<CQxCalcDlg*>(&d) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        int opened = 0;
        bool right = false;
        prompts.modalDrivers.push_back([&](CDialog& d) {
            ++opened;
            right = c.is(d);
            d.SendMessage(WM_COMMAND, IDCANCEL);
        });
        press(c.key);
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(right);
        prompts.modalDrivers.clear();
    }
    // In the fetch-formula state F7 is not offered: no dialog.
    press(Qt::Key_F4);
    int opened = 0;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        ++opened;
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    press(Qt::Key_F7);
    EXPECT_EQ(opened, 0);
    prompts.modalDrivers.clear();
}

TEST_F(QxbbFrameCommandsTest, TheMenuHoldsEveryCommandGreyedAndCheckedAsTheBars) {
    Open();
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    for (const auto& [id, text] : kCommandTexts) {
        SCOPED_TRACE(id);
        CString shown;
        ASSERT_TRUE(FindItem(menu, id, shown));
        const CString expected(text);
        if (expected.Find('\n') >= 0) {
            int tab = shown.Find('\t');
            EXPECT_EQ(tab < 0 ? shown : shown.Left(tab), expected.Left(expected.Find('\n')));
        } else {
            EXPECT_EQ(shown, expected);
        }
    }
    ExpectMenuFollowsTheBars("a child table");
    menu->UpdateCommandUI(frame, TRUE);
    EXPECT_TRUE(StateOf(menu, 43314) & MF_CHECKED);
    view->SendMessage(WM_COMMAND, 43316);
    view->SendMessage(WM_COMMAND, 43325);
    ExpectMenuFollowsTheBars("fetch formulas, printing by row");
    menu->UpdateCommandUI(frame, TRUE);
    EXPECT_TRUE(StateOf(menu, 43316) & MF_CHECKED);
    EXPECT_FALSE(StateOf(menu, 43314) & MF_CHECKED);
    EXPECT_TRUE(StateOf(menu, 43325) & MF_CHECKED);
    EXPECT_TRUE(StateOf(menu, 43320) & MF_GRAYED);  // no audit while formulas are edited
    EXPECT_FALSE(StateOf(menu, 43319) & MF_GRAYED);
    EXPECT_FALSE(StateOf(menu, 33354) & MF_GRAYED);
    doc->m_core.m_bReadOnly = TRUE;
    ExpectMenuFollowsTheBars("read-only");
    menu->UpdateCommandUI(frame, TRUE);
    for (UINT id : {43319u, 43320u, 43323u, 43324u, 43119u, 33354u, 43336u})
        EXPECT_TRUE(StateOf(menu, id) & MF_GRAYED) << id;
    EXPECT_FALSE(StateOf(menu, 57605) & MF_GRAYED);
}

TEST_F(QxbbFrameCommandsTest, EveryButtonTellsWhatItDoesAndShowsItsOwnPicture) {
    Open();
    childFrame->GetWidget()->resize(1300, 600);
    vxtest::ProcessEvents();
    for (CToolBar* bar : {&ReportBar(), &FormatBar()}) {
        std::vector<std::pair<UINT, QImage>> pictures;
        QWidget* w = bar->GetWidget();
        ASSERT_NE(w, nullptr);
        for (int i = 0; i < bar->GetCount(); ++i) {
            UINT id = 0, style = 0;
            int image = 0;
            bar->GetButtonInfo(i, id, style, image);
            if (style & TBBS_SEPARATOR) continue;
            SCOPED_TRACE(id);
            const CString prompt = CToolBar::GetPrompt(id), tip = CToolBar::GetTipText(id);
            EXPECT_FALSE(prompt.IsEmpty());
            EXPECT_FALSE(tip.IsEmpty());
            if (auto it = kCommandTexts.find(id); it != kCommandTexts.end()) {
                const CString text(it->second);
                if (text.Find('\n') >= 0) EXPECT_EQ(prompt + "\n" + tip, text);
                else EXPECT_EQ(tip, Name(text));
            }
            // Resting the mouse on the button: its prompt in the status bar, its tip beside it.
            CRect r;
            bar->GetItemRect(i, &r);
            const QPoint at(r.CenterPoint().x, r.CenterPoint().y);
            QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &move);
            EXPECT_EQ(childFrame->m_wndStatusBar.GetPaneText(0), prompt);
            QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
            QCoreApplication::sendEvent(w, &help);
            EXPECT_EQ(QToolTip::text(), vx::win::ToQString(tip));
            const QImage* picture = bar->GetImageList()->Image(image);
            ASSERT_NE(picture, nullptr);
            // A picture, not a blank face: enough pixels off the face colour.
            int drawn = 0;
            for (int y = 0; y < picture->height(); ++y)
                for (int x = 0; x < picture->width(); ++x)
                    if ((picture->pixel(x, y) & 0xFFFFFF) != 0xC0C0C0) ++drawn;
            EXPECT_GE(drawn, 20);
            for (const auto& [other, seen] : pictures) EXPECT_NE(seen, *picture) << "the same picture as " << other;
            pictures.emplace_back(id, *picture);
        }
        QToolTip::hideText();
        // Three times the size, for a reader of the screenshots.
        const QImage shot = w->grab().toImage();
        vxtest::SaveScreenshot(shot.scaled(shot.size() * 3), bar == &ReportBar() ? "report-bar.png" : "format-bar.png");
    }
}

// A click at a cell's pixels makes it the current cell the way the keys do: the
// caret and the status bar go with it; a range dragged out shows its own formats
// in the format bar once the button is released.
TEST_F(QxbbFrameCommandsTest, AClickOrDragCarriesCaretStatusAndFormatBarAlong) {
    Open(false);
    CQxbbData& g = doc->Grid();
    vxtest::PressKey(view, Qt::Key_Down);
    vxtest::PressKey(view, Qt::Key_Down);
    ASSERT_EQ(childFrame->m_wndStatusBar.GetPaneText(2), CString("A栏,3行"));
    ASSERT_EQ(CWnd::GetFocus(), view);
    const auto at = [&](int column, int row) {
        const CPoint p = view->GetCellRect(column, row).CenterPoint() - view->GetScrollPosition();
        return CPoint(p.x - 10, p.y);
    };
    vxtest::LeftClick(view, at(3, 4));
    EXPECT_EQ(g.nCurCol, 3);
    EXPECT_EQ(g.nCurRow, 4);
    EXPECT_EQ(childFrame->m_wndStatusBar.GetPaneText(2), CString("D栏,5行"));
    CRect cell = view->GetCellRect(3, 4);
    cell.OffsetRect(CPoint(0, 0) - view->GetScrollPosition());
    EXPECT_TRUE(view->IsCaretVisible());
    EXPECT_TRUE(cell.PtInRect(view->GetCaretPos())) << view->GetCaretPos().x << "," << view->GetCaretPos().y;

    // B1 bold, then a drag from it over C1: the bar shows the mixed range, not bold.
    doc->m_core.SetCellLayer(1, 0, CString("\x1bG") + "12");
    vxtest::LeftClick(view, at(1, 0));
    ASSERT_EQ(doc->m_nBold, 1) << g.nCaretPos;
    QWidget* w = view->GetWidget();
    const auto send = [&](QEvent::Type type, CPoint p, Qt::MouseButtons buttons) {
        const QPointF local(p.x, p.y);
        QMouseEvent e(type, local, w->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, at(1, 0), Qt::LeftButton);
    send(QEvent::MouseMove, at(2, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at(2, 0), Qt::NoButton);
    EXPECT_EQ(g.nSelMode, 2);
    EXPECT_EQ(doc->m_nBold, 0);
    FormatBar().OnUpdateCmdUI(childFrame, TRUE);
    EXPECT_FALSE(FormatBar().GetButtonStyle(FormatBar().CommandToIndex(32787)) & TBBS_CHECKED);
    // A plain click drops the range: the cell clicked is current, with its caret and status.
    vxtest::LeftClick(view, at(0, 3));
    EXPECT_EQ(g.nSelMode, 0);
    EXPECT_EQ(childFrame->m_wndStatusBar.GetPaneText(2), CString("A栏,4行"));
    cell = view->GetCellRect(0, 3);
    cell.OffsetRect(CPoint(0, 0) - view->GetScrollPosition());
    EXPECT_TRUE(cell.PtInRect(view->GetCaretPos()));
}

// The format bar's lists tell what they are as its buttons do, and the face box
// shows the current cell's face even when the system lists that face under
// another name.
TEST_F(QxbbFrameCommandsTest, TheFormatListsTellWhatTheyDoAndShowTheCellsFace) {
    Open(false);
    childFrame->GetWidget()->resize(1300, 600);
    vxtest::ProcessEvents();
    const struct {
        UINT id;
        const char* text;
    } lists[] = {{1070, "设置字体"}, {1071, "设置字体大小"}, {1072, "显示百分比"}};
    CBbFormatBar& bar = *childFrame->m_pFormatBar;
    for (const auto& l : lists) {
        SCOPED_TRACE(l.text);
        CWnd* list = bar.GetDlgItem(static_cast<int>(l.id));
        ASSERT_NE(list, nullptr);
        QWidget* w = list->GetWidget();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(w, &enter);
        EXPECT_EQ(childFrame->m_wndStatusBar.GetPaneText(0), CString(l.text));
        const QPoint mid = w->rect().center();
        QHelpEvent help(QEvent::ToolTip, mid, w->mapToGlobal(mid));
        QCoreApplication::sendEvent(w, &help);
        EXPECT_EQ(QToolTip::text(), vx::win::ToQString(l.text));
        QToolTip::hideText();
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
        EXPECT_NE(childFrame->m_wndStatusBar.GetPaneText(0), CString(l.text));
    }
    // The cells' face (宋体) stands in the face box, and the size in the size box.
    CString mixed;
    const LOGFONT font = doc->m_core.GetSelectionFont(mixed).font;
    ASSERT_NE(font.lfFaceName[0], 0);
    view->SetFocus();
    vxtest::PressKey(view, Qt::Key_Right);
    EXPECT_EQ(bar.m_pFaces->GetWindowText(), CString(font.lfFaceName));
    EXPECT_EQ(bar.m_pSizes->GetWindowText(), FormatString("%d", static_cast<int>(font.lfHeight)));
}

// While a save carries the mother's inserted row into its child files, the
// frame's status bar names each child as it is drawn.
TEST_F(QxbbFrameCommandsTest, TheStatusBarNamesTheChildBeingCarried) {
    std::vector<CString> cells;
    for (int i = 0; i < 20; ++i) cells.push_back(FormatString("%d", i));
    vxtest::WriteReportFile(dir.file("m.KVR"), Content(4, 5, cells));
    std::filesystem::create_directories(dir.file("m"));
    vxtest::WriteChildFile(dir.file("m/1.BSJ"), 4, 5, cells);
    doc = OpenFile(Path("m.KVR"));
    ASSERT_NE(doc, nullptr);
    childFrame = dynamic_cast<CQxbbChildFrm*>(doc->GetViews().front()->GetParentFrame());
    ASSERT_NE(childFrame, nullptr);
    vxtest::ProcessEvents();
    // What the status bar shows each time it is drawn.
    struct Painted : QObject {
        CStatusBar* bar = nullptr;
        std::vector<CString> texts;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) texts.push_back(bar->GetPaneText(0));
            return false;
        }
    } painted;
    painted.bar = &childFrame->m_wndStatusBar;
    childFrame->m_wndStatusBar.GetWidget()->installEventFilter(&painted);
    InsertRows(*doc, 2, 1);
    ASSERT_TRUE(doc->SaveWithChildren());
    childFrame->m_wndStatusBar.GetWidget()->removeEventFilter(&painted);
    const CString expected = "处理:" + Path("m") + "/1.BSJ";
    EXPECT_NE(std::find(painted.texts.begin(), painted.texts.end(), expected), painted.texts.end());
    // Once the save has ended the progress text is gone.
    EXPECT_EQ(childFrame->m_wndStatusBar.GetPaneText(0).Find("处理:"), -1);
    int rows = 0;
    FileCells(Path("m/1.BSJ"), nullptr, &rows);
    EXPECT_EQ(rows, 6);
}

}  // namespace
