// The annual sheet of one employee on a real year file, opened as its
// template does (dialog 951) and driven through its view: the months and
// their values, formula columns computed month by month, stepping through
// the chosen employees, a hidden month column, and a file without departments.
#include <gtest/gtest.h>

#include <string>

#include "app/QxWinApp.h"
#include "app/YearFileFixture.h"
#include "payroll/PayrollTables.h"
#include "payroll/ui/GzOpenAnnualDlg.h"
#include "payroll/ui/GzSignalSheetDoc.h"
#include "payroll/ui/GzSignalSheetView.h"
#include "payroll/ui/PayrollDocFixture.h"
#include "platform/win/CmdUI.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

class GzSignalSheetDocTest : public payrolltest::PayrollDocFixture<CGzSignalSheetDoc, CGzSignalSheetView> {
protected:
    void SetUp() override {
        PayrollDocFixture::SetUp();
        if (HasFatalFailure()) return;
        Exec("Insert Into GzFmt(KNO,Na) Values('1','管理')");
        Exec("Insert Into gzDw(KNO,NA) Values('01','办公室')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','01','基本','0','0','')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','02','奖金','0','0','')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','03','津贴','0','0','')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','04','小计','0','0','#c01+#c02')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','05','合计','0','0','#c1:#c3')");
        for (const char* month : {"01", "02", "03"}) {
            Exec(std::string("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('") + month + "','01','01','1','张三','')");
            Value(month, "01", "01", 100);
            Value(month, "01", "02", 20.5);
            Value(month, "01", "03", 1);
        }
        Exec("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('03','02','01','1','李四','')");
        Value("03", "02", "01", 7);
    }
    void Value(const char* month, const char* code, const char* col, double my) {
        Exec(std::string("Insert Into GzVal(TT,KNO,DW,FMT,COL,My,SY) Values('") + month + "','" + code + "','01','1','" +
             col + "'," + std::to_string(my) + ",'')");
    }
    // Chooses department 01 and the employee rows; false when the opening was refused.
    bool Open(std::initializer_list<int> employeeRows) {
        BindEntry(173, CDocEntry(0, "个人年度工资表", "查询个人年度工资表", 1, "0609", 632, 1));
        prompts.modalDrivers.push_back([=](CDialog& d) {
            auto& open = dynamic_cast<CGzOpenAnnualDlg&>(d);
            if (open.IsEnded()) return;
            for (int row : employeeRows) open.m_employeeList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            open.SendMessage(WM_COMMAND, IDOK);
            if (!open.IsEnded()) open.SendMessage(WM_COMMAND, IDCANCEL);
        });
        if (!doc.QueryOpen(1)) return false;
        doc.BuildFromTemplate();
        // Items 04 and 05 computed on this sheet, as the template properties set them.
        for (INT_PTR i = 0; i < doc.formTemplate.formulas.GetSize(); ++i) {
            CFormFormula& f = doc.formTemplate.formulas[i];
            if (f.nType % 100 == 4 || f.nType % 100 == 5) {
                CString name, type, align, formula;
                int kind = 0, scale = 0, total = 0;
                CFormFormula::ParseDescriptor(f.sFormula, name, type, align, kind, formula, scale, total);
                f.SetDescriptor(name, type, align, CFormFormula::kFormula, formula, scale, total);
                f.nType = f.nType % 100 + 100;
            }
        }
        doc.BuildColumns();
        doc.LoadData();
        vxtest::ShowDocumentView(host, view, doc, CSize(1000, 600));
        return true;
    }
    std::string FormulaCell(int row, int item) {
        // The formula columns hold no field code: found by their captions' order after the items.
        int seen = 0;
        for (int c = 0; c < doc.nColCount; ++c) {
            if (doc.colKinds[doc.colIndex[c]] != CFormFormula::kFormula) continue;
            if (++seen == item) return doc.rows[row][c].GetString();
        }
        return "(none)";
    }
};

TEST_F(GzSignalSheetDocTest, MonthsShowTheirValuesAndFormulasAreComputedForEveryMonth) {
    ASSERT_TRUE(Open({0, 1}));
    ASSERT_EQ(doc.GetRowCount(), 12);
    EXPECT_EQ(Cell(0, 97), "1");
    EXPECT_EQ(Cell(11, 97), "12");
    EXPECT_EQ(Cell(2, 1), "100");
    EXPECT_EQ(Cell(2, 2), "20.5");
    EXPECT_EQ(Cell(3, 1), "");
    // #c01+#c02 and #c1:#c3, from each month's stored values; empty where they are zero.
    EXPECT_EQ(FormulaCell(0, 1), "120.5");
    EXPECT_EQ(FormulaCell(0, 2), "121.5");
    EXPECT_EQ(FormulaCell(5, 1), "");
    CFormHeadNote name;
    name.sNote = "姓名";
    view.GetFieldValue(name);
    EXPECT_EQ(name.sWords, CString("(01)张三"));

    // Two employees: back is off on the first, forward on the second.
    EXPECT_FALSE(Enabled(vxres::ID_MOVE_UP));
    EXPECT_TRUE(Enabled(vxres::ID_MOVE_DOWN));
    view.OnNextEmployee();
    EXPECT_EQ(doc.m_nCurrent, 1);
    EXPECT_FALSE(Enabled(vxres::ID_MOVE_DOWN));
    EXPECT_TRUE(Enabled(vxres::ID_MOVE_UP));
    EXPECT_EQ(Cell(2, 1), "7");
    EXPECT_EQ(Cell(0, 1), "");
    EXPECT_EQ(FormulaCell(2, 2), "7");
}

TEST_F(GzSignalSheetDocTest, AHiddenMonthColumnShowsNoRows) {
    ASSERT_TRUE(Open({0}));
    for (INT_PTR i = 0; i < doc.formTemplate.formulas.GetSize(); ++i)
        if (doc.formTemplate.formulas[i].nType == 197) doc.formTemplate.formulas[i].nType = 97;
    doc.BuildColumns();
    doc.LoadData();
    EXPECT_EQ(doc.GetRowCount(), 0);
}

TEST_F(GzSignalSheetDocTest, TheChoiceNeedsAnEmployeeAndADepartment) {
    EXPECT_FALSE(Open({}));
    Exec("Delete From gzDw");
    EXPECT_FALSE(Open({}));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, CString("未选择员工！"));
    EXPECT_EQ(prompts.messages[1].text, CString("未定义部门！"));
}

}  // namespace
