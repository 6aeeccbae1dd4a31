// On a real X server with a window manager: the windows a user meets, as the
// screen shows them (decorations included). With $VEXLOR_SCREENSHOT_DIR set,
// each picture is saved there to be looked at.
#include <gtest/gtest.h>

#include <iterator>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolButton>

#include "core/util/TextHelpers.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "platform/win/QtText.h"
#include "platform/win/Resources.h"
#include "res/ListPrintResources.h"
#include "res/ProgramResources.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxCalcDlg.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"
#include "ui/QxFontDlg.h"

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;

namespace {

// These ids tie the templates below to the dialogs built with them: `AmountDlg` and the group-box
// test pass only the number, so the template must be registered under it before `DoModal` runs.
constexpr UINT kAmountDlg = 9520, kAccountDlg = 9521;
constexpr int kAmount = 1000;

// The braces at the end of each item hold x, y, width and height in dialog units. The edit field
// ends at 50 + 113 = 163, as does the cancel button at 113 + 50, which leaves a margin of 7 in the
// 170 wide dialog.
const DlgItemTemplate kAmountItems[] = {
    {-1, DlgKind::Static, "借方金额：", 0, 0, 0, 1, 1, {7, 9, 40, 10}},
    {kAmount, DlgKind::Edit, "", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {50, 7, 113, 13}},
    {-1, DlgKind::Static, "按 F12 打开计算器，送数后回到本栏。", 0, 0, 0, 1, 1, {7, 26, 156, 10}},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_TABSTOP, 0, 0, 1, 1, {58, 44, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {113, 44, 50, 14}},
};
const vx::win::DlgTemplate kAmountTemplate = {kAmountDlg, "录入凭证金额", WS_POPUP | WS_CAPTION | WS_SYSMENU, 170, 64,
                                              kAmountItems, std::size(kAmountItems)};

// A radio group runs from one `WS_GROUP` control to the next, so 1302 and 1303 exclude each other
// and the flag on check box 1304 ends their group. Both radios lie inside the frame of 1300: they
// span x 15 to 90 within 7 to 97. Moving an item needs this containment kept, or the picture no
// longer shows a box around its buttons.
const DlgItemTemplate kAccountItems[] = {
    {-1, DlgKind::Static, "科目名称：", 0, 0, 0, 1, 1, {7, 9, 40, 10}},
    {1301, DlgKind::Edit, "应收账款", WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 1, 1, {50, 7, 143, 13}},
    {1300, DlgKind::Group, "余额方向", 0, 0, 0, 1, 1, {7, 26, 90, 38}},
    {1302, DlgKind::Radio, "借方", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {15, 42, 35, 10}},
    {1303, DlgKind::Radio, "贷方", 0, 0, 0, 1, 1, {55, 42, 35, 10}},
    {1305, DlgKind::Group, "辅助核算", 0, 0, 0, 1, 1, {103, 26, 90, 38}},
    {1304, DlgKind::Check, "数量核算", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {111, 42, 75, 10}},
    {IDOK, DlgKind::DefButton, "&S.确认", WS_GROUP | WS_TABSTOP, 0, 0, 1, 1, {88, 72, 50, 14}},
    {IDCANCEL, DlgKind::Button, "&X.取消", WS_TABSTOP, 0, 0, 1, 1, {143, 72, 50, 14}},
};
const vx::win::DlgTemplate kAccountTemplate = {kAccountDlg, "科目设置", WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 92,
                                               kAccountItems, std::size(kAccountItems)};

// `m_amount` is attached to the edit control by the data exchange, so a test may use it only while
// the dialog exists, which here means inside a modal driver.
class AmountDlg : public CQxDlg {
public:
    AmountDlg() : CQxDlg(kAmountDlg) {}
    CQxEdit m_amount;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CQxDlg::DoDataExchange(pDX);
        DDX_Control(pDX, kAmount, m_amount);
    }
};

class DesktopScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves `SetUp` at once and the test body is then not run, so nothing is
        // registered and no window is opened without a real display.
        if (!vxtest::OnRealDisplay()) GTEST_SKIP() << "needs a real X server with a window manager";
        vxres::InstallResources();
        vx::win::RegisterDialog(&kAmountTemplate);
        vx::win::RegisterDialog(&kAccountTemplate);
    }
};

}  // namespace

TEST_F(DesktopScreenshotTest, AMessageBoxAnswersInChinese) {
    // The callback has to be set before `MessageBox` is called, because that call blocks until the
    // box is closed. The Qt hook is called directly, since `TestPrompts` would answer from its
    // queue without showing a window.
    vxtest::OnNextModalWindow([](QWidget* w) {
        vxtest::SettleOnScreen(w);
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        QStringList texts;
        for (QAbstractButton* b : box->buttons()) texts << b->text();
        // The list is searched instead of indexed, so the test does not depend on the order in
        // which the buttons are laid out. On failure the joined captions are printed.
        EXPECT_TRUE(texts.contains(QStringLiteral("是(&Y)"))) << texts.join(u' ').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("否(&N)"))) << texts.join(u' ').toStdString();
        vxtest::SaveScreenshot(vxtest::GrabFromScreen(w, 16), "message-box.png");
        // The click ends the modal loop, so the picture must be taken before it. The `IDNO`
        // checked below comes from this button.
        box->button(QMessageBox::No)->click();
    });
    const int answer = vx::win::QtPromptHook().MessageBox(nullptr, "凭证尚未保存，要保存修改吗？", "Vexlor",
                                                          MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answer, IDNO);
}

