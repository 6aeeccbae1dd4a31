// The departments and employees dialog and the summary selection on payroll
// year files, driven through their lists' commands with the prompts
// answered: the opening choice, the editors' checks, pastes of employees
// between year files, a moved employee, and the choosing mode's rights.
#include <gtest/gtest.h>

#include "core/db/ListRowRefusal.h"
#include "core/util/ClipboardText.h"
#include "payroll/ui/GzDeptEditDlg.h"
#include "payroll/ui/GzDeptEmployeeDlg.h"
#include "payroll/ui/GzEmployeeEditDlg.h"
#include "payroll/ui/GzSumDlg.h"
#include "payroll/ui/PayrollDialogFixture.h"
#include "res/PayrollResources.h"
#include "res/ResourceIds.h"

using namespace payrolltest;

namespace {

// Drives the department and employee dialog, its two editors and the summary selection against
// year files on disk. Each test puts rows into the file, shows a dialog and works on its lists
// inside a lambda. A lambda for a nested dialog is handed to Next before the command that opens
// it, and answers to questions are queued in the same way. After the dialog has closed, the test
// compares the prompts in the order they came, the rows left in the tables and the notes in the
// log.
constexpr LONG kDepartmentsLog = 601;

// Adds two formats and two departments to the year file of the base fixture. The base SetUp has to
// run first because it provides db.
class GzDeptEmployeeDlgTest : public PayrollDialogFixture {
protected:
    void SetUp() override {
        PayrollDialogFixture::SetUp();
        Setup(db);
    }
    // Takes the database as a parameter so that a second year file can get the same formats and
    // departments as db.
    static void Setup(CDaoDatabase& target) {
        target.Execute("Insert Into GzFmt(KNO,Na) Values('1','管理')");
        target.Execute("Insert Into GzFmt(KNO,Na) Values('2','生产')");
        target.Execute("Insert Into gzDw(KNO,NA) Values('01','办公室')");
        target.Execute("Insert Into gzDw(KNO,NA) Values('02','车间')");
    }
    // Writes the setting for the length of employee codes. The paste test gives its two files
    // different lengths to see codes fitted.
    static void CodeLength(CDaoDatabase& target, const char* length) {
        target.Execute(CString("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9120,1,'员工代码长度','") + length +
                       "')");
    }
    // Fills both fields and presses OK. A refused entry leaves the editor open, so a test can call
    // this several times on one editor.
    static void DeptFields(CGzDeptEditDlg& e, const char* code, const char* name) {
        e.SetDlgItemText(vxres::IDC_GZ_DEPT_CODE, code);
        e.SetDlgItemText(vxres::IDC_GZ_DEPT_NAME, name);
        e.SendMessage(WM_COMMAND, IDOK);
    }
};

TEST_F(GzDeptEmployeeDlgTest, ItOpensOnTheLatestPayrollOrOnTheFirstChoices) {
    Show<CGzDeptEmployeeDlg>(&db, [](CGzDeptEmployeeDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("工资部门员工表"));
        EXPECT_EQ(Entries(d.m_monthCombo).front(), CString("01"));
        EXPECT_EQ(Entries(d.m_monthCombo).back(), CString("12"));
        // With no employees in the file there is no latest payroll, and month, format and
        // department each fall back to their first choice.
        EXPECT_EQ(Chosen(d.m_monthCombo), CString("01"));
        EXPECT_EQ(Entries(d.m_formatCombo), (Texts{"1 管理", "2 生产"}));
        EXPECT_EQ(Chosen(d.m_formatCombo), CString("1 管理"));
        EXPECT_EQ(SelectedTexts(d.m_deptList), Texts{"01"});
        EXPECT_EQ(d.m_employeeList.GetItemCount(), 0);
    });
    // The arguments are month, code, department, format and name. The latest month among the three
    // employees is 05, with format 2 and department 02, and the next opening must show just that.
    Employee("03", "01", "01", "1", "张三");
    Employee("05", "07", "02", "2", "李四");
    Employee("05", "08", "02", "2", "王五");
    Show<CGzDeptEmployeeDlg>(&db, [](CGzDeptEmployeeDlg& d) {
        EXPECT_EQ(Chosen(d.m_monthCombo), CString("05"));
        EXPECT_EQ(Chosen(d.m_formatCombo), CString("2 生产"));
        EXPECT_EQ(SelectedTexts(d.m_deptList), Texts{"02"});
        EXPECT_EQ(Column(d.m_employeeList, 1), (Texts{"李四", "王五"}));
        // Another month, chosen with a click on its item in the open list: the list shows
        // the month clicked, not the one before it.
        ASSERT_TRUE(vxtest::ChooseInList(&d.m_monthCombo, 2));
        EXPECT_EQ(Chosen(d.m_monthCombo), CString("03"));
        // The list keeps its own month. It is checked beside the combo because the two could
        // differ if the list were loaded before the new choice took effect.
        EXPECT_EQ(d.m_employeeList.m_strMonth, CString("03"));
        // Format 2 and department 02 are still chosen, while the only employee of month 03 belongs
        // to format 1 and department 01.
        EXPECT_EQ(d.m_employeeList.GetItemCount(), 0);
        // Format 1 by keys: Alt+Down, the arrows, Return.
        Select(d.m_deptList, {0});
        ASSERT_TRUE(vxtest::ChooseByKeys(&d.m_formatCombo, 0));
        EXPECT_EQ(Chosen(d.m_formatCombo), CString("1 管理"));
        // Department 01 was selected before format 1 was chosen, so month, department and format
        // now all match 张三.
        EXPECT_EQ(Column(d.m_employeeList, 1), Texts{"张三"});
        // Escape closes the open list on the month it had.
        ASSERT_TRUE(vxtest::ChooseByKeys(&d.m_monthCombo, 4, true));
        EXPECT_EQ(Chosen(d.m_monthCombo), CString("03"));
        EXPECT_EQ(d.m_employeeList.m_strMonth, CString("03"));
        EXPECT_EQ(Column(d.m_employeeList, 1), Texts{"张三"});
        // Month 05 by keys: 张三 is not on its list.
        ASSERT_TRUE(vxtest::ChooseByKeys(&d.m_monthCombo, 4));
        EXPECT_EQ(d.m_employeeList.m_strMonth, CString("05"));
        EXPECT_EQ(d.m_employeeList.GetItemCount(), 0);
    });
}

