// The report frame (bars, lists, dynamic splitter) and the view's font, zoom
// and line commands, on reports opened through the report module.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QStyle>
#include <QTimer>

#include "ReportDocFixture.h"
#include "platform/win/ComboBox.h"
#include "platform/win/SplitterWnd.h"
#include "platform/win/StatusBar.h"
#include "platform/win/WndBridge.h"
#include "report/designer/ui/BbCalculateDlg.h"
#include "report/designer/ui/BbPasswordDlg.h"
#include "report/designer/ui/BbLineDlg.h"
#include "report/designer/ui/QxbbChildFrm.h"
#include "report/designer/ui/QxbbTree.h"
#include "report/designer/ui/QxbbView.h"
#include "res/ReportResources.h"
#include "res/ReportViewResources.h"
#include "res/ResourceIds.h"

namespace {

using reporttest::ReportDocFixture;

// Message boxes shown as the program shows them, for the test to answer; every
// other prompt as the fixture's prompts answer it. Installed for its life.
class RealMessageBoxes : public vx::win::PromptHook {
public:
    explicit RealMessageBoxes(vx::win::PromptHook& others)
        : m_others(others), m_previous(vx::win::SetPromptHook(this)) {}
    ~RealMessageBoxes() override { vx::win::SetPromptHook(m_previous); }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

    int MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) override {
        texts.push_back(text);
        return vx::win::QtPromptHook().MessageBox(owner, text, caption, type);
    }
    BOOL FileDialog(CWnd* owner, vx::win::FileDialogRequest& request) override {
        return m_others.FileDialog(owner, request);
    }
    BOOL ChooseFolder(CWnd* owner, const CString& title, CString& folder) override {
        return m_others.ChooseFolder(owner, title, folder);
    }
    BOOL ChooseColor(CWnd* owner, COLORREF& color) override { return m_others.ChooseColor(owner, color); }
    BOOL ChooseFont(CWnd* owner, LOGFONT& font, COLORREF& color, DWORD flags) override {
        return m_others.ChooseFont(owner, font, color, flags);
    }
    BOOL PrintDialog(CWnd* owner, vx::win::PrintDialogRequest& request) override {
        return m_others.PrintDialog(owner, request);
    }
    INT_PTR RunModal(CDialog& dialog, const std::function<INT_PTR()>& run) override {
        return m_others.RunModal(dialog, run);
    }
    UINT TrackPopupMenu(CMenu& menu, UINT flags, CPoint point, CWnd* owner) override {
        return m_others.TrackPopupMenu(menu, flags, point, owner);
    }
    INT_PTR ShellExecute(CWnd* owner, const CString& verb, const CString& file, const CString& parameters,
                         const CString& directory, int show) override {
        return m_others.ShellExecute(owner, verb, file, parameters, directory, show);
    }

    std::vector<CString> texts;

private:
    vx::win::PromptHook& m_others;
    vx::win::PromptHook* m_previous;
};

class QxbbFrameTest : public ReportDocFixture {
protected:
    // A 4 x 5 report file opened in its frame; A1..D5 hold their names.
    void Open() {
        std::vector<CString> cells;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) cells.push_back(FormatString("%c%d", 'A' + c, r + 1));
        const CString path = Path("f.KVR");
        vxtest::WriteReportFile(std::string(path.GetString()), Content(4, 5, cells));
        doc = OpenFile(path);
        ASSERT_NE(doc, nullptr);
        view = dynamic_cast<CQxbbView*>(doc->GetViews().front());
        ASSERT_NE(view, nullptr);
        childFrame = dynamic_cast<CQxbbChildFrm*>(view->GetParentFrame());
        ASSERT_NE(childFrame, nullptr);
        vxtest::ProcessEvents();
        view->SetFocus();
    }
    CComboBox& List(UINT id) {
        CBbFormatBar& bar = *childFrame->m_pFormatBar;
        return id == CBbFormatBar::kFaceList ? *bar.m_pFaces : id == CBbFormatBar::kSizeList ? *bar.m_pSizes
                                                                                              : *bar.m_pZooms;
    }
    static std::vector<CString> Items(CComboBox& list) {
        std::vector<CString> v;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString s;
            list.GetLBText(i, s);
            v.push_back(s);
        }
        return v;
    }
    void Range(int left, int top, int right, int bottom) {
        doc->Grid().nSelMode = 2;
        doc->Grid().rcSel = {left, top, right, bottom};
        doc->Grid().arSelAreas.RemoveAll();
    }
    CString& Cell(int c, int r) { return doc->Grid().arCellText[static_cast<INT_PTR>(r) * doc->Grid().nColNum + c]; }

    CQxbbDoc* doc = nullptr;
    CQxbbView* view = nullptr;
    CQxbbChildFrm* childFrame = nullptr;
};

