// The pay sheet on a real year file, opened as its template does (selection
// dialog, layout, rows) and driven through its view: the rows of two
// departments, what a save writes and leaves, the query types, the footer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/QxWinApp.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "core/util/ClipboardText.h"
#include "payroll/PayrollFixture.h"
#include "payroll/PayrollTables.h"
#include "payroll/ui/GzEditDoc.h"
#include "payroll/ui/GzEditView.h"
#include "payroll/ui/GzSelectDeptMonthDlg.h"
#include "payroll/ui/PayrollDocFixture.h"
#include "core/db/DbFiles.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/win/DC.h"
#include "platform/win/System.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

using Texts = std::vector<std::string>;

class GzEditDocTest : public payrolltest::PayrollDocFixture<CGzEditDoc, CGzEditView> {
protected:
    void SetUp() override {
        PayrollDocFixture::SetUp();
        if (HasFatalFailure()) return;
        previous = vx::payroll::SetPayrollSession(&session);
        Exec("Insert Into PWR(OPNO,PWR) Values('001','0604')");
        Exec("Insert Into GzFmt(KNO,Na) Values('1','管理')");
        Exec("Insert Into gzDw(KNO,NA) Values('01','办公室')");
        Exec("Insert Into gzDw(KNO,NA) Values('03','车间')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','01','基本','1','0','')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','02','备注','0','1','')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','03','合计','0','0','#c1*2')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','04','津贴','0','0','')");
        Employee("02", "03", "李四");
        Employee("01", "01", "张三");
        Employee("03", "01", "王五");
        Value("01", "01", "01", 1000, "");
        Value("01", "01", "02", 0, "好");
        Value("03", "03", "04", 77, "");  // item 04 will be hidden
    }
    void TearDown() override {
        PayrollDocFixture::TearDown();
        vx::payroll::SetPayrollSession(previous);
    }
    long Count(const std::string& sql) { return QueryLong(db, sql.c_str()); }
    void Employee(const char* code, const char* dept, const char* name) {
        Exec(std::string("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('03','") + code + "','" + dept + "','1','" +
             name + "','')");
    }
    void Value(const char* code, const char* dept, const char* col, double my, const char* sy) {
        Exec(std::string("Insert Into GzVal(TT,KNO,DW,FMT,COL,My,SY) Values('03','") + code + "','" + dept +
             "','1','" + col + "'," + std::to_string(my) + ",'" + sy + "')");
    }
    // Opens a sheet of the type on month 03, format 1 and the departments, as its template does.
    void Open(int type, std::initializer_list<int> deptRows) {
        BindEntry(type, CDocEntry(0, "工资表", "工资表", 1, "0604", 605, 0));
        prompts.modalDrivers.push_back([deptRows](CDialog& d) {
            auto& select = dynamic_cast<CGzSelectDeptMonthDlg&>(d);
            ASSERT_TRUE(vxtest::ChooseByKeys(&select.m_monthCombo, 2));
            ASSERT_EQ(select.m_monthCombo.GetCurSel(), 2);
            ASSERT_TRUE(vxtest::ChooseByKeys(&select.m_formatCombo, 0));
            ASSERT_EQ(select.m_formatCombo.GetCurSel(), 0);
            for (int i = 0; i < select.m_deptList.GetItemCount(); ++i) select.m_deptList.SetItemState(i, 0, LVIS_SELECTED);
            for (int row : deptRows) select.m_deptList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            select.SendMessage(WM_COMMAND, IDOK);
        });
        ASSERT_EQ(doc.QueryOpen(1), 1);
        doc.BuildFromTemplate();
        doc.LoadData();
        vxtest::ShowDocumentView(host, view, doc, CSize(1000, 600));
    }
    void Type(int row, int field, const char* text) {
        const int column = doc.FindColumnOfField(field);
        view.SetCell(row, column, "TEXT", text);
        view.OnCellChanged(text, row, column, "TEXT");
    }
    CString Field(const char* prompt) {
        for (INT_PTR i = 0; i < doc.formTemplate.headNotes.GetSize(); ++i) {
            CFormHeadNote note = doc.formTemplate.headNotes[i];
            if (note.sNote != prompt) continue;
            view.GetFieldValue(note);
            return note.sWords;
        }
        return "(none)";
    }
    Texts Asked() const {
        Texts texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text.GetString());
        return texts;
    }

    payrolltest::TestSession session;
    IPayrollSession* previous = nullptr;
};

