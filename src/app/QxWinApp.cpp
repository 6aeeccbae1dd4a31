/*
 * Keeps the program's registry of modules and answers program-wide questions by asking the modules
 * and joining or stopping at their answers. Modules enter through AddDataType, and their order
 * there is also the order of the tabs, so a tab index picks a module directly. On construction the
 * object installs itself as the source of formula defaults, print formats and code references, and
 * on destruction it withdraws them. Year-file work (creating, filling, copying, renaming codes)
 * runs the common tables and the modules inside one transaction. The last part passes log-in and
 * layout steps to the main frame, and does nothing when there is none.
 */
#include "app/QxWinApp.h"

#include <cstdlib>
#include <iterator>

#include "app/AdminPort.h"
#include "app/FormulaHost.h"
#include "app/ModuleTabsPort.h"
#include "app/OperatorPasswordWidth.h"
#include "app/QxDataType.h"
#include "app/QxMainFrm.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/OperatorRights.h"
#include "core/util/TextHelpers.h"
#include "formula/FormulaVarTable.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"
#include "platform/win/DocTemplate.h"
#include "ui/QxPrintFormat.h"
#include "ui/QxWaitDlg.h"

namespace {

// One fixed right: the four-character code as it is stored in PWR.PWR, and the text shown for it.
struct NamedItem {
    const char* code;
    const char* name;
};

// Right items of the system functions (module number 0).
const NamedItem kSystemRightItems[] = {
    {"0001", "系统管理"},       {"0006", "数据备份"},     {"0003", "数据关系检测"}, {"0004", "数据关系主题操纵"},
    {"0005", "特殊打印设置"}, {"0007", "SQL语言数据维护"}, {"0012", "导出文档"},
};

// Log operations of the system functions; the log entry code is the number itself.
const NumberedName kSystemLogOperations[] = {
    {0, "操作员注册"},   {1, "结束工作"},   {2, "年度文件信息"}, {3, "口令更改"},     {5, "建新年度数据文件"},
    {6, "年末转账"},     {7, "设置业务月"}, {19, "设置相关账套"}, {8, "整理数据文件"}, {9, "整理日志文件"},
    {10, "操作员管理"},  {11, "操作日志清理"}, {12, "新建文档"},  {13, "打开文档"},     {14, "文档模板"},
    {15, "文档属性"},    {16, "文档页面设置"}, {17, "打印文档"},  {18, "套打页面设置"}, {22, "数据备份"},
    {23, "数据恢复"},    {29, "导出文档"},
};

// Tables whose rows CopySystemTables copies, in this order.
const char* const kSystemTables[] = {"OPR",          "PWR",           "QXFONT",         "QXPAGESET",
                                     "FIELDWIDTH",   "QxFormList",    "QxFormFormula",  "QxFormTopWord",
                                     "QxFormHeadNote", "SysCsTab",    "QXVAR"};

// Removes every later entry whose key equals an earlier one, from both lists.
template <typename KeyArray>
void RemoveLaterDuplicates(KeyArray& keys, CStringArray& names) {
    // The inner loop runs from the end, so a removal shifts only entries already looked at. Both
    // lists must be equally long, because the name at the same index goes with its key. The first
    // name of a key wins: keys 5, 7, 5 leave 5, 7 with the first and second names.
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        for (INT_PTR j = keys.GetSize() - 1; j > i; --j) {
            if (keys[j] == keys[i]) {
                keys.RemoveAt(j);
                names.RemoveAt(j);
            }
        }
    }
}

// The SQL form of a code: the number when given, else the quoted text.
CString CodeValue(const CString& code, const LONG* pNumber) {
    // A given number goes in bare and the text code is then ignored, so a number column is
    // compared with 12 and a text column with a quoted literal.
    return pNumber ? FormatString("%d", static_cast<int>(*pNumber)) : SqlQuote(code);
}

// The application object: the first one made that still exists.
CQxWinApp* g_theApp = nullptr;

}  // namespace

// Only the first object installs itself in the shared hooks. One made while another exists returns
// at once and has no formula host, so the hooks keep pointing at the first.
CQxWinApp::CQxWinApp() : CWinApp(nullptr) {
    if (g_theApp) return;
    g_theApp = this;
    vx::formula::SetFormulaVarDefaults(this);
    m_pFormulaHost = std::make_unique<CFormulaHost>(this);
    CQxPrinterSettings::SetCurrent(&m_printer);
    vx::ui::SetDefaultPrintFormatSource(this);
    vx::db::SetCodeReferenceSource(this);
}

