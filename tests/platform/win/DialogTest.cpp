// Dialogs built from templates, driven through their own operations and keys.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>

#include "TestResources.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/win/Brush.h"
#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DC.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Dialog.h"
#include "platform/win/Edit.h"
#include "platform/win/QtText.h"
#include "platform/win/System.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

using namespace wintest;

namespace {

// Opens dialogs from resource templates and checks what their controls, keys and commands do to
// the window, the bound members and the recorded prompts. The modal tests queue a driver in
// prompts.modalDrivers and then call DoModal: the driver works on the open dialog and ends it,
// after which the test checks the returned id and what was stored. The modeless tests call Create,
// fetch controls by id and send them keys, clicks or clipboard text directly. Small dialog
// subclasses add data exchange, a painted ground or a handler that destroys its own window. Text
// lengths, limits and caret positions count GBK bytes, so a Chinese character takes two.
class EntryDlg : public CDialog {
public:
    EntryDlg() : CDialog(kDlgEntry) {}
    CString m_name = "现金";
    int m_count = 3;
    int m_sub = 1;

protected:
    // One routine serves both directions: it fills the controls from the members when the dialog
    // opens and reads them back on OK. The calls run in order and the first failure ends the
    // exchange, so a bad dialog entry gives one message.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, 1001, m_name);
        // Has to follow the DDX_Text of the same control, since it checks the value just read. Six
        // bytes hold three Chinese characters: "现金" takes 4 and passes, "中文中文" takes 8 and fails.
        DDV_MaxChars(pDX, m_name, 6);
        DDX_Text(pDX, 1003, m_count);
        DDX_Check(pDX, 1004, m_sub);
    }
};

// Paints its ground red with the name edit's place green, and gives every control
// the colour under its pixel (1, 1).
class GroundDlg : public CDialog {
public:
    GroundDlg() : CDialog(kDlgEntry) {}

protected:
    // The red fill comes first, or it would cover the green patch. Returning TRUE reports the
    // ground as erased, which keeps the default background from being painted over it.
    BOOL OnEraseBkgnd(CDC* pDC) override {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(&rc, RGB(200, 0, 0));
        CRect edit;
        GetDlgItem(1001)->GetWindowRect(&edit);
        // GetWindowRect gives screen coordinates, while the fill needs the dialog's client
        // coordinates.
        ScreenToClient(&edit);
        pDC->FillSolidRect(&edit, RGB(0, 160, 0));
        return TRUE;
    }
    // The pixel is taken in the control's own coordinates, so the brush shows the right colour
    // only if the DC already holds the ground behind that control.
    CBrush* OnCtlColor(CDC* pDC, CWnd*, UINT) override {
        m_brushes.push_back(std::make_unique<CBrush>(pDC->GetPixel(1, 1)));
        return m_brushes.back().get();
    }

private:
    // Owns the brushes handed out by OnCtlColor, because the caller gets a bare pointer that must
    // outlive the call. Each brush is a separate allocation, so growth of the vector leaves
    // earlier pointers valid.
    std::vector<std::unique_ptr<CBrush>> m_brushes;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestResources(); }
    // Built anew for each test, as the fixture is, so recorded messages and queued drivers do not
    // carry over from one test to the next.
    vxtest::TestPrompts prompts;
};

}  // namespace

TEST(FontCheck, SimplifiedChineseFontExists) {
    // Without one, Chinese draws as boxes and nothing reports it.
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());
}

