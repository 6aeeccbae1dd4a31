// The business-month dialog on a real year file: the damaged calendar, the
// edit of one date, the checks, the modules' consent and the log.
#include <gtest/gtest.h>

#include <memory>

#include <QFontMetrics>
#include <QWidget>

#include "AdminFixture.h"
#include "YearTestModule.h"
#include "admin/ui/BusinessMonthDlg.h"
#include "app/OperationLog.h"
#include "core/db/SysCsTabRecord.h"
#include "res/ResourceIds.h"
#include "res/YearDialogResources.h"
#include "support/qt/QtTestUtil.h"
#include "ui/ListOperations.h"

namespace {

// Works the dialog on a year file of 2006 with a test module registered. The module records what
// it was asked and what it applied, so a test can check the list, the stored rows, the module and
// the log against each other.
class BusinessMonthDlgTest : public ::testing::Test, public admintest::AdminFixture {
protected:
    void SetUp() override {
        // The application takes ownership of the module. The raw pointer is kept so that tests can
        // set its answers and read its records.
        module = static_cast<admintest::YearTestModule*>(
            app.InitializeDataType(std::make_unique<admintest::YearTestModule>()));
        path = vxtest::MakeYearFile(app, folder, 2006);
        ASSERT_TRUE(LogIn(path, "101"));
        db = app.GetCurrentDatabase();
        // LogNotes reads the entries of the current log task, so one must be begun before a dialog
        // runs.
        app.m_logTask.BeginWork("");
    }
    // Rows are stored from 1 but listed from 0: list row 0 is Stored(1), and list row 12, the year
    // end, is Stored(13).
    CString Stored(int row) { return CSysCsTabRecord(db).GetValue(4, row); }
    int StoredRows() { return QueryLong(db, "SELECT COUNT(*) FROM SysCsTab WHERE CS=4"); }
    // Runs the dialog; the driver works it and Escape closes it.
    INT_PTR Show(std::function<void(CBusinessMonthDlg&)> work) {
        CBusinessMonthDlg dlg(db, 2006);
        return RunDialog<CBusinessMonthDlg>(dlg, [work](CBusinessMonthDlg& d) {
            work(d);
            // Sent without asking whether the dialog has ended, so a driver must leave it open.
            d.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }
    static bool ConfirmEnabled(CBusinessMonthDlg& d) {
        return d.GetDlgItem(vxres::IDC_MONTH_CONFIRM)->IsWindowEnabled() != FALSE;
    }
    // Selects the row, opens its edit with 修改, types the date and confirms.
    static void Change(CBusinessMonthDlg& d, int row, const char* date) {
        ShowAndSelectRow(&d.m_list, row);
        // The date field is disabled until this command opens the edit. ShowAndSelectRow must come
        // first, since the command works on the selected row.
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        d.SetDlgItemText(vxres::IDC_MONTH_DATE, date);
        d.SendMessage(WM_COMMAND, vxres::IDC_MONTH_CONFIRM);
    }

    admintest::YearTestModule* module = nullptr;
    CString path;
    CDaoDatabase* db = nullptr;
};

TEST_F(BusinessMonthDlgTest, TheCalendarIsShownWithTheFirstRowSelected) {
    Show([](CBusinessMonthDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("设置业务月"));
        // Twelve month starts and the end of December make 13 rows. Row 0 is the start of January,
        // row 3 the start of April, row 12 the year end.
        ASSERT_EQ(d.m_list.GetItemCount(), 13);
        EXPECT_EQ(d.m_list.GetItemText(12, 0), CString("十二月结束日"));
        EXPECT_EQ(d.m_list.GetItemText(12, 1), CString("20061231"));
        EXPECT_EQ(d.GetSelectedRow(), 0);
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_MONTH_LABEL)->GetWindowText(), CString("一月起始日"));
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_MONTH_DATE)->GetWindowText(), CString("20060101"));
        EXPECT_FALSE(d.m_dateEdit.IsWindowEnabled());
        EXPECT_FALSE(ConfirmEnabled(d));
        EXPECT_FALSE(d.m_dateEdit.IsTextValid("2006a"));
        EXPECT_EQ(d.m_dateEdit.GetLimitText(), 8u);
        // Enter and OK never close it.
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
    });
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(BusinessMonthDlgTest, ADamagedCalendarIsRebuiltOnlyWhenTheUserAgrees) {
    // Leaves rows 1 to 5 of the 13, a calendar that is damaged but not empty; just that case
    // brings the question.
    db->Execute("Delete From SysCsTab Where CS=4 And CSN>5", dbFailOnError);
    prompts.messageAnswers.push_back(IDNO);
    Show([](CBusinessMonthDlg& d) { EXPECT_EQ(d.m_list.GetItemCount(), 5); });
    ASSERT_EQ(MessageTexts(), std::vector<CString>{"警告：\n\n\t月份参数已被破坏，是否恢复默认值?"});
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_YESNO));
    // After No the five rows are shown and stay stored as they are, so the next run asks again.
    EXPECT_EQ(StoredRows(), 5);

    prompts.messages.clear();
    prompts.messageAnswers.push_back(IDYES);
    Show([](CBusinessMonthDlg& d) { EXPECT_EQ(d.m_list.GetItemCount(), 13); });
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(StoredRows(), 13);

    // Without rows the calendar is rebuilt without a question.
    prompts.messages.clear();
    db->Execute("Delete From SysCsTab Where CS=4", dbFailOnError);
    Show([](CBusinessMonthDlg& d) { EXPECT_EQ(d.m_list.GetItemText(12, 1), CString("20061231")); });
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(StoredRows(), 13);
}

