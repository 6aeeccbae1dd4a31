// Every payroll document opened as the operator opens it: the entry selected
// in the payroll's template box and opened, the selection dialog answered,
// the document shown in its frame under the main window, on a real year file
// with the descriptor's tables and the operator's payroll rights.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "docframe/ui/QxTemplateList.h"
#include "docframe/ui/document/FormChildFrm.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "payroll/ui/GzDataType.h"
#include "payroll/ui/GzEditDoc.h"
#include "payroll/ui/GzEditView.h"
#include "payroll/ui/GzOpenAnnualDlg.h"
#include "payroll/ui/GzSelectDeptMonthDlg.h"
#include "payroll/ui/GzSheetDoc.h"
#include "payroll/ui/GzSheetView.h"
#include "payroll/ui/GzSignalSheetDoc.h"
#include "payroll/ui/GzSignalSheetView.h"
#include "payroll/ui/GzSumDlg.h"
#include "payroll/ui/SumGzDoc.h"
#include "payroll/ui/SumGzView.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/MDIFrameWnd.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

using Texts = std::vector<std::string>;

// Opens payroll documents end to end through the template box. SetUp builds a year file with a
// number, a text and a formula item and two employees; a test then queues its dialog answer in
// prompts.modalDrivers, and OpenEntry opens the entry and returns the new document. The answer has
// to be queued first, because the selection dialog runs inside the opening. Results are read from
// cells, from command states caught by this recorder and from the stored rows, while Asked shows
// which messages came up. TearDown closes documents before the frame and the database under them.
class EnableRecorder : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override { enabled = on != FALSE; }
    // Starts as true, so a command whose target never calls Enable reads as enabled.
    bool enabled = true;
};