TEST_F(GzEditDocTest, TwoDepartmentsShowTheirRowsInCodeOrderAndASaveRewritesOnlyShownItems) {
    // Item 04 hidden in the stored layout of format 1.
    Open(145, {0, 1});
    Exec("Update QxFormFormula Set nType=4 Where nFlag=145 And nForm=1 And nType=104");
    doc.BuildFromTemplate();
    doc.LoadData();
    EXPECT_EQ(doc.GetRowCount(), 3);
    EXPECT_EQ(Cell(0, 97) + Cell(1, 97) + Cell(2, 97), "010203");
    EXPECT_EQ(doc.GetExtra(1, CGzEditDoc::kDeptExtra), CString("03"));
    EXPECT_EQ(doc.GetExtra(1, CGzEditDoc::kNameExtra), CString("李四"));  // no name column
    // Without a name column the code column shows the name; the code stays the row's.
    {
        CDC* dc = view.GetDC();
        view.OnPrepareDC(dc);
        dc->StartRecording();
        EXPECT_EQ(view.DrawCellCustom(dc, 1, doc.FindColumnOfField(97), "TEXT"), 1);
        const Texts drawn = vxtest::DrawnTexts(dc->GetRecording());
        view.ReleaseDC(dc);
        EXPECT_EQ(drawn, Texts{"李四"});
        // ... and its header says so.
        dc = view.GetDC();
        view.OnPrepareDC(dc);
        dc->StartRecording();
        view.OnDraw(dc);
        const Texts all = vxtest::DrawnTexts(dc->GetRecording());
        view.ReleaseDC(dc);
        EXPECT_NE(std::find(all.begin(), all.end(), "姓名"), all.end());
        EXPECT_EQ(std::find(all.begin(), all.end(), "代码"), all.end());
    }
    EXPECT_EQ(Cell(0, 1), "1000");
    EXPECT_EQ(Cell(0, 2), "好");
    EXPECT_EQ(Cell(1, 1), "");  // no values: empty, not 0
    EXPECT_EQ(Cell(2, 4), "(none)");
    EXPECT_EQ(Field("部门"), CString(""));
    EXPECT_EQ(Field("工资时间"), CString("2024年03月"));
    EXPECT_TRUE(view.IsCellEditable(0, doc.FindColumnOfField(1), "TEXT"));
    EXPECT_FALSE(view.IsCellEditable(0, doc.FindColumnOfField(97), "TEXT"));

    Type(1, 1, "0.0004");
    Type(2, 1, "-0.001");
    Type(1, 2, "一二三四五六七八九十一二三四五六七八九十");  // 40 bytes, all the item holds
    // The hidden item stops the formula items, which is told; the save goes on with the cells as they are.
    ASSERT_EQ(doc.SaveData(0), 1);
    EXPECT_EQ(Asked(), Texts{"当前工资表的栏不完整，不能生成计算栏！"});
    EXPECT_EQ(Count("Select Count(*) From GzVal Where COL='03'"), 0);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='01' And COL='01' And My=1000"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='02' And COL='01'"), 0);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='03' And COL='01' And DW='01' And My=-0.001"), 1);
    EXPECT_EQ(QueryText(db, "Select Trim(Sy) From GzVal Where KNO='02' And COL='02'"),
              CString("一二三四五六七八九十一二三四五六七八九十"));
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='03' And COL='02'"), 0);
    // The hidden item's value stays.
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='03' And COL='04' And My=77"), 1);
}

