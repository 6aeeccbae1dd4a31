/*
 * Opens, creates and re-keys database files, copies table rows between them and reports damaged
 * ones. Opening tries the stored passwords in turn, and creating or upgrading a file ends in
 * setting the current one, so the other functions can rely on OpenDatabase alone. The copy
 * functions all lead to CopyTableRowsWithKeys, which reads the source once and writes the target
 * inside a transaction. Most failures of the database layer are turned into FALSE or a text here,
 * but the existence tests and the key query let CDaoException through to the caller.
 */
#include "core/db/DbFiles.h"

#include "core/db/AfterTransaction.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "platform/base/CodePage.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTableDef.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdlib>
#include <optional>

namespace {

// A variable that is set but empty counts as unset and gives the built-in value.
CString Setting(const char* variable, const char* builtIn) {
    const char* v = std::getenv(variable);
    return (v && *v) ? CString(v) : CString(builtIn);
}

CString Connect(const CString& password) { return CString(";pwd=") + password; }

bool FileExists(LPCTSTR gbkPath) {
    // The path arrives in GBK and is converted to UTF-8 for stat; a null path becomes the empty
    // one, which stat refuses.
    struct stat st {};
    return ::stat(vx::GbkToUtf8(gbkPath ? gbkPath : "").c_str(), &st) == 0;
}

}  // namespace

CString GetCurrentPassword() { return Setting("VEXLOR_DB_PASSWORD", "vx.QDM.ks"); }
CString GetOlderPassword() { return Setting("VEXLOR_DB_PASSWORD_OLD", "vx.ZHANGBU.ks"); }
CString GetMigrationPassword() { return Setting("VEXLOR_DB_PASSWORD_MIGRATION", "Vexlorbook"); }

// The order matters, because OpenDatabase takes the first password that fits. The migration
// password is not a candidate; UpgradeDatabasePassword tries it on its own.
int GetPasswordCandidates(CStringArray& candidates) {
    candidates.RemoveAll();
    candidates.Add(GetCurrentPassword());
    candidates.Add(GetOlderPassword());
    return static_cast<int>(candidates.GetSize());
}

BOOL OpenDatabase(CDaoDatabase* pDatabase, LPCTSTR lpszFileName, CString* pInUse) {
    if (pInUse) pInUse->Empty();
    // An object that is already open is accepted as it is, without comparing its file with
    // lpszFileName, so close it first to switch files.
    if (pDatabase->IsOpen()) return TRUE;
    CStringArray candidates;
    GetPasswordCandidates(candidates);
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i) {
        try {
            pDatabase->Open(lpszFileName, FALSE, FALSE, Connect(candidates[i]));
            return TRUE;
        } catch (CDaoException& e) {
            // Another password cannot help when the file is held elsewhere, so the loop ends here
            // and hands over the message. After any other error the next candidate is tried.
            if (e.GetErrorCode() == kJetFileInUse) {
                if (pInUse) *pInUse = e.GetDescription();
                return FALSE;
            }
        }
    }
    return FALSE;
}

BOOL ChangeDatabasePassword(CDaoDatabase* pDatabase, LPCTSTR lpszOld, LPCTSTR lpszNew) {
    try {
        pDatabase->NewPassword(lpszOld, lpszNew);
        return TRUE;
    } catch (CDaoException&) {
        return FALSE;
    }
}

BOOL CreateDatabase(CDaoDatabase* pDatabase, LPCTSTR lpszFileName) {
    if (pDatabase->IsOpen()) pDatabase->Close();
    try {
        pDatabase->Create(lpszFileName, ";LANGID=0x0409;CP=1252;COUNTRY=0", 0);
    } catch (CDaoException&) {
        return FALSE;
    }
    // A newly created file has no password yet, hence the empty old one.
    return ChangeDatabasePassword(pDatabase, "", GetCurrentPassword());
}

BOOL ReopenDatabase(CDaoDatabase* pDatabase) {
    if (!pDatabase->IsOpen()) return FALSE;
    // The name is taken before Close, as it is needed to open the same file again.
    CString name = pDatabase->GetName();
    pDatabase->Close();
    return OpenDatabase(pDatabase, name);
}