TEST_F(DialogTest, ShowsTemplateControlsWithMembersAndTakesThemBackOnEnter) {
    EntryDlg dlg;
    // Queued before DoModal, which does not return until the dialog has ended.
    prompts.modalDrivers.push_back([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), CString("录入"));
        EXPECT_EQ(d.GetDlgItem(1000)->GetWindowText(), CString("名称(&N)："));
        EXPECT_EQ(d.GetDlgItem(1001)->GetWindowText(), CString("现金"));
        EXPECT_EQ(d.GetDlgItem(1003)->GetWindowText(), CString("3"));
        EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(1004))->GetCheck(), 1);
        EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowVisible());
        d.GetDlgItem(1001)->SetWindowText("银行");
        d.GetDlgItem(1003)->SetWindowText("12");
        // Return is pressed in an edit, not on a button, so it has to reach the default button,
        // which runs the exchange and ends with IDOK.
        vxtest::PressKey(d.GetDlgItem(1003), Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_name, CString("银行"));
    EXPECT_EQ(dlg.m_count, 12);
    EXPECT_EQ(prompts.modalTemplates, std::vector<UINT>{kDlgEntry});
}

TEST_F(DialogTest, FailedExchangeKeepsTheDialogOpenThenEscCancels) {
    EntryDlg dlg;
    prompts.modalDrivers.push_back([](CDialog& d) {
        d.GetDlgItem(1003)->SetWindowText("12x");
        // With a high word of 0, which is BN_CLICKED, this is the same command that a click on OK
        // sends.
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        // The count is made valid again, so the second refusal can come only from the name.
        d.GetDlgItem(1003)->SetWindowText("5");
        d.GetDlgItem(1001)->SetWindowText("中文中文");  // 8 bytes, 6 allowed
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        // Cancelling runs no exchange: the name is still too long here, yet no third message is
        // recorded.
        vxtest::PressKey(d.GetDlgItem(1001), Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, CString("请输入一个整数。"));
    EXPECT_EQ(prompts.messages[1].text, CString("请输入不超过 6 个字符。"));
}

TEST_F(DialogTest, EnterGoesToTheFocusedPushButtonAndCloseBoxCancels) {
    EntryDlg dlg;
    prompts.modalDrivers.push_back([](CDialog& d) {
        // A push button with the focus takes Return in place of the default button. If Return
        // still went to OK, DoModal would give IDOK.
        d.GetDlgItem(IDCANCEL)->SetFocus();
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDCANCEL));
        vxtest::PressKey(d.GetDlgItem(IDCANCEL), Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);

    EntryDlg again;
    prompts.modalDrivers.push_back([](CDialog& d) { d.SendMessage(WM_CLOSE); });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, ModelessDialogLivesUntilDestroyed) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(kDlgEntry));
    EXPECT_TRUE(dlg.GetSafeHwnd());
    EXPECT_FALSE(dlg.IsWindowVisible());  // the template is not visible by itself
    dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.SetDlgItemInt(1003, 42);
    EXPECT_EQ(dlg.GetDlgItemInt(1003), 42u);
    EXPECT_TRUE(dlg.DestroyWindow());
    // Only the window is gone; the C++ object stays on the stack and can still be asked for its
    // handle.
    EXPECT_FALSE(dlg.GetSafeHwnd());
}

TEST_F(DialogTest, EditSelectionAndLimitCountGbkBytes) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(kDlgEntry));
    auto* edit = dynamic_cast<CEdit*>(dlg.GetDlgItem(1001));
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("现金ab");
    // Byte offsets in "现金ab": 现 is 0-1, 金 is 2-3, a is 4 and b is 5. The range 2 to 5 excludes its
    // end, so replacing it leaves 现 and b around the X.
    edit->SetSel(2, 5);  // 金 and a
    int s = 0, e = 0;
    edit->GetSel(s, e);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 5);
    edit->ReplaceSel("X");
    EXPECT_EQ(edit->GetWindowText(), CString("现Xb"));
    // Four bytes hold two Chinese characters, so the last two of the four typed are refused.
    edit->SetLimitText(4);
    edit->SetWindowText("");
    vxtest::TypeText(edit, "银行存款");
    EXPECT_EQ(edit->GetWindowText(), CString("银行"));
}

