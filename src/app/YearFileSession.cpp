/*
 * Opens a year data file and keeps what the program needs to know of it: folder, year, month,
 * entity texts, operator and rights. Open checks the path with a probing connection, then
 * connects, reads SYSTAB and settles the operator; the session counts as open only when all of
 * this succeeded. The steps report through ShowOpenError, which keeps the last error code for
 * callers that want no messages. The log-in and backup settings live in the registry, while the
 * date of the last scheduled backup lives in the year file itself.
 */
#include "app/YearFileSession.h"

#include "core/db/OperatorRights.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/AdminPort.h"
#include "app/BackupSetPort.h"
#include "app/QxWinApp.h"
#include "core/db/DbFiles.h"
#include "core/db/OperatorRights.h"
#include "core/db/QxDbset.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/DateHelpers.h"
#include "core/util/FileNames.h"
#include "core/util/NumberFormat.h"
#include "core/util/RegKey.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileSystem.h"
#include "platform/base/RegistryStore.h"
#include "platform/base/Time.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

namespace {

// The longest year name read as a number (more digits cannot be a year here).
constexpr int kMaxYearDigits = 9;

// SysCsTab row of the last scheduled backup's date.
constexpr LONG kBackupDateCs = 0;
constexpr LONG kBackupDateCsN = 1;

CString LoginSettingsKey(const CString& internalName, const CString& editionLabel) {
    return FormatString("Software\\DaVediv\\%s\\%s", internalName.GetString(), editionLabel.GetString());
}

CString BackupSettingsKey() {
    CQxWinApp* app = GetTheApp();
    // Without an application object the key is built with product code 0 and an empty label.
    return FormatString("Software\\ZuDoro\\%d\\%s", app ? app->m_nProductCode : 0,
                        app ? app->m_strEditionLabel.GetString() : "");
}

// The position just after the last folder separator ("/" or "\") of a path,
// walking characters so that a trail byte is never taken for one.
int NameStart(const CString& path) {
    int start = 0;
    for (int i = 0; i < path.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        // The second byte of a double-byte character can have the code of "\", so the two bytes
        // are passed over together.
        if (c >= 0x80 && i + 1 < path.GetLength()) {
            ++i;
            continue;
        }
        if (c == '/' || c == '\\') start = i + 1;
    }
    return start;
}

// Removes trailing "/" characters, then trailing "\" characters.
CString WithoutTrailingSeparators(CString folder) {
    // A folder that is just "/" comes back empty, which is why ValidateFilePath tests the length
    // before it calls this.
    folder.TrimRight('/');
    folder.TrimRight('\\');
    return folder;
}

}  // namespace

CYearFileSession::CYearFileSession() : m_strRootFolder(GetDefaultDataFolder() + "/") {}

CYearFileSession::~CYearFileSession() { CloseDatabase(); }

// ---- Opening ----

int CYearFileSession::Open(const CString& filePath, const CString& operatorNo, BOOL bShowMessages,
                           const CString& dataExtension) {
    // Set before the validation, which appends it to a name without an extension or replaces it by
    // the extension the name has.
    m_strDataExtension = dataExtension;
    // Stays FALSE on each early return below; only the last step sets it.
    m_bOpen = FALSE;
    CString path = filePath;
    CString folder;
    int year = 0;
    // The path is checked before CloseDatabase, so a refused one does not cut the connection that
    // is open now.
    if (!ValidateFilePath(path, folder, year, bShowMessages)) return 0;
    CloseDatabase();
    if (!OpenDatabase(&m_database, path)) return 0;
    // What a killed restore left beside the file goes now (unless a restore still runs).
    RemoveRestoreLeftover(path);
    // These must be set before the reading: ReadSysTab compares m_nYear with the file's own year,
    // and ReadOperator looks up m_strOperatorNo.
    m_strFolder = folder;
    m_nYear = year;
    m_strOperatorNo = operatorNo;
    // The readers return 1 for success and otherwise an error code, so the result is compared with
    // 1 and not taken as a truth value.
    if (ReadSysTab(bShowMessages) != 1) return 0;
    // An operator who is not given or not found is replaced by a default one; opening fails only
    // when that cannot be found either.
    if (ReadOperator(bShowMessages) != 1 && SelectDefaultOperator(bShowMessages) != 1) return 0;
    m_bOpen = TRUE;
    // The completed path is kept, including an extension the caller left out.
    m_strFilePath = path;
    return 1;
}

