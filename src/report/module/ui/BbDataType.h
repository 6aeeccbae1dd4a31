#pragma once
// CBbDataType: the report module's descriptor. The reports have no settings
// menu, store no pane style and have no log operations of their own. Their pane
// is the report catalogue tree, owned by the descriptor (a new one for each tab
// bar), its window by the bar's window tree.

#include <memory>

#include "app/QxDataType.h"
#include "report/module/ui/QxbbTree.h"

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
    BOOL CreatePane(CWnd* pParent) override;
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