TEST_F(QxbbFrameTest, TheFrameCarriesItsBarsListsAndStatus) {
    Open();
    ASSERT_TRUE(childFrame->m_pFormatBar);
    EXPECT_TRUE(childFrame->m_wndStatusBar.GetSafeHwnd());
    EXPECT_TRUE(childFrame->m_wndToolBar.GetSafeHwnd());
    EXPECT_EQ(childFrame->m_pFormatBar->GetDlgCtrlID(), static_cast<int>(CBbFormatBar::kBarId));
    const std::vector<CString> sizes = Items(List(CBbFormatBar::kSizeList));
    const std::vector<CString> expected = {"8", "9", "10", "11", "12", "14", "16", "18",
                                           "20", "22", "24", "26", "28", "36", "48", "72"};
    EXPECT_EQ(sizes, expected);
    EXPECT_EQ(Items(List(CBbFormatBar::kZoomList)).front(), CString(" 25%"));
    EXPECT_GT(List(CBbFormatBar::kFaceList).GetCount(), 0);
    // Each list shows its box on the bar; the drop-down height is its list's.
    for (UINT id : {CBbFormatBar::kFaceList, CBbFormatBar::kSizeList, CBbFormatBar::kZoomList}) {
        CRect box;
        List(id).GetWindowRect(&box);
        EXPECT_LT(box.Height(), 40) << id;
    }
    // The zoom item is (zoom - 25) / 25; none above the list.
    for (auto [zoom, item] : {std::pair{110, 3}, std::pair{100, 3}, std::pair{224, 7}, std::pair{225, -1}}) {
        doc->Grid().nScrFact = zoom;
        view->InitFormatLists();
        EXPECT_EQ(List(CBbFormatBar::kZoomList).GetCurSel(), item) << zoom;
    }
    doc->Grid().nScrFact = 100;
    doc->Grid().nCaretPos = 0;
    view->SetCurrentCell(1, 2, FALSE, 0);
    EXPECT_EQ(childFrame->m_wndStatusBar.GetPaneText(2), CString("B栏,3行"));
    // A border drag shows the size the row or column will get, in millimetres.
    const int top = view->GetCellRect(0, 2).top, left = view->GetCellRect(1, 0).left;
    view->ShowResizeStatus(1, top + 38, -1, 2);
    EXPECT_EQ(childFrame->m_wndStatusBar.GetPaneText(0), CString("3 行高：10.0毫米"));
    view->ShowResizeStatus(1, left + 19, 1, -1);
    EXPECT_EQ(childFrame->m_wndStatusBar.GetPaneText(0), CString("B 栏宽：5.0毫米"));
    view->ShowResizeStatus(2);
    EXPECT_TRUE(childFrame->m_wndStatusBar.GetPaneText(0).IsEmpty());
    // Hiding the format bar and showing it again keeps the lists.
    childFrame->SendMessage(WM_COMMAND, CBbFormatBar::kBarId);
    EXPECT_FALSE(childFrame->m_pFormatBar->IsWindowVisible());
    childFrame->SendMessage(WM_COMMAND, CBbFormatBar::kBarId);
    EXPECT_TRUE(childFrame->m_pFormatBar->IsWindowVisible());
    EXPECT_EQ(Items(List(CBbFormatBar::kSizeList)), expected);
}