TEST_F(BusinessMonthDlgTest, ADateChangedWithTheModulesConsentIsStoredShownAndLogged) {
    Show([](CBusinessMonthDlg& d) {
        ShowAndSelectRow(&d.m_list, 0);
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        EXPECT_TRUE(d.m_dateEdit.IsWindowEnabled());
        EXPECT_FALSE(ConfirmEnabled(d));
        int start = -1, end = -1;
        d.m_dateEdit.GetSel(start, end);
        // Characters 6 to 8 of an eight-digit date are the day: in 20060101 the final "01" is
        // selected, ready to be typed over.
        EXPECT_EQ(start, 6);
        EXPECT_EQ(end, 8);
        d.SetDlgItemText(vxres::IDC_MONTH_DATE, "20051226");
        EXPECT_TRUE(ConfirmEnabled(d));
        d.SendMessage(WM_COMMAND, vxres::IDC_MONTH_CONFIRM);
        EXPECT_EQ(d.m_list.GetItemText(0, 1), CString("20051226"));
        EXPECT_FALSE(d.m_dateEdit.IsWindowEnabled());
        EXPECT_FALSE(ConfirmEnabled(d));
    });
    EXPECT_TRUE(prompts.messages.empty());
    // The text reads row, new date, old date: row 1 goes from 20060101 to 20051226. The module is
    // asked and then told to apply with the same three values.
    EXPECT_EQ(module->asked, std::vector<CString>{"1 20051226 20060101"});
    EXPECT_EQ(module->applied, std::vector<CString>{"1 20051226 20060101"});
    EXPECT_EQ(Stored(1), CString("20051226"));
    EXPECT_EQ(LogNotes(7), std::vector<CString>{"修改业务月20060101为：20051226"});
}

TEST_F(BusinessMonthDlgTest, RefusedDatesChangeNothing) {
    struct Case {
        int row;
        const char* date;
        const char* message;
    };
    // Each case fails a different check. Row 3 is the start of April, stored as 20060401, between
    // 20060301 and 20060501: 20060215 is not after the row before, 20060601 is not before the row
    // after, 20060431 names a day April lacks, and 200604 is too short. For row 0, 2004 is
    // refused, although a date in December 2005 is accepted elsewhere.
    const Case cases[] = {
        {0, "20041226", "所设置的年份无效!"},
        {3, "20060431", "设置无效\n2006年4月份的有效时期范围是1日～30日"},
        {3, "200604", "设置无效,时期应为8位数字!"},
        {3, "20060215", "设置无效\n本月份起始日已小于或等于上月份起始日!"},
        {3, "20060601", "设置无效\n本月份起始日已大于或等于所设置的下月起始!"},
    };
    Show([&cases](CBusinessMonthDlg& d) {
        for (const Case& c : cases) {
            Change(d, c.row, c.date);
            EXPECT_TRUE(d.m_dateEdit.IsWindowEnabled()) << c.date;  // still editing
        }
        Change(d, 2, "20060301");  // its own date: nothing, silently
        EXPECT_EQ(d.m_list.GetItemText(3, 1), CString("20060401"));
    });
    std::vector<CString> expected;
    for (const Case& c : cases) expected.push_back(c.message);
    EXPECT_EQ(MessageTexts(), expected);
    for (const auto& m : prompts.messages) EXPECT_EQ(m.type, UINT(MB_OK));
    // The dialog's own checks come first, so a date they refuse never reaches the module.
    EXPECT_TRUE(module->asked.empty());
    EXPECT_EQ(Stored(1), CString("20060101"));
    EXPECT_EQ(Stored(4), CString("20060401"));
    EXPECT_TRUE(LogNotes(7).empty());
}

