#pragma once
// CBbAuditDlg: checks a report with its cells' audit formulas (template 838)
// and lists one row per audited cell: 单元格, 说明, 结果, 审核公式. The walk
// and the evaluator are CReportAudit's; auditing a cell again replaces its
// row in place. Nothing in the report changes.

#include "platform/win/ListCtrl.h"
#include "report/designer/ReportWalk.h"
#include "ui/QxDlg.h"

class CQxbbDoc;

class CBbAuditDlg : public CQxDlg {
public:
    CBbAuditDlg(CQxbbDoc* pDoc, CWnd* pParent = nullptr);

    const CStringArray& GetFormulas() const { return m_walk.GetFormulas(); }
    CReportAudit& GetWalk() { return m_walk; }
    CListCtrl m_list;

    void OnRun();
    void OnNextCell();
    void OnPause();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void ShowState();

    CQxbbDoc* m_pDoc;
    CString m_strName;
    CReportAudit m_walk;

    DECLARE_MESSAGE_MAP()
};