TEST_F(QxbbFrameTest, TheDynamicSplitterMakesUpToFourPanesWithTheirHeaders) {
    Open();
    CSplitterWnd& splitter = childFrame->m_wndSplitter;
    ASSERT_TRUE(splitter.IsDynamic());
    EXPECT_EQ(splitter.GetRowCount(), 1);
    EXPECT_EQ(splitter.GetColumnCount(), 1);
    // A split box dropped into the window splits there; one too near an edge does nothing.
    splitter.OnSplitBoxReleased(FALSE, 0);
    EXPECT_EQ(splitter.GetRowCount(), 1);
    splitter.OnSplitBoxReleased(TRUE, 200);
    splitter.OnSplitBoxReleased(FALSE, 150);
    ASSERT_EQ(splitter.GetRowCount(), 2);
    ASSERT_EQ(splitter.GetColumnCount(), 2);
    EXPECT_FALSE(splitter.SplitColumn(100));  // two columns at most
    ASSERT_EQ(doc->GetViews().size(), 4u);
    CSize headers[4];
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            auto* pane = dynamic_cast<CQxbbView*>(splitter.GetPane(r, c));
            ASSERT_NE(pane, nullptr);
            EXPECT_EQ(pane->GetPaneIndex(), r * 2 + c);
            headers[r * 2 + c] = pane->GetHeaderSize();
        }
    EXPECT_EQ(headers[0], CSize(30, 20));
    EXPECT_EQ(headers[1], CSize(0, 20));
    EXPECT_EQ(headers[2], CSize(30, 0));
    EXPECT_EQ(headers[3], CSize(0, 0));
    // Scrolling the bottom right pane moves its column and row partners.
    auto* last = dynamic_cast<CQxbbView*>(splitter.GetPane(1, 1));
    last->ScrollPanesVert(SB_LINEDOWN, 0);
    EXPECT_EQ(dynamic_cast<CQxbbView*>(splitter.GetPane(1, 0))->m_nFirstRow, 1);
    EXPECT_EQ(dynamic_cast<CQxbbView*>(splitter.GetPane(0, 1))->m_nFirstRow, 0);
    // A bar dragged to the left edge drops the left column; the right one takes its place.
    splitter.OnBarReleased(TRUE, 0);
    EXPECT_EQ(splitter.GetColumnCount(), 1);
    EXPECT_EQ(splitter.GetPane(1, 0), last);
    EXPECT_EQ(doc->GetViews().size(), 2u);
    EXPECT_EQ(last->GetHeaderSize(), CSize(30, 0));
    splitter.DeleteRow(1);
    EXPECT_EQ(doc->GetViews().size(), 1u);
}

TEST_F(QxbbFrameTest, ZoomFromTheListRecomputesAndMarksTheReport) {
    Open();
    const CSize before = view->GetTotalSize();
    ASSERT_TRUE(vxtest::ChooseInList(&List(CBbFormatBar::kZoomList), 5));
    EXPECT_EQ(doc->Grid().nScrFact, 150);
    EXPECT_GT(view->GetTotalSize().cx, before.cx);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->m_core.m_nChanges[8], 1);
    // The same zoom again, or a list closed by Escape on another item, changes nothing.
    ASSERT_TRUE(vxtest::ChooseInList(&List(CBbFormatBar::kZoomList), 5));
    ASSERT_TRUE(vxtest::ChooseByKeys(&List(CBbFormatBar::kZoomList), 0, true));
    EXPECT_EQ(List(CBbFormatBar::kZoomList).GetCurSel(), 5);
    EXPECT_EQ(doc->Grid().nScrFact, 150);
    EXPECT_EQ(doc->m_core.m_nChanges[8], 1);
}

