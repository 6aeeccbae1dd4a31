// The wait dialog, the progress dialog and the folder chooser.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include <QColor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QImage>
#include <QWidget>

#include "platform/base/FileSystem.h"
#include "platform/win/DC.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Prompts.h"
#include "platform/win/WinApp.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/ProgressDlg.h"
#include "ui/QxFolderDlg.h"
#include "ui/QxWaitDlg.h"
#include "res/ProgramResources.h"

namespace {

// Draws every step on an image it records, besides the window.
class RecordedProgress : public CProgressDlg {
public:
    RecordedProgress() : image(300, 40, QImage::Format_RGB32) {
        image.fill(Qt::white);
        dc.BeginImage(&image);
        dc.StartRecording();
    }
    void DrawBar(CDC* pDC) override {
        CProgressDlg::DrawBar(pDC);
        CProgressDlg::DrawBar(&dc);
    }
    std::vector<CString> Percentages() const {
        std::vector<CString> out;
        for (const CString& line : dc.GetRecording()) {
            int q = line.Find('"');
            if (q >= 0) out.push_back(line.Mid(q + 1, line.GetLength() - q - 2));
        }
        return out;
    }
    QImage image;
    CDC dc;
};

}  // namespace

TEST(ProgressDlg, FourStepsDrawQuartersAndStayAtTheTotal) {
    RecordedProgress dlg;
    ASSERT_TRUE(dlg.Create(4));
    dlg.Start();
    EXPECT_TRUE(dlg.IsWindowVisible());
    for (int i = 0; i < 5; ++i) dlg.StepIt();
    EXPECT_EQ(dlg.GetPos(), 4);
    // Each step draws the text twice: over the done part and over the rest (UTF-8 in the recording).
    std::vector<CString> seen = dlg.Percentages();
    std::vector<CString> want;
    for (const char8_t* p : {u8"25％", u8"50％", u8"75％", u8"100％", u8"100％"}) {
        want.emplace_back(reinterpret_cast<const char*>(p));
        want.emplace_back(reinterpret_cast<const char*>(p));
    }
    EXPECT_EQ(seen, want);
    // The done part is navy, the rest the window colour.
    const auto& rec = dlg.dc.GetRecording();
    ASSERT_GE(rec.size(), 2u);
    EXPECT_NE(rec[0].Find("bk=8388608"), -1);  // RGB(0, 0, 128)
    dlg.Hide();
    EXPECT_FALSE(dlg.IsWindowVisible());
}

TEST(ProgressDlg, BarSplitsTheFrameByPosition) {
    RecordedProgress dlg;
    ASSERT_TRUE(dlg.Create(3));
    dlg.Start();
    dlg.StepIt();
    // First step of three: the done part is a third of the frame, the rest starts where it ends.
    const auto& rec = dlg.dc.GetRecording();
    ASSERT_EQ(rec.size(), 2u);
    int l1, t1, r1, b1, l2, t2, r2, b2;
    ASSERT_EQ(std::sscanf(rec[0].GetString(), "ExtTextOut %*d %*d opt=%*u rect=%d,%d,%d,%d", &l1, &t1, &r1, &b1), 4);
    ASSERT_EQ(std::sscanf(rec[1].GetString(), "ExtTextOut %*d %*d opt=%*u rect=%d,%d,%d,%d", &l2, &t2, &r2, &b2), 4);
    EXPECT_EQ(l2, r1);
    EXPECT_EQ(r1 - l1, static_cast<int>(1.0 / 3 * (r2 - l1)));
    EXPECT_EQ(t1, t2);
}

TEST(ProgressDlg, ZeroTotalDoesNotDivideByZero) {
    RecordedProgress dlg;
    ASSERT_TRUE(dlg.Create(0));
    dlg.Start();
    dlg.StepIt();
    ASSERT_FALSE(dlg.Percentages().empty());
    EXPECT_EQ(dlg.Percentages()[0], CString(reinterpret_cast<const char*>(u8"100％")));
}

TEST(ProgressDlg, StandsCentredNearTheBottomOfTheMainWindow) {
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500), nullptr, 0));
    AfxGetApp()->m_pMainWnd = &main;
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(10));
    CRect m, d;
    main.GetWindowRect(&m);
    dlg.GetWindowRect(&d);
    EXPECT_EQ(d.left, m.left + (m.Width() - d.Width()) / 2);
    EXPECT_EQ(d.top, m.bottom - 2 * d.Height());
    AfxGetApp()->m_pMainWnd = nullptr;
}

