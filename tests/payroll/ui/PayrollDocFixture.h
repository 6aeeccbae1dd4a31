#pragma once
// A payroll document on a real year file: the program's and the document
// frames' resources, year 2024 opened by operator 101 with the payroll's
// tables, the parameter file with its settings table, the document, its view
// and the window that hosts it, and the helpers that bind the document to its
// template entry and read its cells and command states.

#include <gtest/gtest.h>

#include <string>

#include "app/QxWinApp.h"
#include "app/YearFileFixture.h"
#include "docframe/document/DocEntry.h"
#include "payroll/PayrollTables.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Wnd.h"
#include "res/ModuleTables.h"
#include "res/ProgramResources.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace payrolltest {

// Records whether a command's update handler enabled it.
class EnableRecorder : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override { enabled = on != FALSE; }
    bool enabled = true;
};

template <class Doc, class View>
class PayrollDocFixture : public ::testing::Test {
protected:
    // A test's own SetUp calls this first and stops on a fatal failure.
    void SetUp() override {
        vxres::InstallResources();
        vxres::InstallDocFrameResources();
        const CString path = vxtest::MakeYearFile(app, CString(dir.path().c_str()), 2024);
        ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
        app.GetParamDatabase()->Create(dir.file("vexlor.PST").c_str());
        app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        db = app.GetCurrentDatabase();
        CPayrollTables::UpgradeDatabase(db);
    }
    void TearDown() override {
        if (view.GetSafeHwnd()) view.DestroyWindow();
        doc.RemoveView(&view);
        if (host.GetSafeHwnd()) host.DestroyWindow();
    }
    void Exec(const std::string& sql) { db->Execute(sql.c_str()); }
    // Binds the document, as the payroll's template of the type opens it, before its opening.
    void BindEntry(int type, const CDocEntry& entry) {
        doc.m_bAutoDelete = FALSE;
        doc.nModule = 6;
        doc.nFlag = type;
        doc.bOpened = 1;
        doc.docEntry = entry;
        doc.BindTemplate();
    }
    // The cell's text in the field's column; "(none)" when no column shows the field.
    std::string Cell(int row, int field) {
        const int column = doc.FindColumnOfField(field);
        return column < 0 ? std::string("(none)") : std::string(doc.rows[row][column].GetString());
    }
    bool Enabled(UINT id) {
        EnableRecorder ui;
        ui.m_nID = id;
        ui.DoUpdate(&view, FALSE);
        return ui.enabled;
    }

    vxtest::TempDir dir;
    CQxWinApp app;
    vxtest::TestPrompts prompts;
    CDaoDatabase* db = nullptr;
    Doc doc;
    View view;
    CWnd host;
};

}  // namespace payrolltest