void CYearFileSession::CloseDatabase() {
    if (m_database.IsOpen()) m_database.Close();
}

void CYearFileSession::SetFile(const CString& filePath, const CString& operatorNo) {
    m_strFilePath = filePath;
    m_strOperatorNo = operatorNo;
}

// Completes filePath in place and gives its folder and year. The checks run from the cheap ones on
// name and attributes to a trial opening, and the first that fails leaves its code in
// m_nLastError. Returns 1 or 0, never the code itself.
int CYearFileSession::ValidateFilePath(CString& filePath, CString& folder, int& year, BOOL bShowMessages) {
    year = 0;
    // ShowOpenError returns the code; the comma drops it so that the method returns 0. The other
    // refusals do the same.
    if (filePath.IsEmpty()) return ShowOpenError(kEmptyName, bShowMessages), 0;
    const int nameStart = NameStart(filePath);
    const CString name = filePath.Mid(nameStart);
    // With the extension "abc", the names "2024" and "2024." both become "2024.abc"; "2024.xyz"
    // stays and makes "xyz" the session's extension.
    const int dot = name.ReverseFind('.');
    if (dot < 0) {
        filePath += "." + m_strDataExtension;
    } else if (dot == name.GetLength() - 1) {
        filePath += m_strDataExtension;
    } else {
        m_strDataExtension = name.Mid(dot + 1);
    }
    const DWORD attributes = ::GetFileAttributes(filePath);
    if (attributes == INVALID_FILE_ATTRIBUTES) return ShowOpenError(kNoFile, bShowMessages), 0;
    // Cut out again because an extension may have been added. nameStart still holds, as text was
    // only appended behind it.
    const CString fullName = filePath.Mid(nameStart);
    if (fullName == "." || fullName == ".." || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ShowOpenError(kFolder, bShowMessages), 0;
    if (attributes & FILE_ATTRIBUTE_READONLY) return ShowOpenError(kReadOnly, bShowMessages), 0;
    if (attributes & FILE_ATTRIBUTE_SYSTEM) return ShowOpenError(kSystemFile, bShowMessages), 0;
    if (attributes & FILE_ATTRIBUTE_HIDDEN) return ShowOpenError(kHiddenFile, bShowMessages), 0;
    const int titleEnd = fullName.ReverseFind('.');
    const CString title = titleEnd >= 0 ? fullName.Left(titleEnd) : fullName;
    // The limit of nine digits keeps the number within an int for atoi below.
    if (title.IsEmpty() || title.GetLength() > kMaxYearDigits || !IsAllDigits(title))
        return ShowOpenError(kBadYearName, bShowMessages), 0;
    year = atoi(title);
    if (year < 1990) return ShowOpenError(kBadYearName, bShowMessages), 0;
    if (nameStart == 0) {
        folder = vx::GetCurrentFolder();
    } else {
        // For "/2024.abc" nothing is left before the separator, so the folder is the root; a bare
        // file name takes the current folder instead.
        const CString parent = filePath.Left(nameStart - 1);
        folder = parent.IsEmpty() ? CString("/") : vx::AbsolutePath(parent);
    }
    // The root folder, one character long, must not be trimmed away.
    if (folder.GetLength() > 1) folder = WithoutTrailingSeparators(folder);
    // The trial runs on a connection of its own, so m_database is not touched before the file has
    // proved usable.
    CDaoDatabase probe;
    CString inUse;
    if (!OpenDatabase(&probe, filePath, &inUse) || !probe.IsOpen()) {
        if (inUse.IsEmpty()) return ShowOpenError(kCannotOpen, bShowMessages), 0;
        // The layer's own words: which file, and that the workstation holding it must close it once.
        m_nLastError = kCannotOpen;
        if (bShowMessages) AfxMessageBox(inUse, MB_OK);
        return 0;
    }
    // A file the engine can only read (its disk, share or folder refuses
    // writes): nothing could be saved in it, nor logged beside it. Only an
    // open to work in it (one that reports) refuses it; one that only looks
    // (the lists, the operator box) takes it (note 7).
    const bool writable = probe.CanUpdate() != FALSE;
    // Closed before returning, so that the trial does not hold the file when Open connects to it.
    probe.Close();
    if (!writable && bShowMessages) {
        m_nLastError = kReadOnlyPlace;
        AfxMessageBox(FormatString("年度数据文件“%s”所在的磁盘或文件夹是只读的，不能写入！\n"
                                   "请将它所在的文件夹改为可以写入，或将它复制到可以写入的文件夹后再打开。",
                                   filePath.GetString()),
                      MB_OK);
        return 0;
    }
    return 1;
}

// Returns 1 or the error code. The month and the texts are taken over only after all checks, so a
// failed reading leaves the former ones in place; the getters rely on this when they read again.
int CYearFileSession::ReadSysTab(BOOL bShowMessages) {
    try {
        QX_Dbset rs(2, 0, 5, &m_database);
        rs.m_LongName[0] = "PY";
        rs.m_LongName[1] = "MM";
        // The engine names an unnamed expression after its column position: the five rtrim columns
        // stand third to seventh and so are called Expr1002 to Expr1006.
        for (int i = 0; i < 5; ++i) rs.m_TextName[i] = FormatString("Expr%d", 1002 + i);
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                "SELECT PY,MM,rtrim(NA),rtrim(KJ),rtrim(AN),rtrim(T1),rtrim(T13) FROM SYSTAB");
        if (rs.IsEOF()) return ShowOpenError(kNoSysTab, bShowMessages);
        if (rs.m_Long[0] != m_nYear) {
            // The file's own year is taken over before the message, which needs it for the
            // proposed name: a file of 2024 named "2025.abc" is reported with "2024.abc".
            m_nYear = rs.m_Long[0];
            return ShowOpenError(kYearMismatch, bShowMessages);
        }
        m_nMonth = rs.m_Long[1];
        m_strEntityName = rs.m_Text[0];
        m_strSupervisor = rs.m_Text[1];
        m_strLegalRepresentative = rs.m_Text[2];
        m_strT1 = rs.m_Text[3];
        m_strT13 = rs.m_Text[4];
        return 1;
    } catch (CDaoException&) {
        // No SYSTAB table at all (a foreign database, or no database open).
        return ShowOpenError(kNoSysTab, bShowMessages);
    }
}

