// Property sheets and their pages: tabs, pages made when first shown, the
// page exchange on changing pages and on OK, Enter and Esc from a page.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/win/Button.h"
#include "platform/win/DataExchange.h"
#include "platform/win/PropertyPage.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/Resources.h"
#include "platform/win/TabCtrl.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

using vx::win::DlgItemTemplate;
using vx::win::DlgKind;

constexpr UINT kPageName = 9411;   // by dialog units: a name edit
constexpr UINT kPageCount = 9412;  // by grid cells: a number edit and a check box

const DlgItemTemplate kNameItems[] = {
    {-1, DlgKind::Static, "名称：", 0, 0, 0, 1, 1, {7, 9, 30, 10}},
    {1001, DlgKind::Edit, "", WS_TABSTOP, 0, 0, 1, 1, {40, 7, 120, 13}},
};
const vx::win::DlgTemplate kName = {kPageName, "名称", WS_CHILD | WS_CAPTION, 260, 120, kNameItems,
                                    std::size(kNameItems)};
// These items stop before the rectangle that kNameItems gives, so their place comes from the grid
// numbers alone.
const DlgItemTemplate kCountItems[] = {
    {1002, DlgKind::Edit, "", WS_TABSTOP, 0, 0, 1, 1},
    {1003, DlgKind::Check, "含下级", WS_TABSTOP, 1, 0, 1, 1},
};
const vx::win::DlgTemplate kCount = {kPageCount, "数量", WS_CHILD, 100, 60, kCountItems, std::size(kCountItems)};

// Records what reached it.
class LoggingPage : public CPropertyPage {
public:
    explicit LoggingPage(UINT id, std::vector<CString>& log) : CPropertyPage(id), m_log(log) {}
    BOOL OnInitDialog() override {
        m_log.push_back(Tag() + "init");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override {
        m_log.push_back(Tag() + "active");
        return CPropertyPage::OnSetActive();
    }
    // The note is made before the base class runs the exchange, so a refused leave is logged too.
    BOOL OnKillActive() override {
        m_log.push_back(Tag() + "leave");
        return CPropertyPage::OnKillActive();
    }
    // OnOK and OnCancel only log and do not call the base class. The values the tests find in the
    // members after OK therefore come from the exchange in OnKillActive.
    void OnOK() override { m_log.push_back(Tag() + "ok"); }
    void OnCancel() override { m_log.push_back(Tag() + "cancel"); }
    CString Tag() const { return GetTemplateID() == kPageName ? "A:" : "B:"; }

protected:
    // Held by reference and shared by both pages, so the order of calls across pages can be
    // checked; the log must outlive the pages.
    std::vector<CString>& m_log;
};

class NamePage : public LoggingPage {
public:
    explicit NamePage(std::vector<CString>& log) : LoggingPage(kPageName, log) {}
    CString m_name = "现金";

protected:
    // The same call works both ways: it fills the edit from m_name when the page is made, and
    // stores the text in m_name when the page is left.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1001, m_name); }
};

class CountPage : public LoggingPage {
public:
    explicit CountPage(std::vector<CString>& log) : LoggingPage(kPageCount, log) {}
    int m_count = 3;
    int m_sub = 0;

protected:
    // The edit holds text but m_count is an int, so this exchange can fail: "12x" brings up a
    // prompt and the page stays.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1002, m_count);
        DDX_Check(pDX, 1003, m_sub);
    }
};

class PropertySheetTest : public ::testing::Test {
protected:
    // The pages find their templates by id, so both must be registered before a page window is
    // made.
    void SetUp() override {
        vx::win::RegisterDialog(&kName);
        vx::win::RegisterDialog(&kCount);
    }
    std::vector<CString> log;
    vxtest::TestPrompts prompts;
};

