#pragma once
// The report module in the application with its main frame, on a real year
// file of 2006 logged in to by operator "002" (with the report exchange
// rights) or another operator the test names: reports stored in the year
// file or written as report files in a temporary folder, message boxes and
// dialogs answered by the test.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/QxMainFrm.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/Dialog.h"
#include "platform/win/DocTemplate.h"
#include "report/designer/QxbbDocCore.h"
#include "report/designer/ui/BbDataType.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbTree.h"
#include "report/grid/QxbbData.h"
#include "support/ReportFiles.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace reporttest {

class ReportDocFixture : public ::testing::Test {
protected:
    explicit ReportDocFixture(const char* operatorNo = "002") : m_operator(operatorNo) {}

    void SetUp() override {
        module = dynamic_cast<CBbDataType*>(app.InitializeDataType(std::make_unique<CBbDataType>()));
        ASSERT_NE(module, nullptr);
        ASSERT_TRUE(CreateDatabase(&app.m_paramDatabase, Path("vexlor.PST")));
        app.m_paramDatabase.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
        yearFile = vxtest::MakeYearFile(app, Path("甲公司"), 2006);
        ASSERT_FALSE(yearFile.IsEmpty());
        {
            CDaoDatabase setup;
            ASSERT_TRUE(OpenDatabase(&setup, yearFile));
            setup.Execute("Insert Into OPR(OPNO,NA,PSD) Values('002','李四','')");
            for (const char* right : {"0303", "0304"})
                setup.Execute(CString("Insert Into PWR(OPNO,PWR) Values('002','") + right + "')");
            setup.Close();
        }
        ASSERT_EQ(app.GetYearFileSession().Open(yearFile, m_operator, FALSE, "zpf"), 1);
        app.GetYearFileSession().ReadRights();
        db = app.GetCurrentDatabase();
        frame = new CQxMainFrm;
        ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        app.m_pMainWnd = frame;
        frame->GetWidget()->resize(1000, 700);
        frame->ShowWindow(SW_SHOW);
        vxtest::ProcessEvents();
    }
    void TearDown() override {
        for (int i = 0; i < app.GetDocTemplateCount(); ++i) app.GetDocTemplateAt(i)->CloseAllDocuments();
        vxtest::ProcessEvents();
        if (frame) frame->DestroyWindow();
        vxtest::ProcessEvents();
        app.m_pMainWnd = nullptr;
        app.GetYearFileSession().CloseDatabase();
        if (app.m_paramDatabase.IsOpen()) app.m_paramDatabase.Close();
    }

    CString Path(const std::string& name) const { return CString(dir.file(name).c_str()); }

    // A grid of the size whose cells hold the texts given, row after row.
    static vxtest::ReportFileContent Content(int columns, int rows, std::vector<CString> cells = {}) {
        vxtest::ReportFileContent c;
        c.columns = columns;
        c.rows = rows;
        c.cells = std::move(cells);
        return c;
    }
    CQxbbData Grid(const vxtest::ReportFileContent& content) {
        const std::string file = dir.file("grid.KVR");
        vxtest::WriteReportFile(file, content);
        CQxbbData g;
        EXPECT_TRUE(g.LoadFile(CString(file.c_str()), FALSE));
        return g;
    }
    // Report nNo in the year file, with its catalogue row.
    void StoreReport(int nNo, const CString& name, const vxtest::ReportFileContent& content) {
        CQxbbData g = Grid(content);
        g.sNa = name;
        g.SaveToDatabase(nNo, CString(), TRUE, db);
    }
    // A child table of a stored report with its values (row after row) and catalogue row.
    void StoreChild(int nNo, const CString& childNo, std::vector<CString> values) {
        CQxbbData g;
        ASSERT_TRUE(g.LoadFromDatabase(nNo, CString(), TRUE, db));
        g.arCellText.SetSize(static_cast<INT_PTR>(g.nColNum) * g.nRowNum);
        for (INT_PTR i = 0; i < g.arCellText.GetSize(); ++i)
            g.arCellText[i] = i < static_cast<INT_PTR>(values.size()) ? values[static_cast<size_t>(i)] : CString();
        g.sTitle = "月";
        g.WriteChildValues(nNo, childNo, TRUE, db);
    }
    // The stored values of a child table, row after row, with its shape.
    std::vector<CString> ChildValues(int nNo, const CString& childNo, int* columns = nullptr, int* rows = nullptr) {
        CQxbbData g;
        EXPECT_TRUE(g.LoadFromDatabase(nNo, CString(), TRUE, db));
        g.arCellText.RemoveAll();
        g.ReadChildValues(nNo, childNo, TRUE, db);
        if (columns) *columns = g.nColNum;
        if (rows) *rows = g.nRowNum;
        std::vector<CString> v;
        for (INT_PTR i = 0; i < g.arCellText.GetSize(); ++i) v.push_back(g.arCellText[i]);
        return v;
    }
    static std::vector<CString> FileCells(const CString& path, int* columns = nullptr, int* rows = nullptr) {
        CQxbbData g;
        EXPECT_TRUE(g.LoadFile(path, FALSE));
        if (columns) *columns = g.nColNum;
        if (rows) *rows = g.nRowNum;
        std::vector<CString> v;
        for (INT_PTR i = 0; i < g.arCellText.GetSize(); ++i) v.push_back(g.arCellText[i]);
        return v;
    }

    CQxbbDoc* OpenDb(int nNo, const CString& childNo = CString(), BOOL readOnly = FALSE) {
        return CBbDataType::OpenReport(nullptr, TRUE, nNo, childNo, readOnly);
    }
    CQxbbDoc* OpenFile(const CString& path, BOOL readOnly = FALSE) {
        return CBbDataType::OpenReport(path, FALSE, -1, CString(), readOnly);
    }
    // Inserts rows as the view's command does: one undoable step that the save carries to the children.
    static void InsertRows(CQxbbDoc& doc, int row, int count) {
        const CQxbbData before = doc.Grid();
        doc.m_core.InsertRows(row, count);
        doc.m_core.RecordStructureStep(before, 0, row, 0, count);
    }
    static void Touch(CQxbbDoc& doc) { doc.m_core.m_nChanges[0] = 1; }
    // Closes the document as its frame does: asks first, then closes when allowed.
    static bool Close(CQxbbDoc* doc) {
        if (!doc->SaveModified()) return false;
        doc->OnCloseDocument();
        vxtest::ProcessEvents();
        return true;
    }
    std::vector<CString> Messages() const {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    template <typename Dlg>
    void Drive(std::function<void(Dlg&)> work) {
        prompts.modalDrivers.push_back([work](CDialog& d) { work(dynamic_cast<Dlg&>(d)); });
    }
    int Count(const char* sql) { return QueryLong(db, sql); }
    CQxbbTree& Tree() { return *module->GetTree(); }

    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    CBbDataType* module = nullptr;
    CQxMainFrm* frame = nullptr;
    CDaoDatabase* db = nullptr;
    CString yearFile;

private:
    CString m_operator;
};

}  // namespace reporttest