TEST_F(QxbbFrameTest, BoldTogglesOverARangeAndTheFaceListFollowsTheSelection) {
    Open();
    Cell(0, 0) = "\x1bG" "A1";
    Cell(1, 0) = "\x1bG" "B1";
    Range(0, 0, 1, 1);  // A2 and B2 are not bold
    view->OnBold();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(CQxbbDocCore::GetFontStateAt(Cell(c, r), 0).font.lfWeight, 700);
    EXPECT_EQ(doc->m_nBold, 1);
    view->OnBold();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(CQxbbDocCore::GetFontStateAt(Cell(c, r), 0).font.lfWeight, 400);
    EXPECT_EQ(doc->m_nBold, 0);
    // Two faces leave the face list empty; a chosen face goes on all.
    Cell(0, 0) = "\x1bO" "AR PL UMing CN\x1c" "A1";
    view->RefreshFormatState();
    CComboBox& faces = List(CBbFormatBar::kFaceList);
    EXPECT_EQ(faces.GetCurSel(), -1);
    ASSERT_GT(faces.GetCount(), 0);
    CString face;
    faces.GetLBText(0, face);
    ASSERT_TRUE(vxtest::ChooseInList(&faces, 0));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(CString(CQxbbDocCore::GetFontStateAt(Cell(c, r), 0).font.lfFaceName), face);
    view->RefreshFormatState();
    EXPECT_EQ(faces.GetCurSel(), 0);
    // The size list: "20" on the range.
    CComboBox& sizes = List(CBbFormatBar::kSizeList);
    ASSERT_TRUE(vxtest::ChooseByKeys(&sizes, sizes.FindStringExact(-1, "20")));
    EXPECT_EQ(CQxbbDocCore::GetFontStateAt(Cell(1, 1), 0).font.lfHeight, 20);
}

TEST_F(QxbbFrameTest, TheFontDialogKeepsWhatTheSelectionMixes) {
    Open();
    Cell(0, 0) = "\x1bG" "A1";
    Range(0, 0, 1, 0);  // A1 bold, B1 not
    CString title;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        title = d.GetWindowText();
        d.SendMessage(WM_COMMAND, IDOK);
    });
    view->SendMessage(WM_COMMAND, CQxbbView::kCmdFontDialog);
    EXPECT_FALSE(title.IsEmpty());
    EXPECT_EQ(CQxbbDocCore::GetFontStateAt(Cell(0, 0), 0).font.lfWeight, 700);
    EXPECT_EQ(CQxbbDocCore::GetFontStateAt(Cell(1, 0), 0).font.lfWeight, 400);
    EXPECT_EQ(CQxbbDocCore::StripCodes(Cell(1, 0)), CString("B1"));
}

TEST_F(QxbbFrameTest, LinePresetsAndTheirUndoSteps) {
    Open();
    const auto styles = [&](int c, int r) { return doc->GetCellAttributes(c, r); };
    Range(0, 0, 1, 1);
    view->SendMessage(WM_COMMAND, 43336);  // 框粗网细
    EXPECT_EQ(styles(0, 0).lineStyle[0], 2);
    EXPECT_EQ(styles(0, 0).lineStyle[2], 1);  // the inner line between A and B
    EXPECT_EQ(styles(1, 1).lineStyle[3], 2);
    const size_t steps = doc->m_core.m_undo.size();
    ASSERT_GE(steps, 1u);
    EXPECT_EQ(doc->m_core.m_undo.back().kind, CQxbbDocCore::kLines);
    view->SendMessage(WM_COMMAND, 43336);  // the same again: no step
    EXPECT_EQ(doc->m_core.m_undo.size(), steps);
    view->SendMessage(WM_COMMAND, 43340);  // 框细 leaves the inner lines
    EXPECT_EQ(styles(0, 0).lineStyle[0], 1);
    EXPECT_EQ(styles(0, 0).lineStyle[2], 1);
    view->SendMessage(WM_COMMAND, 43339);  // 框粗
    EXPECT_EQ(styles(0, 0).lineStyle[2], 1);
    view->SendMessage(WM_COMMAND, 33354);  // 去掉边框线: every line goes
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            for (int e = 0; e < 4; ++e) EXPECT_EQ(styles(c, r).lineStyle[e], 0) << c << r << e;
    ASSERT_TRUE(doc->m_core.UndoRedo(TRUE));
    EXPECT_EQ(styles(0, 0).lineStyle[0], 2);
}

