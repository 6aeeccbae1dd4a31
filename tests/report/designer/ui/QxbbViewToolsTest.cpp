// The report view's edit-state, print-state and tool commands sent to a
// report window: their enabling and check marks as a menu asks them, and what
// each tool's answer does to the report.
#include <filesystem>
#include <initializer_list>

#include "ReportDocFixture.h"
#include "admin/ui/AdminServices.h"
#include "admin/ui/VariableTableDlg.h"
#include "platform/win/CmdUI.h"
#include "report/designer/BbViewCommands.h"
#include "report/designer/ui/BbAuditDlg.h"
#include "report/designer/ui/BbCalculateDlg.h"
#include "report/designer/ui/BbConsolidateDlg.h"
#include "report/designer/ui/BbPageSetupDlg.h"
#include "report/designer/ui/BbSetPasswordDlg.h"
#include "report/designer/ui/QxbbView.h"
#include "res/ReportResources.h"
#include "res/ResourceIds.h"
#include "ui/QxCalcDlg.h"

namespace {

using reporttest::ReportDocFixture;
using Cmd = CBbViewCommands;

class StateRecorder : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override { enabled = on != FALSE; }
    void SetCheck(int check = 1) override { checked = check; }
    bool enabled = false;
    int checked = 0;
};

class QxbbViewToolsTest : public ReportDocFixture {
protected:
    static CQxbbView* ViewOf(CQxbbDoc* doc) { return dynamic_cast<CQxbbView*>(doc->GetViews().front()); }
    // The state a menu item of the command shows.
    static StateRecorder State(CQxbbDoc* doc, UINT id) {
        StateRecorder ui;
        ui.m_nID = id;
        ui.DoUpdate(ViewOf(doc), TRUE);
        return ui;
    }
    static std::vector<UINT> Enabled(CQxbbDoc* doc, std::initializer_list<UINT> ids) {
        std::vector<UINT> on;
        for (UINT id : ids)
            if (State(doc, id).enabled) on.push_back(id);
        return on;
    }
    static void Send(CQxbbDoc* doc, UINT id) { ViewOf(doc)->SendMessage(WM_COMMAND, id, 0); }
    CQxbbDoc* FileReport(std::vector<CString> cells = {"1"}) {
        vxtest::WriteReportFile(dir.file("t.KVR"), Content(2, 2, std::move(cells)));
        return OpenFile(Path("t.KVR"));
    }
    // Report 5 of the year file opened read-only.
    CQxbbDoc* ReadOnlyReport(std::vector<CString> cells = {"1"}) {
        StoreReport(5, "利润表", Content(2, 2, std::move(cells)));
        return OpenDb(5, CString(), TRUE);
    }
    // Report 3 with a fetch formula "2*3" in A1 and its month child 1 opened.
    CQxbbDoc* ChildReport() {
        StoreReport(3, "资产表", Content(2, 1, {"\x01" "2*3", "名"}));
        StoreChild(3, "1", {"", ""});
        return OpenDb(3, "1");
    }
};

const std::initializer_list<UINT> kTools = {Cmd::kCalculate, Cmd::kAudit,     Cmd::kConsolidate, Cmd::kPasswords,
                                            Cmd::kVariables, Cmd::kPageSetup, Cmd::kCalculator,  Cmd::kChildText};

