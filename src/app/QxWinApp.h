#pragma once
// CQxWinApp: the application base. It owns everything that is not a module —
// the module registry, the parameter database, the remembered window
// positions, the product's names and version texts — and carries the virtual
// operations through which the rest of the program reaches all modules at
// once. The product application derives from it, names the product and
// creates the five module descriptors (RegisterModules); the one application
// object is reached through GetTheApp.
//
//  1. Module registry: descriptors in registration order, which is also the
//     order of the module tabs and of every question asked of all modules.
//     The application owns the descriptors and their document templates.
//  2. Combination rules of the operations that ask every module: all answers
//     appended (rights, table groups, log operations, export formats), all
//     asked until the first refusal (CheckPeriodChange) or the first that
//     references the code (CountCodeReferences), or the first non-zero answer
//     wins (CallFunction). The system functions (module number 0) add their
//     own share first where they have one.
//  3. Codes and texts go into SQL through SqlQuote. ReplaceCodeReferences,
//     CreateYearTables, InsertDefaultRows and CopySystemTables each run in one
//     transaction (a savepoint within the caller's), so a failure leaves the
//     file as it was and the engine's CDaoException reaches the caller.
//  4. The application answers the formula variable tables' question for a
//     module's default variables (FormulaVarDefaults.h) while it exists.
//  5. What the application needs of system administration (the business
//     months of a new year file, the log-in dialog, the protection of stored
//     operator passwords, backup sets) comes through IAdminServices, and the
//     selected module tab through IModuleTabs: both are filled from above.
//  6. The application owns the open year file (GetYearFileSession), whose
//     database is the current database, and the operation log's state: the
//     log switch, the log database and the current task. LogIn (LogIn.cpp)
//     connects them; shut-down ends the task before the year file closes.
//     A re-log-in offers unsaved documents for saving before its dialog and
//     afterwards keeps open only the documents the new operator may open on
//     the same file (IOperatorBoundDocument), which then show that operator.
//  7. The steps of the log-in that belong to the main frame (its title, the
//     module tab bar's place and showing it) are virtual operations that work
//     on the main window when it is a CQxMainFrm and do nothing otherwise.
//  8. The application object owns the printer of the whole run and installs
//     it for the print jobs and the views' print runs, and answers the print
//     formats' question for the modules' defaults, from construction to
//     destruction.
//  9. Start-up and shut-down (AppStartup.cpp). InitInstance runs its steps in
//     a fixed order and ends the start at the first that fails: COM and OLE
//     (stand-ins that succeed), the framework's settings, the splash window,
//     the parameter database, names and versions, the modules, the main frame,
//     the shell file type, the command line (only new or open goes on), the
//     main window, the program folder as current folder, the updater, the
//     database engine, the log-in, the stored module tab. The shell file type,
//     which only the desktop reads, is written on a thread of its own beside
//     the steps after it and is over before InitInstance returns. ExitInstance
//     saves the window positions, ends the log task, closes the year database
//     and releases COM, in this order.
// 10. The parameter database is "<program path less extension>.PST". Created
//     afresh it gets SysCsTab and its index; a database created here whose
//     table or index could not be made is removed again, so that the next
//     start creates it whole instead of opening a file without its table.
//     Only a dot in the program's file name starts the extension.
// 11. A file named on the command line is taken from the folder the program
//     was started in, before the start makes the program's folder current.
// 12. The window position store is installed for the dialogs while the
//     parameter database it was loaded from is open: from OpenParamDatabase to
//     ExitInstance (or the application's end).
// 13. System commands (SystemCommands.cpp). The administrator "101" alone
//     works the year file's administration; log-in, backup, restore and SQL
//     maintenance need no document window active (a restore replaces the file
//     the documents work on). The dialogs come through IAdminServices.
//     A compaction builds a work file "<file>_qxCopy" beside the file, closes
//     it, and replaces the file with it in one step (DaoReplaceDatabaseFile,
//     refused while anything holds either file): the file is never missing, a
//     failure leaves it as it was, and a work file that is the only copy left
//     is kept. Every other run removes the work file.

#include <memory>
#include <vector>

#include "app/OperationLog.h"
#include "app/WindowPosStore.h"
#include "app/YearFileSession.h"
#include "core/db/CodeReferencePort.h"
#include "core/util/LongArray.h"
#include "formula/FormulaVarDefaults.h"
#include "platform/base/StringArray.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/Geometry.h"
#include "platform/win/WinApp.h"
#include "ui/DefaultPrintFormatPort.h"
#include "ui/QxPrinterSettings.h"