// Each hook is cleared only while it still points at this object, so destroying a second
// application object, or one whose hook was taken over, leaves the current owner in place. The
// hooks must be released here because they point at this object or its members.
CQxWinApp::~CQxWinApp() {
    if (vx::ui::GetWindowPosStore() == &m_windowPosStore) vx::ui::SetWindowPosStore(nullptr);
    // The host was given a pointer to this object, so it goes while the members are still whole.
    m_pFormulaHost.reset();
    if (vx::ui::GetDefaultPrintFormatSource() == this) vx::ui::SetDefaultPrintFormatSource(nullptr);
    // The hook is read by swapping: setting null returns the former source, and one that is not
    // this object is put straight back.
    if (ICodeReferenceSource* source = vx::db::SetCodeReferenceSource(nullptr); source != this)
        vx::db::SetCodeReferenceSource(source);
    if (&CQxPrinterSettings::Current() == &m_printer) CQxPrinterSettings::SetCurrent(nullptr);
    if (vx::formula::GetFormulaVarDefaults() == this) vx::formula::SetFormulaVarDefaults(nullptr);
    if (g_theApp == this) g_theApp = nullptr;
}

// Null before the first application object is made and after it is destroyed, so callers have to
// test it.
CQxWinApp* GetTheApp() { return g_theApp; }

// Empty while no year file is open; the operator's number and name below follow the same rule.
CString CQxWinApp::GetYearFilePath() {
    CDaoDatabase* pDatabase = m_yearFile.GetDatabase();
    return pDatabase && pDatabase->IsOpen() ? pDatabase->GetName() : CString();
}
CString CQxWinApp::GetOperatorNumber() { return m_yearFile.IsOpen() ? m_yearFile.GetOperatorNo() : CString(); }
CString CQxWinApp::GetOperatorName() { return m_yearFile.IsOpen() ? m_yearFile.GetOperatorName() : CString(); }

// ---- Product names and versions ----

void CQxWinApp::SetProductNames() {
    // Sets the short edition label that ComposeVersionTexts later extends. Until then
    // GetProductTitle gives "Vexlor财务软件(4.5版)" and the full version stays empty.
    m_nProductCode = 10;
    m_strEditionLabel = "4.5";
    m_strDataExtension = "cwd";
    m_strFileDescription = "Vexlor财务数据文件";
    m_strInternalName = "Qxzw";
    m_strProductName = "Vexlor财务软件";
    m_strFullVersion.Empty();
}

CString CQxWinApp::GetProductTitle() const {
    return m_strProductName + "(" + m_strEditionLabel + "版)";
}

// Must run once after the product names are set, since it reads the edition label and then
// replaces it; a second run would put prefix and version in front again. With prefix "A" and label
// "企业", the full version becomes "A4.6.18企业" and the label "A4.6企业", which the title shows as
// "(A4.6企业版)".
void CQxWinApp::ComposeVersionTexts() {
    m_strFullVersion.Format("%s%s.%d%s", GetVersionPrefix().GetString(), GetVersionText().GetString(),
                            GetBuildNumber(), m_strEditionLabel.GetString());
    CString edition;
    edition.Format("%s%s%s", GetVersionPrefix().GetString(), GetVersionText().GetString(),
                   m_strEditionLabel.GetString());
    m_strEditionLabel = edition;
}

void CQxWinApp::RegisterModules() {}
int CQxWinApp::GetDataVersion() { return 7; }
CString CQxWinApp::GetVersionText() { return "4.6"; }
int CQxWinApp::GetBuildNumber() { return 18; }

// ---- Module registry ----

void CQxWinApp::AddDataType(CQxDataType* pDataType, std::unique_ptr<CDocTemplate> pTemplate) {
    m_dataTypes.push_back(pDataType);
    if (pTemplate) AddDocTemplate(std::move(pTemplate));
}

void CQxWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate) {
    m_docTemplates.push_back(std::move(pTemplate));
}

// Ownership is stored before Initialize runs, so the returned pointer stays valid as long as the
// application keeps the module. Owning a module does not register it: lookups and tabs see only
// what went through AddDataType.
CQxDataType* CQxWinApp::InitializeDataType(std::unique_ptr<CQxDataType> pDataType) {
    CQxDataType* p = pDataType.get();
    m_ownedDataTypes.push_back(std::move(pDataType));
    p->Initialize();
    return p;
}