TEST(WaitDlg, ShowsItsPictureWithTheWaitCursorWhileItLives) {
    int before = AfxGetApp()->WaitCursorCount();
    {
        CQxWaitDlg wait;
        EXPECT_EQ(AfxGetApp()->WaitCursorCount(), before + 1);
        EXPECT_TRUE(wait.GetDialog().IsWindowVisible());
        wait.Hide();
        EXPECT_FALSE(wait.GetDialog().IsWindowVisible());
        wait.ShowAgain();
        EXPECT_TRUE(wait.GetDialog().IsWindowVisible());
    }
    EXPECT_EQ(AfxGetApp()->WaitCursorCount(), before);
}

TEST(WaitDlg, IsMappedAndDrawnOnTheServerWhileTheWorkRuns) {
    if (!vxtest::OnRealDisplay()) GTEST_SKIP() << "needs a real X server with a window manager";
    vxres::InstallResources();
    CQxWaitDlg wait;
    // No return to the event loop from here on: the work runs.
    QWidget* w = wait.GetDialog().GetWidget();
    EXPECT_TRUE(vxtest::IsViewableOnServer(w));
    // What the server shows there is the dialog's own drawing (its picture).
    const QImage shown = vxtest::GrabFromScreen(w->geometry());
    const QImage own = w->grab().toImage().convertToFormat(shown.format());
    ASSERT_EQ(shown.size(), own.size());
    int same = 0, total = 0;
    for (int y = 0; y < own.height(); y += 3)
        for (int x = 0; x < own.width(); x += 3, ++total) same += shown.pixel(x, y) == own.pixel(x, y);
    EXPECT_GT(same, total * 9 / 10);
    vxtest::SaveScreenshot(vxtest::GrabFromScreen(w, 20), "wait.png");
    // Hidden before a message box and shown again: drawn again at once.
    wait.Hide();
    wait.ShowAgain();
    EXPECT_TRUE(vxtest::IsViewableOnServer(w));
}

namespace {

// Answers every prompt itself and notes whether a wait box stood on the screen meanwhile.
class WaitBoxWitness : public vxtest::TestPrompts {
public:
    explicit WaitBoxWitness(CWnd& box) : m_box(box) {}
    int MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) override {
        seen.push_back(m_box.IsWindowVisible() != FALSE);
        return vxtest::TestPrompts::MessageBox(owner, text, caption, type);
    }
    BOOL FileDialog(CWnd* owner, vx::win::FileDialogRequest& request) override {
        seen.push_back(m_box.IsWindowVisible() != FALSE);
        return vxtest::TestPrompts::FileDialog(owner, request);
    }
    INT_PTR RunModal(CDialog& dialog, const std::function<INT_PTR()>& run) override {
        seen.push_back(m_box.IsWindowVisible() != FALSE);
        return vxtest::TestPrompts::RunModal(dialog, run);
    }
    std::vector<bool> seen;

private:
    CWnd& m_box;
};

// The share of the sampled pixels of two pictures of one size that are alike.
double SameShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 0;
    int same = 0, total = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2, ++total) same += QColor(a.pixel(x, y)) == QColor(b.pixel(x, y));
    return total ? static_cast<double>(same) / total : 0;
}

}  // namespace

TEST(WaitDlg, StepsAsideForEveryPromptAndComesBackWhileTheWorkGoesOn) {
    vxres::InstallResources();
    vx::win::HandlerScope handler;  // the work of a command
    CQxWaitDlg wait;
    WaitBoxWitness prompts(wait.GetDialog());
    EXPECT_EQ(AfxMessageBox("非预期的文件格式。", MB_ICONWARNING), IDOK);
    CFileDialog save(FALSE, "txt", "报表.txt");
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    CQxFolderDlg folder("");
    EXPECT_EQ(folder.DoModal(), IDCANCEL);
    EXPECT_EQ(prompts.seen, std::vector<bool>({false, false, false}));
    // Back after each, since the work goes on.
    EXPECT_TRUE(wait.GetDialog().IsWindowVisible());
    // A question inside a dialog asked meanwhile: the box stays aside until both are answered.
    prompts.modalDrivers.push_back([&](CDialog& d) {
        AfxMessageBox("继续吗？", MB_YESNO | MB_ICONQUESTION);
        EXPECT_FALSE(wait.GetDialog().IsWindowVisible());
        d.EndDialog(IDCANCEL);
    });
    CQxFolderDlg asking("");
    asking.DoModal();
    EXPECT_EQ(prompts.seen, std::vector<bool>({false, false, false, false, false}));
    EXPECT_TRUE(wait.GetDialog().IsWindowVisible());
}