// Which tools a report offers: a read-only report keeps only page setup and
// the calculator; the layer tools need a child table of a report of the
// year file with a number and a child number, and not the other formula state.
TEST_F(QxbbViewToolsTest, ToolsAreOfferedByTheReportsStateAndSource) {
    CQxbbDoc* writable = FileReport();
    ASSERT_NE(writable, nullptr);
    EXPECT_EQ(Enabled(writable, kTools), (std::vector<UINT>{Cmd::kPasswords, Cmd::kVariables, Cmd::kPageSetup,
                                                             Cmd::kCalculator}));
    ASSERT_TRUE(Close(writable));
    CQxbbDoc* readOnly = ReadOnlyReport();
    ASSERT_NE(readOnly, nullptr);
    EXPECT_EQ(Enabled(readOnly, kTools), (std::vector<UINT>{Cmd::kPageSetup, Cmd::kCalculator}));
    ASSERT_TRUE(Close(readOnly));

    CQxbbDoc* child = ChildReport();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Enabled(child, {Cmd::kCalculate, Cmd::kAudit, Cmd::kConsolidate, Cmd::kChildText}),
              (std::vector<UINT>{Cmd::kCalculate, Cmd::kAudit, Cmd::kConsolidate, Cmd::kChildText}));
    EXPECT_EQ(State(child, Cmd::kChildText).checked, 1);
    Send(child, Cmd::kAuditFormula);
    EXPECT_EQ(child->m_core.m_nEditState, 2);
    EXPECT_EQ(State(child, Cmd::kAuditFormula).checked, 1);
    EXPECT_EQ(State(child, Cmd::kChildText).checked, 0);
    EXPECT_EQ(Enabled(child, {Cmd::kCalculate, Cmd::kAudit}), std::vector<UINT>{Cmd::kAudit});
    Send(child, Cmd::kFetchFormula);
    EXPECT_EQ(Enabled(child, {Cmd::kCalculate, Cmd::kAudit}), std::vector<UINT>{Cmd::kCalculate});
    // Without a child number or with report number 0 the report is not ready: F5, F7, F8 go off.
    const CString childNo = child->m_strChildNo;
    child->m_strChildNo.Empty();
    EXPECT_TRUE(Enabled(child, {Cmd::kCalculate, Cmd::kAudit, Cmd::kConsolidate}).empty());
    child->m_strChildNo = childNo;
    child->m_nNo = 0;
    EXPECT_TRUE(Enabled(child, {Cmd::kCalculate, Cmd::kAudit, Cmd::kConsolidate}).empty());
    // A disabled command that arrives anyway (a key) opens nothing.
    prompts.modalTemplates.clear();
    Send(child, Cmd::kCalculate);
    EXPECT_TRUE(prompts.modalTemplates.empty());
    child->m_nNo = 3;
    child->m_core.m_nChanges[Cmd::kSettingsCounter] = 0;
    ASSERT_TRUE(Close(child));
}

// The two print states exclude each other and show their check marks.
TEST_F(QxbbViewToolsTest, PrintStatesToggleAndClearEachOther) {
    CQxbbDoc* doc = FileReport();
    ASSERT_NE(doc, nullptr);
    Send(doc, Cmd::kPrintByColumn);
    Send(doc, Cmd::kPrintByRow);
    EXPECT_EQ(State(doc, Cmd::kPrintByRow).checked, 1);
    EXPECT_EQ(State(doc, Cmd::kPrintByColumn).checked, 0);
    Send(doc, Cmd::kPrintByRow);
    EXPECT_EQ(State(doc, Cmd::kPrintByRow).checked, 0);
    EXPECT_EQ(State(doc, Cmd::kPrintByColumn).checked, 0);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(Close(doc));
}

// F5 on a child table: the computed values go into the child layer as one
// undoable step; a cancelled run leaves no step.
TEST_F(QxbbViewToolsTest, CalculationWritesTheChildValuesAsOneStep) {
    CQxbbDoc* doc = ChildReport();
    ASSERT_NE(doc, nullptr);
    Drive<CBbCalculateDlg>([](CBbCalculateDlg& d) { d.EndDialog(IDCANCEL); });
    Send(doc, Cmd::kCalculate);
    EXPECT_TRUE(doc->m_core.m_undo.empty());
    Send(doc, Cmd::kMotherText);
    Drive<CBbCalculateDlg>([](CBbCalculateDlg& d) {
        d.SendMessage(WM_COMMAND, vxres::IDC_REPORT_CALC_RUN, 0);
        d.SendMessage(WM_COMMAND, vxres::IDC_REPORT_CALC_RUN, 0);  // 确认
    });
    Send(doc, Cmd::kCalculate);
    EXPECT_EQ(CQxbbDocCore::GetLayerPlain(doc->Grid().arCellText[0], 3), CString("6.00"));
    EXPECT_EQ(doc->m_core.m_nEditState, 3);
    ASSERT_EQ(doc->m_core.m_undo.size(), 1u);
    EXPECT_EQ(doc->m_core.m_undo[0].kind, CQxbbDocCore::kCalculation);
    doc->m_core.m_bReadOnly = TRUE;  // close without the save prompt
    ASSERT_TRUE(Close(doc));
}