BOOL UpgradeDatabasePassword(CDaoDatabase* pDatabase) {
    if (!pDatabase->IsOpen()) return FALSE;
    CString name = pDatabase->GetName();
    pDatabase->Close();
    const CString current = GetCurrentPassword();
    // Tried in this order, and the index decides below what has to be changed: 1 is already the
    // current password and needs no change.
    const CString entries[3] = {GetMigrationPassword(), current, GetOlderPassword()};
    for (int i = 0; i < 3; ++i) {
        try {
            // Opened exclusively (first flag TRUE), which DAO demands for changing a database
            // password.
            pDatabase->Open(name, TRUE, FALSE, Connect(entries[i]));
        } catch (CDaoException&) {
            continue;
        }
        if (i == 0 && !ChangeDatabasePassword(pDatabase, "", current)) return FALSE;
        if (i == 2 && !ChangeDatabasePassword(pDatabase, entries[2], current)) return FALSE;
        // Closes the exclusive opening and returns to a shared one, so that other workstations can
        // get in again.
        ReopenDatabase(pDatabase);
        return TRUE;
    }
    // Held elsewhere, or a password that is none of the three: a plain shared open.
    try {
        pDatabase->Open(name, FALSE, FALSE, Connect(current));
        return TRUE;
    } catch (CDaoException&) {
        return FALSE;
    }
}

// Compares without regard to case. Nothing is caught here, so an error while reading the
// definitions reaches the caller; CopyTableRowsWithKeys wraps the call for that reason.
BOOL TableExists(CDaoDatabase* pDatabase, LPCTSTR lpszTable) {
    short count = pDatabase->GetTableDefCount();
    for (short i = 0; i < count; ++i) {
        CDaoTableDefInfo info;
        pDatabase->GetTableDefInfo(i, info);
        if (info.m_strName.CompareNoCase(lpszTable) == 0) return TRUE;
    }
    return FALSE;
}

namespace {

// Whether one of the count items that get reads is called name (ASCII case ignored).
template <class Info, class Get>
BOOL HasItemNamed(short count, LPCTSTR name, Get get) {
    for (short i = 0; i < count; ++i) {
        Info info;
        get(i, info);
        if (info.m_strName.CompareNoCase(name) == 0) return TRUE;
    }
    return FALSE;
}

}  // namespace

BOOL FieldExists(CDaoDatabase* pDatabase, LPCTSTR lpszTable, LPCTSTR lpszField) {
    CDaoTableDef td(pDatabase);
    // An error from Open is not turned into FALSE, so callers should know that the table exists.
    td.Open(lpszTable);
    return HasItemNamed<CDaoFieldInfo>(td.GetFieldCount(), lpszField,
                                       [&](short i, CDaoFieldInfo& f) { td.GetFieldInfo(i, f); });
}

BOOL IndexExists(CDaoDatabase* pDatabase, LPCTSTR lpszTable, LPCTSTR lpszIndex) {
    CDaoTableDef td(pDatabase);
    td.Open(lpszTable);
    return HasItemNamed<CDaoIndexInfo>(td.GetIndexCount(), lpszIndex,
                                       [&](short i, CDaoIndexInfo& x) { td.GetIndexInfo(i, x); });
}

BOOL CopyTableRows(CDaoDatabase* pSource, CDaoDatabase* pTarget, LPCTSTR lpszTable, CCopyStatusSink* pStatus,
                   int nKeys, ...) {
    std::vector<CString> keys;
    va_list args;
    va_start(args, nKeys);
    // Exactly nKeys arguments must follow, each a plain char pointer; a CString has to be passed
    // through GetString(), because va_arg converts nothing.
    for (int i = 0; i < nKeys; ++i) keys.emplace_back(va_arg(args, const char*));
    va_end(args);
    return CopyTableRowsWithKeys(pSource, pTarget, lpszTable, pStatus, keys);
}