TEST(WaitDlg, AMessageOfTheWorkIsOnTheScreenOverTheWaitBox) {
    if (!vxtest::OnRealDisplay()) GTEST_SKIP() << "needs a real X server with a window manager";
    vxres::InstallResources();
    // The program's main window over the middle of the screen, a laptop's as a desktop's: its
    // messages are centred on it, where the wait box stands too.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(screen.width() * 3 / 4, screen.height() * 3 / 4);
    const QRect place(screen.center() - QPoint(size.width() / 2, size.height() / 2), size);
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                              CRect(place.left(), place.top(), place.right() + 1, place.bottom() + 1), nullptr, 0));
    vxtest::SettleOnScreen(main.GetWidget());
    AfxGetApp()->m_pMainWnd = &main;
    {
        vx::win::HandlerScope handler;  // the work of a command
        CQxWaitDlg wait;
        QWidget* box = wait.GetDialog().GetWidget();
        ASSERT_TRUE(vxtest::IsViewableOnServer(box));
        bool looked = false;
        vxtest::OnNextModalWindow([&](QWidget* w) {
            vxtest::SettleOnScreen(w);
            auto* message = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(message);
            const QRect over = w->geometry() & box->geometry();
            ASSERT_FALSE(over.isEmpty()) << "the message and the wait box share no place";
            // What the screen shows there is the message's own drawing: its text, not the box.
            const QRect inMessage = over.translated(-w->geometry().topLeft());
            double share = 0;
            vxtest::WaitUntil([&] {
                const QImage shown = vxtest::GrabFromScreen(over);
                share = SameShare(shown, w->grab(inMessage).toImage().convertToFormat(shown.format()));
                return share > 0.9;
            });
            EXPECT_GT(share, 0.9);
            EXPECT_FALSE(vxtest::IsViewableOnServer(box));
            vxtest::SaveScreenshot(vxtest::GrabFromScreen(w, 40), "message-over-wait.png");
            looked = true;
            message->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(AfxMessageBox("保存文件“/tmp/报表.txt”失败！", MB_ICONERROR), IDOK);
        EXPECT_TRUE(looked);
        // The work goes on: the box is back on the screen at once.
        EXPECT_TRUE(vxtest::IsViewableOnServer(box));
    }
    AfxGetApp()->m_pMainWnd = nullptr;
}

TEST(WaitDlg, ATakenDownBoxIsOffTheScreenAtOnce) {
    if (!vxtest::OnRealDisplay()) GTEST_SKIP() << "needs a real X server with a window manager";
    vxres::InstallResources();
    vx::win::HandlerScope handler;  // its widget is deleted from the event loop, later
    std::optional<CQxWaitDlg> wait(std::in_place);
    QPointer<QWidget> box = wait->GetDialog().GetWidget();
    ASSERT_TRUE(vxtest::IsViewableOnServer(box));
    wait.reset();
    ASSERT_TRUE(box) << "the widget waits for the event loop";
    EXPECT_FALSE(vxtest::IsViewableOnServer(box));
}

TEST(ProgressDlg, EachStepIsOnTheServerWhileTheWorkRuns) {
    if (!vxtest::OnRealDisplay()) GTEST_SKIP() << "needs a real X server with a window manager";
    vxres::InstallResources();
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(2));
    dlg.Start();
    dlg.StepIt();
    QWidget* w = dlg.GetWidget();
    EXPECT_TRUE(vxtest::IsViewableOnServer(w));
    // Half done: the left part of the bar is navy on the screen.
    const QImage shown = vxtest::GrabFromScreen(w->geometry());
    int navy = 0;
    for (int x = 0; x < shown.width(); ++x) navy += QColor(shown.pixel(x, shown.height() / 2)) == QColor(0, 0, 128);
    EXPECT_GT(navy, shown.width() / 4);
    dlg.Hide();
}

class FolderDlgTest : public ::testing::Test {
protected:
    vxtest::TestPrompts prompts;
    vxtest::TempDir tmp;
};

TEST_F(FolderDlgTest, EmptyAndInvalidTextsKeepTheChooserOpen) {
    CQxFolderDlg dlg("");
    prompts.modalDrivers.push_back([](CDialog& d) {
        d.SetDlgItemText(1013, "");
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        d.SetDlgItemText(1013, "/tmp/a|b");
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, CString("没有指定文件夹名！"));
    EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(prompts.messages[1].text, CString("文件名不能包含以下字母！\n\n\t/?*|<>\""));
}

TEST_F(FolderDlgTest, MissingFolderIsCreatedOnYesAndReturnedAnywayOnNo) {
    CString missing = CString(tmp.path().c_str()) + "/账套/2006";
    prompts.messageAnswers = {IDNO, IDYES};
    CQxFolderDlg no(missing);
    prompts.modalDrivers.push_back([](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK); });
    EXPECT_EQ(no.DoModal(), IDOK);
    EXPECT_EQ(no.GetFolder(), missing);
    EXPECT_FALSE(vx::FolderExists(missing));

    CQxFolderDlg yes(missing);
    prompts.modalDrivers.push_back([](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK); });
    EXPECT_EQ(yes.DoModal(), IDOK);
    EXPECT_TRUE(vx::FolderExists(missing));
    ASSERT_EQ(prompts.messages.size(), 2u);
    CString q;
    q.Format("文件夹“%s”不存在，要创建它吗？", missing.GetString());
    EXPECT_EQ(prompts.messages[0].text, q);
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