int CYearFileSession::ReadOperator(BOOL bShowMessages) {
    // No operator given is no error: no message is shown, and Open goes on to
    // SelectDefaultOperator.
    if (m_strOperatorNo.IsEmpty()) return 0;
    try {
        QX_Dbset rs(0, 0, 1, &m_database);
        rs.m_TextName[0] = "EXpr1000";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "select trim(na) from opr where opno=" + SqlQuote(m_strOperatorNo));
        if (rs.IsEOF()) return ShowOpenError(kNoSuchOperator, bShowMessages);
        m_strOperatorName = rs.m_Text[0];
        return 1;
    } catch (CDaoException&) {
        return ShowOpenError(kNoSuchOperator, bShowMessages);
    }
}

int CYearFileSession::SelectDefaultOperator(BOOL bShowMessages) {
    // Emptied first, so that a failure does not leave the operator of an earlier file or the
    // number that was not found.
    m_strOperatorNo.Empty();
    m_strOperatorName.Empty();
    try {
        QX_Dbset rs(0, 0, 2, &m_database);
        rs.m_TextName[0] = "EXpr1000";
        rs.m_TextName[1] = "EXpr1001";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "select trim(opno),trim(na) from opr order by opno");
        if (rs.IsEOF()) return ShowOpenError(kNoOperators, bShowMessages);
        CString number = rs.m_Text[0];
        CString name = rs.m_Text[1];
        // The administrator is proposed only when nobody follows in the list: "101", "102" gives
        // "102", and "101" alone gives "101".
        if (number == "101") {
            rs.MoveNext();
            if (!rs.IsEOF()) {
                number = rs.m_Text[0];
                name = rs.m_Text[1];
            }
        }
        m_strOperatorNo = number;
        m_strOperatorName = name;
        return 1;
    } catch (CDaoException&) {
        return ShowOpenError(kNoOperators, bShowMessages);
    }
}

