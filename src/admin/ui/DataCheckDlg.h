#pragma once
// CDataCheckDlg: the data-relation check of the open year file (template 797
// "数据关系检测..."): a list of numbered topics, each a formula stating a
// relation the data should satisfy, evaluated for the chosen business month;
// a row's picture shows its verdict.
//
//  1. The verdicts (CDataCheckRun) live only while the dialog is open, one per
//     row beside the row's topic number; a refill keeps the verdict of every
//     topic number it finds again.
//  2. The check (检测, the OK path) evaluates the selected rows, or every row
//     when none is selected; the others keep their verdicts. The dialog never
//     closes this way.
//  3. Topics are written through CDataCheckTopics (one transaction per
//     change); the list asks the operator's rights before every change.
//  4. The system variable table (module 0, list 0) gets its defaults when
//     the year file has none; 变量表 stores an edited copy only when it differs.

#include <vector>

#include "admin/ui/DataCheckTopicList.h"
#include "platform/win/ComboBox.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CDataCheckDlg : public CQxDlg {
public:
    explicit CDataCheckDlg(CWnd* pParent = nullptr);
    ~CDataCheckDlg() override;

    // The check of the selected (or all) rows for the chosen month.
    void RunCheck();
    void OnVariables();

    // The database of the open year file.
    static CDaoDatabase* YearDatabase();

    CDataCheckTopicList m_list;
    CComboBox m_monthCombo;
    std::vector<int> m_results;  // by row: a CDataCheckRun verdict
    std::vector<int> m_numbers;  // by row: the topic number

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

private:
    void EnableControls(BOOL bEnable);

    DECLARE_MESSAGE_MAP()
};
