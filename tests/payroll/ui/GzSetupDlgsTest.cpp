// The employee code length and the month copy dialogs on a payroll year file,
// driven through their own commands with the prompts answered.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/QxWinApp.h"
#include "payroll/PayrollFixture.h"
#include "payroll/PayrollTables.h"
#include "payroll/ui/GzCodeLengthDlg.h"
#include "payroll/ui/GzCopyMonthDlg.h"
#include "platform/win/Prompts.h"
#include "res/PayrollResources.h"
#include "support/qt/TestPrompts.h"
#include "ui/QxDlg.h"

using namespace payrolltest;

namespace {

using Texts = std::vector<CString>;

// Brings its own Show and readers, being built on PayrollFixture directly. Show queues a driver
// for the modal dialog; prompts collects the messages and supplies the answers, so a test queues
// an answer before sending the command that asks.
class GzSetupDlgsTest : public PayrollFixture {
protected:
    void SetUp() override {
        PayrollFixture::SetUp();
        // The store's refusals reach the prompt hook as the program's do.
        vx::SetMessageBoxHandler([](const CString& text, UINT type) { return AfxMessageBox(text, type); });
        // Has to precede the inserts, which rely on the payroll tables being there.
        MakePayroll();
        Exec("Insert Into GzFmt(KNO,Na) Values('1','管理')");
        Exec("Insert Into gzDw(KNO,NA) Values('01','办公室')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','01','基本','1','0','')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','02','奖金','0','0','')");
    }
    // Runs the dialog; the work ends it unless it did. The dialog's result.
    template <typename Dlg>
    INT_PTR Show(std::function<void(Dlg&)> work) {
        // The driver is queued before DoModal blocks, and it captures work by value, so it holds
        // its own copy when it runs.
        prompts.modalDrivers.push_back([work](CDialog& d) {
            // A cast to a reference throws when a dialog of another type opens, so a wrong dialog
            // cannot pass unnoticed.
            auto& dlg = dynamic_cast<Dlg&>(d);
            work(dlg);
            // Without this a dialog the work left open would keep DoModal from returning.
            if (!dlg.IsEnded()) dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
        // The dialog is a temporary that is gone after this statement; whatever a test wants to
        // know of its controls must be read inside the work.
        return Dlg(&db).DoModal();
    }
    Texts Asked() const {
        Texts texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    static Texts Entries(CComboBox& combo) {
        Texts texts;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            texts.push_back(text);
        }
        return texts;
    }
    // With nothing selected GetCurSel is -1, and the result is an empty string.
    static CString Selected(CComboBox& combo) {
        CString text;
        if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), text);
        return text;
    }
    // Gives 0 when no window has the focus, so a comparison with a control's id fails without
    // touching a null pointer.
    static int FocusId() {
        CWnd* f = CWnd::GetFocus();
        return f ? f->GetDlgCtrlID() : 0;
    }

    // Declared before prompts, so it is constructed first and destroyed last.
    CQxWinApp app;
    vxtest::TestPrompts prompts;
};

TEST_F(GzSetupDlgsTest, TheCodeLengthComboOpensOnTheFilesLength) {
    // A missing setting shows 2, a stored 0 shows 4, and lengths the combo offers are shown as
    // stored.
    const struct {
        const char* stored;  // nullptr: no setting
        const char* shown;
    } cases[] = {{nullptr, "2"}, {"0", "4"}, {"6", "6"}, {"1", "1"}};
    for (const auto& c : cases) {
        // Removes the setting of the previous case, so that the nullptr case really finds none.
        Exec("Delete From SysCsTab");
        if (c.stored)
            Exec(std::string("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9120,1,'员工代码长度','") + c.stored +
                 "')");
        Show<CGzCodeLengthDlg>([&](CGzCodeLengthDlg& d) {
            EXPECT_EQ(d.GetWindowText(), CString("设置员工代码长度"));
            EXPECT_EQ(Entries(d.m_lengthCombo), (Texts{"1", "2", "3", "4", "5", "6"}));
            EXPECT_EQ(Selected(d.m_lengthCombo), CString(c.shown)) << (c.stored ? c.stored : "none");
        });
    }
}

TEST_F(GzSetupDlgsTest, TheCodeLengthChangesOnlyWhenChosenAndLongEnough) {
    Exec("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9120,1,'员工代码长度','4')");
    // The four-digit code 1234 is the lower bound for the new length, and its value row shows
    // whether GzVal is changed together with GzMen.
    Employee("03", "1234", "01", "1");
    Value("03", "1234", "01", "1", "01", 10);
    const INT_PTR result = Show<CGzCodeLengthDlg>([&](CGzCodeLengthDlg& d) {
        // Clears the selection the dialog made on opening, to reach the check for no choice.
        d.m_lengthCombo.SetCurSel(-1);
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        // Stops the lambda before messages[0] is read from an empty list.
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, CString("请选择代码长度!"));
        EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, UINT(MB_ICONERROR));

        d.m_lengthCombo.SetCurSel(2);  // 3 digits: shorter than 1234
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Asked().back(), CString("员工代码不能少于4位！"));
        // The refusal came before anything was stored: the file still has length 4.
        EXPECT_EQ(CPayrollTables::GetEmployeeCodeLength(&db), 4);