// F5 in a child table's view starts the calculation, as its menu text promises.
TEST_F(QxbbViewToolsTest, F5StartsTheCalculation) {
    CQxbbDoc* doc = ChildReport();
    ASSERT_NE(doc, nullptr);
    bool opened = false;
    Drive<CBbCalculateDlg>([&opened](CBbCalculateDlg& d) {
        opened = true;
        d.EndDialog(IDCANCEL);
    });
    vxtest::PressKey(ViewOf(doc), Qt::Key_F5);
    EXPECT_TRUE(opened);
    doc->m_core.m_bReadOnly = TRUE;  // close without the save prompt
    ASSERT_TRUE(Close(doc));
}

// F7 on a child table keeps the child's values and audit formulas: an audit
// that changed nothing leaves no step.
TEST_F(QxbbViewToolsTest, AnAuditThatChangedNothingLeavesTheReportAsItWas) {
    StoreReport(4, "利润表", Content(2, 1, {"\x01\x01" "1", "名"}));
    StoreChild(4, "1", {"7", ""});
    CQxbbDoc* doc = OpenDb(4, "1");
    ASSERT_NE(doc, nullptr);
    const CString before = doc->Grid().arCellText[0];
    Send(doc, Cmd::kMotherText);
    Drive<CBbAuditDlg>([](CBbAuditDlg& d) {
        d.SendMessage(WM_COMMAND, vxres::IDC_REPORT_AUDIT_RUN, 0);
        d.SendMessage(WM_COMMAND, vxres::IDC_REPORT_AUDIT_RUN, 0);  // 确认
    });
    Send(doc, Cmd::kAudit);
    EXPECT_TRUE(prompts.modalDrivers.empty());
    EXPECT_EQ(doc->m_core.m_nEditState, 3);  // confirmed: the child's values show again
    EXPECT_EQ(doc->Grid().arCellText[0], before);
    EXPECT_EQ(CQxbbDocCore::GetLayerPlain(before, 3), CString("7"));
    EXPECT_TRUE(doc->m_core.m_undo.empty());
    ASSERT_TRUE(Close(doc));
}

