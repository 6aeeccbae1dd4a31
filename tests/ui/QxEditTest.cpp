// The input edit: typed-character filter, repair of invalid texts and the calculator on F12.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "platform/win/Button.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Resources.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxCalcDlg.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;

namespace {

constexpr UINT kDlg = 9510;
constexpr int kField = 1000, kMulti = 1001;

const DlgItemTemplate kItems[] = {
    {kField, DlgKind::Edit, "", WS_TABSTOP, 0, 0, 1, 2},
    {kMulti, DlgKind::Edit, "", WS_TABSTOP | ES_MULTILINE, 1, 0, 2, 2},
    {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 3, 0, 1, 1},
    {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 3, 1, 1, 1},
};
const vx::win::DlgTemplate kTemplate = {kDlg, "输入", WS_POPUP | WS_CAPTION, 200, 90, kItems, std::size(kItems)};

class FieldDlg : public CQxDlg {
public:
    FieldDlg() : CQxDlg(kDlg) {}
    CQxEdit m_field;
    CQxEdit m_multi;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CQxDlg::DoDataExchange(pDX);
        DDX_Control(pDX, kField, m_field);
        DDX_Control(pDX, kMulti, m_multi);
    }
};

class QxEditTest : public ::testing::Test {
protected:
    void SetUp() override { vx::win::RegisterDialog(&kTemplate); }
    // Runs the work inside the shown dialog, then cancels it.
    void WithDialog(const std::function<void(FieldDlg&)>& work) {
        FieldDlg dlg;
        prompts.modalDrivers.push_back([&](CDialog& d) {
            work(dlg);
            if (!d.IsEnded()) d.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
    }
    vxtest::TestPrompts prompts;
};

// Types the text into the field; what it shows afterwards.
CString Type(CQxEdit& e, const char* text) {
    e.SetFocus();
    vxtest::TypeText(&e, text);
    return e.GetWindowText();
}

void SelectAll(CQxEdit& e) { e.SetSel(0, e.GetWindowText().GetLength()); }

}  // namespace

TEST_F(QxEditTest, ABoundedNumberCanBeTypedDigitByDigit) {
    WithDialog([](FieldDlg& d) {
        d.m_field.SetInputFormat("NUMBER 100 900", 3, 0);
        EXPECT_EQ(Type(d.m_field, "1"), "1");  // below the lower bound, still on the way
        EXPECT_EQ(Type(d.m_field, "2"), "12");
        EXPECT_EQ(Type(d.m_field, "3"), "123");
        EXPECT_EQ(Type(d.m_field, "4"), "123");  // a fourth digit is refused
        SelectAll(d.m_field);
        EXPECT_EQ(Type(d.m_field, "95"), "95");
        EXPECT_EQ(Type(d.m_field, "0"), "95");  // 950 is above the upper bound
        EXPECT_EQ(Type(d.m_field, "x.-"), "95");
        EXPECT_EQ(d.m_field.GetLastValidText(), "95");
        // Backspace is a control character and always passes.
        vxtest::PressKey(&d.m_field, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        EXPECT_EQ(d.m_field.GetWindowText(), "9");
    });
}

TEST_F(QxEditTest, APinyinCommitLosesOnlyItsRefusedCharacter) {
    WithDialog([](FieldDlg& d) {
        d.m_field.SetInputFormat("MDBSTRING", 40, -1);
        d.m_field.SetFocus();
        vxtest::CommitInput(&d.m_field, QStringLiteral(u"现金|银行"));
        EXPECT_EQ(d.m_field.GetWindowText(), "现金银行");
        // A character outside GBK is refused too, never kept as "?".
        vxtest::CommitInput(&d.m_field, QStringLiteral(u"王䶮"));
        EXPECT_EQ(d.m_field.GetWindowText(), "现金银行王");
        EXPECT_EQ(d.m_field.GetLastValidText(), "现金银行王");
    });
}

TEST_F(QxEditTest, ATypedCharacterReplacesTheSelectionInTheCandidate) {
    WithDialog([](FieldDlg& d) {
        d.m_field.SetInputFormat("STRING DIGIT", 3, -1);
        d.m_field.SetWindowText("123");
        EXPECT_EQ(Type(d.m_field, "4"), "123");  // 1234 is too long
        d.m_field.SetSel(1, 3);
        EXPECT_EQ(Type(d.m_field, "7"), "17");  // 17, not 1723
        d.m_field.SetSel(0, 1);
        EXPECT_EQ(Type(d.m_field, "a"), "17");
    });
}

TEST_F(QxEditTest, FormatsAndTheFieldsThatAcceptEveryCharacter) {
    WithDialog([](FieldDlg& d) {
        EXPECT_EQ(d.m_field.GetInputFormat(), "");
        EXPECT_EQ(d.m_field.GetFirstNumber(), -1);
        EXPECT_EQ(d.m_field.GetSecondNumber(), -1);
        EXPECT_EQ(Type(d.m_field, "a|'9"), "a|'9");  // no format: no filter

        d.m_field.SetWindowText("");
        d.m_field.SetInputFormat("MDBSTRING", 40, -1);
        EXPECT_EQ(d.m_field.GetInputFormat(), "STRING NOT |[]'");
        EXPECT_EQ(d.m_field.GetFirstNumber(), 40);
        EXPECT_EQ(Type(d.m_field, "a|[]'b"), "ab");
        // A double-byte character arrives as two bytes, each one tested.
        EXPECT_EQ(Type(d.m_field, "中"), "ab中");

        d.m_field.SetInputFormat("STRING DIGIT", 10, -1);
        d.m_field.SetWindowText("12");
        d.m_field.SetSel(2, 2);
        EXPECT_EQ(Type(d.m_field, "中3"), "123");  // the lead byte is no digit

        // A multi-line field with more than one line lets every character through, with one
        // line it filters; the text that results is still repaired as a whole.
        d.m_multi.SetInputFormat("MDBSTRING", 40, -1);
        EXPECT_EQ(Type(d.m_multi, "|a"), "a");
        EXPECT_FALSE(d.m_multi.IsCharAllowed('|'));
        d.m_multi.SetWindowText("a\r\nb");
        d.m_multi.SetSel(3, 3);
        EXPECT_TRUE(d.m_multi.IsCharAllowed('|'));
        EXPECT_EQ(Type(d.m_multi, "|"), "a\r\nb");
    });
}

TEST_F(QxEditTest, AnInvalidTextFromElsewhereGivesWayToTheLastValidOne) {
    WithDialog([](FieldDlg& d) {
        d.m_field.SetInputFormat("NUMBER 100 900", 3, 0);
        d.m_field.SetWindowText("abc");  // nothing valid yet: back to empty
        EXPECT_EQ(d.m_field.GetWindowText(), "");
        d.m_field.SetWindowText("450");
        EXPECT_EQ(d.m_field.GetLastValidText(), "450");
        d.m_field.SetWindowText("4500");
        EXPECT_EQ(d.m_field.GetWindowText(), "450");

        // Pasted text goes the same way.
        d.m_field.SetWindowText("12");
        d.m_field.SetSel(2, 2);
        CEdit scratch;
        scratch.SubclassDlgItem(kMulti, &d);
        scratch.SetWindowText("x7");
        scratch.SetSel(0, 2);
        scratch.Copy();
        scratch.UnsubclassWindow();
        d.m_field.Paste();
        EXPECT_EQ(d.m_field.GetWindowText(), "12");
        EXPECT_EQ(d.m_field.GetLastValidText(), "12");
    });
}

TEST_F(QxEditTest, F12OpensTheCalculatorWithTheFieldsNumber) {
    struct Case {
        const char* text;
        const char* expression;
    } cases[] = {{"1234.50", "1234.5"}, {"0", ""}, {"", ""}, {"1,234.5", ""}, {"-2", "-2"}};
    for (const Case& c : cases) {
        CString seen;
        BOOL sendEnabled = FALSE;
        prompts.modalDrivers.clear();
        WithDialog([&](FieldDlg& d) {
            d.m_field.SetWindowText(c.text);
            prompts.modalDrivers.push_back([&](CDialog& calc) {
                seen = calc.GetDlgItem(1000)->GetWindowText();
                sendEnabled = calc.GetDlgItem(1001)->IsWindowEnabled();
                calc.EndDialog(IDCANCEL);
            });
            vxtest::PressKey(&d.m_field, Qt::Key_F12);
            EXPECT_EQ(d.m_field.GetWindowText(), c.text);
        });
        EXPECT_EQ(seen, c.expression) << c.text;
        EXPECT_TRUE(sendEnabled) << c.text;
    }
    EXPECT_EQ(prompts.modalTemplates.size(), 2 * std::size(cases));
}

TEST_F(QxEditTest, TheCalculatorsValueComesBackOnlyIntoAWritableField) {
    auto send = [](const char* expression) {
        return [expression](CDialog& calc) {
            calc.GetDlgItem(1000)->SetWindowText(expression);
            static_cast<CButton*>(calc.GetDlgItem(1001))->Click();
        };
    };
    WithDialog([&](FieldDlg& d) {
        d.m_field.SetInputFormat("NUMBER 100 900", 3, 0);
        d.m_field.SetWindowText("200");
        prompts.modalDrivers.push_back(send("200*2"));
        vxtest::PressKey(&d.m_field, Qt::Key_F12);
        EXPECT_EQ(d.m_field.GetWindowText(), "400");
        // A value outside the format is put back like any other text.
        prompts.modalDrivers.push_back(send("400*3"));
        vxtest::PressKey(&d.m_field, Qt::Key_F12);
        EXPECT_EQ(d.m_field.GetWindowText(), "400");

        // Read-only: the send button is grey and the field stays as it was.
        d.m_field.SetReadOnly(TRUE);
        BOOL sendEnabled = TRUE;
        CString seen;
        prompts.modalDrivers.push_back([&](CDialog& calc) {
            sendEnabled = calc.GetDlgItem(1001)->IsWindowEnabled();
            seen = calc.GetDlgItem(1000)->GetWindowText();
            calc.SendMessage(WM_COMMAND, IDOK);  // even an OK from elsewhere brings nothing back
        });
        vxtest::PressKey(&d.m_field, Qt::Key_F12);
        EXPECT_FALSE(sendEnabled);
        EXPECT_EQ(seen, "400");
        EXPECT_EQ(d.m_field.GetWindowText(), "400");

        // Disabled counts as not writable too.
        d.m_field.SetReadOnly(FALSE);
        d.m_field.EnableWindow(FALSE);
        EXPECT_FALSE(d.m_field.IsWritable());
        d.m_field.EnableWindow(TRUE);
        EXPECT_TRUE(d.m_field.IsWritable());
    });
}