TEST_F(QxbbFrameTest, TheLineDialogAppliesOnlyWhatWasChosen) {
    Open();
    Range(0, 0, 1, 1);
    view->SendMessage(WM_COMMAND, 43336);
    CString caption;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& dlg = dynamic_cast<CBbLineDlg&>(d);
        caption = dlg.GetWindowText();
        dlg.SendMessage(WM_COMMAND, vxres::IDC_LINE_KIND_INNER);
        dlg.SendMessage(WM_COMMAND, vxres::IDC_LINE_STYLE_DOTTED);
        dlg.SetBackColor(RGB(255, 255, 0));
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    view->SendMessage(WM_COMMAND, CQxbbView::kCmdLineDialog);
    EXPECT_EQ(caption, CString("表线设置"));
    EXPECT_EQ(doc->GetCellAttributes(0, 0).lineStyle[2], 3);
    EXPECT_EQ(doc->GetCellAttributes(0, 0).lineStyle[0], 2);  // the outer edge kept
    EXPECT_EQ(doc->GetCellAttributes(1, 1).back, static_cast<COLORREF>(RGB(255, 255, 0)));
    const size_t steps = doc->m_core.m_undo.size();
    prompts.modalDrivers.push_back([](CDialog& d) { d.SendMessage(WM_COMMAND, IDCANCEL); });
    view->OnLineDialog();
    EXPECT_EQ(doc->m_core.m_undo.size(), steps);
}

TEST_F(QxbbFrameTest, AReadOnlyReportTakesNoFormats) {
    Open();
    doc->m_core.m_bReadOnly = TRUE;
    Range(0, 0, 1, 1);
    const CString before = Cell(0, 0);
    view->OnBold();
    view->SendMessage(WM_COMMAND, 43336);
    EXPECT_EQ(Cell(0, 0), before);
    EXPECT_TRUE(doc->m_core.m_undo.empty());
    EXPECT_FALSE(doc->IsModified());
}

}  // namespace

namespace {

// Through the frame's own commands as a new user would: a Chinese title typed through the input
// method, its face and size from the lists, bold, a thick frame, zoom 150 %, four panes.
TEST_F(QxbbFrameTest, ANewUserTitlesAndFramesAReport) {
    Open();
    childFrame->GetWidget()->resize(900, 600);
    vxtest::ProcessEvents();
    const auto shot = [&](const char* name) {
        QWidget* top = frame->GetWidget();
        vxtest::ProcessEvents();
        vxtest::SaveScreenshot(vxtest::OnRealDisplay() ? vxtest::GrabFromScreen(top) : top->grab().toImage(), name);
    };
    Cell(0, 0).Empty();
    doc->Grid().nCaretPos = 0;
    view->SetCurrentCell(0, 0, FALSE, 0);
    vxtest::CommitInput(view, QStringLiteral(u"月度报表"));
    EXPECT_EQ(CQxbbDocCore::StripCodes(Cell(0, 0)), CString("月度报表"));
    shot("report-typed.png");
    // Face and size from the lists, over the whole title.
    doc->Grid().nSelMode = 1;
    doc->Grid().nTextSelAnchor = 0;
    doc->Grid().nTextSelEnd = 8;
    CComboBox& faces = List(CBbFormatBar::kFaceList);
    int face = -1;
    for (int i = 0; i < faces.GetCount() && face < 0; ++i) {
        CString name;
        faces.GetLBText(i, name);
        if (name.Find("Ming") >= 0 || name.Find("Hei") >= 0) face = i;
    }
    if (face < 0) face = 0;
    CString faceName;
    faces.GetLBText(face, faceName);
    ASSERT_TRUE(vxtest::ChooseInList(&faces, face));
    CComboBox& sizes = List(CBbFormatBar::kSizeList);
    ASSERT_TRUE(vxtest::ChooseInList(&sizes, sizes.FindStringExact(-1, "20")));
    childFrame->SendMessage(WM_COMMAND, CQxbbView::kCmdBold);
    const CellFont title = CQxbbDocCore::GetFontStateAt(Cell(0, 0), 1);
    EXPECT_EQ(CString(title.font.lfFaceName), faceName);
    EXPECT_EQ(title.font.lfHeight, 20);
    EXPECT_EQ(title.font.lfWeight, 700);
    // A thick frame round the report, zoom 150 %, four panes.
    Range(0, 0, 3, 4);
    childFrame->SendMessage(WM_COMMAND, 43339);
    EXPECT_EQ(doc->GetCellAttributes(3, 4).lineStyle[2], 2);
    ASSERT_TRUE(vxtest::ChooseByKeys(&List(CBbFormatBar::kZoomList), 5));
    EXPECT_EQ(doc->Grid().nScrFact, 150);
    childFrame->m_wndSplitter.OnSplitBoxReleased(TRUE, 400);
    childFrame->m_wndSplitter.OnSplitBoxReleased(FALSE, 250);
    EXPECT_EQ(doc->GetViews().size(), 4u);
    view->OnKeyDown(VK_ESCAPE, 1, 0);  // Esc drops the range: the frame shows in its own colours
    EXPECT_EQ(doc->Grid().nSelMode, 0);
    for (CView* pane : doc->GetViews()) dynamic_cast<CQxbbView*>(pane)->RepaintNow();
    shot("report-four-panes.png");
}

}  // namespace

