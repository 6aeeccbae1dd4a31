// The calculator dialog, worked through its controls as a user would.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/win/Button.h"
#include "platform/win/WinApp.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxCalcDlg.h"

namespace {

// Tests reach the controls through GetDlgItem with these ids, and kSend and kCalculate are also
// compared with GetDefID to see which button Enter would press.
constexpr int kExpression = 1000, kSend = 1001, kClear = 1002, kCalculate = 1003, kResult = 1004;

CString TextOf(CDialog& d, int id) { return d.GetDlgItem(id)->GetWindowText(); }

// Gives 0 when no window has the focus, so a lost focus fails the comparison instead of crashing
// the test.
int FocusId() {
    CWnd* f = CWnd::GetFocus();
    return f ? f->GetDlgCtrlID() : 0;
}

// Types the expression into the emptied expression field and presses Enter there.
void Enter(CDialog& d, const char* expression) {
    CWnd* edit = d.GetDlgItem(kExpression);
    // Emptying comes first because the typed text would otherwise join what the previous case left
    // in the field.
    edit->SetWindowText("");
    edit->SetFocus();
    vxtest::TypeText(edit, expression);
    vxtest::PressKey(edit, Qt::Key_Return);
}

// The cast is unchecked, so the id must belong to a push button.
void Click(CDialog& d, int id) { static_cast<CButton*>(d.GetDlgItem(id))->Click(); }

}  // namespace