// Sorts the source columns by kind, then builds one Insert per row from the values read. FALSE
// means that the table was not copied; an exception leaves this function only when the key query
// fails. An empty key list copies every row without looking for duplicates.
BOOL CopyTableRowsWithKeys(CDaoDatabase* pSource, CDaoDatabase* pTarget, LPCTSTR lpszTable,
                           CCopyStatusSink* pStatus, const std::vector<CString>& keys) {
    try {
        if (!TableExists(pSource, lpszTable) || !TableExists(pTarget, lpszTable)) return FALSE;
    } catch (CDaoException&) {
        return FALSE;
    }
    // The columns by kind, and which of them are keys.
    std::vector<CString> longs, doubles, texts;
    // These flags run parallel to the name lists: longKey[i] belongs to longs[i], so both must be
    // pushed together.
    std::vector<bool> longKey, doubleKey, textKey;
    try {
        CDaoTableDef td(pSource);
        td.Open(lpszTable);
        if (td.GetFieldCount() == 0) return FALSE;
        for (short i = 0; i < td.GetFieldCount(); ++i) {
            CDaoFieldInfo f;
            td.GetFieldInfo(i, f);
            bool isKey = false;
            for (const CString& k : keys)
                if (f.m_strName.CompareNoCase(k) == 0) isKey = true;
            if (f.m_nType == dbInteger || f.m_nType == dbLong) {
                longs.push_back(f.m_strName);
                longKey.push_back(isKey);
            } else if (f.m_nType == dbDouble) {
                doubles.push_back(f.m_strName);
                doubleKey.push_back(isKey);
            } else if (f.m_nType == dbText) {
                texts.push_back(f.m_strName);
                textKey.push_back(isKey);
            } else {
                // A column of any other type, such as a date or memo, refuses the whole table
                // before anything is written, instead of copying rows with a value missing.
                return FALSE;
            }
        }
    } catch (CDaoException&) {
        return FALSE;
    }
    const int nL = static_cast<int>(longs.size()), nD = static_cast<int>(doubles.size()),
              nT = static_cast<int>(texts.size());
    CString names;
    // The select list is ordered by kind, not as in the table: text A, long B and double C give
    // "B,C,A". The value loops below must keep this order, since both the Insert and the column
    // positions depend on it.
    for (const auto* list : {&longs, &doubles, &texts})
        for (const CString& n : *list) names += (names.IsEmpty() ? "" : ",") + n;

    QX_Dbset rs(nL, nD, nT, pSource);
    for (int i = 0; i < nL; ++i) rs.m_LongName[i] = longs[i];
    for (int i = 0; i < nD; ++i) rs.m_DoubleName[i] = doubles[i];
    for (int i = 0; i < nT; ++i) rs.m_TextName[i] = texts[i];
    try {
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select " + names + " From " + lpszTable, dbForwardOnly);
    } catch (CDaoException&) {
        return FALSE;
    }
    // The columns are named, so the target may hold them in another order; the source's names must
    // all exist there.
    const CString prefix = CString("Insert Into ") + lpszTable + "(" + names + ") Values(";

    // The whole table copies in one transaction: a failure leaves nothing of it behind.
    std::optional<CDaoTransaction> transaction;
    try {
        transaction.emplace(pTarget);
    } catch (CDaoException&) {
        return FALSE;  // the target is locked by another writer
    }
    // Tells the catch block which statement failed, since both kinds of error arrive as the same
    // exception type.
    bool inKeyQuery = false;
    try {
        while (!rs.IsEOF()) {
            CString values, conditions, keyText;
            // Adds one value to the Insert and, for a key, also to the search condition. A null
            // key needs "Is Null", because "= Null" matches no row in SQL. With keys B = 5 and A
            // null the condition is "B=5 And A Is Null".
            auto add = [&](const CString& name, const CString& written, bool isNull, bool isKey) {
                values += (values.IsEmpty() ? "" : ",") + written;
                if (!isKey) return;
                conditions += (conditions.IsEmpty() ? "" : " And ") + name + (isNull ? CString(" Is Null") : "=" + written);
                keyText += written + "  ";
            };
            // Runs on through all three loops, because GetFieldValue takes the position in the
            // whole select list while the arrays count from 0 for each kind.
            int column = 0;
            for (int i = 0; i < nL; ++i, ++column) {
                // Null is asked of the field itself; the number in m_Long alone would not tell it
                // from a real value.
                bool isNull = rs.GetFieldValue(column).IsNull();
                CString v;
                v.Format("%d", static_cast<int>(rs.m_Long[i]));
                add(longs[i], isNull ? CString("Null") : v, isNull, longKey[i]);
            }
            for (int i = 0; i < nD; ++i, ++column) {
                bool isNull = rs.GetFieldValue(column).IsNull();
                add(doubles[i], isNull ? CString("Null") : SqlDouble(rs.m_Double[i]), isNull, doubleKey[i]);
            }
            for (int i = 0; i < nT; ++i, ++column) {
                bool isNull = rs.GetFieldValue(column).IsNull();
                add(texts[i], isNull ? CString("Null") : SqlQuote(DropBrokenTrailByte(rs.m_Text[i])), isNull,
                    textKey[i]);
            }
            if (pStatus) {
                // Sent for every source row, including those skipped below, so the parent is also
                // served during long runs of duplicates.
                if (pStatus->HasParent()) pStatus->SendParentTimer();
                if (!keys.empty()) pStatus->SetText(keyText);
            }
            bool skip = false;
            if (!keys.empty()) {
                // A key name that is no column leaves no condition: the engine refuses the query.
                inKeyQuery = true;
                // The query runs on the target inside the open transaction, so it also sees rows
                // inserted earlier in this run: of two source rows with equal keys only the first
                // is copied.
                skip = QueryLong(pTarget, CString("Select Count(*) From ") + lpszTable + " Where " + conditions) >= 1;
                inKeyQuery = false;
            }
            // dbFailOnError turns a refused row into an exception; without it DAO could drop the
            // row silently and the copy would still commit.
            if (!skip) pTarget->Execute(prefix + values + ")", dbFailOnError);
            rs.MoveNext();
        }
    } catch (CDaoException&) {
        transaction.reset();  // rolls the table back
        if (inKeyQuery) throw;  // an error of the key query is the caller's to see
        return FALSE;
    }
    try {
        transaction->Commit();
    } catch (CDaoException&) {
        return FALSE;
    }
    return TRUE;
}