TEST_F(GzDeptEmployeeDlgTest, TheDepartmentEditorWritesTwoDigitsAndNewStopsAtAHundred) {
    Show<CGzDeptEmployeeDlg>(&db, [this](CGzDeptEmployeeDlg& d) {
        // Queued before OnNew, which opens the editor and would otherwise find no one to drive it.
        Next<CGzDeptEditDlg>([](CGzDeptEditDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("新增部门"));
            // 01 and 02 are taken, so the editor proposes 03.
            EXPECT_EQ(Field(e, vxres::IDC_GZ_DEPT_CODE), CString("03"));
            DeptFields(e, "0", "仓库");
            EXPECT_FALSE(e.IsEnded());
            EXPECT_EQ(FocusId(), int(vxres::IDC_GZ_DEPT_CODE));
            // The code is valid now, so the check gets as far as the name, where blanks count as
            // empty.
            DeptFields(e, "7", "  ");
            EXPECT_EQ(FocusId(), int(vxres::IDC_GZ_DEPT_NAME));
            // Typed as 2, it still collides with the stored 02: the comparison uses the two-digit
            // form.
            DeptFields(e, "2", "仓库");
            EXPECT_FALSE(e.IsEnded());
            DeptFields(e, "7", "仓库");
            EXPECT_EQ(Field(e, vxres::IDC_GZ_DEPT_CODE), CString("07"));
        });
        d.m_deptList.OnNew();
        EXPECT_EQ(Column(d.m_deptList, 0), (Texts{"01", "02", "07"}));
        // The list has read its rows again and selects the new department.
        EXPECT_EQ(SelectedTexts(d.m_deptList), Texts{"07"});
        EXPECT_TRUE(d.m_deptList.IsCommandEnabled(vxres::ID_NEW));
    });
    // One prompt for each of the three refused entries. The fourth entry was accepted without one.
    EXPECT_EQ(Asked(), (Texts{"代码必须是 01～99之一!", "名称不能为空!", "部门号重复!"}));
    EXPECT_EQ(LogNotes(kDepartmentsLog), Texts{"新增部门：07;"});

    // The loop adds 96 rows, 3 to 99 without 7. With 01, 02 and 07 that makes 99, and X1 below is
    // the hundredth.
    for (int code = 3; code <= 99; ++code)
        if (code != 7) Exec("Insert Into gzDw(KNO,NA) Values('" + std::to_string(code) + "','部')");
    Exec("Insert Into gzDw(KNO,NA) Values('X1','部')");
    Show<CGzDeptEmployeeDlg>(&db, [](CGzDeptEmployeeDlg& d) {
        EXPECT_EQ(d.m_deptList.GetItemCount(), 100);
        // The row count decides, not the free numbers: X1 is no code from 01 to 99 and still
        // counts.
        EXPECT_FALSE(d.m_deptList.IsCommandEnabled(vxres::ID_NEW));
    });
}