// The fixture's members are shared by its helpers: payroll, db and main are plain pointers filled
// in SetUp, and a helper that runs SQL needs db to be set already.
class GzTemplateBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        vxres::InstallPayrollResources();
        payroll = static_cast<CGzDataType*>(app.InitializeDataType(std::make_unique<CGzDataType>()));
        const CString path = vxtest::MakeYearFile(app, CString(dir.path().c_str()) + "/账套", 2024);
        // The result 1 means opened; anything else stops SetUp before db is fetched. Operator 101
        // is the one who gets the rights below.
        ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
        db = app.GetCurrentDatabase();
        // The rights go into PWR before ReadRights runs, since the session has already been opened
        // by then and has to read them afresh.
        for (const char* right : {"0604", "0605", "0606", "0608", "0609"})
            Exec(std::string("Insert Into PWR(OPNO,PWR) Values('101','") + right + "')");
        ASSERT_TRUE(app.GetYearFileSession().ReadRights());
        ASSERT_TRUE(CreateDatabase(app.GetParamDatabase(), CString(dir.path().c_str()) + "/vexlor.PST"));
        app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        Exec("Insert Into GzFmt(KNO,Na) Values('1','管理')");
        Exec("Insert Into gzDw(KNO,NA) Values('01','办公室')");
        Exec("Insert Into gzDw(KNO,NA) Values('02','车间')");
        // Item 01 is a plain number, item 02 a text (bSTR 1), and item 03 a formula over item 01:
        // 1000 gives 2000. No value is stored for item 03, so its cell stays empty until something
        // computes it.
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','01','基本','1','0','')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','02','备注','0','1','')");
        Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','03','合计','0','0','#c1*2')");
        Employee("01", "01", "张三");
        Employee("02", "02", "李四");
        Value("01", "01", "01", 1000, "");
        Value("01", "01", "02", 0, "好");
        Value("02", "02", "01", 300, "");
        main = new CMDIFrameWnd;
        // The program's main frame, with its keys (Ctrl+S).
        ASSERT_TRUE(main->LoadFrame(vxres::IDR_MAINFRAME_MENU, WS_OVERLAPPEDWINDOW));
        // Both application pointers get the frame, and TearDown clears both, so neither is left
        // pointing at a destroyed window.
        app.m_pMainWnd = main;
        AfxGetApp()->m_pMainWnd = main;
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "bar", WS_POPUP, CRect(0, 0, 400, 400), nullptr, 0));
        ASSERT_TRUE(payroll->CreatePane(&parent));
    }
    void TearDown() override {
        // A test stopped by a failed ASSERT leaves its document open, so every type opened in
        // these tests is closed here; types without a template are skipped. The events processed
        // afterwards let the closing finish while the main frame still exists.
        for (int type : {145, 146, 147, 148, 170, 171, 172, 173, 177, 178, 179})
            if (CQxDocTemplate* t = payroll->FindDocTemplate(type)) t->CloseAllDocuments();
        vxtest::ProcessEvents();
        // main is null when SetUp stopped early. The frame is never deleted by hand: an MFC frame
        // window deletes itself once its window is destroyed.
        if (main) main->DestroyWindow();
        vxtest::ProcessEvents();
        app.m_pMainWnd = nullptr;
        AfxGetApp()->m_pMainWnd = nullptr;
        if (parent.GetSafeHwnd()) parent.DestroyWindow();
        app.GetYearFileSession().CloseDatabase();
        if (app.GetParamDatabase()->IsOpen()) app.GetParamDatabase()->Close();
    }
    void Exec(const std::string& sql) { db->Execute(sql.c_str()); }
    // A query that throws gives 0, the same answer as no matching rows.
    long Count(const std::string& sql) {
        try {
            return QueryLong(db, sql.c_str());
        } catch (...) {
            return 0;
        }
    }
    // Adds an employee to month 03 and format 1 with an empty bank. The arguments are pasted
    // between quotes, so they must not contain a quote themselves.
    void Employee(const char* code, const char* dept, const char* name) {
        Exec(std::string("Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values('03','") + code + "','" + dept + "','1','" +
             name + "','')");
    }
    // Stores one item's value for month 03 and format 1: my carries a number, sy a text, and the
    // other one is passed as 0 or empty. The department has to match the employee's own, as the
    // calls in SetUp do.
    void Value(const char* code, const char* dept, const char* col, double my, const char* sy) {
        Exec(std::string("Insert Into GzVal(TT,KNO,DW,FMT,COL,My,SY) Values('03','") + code + "','" + dept +
             "','1','" + col + "'," + std::to_string(my) + ",'" + sy + "')");
    }
    // Selects the entry of the type in the box and opens it, as a double click does.
    CQxDoc* OpenEntry(int type) {
        CQxTemplateList& box = *payroll->GetTemplateList();
        // The row is looked up only after the refill, so the index fits the list as it now stands.
        box.Refill();
        const int row = payroll->IndexOfDocEntry(type, 0);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_GE(row, 0) << type;
        // Clears what an earlier opening left selected, so that the wanted row is the only one
        // OnOpen finds.
        for (int r = 0; r < box.GetItemCount(); ++r) box.SetItemState(r, 0, LVIS_SELECTED);
        box.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        CQxDocTemplate* t = payroll->FindDocTemplate(type);
        // OnOpen's outcome is read from the template's document count: if it grew, the last
        // document is the new one; if not, as after a cancel, the result is null.
        const size_t before = t->GetDocuments().size();
        box.OnOpen();
        vxtest::ProcessEvents();
        return t->GetDocuments().size() > before ? dynamic_cast<CQxDoc*>(t->GetDocuments().back()) : nullptr;
    }
    // Answers dialog 910: month 03, format 1, the department rows; what the dialog was preset to.
    void AnswerDeptMonth(std::initializer_list<int> rows, Texts* preset = nullptr) {
        // A copy: the list's own array ends with the call, before the dialog runs.
        prompts.modalDrivers.push_back([deptRows = std::vector<int>(rows), preset](CDialog& d) {
            // The cast to a reference throws when some other dialog comes up, so a wrong dialog
            // cannot be answered by mistake.
            auto& select = dynamic_cast<CGzSelectDeptMonthDlg&>(d);
            // Read before anything is chosen below, or it would show this answer instead of the
            // proposal. The caller's Texts must live until the dialog has run.
            if (preset) *preset = Chosen(select);
            // Index 2 is the third entry, month 03, the month in which the fixture stores its
            // employees and values.
            ASSERT_TRUE(vxtest::ChooseByKeys(&select.m_monthCombo, 2));
            ASSERT_EQ(select.m_monthCombo.GetCurSel(), 2);
            ASSERT_TRUE(vxtest::ChooseByKeys(&select.m_formatCombo, 0));
            ASSERT_EQ(select.m_formatCombo.GetCurSel(), 0);
            // The dialog may come up with departments already selected from the last choice; they
            // are cleared so that only the given rows count.
            for (int i = 0; i < select.m_deptList.GetItemCount(); ++i)
                select.m_deptList.SetItemState(i, 0, LVIS_SELECTED);
            for (int row : deptRows) select.m_deptList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            select.SendMessage(WM_COMMAND, IDOK);
            // A refused OK leaves the dialog open, for example two departments for type 148.
            // Cancel then ends it, so the modal loop returns and OpenEntry gives null.
            if (!select.IsEnded()) select.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }
    void Cancel() {
        prompts.modalDrivers.push_back([](CDialog& d) { d.SendMessage(WM_COMMAND, IDCANCEL); });
    }
    // The month comes first, empty when none is chosen, followed by the first column of each
    // selected department: month 03 with the second department gives 03, 02.
    static Texts Chosen(CGzSelectDeptMonthDlg& select) {
        Texts texts;
        CString text;
        if (select.m_monthCombo.GetCurSel() >= 0) select.m_monthCombo.GetLBText(select.m_monthCombo.GetCurSel(), text);
        texts.push_back(text.GetString());
        for (int i = 0; i < select.m_deptList.GetItemCount(); ++i)
            if (select.m_deptList.GetItemState(i, LVIS_SELECTED)) texts.push_back(select.m_deptList.GetItemText(i, 0).GetString());
        return texts;
    }
    // Looks at the document's first view only and gives null when there is none or it has another
    // class. The document itself must not be null.
    template <typename View>
    static View* ViewOf(CQxDoc* doc) {
        POSITION pos = doc->GetFirstViewPosition();
        return pos ? dynamic_cast<View*>(doc->GetNextView(pos)) : nullptr;
    }
    static bool Enabled(CWnd* target, UINT id) {
        EnableRecorder ui;
        ui.m_nID = id;
        ui.DoUpdate(target, FALSE);
        return ui.enabled;
    }
    // Finds the column through the field number, so tests do not depend on the layout's column
    // order. The text (none) tells a missing column from an empty cell.
    static std::string Cell(CQxDoc* doc, int row, int field) {
        const int column = doc->FindColumnOfField(field);
        return column < 0 ? std::string("(none)") : std::string(doc->rows[row][column].GetString());
    }
    Texts Asked() const {
        Texts texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text.GetString());
        return texts;
    }

    // Declared first and therefore destroyed last: the application goes before the directory that
    // holds its database files.
    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    CGzDataType* payroll = nullptr;
    CDaoDatabase* db = nullptr;
    CMDIFrameWnd* main = nullptr;
    CWnd parent;
};