TEST(QxCalcDlg, FreeCalculatorShowsPlainValuesAndEnterCalculates) {
    vxtest::TestPrompts prompts;
    CQxCalcDlg dlg(FALSE, CString());
    // The driver is queued before DoModal because it runs inside that call, while the dialog is
    // open.
    prompts.modalDrivers.push_back([](CDialog& d) {
        EXPECT_EQ(d.GetWidget()->windowTitle(), QStringLiteral(u"Vexlor计算器"));
        EXPECT_FALSE(d.GetDlgItem(kSend)->IsWindowEnabled());
        EXPECT_EQ(d.GetDefID(), static_cast<DWORD>(kCalculate));
        EXPECT_EQ(FocusId(), kExpression);
        struct Case {
            const char* expression;
            const char* shown;
        } cases[] = {
            {"2/3", "0.666667"},
            {"1000*3", "3000"},  // no thousands separators
            {"12345.678 * 2", "24691.356"},
            {"5-5", ""},  // zero shows as the empty text
            {"-1.5*2", "-3"},
        };
        // The cases share one open dialog, so each result must replace the one before: "5-5" has
        // to clear the 24691.356 left by the case above it.
        for (const Case& c : cases) {
            Enter(d, c.expression);
            EXPECT_EQ(TextOf(d, kResult), CString(c.shown)) << c.expression;
            EXPECT_FALSE(d.IsEnded());
        }
        EXPECT_EQ(FocusId(), kExpression);

        // The calculate button does the same; clear empties both fields.
        d.GetDlgItem(kExpression)->SetWindowText("(1+2)*4");
        // (1+2)*4 gives 12 through the button, with no key pressed.
        Click(d, kCalculate);
        EXPECT_EQ(TextOf(d, kResult), "12");
        // The focus is moved away first; otherwise the check after the clear would pass even if
        // clearing did not bring the focus back.
        d.GetDlgItem(kCalculate)->SetFocus();
        Click(d, kClear);
        EXPECT_EQ(TextOf(d, kExpression), "");
        EXPECT_EQ(TextOf(d, kResult), "");
        EXPECT_EQ(FocusId(), kExpression);
        vxtest::PressKey(d.GetDlgItem(kExpression), Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(prompts.modalTemplates, std::vector<UINT>{800});
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(QxCalcDlg, ErrorsShowTheEvaluatorsMessageAndKeepTheDialogOpen) {
    vxtest::TestPrompts prompts;
    CQxCalcDlg dlg(FALSE, CString());
    // The dialog is captured under its own type because Calculate is not reachable through the
    // CDialog reference.
    prompts.modalDrivers.push_back([&dlg](CDialog& d) {
        struct Case {
            const char* expression;
            const char* message;
        } cases[] = {
            {"1+*2", "*：符号出错！"},
            {"(1+2", "括号出错！"},
            {"2/0", "除数为零！"},
            {"\"abc\"", "数据类型不匹配！"},  // a text is no number
        };
        for (const Case& c : cases) {
            d.GetDlgItem(kExpression)->SetWindowText(c.expression);
            // Calculate is called directly so that its return value can be tested; a click would
            // show only the text.
            EXPECT_FALSE(dlg.Calculate()) << c.expression;
            EXPECT_EQ(TextOf(d, kResult), CString(c.message)) << c.expression;
        }
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusId(), kExpression);
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(QxCalcDlg, SendReturnsTheValueOnlyAfterASuccessfulCalculation) {
    vxtest::TestPrompts prompts;
    // The given expression is put into the field but not calculated, hence the empty result below.
    CQxCalcDlg dlg(TRUE, "1234.5");
    prompts.modalDrivers.push_back([](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(kSend)->IsWindowEnabled());
        EXPECT_EQ(d.GetDefID(), static_cast<DWORD>(kSend));
        EXPECT_EQ(TextOf(d, kExpression), "1234.5");
        EXPECT_EQ(TextOf(d, kResult), "");
        // A syntax error keeps the dialog open, with Enter and with the button.
        Enter(d, "1234.5**2");
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(TextOf(d, kResult), "*：符号出错！");
        Click(d, kSend);
        EXPECT_FALSE(d.IsEnded());
        // 1234.5*2 is 2469, and a third of that is 823; as the calculation succeeds, this Enter
        // also ends the dialog with IDOK.
        Enter(d, "1234.5*2/3");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strResult, "823");
    EXPECT_EQ(dlg.m_strExpression, "1234.5*2/3");
}

TEST(QxCalcDlg, CancelAfterACalculationGivesNothingBack) {
    vxtest::TestPrompts prompts;
    CQxCalcDlg dlg(TRUE, "2*3");
    prompts.modalDrivers.push_back([](CDialog& d) {
        // Calculating only displays the 6, even in a dialog that can send; the dialog stays open
        // and Cancel still decides the return code.
        Click(d, kCalculate);
        EXPECT_EQ(TextOf(d, kResult), "6");
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(QxCalcDlg, EveryBaseDialogOpensItAsAFreeCalculator) {
    vxtest::TestPrompts prompts;
    // The runner must be in place before command 43002 is sent, since the base dialog opens the
    // calculator through it.
    CQxCalcDlg::InstallRunner();
    CQxCalcDlg host(TRUE, "7");  // any dialog of the program: this one is at hand
    // The first driver works the host. Its command opens a second modal dialog inside SendMessage,
    // which uses up the second driver and closes before the next line runs.
    prompts.modalDrivers.push_back([](CDialog& d) {
        d.SendMessage(WM_COMMAND, 43002);
        EXPECT_FALSE(d.IsEnded());
        d.EndDialog(IDCANCEL);
    });
    prompts.modalDrivers.push_back([](CDialog& d) {
        // The host's "7" is not carried over to the calculator opened from it.
        EXPECT_EQ(TextOf(d, kExpression), "");
        EXPECT_FALSE(d.GetDlgItem(kSend)->IsWindowEnabled());
        Enter(d, "9*9");
        EXPECT_EQ(TextOf(d, kResult), "81");
        EXPECT_FALSE(d.IsEnded());
        vxtest::PressKey(d.GetDlgItem(kExpression), Qt::Key_Escape);
    });
    host.DoModal();
    // The runner is shared by all dialogs, so it is taken out again; a test of the base dialog
    // expects 43002 to open nothing.
    CQxDlg::SetCalculatorRunner(nullptr);
    EXPECT_EQ(prompts.modalTemplates, (std::vector<UINT>{800, 800}));
}