CString CopyTableFromFile(LPCTSTR lpszSource, LPCTSTR lpszTarget) {
    CDaoDatabase source, target;
    if (!OpenDatabase(&source, lpszSource)) return CString("打开 “") + lpszSource + "” 失败！";
    // Tested before opening, so that a missing target gets its own message rather than the general
    // one for a failed open.
    if (!FileExists(lpszTarget)) return CString("“") + lpszTarget + "” 不存在！";
    if (!OpenDatabase(&target, lpszTarget)) return CString("打开 “") + lpszTarget + "” 失败！";
    short count = source.GetTableDefCount();
    for (short i = 0; i < count; ++i) {
        CDaoTableDefInfo info;
        source.GetTableDefInfo(i, info);
        // The engine's own system tables and tables that cannot be updated are passed over,
        // without counting as a failure.
        if (!info.m_bUpdatable || (info.m_lAttributes & dbSystemObject) != 0) continue;
        // No keys are given, so rows already in the target are not looked for. Each table commits
        // by itself: if the third one fails, the first two stay copied.
        if (!CopyTableRows(&source, &target, info.m_strName, nullptr, 0))
            return CString("拷贝表 “") + info.m_strName + "” 失败！";
    }
    return CString();
}

CString DamagedDatabaseMessage(const CString& path, const CString& action) {
    return FormatString("数据文件“%s”已损坏（数据库完整性检查未通过），不能%s！\n\n"
                        "请在没有工作站打开它时按 README 中“Checking or repairing a year file with the sqlite3 "
                        "shell”一节修复：用 sqlite3 复制出一份，在复制件上执行 PRAGMA integrity_check、REINDEX，"
                        "仍不通过时用 .recover 恢复到新文件，检查无误后再替换原文件。",
                        path.GetString(), action.GetString());
}

CString FindDatabaseDamage(CDaoDatabase* pDatabase, BOOL bQuick) {
    try {
        return pDatabase->CheckIntegrity(bQuick);
    } catch (const CDaoException& e) {
        // An empty result means sound, so a failed check must never return one; an exception
        // without a description becomes "?".
        return e.GetDescription().IsEmpty() ? CString("?") : e.GetDescription();
    }
}

BOOL CheckDatabaseSound(CDaoDatabase* pDatabase, const CString& action, BOOL bQuick) {
    if (FindDatabaseDamage(pDatabase, bQuick).IsEmpty()) return TRUE;
    ShowAfterTransaction(pDatabase, DamagedDatabaseMessage(pDatabase->GetName(), action), vx::kMbIconError);
    return FALSE;
}

CString RestoreWorkFileOf(const CString& path) { return path + ".vxrestore"; }

BOOL RemoveRestoreLeftover(const CString& path) {
    const CString work = RestoreWorkFileOf(path);
    // The -wal and -shm files are SQLite's companions of a database in write-ahead-log mode. One
    // of them left alone still counts as a leftover; when none of the three exists there is
    // nothing to do and the answer is TRUE.
    if (!vx::FileExists(work) && !vx::FileExists(work + "-wal") && !vx::FileExists(work + "-shm")) return TRUE;
    return DaoDeleteDatabaseFile(work) ? TRUE : FALSE;
}