TEST_F(BusinessMonthDlgTest, AModuleThatRefusesChangesNothing) {
    module->refuseMonths = true;
    Show([](CBusinessMonthDlg& d) {
        Change(d, 0, "20051226");
        EXPECT_EQ(d.m_list.GetItemText(0, 1), CString("20060101"));
        // The edit stays open after a refusal, so the user can type another date or leave the row.
        EXPECT_TRUE(d.m_dateEdit.IsWindowEnabled());
    });
    EXPECT_EQ(MessageTexts(), std::vector<CString>{"已有凭证，不能修改业务月！"});
    EXPECT_TRUE(module->applied.empty());
    EXPECT_EQ(Stored(1), CString("20060101"));
    EXPECT_TRUE(LogNotes(7).empty());
}

TEST_F(BusinessMonthDlgTest, AnotherRowGivesUpTheEditAndTheMenuOffersModify) {
    // Queued before the dialog runs, because the menu is shown inside OnContextMenu. The returned
    // id is the command chosen from it.
    prompts.menuChoices.push_back([](const std::vector<vxtest::MenuItemSeen>& items) {
        EXPECT_EQ(items[0].id, UINT(vxres::ID_MODIFY));
        EXPECT_EQ(items[1].id, UINT(ID_EDIT_SELECT_ALL));
        for (const auto& item : items) {
            EXPECT_NE(item.id, UINT(vxres::ID_OPEN));
            EXPECT_NE(item.id, UINT(ID_EDIT_PASTE));
        }
        return vxres::ID_MODIFY;
    });
    Show([](CBusinessMonthDlg& d) {
        ShowAndSelectRow(&d.m_list, 0);
        d.m_list.SendMessage(WM_COMMAND, vxres::ID_MODIFY);
        d.SetDlgItemText(vxres::IDC_MONTH_DATE, "20051226");
        // Selecting another row drops the typed 20051226 without a question. Stored(1) at the end
        // still reads 20060101.
        ShowAndSelectRow(&d.m_list, 12);
        EXPECT_FALSE(d.m_dateEdit.IsWindowEnabled());
        EXPECT_FALSE(ConfirmEnabled(d));
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_MONTH_LABEL)->GetWindowText(), CString("十二月结束日"));
        EXPECT_EQ(d.m_strDate, CString("20061231"));
        // Opens the menu, where the queued choice picks ID_MODIFY; the edit being enabled next
        // shows that the menu reaches the same command as a direct message.
        d.m_list.OnContextMenu(&d.m_list, CPoint(10, 10));
        EXPECT_TRUE(d.m_dateEdit.IsWindowEnabled());
        d.SetDlgItemText(vxres::IDC_MONTH_DATE, "20070131");  // the year end in the next year
        d.SendMessage(WM_COMMAND, vxres::IDC_MONTH_CONFIRM);
    });
    EXPECT_EQ(Stored(1), CString("20060101"));
    EXPECT_EQ(Stored(13), CString("20070131"));
    EXPECT_EQ(LogNotes(7), std::vector<CString>{"修改业务月20061231为：20070131"});
}

}  // namespace

// Each row of the month list is higher than a line of the list's text, so
// that no text touches the grid lines above and below it.
TEST_F(BusinessMonthDlgTest, TheRowsAreHigherThanTheirText) {
    Show([](CBusinessMonthDlg& d) {
        // Lets pending layout finish, so that the rectangles measured below are those of the rows
        // as shown.
        vxtest::ProcessEvents();
        const QFontMetrics metrics(d.m_list.GetWidget()->font());
        ASSERT_EQ(d.m_list.GetItemCount(), 13);
        CRect first, next;
        // The height of a row is taken as the distance between its top and the next row's top, so
        // the loop stops before the last row, which has no next one.
        for (int row = 0; row + 1 < d.m_list.GetItemCount(); ++row) {
            ASSERT_TRUE(d.m_list.GetItemRect(row, &first, LVIR_BOUNDS));
            ASSERT_TRUE(d.m_list.GetItemRect(row + 1, &next, LVIR_BOUNDS));
            // Two pixels more than the font's line height are required; a font 16 pixels high
            // needs rows of at least 18.
            EXPECT_GE(next.top - first.top, metrics.height() + 2) << row;
        }
    });
}