namespace {

// The face list opened with a click as a user opens it: each name shows whole, in the
// list's own font (宋体 at height 12, as the box), whatever its length; also a face that
// only a cell names and that joins the list as the caret comes to the cell.
TEST_F(QxbbFrameTest, TheOpenFaceListShowsEveryNameWholeInItsOwnFont) {
    Open();
    const CString longFace = "Vexlor Extra Wide Display Face";
    Cell(0, 0) = CString("\x1bO") + longFace + "\x1c" + "A1";
    doc->Grid().nCaretPos = 0;
    view->SetCurrentCell(0, 0, FALSE, 0);
    CComboBox& faces = List(CBbFormatBar::kFaceList);
    ASSERT_EQ(faces.GetCurSel(), faces.FindStringExact(-1, longFace));
    auto* box = qobject_cast<QComboBox*>(faces.GetWidget());
    ASSERT_NE(box, nullptr);
    QAbstractItemView* list = vxtest::OpenList(&faces);
    ASSERT_NE(list, nullptr);
    vxtest::ProcessEvents();
    QWidget* popup = list->window();
    vxtest::SaveScreenshot(vxtest::OnRealDisplay() ? vxtest::GrabFromScreen(popup) : popup->grab().toImage(),
                           "report-face-list.png");
    // The list draws in the box's font: the bar's 宋体 at height 12, not a smaller one.
    EXPECT_EQ(list->font().pixelSize(), 12);
    EXPECT_EQ(list->font(), box->font());
    // Qt elides a name that does not fit between the item's text margins.
    const QFontMetrics metrics(list->font());
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int room = list->viewport()->width() - 2 * margin;
    int widest = 0;
    QString widestName;
    for (int i = 0; i < box->count(); ++i) {
        const int w = metrics.horizontalAdvance(box->itemText(i));
        if (w > widest) {
            widest = w;
            widestName = box->itemText(i);
        }
    }
    EXPECT_GT(widest, box->width());  // the long face needs more than the box
    EXPECT_GE(room, widest) << widestName.toStdString();
    // The list opens below the box, at its left edge, and closes with Escape on the old choice.
    EXPECT_EQ(popup->geometry().left(), box->mapToGlobal(QPoint(0, 0)).x());
    vxtest::KeyAsTyped(list, Qt::Key_Escape, Qt::NoModifier, "Escape");
    EXPECT_TRUE(vxtest::WaitUntil([&] { return !list->isVisible(); }));
    EXPECT_EQ(faces.GetCurSel(), faces.FindStringExact(-1, longFace));
}

}  // namespace

