#pragma once
// CQxMDBBak: the backup set of a database — one binary file that holds every
// user table of the database, each with a summary of its columns and all its
// rows, behind a header naming the data file, the product, the accounting
// year, the entity, the operator and the moment of the backup. The backup
// dialog, the scheduled backup, the template structure files and the report
// exchange files all exchange sets in exactly this layout, so the restore
// reads what Backup writes.
//
// Layout (archive encoding: int 4 bytes little-endian, double IEEE 754 binary64
// little-endian, text a length prefix — one byte below 255, 0xFF and 16 bits
// below 65534, 0xFF 0xFFFF and 32 bits beyond — then its GBK bytes):
//   H1 text  signature "/" current identification code (SYSTAB.AN)
//   H2 text  database name (the file's full path)
//   H3 int   product code
//   H4 int   year of the open year file
//   H5 text  entity name (SYSTAB.NA of the open year file)
//   H6 text  backer, "name(number)" of the logged-in operator
//   H7 text  time, "%Y年%m月%d日%H时%M分"
//   H8 int   T, the number of table records
//   T table records, each:
//   R1 text  "table(columns)": long columns, then double, then text columns,
//            each group in field order, joined by "," without blanks
//   R2 int   number of fields (L + D + X)
//   R3..R5   L, D, X
//   R6 int   N, the number of rows
//   R7       N rows: L ints, D doubles, X texts, in the order of R1
//
//  1. Fields 3 to 8 (product, year, entity, backer, time) always describe the
//     running application and its open year file, whatever database is bound;
//     only the identification code and the tables come from the bound database.
//  2. Tables are listed in the database's order, with SysTab, SysCsTab and
//     QxReportSQL moved to the front and written exactly so; system, hidden
//     and attached tables are left out. Integer and Long columns are long
//     columns, Double double columns, Text text columns; a table with a field
//     of any other type cannot be written.
//  3. Texts are written right-trimmed and without a final lone lead byte. A
//     NULL value is read by the record layer as 0 or the empty text and
//     written so (a restore turns the record layer's old NULL markers into
//     these values too).
//  4. A set is written into a work file beside the target and renamed into
//     place only when it is whole: a failed backup leaves no partial set that
//     a restore could take for a backup (the target keeps what it held).
//  5. The bound database is borrowed, never closed here.

#include "app/BackupSetPort.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/base/Types.h"

class CArchive;
class CDaoDatabase;

class CQxMDBBak : public IBackupSet {
public:
    // Binds the database and records the header fields (invariant 1).
    explicit CQxMDBBak(CDaoDatabase* pDatabase);
    ~CQxMDBBak() override;
    CQxMDBBak(const CQxMDBBak&) = delete;
    CQxMDBBak& operator=(const CQxMDBBak&) = delete;

    // Writes the set of the bound database into a new file at the path, under
    // the wait cursor; FALSE after a message when the file cannot be made or
    // writing fails.
    BOOL Backup(const CString& path) override;
    CString GetEntityName() const override { return m_strEntityName; }

    // Steps of Backup.
    // The tables to write (invariant 2).
    void ListTables(CStringArray& tables);
    // The header and every listed table; FALSE at the first table that fails.
    BOOL WriteSet(CArchive& ar);
    // One table record; FALSE (after its message) when the table cannot be written,
    // FALSE without a message when it does not exist.
    BOOL WriteTable(CArchive& ar, const CString& table);

    // The nine signature bytes of every set.
    static CString Signature();

    // Fields, in the order of the data model.
    CString m_strSignature;
    CString m_strReadIdentifier;
    CString m_strDatabaseName;
    int m_nProductCode = 0;
    int m_nYear = 0;
    CString m_strEntityName;
    CString m_strBacker;
    CString m_strTime;
    CString m_strCurrentCode;
    CString m_strSetCode;
    CDaoDatabase* m_pDatabase;
};
