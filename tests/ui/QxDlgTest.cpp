// The base dialog: Enter protocol, OK hook, context menu and background pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <iterator>

#include "BmpBuilder.h"
#include "platform/base/FileSystem.h"
#include "platform/base/ProgramFolders.h"
#include "platform/win/Button.h"
#include "platform/win/DC.h"
#include "platform/win/Edit.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApp.h"
#include "platform/win/Resources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxDlg.h"

using namespace uitest;
using vx::win::DlgItemTemplate;
using vx::win::DlgKind;

namespace {

// The number is part of the picture's file name, vexlor_Dlg9500.bmp, so TearDown and the picture
// tests must change along with it.
constexpr UINT kDlg = 9500;

// Holds one control for each case of the background colouring: a plain label, a sunken label,
// writable edits and a read-only edit. Only 1000, 1001 and the two buttons are tab stops, so Enter
// goes from 1001 past the read-only edit to OK.
const DlgItemTemplate kItems[] = {
    {-1, DlgKind::Static, "科目：", 0, 0, 0, 1, 1},
    {1000, DlgKind::Edit, "", WS_TABSTOP, 0, 1, 1, 2},
    {1001, DlgKind::Edit, "", WS_TABSTOP, 1, 1, 1, 2},
    {1002, DlgKind::Static, "余额", SS_SUNKEN, 2, 0, 1, 1},
    {1003, DlgKind::Edit, "只读", ES_READONLY, 2, 1, 1, 2},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 3, 1, 1, 1},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 3, 2, 1, 1},
};
const vx::win::DlgTemplate kTemplate = {kDlg, "测试", WS_POPUP | WS_CAPTION, 200, 90, kItems, std::size(kItems)};

// The using lines make the message handlers public, so tests can call them with a DC or a point of
// their own.
class TestDlg : public CQxDlg {
public:
    TestDlg() : CQxDlg(kDlg) {}
    BOOL m_allowClose = TRUE;
    // The one context command to grey; 0 matches none of the menu's commands and leaves them all
    // enabled.
    UINT m_disabled = 0;
    int m_asked = 0;
    using CQxDlg::OnContextMenu;
    using CQxDlg::OnCtlColor;
    using CQxDlg::OnEraseBkgnd;

protected:
    // Refusals are counted too, so m_asked gives the number of attempts to confirm, not of
    // successes.
    BOOL CanCloseOK() override {
        ++m_asked;
        return m_allowClose;
    }
    BOOL IsContextCommandEnabled(UINT nID) override { return nID != m_disabled; }
    // The base dialog puts in its three items first, so the separator lands at index 3 and the
    // added command at index 4.
    void AddContextMenuItems(CMenu* pMenu) override {
        pMenu->AppendMenu(MF_SEPARATOR);
        pMenu->AppendMenu(MF_STRING, 50000, "附加");
    }
};

CString DataFile(const char* name) { return vx::DataFolder() + "/" + name; }

class QxDlgTest : public ::testing::Test {
protected:
    void SetUp() override { vx::win::RegisterDialog(&kTemplate); }
    // The pictures lie at fixed paths in the data folder, and one left behind would give the
    // dialogs of later tests a background. Removing a file that was never written just fails,
    // which does no harm here.
    void TearDown() override {
        for (const char* f : {"vexlor_Dlg9500.bmp", "vexlor_Dlg.bmp"}) std::remove(DataFile(f).GetString());
    }
    vxtest::TestPrompts prompts;
};

int FocusId() {
    CWnd* f = CWnd::GetFocus();
    return f ? f->GetDlgCtrlID() : 0;
}

}  // namespace

