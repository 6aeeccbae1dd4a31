#pragma once
// CBbDataType: the report module's descriptor. The reports have no settings
// menu, store no pane style and have no log operations of their own. Their pane
// is the report catalogue tree, owned by the descriptor (a new one for each tab
// bar), its window by the bar's window tree.

#include <memory>

#include "app/QxDataType.h"
#include "report/designer/ui/QxbbTree.h"

class CQxbbDoc;

class CBbDataType : public CQxDataType {
    DECLARE_DYNCREATE(CBbDataType)
public:
    CBbDataType();
    ~CBbDataType() override;
    // Module number 3, menu 304, tab label "报表"; the main document template; the stored label.
    void Register() override;
    // The report defaults; "#dw" and "#dwa" too when the open year file has a table BmYs.
    void GetDefaultVariables(CFormulaVarTable& table) override;
    // The report tables, rights and table group (CReportModule).
    void UpgradeDatabase(CDaoDatabase* pDatabase) override;
    void GetRightItems(CStringArray& codes, CStringArray& names) override;
    void GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables) override;
    void CopyTableGroup(int nKind, int nGroup, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                        CCopyStatusSink* pStatus) override;
    // The catalogue tree on the open year file (id 2003), filled.
    BOOL CreatePane(CWnd* pParent) override;
    void RefreshPane() override;
    // The catalogue's new and open while the report tab is current.
    void OnFileNew() override;
    void OnFileOpen() override;

    // Opens a report through the application's report template, shown; null
    // when it failed or there is no such template ("没有安装报表处理模块！").
    static CQxbbDoc* OpenReport(LPCTSTR lpszPathName, BOOL bDatabase, int nNo, const CString& childNo,
                                BOOL bReadOnly);
    // The report file dialog: every chosen file opened from its file, read-only when the box was ticked.
    static void ShowReportOpenDialog();
    CQxbbTree* GetTree() const { return m_pTree.get(); }
    // The report formula functions (CReportFunctions).
    int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                     int& type) override;

    // The cells last copied as a range in any report, with their format
    // codes, laid out as the clipboard text: what CBbEditCommands::Copy
    // fills and Paste uses when the clipboard still holds that copy.
    CString m_strCopyText;

private:
    std::unique_ptr<CQxbbTree> m_pTree;
};