// Returns the first module with the number, or null; a later one with the same number is never
// found.
CQxDataType* CQxWinApp::FindDataType(int nModule) const {
    for (CQxDataType* p : m_dataTypes) {
        if (p->m_nModule == nModule) return p;
    }
    return nullptr;
}

// Null without a tab bar, and also when the bar has no tab control window and answers -1. The
// range check also covers a tab without a registered module.
CQxDataType* CQxWinApp::GetCurrentDataType() const {
    if (!m_pModuleTabs) return nullptr;
    int index = m_pModuleTabs->GetSelectedModuleTab();
    if (index < 0 || index >= GetDataTypeCount()) return nullptr;
    return m_dataTypes[static_cast<size_t>(index)];
}

// The table's nSoft names the module to ask. False means that no module has that number and the
// table was left as it came.
bool CQxWinApp::AppendModuleDefaults(CFormulaVarTable& table) {
    CQxDataType* p = FindDataType(table.nSoft);
    if (!p) return false;
    p->GetDefaultVariables(table);
    return true;
}

// ---- System tables of a year file ----

void CQxWinApp::CreateYearTables(CDaoDatabase* pDatabase) {
    // The common tables come first and the modules last, so a module can build on them. Everything
    // shares one transaction, and an exception on the way leaves before the Commit.
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute(
        "CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),\t\tAN CHAR(10),PY LONG,MM LONG,JT CHAR(3),T1 CHAR(8),T13 CHAR(8))",
        dbFailOnError);
    pDatabase->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\tCSNA CHAR(200),CSVAL CHAR(200))", dbFailOnError);
    pDatabase->Execute("CREATE Index SYSCSTAB On SysCsTab(CS)", dbFailOnError);
    CString version;
    // The data version is padded to four characters and the build number follows, so 7 and 18 are
    // stored as "7   18".
    version.Format("%-4d%d", GetDataVersion(), GetBuildNumber());
    pDatabase->Execute("INSERT INTO SysCsTab(CS,CSN,CSNA,CSVAL) VALUES(9133,1,'0'," + SqlQuote(version) + ")", 0);
    pDatabase->Execute(FormatString("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(%d))", kOperatorPasswordWidth),
                       dbFailOnError);
    pDatabase->Execute("CREATE TABLE PWR(OPNO CHAR(3),PWR CHAR(4))", dbFailOnError);
    pDatabase->Execute("CREATE INDEX PWR ON PWR(OPNO)", dbFailOnError);
    pDatabase->Execute("CREATE TABLE QxFormList(nFlag Long,nForm Long,\t\tsFna Char(200),nOpen Long,nTopNum Long)",
                       dbFailOnError);
    pDatabase->Execute(
        "CREATE TABLE QxFormFormula(nFlag Long,nForm Long,\t\tnCol Long,nType Long,nFact Long,nLess Long,nMore "
        "Long,\t\tsFormula Char(200))",
        dbFailOnError);
    pDatabase->Execute(
        "CREATE TABLE QxFormTopWord(nFlag Long,nForm Long,\t\tnCol1 Long,nRow1 Long,nCol2 Long,nRow2 Long,sWords "
        "Char(100))",
        dbFailOnError);
    pDatabase->Execute(
        "CREATE TABLE QxFormHeadNote(nFlag Long,nForm Long,bIsTail Long,\t\tnRow Long,nColPecent Long,bIsUse "
        "Long,bIsSystem Long,sNote Char(20),sWords Char(200))",
        dbFailOnError);
    pDatabase->Execute(
        "CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)",
        dbFailOnError);
    pDatabase->Execute("Create Index QXVAR On QXVAR(nSoft,nNo)", dbFailOnError);
    CQxPrintFormat::CreatePageTables(pDatabase);
    CQxPrintFormat::CreateFontTable(pDatabase);
    // A new file gets its module tables through the same call that upgrades a file.
    ForEachDataType([&](CQxDataType* p) { p->UpgradeDatabase(pDatabase); });
    transaction.Commit();
}