// The expected indexes rely on the items standing in the order they were added. A start of -1
// searches from the first item, and an empty string is a prefix of every item, which gives 0.
TEST_F(DialogTest, ComboFindsByPrefixIgnoringAsciiCase) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(kDlgEntry));
    auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(1005));
    ASSERT_NE(combo, nullptr);
    combo->AddString("办公室");
    combo->AddString("Abc");
    EXPECT_EQ(combo->FindString(-1, "办公"), 0);
    EXPECT_EQ(combo->FindString(-1, "aB"), 1);
    EXPECT_EQ(combo->FindString(-1, ""), 0);
    EXPECT_EQ(combo->FindStringExact(-1, "办公"), CB_ERR);
    EXPECT_EQ(combo->FindStringExact(-1, "ABC"), 1);
    combo->SendMessage(CB_SETEXTENDEDUI, TRUE);
    EXPECT_TRUE(combo->GetExtendedUI());
    // Searching only reports an index and leaves the selection alone.
    EXPECT_EQ(combo->GetCurSel(), CB_ERR);
}

TEST_F(DialogTest, ComboLimitCountsGbkBytes) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(kDlgEntry));
    auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(1005));
    ASSERT_NE(combo, nullptr);
    // An odd limit shows that no half character gets in: 银行 uses 4 bytes and 存 would need 2 where
    // 1 is left. In "ab银行c" the 行 is refused at 4 bytes, but the later c still fits and makes 5.
    combo->LimitText(5);
    vxtest::TypeText(combo, "银行存款");
    EXPECT_EQ(combo->GetWindowText(), CString("银行"));
    combo->SetWindowText("");
    vxtest::TypeText(combo, "ab银行c");
    EXPECT_EQ(combo->GetWindowText(), CString("ab银c"));
    // The program's own text is not cut.
    combo->SetWindowText("银行存款");
    EXPECT_EQ(combo->GetWindowText(), CString("银行存款"));
}

// A paste longer than the field is cut to its length, the rest dropped with a beep: in an
// edit and in a combo box's entry field, at any caret place, never half a character.
TEST_F(DialogTest, APasteLongerThanTheFieldIsCutToItsLength) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(kDlgEntry));
    dlg.ShowWindow(SW_SHOW);
    auto* edit = dynamic_cast<CEdit*>(dlg.GetDlgItem(1001));
    auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(1005));
    ASSERT_TRUE(edit && combo);
    struct Case {
        CString before;   // the field's text, the caret at its end
        int home;         // Home pressed first (the paste goes in front)
        const char* clip;
        CString after;
    };
    const Case cases[] = {
        {"ab", 0, "银行存款日记账", "ab银行存"},      // 8 bytes: three characters fit
        {"ab", 1, "银行存款日记账", "银行存ab"},      // at the front, the field's own text stays
        {"abcdefg", 0, "银行", "abcdefg"},           // one byte left: no half character
        {"", 0, "1234567890ABC", "12345678"},
    };
    for (CWnd* field : {static_cast<CWnd*>(edit), static_cast<CWnd*>(combo)}) {
        if (field == edit) edit->SetLimitText(8);
        else combo->LimitText(8);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(field == edit ? "edit " : "combo ") + vx::GbkToUtf8(c.clip));
            field->SetWindowText(c.before);
            field->SetFocus();
            // The caret is placed by key, as a user would do it, since setting the text does not
            // promise where it ends up.
            vxtest::PressKey(field, Qt::Key_End);
            if (c.home) vxtest::PressKey(field, Qt::Key_Home);
            QGuiApplication::clipboard()->setText(vx::win::ToQString(c.clip));
            // The beep count is a running total, so each check compares it with the value read
            // just before the paste.
            const int beeps = vx::win::MessageBeepCount();
            vxtest::PressKey(field, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(field->GetWindowText(), c.after);
            EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 1) << "the dropped rest beeps";
        }
    }
    // A paste that fits whole goes in without a beep; the program's own text is never cut.
    edit->SetWindowText("");
    // Exactly 8 bytes, the limit set in the loop above: a full field is not an overflow.
    QGuiApplication::clipboard()->setText(QStringLiteral("12345678"));
    const int beeps = vx::win::MessageBeepCount();
    vxtest::PressKey(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->GetWindowText(), CString("12345678"));
    EXPECT_EQ(vx::win::MessageBeepCount(), beeps);
    edit->SetWindowText("银行存款日记账");
    EXPECT_EQ(edit->GetWindowText(), CString("银行存款日记账"));
}