        // The entries run from 1 to 6, so index 5 is length 6.
        d.m_lengthCombo.SetCurSel(5);
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(CPayrollTables::GetEmployeeCodeLength(&db), 6);
    // Going from 4 to 6 digits pads on the left, 1234 becoming 001234, in the employee and value
    // tables alike.
    EXPECT_EQ(Count("Select Count(*) From GzMen Where KNO='001234'"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='001234'"), 1);
}

TEST_F(GzSetupDlgsTest, WithoutEmployeesTheCopyDialogEndsAtOnce) {
    // No driver is queued, because the dialog has to end by itself after its message.
    EXPECT_EQ(CGzCopyMonthDlg(&db).DoModal(), IDCANCEL);
    EXPECT_EQ(Asked(), Texts{"无任何数据可复制！"});
}

TEST_F(GzSetupDlgsTest, WithOnlyDecemberTheCopyProposesDecemberAndRefuses) {
    Employee("12", "01", "01", "1");
    Show<CGzCopyMonthDlg>([&](CGzCopyMonthDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("复制工资信息"));
        EXPECT_EQ(Entries(d.m_sourceCombo), Texts{"12"});
        EXPECT_EQ(Entries(d.m_targetCombo).size(), 12u);
        EXPECT_EQ(Selected(d.m_sourceCombo), CString("12"));
        // The target proposed is normally the month after the source, as 06 follows 05 in the next
        // test. December has none after it, so the target stays 12 and the copy is refused as the
        // same month.
        EXPECT_EQ(Selected(d.m_targetCombo), CString("12"));
        d.SendMessage(WM_COMMAND, vxres::IDC_GZ_COPY);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Asked(), Texts{"同月数据无需复制！"});
        EXPECT_EQ(FocusId(), int(vxres::IDC_GZ_COPY_TARGET));
        // 关闭 ends it.
        d.SendMessage(WM_COMMAND, vxres::IDC_GZ_COPY_CLOSE);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(Count("Select Count(*) From GzMen"), 1);
}

TEST_F(GzSetupDlgsTest, ACopyAsksBeforeReplacingAMonthThatHasEmployees) {
    // March is the source with two employees. May has a different employee and value, so after a
    // copy it is plain whether May was replaced or merely added to.
    Employee("03", "01", "01", "1");
    Employee("03", "02", "01", "1", "李四");
    Value("03", "01", "01", "1", "01", 100);
    Value("03", "01", "01", "1", "02", 50);  // not carried
    Employee("05", "09", "01", "1", "王五");
    Value("05", "09", "01", "1", "01", 7);
    const CString question =
        "    目标月份 05 已有工资信息，若坚持复制，\r\n则系统自动删除这些信息。\r\n\r\n坚持复制吗？";
    Show<CGzCopyMonthDlg>([&](CGzCopyMonthDlg& d) {
        EXPECT_EQ(Entries(d.m_sourceCombo), (Texts{"03", "05"}));
        // The latest month with employees is proposed as the source, although 03 comes first in
        // the list.
        EXPECT_EQ(Selected(d.m_sourceCombo), CString("05"));
        EXPECT_EQ(Selected(d.m_targetCombo), CString("06"));

        // No leaves both months as they were.
        d.m_sourceCombo.SetCurSel(0);
        // The target combo lists all twelve months, so index 4 is 05; the source combo lists only
        // months with employees, where index 0 is 03.
        d.m_targetCombo.SetCurSel(4);
        prompts.messageAnswers.push_back(IDNO);
        d.SendMessage(WM_COMMAND, vxres::IDC_GZ_COPY);
        EXPECT_EQ(Asked(), Texts{question});
        EXPECT_EQ(prompts.messages[0].type & MB_TYPEMASK, UINT(MB_YESNO));
        EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='05' And KNO='09'"), 1);
        EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='05'"), 1);
        EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='03'"), 2);

        // A month without employees is copied without a question and joins the sources.
        d.m_targetCombo.SetCurSel(6);
        d.SendMessage(WM_COMMAND, vxres::IDC_GZ_COPY);
        EXPECT_EQ(Asked(), (Texts{question, "复制完毕！"}));
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Entries(d.m_sourceCombo), (Texts{"03", "05", "07"}));
        EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='07'"), 2);
        // Both employees arrive, but of the two March values only that of item 01 does, because
        // item 02 has COPY '0'.
        EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='07'"), 1);

        // Enter copies too; Yes replaces the month.
        d.m_targetCombo.SetCurSel(4);
        prompts.messageAnswers.push_back(IDYES);
        d.SendMessage(WM_COMMAND, CQxDlg::kEnterCommand);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Asked(), (Texts{question, "复制完毕！", question, "复制完毕！"}));
    });
    // Employee 09 is gone and the two copied ones stand in his place: Yes removes the month's old
    // rows before copying.
    EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='05' And KNO='09'"), 0);
    EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='05'"), 2);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='05' And KNO='01' And COL='01' And My=100"), 1);
    // One value in all, the 100 checked above, so the former 7 of employee 09 was removed too.
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='05'"), 1);
}

TEST_F(GzSetupDlgsTest, ACopyWithoutTheRightChangesNothing) {
    Employee("03", "01", "01", "1");
    // Takes the right 0607 away before the dialog opens; the copy below is then refused for lack
    // of it.
    Exec("Delete From PWR Where PWR='0607'");
    Show<CGzCopyMonthDlg>([&](CGzCopyMonthDlg& d) {
        // Index 3 is 04, a month without employees, so neither the same-month refusal nor the
        // replace question gets in the way.
        d.m_targetCombo.SetCurSel(3);
        d.SendMessage(WM_COMMAND, vxres::IDC_GZ_COPY);
        EXPECT_FALSE(d.IsEnded());
    });
    EXPECT_EQ(Asked(), Texts{"您无此项操作权限！"});
    EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='04'"), 0);
}

}  // namespace