// F8 adds the source tables into the open child table as one step of kind 2.
TEST_F(QxbbViewToolsTest, ConsolidationAddsTheSourcesAsOneStep) {
    StoreReport(3, "汇总表", Content(2, 1));
    StoreChild(3, "1", {"5", "合计"});
    StoreReport(4, "分表", Content(2, 1));
    StoreChild(4, "1", {"123456", "7"});
    StoreChild(4, "2", {"1000", ""});
    CQxbbDoc* doc = OpenDb(3, "1");
    ASSERT_NE(doc, nullptr);
    Drive<CBbConsolidateDlg>([](CBbConsolidateDlg& d) {
        d.SetDlgItemText(vxres::IDC_REPORT_SUM_TEXT, "开始\r\n  母表号 4\r\n  子表号 #\r\n结束\r\n");
        d.SendMessage(WM_COMMAND, vxres::IDC_REPORT_SUM_GENERATE, 0);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    Send(doc, Cmd::kConsolidate);
    EXPECT_TRUE(prompts.modalDrivers.empty());
    EXPECT_EQ(CQxbbDocCore::GetLayerPlain(doc->Grid().arCellText[0], 3).Left(6), CString("124456"));
    EXPECT_EQ(CQxbbDocCore::GetLayerPlain(doc->Grid().arCellText[1], 3), CString("合计"));
    ASSERT_EQ(doc->m_core.m_undo.size(), 1u);
    EXPECT_EQ(doc->m_core.m_undo[0].kind, CQxbbDocCore::kCellBlock);
    doc->m_core.m_bReadOnly = TRUE;  // close without the save prompt
    ASSERT_TRUE(Close(doc));
}

// Passwords, variables and page setup count one change and record no step;
// the same passwords again change nothing. Page setup works on a read-only report too.
TEST_F(QxbbViewToolsTest, SettingsCountOneChangeWithoutAnUndoStep) {
    CQxbbDoc* doc = FileReport();
    ASSERT_NE(doc, nullptr);
    int& changes = doc->m_core.m_nChanges[Cmd::kSettingsCounter];
    const CString path = Path("t.KVR");
    for (const char* password : {"Ab1", "Ab1"}) {
        Drive<CBbSetPasswordDlg>([password, path](CBbSetPasswordDlg& d) {
            EXPECT_EQ(d.m_strName, path);
            d.m_strNewRead = password;
            d.m_strNewWrite = "W2";
            d.EndDialog(IDOK);
        });
        Send(doc, Cmd::kPasswords);
    }
    EXPECT_EQ(doc->Grid().sReadPsd, CString("Ab1"));
    EXPECT_EQ(doc->Grid().sWritePsd, CString("W2"));
    EXPECT_EQ(changes, 1);

    CAdminServices services;
    app.SetAdminServices(&services);
    const INT_PTR variables = doc->Grid().varTable.GetSize();
    for (int i = 0; i < 2; ++i) {
        Drive<CVariableTableDlg>([i](CVariableTableDlg& d) {
            if (i == 0) d.GetTable().Add("率", "0.17", 0, "");
            d.EndDialog(IDOK);
        });
        Send(doc, Cmd::kVariables);
    }
    app.SetAdminServices(nullptr);
    EXPECT_EQ(doc->Grid().varTable.GetSize(), variables + 1);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(doc->m_core.m_undo.empty());
    doc->m_core.m_bReadOnly = TRUE;

    // Landscape with columns first: the dialog shows the paper turned and stores it back as for portrait.
    Drive<CBbPageSetupDlg>([](CBbPageSetupDlg& d) {
        EXPECT_EQ(d.m_settings.paperWidth, 2100);
        d.m_settings.landscape = TRUE;
        d.m_settings.columnsFirst = TRUE;
        d.m_settings.paperWidth = 2970;
        d.m_settings.paperLength = 2100;
        d.m_settings.zoom = 85;
        d.EndDialog(IDOK);
    });
    Send(doc, Cmd::kPageSetup);
    EXPECT_EQ(doc->Grid().bIsRowFirst, 3);
    EXPECT_EQ(doc->Grid().sizePaper, (CQxbbData::Pair{2100, 2970}));
    EXPECT_EQ(doc->Grid().nLpFact, 85);
    EXPECT_EQ(changes, 3);
    ASSERT_TRUE(Close(doc));
}

// The calculator starts from the selected numbers and its result becomes
// the current cell's text as one typing step.
TEST_F(QxbbViewToolsTest, TheCalculatorSumsTheSelectedNumbers) {
    CQxbbDoc* doc = FileReport({"1.5", "报", "", "2"});
    ASSERT_NE(doc, nullptr);
    CQxbbData& g = doc->Grid();
    g.nSelMode = 2;
    g.rcSel = {0, 0, 1, 1};
    g.nCurCol = 1;
    g.nCurRow = 1;
    Drive<CQxCalcDlg>([](CQxCalcDlg& d) {
        EXPECT_EQ(d.m_strExpression, CString("1.5+2"));
        EXPECT_TRUE(d.m_bSendResult);
        d.m_strResult = "3.5";
        d.EndDialog(IDOK);
    });
    Send(doc, Cmd::kCalculator);
    EXPECT_EQ(g.arCellText[3], CString("3.5"));
    ASSERT_EQ(doc->m_core.m_undo.size(), 1u);
    EXPECT_EQ(doc->m_core.m_undo[0].text, CString("2"));
    ASSERT_TRUE(Close(doc));
    // Read-only: the calculator still opens, without sending its result back.
    CQxbbDoc* readOnly = ReadOnlyReport({"4"});
    ASSERT_NE(readOnly, nullptr);
    const CString before = readOnly->Grid().arCellText[0];
    Drive<CQxCalcDlg>([](CQxCalcDlg& d) {
        EXPECT_FALSE(d.m_bSendResult);
        d.m_strResult = "9";
        d.EndDialog(IDOK);
    });
    Send(readOnly, Cmd::kCalculator);
    EXPECT_EQ(readOnly->Grid().arCellText[0], before);
    EXPECT_TRUE(readOnly->m_core.m_undo.empty());
    ASSERT_TRUE(Close(readOnly));
}

// 另存为 exports the shown layer into the file chosen, with the export right only.
TEST_F(QxbbViewToolsTest, SaveAsExportsTheReport) {
    CQxbbDoc* doc = FileReport({"甲", "乙"});
    ASSERT_NE(doc, nullptr);
    prompts.fileRequests.clear();
    Send(doc, CQxbbDoc::kCmdSaveAs);
    EXPECT_TRUE(prompts.fileRequests.empty());
    db->Execute("Insert Into PWR(OPNO,PWR) Values('002','0012')");
    app.GetYearFileSession().ReadRights();
    const std::string file = dir.file("out.txt");
    prompts.fileAnswers.push_back(CString(file.c_str()));
    Send(doc, CQxbbDoc::kCmdSaveAs);
    EXPECT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(Close(doc));
}

}  // namespace