TEST_F(QxDlgTest, EnterMovesOnUntilOkHasTheFocusThenConfirms) {
    TestDlg dlg;
    prompts.modalDrivers.push_back([](CDialog& d) {
        d.GetDlgItem(1000)->SetFocus();
        vxtest::PressKey(d.GetDlgItem(1000), Qt::Key_Return);
        EXPECT_EQ(FocusId(), 1001);
        vxtest::PressKey(d.GetDlgItem(1001), Qt::Key_Return);
        EXPECT_EQ(FocusId(), IDOK);
        EXPECT_FALSE(d.IsEnded());
        vxtest::PressKey(d.GetDlgItem(IDOK), Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The two moves of the focus did not ask CanCloseOK; only the Enter on OK did.
    EXPECT_EQ(dlg.m_asked, 1);
}

TEST_F(QxDlgTest, FocusedCancelButtonPassesEnterOnAndEscCancels) {
    TestDlg dlg;
    prompts.modalDrivers.push_back([](CDialog& d) {
        d.GetDlgItem(IDCANCEL)->SetFocus();
        vxtest::PressKey(d.GetDlgItem(IDCANCEL), Qt::Key_Return);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_NE(FocusId(), IDCANCEL);
        // The key goes to whichever control received the focus, since the test only demands that
        // it is no longer Cancel.
        vxtest::PressKey(CWnd::GetFocus(), Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Cancelling does not ask CanCloseOK.
    EXPECT_EQ(dlg.m_asked, 0);
}

TEST_F(QxDlgTest, RefusingCanCloseOkKeepsTheDialogOpenOnOkAndOnEnter) {
    TestDlg dlg;
    dlg.m_allowClose = FALSE;
    prompts.modalDrivers.push_back([&dlg](CDialog& d) {
        static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
        EXPECT_FALSE(d.IsEnded());
        d.GetDlgItem(IDOK)->SetFocus();
        vxtest::PressKey(d.GetDlgItem(IDOK), Qt::Key_Return);
        EXPECT_FALSE(d.IsEnded());
        // The click and the Enter were each asked and refused once.
        EXPECT_EQ(dlg.m_asked, 2);
        dlg.m_allowClose = TRUE;
        // The answer is taken anew at each attempt, so after the change the same dialog closes.
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(QxDlgTest, WithoutEnterMovingFocusEnterConfirmsAtOnce) {
    TestDlg dlg;
    dlg.m_bEnterMovesFocus = FALSE;
    prompts.modalDrivers.push_back([](CDialog& d) {
        d.GetDlgItem(1000)->SetFocus();
        // The focus is still in the first edit, yet Enter confirms instead of moving to 1001.
        vxtest::PressKey(d.GetDlgItem(1000), Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(QxDlgTest, ContextMenuInsideTheClientAreaWithItemsGreyedBySubclass) {
    TestDlg dlg;
    dlg.m_disabled = 43022;
    prompts.modalDrivers.push_back([](CDialog& d) {
        vxtest::RightClick(d.GetDlgItem(-1), CPoint(2, 2));  // a label passes the request to the dialog
        // The caption lies outside the client area: no menu of this dialog.
        CRect client;
        d.GetClientRect(&client);
        // OnContextMenu takes screen coordinates, so the client rectangle is converted before a
        // point is derived from it.
        d.ClientToScreen(&client);
        static_cast<TestDlg&>(d).OnContextMenu(&d, CPoint(client.left + 5, client.top - 10));
        static_cast<TestDlg&>(d).OnContextMenu(&d, CPoint(-1, -1));  // from the keyboard
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    // Three requests were made, but only the one on the label lies in the client area; neither the
    // caption nor the keyboard's (-1, -1) may add a menu.
    ASSERT_EQ(prompts.menus.size(), 1u);
    const auto& items = prompts.menus[0];
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].id, 57670u);
    EXPECT_EQ(items[0].text, CString("帮助(&H)\tF1"));
    EXPECT_EQ(items[1].id, 43002u);
    EXPECT_EQ(items[2].id, 43022u);
    EXPECT_EQ(items[2].text, CString("改变背景图案..."));
    EXPECT_TRUE(items[2].grayed);
    EXPECT_FALSE(items[0].grayed);
    EXPECT_EQ(items[4].id, 50000u);
}

TEST_F(QxDlgTest, ChosenContextCommandsArriveAtTheDialog) {
    TestDlg dlg;
    // The answers are used in order, one for each right click below: help first, then the
    // calculator command.
    prompts.menuChoices.push_back([](const auto&) { return 57670u; });
    prompts.menuChoices.push_back([](const auto&) { return 43002u; });  // no calculator yet: nothing happens
    prompts.modalDrivers.push_back([](CDialog& d) {
        vxtest::RightClick(&d, CPoint(3, 3));
        vxtest::RightClick(&d, CPoint(3, 3));
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(AfxGetApp()->m_lastHelpCommand, HELP_FINDER);
    // Only the dialog itself was opened. This relies on no calculator runner being installed, as
    // the runner is shared by all dialogs.
    EXPECT_EQ(prompts.modalTemplates.size(), 1u);
}

TEST_F(QxDlgTest, OwnPictureWinsOverTheSharedOneAndNoneGivesAPlainDialog) {
    // With neither file present the search gives an empty name.
    EXPECT_TRUE(CQxDlg::FindBackgroundFile(kDlg).IsEmpty());
    {
        TestDlg plain;
        prompts.modalDrivers.push_back([](CDialog& d) {
            auto& q = static_cast<TestDlg&>(d);
            EXPECT_FALSE(q.GetBackground().HasBits());
            CDC dc;
            // A null brush pointer means that the control keeps its normal look.
            EXPECT_EQ(q.OnCtlColor(&dc, d.GetDlgItem(IDOK), CTLCOLOR_BTN), nullptr);
            d.EndDialog(IDCANCEL);
        });
        plain.DoModal();
    }
    // The shared red picture is written first and the dialog's own blue one after it, so the
    // second lookup shows that the own file wins while both exist.
    WriteFile(DataFile("vexlor_Dlg.bmp").GetString(), MakeBmp(8, 8, 24, 255, 0, 0));
    EXPECT_EQ(CQxDlg::FindBackgroundFile(kDlg), DataFile("vexlor_Dlg.bmp"));
    WriteFile(DataFile("vexlor_Dlg9500.bmp").GetString(), MakeBmp(8, 8, 24, 0, 0, 255));
    EXPECT_EQ(CQxDlg::FindBackgroundFile(kDlg), DataFile("vexlor_Dlg9500.bmp"));

    TestDlg dlg;
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& q = static_cast<TestDlg&>(d);
        EXPECT_TRUE(q.GetBackground().HasBits());
        EXPECT_EQ(q.GetPictureMode(), 1);
        QImage shot = d.GetWidget()->grab().toImage();
        // The point is near the bottom edge, where an 8 x 8 picture drawn once in the top corner
        // would not reach; blue rather than red shows which file was loaded.
        EXPECT_EQ(shot.pixelColor(2, shot.height() - 3), QColor(0, 0, 255));  // stretched, own picture
        // Saves the screenshot for viewing only when the environment variable gives a path; a
        // normal run writes nothing.
        if (const char* keep = std::getenv("VEXLOR_KEEP_PNG")) shot.save(QString::fromUtf8(keep));
        // Buttons and plain labels are transparent; framed labels and read-only edits take the picture's colour.
        CDC dc;
        EXPECT_TRUE(q.OnCtlColor(&dc, d.GetDlgItem(IDOK), CTLCOLOR_BTN)->IsNullBrush());
        EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
        EXPECT_TRUE(q.OnCtlColor(&dc, d.GetDlgItem(-1), CTLCOLOR_STATIC)->IsNullBrush());
        QImage under(4, 4, QImage::Format_RGB32);
        under.fill(QColor(0, 0, 255));
        CDC undc;
        // This DC draws on an image filled with the picture's blue, so the brush for the framed
        // label is expected in exactly that colour.
        undc.BeginImage(&under);
        CBrush* b = q.OnCtlColor(&undc, d.GetDlgItem(1002), CTLCOLOR_STATIC);
        // Asserted because the pointer is dereferenced on the following lines.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Color(), RGB(0, 0, 255));
        EXPECT_FALSE(b->IsNullBrush());
        EXPECT_EQ(q.OnCtlColor(&undc, d.GetDlgItem(1000), CTLCOLOR_EDIT), nullptr);  // a writable edit keeps its look
        // An edit that becomes read-only or disabled takes the picture's colour from then on, and gives it back.
        auto base = [&](int id) { return d.GetDlgItem(id)->GetWidget()->palette().color(QPalette::Base); };
        const QColor blue(0, 0, 255);
        EXPECT_NE(base(1000), blue);
        EXPECT_EQ(base(1003), blue);
        static_cast<CEdit*>(d.GetDlgItem(1000))->SetReadOnly(TRUE);
        EXPECT_EQ(base(1000), blue);
        static_cast<CEdit*>(d.GetDlgItem(1000))->SetReadOnly(FALSE);
        EXPECT_NE(base(1000), blue);
        d.GetDlgItem(1001)->EnableWindow(FALSE);
        EXPECT_EQ(base(1001), blue);
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();

    // The dialog's own file is taken because it exists, even when it cannot be read:
    // the shared picture does not stand in for it.
    WriteFile(DataFile("vexlor_Dlg9500.bmp").GetString(), {'n', 'o', 't', ' ', 'B', 'M'});
    TestDlg damaged;
    prompts.modalDrivers.push_back([](CDialog& d) {
        EXPECT_FALSE(static_cast<TestDlg&>(d).GetBackground().HasBits());
        d.EndDialog(IDCANCEL);
    });
    damaged.DoModal();
}

TEST_F(QxDlgTest, PictureIsStretchedCentredOrTiledByItsMode) {
    // 10 x 10 red with a green top-left pixel (the top row is stored last).
    auto f = MakeBmp(10, 10, 24, 255, 0, 0);
    // The pixel data follows 54 bytes of headers. A row of 10 pixels takes 30 bytes, padded to a
    // multiple of four, so 32; rows are stored bottom up, which puts the top one after nine
    // others, at 54 + 288 = 342.
    const size_t topRow = 54 + 9 * 32;
    // A 24-bit pixel is stored as blue, green, red, so setting the middle byte gives green.
    f[topRow] = 0, f[topRow + 1] = 255, f[topRow + 2] = 0;
    vxtest::TempDir tmp;
    WriteFile(tmp.file("p.bmp"), f);
    const CString path(tmp.file("p.bmp").c_str());
    const QColor red(255, 0, 0), green(0, 255, 0), white(255, 255, 255);

    TestDlg dlg;
    ASSERT_TRUE(dlg.LoadBackground(path, 2));
    EXPECT_EQ(dlg.GetPictureMode(), 2);
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& q = static_cast<TestDlg&>(d);
        CRect rc;
        d.GetClientRect(&rc);
        // Paints the background in the given mode onto a white image of the client area's size.
        // The picture holds no white, so a pixel that is still white was not painted.
        auto erase = [&](int mode) {
            EXPECT_TRUE(q.LoadBackground(path, mode));
            QImage img(rc.Width(), rc.Height(), QImage::Format_RGB32);
            img.fill(Qt::white);
            CDC dc;
            dc.BeginImage(&img);
            EXPECT_TRUE(q.OnEraseBkgnd(&dc));
            // Ends the painting before the image is handed back.
            dc.DeleteDC();
            return img;
        };
        QImage centred = erase(2);
        // Half of the space left over: a client width of 300 would put the picture at x = 145. The
        // checks then take its first pixel, its last one nine further on, and the one just to the
        // left.
        const int x = (rc.Width() - 10) / 2, y = (rc.Height() - 10) / 2;
        EXPECT_EQ(centred.pixelColor(x, y), green);
        EXPECT_EQ(centred.pixelColor(x + 9, y + 9), red);
        EXPECT_EQ(centred.pixelColor(x - 1, y), white);
        EXPECT_EQ(centred.pixelColor(0, 0), white);

        // Modes 0 and 3 both tile.
        for (int mode : {0, 3}) {
            QImage tiled = erase(mode);
            EXPECT_EQ(tiled.pixelColor(0, 0), green) << mode;
            // Tiles repeat every 10 pixels, so (10, 20) is the green corner of the second tile in
            // the third row, and (11, 20) is the red pixel next to it.
            EXPECT_EQ(tiled.pixelColor(10, 20), green) << mode;
            EXPECT_EQ(tiled.pixelColor(11, 20), red) << mode;
            EXPECT_NE(tiled.pixelColor(rc.Width() - 1, rc.Height() - 1), white) << mode;  // covered to the end
        }

        QImage stretched = erase(1);
        EXPECT_EQ(stretched.pixelColor(0, 0), green);
        EXPECT_EQ(stretched.pixelColor(rc.Width() - 1, rc.Height() - 1), red);
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(QxDlgTest, ProgramIconOnTheCaptionAndForDragging) {
    TestDlg dlg;
    ASSERT_NE(dlg.GetDialogIcon(), nullptr);
    prompts.modalDrivers.push_back([](CDialog& d) {
        HICON icon = static_cast<TestDlg&>(d).GetDialogIcon();
        // One handle serves as both the large and the small icon.
        EXPECT_EQ(d.GetIcon(TRUE), icon);
        EXPECT_EQ(d.GetIcon(FALSE), icon);
        EXPECT_EQ(reinterpret_cast<HICON>(d.SendMessage(WM_QUERYDRAGICON)), icon);
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(QxDlgTest, ChangeOfBackgroundCopiesAChosenFileOverTheDialogsOwn) {
    vxtest::TempDir tmp;
    std::string chosen = tmp.file("blue.bmp");
    WriteFile(chosen, MakeBmp(4, 4, 24, 0, 0, 255));
    CString own = CQxDlg::OwnBackgroundFile(kDlg);
    TestDlg dlg;
    // Five answers are queued for the five 43022 commands sent below, and each command uses one in
    // this order.
    prompts.fileAnswers.push_back(own);               // the dialog's own file: nothing happens
    CString ownUpper = own;
    ownUpper.MakeUpper();
    prompts.fileAnswers.push_back(ownUpper);          // the same name in other letters: nothing either
    prompts.fileAnswers.push_back(CString(chosen.c_str()));
    prompts.fileAnswers.push_back(CString(tmp.file("gone.bmp").c_str()));  // copy fails
    prompts.fileAnswers.push_back(std::nullopt);      // cancel
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& q = static_cast<TestDlg&>(d);
        d.SendMessage(WM_COMMAND, 43022);
        d.SendMessage(WM_COMMAND, 43022);
        // The first two answers name the dialog's own file, so nothing may have been created or
        // loaded yet.
        EXPECT_FALSE(vx::FileExists(own));
        EXPECT_FALSE(q.GetBackground().HasBits());
        d.SendMessage(WM_COMMAND, 43022);
        EXPECT_TRUE(vx::FileExists(own));
        // The chosen picture is loaded into the open dialog at once, without reopening it.
        EXPECT_TRUE(q.GetBackground().HasBits());
        EXPECT_TRUE(prompts.messages.empty());
        d.SendMessage(WM_COMMAND, 43022);
        // A failed copy leaves the picture already loaded in place.
        EXPECT_TRUE(q.GetBackground().HasBits());
        d.SendMessage(WM_COMMAND, 43022);
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(prompts.fileRequests.size(), 5u);
    const auto& req = prompts.fileRequests[0];
    EXPECT_TRUE(req.open);
    EXPECT_EQ(req.defExt, CString("bmp"));
    EXPECT_EQ(req.fileName, own);
    EXPECT_EQ(req.filter, CString("位图文件(*.bmp)|*.bmp||"));
    EXPECT_EQ(req.title, CString("选择对话框背景图案"));
    EXPECT_EQ(req.okText, CString("&S.选定"));
    EXPECT_EQ(req.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    // Only the failed copy is reported; choosing the own file and cancelling stay silent.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("拷贝文件失败！"));
    EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, MB_ICONERROR);
}

TEST(QxDlgClass, RunTimeClassIsCQxDlgForSubclassesWithoutTheirOwn) {
    TestDlg dlg;
    // TestDlg declares no run-time class, so it inherits GetRuntimeClass and reports the name of
    // its base. Code that identifies dialogs by this name cannot tell such subclasses apart.
    EXPECT_STREQ(dlg.GetRuntimeClass()->m_lpszClassName, "CQxDlg");
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CDialog)));
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CWnd)));
    CObject* made = RUNTIME_CLASS(CQxDlg)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CQxDlg)));
    // CreateObject allocates with new, and the caller owns the result.
    delete made;
}