TEST_F(GzDeptEmployeeDlgTest, EmployeesPasteIntoTheSameMonthOfAnotherFileWithCodesFitted) {
    // Codes have four digits in this file and six in the other, so pasted codes must be lengthened
    // or cut.
    CodeLength(db, "4");
    CDaoDatabase other;
    MakeOtherYear(other, "2023.zpf");
    Setup(other);
    CodeLength(other, "6");
    // Stored as 12, shorter than the six digits set for its file. Pasting pads it with zeros on
    // the left to 0012.
    other.Execute("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('03','12','02','2','赵六','6222')");
    // Longer than the target allows: pasting keeps the last four digits, 3456.
    other.Execute("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('03','123456','02','2','钱七','')");
    Show<CGzDeptEmployeeDlg>(&other, [](CGzDeptEmployeeDlg& d) {
        Select(d.m_employeeList, {0, 1});
        d.m_employeeList.OnCopy();
    });
    // Closed before the paste, so the dialog that pastes cannot lean on this connection.
    other.Close();
    // This employee makes the dialog open on month 03, department 01 and format 1, which is where
    // the paste goes.
    Employee("03", "0001", "01", "1", "张三");
    Show<CGzDeptEmployeeDlg>(&db, [](CGzDeptEmployeeDlg& d) {
        EXPECT_EQ(Chosen(d.m_monthCombo), CString("03"));
        d.m_employeeList.OnPaste();
        EXPECT_EQ(Column(d.m_employeeList, 0), (Texts{"0001", "0012", "3456"}));
        // The pasted rows are selected afterwards, and the one that was there before is not.
        EXPECT_EQ(SelectedTexts(d.m_employeeList), (Texts{"0012", "3456"}));
    });
    EXPECT_TRUE(Asked().empty());
    // The copy takes the department and format chosen in the target, 01 and 1 instead of 02 and 2,
    // but keeps the bank account.
    EXPECT_EQ(Count("Select Count(*) From GzMen Where TT='03' And DW='01' And Fmt='1' And KNO='0012' And "
                    "BANK='6222'"),
              1);

    // Copied from this file's month 03: not into month 03 of it.
    Show<CGzDeptEmployeeDlg>(&db, [](CGzDeptEmployeeDlg& d) {
        Select(d.m_employeeList, {0});
        d.m_employeeList.OnCopy();
        d.m_employeeList.OnPaste();
    });
    // File and month together are compared. The paste above also went from month 03 to month 03,
    // but between two files.
    EXPECT_EQ(Asked(), Texts{"不能执行同月同库复制！"});
    // The mask leaves only the icon bits, so the buttons of the message do not matter here.
    EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, UINT(MB_ICONERROR));
}

TEST_F(GzDeptEmployeeDlgTest, TextsOfAnotherKindPasteNothing) {
    Employee("03", "01", "01", "1");
    const std::string year = dir.file("2023.zpf");
    CDaoDatabase other;
    // Creates a real year file under that path, so that the texts naming it fail for their own
    // defect and not for a missing file.
    MakeOtherYear(other, "2023.zpf");
    other.Close();
    const std::string notYear = dir.file("notes.txt");
    // A proper text is the path, the month and then code, name and bank account for each employee,
    // with a line feed after each piece. The third text has this form with an empty account, so
    // only its path can stop it.
    const CString texts[] = {
        CString(year.c_str()) + "\n03\n05\n孙八\n",         // not a multiple of three
        CString(year.c_str()) + "\n03\n05\n孙八\n6222",     // the last piece has no line feed
        CString(notYear.c_str()) + "\n03\n05\n孙八\n\n",    // no year data file
        "hello",                                            // written elsewhere
    };
    for (const CString& text : texts) {
        Show<CGzDeptEmployeeDlg>(&db, [&](CGzDeptEmployeeDlg& d) {
            // A failed ASSERT leaves only this lambda; the loop goes on with the next text.
            ASSERT_TRUE(SetClipboardText(text, 534, &d));
            d.m_employeeList.OnPaste();
            EXPECT_EQ(d.m_employeeList.GetItemCount(), 1);
        });
    }
    // Such texts are passed over silently, without a message.
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Count("Select Count(*) From GzMen"), 1);
}