// The old rights are dropped before anything can fail, so after an error the operator holds none.
// FALSE also means an operator to whom nothing was granted.
BOOL CYearFileSession::ReadRights() {
    m_strRights.Empty();
    if (!m_database.IsOpen()) return FALSE;
    try {
        m_strRights = ReadOperatorRights(m_strOperatorNo, &m_database);
    } catch (CDaoException&) {
        m_strRights.Empty();
    }
    return !m_strRights.IsEmpty();
}

// The text for a wrong year uses m_nYear as ReadSysTab left it, so it is right only after that
// call. kReadOnlyPlace has no text here and gives an empty string; ValidateFilePath words that
// message itself.
CString CYearFileSession::GetOpenErrorText(int code) const {
    switch (code) {
        case kNoFile: return "该文件不存在！";
        case kEmptyName: return "文件名为空！";
        case kFolder: return "Vexlor账务数据文件不能是文件夹！";
        case kReadOnly: return "Vexlor账务数据文件不能是只读文件！";
        case kSystemFile: return "Vexlor账务数据文件不能是系统文件！";
        case kHiddenFile: return "Vexlor账务数据文件不能是隐藏文件！";
        case kBadYearName: return "文件名不是由有效年度构成！";
        case kNoSysTab: return "无环境信息！";
        case kYearMismatch:
            return CString("文件名中的年度与实际账务年度不相符！\n") +
                   FormatString("文件名应当改为：“%d.%s”", m_nYear, m_strDataExtension.GetString());
        case kNoOperators: return "本账套无操作员！";
        case kNoSuchOperator: return "无此操作员！";
        case kCannotOpen: return "无法打开此文件！";
        default: return CString();
    }
}

int CYearFileSession::ShowOpenError(int code, BOOL bShowMessages) {
    // Recorded without a message too, so that a quiet caller can still ask for the text.
    m_nLastError = code;
    if (bShowMessages) AfxMessageBox(GetOpenErrorText(code), MB_OK);
    return code;
}

// ---- Kept facts ----

CString CYearFileSession::GetEntityName(BOOL bReread) {
    // Reads without messages. If the reading fails, the text kept from before is returned; the
    // getters below work the same way.
    if (bReread) ReadSysTab(FALSE);
    return m_strEntityName;
}

CString CYearFileSession::GetSupervisor(BOOL bReread) {
    if (bReread) ReadSysTab(FALSE);
    return m_strSupervisor;
}

CString CYearFileSession::GetLegalRepresentative(BOOL bReread) {
    if (bReread) ReadSysTab(FALSE);
    return m_strLegalRepresentative;
}

CString CYearFileSession::GetSysTabT1(BOOL bReread) {
    if (bReread) ReadSysTab(FALSE);
    return m_strT1;
}

CString CYearFileSession::GetSysTabT13(BOOL bReread) {
    if (bReread) ReadSysTab(FALSE);
    return m_strT13;
}

int CYearFileSession::GetYear(BOOL bReread) {
    if (bReread) ReadSysTab(FALSE);
    // After a reading that found another year in the file, this is the file's year and not the one
    // in its name.
    return m_nYear;
}

int CYearFileSession::GetMonth(BOOL bReread) {
    if (bReread) ReadSysTab(FALSE);
    return m_nMonth;
}

CString CYearFileSession::GetMonthText(BOOL bReread) {
    // Adding 100 and dropping the first digit gives two digits: month 3 becomes 103 and then "03",
    // month 12 becomes "12".
    return FormatString("%d", GetMonth(bReread) + 100).Mid(1);
}

CString CYearFileSession::GetAdjacentYearFile(BOOL bPrevious) const {
    const CString path = FormatString("%s/%d.%s", m_strFolder.GetString(), m_nYear + (bPrevious ? -1 : 1),
                                      m_strDataExtension.GetString());
    // An empty string tells the caller that there is no such file.
    return ::GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES ? CString() : path;
}

// Changes only the kept copies. Nothing is written to SYSTAB, so a getter that reads again brings
// back what the file holds.
void CYearFileSession::SetSysTabTexts(const CString& entity, const CString& supervisor, const CString& t1,
                                      const CString& t13) {
    m_strEntityName = entity;
    m_strSupervisor = supervisor;
    m_strT1 = t1;
    m_strT13 = t13;
}