TEST_F(FolderDlgTest, KeepsTheGivenTextAndPicksFoldersFromTheTreeLevelByLevel) {
    // The first root is the home folder (the test's own temporary home).
    CString home = vx::FromNativePath(std::getenv("HOME"));
    vx::CreateFolderTree(home + "/b/inner");
    vx::CreateFolderTree(home + "/A");
    vx::CreateFolderTree(home + "/.hidden/x");
    CString given(tmp.path().c_str());
    CQxFolderDlg dlg(given);
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& f = static_cast<CQxFolderDlg&>(d);
        EXPECT_EQ(d.GetWindowText(), CString("文件夹浏览"));
        EXPECT_EQ(d.GetDlgItem(1013)->GetWindowText(), given);  // selecting the first root did not keep its path
        CQxShellTree& tree = f.GetTree();
        HTREEITEM root = tree.GetRootItem();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(tree.PathOf(root), home);
        EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
        std::vector<CString> names;
        HTREEITEM b = nullptr;
        for (HTREEITEM h = tree.GetChildItem(root); h; h = tree.GetNextSiblingItem(h)) {
            names.push_back(tree.GetItemText(h));
            if (tree.GetItemText(h) == "b") b = h;
        }
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names[0], CString("A"));  // sorted ignoring case, hidden folders left out
        EXPECT_EQ(names[1], CString("b"));
        for (const CString& n : names) EXPECT_NE(n.GetAt(0), '.');
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(tree.ItemHasChildren(b));
        EXPECT_EQ(tree.GetChildItem(b), nullptr);  // not filled before it is opened or selected
        tree.SelectItem(b);
        EXPECT_EQ(d.GetDlgItem(1013)->GetWindowText(), home + "/b");
        HTREEITEM inner = tree.GetChildItem(b);
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(tree.GetItemText(inner), CString("inner"));
        EXPECT_FALSE(tree.ItemHasChildren(inner));
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetFolder(), home + "/b");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(FolderDlgTest, RightClickSelectsAFolderAndOffersTheDesktopsCommandsForIt) {
    CString home = vx::FromNativePath(std::getenv("HOME"));
    vx::CreateFolderTree(home + "/b");
    prompts.menuChoices.push_back([](const auto& items) { return items.at(0).id; });
    prompts.menuChoices.push_back([](const auto& items) { return items.at(0).id; });
    prompts.shellAnswers = {42, 2};
    CQxFolderDlg dlg;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        CQxShellTree& tree = static_cast<CQxFolderDlg&>(d).GetTree();
        HTREEITEM b = nullptr;
        for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h; h = tree.GetNextSiblingItem(h))
            if (tree.GetItemText(h) == "b") b = h;
        ASSERT_NE(b, nullptr);
        auto clickOn = [&](HTREEITEM h) {
            CRect r;
            tree.GetItemRect(h, &r, TRUE);
            CPoint p(r.left + 2, r.CenterPoint().y);
            vxtest::RightClick(&tree, p);
            tree.ClientToScreen(&p);
            return p;
        };
        CPoint at = clickOn(b);  // opened
        EXPECT_EQ(tree.GetSelectedItem(), b);
        EXPECT_EQ(d.GetDlgItem(1013)->GetWindowText(), home + "/b");
        ASSERT_EQ(prompts.menus.size(), 1u);  // the item's menu only, not the dialog's as well
        EXPECT_EQ(prompts.menus[0][0].text, CString("打开(&O)"));
        EXPECT_EQ(prompts.menuPoints[0], at);
        clickOn(b);  // opening fails
        // Below the last item: nothing to offer.
        CRect client;
        tree.GetClientRect(&client);
        vxtest::RightClick(&tree, CPoint(5, client.bottom - 3));
        EXPECT_EQ(prompts.menus.size(), 2u);
        // An item that stands for no folder has no menu to offer.
        HTREEITEM stray = tree.InsertItem("?", TVI_ROOT);
        clickOn(stray);
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(prompts.shellRequests.size(), 2u);
    EXPECT_EQ(prompts.shellRequests[0].verb, CString("open"));
    EXPECT_EQ(prompts.shellRequests[0].file, home + "/b");
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, CString("InvokeCommand failed. hr=80070002"));
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(prompts.messages[1].text, CString("GetUIObjectOf failed! hr=80004005"));
}
