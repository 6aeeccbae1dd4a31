#pragma once
// A backup set of a database, as the application's scheduled backup writes it.
// System administration makes it (IAdminServices::CreateBackupSet): the set
// records, when it is made, the database, the product, the open year file's
// year and entity name, the operator and the time.

#include "platform/base/String.h"
#include "platform/base/Types.h"

class IBackupSet {
public:
    virtual ~IBackupSet() = default;
    // The entity name the set carries (SYSTAB.NA of the open year file).
    virtual CString GetEntityName() const = 0;
    // Writes the set into a new file at the path; FALSE (after the framework's
    // message) when the file cannot be made or writing fails.
    virtual BOOL Backup(const CString& path) = 0;
    // Reads the set at the path into the database in the read mode of the
    // backup set (2: a complete restore, refused silently for another product
    // or year); FALSE when nothing was restored. The database stays open.
    virtual BOOL Restore(const CString& path, int nMode) = 0;
};
