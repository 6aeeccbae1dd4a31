#pragma once
// A table document of a real year file shown in a fourth-layer view: the year
// file and the parameter database in a temporary folder, the document built
// from its template and loaded as an opened one, the view in a shown window.
// Doc and View are the test's subclasses of CQxDoc and CForthView; App the
// application class the test needs.

#include <gtest/gtest.h>

#include "app/QxWinApp.h"
#include "app/YearFileFixture.h"
#include "docframe/ui/document/QxDoc.h"
#include "platform/win/FrameWnd.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace gridtest {

template <class Doc, class View, class App = CQxWinApp>
class TableDocFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const CString path = vxtest::MakeYearFile(app, CString(dir.path().c_str()), 2026);
        ASSERT_EQ(app.GetYearFileSession().Open(path, "101", FALSE, "zpf"), 1);
        app.GetParamDatabase()->Create(dir.file("vexlor.PST").c_str());
        app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        doc.m_bAutoDelete = FALSE;
    }
    void TearDown() override {
        if (view.GetSafeHwnd()) view.DestroyWindow();
        doc.RemoveView(&view);
        if (host.GetSafeHwnd()) host.DestroyWindow();
    }
    // Builds and loads the document as an opened one (type 60, entry "明细账"),
    // then shows the view on it.
    void ShowDocument() {
        doc.nFlag = 60;
        doc.docEntry = CDocEntry(0, "明细账", "", 0, "0001", 0, 0);
        doc.BindTemplate();
        doc.BuildFromTemplate();
        doc.LoadData();
        doc.RecomputeAll();
        doc.FormatNumbers();
        ShowView();
    }
    // Shows the view on the document as it stands.
    void ShowView() {
        vxtest::ShowDocumentView(host, view, doc, CSize(900, 600));
    }

    vxtest::TempDir dir;
    vxtest::NamedApp<App> app;
    vxtest::TestPrompts prompts;
    Doc doc;
    CWnd host;
    View view;
};

}  // namespace gridtest
