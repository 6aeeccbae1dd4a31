/*
 * Tries a statement against the database before the user is asked about it, and moves SQL text
 * between files and a CString. RunMaintenanceStatement does not look at the operator's right
 * itself, so its caller has to consult MayRunSqlMaintenance first. The functions share no state:
 * outcomes travel through return values and reference parameters.
 */
#include "admin/SqlMaintenance.h"

#include <vector>

#include "admin/OperatorChanges.h"
#include "core/util/TextFile.h"
#include "platform/base/File.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"

bool MayRunSqlMaintenance(const CString& operatorNo, BOOL bHoldsRight) {
    return operatorNo == kAdministratorNo || bHoldsRight;
}

SqlRunResult RunMaintenanceStatement(CDaoDatabase* pDatabase, const CString& sql, const std::function<bool()>& confirm,
                                     CString& engineMessage) {
    engineMessage.Empty();
    // Runs the statement in a transaction, committed or rolled back.
    const auto run = [&](bool commit) {
        try {
            // The transaction lives inside the try block, so a throw from Execute or Commit ends
            // it, uncommitted, before the handler stores the message.
            CDaoTransaction transaction(pDatabase);
            pDatabase->Execute(sql, dbFailOnError);
            if (commit) transaction.Commit();
            return true;
        } catch (const CDaoException& e) {
            engineMessage = e.GetDescription();
            return false;
        }
    };
    // A trial run, rolled back, comes before the question, which waits for the
    // user with no transaction open; Yes runs the statement again (note 2).
    if (!run(false)) return SqlRunResult::kFailed;
    // A missing confirm counts as No: the statement has been tried and undone, and nothing is
    // kept.
    if (!confirm || !confirm()) return SqlRunResult::kRolledBack;
    return run(true) ? SqlRunResult::kCommitted : SqlRunResult::kFailed;
}

bool ReadSqlFile(const CString& path, CString& text) {
    if (!vx::FileExists(path)) return false;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return false;
    try {
        std::vector<char> bytes(static_cast<std::size_t>(file.GetLength()));
        // An empty file skips Read and gives an empty text. The string is built from the count
        // Read returned, so a short read adds no zero bytes at its end.
        const UINT read = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
        CString content(bytes.data(), static_cast<int>(read));
        content.Replace("\r\n", "\n");
        // Assigned last, so a failed read leaves the caller's text as it was.
        text = content;
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

bool WriteSqlFile(const CString& path, const CString& text) {
    if (vx::FolderExists(path)) return false;
    CTextFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText, FALSE)) return false;
    try {
        CString lines = text;
        lines.Replace("\r\n", "\n");  // an edit's line ends; text mode writes "\r\n" for each
        file.WriteText(lines, FALSE);
        file.Close();
        return true;
    } catch (const CFileException&) {
        file.Abort();
        return false;
    }
}