namespace {

// A report and one of its month children opened from the catalogue tree as a user opens
// them: before any click the format bar's face and size boxes show the current cell's
// font and the status bar shows the idle prompt and the current cell, drawn; so after F5
// (calculate) in the child.
TEST_F(QxbbFrameTest, AReportAndAMonthChildShowTheCurrentCellFromTheStart) {
    StoreReport(5, "利润表", Content(3, 3, {"\x1bP20\x1c\x1bO黑体\x1c" "收入", "乙", ""}));
    module->RefreshPane();
    CQxbbTree& tree = Tree();
    tree.SelectItem(tree.GetChildItem(tree.GetRootItem()));
    tree.SendMessage(WM_COMMAND, CQxbbTree::kCmdMonthChildren);
    const HTREEITEM mother = tree.GetChildItem(tree.GetRootItem());
    if (vxtest::OnRealDisplay()) {
        // The pointer away from the bars: over a button or a list the pane shows its prompt.
        QWidget* top = frame->GetWidget();
        const QPoint far = top->mapToGlobal(QPoint(top->width() / 2, top->height() - 120));
        QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(far.x()), QString::number(far.y())});
    }
    const auto opened = [&]() -> CQxbbDoc* {
        CQxbbDoc* last = nullptr;
        for (int i = 0; i < app.GetDocTemplateCount(); ++i)
            for (CDocument* d : app.GetDocTemplateAt(i)->GetDocuments()) last = dynamic_cast<CQxbbDoc*>(d);
        return last;
    };
    const auto check = [&](const char* shot) {
        SCOPED_TRACE(shot);
        vxtest::ProcessEvents();
        CQxbbDoc* d = opened();
        ASSERT_NE(d, nullptr);
        auto* v = dynamic_cast<CQxbbView*>(d->GetViews().front());
        auto* f = dynamic_cast<CQxbbChildFrm*>(v->GetParentFrame());
        ASSERT_NE(f, nullptr);
        CString face, size;
        f->m_pFormatBar->m_pFaces->GetWindowText(face);
        f->m_pFormatBar->m_pSizes->GetWindowText(size);
        EXPECT_EQ(face, CString("黑体"));
        EXPECT_EQ(size, CString("20"));
        CStatusBar& status = f->m_wndStatusBar;
        EXPECT_EQ(status.GetPaneText(0), CString("就绪"));
        EXPECT_EQ(status.GetPaneText(2), CString("A栏,1行"));
        // What the status bar draws: ink in the idle pane and the cell pane.
        QWidget* bar = status.GetWidget();
        ASSERT_NE(bar, nullptr);
        const QImage drawn = bar->grab().toImage();
        vxtest::SaveScreenshot(vxtest::OnRealDisplay() ? vxtest::GrabFromScreen(frame->GetWidget()) : drawn, shot);
        for (int pane : {0, 2}) {
            CRect r;
            status.GetItemRect(pane, &r);
            int ink = 0;
            for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, drawn.height()); ++y)
                for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, drawn.width()); ++x)
                    ink += qGray(drawn.pixel(x, y)) < 100;
            EXPECT_GT(ink, 10) << "pane " << pane;
        }
    };
    tree.SelectItem(mother);
    tree.SendMessage(WM_COMMAND, vxres::ID_OPEN);
    check("report-opened.png");
    tree.SelectItem(tree.GetChildItem(mother));
    tree.SendMessage(WM_COMMAND, vxres::ID_OPEN);
    ASSERT_TRUE(opened()->IsChildTable());
    check("month-child-opened.png");
    // F5 calculates the child: the dialog runs to its end, the panes stay as they were.
    bool calculated = false;
    Drive<CBbCalculateDlg>([&](CBbCalculateDlg& d) {
        calculated = true;
        d.SendMessage(WM_COMMAND, vxres::IDC_REPORT_CALC_RUN);
        if (!d.IsEnded()) d.SendMessage(WM_COMMAND, vxres::IDC_REPORT_CALC_RUN);
    });
    CWnd* view = opened()->GetViews().front();
    view->SetFocus();
    ASSERT_TRUE(vxtest::WaitUntilActive(view->GetWidget()));
    vxtest::KeyAsTyped(view->GetWidget(), Qt::Key_F5, Qt::NoModifier, "F5");
    EXPECT_TRUE(vxtest::WaitUntil([&] { return calculated; }));
    check("month-child-calculated.png");
}

}  // namespace