// Whatever a field takes less of than the user brought in beeps: a character GBK does not
// hold, the rest of a text past the limit. A multi-line edit keeps its limit as a one-line
// edit does, a line break taking two bytes ("\r\n" in its window text).
TEST_F(DialogTest, AFieldThatTakesLessThanWasPastedBeeps) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(kDlgEntry));
    dlg.ShowWindow(SW_SHOW);
    auto* line = dynamic_cast<CEdit*>(dlg.GetDlgItem(1001));
    ASSERT_TRUE(line);
    // Declared after dlg, so it is destroyed before its parent.
    CEdit lines;
    // ES_WANTRETURN makes Return insert a line break here instead of pressing the dialog's default
    // button.
    ASSERT_TRUE(lines.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, CRect(0, 0, 200, 80),
                             &dlg, 2001));
    line->SetLimitText(8);
    lines.SetLimitText(8);
    struct Case {
        CEdit* field;
        // UTF-16, so that the clipboard can hold a character that GBK lacks.
        const char16_t* clip;
        CString after;
        bool beep;
    };
    // With "ab\ncd\nef" the count runs 2 + 2 + 2 + 2 = 8, so "ef" is dropped. "ab\r\n银行" is also 2
    // + 2 + 4 = 8 and goes in whole without a beep.
    const Case cases[] = {
        {line, u"ab\U0001F600cd", "abcd", true},  // no such character in GBK: dropped
        {line, u"银行存款a", "银行存款", true},
        {line, u"银行存", "银行存", false},
        {&lines, u"ab\U0001F600cd", "abcd", true},
        {&lines, u"ab\ncd\nef", "ab\r\ncd\r\n", true},  // the second break fills the 8 bytes
        {&lines, u"银行存款a", "银行存款", true},
        {&lines, u"ab\r\n银行", "ab\r\n银行", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vx::GbkToUtf8(c.after.GetString()));
        c.field->SetWindowText("");
        c.field->SetFocus();
        QGuiApplication::clipboard()->setText(QString::fromUtf16(c.clip));
        const int beeps = vx::win::MessageBeepCount();
        vxtest::PressKey(c.field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.field->GetWindowText(), c.after);
        // One paste gives one beep at most, however many characters were dropped.
        EXPECT_EQ(vx::win::MessageBeepCount(), beeps + (c.beep ? 1 : 0));
    }
    // A typed character or line break that does not fit is refused with a beep.
    lines.SetWindowText("1234567");
    lines.SetFocus();
    vxtest::PressKey(&lines, Qt::Key_End, Qt::ControlModifier);
    int beeps = vx::win::MessageBeepCount();
    // The x is the eighth byte and goes in silently. Return would need two more bytes and y one
    // more, so those two refusals make the two beeps.
    vxtest::TypeText(&lines, "x");
    vxtest::PressKey(&lines, Qt::Key_Return);
    vxtest::TypeText(&lines, "y");
    EXPECT_EQ(lines.GetWindowText(), CString("1234567x"));
    EXPECT_EQ(vx::win::MessageBeepCount(), beeps + 2);
    // The program's own text is not the user's: it is neither cut nor beeped at.
    beeps = vx::win::MessageBeepCount();
    lines.SetWindowText("123456789\r\nab");
    EXPECT_EQ(lines.GetWindowText(), CString("123456789\r\nab"));
    EXPECT_EQ(vx::win::MessageBeepCount(), beeps);
}