// A pay text holds 40 bytes. Its cell takes no more while typing or pasting, with a beep, also
// where the layout lets the column edit 60 characters; the save stores what the cells show. A
// longer text put into a cell by other means is refused by the save, never cut.
TEST_F(GzEditDocTest, APayTextCellTakesAtMostItsFortyBytesAndTheSaveStoresWhatItShows) {
    Open(145, {0, 1});
    Exec("Update QxFormFormula Set nFact=4060 Where nFlag=145 And nForm=1 And nType=102");
    doc.BuildFromTemplate();
    doc.LoadData();
    view.OnInitialUpdate();
    ASSERT_EQ(doc.GetRowCount(), 3);
    const int column = doc.FindColumnOfField(2);
    ASSERT_GE(column, 0);
    const auto clickCell = [&](int row) {
        const CRect cell = view.GetCellRect(row, column, "TEXT", nullptr);
        vxtest::LeftClick(&view, cell.CenterPoint());
        ASSERT_EQ(view.m_nCurRow, row);
        ASSERT_EQ(view.m_nCurCol, column);
    };
    const auto drawn = [&] {
        CDC* dc = view.GetDC();
        view.OnPrepareDC(dc);
        dc->StartRecording();
        view.OnDraw(dc);
        const Texts texts = vxtest::DrawnTexts(dc->GetRecording());
        view.ReleaseDC(dc);
        return texts;
    };
    const auto shows = [&](const std::string& text) {
        const Texts all = drawn();
        return std::find(all.begin(), all.end(), text) != all.end();
    };
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFG";  // 43 bytes
    const std::string pasted = "一二三四五六七八九十一二三四五六七八九十一二三";  // 46 bytes

    // Typed: the 41st byte on is refused with a beep.
    clickCell(1);
    int beeps = vx::win::MessageBeepCount();
    vxtest::TypeText(&view, typed.c_str());
    EXPECT_EQ(Cell(1, 2), typed.substr(0, 40));
    EXPECT_GT(vx::win::MessageBeepCount(), beeps);
    // Pasted (Ctrl+V): what fits goes in, in whole characters, with a beep.
    clickCell(2);
    ASSERT_TRUE(SetClipboardText(pasted.c_str(), 1, &view));
    beeps = vx::win::MessageBeepCount();
    vxtest::PressKey(&view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Cell(2, 2), pasted.substr(0, 40));
    EXPECT_GT(vx::win::MessageBeepCount(), beeps);
    // A full cell takes no more typing.
    beeps = vx::win::MessageBeepCount();
    vxtest::TypeText(&view, "x");
    EXPECT_EQ(Cell(2, 2), pasted.substr(0, 40));
    EXPECT_GT(vx::win::MessageBeepCount(), beeps);
    EXPECT_TRUE(shows(typed.substr(0, 40)));
    EXPECT_TRUE(shows(pasted.substr(0, 40)));

    ASSERT_EQ(doc.SaveData(0), 1);
    EXPECT_EQ(QueryText(db, "Select RTrim(Sy) From GzVal Where KNO='02' And COL='02'"), CString(typed.substr(0, 40).c_str()));
    EXPECT_EQ(QueryText(db, "Select RTrim(Sy) From GzVal Where KNO='03' And COL='02'"), CString(pasted.substr(0, 40).c_str()));

    // One byte more, put in as no key or paste would: the save refuses it whole and writes nothing.
    Type(2, 2, (pasted.substr(0, 40) + "A").c_str());
    const long before = Count("Select Count(*) From GzVal");
    EXPECT_EQ(doc.SaveData(0), 0);
    EXPECT_EQ(Asked().back(), "员工03 王五的“备注”栏文字长于40个字节（一个汉字占2个字节），不能存盘！");
    EXPECT_EQ(Count("Select Count(*) From GzVal"), before);
    EXPECT_EQ(QueryText(db, "Select RTrim(Sy) From GzVal Where KNO='03' And COL='02'"), CString(pasted.substr(0, 40).c_str()));
}

TEST_F(GzEditDocTest, AQuerySheetShowsTheRowsButNeitherEditsComputesNorSaves) {
    Open(146, {0});
    EXPECT_EQ(doc.GetRowCount(), 2);
    EXPECT_EQ(Field("部门"), CString("办公室"));
    EXPECT_FALSE(view.IsCellEditable(0, doc.FindColumnOfField(1), "TEXT"));
    EXPECT_FALSE(view.IsContextCommandEnabled(CGzEditView::kComputeCommand));
    view.OnComputeFormulas();
    EXPECT_EQ(Cell(0, 3), "");
    const long before = Count("Select Count(*) From GzVal");
    EXPECT_EQ(doc.SaveData(0), 1);
    EXPECT_EQ(Asked(), Texts{"该文档是只读的，不能存盘！"});
    EXPECT_EQ(Count("Select Count(*) From GzVal"), before);
    EXPECT_EQ(doc.GetExportFileName(), CString("A:\\办公室_03月.TXT"));
    // The export proposes that name in its own folder.
    EXPECT_EQ(view.ProposedExportName(), CString("办公室_03月"));
}

TEST_F(GzEditDocTest, WithCodeAndNameShownTheFooterCountsThePeople) {
    Open(145, {0, 1});
    Exec("Update QxFormFormula Set nType=198 Where nFlag=145 And nForm=1 And nType=98");
    doc.BuildFromTemplate();
    doc.LoadData();
    EXPECT_EQ(Cell(0, 98), "张三");
    EXPECT_TRUE(view.IsContextCommandEnabled(CGzEditView::kComputeCommand));
    view.OnComputeFormulas();
    EXPECT_EQ(Cell(0, 3), "2000");
    ASSERT_EQ(doc.SaveData(0), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='03' And KNO='01' And COL='03' And My=2000"), 1);
    CDC* dc = view.GetDC();
    view.OnPrepareDC(dc);
    dc->StartRecording();
    view.ComputeTotals(dc);
    view.DrawTotalLabels(dc);
    const Texts drawn = vxtest::DrawnTexts(dc->GetRecording());
    view.ReleaseDC(dc);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "合计"), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "3人"), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "2000"), drawn.end());
}

