#pragma once
// CYearFileSession: one open year data file — the database of one account set
// and one year, the facts of its SYSTAB row, the operator who logged in and
// that operator's rights string. The application owns one (the file the
// program works on); the log-in dialog and the system dialogs make their own
// to test other files by the same rules.
//
// A year data file is named by its year (digits only, 1990 or later) with the
// data extension, is a plain file (not a folder, not read-only, not hidden),
// opens with the stored database passwords and holds a SYSTAB row whose PY is
// the year of its name. Open checks these in order; each failure has a code
// and a message (ShowOpenError), shown only when the caller asks.
//
//  1. Open validates the path before it touches the database it holds: a file
//     that fails validation leaves the previous database open. A failure after
//     the new database opened (no SYSTAB row, a year that differs from the
//     name, no operator) leaves that database open with the open flag clear.
//  2. The object never holds a password. It reads the operator's number and
//     name only; the stored password text stays in OPR, where the log-in
//     keeps it as a salted hash.
//  3. Texts from the registry, the files and the user reach SQL only through
//     SqlQuote. A file that is not a year data file at all (a foreign
//     database, no SYSTAB or OPR table) answers with the codes of an empty
//     table (-9, -11), never with an exception.
//  4. The scheduled backup names its file from the backup folder, the entity
//     name of the file made into a safe name part (a name that could point
//     elsewhere, "/" or ".." among it, never leaves the folder), the time, the
//     year and the application's data extension. A failed backup keeps the
//     recorded date, so the next log-in tries again.
//  5. Log-in settings live in "Software\DaVediv\<internal name>\<edition>",
//     backup settings in "Software\ZuDoro\<product code>\<edition>" of the
//     current user, as texts; backup values equal to their defaults are not
//     stored.
//  6. The object owns its database; callers borrow it and never close it.
//  7. A file that the database engine can open only for reading (a read-only
//     disk or share, a folder that cannot be written, where neither its
//     journal nor the operation log beside it could be written) is refused by
//     an open that reports (the log-in's open to work in it), with a message
//     that names the file and says what to do (kReadOnlyPlace), before
//     anything tries a write in it. A silent open, which only looks (the
//     lists of year files, the log-in's operator box), takes it, so that the
//     file is listed and the log-in can say why it cannot be used.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/dao/DaoDatabase.h"

class CYearFileSession {
public:
    // Open error codes (ShowOpenError).
    enum {
        kNoFile = -1,
        kEmptyName = -2,
        kFolder = -4,
        kReadOnly = -5,
        kSystemFile = -6,
        kHiddenFile = -7,
        kBadYearName = -8,
        kNoSysTab = -9,
        kYearMismatch = -10,
        kNoOperators = -11,
        kNoSuchOperator = -12,
        kCannotOpen = -13,
        // Opens, but only for reading: its disk, share or folder refuses writes.
        kReadOnlyPlace = -14,
    };

    CYearFileSession();
    virtual ~CYearFileSession();
    CYearFileSession(const CYearFileSession&) = delete;
    CYearFileSession& operator=(const CYearFileSession&) = delete;

    // Opens the year data file for the operator (empty: the default operator).
    // 1 when the file is open and an operator is known, else 0 (the failing
    // check's message shown when bShowMessages).
    int Open(const CString& filePath, const CString& operatorNo, BOOL bShowMessages, const CString& dataExtension);
    BOOL IsOpen() const { return m_bOpen; }
    // Closes the database when it is open; every other member keeps its value.
    void CloseDatabase();
    // Sets file path and operator number without opening anything.
    void SetFile(const CString& filePath, const CString& operatorNo);

    // The year database (borrowed; open after a successful Open).
    CDaoDatabase* GetDatabase() { return &m_database; }

    CString GetFolder() const { return m_strFolder; }
    CString GetFilePath() const { return m_strFilePath; }
    CString GetOperatorNo() const { return m_strOperatorNo; }
    CString GetOperatorName() const { return m_strOperatorName; }
    CString GetRights() const { return m_strRights; }
    CString GetDataExtension() const { return m_strDataExtension; }