TEST_F(DialogTest, ChineseDialogRendersReadably) {
    vxtest::TempDir tmp;
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(kDlgChinese));
    dlg.ShowWindow(SW_SHOW);
    std::string png = tmp.file("chinese.png");
    ASSERT_TRUE(vxtest::SavePng(&dlg, png));
    QImage img(QString::fromStdString(png));
    // Reading the file back proves that a real picture was written. Its look is left to the eye:
    // VEXLOR_KEEP_PNG names a path for a copy outside the temporary directory.
    ASSERT_FALSE(img.isNull());
    EXPECT_GT(img.width(), 100);
    if (const char* keep = std::getenv("VEXLOR_KEEP_PNG")) img.save(QString::fromUtf8(keep));
}

namespace {
// Destroys its own window inside a notification, while the control that sent it is still handling
// its click or key. A control that touches its window after notifying the parent would fail here.
class SelfClosing : public CDialog {
public:
    SelfClosing() : CDialog(kDlgEntry) {}
    int closed = 0;
    void OnDone() {
        ++closed;
        DestroyWindow();
    }
    DECLARE_MESSAGE_MAP()
};
// The derived map is searched before that of CDialog, so Cancel runs OnDone and not the default
// cancel handling.
BEGIN_MESSAGE_MAP(SelfClosing, CDialog)
    ON_BN_CLICKED(IDCANCEL, OnDone)
    ON_EN_UPDATE(1001, OnDone)
END_MESSAGE_MAP()
}  // namespace

TEST_F(DialogTest, ModelessDialogMayDestroyItselfFromItsControlsHandlers) {
    // Three routes into the same handler: a mouse click, a click made by the program, and a typed
    // character that raises EN_UPDATE.
    for (int how = 0; how < 3; ++how) {
        SelfClosing dlg;
        ASSERT_TRUE(dlg.Create(kDlgEntry));
        dlg.ShowWindow(SW_SHOW);
        CWnd* cancel = dlg.GetDlgItem(IDCANCEL);
        if (how == 0) vxtest::LeftClick(cancel, CPoint(3, 3));
        else if (how == 1) static_cast<CButton*>(cancel)->Click();
        else vxtest::TypeText(dlg.GetDlgItem(1001), "x");
        EXPECT_EQ(dlg.closed, 1) << how;
        EXPECT_FALSE(dlg.GetSafeHwnd()) << how;
        // Lets events still queued for the destroyed controls arrive while dlg itself exists.
        vxtest::ProcessEvents();
    }
}

TEST(LogicLayerPorts, MessageBoxesOfTheLogicLayersGoThroughThePromptHook) {
    vxtest::TestPrompts prompts;
    // The scripted answer is handed back as the result of the box, so IDNO shows that the hook was
    // asked.
    prompts.messageAnswers = {IDNO};
    EXPECT_EQ(vx::ShowMessageBox("删除吗？", vx::kMbYesNo | vx::kMbIconQuestion), IDNO);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("删除吗？"));
    // The flags of the vx layer have to arrive as the matching MB_ values.
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

TEST_F(DialogTest, EachControlReadsTheGroundUnderItsOwnPlace) {
    GroundDlg dlg;
    prompts.modalDrivers.push_back([](CDialog& d) {
        // Reads the colour from the Qt palette of the control, which is where the brush from
        // OnCtlColor has to end up. Were the pixel read at the dialog's corner instead, 1001 would
        // be red like the others.
        auto ground = [&](int id) { return d.GetDlgItem(id)->GetWidget()->palette().color(QPalette::Window); };
        EXPECT_EQ(ground(1001), QColor(0, 160, 0));
        EXPECT_EQ(ground(1000), QColor(200, 0, 0));
        EXPECT_EQ(ground(1003), QColor(200, 0, 0));
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}