// The eight sheet types: both departments' rows, the edit types editable and
// computing on F5, the query types refusing both.
TEST_F(GzTemplateBoxTest, EverySheetTypeOpensFromItsEntryWithBothDepartments) {
    for (int type : {145, 177, 178, 179, 146, 170, 171, 172}) {
        SCOPED_TRACE(type);
        // Types 145, 177, 178 and 179 are the edit sheets; 146 and 170 to 172 are the query
        // sheets.
        const bool edit = type == 145 || type >= 177;
        AnswerDeptMonth({0, 1});
        CQxDoc* doc = OpenEntry(type);
        ASSERT_TRUE(dynamic_cast<CGzEditDoc*>(doc));
        auto* view = ViewOf<CGzEditView>(doc);
        ASSERT_TRUE(view);
        EXPECT_TRUE(dynamic_cast<CFormChildFrm*>(view->GetParentFrame()));
        ASSERT_EQ(doc->GetRowCount(), 2);
        EXPECT_EQ(Cell(doc, 0, 97), "01");
        EXPECT_EQ(Cell(doc, 1, 97), "02");
        EXPECT_EQ(Cell(doc, 0, 1), "1000");
        EXPECT_EQ(Cell(doc, 0, 2), "好");
        EXPECT_EQ(Cell(doc, 1, 1), "300");
        EXPECT_EQ(doc->IsReadOnly() != FALSE, !edit);
        EXPECT_EQ(Enabled(view, CGzEditView::kComputeCommand), edit);
        EXPECT_EQ(view->IsCellEditable(0, doc->FindColumnOfField(1), "TEXT") != 0, edit);
        // F5 of the sheet's frame computes the formula items of an edit sheet only.
        view->GetParentFrame()->TranslateAccelerator(VK_F5, false, false, false);
        // 1000 * 2 = 2000 on an edit sheet. A query sheet keeps the empty cell, because no value
        // of item 03 is stored.
        EXPECT_EQ(Cell(doc, 0, 3), edit ? "2000" : "");
        EXPECT_EQ(doc->docEntry.nNumber, 1);  // the format's own layout
        payroll->FindDocTemplate(type)->CloseAllDocuments();
        vxtest::ProcessEvents();
    }
    // Checked once after the loop, so it covers all eight openings and also the closings that
    // follow F5.
    EXPECT_EQ(Asked(), Texts{});
}