    // The kept SYSTAB facts; with bReread the row is read again first (silently,
    // its result ignored).
    CString GetEntityName(BOOL bReread = FALSE);
    CString GetSupervisor(BOOL bReread = FALSE);
    // SYSTAB.AN, the account set's identification code (标识码).
    CString GetLegalRepresentative(BOOL bReread = FALSE);
    CString GetIdentificationCode(BOOL bReread = FALSE) { return GetLegalRepresentative(bReread); }
    CString GetSysTabT1(BOOL bReread = FALSE);
    CString GetSysTabT13(BOOL bReread = FALSE);
    int GetYear(BOOL bReread = FALSE);
    int GetMonth(BOOL bReread = FALSE);
    // The month as two digits, "01" to "12".
    CString GetMonthText(BOOL bReread = FALSE);

    // The year data file of the year before (bPrevious) or after, in the same
    // folder; empty when nothing of that name exists.
    CString GetAdjacentYearFile(BOOL bPrevious) const;

    // Replace kept texts (the caller has written SYSTAB or OPR itself).
    void SetSysTabTexts(const CString& entity, const CString& supervisor, const CString& t1, const CString& t13);
    void SetLegalRepresentative(const CString& text) { m_strLegalRepresentative = text; }
    void SetIdentificationCode(const CString& text) { m_strLegalRepresentative = text; }
    void SetOperatorName(const CString& text) { m_strOperatorName = text; }

    // Builds the rights string of the operator; TRUE when it holds a code.
    BOOL ReadRights();

    // Log-in settings (invariant 5). Load is TRUE only when the key exists and
    // all five values were read; outputs of numbers not read keep their values.
    BOOL LoadLoginSettings(CString& dataFile, CString& operatorNo, const CString& internalName,
                           const CString& editionLabel, CString& rootFolder, int& fileDialogMode, int& listStyle);
    BOOL SaveLoginSettings(const CString& dataFile, const CString& operatorNo, const CString& internalName,
                           const CString& editionLabel, const CString& rootFolder, int fileDialogMode,
                           int listStyle);

    // Backup settings: mode (0 off), period (0 daily, 1 weekly, 2 monthly,
    // other: every log-in) and folder; defaults 1, 1 and the data folder's 备份.
    void LoadBackupSettings(int& mode, int& period, CString& folder);
    void SaveBackupSettings(int mode, int period, const CString& folder);
    // The scheduled backup after a log-in: TRUE when a backup set was written
    // or the date recorded for the first time.
    BOOL AutoBackup();

    // Steps of Open (public for the system dialogs that check files).
    // Completes the path (extension), checks the entry and its name and test-opens
    // the file; 1, or 0 after ShowOpenError.
    int ValidateFilePath(CString& filePath, CString& folder, int& year, BOOL bShowMessages);
    // 1, or the code: -9 no row, -10 the year differs (the year member becomes PY).
    int ReadSysTab(BOOL bShowMessages);
    // 1, 0 for an empty operator number, -12 unknown operator.
    int ReadOperator(BOOL bShowMessages);
    // 1, or -11 without operators: the first operator, the second when the first is "101".
    int SelectDefaultOperator(BOOL bShowMessages);
    // Notes the code (GetLastOpenError), shows its message when asked; returns the code.
    int ShowOpenError(int code, BOOL bShowMessages);
    // The message of an open error code; empty for an unknown code.
    CString GetOpenErrorText(int code) const;
    // The code of the last failed check, 0 when none failed since construction.
    int GetLastOpenError() const { return m_nLastError; }

    // The default backup folder: the default data folder's 备份.
    static CString DefaultBackupFolder();
    // The text as one safe part of a file name: every character that cannot
    // stand in a name ("/", "\", control characters, : ? * | < > ") becomes "_".
    static CString SafeNamePart(const CString& text);

    // Members, in the order of the data model.
    CString m_strRootFolder;     // the folder of the account sets
    int m_nFileDialogMode = 0;   // carried for the log-in dialog
    int m_nListStyle = 0;        // carried for the log-in dialog

private:
    BOOL BackupNow(const CString& folder);

    CDaoDatabase m_database;
    CString m_strFolder;
    CString m_strFilePath;
    BOOL m_bOpen = FALSE;
    CString m_strEntityName;
    CString m_strSupervisor;
    int m_nYear = 0;
    int m_nMonth = 0;
    CString m_strOperatorNo;
    CString m_strOperatorName;
    CString m_strLegalRepresentative;
    CString m_strRights;
    CString m_strDataExtension = "CWD";
    CString m_strT1;
    CString m_strT13;
    int m_nLastError = 0;
};
