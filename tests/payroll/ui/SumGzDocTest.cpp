// The payroll summary on a real year file, opened as its template does
// (summary selection, layout, rows): which departments make rows, their
// head counts and sums, text items left out, a format without items.
#include <gtest/gtest.h>

#include <string>

#include "app/QxWinApp.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "payroll/PayrollFixture.h"
#include "payroll/PayrollTables.h"
#include "payroll/ui/GzSumDlg.h"
#include "payroll/ui/PayrollDocFixture.h"
#include "payroll/ui/SumGzDoc.h"
#include "payroll/ui/SumGzView.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// Opens the payroll summary without the template box and checks its rows, sums and refusals. SetUp
// adds formats, departments, employees and values to the base fixture's year file. Open then binds
// the document, queues the dialog answer, and runs selection, layout and loading in that order
// before the view is shown. The tests read the result by field number through Cell, or look at the
// layout's formulas directly.
class SumGzDocTest : public payrolltest::PayrollDocFixture<CSumGzDoc, CSumGzView> {
protected:
    void SetUp() override {
        PayrollDocFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before db is used.
        if (HasFatalFailure()) return;
        Exec("Insert Into GzFmt(KNO,Na) Values('1','管理')");
        Exec("Insert Into GzFmt(KNO,Na) Values('2','文字')");
        Exec("Insert Into GzFmt(KNO,Na) Values('3','空')");
        Exec("Insert Into gzDw(KNO,NA) Values('01','办公室')");
        Exec("Insert Into gzDw(KNO,NA) Values('02','仓库')");
        Exec("Insert Into gzDw(KNO,NA) Values('03','车间')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','01','基本','1','0','')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','02','备注','0','1','')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('2','01','备注','0','1','')");
        // Department 01 has two employees of format 1, department 02 has one without values, and
        // department 03 has only one of format 2.
        Employee("01", "01", "1");
        Employee("02", "01", "1");
        Employee("03", "02", "1");
        Employee("04", "03", "2");
        Value("01", "01", 100.5);
        Value("02", "01", 200);
    }
    void Employee(const char* code, const char* dept, const char* fmt) {
        Exec(std::string("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('03','") + code + "','" + dept + "','" + fmt +
             "','某','')");
    }
    // Writes to format 1 and item 01 only, the item the summary adds up.
    void Value(const char* code, const char* dept, double my) {
        Exec(std::string("Insert Into GzVal(TT,KNO,DW,FMT,COL,My,SY) Values('03','") + code + "','" + dept +
             "','1','01'," + std::to_string(my) + ",'')");
    }
    // Chooses month 03, the format row and the department rows; false when the opening was refused.
    bool Open(int formatRow, std::initializer_list<int> deptRows) {
        BindEntry(147, CDocEntry(0, "工资汇总表", "按部门汇总工资表", 1, "0606", 642, 0));
        // Copying an initializer_list does not copy its array. That holds here because the dialog
        // runs inside QueryOpen, while the caller's list is still alive.
        prompts.modalDrivers.push_back([=](CDialog& d) {
            auto& sum = dynamic_cast<CGzSumDlg&>(d);
            for (int i = 0; i < sum.m_monthList.GetItemCount(); ++i) sum.m_monthList.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
            ASSERT_TRUE(vxtest::ChooseByKeys(&sum.m_formatCombo, formatRow));
            ASSERT_EQ(sum.m_formatCombo.GetCurSel(), formatRow);
            for (int i = 0; i < sum.m_deptList.GetItemCount(); ++i) sum.m_deptList.SetItemState(i, 0, LVIS_SELECTED);
            for (int row : deptRows) sum.m_deptList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            sum.SendMessage(WM_COMMAND, IDOK);
        });
        // A refused selection stops here, before any layout is built or view shown.
        if (!doc.QueryOpen(1)) return false;
        doc.BuildFromTemplate();
        doc.LoadData();
        vxtest::ShowDocumentView(host, view, doc, CSize(900, 500));
        return true;
    }
};

TEST_F(SumGzDocTest, ChosenDepartmentsWithEmployeesOfTheFormatMakeRowsWithCountsAndSums) {
    ASSERT_TRUE(Open(0, {0, 2}));
    // Department 03 has employees of format 2 only.
    ASSERT_EQ(doc.GetRowCount(), 1);
    EXPECT_EQ(Cell(0, 97), "01");
    // 100.5 + 200 = 300.5, the pay of both employees of department 01.
    EXPECT_EQ(Cell(0, 1), "300.5");
    EXPECT_EQ(Cell(0, 2), "(none)");  // text items have no column
    EXPECT_EQ(doc.GetNameExtra(0), CString("办公室"));
    EXPECT_EQ(doc.GetSettings()[2], CString("0103"));
    CFormHeadNote time;
    time.sNote = "工资时间";
    view.GetFieldValue(time);
    EXPECT_EQ(time.sWords, CString("2024年03月"));
    EXPECT_EQ(doc.SaveData(0), 1);
}

TEST_F(SumGzDocTest, ADepartmentWithoutValuesShowsItsHeadCountAndEmptyItems) {
    ASSERT_TRUE(Open(0, {1}));
    // The stored layout shows the head count now.
    Exec("Update QxFormFormula Set nType=199 Where nFlag=147 And nForm=1 And nType=99");
    // The changed layout is only in the database; the document must be rebuilt from it and its
    // rows loaded again before the new column can show.
    doc.BuildFromTemplate();
    doc.LoadData();
    ASSERT_EQ(doc.GetRowCount(), 1);
    // Employee 03 is counted although he has no values, and his missing pay shows as an empty
    // cell, not as 0.
    EXPECT_EQ(Cell(0, 99), "1");
    EXPECT_EQ(Cell(0, 1), "");
}

TEST_F(SumGzDocTest, TextItemsOnlyLeaveTheDepartmentColumnsAndNoItemsRefuse) {
    ASSERT_TRUE(Open(1, {2}));
    int items = 0;
    // The last two digits of nType are the field number, so 199 counts as field 99. Fields from 97
    // up are the department columns, and lower ones are items.
    for (INT_PTR i = 0; i < doc.formTemplate.formulas.GetSize(); ++i)
        if (doc.formTemplate.formulas[i].nType % 100 < 97) ++items;
    EXPECT_EQ(items, 0);
    EXPECT_EQ(doc.formTemplate.formulas.GetSize(), 3);
    EXPECT_EQ(Cell(0, 97), "03");

    // Format row 2 is format 3, which has no items at all. Format 2 above has a text item and
    // therefore still opens.
    EXPECT_FALSE(Open(2, {0}));
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back().text, CString("请先定义工资项目！"));
}

}  // namespace
