#pragma once
// CQxDataType: the descriptor through which one accounting module plugs into
// the shell. It names the module (module number, menu and resource id, tab
// label), registers the module's document templates, creates its pane in the
// module tab bar, creates and upgrades its tables in a year file, and answers
// the questions the application asks every module in turn (rights, code
// references, table groups, formula functions, log operations, exports).
// Each virtual operation below has the base behaviour a module without that
// concern needs; modules override what they use.
//
//  1. The module number is -1 from construction until Register sets it.
//  2. A module's Register sets number, menu id and default tab label, makes its
//     main document template under the menu id and hands it to
//     RegisterDocTemplate (which appends the descriptor to the application's
//     module list and gives the template to the application), then calls the
//     base Register, which replaces the label by a stored one.
//  3. The stored label is the text value "tablabel_<module number>" of
//     "Software\DaVediv\<internal name>\<edition label>" of the current user:
//     Register reads it and SaveTabLabel writes it, so editions keep separate
//     labels.
//  4. Descriptors are owned by the application and live until it ends.

#include <cstddef>
#include <memory>

#include "core/util/LongArray.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/win/DocTemplate.h"

class CCaculate;
class CCopyStatusSink;
class CDaoDatabase;
class CFormulaVarTable;
class CMenu;
class CQxPrintFormat;
class CWnd;

// One entry of a numbered list (log operations, system items).
struct NumberedName {
    int number;
    const char* name;  // GBK
};

class CQxDataType : public CObject {
    DECLARE_DYNCREATE(CQxDataType)
public:
    CQxDataType();
    ~CQxDataType() override;
    CQxDataType(const CQxDataType&) = delete;
    CQxDataType& operator=(const CQxDataType&) = delete;

    // Calls Register.
    virtual void Initialize();
    // Reads the stored tab label (invariant 3).
    virtual void Register();
    // Creates the module's pane as a child of the tab bar; nonzero when it exists.
    virtual BOOL CreatePane(CWnd* pParent);
    virtual void RefreshPane();
    virtual void LoadPaneStyle();
    virtual void SavePaneStyle();
    // Creates or upgrades the module's tables (after every log-in and for every new year file).
    virtual void UpgradeDatabase(CDaoDatabase* pDatabase);
    // The module's default rows of a new year file.
    virtual void InitNewDatabase(CDaoDatabase* pDatabase, int nYear);
    // Two-character item codes of the module's own rights.
    virtual void GetRightItems(CStringArray& codes, CStringArray& names);
    // Complete four-character codes that several modules may offer.
    virtual void GetSharedRightItems(CStringArray& codes, CStringArray& names);
    // The tables, columns and extra conditions that hold codes of the kind ("OPR"
    // for operator numbers, the voucher store's events).
    virtual void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                                   CStringArray& conditions);
    virtual void GetDefaultPrintFormat(int nTemplate, const CString& fieldMode, CQxPrintFormat& format);
    virtual void CopyExtraTables(CDaoDatabase* pSource, CDaoDatabase* pTarget);
    // Groups of tables to copy into a new year file: numbers (100 and up: shared
    // with other modules), titles and blank-separated table lists.
    virtual void GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables);
    virtual void CopyTableGroup(int nKind, int nGroup, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                                CCopyStatusSink* pStatus);
    // TRUE when the module allows the change of business months.
    virtual BOOL CheckPeriodChange(int nArg, const CString& text1, const CString& text2);
    virtual void ApplyPeriodChange(int nArg, const CString& text1, const CString& text2);
    // 0: not this module's function; 1: evaluated; any other value: recognised and failed.
    virtual int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                             int& type);
    // Special print items: with nItem -1 the module appends its items (number
    // and name); with an item number it may write that item's default fields
    // into the year file's database.
    virtual void GetSpecialPrintItems(int nMode, int nItem, CLongArray& numbers, CStringArray& names,
                                      CDaoDatabase* pDatabase);
    virtual CString GetExportFormat();
    // Writes the module's standard interface files into the current directory.
    virtual void ExportData();
    // Appends the module's default formula variables.
    virtual void GetDefaultVariables(CFormulaVarTable& table);
    // The module's settings popup, a new menu for the caller; none here.
    virtual std::unique_ptr<CMenu> GetSettingsMenu();
    // Nonzero when the module showed the operation log itself.
    virtual int OpenLogView();
    virtual void OnFileNew();
    virtual void OnFileOpen();
    // Entries the module adds to the system functions' log operations.
    virtual void GetSystemLogOperations(CLongArray& numbers, CStringArray& names);
    // The module's own log operations.
    virtual void GetLogOperations(CLongArray& numbers, CStringArray& names);
    virtual void Notify(int number, const CString& text);

    // Appends this descriptor to the application's module list and gives the
    // template to the application (which owns it from then on).
    void RegisterDocTemplate(std::unique_ptr<CDocTemplate> pTemplate);
    // Stores the tab label (invariant 3).
    void SaveTabLabel();
    // Appends the entries to the two parallel lists.
    static void AppendNumberedNames(const NumberedName* items, std::size_t count, CLongArray& numbers,
                                    CStringArray& names);

    CWnd* m_pPane = nullptr;  // the module's pane in the module tab bar, owned by the bar's window tree
    int m_nModule = -1;       // 1 ledger, 2 cashier book, 3 reports, 6 payroll, 7 inventory
    UINT m_nMenuId = 0;       // the module's menu, icon and main document template
    CString m_strTabLabel;    // caption of the module's tab

protected:
    // "Software\DaVediv\<internal name>\<edition label>" of the application.
    static CString TabLabelKey();
};