// Needs the tables of CreateYearTables, including those of the modules, which add their own rows
// last.
void CQxWinApp::InsertDefaultRows(CDaoDatabase* pDatabase, int nYear) {
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute(FormatString("INSERT INTO SYSTAB(NA,KJ,PY,MM,JT,T1,T13) \t\tVALUES('××单位','×××',%d,0,"
                                    "'031','×××','')",
                                    nYear),
                       dbFailOnError);
    pDatabase->Execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('101','管理员','')", dbFailOnError);
    pDatabase->Execute("INSERT INTO OPR(OPNO,NA,PSD) VALUES('102','×××','')", dbFailOnError);
    pDatabase->Execute("INSERT INTO PWR(OPNO,PWR) VALUES('101','0001')", dbFailOnError);
    CStringArray codes, names;
    GetRightItems(codes, names);
    // Starts at 1 to skip the first right, "0001", which went to operator 101 above; operator 102
    // gets all the others. This relies on "0001" staying first in kSystemRightItems.
    for (INT_PTR i = 1; i < codes.GetSize(); ++i) {
        pDatabase->Execute("INSERT INTO PWR(OPNO,PWR) VALUES('102'," + SqlQuote(codes[i]) + ")", dbFailOnError);
    }
    // Without administration services the business months are simply left out.
    if (m_pAdminServices) m_pAdminServices->ResetBusinessMonths(pDatabase, nYear);
    ForEachDataType([&](CQxDataType* p) { p->InitNewDatabase(pDatabase, nYear); });
    transaction.Commit();
}

// ---- Operations that ask every module ----

void CQxWinApp::GetRightItems(CStringArray& codes, CStringArray& names) {
    codes.RemoveAll();
    names.RemoveAll();
    for (const NamedItem& item : kSystemRightItems) {
        codes.Add(item.code);
        names.Add(item.name);
    }
    CStringArray moduleCodes, moduleNames;
    ForEachDataType([&](CQxDataType* p) {
        moduleCodes.RemoveAll();
        moduleNames.RemoveAll();
        p->GetSharedRightItems(moduleCodes, moduleNames);
        codes.Append(moduleCodes);
        names.Append(moduleNames);
    });
    // Duplicates are removed before the modules' own rights are added, so a right shared by
    // several modules appears once, and a system right keeps its system name.
    RemoveLaterDuplicates(codes, names);
    ForEachDataType([&](CQxDataType* p) {
        moduleCodes.RemoveAll();
        moduleNames.RemoveAll();
        p->GetRightItems(moduleCodes, moduleNames);
        for (INT_PTR i = 0; i < moduleCodes.GetSize(); ++i) {
            CString full;
            // Adding 100 keeps the leading zero of a one-digit module number: module 3 with item
            // "05" gives "10305", whose last four characters are "0305". Module 12 gives "1205".
            // Four characters is also the width of PWR.PWR.
            full.Format("%d%s", p->m_nModule + 100, moduleCodes[i].GetString());
            moduleCodes[i] = full.Right(4);
        }
        codes.Append(moduleCodes);
        names.Append(moduleNames);
    });
}

// TRUE means that the code is unused. The search ends with FALSE at the first table holding it, so
// no total is ever formed.
BOOL CQxWinApp::CountCodeReferences(CDaoDatabase* pDatabase, const CString& kind, const CString& code,
                                    const LONG* pNumber) {
    CString value = CodeValue(code, pNumber);
    CStringArray tables, columns, conditions;
    for (CQxDataType* p : m_dataTypes) {
        // Emptied for each module, so that index i means the same reference in all three lists.
        tables.RemoveAll();
        columns.RemoveAll();
        conditions.RemoveAll();
        p->GetCodeReferences(kind, tables, columns, conditions);
        for (INT_PTR i = 0; i < tables.GetSize(); ++i) {
            CString sql;
            sql.Format("SELECT COUNT(*) from %s where %s=%s", tables[i].GetString(), columns[i].GetString(),
                       value.GetString());
            // The condition is appended as it stands behind the comparison, so it must bring its
            // own leading space and "and". The list may be shorter than the tables.
            if (i < conditions.GetSize()) sql += conditions[i];
            if (QueryLong(pDatabase, sql) > 0) return FALSE;
        }
    }
    return TRUE;
}

void CQxWinApp::GetDefaultPrintFormat(int nTemplate, const CString& fieldMode, CQxPrintFormat& format) {
    // All modules work on the same format object in registry order, so a later one can overwrite
    // what an earlier one set.
    for (CQxDataType* p : m_dataTypes) p->GetDefaultPrintFormat(nTemplate, fieldMode, format);
}

void CQxWinApp::GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                                  CStringArray& conditions) {
    for (CQxDataType* p : m_dataTypes) p->GetCodeReferences(kind, tables, columns, conditions);
}