TEST_F(DesktopScreenshotTest, TheSaveDialogIsInChineseWithEachPatternOnce) {
    vxtest::OnNextModalWindow([](QWidget* w) {
        vxtest::SettleOnScreen(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("另存为"));
        // `fileTypeCombo` is the object name inside Qt's own file dialog; a native dialog would
        // have no such child to find.
        auto* types = w->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_TRUE(types);
        // The filter gives each type as a label and a pattern, and this label already contains
        // `(*.txt)`. The entry must equal the label alone, without the pattern appended a second
        // time.
        EXPECT_EQ(types->itemText(0), vx::win::ToQString("文本文件(*.txt)"));
        vxtest::SaveScreenshot(vxtest::GrabFromScreen(w, 16), "save-dialog.png");
        static_cast<QDialog*>(w)->reject();
    });
    vx::win::FileDialogRequest req;
    req.open = FALSE;
    req.filter = "文本文件(*.txt)|*.txt|电子表格(*.xls)|*.xls||";
    req.fileName = "科目余额表.txt";
    req.flags = OFN_OVERWRITEPROMPT;
    // The program's customised dialogs use Qt's own widgets (so that they can be reached).
    struct NoEvents : vx::win::FileDialogEvents {
        // Both handlers are empty because the test needs only a non-null `events` pointer to get a
        // customised dialog. The object is a local and must outlive the `FileDialog` call.
        void OnFileDialogInitDone(vx::win::FileDialogLive&) override {}
        void OnFileDialogTypeChange(vx::win::FileDialogLive&) override {}
    } events;
    req.events = &events;
    EXPECT_FALSE(vx::win::QtPromptHook().FileDialog(nullptr, req));
}

TEST_F(DesktopScreenshotTest, F12OpensTheCalculatorAtItsSizeOverTheInputDialog) {
    vxtest::TestPrompts prompts;
    AmountDlg dlg;
    prompts.modalDrivers.push_back([&](CDialog& outer) {
        vxtest::SettleOnScreen(outer.GetWidget());
        dlg.m_amount.SetWindowText("1234.50");
        // The inner driver is queued before F12 is pressed, because the calculator takes the next
        // driver when it starts its modal run. With an empty queue it would be recorded and
        // cancelled, and none of these checks would run.
        prompts.modalDrivers.push_back([&](CDialog& calc) {
            QWidget* c = calc.GetWidget();
            vxtest::SettleOnScreen(c);
            // Owned by the input dialog, at its template's size (187 x 79 dialog units), fixed.
            EXPECT_EQ(c->parentWidget(), outer.GetWidget());
            // The pixel size fits base units of 6 by 13: 187 * 6 / 4 = 280.5 and 79 * 13 / 8 =
            // 128.4, both cut to whole pixels.
            EXPECT_EQ(c->size(), QSize(280, 128));
            EXPECT_EQ(c->minimumSize(), c->maximumSize());
            // F12's value is selected, to be typed over.
            auto* expr = static_cast<QPlainTextEdit*>(calc.GetDlgItem(1000)->GetWidget());
            // The field held `1234.50`, but the calculator shows the value without its trailing
            // zero.
            EXPECT_EQ(expr->textCursor().selectedText(), QStringLiteral("1234.5"));
            // The union of both outer frames, widened by 16 pixels on each side, gets the two
            // windows and their decorations into one picture.
            QRect both = outer.GetWidget()->frameGeometry().united(c->frameGeometry()).adjusted(-16, -16, 16, 16);
            vxtest::SaveScreenshot(vxtest::GrabFromScreen(both), "calculator-over-input.png");
            calc.EndDialog(IDCANCEL);
        });
        vxtest::PressKey(&dlg.m_amount, Qt::Key_F12);
        // The dialogs are ended from the inside out: the calculator by its own driver, then the
        // input dialog here, which lets `DoModal` below return.
        outer.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(DesktopScreenshotTest, AGroupBoxHoldsItsRadioButtons) {
    vxtest::TestPrompts prompts;
    CQxDlg dlg(kAccountDlg);
    prompts.modalDrivers.push_back([&](CDialog& d) {
        // This clears the radios from 1302 to 1303 and then sets 1302, so the picture shows one
        // chosen and one empty button.
        d.CheckRadioButton(1302, 1303, 1302);
        vxtest::SettleOnScreen(d.GetWidget());
        const QImage shot = vxtest::GrabFromScreen(d.GetWidget(), 16);
        EXPECT_FALSE(shot.isNull());
        vxtest::SaveScreenshot(shot, "group-box.png");
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(DesktopScreenshotTest, TheFontDialogShowsItsFourTabsWithoutScrollArrows) {
    vxtest::TestPrompts prompts;
    LOGFONT font = GetDefaultLogFont();
    font.lfHeight = 12;
    CQxFontDlg dlg(font, 0, "");
    prompts.modalDrivers.push_back([&](CDialog& d) {
        vxtest::SettleOnScreen(d.GetWidget());
        auto* bar = qobject_cast<QTabBar*>(d.GetDlgItem(vxres::IDC_FONT_TABS)->GetWidget());
        ASSERT_TRUE(bar);
        // `QTabBar` keeps its scroll arrows as tool button children and shows them when the tabs
        // do not fit, so the test asks for visibility, not for existence.
        for (const QToolButton* arrow : bar->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
        // Hidden arrows alone would not reveal a tab cut off at the edge, so each tab's rectangle
        // must also lie within the bar.
        for (int i = 0; i < bar->count(); ++i) EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << i;
        vxtest::SaveScreenshot(vxtest::GrabFromScreen(d.GetWidget(), 16), "font-dialog.png");
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}