namespace {

// A report refused as it opens (gone from the year file when the catalogue opens it,
// a report file that cannot be read, a protected report whose password is not given)
// says why with nothing of it on the screen: while its message is up no report window
// shows and the main window's menus are the ones it had, and so after the answer.
TEST_F(QxbbFrameTest, ARefusedReportShowsItsMessageWithNothingOfItOnTheScreen) {
    StoreReport(7, "已删表", Content(2, 2));
    vxtest::ReportFileContent locked = Content(2, 2);
    locked.writePsd = "W1";
    StoreReport(8, "锁定表", locked);
    { std::ofstream(dir.file("empty.KVR")); }
    module->RefreshPane();
    CQxbbTree& tree = Tree();
    QWidget* main = frame->GetWidget();
    const auto menus = [main] {
        std::vector<std::string> titles;
        if (auto* bar = main->findChild<QMenuBar*>())
            for (QAction* a : bar->actions())
                if (a->isVisible()) titles.push_back(a->text().toStdString());
        return titles;
    };
    const auto reportWindows = [main] {
        int shown = 0;
        for (QMdiSubWindow* w : main->findChildren<QMdiSubWindow*>()) shown += w->isVisible();
        return shown;
    };
    const auto reports = [this] {
        size_t n = 0;
        for (int i = 0; i < app.GetDocTemplateCount(); ++i) n += app.GetDocTemplateAt(i)->GetDocuments().size();
        return n;
    };
    struct Case {
        const char* what;
        std::function<bool()> open;  // whether a report opened
        const char* message;
        QMessageBox::StandardButton answer;
    };
    const Case cases[] = {
        {"gone from the year file", [&] {
             // Deleted by another workstation after the catalogue was filled.
             db->Execute("Delete From bbInfo Where nNo=7");
             HTREEITEM item = tree.GetChildItem(tree.GetRootItem());
             while (item && tree.GetItemText(item).Find("已删表") < 0)
                 item = tree.GetNextSiblingItem(item);
             EXPECT_NE(item, nullptr);
             tree.SelectItem(item);
             const size_t before = reports();
             tree.SendMessage(WM_COMMAND, vxres::ID_OPEN);
             return reports() > before;
         },
         "报表（编号7）已不存在，不能打开！", QMessageBox::Ok},
        {"an empty report file", [&] { return OpenFile(Path("empty.KVR")) != nullptr; }, nullptr, QMessageBox::Ok},
        {"no password given", [&] {
             Drive<CBbPasswordDlg>([](CBbPasswordDlg& d) { d.EndDialog(IDCANCEL); });
             return OpenDb(8) != nullptr;
         },
         "你想以只读方式打开此报表吗？", QMessageBox::No},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        vxtest::ProcessEvents();
        const std::vector<std::string> menusBefore = menus();
        ASSERT_EQ(reportWindows(), 0);
        RealMessageBoxes boxes(prompts);
        vxtest::TestPrompts::Driving driving;  // the test answers the box itself
        bool seen = false;
        std::vector<std::string> menusShown;
        int windowsShown = -1;
        QElapsedTimer clock;
        clock.start();
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box && clock.elapsed() > 20000 && QApplication::activeModalWidget()) {
                ADD_FAILURE() << "no message box showed; the modal window is closed";
                QApplication::activeModalWidget()->close();
                return;
            }
            if (!box || !box->isVisible() || seen) return;
            if (vxtest::OnRealDisplay() && !vx::win::WaitUntilExposed(box, 100)) return;
            seen = true;
            // What stands behind the box, once the events of its showing have run.
            vxtest::ProcessEvents();
            menusShown = menus();
            windowsShown = reportWindows();
            vxtest::SaveScreenshot(vxtest::OnRealDisplay() ? vxtest::GrabFromScreen(main) : main->grab().toImage(),
                                   std::string("refused-") + std::to_string(&k - cases) + ".png");
            box->button(k.answer)->click();
        });
        poll.start();
        EXPECT_FALSE(k.open());
        poll.stop();
        EXPECT_TRUE(seen);
        ASSERT_FALSE(boxes.texts.empty());
        if (k.message) {
            EXPECT_EQ(boxes.texts.back(), CString(k.message));
        }
        EXPECT_EQ(windowsShown, 0);
        EXPECT_EQ(menusShown, menusBefore);
        vxtest::ProcessEvents();
        EXPECT_EQ(reportWindows(), 0);
        EXPECT_EQ(menus(), menusBefore);
        EXPECT_EQ(reports(), 0u);
    }
}

}  // namespace