// The old number decides the form of both values: when it is given, nNewNumber is written and the
// text codes are ignored. All tables change in one transaction, so a failing update leaves before
// the Commit instead of accepting half a renaming.
void CQxWinApp::ReplaceCodeReferences(CDaoDatabase* pDatabase, const CString& kind, const CString& oldCode,
                                      const CString& newCode, const LONG* pOldNumber, LONG nNewNumber) {
    CString oldValue = CodeValue(oldCode, pOldNumber);
    CString newValue = pOldNumber ? FormatString("%d", static_cast<int>(nNewNumber)) : SqlQuote(newCode);
    CDaoTransaction transaction(pDatabase);
    CStringArray tables, columns, conditions;
    ForEachDataType([&](CQxDataType* p) {
        tables.RemoveAll();
        columns.RemoveAll();
        conditions.RemoveAll();
        p->GetCodeReferences(kind, tables, columns, conditions);
        for (INT_PTR i = 0; i < tables.GetSize(); ++i) {
            CString sql;
            sql.Format("update %s set %s=%s where %s=%s", tables[i].GetString(), columns[i].GetString(),
                       newValue.GetString(), columns[i].GetString(), oldValue.GetString());
            if (i < conditions.GetSize()) sql += conditions[i];
            pDatabase->Execute(sql, dbFailOnError);
        }
    });
    transaction.Commit();
}

void CQxWinApp::CopySystemTables(CDaoDatabase* pSource, CDaoDatabase* pTarget) {
    // Covers the target only; the source is just read from.
    CDaoTransaction transaction(pTarget);
    for (const char* table : kSystemTables) CopyTableRows(pSource, pTarget, table, nullptr, 0);
    ForEachDataType([&](CQxDataType* p) { p->CopyExtraTables(pSource, pTarget); });
    transaction.Commit();
}

void CQxWinApp::GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables) {
    numbers.RemoveAll();
    titles.RemoveAll();
    tables.RemoveAll();
    CString taken;
    CLongArray moduleNumbers;
    CStringArray moduleTitles, moduleTables;
    ForEachDataType([&](CQxDataType* p) {
        moduleNumbers.RemoveAll();
        moduleTitles.RemoveAll();
        moduleTables.RemoveAll();
        p->GetTableGroups(moduleNumbers, moduleTitles, moduleTables);
        for (INT_PTR i = 0; i < moduleNumbers.GetSize(); ++i) {
            LONG number = moduleNumbers[i];
            // Numbers from 100 up are shared groups, recognised by their last two digits across
            // all modules: after 105, a 205 from another module is skipped. Numbers below 100 are
            // always kept.
            if (number >= 100) {
                // The spaces on both sides stop 5 from being found inside 15.
                CString mark = FormatString(" %d ", static_cast<int>(number % 100));
                if (taken.Find(mark) >= 0) continue;
                taken += mark;
            }
            // The module number goes into the thousands, so group 105 of module 2 becomes 2105 and
            // equal numbers from different modules stay apart.
            numbers.Add(number + 1000 * p->m_nModule);
            titles.Add(i < moduleTitles.GetSize() ? moduleTitles[i] : CString());
            tables.Add(i < moduleTables.GetSize() ? moduleTables[i] : CString());
        }
    });
}

// The system operations go in first, so their name wins when a module reports the same number.
void CQxWinApp::GetLogOperations(CLongArray& numbers, CStringArray& names) {
    CQxDataType::AppendNumberedNames(kSystemLogOperations, std::size(kSystemLogOperations), numbers, names);
    ForEachDataType([&](CQxDataType* p) { p->GetSystemLogOperations(numbers, names); });
    RemoveLaterDuplicates(numbers, names);
}

BOOL CQxWinApp::CheckText(const CString&, const CString&) { return TRUE; }

// The first module that refuses ends the questioning, so later modules may not be asked;
// ApplyPeriodChange, by contrast, goes on to the modules without asking for an answer.
BOOL CQxWinApp::CheckPeriodChange(int nArg, const CString& text1, const CString& text2) {
    for (CQxDataType* p : m_dataTypes) {
        if (!p->CheckPeriodChange(nArg, text1, text2)) return FALSE;
    }
    return TRUE;
}

void CQxWinApp::ApplyPeriodChange(int nArg, const CString& text1, const CString& text2) {
    ForEachDataType([&](CQxDataType* p) { p->ApplyPeriodChange(nArg, text1, text2); });
}

// Zero means that a module does not know the function. The first other answer, whatever its sign,
// is returned and later modules are not tried.
int CQxWinApp::CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                            int& type) {
    for (CQxDataType* p : m_dataTypes) {
        int answer = p->CallFunction(pCalc, name, args, result, type);
        if (answer != 0) return answer;
    }
    return 0;
}