TEST_F(GzDeptEmployeeDlgTest, AnEmployeeGivenAnotherFormatIsShownUnderIt) {
    Employee("03", "01", "01", "1", "张三");
    Employee("03", "02", "01", "1", "李四");
    Show<CGzDeptEmployeeDlg>(&db, [this](CGzDeptEmployeeDlg& d) {
        Select(d.m_employeeList, {1});
        Next<CGzEmployeeEditDlg>([](CGzEmployeeEditDlg& e) {
            EXPECT_EQ(e.GetWindowText(), CString("修改员工"));
            // Code and name stand together without a space here, unlike the format combo, which
            // shows "2 生产".
            EXPECT_EQ(Chosen(e.m_deptCombo), CString("01办公室"));
            ASSERT_TRUE(vxtest::ChooseInList(&e.m_formatCombo, 1));
            e.SendMessage(WM_COMMAND, IDOK);
        });
        d.m_employeeList.OnModify();
        // The dialog follows the employee: it switches its own format to the new one, since under
        // format 1 the row just edited would vanish from the list.
        EXPECT_EQ(Chosen(d.m_formatCombo), CString("2 生产"));
        EXPECT_EQ(d.m_employeeList.m_strFormat, CString("2"));
        EXPECT_EQ(Column(d.m_employeeList, 1), Texts{"李四"});
        EXPECT_EQ(SelectedTexts(d.m_employeeList), Texts{"02"});

        // A new employee: the next code over every month; a name is needed.
        Next<CGzEmployeeEditDlg>([](CGzEmployeeEditDlg& e) {
            EXPECT_EQ(Field(e, vxres::IDC_GZ_EMPLOYEE_CODE), CString("03"));
            e.SetDlgItemText(vxres::IDC_GZ_EMPLOYEE_NAME, " ");
            e.SendMessage(WM_COMMAND, IDOK);
            EXPECT_EQ(FocusId(), int(vxres::IDC_GZ_EMPLOYEE_NAME));
            e.SetDlgItemText(vxres::IDC_GZ_EMPLOYEE_CODE, "");
            // The name is still blank, yet the code is what gets refused: the code is checked
            // before the name.
            e.SendMessage(WM_COMMAND, IDOK);
            EXPECT_EQ(FocusId(), int(vxres::IDC_GZ_EMPLOYEE_CODE));
        });
        d.m_employeeList.OnNew();
    });
    EXPECT_EQ(Asked(), (Texts{"姓名不能为空!", "代码不能为空或小于1!"}));
    EXPECT_EQ(Text("Select Trim(Fmt) From GzMen Where TT='03' And KNO='02'"), CString("2"));
    // The note gives code and name before and after. Only the format changed, so both halves read
    // alike. The refused new employee left no note.
    EXPECT_EQ(LogNotes(kDepartmentsLog), Texts{"修改03月份员工：02 李四 为 02 李四"});
}