class CCaculate;
class CDocTemplate;
class CFormulaHost;
class CQxDataType;
class IAdminServices;
class IModuleTabs;

class CCmdUI;

class CQxWinApp : public CWinApp,
                  public IFormulaVarDefaults,
                  public IDefaultPrintFormatSource,
                  public ICodeReferenceSource {
    DECLARE_DYNAMIC(CQxWinApp)
public:
    CQxWinApp();
    ~CQxWinApp() override;

    // Creates the system tables of a year file, then every module's tables.
    virtual void CreateYearTables(CDaoDatabase* pDatabase);
    // The rows a new year file starts with, the business months of the year,
    // then every module's rows.
    virtual void InsertDefaultRows(CDaoDatabase* pDatabase, int nYear);
    // The system right items, the modules' shared items (each code once), then
    // every module's own items with their codes completed (module number + 100).
    virtual void GetRightItems(CStringArray& codes, CStringArray& names);
    // TRUE when no table of any module holds the code; a number is used when given.
    virtual BOOL CountCodeReferences(CDaoDatabase* pDatabase, const CString& kind, const CString& code,
                                     const LONG* pNumber);
    // The default print format of a document type and template key: every
    // module is asked in turn and may fill it (print formats ask through the
    // port this application installs).
    void GetDefaultPrintFormat(int nTemplate, const CString& fieldMode, CQxPrintFormat& format) override;
    // Every module's tables holding codes of the kind, in registration order
    // (the records of the data layer ask through the port this application installs).
    void GetCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                           CStringArray& conditions) override;
    // Replaces the code in every table of every module, all or nothing.
    virtual void ReplaceCodeReferences(CDaoDatabase* pDatabase, const CString& kind, const CString& oldCode,
                                       const CString& newCode, const LONG* pOldNumber, LONG nNewNumber);
    // Copies the system tables' rows, then lets every module copy its extra tables.
    virtual void CopySystemTables(CDaoDatabase* pSource, CDaoDatabase* pTarget);
    // Every module's table groups, numbered by module (+1000 × module number),
    // a shared group (100 and up) listed for the first module that offers it.
    virtual void GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables);
    // Appends the system log operations and the modules' additions, each number once.
    virtual void GetLogOperations(CLongArray& numbers, CStringArray& names);
    virtual BOOL CheckText(const CString& text1, const CString& text2);
    virtual BOOL CheckPeriodChange(int nArg, const CString& text1, const CString& text2);
    virtual void ApplyPeriodChange(int nArg, const CString& text1, const CString& text2);
    // The first non-zero answer of the modules; 0 when none knows the name.
    virtual int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                             int& type);
    // Empties both lists, then asks every module in registration order.
    virtual void GetSpecialPrintItems(int nMode, int nItem, CLongArray& numbers, CStringArray& names,
                                      CDaoDatabase* pDatabase);
    // Every module's Notify, under the wait dialog.
    virtual void NotifyModules(int number, const CString& text);
    virtual void SetProductNames();
    // Creates and initialises the module descriptors; none here.
    virtual void RegisterModules();
    virtual CString GetExportDescFileName();
    virtual CString GetExportFormat();
    virtual int GetDataVersion();
    virtual CString GetVersionText();
    // The program's full version text, as the about box shows it.
    const CString& GetFullVersion() const { return m_strFullVersion; }
    virtual int GetBuildNumber();

    // Connects the program to a year data file under an operator: at start-up
    // (the file of the command line, or none), on the log-in command and after
    // a restore. TRUE when a file is open under an operator (invariant 6).
    virtual BOOL LogIn(const CString& filePath);
    // Asks every open document with unsaved changes whether to save them;
    // FALSE when the user cancelled one.
    BOOL SaveModifiedDocuments();
    // After a log-in: on the same year file a document stays open when the
    // operator may open it (IOperatorBoundDocument) and shows the operator;
    // every other document closes. Changes were offered for saving before.
    void CheckOpenDocuments(BOOL bSameFile);
    // TRUE when the logged-in operator holds the right (Rights.h).
    BOOL HasRight(const CString& code) const;
    // TRUE when the operator may export documents (right "0012").
    virtual BOOL CanExportDocument();
    // The operation-log entry of an export (system operation 29) with the note.
    virtual void LogExportDocument(const CString& note);
    // Ends the program at once with the exit code.
    virtual void ExitProgram(int nCode);

    // Main-frame steps of the log-in (invariant 7).
    // Recomposes the main window's title after a log-in.
    virtual void RecomposeFrameTitle();
    // The main window's client rectangle; FALSE without a main window.
    virtual BOOL GetFrameClientRect(CRect& rect);
    // Sets the module tab bar's sizes (horizontal, vertical, floating) and docks it.
    virtual void PlaceModuleTabBar(const CSize& size, UINT nDockBarId);
    virtual void ShowModuleTabBar();
    // The main frame (a CQxMainFrm) has an active document window.
    BOOL HasActiveChild() const;
    // Whether the module tab bar of the main frame is visible; FALSE without one.
    BOOL IsTemplateBarVisible() const;
    // Shows or hides the module tab bar of the main frame.
    void ShowTemplateBar(BOOL bShow);
    // The module tab bar's place from the stored text "width height dock" (an empty
    // text: the defaults 250, 150 and the left dock bar) and the main window's
    // client rectangle: a size whose corner lies outside the middle two thirds of
    // the client area becomes 250 x 150.
    static void ModuleBarPlacement(const CString& stored, const CRect& client, CSize& size, UINT& nDockBarId);

    // ---- Start-up and shut-down (invariant 9) ----
    BOOL InitInstance() override;
    int ExitInstance() override;
    // Opens the parameter database, or creates it with SysCsTab; loads the window
    // positions, the log switch and the update option. FALSE ends the start (a
    // database that can be neither opened nor created has been reported).
    BOOL OpenParamDatabase();
    // Registers the shell file type of the data extension for this program.
    void RegisterFileType();
    // The program's full path; its folder is "beside the program" (ProgramFolders.h).
    // Tests point it elsewhere.
    virtual CString GetExePath() const;
    // The current local date and time written with a strftime format.
    static CString FormatNow(const char* format);
    // The parameter text of the updater: eight lines, each after a line feed.
    CString GetUpdaterParameters(const CString& programFolder);

    CString GetVersionPrefix() const { return "A"; }
    // Full version and edition label from the prefix, version text, build number
    // and the edition label SetProductNames gave ("A4.6.42企业", "A4.6企业").
    void ComposeVersionTexts();
    // The product with its edition as the main window's title begins:
    // "Vexlor财务软件(A4.6企业版)" once the version texts are composed.
    CString GetProductTitle() const;

    // Module registry (invariant 1).
    void AddDataType(CQxDataType* pDataType, std::unique_ptr<CDocTemplate> pTemplate);
    CQxDataType* FindDataType(int nModule) const;
    CQxDataType* GetCurrentDataType() const;
    int GetDataTypeCount() const { return static_cast<int>(m_dataTypes.size()); }
    CQxDataType* GetDataTypeAt(int index) const { return m_dataTypes[static_cast<size_t>(index)]; }
    // Takes ownership of a new descriptor and initialises it (which registers it).
    CQxDataType* InitializeDataType(std::unique_ptr<CQxDataType> pDataType);
    // The application's document templates, in the order they were added.
    void AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate);
    int GetDocTemplateCount() const { return static_cast<int>(m_docTemplates.size()); }
    CDocTemplate* GetDocTemplateAt(int index) const { return m_docTemplates[static_cast<size_t>(index)].get(); }

    // The application's printer (invariant 8): chosen once, the paper of the
    // request put on it, its left and top unprintable margins kept.
    BOOL PreparePrinter(PrinterPageRequest& request, std::unique_ptr<vx::PrinterDeviceContext>* pDC = nullptr) {
        return m_printer.PreparePrinter(request, pDC);
    }
    CQxPrinterSettings& GetPrinterSettings() { return m_printer; }
    // The print runs of views take the application's printer (invariant 8).
    BOOL PreparePrintRun(CPrintInfo* pInfo) override { return m_printer.PreparePrintRun(pInfo); }
    // The default print formats (template key "0") of the given document
    // types, written into a new year file: WriteDefaultPrintFormats(db, 2, 100, 101).
    template <class... Types>
    void WriteDefaultPrintFormats(CDaoDatabase* pDatabase, int nCount, Types... types) {
        vx::ui::WriteDefaultPrintFormats(pDatabase, nCount, types...);
    }

    // Ports filled from above (invariant 5); the caller keeps them alive while set.
    void SetAdminServices(IAdminServices* pServices) { m_pAdminServices = pServices; }
    void SetModuleTabs(IModuleTabs* pTabs) { m_pModuleTabs = pTabs; }
    IAdminServices* GetAdminServices() const { return m_pAdminServices; }
    IModuleTabs* GetModuleTabs() const { return m_pModuleTabs; }

    CDaoDatabase* GetParamDatabase() { return &m_paramDatabase; }
    // The open year file: its path, folder, year, operator number and name.
    CYearFileSession& GetYearFileSession() { return m_yearFile; }
    // The database of the open year file.
    CDaoDatabase* GetCurrentDatabase() { return m_yearFile.GetDatabase(); }
    // The open year file's full path (empty when none is open) and the
    // logged-in operator's number and name (empty before a log-in), as the
    // formula engine asks for them (FormulaHost.h).
    virtual CString GetYearFilePath();
    virtual CString GetOperatorNumber();
    virtual CString GetOperatorName();

    bool AppendModuleDefaults(CFormulaVarTable& table) override;

    // ---- System commands (SystemCommands.cpp, invariant 13) ----
    // TRUE when the logged-in operator is the administrator "101".
    BOOL IsAdmin();
    // Compacts the year database (or the log database) into a work file beside
    // it and puts that in its place when it is smaller; reports the sizes.
    // FALSE when it failed (reported) or the file could not be reopened (the
    // program ends).
    BOOL CompactDatabaseFile(CDaoDatabase& database, BOOL bLog);
    // Writes the interface description and every module's export data into the folder.
    BOOL ExportInterface(const CString& folder);

    // Members, in the order of the application's data model.
    CWindowPosStore m_windowPosStore;
    int m_nPrinterLeft = 0;   // the printer's unprintable margins, 0.1 mm
    int m_nPrinterTop = 0;
    int m_nUpdateOption = 3;  // parameter row (9142, 1), 3 without it
    int m_nProductCode = 0;
    CString m_strEditionLabel;
    CString m_strFullVersion;
    CString m_strDataExtension;  // of the year files, without the dot
    CString m_strFileDescription;
    CString m_strInternalName;
    CString m_strProductName;
    CDaoDatabase m_paramDatabase;
    BOOL m_bLogSwitch = TRUE;
    CDaoDatabase m_logDatabase;  // the log database of the open year file, while logging
    COperationLog m_logTask;     // the current task of the operation log
    CString m_strBoundTypes;     // " %d " of every document type bound since the template box last emptied it