// ---- Remembered settings ----

BOOL CYearFileSession::LoadLoginSettings(CString& dataFile, CString& operatorNo, const CString& internalName,
                                         const CString& editionLabel, CString& rootFolder, int& fileDialogMode,
                                         int& listStyle) {
    HKEY key = nullptr;
    // Without the key the caller's variables stay as they were.
    if (vx::reg::OpenKey(HKEY_CURRENT_USER, LoginSettingsKey(internalName, editionLabel), &key) != ERROR_SUCCESS)
        return FALSE;
    BOOL all = TRUE;
    // A missing text is emptied while a missing number keeps the caller's value. Either makes the
    // result FALSE, yet the remaining values are still read.
    auto readText = [&](const char* name, CString& out) {
        if (vx::reg::QueryString(key, name, out) == ERROR_SUCCESS) return;
        out.Empty();
        all = FALSE;
    };
    auto readNumber = [&](const char* name, int& out) {
        CString text;
        if (vx::reg::QueryString(key, name, text) != ERROR_SUCCESS) {
            all = FALSE;
            return;
        }
        // A text that does not begin with a number leaves the caller's value too, but does not
        // count as missing.
        std::sscanf(text, "%d", &out);
    };
    readText("DataDir", dataFile);
    readText("Opno", operatorNo);
    readText("RootDir", rootFolder);
    readNumber("IsFileDialogOpenMode", fileDialogMode);
    readNumber("ListStyle", listStyle);
    vx::reg::CloseKey(key);
    return all;
}

BOOL CYearFileSession::SaveLoginSettings(const CString& dataFile, const CString& operatorNo,
                                         const CString& internalName, const CString& editionLabel,
                                         const CString& rootFolder, int fileDialogMode, int listStyle) {
    const CString key = LoginSettingsKey(internalName, editionLabel);
    // The numbers are stored as text because LoadLoginSettings reads each value as a string.
    const CString values[][2] = {
        {"DataDir", dataFile},
        {"Opno", operatorNo},
        {"IsFileDialogOpenMode", FormatString("%d", fileDialogMode)},
        {"ListStyle", FormatString("%d", listStyle)},
        {"RootDir", rootFolder},
    };
    CRegistryKey registry;
    for (const auto& value : values) {
        // Stops at the first failure; the values written before it stay in the registry.
        if (!registry.WriteValue(HKEY_CURRENT_USER, key, value[0], value[1])) return FALSE;
    }
    return TRUE;
}

CString CYearFileSession::DefaultBackupFolder() { return GetDefaultDataFolder() + "/备份"; }

void CYearFileSession::LoadBackupSettings(int& mode, int& period, CString& folder) {
    // These defaults stand for values that are absent, and SaveBackupSettings counts on them when
    // it leaves a default value out.
    mode = 1;
    period = 1;
    folder.Empty();
    const CString key = BackupSettingsKey();
    CRegistryKey registry;
    CString text;
    if (registry.ReadValue(HKEY_CURRENT_USER, key, "BakMode", text)) mode = TextToInt(text);
    if (registry.ReadValue(HKEY_CURRENT_USER, key, "BakTime", text)) period = TextToInt(text);
    if (registry.ReadValue(HKEY_CURRENT_USER, key, "BakPath", text)) folder = text;
    // A path of nothing but blanks counts as none and gives the default folder.
    folder = TrimChars(folder, " \t\r\n");
    if (folder.IsEmpty()) folder = DefaultBackupFolder();
}

void CYearFileSession::SaveBackupSettings(int mode, int period, const CString& folder) {
    const CString key = BackupSettingsKey();
    CRegistryKey registry;
    // Everything is deleted first because only values that differ from the defaults are written;
    // an old one would otherwise outlive a return to the default.
    registry.DeleteValue(HKEY_CURRENT_USER, key, "BakMode");
    registry.DeleteValue(HKEY_CURRENT_USER, key, "BakTime");
    registry.DeleteValue(HKEY_CURRENT_USER, key, "BakPath");
    // Only 0 is stored, so any other mode reads back as 1.
    if (mode == 0) registry.WriteValue(HKEY_CURRENT_USER, key, "BakMode", "0");
    if (period != 1) registry.WriteValue(HKEY_CURRENT_USER, key, "BakTime", FormatString("%d", period));
    const CString trimmed = WithoutTrailingSeparators(folder);
    if (trimmed.CompareNoCase(DefaultBackupFolder()) != 0)
        registry.WriteValue(HKEY_CURRENT_USER, key, "BakPath", trimmed);
}