// Cancel in any selection dialog opens nothing, and no frame is left behind.
TEST_F(GzTemplateBoxTest, CancelInTheSelectionOpensNothing) {
    for (int type : {145, 146, 147, 148, 173}) {
        SCOPED_TRACE(type);
        Cancel();
        EXPECT_EQ(OpenEntry(type), nullptr);
        EXPECT_EQ(main->MDIGetActive(), nullptr);
    }
    // Each opening must have used up its queued cancel. Without this check a type that never
    // showed its dialog would pass as well, since it too opens nothing.
    EXPECT_TRUE(prompts.modalDrivers.empty());
}

// A closed sheet leaves its choice for the next opening of its type.
TEST_F(GzTemplateBoxTest, ReopeningASheetProposesTheLastChoice) {
    // The first opening picks row 1, department 02. The second picks another row, but its preset
    // is recorded beforehand and so must still name month 03 and department 02.
    AnswerDeptMonth({1});
    CQxDoc* doc = OpenEntry(145);
    ASSERT_TRUE(doc);
    payroll->FindDocTemplate(145)->CloseAllDocuments();
    vxtest::ProcessEvents();
    Texts preset;
    AnswerDeptMonth({0}, &preset);
    ASSERT_TRUE(OpenEntry(145));
    EXPECT_EQ(preset, (Texts{"03", "02"}));
}

// A save through the opened sheet writes the typed value and the computed item.
TEST_F(GzTemplateBoxTest, ASheetOpenedFromTheBoxSavesWhatWasTyped) {
    AnswerDeptMonth({0, 1});
    CQxDoc* doc = OpenEntry(145);
    ASSERT_TRUE(doc);
    auto* view = ViewOf<CGzEditView>(doc);
    ASSERT_TRUE(view);
    const int column = doc->FindColumnOfField(1);
    // Row 1 is employee 02, whose stored pay is 300. The test changes the cell and then reports
    // the change itself, in place of typed keys.
    view->SetCell(1, column, "TEXT", "450");
    view->OnCellChanged("450", 1, column, "TEXT");
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='03' And KNO='02' And COL='01' And My=450"), 1);
    // 450 * 2 = 900, without F5 being pressed before the save. SetUp stored no value for this
    // item, so the row comes from the save.
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='03' And KNO='02' And COL='03' And My=900"), 1);
    // The text of the employee who was not edited has to survive the save.
    EXPECT_EQ(Count("Select Count(*) From GzVal Where TT='03' And KNO='01' And COL='02' And SY='好'"), 1);
    EXPECT_EQ(Asked(), Texts{});
}

