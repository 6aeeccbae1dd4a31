// The department, format and month selection of the pay sheets and pay slips
// on a payroll year file: its checks in order, the copy offered into an empty
// month, and the choice read back.
#include <gtest/gtest.h>

#include "payroll/ui/GzSelectDeptMonthDlg.h"
#include "payroll/ui/PayrollDialogFixture.h"
#include "res/PayrollResources.h"

using namespace payrolltest;

namespace {

// Each test owns its dialog object, sets the presets as a caller would, and lets Run drive it.
// Since the object outlives DoModal, the choice can be read back from its members afterwards.
class GzSelectDeptMonthDlgTest : public PayrollDialogFixture {
protected:
    // The only employee is in month 03, department 01, format 1. Department 02 therefore fails the
    // employee check, and 03 is the only month to copy from. Item 01 is marked for copying and
    // item 02 is not, so a copied month shows which values were carried.
    void SetUp() override {
        PayrollDialogFixture::SetUp();
        Exec("Insert Into GzFmt(KNO,Na) Values('1','管理')");
        Exec("Insert Into GzFmt(KNO,Na) Values('2','生产')");
        Exec("Insert Into gzDw(KNO,NA) Values('01','办公室')");
        Exec("Insert Into gzDw(KNO,NA) Values('02','车间')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','01','基本','1','0','')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','02','奖金','0','0','')");
        Employee("03", "01", "01", "1", "张三");
        Value("03", "01", "01", "1", "01", 100);
        Value("03", "01", "01", "1", "02", 50);
    }
    // Runs the dialog with the presets; the work ends it unless it did.
    INT_PTR Run(CGzSelectDeptMonthDlg& dialog, std::function<void(CGzSelectDeptMonthDlg&)> work) {
        // Queued before DoModal, which does not return until the dialog has ended.
        Next<CGzSelectDeptMonthDlg>(work);
        return dialog.DoModal();
    }
};

TEST_F(GzSelectDeptMonthDlgTest, OnePaySlipDepartmentOrSeveralSheetDepartmentsWithEmployees) {
    CGzSelectDeptMonthDlg slips(&db);
    // Pay slips take one department, so the two presets below break the rule from the start.
    slips.m_bSeveral = FALSE;
    slips.m_strMonth = "03";
    slips.m_strFormat = "1";
    slips.m_departments.Add("01");
    slips.m_departments.Add("02");
    const INT_PTR result = Run(slips, [](CGzSelectDeptMonthDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("选择部门和月份"));
        EXPECT_EQ(Chosen(d.m_monthCombo), CString("03"));
        EXPECT_EQ(Chosen(d.m_formatCombo), CString("1 管理"));
        EXPECT_EQ(SelectedTexts(d.m_deptList), (Texts{"01", "02"}));
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusId(), int(vxres::IDC_GZ_SELECT_DEPTS));
        // Dropping the selection moves the next OK on to the second check, that at least one
        // department is chosen.
        Select(d.m_deptList, {});
        d.SendMessage(WM_COMMAND, IDOK);
        // Department 02 has no employees of format 1 in month 03.
        Select(d.m_deptList, {1});
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
    });
    // No confirmation was accepted, so the dialog ended by being cancelled.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Asked(), (Texts{"只能选择一个部门!", "没有选择部门!", "被选部门无此格式的工资表！"}));
    EXPECT_EQ(prompts.messages[2].type & MB_ICONMASK, UINT(MB_ICONERROR));

    // Emptied so that the check on the sheet dialog does not see the three refusals above.
    prompts.messages.clear();
    CGzSelectDeptMonthDlg sheet(&db);
    sheet.m_bEditForm = TRUE;
    sheet.m_strMonth = "03";
    sheet.m_strFormat = "1";
    sheet.m_departments.Add("01");
    sheet.m_departments.Add("02");
    // Opening a row in the department list confirms like OK. Department 02 still has no employees,
    // but selected together with 01 it is accepted: one department with employees is enough.
    EXPECT_EQ(Run(sheet, [](CGzSelectDeptMonthDlg& d) { d.m_deptList.OnOpen(); }), IDOK);
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(sheet.m_departments.GetSize(), 2);
    EXPECT_EQ(sheet.m_strMonth, CString("03"));
    EXPECT_EQ(sheet.m_strFormat, CString("1"));
}

TEST_F(GzSelectDeptMonthDlgTest, AnEmptyMonthOfAnEditableSheetIsOfferedTheLatestMonth) {
    const CString question = "05月的员工表尚未生成，需要从03月份复制工资信息吗？";
    Exec("Insert Into PWR(OPNO,PWR) Values('001','0604')");
    CGzSelectDeptMonthDlg sheet(&db);
    sheet.m_bEditForm = TRUE;
    // Month 05 has no employees, and 03 is the latest month that has some, hence the months in the
    // question.
    sheet.m_strMonth = "05";
    sheet.m_strFormat = "1";
    sheet.m_departments.Add("01");
    const INT_PTR result = Run(sheet, [&](CGzSelectDeptMonthDlg& d) {
        // No keeps the dialog open and writes nothing, so the same OK can ask again below.
        prompts.messageAnswers.push_back(IDNO);
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='05'"), 0);
        // After Yes, the one OK both copies the month and ends the dialog, because department 01
        // now has an employee.
        prompts.messageAnswers.push_back(IDYES);
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Asked(), (Texts{question, question}));
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='05'"), 1);
    // Only the carried item's value came along.
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='05' And COL='01' And My=100"), 1);
    // March holds two values. The total of one shows that the 50 of item 02 stayed behind.
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='05'"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='03'"), 1);
}

TEST_F(GzSelectDeptMonthDlgTest, WithoutAnyEmployeesTheEditFormAsksNothingAndRefuses) {
    // With no employees in any month there is nothing to copy from, so the question is not asked
    // even though the sheet is editable.
    Exec("Delete From GzMen");
    CGzSelectDeptMonthDlg sheet(&db);
    sheet.m_bEditForm = TRUE;
    sheet.m_strMonth = "05";
    sheet.m_departments.Add("01");
    // No format was preset, so the first OK stops there; only after one is chosen does the second
    // OK reach the employee check.
    Run(sheet, [](CGzSelectDeptMonthDlg& d) {
        d.SendMessage(WM_COMMAND, IDOK);
        ASSERT_TRUE(vxtest::ChooseInList(&d.m_formatCombo, 0));
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
    });
    EXPECT_EQ(Asked(), (Texts{"请选择工资表格式!", "被选部门无此格式的工资表！"}));
}

}  // namespace
