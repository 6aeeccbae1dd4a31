#pragma once
// CBbCalculateDlg: fills a report's cells from their fetch formulas (template
// 834). The walk, its passes and the evaluator are CReportCalculation's; the
// dialog shows the current cell, formula, hint, result and area and passes
// the buttons on. It never touches the report: after IDOK the caller takes
// the computed texts and the formulas (with the user's corrections).

#include "report/designer/ReportWalk.h"
#include "ui/QxDlg.h"

class CQxbbDoc;

class CBbCalculateDlg : public CQxDlg {
public:
    CBbCalculateDlg(CQxbbDoc* pDoc, CWnd* pParent = nullptr);

    const CStringArray& GetTexts() const { return m_walk.GetTexts(); }
    const CStringArray& GetFormulas() const { return m_walk.GetFormulas(); }
    CReportCalculation& GetWalk() { return m_walk; }

    // The buttons: the default one (start, go on, confirm), 下一个 and the pause.
    void OnRun();
    void OnNextCell();
    void OnPause();

protected:
    BOOL OnInitDialog() override;
    void ShowState();

    CQxbbDoc* m_pDoc;
    CString m_strName;
    CReportCalculation m_walk;

    DECLARE_MESSAGE_MAP()
};