// Return after the last employee adds no row: the sheet keeps one row per
// employee through F5 and Ctrl+S, and reopened it shows, totals too, what the
// year file holds. A value without an employee that an earlier release's save
// left in the month goes with the month's next save.
TEST_F(GzTemplateBoxTest, ThePaySheetKeepsOneRowPerEmployeeAndShowsWhatTheFileHolds) {
    Exec("Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1','04','应税所得','0','0','#c1-5000')");
    // A value with empty employee and department codes, which no row of the sheet can show. It
    // makes the stored sum -5000 before the save.
    Exec("Insert Into GzVal(TT,KNO,DW,FMT,COL,My,SY) Values('03','','','1','04',-5000,'')");
    Employee("03", "02", "王五");  // the last row, no pay yet
    // Sums item 04 over the whole month, including values without an employee, so a leftover row
    // shows up as a wrong total.
    const auto stored = [this] {
        return QueryDouble(db, "Select Sum(My) From GzVal Where TT='03' And Fmt='1' And COL='04'");
    };
    // Draws the view into a recording and returns the texts drawn. The total is checked this way
    // because it is not among the document's rows, which are one per employee.
    const auto drawn = [](CGzEditView* view) {
        CDC* dc = view->GetDC();
        view->OnPrepareDC(dc);
        dc->StartRecording();
        view->OnDraw(dc);
        const Texts texts = vxtest::DrawnTexts(dc->GetRecording());
        view->ReleaseDC(dc);
        return texts;
    };
    // Counts whole texts equal to the given one, so a longer number containing it does not match.
    const auto shows = [&](CGzEditView* view, const char* text) {
        const Texts texts = drawn(view);
        return std::count(texts.begin(), texts.end(), std::string(text));
    };
    // The frame must be visible, because the keys below go to the view's widget only once it is
    // active.
    main->ShowWindow(SW_SHOW);
    AnswerDeptMonth({0, 1});
    CQxDoc* doc = OpenEntry(145);
    ASSERT_TRUE(doc);
    auto* view = ViewOf<CGzEditView>(doc);
    ASSERT_TRUE(view);
    ASSERT_EQ(doc->GetRowCount(), 3);
    // The typed digits go to the current cell, so the cursor has to start in the column of item
    // 01.
    ASSERT_EQ(view->m_nCurCol, doc->FindColumnOfField(1));
    // Down to the last employee, his pay typed, Return.
    QWidget* keys = view->GetWidget();
    view->SetFocus();
    ASSERT_TRUE(vxtest::WaitUntilActive(keys));
    vxtest::KeyAsTyped(keys, Qt::Key_Down, Qt::NoModifier, "Down");
    vxtest::KeyAsTyped(keys, Qt::Key_Down, Qt::NoModifier, "Down");
    // Two steps down from row 0 reach row 2, the last employee.
    ASSERT_EQ(view->m_nCurRow, 2);
    vxtest::TextAsTyped(keys, "8000");
    vxtest::KeyAsTyped(keys, Qt::Key_Return, Qt::NoModifier, "Return");
    EXPECT_EQ(Cell(doc, 2, 1), "8000");
    // The document and the view keep separate row counts; neither may grow after Return on the
    // last row.
    EXPECT_EQ(doc->GetRowCount(), 3);
    EXPECT_EQ(view->m_nRows, 3);
    // Nor do the blank-row commands or a text file's rows add one.
    for (UINT id : {vxres::ID_INSERT_LINE_BEFORE, vxres::ID_INSERT_LINE_AFTER, vxres::ID_TEXT_IMPORT})
        EXPECT_FALSE(Enabled(view, id)) << id;
    // F5 computes the employees' rows: -4000, -4700 and 3000, totalled -5700.
    vxtest::KeyAsTyped(keys, Qt::Key_F5, Qt::NoModifier, "F5");
    // Item 04 is pay less 5000: 1000, 300 and 8000 give -4000, -4700 and 3000.
    EXPECT_EQ(Cell(doc, 0, 4) + " " + Cell(doc, 1, 4) + " " + Cell(doc, 2, 4), "-4000 -4700 3000");
    EXPECT_EQ(shows(view, "-5700"), 1);
    // Ctrl+S stores them; the value without an employee is gone.
    EXPECT_DOUBLE_EQ(stored(), -5000);
    vxtest::KeyAsTyped(keys, Qt::Key_S, Qt::ControlModifier, "ctrl+s");
    EXPECT_EQ(Asked(), Texts{});
    EXPECT_FALSE(doc->HasUnsavedEdits());
    EXPECT_EQ(Count("Select Count(*) From GzVal Where KNO=''"), 0);
    EXPECT_DOUBLE_EQ(stored(), -5700);
    // Reopened, the sheet shows what the file holds.
    payroll->FindDocTemplate(145)->CloseAllDocuments();
    vxtest::ProcessEvents();
    AnswerDeptMonth({0, 1});
    doc = OpenEntry(145);
    ASSERT_TRUE(doc);
    view = ViewOf<CGzEditView>(doc);
    ASSERT_TRUE(view);
    ASSERT_EQ(doc->GetRowCount(), 3);
    EXPECT_EQ(Cell(doc, 2, 1), "8000");
    // No F5 was pressed since the reopening, so the total comes from the loaded values.
    EXPECT_EQ(shows(view, "-5700"), 1);
    // Opening and drawing the sheet must leave the stored values as they were.
    EXPECT_DOUBLE_EQ(stored(), -5700);
    EXPECT_EQ(Asked(), Texts{});
}

