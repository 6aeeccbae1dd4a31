/*
 * Connects the reports to the application. Register sets up the menu resources and the document
 * template, and OpenReport later finds that template by its type, so registration has to come
 * first. The catalogue pane is created, filled and refreshed for the application's current
 * database. Formula calls, rights and table groups are passed on to the report classes.
 */
#include "report/designer/ui/BbDataType.h"

#include "app/QxWinApp.h"
#include "formula/CaculateChild.h"
#include "platform/win/DocTemplate.h"
#include "platform/win/Prompts.h"
#include "report/designer/ReportFunctions.h"
#include "report/designer/ReportModule.h"
#include "report/designer/ReportVariables.h"
#include "report/designer/ui/QxbbChildFrm.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbDocTemplate.h"
#include "report/designer/ui/QxbbFileDialog.h"
#include "report/designer/ui/QxbbView.h"
#include "res/ModuleIds.h"
#include "res/ReportViewResources.h"
#include "ui/QxChildFrm.h"

CBbDataType::CBbDataType() = default;
CBbDataType::~CBbDataType() = default;

BOOL CBbDataType::CreatePane(CWnd* pParent) {
    // m_pPane is a plain pointer to a tree that m_pTree owns. It is cleared before the assignment
    // below destroys an earlier tree, and set again once the new window exists.
    m_pPane = nullptr;
    m_pTree = std::make_unique<CQxbbTree>();
    CQxWinApp* app = GetTheApp();
    m_pTree->m_pDatabase = app ? app->GetCurrentDatabase() : nullptr;
    if (!m_pTree->Create(pParent)) {
        // A tree without a window is dropped, so the handlers that test m_pTree do nothing.
        m_pTree.reset();
        return FALSE;
    }
    m_pTree->InitTree();
    m_pPane = m_pTree.get();
    m_pTree->FillTree();
    return TRUE;
}

void CBbDataType::RefreshPane() {
    // The tree object can outlast its window, which the tab bar's window tree destroys, so the
    // handle is tested as well as the pointer.
    if (!m_pTree || !m_pTree->GetSafeHwnd()) return;
    CQxWinApp* app = GetTheApp();
    // The database is fetched again, so that the tree fills from the one that is current now and
    // not from the one it was created with.
    m_pTree->m_pDatabase = app ? app->GetCurrentDatabase() : nullptr;
    m_pTree->FillTree();
}

void CBbDataType::OnFileNew() {
    if (m_pTree && m_pTree->GetSafeHwnd()) m_pTree->OnNew();
}

void CBbDataType::OnFileOpen() {
    if (m_pTree && m_pTree->GetSafeHwnd()) m_pTree->OnOpen();
}

void CBbDataType::Register() {
    // The menu id must be set before the template below is built from it.
    m_nModule = 3;
    m_nMenuId = vxres::IDR_REPORT;
    m_strTabLabel = "报表";
    // The template looks its shared menu up when its first frame is made, so menu 304 must be
    // there before then: the first report window would otherwise keep the main menu, without
    // 保存 and 另存为.
    vxres::InstallReportViewResources();
    // The report frame with its own bars comes with the report editor; until then a plain frame.
    RegisterDocTemplate(std::make_unique<CQxbbDocTemplate>(m_nMenuId, RUNTIME_CLASS(CQxbbDoc),
                                                           RUNTIME_CLASS(CQxbbChildFrm), RUNTIME_CLASS(CQxbbView)));
    // The base class registers last, when the fields and the template are in place.
    CQxDataType::Register();
}

CQxbbDoc* CBbDataType::OpenReport(LPCTSTR lpszPathName, BOOL bDatabase, int nNo, const CString& childNo,
                                  BOOL bReadOnly) {
    CQxWinApp* app = GetTheApp();
    // The first template of the right type takes the call, and its result is returned as it is.
    // Without an application the loop does not run and the message below appears.
    for (int i = 0; app && i < app->GetDocTemplateCount(); ++i)
        if (auto* t = dynamic_cast<CQxbbDocTemplate*>(app->GetDocTemplateAt(i)))
            return t->OpenReport(lpszPathName, bDatabase, nNo, childNo, bReadOnly, TRUE);
    AfxMessageBox("没有安装报表处理模块！", MB_OK | MB_ICONERROR);
    return nullptr;
}

void CBbDataType::ShowReportOpenDialog() {
    CQxbbFileDialog dlg(TRUE, "BSJ", nullptr, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY,
                        "Vexlor报表文件(*.BSJ;*.KVR)|*.BSJ;*.KVR|Vexlor报表子表文件(*.BSJ)|*.BSJ|"
                        "Vexlor报表文件(*.KVR)|*.KVR||");
    dlg.SetTitle("打开报表文件");
    if (dlg.DoModal() != IDOK) return;
    const CStringArray paths = dlg.GetPathNames();
    // A report from a file has no catalogue number, so -1 and an empty child number are passed.
    // The result is not looked at: a path that gives no document does not stop the following ones.
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) OpenReport(paths[i], FALSE, -1, CString(), dlg.m_nReadOnly);
}

int CBbDataType::CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                              int& type) {
    // A null calculator or one of another class gives 0 and leaves result and type untouched.
    auto* calc = dynamic_cast<CCaculateChild*>(pCalc);
    return calc ? CReportFunctions::Call(*calc, name, args, result, type) : 0;
}

void CBbDataType::GetDefaultVariables(CFormulaVarTable& table) {
    CQxWinApp* app = GetTheApp();
    vx::report::AppendDefaultVariables(table, app ? app->GetCurrentDatabase() : nullptr);
}

void CBbDataType::UpgradeDatabase(CDaoDatabase* pDatabase) { CReportModule::UpgradeDatabase(pDatabase); }

void CBbDataType::GetRightItems(CStringArray& codes, CStringArray& names) {
    CReportModule::GetRightItems(codes, names);
}

void CBbDataType::GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables) {
    CReportModule::GetTableGroups(numbers, titles, tables);
}

void CBbDataType::CopyTableGroup(int nKind, int nGroup, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                                 CCopyStatusSink* pStatus) {
    CReportModule::CopyTableGroup(nKind, nGroup, pSource, pTarget, pStatus);
}

// Objects made through the runtime class use the default constructor, so the class must keep one.
IMPLEMENT_DYNCREATE(CBbDataType, CQxDataType)