// ---- Scheduled backup ----

CString CYearFileSession::SafeNamePart(const CString& text) {
    CString safe;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        const unsigned char u = static_cast<unsigned char>(c);
        // A double-byte character is copied whole, since its second byte may look like one of the
        // forbidden characters. A lone high byte at the end of the text becomes "_".
        if (u >= 0x80 && i + 1 < text.GetLength()) {
            safe += c;
            safe += text[++i];
            continue;
        }
        // Replaces control characters and those not allowed in file names: "A/B:C" gives "A_B_C".
        const bool bad = u < 0x20 || u == 0x7F || u >= 0x80 || CString("/\\:?*|<>\"").Find(c) >= 0;
        safe += bad ? '_' : c;
    }
    return safe;
}

// TRUE when the date row was written, FALSE when backups are switched off, none is due yet or the
// backup failed.
BOOL CYearFileSession::AutoBackup() {
    int mode = 1, period = 1;
    CString folder;
    LoadBackupSettings(mode, period, folder);
    if (mode == 0) return FALSE;
    CSysCsTabRecord record(&m_database);
    CSysCsTabRecord last;
    record.Select(kBackupDateCs, kBackupDateCsN, last);
    const CString today = FormatNow("%Y%m%d");
    CSysCsTabRecord prepared;
    prepared.Set(kBackupDateCs, kBackupDateCsN, "最近一次数据备份时间", today);
    // Without a stored date of eight characters no backup is made: today is only noted, and the
    // period counts from there.
    if (last.CsVal.GetLength() == 8) {
        const int days = DaysBetween(last.CsVal, today, false);
        // Period 0 waits one day, 1 seven days and 2 thirty days. With period 1, six days since
        // the last backup are too few and seven start one. For any other period no waiting time
        // applies.
        if ((period == 0 && days < 1) || (period == 1 && days < 7) || (period == 2 && days < 30)) return FALSE;
        // After a failure the old date stays, so the next call tries again.
        if (!BackupNow(folder)) return FALSE;
    }
    // The old row is deleted and the new one inserted in one transaction, so that the date is not
    // lost between the two steps.
    CDaoTransaction transaction(&m_database);
    record.Delete(kBackupDateCs, kBackupDateCsN);
    record.Insert(prepared);
    transaction.Commit();
    return TRUE;
}

BOOL CYearFileSession::BackupNow(const CString& folder) {
    CQxWinApp* app = GetTheApp();
    IAdminServices* admin = app ? app->GetAdminServices() : nullptr;
    const CString target = WithoutTrailingSeparators(folder);
    CFileNameCheck check;
    check.MakeFolder(target);
    BOOL done = FALSE;
    CString fileName;
    {
        CQxWaitDlg wait;
        // Without an application or administration services there is no backup set; done then
        // stays FALSE and the failure message appears. A set therefore also means that app is not
        // null below.
        std::unique_ptr<IBackupSet> set = admin ? admin->CreateBackupSet(&m_database) : nullptr;
        if (set) {
            // For the entity "ABC" and a year file 2024 with the extension "abc", the name is
            // "ABC", the present time as fourteen digits, then "_2024_abc.bak". The seconds in it
            // keep successive backups apart.
            fileName = FormatString("%s/%s%s_%d_%s.bak", target.GetString(),
                                    SafeNamePart(set->GetEntityName()).GetString(),
                                    FormatNow("%Y%m%d%H%M%S").GetString(), m_nYear,
                                    app->m_strDataExtension.GetString());
            done = set->Backup(fileName);
        }
    }
    if (done) {
        AfxMessageBox(FormatString("按例执行备份成功，备件：\n%s", fileName.GetString()), MB_ICONINFORMATION);
    } else {
        AfxMessageBox("按例执行备份失败！", MB_ICONERROR);
    }
    return done;
}