TEST_F(GzTemplateBoxTest, TheSummaryOpensFromItsEntry) {
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& sum = dynamic_cast<CGzSumDlg&>(d);
        // Selects every month listed. Only month 03 holds values, so the sums equal that month's
        // pay, 1000 and 300.
        for (int i = 0; i < sum.m_monthList.GetItemCount(); ++i)
            sum.m_monthList.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        ASSERT_TRUE(vxtest::ChooseByKeys(&sum.m_formatCombo, 0));
        ASSERT_EQ(sum.m_formatCombo.GetCurSel(), 0);
        for (int i = 0; i < sum.m_deptList.GetItemCount(); ++i)
            sum.m_deptList.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        sum.SendMessage(WM_COMMAND, IDOK);
        if (!sum.IsEnded()) sum.SendMessage(WM_COMMAND, IDCANCEL);
    });
    CQxDoc* doc = OpenEntry(147);
    ASSERT_TRUE(dynamic_cast<CSumGzDoc*>(doc));
    ASSERT_TRUE(ViewOf<CSumGzView>(doc));
    ASSERT_EQ(doc->GetRowCount(), 2);
    EXPECT_EQ(Cell(doc, 0, 97), "01");
    EXPECT_EQ(Cell(doc, 0, 1), "1000");
    EXPECT_EQ(Cell(doc, 1, 1), "300");
    EXPECT_EQ(Cell(doc, 0, 2), "(none)");  // text items are not summed
    EXPECT_TRUE(doc->IsReadOnly());
    EXPECT_EQ(Asked(), Texts{});
}