void CQxWinApp::GetSpecialPrintItems(int nMode, int nItem, CLongArray& numbers, CStringArray& names,
                                     CDaoDatabase* pDatabase) {
    numbers.RemoveAll();
    names.RemoveAll();
    ForEachDataType([&](CQxDataType* p) { p->GetSpecialPrintItems(nMode, nItem, numbers, names, pDatabase); });
}

void CQxWinApp::NotifyModules(int number, const CString& text) {
    // The wait window lives until the end of this method and so spans all the notifications.
    CQxWaitDlg wait;
    ForEachDataType([&](CQxDataType* p) { p->Notify(number, text); });
}

CString CQxWinApp::GetExportDescFileName() { return "GSSM.TXT"; }

// The modules' texts are joined without a separator, so each must bring its own line ends or
// delimiters.
CString CQxWinApp::GetExportFormat() {
    CString format;
    ForEachDataType([&](CQxDataType* p) { format += p->GetExportFormat(); });
    return format;
}

// ---- Rights, exports and the main frame's steps of the log-in ----

BOOL CQxWinApp::HasRight(const CString& code) const { return RightsInclude(m_yearFile.GetRights(), code); }

// The code must match the export entry in kSystemRightItems, through which the right is granted.
BOOL CQxWinApp::CanExportDocument() { return HasRight("0012"); }

// Module 0 and number 29 point to the export entry in kSystemLogOperations; the two must change
// together.
void CQxWinApp::LogExportDocument(const CString& note) { COperationLog entry(0, 29, note); }

// std::exit runs static destructors but does not unwind the stack, so local objects of the
// callers, such as an open transaction, are not destroyed.
void CQxWinApp::ExitProgram(int nCode) { std::exit(nCode); }

namespace {
// Null both without a main window and when that window is of another class, so one test in each
// caller covers both.
CQxMainFrm* MainFrameOf(const CWinApp* app) { return dynamic_cast<CQxMainFrm*>(app->m_pMainWnd); }
}  // namespace

void CQxWinApp::RecomposeFrameTitle() {
    if (CQxMainFrm* frame = MainFrameOf(this)) frame->OnUpdateFrameTitle(TRUE);
}

// Works with any kind of main window; on FALSE the rectangle is left untouched.
BOOL CQxWinApp::GetFrameClientRect(CRect& rect) {
    if (!m_pMainWnd) return FALSE;
    m_pMainWnd->GetClientRect(&rect);
    return TRUE;
}

void CQxWinApp::PlaceModuleTabBar(const CSize& size, UINT nDockBarId) {
    CQxMainFrm* frame = MainFrameOf(this);
    if (!frame) return;
    CQxTemplateBox& bar = frame->GetTemplateBox();
    // The same size is set for all three placements, before docking or floating, so the bar has it
    // wherever it lands.
    bar.m_szHorz = bar.m_szVert = bar.m_szFloat = size;
    // The framework's four side dock bars have consecutive ids from top to bottom, so one range
    // test covers them.
    if (nDockBarId >= AFX_IDW_DOCKBAR_TOP && nDockBarId <= AFX_IDW_DOCKBAR_BOTTOM) {
        frame->DockControlBar(&bar, nDockBarId);
        return;
    }
    // Any other dock bar is the floating frame's: the bar floats near the frame's corner.
    CPoint corner(40, 40);
    // FloatControlBar expects screen coordinates.
    frame->ClientToScreen(&corner);
    frame->FloatControlBar(&bar, corner);
}

void CQxWinApp::ShowModuleTabBar() { ShowTemplateBar(TRUE); }

BOOL CQxWinApp::HasActiveChild() const {
    CQxMainFrm* frame = MainFrameOf(this);
    return frame && frame->MDIGetActive() != nullptr;
}

BOOL CQxWinApp::IsTemplateBarVisible() const {
    CQxMainFrm* frame = MainFrameOf(this);
    return frame && frame->GetTemplateBox().GetSafeHwnd() && frame->GetTemplateBox().IsVisible();
}

// The window test skips a bar that was not created or is already destroyed. The last argument
// FALSE makes the change take effect at once instead of being delayed.
void CQxWinApp::ShowTemplateBar(BOOL bShow) {
    CQxMainFrm* frame = MainFrameOf(this);
    if (frame && frame->GetTemplateBox().GetSafeHwnd()) frame->ShowControlBar(&frame->GetTemplateBox(), bShow, FALSE);
}

IMPLEMENT_DYNAMIC(CQxWinApp, CWinApp)
