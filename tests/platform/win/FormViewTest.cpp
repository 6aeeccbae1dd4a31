// Form views: controls from a dialog template inside a scrolling view, the
// data exchange, Enter sending the default command, controls that follow the
// scroll position.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <iterator>

#include "platform/win/DataExchange.h"
#include "platform/win/FormView.h"
#include "platform/win/Resources.h"
#include "support/qt/QtTestUtil.h"

namespace {

constexpr UINT kForm = 9401;

// By dialog units: an edit, a multi-line edit, a hidden default button 3.
const vx::win::DlgItemTemplate kFormItems[] = {
    {1001, vx::win::DlgKind::Edit, "", WS_TABSTOP, 0, 0, 1, 1, {10, 10, 80, 12}},
    {1002, vx::win::DlgKind::Edit, "", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 0, 0, 1, 1, {10, 30, 80, 30}},
    {3, vx::win::DlgKind::DefButton, "OK", 0, 0, 0, 1, 1, {200, 200, 40, 14}},
};
// The template is 400 by 300 dialog units, more than the 300 by 200 pixel window that SetUp makes,
// so the form has something to scroll.
const vx::win::DlgTemplate kFormTemplate = {kForm, "", WS_CHILD, 400, 300, kFormItems, std::size(kFormItems)};

// Stands in for an application form: button 3's click reaches OnEnter through the message map, so
// the count in enters shows how often Enter became the default command.
class TestForm : public CFormView {
public:
    TestForm() : CFormView(kForm) {}
    CString text = "初值";
    int enters = 0;
    // One DDX_Text call serves both directions: the initial update copies text into edit 1001, and
    // UpdateData(TRUE) copies the edit back into text.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1001, text); }
    void OnEnter() { ++enters; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestForm, CFormView)
    ON_BN_CLICKED(3, OnEnter)
END_MESSAGE_MAP()

void PressEnter(CWnd* wnd) {
    // sendEvent delivers the key straight to the control's widget and returns once it is handled,
    // so the tests need neither focus nor an event loop.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(wnd->GetWidget(), &press);
}

class FormViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs for each test, but the registration outlasts a test, so the template is
        // registered only when the lookup finds none.
        if (!vx::win::FindDialogTemplate(kForm)) vx::win::RegisterDialog(&kFormTemplate);
        host.CreateEx(0, nullptr, "form", WS_OVERLAPPED, CRect(0, 0, 300, 200), nullptr, 0);
        ASSERT_TRUE(form.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host,
                                AFX_IDW_PANE_FIRST));
        host.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // The form is a child of host and goes first; the handle checks skip a window that is
        // already gone or was not created.
        if (form.GetSafeHwnd()) form.DestroyWindow();
        if (host.GetSafeHwnd()) host.DestroyWindow();
    }
    CWnd host;
    TestForm form;
};

TEST_F(FormViewTest, ControlsComeFromTheTemplateAndExchangeData) {
    CWnd* edit = form.GetDlgItem(1001);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetParent(), &form);
    ASSERT_NE(form.GetDlgItem(1002), nullptr);
    EXPECT_EQ(form.GetDefID(), 3u);
    // The scroll sizes are the template's size in pixels.
    EXPECT_EQ(form.GetTotalSize(), CSize(vx::win::DluToPixelsX(400), vx::win::DluToPixelsY(300)));
    // No frame or document drives this form, so the test itself calls the initial update that
    // fills the edit from text.
    form.OnInitialUpdate();
    EXPECT_EQ(edit->GetWindowText(), CString("初值"));
    edit->SetWindowText("改后");
    EXPECT_TRUE(form.UpdateData(TRUE));
    EXPECT_EQ(form.text, CString("改后"));
}

TEST_F(FormViewTest, EnterSendsTheDefaultCommandUnlessTheControlTakesIt) {
    PressEnter(form.GetDlgItem(1001));
    EXPECT_EQ(form.enters, 1);
    PressEnter(form.GetDlgItem(1002));  // a multi-line edit with ES_WANTRETURN keeps its Enter
    EXPECT_EQ(form.enters, 1);
    // With the default button disabled, Enter in the single-line edit must send nothing, so the
    // count stays at 1.
    form.GetDlgItem(3)->EnableWindow(FALSE);
    PressEnter(form.GetDlgItem(1001));
    EXPECT_EQ(form.enters, 1);
}

TEST_F(FormViewTest, ControlsFollowTheScrollPosition) {
    CWnd* edit = form.GetDlgItem(1001);
    const QPoint start = edit->GetWidget()->pos();
    EXPECT_EQ(start, QPoint(vx::win::DluToPixelsX(10), vx::win::DluToPixelsY(10)));
    ASSERT_TRUE(form.IsScrollBarShown(SB_VERT));
    // Scrolling by (7, 25) moves the controls the opposite way, and the logical point (100, 100)
    // lands at 100 - 7 = 93 and 100 - 25 = 75.
    form.OnScrollBy(CSize(7, 25));
    EXPECT_EQ(form.GetScrollPosition(), CPoint(7, 25));
    EXPECT_EQ(edit->GetWidget()->pos(), start - QPoint(7, 25));
    EXPECT_EQ(form.LogicalToClient(CPoint(100, 100)), CPoint(93, 75));
    // A larger window clamps the position back to 0: the controls return.
    host.MoveWindow(0, 0, 1200, 900);
    form.MoveWindow(0, 0, 1200, 900);
    vxtest::ProcessEvents();
    EXPECT_EQ(form.GetScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(edit->GetWidget()->pos(), start);
}

}  // namespace