TEST_F(GzTemplateBoxTest, TheSlipsOpenFromTheirEntryWithOneDepartment) {
    AnswerDeptMonth({0, 1});  // two departments: refused, then cancelled
    EXPECT_EQ(OpenEntry(148), nullptr);
    EXPECT_EQ(Asked(), Texts{"只能选择一个部门!"});
    // Row 1 is department 02 with its one employee, hence one slip whose first text is 300.
    AnswerDeptMonth({1});
    CQxDoc* doc = OpenEntry(148);
    auto* slips = dynamic_cast<CGzSheetDoc*>(doc);
    ASSERT_TRUE(slips);
    auto* view = ViewOf<CGzSheetView>(doc);
    ASSERT_TRUE(view);
    ASSERT_EQ(slips->GetEmployeeCount(), 1);
    EXPECT_EQ(slips->GetSlipTexts(0)[0], CString("300"));
    EXPECT_EQ(view->GetScreenLayout().pages, 1);
    EXPECT_EQ(view->GetCurrentPage(), 0);
    // With a single page there is nothing to move down to.
    EXPECT_FALSE(Enabled(view, vxres::ID_MOVE_DOWN));
    // Still the one message of the refused attempt; the second opening added none.
    EXPECT_EQ(Asked(), Texts{"只能选择一个部门!"});
    // Ctrl+P of the slips' frame asks for the printer (answered: cancelled).
    bool asked = false;
    prompts.printAnswers.push_back([&asked](vx::win::PrintDialogRequest&) {
        asked = true;
        return FALSE;
    });
    // The second flag stands for Ctrl; the F5 call of the sheet test passes it as false.
    EXPECT_TRUE(view->GetParentFrame()->TranslateAccelerator('P', false, true, false));
    vxtest::ProcessEvents();
    EXPECT_TRUE(asked);
}

TEST_F(GzTemplateBoxTest, TheAnnualSheetOpensFromItsEntryAndSteps) {
    // Employee 03 joins department 01 and gets no values, so stepping to him must empty the cells.
    Employee("03", "01", "王五");
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& open = dynamic_cast<CGzOpenAnnualDlg&>(d);
        for (int i = 0; i < open.m_employeeList.GetItemCount(); ++i)
            open.m_employeeList.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        open.SendMessage(WM_COMMAND, IDOK);
        if (!open.IsEnded()) open.SendMessage(WM_COMMAND, IDCANCEL);
    });
    CQxDoc* doc = OpenEntry(173);
    auto* annual = dynamic_cast<CGzSignalSheetDoc*>(doc);
    ASSERT_TRUE(annual);
    auto* view = ViewOf<CGzSignalSheetView>(doc);
    ASSERT_TRUE(view);
    // One row per month: row 2 is month 03 with its 1000, and row 3 is month 04, which has no
    // values.
    ASSERT_EQ(doc->GetRowCount(), 12);
    EXPECT_EQ(Cell(doc, 2, 1), "1000");
    EXPECT_EQ(Cell(doc, 3, 1), "");
    ASSERT_TRUE(annual->GetCurrentEmployee());
    EXPECT_EQ(annual->GetCurrentEmployee()->KNO, CString("01"));
    // Employee 01 is the first of the selection, so only the way down is open.
    EXPECT_FALSE(Enabled(view, vxres::ID_MOVE_UP));
    ASSERT_TRUE(Enabled(view, vxres::ID_MOVE_DOWN));
    // Ctrl+PageDown and Ctrl+PageUp of its frame step as its menu says.
    CFrameWnd* frame = view->GetParentFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->TranslateAccelerator(VK_NEXT, false, true, false));
    // The step goes from 01 to 03 and not to 02, because 03 shares department 01 while 02 belongs
    // to department 02.
    EXPECT_EQ(annual->GetCurrentEmployee()->KNO, CString("03"));
    EXPECT_EQ(Cell(doc, 2, 1), "");
    EXPECT_TRUE(frame->TranslateAccelerator(VK_PRIOR, false, true, false));
    EXPECT_EQ(annual->GetCurrentEmployee()->KNO, CString("01"));
    EXPECT_EQ(Asked(), Texts{});
}

}  // namespace