TEST_F(PropertySheetTest, TabsButtonsAndPagesMadeWhenFirstShown) {
    NamePage a(log);
    CountPage b(log);
    CPropertySheet sheet("属性", nullptr, 0);
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    // The driver runs inside DoModal while the sheet is open. Whatever concerns live windows has
    // to be checked here, because they are gone once DoModal returns.
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        EXPECT_EQ(s.GetWindowText(), CString("属性"));
        CTabCtrl* tabs = s.GetTabControl();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->GetDlgCtrlID(), static_cast<int>(CPropertySheet::kTabControlId));
        ASSERT_EQ(tabs->GetItemCount(), 2);
        EXPECT_EQ(tabs->GetItemText(0), CString("名称"));
        EXPECT_EQ(tabs->GetItemText(1), CString("数量"));
        EXPECT_EQ(tabs->GetCurSel(), 0);
        // The buttons in a row: OK, Cancel, Apply (disabled), Help.
        int lastX = -1;
        // Each left edge must lie strictly to the right of the one before, so the order of this
        // list is the order on screen.
        for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), CPropertySheet::kApplyId,
                        CPropertySheet::kHelpId}) {
            CWnd* button = s.GetDlgItem(static_cast<int>(id));
            ASSERT_NE(button, nullptr) << id;
            CRect r;
            button->GetWindowRect(&r);
            EXPECT_GT(r.left, lastX);
            lastX = r.left;
        }
        EXPECT_FALSE(s.GetDlgItem(static_cast<int>(CPropertySheet::kApplyId))->IsWindowEnabled());
        // Only the first page exists, showing its values, inside the sheet.
        EXPECT_TRUE(a.IsCreated());
        EXPECT_FALSE(b.IsCreated());
        EXPECT_EQ(a.GetDlgItem(1001)->GetWindowText(), CString("现金"));
        EXPECT_EQ(a.GetParent(), &s);
        EXPECT_EQ(s.GetActivePage(), &a);
        a.GetDlgItem(1001)->SetWindowText("银行");
        // The user picks the second tab: the first page gives its values, the second is made.
        tabs->SetCurSel(1);
        // SetCurSel only moves the tab; the sheet changes pages on the TCN_SELCHANGE notification,
        // which a user's click would bring and the test sends itself.
        NMHDR hdr;
        hdr.code = TCN_SELCHANGE;
        hdr.idFrom = CPropertySheet::kTabControlId;
        s.SendMessage(WM_NOTIFY, CPropertySheet::kTabControlId, reinterpret_cast<LPARAM>(&hdr));
        EXPECT_EQ(s.GetActiveIndex(), 1);
        // The name is stored when the page is left, well before OK.
        EXPECT_EQ(a.m_name, CString("银行"));
        EXPECT_TRUE(b.IsCreated());
        EXPECT_FALSE(a.IsWindowVisible());
        EXPECT_TRUE(b.IsWindowVisible());
        EXPECT_EQ(b.GetDlgItem(1002)->GetWindowText(), CString("3"));
        // This changes only the control; m_count stays 3 until the exchange that OK starts turns
        // the text into 12.
        b.GetDlgItem(1002)->SetWindowText("12");
        static_cast<CButton*>(b.GetDlgItem(1003))->SetCheck(1);
        // Enter in a page is the sheet's OK.
        vxtest::PressKey(b.GetDlgItem(1002), Qt::Key_Return);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(b.m_count, 12);
    EXPECT_EQ(b.m_sub, 1);
    EXPECT_FALSE(a.IsCreated());  // the windows went with the sheet
    // The first page is left before the second is made, as it could still refuse. OK then makes
    // only the active page B leave, for its exchange, and after that tells both pages in page
    // order.
    const std::vector<CString> expected = {"A:init", "A:active", "A:leave", "B:init", "B:active",
                                           "B:leave", "A:ok",     "B:ok"};
    EXPECT_EQ(log, expected);
}

// Leaving the count page is tried by a page change and by OK, both refused, then with a valid
// number; Esc ends the sheet.
TEST_F(PropertySheetTest, RefusedExchangeKeepsThePageThenEscCancelsEveryMadePage) {
    NamePage a(log);
    CountPage b(log);
    CPropertySheet sheet("属性");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    // With no window yet this only picks the starting page, so the name page is not made until it
    // is asked for.
    sheet.SetActivePage(1);  // before the window: the first page to show
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        EXPECT_EQ(s.GetActiveIndex(), 1);
        EXPECT_FALSE(a.IsCreated());
        b.GetDlgItem(1002)->SetWindowText("12x");
        EXPECT_FALSE(s.SetActivePage(0));  // the count page refuses to go
        EXPECT_EQ(s.GetActiveIndex(), 1);
        // The tab must still match the page shown, or the sheet would display one page under the
        // other's tab.
        EXPECT_EQ(s.GetTabControl()->GetCurSel(), 1);
        // OK runs the same exchange as a page change, so "12x" stops it as well and the sheet
        // stays open.
        s.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(s.IsEnded());
        b.GetDlgItem(1002)->SetWindowText("7");
        // The exchange now succeeds and stores 7. The name page is made here for the first time,
        // so the cancel below reaches it too.
        EXPECT_TRUE(s.SetActivePage(&a));
        vxtest::PressKey(a.GetDlgItem(1001), Qt::Key_Escape);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(prompts.messages.size(), 2u);  // the integer prompt, once for each refusal
    // Cancel does not take back what an earlier page change stored: m_count keeps 7, not its
    // initial 3.
    EXPECT_EQ(b.m_count, 7);
    // The last two entries are the cancels in page order, A and then B, although A was the active
    // page.
    EXPECT_EQ(log.back(), CString("B:cancel"));
    EXPECT_EQ(log[log.size() - 2], CString("A:cancel"));
}

}  // namespace