TEST_F(GzEditDocTest, ALayoutWithoutTheCodeColumnRefusesToSaveAndDeletesNothing) {
    Open(145, {0, 1});
    Exec("Delete From QxFormFormula Where nFlag=145 And nForm=1 And nType In (97,197)");
    doc.BuildFromTemplate();
    doc.LoadData();
    const long before = Count("Select Count(*) From GzVal");
    EXPECT_EQ(doc.SaveData(0), 0);
    EXPECT_EQ(Asked(), Texts{"工资表格式中没有代码栏，不能存盘！"});
    EXPECT_EQ(Count("Select Count(*) From GzVal"), before);
}

TEST_F(GzEditDocTest, ASaveWithoutTheEditRightChangesNoValue) {
    Open(145, {0, 1});
    Exec("Delete From PWR Where OPNO='001'");
    Type(0, 1, "5");
    EXPECT_EQ(doc.SaveData(0), 0);
    EXPECT_EQ(Asked().back(), "您无此项操作权限！");
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='01' And COL='01' And My=1000"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal"), 3);
}

// Another workstation adds an employee to the department and enters his pay
// after this page was loaded: the page's save is refused with a message that
// says to reopen the sheet, his pay stays, and the page keeps what was typed.
TEST_F(GzEditDocTest, ASaveAfterAnotherWorkstationsSaveIsRefusedAndThePageKeepsItsCells) {
    Open(145, {0});
    ASSERT_EQ(doc.GetRowCount(), 2);
    Type(0, 1, "1500");
    {
        CDaoWorkspace otherSession;
        CDaoDatabase other(&otherSession);
        ASSERT_TRUE(OpenDatabase(&other, app.GetYearFileSession().GetFilePath()));
        other.Execute("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('03','05','01','1','赵六','')");
        other.Execute("Insert Into GzVal(TT,KNO,DW,FMT,COL,My,SY) Values('03','05','01','1','01',800,'')");
        other.Close();
    }
    EXPECT_EQ(doc.SaveData(0), 0);
    EXPECT_EQ(Asked(), Texts{"部门01 办公室在03月的工资在本页读出之后已被修改（其他工作站存盘或复制月份），"
                             "本页没有存盘，请重新打开工资表！"});
    EXPECT_EQ(Cell(0, 1), "1500");
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='05' And My=800"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='01' And COL='01' And My=1000"), 1);
    // Reopened, the sheet shows the newcomer and saves.
    doc.BuildFromTemplate();
    doc.LoadData();
    ASSERT_EQ(doc.GetRowCount(), 3);
    Type(0, 1, "1500");
    EXPECT_EQ(doc.SaveData(0), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='01' And COL='01' And My=1500"), 1);
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO='05' And My=800"), 1);
}

TEST_F(GzEditDocTest, TheNextOpeningProposesTheLastChoice) {
    Open(145, {0, 1});
    ASSERT_EQ(doc.GetSettings().GetSize(), 4);
    EXPECT_EQ(doc.GetSettings()[0] + doc.GetSettings()[1] + doc.GetSettings()[2] + doc.GetSettings()[3],
              CString("0310103"));
    // Closing stores the choice under template 0, where the next sheet of the type reads it.
    EXPECT_EQ(doc.docEntry.nNumber, 1);
    if (view.GetSafeHwnd()) view.DestroyWindow();
    doc.RemoveView(&view);
    doc.OnCloseDocument();
    EXPECT_EQ(doc.docEntry.nNumber, 0);
    CGzEditDoc next;
    next.m_bAutoDelete = FALSE;
    next.nFlag = 145;
    next.BindTemplate();
    std::vector<int> selected;
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& select = dynamic_cast<CGzSelectDeptMonthDlg&>(d);
        for (int i = 0; i < select.m_deptList.GetItemCount(); ++i)
            if (select.m_deptList.GetItemState(i, LVIS_SELECTED)) selected.push_back(i);
        EXPECT_EQ(select.m_monthCombo.GetCurSel(), 2);
        EXPECT_EQ(select.m_formatCombo.GetCurSel(), 0);
        select.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(next.QueryOpen(1), 0);
    EXPECT_EQ(selected, (std::vector<int>{0, 1}));
}

}  // namespace