// 删除 and 清空 from the lists' menus act only on the rows as the lists showed
// them: what another workstation changed or deleted meanwhile is named once
// the deletion has ended, the other rows go, and the lists read their rows
// again.
TEST_F(GzDeptEmployeeDlgTest, DeletingAndClearingActOnlyOnTheRowsShown) {
    // Departments 03 and 04 are there for the deletion: 03 will be gone before it starts, and 04
    // stays unchanged so that it can really go.
    Exec("Insert Into gzDw(KNO,NA) Values('03','仓库')");
    Exec("Insert Into gzDw(KNO,NA) Values('04','食堂')");
    Employee("03", "0012", "01", "1", "张三");
    Employee("03", "0013", "01", "1", "李四");
    Employee("03", "0014", "01", "1", "王五");
    Employee("03", "0015", "01", "1", "赵六");
    // A pay value for 0013, which forbids deleting this employee.
    Value("03", "0013", "01", "1", "01", 10);
    CDaoDatabase other;  // another workstation on the same year file
    other.Open(path.c_str());
    Show<CGzDeptEmployeeDlg>(&db, [&](CGzDeptEmployeeDlg& d) {
        ASSERT_EQ(Column(d.m_deptList, 1), (Texts{"办公室", "车间", "仓库", "食堂"}));
        ASSERT_EQ(Column(d.m_employeeList, 0), (Texts{"0012", "0013", "0014", "0015"}));
        // Changed after the list has read its rows, so the list still shows 车间 for 02 and a row
        // for 03.
        other.Execute("Update gzDw Set NA='机修' Where KNO='02'");
        other.Execute("Delete From gzDw Where KNO='03'");
        Select(d.m_deptList, {1, 2, 3});
        // Of the three selected rows, 02 is refused as changed and 03 as already deleted. Only 04
        // is deleted.
        ChooseFromMenu(prompts, d.m_deptList, 3, vxres::ID_DELETE);
        EXPECT_EQ(Column(d.m_deptList, 1), (Texts{"办公室", "机修"}));

        // 0012 moved to 车间, 0014 deleted and its code given to another person; 0013 has values.
        Select(d.m_deptList, {0});
        other.Execute("Update GzMen Set DW='02' Where KNO='0012'");
        other.Execute("Update GzMen Set NA='孙七' Where KNO='0014'");
        Select(d.m_employeeList, {0, 1, 2, 3});
        ChooseFromMenu(prompts, d.m_employeeList, 0, vxres::ID_DELETE);
        // 0012 now belongs to department 02 and 0015 is deleted. 0014 stays under its new name,
        // because the row no longer matches what was shown.
        EXPECT_EQ(Column(d.m_employeeList, 1), (Texts{"李四", "孙七"}));
        // Refused rows that are still in the list stay selected.
        EXPECT_EQ(SelectedTexts(d.m_employeeList), (Texts{"0013", "0014"}));

        // 清空: 0013's bank account changed since the list read it.
        other.Execute("Update GzMen Set BANK='6222' Where KNO='0013'");
        Select(d.m_employeeList, {0});
        // The answer has to be waiting before the command runs, because the question comes up
        // inside it.
        prompts.messageAnswers.push_back(IDYES);
        ChooseFromMenu(prompts, d.m_employeeList, 0, vxres::ID_GZ_CLEAR_VALUES);
        // The list has read its rows again and shows the new account, although nothing was
        // cleared.
        EXPECT_EQ(Column(d.m_employeeList, 2), (Texts{"6222", ""}));

        // 修改 of an employee deleted there: said, and the list reads its rows again.
        other.Execute("Delete From GzMen Where KNO='0014'");
        Select(d.m_employeeList, {1});
        ChooseFromMenu(prompts, d.m_employeeList, 1, vxres::ID_MODIFY);
        EXPECT_EQ(Column(d.m_employeeList, 0), Texts{"0013"});
    });
    other.Close();
    // The refusals come in row order, department by department and employee by employee. For the
    // clearing, the question comes first and the refusal only after it was answered with yes.
    EXPECT_EQ(Asked(), (Texts{ListRowRefusal("部门02", EListRowChange::kChanged),
                              ListRowRefusal("部门03", EListRowChange::kDeleted),
                              ListRowRefusal("员工0012", EListRowChange::kChanged), "此此职工本月已有工资数据!",
                              ListRowRefusal("员工0014", EListRowChange::kChanged),
                              "数据被清空后，不能恢复！\n\n真的要清空这1个员工的1格式03月份的工资数据吗？",
                              ListRowRefusal("员工0013", EListRowChange::kChanged, "清空"),
                              ListRowRefusal("员工0014", EListRowChange::kDeleted)}));
    EXPECT_EQ(Text("Select RTrim(NA) From gzDw Where KNO='02'"), CString("机修"));
    EXPECT_EQ(Count("Select Count(*) From gzDw"), 2);
    EXPECT_EQ(Count("Select Count(*) From GzMen Where KNO In ('0012','0013')"), 2);
    EXPECT_EQ(Count("Select Count(*) From GzMen Where KNO='0015'"), 0);
    // The value survived the confirmed clearing, since the row of 0013 was out of date.
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='0013'"), 1);
    // Only deletions that took place are logged: 04 and 0015, none of the refused rows.
    EXPECT_EQ(LogNotes(kDepartmentsLog), (Texts{"删除部门：04", "删除03月份员工：0015"}));
}