protected:
    // System commands and their enabling rules.
    void OnAppAbout();
    void OnHelpTopics();
    void OnCalculator();
    void OnLogIn();
    void OnFileNew();
    void OnFileOpen();
    void OnOperators();
    void OnPassword();
    void OnNewYearFile();
    void OnYearFileInfo();
    void OnYearEnd();
    void OnBusinessMonths();
    void OnCompactYearFile();
    void OnCompactLogFile();
    void OnViewLog();
    void OnBackup();
    void OnRestore();
    void OnDataCheck();
    void OnSpecialPrint();
    void OnSqlMaintenance();
    void OnExportInterface();
    void OnPrintSetup();
    void OnUpdateNoDocument(CCmdUI* pCmdUI);
    void OnUpdateAdmin(CCmdUI* pCmdUI);
    void OnUpdateBackup(CCmdUI* pCmdUI);
    void OnUpdateRestore(CCmdUI* pCmdUI);
    void OnUpdateDataCheck(CCmdUI* pCmdUI);
    void OnUpdateSpecialPrint(CCmdUI* pCmdUI);
    void OnUpdateSqlMaintenance(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    // The stored password text of an operator of the open year file (empty
    // when none is open or the operator is unknown).
    CString StoredOperatorPassword(const CString& operatorNo);
    // Rewrites the two version rows of the year file (data version and build,
    // product text) after a log-in.
    void WriteVersionRows(CDaoDatabase* pDatabase);

    // The table SysCsTab and its index in a new parameter database; the engine's
    // error when either cannot be made (tests make it fail part-way).
    virtual void CreateParamTables(CDaoDatabase* pDatabase);
    // Steps of the start-up.
    // Starts "../KvrUp.exe" of the current folder when it is there.
    void StartUpdater();
    // Selects the module tab stored in the parameter database, else the first.
    void SelectInitialModuleTab();

    // Asks every module in list order.
    template <typename F>
    void ForEachDataType(F f) const {
        for (CQxDataType* p : m_dataTypes) f(p);
    }

private:
    std::vector<CQxDataType*> m_dataTypes;
    std::vector<std::unique_ptr<CQxDataType>> m_ownedDataTypes;
    std::vector<std::unique_ptr<CDocTemplate>> m_docTemplates;
    CYearFileSession m_yearFile;
    IAdminServices* m_pAdminServices = nullptr;
    IModuleTabs* m_pModuleTabs = nullptr;
    std::unique_ptr<CFormulaHost> m_pFormulaHost;
    CQxPrinterSettings m_printer;  // the formula engine's ports
};

// The application object (the first CQxWinApp made that still exists), or null.
CQxWinApp* GetTheApp();