TEST_F(GzDeptEmployeeDlgTest, TheSummarySelectionNeedsDepartmentsAndLeavesThemAloneWithoutTheRight) {
    Employee("03", "01", "01", "1");
    Employee("05", "02", "02", "2");
    Value("05", "02", "02", "2", "01", 10);
    // Drops the rights from the fixture, leaving the operator only the one inserted next.
    Exec("Delete From PWR");
    Exec("Insert Into PWR(OPNO,PWR) Values('001','0606')");
    Next<CGzSumDlg>([this](CGzSumDlg& d) {
        // Month 03 is offered too, although it has an employee but no pay values.
        EXPECT_EQ(Column(d.m_monthList, 0), (Texts{"03", "05"}));
        EXPECT_EQ(SelectedTexts(d.m_monthList), Texts{"05"});
        EXPECT_EQ(Chosen(d.m_formatCombo), CString("2 生产"));
        EXPECT_EQ(SelectedTexts(d.m_deptList), Texts{"02"});
        // Choosing departments only: nothing that changes them or their values.
        for (UINT id : {vxres::ID_NEW, vxres::ID_MODIFY, vxres::ID_DELETE, vxres::ID_GZ_CLEAR_VALUES})
            EXPECT_FALSE(d.m_deptList.IsCommandEnabled(id)) << id;
        EXPECT_TRUE(d.m_deptList.IsCommandEnabled(vxres::ID_OPEN));
        // Sends the disabled commands straight to the list, as no menu would. They must do
        // nothing, which the counts after the dialog confirm.
        d.m_deptList.SendMessage(WM_COMMAND, vxres::ID_GZ_CLEAR_VALUES);
        d.m_deptList.SendMessage(WM_COMMAND, vxres::ID_DELETE);

        Select(d.m_deptList, {});
        d.SendMessage(WM_COMMAND, IDOK);
        // OK without departments keeps the dialog open, moves the focus to their list and leaves
        // the month and format as chosen.
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusId(), int(vxres::IDC_GZ_SUM_DEPTS));
        EXPECT_EQ(SelectedTexts(d.m_monthList), Texts{"05"});
        EXPECT_EQ(Chosen(d.m_formatCombo), CString("2 生产"));

        // Opening departments chooses them.
        Select(d.m_deptList, {0, 1});
        d.m_deptList.OnOpen();
        EXPECT_TRUE(d.IsEnded());
    });
    CGzSumDlg sum(&db);
    // The members are both proposal and result: the dialog opens on these choices and writes the
    // final ones back.
    sum.m_strMonth = "05";
    sum.m_strFormat = "2";
    sum.m_departments.Add("02");
    EXPECT_EQ(sum.DoModal(), IDOK);
    EXPECT_EQ(Asked(), Texts{"请选择参与数据汇总的部门！"});
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK));
    // The result replaces the proposal. Adding 01 and 02 to the 02 set before would have given
    // three.
    EXPECT_EQ(sum.m_departments.GetSize(), 2);
    EXPECT_EQ(Count("Select Count(*) From GzVal"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzDw"), 2);

    // With the staff right the choosing list clears a month's values of its format.
    Exec("Insert Into PWR(OPNO,PWR) Values('001','0602')");
    Next<CGzSumDlg>([this](CGzSumDlg& d) {
        EXPECT_TRUE(d.m_deptList.IsCommandEnabled(vxres::ID_NEW));
        // Queued ahead of the command, which asks before it clears.
        prompts.messageAnswers.push_back(IDYES);
        d.m_deptList.SendMessage(WM_COMMAND, vxres::ID_GZ_CLEAR_VALUES);
    });
    // The same object is shown again, so it proposes the two departments chosen last time. That is
    // why the question speaks of two.
    sum.DoModal();
    EXPECT_EQ(Asked().back(), CString("数据被清空后，不能恢复！\n\n真的要清空这2个部门的2格式05月份的工资数据吗？"));
    EXPECT_EQ(Count("Select Count(*) From GzVal"), 0);
    // The note lists both selected departments, although only 02 had a value to clear.
    EXPECT_EQ(LogNotes(kDepartmentsLog), Texts{"清空下列部门05月份的数据：01 02"});
}

}  // namespace
